/*
 * Turns the typed text of an option into a Value, or into a Refusal that says why it does not
 * read, and words the message for a refusal. ReadValue picks the reader by the option's kind. The
 * readers judge form and, for sizes and shares, the limits as well; other limits, such as those of
 * a range or a count, are left to the option's check.
 */
#include "cli/option_values.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/message_text.h"
#include "base/number_text.h"

namespace cli {

namespace {

// A typed text repeated in a message is cut after this many bytes, so that a huge
// argument still gives one readable line.
constexpr std::size_t EchoLimit = 40;

// Accepts a decimal comma as well as a point. One byte replaces one byte, so the error position
// still fits the text as typed.
Reading ReadReal(std::string_view text) {
  std::string copy(text);
  std::replace(copy.begin(), copy.end(), ',', '.');
  const base::RealParse parsed = base::ParseReal(copy);
  if (parsed.errorPosition != 0)
    return Refusal{"keine gültige Zahl (Fehler an Stelle " + std::to_string(parsed.errorPosition) + ")"};
  return Value{parsed.value};
}

// Each part an integer as the prompts read it; the year may be negative (astronomical
// numbering). The error position counts from the start of the text.
Reading ReadDate(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t partStart = 0;
  // Stops at a fourth part, which is enough to know that there are too many, however many dots
  // follow.
  while (parts.size() < 4) {
    const std::size_t dot = text.find('.', partStart);
    parts.push_back(text.substr(partStart, dot == std::string_view::npos ? std::string_view::npos : dot - partStart));
    if (dot == std::string_view::npos) break;
    partStart = dot + 1;
  }
  if (parts.size() != 3) return Refusal{"Datum als T.M.JJJJ erwartet, z. B. 22.12.2004"};
  std::int32_t values[3] = {0, 0, 0};
  // Where the current part starts in the whole text. In 1.x.2000 the second part starts at offset
  // 2, so an error at its position 1 is reported as 3.
  std::size_t offset = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const base::IntegerParse parsed = base::ParseInteger(parts[i]);
    if (parsed.errorPosition != 0) {
      return Refusal{"keine ganze Zahl (Fehler an Stelle " +
                     std::to_string(offset + static_cast<std::size_t>(parsed.errorPosition)) + ")"};
    }
    values[i] = parsed.value;
    offset += parts[i].size() + 1;
  }
  return Value{astro::DateRec{values[0], values[1], values[2]}};
}

// Each side an integer as the prompts read it, within MinPictureSide … MaxPictureSide.
Reading ReadSize(std::string_view text) {
  const Refusal expected{"Größe als BREITExHÖHE erwartet, z. B. 1920x1080"};
  const std::size_t cross = text.find_first_of("xX");
  if (cross == std::string_view::npos) return expected;
  const base::IntegerParse width = base::ParseInteger(text.substr(0, cross));
  const base::IntegerParse height = base::ParseInteger(text.substr(cross + 1));
  if (width.errorPosition != 0 || height.errorPosition != 0) return expected;
  auto inRange = [](std::int32_t side) { return side >= MinPictureSide && side <= MaxPictureSide; };
  if (!inRange(width.value) || !inRange(height.value))
    return Refusal{"Breite und Höhe müssen zwischen " + std::to_string(MinPictureSide) + " und " +
                   std::to_string(MaxPictureSide) + " Pixel liegen."};
  return Value{PictureSize{width.value, height.value}};
}

Reading ReadCount(std::string_view text) {
  const base::IntegerParse parsed = base::ParseInteger(text);
  if (parsed.errorPosition != 0)
    return Refusal{"keine ganze Zahl (Fehler an Stelle " + std::to_string(parsed.errorPosition) + ")"};
  return Value{parsed.value};
}

// K/N with 0 ≤ K < N.
Reading ReadShare(std::string_view text) {
  const Refusal expected{"Anteil als K/N erwartet, z. B. 0/4"};
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return expected;
  const base::IntegerParse part = base::ParseInteger(text.substr(0, slash));
  const base::IntegerParse count = base::ParseInteger(text.substr(slash + 1));
  if (part.errorPosition != 0 || count.errorPosition != 0) return expected;
  // N of at least 1 also keeps a later index modulo N defined. 3/4 is the last share of four; 4/4
  // is refused.
  if (!(count.value >= 1 && part.value >= 0 && part.value < count.value))
    return Refusal{"verlangt sind N ≥ 1 und 0 ≤ K < N"};
  return Value{BatchShard{part.value, count.value}};
}

// A:B, each a real number; the option's check judges the range.
Reading ReadRange(std::string_view text) {
  const Refusal expected{"Bereich als A:B erwartet, z. B. -60:60"};
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return expected;
  const Reading from = ReadReal(text.substr(0, colon));
  const Reading to = ReadReal(text.substr(colon + 1));
  // The parts' own refusals are dropped, as their error positions would count from the start of
  // the part.
  if (std::holds_alternative<Refusal>(from) || std::holds_alternative<Refusal>(to)) return expected;
  return Value{DegreeRange{std::get<long double>(std::get<Value>(from)), std::get<long double>(std::get<Value>(to))}};
}

}  // namespace

Reading ReadValue(ValueKind kind, std::string_view text) {
  switch (kind) {
    case ValueKind::Real: return ReadReal(text);
    case ValueKind::Date: return ReadDate(text);
    case ValueKind::Size: return ReadSize(text);
    case ValueKind::Count: return ReadCount(text);
    case ValueKind::Share: return ReadShare(text);
    case ValueKind::Range: return ReadRange(text);
    // An unknown zone is not refused here: the result may be empty, and ZoneRefusal reports that.
    case ValueKind::Zone: return Value{OutputClock::OfZone(std::string(text))};
    case ValueKind::FileName:
      if (text.empty()) return Refusal{"Dateiname fehlt", Refusal::Naming::NameAlone};
      return Value{};
    // Nothing to convert: the value stays empty, and the checks look at the typed text itself.
    case ValueKind::Flag:
    case ValueKind::Text: return Value{};
  }
  return Value{};
}

std::string Echo(std::string_view text) {
  if (text.empty()) return "\"\"";
  std::size_t length = std::min(text.size(), EchoLimit);
  // Moves the cut back to the start of a UTF-8 character, whose later bytes have the form
  // 10xxxxxx. After 39 ASCII letters a two-byte ü would be split at 40, so the cut goes to 39.
  if (length < text.size()) {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  // Escaping comes after the cut, so the echo can be longer than EchoLimit.
  std::string echo = base::EscapedText(text.substr(0, length));
  if (length < text.size()) echo += "…";
  return echo;
}

// The refusal's naming decides the form: "--jobs 0: reason", "--track-format reason" or, where
// there is no value to show, "--track: reason".
std::string RefusalMessage(std::string_view name, std::string_view text, const Refusal& refusal) {
  switch (refusal.naming) {
    case Refusal::Naming::NameAndValue: return std::string(name) + " " + Echo(text) + ": " + refusal.reason;
    case Refusal::Naming::Name: return std::string(name) + " " + refusal.reason;
    case Refusal::Naming::NameAlone: break;
  }
  return std::string(name) + ": " + refusal.reason;
}

}  // namespace cli
