// The calculator's pictures: the window's final screen drawn headless by `walk
// --png/--bmp`, in-process, with the shipped map files in a working directory of
// their own.
#include "cli/pictures/picture_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include "cli/options.h"
#include "cli/run.h"
#include "cli/walk_runner.h"
#include "journey/default_walk.h"
#include "journey/journey_canvas.h"
#include "journey/journey_state.h"
#include "journey/parameter_check.h"
#include "journey/walk.h"
#include "scene/picture_map.h"
#include "tests/support/map_test_support.h"
#include "tests/support/recording_canvas.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// What one in-process run leaves behind. The two streams are kept apart so that a test can demand
// that one of them stays empty.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs the calculator without starting a process. Run gets a factory instead of a finished screen,
// so a picture screen is made only from options and texts that Run hands to the lambda.
Outcome RunCli(const std::vector<std::string_view>& arguments) {
  std::ostringstream out, err;
  const auto screen = [](const PictureOptions& options, const journey::ParameterTexts& texts) {
    return MakePictureScreen(options, texts, SONNENPFAD_MAP_DATA);
  };
  // The status is taken in a statement of its own, so both streams are read only after Run has
  // written everything to them.
  const int status = Run(arguments, out, err, {.walkScreen = screen, .atlas = {}});
  return {status, out.str(), err.str()};
}

// Lists the names directly inside the folder, without descending. The order of a
// directory_iterator is unspecified, so the names are sorted; only then can two listings be
// compared with ==.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Reference pictures are compared pixel by pixel, each channel within this many
// steps: enough for a JPEG decoder's rounding, far too little for any wrong colour.
// They hold the fonts as drawn by the platform they were made on (fonts-liberation,
// FreeType and the toolkit's text rendering); SONNENPFAD_UPDATE_REFERENCES=1 writes
// them anew after a deliberate change.
constexpr int ChannelTolerance = 8;

// Compares a drawn picture with its stored reference, or writes that reference. The function
// returns void because the ASSERT macros and GTEST_SKIP return from it; they leave this function
// only, so a caller's loop goes on to its next case.
void ExpectMatchesReference(const std::string& picturePath, const std::string& referenceName) {
  // Both pictures are brought to the same format so that pixels compare alike whatever the files
  // store. A file that cannot be loaded gives a null image, which stays null through the
  // conversion and is caught below.
  const QImage actual = QImage(QString::fromStdString(picturePath)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(actual.isNull()) << picturePath;
  const fs::path reference = fs::path(SONNENPFAD_TEST_DATA) / referenceName;
  // Only the presence of the variable counts, not its value: setting it to 0 also rewrites the
  // references.
  if (std::getenv("SONNENPFAD_UPDATE_REFERENCES") != nullptr) {
    ASSERT_TRUE(actual.save(QString::fromStdString(reference.string()), "PNG", 0));  // smallest file
    GTEST_SKIP() << "reference written: " << reference;
  }
  const QImage expected = QImage(QString::fromStdString(reference.string())).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(expected.isNull()) << "no reference picture " << reference;
  // The loop reads both pictures at the coordinates of the actual one, so unequal sizes must stop
  // here, before a pixel outside the reference is asked for.
  ASSERT_EQ(actual.size(), expected.size());
  int different = 0;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
      // The condition adds 0 or 1, so a pixel counts once even if all three channels are off. With
      // a tolerance of 8, a red of 120 against 128 still passes, and 120 against 129 counts.
      different += std::abs(qRed(a) - qRed(e)) > ChannelTolerance ||
                   std::abs(qGreen(a) - qGreen(e)) > ChannelTolerance ||
                   std::abs(qBlue(a) - qBlue(e)) > ChannelTolerance;
    }
  }
  // The tolerance is per channel only; a single pixel beyond it fails the comparison.
  if (different != 0) {
    // The name is built from the reference's, for example walk_dateline_cities.png.actual.png. Two
    // cases that share a reference also share this file, and the later failure overwrites the
    // earlier one.
    const fs::path kept = fs::temp_directory_path() / (referenceName + ".actual.png");
    actual.save(QString::fromStdString(kept.string()), "PNG");
    ADD_FAILURE() << different << " pixels differ from " << reference << "; the picture drawn is kept as " << kept;
  }
}

