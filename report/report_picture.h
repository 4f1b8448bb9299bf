// report/report_picture.h - a picture for image controls: a raster image read
// from a file or from bytes, or a matrix of dark and light modules (a QR code)
// that is drawn as vector shapes so it stays crisp at any scale.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QImage;

namespace orv {

class TReportPicture {
 public:
  // Reads a picture file (any format Qt reads). A missing or unreadable file
  // raises EOrvReportException naming the file; the picture is then empty.
  void LoadFromFile(const std::string& fileName);
  // Reads a picture from its encoded bytes (PNG, JPEG, BMP...); false and an
  // empty picture when the bytes are no picture.
  bool LoadFromData(const std::string& bytes);
  // A module matrix of `columns` x `rows`, row by row, non-zero = dark: a QR
  // code, or a bar code as one row of narrow modules shown stretched. One
  // module is one pixel of the picture's natural size. Raises when the sizes
  // and the data disagree.
  void LoadModules(int columns, int rows, const std::vector<uint8_t>& dark);
  void Clear();

  bool Empty() const { return !FRaster && !FModules; }
  bool IsModules() const { return FModules != nullptr; }
  // Natural size in report pixels (image pixels, or modules).
  double NaturalWidth() const;
  double NaturalHeight() const;

  // For the painter.
  const QImage* Raster() const { return FRaster.get(); }
  int ModuleColumns() const { return FColumns; }
  int ModuleRows() const { return FRows; }
  bool ModuleDark(int column, int row) const;

 private:
  std::shared_ptr<const QImage> FRaster;
  std::shared_ptr<const std::vector<uint8_t>> FModules;
  int FColumns = 0, FRows = 0;
};

}  // namespace orv
