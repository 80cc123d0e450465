#pragma once

#include <cstdint>
#include <string>

#include <QImage>

namespace app {

// Pictures larger than this are refused before any of their pixels are decoded: a
// damaged or hostile header must not make the reader ask for gigabytes.
inline constexpr std::int64_t MaxJpegPixels = 40'000'000;

// Decodes the JPEG file fileName (opened as it is, relative names from the working
// directory) into an image of Format_RGB32 of the picture's own size. Colour and
// greyscale pictures are converted to RGB by libjpeg; CMYK and YCCK pictures are
// converted here, Adobe's inverted CMYK recognised by its marker.
// Throws base::IoError ("gelesen", naming fileName) when the file cannot be
// opened or read, is no JPEG, is damaged or cut short (libjpeg's warnings about
// corrupt data count as damage: a picture is read whole or not at all), or holds more
// than MaxJpegPixels pixels.
QImage ReadJpegFile(const std::string& fileName);

}  // namespace app
