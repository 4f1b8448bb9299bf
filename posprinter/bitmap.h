// posprinter/bitmap.h - a small in-memory bitmap with BMP file input and
// output, in place of the GUI library's bitmap (this library has no GUI).
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace orv {

enum TPixelFormat : uint8_t { pf1bit, pf24bit };

// Colours are 0xRRGGBB. A pf1bit bitmap holds the two colours of its palette
// only (index 0 black and index 1 white unless loaded otherwise); SetPixel
// takes the palette colour nearer in luminosity.
class TOrvBitmap {
 public:
  TOrvBitmap() = default;
  // All pixels white.
  TOrvBitmap(int32_t width, int32_t height, TPixelFormat format = pf24bit);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  TPixelFormat PixelFormat() const { return FPixelFormat; }

  uint32_t Pixel(int32_t x, int32_t y) const { return FPixels[Indice(x, y)]; }
  void SetPixel(int32_t x, int32_t y, uint32_t color);

  // A Windows BMP of 1, 4, 8, 24 or 32 bits per pixel, uncompressed, read
  // from the stream's current position; 1 bit gives pf1bit, the others
  // pf24bit. Anything else raises EOrvImage and leaves the bitmap unchanged.
  void LoadFromStream(std::istream& stream);
  void LoadFromFile(const std::string& fileName);
  // pf1bit as a 1-bit BMP with its palette, pf24bit as a 24-bit BMP.
  void SaveToStream(std::ostream& stream) const;

 private:
  size_t Indice(int32_t x, int32_t y) const { return static_cast<size_t>(y) * static_cast<size_t>(FWidth) + x; }
  uint32_t CorDaPaleta(uint32_t color) const;

  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TPixelFormat FPixelFormat = pf24bit;
  uint32_t FPalette[2] = {0x000000, 0xFFFFFF};
  std::vector<uint32_t> FPixels;
};

}  // namespace orv
