/*
 * Runs the prompts of a walk with scripted answers and checks the stored texts, the walk's state
 * and the screen. A plain run passes eight prompts in a fixed order: latitude, longitude, day,
 * month, year, speed, step length and cities, so an answer's place in the list decides which
 * prompt it meets. A refused value adds one more prompt, hence the lists of nine or ten answers.
 * Accepted texts stay in the fixture and become the proposals of the next run.
 */
#include "app/journey_parameters.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include "astro/extended_trig.h"
#include "base/colors.h"
#include "graphics/drawing_window.h"
#include "graphics/kernel.h"
#include "journey/parameter_texts.h"
#include "tests/app/program_fixture.h"
#include "tests/support/scripted_user.h"

namespace app {
namespace {

using test_support::Keep;
using test_support::ScriptedUser;
using Answers = std::vector<std::optional<QString>>;

const QString LatitudePrompt = QStringLiteral("geogr. Breite in Grad");
const QString DayPrompt = QStringLiteral("Datum: Tag");

class JourneyParameters : public test_support::PromptsOfAWalk {
 protected:
  // The base class goes first: it waits for the window and fills in the default texts. Refusal
  // reasons are written on the text cursor's row, so the cursor needs a known place before any
  // prompt is asked.
  void SetUp() override {
    PromptsOfAWalk::SetUp();
    Kernel().SetTextCursor(0, 300);
  }

