#include "graphics/prompts.h"

#include <deque>
#include <string>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "graphics/kernel.h"

namespace graphics {
namespace {

// Answers every input dialog that opens with the next of the given texts, as a user
// would: replace the proposal, press Enter. Remembers the proposals it was shown.
class ScriptedUser {
 public:
  explicit ScriptedUser(std::deque<QString> answers) : answers_(std::move(answers)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { AnswerIfAsked(); });
    poll_.start(5);
  }

  std::vector<QString> proposals;

 private:
  void AnswerIfAsked() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || answers_.empty()) return;
    auto* edit = dialog->findChild<QLineEdit*>();
    if (edit == nullptr) return;
    proposals.push_back(edit->text());
    edit->setText(answers_.front());
    answers_.pop_front();
    QTest::keyClick(edit, Qt::Key_Return);
  }

  std::deque<QString> answers_;
  QTimer poll_;
};

class Prompts : public ::testing::Test {
 protected:
  void SetUp() override {
    image = QImage(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QFont font("System");
    font.setPixelSize(13);
    Kernel().Bind(&image, 400, 300, font);
    Kernel().InitPalette();
    Kernel().SetTextCursor(10, 20);
  }
  void TearDown() override { Kernel().Bind(nullptr, 0, 0, QFont()); }

  QImage image;
};

TEST_F(Prompts, RealAcceptsADecimalCommaAndKeepsTheTypedText) {
  ScriptedUser user({"7,5"});
  std::string text = "51.45";
  long double value = 0.0L;
  InputReal("geogr. Breite in Grad", text, value);
  EXPECT_EQ(value, 7.5L);
  EXPECT_EQ(text, "7,5");
  ASSERT_EQ(user.proposals.size(), 1u);
  EXPECT_EQ(user.proposals[0], "51.45");
  EXPECT_EQ(Kernel().TextCursor().x, 10) << "no bell for a valid answer";
}

TEST_F(Prompts, UnparsableAnswerRingsTheBellAndAsksAgainWithTheTypedText) {
  ScriptedUser user({"7;5", "7.25"});
  std::string text = "1";
  long double value = 0.0L;
  InputReal("v in km/h", text, value);
  EXPECT_EQ(value, 7.25L);
  ASSERT_EQ(user.proposals.size(), 2u);
  EXPECT_EQ(user.proposals[1], "7;5");
  EXPECT_GT(Kernel().TextCursor().x, 10) << "the bell character was written as flowing text";
}

TEST_F(Prompts, IntegerRefusesADecimalPoint) {
  ScriptedUser user({"12.0", "12"});
  std::string text = "22";
  std::int32_t value = 0;
  InputInteger("Datum: Tag", text, value);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(text, "12");
  EXPECT_EQ(user.proposals.size(), 2u);
}

}  // namespace
}  // namespace graphics
