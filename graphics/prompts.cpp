#include "graphics/prompts.h"

#include <algorithm>

#include <QApplication>

#include "graphics/input_dialog.h"
#include "graphics/kernel.h"
#include "graphics/number_text.h"

namespace graphics {

namespace {

void RingTheBell() {
  Kernel().WriteText("\x07");
  QApplication::beep();
}

// Asks until parse(text) reports error position 0, and returns that result.
template <typename Parse>
auto AskUntilParsed(std::string_view prompt, std::string& text, Parse parse) {
  for (;;) {
    InputString(prompt, text);
    const auto result = parse(text);
    if (result.errorPosition == 0) return result;
    RingTheBell();
  }
}

}  // namespace

void InputReal(std::string_view prompt, std::string& text, long double& value) {
  value = AskUntilParsed(prompt, text, [](const std::string& typed) {
            std::string withPoints = typed;
            std::replace(withPoints.begin(), withPoints.end(), ',', '.');
            return ParseReal(withPoints);
          }).value;
}

void InputInteger(std::string_view prompt, std::string& text, std::int32_t& value) {
  value = AskUntilParsed(prompt, text, [](const std::string& typed) { return ParseInteger(typed); }).value;
}

}  // namespace graphics
