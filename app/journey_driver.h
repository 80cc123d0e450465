#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/pace.h"
#include "graphics/drawing_window.h"
#include "graphics/input_dialog.h"
#include "journey/journey_state.h"
#include "journey/parameter_texts.h"
#include "scene/scene.h"

namespace app {

// What the journey driver keeps for the whole program run.
struct JourneyDriverState {
  bool DefaultsSet = false;         // SetJourneyDefaults has run
  bool InitDone = false;            // StartJourney has completed once
  bool InputRequested = false;      // Esc was pressed; cleared once StartJourney has finished
  bool Paused = false;              // "p" was pressed; the next key only resumes
  bool SingleStep = false;          // toggled by "e"; every new walk starts without it
  std::int32_t PictureCounter = 0;  // number of the last picture saved with "s"; never reset
  long double Pace = DefaultPace;   // walked hours per second, changed by "+" and "-"; never reset
  scene::SceneOptions Scene;        // the maps chosen on the command line, for every walk
  // When the walk's last step fell due; none before the first step of a walk, which
  // is due at once.
  std::optional<std::chrono::steady_clock::time_point> LastStepDue;
  journey::JourneyState Journey;  // the walk
  journey::ParameterTexts Texts;  // the answers as typed, proposed again by the next walk
};

// The file name of the counter-th picture saved with "s": programName, the counter
// in two digits, ".bmp" ("sonnenpfad01.bmp", "sonnenpfad10.bmp"). From 100 on the
// counter is written in as many digits as it has ("sonnenpfad100.bmp"), so that
// later pictures never overwrite earlier ones.
std::string SavedPictureName(std::string_view programName, std::int32_t counter);

// The highest counter of the pictures in folder that carry the name SavedPictureName
// gives it (up to 999999999); 0 when there is none or the folder cannot be read.
std::int32_t HighestSavedPicture(const std::filesystem::path& folder, std::string_view programName);

// The application: walks on the drawing window, one after the other, with the
// prompts of the input dialog, each walk shown at pace (walked hours per second, see
// pace.h) on the maps sceneOptions choose. Creating it registers it with the window
// (the start font on a cleared screen, InitHook and TickHook bound to StartJourney
// and JourneyTick) and gives its map files the window's handler for a missing map
// file; destroying it sets both hooks back to DoNothing. Window and dialog must
// outlive it.
class JourneyDriver {
 public:
  JourneyDriver(graphics::TGrundfenster& window, graphics::TEingabeDialog& dialog, long double pace = DefaultPace,
                const scene::SceneOptions& sceneOptions = {});
  ~JourneyDriver();
  JourneyDriver(const JourneyDriver&) = delete;
  JourneyDriver& operator=(const JourneyDriver&) = delete;

  // The InitHook: once the drawing window is the active window (DrawingWindowActive),
  // the title page, the prompts of a walk and its start screen; then InitDone. While
  // a prompt is open the window is not active, so ticks that arrive meanwhile and call
  // this again return at once and change nothing.
  void StartJourney();

  // The TickHook: starts a walk while none is set up or after Esc, handles at most
  // one key and makes the walk's step once it is due (see the .cpp for the order of
  // the tests); then asks the window for the tick on which the next step falls due.
  void JourneyTick();

  // The first half of the window's handler for a missing map file: stops the hooks,
  // writes message (Latin-1, as the map module gives it) as one line on the drawing
  // window and shows it, then waits for the user: for one line of the standard input
  // when fromTerminal, else for an error box with the same text to be closed.
  void ConfirmMissingMapFile(const std::string& message, bool fromTerminal);

  // The window's handler for a missing map file: ConfirmMissingMapFile, asking the
  // terminal when the standard input is one, then the end of the program with exit
  // status 1 — the map cannot be drawn, and a script that started the program learns
  // that it failed.
  [[noreturn]] void EndForMissingMapFile(const std::string& message);

  const JourneyDriverState& State() const { return state_; }
  scene::SceneMaps& Maps() { return maps_; }

 private:
  graphics::Screen& DrawingScreen() const { return window_.DrawingScreen(); }
  void SavePicture();
  // The wait of the walk's step at the pace.
  std::chrono::nanoseconds StepWait() const;
  // Whether the walk's next step is due at now.
  bool StepDue(std::chrono::steady_clock::time_point now) const;
  // Notes the step made at now.
  void RecordStep(std::chrono::steady_clock::time_point now);
  // Asks the window for the next tick: at once for a pending key, the next step's
  // due time while walking, a key's otherwise.
  void ScheduleNextTick();

  graphics::TGrundfenster& window_;
  graphics::TEingabeDialog& dialog_;
  JourneyDriverState state_;
  scene::SceneMaps maps_;
};

}  // namespace app
