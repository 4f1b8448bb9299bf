#include "pos/screens/logo.h"

#include <QLinearGradient>
#include <QPainter>

namespace pdv {

QPixmap LogoDoPrograma(int largura, int altura) {
  QPixmap imagem(largura, altura);
  imagem.fill(Qt::transparent);
  QPainter p(&imagem);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fundo(0, 0, 0, altura);
  fundo.setColorAt(0, QColor(16, 70, 130));
  fundo.setColorAt(1, QColor(8, 40, 80));
  p.setBrush(fundo);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(2, 2, largura - 4, altura - 4), 8, 8);
  QFont nome("Liberation Sans");
  nome.setPixelSize(std::max(10, altura * 2 / 5));
  nome.setBold(true);
  p.setFont(nome);
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 0, largura, altura * 0.7), Qt::AlignCenter, "Orvelin");
  QFont sub("Liberation Sans");
  sub.setPixelSize(std::max(8, altura / 6));
  p.setFont(sub);
  p.setPen(QColor(255, 200, 60));
  p.drawText(QRectF(0, altura * 0.6, largura, altura * 0.35), Qt::AlignCenter, "PDV");
  return imagem;
}

}  // namespace pdv
