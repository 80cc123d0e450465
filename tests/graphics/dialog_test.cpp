/*
 * Checks the arithmetic of LayOutInputDialog on plain numbers, then opens the real dialog through
 * InputString and InputChar and answers it with synthetic keys. Those two calls return only once
 * the dialog is closed, so whatever acts on the open dialog is a timer started beforehand, either
 * a User or a poll local to the test. The timer records what it sees and then closes the dialog;
 * the test body judges the records after the call has returned. The dialog keeps its edit field's
 * width between calls, so tests that depend on a first call need a fresh dialog.
 */
#include "graphics/input_dialog.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "graphics/drawing_window.h"

namespace graphics {
namespace {

constexpr int PatienceMs = 5000;  // ms; generous bound for waits that normally end within a few ticks

// The expected widths in the table fit these rules: the edit field takes 15 pixels a character, at
// least 150 and at most the screen less 70. The dialog takes the largest of 344, prompt + 70,
// current edit width + 70 and new edit width + 140, cut to the screen but not below 344. With 20
// characters that is 300 + 140 = 440; with 10 characters after an edit width of 300 it is 300 + 70
// = 370.
struct LayoutCase {
  const char* name;
  std::int32_t promptWidth;
  std::size_t proposalLength;
  std::int32_t currentEditWidth;
  std::int32_t screenWidth;
  InputDialogLayout expected;  // dialog width, label left/width, edit left/width, OK left, Esc left
};

TEST(InputDialogLayout, SizesTheDialogForPromptAndProposal) {
  // Label and edit field are centred with truncation: in 351 pixels the 150-pixel field starts at
  // 201 / 2 = 100. The buttons, 81 and 89 wide, leave three equal gaps: 440 - 170 = 270 gives gaps
  // of 90, so OK starts at 90 and Esc at 90 + 81 + 90 = 261. The pair 1370 and 1369 brackets the
  // point where the screen begins to limit the dialog.
  const LayoutCase cases[] = {
      {"short prompt, 3 characters, first call", 90, 3, 121, 1280, {344, 127, 90, 97, 150, 58, 197}},
      {"20 characters, first call", 90, 20, 121, 1280, {440, 175, 90, 70, 300, 90, 261}},
      {"prompt 400 pixels wide", 400, 1, 121, 1280, {470, 35, 400, 160, 150, 100, 281}},
      {"10 characters after a 20-character call", 90, 10, 300, 1280, {370, 140, 90, 110, 150, 66, 213}},
      {"10 characters, first call", 90, 10, 121, 1280, {344, 127, 90, 97, 150, 58, 197}},
      {"empty proposal", 90, 0, 121, 1280, {344, 127, 90, 97, 150, 58, 197}},
      {"odd widths truncate", 281, 2, 121, 1280, {351, 35, 281, 100, 150, 60, 201}},
      {"82 characters, exactly as wide as the screen", 90, 82, 121, 1370, {1370, 640, 90, 70, 1230, 400, 881}},
      {"82 characters, one pixel wider than the screen", 90, 82, 121, 1369, {1369, 639, 90, 69, 1230, 399, 879}},
      {"3000 characters, 1280-pixel screen", 90, 3000, 121, 1280, {1280, 595, 90, 35, 1210, 370, 821}},
      {"3000 characters, 800-pixel screen", 90, 3000, 121, 800, {800, 355, 90, 35, 730, 210, 501}},
      {"prompt wider than the screen", 900, 1, 121, 800, {800, 35, 730, 325, 150, 210, 501}},
      {"screen narrower than the smallest dialog", 90, 3, 121, 300, {344, 127, 90, 97, 150, 58, 197}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const InputDialogLayout got = LayOutInputDialog(c.promptWidth, c.proposalLength, c.currentEditWidth, c.screenWidth);
    EXPECT_EQ(got.dialogWidth, c.expected.dialogWidth);
    EXPECT_EQ(got.labelLeft, c.expected.labelLeft);
    EXPECT_EQ(got.labelWidth, c.expected.labelWidth);
    EXPECT_EQ(got.editLeft, c.expected.editLeft);
    EXPECT_EQ(got.editWidth, c.expected.editWidth);
    EXPECT_EQ(got.okLeft, c.expected.okLeft);
    EXPECT_EQ(got.escLeft, c.expected.escLeft);
  }
}

// What the dialog looked like while it was open.
struct Seen {
  QRect frame;   // screen pixels, frame included
  QRect client;  // screen pixels
  // Relative to the dialog's client area, unlike the two rectangles above.
  QRect label, edit, ok, esc;
  QString labelText, editText, selectedText, caption;
  bool focusInEdit = false;
};

Seen Look(const TEingabeDialog& dialog) {
  Seen seen;
  seen.frame = dialog.frameGeometry();
  seen.client = dialog.geometry();
  seen.label = dialog.Label1->geometry();
  seen.edit = dialog.Edit->geometry();
  seen.ok = dialog.OKBtn->geometry();
  seen.esc = dialog.EscBtn->geometry();
  seen.labelText = dialog.Label1->text();
  seen.editText = dialog.Edit->text();
  seen.selectedText = dialog.Edit->selectedText();
  seen.caption = dialog.windowTitle();
  seen.focusInEdit = QApplication::focusWidget() == dialog.Edit;
  return seen;
}

// Types into whatever window has the keyboard focus, as a user would.
// "\b" stands for the Backspace key.
void Type(const QString& characters) {
  for (const QChar c : characters) {
    // A line edit inserts the text carried by the event, so printable characters need no key code.
    // Backspace is recognised by its code and does.
    const Qt::Key key = c == QLatin1Char('\b') ? Qt::Key_Backspace : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), key, QString(c), Qt::NoModifier);
  }
}

void PressEnter() {
  QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), Qt::Key_Return, QStringLiteral("\r"),
                      Qt::NoModifier);
}

