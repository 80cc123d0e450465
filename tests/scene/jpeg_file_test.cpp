#include "scene/jpeg_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <jpeglib.h>

#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/io_error.h"
#include "tests/support/deadline.h"
#include "tests/support/map_test_support.h"

namespace scene {
namespace {

using mapfiles::testing::InTemporaryDirectory;

// Decoded colours of a JPEG lie near the ones encoded; flat areas at quality 100
// come back within a few steps.
constexpr int Tolerance = 6;

void ExpectColourNear(QRgb actual, QRgb expected) {
  EXPECT_NEAR(qRed(actual), qRed(expected), Tolerance);
  EXPECT_NEAR(qGreen(actual), qGreen(expected), Tolerance);
  EXPECT_NEAR(qBlue(actual), qBlue(expected), Tolerance);
}

std::vector<char> ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& name, const std::vector<char>& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Offset of the first frame header (SOF0 … SOF2) of a JPEG file's bytes.
std::size_t FrameHeader(const std::vector<char>& bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    const auto marker = static_cast<unsigned char>(bytes[i + 1]);
    if (static_cast<unsigned char>(bytes[i]) == 0xFF && marker >= 0xC0 && marker <= 0xC2) return i;
  }
  return bytes.size();
}

// A 32 × 24 picture of four flat quarters, saved by the toolkit's JPEG writer.
const QRgb Quarters[4] = {qRgb(220, 30, 30), qRgb(30, 200, 40), qRgb(20, 40, 210), qRgb(128, 128, 128)};

void WriteQuartersJpeg(const std::string& name) {
  QImage picture(32, 24, QImage::Format_RGB32);
  QPainter painter(&picture);
  painter.fillRect(0, 0, 16, 12, QColor(Quarters[0]));
  painter.fillRect(16, 0, 16, 12, QColor(Quarters[1]));
  painter.fillRect(0, 12, 16, 12, QColor(Quarters[2]));
  painter.fillRect(16, 12, 16, 12, QColor(Quarters[3]));
  painter.end();
  ASSERT_TRUE(picture.save(QString::fromStdString(name), "JPG", 100));
}

// A flat CMYK picture written by libjpeg itself. With Adobe's marker (libjpeg's
// default for CMYK) the samples are Adobe's inverted ones, 255 − ink; without it they
// are the ink amounts.
void WriteCmykJpeg(const std::string& name, int width, int height, const unsigned char samples[4], bool adobe) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  std::FILE* file = std::fopen(name.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  info.write_Adobe_marker = adobe ? TRUE : FALSE;
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 4);
  for (int x = 0; x < width; ++x)
    for (int k = 0; k < 4; ++k) row[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(k)] = samples[k];
  JSAMPROW rows[1] = {row.data()};
  while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

// A progressive greyscale JPEG of width × height pixels of `scans` scans: a DC scan,
// then one AC scan at full precision, which is then repeated with the Huffman table
// before it. libjpeg's encoder refuses such a script, its decoder takes every repeat
// without a warning: a first pass at full precision over coefficients already known
// is no bogus progression to it. The picture is noise, so every block has
// coefficients to decode.
std::vector<char> RepeatedScanJpeg(int width, int height, int scans) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;  // NOLINT(google-runtime-int): libjpeg's type
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  const jpeg_scan_info script[2] = {{1, {0, 0, 0, 0}, 0, 0, 0, 0}, {1, {0, 0, 0, 0}, 1, 63, 0, 0}};
  info.scan_info = script;
  info.num_scans = 2;
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width));
  std::uint32_t noise = 12345;
  JSAMPROW rows[1] = {row.data()};
  while (info.next_scanline < info.image_height) {
    for (JSAMPLE& sample : row) {
      noise = noise * 1103515245u + 12345u;
      sample = static_cast<JSAMPLE>(noise >> 24);
    }
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  const std::vector<char> once(buffer, buffer + size);
  std::free(buffer);

  // The last scan runs from its Huffman table (a DHT marker cannot occur inside the
  // entropy-coded data, where 0xFF is stuffed) up to the end marker.
  const auto isMarker = [&](std::size_t i, unsigned char code) {
    return static_cast<unsigned char>(once[i]) == 0xFF && static_cast<unsigned char>(once[i + 1]) == code;
  };
  const std::size_t end = once.size() - 2;
  std::size_t table = end;
  while (table > 0 && !isMarker(table, 0xC4)) --table;
  EXPECT_TRUE(isMarker(end, 0xD9) && table > 0) << "no end marker or no table before the last scan";
  std::vector<char> bytes(once.begin(), once.begin() + static_cast<std::ptrdiff_t>(end));
  for (int scan = 2; scan < scans; ++scan)
    bytes.insert(bytes.end(), once.begin() + static_cast<std::ptrdiff_t>(table),
                 once.begin() + static_cast<std::ptrdiff_t>(end));
  bytes.insert(bytes.end(), once.begin() + static_cast<std::ptrdiff_t>(end), once.end());
  return bytes;
}

