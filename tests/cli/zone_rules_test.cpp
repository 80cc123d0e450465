#include "cli/zone_rules.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cli {
namespace {

// The Unix second of a UT instant on the proleptic Gregorian calendar.
std::int64_t UnixSecond(int year, unsigned month, unsigned day, std::int64_t hour = 0, std::int64_t minute = 0,
                        std::int64_t second = 0) {
  const std::chrono::sys_days days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
  return std::int64_t{days.time_since_epoch().count()} * 86'400 + hour * 3'600 + minute * 60 + second;
}

struct OffsetCase {
  const char* what;
  std::int64_t unixSecond;
  std::int32_t offset;  // seconds east of UT
};

// The offsets of tzdata's zones on both sides of their changes, in the file's table
// and, from 2038 on (the fat files' last transitions), by the footer's rule.
TEST(ZoneRules, OffsetsOfTheSystemsZones) {
  struct Zone {
    const char* name;
    std::vector<OffsetCase> cases;
  };
  const Zone zones[] = {
      {"Asia/Tokyo",
       {{"local mean time before the first transition", UnixSecond(1800, 1, 1), 9 * 3600 + 18 * 60 + 59},
        {"the daylight-saving summer of 1949", UnixSecond(1949, 7, 1), 10 * 3600},
        {"22.12.2004", UnixSecond(2004, 12, 22), 9 * 3600},
        {"the footer", UnixSecond(2100, 7, 1), 9 * 3600}}},
      {"Europe/Berlin",
       {{"before the spring change 2004", UnixSecond(2004, 3, 28, 0, 59, 59), 3600},
        {"the spring change 2004", UnixSecond(2004, 3, 28, 1), 7200},
        {"before the autumn change 2004", UnixSecond(2004, 10, 31, 0, 59, 59), 7200},
        {"the autumn change 2004", UnixSecond(2004, 10, 31, 1), 3600},
        {"before the spring change 2100", UnixSecond(2100, 3, 28, 0, 59, 59), 3600},
        {"the spring change 2100", UnixSecond(2100, 3, 28, 1), 7200},
        {"summer 2100", UnixSecond(2100, 7, 1), 7200},
        {"before the autumn change 2100", UnixSecond(2100, 10, 31, 0, 59, 59), 7200},
        {"the autumn change 2100", UnixSecond(2100, 10, 31, 1), 3600}}},
      {"America/New_York",
       {{"before the spring change 2007", UnixSecond(2007, 3, 11, 6, 59, 59), -5 * 3600},
        {"the spring change 2007", UnixSecond(2007, 3, 11, 7), -4 * 3600},
        {"before the autumn change 2200", UnixSecond(2200, 11, 2, 5, 59, 59), -4 * 3600},
        {"the autumn change 2200", UnixSecond(2200, 11, 2, 6), -5 * 3600}}},
      {"Australia/Lord_Howe",  // half an hour of daylight-saving time
       {{"summer 2024", UnixSecond(2024, 1, 1), 11 * 3600},
        {"winter 2024", UnixSecond(2024, 7, 1), 10 * 3600 + 1800},
        {"summer 2100", UnixSecond(2100, 1, 1), 11 * 3600},
        {"winter 2100", UnixSecond(2100, 7, 1), 10 * 3600 + 1800}}},
      {"Australia/Sydney",  // daylight-saving time across the turn of the year
       {{"summer 2100", UnixSecond(2100, 1, 15), 11 * 3600},
        {"before the autumn change 2100", UnixSecond(2100, 4, 3, 15, 59, 59), 11 * 3600},
        {"the autumn change 2100", UnixSecond(2100, 4, 3, 16), 10 * 3600},
        {"winter 2100", UnixSecond(2100, 7, 1), 10 * 3600}}},
      {"Pacific/Apia",  // 30 December 2011 left out: across the date line
       {{"before the leap", UnixSecond(2011, 12, 30, 9, 59, 59), -10 * 3600},
        {"after the leap", UnixSecond(2011, 12, 30, 10), 14 * 3600}}},
      {"Pacific/Kiritimati",
       {{"before the leap", UnixSecond(1994, 12, 31, 9, 59, 59), -10 * 3600},
        {"after the leap", UnixSecond(1994, 12, 31, 10), 14 * 3600}}},
      {"Europe/Dublin",  // winter is the daylight-saving time, an hour behind standard time
       {{"winter 1990", UnixSecond(1990, 1, 15), 0},
        {"summer 1990", UnixSecond(1990, 7, 1), 3600},
        {"winter 2100", UnixSecond(2100, 1, 15), 0},
        {"summer 2100", UnixSecond(2100, 7, 1), 3600}}},
      {"Asia/Jerusalem",  // the change at 26 h of a Thursday
       {{"before the spring change 2100", UnixSecond(2100, 3, 25, 23, 59, 59), 2 * 3600},
        {"the spring change 2100", UnixSecond(2100, 3, 26), 3 * 3600}}},
  };
  for (const Zone& zone : zones) {
    const std::optional<ZoneRules> rules = ReadSystemZone(zone.name);
    ASSERT_TRUE(rules) << zone.name;
    for (const OffsetCase& c : zone.cases) {
      SCOPED_TRACE(std::string(zone.name) + ", " + c.what);
      EXPECT_EQ(rules->UtcOffsetSeconds(c.unixSecond), c.offset);
    }
  }
}

TEST(PosixZoneRule, OffsetsOfHandWrittenRules) {
  struct Rule {
    const char* text;
    std::vector<OffsetCase> cases;
  };
  const Rule rules[] = {
      {"<+0330>-3:30", {{"any time", UnixSecond(2030, 1, 1), 3 * 3600 + 1800}}},
      {"<-03>3", {{"any time", UnixSecond(2030, 7, 1), -3 * 3600}}},
      {"<+0545>-05:45:00", {{"any time", UnixSecond(1900, 1, 1), 5 * 3600 + 45 * 60}}},
      // Daylight-saving time an hour ahead where no offset is written; 02:00 local
      // standard time where no time is written.
      {"EST5EDT,M3.2.0,M11.1.0",
       {{"before the spring change", UnixSecond(2030, 3, 10, 6, 59, 59), -5 * 3600},
        {"the spring change", UnixSecond(2030, 3, 10, 7), -4 * 3600},
        {"before the autumn change", UnixSecond(2030, 11, 3, 5, 59, 59), -4 * 3600},
        {"the autumn change", UnixSecond(2030, 11, 3, 6), -5 * 3600}}},
      // Jn never counts 29 February: J60 is 1 March in every year.
      {"XXX3YYY,J60/2,J300/2",
       {{"leap year, 29 February", UnixSecond(2032, 2, 29, 12), -3 * 3600},
        {"leap year, before 1 March 05:00 UT", UnixSecond(2032, 3, 1, 4, 59, 59), -3 * 3600},
        {"leap year, 1 March 05:00 UT", UnixSecond(2032, 3, 1, 5), -2 * 3600}}},
      // n counts from 0 and counts 29 February: day 59 is 29 February in a leap year.
      {"XXX3YYY,59/2,300/2",
       {{"leap year, before 29 February 05:00 UT", UnixSecond(2032, 2, 29, 4, 59, 59), -3 * 3600},
        {"leap year, 29 February 05:00 UT", UnixSecond(2032, 2, 29, 5), -2 * 3600},
        {"common year, 28 February", UnixSecond(2031, 2, 28, 12), -3 * 3600},
        {"common year, 1 March 05:00 UT", UnixSecond(2031, 3, 1, 5), -2 * 3600}}},
      // Daylight-saving time all year: it ends at 25 h of 31 December, the instant the
      // next year's begins.
      {"EST5EDT,0/0,J365/25",
       {{"new year", UnixSecond(2030, 1, 1, 5), -4 * 3600},
        {"summer", UnixSecond(2030, 7, 1), -4 * 3600},
        {"the end of the year", UnixSecond(2030, 12, 31, 23, 59, 59), -4 * 3600},
        {"the turn of the year", UnixSecond(2031, 1, 1, 4), -4 * 3600}}},
      // Negative times of day: M3.5.0/-1 is 23:00 local time of the Saturday before.
      {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
       {{"before the spring change", UnixSecond(2030, 3, 31, 0, 59, 59), -2 * 3600},
        {"the spring change", UnixSecond(2030, 3, 31, 1), -1 * 3600}}},
      // The last hour RFC 8536 allows, a week on: M3.1.0/167 is 23:00 of the Saturday after.
      {"AAA0BBB,M3.1.0/167,M10.5.0",
       {{"before the change", UnixSecond(2030, 3, 9, 22, 59, 59), 0},
        {"the change", UnixSecond(2030, 3, 9, 23), 3600}}},
  };
  for (const Rule& rule : rules) {
    const std::optional<PosixZoneRule> parsed = PosixZoneRule::Parse(rule.text);
    ASSERT_TRUE(parsed) << rule.text;
    for (const OffsetCase& c : rule.cases) {
      SCOPED_TRACE(std::string(rule.text) + ", " + c.what);
      EXPECT_EQ(parsed->UtcOffsetSeconds(c.unixSecond), c.offset);
    }
  }
}

TEST(PosixZoneRule, RefusesWhatIsNoRule) {
  const char* const texts[] = {
      "",
      "AB5",                             // a name of two letters
      "<+03",                            // a quoted name not closed
      "<+3>-3",                          // a quoted name of two characters
      "EST",                             // no offset
      "EST25",                           // beyond 24 h
      "EST5:60",                         // minutes beyond 59
      "EST5:3",                          // minutes of one digit
      "EST5 ",                           // something after the rule
      "EST5EDT",                         // daylight-saving time without its rules
      "EST5EDT,M3.2.0",                  // without its end
      "EST5EDT,M13.2.0,M11.1.0",         // month 13
      "EST5EDT,M3.6.0,M11.1.0",          // week 6
      "EST5EDT,M3.2.7,M11.1.0",          // weekday 7
      "EST5EDT,J0,J300",                 // Jn counts from 1
      "EST5EDT,J366,J300",               // … to 365
      "EST5EDT,366,300",                 // n counts to 365
      "EST5EDT,M3.2.0,M11.1.0/168",      // beyond 167 h
      "EST5EDT,M3.2.0,M11.1.0,M12.1.0",  // a third change
  };
  for (const char* text : texts) EXPECT_FALSE(PosixZoneRule::Parse(text)) << '"' << text << '"';
}

// A small TZif file: a transition at 0 (Unix second) from UT to +1 h, and in
// version 2 a footer.
struct TzifFile {
  char version = '2';
  std::vector<std::int64_t> transitions = {0};
  std::uint8_t typeIndex = 1;  // of every transition
  std::string isStd;           // the indicators of the two types, or none
  std::string isUt;
  std::string footer = "\nCET-1\n";

