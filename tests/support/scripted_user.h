#pragma once

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QTimer>

#include "graphics/input_dialog.h"

namespace test_support {

// Enter alone: the proposal is accepted as it stands.
inline const std::optional<QString> Keep = std::nullopt;

// One prompt as the user saw it.
struct AskedPrompt {
  QString prompt;
  QString proposal;
};

// Answers every input dialog that opens as a user would, with the next of the given
// answers: once the dialog is active with its proposal selected in the edit field, the
// answer is typed key by key over it, then Enter is pressed. Remembers the prompts and
// proposals it was shown, and calls onPrompt before each answer. A prompt that is
// still open PatienceMs after the user was made (a prompt asked again and again, more
// prompts than answers) cannot be left without ending the program; the test program
// then aborts, listing what was asked, rather than hang.
class ScriptedUser {
 public:
  static constexpr int PatienceMs = 20000;  // ms

  explicit ScriptedUser(std::vector<std::optional<QString>> answers, std::function<void()> onPrompt = {})
      : answers_(answers.begin(), answers.end()), onPrompt_(std::move(onPrompt)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { AnswerIfAsked(); });
    poll_.start(5);
    deadline_.setSingleShot(true);
    QObject::connect(&deadline_, &QTimer::timeout, [this] { AbortIfStillAsked(); });
    deadline_.start(PatienceMs);
  }

  // Whether every answer has been given.
  bool Done() const { return answers_.empty(); }

  std::vector<AskedPrompt> asked;

 private:
  void AnswerIfAsked() {
    auto* dialog = qobject_cast<graphics::TEingabeDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible() || answers_.empty()) return;
    QLineEdit* edit = dialog->Edit;
    if (QApplication::focusWidget() != edit || edit->selectedText() != edit->text()) return;
    asked.push_back({dialog->Label1->text(), edit->text()});
    if (onPrompt_) onPrompt_();
    if (answers_.front()) QTest::keyClicks(edit, *answers_.front());
    answers_.pop_front();
    QTest::keyClick(edit, Qt::Key_Return);
  }

  void AbortIfStillAsked() const {
    if (qobject_cast<graphics::TEingabeDialog*>(QApplication::activeModalWidget()) == nullptr) return;
    std::fprintf(stderr, "a prompt is still open after %d ms; asked were:\n", PatienceMs);
    for (const AskedPrompt& p : asked)
      std::fprintf(stderr, "  %s [%s]\n", qPrintable(p.prompt), qPrintable(p.proposal));
    std::abort();
  }

  std::deque<std::optional<QString>> answers_;
  std::function<void()> onPrompt_;
  QTimer poll_;
  QTimer deadline_;
};

}  // namespace test_support
