#include "graphics/prompts.h"

#include <algorithm>

#include <QApplication>

#include "base/number_text.h"
#include "graphics/drawing_window.h"
#include "graphics/input_dialog.h"
#include "graphics/kernel.h"

namespace graphics {

namespace {

// The kernel of the screen that the dialog's drawing window shows.
DrawingKernel& ScreenKernel(const TEingabeDialog& dialog) { return dialog.Window().DrawingScreen().kernel; }

void RingTheBell(DrawingKernel& kernel) {
  kernel.WriteText("\x07");
  QApplication::beep();
}

// Asks until parse(text) reports error position 0 and check accepts the value, and
// returns that result.
template <typename Parse, typename Check>
auto AskUntilAccepted(TEingabeDialog& dialog, std::string_view prompt, std::string& text, Parse parse,
                      const Check& check) {
  for (;;) {
    InputString(dialog, prompt, text);
    const auto result = parse(text);
    if (result.errorPosition != 0) {
      RingTheBell(ScreenKernel(dialog));
      continue;
    }
    if (!check) return result;
    const std::optional<std::string> refusal = check(result.value);
    if (!refusal) return result;
    RefuseAnswer(ScreenKernel(dialog), *refusal);
  }
}

}  // namespace

void RefuseAnswer(DrawingKernel& kernel, std::string_view reason) {
  kernel.SetTextJustify(0, 0);
  RingTheBell(kernel);
  kernel.WriteLine(reason);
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
              check)
              .value;
}

void InputInteger(TEingabeDialog& dialog, std::string_view prompt, std::string& text, std::int32_t& value,
                  const IntegerCheck& check) {
  value = AskUntilAccepted(
              dialog, prompt, text, [](const std::string& typed) { return base::ParseInteger(typed); }, check)
              .value;
}

}  // namespace graphics
