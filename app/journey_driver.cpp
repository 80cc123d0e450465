#include "app/journey_driver.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include <unistd.h>

#include <QMessageBox>
#include <QString>

#include "app/journey_parameters.h"
#include "base/colors.h"
#include "graphics/drawing_window.h"
#include "graphics/title_page.h"
#include "journey/walk.h"
#include "scene/scene.h"
#include "scene/window_canvas.h"

namespace app {

namespace {

constexpr char VersionText[] = "5. Oktober 2016";

// Key codes of the commands; letters count in lower case only.
constexpr std::uint8_t EscKey = 27;
constexpr std::uint8_t SingleStepKey = 'e';
constexpr std::uint8_t PauseKey = 'p';
constexpr std::uint8_t SaveKey = 's';
constexpr std::uint8_t FasterKey = '+';
constexpr std::uint8_t SlowerKey = '-';

// Counters of saved pictures are read up to this many digits: the next one still
// fits the 32-bit counter.
constexpr std::size_t MostCounterDigits = 9;
constexpr std::string_view PictureExtension = ".bmp";

using Clock = std::chrono::steady_clock;

// The longest hold-up of the ticks that the steps after it make up for; it is too
// short to be seen as a jump of the walker.
constexpr std::chrono::milliseconds CatchUpLimit{50};

// The error box text: the message without its control characters (the bell), which
// a label would show as boxes.
QString BoxText(const std::string& message) {
  std::string shown;
  for (const char c : message)
    if (static_cast<unsigned char>(c) >= 0x20) shown.push_back(c);
  return QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace

std::string SavedPictureName(std::string_view programName, std::int32_t counter) {
  std::string name(programName);
  if (counter >= 0 && counter < 10) name.push_back('0');
  name += std::to_string(counter);
  return name + std::string(PictureExtension);
}

std::int32_t HighestSavedPicture(const std::filesystem::path& folder, std::string_view programName) {
  std::int32_t highest = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.size() <= programName.size() + PictureExtension.size() || !name.starts_with(programName) ||
        !name.ends_with(PictureExtension))
      continue;
    const std::string_view digits =
        std::string_view(name).substr(programName.size(), name.size() - programName.size() - PictureExtension.size());
    if (digits.size() > MostCounterDigits) continue;
    std::int32_t counter = 0;
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), counter);
    // Only the names "s" gives: "sonnenpfad7.bmp" and "sonnenpfad007.bmp" are none.
    if (problem == std::errc() && end == digits.data() + digits.size() &&
        SavedPictureName(programName, counter) == name)
      highest = std::max(highest, counter);
  }
  return highest;
}

JourneyDriver::JourneyDriver(graphics::TGrundfenster& window, graphics::TEingabeDialog& dialog, long double pace,
                             const scene::SceneOptions& sceneOptions)
    : window_(window), dialog_(dialog) {
  state_.Pace = pace;
  state_.Scene = sceneOptions;
  DrawingScreen().kernel.InitScreen("Times Roman", 10, 0);
  window_.InitHook = [this] { StartJourney(); };
  window_.TickHook = [this] { JourneyTick(); };
  maps_.worldMap.files.missingMapFile = [this](const std::string& message) { EndForMissingMapFile(message); };
}

JourneyDriver::~JourneyDriver() {
  window_.InitHook = graphics::DoNothing;
  window_.TickHook = graphics::DoNothing;
}

void JourneyDriver::StartJourney() {
  if (!window_.DrawingWindowActive()) return;
  graphics::DrawingKernel& kernel = DrawingScreen().kernel;
  if (!state_.DefaultsSet) SetJourneyDefaults(kernel, state_.DefaultsSet, state_.Texts, state_.Journey);
  kernel.ClearScreen();
  graphics::ShowTitlePage(kernel, window_.HelpTextFile(), scene::TitlePageFont, VersionText, base::ColorBlack);
  AskJourneyParameters(dialog_, state_.Texts, state_.Journey);
  state_.SingleStep = false;
  state_.InputRequested = false;
  state_.Paused = false;
  state_.LastStepDue.reset();
  state_.InitDone = true;
  // A damaged map file raises its error only once the start screen is complete, so
  // the walk is ready either way: the first walk too goes on after the error box.
  scene::SceneSetup(DrawingScreen(), maps_, state_.Journey, state_.Texts, state_.Scene);
}

