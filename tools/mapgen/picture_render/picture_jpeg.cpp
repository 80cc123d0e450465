/*
 * Converts the image to packed RGB and hands it to libjpeg one row at a time, writing through a
 * stdio stream. The steps follow the order libjpeg demands: destination and input description,
 * defaults, overrides, start, comment marker, rows, finish. A unique_ptr owns the stream, so a
 * thrown exception still closes it.
 */
#include "tools/mapgen/picture_render/picture_jpeg.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <jpeglib.h>

namespace mapgen::picture_render {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void WriteBaselineJpeg(const QImage& image, const std::string& comment, const std::filesystem::path& file) {
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
  if (!out) throw std::runtime_error("cannot create " + file.string());
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);

  // libjpeg's standard error handler prints its message and ends the program, which
  // is what a generator should do on an encoder error.
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out.get());
  info.image_width = static_cast<JDIMENSION>(rgb.width());
  info.image_height = static_cast<JDIMENSION>(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so it is set first; they also overwrite quality, coding
  // and sampling, so those follow.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, PictureJpegQuality, TRUE);
  info.optimize_coding = FALSE;
  info.dct_method = JDCT_ISLOW;
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&info, TRUE);
  // A marker is accepted only between the start call and the first row.
  jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.data()),
                    static_cast<unsigned int>(comment.size()));
  while (info.next_scanline < info.image_height) {
    // libjpeg takes non-const rows; it only reads them.
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  if (std::fflush(out.get()) != 0 || std::ferror(out.get())) throw std::runtime_error("cannot write " + file.string());
  // release() keeps the deleter from closing the stream twice, and the explicit close lets a late
  // write error be reported.
  if (std::fclose(out.release()) != 0) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace mapgen::picture_render
