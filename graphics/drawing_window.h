#pragma once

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

class QDialog;

namespace graphics {

// --- Hooks -----------------------------------------------------------------------
//
// The application plugs into the drawing window through two procedure variables.
// They are plain function pointers: the application assigns plain procedures, a
// tick costs one indirect call, and a hook may reassign either variable while it
// runs (even itself) without destroying the code that is executing.
using Procedure = void (*)();

// The procedure that does nothing; both hooks hold it until the application
// assigns its own.
void DoNothing();

// The application's set-up procedure. The framework never calls it; the
// application's TickHook calls it through this variable.
inline Procedure InitHook = DoNothing;
// Called on every timer tick of the drawing window.
inline Procedure TickHook = DoNothing;
// Set by the application when its InitHook has completed; the framework never reads it.
inline bool InitDone = false;

// Shows an I/O error that ended a tick: a critical message box over the drawing
// window with the error's (Latin-1) message.
void ShowIoErrorBox(const base::IoError& error);

// --- Module state ------------------------------------------------------------------

struct DrawingWindowState {
  KeyBuffer keys;
  // Taken from the running executable when the state is first used.
  base::ProgramPaths paths = base::DeriveProgramPaths(base::RunningExecutablePath());
  // Modal prompts open through RunModalPrompt right now (nested prompts count each).
  std::int32_t openPrompts = 0;
  // Reports an IoError that a tick let out; tests replace the message box here.
  std::function<void(const base::IoError&)> reportIoError = ShowIoErrorBox;
};

// The one instance of the drawing window module's state.
DrawingWindowState& WindowState();

// The executable's file name without folder and extension, and the full path of its
// text file (see DeriveProgramPaths). Bytes as the file system gave them.
const std::string& ProgramName();
const std::string& HelpTextFile();

// The oldest waiting key code, removed; 0 when none is waiting.
std::uint8_t ReadKey();
// Whether a key code is waiting.
bool KeyPressed();

// Whether the drawing window is the active window in the sense the application's
// set-up needs: it exists, no modal prompt is open, and the toolkit reports it as
// the active window. The prompt count covers the first ticks of a prompt, during
// which the toolkit still reports the drawing window as active; right after a
// prompt closes no window is active until the re-activation takes effect, and this
// answers false meanwhile.
bool DrawingWindowActive();

// Runs dialog modally in its own nested message loop, so that ticks keep arriving
// and re-enter TickHook while it is open, and DrawingWindowActive() is false until it
// closes. Afterwards the drawing window is activated again. Returns exec()'s result.
int RunModalPrompt(QDialog& dialog);

// Ends the program at once with exit status 0 (Ctrl+C, the dialog's cancel button):
// flushes the standard streams and calls std::exit, so that nothing behind the
// current event handler runs; exit hooks registered with std::atexit still run.
[[noreturn]] void EndProgram();

// Registers the font substitutions before the first font is made; later calls do
// nothing. The drawing window and the input dialog call it when they are created.
void EnsureFontSubstitutions();

// The window's default font, in which the kernel measures its first text cell:
// "System", 13 pixels high, fixed pitch. Whoever binds the kernel to a picture of its
// own (the calculator's pictures, tests) uses it too.
QFont WindowDefaultFont();

// --- The drawing window ------------------------------------------------------------

// The program's one full-screen window: frameless, white, crosshair cursor, caption
// ProgramName. It owns the picture that the drawing kernel draws into (screen size,
// white at first) and binds graphics::Kernel() to it when created; every damaged
// rectangle is copied to the screen on the next paint, so the window keeps what was
// drawn when it is uncovered. A 1 ms timer calls TickHook on every tick. Keys
// pressed in the window go to the KeyBuffer (see MapKey); Ctrl+C ends the program.
// Creating it shows it over the whole screen and sets Grundfenster; destroying it
// unbinds the kernel.
class TGrundfenster : public QWidget {
  Q_OBJECT

 public:
  TGrundfenster();
  ~TGrundfenster() override;

  // The picture behind the window, Format_RGB32, ScreenWidth × ScreenHeight pixels.
  const QImage& Image() const { return image_; }

  // Starts the tick timer afresh. A timer does not fire again while its own tick is
  // still running, so a modal loop opened inside a tick gets ticks only after this.
  void RestartTimer();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnTimer();

  QImage image_;
  QTimer Timer;
  QString caption_;  // ProgramName as the toolkit shows it
};

// The drawing window while it exists, else nullptr.
inline TGrundfenster* Grundfenster = nullptr;

}  // namespace graphics
