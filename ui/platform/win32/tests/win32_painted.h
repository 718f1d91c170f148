// What a window paints of its client area as the tests look at it: its WM_PRINTCLIENT drawn into
// a 32-bit bitmap of the client area's size, read back as colours, rows from the top; and one
// line of an owner-drawn list, as its owner draws it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "ui/platform/rgb_bitmap.h"
#include "ui/platform/win32/win32_bitmap.h"

namespace imagegen::ui {

// The pixels of a top-down 32-bit bitmap as colours.
inline RgbBitmap ReadBack(const uint32_t* pixels, int width, int height) {
  RgbBitmap read(width, height, Rgb{});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
      read.Set(x, y, Rgb{uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
    }
  return read;
}

// What draw paints on a memory DC into a 32-bit bitmap of width by height, every pixel first
// filled with background.
template <class Draw>
RgbBitmap DrawnOnBitmap(int width, int height, Rgb background, const Draw& draw) {
  uint32_t* pixels = nullptr;
  const HBITMAP picture = TopDownBitmap(width, height, pixels);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ before = SelectObject(dc, picture);
  std::fill_n(pixels, size_t(width) * size_t(height),
              uint32_t(background.red) << 16 | uint32_t(background.green) << 8 | background.blue);
  draw(dc);
  GdiFlush();
  RgbBitmap painted = ReadBack(pixels, width, height);
  SelectObject(dc, before);
  DeleteDC(dc);
  DeleteObject(picture);
  return painted;
}

// parts: the PRF_ flags the window is asked to paint; background: what a pixel it leaves
// unpainted reads as.
inline RgbBitmap PaintedClient(HWND window, UINT parts = PRF_CLIENT | PRF_ERASEBKGND,
                               Rgb background = Rgb{255, 255, 255}) {
  RECT client;
  GetClientRect(window, &client);
  return DrawnOnBitmap(int(client.right), int(client.bottom), background,
                       [&](HDC dc) { SendMessageW(window, WM_PRINTCLIENT, WPARAM(dc), parts); });
}

// The list's row drawn by the list's owner (WM_DRAWITEM) into a box width pixels wide and a line
// high, as the list box asks it to.
inline RgbBitmap PaintedListLine(HWND list, int row, int width) {
  const int height = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  return DrawnOnBitmap(width, height, Rgb{0, 0, 0}, [&](HDC dc) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.itemID = UINT(row);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = list;
    item.hDC = dc;
    item.rcItem = RECT{0, 0, width, height};
    SendMessageW(GetParent(list), WM_DRAWITEM, 0, LPARAM(&item));
  });
}

}  // namespace imagegen::ui
