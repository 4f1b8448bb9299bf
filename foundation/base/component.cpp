/*
 * Keeps an ownership tree and two-way free-notification links between components. An owner deletes
 * the components it owns when it is destroyed. A component being destroyed first drops itself from
 * each linked component's list and tells it through Notification, then frees its own children,
 * then tells its owner and leaves the owner's list.
 */
#include "foundation/base/component.h"

#include <algorithm>

namespace orv {

namespace {
// Uses erase-remove, so every copy of `c` is taken out, and an absent `c` leaves `v` unchanged.
void Remover(std::vector<TComponent*>& v, TComponent* c) {
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Tell every linked component first, so none keeps a dangling pointer.
  while (!FFreeNotifies.empty()) {
    TComponent* c = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    // The link is cut before the call, so the other side's list no longer holds this component
    // while it reacts.
    Remover(c->FFreeNotifies, this);
    c->Notification(this, opRemove);
  }
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    // The child's destructor erases the child from this vector, which is what ends the loop;
    // children are freed newest first.
    delete c;  // its destructor removes it from FComponents
  }
  if (FOwner) {
    FOwner->Notification(this, opRemove);
    FOwner->RemoveComponent(this);
  }
}

void TComponent::InsertComponent(TComponent* c) {
  FComponents.push_back(c);
  c->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* c) {
  Remover(FComponents, c);
  c->FOwner = nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent) {
  // A null or self link is ignored, and the find checks keep both lists free of duplicates.
  if (!AComponent || AComponent == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
    FFreeNotifies.push_back(AComponent);
  if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
      AComponent->FFreeNotifies.end())
    AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  Remover(FFreeNotifies, AComponent);
  Remover(AComponent->FFreeNotifies, this);
}

void TComponent::Notification(TComponent*, TOperation) {}

}  // namespace orv