class JpegFile : public InTemporaryDirectory {};

TEST_F(JpegFile, ColourPictureComesBackAtItsSizeInRgb) {
  ASSERT_TRUE(QImageWriter::supportedImageFormats().contains("jpg"));
  WriteQuartersJpeg("quarters.jpg");

  const QImage picture = ReadJpegFile("quarters.jpg");

  ASSERT_EQ(picture.size(), QSize(32, 24));
  EXPECT_EQ(picture.format(), QImage::Format_RGB32);
  ExpectColourNear(picture.pixel(5, 5), Quarters[0]);
  ExpectColourNear(picture.pixel(26, 5), Quarters[1]);
  ExpectColourNear(picture.pixel(5, 18), Quarters[2]);
  ExpectColourNear(picture.pixel(26, 18), Quarters[3]);
}

TEST_F(JpegFile, GreyscalePictureBecomesGreyRgb) {
  QImage grey(20, 10, QImage::Format_Grayscale8);
  grey.fill(QColor(90, 90, 90));
  ASSERT_TRUE(grey.save("grey.jpg", "JPG", 100));
  const std::vector<char> bytes = ReadAll("grey.jpg");
  const std::size_t frame = FrameHeader(bytes);
  ASSERT_LT(frame + 9, bytes.size());
  ASSERT_EQ(bytes[frame + 9], 1) << "the file must hold one colour component";

  const QImage picture = ReadJpegFile("grey.jpg");

  ASSERT_EQ(picture.size(), QSize(20, 10));
  const QRgb pixel = picture.pixel(10, 5);
  EXPECT_EQ(qRed(pixel), qGreen(pixel));
  EXPECT_EQ(qGreen(pixel), qBlue(pixel));
  EXPECT_NEAR(qRed(pixel), 90, Tolerance);
}

