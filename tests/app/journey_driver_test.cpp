/*
 * Tests the walk program at three levels: plain functions checked against tables of cases, the
 * driver run in process with its window, and child processes where an exit code or the environment
 * matters. The in-process tests follow one path: a ScriptedUser with eight answers is set up
 * first, then the event loop or direct calls of JourneyTick move the walk on, and the test reads
 * State(), Steps() and the window's image. Keys go in through Press and take effect at a later
 * tick. Step counts per key need the ticks taken over by the test, while the pace tests leave them
 * to the window's timer and measure with a clock.
 */
#include "app/journey_driver.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/pace.h"
#include "astro/maths.h"
#include "graphics/drawing_window.h"
#include "graphics/kernel.h"
#include "journey/journey_canvas.h"
#include "journey/parameter_check.h"
#include "journey/summary.h"
#include "journey/walk.h"
#include "mapfiles/map_files.h"
#include "scene/window_canvas.h"
#include "tests/app/program_fixture.h"
#include "tests/support/scripted_user.h"

namespace app {
namespace {

using test_support::AskedPrompt;
using test_support::ChildEnvironment;
using test_support::CopyMapData;
using test_support::InkPixels;
using test_support::Keep;
using test_support::PatienceMs;
using test_support::PixelsOfColour;
using test_support::ScriptedUser;
using test_support::WaitFor;

// The program as it runs, in process; the test can take over the ticks of its walk.
class SonnenpfadProgram : public test_support::ProgramInProcess {};

// The expected prompts hold single bytes such as \xE4 for an umlaut. Read as UTF-8 they would be
// invalid, so they have to be decoded as Latin-1 before they can equal the prompt asked.
QString FromLatin1(const char* text) { return QString::fromLatin1(text); }

// The summary of the same walk computed without a window.
std::vector<std::string> HeadlessSummary(const journey::JourneyParameters& parameters) {
  journey::JourneyState state;
  journey::EnterJourneyParameters(state, parameters);
  journey::PrepareJourney(state);
  // The loop has no limit of its own: it ends when a step sets SummaryShown. The parameters passed
  // in must therefore describe a walk that comes to an end.
  journey::NullJourneyCanvas canvas;
  while (!state.SummaryShown) journey::JourneyStep(state, canvas);
  return journey::JourneySummaryLines(state);
}

// Two digits are a minimum and not a limit: 9 is padded to 09, while 100 and 1234 keep all their
// digits. Names past 99 therefore no longer sort by number, which is why the highest picture has
// to be found by value.
TEST(SavedPictureName, TwoDigitsUpTo99ThenTheWholeNumber) {
  const struct {
    std::int32_t counter;
    const char* name;
  } cases[] = {{1, "sonnenpfad01.bmp"},  {9, "sonnenpfad09.bmp"},    {10, "sonnenpfad10.bmp"},
               {99, "sonnenpfad99.bmp"}, {100, "sonnenpfad100.bmp"}, {1234, "sonnenpfad1234.bmp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counter);
    EXPECT_EQ(SavedPictureName("sonnenpfad", c.counter), c.name);
  }
}

// Creates an empty file of that name in folder.
bool Touch(const QString& folder, const char* name) {
  // Opening for writing creates the file, and the destructor closes it with nothing written. The
  // size of 0 matters to a later test, which tells an untouched file from an overwritten one by
  // it.
  QFile file(folder + "/" + QString::fromLatin1(name));
  return file.open(QIODevice::WriteOnly);
}

// A name counts when it is exactly the one SavedPictureName gives for its number. In the last
// folder sonnenpfad7.bmp lacks the padding, sonnenpfad012.bmp has a zero too many, and 99999999999
// does not fit into 32 bits, so sonnenpfad03.bmp alone counts and the result is 3.
TEST(HighestSavedPicture, CountsOnlyTheNamesThatSGives) {
  const struct {
    const char* name;
    std::vector<const char*> files;
    std::int32_t highest;
  } cases[] = {
      {"an empty folder", {}, 0},
      {"gaps", {"sonnenpfad01.bmp", "sonnenpfad02.bmp", "sonnenpfad07.bmp"}, 7},
      {"past 99", {"sonnenpfad99.bmp", "sonnenpfad100.bmp"}, 100},
      {"names that s never gives",
       {"sonnenpfad03.bmp", "sonnenpfadx.bmp", "sonnenpfad7.bmp", "sonnenpfad012.bmp", "sonnenpfad08.png",
        "anders09.bmp", "sonnenpfad.bmp", "sonnenpfad-5.bmp", "sonnenpfad99999999999.bmp"},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a folder of its own, removed at the end of the iteration, so the files of one
    // case cannot raise the number found in the next.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* file : c.files) ASSERT_TRUE(Touch(folder.path(), file));
    EXPECT_EQ(HighestSavedPicture(folder.path().toStdString(), "sonnenpfad"), c.highest);
  }
  // A folder that does not exist gives 0 like an empty one, so numbering would start at 1 in both
  // cases.
  EXPECT_EQ(HighestSavedPicture("/no/such/folder", "sonnenpfad"), 0);
}

// Whether image shows a title in its top rows, centred: ink in the middle column band.
bool ShowsTitle(const QImage& image, int cell) {
  // The band is 80 pixels wide around the middle and three text cells high. Asking for more than
  // 20 pixels of ink keeps a few stray pixels from passing as a title.
  return InkPixels(image, QRect(image.width() / 2 - 40, 0, 80, 3 * cell)) > 20;
}

TEST_F(SonnenpfadProgram, DefaultAnswersWalkTheDefaultWalkToItsSummary) {
  QImage firstPromptScreen;
  // The callback runs at each prompt, and the isNull check keeps the picture of the first one. The
  // copy is needed because the window goes on drawing into its own image afterwards.
  ScriptedUser user(std::vector<std::optional<QString>>(8, Keep), [&] {
    if (firstPromptScreen.isNull()) firstPromptScreen = window->Image().copy();
  });
  ASSERT_TRUE(WaitFor([this] { return State().Journey.SummaryShown; }));
  EXPECT_TRUE(ShowsTitle(firstPromptScreen, Kernel().CellHeight())) << "the title page behind the prompts";

  // The literal of the last prompt is split after \xE4 because a hex escape takes in every hex
  // digit that follows: the d of the next letters would otherwise become part of the character
  // code.
  const AskedPrompt expected[] = {
      {FromLatin1("geogr. Breite in Grad"), "51.45"},
      {FromLatin1("geogr. L\xE4nge in Grad (\xF6.L.>0)"), "7.0"},
      {FromLatin1("Datum: Tag"), "22"},
      {FromLatin1("Datum: Monat"), "12"},
      {FromLatin1("Datum.Jahr"), "2004"},
      {FromLatin1("v in km/h"), "5"},
      {FromLatin1("Integrationsintervall in km"), "1"},
      {FromLatin1("Sollen St\xE4"
                  "dte gezeichnet werden?"),
       "n"},
  };
  // This has to be an ASSERT: the loop below indexes user.asked by the size of expected and would
  // read past its end if fewer prompts had come.
  ASSERT_EQ(user.asked.size(), std::size(expected)) << "each prompt once, although ticks went on meanwhile";
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].prompt.toStdString());
    EXPECT_EQ(user.asked[i].prompt, expected[i].prompt);
    EXPECT_EQ(user.asked[i].proposal, expected[i].proposal);
  }

