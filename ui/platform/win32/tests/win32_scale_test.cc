// The window at its monitor's scale: what Windows tells a window moved to a monitor of 144 DPI
// (WM_DPICHANGED) makes its client area, every control, every font and the usage bar's pixels
// one and a half times as large, while the form reads its own 96 DPI figures as before; and a
// label fitted to its text shows all of the text, at either scale.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "tests/display/bar_runs.h"
#include "tests/ui/window_fixture.h"
#include "ui/platform/win32/tests/win32_painted.h"
#include "ui/platform/win32/win32_control.h"

namespace imagegen::ui {
namespace {

HWND HandleOf(Control& control) { return dynamic_cast<NativeControl&>(control).Handle(); }

// What a window paints of its client area, its background included.
RgbBitmap Painted(HWND window) { return PaintedClient(window); }

// The dark pixels of black text on the window's grey.
int InkOf(const RgbBitmap& painted) {
  int ink = 0;
  for (int y = 0; y < painted.Height(); ++y)
    for (int x = 0; x < painted.Width(); ++x) {
      const Rgb pixel = painted.At(x, y);
      ink += pixel.red + pixel.green + pixel.blue < 3 * 96;
    }
  return ink;
}

// "black 0 | blue 1-4 | pale 5-500" as its colours and the first column of each.
std::vector<std::pair<std::string, int>> RunStarts(const std::string& runs) {
  std::vector<std::pair<std::string, int>> starts;
  std::istringstream in(runs);
  std::string colour, columns, bar;
  while (in >> colour >> columns) {
    starts.emplace_back(colour, std::stoi(columns));
    in >> bar;
  }
  return starts;
}

class Win32ScaleTest : public WindowTest {
 protected:
  HWND FormHandle() { return dynamic_cast<FormServices&>(form_->PlatformWindow()).FormHandle(); }
  // What Windows sends a window dragged onto a monitor of another DPI.
  void MoveToMonitorOf(int dpi) {
    RECT suggested;
    GetWindowRect(FormHandle(), &suggested);
    SendMessageW(FormHandle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(&suggested));
  }
  LONG FontHeightOf(const std::string& name) {
    LOGFONTW font{};
    GetObjectW(HFONT(SendMessageW(HandleOf(Find<Control>(name)), WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    return font.lfHeight;
  }
  SIZE ShownSizeOf(const std::string& name) {
    RECT shown;
    GetWindowRect(HandleOf(Find<Control>(name)), &shown);
    return {shown.right - shown.left, shown.bottom - shown.top};
  }
};

TEST_F(Win32ScaleTest, AtOneHundredFortyFourDpiEverythingIsOneAndAHalfTimesAsLarge) {
  MakeFile("a.ogg", 400 * 512);
  MakeFile("b.ogg", 1048576);
  StartWindow();
  Click("bootRP_SPI");
  Click("AddAll");
  const RgbBitmap bar = Find<Picture>("Image1").Shown();
  MoveToMonitorOf(144);

  RECT client;
  GetClientRect(FormHandle(), &client);
  EXPECT_EQ(client.right, 1269);
  EXPECT_EQ(client.bottom, 741);
  EXPECT_EQ(FontHeightOf("Label12"), -17);  // 11 pixels at 96 DPI
  EXPECT_EQ(FontHeightOf("Label13"), -15);  // 10
  EXPECT_EQ(ShownSizeOf("AddAll").cx, MulDiv(Find<Control>("AddAll").Bounds().width, 3, 2));
  EXPECT_EQ(ShownSizeOf("Image1").cx, 752);
  EXPECT_EQ(ShownSizeOf("Image1").cy, 30);
  // The form's own figures stay as it placed them.
  EXPECT_EQ(form_->PlatformWindow().ClientBounds(), (Rect{0, 0, 846, 494}));
  EXPECT_EQ(Find<Control>("Image1").Bounds(), (Rect{335, 431, 501, 20}));
  EXPECT_EQ(Find<Picture>("Image1").Shown().Pixels(), bar.Pixels());

  // The bar's runs of colour, each one and a half times as wide on the screen.
  const auto drawn = RunStarts(BarRuns(bar));
  const auto painted = RunStarts(BarRuns(Painted(HandleOf(Find<Control>("Image1")))));
  ASSERT_EQ(painted.size(), drawn.size()) << BarRuns(bar);
  ASSERT_GT(drawn.size(), 2u);
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(painted[i].first, drawn[i].first);
    EXPECT_NEAR(painted[i].second, drawn[i].second * 1.5, 1.0) << drawn[i].first;
  }

  // Back on a monitor of 96 DPI, as drawn.
  MoveToMonitorOf(96);
  GetClientRect(FormHandle(), &client);
  EXPECT_EQ(client.right, 846);
  EXPECT_EQ(FontHeightOf("Label12"), -11);
  EXPECT_EQ(ShownSizeOf("Image1").cx, 501);
}

// A line of a song the player will not play: its mark and the column before its text grow with
// the window's scale, as the line's font does.
TEST_F(Win32ScaleTest, AMarkedLineScalesItsMarkAndItsColumn) {
  MakeFile("words.ogg", 700);
  for (const int dpi : {96, 144}) {
    StartWindow();
    if (dpi != 96) MoveToMonitorOf(dpi);
    Click("AddAll");
    const RgbBitmap line = PaintedListLine(HandleOf(Find<Control>("ListBox1")), 0, 200);
    int left = line.Width(), right = -1, top = line.Height(), bottom = -1, firstInk = -1;
    for (int x = 0; x < line.Width(); ++x)
      for (int y = 0; y < line.Height(); ++y) {
        const Rgb pixel = line.At(x, y);
        if (pixel == Rgb{0xD0, 0x20, 0x20}) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
        const bool ink = pixel.red < 96 && pixel.green < 96 && pixel.blue < 96;  // not the red
        if (firstInk < 0 && ink) firstInk = x;
      }
    SCOPED_TRACE(std::to_string(dpi) + " DPI");
    EXPECT_EQ(left, MulDiv(2, dpi, 96));
    EXPECT_EQ(right - left + 1, MulDiv(10, dpi, 96));
    EXPECT_EQ(bottom - top + 1, MulDiv(10, dpi, 96));
    EXPECT_GE(firstInk, MulDiv(2 + 10 + 3, dpi, 96));
    EXPECT_LT(firstInk, MulDiv(2 + 10 + 3, dpi, 96) + 4);
  }
}

// The ink of a label's text drawn whole, from the left of a box with room to spare, in the
// label's font, as the label draws it.
int InkOfWholeText(HWND label) {
  const HWND scratch =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 0, 2000,
                      100, nullptr, nullptr, nullptr, nullptr);
  SendMessageW(scratch, WM_SETFONT, SendMessageW(label, WM_GETFONT, 0, 0), FALSE);
  wchar_t text[512];
  GetWindowTextW(label, text, 512);
  SetWindowTextW(scratch, text);
  const int ink = InkOf(Painted(scratch));
  DestroyWindow(scratch);
  return ink;
}

// The labels the layout display fits to their texts, right-aligned at the right edge of the
// window or of their group box, show every pixel of their text.
TEST_F(Win32ScaleTest, ALabelFittedToItsTextShowsAllOfIt) {
  MakeFile("a.ogg", 3 * 1048576);
  for (const int dpi : {96, 144}) {
    StartWindow();
    if (dpi != 96) MoveToMonitorOf(dpi);
    Click("bootRP_SPI");  // a new layout, whose texts are fitted at the window's scale
    Click("AddAll");
    for (const char* name : {"fatSectors", "LFree", "Lsectors", "Lresblocks"}) {
      const HWND label = HandleOf(Find<Label>(name));
      const int shown = InkOf(Painted(label));
      EXPECT_GT(shown, 0) << name << " at " << dpi << " DPI";
      EXPECT_EQ(shown, InkOfWholeText(label))
          << name << " at " << dpi << " DPI: " << Find<Label>(name).Text();
    }
  }
}

}  // namespace
}  // namespace imagegen::ui
