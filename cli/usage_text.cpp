// The calculator's --help and --version texts, laid out from the option table.

#include <string>
#include <vector>

#include "cli/option_table.h"
#include "cli/options.h"
#include "cmdline/help_layout.h"

namespace cli {

namespace {

// Laid out for a terminal of 80 columns. An option's description starts in this
// column, right of the longest option (--track-format FORMAT), or three blanks after
// a longer list of options; a command's description starts three blanks after the
// longest command name.
constexpr cmdline::HelpLayout Layout{.descriptionColumn = 26, .gap = 3};

// The line breaks are set by hand because UsageText appends this block as it is, without
// cmdline::Wrapped; a changed line has to be kept within the terminal's width here.
constexpr std::string_view UsageNotes =
    "Zahlen dürfen ein Dezimalkomma haben. Die Uhrzeiten sind MEZ (UT + 1 h), die der\n"
    "Ausgabe mit --zone die Ortszeit der Zone. -- beendet die Optionen. Meldungen und\n"
    "Warnungen gehen auf die Standardfehlerausgabe.\n"
    "Rückgabewert: 0 fertig, 1 Schreibfehler, 2 falscher Aufruf, 3 Kartendatei\n"
    "fehlt oder ist beschädigt.\n";

// nameWidth must be at least the width of the command's own name: the padding is an unsigned
// subtraction and would otherwise wrap round to a huge count. With nameWidth 5, a name of 4
// columns gets 2 blanks and one of 5 gets 1, so the options line up.
std::string SynopsisLines(const CommandEntry& command, std::size_t nameWidth) {
  std::string head = "  ";
  head.append(ProgramName).append(" ").append(command.name).append(nameWidth - cmdline::Columns(command.name) + 1, ' ');
  std::vector<std::string> words;
  for (const OptionUse& use : command.options)
    words.push_back(std::string("[").append(cmdline::Usage(Entry(use.id).option)) + "]");
  // Measured before the call below, which moves head away.
  const std::size_t indent = cmdline::Columns(head);
  return cmdline::Wrapped(std::move(head), words, indent, Layout.width) + "\n";
}

std::string SharedOptionsLine(std::span<const OptionUse> shared, std::string_view commandBefore) {
  std::string names;
  for (const OptionUse& use : shared) names += (names.empty() ? "" : ", ") + cmdline::Usage(Entry(use.id).option);
  return cmdline::PaddedTo("  " + names, Layout.descriptionColumn, Layout.gap) + "wie bei " +
         std::string(commandBefore) + "\n";
}

// before is the command listed just above, or null for the first one, whose options are then
// described in full whatever their asBefore says.
std::string CommandSection(const CommandEntry& command, const CommandEntry* before, std::size_t nameWidth) {
  const std::size_t summaryColumn = nameWidth + Layout.gap;
  std::string section = cmdline::Wrapped(cmdline::PaddedTo(std::string(command.name), summaryColumn, Layout.gap),
                                         cmdline::Words(command.summary), summaryColumn, Layout.width) +
                        "\n";
  const std::span<const OptionUse> options = command.options;
  for (std::size_t i = 0; i < options.size();) {
    // end is the index after the options handled in this round, at least i + 1, so the loop moves
    // on. With asBefore set on options 1 and 2 of four, the rounds cover 0, then 1 and 2 in one
    // shared line, then 3.
    std::size_t end = i + 1;
    if (options[i].asBefore && before != nullptr) {
      while (end < options.size() && options[end].asBefore) ++end;
      section += SharedOptionsLine(options.subspan(i, end - i), before->name);
    } else {
      section += cmdline::OptionLines(Entry(options[i].id).option, Layout);
    }
    i = end;
  }
  return section;
}

}  // namespace

std::string UsageText() {
  std::size_t nameWidth = 0;
  // The widest name has to be known before any line is laid out: the synopsis and the sections are
  // padded to it, and SynopsisLines relies on no name being wider.
  for (const CommandEntry& command : AllCommands()) nameWidth = std::max(nameWidth, cmdline::Columns(command.name));
  std::string text = "Aufruf:\n";
  for (const CommandEntry& command : AllCommands()) text += SynopsisLines(command, nameWidth);
  for (const OptionId request : {OptionId::Help, OptionId::Version})
    text.append("  ").append(ProgramName).append(" ").append(Entry(request).option.name).append("\n");
  const CommandEntry* before = nullptr;
  for (const CommandEntry& command : AllCommands()) {
    text += '\n';
    text += CommandSection(command, before, nameWidth);
    before = &command;
  }
  return text + "\n" + std::string(UsageNotes);
}

std::string VersionText() { return cmdline::VersionLine(ProgramName); }

}  // namespace cli
