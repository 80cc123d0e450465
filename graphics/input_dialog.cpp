#include "graphics/input_dialog.h"

#include <algorithm>

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "base/latin1.h"
#include "graphics/drawing_window.h"

namespace graphics {

namespace {

constexpr std::int32_t MinimumDialogWidth = 344;      // pixels, outer
constexpr std::int32_t DialogMargin = 70;             // pixels beside prompt and edit field
constexpr std::int32_t PixelsPerCharacter = 15;       // pixels of edit field per proposed character
constexpr std::int32_t MinimumEditWidth = 150;        // pixels
constexpr std::size_t LongestSizedProposal = 100000;  // characters; keeps the sizes in range

constexpr int ClientWidth = 336;   // pixels, as created
constexpr int ClientHeight = 167;  // pixels, never changes
constexpr int PromptY = 24, PromptHeight = 16;
constexpr int InitialPromptLeft = 0, InitialPromptWidth = 104;
constexpr int EditY = 65, EditHeight = 21;
constexpr int InitialEditLeft = 108, InitialEditWidth = 121;
constexpr int ButtonY = 108, ButtonHeight = 29;
constexpr int OkWidth = 81, InitialOkLeft = 56;
constexpr int EscWidth = 89, InitialEscLeft = 208;
constexpr int PictureSize = 18;  // pixels, square button pictures

// States a window manager may put the dialog in although the dialog offers none of
// them: a minimised dialog would leave nothing to answer (some window managers hide
// the drawing window with it), and the dialog has one fixed size.
const Qt::WindowStates UnwantedStates{Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen};

QFont DialogFont(int pixelHeight) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(pixelHeight);
  font.setBold(true);
  return font;
}

// A copy in light greys with the same transparency, for the disabled button.
QPixmap Greyed(const QPixmap& picture) {
  QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int grey = 128 + qGray(line[x]) / 2;
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
    }
  }
  return QPixmap::fromImage(image);
}

QIcon WithGreyedCopy(const QPixmap& picture) {
  QIcon icon(picture);
  icon.addPixmap(Greyed(picture), QIcon::Disabled);
  return icon;
}

QPixmap BlankPicture() {
  QPixmap picture(PictureSize, PictureSize);
  picture.fill(Qt::transparent);
  return picture;
}

// A green check mark: a short stroke down to the right, a long one up to the right.
QIcon CheckMarkPicture() {
  QPixmap picture = BlankPicture();
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(0, 150, 0), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  const QPointF stroke[] = {{3.0, 9.5}, {7.0, 14.0}, {15.0, 3.5}};
  painter.drawPolyline(stroke, 3);
  painter.end();
  return WithGreyedCopy(picture);
}

// A black exclamation mark with a red prohibition sign (ring and bar) over it.
QIcon ProhibitionPicture() {
  QPixmap picture = BlankPicture();
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawRect(QRectF(7.8, 3.0, 2.4, 8.0));
  painter.drawEllipse(QPointF(9.0, 13.8), 1.4, 1.4);
  QPen red(QColor(210, 0, 0), 2.2);
  painter.setPen(red);
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(9.0, 9.0), 7.6, 7.6);
  painter.drawLine(QPointF(3.6, 3.6), QPointF(14.4, 14.4));
  painter.end();
  return WithGreyedCopy(picture);
}

}  // namespace

InputDialogLayout LayOutInputDialog(std::int32_t promptWidth, std::size_t proposalLength, std::int32_t currentEditWidth,
                                    std::int32_t screenWidth) {
  const auto ew = static_cast<std::int32_t>(std::min(proposalLength, LongestSizedProposal)) * PixelsPerCharacter;
  std::int32_t w = MinimumDialogWidth;
  if (promptWidth > w - DialogMargin) w = promptWidth + DialogMargin;

  // The edit width from before the call decides how much room the proposal claims:
  // it grows to the proposal plus the margin, or shrinks to three times the proposal.
  std::int32_t e = currentEditWidth;
  if (ew + DialogMargin > e)
    e = ew + DialogMargin;
  else if (3 * ew < e)
    e = 3 * ew;
  if (e + DialogMargin > w) w = e + DialogMargin;

  // A dialog wider than the screen would put its buttons out of reach; the edit field
  // scrolls what it cannot show, the label clips a prompt that long.
  w = std::min(w, std::max(screenWidth, MinimumDialogWidth));
  const std::int32_t widest = w - DialogMargin;

  InputDialogLayout layout;
  layout.dialogWidth = w;
  layout.okLeft = (w - OkWidth - EscWidth) / 3;
  layout.escLeft = 2 * layout.okLeft + OkWidth;
  layout.editWidth = std::min(std::max(ew, MinimumEditWidth), widest);
  layout.editLeft = (w - layout.editWidth) / 2;
  layout.labelWidth = std::min(promptWidth, widest);
  layout.labelLeft = (w - layout.labelWidth) / 2;
  return layout;
}

