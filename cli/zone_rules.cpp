#include "cli/zone_rules.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

namespace cli {

namespace {

constexpr std::int64_t SecondsPerDay = 86'400;
constexpr std::int32_t SecondsPerHour = 3'600;
// The proleptic Gregorian calendar, and with it every rule of a TZ string, repeats
// itself every 400 years: 146097 days, a whole number of weeks.
constexpr std::int64_t SecondsPer400Years = 146'097 * SecondsPerDay;
// RFC 8536's bounds of a local time type's offset, −24:59:59 … 25:59:59: a standard
// offset of at most 24:59:59 and an hour of daylight-saving time.
constexpr std::int32_t LeastOffset = -89'999;
constexpr std::int32_t GreatestOffset = 93'599;
// The most hours of an offset in a TZ string (POSIX), and of a rule's time of day
// there (RFC 8536's extension of POSIX: −167 … 167 h).
constexpr int MostOffsetHours = 24;
constexpr int MostRuleHours = 167;
// No zone file comes near this; a larger file is no zone file.
constexpr std::size_t MostZoneFileBytes = 1 << 20;
constexpr const char* ZoneFolder = "/usr/share/zoneinfo";

// Days from 1 January 1970 to a day of the proleptic Gregorian calendar.
std::int64_t DaysSinceEpoch(std::chrono::sys_days day) { return day.time_since_epoch().count(); }

// Days from 1 January 1970 to the day of a rule in a year, which lies within chrono's
// years (IsDaylightAt asks for 1968 … 2370 only).
std::int64_t DaysOfRuleDay(const PosixZoneRule::Day& day, std::chrono::year year) {
  using Kind = PosixZoneRule::Day::Kind;
  const std::int64_t newYear = DaysSinceEpoch(year / std::chrono::January / 1);
  switch (day.kind) {
    case Kind::Julian: return newYear + day.number - 1 + (year.is_leap() && day.number >= 60 ? 1 : 0);
    case Kind::ZeroBased: return newYear + day.number;
    case Kind::MonthWeekDay: break;
  }
  const std::chrono::year_month month = year / std::chrono::month(static_cast<unsigned>(day.number));
  const std::chrono::weekday weekday(static_cast<unsigned>(day.weekday));  // 0 is Sunday
  // Week 5 is the month's last such weekday, which may be its fourth.
  if (day.week == 5) return DaysSinceEpoch(month / weekday[std::chrono::last]);
  return DaysSinceEpoch(month / weekday[static_cast<unsigned>(day.week)]);
}

// A reader of a TZ string from its front, each step refusing what does not fit.
class TzText {
 public:
  explicit TzText(std::string_view text) : text_(text) {}

  bool AtEnd() const { return text_.empty(); }
  bool Take(char c) {
    if (text_.empty() || text_.front() != c) return false;
    text_.remove_prefix(1);
    return true;
  }
  bool Next(char c) const { return !text_.empty() && text_.front() == c; }

  // A zone abbreviation: three or more letters, or three or more letters, digits,
  // '+' and '-' between '<' and '>' ("<+0330>").
  bool Name() {
    std::size_t length = 0;
    if (Take('<')) {
      while (length < text_.size() && (IsAlnum(text_[length]) || text_[length] == '+' || text_[length] == '-'))
        ++length;
      if (length < 3 || length >= text_.size() || text_[length] != '>') return false;
      text_.remove_prefix(length + 1);
      return true;
    }
    while (length < text_.size() && IsAlpha(text_[length])) ++length;
    text_.remove_prefix(length);
    return length >= 3;
  }

  // [+|-]h[h…][:mm[:ss]] in seconds, its hours at most mostHours with at most
  // hourDigits digits.
  std::optional<std::int32_t> Time(int mostHours, int hourDigits) {
    const bool negative = Take('-');
    if (!negative) Take('+');
    const std::optional<int> hours = Number(1, hourDigits);
    if (!hours || *hours > mostHours) return std::nullopt;
    std::int32_t seconds = *hours * SecondsPerHour;
    for (const std::int32_t unit : {60, 1}) {
      if (!Take(':')) break;
      const std::optional<int> part = Number(2, 2);
      if (!part || *part > 59) return std::nullopt;
      seconds += *part * unit;
    }
    return negative ? -seconds : seconds;
  }

