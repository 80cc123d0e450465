#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace cmdline {

// One option of a program's command line: how it is typed, whether a value follows
// it, and how the help describes it. Texts are UTF-8.
struct Option {
  std::size_t key;                 // the program's own name for the option, e.g. its index in the program's table
  std::string_view name;           // "--lat"
  std::string_view shortName{};    // "-h"; empty where the option has none
  std::string_view valueName{};    // the value as the help writes it: GRAD, DATEI; empty for a flag, which takes none
  std::string_view defaultText{};  // the value where the option is not typed, as typed; empty: none
  std::string_view help{};         // the help's description, without the default

  constexpr bool TakesValue() const { return !valueName.empty(); }
  constexpr bool IsCalled(std::string_view typed) const {
    return typed == name || (!shortName.empty() && typed == shortName);
  }
};

// The option of options that is called typed ("--lat" or its short name), or nothing.
const Option* Find(std::span<const Option> options, std::string_view typed);

}  // namespace cmdline
