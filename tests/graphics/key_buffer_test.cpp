/*
 * Tests the two steps between a key press and the program reading it. MapKey turns a Qt key, its
 * modifiers and its text into a string of one-byte codes or into the wish to end the program;
 * KeyBuffer stores such codes and hands them out one at a time. Each is tested on its own, MapKey
 * mostly through a table with one row per key.
 */
#include "graphics/key_buffer.h"

#include <string>

#include <gtest/gtest.h>

namespace graphics {
namespace {

TEST(KeyBuffer, HandsOutCodesOldestFirstAndZeroWhenEmpty) {
  KeyBuffer buffer;
  EXPECT_FALSE(buffer.KeyPressed());
  // An empty buffer returns 0 at once instead of waiting, so KeyPressed is the way to tell whether
  // there is a code to read.
  EXPECT_EQ(buffer.ReadKey(), 0);

  for (const std::uint8_t code : {std::uint8_t{27}, std::uint8_t{13}, std::uint8_t{115}})
    EXPECT_TRUE(buffer.Append(code));
  EXPECT_TRUE(buffer.KeyPressed());
  EXPECT_EQ(buffer.ReadKey(), 27);
  EXPECT_EQ(buffer.ReadKey(), 13);
  EXPECT_EQ(buffer.ReadKey(), 115);
  EXPECT_FALSE(buffer.KeyPressed());
  EXPECT_EQ(buffer.ReadKey(), 0);
}

TEST(KeyBuffer, KeepsAtMost255Codes) {
  KeyBuffer buffer;
  // The codes run from 1 to 200 and then from 1 to 55, so neither 250 nor 251 is among them and
  // either can be recognised when it comes out.
  for (int i = 0; i < 255; ++i) ASSERT_TRUE(buffer.Append(static_cast<std::uint8_t>(i % 200 + 1)));
  EXPECT_FALSE(buffer.Append(250)) << "the 256th code is dropped";
  EXPECT_EQ(buffer.Size(), 255u);
  // A full buffer refuses the new code and keeps the old ones, so the oldest is still first.
  EXPECT_EQ(buffer.ReadKey(), 1);
  EXPECT_TRUE(buffer.Append(251)) << "room again after one ReadKey";
  std::uint8_t last = 0;
  while (buffer.KeyPressed()) last = buffer.ReadKey();
  EXPECT_EQ(last, 251) << "the dropped 250 never arrives";
}

// One row of the table: what Qt reports and the codes expected for it. Each byte of codes is one
// code, and an empty string means that the key is ignored.
struct KeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* text;  // UTF-8 as the toolkit reports it
  std::string codes;
};

TEST(MapKey, TranslatesKeysToCodes) {
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
                              alt = Qt::AltModifier;
  // F1 to F12 give 1 to 12, and Shift adds 27: Shift+F5 is 5 + 27 = 32, or 0x20. Ctrl or Alt
  // silences them, while the cursor keys ignore modifiers. Return gives 0x17, since 0x0d already
  // means Left; Ctrl+M has to follow it for the same reason. Other letters with Ctrl give their
  // place in the alphabet, and a character outside Latin-1 becomes a question mark.
  const KeyCase cases[] = {
      {"Return", Qt::Key_Return, none, "\r", "\x17"},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", "\x17"},
      {"Return without text", Qt::Key_Return, none, "", "\x17"},
      {"F1", Qt::Key_F1, none, "", "\x01"},
      {"F5", Qt::Key_F5, none, "", "\x05"},
      {"F12", Qt::Key_F12, none, "", "\x0c"},
      {"Shift+F1", Qt::Key_F1, shift, "", "\x1c"},
      {"Shift+F5", Qt::Key_F5, shift, "", "\x20"},
      {"Shift+F12", Qt::Key_F12, shift, "", "\x27"},
      {"Ctrl+F5", Qt::Key_F5, ctrl, "", ""},
      {"Alt+F5", Qt::Key_F5, alt, "", ""},
      {"Shift+Ctrl+F5", Qt::Key_F5, shift | ctrl, "", ""},
      {"F13 is no function key of the table", Qt::Key_F13, none, "", ""},
      {"Left", Qt::Key_Left, none, "", "\x0d"},
      {"Shift+Left", Qt::Key_Left, shift, "", "\x0d"},
      {"Ctrl+Left", Qt::Key_Left, ctrl, "", "\x0d"},
      {"keypad Left", Qt::Key_Left, Qt::KeypadModifier, "", "\x0d"},
      {"Right", Qt::Key_Right, none, "", "\x0e"},
      {"Up", Qt::Key_Up, alt, "", "\x0f"},
      {"Down", Qt::Key_Down, none, "", "\x10"},
      {"Home", Qt::Key_Home, shift | ctrl | alt, "", "\x11"},
      {"End", Qt::Key_End, none, "", "\x12"},
      {"Page Up", Qt::Key_PageUp, none, "", "\x13"},
      {"Page Down", Qt::Key_PageDown, none, "", "\x14"},
      {"Insert", Qt::Key_Insert, none, "", "\x15"},
      {"Delete, whose text is DEL", Qt::Key_Delete, none, "\x7f", "\x16"},
      {"Esc", Qt::Key_Escape, none, "\x1b", "\x1b"},
      {"Backspace", Qt::Key_Backspace, none, "\b", "\x08"},
      {"letter", Qt::Key_S, none, "s", "s"},
      {"capital letter", Qt::Key_E, shift, "E", "E"},
      {"digit", Qt::Key_7, none, "7", "7"},
      {"Latin-1 letter", Qt::Key_Odiaeresis, none, "\xC3\xB6", "\xF6"},
      {"outside Latin-1", Qt::Key_unknown, none, "\xE2\x82\xAC", "?"},
      {"two characters from an input method", Qt::Key_unknown, none, "ab", "ab"},
      {"Ctrl+Shift+C, letter as text", Qt::Key_C, ctrl | shift, "C", "\x03"},
      {"Ctrl+Shift+C, control code as text", Qt::Key_C, ctrl | shift, "\x03", "\x03"},
      {"Ctrl+A", Qt::Key_A, ctrl, "a", "\x01"},
      {"Ctrl+M is a carriage return", Qt::Key_M, ctrl, "m", "\x17"},
      {"Shift alone", Qt::Key_Shift, shift, "", ""},
      {"Ctrl alone", Qt::Key_Control, ctrl, "", ""},
      {"Alt alone", Qt::Key_Alt, alt, "", ""},
      {"Meta alone", Qt::Key_Meta, Qt::MetaModifier, "", ""},
      {"key without text", Qt::Key_Print, none, "", ""},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MappedKey mapped = MapKey(c.key, c.modifiers, QString::fromUtf8(c.text));
    EXPECT_FALSE(mapped.endProgram);
    EXPECT_EQ(mapped.codes, c.codes);
  }
}

TEST(MapKey, OnlyCtrlAloneWithCEndsTheProgram) {
  // Ending the program and delivering codes exclude each other: code 3 is not passed on here,
  // whereas Ctrl+Shift+C yields it in the table above.
  const MappedKey ctrlC = MapKey(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
  EXPECT_TRUE(ctrlC.endProgram);
  EXPECT_TRUE(ctrlC.codes.empty());
  // The keypad flag does not count as a modifier, and the key alone decides, since the text is
  // empty here.
  EXPECT_TRUE(MapKey(Qt::Key_C, Qt::ControlModifier | Qt::KeypadModifier, QString()).endProgram);
  EXPECT_FALSE(MapKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("C")).endProgram);
  EXPECT_FALSE(MapKey(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("c")).endProgram);
  EXPECT_FALSE(MapKey(Qt::Key_C, Qt::NoModifier, QStringLiteral("c")).endProgram);
}

}  // namespace
}  // namespace graphics
