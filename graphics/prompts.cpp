#include "graphics/prompts.h"

#include <algorithm>

#include <QApplication>

#include "base/number_text.h"
#include "graphics/input_dialog.h"
#include "graphics/kernel.h"

namespace graphics {

namespace {

void RingTheBell() {
  Kernel().WriteText("\x07");
  QApplication::beep();
}

// Asks until parse(text) reports error position 0 and check accepts the value, and
// returns that result.
template <typename Parse, typename Check>
auto AskUntilAccepted(std::string_view prompt, std::string& text, Parse parse, const Check& check) {
  for (;;) {
    InputString(prompt, text);
    const auto result = parse(text);
    if (result.errorPosition != 0) {
      RingTheBell();
      continue;
    }
    if (!check) return result;
    const std::optional<std::string> refusal = check(result.value);
    if (!refusal) return result;
    RefuseAnswer(*refusal);
  }
}

}  // namespace

void RefuseAnswer(std::string_view reason) {
  Kernel().SetTextJustify(0, 0);
  RingTheBell();
  Kernel().WriteLine(reason);
}

void InputReal(std::string_view prompt, std::string& text, long double& value, const RealCheck& check) {
  value = AskUntilAccepted(
              prompt, text,
              [](const std::string& typed) {
                std::string withPoints = typed;
                std::replace(withPoints.begin(), withPoints.end(), ',', '.');
                return base::ParseReal(withPoints);
              },
              check)
              .value;
}

void InputInteger(std::string_view prompt, std::string& text, std::int32_t& value, const IntegerCheck& check) {
  value = AskUntilAccepted(
              prompt, text, [](const std::string& typed) { return base::ParseInteger(typed); }, check)
              .value;
}

}  // namespace graphics