// A user who waits until the input dialog is open and active with the focus in the
// edit field (and until ready() holds), looks at it, types and presses Enter. If that
// never happens the dialog is closed after PatienceMs so that the test can end.
class User {
 public:
  explicit User(
      QString typed, std::function<bool()> ready = [] { return true; })
      : typed_(std::move(typed)), ready_(std::move(ready)) {
    // The timer is started before the dialog exists and fires inside the dialog's own event loop.
    // It is a member, so no tick can reach a User that has been destroyed.
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start(2);
    clock_.start();
  }

  Seen seen;
  bool answered = false;
  bool gaveUp = false;
  bool keysReachedTheKeyBuffer = false;

 private:
  void Poll() {
    auto* dialog = qobject_cast<TEingabeDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    // Without this way out a dialog that never gets the focus would block InputString for good.
    // Accepting it lets the call return with answered still false, which the tests then report.
    if (clock_.elapsed() > PatienceMs) {
      poll_.stop();
      gaveUp = true;
      dialog->accept();
      return;
    }
    if (!dialog->isActiveWindow() || QApplication::focusWidget() != dialog->Edit || !ready_()) return;
    // Stopped before any key is sent, so that a tick arriving meanwhile cannot type the answer
    // twice.
    poll_.stop();
    seen = Look(*dialog);
    Type(typed_);
    // Read while the dialog is still open. Everything is recorded before Enter, which ends the
    // prompt.
    keysReachedTheKeyBuffer = dialog->Window().KeyPressed();
    answered = true;
    PressEnter();
  }

  QString typed_;
  std::function<bool()> ready_;
  QTimer poll_;
  QElapsedTimer clock_;
};

class InputDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<TGrundfenster>(screen);
    // The dialog is centred by this window's size and some tests need it active, so it must be on
    // the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    dialog = std::make_unique<TEingabeDialog>(*window);
  }
  void TearDown() override {
    // The window is the dialog's Qt parent and would delete it too; resetting the dialog first
    // avoids a double deletion.
    dialog.reset();
    window.reset();
  }

  Screen screen;
  std::unique_ptr<TGrundfenster> window;
  std::unique_ptr<TEingabeDialog> dialog;
};

