// A bitmap whose pixels the program reads and writes itself: 32 bits a pixel (0x00RRGGBB), its
// rows from the top, as a DIB section.
#pragma once

#include <windows.h>

#include <cstdint>

namespace imagegen::ui {

// A width × height bitmap and, in pixels, its memory; nullptr when the system cannot make one.
inline HBITMAP TopDownBitmap(int width, int height, uint32_t*& pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  pixels = static_cast<uint32_t*>(bits);
  return bitmap;
}

}  // namespace imagegen::ui