TEingabeDialog::TEingabeDialog(TGrundfenster& window)
    : QDialog(&window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      window_(window) {
  RegisterFontSubstitutions();

  setWindowTitle(QStringLiteral("Eingabe"));
  setFont(DialogFont(11));
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  setFixedSize(ClientWidth, ClientHeight);

  Label1 = new QLabel(QStringLiteral("String-Eingabe"), this);
  Label1->setFont(DialogFont(15));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setGeometry(InitialPromptLeft, PromptY, InitialPromptWidth, PromptHeight);

  Edit = new QLineEdit(QStringLiteral("Eingabestring"), this);
  Edit->setGeometry(InitialEditLeft, EditY, InitialEditWidth, EditHeight);

  OKBtn = new QPushButton(CheckMarkPicture(), QStringLiteral("OK"), this);
  OKBtn->setGeometry(InitialOkLeft, ButtonY, OkWidth, ButtonHeight);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

  EscBtn = new QPushButton(ProhibitionPicture(), QStringLiteral("Abbruch"), this);
  EscBtn->setGeometry(InitialEscLeft, ButtonY, EscWidth, ButtonHeight);
  EscBtn->setToolTip(QStringLiteral("Abbruch des Programmes"));
  connect(EscBtn, &QPushButton::clicked, this, &TEingabeDialog::EscBtnClick);

  const QSize picture(PictureSize, PictureSize);
  OKBtn->setIconSize(picture);
  EscBtn->setIconSize(picture);

  setTabOrder(Edit, OKBtn);
  setTabOrder(OKBtn, EscBtn);
  OKBtn->setFocus();
}

void TEingabeDialog::Place(std::int32_t outerWidth) {
  // The client area gets what the frame leaves of the outer width. The platform
  // knows the frame once the dialog's native window exists: none without window
  // decorations (an X server without window manager), the platform's fixed margins
  // offscreen, the window manager's frame only once the dialog has been shown; the
  // activation places the dialog again when the frame it knows then differs.
  outerWidth_ = outerWidth;
  winId();
  placedFrame_ = windowHandle()->frameMargins();
  const int clientWidth = outerWidth - placedFrame_.left() - placedFrame_.right();
  const int outerHeight = ClientHeight + placedFrame_.top() + placedFrame_.bottom();

  const QRect owner(window_.mapToGlobal(QPoint(0, 0)), window_.size());
  const int outerLeft = owner.x() + (owner.width() - outerWidth) / 2;
  const int outerTop = owner.y() + (owner.height() - outerHeight) / 2;
  setFixedSize(clientWidth, ClientHeight);
  setGeometry(outerLeft + placedFrame_.left(), outerTop + placedFrame_.top(), clientWidth, ClientHeight);
}

void TEingabeDialog::Naechster() {
  Edit->setFocus(Qt::ActiveWindowFocusReason);
  Edit->selectAll();
}

void TEingabeDialog::EscBtnClick() { EndProgram(); }

bool TEingabeDialog::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    if (windowHandle()->frameMargins() != placedFrame_) Place(outerWidth_);
    Naechster();
  }
  return QDialog::event(event);
}

void TEingabeDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    EscBtn->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TEingabeDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && (windowState() & UnwantedStates) != Qt::WindowNoState)
    QMetaObject::invokeMethod(this, &TEingabeDialog::ComeBack, Qt::QueuedConnection);
}

void TEingabeDialog::ComeBack() {
  setWindowState(windowState() & ~UnwantedStates);
  raise();
  activateWindow();
}

void TEingabeDialog::closeEvent(QCloseEvent* event) {
  event->accept();
  EscBtnClick();
}

void InputString(TEingabeDialog& dialog, std::string_view prompt, std::string& text) {
  const QString promptText = QString::fromLatin1(prompt.data(), static_cast<qsizetype>(prompt.size()));
  const int promptWidth = QFontMetrics(dialog.Label1->font()).horizontalAdvance(promptText);
  TGrundfenster& window = dialog.Window();
  const InputDialogLayout layout =
      LayOutInputDialog(promptWidth, text.size(), dialog.Edit->width(), window.screen()->availableGeometry().width());

  dialog.OKBtn->move(layout.okLeft, ButtonY);
  dialog.EscBtn->move(layout.escLeft, ButtonY);
  dialog.Edit->setGeometry(layout.editLeft, EditY, layout.editWidth, EditHeight);
  dialog.Edit->clear();
  dialog.Edit->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  dialog.Label1->setText(promptText);
  dialog.Label1->setGeometry(layout.labelLeft, PromptY, layout.labelWidth, PromptHeight);

  dialog.Place(layout.dialogWidth);
  dialog.setWindowTitle(QStringLiteral("Eingabe"));

  window.RunModalPrompt(dialog);
  text = base::Utf8ToLatin1(dialog.Edit->text().toStdString());
}

void InputChar(TEingabeDialog& dialog, std::string_view prompt, char& c) {
  std::string text(1, c);
  InputString(dialog, prompt, text);
  if (!text.empty()) c = text.back();
}

}  // namespace graphics