  // The day of a rule: Jn, n or Mm.w.d.
  std::optional<PosixZoneRule::Day> Day() {
    using Kind = PosixZoneRule::Day::Kind;
    if (Take('J')) {
      const std::optional<int> n = Number(1, 3);
      if (!n || *n < 1 || *n > 365) return std::nullopt;
      return PosixZoneRule::Day{Kind::Julian, *n, 0, 0};
    }
    if (Take('M')) {
      const std::optional<int> month = Number(1, 2);
      if (!month || *month < 1 || *month > 12 || !Take('.')) return std::nullopt;
      const std::optional<int> week = Number(1, 1);
      if (!week || *week < 1 || *week > 5 || !Take('.')) return std::nullopt;
      const std::optional<int> weekday = Number(1, 1);
      if (!weekday || *weekday > 6) return std::nullopt;
      return PosixZoneRule::Day{Kind::MonthWeekDay, *month, *week, *weekday};
    }
    const std::optional<int> n = Number(1, 3);
    if (!n || *n > 365) return std::nullopt;
    return PosixZoneRule::Day{Kind::ZeroBased, *n, 0, 0};
  }

 private:
  static bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool IsAlnum(char c) { return IsAlpha(c) || (c >= '0' && c <= '9'); }

  // A decimal number of least … most digits.
  std::optional<int> Number(int least, int most) {
    int value = 0;
    int digits = 0;
    while (digits < most && !text_.empty() && text_.front() >= '0' && text_.front() <= '9') {
      value = value * 10 + (text_.front() - '0');
      text_.remove_prefix(1);
      ++digits;
    }
    if (digits < least) return std::nullopt;
    return value;
  }

