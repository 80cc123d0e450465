#include "scene/jpeg_file.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h expects FILE and size_t to be declared before it.
#include <jpeglib.h>

#include "base/files.h"
#include "base/io_error.h"

namespace scene {

namespace {

// libjpeg reports a fatal error through error_exit, which must not return. The
// handler jumps back to the setjmp of the decoding phase that called into the
// library. Between that setjmp and the library there are only C frames and the
// phase function itself, which holds no object with a destructor, so the jump skips
// no C++ clean-up; everything that needs one lives in ReadJpegFile, which the jump
// never leaves.
struct ErrorManager {
  jpeg_error_mgr library;  // first, so that libjpeg's pointer to it is one to the whole
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnFatalError(j_common_ptr info) {
  ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Level −1 is a warning: corrupt data or a premature end, after which libjpeg would
// carry on and fill the rest with grey. A picture map is refused instead. Trace
// messages (levels 0 and up) are dropped rather than printed.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0) OnFatalError(info);
}

// libjpeg calls its progress monitor before each row of blocks it takes in, so a
// scan beyond the limit is refused before any of it is decoded. The reason is the
// program's own, Latin-1 like every text it shows.
void OnProgress(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= MaxJpegScans) return;
  ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
  std::snprintf(errors->message, sizeof errors->message, "mehr als %d Scans", MaxJpegScans);
  std::longjmp(errors->jump, 1);
}

// The decompressor with its error manager and progress monitor; destroyed whatever
// state a failure left it in (jpeg_destroy_decompress accepts a structure that was
// never created, as long as it is zeroed).
struct Decompressor {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  jpeg_progress_mgr progress{};

  Decompressor() {
    info.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = OnFatalError;
    errors.library.emit_message = OnMessage;
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

bool HasFourChannels(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

// Phase 1: the header, and the colour space to decode into. False after an error
// of libjpeg, whose message is then in d.errors.message.
bool ReadHeader(Decompressor& d, std::FILE* file) {
  if (setjmp(d.errors.jump) != 0) return false;
  jpeg_create_decompress(&d.info);
  // Set only now: creating the decompressor clears every field but the error manager.
  d.progress.progress_monitor = OnProgress;
  d.info.progress = &d.progress;
  jpeg_stdio_src(&d.info, file);
  jpeg_read_header(&d.info, TRUE);
  // libjpeg turns YCCK into CMYK but neither into RGB; that last step is done here.
  d.info.out_color_space = HasFourChannels(d.info.jpeg_color_space) ? JCS_CMYK : JCS_RGB;
  return true;
}

// One decoded row into one row of the image.
void StoreRow(const JSAMPLE* samples, JDIMENSION width, bool cmyk, bool adobeInverted, QRgb* row) {
  for (std::size_t x = 0; x < width; ++x) {
    if (!cmyk) {
      row[x] = qRgb(samples[3 * x], samples[3 * x + 1], samples[3 * x + 2]);
      continue;
    }
    // Adobe's programs store CMYK inverted (0 full ink); others store ink amounts.
    int c = samples[4 * x], m = samples[4 * x + 1], y = samples[4 * x + 2], k = samples[4 * x + 3];
    if (!adobeInverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    row[x] = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
  }
}

// Phase 2: every row into bits (rows of bytesPerLine bytes, width × height of the
// header), then the end of the file. False after an error of libjpeg.
bool ReadRows(Decompressor& d, uchar* bits, qsizetype bytesPerLine) {
  if (setjmp(d.errors.jump) != 0) return false;
  jpeg_start_decompress(&d.info);
  const bool cmyk = d.info.out_color_space == JCS_CMYK;
  const bool adobeInverted = d.info.saw_Adobe_marker != 0;
  JSAMPARRAY samples = (*d.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.info), JPOOL_IMAGE,
                                                   d.info.output_width * d.info.output_components, 1);
  while (d.info.output_scanline < d.info.output_height) {
    QRgb* row = reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(d.info.output_scanline) * bytesPerLine);
    jpeg_read_scanlines(&d.info, samples, 1);
    StoreRow(samples[0], d.info.output_width, cmyk, adobeInverted, row);
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

}  // namespace

QImage ReadJpegFile(const std::string& fileName) {
  const base::OpenedFile opened = base::OpenRegularFile(fileName);
  if (!opened.stream) throw base::IoError(fileName, "gelesen", opened.reason);
  std::FILE* file = opened.stream.get();

  Decompressor d;
  if (!ReadHeader(d, file)) throw base::IoError(fileName, "gelesen", d.errors.message);
  // The program's own reasons are Latin-1, like every text it shows.
  const std::int64_t pixels = std::int64_t{d.info.image_width} * d.info.image_height;
  if (pixels > MaxJpegPixels)
    throw base::IoError(fileName, "gelesen",
                        "Bild zu gro\xDF (" + std::to_string(d.info.image_width) + " x " +
                            std::to_string(d.info.image_height) + " Pixel)");

  // Header and output sizes agree: the picture is decoded unscaled.
  QImage picture(static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height), QImage::Format_RGB32);
  if (picture.isNull()) throw base::IoError(fileName, "gelesen", "kein Speicher f\xFCr das Bild");
  if (!ReadRows(d, picture.bits(), picture.bytesPerLine())) throw base::IoError(fileName, "gelesen", d.errors.message);
  if (std::ferror(file) != 0) throw base::IoError(fileName, "gelesen", "Lesefehler");
  return picture;
}

}  // namespace scene
