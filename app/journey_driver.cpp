#include "app/journey_driver.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QMessageBox>
#include <QString>

#include "app/journey_parameters.h"
#include "app/scene.h"
#include "app/window_canvas.h"
#include "base/colors.h"
#include "graphics/drawing_window.h"
#include "graphics/kernel.h"
#include "graphics/title_page.h"
#include "journey/walk.h"
#include "mapfiles/map_files.h"

namespace app {

namespace {

constexpr char VersionText[] = "5. Oktober 2016";

// Key codes of the commands; letters count in lower case only.
constexpr std::uint8_t EscKey = 27;
constexpr std::uint8_t SingleStepKey = 'e';
constexpr std::uint8_t PauseKey = 'p';
constexpr std::uint8_t SaveKey = 's';

void SavePicture(JourneyDriverState& driver) {
  ++driver.PictureCounter;
  graphics::DrawingKernel& kernel = graphics::Kernel();
  kernel.SaveScreenBitmap(SavedPictureName(graphics::ProgramName(), driver.PictureCounter), 0, 0, kernel.GetMaxX(),
                          kernel.GetMaxY());
}

// The error box text: the message without its control characters (the bell), which
// a label would show as boxes.
QString BoxText(const std::string& message) {
  std::string shown;
  for (const char c : message)
    if (static_cast<unsigned char>(c) >= 0x20) shown.push_back(c);
  return QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace

JourneyDriverState& DriverState() {
  static JourneyDriverState state;
  return state;
}

std::string SavedPictureName(std::string_view programName, std::int32_t counter) {
  std::string name(programName);
  if (counter >= 0 && counter < 10) name.push_back('0');
  name += std::to_string(counter);
  return name + ".bmp";
}

void StartJourney() {
  if (!graphics::DrawingWindowActive()) return;
  JourneyDriverState& driver = DriverState();
  if (!driver.DefaultsSet) SetJourneyDefaults(driver.DefaultsSet, driver.Texts, driver.Journey);
  graphics::DrawingKernel& kernel = graphics::Kernel();
  kernel.ClearScreen();
  graphics::ShowTitlePage(kernel, graphics::HelpTextFile(), "Courier", VersionText, base::ColorBlack);
  AskJourneyParameters(driver.Texts, driver.Journey);
  driver.SingleStep = false;
  driver.InputRequested = false;
  driver.Paused = false;
  graphics::InitDone = true;
  // A damaged map file raises its error only once the start screen is complete, so
  // the walk is ready either way: the first walk too goes on after the error box.
  SceneSetup(driver.Journey, driver.Texts);
}

// The order of the first two tests is what keeps a tick that arrives while a prompt
// is open from prompting twice or stepping: StartJourney returns at once then, and
// InitDone (first walk) or InputRequested (after Esc) is still unfinished.
void JourneyTick() {
  JourneyDriverState& driver = DriverState();
  if (!graphics::InitDone || driver.InputRequested) graphics::InitHook();
  if (driver.InputRequested) return;
  if (!graphics::InitDone) return;
  if (graphics::KeyPressed() && driver.Paused) {
    driver.Paused = false;
    graphics::ReadKey();  // the key that ends a pause means nothing else
  }
  if (driver.Paused) return;
  if (driver.SingleStep && !graphics::KeyPressed()) return;
  switch (graphics::ReadKey()) {
    case EscKey:
      driver.InputRequested = true;
      graphics::InitHook();
      break;
    case SingleStepKey: driver.SingleStep = !driver.SingleStep; break;
    case PauseKey: driver.Paused = true; break;
    case SaveKey: SavePicture(driver); break;
    default: break;
  }
  // After every command, Esc and "p" too: the first step of the new walk, the last
  // one before the pause.
  WindowCanvas canvas;
  journey::JourneyStep(driver.Journey, canvas);
}

void ConnectJourneyDriver() {
  graphics::Kernel().InitScreen("Times Roman", 10, 0);
  graphics::InitHook = StartJourney;
  graphics::TickHook = JourneyTick;
  mapfiles::MapFileState().missingMapFile = EndForMissingMapFile;
}

void ConfirmMissingMapFile(const std::string& message, bool fromTerminal) {
  // Nothing may start or step a walk while the user reads the message.
  graphics::TickHook = graphics::DoNothing;
  graphics::InitHook = graphics::DoNothing;
  // Left-aligned from the text cursor, whatever right-aligned text came before.
  graphics::Kernel().SetTextJustify(0, 0);
  graphics::Kernel().WriteLine(message);
  if (graphics::Grundfenster != nullptr) graphics::Grundfenster->repaint();
  if (fromTerminal) {
    std::string line;
    std::getline(std::cin, line);
  } else {
    const QString caption = QFile::decodeName(QByteArray::fromStdString(graphics::ProgramName()));
    QMessageBox::critical(graphics::Grundfenster, caption, BoxText(message));
  }
}

void EndForMissingMapFile(const std::string& message) {
  ConfirmMissingMapFile(message, isatty(STDIN_FILENO) == 1);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::exit(EXIT_FAILURE);
}

}  // namespace app