  // Runs the prompts with answers; returns the prompts and proposals shown.
  std::vector<test_support::AskedPrompt> Ask(const Answers& answers) {
    // The scripted user must exist before the call, because AskJourneyParameters returns only once
    // its prompts are through.
    ScriptedUser user(answers);
    AskJourneyParameters(dialog, texts, state);
    EXPECT_TRUE(user.Done());
    return user.asked;
  }
};

TEST_F(JourneyParameters, DefaultsAreTheDefaultWalkAndTheFixedObliquity) {
  // The fixture has already set the defaults, so one text is spoilt first; finding 51.45 again
  // shows that this call wrote it.
  texts.LatitudeText = "1";
  bool defaultsSet = false;
  SetJourneyDefaults(Kernel(), defaultsSet, texts, state);
  EXPECT_TRUE(defaultsSet);
  EXPECT_EQ(texts.LatitudeText, "51.45");
  EXPECT_EQ(texts.CitiesAnswer, 'n');
  EXPECT_EQ(texts.PictureFileName, "UmgebungEssenk.jpg");
  // sin and cos of 23.5°, to the precision of the extended format
  EXPECT_LE(std::fabs(state.SinObliquity - 0.39874906892524620639L), 1e-18L);
  EXPECT_LE(std::fabs(state.CosObliquity - 0.91706007438512404699L), 1e-18L);
  EXPECT_EQ(Kernel().Colors()[15], qRgb(255, 255, 255)) << "the palette is filled";

  // One Keep for each of the eight prompts: the proposed default texts must themselves parse into
  // the state checked below.
  Ask(Answers(8, Keep));
  EXPECT_EQ(state.Position.Latitude, 51.45L) << "degrees until the walk is prepared";
  EXPECT_EQ(state.Position.Longitude, 7.0L);
  EXPECT_EQ(state.JourneyDate.Day, 22);
  EXPECT_EQ(state.JourneyDate.Month, 12);
  EXPECT_EQ(state.JourneyDate.Year, 2004);
  EXPECT_EQ(state.Speed, 5.0L);
  EXPECT_EQ(state.StepLength, 1.0L);
  EXPECT_FALSE(texts.DrawCities);
}

// Only a final J or j switches the cities on: "Ja" ends in a, is stored as 'a' and leaves them
// off.
TEST_F(JourneyParameters, CommaLatitudeAndTheLastCharacterOfTheCitiesAnswer) {
  const struct {
    const char* answer;
    char cities;
    bool drawCities;
  } cases[] = {{"J", 'J', true}, {"j", 'j', true}, {"Ja", 'a', false}, {"y", 'y', false}, {"n", 'n', false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Ask({"51,5", Keep, Keep, Keep, Keep, "4,5", Keep, QString::fromLatin1(c.answer)});
    EXPECT_EQ(state.Position.Latitude, 51.5L);
    // The text keeps the comma as typed, although the parsed latitude is 51.5.
    EXPECT_EQ(texts.LatitudeText, "51,5");
    EXPECT_EQ(state.Speed, 4.5L);
    EXPECT_EQ(texts.CitiesAnswer, c.cities);
    EXPECT_EQ(texts.DrawCities, c.drawCities);
  }
}

// An answer refused for its value: the prompt comes again at once, proposing the
// refused text, and one line of reason is written under the title page.
struct RefusalCase {
  const char* name;
  Answers answers;
  // The answer at this index must be a typed text, not Keep, because the test dereferences it to
  // compare it with the next proposal.
  std::size_t refusedAt;  // index of the prompt whose answer is refused
};

TEST_F(JourneyParameters, ValuesThatLeaveTheWalkUndefinedAreAskedForAgain) {
  const RefusalCase cases[] = {
      {"latitude beyond the pole", {"95", "45", Keep, Keep, Keep, Keep, Keep, Keep, Keep}, 0},
      {"latitude at the pole", {"-90", "-89.5", Keep, Keep, Keep, Keep, Keep, Keep, Keep}, 0},
      {"month 13", {Keep, Keep, Keep, "13", "1", Keep, Keep, Keep, Keep}, 3},
      {"year before -4711", {Keep, Keep, Keep, Keep, "-5000", "-4000", Keep, Keep, Keep}, 4},
      {"speed 0", {Keep, Keep, Keep, Keep, Keep, "0", "3", Keep, Keep}, 5},
      {"negative speed", {Keep, Keep, Keep, Keep, Keep, "-5", "5", Keep, Keep}, 5},
      {"step 0", {Keep, Keep, Keep, Keep, Keep, Keep, "0", "2", Keep}, 6},
      {"step beyond 10000 km", {Keep, Keep, Keep, Keep, Keep, Keep, "20000", "2", Keep}, 6},
      {"step too short for one day", {Keep, Keep, Keep, Keep, Keep, Keep, "0,00001", "0.5", Keep}, 6},
      {"step of more than 24 hours", {Keep, Keep, Keep, Keep, Keep, "0.1", "3", "2", Keep}, 6},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Answers of the previous case would otherwise come back as proposals, and a Keep would then
    // accept them instead of the defaults.
    texts = journey::ParameterTexts{};
    // A column other than 0 shows that writing the reason at the left margin does not move the
    // cursor.
    Kernel().SetTextCursor(Kernel().CellWidth(), 300);
    const auto asked = Ask(c.answers);
    // Eight prompts and one repeat; the size is asserted first because the lines below index up to
    // refusedAt + 1.
    ASSERT_EQ(asked.size(), 9u);
    EXPECT_EQ(asked[c.refusedAt + 1].prompt, asked[c.refusedAt].prompt) << "the same prompt again";
    EXPECT_EQ(asked[c.refusedAt + 1].proposal, *c.answers[c.refusedAt]) << "proposing the refused text";
    EXPECT_EQ(Kernel().TextCursor().x, Kernel().CellWidth()) << "the cursor stays where the reason went";
    EXPECT_EQ(Kernel().TextCursor().y, 300);
  }
  // The last case: at 0.1 km/h a step of 3 km (30 h) is refused, one of 2 km taken.
  EXPECT_EQ(state.Speed, 0.1L);
  EXPECT_EQ(state.StepLength, 2.0L);
}

TEST_F(JourneyParameters, OnlyTheLastReasonStandsUnderTheTitlePage) {
  Kernel().ClearScreen();
  Kernel().SetTextCursor(0, 300);
  // Two refusals in one run, latitude 95 and speed 0, make ten answers for eight prompts.
  Ask({"95", "45", Keep, Keep, Keep, Keep, "0", "3", Keep, Keep});
  // The latitude's reason is replaced by the speed's, at the left margin on the
  // cursor's row: the screen is a blank one with that line alone.
  const QImage seen = window.Image().copy();
  Kernel().ClearScreen();
  // The literal is split after \xDF because the e of "er" is a hexadecimal digit and would be read
  // as part of the escape.
  Kernel().OutTextXY(0, 300,
                     "Die Geschwindigkeit muss gr\xF6\xDF"
                     "er als 0 km/h sein.",
                     base::ColorBlack);
  EXPECT_TRUE(window.Image() == seen);
}

// The day can only be judged after the year, so a bad one comes back as prompt 5, between year and
// speed, while month and year stand.
TEST_F(JourneyParameters, DayIsCheckedOnceMonthAndYearAreKnown) {
  {
    SCOPED_TRACE("31 February 2005: only the day is asked again");
    const auto asked = Ask({Keep, Keep, "31", "2", "2005", "28", Keep, Keep, Keep});
    ASSERT_EQ(asked.size(), 9u);
    EXPECT_EQ(asked[5].prompt, DayPrompt);
    EXPECT_EQ(asked[5].proposal, "31");
    EXPECT_EQ(asked[6].prompt, QStringLiteral("v in km/h"));
    EXPECT_EQ(state.JourneyDate.Day, 28);
    EXPECT_EQ(state.JourneyDate.Month, 2);
    EXPECT_EQ(state.JourneyDate.Year, 2005);
  }
  {
    SCOPED_TRACE("29 February 1900 (Gregorian), then 29 again is refused at the day prompt");
    // The kept month is the 2 entered in the block above. 1900 is divisible by 100 but not by 400,
    // so it has no 29 February; keeping the proposed 29 is refused once more, and 1 ends the loop.
    const auto asked = Ask({Keep, Keep, "29", Keep, "1900", Keep, "1", Keep, Keep, Keep});
    ASSERT_EQ(asked.size(), 10u);
    EXPECT_EQ(asked[5].prompt, DayPrompt);
    EXPECT_EQ(asked[6].prompt, DayPrompt);
    EXPECT_EQ(asked[6].proposal, "29");
    EXPECT_EQ(state.JourneyDate.Day, 1);
  }
  {
    SCOPED_TRACE("29 February 2004 and 1500 (Julian) are real days");
    EXPECT_EQ(Ask({Keep, Keep, "29", "2", "2004", Keep, Keep, Keep}).size(), 8u);
    // In the Julian calendar every fourth year is a leap year, 1500 included, so no ninth prompt
    // appears.
    EXPECT_EQ(Ask({Keep, Keep, "29", "2", "1500", Keep, Keep, Keep}).size(), 8u);
    EXPECT_EQ(state.JourneyDate.Day, 29);
  }
}

}  // namespace
}  // namespace app
