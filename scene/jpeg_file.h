#pragma once

#include <cstdint>
#include <string>

#include <QImage>

namespace scene {

// Pictures larger than this are refused before any of their pixels are decoded: a
// damaged or hostile header must not make the reader ask for gigabytes.
inline constexpr std::int64_t MaxJpegPixels = 40'000'000;

// Pictures of more scans than this are refused as soon as the scan after the last
// one begins: each scan of a progressive picture is a pass over all of its pixels,
// so the pixel limit alone bounds the memory, not the time. Encoders write a handful
// (libjpeg's progressive mode 10 for colour, 6 for grey); a file that repeats a scan
// hundreds of times would keep the window frozen for minutes.
inline constexpr int MaxJpegScans = 48;

// Decodes the JPEG file fileName (opened as it is, relative names from the working
// directory) into an image of Format_RGB32 of the picture's own size. Colour and
// greyscale pictures are converted to RGB by libjpeg; CMYK and YCCK pictures are
// converted here, Adobe's inverted CMYK recognised by its marker.
// Throws base::IoError ("gelesen", naming fileName) when the file cannot be
// opened or read, is no regular file (base::OpenRegularFile: a named pipe is refused
// without waiting for a writer), is no JPEG, is damaged or cut short (libjpeg's
// warnings about corrupt data count as damage: a picture is read whole or not at
// all), holds more than MaxJpegPixels pixels or more than MaxJpegScans scans.
QImage ReadJpegFile(const std::string& fileName);

}  // namespace scene
