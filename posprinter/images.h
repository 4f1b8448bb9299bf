// posprinter/images.h - monochrome images for receipt printers: BMP files,
// bitmaps, "0"/"1" text drawings, raster strings and column slices, and the
// QR code painted into a bitmap.
//
// A raster string holds the image row by row from the top, Ceil(width / 8)
// bytes a row, the most significant bit the leftmost dot, 1 a printed dot.
// Column slices cut the image into bands of 8 x B rows; a slice holds, column
// after column from the left, B bytes from the top of its band down, the most
// significant bit the top dot. Dots outside the image are blank.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "foundation/base/exceptions.h"
#include "foundation/base/string_list.h"
#include "posprinter/qrcode/qrcode.h"

namespace orv {

class TOrvBitmap;

class EOrvImage : public Exception {
 public:
  using Exception::Exception;
};

// True when the stream starts with "BM" and, with CheckIsMono, its planes
// and bits-per-pixel fields are both 1. Offsets count from the stream's
// start; the position is put back. A stream too short for the fields is not
// a monochrome BMP.
bool StreamBMPMonocromatico(std::istream& AStream, bool CheckIsMono = true);

// Raster of a 1-bit BMP; AWidth comes rounded up to a multiple of 8 with the
// padding dots set before InvertImg applies. Raises EOrvImage for anything
// but a bottom-up 1-bit BMP whose pixel data holds its rows, and a plain
// orv::Exception for a stream too short for the headers. AHeight is the
// number of rows read, the BMP's height unless its data is cut short.
void BMPMonocromaticoParaRasterStr(std::istream& ABMPStream, bool InvertImg, int32_t& AWidth, int32_t& AHeight,
                                   std::string& ARasterStr);

// Raster of a bitmap. A pf1bit bitmap goes through its BMP form, always
// inverted. Other formats: a dot is 1 when the luminosity
// trunc(0.3 R + 0.59 G + 0.11 B) is above LuminosityThreshold, the opposite
// with InvertImg. The printer passes InvertImg true and 127.
void BitmapParaRasterStr(const TOrvBitmap& ABitmap, bool InvertImg, int32_t& AWidth, int32_t& AHeight,
                         std::string& ARasterStr, int32_t LuminosityThreshold);

// One line of 8 x Ceil(AWidth / 8) "0"/"1" characters per complete row
// (AList is cleared first; bytes of an incomplete last row are dropped).
// Raises EOrvImage when AWidth is below 1.
void RasterStrToAscII(const std::string& ARasterStr, int32_t AWidth, bool InvertImg, TStringList& AList);

// Raster of a text drawing: "1" a printed dot, any other character blank.
// AWidth is the length of the first line; every line is padded with blanks
// or cut to that width rounded up to a multiple of 8.
void AscIIParaRasterStr(const TStringList& AList, int32_t& AWidth, int32_t& AHeight, std::string& ARasterStr);

// Column slices of a raster of AWidth dots (see AscIIParaColunas).
void RasterStrParaColunas(const std::string& ARasterStr, int32_t AWidth, TAnsiStringList& AColumns,
                          int32_t BytesPerSlice);

// Column slices of a text drawing, 8 x Ceil(AWidth / 8) columns each, AWidth
// being the length of the first line. BytesPerSlice 0 gives one slice for
// the whole height; otherwise every slice has exactly BytesPerSlice bytes a
// column, even for an image shorter than one band.
void AscIIParaColunas(const TStringList& AList, int32_t& AWidth, int32_t& AHeight, int32_t BytesPerSlice,
                      TAnsiStringList& AColumns);

// The QR code of the UTF-8 text AText at level L with a quiet zone of one
// module, one pixel a module, dark modules black (0) and light ones white
// (FFFFFF), in a pf24bit bitmap assigned to ATarget. Raises EOrvImage when
// the text does not fit a QR code.
void DesenharQRCodeNoBitmap(const std::string& AText, TOrvBitmap& ATarget, TQRTextEncoding AEncoding);

}  // namespace orv
