// Child program of the window-manager tests of the input dialog: opens the drawing
// window and asks through the input dialog, proposing a text of the given number of
// characters (default 5). It reports on standard output, one line each:
//   ready <dialog's X window> <drawing window's X window> <x> <y>
//       once the dialog is active with the focus in its edit field; x, y is the
//       screen position of the OK button's centre
//   minimised
//       whenever the dialog has been minimised
//   answer <length>
//       when the dialog returns; the probe then ends with status 4.
// The ways that end the program from inside the dialog end it with status 0.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "graphics/drawing_window.h"
#include "graphics/input_dialog.h"

namespace {

constexpr int DialogReturned = 4;
constexpr int PollMs = 5;

void Report(const std::string& line) {
  std::puts(line.c_str());
  std::fflush(stdout);
}

// Reports every change of the dialog's window state that leaves it minimised.
class MinimiseReporter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange && static_cast<QWidget*>(watched)->isMinimized())
      Report("minimised");
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const std::size_t length = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 5;

  graphics::Screen screen;
  graphics::TGrundfenster window(screen);
  graphics::TEingabeDialog dialog(window);
  MinimiseReporter minimiseReporter;
  dialog.installEventFilter(&minimiseReporter);

  QTimer ready;
  QObject::connect(&ready, &QTimer::timeout, [&] {
    if (!dialog.isActiveWindow() || QApplication::focusWidget() != dialog.Edit) return;
    ready.stop();
    const QPoint ok = dialog.OKBtn->mapToGlobal(dialog.OKBtn->rect().center());
    Report("ready " + std::to_string(dialog.winId()) + " " + std::to_string(window.winId()) + " " +
           std::to_string(ok.x()) + " " + std::to_string(ok.y()));
  });
  ready.start(PollMs);

  std::string text(length, '7');
  graphics::InputString(dialog, "Zahl", text);
  Report("answer " + std::to_string(text.size()));
  return DialogReturned;
}