// Looks at the dialog before any prompt has resized it. The edit width of 121 found here is the
// current edit width that the layout table uses for its first calls.
TEST_F(InputDialog, FormAsCreated) {
  EXPECT_EQ(dialog->parentWidget(), window.get());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Eingabe"));
  EXPECT_EQ(dialog->size(), QSize(336, 167));
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "fixed size";
  const Qt::WindowFlags flags = dialog->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << "the window manager's close acts as Abbruch";
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(Qt::white));

  EXPECT_EQ(dialog->font().pixelSize(), 11);
  EXPECT_TRUE(dialog->font().bold());
  // QFont reports the family asked for, not the font substituted for it, so this holds on systems
  // without that font.
  EXPECT_EQ(dialog->font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(dialog->Label1->font().pixelSize(), 15);
  EXPECT_TRUE(dialog->Label1->font().bold());
  EXPECT_TRUE(dialog->Label1->alignment().testFlag(Qt::AlignHCenter));

  EXPECT_EQ(dialog->Label1->geometry(), QRect(0, 24, 104, 16));
  EXPECT_EQ(dialog->Label1->text(), QStringLiteral("String-Eingabe"));
  EXPECT_EQ(dialog->Edit->geometry(), QRect(108, 65, 121, 21));
  EXPECT_EQ(dialog->Edit->text(), QStringLiteral("Eingabestring"));
  EXPECT_EQ(dialog->OKBtn->geometry(), QRect(56, 108, 81, 29));
  EXPECT_EQ(dialog->OKBtn->text(), QStringLiteral("OK"));
  EXPECT_TRUE(dialog->OKBtn->isDefault());
  EXPECT_TRUE(dialog->OKBtn->toolTip().isEmpty());
  EXPECT_EQ(dialog->EscBtn->geometry(), QRect(208, 108, 89, 29));
  EXPECT_EQ(dialog->EscBtn->text(), QStringLiteral("Abbruch"));
  EXPECT_EQ(dialog->EscBtn->toolTip(), QStringLiteral("Abbruch des Programmes"));
  EXPECT_TRUE(dialog->Edit->toolTip().isEmpty());

  EXPECT_EQ(dialog->Edit->nextInFocusChain(), dialog->OKBtn);
  EXPECT_EQ(dialog->OKBtn->nextInFocusChain(), dialog->EscBtn);
}

// Whether some opaque pixel of the picture is clearly of the colour that wins.
bool HasPixel(const QImage& picture, const std::function<bool(QColor)>& wanted) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c.alpha() > 200 && wanted(c)) return true;
    }
  return false;
}

TEST_F(InputDialog, ButtonPicturesAreGreenAndRedWithGreyedCopies) {
  const QSize size = dialog->OKBtn->iconSize();
  // The margin of 80 admits shaded greens and reds but no near-greys. The test for colour is
  // strict instead: one opaque pixel with unequal channels is enough to fail a disabled picture.
  const auto green = [](QColor c) { return c.green() > c.red() + 80 && c.green() > c.blue() + 80; };
  const auto red = [](QColor c) { return c.red() > c.green() + 80 && c.red() > c.blue() + 80; };
  const auto coloured = [](QColor c) { return c.red() != c.green() || c.green() != c.blue(); };
  const QImage ok = dialog->OKBtn->icon().pixmap(size).toImage();
  const QImage esc = dialog->EscBtn->icon().pixmap(size).toImage();
  EXPECT_TRUE(HasPixel(ok, green));
  EXPECT_FALSE(HasPixel(ok, red));
  EXPECT_TRUE(HasPixel(esc, red));
  EXPECT_TRUE(HasPixel(esc, [](QColor c) { return c.lightness() < 40; })) << "the black exclamation mark";
  EXPECT_FALSE(HasPixel(dialog->OKBtn->icon().pixmap(size, QIcon::Disabled).toImage(), coloured));
  EXPECT_FALSE(HasPixel(dialog->EscBtn->icon().pixmap(size, QIcon::Disabled).toImage(), coloured));
}

struct SizingCase {
  const char* name;
  const char* proposal;
  int width, editLeft, editWidth, okLeft, escLeft;
};

