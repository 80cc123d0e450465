#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace graphics {

class DrawingKernel;
class TEingabeDialog;

// A test of a value that parsed: nothing when the value is accepted, else one short
// Latin-1 sentence that tells the user why it is refused.
using RealCheck = std::function<std::optional<std::string>(long double value)>;
using IntegerCheck = std::function<std::optional<std::string>(std::int32_t value)>;

// Asks for a real number through dialog until the answer parses and check
// (when given) accepts it. text is the proposal on entry and what the user typed on
// return (Latin-1); a decimal comma is accepted by parsing a copy in which every ","
// is replaced by ".". An answer that does not parse, and one that check refuses, is
// met by RefuseAnswer on the screen of the dialog's drawing window (the bell, then
// the reason in place of the one before: UnreadableReason, or check's) and the same
// prompt again with the typed text proposed.
void InputReal(TEingabeDialog& dialog, std::string_view prompt, std::string& text, long double& value,
               const RealCheck& check = nullptr);

// The same for a signed 32-bit integer, parsed as it was typed (no comma rule).
void InputInteger(TEingabeDialog& dialog, std::string_view prompt, std::string& text, std::int32_t& value,
                  const IntegerCheck& check = nullptr);

// What a prompt asks for: any real number, or a whole one.
enum class NumberKind { Real, Whole };

// The reason shown for an answer that is no number of the kind asked for, Latin-1:
// "Das ist keine Zahl (Fehler an Stelle 3).", so that a user who hears no bell sees
// why the prompt comes again. errorPosition counts the characters from 1, as the
// parsers report it.
std::string UnreadableReason(NumberKind kind, std::int32_t errorPosition);

// How the prompts answer a refused value: the bell (the toolkit's beep), then
// reason (Latin-1) as one line in ColorBlack from the text cursor on, its bottom edge
// on the cursor's y. The row from the cursor to the right edge is painted white first,
// so each reason replaces the one before; the cursor stays, so all of them stand at
// the one place where the first went (below the title page). The text is justified
// (0, 0) first, so that the reason reads from the cursor on whatever text was drawn
// before; the justification stays so.
void RefuseAnswer(DrawingKernel& kernel, std::string_view reason);

}  // namespace graphics
