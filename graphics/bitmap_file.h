#pragma once

#include <cstdint>
#include <string>

#include <QImage>

namespace graphics {

// Writes the rectangle of image with the corners (left, top) and (right, bottom),
// both included, as a Windows bitmap file: BITMAPFILEHEADER and BITMAPINFOHEADER,
// 24 bits per pixel uncompressed, rows bottom-up, each padded to a multiple of
// 4 bytes, all fields little-endian. The file is (right − left + 1) ×
// (bottom − top + 1) pixels, copied one to one; parts of the rectangle outside the
// image are black. The resolution fields carry the image's dots per metre.
//   fileName  goes to the operating system as it is (the file system's own
//             encoding), relative names from the working directory
// The bitmap is written to a temporary file in the target's folder, which replaces
// fileName only once it is complete: an existing file is replaced, and on failure
// the target is left as it was and the temporary file is removed.
// Throws IoError ("geschrieben") when the rectangle is empty, when it is too large
// for the format's 32-bit file size, or when the file cannot be written.
void WriteBitmapFile(const std::string& fileName, const QImage& image, std::int32_t left, std::int32_t top,
                     std::int32_t right, std::int32_t bottom);

}  // namespace graphics