  const journey::JourneyState& journey = State().Journey;
  // The comparison is exact, without a tolerance. It holds when the typed text is read at the full
  // precision of long double; where that type is wider than double, 51.45 read as a double would
  // already differ from 51.45L.
  EXPECT_EQ(journey.Start.Latitude, 51.45L * astro::DegreeFactor);
  EXPECT_EQ(journey.Start.Longitude, 7.0L * astro::DegreeFactor);
  EXPECT_EQ(journey.JourneyDate.Day, 22);
  EXPECT_EQ(journey.JourneyDate.Month, 12);
  EXPECT_EQ(journey.JourneyDate.Year, 2004);
  EXPECT_EQ(journey.Speed, 5.0L);
  EXPECT_EQ(journey.StepLength, 1.0L);
  EXPECT_FALSE(State().Texts.DrawCities);

  const std::vector<std::string> lines = journey::JourneySummaryLines(journey);
  // The braces take the same values as the prompts: latitude and longitude in degrees, the date as
  // day, month and year, then the speed and the step length. The comparison covers all lines of
  // the summary, the literals below pin the first four.
  EXPECT_EQ(lines, HeadlessSummary({51.45L, 7.0L, {22, 12, 2004}, 5.0L, 1.0L}));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "ges. Wegstrecke:   40.0 km");
  // The lines agree with each other: 40.0 km at 5 km/h take 8.0 h, which is 40 steps of 1 km.
  EXPECT_EQ(lines[1], "Gesamtzeit:    8.0 h");
  EXPECT_EQ(lines[2], "Zielort: 51.14\xB0,   7.00\xB0");
  // From 51.45 to 51.14 degrees on the same meridian is 0.31 degrees, about 34 km. That is less
  // than the 40 km walked because the path is not straight.
  EXPECT_EQ(lines[3], "Entfernung vom Startort:    34.3 km");

  // On the screen the path in light blue, and the summary: drawn once more over the
  // screen, with its white text background, it changes no pixel.
  const QImage screen = window->Image().copy();
  EXPECT_GT(PixelsOfColour(Kernel(), screen, screen.rect(), base::ColorLightBlue), 40);
  // The step is made on a copy, so the driver's own state keeps its summary. One step is enough to
  // bring the summary back, because the copied walk already stands at its end.
  journey::JourneyState again = journey;
  again.SummaryShown = false;
  scene::WindowCanvas canvas(programScreen);
  journey::JourneyStep(again, canvas);
  ASSERT_TRUE(again.SummaryShown);
  EXPECT_EQ(window->Image(), screen);
}

