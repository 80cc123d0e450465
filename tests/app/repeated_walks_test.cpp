// A walk gives the same result whatever was walked before it in the same run of the
// program, and the same as the calculator's walk of the same values.

#include <cstdint>
#include <optional>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "app/journey_driver.h"
#include "astro/maths.h"
#include "tests/app/program_fixture.h"
#include "tests/support/scripted_user.h"

namespace app {
namespace {

using test_support::Keep;
using test_support::PatienceMs;
using test_support::ScriptedUser;
using test_support::WaitFor;

using Answers = std::vector<std::optional<QString>>;

// The answers of one walk and the same walk as the calculator's options, with a time
// limit beyond the walk's end.
struct Walk {
  Answers answers;
  QStringList options;
};

// At 75° S in the polar night the walk is one step, towards the Sun at its transit in
// the north; from Tromsø under the midnight sun it goes on for seven weeks, far beyond
// its day-long plan, until the Sun sets at 73° N.
const Walk PolarNight{{"-75", "0", "21", "6", "2005", "100", "10", Keep},
                      {"--lat=-75", "--lon=0", "--date=21.6.2005", "--speed=100", "--step=10"}};
const Walk MidnightSun{{"69.65", "18.96", "21", "6", "2005", "5", "1", Keep},
                       {"--lat=69.65", "--lon=18.96", "--date=21.6.2005", "--speed=5", "--step=1"}};
const Walk DefaultWalk{Answers(8, Keep), {}};

// What a finished walk leaves: its steps, its end and its turning points, in degrees
// as the calculator writes them (doubles).
struct WalkResult {
  std::int64_t steps = 0;
  std::vector<double> places;  // end, north, south, east, west: latitude, longitude

  bool operator==(const WalkResult&) const = default;
};

void PrintTo(const WalkResult& result, std::ostream* out) {
  *out << result.steps << " steps at";
  for (const double place : result.places) *out << ' ' << place;
}

std::vector<double> Degrees(const journey::GeoPosition& position) {
  return {static_cast<double>(position.Latitude / astro::DegreeFactor),
          static_cast<double>(position.Longitude / astro::DegreeFactor)};
}

WalkResult ResultOf(const journey::JourneyState& state) {
  WalkResult result{.steps = state.StepCount, .places = {}};
  const journey::PathExtremes& extremes = state.PathExtremes;
  for (const journey::GeoPosition& place :
       {state.Position, extremes.North, extremes.South, extremes.East, extremes.West}) {
    const std::vector<double> degrees = Degrees(place);
    result.places.insert(result.places.end(), degrees.begin(), degrees.end());
  }
  return result;
}

// The calculator's walk of the same values, or nothing where it could not be run.
std::optional<WalkResult> CalculatorResult(const Walk& walk) {
  QProcess calculator;
  calculator.start(QStringLiteral(SONNENPFAD_CLI), QStringList{"walk", "--json", "--max-hours=5000"} + walk.options);
  if (!calculator.waitForFinished(PatienceMs) || calculator.exitCode() != 0) return std::nullopt;
  const QJsonObject json = QJsonDocument::fromJson(calculator.readAllStandardOutput()).object();
  WalkResult result{.steps = json["steps"].toInteger(), .places = {}};
  const QJsonObject extremes = json["extremes"].toObject();
  for (const QJsonObject& place : {json["end"].toObject(), extremes["north"].toObject(), extremes["south"].toObject(),
                                   extremes["east"].toObject(), extremes["west"].toObject()}) {
    result.places.push_back(place["lat_deg"].toDouble());
    result.places.push_back(place["lon_deg"].toDouble());
  }
  return result;
}

class RepeatedWalks : public test_support::ProgramInProcess {
 protected:
  // Walks the walk on to its summary, one tick at a time.
  WalkResult WalkToTheEnd() {
    for (std::int64_t tick = 0; tick < 1'000'000 && !State().Journey.SummaryShown; ++tick) driver->JourneyTick();
    EXPECT_TRUE(State().Journey.SummaryShown) << "the walk did not end";
    return ResultOf(State().Journey);
  }

  // The next walk, asked for with Esc after the one before.
  WalkResult WalkAgain(const Walk& walk) {
    EXPECT_TRUE(WaitFor([this] { return window->DrawingWindowActive(); }));
    ScriptedUser user(walk.answers);
    Press('\x1b');
    driver->JourneyTick();
    EXPECT_EQ(user.asked.size(), 8U);
    return WalkToTheEnd();
  }
};

TEST_F(RepeatedWalks, TheSameWalkGivesTheSameResultWhateverCameBefore) {
  WalkResult night;
  {
    ScriptedUser first(PolarNight.answers);
    TakeOverTheTicks();
    night = WalkToTheEnd();
  }
  const WalkResult sun = WalkAgain(MidnightSun);
  EXPECT_EQ(WalkAgain(PolarNight), night) << "after a walk under the midnight sun";
  WalkAgain(DefaultWalk);
  EXPECT_EQ(WalkAgain(MidnightSun), sun) << "after the default walk";

  EXPECT_EQ(night.steps, 1);
  EXPECT_GT(night.places[0], -75.0) << "the one step went north, towards the Sun";
  EXPECT_EQ(CalculatorResult(PolarNight), night);
  EXPECT_EQ(CalculatorResult(MidnightSun), sun);

  // The turning points are those of the whole walked path, which outlasts its plan:
  // the end lies between them.
  ASSERT_EQ(sun.places.size(), 10U);
  const double endLat = sun.places[0], endLon = sun.places[1];
  EXPECT_GE(sun.places[2], endLat) << "north";
  EXPECT_LE(sun.places[4], endLat) << "south";
  EXPECT_GE(sun.places[7], endLon) << "east";
  EXPECT_LE(sun.places[9], endLon) << "west";
}

}  // namespace
}  // namespace app
