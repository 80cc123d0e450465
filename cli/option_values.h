#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "astro/time.h"
#include "cli/options.h"
#include "cli/time_text.h"

namespace cli {

// How an option's value, or a cell of a table of walks, is written.
enum class ValueKind {
  Flag,      // none: the option alone
  Real,      // a real number as the prompts read it, a decimal comma taken as a point
  Date,      // D.M.YYYY
  Size,      // WIDTHxHEIGHT in pixels
  FileName,  // a file name, never empty
  Text,      // any text, the empty one too; the option's check judges it
  Count,     // a whole number as the prompts read it
  Share,     // K/N, two whole numbers
  Range,     // A:B, two real numbers as for Real
  Zone,      // a name of the time zone database, its rules read at once; an unknown one reads as no clock
};

struct PictureSize {
  std::int32_t width;  // pixels
  std::int32_t height;
};

// From A to B, degrees.
struct DegreeRange {
  long double from;
  long double to;
};

// What a value reads as: nothing for a flag, a file name or a text (the text is the
// value), otherwise the number, date, size, count, share, range or zone clock.
using Value = std::variant<std::monostate, long double, astro::DateRec, PictureSize, std::int32_t, BatchShard,
                           DegreeRange, std::optional<OutputClock>>;

// Why a value is refused, UTF-8, and how the message names what is refused.
struct Refusal {
  enum class Naming {
    NameAndValue,  // "--lat 95: reason": the reason holds for this value
    Name,          // "--jd reason": the reason holds whatever the value
    NameAlone,     // "--track: reason": there is no value to show
  };
  std::string reason;
  Naming naming = Naming::NameAndValue;
};

// A value read, or why its text cannot be read.
using Reading = std::variant<Value, Refusal>;

// Reads text as a value of kind.
Reading ReadValue(ValueKind kind, std::string_view text);

// A typed text fit to stand inside a one-line UTF-8 message: control characters and
// bytes that are no UTF-8 are escaped (base::EscapedText), a long text is cut (never
// inside a UTF-8 character) and ends in "…", and an empty text shows as "".
std::string Echo(std::string_view text);

// The message that refuses the value text of what name names (an option "--lat",
// a table's column "lat"): "--lat 95: Die Breite …", as refusal's naming says.
std::string RefusalMessage(std::string_view name, std::string_view text, const Refusal& refusal);

}  // namespace cli