TEST_F(SonnenpfadProgram, EscAfterTheSummaryAsksAgainProposingTheAnswersTyped) {
  const std::vector<std::optional<QString>> answers = {"51,5", "7.2", "21", "6", "2005", "4", "2", "Ja"};
  // Held by pointer so that this user can be destroyed before the second one is created; the
  // prompts after Esc are then answered and recorded by the second alone.
  auto first = std::make_unique<ScriptedUser>(answers);
  ASSERT_TRUE(WaitFor([this] { return State().Journey.SummaryShown; }));
  const journey::JourneyState& journey = State().Journey;
  EXPECT_EQ(journey.Start.Latitude, 51.5L * astro::DegreeFactor) << "the decimal comma";
  EXPECT_EQ(State().Texts.LatitudeText, "51,5") << "kept as typed";
  EXPECT_EQ(journey.StepLength, 2.0L);
  EXPECT_FALSE(State().Texts.DrawCities) << "the last character of Ja is a";
  const std::int64_t walked = Steps();
  first.reset();

  std::vector<std::int64_t> stepsDuringPrompts;
  QImage firstPromptScreen;
  ScriptedUser second(std::vector<std::optional<QString>>(8, Keep), [&] {
    if (firstPromptScreen.isNull()) firstPromptScreen = window->Image().copy();
    stepsDuringPrompts.push_back(Steps());
  });
  Press('\x1b');
  // The user being done is not enough: after the last answer the driver still has to set up the
  // new walk. InitDone and the cleared InputRequested show that it has.
  ASSERT_TRUE(WaitFor([&] { return second.Done() && State().InitDone && !State().InputRequested; }));
  ASSERT_EQ(second.asked.size(), 8u);
  // Seven answers come back exactly as typed, the decimal comma included. Of the answer about the
  // cities only its last character is kept, so Ja is proposed as a.
  const char* const proposals[] = {"51,5", "7.2", "21", "6", "2005", "4", "2", "a"};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(second.asked[i].proposal, proposals[i]) << i;
  // One count is recorded at each of the eight prompts, and all must equal the final count of the
  // old walk. The count therefore stays as it was until the prompts are over.
  EXPECT_EQ(stepsDuringPrompts, std::vector<std::int64_t>(8, walked)) << "no tick stepped during the prompts";
  EXPECT_TRUE(ShowsTitle(firstPromptScreen, Kernel().CellHeight()));
  EXPECT_EQ(PixelsOfColour(Kernel(), firstPromptScreen, firstPromptScreen.rect(), base::ColorLightBlue), 0)
      << "the old walk was cleared away";
  ASSERT_TRUE(WaitFor([this] { return State().Journey.SummaryShown; }));
  EXPECT_EQ(Steps(), walked) << "the same walk again";
}

struct KeyCase {
  const char* name;
  char key;  // 0: no key pending
  // The number of steps that this one tick makes; the two flags and the pace below are the state
  // expected after the tick.
  std::int32_t steps;
  bool paused;
  bool singleStep;
  long double pace = FastestPace;  // walked hours per second
};

TEST_F(SonnenpfadProgram, KeysPauseStepAndSaveOneTickAtATime) {
  // A walk of 4000 steps, far from its end throughout.
  ScriptedUser user({Keep, Keep, Keep, Keep, Keep, Keep, "0.01", Keep});
  // From here on the walk moves through the direct calls of JourneyTick, so the steps made by a
  // single tick can be counted exactly. ResumeWalk below hands the ticks back to the timer for a
  // while.
  TakeOverTheTicks();
  ASSERT_FALSE(State().Journey.SummaryShown);

  // The rows are one sequence on one walk: each starts in the state the row before has left, so a
  // row cannot be moved or removed alone. For the pace, 0.002 h in a tick of 1 ms is 2 h/s. Minus
  // halves that to 1.0, and plus doubles it to 2.0 again, which is one step per tick and so
  // becomes FastestPace.
  const KeyCase cases[] = {
      {"no key: a step", 0, 1, false, false},
      {"p: one more step, then the pause", 'p', 1, true, false},
      {"paused: no step", 0, 0, true, false},
      {"s while paused only resumes, and the walk goes on in the same tick", 's', 1, false, false},
      {"P is no command", 'P', 1, false, false},
      {"S is no command", 'S', 1, false, false},
      {"E is no command", 'E', 1, false, false},
      {"e: single steps, the first at once", 'e', 1, false, true},
      {"single steps without a key: none", 0, 0, false, true},
      {"E gives one single step", 'E', 1, false, true},
      {"x gives one single step", 'x', 1, false, true},
      {"p while single-stepping: a step, then the pause", 'p', 1, true, true},
      {"the key that ends the pause is used up: no single step", 'x', 0, false, true},
      // Steps of 0.002 h take one tick of 1 ms at 2 h/s.
      {"- in single steps: half of one step per tick, and a step", '-', 1, false, true, 1.0L},
      {"+ in single steps: the fastest again, and a step", '+', 1, false, true, FastestPace},
      {"e: back to continuous walking", 'e', 1, false, false},
      {"continuous again", 0, 1, false, false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int64_t before = Steps();
    if (c.key != 0) Press(c.key);
    driver->JourneyTick();
    EXPECT_EQ(Steps() - before, c.steps);
    EXPECT_EQ(State().Paused, c.paused);
    EXPECT_EQ(State().SingleStep, c.singleStep);
    EXPECT_DOUBLE_EQ(static_cast<double>(State().Pace), static_cast<double>(c.pace));
    EXPECT_FALSE(window->KeyPressed()) << "one key per tick, and it is used up";
  }
  EXPECT_EQ(State().PictureCounter, 0);
  // QDir() is the current folder, where the pictures are saved. The table has pressed s once,
  // during the pause, so an empty list shows that this key press was spent on resuming.
  EXPECT_TRUE(QDir().entryList({"*.bmp"}).isEmpty()) << "no picture while paused or for S";

  // "s": the screen as it was before the tick, the whole client area, then a step.
  const QImage screen = window->Image().copy();
  std::int64_t before = Steps();
  Press('s');
  driver->JourneyTick();
  EXPECT_EQ(Steps() - before, 1);
  EXPECT_EQ(State().PictureCounter, 1);
  ASSERT_EQ(QDir().entryList({"*.bmp"}), QStringList{"sonnenpfad01.bmp"});
  const QImage saved(QStringLiteral("sonnenpfad01.bmp"));
  EXPECT_EQ(saved.size(), window->size());
  // QImage's comparison treats images of different formats as different, so the picture read from
  // the file is converted before its pixels are compared with the screen.
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), screen);

  // Esc in single-step mode asks again; the same tick makes the first step of the new
  // walk, which starts in continuous mode.
  Press('e');
  driver->JourneyTick();
  ASSERT_TRUE(State().SingleStep);
  ASSERT_TRUE(WaitFor([this] { return window->DrawingWindowActive(); }));
  {
    ScriptedUser again(std::vector<std::optional<QString>>(8, Keep));
    Press('\x1b');
    // The call returns after the prompts have been answered, because they run inside the tick.
    // That is why the number of prompts can be checked right after it, without waiting.
    driver->JourneyTick();
    EXPECT_EQ(again.asked.size(), 8u);
  }
  EXPECT_EQ(Steps(), 1) << "the first step of the new walk";
  EXPECT_FALSE(State().SingleStep);
  EXPECT_FALSE(State().Paused);
  EXPECT_FALSE(State().InputRequested);

  // Esc while walking, with the timer ticking during the prompts: those ticks leave
  // the old walk standing.
  driver->JourneyTick();
  before = Steps();
  // The old walk must stand at 2 here: the new one will stand at 1 after its first step, so the
  // counts recorded below cannot be confused with it.
  ASSERT_EQ(before, 2);
  ASSERT_TRUE(WaitFor([this] { return window->DrawingWindowActive(); }));
  {
    std::vector<std::int64_t> stepsDuringPrompts;
    ScriptedUser again(std::vector<std::optional<QString>>(8, Keep), [&] { stepsDuringPrompts.push_back(Steps()); });
    // The timer has to run before Esc is handled, so that its ticks arrive while the prompts are
    // open inside JourneyTick. HoldWalk follows right after the call, before a timer tick can take
    // the new walk past its first step.
    ResumeWalk();
    Press('\x1b');
    driver->JourneyTick();
    HoldWalk();
    EXPECT_EQ(stepsDuringPrompts, std::vector<std::int64_t>(8, before));
    EXPECT_EQ(Steps(), 1);
  }

  // The picture counter goes on across walks.
  Press('s');
  driver->JourneyTick();
  EXPECT_EQ(QDir().entryList({"*.bmp"}), (QStringList{"sonnenpfad01.bmp", "sonnenpfad02.bmp"}));
}

