/*
 * Turns key presses into one-byte codes and holds such codes in a bounded first-in, first-out
 * queue. MapKey keeps no state: it tries special keys first and falls back to the typed text,
 * returning either codes or a request to end the program. The queue stores bytes in a string,
 * adding at the back and reading from the front.
 */
#include "graphics/key_buffer.h"

#include <QList>

namespace graphics {

namespace {

constexpr std::uint8_t EnterCode = 23;
constexpr std::uint8_t FirstFunctionKeyCode = 1;        // F1
constexpr std::uint8_t FirstShiftFunctionKeyCode = 28;  // Shift+F1

// Code of a navigation key, 0 for any other key.
std::uint8_t NavigationCode(int key) {
  switch (key) {
    case Qt::Key_Left: return 13;
    case Qt::Key_Right: return 14;
    case Qt::Key_Up: return 15;
    case Qt::Key_Down: return 16;
    case Qt::Key_Home: return 17;
    case Qt::Key_End: return 18;
    case Qt::Key_PageUp: return 19;
    case Qt::Key_PageDown: return 20;
    case Qt::Key_Insert: return 21;
    case Qt::Key_Delete: return 22;
    default: return 0;
  }
}

bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock: return true;
    default: return false;
  }
}

bool IsPlainLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

}  // namespace

bool KeyBuffer::Append(std::uint8_t code) {
  // When full, the new code is refused and the older ones stay in order.
  if (codes_.size() >= Capacity) return false;
  codes_.push_back(static_cast<char>(code));
  return true;
}

std::uint8_t KeyBuffer::ReadKey() {
  // 0 also stands for an empty queue, so KeyPressed is the way to tell waiting input from none.
  if (codes_.empty()) return 0;
  const auto code = static_cast<std::uint8_t>(codes_.front());
  codes_.erase(0, 1);
  return code;
}

bool KeyBuffer::KeyPressed() const { return !codes_.empty(); }

std::size_t KeyBuffer::Size() const { return codes_.size(); }

MappedKey MapKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  MappedKey mapped;
  if (IsModifierKey(key)) return mapped;

  // Masking out other flags, such as the keypad one, lets the exact comparisons below work.
  const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (held == Qt::ControlModifier && key == Qt::Key_C) {
    mapped.endProgram = true;
    return mapped;
  }

  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
    const int index = key - Qt::Key_F1;  // 0 … 11
    if (held == Qt::NoModifier)
      mapped.codes.push_back(static_cast<char>(FirstFunctionKeyCode + index));
    else if (held == Qt::ShiftModifier)
      mapped.codes.push_back(static_cast<char>(FirstShiftFunctionKeyCode + index));
    // With Ctrl or Alt held the result stays empty, and the key's text is not consulted.
    return mapped;
  }
  if (const std::uint8_t code = NavigationCode(key); code != 0) {
    mapped.codes.push_back(static_cast<char>(code));
    return mapped;
  }

  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: mapped.codes.push_back(static_cast<char>(EnterCode)); return mapped;
    case Qt::Key_Escape: mapped.codes.push_back('\x1b'); return mapped;
    case Qt::Key_Backspace: mapped.codes.push_back('\b'); return mapped;
    default: break;
  }

  // The character path. Some platforms (and synthetic events) report Ctrl+letter
  // with the letter itself as text; the program expects the control code.
  const bool ctrlHeld = held.testFlag(Qt::ControlModifier);
  for (const char32_t c : text.toUcs4()) {
    char32_t code = c;
    // The low five bits are the same for both cases: 'a' (0x61) and 'A' (0x41) give 1.
    if (ctrlHeld && IsPlainLetter(c)) code = c & 0x1Fu;
    // 13 is already the Left key's code, so carriage return becomes 23. Coming after the masking,
    // this also catches Ctrl+M.
    if (code == U'\r') code = EnterCode;
    // Each code point yields one byte, '?' if beyond Latin-1.
    mapped.codes.push_back(code <= 0xFFu ? static_cast<char>(code) : '?');
  }
  return mapped;
}

}  // namespace graphics
