#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <QString>

namespace graphics {

// Key codes waiting for the application, oldest first, one byte per key.
// Codes 1 … 12 are F1 … F12, 13 … 22 the navigation keys (Left, Right, Up, Down,
// Home, End, Page Up, Page Down, Insert, Delete), 23 is Enter, 28 … 39 Shift+F1 …
// Shift+F12; every other code is the Latin-1 character typed (Esc 27, Backspace 8,
// Ctrl+letter its control code 1 … 26). 13 therefore always means Left arrow.
class KeyBuffer {
 public:
  static constexpr std::size_t Capacity = 255;  // codes; further keys are dropped

  // Stores code behind the others unless Capacity codes are waiting; returns
  // whether it was stored.
  bool Append(std::uint8_t code);
  // Removes and returns the oldest code; 0 when none is waiting.
  std::uint8_t ReadKey();
  // Whether at least one code is waiting.
  bool KeyPressed() const;
  std::size_t Size() const;

 private:
  std::string codes_;
};

// What one key press in the drawing window means.
struct MappedKey {
  bool endProgram = false;  // Ctrl+C: the program ends at once
  std::string codes;        // codes to append, in order; empty when the key means nothing
};

// Maps a key press, as the toolkit reports it, to key codes.
//   key        Qt::Key value of the key pressed
//   modifiers  the modifier state; only Shift, Ctrl and Alt count (Meta and the
//              keypad flag are ignored)
//   text       the characters the key produced
// Ctrl alone with C ends the program. The modifier keys themselves mean nothing.
// F1 … F12 give 1 … 12 without modifiers and 28 … 39 with Shift alone, nothing with
// Ctrl or Alt. The navigation keys give 13 … 22 whatever modifiers are held. Enter
// and Return give 23, Esc 27, Backspace 8. Any other key gives its characters:
// while Ctrl is held a plain letter becomes its control code (Ctrl+Shift+C gives
// 3), a carriage return becomes 23, a character outside Latin-1 becomes "?". A key
// without text gives nothing.
MappedKey MapKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);

}  // namespace graphics