TEST_F(SonnenpfadProgram, PicturesContinueAfterThoseOfEarlierRuns) {
  // The highest number counts and gaps are not filled: with 01, 02 and 07 present the next
  // pictures are 08 and 09, not 03. The name ending in x has no number and is passed over.
  for (const char* name : {"sonnenpfad01.bmp", "sonnenpfad02.bmp", "sonnenpfad07.bmp", "sonnenpfadx.bmp"})
    ASSERT_TRUE(Touch(workDir.path(), name));
  ScriptedUser user({Keep, Keep, Keep, Keep, Keep, Keep, "0.01", Keep});
  TakeOverTheTicks();
  for (const char* expected : {"sonnenpfad08.bmp", "sonnenpfad09.bmp"}) {
    Press('s');
    driver->JourneyTick();
    EXPECT_GT(QFileInfo(workDir.filePath(QString::fromLatin1(expected))).size(), 0) << expected;
  }
  // The files made by Touch are empty, and a saved picture is not, so a size still at 0 proves
  // that nothing was written to number 07.
  EXPECT_EQ(QFileInfo(workDir.filePath("sonnenpfad07.bmp")).size(), 0) << "an earlier picture was overwritten";
  EXPECT_EQ(State().PictureCounter, 9);
}

// --- The pace of the walk ---------------------------------------------------------------

using namespace std::chrono_literals;

// The wait is the hours of one step divided by the pace, in seconds: 0.2 h at 1 h/s gives 200 ms,
// at 0.125 h/s 1.6 s, and 0.02 h at 8 h/s 2.5 ms. The last argument is the tick, below which no
// wait falls; FastestPace comes down to exactly that.
TEST(Pace, AStepWaitsItsShareOfThePaceButAtLeastOneTick) {
  const struct {
    long double stepHours;
    long double pace;
    std::chrono::nanoseconds wait;
  } cases[] = {
      {0.2L, DefaultPace, 200ms}, {0.2L, SlowestPace, 1600ms},
      {0.02L, 8.0L, 2500us},      {0.0002L, DefaultPace, 1ms},  // a share of 0.72 ms
      {0.2L, FastestPace, 1ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.pace));
    EXPECT_EQ(StepWait(c.stepHours, c.pace, 1ms), c.wait);
  }
}

