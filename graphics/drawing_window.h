#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include <QFont>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "base/io_error.h"
#include "base/program_paths.h"
#include "graphics/key_buffer.h"
#include "graphics/screen.h"

class QDialog;

namespace graphics {

// --- Hooks -----------------------------------------------------------------------
//
// The application plugs into the drawing window through two procedure variables of
// the window, InitHook and TickHook, usually bound to the application's own object.
// A hook may reassign either variable while it runs (even itself): RunHook calls a
// copy, so the procedure that is executing stays alive until it returns.
using Procedure = std::function<void()>;

// The procedure that does nothing; both hooks hold it until the application
// assigns its own.
void DoNothing();

// Calls hook through a copy of itself (see Procedure).
void RunHook(const Procedure& hook);

// Shows an I/O error that ended a tick: a critical message box over parent with the
// error's (Latin-1) message.
void ShowIoErrorBox(QWidget* parent, const base::IoError& error);

// Ends the program at once with exit status 0 (Ctrl+C, the dialog's cancel button):
// flushes the standard streams and calls std::exit, so that nothing behind the
// current event handler runs; exit hooks registered with std::atexit still run.
[[noreturn]] void EndProgram();

// The window's default font, in which the kernel measures its first text cell:
// "System", 13 pixels high, fixed pitch. Whoever binds the kernel to a picture of its
// own (the calculator's pictures, tests) uses it too.
QFont WindowDefaultFont();

// --- The drawing window ------------------------------------------------------------

// The interval of the window's timer: ticks as fast as the platform delivers them.
inline constexpr std::chrono::milliseconds TickInterval{1};

// The program's full-screen window: frameless, white, crosshair cursor, caption the
// program's name. It owns the picture that the screen's drawing kernel draws into
// (screen size, white at first) and binds the kernel to it when created; every
// damaged rectangle is copied to the screen on the next paint, so the window keeps
// what was drawn when it is uncovered. A timer calls TickHook on every tick, one
// TickInterval after the last unless the hook asks for a longer wait. Keys pressed
// in the window go to its KeyBuffer (see MapKey) and bring the next tick within
// TickInterval; Ctrl+C ends the program. Creating it shows it over the whole screen; destroying it unbinds the
// kernel. The screen must outlive the window.
class TGrundfenster : public QWidget {
  Q_OBJECT

 public:
  // paths: the program's name and title text file, by default those of the running
  // executable.
  explicit TGrundfenster(Screen& screen,
                         base::ProgramPaths paths = base::DeriveProgramPaths(base::RunningExecutablePath()));
  ~TGrundfenster() override;

  // The application's set-up procedure: the window never calls it; the
  // application's TickHook calls it through this variable.
  Procedure InitHook = DoNothing;
  // Called on every timer tick.
  Procedure TickHook = DoNothing;
  // Reports an IoError that a tick let out; by default the message box over the
  // window (ShowIoErrorBox), tests put their own here.
  std::function<void(const base::IoError&)> reportIoError;

  Screen& DrawingScreen() const { return screen_; }
  // The executable's file name without folder and extension, and the full path of its
  // text file (see DeriveProgramPaths). Bytes as the file system gave them.
  const std::string& ProgramName() const { return paths_.programName; }
  const std::string& HelpTextFile() const { return paths_.helpTextFile; }

  // The oldest waiting key code, removed; 0 when none is waiting.
  std::uint8_t ReadKey() { return keys_.ReadKey(); }
  // Whether a key code is waiting.
  bool KeyPressed() const { return keys_.KeyPressed(); }
  const KeyBuffer& Keys() const { return keys_; }

  // Whether the window is the active window in the sense the application's set-up
  // needs: no modal prompt is open, and the toolkit reports it as the active window.
  // The prompt count covers the first ticks of a prompt, during which the toolkit
  // still reports the drawing window as active; right after a prompt closes no
  // window is active until the re-activation takes effect, and this answers false
  // meanwhile.
  bool DrawingWindowActive() const;

  // Runs dialog modally in its own nested message loop, so that ticks keep arriving
  // and re-enter TickHook while it is open, and DrawingWindowActive() is false until
  // it closes. Afterwards the window is activated again. Returns exec()'s result.
  int RunModalPrompt(QDialog& dialog);

  // The picture behind the window, Format_RGB32, ScreenWidth × ScreenHeight pixels.
  const QImage& Image() const { return image_; }

  // Starts the tick timer afresh at TickInterval. A timer does not fire again while
  // its own tick is still running, so a modal loop opened inside a tick gets ticks
  // only after this.
  void RestartTimer();

  // The next tick comes wait from now (a shorter wait than TickInterval counts as
  // TickInterval), or earlier when a key is pressed. Asked for during a tick, it holds
  // for the next tick only: after a tick whose hook asks for nothing the ticks come
  // every TickInterval again.
  void DelayNextTick(std::chrono::milliseconds wait);
  // No tick until a key is pressed in the window (or the timer is started again);
  // asked for during a tick, it too holds for the next tick only.
  void TickOnNextKey();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnTimer();
  // Ticks every TickInterval from now on, unless they do already.
  void TickEveryInterval();

  Screen& screen_;
  base::ProgramPaths paths_;
  KeyBuffer keys_;
  // Modal prompts open through RunModalPrompt right now (nested prompts count each).
  std::int32_t openPrompts_ = 0;
  QImage image_;
  QTimer Timer;
  // The hook of the tick that is running asked for the next tick (DelayNextTick or
  // TickOnNextKey).
  bool nextTickAsked_ = false;
  QString caption_;  // ProgramName as the toolkit shows it
};

}  // namespace graphics
