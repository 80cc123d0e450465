#include "graphics/prompts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include <QApplication>
#include <QImage>

#include "base/colors.h"
#include "base/number_text.h"
#include "graphics/drawing_window.h"
#include "graphics/input_dialog.h"
#include "graphics/kernel.h"

namespace graphics {

namespace {

// The kernel of the screen that the dialog's drawing window shows.
DrawingKernel& ScreenKernel(const TEingabeDialog& dialog) { return dialog.Window().DrawingScreen().kernel; }

// Paints white the row of text cells that starts at the text cursor, from there to
// the right edge: whatever line was written there before is gone.
void ClearLineAtCursor(DrawingKernel& kernel) {
  const PixelPoint cursor = kernel.TextCursor();
  const std::int32_t left = std::max(cursor.x, 0);
  const std::int32_t width = kernel.GetMaxX() + 1 - left;
  const std::int32_t height = kernel.TextHeight("");
  if (width <= 0 || height <= 0) return;
  QImage blank(width, height, QImage::Format_RGB32);
  blank.fill(kernel.Colors()[static_cast<std::size_t>(base::ColorWhite)]);
  kernel.DrawImage(left, cursor.y - height, blank);  // a cell's bottom edge lies on the cursor's y
}

// The toolkit's beep alone: the bell character drawn as text would leave a box.
void RingTheBell() { QApplication::beep(); }

// Asks until parse(text) reports error position 0 and check accepts the value, and
// returns that result. An answer that does not parse is refused as UnreadableReason
// says, for a number of that kind.
template <typename Parse, typename Check>
auto AskUntilAccepted(TEingabeDialog& dialog, std::string_view prompt, std::string& text, Parse parse,
                      const Check& check, NumberKind kind) {
  for (;;) {
    InputString(dialog, prompt, text);
    const auto result = parse(text);
    if (result.errorPosition != 0) {
      RefuseAnswer(ScreenKernel(dialog), UnreadableReason(kind, result.errorPosition));
      continue;
    }
    if (!check) return result;
    const std::optional<std::string> refusal = check(result.value);
    if (!refusal) return result;
    RefuseAnswer(ScreenKernel(dialog), *refusal);
  }
}

}  // namespace

std::string UnreadableReason(NumberKind kind, std::int32_t errorPosition) {
  return std::string(kind == NumberKind::Whole ? "Das ist keine ganze Zahl" : "Das ist keine Zahl") +
         " (Fehler an Stelle " + std::to_string(errorPosition) + ").";
}

void RefuseAnswer(DrawingKernel& kernel, std::string_view reason) {
  RingTheBell();
  ClearLineAtCursor(kernel);
  kernel.SetTextJustify(0, 0);
  kernel.OutTextXY(kernel.TextCursor().x, kernel.TextCursor().y, reason, base::ColorBlack);
}

void InputReal(TEingabeDialog& dialog, std::string_view prompt, std::string& text, long double& value,
               const RealCheck& check) {
  value = AskUntilAccepted(
              dialog, prompt, text,
              [](const std::string& typed) {
                std::string withPoints = typed;
                std::replace(withPoints.begin(), withPoints.end(), ',', '.');
                return base::ParseReal(withPoints);
              },
              check, NumberKind::Real)
              .value;
}

void InputInteger(TEingabeDialog& dialog, std::string_view prompt, std::string& text, std::int32_t& value,
                  const IntegerCheck& check) {
  value = AskUntilAccepted(
              dialog, prompt, text, [](const std::string& typed) { return base::ParseInteger(typed); }, check,
              NumberKind::Whole)
              .value;
}

}  // namespace graphics