// The upper limit depends on the step: 0.2 h in 1 ms is 200 h/s. Doubling 128 or 100 reaches it
// and gives FastestPace. Going down, anything above the limit counts as 200, so both FastestPace
// and 1000 give 100. At the lower end half of 0.2 would be 0.1, which is raised to SlowestPace,
// 0.125.
TEST(Pace, PlusAndMinusDoubleAndHalveFromAnEighthUpToOneStepPerTick) {
  constexpr long double StepHours = 0.2L;  // one step per tick of 1 ms from 200 h/s on
  const struct {
    long double pace;
    char key;
    long double result;
  } cases[] = {
      {DefaultPace, '+', 2.0L},
      {SlowestPace, '+', 0.25L},
      {DefaultPace, '-', 0.5L},
      {0.25L, '-', SlowestPace},
      {SlowestPace, '-', SlowestPace},
      {0.2L, '-', SlowestPace},
      {64.0L, '+', 128.0L},
      {128.0L, '+', FastestPace},
      {100.0L, '+', FastestPace},
      {FastestPace, '+', FastestPace},
      {FastestPace, '-', 100.0L},
      {1000.0L, '-', 100.0L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.pace)) + " " + c.key);
    const long double result = c.key == '+' ? Faster(c.pace, StepHours, 1ms) : Slower(c.pace, StepHours, 1ms);
    EXPECT_EQ(result, c.result);
  }
  long double pace = DefaultPace;
  int presses = 0;
  // The bound of 100 presses ends the loop even if Faster never arrives at FastestPace. Seven
  // presses lead from 1 to 128, and the eighth would give 256, beyond the 200 of this step length.
  for (; presses < 100 && pace != FastestPace; ++presses) pace = Faster(pace, StepHours, 1ms);
  EXPECT_EQ(presses, 8) << "1, 2, 4, ..., 128, the fastest";
}

// The table fixes the rules of reading: a later --tempo replaces an earlier one, a comma serves as
// the decimal point, and the first mistake is the one reported, so --schnell hides the bad value 0
// after it. 1e5000 is refused because it exceeds even an 80-bit long double.
TEST(CommandLine, OptionsHelpAndWrongCalls) {
  const struct {
    std::vector<std::string_view> arguments;
    long double pace;
    bool worldMap;
    bool help;
    std::string error;
  } cases[] = {
      {{}, DefaultPace, false, false, ""},
      {{"--tempo", "4"}, 4.0L, false, false, ""},
      {{"--tempo=0,5"}, 0.5L, false, false, ""},
      {{"--tempo", "0.125"}, SlowestPace, false, false, ""},
      {{"--tempo", "max"}, FastestPace, false, false, ""},
      {{"--tempo", "2", "--world-map", "--tempo", "3"}, 3.0L, true, false, ""},
      {{"--world-map"}, DefaultPace, true, false, ""},
      {{"-h"}, DefaultPace, false, true, ""},
      {{"--help", "--tempo", "16"}, 16.0L, false, true, ""},
      {{"--tempo"}, DefaultPace, false, false, "--tempo: Wert fehlt"},
      {{"--tempo", "0.1"}, DefaultPace, false, false, "--tempo \"0.1\": erwartet wird eine Zahl ab 0.125 oder max"},
      {{"--tempo=schnell"},
       DefaultPace,
       false,
       false,
       "--tempo \"schnell\": erwartet wird eine Zahl ab 0.125 oder max"},
      {{"--tempo", "1e5000"},
       DefaultPace,
       false,
       false,
       "--tempo \"1e5000\": erwartet wird eine Zahl ab 0.125 oder max"},
      {{"--tempo", ""}, DefaultPace, false, false, "--tempo \"\": erwartet wird eine Zahl ab 0.125 oder max"},
      {{"--world-map=ja"}, DefaultPace, false, false, "--world-map erwartet keinen Wert"},
      {{"--schnell", "--tempo", "0"},
       DefaultPace,
       false,
       false,
       "unbekannte Option \"--schnell\" (--help zeigt die Aufrufe)"},
      {{"-h=1"}, DefaultPace, false, false, "unbekannte Option \"-h=1\" (--help zeigt die Aufrufe)"},
      {{"Essen"}, DefaultPace, false, false, "unerwartetes Argument \"Essen\" (--help zeigt die Aufrufe)"},
  };
  for (const auto& c : cases) {
    // The check for an empty list is needed because front() of an empty vector is undefined, and
    // the first case has no arguments.
    SCOPED_TRACE(c.arguments.empty() ? std::string("(none)") : std::string(c.arguments.front()));
    const ProgramCall call = ReadCommandLine(c.arguments);
    EXPECT_EQ(call.error, c.error);
    // After an error the other members are not compared, so the pace and the flags in the error
    // rows of the table merely fill their places.
    if (!c.error.empty()) continue;
    EXPECT_EQ(call.pace, c.pace);
    EXPECT_EQ(call.worldMap, c.worldMap);
    EXPECT_EQ(call.help, c.help);
  }
}

// Every option has its line in the help, and no line is wider than a terminal.
TEST(CommandLine, TheHelpNamesEveryOptionWithinEightyColumns) {
  const std::string help = HelpText();
  for (const char* option :
       {"[--tempo H]", "[--world-map]", "\n  --tempo H ", "\n  --world-map ", "\n  --version ", "\n  -h, --help "})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // The text is split as a QString, so that a letter such as an umlaut, which takes two bytes in
  // UTF-8, counts as one column.
  const QStringList lines = QString::fromStdString(help).split(QLatin1Char('\n'));
  for (const QString& line : lines) EXPECT_LE(line.size(), 80) << line.toStdString();
  EXPECT_TRUE(help.ends_with("2 falscher Aufruf.\n"));
}

