/*
 * Writes part of a QImage as header bytes followed by pixel rows. The sizes are worked out and
 * checked before the output file is opened, so a rejected rectangle never gets as far as the disk.
 * The header is then assembled in a 54-byte array, and one row buffer is refilled and written for
 * each row, with Commit as the last step.
 */
#include "graphics/bitmap_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <vector>

#include "base/io_error.h"
#include "base/replacing_file.h"

namespace graphics {

namespace {

constexpr std::uint32_t FileHeaderSize = 14;  // bytes, BITMAPFILEHEADER
constexpr std::uint32_t InfoHeaderSize = 40;  // bytes, BITMAPINFOHEADER
constexpr std::uint16_t BitsPerPixel = 24;
constexpr std::uint32_t Uncompressed = 0;  // BI_RGB

// Keeps a write position that each call moves on by the size of its field, without checking for an
// end: the calls that fill the header must come in the format's field order and add up to 54
// bytes.
class LittleEndian {
 public:
  explicit LittleEndian(std::uint8_t* out) : out_(out) {}
  void U16(std::uint16_t value) { Bytes(value, 2); }
  void U32(std::uint32_t value) { Bytes(value, 4); }
  void I32(std::int32_t value) { Bytes(static_cast<std::uint32_t>(value), 4); }

 private:
  void Bytes(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) *out_++ = static_cast<std::uint8_t>(value >> (8 * i));
  }
  std::uint8_t* out_;
};

[[noreturn]] void Fail(const std::string& fileName, const std::string& reason) {
  throw base::IoError(fileName, "geschrieben", reason);
}

}  // namespace

void WriteBitmapFile(const std::string& fileName, const QImage& image, std::int32_t left, std::int32_t top,
                     std::int32_t right, std::int32_t bottom) {
  // Widened before the subtraction, because right − left + 1 can exceed 32 bits.
  const std::int64_t width = std::int64_t{right} - left + 1;
  const std::int64_t height = std::int64_t{bottom} - top + 1;
  if (width <= 0 || height <= 0) Fail(fileName, "leerer Bildausschnitt");
  // Rounds up to whole 4-byte units: 5 pixels take 15 bytes, and (15 + 3) / 4 * 4 gives 16.
  const std::int64_t rowBytes = (width * 3 + 3) / 4 * 4;
  const std::int64_t pixelBytes = rowBytes * height;
  const std::int64_t fileBytes = FileHeaderSize + InfoHeaderSize + pixelBytes;
  if (width > std::numeric_limits<std::int32_t>::max() || height > std::numeric_limits<std::int32_t>::max() ||
      fileBytes > std::numeric_limits<std::uint32_t>::max())
    Fail(fileName, "Bildausschnitt zu gro\xDF f\xFCr eine Bitmap-Datei");

  std::array<std::uint8_t, FileHeaderSize + InfoHeaderSize> header{};
  LittleEndian out(header.data());
  out.U16(0x4d42);  // "BM"
  out.U32(static_cast<std::uint32_t>(fileBytes));
  out.U32(0);  // two reserved words
  out.U32(FileHeaderSize + InfoHeaderSize);
  out.U32(InfoHeaderSize);
  out.I32(static_cast<std::int32_t>(width));
  out.I32(static_cast<std::int32_t>(height));  // positive: bottom row first
  out.U16(1);                                  // planes
  out.U16(BitsPerPixel);
  out.U32(Uncompressed);
  out.U32(static_cast<std::uint32_t>(pixelBytes));
  out.I32(image.dotsPerMeterX());
  out.I32(image.dotsPerMeterY());
  out.U32(0);  // colours used: no colour table
  out.U32(0);  // all colours important

  base::ReplacingFile file(fileName);
  std::fwrite(header.data(), 1, header.size(), file.File());

  // 0xffRRGGBB words, whatever the image's own format.
  const QImage source = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes));
  // Columns to copy, limited to the image. With left = −2, column 0 lands at byte 6 and the two
  // pixels before it stay black; a rectangle wholly beside the image gives an empty range.
  const std::int64_t firstColumn = std::max<std::int64_t>(left, 0);
  const std::int64_t endColumn = std::min<std::int64_t>(std::int64_t{right} + 1, image.width());
  for (std::int64_t y = bottom; y >= top; --y) {
    // The buffer still holds the previous row; the zeros also supply the padding and the black
    // outside the image.
    std::fill(row.begin(), row.end(), std::uint8_t{0});
    if (y >= 0 && y < source.height()) {
      const QRgb* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(static_cast<int>(y)));
      for (std::int64_t x = firstColumn; x < endColumn; ++x) {
        const QRgb pixel = pixels[x];
        std::uint8_t* bgr = row.data() + 3 * (x - left);
        bgr[0] = static_cast<std::uint8_t>(qBlue(pixel));
        bgr[1] = static_cast<std::uint8_t>(qGreen(pixel));
        bgr[2] = static_cast<std::uint8_t>(qRed(pixel));
      }
    }
    std::fwrite(row.data(), 1, row.size(), file.File());
  }
  file.Commit();
}

}  // namespace graphics