TEST_F(JpegFile, CmykPicturesAreConvertedToRgb) {
  // Red ink-wise: no cyan, full magenta and yellow, no black; and a dark grey.
  struct Case {
    const char* name;
    unsigned char samples[4];
    bool adobe;
    QRgb colour;
  };
  const Case cases[] = {
      {"Adobe red", {255, 0, 0, 255}, true, qRgb(255, 0, 0)},
      {"plain red", {0, 255, 255, 0}, false, qRgb(255, 0, 0)},
      {"Adobe grey", {255, 255, 255, 64}, true, qRgb(64, 64, 64)},
      {"plain grey", {0, 0, 0, 191}, false, qRgb(64, 64, 64)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCmykJpeg("cmyk.jpg", 16, 8, c.samples, c.adobe);

    const QImage picture = ReadJpegFile("cmyk.jpg");

    ASSERT_EQ(picture.size(), QSize(16, 8));
    ExpectColourNear(picture.pixel(8, 4), c.colour);
  }
}

TEST_F(JpegFile, DamagedFilesAreRefusedAsReadErrors) {
  WriteQuartersJpeg("good.jpg");
  const std::vector<char> good = ReadAll("good.jpg");
  ASSERT_GT(good.size(), 200u);

  WriteAll("empty.jpg", {});
  const std::string text = "Das ist kein Bild, nur Text.\n";
  WriteAll("text.jpg", std::vector<char>(text.begin(), text.end()));
  // Cut in the middle of the compressed pixels, after a complete header: libjpeg
  // itself would only warn and fill the rest with grey.
  std::size_t scan = 0;
  while (scan + 1 < good.size() &&
         !(static_cast<unsigned char>(good[scan]) == 0xFF && static_cast<unsigned char>(good[scan + 1]) == 0xDA))
    ++scan;
  ASSERT_LT(scan + 40, good.size());
  const std::size_t cut = scan + (good.size() - scan) / 2;
  WriteAll("truncated.jpg", std::vector<char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
  QImage small(8, 8, QImage::Format_RGB32);
  small.fill(Qt::red);
  ASSERT_TRUE(small.save("png.jpg", "PNG"));
  // The frame header claims 30000 × 30000 pixels: refused before anything is decoded.
  std::vector<char> huge = good;
  const std::size_t frame = FrameHeader(huge);
  ASSERT_LT(frame + 9, huge.size());
  for (std::size_t i : {frame + 5, frame + 7}) {
    huge[i] = static_cast<char>(30000 >> 8);
    huge[i + 1] = static_cast<char>(30000 & 0xFF);
  }
  WriteAll("huge.jpg", huge);
  std::filesystem::create_directory("folder.jpg");

  for (const char* name :
       {"missing.jpg", "empty.jpg", "text.jpg", "truncated.jpg", "png.jpg", "huge.jpg", "folder.jpg"}) {
    SCOPED_TRACE(name);
    try {
      ReadJpegFile(name);
      ADD_FAILURE() << "no error";
    } catch (const base::IoError& error) {
      EXPECT_EQ(error.fileName(), name);
      EXPECT_EQ(error.operation(), "gelesen");
      if (std::string(name) == "huge.jpg") {
        EXPECT_NE(std::string(error.what()).find("30000 x 30000"), std::string::npos);
      }
    }
  }
}

TEST_F(JpegFile, ScansBeyondTheLimitAreRefused) {
  struct Case {
    int scans;
    bool decoded;
  };
  const Case cases[] = {{2, true}, {MaxJpegScans, true}, {MaxJpegScans + 1, false}, {2000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scans);
    WriteAll("scans.jpg", RepeatedScanJpeg(64, 48, c.scans));
    if (c.decoded) {
      EXPECT_EQ(ReadJpegFile("scans.jpg").size(), QSize(64, 48));
      continue;
    }
    try {
      ReadJpegFile("scans.jpg");
      ADD_FAILURE() << "no error";
    } catch (const base::IoError& error) {
      EXPECT_EQ(error.detail(), "mehr als " + std::to_string(MaxJpegScans) + " Scans");
    }
  }
}

// What is no regular file is refused before a byte is read: the fit test of the scene
// found it readable, and the world map is drawn instead.
TEST_F(JpegFile, NamedPipeAndDeviceAreRefusedAtOnce) {
  ASSERT_EQ(::mkfifo("pipe.jpg", 0600), 0);  // its writer side is opened nowhere
  std::filesystem::create_symlink("/dev/zero", "zero.jpg");
  const test_support::Deadline deadline(10);
  for (const char* name : {"pipe.jpg", "zero.jpg"}) {
    SCOPED_TRACE(name);
    try {
      ReadJpegFile(name);
      ADD_FAILURE() << "no error";
    } catch (const base::IoError& error) {
      EXPECT_EQ(error.fileName(), name);
      EXPECT_EQ(error.detail(), base::NotRegularFileReason);
    }
  }
}

}  // namespace
}  // namespace scene