TEST_F(InputDialog, FirstCallSizesAndCentresTheDialog) {
  const SizingCase cases[] = {
      {"3-character proposal", "abc", 344, 97, 150, 58, 197},
      {"20-character proposal", "12345678901234567890", 440, 70, 300, 90, 261},
  };
  const QRect windowArea = window->geometry();
  for (const SizingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The 300-pixel edit field of one case would otherwise count in the size of the next.
    dialog = std::make_unique<TEingabeDialog>(*window);  // as created: edit field 121 wide
    const QString prompt = QStringLiteral("Tag");
    // Glyph widths depend on the installed fonts, so the label's place is computed from a
    // measurement. The fixed numbers of the table hold as long as the prompt plus 70 stays within
    // 344.
    const int promptWidth = QFontMetrics(dialog->Label1->font()).horizontalAdvance(prompt);
    User user{QString()};
    std::string text = c.proposal;
    InputString(*dialog, "Tag", text);
    ASSERT_TRUE(user.answered);
    const Seen& seen = user.seen;
    EXPECT_EQ(seen.frame.width(), c.width) << "outer width, frame included";
    EXPECT_EQ(seen.client.height(), 167);
    // Half of what the window's size leaves over, without the window's own position added.
    EXPECT_EQ(seen.frame.left(), (windowArea.width() - c.width) / 2);
    EXPECT_EQ(seen.frame.top(), (windowArea.height() - seen.frame.height()) / 2);
    EXPECT_EQ(seen.edit, QRect(c.editLeft, 65, c.editWidth, 21));
    EXPECT_EQ(seen.ok, QRect(c.okLeft, 108, 81, 29));
    EXPECT_EQ(seen.esc, QRect(c.escLeft, 108, 89, 29));
    EXPECT_EQ(seen.label, QRect((c.width - promptWidth) / 2, 24, promptWidth, 16));
    EXPECT_EQ(seen.labelText, prompt);
    EXPECT_EQ(seen.caption, QStringLiteral("Eingabe"));
    EXPECT_EQ(text, c.proposal);
  }
}

TEST_F(InputDialog, LongPromptWidensTheDialogToPromptPlus70) {
  const std::string prompt = "Bitte die geographische Breite des Startpunktes in Grad eingeben";
  const int promptWidth = QFontMetrics(dialog->Label1->font()).horizontalAdvance(QString::fromLatin1(prompt.c_str()));
  // With a narrower prompt the minimum of 344 would decide the width and the test would show
  // nothing about the prompt.
  ASSERT_GT(promptWidth, 344 - 70) << "the prompt must be wider than the smallest dialog allows";
  User user{QString()};
  std::string text = "5";
  InputString(*dialog, prompt, text);
  ASSERT_TRUE(user.answered);
  EXPECT_EQ(user.seen.frame.width(), promptWidth + 70);
  EXPECT_EQ(user.seen.label, QRect(35, 24, promptWidth, 16));
}

TEST_F(InputDialog, PreviousEditWidthDecidesHowWideTheNextDialogIs) {
  std::string text = "12345678901234567890";
  {
    User user{QString()};
    InputString(*dialog, "Tag", text);
    ASSERT_TRUE(user.answered);
    EXPECT_EQ(user.seen.frame.width(), 440);
  }
  User user{QString()};
  text = "1234567890";
  InputString(*dialog, "Tag", text);
  ASSERT_TRUE(user.answered);
  // The first prompt left the edit field 300 wide, and 300 + 70 = 370. The ten characters
  // themselves need only 150 + 140 = 290, less than the minimum of 344.
  EXPECT_EQ(user.seen.frame.width(), 370) << "a fresh dialog would be 344 wide";
  EXPECT_EQ(user.seen.edit, QRect(110, 65, 150, 21));
}

TEST_F(InputDialog, AnswerWiderThanTheScreenKeepsTheDialogOnTheScreen) {
  const QRect area = window->screen()->availableGeometry();
  User user{QString()};
  // At 15 pixels a character this would need 45000 pixels, so the screen limits both dialog and
  // edit field.
  const std::string proposal(3000, '7');
  std::string text = proposal;
  InputString(*dialog, "Tag", text);
  ASSERT_TRUE(user.answered);
  EXPECT_TRUE(area.contains(user.seen.frame)) << "frame " << user.seen.frame.width() << " wide";
  const QRect clientArea(QPoint(0, 0), user.seen.client.size());
  EXPECT_TRUE(clientArea.contains(user.seen.edit));
  EXPECT_TRUE(clientArea.contains(user.seen.ok));
  EXPECT_TRUE(clientArea.contains(user.seen.esc));
  EXPECT_EQ(text, proposal) << "the edit field holds the whole answer";
}