  std::string Bytes() const {
    std::string out;
    const auto put = [&](std::uint64_t value, int bytes) {
      for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    const auto block = [&](int timeBytes) {
      out += "TZif";
      out.push_back(version);
      out.append(15, '\0');
      for (const std::size_t count :
           {isUt.size(), isStd.size(), std::size_t{0}, transitions.size(), std::size_t{2}, std::size_t{8}})
        put(count, 4);
      for (const std::int64_t time : transitions) put(static_cast<std::uint64_t>(time), timeBytes);
      for (std::size_t i = 0; i < transitions.size(); ++i) put(typeIndex, 1);
      for (const std::uint32_t offset : {0u, 3600u}) {
        put(offset, 4);
        put(0, 1);                    // not daylight-saving time
        put(offset == 0 ? 0 : 4, 1);  // the abbreviation
      }
      out += std::string("UTC\0CET\0", 8) + isStd + isUt;
    };
    block(4);
    if (version == '\0') return out;
    block(8);
    return out + footer;
  }
};

TEST(ZoneRules, ReadsAMinimalFile) {
  const std::optional<ZoneRules> rules = ZoneRules::FromTzif(TzifFile{}.Bytes());
  ASSERT_TRUE(rules);
  EXPECT_EQ(rules->UtcOffsetSeconds(-1), 0);                // type 0 before the transition
  EXPECT_EQ(rules->UtcOffsetSeconds(0), 3600);              // type 1 from it on
  EXPECT_EQ(rules->UtcOffsetSeconds(1'000'000'000), 3600);  // the footer after it
  TzifFile withoutRule;
  withoutRule.footer = "\n\n";
  const std::optional<ZoneRules> lastType = ZoneRules::FromTzif(withoutRule.Bytes());
  ASSERT_TRUE(lastType);
  EXPECT_EQ(lastType->UtcOffsetSeconds(1'000'000'000), 3600);  // the last type without a rule
  TzifFile version1;
  version1.version = '\0';
  version1.transitions = {-1};  // 32 bits, two's complement
  const std::optional<ZoneRules> old = ZoneRules::FromTzif(version1.Bytes());
  ASSERT_TRUE(old);
  EXPECT_EQ(old->UtcOffsetSeconds(-2), 0);
  EXPECT_EQ(old->UtcOffsetSeconds(-1), 3600);
  TzifFile indicators;  // type 1's transitions in UT, and so in standard time
  indicators.isStd = std::string("\0\1", 2);
  indicators.isUt = std::string("\0\1", 2);
  EXPECT_TRUE(ZoneRules::FromTzif(indicators.Bytes()));
}

TEST(ZoneRules, RefusesDamagedFiles) {
  const std::string good = TzifFile{}.Bytes();
  // The counts of a header at 20 + 4 i (i = 3 the transitions, 4 the types, 5 the
  // abbreviations' bytes), each with its low byte at 23 + 4 i; the 64-bit block's
  // header after the 44 bytes of the first and its 25 of data.
  constexpr std::size_t SecondHeader = 69;
  const auto changed = [&](std::size_t at, char byte) {
    std::string bytes = good;
    bytes[at] = byte;
    return bytes;
  };
  TzifFile badIndex;
  badIndex.typeIndex = 2;
  TzifFile unordered;
  unordered.transitions = {0, 0};
  TzifFile utButNotStandard;
  utButNotStandard.isStd = std::string("\0\0", 2);
  utButNotStandard.isUt = std::string("\0\1", 2);
  TzifFile utWithoutStandard;
  utWithoutStandard.isUt = std::string("\0\1", 2);
  TzifFile badIndicator;
  badIndicator.isStd = std::string("\0\2", 2);
  TzifFile version1;
  version1.version = '\0';
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"a truncated header", good.substr(0, 30)},
      {"a bad magic", changed(3, 'F')},
      {"an unknown version", changed(4, '5')},
      {"a transition count beyond the file", changed(35, '\x7f')},
      {"an abbreviation count beyond the file", changed(43, '\x7f')},
      {"a transition count of the 64-bit block beyond the file", changed(SecondHeader + 35, '\x7f')},
      {"versions that differ", changed(SecondHeader + 4, '3')},
      {"no local time types", changed(39, '\0')},
      {"a type index beyond the types", badIndex.Bytes()},
      {"transitions out of order", unordered.Bytes()},
      {"a UT transition time that is no standard time", utButNotStandard.Bytes()},
      {"UT indicators without standard ones", utWithoutStandard.Bytes()},
      {"an indicator neither 0 nor 1", badIndicator.Bytes()},
      {"bytes after a version 1 file", version1.Bytes() + "x"},
      {"a footer without its newline", good.substr(0, good.size() - 1)},
      {"a footer that is no rule", good.substr(0, good.size() - 7) + "\nCET\n"},
      {"bytes after the footer", good + "x"},
  };
  for (const Case& c : cases) EXPECT_FALSE(ZoneRules::FromTzif(c.bytes)) << c.what;
  // Cut anywhere, a real zone's file is refused.
  std::ifstream in("/usr/share/zoneinfo/Europe/Berlin", std::ios::binary);
  const std::string berlin{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_TRUE(ZoneRules::FromTzif(berlin));
  for (std::size_t size = 0; size < berlin.size(); ++size)
    EXPECT_FALSE(ZoneRules::FromTzif(berlin.substr(0, size))) << size << " of " << berlin.size() << " bytes";
}

}  // namespace
}  // namespace cli