  std::string_view text_;
};

constexpr std::int32_t DefaultChangeSeconds = 2 * SecondsPerHour;  // 02:00 local time

std::optional<PosixZoneRule::Change> ParseChange(TzText& text) {
  const std::optional<PosixZoneRule::Day> day = text.Day();
  if (!day) return std::nullopt;
  if (!text.Take('/')) return PosixZoneRule::Change{*day, DefaultChangeSeconds};
  const std::optional<std::int32_t> time = text.Time(MostRuleHours, 3);
  if (!time) return std::nullopt;
  return PosixZoneRule::Change{*day, *time};
}

// A big-endian unsigned integer of up to 8 bytes.
std::uint64_t BigEndian(std::string_view field) {
  std::uint64_t value = 0;
  for (const char c : field) value = (value << 8) | static_cast<unsigned char>(c);
  return value;
}

// A big-endian two's-complement integer of 4 or 8 bytes.
std::int64_t SignedBigEndian(std::string_view field) {
  const std::uint64_t value = BigEndian(field);
  if (field.size() == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return static_cast<std::int64_t>(value);
}

// The bytes of a TZif file, taken from the front; nothing beyond the end.
class TzifBytes {
 public:
  explicit TzifBytes(std::string_view bytes) : bytes_(bytes) {}

  std::string_view Rest() const { return bytes_; }

  std::optional<std::string_view> Take(std::uint64_t count) {
    if (count > bytes_.size()) return std::nullopt;
    const std::string_view taken = bytes_.substr(0, static_cast<std::size_t>(count));
    bytes_.remove_prefix(static_cast<std::size_t>(count));
    return taken;
  }

 private:
  std::string_view bytes_;
};

// The header of a TZif data block: "TZif", the version (0, '2', '3' or '4'), 15
// reserved bytes, then six big-endian 32-bit counts.
struct TzifHeader {
  char version;
  std::uint64_t isutCount;   // UT/local indicators, 0 or one a type
  std::uint64_t isstdCount;  // standard/wall indicators, 0 or one a type
  std::uint64_t leapCount;   // leap-second records
  std::uint64_t timeCount;   // transitions
  std::uint64_t typeCount;   // local time types, 1 … 256 (indexed by a byte)
  std::uint64_t charCount;   // bytes of the abbreviations, at least 1
};

constexpr std::size_t HeaderBytes = 44;
constexpr std::size_t CountsAt = 20;
constexpr std::size_t TypeBytes = 6;        // utoff (signed 32 bits, seconds east), isdst, desigidx
constexpr std::size_t CorrectionBytes = 4;  // of a leap-second record, after its occurrence

std::optional<TzifHeader> ReadHeader(TzifBytes& file) {
  const std::optional<std::string_view> bytes = file.Take(HeaderBytes);
  if (!bytes || !bytes->starts_with("TZif")) return std::nullopt;
  const char v = (*bytes)[4];
  if (v != '\0' && v != '2' && v != '3' && v != '4') return std::nullopt;
  const auto count = [&](std::size_t i) { return BigEndian(bytes->substr(CountsAt + 4 * i, 4)); };
  const TzifHeader h{v, count(0), count(1), count(2), count(3), count(4), count(5)};
  if (h.typeCount == 0 || h.typeCount > 256 || h.charCount == 0) return std::nullopt;
  if ((h.isutCount != 0 && h.isutCount != h.typeCount) || (h.isstdCount != 0 && h.isstdCount != h.typeCount))
    return std::nullopt;
  return h;
}

// The transitions and types of a data block.
struct TzifBlock {
  std::vector<std::int64_t> transitions;  // Unix seconds, ascending
  std::vector<std::uint8_t> typeIndices;  // the type from each transition on
  std::vector<std::int32_t> typeOffsets;  // seconds east of UT
};

// The sections of a data block after its header, in the file's order.
struct TzifSections {
  std::string_view times, indices, types, abbreviations, leaps, isStd, isUt;
};

// The sections of the data block after a header, its times timeBytes wide (4 or 8);
// nothing where the file is shorter. The counts are each below 2^32, so no sum of
// them overflows.
std::optional<TzifSections> TakeSections(TzifBytes& file, const TzifHeader& h, std::size_t timeBytes) {
  const std::uint64_t sizes[] = {h.timeCount * timeBytes,
                                 h.timeCount,
                                 h.typeCount * TypeBytes,
                                 h.charCount,
                                 h.leapCount * (timeBytes + CorrectionBytes),
                                 h.isstdCount,
                                 h.isutCount};
  std::string_view parts[std::size(sizes)];
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    const std::optional<std::string_view> part = file.Take(sizes[i]);
    if (!part) return std::nullopt;
    parts[i] = *part;
  }
  return TzifSections{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]};
}

// The block after a header. A file with leap-second records is refused: its times
// count the leap seconds, the Unix seconds of UT asked for do not, and its rules end
// where its table of leap seconds expires (the "right/" zones).
std::optional<TzifBlock> ReadBlock(TzifBytes& file, const TzifHeader& h, std::size_t timeBytes) {
  const std::optional<TzifSections> s = TakeSections(file, h, timeBytes);
  if (!s || h.leapCount != 0) return std::nullopt;
  TzifBlock block;
  for (std::size_t i = 0; i < h.timeCount; ++i) {
    const std::int64_t time = SignedBigEndian(s->times.substr(i * timeBytes, timeBytes));
    const auto index = static_cast<unsigned char>(s->indices[i]);
    if ((!block.transitions.empty() && time <= block.transitions.back()) || index >= h.typeCount) return std::nullopt;
    block.transitions.push_back(time);
    block.typeIndices.push_back(index);
  }
  for (std::size_t i = 0; i < h.typeCount; ++i) {
    const std::string_view type = s->types.substr(i * TypeBytes, TypeBytes);
    const std::int64_t offset = SignedBigEndian(type.substr(0, 4));
    const auto isDst = static_cast<unsigned char>(type[4]);
    const auto abbreviation = static_cast<unsigned char>(type[5]);
    if (offset < LeastOffset || offset > GreatestOffset || isDst > 1 || abbreviation >= h.charCount)
      return std::nullopt;
    block.typeOffsets.push_back(static_cast<std::int32_t>(offset));
  }
  for (std::size_t i = 0; i < h.isstdCount; ++i)
    if (s->isStd[i] != '\0' && s->isStd[i] != '\1') return std::nullopt;
  for (std::size_t i = 0; i < h.isutCount; ++i) {
    // A UT time is a standard time too.
    const bool ut = s->isUt[i] == '\1';
    if ((!ut && s->isUt[i] != '\0') || (ut && (h.isstdCount == 0 || s->isStd[i] != '\1'))) return std::nullopt;
  }
  return block;
}

// The rule of a version 2+ file's footer, the rest of the file: a TZ string between
// two newlines, empty where no rule fits the times after the last transition.
struct Footer {
  bool valid;
  std::optional<PosixZoneRule> rule;
};

Footer ReadFooter(std::string_view rest) {
  if (rest.size() < 2 || rest.front() != '\n' || rest.back() != '\n') return {false, std::nullopt};
  const std::string_view text = rest.substr(1, rest.size() - 2);
  if (text.empty()) return {true, std::nullopt};
  if (text.find('\n') != std::string_view::npos) return {false, std::nullopt};
  std::optional<PosixZoneRule> rule = PosixZoneRule::Parse(text);
  return {rule.has_value(), rule};
}

}  // namespace

std::optional<PosixZoneRule> PosixZoneRule::Parse(std::string_view text) {
  TzText tz(text);
  if (!tz.Name()) return std::nullopt;
  const std::optional<std::int32_t> standardWest = tz.Time(MostOffsetHours, 2);
  if (!standardWest) return std::nullopt;
  const std::int32_t standard = -*standardWest;
  if (tz.AtEnd()) return PosixZoneRule(standard, std::nullopt);
  if (!tz.Name()) return std::nullopt;
  std::int32_t daylightOffset = standard + SecondsPerHour;  // one hour ahead unless told
  if (!tz.Next(',')) {
    const std::optional<std::int32_t> daylightWest = tz.Time(MostOffsetHours, 2);
    if (!daylightWest) return std::nullopt;
    daylightOffset = -*daylightWest;
  }
  if (!tz.Take(',')) return std::nullopt;
  const std::optional<Change> start = ParseChange(tz);
  if (!start || !tz.Take(',')) return std::nullopt;
  const std::optional<Change> end = ParseChange(tz);
  if (!end || !tz.AtEnd()) return std::nullopt;
  return PosixZoneRule(standard, Daylight{daylightOffset, *start, *end});
}

