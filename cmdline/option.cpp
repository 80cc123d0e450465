/*
 * Looks a typed word up in an option table; the first match wins, and the result points into that
 * table.
 */
#include "cmdline/option.h"

#include <algorithm>

namespace cmdline {

const Option* Find(std::span<const Option> options, std::string_view typed) {
  const auto found =
      std::find_if(options.begin(), options.end(), [typed](const Option& option) { return option.IsCalled(typed); });
  return found == options.end() ? nullptr : &*found;
}

}  // namespace cmdline
