#include "graphics/title_page.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "base/files.h"
#include "base/io_error.h"

namespace graphics {

namespace {

constexpr std::int32_t TitleSize = 16;  // points
constexpr std::int32_t BodySize = 12;   // points

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The next line without its line end, or nothing at the end of the file.
std::optional<std::string> ReadLine(std::FILE* file, const std::string& fileName) {
  std::string line;
  int c;
  while ((c = std::fgetc(file)) != EOF && c != '\n') line += static_cast<char>(c);
  if (std::ferror(file)) throw base::IoError(fileName, "gelesen", std::strerror(errno));
  if (c == EOF && line.empty()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

void ShowTitlePage(DrawingKernel& kernel, const std::string& fileName, std::string_view fontName,
                   std::string_view version, base::ColorIndex color) {
  if (!base::FileReadable(fileName)) return;
  kernel.SetTextCursor(0, 2 * kernel.CellHeight());
  const File file(std::fopen(fileName.c_str(), "rb"));
  if (!file) return;  // vanished since the test: nothing to show
  const std::int32_t centre = kernel.GetMaxX() / 2;
  std::int32_t y = 0;
  std::int32_t lineNumber = 0;
  while (const std::optional<std::string> line = ReadLine(file.get(), fileName)) {
    ++lineNumber;
    if (lineNumber == 1) {
      kernel.SetFont(fontName, TitleSize, 1);
      kernel.SetTextJustify(1, 0);
      y = 2 * kernel.CellHeight();
      kernel.OutTextXY(centre, y, *line, color);
    } else if (lineNumber == 2) {
      y += kernel.CellHeight();
      kernel.SetFont(fontName, BodySize, 0);
      kernel.OutTextXY(centre, y, *line, color);
      y += kernel.CellHeight();
      kernel.OutTextXY(centre, y, "(Version: " + std::string(version) + ")", color);
      kernel.SetTextCursor(0, y + kernel.CellHeight());
      kernel.SetTextJustify(0, 0);
    } else {
      y += kernel.CellHeight();
      kernel.OutTextXY(0, y, *line, color);
      kernel.SetTextCursor(0, y + kernel.CellHeight());
    }
  }
}

}  // namespace graphics
