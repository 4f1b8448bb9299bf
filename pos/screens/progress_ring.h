// pos/screens/progress_ring.h - a progress ring: an arc that spins while the
// ring is indeterminate.
#pragma once
#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace pdv {

class TProgressoCircular : public QWidget {
 public:
  explicit TProgressoCircular(QWidget* parent = nullptr);
  QColor LineColor{128, 0, 0};  // maroon
  void SetIndeterminado(bool indeterminado);
  bool Indeterminado() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVariantAnimation* FGiro = nullptr;
  int FAngulo = 0;
};

}  // namespace pdv
