/*
 * Draws JPEG pictures by file name, decoding a file at its first use and taking it from the cache
 * afterwards.
 */
#include "app/picture_map.h"

#include "app/jpeg_file.h"

namespace app {

PictureCache& Pictures() {
  static PictureCache cache;
  return cache;
}

void DrawPicture(PictureCache& cache, graphics::DrawingKernel& kernel, const std::string& fileName, std::int32_t x,
                 std::int32_t y) {
  auto found = cache.pictures.find(fileName);
  // ReadJpegFile throws before emplace runs, so a failed file leaves no entry and is read again
  // next time.
  if (found == cache.pictures.end()) found = cache.pictures.emplace(fileName, ReadJpegFile(fileName)).first;
  kernel.DrawImage(x, y, found->second);
}

void DrawPicture(const std::string& fileName, std::int32_t x, std::int32_t y) {
  DrawPicture(Pictures(), graphics::Kernel(), fileName, x, y);
}

}  // namespace app
