#include "graphics/drawing_window.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <QDialog>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "graphics/kernel.h"

namespace graphics {

namespace {

constexpr int TickIntervalMs = 1;      // ms; as fast as the platform delivers ticks
constexpr int DefaultFontHeight = 13;  // pixels

QString ProgramCaption() { return QFile::decodeName(QByteArray::fromStdString(ProgramName())); }

}  // namespace

void DoNothing() {}

void ShowIoErrorBox(const base::IoError& error) {
  QMessageBox::critical(Grundfenster, ProgramCaption(), QString::fromLatin1(error.what()));
}

DrawingWindowState& WindowState() {
  static DrawingWindowState state;
  return state;
}

const std::string& ProgramName() { return WindowState().paths.programName; }
const std::string& HelpTextFile() { return WindowState().paths.helpTextFile; }

std::uint8_t ReadKey() { return WindowState().keys.ReadKey(); }
bool KeyPressed() { return WindowState().keys.KeyPressed(); }

bool DrawingWindowActive() {
  return WindowState().openPrompts == 0 && Grundfenster != nullptr && Grundfenster->isActiveWindow();
}

int RunModalPrompt(QDialog& dialog) {
  DrawingWindowState& state = WindowState();
  ++state.openPrompts;
  if (Grundfenster != nullptr) Grundfenster->RestartTimer();
  const int result = dialog.exec();
  --state.openPrompts;
  // Without a window manager nothing takes the activation back once the prompt
  // has gone; the drawing window asks for it (granted a few milliseconds later).
  if (state.openPrompts == 0 && Grundfenster != nullptr) Grundfenster->activateWindow();
  return result;
}

void EndProgram() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::exit(0);
}

QFont WindowDefaultFont() {
  QFont font(QStringLiteral("System"));
  font.setPixelSize(DefaultFontHeight);
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

void EnsureFontSubstitutions() {
  static const bool registered = (RegisterFontSubstitutions(), true);
  (void)registered;
}

TGrundfenster::TGrundfenster() {
  EnsureFontSubstitutions();
  Grundfenster = this;

  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent covers every damaged pixel
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setCursor(Qt::CrossCursor);
  setFocusPolicy(Qt::StrongFocus);

  const QRect screenRect = QGuiApplication::primaryScreen()->geometry();
  image_ = QImage(screenRect.size(), QImage::Format_RGB32);
  image_.fill(Qt::white);

  const QFont defaultFont = WindowDefaultFont();
  setFont(defaultFont);
  Kernel().Bind(&image_, screenRect.width(), screenRect.height(), defaultFont);
  Kernel().SetDamageCallback([this](const QRect& damaged) { update(damaged); });

  caption_ = ProgramCaption();
  setWindowTitle(caption_);

  Timer.setTimerType(Qt::PreciseTimer);
  Timer.setInterval(TickIntervalMs);
  connect(&Timer, &QTimer::timeout, this, &TGrundfenster::OnTimer);
  Timer.start();

  // Without a window manager the full-screen request is not honoured; the explicit
  // geometry covers the screen all the same.
  setGeometry(screenRect);
  showFullScreen();
  activateWindow();
}

TGrundfenster::~TGrundfenster() {
  Timer.stop();
  // The picture goes with the window: the kernel draws nothing until it is bound anew.
  Kernel().SetDamageCallback([](const QRect&) {});
  Kernel().Bind(nullptr, 0, 0, font());
  if (Grundfenster == this) Grundfenster = nullptr;
}

void TGrundfenster::RestartTimer() { Timer.start(); }

void TGrundfenster::OnTimer() {
  if (windowTitle() != caption_) setWindowTitle(caption_);
  try {
    TickHook();
  } catch (const base::IoError& error) {
    // The operation in progress is abandoned; the next tick goes on as usual.
    WindowState().reportIoError(error);
  }
}

void TGrundfenster::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  for (const QRect& damaged : event->region()) painter.drawImage(damaged, image_, damaged);
}

void TGrundfenster::keyPressEvent(QKeyEvent* event) {
  const MappedKey mapped = MapKey(event->key(), event->modifiers(), event->text());
  if (mapped.endProgram) EndProgram();
  for (const char code : mapped.codes) WindowState().keys.Append(static_cast<std::uint8_t>(code));
  event->accept();
}

}  // namespace graphics
