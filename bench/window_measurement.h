#pragma once

// What the measuring programs that run the real drawing window share: the platform
// choice, the length of a measurement from the command line, and a timed run of the
// message loop.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace measurement {

// Without a display the measurement runs on Qt's offscreen platform; call it before
// the application object is made. A platform chosen in the environment is kept.
inline void UseOffscreenWithoutDisplay() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
}

// Seconds per measurement: the first argument, at least 1; 2 without one.
inline int SecondsArgument(int argc, char** argv) { return argc > 1 ? std::max(1, std::atoi(argv[1])) : 2; }

inline void PrintPlatform(const QWidget& window) {
  std::printf("platform %s, screen %dx%d\n", qPrintable(QGuiApplication::platformName()), window.width(),
              window.height());
}

// Runs the message loop for the given time; returns the seconds it ran.
inline double RunEventsFor(int milliseconds) {
  QEventLoop loop;
  QElapsedTimer clock;
  QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  clock.start();
  loop.exec();
  return static_cast<double>(clock.nsecsElapsed()) * 1e-9;
}

}  // namespace measurement