// The program itself answers --help and a wrong call before its window opens, so
// without a display too: the X platform with no display to reach would end it.
TEST(CommandLine, TheProgramAnswersHelpAndWrongCallsWithoutADisplay) {
  const struct {
    QStringList arguments;
    int exitCode;
    std::string out;  // the start of the standard output
    std::string err;  // the whole standard error
  } cases[] = {
      {{"--help"}, 0, "Aufruf: sonnenpfad [--tempo H] [--world-map]\n", ""},
      {{"--world-map", "-h"}, 0, "Aufruf: sonnenpfad [--tempo H] [--world-map]\n", ""},
      {{"--version"}, 0, "sonnenpfad " SONNENPFAD_VERSION "\n", ""},
      {{"--tempo", "0.1"}, ExitUsage, "", "sonnenpfad: --tempo \"0.1\": erwartet wird eine Zahl ab 0.125 oder max\n"},
      {{"--fenster"}, ExitUsage, "", "sonnenpfad: unbekannte Option \"--fenster\" (--help zeigt die Aufrufe)\n"},
  };
  QProcessEnvironment environment = ChildEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SONNENPFAD_PROGRAM), c.arguments);
    // This also returns false when the program could not be started at all, so a wrong path fails
    // here and not in the comparisons below.
    ASSERT_TRUE(program.waitForFinished(PatienceMs)) << "the program did not end";
    const std::string out = program.readAllStandardOutput().toStdString();
    EXPECT_EQ(program.exitCode(), c.exitCode);
    // Only the beginning is compared, which leaves the rest of the help text free to change.
    EXPECT_EQ(out.substr(0, c.out.size()), c.out);
    if (c.arguments.contains(QStringLiteral("--version"))) {
      EXPECT_EQ(out, c.out) << "one line only";
    }
    // Comparing the beginning cannot notice output where none is expected; this check does. A
    // wrong call must write to the standard error alone.
    EXPECT_EQ(out.empty(), c.out.empty());
    EXPECT_EQ(program.readAllStandardError().toStdString(), c.err);
  }
}

// --world-map reaches the scene: a walk far from the picture map is drawn on the
// world map sized to its path, in its square viewport.
class ProgramWithTheWorldMapOption : public test_support::ProgramInProcess {
 protected:
  // Set in the constructor because gtest runs it before SetUp and the test body, so the value is
  // in place before either of them.
  ProgramWithTheWorldMapOption() { startScene.plainWorldMap = true; }
};

TEST_F(ProgramWithTheWorldMapOption, DrawsAShortWalkOnTheWorldMap) {
  ScriptedUser user({QStringLiteral("48.0"), QStringLiteral("11.0"), Keep, Keep, Keep, Keep, Keep, Keep});
  ASSERT_TRUE(WaitFor([this] { return State().Journey.SummaryShown; }));

  EXPECT_TRUE(State().Scene.plainWorldMap);
  EXPECT_FALSE(State().Journey.PictureMap);
  const graphics::WorldWindow& world = programScreen.world;
  // Both edges are compared with the greatest y of the screen: equal width and height are what
  // makes the viewport square.
  EXPECT_EQ(world.PixelX2, Kernel().GetMaxY());
  EXPECT_EQ(world.PixelY2, Kernel().GetMaxY());
  EXPECT_LT(world.WorldX1, 11.0L) << "the start inside the map";
  EXPECT_GT(world.WorldX2, 11.0L);
  const QImage screen = window->Image();
  EXPECT_GT(PixelsOfColour(Kernel(), screen, screen.rect(), base::ColorLightBlue), 40) << "the path";
}

// The program at a pace of its own, on the window's timer.
class ProgramAtTheDefaultPace : public test_support::ProgramInProcess {
 protected:
  // The plain fixture walks at FastestPace, as the table of keys above expects. This one replaces
  // it in the constructor, before SetUp and the test body run.
  ProgramAtTheDefaultPace() { startPace = DefaultPace; }
};
class ProgramAtTheSlowestPace : public test_support::ProgramInProcess {
 protected:
  ProgramAtTheSlowestPace() { startPace = SlowestPace; }
};

// Walked hours per second of the walk on, from the clock: over the next steps steps,
// from the moment one is made to the moment the last one is.
double MeasuredPace(const app::JourneyDriverState& state, std::int32_t steps) {
  const std::int64_t before = state.Journey.StepCount;
  // Waits for a new step first, so that the clock starts at the edge of a step; starting within a
  // wait would count a part of it and distort the pace. If no step comes in time the result is
  // 0.0, which lies outside the tolerance of every caller.
  if (!WaitFor([&] { return state.Journey.StepCount > before; })) return 0.0;
  QElapsedTimer clock;
  clock.start();
  const long double walkedFrom = state.Journey.Clock;
  const std::int64_t first = state.Journey.StepCount;
  if (!WaitFor([&] { return state.Journey.StepCount >= first + steps; })) return 0.0;
  const double seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
  // Uses the hours really walked, not steps times the step length, so steps made beyond the wanted
  // number count on both sides of the division. For example, 40 steps of 0.02 h in 0.8 s give 0.8
  // / 0.8 = 1.0.
  return static_cast<double>(state.Journey.Clock - walkedFrom) / seconds;
}

