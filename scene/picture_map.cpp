/*
 * Draws JPEG pictures at full size out of a cache looked up by file name.
 */
#include "scene/picture_map.h"

#include "scene/jpeg_file.h"

namespace scene {

void DrawPicture(PictureCache& cache, graphics::DrawingKernel& kernel, const std::string& fileName, std::int32_t x,
                 std::int32_t y) {
  auto found = cache.pictures.find(fileName);
  // ReadJpegFile runs before emplace, so its exception leaves no entry behind.
  if (found == cache.pictures.end()) found = cache.pictures.emplace(fileName, ReadJpegFile(fileName)).first;
  kernel.DrawImage(x, y, found->second);
}

}  // namespace scene
