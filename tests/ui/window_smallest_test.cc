// The status line names the smallest nominal size that holds the image list at the memory,
// block and page settings chosen.
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(WindowTest, TheStatusLineNamesTheSmallestDeviceThatHoldsTheList) {
  // 64 KB with 512-byte blocks has 93 free sectors; 32 KB has fewer than 64 sectors in all.
  MakeFile("a.ogg", 60 * 512);
  MakeFile("b.ogg", 40 * 512);
  StartWindow();
  Device().blockSizeChoice->Choose(0);  // 512-byte blocks
  DoubleClickFile("a.ogg");
  EXPECT_TRUE(EndsWith(Text(form_->statusLine), "; smallest device: 64 KB"))
      << Text(form_->statusLine);
  DoubleClickFile("b.ogg");  // 100 sectors and more: past 64 KB
  EXPECT_TRUE(EndsWith(Text(form_->statusLine), "; smallest device: 128 KB"))
      << Text(form_->statusLine);
  // Larger erasable blocks reserve more before the volume: two of 128 KBytes leave 256 KB of a
  // 512 KB device, and nothing of 256 KB.
  Device().blockSizeChoice->Choose(8);  // 128 KBytes
  EXPECT_TRUE(EndsWith(Text(form_->statusLine), "; smallest device: 512 KB"))
      << Text(form_->statusLine);
}

}  // namespace
}  // namespace imagegen::ui
