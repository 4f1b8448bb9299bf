// pos/screens/logo.h - the program's logo, drawn rather than shipped as a file.
#pragma once
#include <QPixmap>

namespace pdv {

QPixmap LogoDoPrograma(int largura, int altura);
// The ticket picture of the sales screen: a note with lines.
QPixmap IconeComandas(int lado);

}  // namespace pdv