bool PosixZoneRule::IsDaylightAt(std::int64_t unixSecond) const {
  // Taken into 1970 … 2369 first: the rules repeat every 400 years, and the sums
  // below stay far from overflow.
  const std::int64_t remainder = unixSecond % SecondsPer400Years;
  const std::int64_t t = remainder < 0 ? remainder + SecondsPer400Years : remainder;
  const std::chrono::sys_days day(std::chrono::days(t / SecondsPerDay));  // t >= 0: the quotient is the floor
  const std::chrono::year year = std::chrono::year_month_day(day).year();
  // A change's time of day may lie up to a week beyond its day and the offsets a day
  // beyond UT, so the changes of two years before and one after are looked at: the
  // latest change at or before the instant decides. At the same instant the later
  // year's wins, which makes a daylight-saving time that ends at the start of the
  // next year's (RFC 8536's all-year daylight-saving time) continuous.
  bool inDaylight = false;
  std::int64_t latest = std::numeric_limits<std::int64_t>::min();
  for (std::chrono::year y = year - std::chrono::years(2); y <= year + std::chrono::years(1); ++y) {
    const std::int64_t start =
        DaysOfRuleDay(daylight_->start.day, y) * SecondsPerDay + daylight_->start.secondsOfDay - standardOffset_;
    const std::int64_t end =
        DaysOfRuleDay(daylight_->end.day, y) * SecondsPerDay + daylight_->end.secondsOfDay - daylight_->offset;
    for (const auto& [time, toDaylight] : {std::pair{start, true}, std::pair{end, false}}) {
      if (time <= t && time >= latest) {
        latest = time;
        inDaylight = toDaylight;
      }
    }
  }
  return inDaylight;
}

std::int32_t PosixZoneRule::UtcOffsetSeconds(std::int64_t unixSecond) const {
  if (!daylight_) return standardOffset_;
  return IsDaylightAt(unixSecond) ? daylight_->offset : standardOffset_;
}

std::optional<ZoneRules> ZoneRules::FromTzif(std::string_view bytes) {
  TzifBytes file(bytes);
  const std::optional<TzifHeader> first = ReadHeader(file);
  if (!first) return std::nullopt;
  std::optional<TzifBlock> block;
  Footer footer{true, std::nullopt};
  if (first->version == '\0') {
    block = ReadBlock(file, *first, 4);
    if (!file.Rest().empty()) return std::nullopt;
  } else {
    // The 32-bit block is there for readers of version 1 only: skipped.
    if (!TakeSections(file, *first, 4)) return std::nullopt;
    const std::optional<TzifHeader> second = ReadHeader(file);
    if (!second || second->version != first->version) return std::nullopt;
    block = ReadBlock(file, *second, 8);
    footer = ReadFooter(file.Rest());
  }
  if (!block || !footer.valid) return std::nullopt;
  ZoneRules rules;
  rules.transitions_ = std::move(block->transitions);
  for (const std::uint8_t index : block->typeIndices) rules.offsetAfter_.push_back(block->typeOffsets[index]);
  rules.firstOffset_ = block->typeOffsets.front();
  rules.footer_ = footer.rule;
  return rules;
}

std::int32_t ZoneRules::UtcOffsetSeconds(std::int64_t unixSecond) const {
  if (transitions_.empty() || unixSecond >= transitions_.back()) {
    if (footer_) return footer_->UtcOffsetSeconds(unixSecond);
    return transitions_.empty() ? firstOffset_ : offsetAfter_.back();
  }
  const auto after = std::upper_bound(transitions_.begin(), transitions_.end(), unixSecond);
  if (after == transitions_.begin()) return firstOffset_;
  return offsetAfter_[static_cast<std::size_t>(std::distance(transitions_.begin(), after) - 1)];
}

bool IsZoneName(std::string_view name) {
  const auto allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '+';
  };
  if (name.empty() || name.front() == '/' || name.back() == '/' || name.find("//") != std::string_view::npos)
    return false;
  return std::all_of(name.begin(), name.end(), [&](char c) { return c == '/' || allowed(c); });
}

std::optional<ZoneRules> ReadSystemZone(const std::string& name) {
  if (!IsZoneName(name)) return std::nullopt;
  const std::filesystem::path path = std::filesystem::path(ZoneFolder) / name;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > MostZoneFileBytes) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::ifstream in(path, std::ios::binary);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  return ZoneRules::FromTzif(bytes);
}

}  // namespace cli
