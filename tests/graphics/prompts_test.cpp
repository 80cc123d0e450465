/*
 * Drives the number prompts of the input dialog with scripted answers and checks both what comes
 * back and what is seen. A ScriptedUser set up before the call supplies the replies in order and
 * records the text proposed with each question. The fixture binds the dialog's screen to a small
 * image, so a refusal can be compared pixel for pixel with a picture that a separate kernel draws
 * for the expected reason.
 */
#include "graphics/prompts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "base/colors.h"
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
    // The prompts write their reasons on the dialog's screen, here bound to
    // a small picture of the test's own.
    image = QImage(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The kernel draws into this very object, so image gets its size, format and white ground
    // before it is bound.
    kernel().Bind(&image, 400, 300, graphics::WindowDefaultFont());
    kernel().InitPalette();
    kernel().SetTextCursor(10, 20);
  }

  DrawingKernel& kernel() { return screen.kernel; }

  // The test's picture as it was before the prompts: all white.
  QImage Blank() const {
    QImage blank(image.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
  }
  // A blank picture with line alone on it, as a kernel draws it at the cursor of the
  // test, (10, 20), justified (0, 0).
  QImage WithLine(std::string_view line) const {
    QImage expected = Blank();
    // A second kernel with its own state keeps the expected picture independent of cursor,
    // justification or colours the prompts leave in the tested one.
    DrawingKernel alone;
    alone.Bind(&expected, expected.width(), expected.height(), graphics::WindowDefaultFont());
    alone.InitPalette();
    alone.SetTextJustify(0, 0);
    alone.OutTextXY(10, 20, line, base::ColorBlack);
    return expected;
  }

  QImage image;
  // The order of the members matters: window is built from screen and dialog from window, and
  // destruction runs in reverse, with image outliving them.
  Screen screen;
  TGrundfenster window{screen};
  TEingabeDialog dialog{window};
};

TEST_F(Prompts, RealAcceptsADecimalCommaAndKeepsTheTypedText) {
  ScriptedUser user({QString("7,5")});
  std::string text = "51.45";
  long double value = 0.0L;
  InputReal(dialog, "geogr. Breite in Grad", text, value);
  // Exact comparison works because 7.5 has a finite binary form, as do the 7.25 and 45.5 used
  // further down.
  EXPECT_EQ(value, 7.5L);
  EXPECT_EQ(text, "7,5");
  ASSERT_EQ(user.asked.size(), 1u);
  EXPECT_EQ(user.asked[0].proposal, "51.45");
}

TEST_F(Prompts, UnparsableAnswerIsRefusedWithItsReasonAndAskedAgainWithTheTypedText) {
  ScriptedUser user({QString("7;5"), QString("7.25")});
  std::string text = "1";
  long double value = 0.0L;
  InputReal(dialog, "v in km/h", text, value);
  EXPECT_EQ(value, 7.25L);
  ASSERT_EQ(user.asked.size(), 2u);
  EXPECT_EQ(user.asked[1].proposal, "7;5");
  EXPECT_EQ(image, WithLine("Das ist keine Zahl (Fehler an Stelle 2).")) << "seen, not only heard";
  EXPECT_EQ(kernel().TextCursor().x, 10);
  EXPECT_EQ(kernel().TextCursor().y, 20);
}

TEST_F(Prompts, IntegerRefusesADecimalPointAndSaysItIsNoWholeNumber) {
  ScriptedUser user({QString("12.0"), QString("12")});
  std::string text = "22";
  std::int32_t value = 0;
  InputInteger(dialog, "Datum: Tag", text, value);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(text, "12");
  EXPECT_EQ(user.asked.size(), 2u);
  // The position counts from 1: in "12.0" the point is the third character, just as the semicolon
  // in "7;5" is the second.
  EXPECT_EQ(image, WithLine("Das ist keine ganze Zahl (Fehler an Stelle 3)."));
}

TEST_F(Prompts, RefusedValueWritesTheReasonAtTheCursorAndAsksAgain) {
  kernel().SetTextJustify(2, 0);  // as right-aligned text before left it: the reason reads from the cursor on
  ScriptedUser user({QString("95"), QString("45,5")});
  std::vector<long double> checked;
  std::string text = "51.45";
  long double value = 0.0L;
  // The check returns a reason to refuse the value or nullopt to accept it: 95 is refused, 45.5
  // passes.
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
  EXPECT_EQ(image, WithLine("Zu weit n\xF6rdlich.")) << "the reason alone, its bottom edge on the cursor's row";
  EXPECT_EQ(kernel().TextCursor().x, 10) << "the cursor stays for the next reason";
  EXPECT_EQ(kernel().TextCursor().y, 20);
}

TEST_F(Prompts, EachReasonReplacesTheOneBefore) {
  // Refused in turn as above 12, as no number and as below 1; only the fourth answer ends the
  // prompt. The "x" never reaches the check, since it yields no value.
  ScriptedUser user({QString("13"), QString("x"), QString("0"), QString("12")});
  std::string text = "12";
  std::int32_t value = 0;
  InputInteger(dialog, "Datum: Monat", text, value, [](std::int32_t v) -> std::optional<std::string> {
    if (v > 12) return "Ein Jahr hat nur zw\xF6lf Monate, dieser liegt dahinter.";
    if (v < 1) return "Kein Monat.";
    return std::nullopt;
  });
  EXPECT_EQ(value, 12);
  ASSERT_EQ(user.asked.size(), 4u);
  EXPECT_EQ(user.asked[1].proposal, "13");
  EXPECT_EQ(user.asked[2].proposal, "x");
  EXPECT_EQ(image, WithLine("Kein Monat.")) << "the short reason alone, nothing left of the long one";
}

}  // namespace
}  // namespace graphics