// A picture map of fields and roads, for the walk around the picture's area.
void WritePictureMap() {
  QImage picture(700, 800, QImage::Format_RGB32);
  picture.fill(QColor(70, 130, 60));
  QPainter painter(&picture);
  // Later rectangles cover earlier ones: first the field, then the level road over rows 500 to
  // 529, then the upright road over columns 420 to 444, which crosses it.
  painter.fillRect(100, 150, 300, 200, QColor(150, 170, 90));
  painter.fillRect(0, 500, 700, 30, QColor(120, 120, 120));
  painter.fillRect(420, 0, 25, 800, QColor(120, 120, 120));
  // The painter has to finish before the image is saved, as it is still active on the picture
  // until then.
  painter.end();
  // JPEG is lossy, so the colours read back may differ slightly from those filled in above.
  ASSERT_TRUE(picture.save("UmgebungEssenk.jpg", "JPG", 90));
}

class WalkPictures : public mapfiles::testing::InTemporaryDirectory {
 protected:
  // The base class goes first, because CopyMapFiles writes to bare file names and so into whatever
  // directory is current.
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    CopyMapFiles();
  }

  // Also called in the middle of a test to restore the files. Overwriting is needed for that:
  // without it copy_file reports an error as soon as a target exists.
  static void CopyMapFiles() {
    for (const char* name : {"ERDE_1.BIN", "grenze_1.bin", "CITY.DAT"})
      fs::copy_file(fs::path(SONNENPFAD_MAP_DATA) / name, name, fs::copy_options::overwrite_existing);
  }
};

