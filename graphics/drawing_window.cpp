#include "graphics/drawing_window.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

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

constexpr int DefaultFontHeight = 13;  // pixels

QString ProgramCaption(const std::string& programName) {
  return QFile::decodeName(QByteArray::fromStdString(programName));
}

}  // namespace

void DoNothing() {}

void RunHook(const Procedure& hook) {
  const Procedure running = hook;
  running();
}

void ShowIoErrorBox(QWidget* parent, const base::IoError& error) {
  QMessageBox::critical(parent, parent != nullptr ? parent->windowTitle() : QString(),
                        QString::fromLatin1(error.what()));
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

TGrundfenster::TGrundfenster(Screen& screen, base::ProgramPaths paths)
    : reportIoError([this](const base::IoError& error) { ShowIoErrorBox(this, error); }),
      screen_(screen),
      paths_(std::move(paths)) {
  RegisterFontSubstitutions();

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
  screen_.kernel.Bind(&image_, screenRect.width(), screenRect.height(), defaultFont);
  screen_.kernel.SetDamageCallback([this](const QRect& damaged) { update(damaged); });

  caption_ = ProgramCaption(paths_.programName);
  setWindowTitle(caption_);

  Timer.setTimerType(Qt::PreciseTimer);
  Timer.setInterval(TickInterval);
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
  screen_.kernel.SetDamageCallback([](const QRect&) {});
  screen_.kernel.Bind(nullptr, 0, 0, font());
}

bool TGrundfenster::DrawingWindowActive() const { return openPrompts_ == 0 && isActiveWindow(); }

int TGrundfenster::RunModalPrompt(QDialog& dialog) {
  ++openPrompts_;
  RestartTimer();
  const int result = dialog.exec();
  --openPrompts_;
  // Without a window manager nothing takes the activation back once the prompt
  // has gone; the drawing window asks for it (granted a few milliseconds later).
  if (openPrompts_ == 0) activateWindow();
  return result;
}

void TGrundfenster::RestartTimer() { Timer.start(TickInterval); }

void TGrundfenster::DelayNextTick(std::chrono::milliseconds wait) {
  nextTickAsked_ = true;
  if (wait <= TickInterval) {
    TickEveryInterval();
  } else {
    Timer.start(wait);  // counted from now, not from the last tick
  }
}

void TGrundfenster::TickOnNextKey() {
  nextTickAsked_ = true;
  Timer.stop();
}

void TGrundfenster::TickEveryInterval() {
  // A timer already at the interval keeps its rhythm: restarting it would stretch the tick.
  if (!Timer.isActive() || Timer.intervalAsDuration() != TickInterval) Timer.start(TickInterval);
}

void TGrundfenster::OnTimer() {
  if (windowTitle() != caption_) setWindowTitle(caption_);
  nextTickAsked_ = false;
  try {
    RunHook(TickHook);
  } catch (const base::IoError& error) {
    // The operation in progress is abandoned; the next tick goes on as usual.
    reportIoError(error);
  }
  // Back to the interval only after the hook: a timer restarted before it would tick
  // into a modal loop that the hook opens, such as the error box above.
  if (!nextTickAsked_) TickEveryInterval();
}

void TGrundfenster::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  for (const QRect& damaged : event->region()) painter.drawImage(damaged, image_, damaged);
}

void TGrundfenster::keyPressEvent(QKeyEvent* event) {
  const MappedKey mapped = MapKey(event->key(), event->modifiers(), event->text());
  if (mapped.endProgram) EndProgram();
  for (const char code : mapped.codes) keys_.Append(static_cast<std::uint8_t>(code));
  // The key is handled on the next tick, however long the wait asked for.
  if (!mapped.codes.empty()) TickEveryInterval();
  event->accept();
}

}  // namespace graphics
