// pos/screens/logo.h - the program's logo, drawn rather than shipped as a file.
#pragma once
#include <QPixmap>

namespace pdv {

QPixmap LogoDoPrograma(int largura, int altura);

}  // namespace pdv
