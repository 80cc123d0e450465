#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/colors.h"
#include "base/program_paths.h"
#include "graphics/kernel.h"

namespace graphics {

// The bytes of a title page line that are drawn, far more than a screen line shows;
// the rest of a longer line is read past and dropped.
inline constexpr std::size_t MaxTitleLineLength = 4096;

// Draws a title page from a Latin-1 text file, without clearing the screen first:
// the first line as a centred title in fontName at 16 points bold, the second as a
// centred subtitle at 12 points followed by the line "(Version: " + version + ")",
// and every further line left-aligned below, up to the first line that would lie
// wholly below the screen, which ends the page. A file that cannot be opened or is no
// regular file (base::OpenRegularFile) draws nothing and changes nothing; a read
// error after opening throws IoError. After two
// or more lines the text cursor stands at x = 0 one line below the last line, the
// font is fontName at 12 points and the justification (0, 0); after a single line
// the title's font and centring stay set. Line ends may be "\n" or "\r\n".
void ShowTitlePage(DrawingKernel& kernel, const std::string& fileName, std::string_view fontName,
                   std::string_view version, base::ColorIndex color);

// The title page's text file of a program: paths.helpTextFile beside the executable
// where that is a regular file (a build tree, a program copied with its text),
// otherwise the file of that name in paths.installedDataFolder, where an
// installation keeps it with the map data (an installed bin/ holds programs only).
std::string TitleTextFile(const base::ProgramPaths& paths);

// Sets the font and justification that a title page of two or more lines leaves:
// fontName at 12 points, not bold, justification (0, 0). For a screen that shows no
// title page but is to draw what follows as the window draws it after one.
void SetTitlePageBodyFont(DrawingKernel& kernel, std::string_view fontName);

}  // namespace graphics
