// foundation/base/component.h - component base: owner, owned components
// freed with their owner, and a free notification that clears links.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

enum TOperation : uint8_t { opInsert, opRemove };

class TComponent {
 public:
  explicit TComponent(TComponent* AOwner = nullptr);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  int32_t ComponentCount() const { return static_cast<int32_t>(FComponents.size()); }
  TComponent* Components(int32_t i) const { return FComponents.at(static_cast<size_t>(i)); }

  std::string Name;

  // Asks `AComponent` to tell this one when it is freed (both directions, so
  // either side may go first).
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

 protected:
  // Called with opRemove when a component this one links to is being freed;
  // descendants clear their pointers to it here.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

 private:
  void InsertComponent(TComponent* c);
  void RemoveComponent(TComponent* c);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;     // owned, freed last-in first-out
  std::vector<TComponent*> FFreeNotifies;   // told when this one is freed
};

enum TOrvAboutInfo : uint8_t { OrvAbout };

// Base of the components of the fiscal library.
class TOrvComponent : public TComponent {
 public:
  using TComponent::TComponent;
  TOrvAboutInfo AboutOrv = OrvAbout;  // design-time only
};

}  // namespace orv
