// Sonnenpfad: where does a walker end up who sets off at sunrise and always walks
// towards the sun until sunset? The full-screen program; the journey driver does
// the work on the drawing window's ticks.

#include <csignal>

#include <QApplication>

#include "app/journey_driver.h"
#include "graphics/drawing_window.h"
#include "graphics/input_dialog.h"
#include "graphics/screen.h"

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // beyond a file size limit a write fails with EFBIG: the error box
  QApplication application(argc, argv);
  graphics::Screen screen;
  graphics::TGrundfenster grundfenster(screen);
  graphics::TEingabeDialog eingabeDialog(grundfenster);
  app::JourneyDriver driver(grundfenster, eingabeDialog);
  return application.exec();
}