// The order of the first two tests is what keeps a tick that arrives while a prompt
// is open from prompting twice or stepping: StartJourney returns at once then, and
// InitDone (first walk) or InputRequested (after Esc) is still unfinished.
void JourneyDriver::JourneyTick() {
  if (!state_.InitDone || state_.InputRequested) graphics::RunHook(window_.InitHook);
  if (state_.InputRequested) return;
  if (!state_.InitDone) return;
  if (window_.KeyPressed() && state_.Paused) {
    state_.Paused = false;
    window_.ReadKey();  // the key that ends a pause means nothing else
  }
  if (state_.Paused || (state_.SingleStep && !window_.KeyPressed())) {
    ScheduleNextTick();
    return;
  }
  // In single steps the key makes the step, whatever it commands; walking on, the
  // step comes when it is due, whatever key came.
  const bool stepOfTheKey = state_.SingleStep;
  const long double stepHours = state_.Journey.StepHours;
  switch (window_.ReadKey()) {
    case EscKey:
      state_.InputRequested = true;
      graphics::RunHook(window_.InitHook);  // the new walk's first step is due at once
      break;
    case SingleStepKey: state_.SingleStep = !state_.SingleStep; break;
    case PauseKey: state_.Paused = true; break;
    case SaveKey: SavePicture(); break;
    case FasterKey: state_.Pace = Faster(state_.Pace, stepHours, graphics::TickInterval); break;
    case SlowerKey: state_.Pace = Slower(state_.Pace, stepHours, graphics::TickInterval); break;
    default: break;
  }
  const Clock::time_point now = Clock::now();
  if (stepOfTheKey || StepDue(now)) {
    scene::WindowCanvas canvas(DrawingScreen());
    journey::JourneyStep(state_.Journey, canvas);
    RecordStep(now);
    // A walk that outgrows its plan, or strays from it, keeps its walker on the map.
    if (state_.Journey.OffTheMap)
      scene::RedrawScene(DrawingScreen(), maps_, state_.Journey, state_.Texts, state_.Scene);
  }
  ScheduleNextTick();
}

std::chrono::nanoseconds JourneyDriver::StepWait() const {
  return app::StepWait(state_.Journey.StepHours, state_.Pace, graphics::TickInterval);
}

bool JourneyDriver::StepDue(Clock::time_point now) const {
  // At the fastest pace every tick makes its step: a tick a little early must not
  // drop one.
  return !state_.LastStepDue || IsFastest(state_.Journey.StepHours, state_.Pace, graphics::TickInterval) ||
         now >= *state_.LastStepDue + StepWait();
}

void JourneyDriver::RecordStep(Clock::time_point now) {
  // The steps keep to their due times, so that ticks that come a little late do not
  // slow the pace down: the steps behind follow one per tick. A step made early (a
  // single step) or after a hold-up of more than a wait and CatchUpLimit (a pause, an
  // error box) starts the count afresh.
  const std::chrono::nanoseconds wait = StepWait();
  if (state_.LastStepDue) {
    const Clock::time_point due = *state_.LastStepDue + wait;
    if (now >= due && now - due < std::max<std::chrono::nanoseconds>(wait, CatchUpLimit)) {
      state_.LastStepDue = due;
      return;
    }
  }
  state_.LastStepDue = now;
}

void JourneyDriver::ScheduleNextTick() {
  using std::chrono::milliseconds;
  if (state_.InputRequested || window_.KeyPressed()) {
    window_.DelayNextTick(milliseconds(0));  // the set-up again, or the next key, at once
  } else if (state_.Paused || state_.SingleStep || state_.Journey.SummaryShown) {
    window_.TickOnNextKey();  // only a key has something to do
  } else {
    const Clock::time_point due = state_.LastStepDue ? *state_.LastStepDue + StepWait() : Clock::now();
    window_.DelayNextTick(std::chrono::ceil<milliseconds>(due - Clock::now()));
  }
}

void JourneyDriver::SavePicture() {
  // After the pictures already in the working folder, those of earlier runs too, so
  // that none is overwritten; and after this run's last one, even if it is gone.
  state_.PictureCounter = std::max(state_.PictureCounter, HighestSavedPicture(".", window_.ProgramName())) + 1;
  graphics::DrawingKernel& kernel = DrawingScreen().kernel;
  kernel.SaveScreenBitmap(SavedPictureName(window_.ProgramName(), state_.PictureCounter), 0, 0, kernel.GetMaxX(),
                          kernel.GetMaxY());
}

void JourneyDriver::ConfirmMissingMapFile(const std::string& message, bool fromTerminal) {
  // Nothing may start or step a walk while the user reads the message.
  window_.TickHook = graphics::DoNothing;
  window_.InitHook = graphics::DoNothing;
  graphics::DrawingKernel& kernel = DrawingScreen().kernel;
  // Left-aligned from the text cursor, whatever right-aligned text came before.
  kernel.SetTextJustify(0, 0);
  kernel.WriteLine(message);
  window_.repaint();
  if (fromTerminal) {
    std::string line;
    std::getline(std::cin, line);
  } else {
    QMessageBox::critical(&window_, window_.windowTitle(), BoxText(message));
  }
}

void JourneyDriver::EndForMissingMapFile(const std::string& message) {
  ConfirmMissingMapFile(message, isatty(STDIN_FILENO) == 1);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::exit(EXIT_FAILURE);
}

}  // namespace app
