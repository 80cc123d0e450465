#pragma once

// The rules of a time zone as the system's compiled zone files hold them: TZif files
// (RFC 8536, versions 1 to 4) under /usr/share/zoneinfo, read without any library.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The rule of a POSIX TZ string with RFC 8536's extensions, as the footer of a TZif
// file holds it: "CET-1CEST,M3.5.0,M10.5.0/3", "<+0330>-3:30", "IST-1GMT0,M10.5.0,M3.5.0/1".
class PosixZoneRule {
 public:
  // The rule of the text, without the footer's newlines; nothing where it is not
  // one. A daylight-saving name without the rules of its start and end is refused:
  // POSIX leaves those rules to the implementation, and a footer always writes them.
  static std::optional<PosixZoneRule> Parse(std::string_view text);

  // The offset of local time from UT, seconds east, at a Unix second.
  std::int32_t UtcOffsetSeconds(std::int64_t unixSecond) const;

  // The day of a year on which standard or daylight-saving time begins.
  struct Day {
    enum class Kind : std::uint8_t {
      Julian,        // Jn: day n of 1 … 365, 29 February never counted
      ZeroBased,     // n: day n of 0 … 365, 29 February counted in leap years
      MonthWeekDay,  // Mm.w.d: weekday d (0 Sunday) of week w (5 the last) of month m
    };
    Kind kind;
    int number;   // n of Jn and n, m of Mm.w.d
    int week;     // w of Mm.w.d
    int weekday;  // d of Mm.w.d
  };

  // A change between the two times: its day, and the local time of that day at which
  // it happens, seconds after 0 h of the time in effect before it (−167 h … 167 h).
  struct Change {
    Day day;
    std::int32_t secondsOfDay;
  };

 private:
  struct Daylight {
    std::int32_t offset;  // seconds east of UT
    Change start;         // standard to daylight-saving time
    Change end;           // daylight-saving to standard time
  };
  PosixZoneRule(std::int32_t standardOffset, std::optional<Daylight> daylightTime)
      : standardOffset_(standardOffset), daylight_(daylightTime) {}

  bool IsDaylightAt(std::int64_t unixSecond) const;

  std::int32_t standardOffset_;       // seconds east of UT (the TZ string counts west)
  std::optional<Daylight> daylight_;  // none for a zone without daylight-saving time
};

// The offsets of one zone over all time: the transitions of its TZif file, and its
// footer's rule after the last of them.
class ZoneRules {
 public:
  // The rules of a TZif file's bytes; nothing for a file that is damaged or not one.
  static std::optional<ZoneRules> FromTzif(std::string_view bytes);

  // The offset of local time from UT, seconds east, at a Unix second (UT, no leap
  // seconds counted): before the first transition that of the file's first local
  // time type, after the last the footer's rule, or the last type where the file
  // has no rule.
  std::int32_t UtcOffsetSeconds(std::int64_t unixSecond) const;

 private:
  ZoneRules() = default;

  std::vector<std::int64_t> transitions_;  // Unix seconds, ascending
  std::vector<std::int32_t> offsetAfter_;  // seconds east, from each transition on
  std::int32_t firstOffset_ = 0;           // of local time type 0
  std::optional<PosixZoneRule> footer_;    // the rule after the last transition
};

// Whether a zone name can be looked up as a path under the zone folder: a relative
// path of components made of letters, digits, '_', '-' and '+' ("Asia/Tokyo",
// "Etc/GMT+9"), none empty, so that no name leads outside the folder.
bool IsZoneName(std::string_view name);

// The rules of the zone of that name in the system's database, /usr/share/zoneinfo:
// a regular file there (links followed) that reads as a TZif file; nothing for a
// name that is none, a missing file or a damaged one.
std::optional<ZoneRules> ReadSystemZone(const std::string& name);

}  // namespace cli
