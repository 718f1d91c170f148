// A picture of our own in plain RGB pixels, which a picture control shows as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace imagegen::ui {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Rows from the top, each row's pixels from the left.
class RgbBitmap {
 public:
  RgbBitmap(int width, int height, Rgb background)
      : width_(width),
        height_(height),
        pixels_(std::size_t(width) * std::size_t(height), background) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, Rgb colour) { pixels_[Index(x, y)] = colour; }
  // Columns left to right - 1 of every row; the caller keeps them inside the bitmap.
  void FillColumns(int left, int right, Rgb colour) {
    for (int y = 0; y < height_; ++y)
      for (int x = left; x < right; ++x) pixels_[Index(x, y)] = colour;
  }
  const std::vector<Rgb>& Pixels() const { return pixels_; }
  friend bool operator==(const RgbBitmap&, const RgbBitmap&) = default;

 private:
  std::size_t Index(int x, int y) const {
    return std::size_t(y) * std::size_t(width_) + std::size_t(x);
  }

  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

}  // namespace imagegen::ui
