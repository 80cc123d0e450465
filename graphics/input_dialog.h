#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <QDialog>
#include <QMargins>

class QCloseEvent;
class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace graphics {

class TGrundfenster;

// Where InputString puts the parts of the input dialog, in pixels; x positions
// relative to the dialog's client area. Only the x positions and the widths of the
// label and the edit field change from call to call.
struct InputDialogLayout {
  std::int32_t dialogWidth = 0;  // outer width, frame included
  std::int32_t labelLeft = 0;
  std::int32_t labelWidth = 0;
  std::int32_t editLeft = 0;
  std::int32_t editWidth = 0;
  std::int32_t okLeft = 0;
  std::int32_t escLeft = 0;
};

// Sizes the dialog for one prompt.
//   promptWidth       width of the prompt in the label's font, pixels
//   proposalLength    characters of the proposed text (the edit field gets 15 pixels
//                     each, at least 150 pixels; lengths beyond 100000 count as 100000)
//   currentEditWidth  the edit field's width before the call, pixels: 121 for the
//                     dialog as created, afterwards what the previous call left; it
//                     decides whether the dialog grows for the edit field
//   screenWidth       width of the screen the dialog appears on, pixels
// The dialog is at least 344 pixels wide and 70 pixels wider than the prompt, but
// never wider than the screen (nor narrower than 344 pixels); label and edit field
// then keep 35 pixels to either side. The two buttons share the width in three equal
// gaps. Divisions truncate toward zero.
InputDialogLayout LayOutInputDialog(std::int32_t promptWidth, std::size_t proposalLength, std::int32_t currentEditWidth,
                                    std::int32_t screenWidth);

// The program's modal input dialog over the drawing window, which owns it as its
// child, so that window managers keep it above that window: caption "Eingabe", fixed
// size, a close box but no minimise or maximise box, white, a prompt (Label1), one
// edit field (Edit) and two picture buttons. OK (default button, Enter) accepts;
// Abbruch (also Esc, and the window manager's close) ends the whole program. A window
// manager that minimises, maximises or fills the screen with it anyway gets it back
// at once in its own size.
class TEingabeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TEingabeDialog(TGrundfenster& window);

  // The drawing window the dialog belongs to: it is centred over it, and runs as its
  // modal prompt.
  TGrundfenster& Window() const { return window_; }

  QLabel* Label1;
  QLineEdit* Edit;
  QPushButton* OKBtn;
  QPushButton* EscBtn;

  // Sizes the dialog to outerWidth pixels, frame included, and centres it over the
  // drawing window.
  void Place(std::int32_t outerWidth);

  // Activation: the focus goes to the edit field with all of its text selected, so
  // that typing replaces the proposal and Enter accepts it unchanged.
  void Naechster();
  // The cancel button: ends the program at once with exit status 0.
  void EscBtnClick();

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // A close request from the window manager (close box, Alt+F4) acts as Abbruch.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Shows the dialog again in its own size, on top and active.
  void ComeBack();

  TGrundfenster& window_;
  std::int32_t outerWidth_ = 0;  // pixels, frame included, as last placed
  QMargins placedFrame_;         // the frame the last placement reckoned with
};

// Asks for a text through dialog. prompt and text are Latin-1; text is the proposal
// on entry and what the user confirmed on return (characters outside Latin-1 become
// "?"). The dialog is sized to both and to the screen (LayOutInputDialog), centred
// over its drawing window and run modally; ticks keep arriving meanwhile (RunModalPrompt). Esc or
// the cancel button end the program and never return.
void InputString(TEingabeDialog& dialog, std::string_view prompt, std::string& text);

// Asks for one character: c is the proposal on entry; on return the last character
// of the answer, or still the proposal when the answer was empty.
void InputChar(TEingabeDialog& dialog, std::string_view prompt, char& c);

}  // namespace graphics
