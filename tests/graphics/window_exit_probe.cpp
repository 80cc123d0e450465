// Child program of the window tests: opens the drawing window and the input dialog,
// then does one thing that must end the program at once with exit status 0. Any
// status other than 0 means the program went on after it.
//   window_exit_probe ctrl-c       Ctrl+C pressed in the drawing window
//   window_exit_probe dialog-esc   Esc pressed in the input dialog
//   window_exit_probe dialog-abort the dialog's cancel button clicked

#include <cstdio>
#include <cstring>
#include <string>

#include <QApplication>
#include <QByteArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "graphics/drawing_window.h"
#include "graphics/input_dialog.h"

namespace {

constexpr int WentOnAfterCtrlC = 3;
constexpr int DialogReturned = 4;
constexpr int UnknownMode = 5;

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  QApplication application(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";

  graphics::Screen screen;
  graphics::TGrundfenster window(screen);
  graphics::TEingabeDialog dialog(window);

  if (mode == "ctrl-c") {
    QTimer::singleShot(10, [&] {
      QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
      std::puts("still running after Ctrl+C");
      QCoreApplication::exit(WentOnAfterCtrlC);
    });
    application.exec();
    return WentOnAfterCtrlC;
  }

  if (mode == "dialog-esc" || mode == "dialog-abort") {
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      if (!dialog.isActiveWindow() || QApplication::focusWidget() != dialog.Edit) return;
      answer.stop();
      if (mode == "dialog-esc")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      else
        QTest::mouseClick(dialog.EscBtn, Qt::LeftButton);
    });
    answer.start(5);
    std::string text = "51.45";
    graphics::InputString(dialog, "geogr. Breite", text);
    std::printf("dialog returned \"%s\"\n", text.c_str());
    return DialogReturned;
  }

  std::fprintf(stderr, "unknown mode \"%s\"\n", mode.c_str());
  return UnknownMode;
}
