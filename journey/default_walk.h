#pragma once

#include <cstddef>
#include <string_view>

#include "astro/time.h"
#include "journey/parameter_check.h"

namespace journey {

// One default answer: the text a prompt proposes (Latin-1, as the user would type
// it) and the value that text reads as.
template <typename Value>
struct DefaultAnswer {
  std::string_view text;
  Value value;
};

// The part of a date text D.M.YYYY before its first dot (0), between the dots (1) or
// after the second dot (2).
constexpr std::string_view DatePart(std::string_view dateText, std::size_t part) {
  for (; part > 0; --part) dateText.remove_prefix(dateText.find('.') + 1);
  return dateText.substr(0, dateText.find('.'));
}

// The program's default walk: from Essen (51.45° N, 7.0° E) on 22 December 2004, at
// 5 km/h in steps of 1 km, without cities. The prompts propose these answers
// before the first walk and the calculator walks it where no option is given. Each
// text stands beside the value it reads as; tests/journey/default_walk_test.cpp reads
// the texts as the prompts do and checks that they give these values.
struct DefaultWalkAnswers {
  DefaultAnswer<long double> latitudeDeg{"51.45", 51.45L};  // north positive
  DefaultAnswer<long double> longitudeDeg{"7.0", 7.0L};     // east positive
  // The calculator takes the date as one text; the prompts ask for its parts.
  DefaultAnswer<astro::DateRec> date{"22.12.2004", {22, 12, 2004}};
  DefaultAnswer<long double> speed{"5", 5.0L};       // km/h
  DefaultAnswer<long double> stepLength{"1", 1.0L};  // km
  char citiesAnswer = 'n';                           // no cities drawn

  constexpr std::string_view DayText() const { return DatePart(date.text, 0); }
  constexpr std::string_view MonthText() const { return DatePart(date.text, 1); }
  constexpr std::string_view YearText() const { return DatePart(date.text, 2); }

  constexpr JourneyParameters Parameters() const {
    return {latitudeDeg.value, longitudeDeg.value, date.value, speed.value, stepLength.value};
  }
};

inline constexpr DefaultWalkAnswers DefaultWalk{};

}  // namespace journey
