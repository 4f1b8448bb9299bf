// report/report_picture.cpp
#include "report/report_picture.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "report/internal/qt_font.h"
#include "report/report_error.h"

namespace orv {

using report_internal::FromQ;
using report_internal::ToQ;

// Drops both the raster and the module matrix, so a picture holds at most one of them. Only this
// object's shared pointers are reset, so copies made earlier keep their data.
void TReportPicture::Clear() {
  FRaster.reset();
  FModules.reset();
  FColumns = FRows = 0;
}

// Clears first, so a load that throws leaves the picture empty. File existence is checked apart
// from decoding, so a missing file and an unreadable one give different messages.
void TReportPicture::LoadFromFile(const std::string& fileName) {
  Clear();
  if (!QFileInfo(ToQ(fileName)).isFile())
    throw EOrvReportException("Arquivo de imagem não encontrado: " + fileName);
  QImageReader reader(ToQ(fileName));
  QImage img = reader.read();
  if (img.isNull())
    throw EOrvReportException("Arquivo de imagem inválido: " + fileName + " (" +
                              FromQ(reader.errorString()) + ")");
  FRaster = std::make_shared<const QImage>(std::move(img));
}

// Empty bytes are refused before decoding is tried. Failure is reported by the return value rather
// than by an exception.
bool TReportPicture::LoadFromData(const std::string& bytes) {
  Clear();
  QImage img;
  if (bytes.empty() || !img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                         static_cast<int>(bytes.size())))
    return false;
  FRaster = std::make_shared<const QImage>(std::move(img));
  return true;
}

// The size check multiplies in size_t, so large counts cannot overflow int; for example, 3 columns
// by 2 rows needs exactly 6 entries.
void TReportPicture::LoadModules(int columns, int rows, const std::vector<uint8_t>& dark) {
  Clear();
  if (columns <= 0 || rows <= 0 ||
      dark.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows))
    throw EOrvReportException("Matriz de módulos inválida: " + std::to_string(columns) + " x " +
                              std::to_string(rows) + " com " + std::to_string(dark.size()) +
                              " módulos");
  FModules = std::make_shared<const std::vector<uint8_t>>(dark);
  FColumns = columns;
  FRows = rows;
}

// For a raster this is its pixel size; otherwise it is the module count, which is 0 for an empty
// picture.
double TReportPicture::NaturalWidth() const {
  if (FRaster) return FRaster->width();
  return FColumns;
}

double TReportPicture::NaturalHeight() const {
  if (FRaster) return FRaster->height();
  return FRows;
}

// The matrix is row-major: with 3 columns, module (1, 2) is entry 2*3+1 = 7. A raster or empty
// picture has no modules and gives false.
bool TReportPicture::ModuleDark(int column, int row) const {
  return FModules && (*FModules)[static_cast<size_t>(row) * FColumns + column] != 0;
}

}  // namespace orv
