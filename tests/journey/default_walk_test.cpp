/*
 * Checks that the default walk agrees with itself: its texts, read by the parsers, must give
 * exactly its stored values, and a fresh ParameterTexts must propose the same walk. A default
 * changed in one place only fails here.
 */
#include "journey/default_walk.h"

#include <string_view>

#include <gtest/gtest.h>

#include "base/number_text.h"
#include "journey/parameter_texts.h"

namespace journey {
namespace {

// A text read as the prompts read it: no error, and the value.
long double Real(std::string_view text) {
  // An error position of 0 means the whole text was read. A failure is recorded but the value is
  // still returned, so the comparison runs as well.
  const base::RealParse parsed = base::ParseReal(text);
  EXPECT_EQ(parsed.errorPosition, 0) << text;
  return parsed.value;
}

std::int32_t Integer(std::string_view text) {
  const base::IntegerParse parsed = base::ParseInteger(text);
  EXPECT_EQ(parsed.errorPosition, 0) << text;
  return parsed.value;
}

TEST(DefaultWalk, EachTextReadsAsItsValueToTheLastBit) {
  // Compared without tolerance: a value stored with fewer digits or in lower precision than the
  // parser yields would differ.
  EXPECT_EQ(Real(DefaultWalk.latitudeDeg.text), DefaultWalk.latitudeDeg.value);
  EXPECT_EQ(Real(DefaultWalk.longitudeDeg.text), DefaultWalk.longitudeDeg.value);
  EXPECT_EQ(Integer(DefaultWalk.DayText()), DefaultWalk.date.value.Day);
  EXPECT_EQ(Integer(DefaultWalk.MonthText()), DefaultWalk.date.value.Month);
  EXPECT_EQ(Integer(DefaultWalk.YearText()), DefaultWalk.date.value.Year);
  EXPECT_EQ(Real(DefaultWalk.speed.text), DefaultWalk.speed.value);
  EXPECT_EQ(Real(DefaultWalk.stepLength.text), DefaultWalk.stepLength.value);
  // The check returns a problem or nothing, so false means the default walk is accepted.
  EXPECT_FALSE(CheckJourneyParameters(DefaultWalk.Parameters()));
}

TEST(DefaultWalk, PromptsProposeItsTextsBeforeTheFirstWalk) {
  const ParameterTexts texts;
  EXPECT_EQ(texts.LatitudeText, "51.45");
  EXPECT_EQ(texts.LongitudeText, "7.0");
  EXPECT_EQ(texts.DayText, "22");
  EXPECT_EQ(texts.MonthText, "12");
  EXPECT_EQ(texts.YearText, "2004");
  EXPECT_EQ(texts.SpeedText, "5");
  EXPECT_EQ(texts.StepText, "1");
  EXPECT_EQ(texts.CitiesAnswer, 'n');
  EXPECT_FALSE(texts.DrawCities);
}

// Parts count from 0, and the minus sign stays with the year, as years before 0 are allowed.
TEST(DatePart, SplitsAtTheDots) {
  EXPECT_EQ(DatePart("1.2.-500", 0), "1");
  EXPECT_EQ(DatePart("1.2.-500", 1), "2");
  EXPECT_EQ(DatePart("1.2.-500", 2), "-500");
}

}  // namespace
}  // namespace journey