TEST_F(WalkPictures, WholeScenesMatchTheirReferences) {
  struct Case {
    const char* reference;
    bool picture;  // a picture map in the working directory
    std::vector<std::string_view> options;
  };
  // Two cases name walk_default_picture_map.png, one with --world-map and one without, so both
  // must give the same picture within the tolerance.
  const Case cases[] = {
      {"walk_default_detail_map.png", false, {"--size", "480x270"}},
      {"walk_default_picture_map.png", true, {"--size", "800x600"}},
      {"walk_summer_world_map.png",
       false,
       {"--size", "480x270", "--date", "21.6.2005", "--speed", "100", "--step", "10"}},
      // Across 180°, the world map of both sides of the seam.
      {"walk_dateline_cities.png", false, {"--size", "480x270", "--lon", "179.9", "--cities", "--world-map"}},
      // A walk of 40 km keeps the world map sized to its path under --world-map, and
      // the picture map still applies where the path fits it.
      {"walk_default_world_map.png", false, {"--size", "480x270", "--world-map"}},
      {"walk_default_picture_map.png", true, {"--size", "800x600", "--world-map"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    // All cases share one directory, so the picture map of an earlier case has to go before the
    // next one runs. If there is none, remove just fails and nothing changes.
    std::remove("UmgebungEssenk.jpg");
    if (c.picture) WritePictureMap();
    std::vector<std::string_view> arguments = {"walk", "--png", "scene.png"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

    const Outcome run = RunCli(arguments);

    // A failed run ends the whole test here, since scene.png could still be the picture of the
    // case before. A mere mismatch of pixels lets the remaining cases run.
    ASSERT_EQ(run.status, ExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("ges. Wegstrecke:"), std::string::npos) << "the summary is printed as ever";
    ExpectMatchesReference("scene.png", c.reference);
  }
}

TEST_F(WalkPictures, BitmapHoldsTheSamePixelsAsThePng) {
  const Outcome run = RunCli({"walk", "--png", "a.png", "--bmp", "a.bmp", "--size", "320x200"});
  ASSERT_EQ(run.status, ExitOk) << run.err;
  const QImage png = QImage("a.png").convertToFormat(QImage::Format_RGB32);
  const QImage bmp = QImage("a.bmp").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(png.size(), QSize(320, 200));
  // Here the comparison is exact, without a tolerance: both files come from one run and both
  // formats are lossless.
  EXPECT_EQ(png, bmp);
  // The five are the three map files copied by SetUp and the two pictures.
  EXPECT_EQ(FilesIn(".").size(), 5u) << "no temporary file is left";
}

TEST_F(WalkPictures, AWalkStoppedByTheTimeLimitShowsNoSummary) {
  // The summary's place at the lower right: black text after sunset, white before.
  auto summaryInk = [](const char* file) {
    const QImage picture(file);
    int ink = 0;
    // For the 480x270 pictures below this covers rows 151 to 248 and columns 280 to 479. Only pure
    // black counts, so the softened edges of letters add nothing.
    for (int y = picture.height() - 1 - 118; y < picture.height() - 1 - 20; ++y)
      for (int x = 280; x < picture.width(); ++x) ink += picture.pixel(x, y) == qRgb(0, 0, 0);
    return ink;
  };
  ASSERT_EQ(RunCli({"walk", "--png", "full.png", "--size", "480x270"}).status, ExitOk);
  const Outcome stopped = RunCli({"walk", "--png", "stopped.png", "--size", "480x270", "--max-hours", "1"});
  ASSERT_EQ(stopped.status, ExitOk) << stopped.err;
  // The full walk shows that the counted area really holds the summary; without this check, a
  // count of 0 for the stopped walk would prove nothing.
  EXPECT_GT(summaryInk("full.png"), 100);
  EXPECT_EQ(summaryInk("stopped.png"), 0);
}

TEST_F(WalkPictures, AMissingOrDamagedMapFileWritesNothing) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: the file is removed
    // Where this is nullptr, the test looks only for the file's name and the fixed words after it.
    const char* message;  // the line on the standard error
  };
  const Case cases[] = {
      {"ERDE_1.BIN", nullptr, "sonnenpfad-cli: \"ERDE_1.BIN\" nicht gefunden !\n"},
      {"grenze_1.bin", nullptr, "sonnenpfad-cli: \"grenze_1.bin\" nicht gefunden !\n"},
      {"grenze_1.bin", "\x80\x01", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the damage of the case before, so that exactly one file is missing or damaged:
    // ERDE_1.BIN, removed in the first case, is back for the second.
    CopyMapFiles();
    if (c.content == nullptr) {
      std::remove(c.name);
    } else {
      mapfiles::testing::WriteText(c.name, c.content);
    }
    // Taken after the damage and before the run, so any picture, track or temporary file the run
    // leaves would show up as an extra name. Contents are not compared.
    const std::vector<std::string> before = FilesIn(".");

    // On the world map, which reads these files; the walk would get the detail map.
    const Outcome run =
        RunCli({"walk", "--png", "scene.png", "--bmp", "scene.bmp", "--track", "walk.csv", "--world-map"});

    EXPECT_EQ(run.status, ExitMapFile);
    EXPECT_EQ(run.out, "");
    if (c.message != nullptr) {
      EXPECT_EQ(run.err, c.message);
    } else {
      EXPECT_NE(run.err.find(std::string("\"") + c.name + "\" konnte nicht gelesen werden"), std::string::npos)
          << run.err;
    }
    EXPECT_EQ(FilesIn("."), before);
  }
}

TEST_F(WalkPictures, AnUnwritablePictureFailsByName) {
  for (const char* option : {"--png", "--bmp"}) {
    SCOPED_TRACE(option);
    // The folder kein/Ordner does not exist in the working directory, so the file cannot be
    // created there.
    const Outcome run = RunCli({"walk", option, "kein/Ordner/bild", "--size", "64x48"});
    EXPECT_EQ(run.status, ExitWriteFailed);
    // The summary must not appear either: a walk whose picture fails prints nothing on the
    // standard output.
    EXPECT_EQ(run.out, "");
    // Searching backwards from position 0 can match only at position 0, so this tests how the
    // message starts. What follows the bracket is left open.
    EXPECT_EQ(
        run.err.rfind(
            std::string("sonnenpfad-cli: ") + option + " kein/Ordner/bild: Datei kann nicht geschrieben werden (", 0),
        0u)
        << run.err;
  }
}

TEST(RunWalk, OnAScreenTheScreenPreparesTheWalkAndGetsItsDrawing) {
  // A screen that records instead of drawing. It owns its canvas, so the recorded calls can still
  // be read after RunWalk has returned.
  class RecordingScreen final : public WalkScreen {
   public:
    int setUps = 0;
    journey::testing::RecordingCanvas canvas;
    void SetUp(journey::JourneyState& state) override {
      ++setUps;
      journey::PrepareJourney(state);
    }
    journey::JourneyCanvas& Canvas() override { return canvas; }
    // The recording canvas has no map to leave.
    void Redraw(journey::JourneyState& state) override { state.OffTheMap = false; }
  };
  const journey::JourneyParameters defaultWalk = journey::DefaultWalk.Parameters();
  RecordingScreen screen;

  const WalkOutcome drawn = RunWalk(defaultWalk, 72.0L, nullptr, &screen);
  // The same walk without a screen is the yardstick: drawing must change neither the number of
  // steps nor the summary.
  const WalkOutcome plain = RunWalk(defaultWalk, 72.0L, nullptr);

  EXPECT_EQ(screen.setUps, 1);
  EXPECT_EQ(drawn.state.StepCount, plain.state.StepCount);
  EXPECT_EQ(drawn.summaryLines, plain.summaryLines);
  // The summary lines must be the only texts that reach the canvas, in the same order.
  EXPECT_EQ(screen.canvas.Texts(), plain.summaryLines);
  using Kind = journey::testing::RecordingCanvas::Kind;
  // A step may either draw a line or only move the pen, so both kinds are added before comparing
  // with the number of steps.
  EXPECT_EQ(screen.canvas.Count(Kind::LineTo) + screen.canvas.Count(Kind::MoveTo), plain.state.StepCount)
      << "one segment per step";
}

TEST(PictureOptions, TypedTextsSizeAndCities) {
  // Covers the looser spellings: decimal commas, a capital X in the size and a negative year.
  const std::vector<std::string_view> arguments = {"walk", "--lat", "51,45", "--date", "1.2.-500", "--speed",
                                                   "4,5",  "--png", "a.png", "--size", "640X480",  "--cities"};
  const Command command = ParseCommandLine(arguments);
  // Checked with ASSERT, because std::get throws when the command holds another alternative.
  ASSERT_TRUE(std::holds_alternative<WalkOptions>(command));
  const WalkOptions& walk = std::get<WalkOptions>(command);
  EXPECT_EQ(walk.picture.pngPath, "a.png");
  EXPECT_EQ(walk.picture.bmpPath, "");
  EXPECT_EQ(walk.picture.width, 640);
  EXPECT_EQ(walk.picture.height, 480);
  EXPECT_TRUE(walk.texts.DrawCities);
  EXPECT_EQ(walk.texts.CitiesAnswer, 'j');
  EXPECT_EQ(walk.texts.LatitudeText, "51,45");
  // No --lon was given, so this is the default. Like the other texts it is kept as typed text and
  // not as a number.
  EXPECT_EQ(walk.texts.LongitudeText, "7.0");
  EXPECT_EQ(walk.texts.DayText, "1");
  EXPECT_EQ(walk.texts.MonthText, "2");
  EXPECT_EQ(walk.texts.YearText, "-500");
  EXPECT_EQ(walk.texts.SpeedText, "4,5");
  EXPECT_FALSE(walk.picture.worldMap);

  const Command plain = ParseCommandLine(std::vector<std::string_view>{"walk", "--bmp", "b.bmp"});
  ASSERT_TRUE(std::holds_alternative<WalkOptions>(plain));
  // Without --size the picture is 1920 by 1080.
  EXPECT_EQ(std::get<WalkOptions>(plain).picture.width, 1920);
  EXPECT_EQ(std::get<WalkOptions>(plain).picture.height, 1080);
  EXPECT_FALSE(std::get<WalkOptions>(plain).texts.DrawCities);

  const Command worldMap = ParseCommandLine(std::vector<std::string_view>{"walk", "--png", "c.png", "--world-map"});
  ASSERT_TRUE(std::holds_alternative<WalkOptions>(worldMap));
  EXPECT_TRUE(std::get<WalkOptions>(worldMap).picture.worldMap);
}

TEST(PictureOptions, RefusedCommandLines) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* message;  // start of the refusal
  };
  // The first two sizes miss the limits by one each: 1 is just below 2, and 10001 just above
  // 10000. The last two cases give picture options without --png or --bmp.
  const Case cases[] = {
      {{"walk", "--png", "a.png", "--size", "1x5"}, "--size 1x5: Breite und Höhe müssen zwischen 2 und 10000"},
      {{"walk", "--png", "a.png", "--size", "10001x10"}, "--size 10001x10: Breite und Höhe"},
      {{"walk", "--png", "a.png", "--size", "640"}, "--size 640: Größe als BREITExHÖHE erwartet"},
      {{"walk", "--png", "a.png", "--size", "640x4.5"}, "--size 640x4.5: Größe als BREITExHÖHE erwartet"},
      {{"walk", "--png="}, "--png: Dateiname fehlt"},
      {{"walk", "--cities"}, "--cities gilt nur für Bilder"},
      {{"walk", "--size", "640x480"}, "--size gilt nur für Bilder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Command command = ParseCommandLine(c.arguments);
    ASSERT_TRUE(std::holds_alternative<UsageError>(command));
    // Compares the start only, so the cases can leave out the rest of a longer message.
    EXPECT_EQ(std::get<UsageError>(command).message.rfind(c.message, 0), 0u) << std::get<UsageError>(command).message;
  }
  // A run without the toolkit's screens draws no pictures.
  std::ostringstream out, err;
  // The parser accepts this command line, as the test above shows for --png; the refusal comes
  // from Run, which is given no walkScreen here.
  EXPECT_EQ(cli::Run(std::vector<std::string_view>{"walk", "--png", "a.png"}, out, err), ExitUsage);
  EXPECT_EQ(err.str(), "sonnenpfad-cli: --png, --bmp: Bilder kann dieser Aufruf nicht zeichnen\n");
}

}  // namespace
}  // namespace cli