TEST_F(ProgramAtTheDefaultPace, WalksThePaceAndPlusAndMinusChangeItForTheRestOfTheRun) {
  ScriptedUser user({Keep, Keep, Keep, Keep, Keep, Keep, "0.1", Keep});  // 400 steps of 0.02 h
  ASSERT_TRUE(WaitFor([this] { return State().InitDone && Steps() > 0; }));
  EXPECT_NEAR(MeasuredPace(State(), 40), 1.0, 0.05);  // 0.8 s

  for (int i = 0; i < 3; ++i) Press('+');
  // The presses queue up in the window, so no key pending means that all three have been taken and
  // the pace has gone 1, 2, 4, 8.
  ASSERT_TRUE(WaitFor([this] { return !window->KeyPressed(); }));
  EXPECT_EQ(State().Pace, 8.0L);
  EXPECT_NEAR(MeasuredPace(State(), 160), 8.0, 0.4);  // 0.4 s

  Press('-');
  ASSERT_TRUE(WaitFor([this] { return !window->KeyPressed(); }));
  EXPECT_EQ(State().Pace, 4.0L);
  EXPECT_NEAR(MeasuredPace(State(), 80), 4.0, 0.2);  // 0.4 s
  // The three measurements take at least 40 + 160 + 80 = 280 of the 400 steps. A walk that ended
  // meanwhile would make the measured paces meaningless, so the step length and these counts have
  // to be changed together.
  ASSERT_FALSE(State().Journey.SummaryShown) << "the walk ended while measured";

  ScriptedUser again(std::vector<std::optional<QString>>(8, Keep));
  Press('\x1b');
  ASSERT_TRUE(WaitFor([&] { return again.Done() && State().InitDone && !State().InputRequested; }));
  EXPECT_EQ(State().Pace, 4.0L) << "the pace holds across walks";
}

// Milliseconds until condition holds, from now; -1 when it does not hold in time.
qint64 MillisecondsUntil(const std::function<bool()>& condition) {
  QElapsedTimer clock;
  clock.start();
  return WaitFor(condition) ? clock.elapsed() : -1;
}

TEST_F(ProgramAtTheSlowestPace, KeysAndPromptsAreHandledAtOnceDuringALongWait) {
  constexpr qint64 AtOnceMs = 200;  // far below the waits of 1.6 s and 0.8 s between steps
  {
    ScriptedUser user(std::vector<std::optional<QString>>(8, Keep));  // steps of 0.2 h: 1.6 s each
    ASSERT_TRUE(WaitFor([this] { return State().InitDone && Steps() > 0; }));
  }
  const std::int64_t steps = Steps();

  Press('+');
  const qint64 faster = MillisecondsUntil([this] { return State().Pace == 0.25L; });
  // A timeout is reported as -1, which would pass the upper limit alone, so the lower limit is
  // checked too.
  EXPECT_GE(faster, 0);
  EXPECT_LT(faster, AtOnceMs);
  Press('p');
  const qint64 paused = MillisecondsUntil([this] { return State().Paused; });
  EXPECT_GE(paused, 0);
  EXPECT_LT(paused, AtOnceMs);
  // Relies on both keys being handled within the wait that follows the counted step. They must
  // take effect at once without cutting that wait short.
  EXPECT_EQ(Steps(), steps) << "a key made a step outside the pace";
  Press('x');
  ASSERT_TRUE(WaitFor([this] { return !State().Paused; }));

  QElapsedTimer clock;
  qint64 prompted = -1;
  // The clock is declared before the user because the callback refers to it, and started after the
  // user is built, directly before Esc. Only the first prompt sets the time, since prompted is no
  // longer negative afterwards.
  ScriptedUser again(std::vector<std::optional<QString>>(8, Keep), [&] {
    if (prompted < 0) prompted = clock.elapsed();
  });
  clock.start();
  Press('\x1b');
  ASSERT_TRUE(WaitFor([&] { return again.Done() && State().InitDone && !State().InputRequested; }));
  EXPECT_GE(prompted, 0);
  EXPECT_LT(prompted, AtOnceMs) << "the first prompt";
  EXPECT_EQ(State().Pace, 0.25L);
}

TEST_F(SonnenpfadProgram, MissingMapFileMessageIsALineOnTheWindowAndAnErrorBox) {
  Kernel().InitPalette();
  Kernel().SetTextCursor(Kernel().CellWidth(), 200);
  Kernel().SetTextJustify(2, 0);  // as the summary of a walk leaves it
  const std::string message = mapfiles::MissingMapFileMessage("grenze_1.bin");
  QString boxText;
  QTimer closer;
  // ConfirmMissingMapFile does not return while its box is open, so the box has to be closed from
  // within its own event loop. The timer looks every 5 ms; until a box is there the cast gives
  // null and nothing happens.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxText = box->text();
      box->accept();
    }
  });
  closer.start(5);
  driver->ConfirmMissingMapFile(message, /*fromTerminal=*/false);
  EXPECT_EQ(boxText, QStringLiteral(" \"grenze_1.bin\" nicht gefunden ! ")) << "the message without its bell";
  EXPECT_TRUE(HooksHeld()) << "no walk goes on behind the message";
  const int cell = Kernel().CellHeight();
  EXPECT_EQ(Kernel().TextCursor().y, 200 + cell);
  const int width = Kernel().TextWidth(message);
  const QImage& image = window->Image();
  // The message must lie in the one text line that ends at row 200, where the cursor was set. The
  // two checks after it demand that the rows above and below stay without ink.
  EXPECT_GT(InkPixels(image, QRect(0, 200 - cell, Kernel().CellWidth() + width, cell + 1)), 100);
  EXPECT_EQ(InkPixels(image, QRect(0, 0, image.width(), 200 - cell)), 0);
  EXPECT_EQ(InkPixels(image, QRect(0, 201, image.width(), image.height())), 0);
}

