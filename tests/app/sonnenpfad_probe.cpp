// Child program of the tests of how the program ends: the program as its main()
// builds it, with a scripted user. Run it in a working folder with map data.
//   sonnenpfad_probe cancel       clicks the cancel button of the first prompt
//   sonnenpfad_probe dialog-esc   presses Esc in the first prompt
//   sonnenpfad_probe ctrl-c       answers every prompt, then presses Ctrl+C while walking
//   sonnenpfad_probe answer       answers every prompt and closes any error box, printing
//                                 "box:[text]"
//   sonnenpfad_probe answer-then-read-line
//                                 answers every prompt and prints "answered"
// The program's own ending is its exit status; a probe that goes on after the key or
// click returns one of the codes below.

#include <cstdio>
#include <string>

#include <QApplication>
#include <QByteArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/journey_driver.h"
#include "graphics/drawing_window.h"
#include "graphics/input_dialog.h"

namespace {

constexpr int WentOn = 3;     // something ran after the key or click that ends the program
constexpr int LoopEnded = 4;  // the message loop returned
constexpr int TimedOut = 5;   // nothing ended the program
constexpr int UnknownMode = 6;
constexpr int PatienceMs = 20000;  // ms

void Say(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  QApplication application(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "cancel" && mode != "dialog-esc" && mode != "ctrl-c" && mode != "answer" &&
      mode != "answer-then-read-line") {
    std::fprintf(stderr, "unknown mode \"%s\"\n", mode.c_str());
    return UnknownMode;
  }

  graphics::Screen screen;
  graphics::TGrundfenster grundfenster(screen);
  graphics::TEingabeDialog eingabeDialog(grundfenster);
  // On the world map, whose files the cases take away.
  app::JourneyDriver driver(grundfenster, eingabeDialog, app::DefaultPace,
                            {.plainWorldMap = true, .installedDataFolder = ""});

  int answered = 0;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      Say("box:[" + box->text().toStdString() + "]");
      box->accept();
      return;
    }
    if (modal == &eingabeDialog && eingabeDialog.isVisible() && QApplication::focusWidget() == eingabeDialog.Edit) {
      if (mode == "cancel" || mode == "dialog-esc") {
        if (mode == "cancel")
          QTest::mouseClick(eingabeDialog.EscBtn, Qt::LeftButton);
        else
          QTest::keyClick(eingabeDialog.Edit, Qt::Key_Escape);
        Say("the dialog went on");
        QCoreApplication::exit(WentOn);
        return;
      }
      if (mode == "ctrl-c" && answered == 6) eingabeDialog.Edit->setText(QStringLiteral("0.01"));  // a long walk
      QTest::keyClick(eingabeDialog.Edit, Qt::Key_Return);
      if (++answered == 8 && mode == "answer-then-read-line") Say("answered");
      return;
    }
    if (mode == "ctrl-c" && driver.State().InitDone && driver.State().Journey.StepCount > 0) {
      Say("walking");
      QTest::keyClick(&grundfenster, Qt::Key_C, Qt::ControlModifier);
      Say("still running after Ctrl+C");
      QCoreApplication::exit(WentOn);
    }
  });
  user.start(5);
  QTimer::singleShot(PatienceMs, [] {
    Say("timed out");
    QCoreApplication::exit(TimedOut);
  });

  const int status = application.exec();
  return status == 0 ? LoopEnded : status;
}
