#include "graphics/prompts.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "graphics/drawing_window.h"
#include "graphics/input_dialog.h"
#include "graphics/kernel.h"
#include "tests/support/scripted_user.h"

namespace graphics {
namespace {

using test_support::ScriptedUser;

class Prompts : public ::testing::Test {
 protected:
  void SetUp() override {
    // The prompts write their bell and reasons on the dialog's screen, here bound to
    // a small picture of the test's own.
    image = QImage(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    kernel().Bind(&image, 400, 300, graphics::WindowDefaultFont());
    kernel().InitPalette();
    kernel().SetTextCursor(10, 20);
  }

  DrawingKernel& kernel() { return screen.kernel; }

  QImage image;
  Screen screen;
  TGrundfenster window{screen};
  TEingabeDialog dialog{window};
};

TEST_F(Prompts, RealAcceptsADecimalCommaAndKeepsTheTypedText) {
  ScriptedUser user({QString("7,5")});
  std::string text = "51.45";
  long double value = 0.0L;
  InputReal(dialog, "geogr. Breite in Grad", text, value);
  EXPECT_EQ(value, 7.5L);
  EXPECT_EQ(text, "7,5");
  ASSERT_EQ(user.asked.size(), 1u);
  EXPECT_EQ(user.asked[0].proposal, "51.45");
  EXPECT_EQ(kernel().TextCursor().x, 10) << "no bell for a valid answer";
}

TEST_F(Prompts, UnparsableAnswerRingsTheBellAndAsksAgainWithTheTypedText) {
  ScriptedUser user({QString("7;5"), QString("7.25")});
  std::string text = "1";
  long double value = 0.0L;
  InputReal(dialog, "v in km/h", text, value);
  EXPECT_EQ(value, 7.25L);
  ASSERT_EQ(user.asked.size(), 2u);
  EXPECT_EQ(user.asked[1].proposal, "7;5");
  EXPECT_GT(kernel().TextCursor().x, 10) << "the bell character was written as flowing text";
}

TEST_F(Prompts, IntegerRefusesADecimalPoint) {
  ScriptedUser user({QString("12.0"), QString("12")});
  std::string text = "22";
  std::int32_t value = 0;
  InputInteger(dialog, "Datum: Tag", text, value);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(text, "12");
  EXPECT_EQ(user.asked.size(), 2u);
}

// Whether any pixel of the band of rows top … bottom, right of x = left, is not white.
bool InkInBand(const QImage& image, int left, int top, int bottom) {
  for (int y = std::max(top, 0); y <= bottom && y < image.height(); ++y)
    for (int x = left; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
  return false;
}

TEST_F(Prompts, RefusedValueRingsTheBellWritesTheReasonAsALineAndAsksAgain) {
  kernel().SetTextJustify(2, 0);  // as right-aligned text before left it: the reason reads from the cursor on
  ScriptedUser user({QString("95"), QString("45,5")});
  std::vector<long double> checked;
  std::string text = "51.45";
  long double value = 0.0L;
  InputReal(dialog, "geogr. Breite in Grad", text, value, [&](long double v) -> std::optional<std::string> {
    checked.push_back(v);
    if (v >= 90.0L) return "Zu weit n\xF6rdlich.";
    return std::nullopt;
  });
  EXPECT_EQ(value, 45.5L);
  EXPECT_EQ(text, "45,5");
  ASSERT_EQ(user.asked.size(), 2u);
  EXPECT_EQ(user.asked[1].proposal, "95") << "the refused text is proposed again";
  EXPECT_EQ(checked, (std::vector<long double>{95.0L, 45.5L})) << "the check sees the parsed value";
  // Bell and reason stand on the line the cursor was on; the cursor is on the next.
  const int cell = kernel().CellHeight();
  EXPECT_EQ(kernel().TextCursor().x, kernel().CellWidth());
  EXPECT_EQ(kernel().TextCursor().y, 20 + cell);
  EXPECT_TRUE(InkInBand(image, 10 + kernel().TextWidth("\x07"), 20 - cell, 20)) << "the reason was written";
  EXPECT_FALSE(InkInBand(image, 0, 21, 20 + cell)) << "nothing on the next line";
}

TEST_F(Prompts, IntegerCheckRefusesLikeAnUnparsableAnswer) {
  ScriptedUser user({QString("13"), QString("x"), QString("12")});
  std::string text = "12";
  std::int32_t value = 0;
  InputInteger(dialog, "Datum: Monat", text, value, [](std::int32_t v) -> std::optional<std::string> {
    if (v > 12) return "Kein Monat.";
    return std::nullopt;
  });
  EXPECT_EQ(value, 12);
  ASSERT_EQ(user.asked.size(), 3u);
  EXPECT_EQ(user.asked[1].proposal, "13");
  EXPECT_EQ(user.asked[2].proposal, "x");
  EXPECT_EQ(kernel().TextCursor().y, 20 + kernel().CellHeight()) << "one reason line, the bell of x behind it";
  EXPECT_GT(kernel().TextCursor().x, kernel().CellWidth());
}

}  // namespace
}  // namespace graphics
