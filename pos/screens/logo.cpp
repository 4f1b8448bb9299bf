/*
 * Paints the program's logo and the ticket icon into transparent, antialiased pixmaps, with text
 * and shapes scaled to the requested size.
 */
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
  // Inset by 2 pixels on each side, with corners rounded by 8.
  p.drawRoundedRect(QRectF(2, 2, largura - 4, altura - 4), 8, 8);
  QFont nome("Liberation Sans");
  // The name is two fifths of the height, never under 10 px: at a height of 60 it is 24 px.
  nome.setPixelSize(std::max(10, altura * 2 / 5));
  nome.setBold(true);
  p.setFont(nome);
  p.setPen(Qt::white);
  // The name's box covers the top 70% and the subtitle's box starts at 60%, so the two boxes
  // overlap slightly.
  p.drawText(QRectF(0, 0, largura, altura * 0.7), Qt::AlignCenter, "Orvelin");
  QFont sub("Liberation Sans");
  // A sixth of the height, at least 8 px: a height of 60 gives 10 px.
  sub.setPixelSize(std::max(8, altura / 6));
  p.setFont(sub);
  p.setPen(QColor(255, 200, 60));
  p.drawText(QRectF(0, altura * 0.6, largura, altura * 0.35), Qt::AlignCenter, "PDV");
  return imagem;
}

QPixmap IconeComandas(int lado) {
  QPixmap imagem(lado, lado);
  imagem.fill(Qt::transparent);
  QPainter p(&imagem);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF folha(lado * 0.2, lado * 0.08, lado * 0.6, lado * 0.84);
  p.setPen(QPen(QColor(16, 70, 130), 3));
  p.setBrush(QColor(255, 250, 225));
  p.drawRoundedRect(folha, 6, 6);
  p.setPen(QPen(QColor(16, 70, 130), 2));
  for (int i = 1; i <= 5; ++i) {
    // Five lines at i/6.5 of the sheet's height, so even the last one (5/6.5, about 77%) stays
    // clear of the bottom edge.
    const double y = folha.top() + folha.height() * i / 6.5;
    p.drawLine(QPointF(folha.left() + 8, y), QPointF(folha.right() - 8, y));
  }
  return imagem;
}

}  // namespace pdv
