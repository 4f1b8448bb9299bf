/*
 * Draws a spinning ring. A looping animation moves an angle from 0 to 360 every 1.2 seconds, and
 * each step stores the angle and repaints. SetIndeterminado starts or stops that animation, and
 * Indeterminado reports whether it is running.
 */
#include "pos/screens/progress_ring.h"

#include <QPainter>
#include <QVariantAnimation>

namespace pdv {

TProgressoCircular::TProgressoCircular(QWidget* parent) : QWidget(parent) {
  FGiro = new QVariantAnimation(this);
  FGiro->setStartValue(0);
  FGiro->setEndValue(360);
  FGiro->setDuration(1200);
  FGiro->setLoopCount(-1);
  connect(FGiro, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    FAngulo = v.toInt();
    update();
  });
}

void TProgressoCircular::SetIndeterminado(bool indeterminado) {
  if (indeterminado) FGiro->start();
  else FGiro->stop();
}

bool TProgressoCircular::Indeterminado() const {
  return FGiro->state() == QAbstractAnimation::Running;
}

void TProgressoCircular::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int lado = std::min(width(), height()) - 8;
  const QRectF area((width() - lado) / 2.0, (height() - lado) / 2.0, lado, lado);
  QPen trilho(QColor(255, 255, 255, 90), 5);
  p.setPen(trilho);
  p.drawEllipse(area);
  QPen arco(LineColor, 5, Qt::SolidLine, Qt::RoundCap);
  p.setPen(arco);
  // Qt counts arc angles in sixteenths of a degree. The negative start makes the 100-degree arc
  // turn clockwise as FAngulo grows.
  p.drawArc(area, -FAngulo * 16, 100 * 16);
}

}  // namespace pdv