// Needs a real X server: run under xvfb-run with QT_QPA_PLATFORM=xcb.
TEST_F(SonnenpfadProgram, ScreenshotUnderXShowsTheMapAndThePath) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X display (platform " << QGuiApplication::platformName().toStdString() << ")";
  // From Kiel at 100 km/h: the Baltic coast and many borders are in view.
  ScriptedUser user({"54.32", "10.14", Keep, Keep, Keep, "100", Keep, Keep});
  ASSERT_TRUE(WaitFor([this] { return State().Journey.SummaryShown; }));
  const int maxY = Kernel().GetMaxY();
  const QRect map(0, 0, maxY + 1, maxY + 1);
  QImage shot;
  // Grabs again until the screen agrees, because the X server may show the last drawing later than
  // the window's image holds it. The last grab stays in shot for the colour counts below.
  EXPECT_TRUE(WaitFor([&] {
    shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    return shot.copy(map) == window->Image().copy(map);
  })) << "the screen shows the picture of the window";
  // The map's left part, clear of the texts at the right and at the bottom.
  const QRect clear(0, 0, maxY - 150, maxY - 40);
  EXPECT_GT(PixelsOfColour(Kernel(), shot, clear, base::ColorLightBlue), 500) << "the path";
  EXPECT_GT(PixelsOfColour(Kernel(), shot, clear, base::ColorBlack), 1000) << "the coastlines";
  EXPECT_GT(PixelsOfColour(Kernel(), shot, clear, base::ColorLightRed), 1000) << "the borders";
  shot.save(QStringLiteral(SONNENPFAD_SCREENSHOT));
}

// The program ends in a child process; see sonnenpfad_probe.cpp.
struct EndingCase {
  const char* name;
  const char* mode;
  const char* missingFile;  // left out of the working folder, or nullptr
  int exitCode;
  const char* output;  // what the output must contain
};

TEST(EndingTheProgram, CancelEscAndCtrlCEndWithZeroAMissingMapFileWithOne) {
  const EndingCase cases[] = {
      {"cancel button of the first prompt", "cancel", nullptr, 0, ""},
      {"Esc in the first prompt", "dialog-esc", nullptr, 0, ""},
      {"Ctrl+C while walking", "ctrl-c", nullptr, 0, "walking"},
      {"missing grenze_1.bin", "answer", "grenze_1.bin", 1, "box:[ \"grenze_1.bin\" nicht gefunden ! ]"},
      {"missing coastlines", "answer", "ERDE_1.BIN", 1, "box:[ \"ERDE_1.BIN\" nicht gefunden ! ]"},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // For a null pointer fromLatin1 gives a null string, so the cases without a missing file copy
    // the complete map data.
    ASSERT_TRUE(CopyMapData(folder.path(), QString::fromLatin1(c.missingFile)));
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.setProcessEnvironment(ChildEnvironment());
    probe.setWorkingDirectory(folder.path());
    probe.start(QStringLiteral(SONNENPFAD_PROBE), {QString::fromLatin1(c.mode)});
    ASSERT_TRUE(probe.waitForStarted(PatienceMs));
    probe.closeWriteChannel();  // the standard input is no terminal
    ASSERT_TRUE(probe.waitForFinished(PatienceMs)) << "the probe did not end";
    const std::string output = probe.readAll().toStdString();
    // Death by a signal would be reported as CrashExit. For Ctrl+C this proves that the program
    // ended itself with its exit code instead of being killed.
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), c.exitCode) << output;
    EXPECT_NE(output.find(c.output), std::string::npos) << output;
  }
}

// With a terminal as standard input the message waits for one line of it instead of
// a box; script(1) gives the probe a terminal, and the line is typed a second after
// the last prompt has been answered.
TEST(EndingTheProgram, MissingMapFileWaitsForALineOfATerminal) {
  if (QStringLiteral(SONNENPFAD_SCRIPT).isEmpty()) GTEST_SKIP() << "script(1) is not installed";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(CopyMapData(folder.path(), QStringLiteral("grenze_1.bin")));
  QProcess terminal;
  terminal.setProcessChannelMode(QProcess::MergedChannels);
  terminal.setProcessEnvironment(ChildEnvironment());
  terminal.setWorkingDirectory(folder.path());
  // The option -e makes script return the exit status of its command, without which the exit code
  // checked at the end would not be the probe's. The single quotes keep a path with spaces
  // together in the shell that runs the command, and /dev/null takes the recording.
  terminal.start(QStringLiteral(SONNENPFAD_SCRIPT),
                 {"-q", "-e", "-c", QStringLiteral("'" SONNENPFAD_PROBE "' answer-then-read-line"), "/dev/null"});
  ASSERT_TRUE(terminal.waitForStarted(PatienceMs));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        terminal.waitForReadyRead(50);
        // Peeking leaves the output in the buffer, so the readAll at the end still gets everything
        // from the start and can be searched for a box.
        return terminal.peek(1 << 16).contains("answered");
      },
      PatienceMs))
      << terminal.readAll().toStdString();
  // Here the timeout is the wanted result: still running after a second, the program is waiting
  // for its line. The newline written next must then end it.
  EXPECT_FALSE(terminal.waitForFinished(1000)) << "the program ended without waiting for the line";
  terminal.write("\n");
  ASSERT_TRUE(terminal.waitForFinished(PatienceMs)) << "the line did not end the program";
  const std::string output = terminal.readAll().toStdString();
  EXPECT_EQ(terminal.exitCode(), 1) << output;
  EXPECT_EQ(output.find("box:"), std::string::npos) << output;
}

}  // namespace
}  // namespace app
