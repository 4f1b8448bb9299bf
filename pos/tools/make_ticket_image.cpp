// Draws the board's tile picture (a paper order ticket) into the PNG file
// named by its argument; run at build time so no picture is kept in the tree.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: make_ticket_image <arquivo.png>\n");
    return 2;
  }
  QImage imagem(128, 128, QImage::Format_ARGB32);
  imagem.fill(Qt::transparent);
  {
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath papel;
    papel.addRoundedRect(QRectF(20, 8, 88, 112), 6, 6);
    p.fillPath(papel, QColor(255, 250, 230));
    p.setPen(QPen(QColor(120, 100, 60), 3));
    p.drawPath(papel);
    p.setPen(QPen(QColor(180, 160, 120), 2));
    for (int y = 28; y <= 52; y += 12) p.drawLine(32, y, 96, y);
    p.setBrush(QColor(120, 100, 60));
    p.drawEllipse(QPointF(64, 8), 5, 5);
  }
  return imagem.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