TEST_F(InputDialog, ComesBackAtOnceFromAStateItDoesNotOffer) {
  const Qt::WindowState states[] = {Qt::WindowMinimized, Qt::WindowMaximized, Qt::WindowFullScreen};
  for (const Qt::WindowState state : states) {
    SCOPED_TRACE(state);
    bool stateSet = false;
    QSize sizeBefore, sizeAfter;
    Qt::WindowStates after;
    QTimer poll;
    QElapsedTimer clock;
    // Works in two phases. The first tick that finds the dialog active notes its size and forces
    // the state; later ticks wait until the state is gone again, then record the outcome and close
    // the dialog so that InputString returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!dialog->isVisible()) return;
      if (!stateSet) {
        if (!dialog->isActiveWindow()) return;
        sizeBefore = dialog->size();
        dialog->setWindowState(state);
        stateSet = true;
        clock.start();
        return;
      }
      // When patience runs out the tick goes on all the same, and the state recorded below fails
      // the comparison instead of the test hanging.
      if (dialog->windowState() != Qt::WindowNoState && clock.elapsed() < PatienceMs) return;
      poll.stop();
      after = dialog->windowState();
      sizeAfter = dialog->size();
      dialog->accept();
    });
    poll.start(2);
    std::string text = "x";
    InputString(*dialog, "Frage", text);
    ASSERT_TRUE(stateSet);
    EXPECT_EQ(after, Qt::WindowNoState);
    EXPECT_EQ(sizeAfter, sizeBefore);
  }
}

struct AnswerCase {
  const char* name;
  std::string proposal;  // Latin-1
  QString typed;
  std::string answer;  // Latin-1
};

TEST_F(InputDialog, EnterKeepsTheProposalAndTypingReplacesIt) {
  // The strings passed in and out are Latin-1 bytes, while the typed text is Unicode: ü comes back
  // as the single byte FC, and the euro sign, which Latin-1 lacks, as a question mark. The literal
  // for that ü is split because the following d would be read as another hexadecimal digit. One
  // Backspace erases all of "abc" because the proposal is selected.
  const AnswerCase cases[] = {
      {"Enter at once", "51.45", QString(), "51.45"},
      {"typed text", "51.45", QStringLiteral("7,5"), "7,5"},
      {"Latin-1 proposal kept", "n\xF6rdl.", QString(), "n\xF6rdl."},
      {"Latin-1 typed", "x", QString::fromUtf8("Süd"),
       "S\xFC"
       "d"},
      {"outside Latin-1 becomes ?", "x", QString::fromUtf8("5€"), "5?"},
      {"proposal erased", "abc", QStringLiteral("\b"), ""},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    User user(c.typed);
    std::string text = c.proposal;
    InputString(*dialog, "Eingabe bitte", text);
    ASSERT_TRUE(user.answered);
    EXPECT_TRUE(user.seen.focusInEdit);
    EXPECT_EQ(user.seen.editText, QString::fromLatin1(c.proposal.c_str()));
    EXPECT_EQ(user.seen.selectedText, user.seen.editText) << "the proposal is selected";
    EXPECT_EQ(text, c.answer);
    EXPECT_FALSE(user.keysReachedTheKeyBuffer) << "keys typed into the dialog stay in the dialog";
  }
}

struct CharCase {
  const char* name;
  char proposal;
  QString typed;
  char answer;
};

