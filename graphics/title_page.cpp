#include "graphics/title_page.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/files.h"

namespace graphics {

namespace {

constexpr std::int32_t TitleSize = 16;  // points
constexpr std::int32_t BodySize = 12;   // points

}  // namespace

std::string TitleTextFile(const base::ProgramPaths& paths) {
  std::error_code error;
  if (std::filesystem::is_regular_file(paths.helpTextFile, error)) return paths.helpTextFile;
  const std::filesystem::path installed =
      std::filesystem::path(paths.installedDataFolder) / std::filesystem::path(paths.helpTextFile).filename();
  return std::filesystem::is_regular_file(installed, error) ? installed.string() : paths.helpTextFile;
}

void ShowTitlePage(DrawingKernel& kernel, const std::string& fileName, std::string_view fontName,
                   std::string_view version, base::ColorIndex color) {
  // Missing, unreadable or no regular file (a named pipe): nothing to show.
  const base::OpenedFile opened = base::OpenRegularFile(fileName);
  if (!opened.stream) return;
  std::FILE* file = opened.stream.get();
  kernel.SetTextCursor(0, 2 * kernel.CellHeight());
  const std::int32_t centre = kernel.GetMaxX() / 2;
  std::int32_t y = 0;
  std::int32_t lineNumber = 0;
  while (const std::optional<base::TextLine> line = base::ReadTextLine(file, fileName, MaxTitleLineLength)) {
    const std::string& text = line->text;
    ++lineNumber;
    if (lineNumber == 1) {
      kernel.SetFont(fontName, TitleSize, 1);
      kernel.SetTextJustify(1, 0);
      y = 2 * kernel.CellHeight();
      kernel.OutTextXY(centre, y, text, color);
    } else if (lineNumber == 2) {
      y += kernel.CellHeight();
      kernel.SetFont(fontName, BodySize, 0);
      kernel.OutTextXY(centre, y, text, color);
      y += kernel.CellHeight();
      kernel.OutTextXY(centre, y, "(Version: " + std::string(version) + ")", color);
      kernel.SetTextCursor(0, y + kernel.CellHeight());
      kernel.SetTextJustify(0, 0);
    } else {
      y += kernel.CellHeight();
      // A line wholly below the screen ends the page: the rest of the file could not
      // be seen, and a text of millions of lines costs no more than a screenful.
      if (y - kernel.CellHeight() > kernel.GetMaxY()) return;
      kernel.OutTextXY(0, y, text, color);
      kernel.SetTextCursor(0, y + kernel.CellHeight());
    }
  }
}

void SetTitlePageBodyFont(DrawingKernel& kernel, std::string_view fontName) {
  kernel.SetFont(fontName, BodySize, 0);
  kernel.SetTextJustify(0, 0);
}

}  // namespace graphics