TEST_F(InputDialog, InputCharAnswersWithTheLastCharacterTyped) {
  // The last character left in the field counts, so "ja" gives a. Backspace removes the selected
  // proposal, and the empty field then gives n, the proposal itself.
  const CharCase cases[] = {
      {"several characters", 'n', QStringLiteral("ja"), 'a'},
      {"one capital", 'n', QStringLiteral("J"), 'J'},
      {"Enter keeps the proposal", 'n', QString(), 'n'},
      {"empty answer keeps the proposal", 'n', QStringLiteral("\b"), 'n'},
      {"Latin-1 character", 'n', QString::fromUtf8("ä"), '\xE4'},
  };
  for (const CharCase& c : cases) {
    SCOPED_TRACE(c.name);
    User user(c.typed);
    char answer = c.proposal;
    InputChar(*dialog,
              "St\xE4"
              "dte zeichnen (j/n)",
              answer);
    ASSERT_TRUE(user.answered);
    // Going through unsigned char keeps codes above 7F positive where plain char is signed.
    EXPECT_EQ(user.seen.editText, QString(QChar(static_cast<unsigned char>(c.proposal))));
    EXPECT_EQ(answer, c.answer);
  }
}

TEST_F(InputDialog, DrawingWindowCountsAsInactiveWhileAPromptIsOpen) {
  // The toolkit may still report the drawing window as active while a prompt opens;
  // the prompt count must override that.
  bool reportedActive = false, promptSawActive = true;
  QTimer poll;
  QElapsedTimer clock;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!dialog->isVisible()) return;
    // Activation is asked for again on each tick, since the request may take effect late or not at
    // all. After PatienceMs the poll goes on regardless, and the assertion on reportedActive tells
    // the two outcomes apart.
    if (!window->isActiveWindow() && clock.elapsed() < PatienceMs) {
      window->activateWindow();
      return;
    }
    poll.stop();
    reportedActive = window->isActiveWindow();
    // Must be read before the click below, while the prompt is still open.
    promptSawActive = window->DrawingWindowActive();
    dialog->OKBtn->click();
  });
  clock.start();
  poll.start(2);
  std::string text = "x";
  InputString(*dialog, "Frage", text);
  ASSERT_TRUE(reportedActive) << "could not make the drawing window active during the prompt";
  EXPECT_FALSE(promptSawActive);
}

// A tick hook that asks once through dialog and counts the ticks that re-enter it
// meanwhile.
struct PromptingHook {
  TEingabeDialog& dialog;
  int prompts = 0;
  int reentries = 0;
  int reentriesWhileActive = 0;
  bool asking = false;
  std::string answer{};

  void Tick() {
    // The prompt's event loop keeps the window ticking, so Tick is entered again from within its
    // own InputString call. Such ticks are counted and turned back here; otherwise each would open
    // a further prompt.
    if (asking) {
      ++reentries;
      if (dialog.Window().DrawingWindowActive()) ++reentriesWhileActive;
      return;
    }
    if (prompts > 0) return;
    ++prompts;
    // Set before the call, because the ticks that look at it arrive during the call.
    asking = true;
    answer = "1";
    InputString(dialog, "Monat", answer);
    asking = false;
  }
};

TEST_F(InputDialog, TicksReenterTheHookWhileThePromptIsOpen) {
  // Starts from an active window, so that the inactivity counted later is due to the prompt.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->DrawingWindowActive(); }, PatienceMs));
  PromptingHook hook{.dialog = *dialog};
  // Holds back the answer until 20 ticks have come in during the prompt. If ticks stopped while it
  // is open, the user would give up instead.
  User user(QStringLiteral("10"), [&] { return hook.reentries >= 20; });
  window->TickHook = [&] { hook.Tick(); };
  // The prompt opens inside this wait, which can test its condition only after the prompt has
  // closed. Twice the patience leaves the user time to give up first.
  ASSERT_TRUE(QTest::qWaitFor([&] { return hook.prompts == 1 && !hook.asking; }, 2 * PatienceMs));
  // The hook refers to a local object, and the window outlives it.
  window->TickHook = DoNothing;
  EXPECT_FALSE(user.gaveUp);
  EXPECT_GE(hook.reentries, 20);
  EXPECT_EQ(hook.reentriesWhileActive, 0) << "the drawing window is not active while a prompt is open";
  EXPECT_EQ(hook.answer, "10");
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->DrawingWindowActive(); }, PatienceMs))
      << "the drawing window is active again after the prompt";
}

}  // namespace
}  // namespace graphics
