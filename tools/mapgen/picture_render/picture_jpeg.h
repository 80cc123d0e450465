#pragma once

#include <filesystem>
#include <string>

#include <QImage>

namespace mapgen::picture_render {

// The fixed settings of the shipped picture's JPEG file: one pass of baseline
// Huffman coding with libjpeg's standard tables (no optimised tables, not
// progressive), full-resolution colour (1 × 1 sampling in all three components, so
// that thin coloured lines and small names keep their colour), the integer DCT,
// which libjpeg computes alike on every machine. Two runs thus write the same bytes.
inline constexpr int PictureJpegQuality = 92;

// Writes image as a baseline JPEG with these settings and a comment marker holding
// comment (ASCII). Throws std::runtime_error naming the file when it cannot be
// written.
void WriteBaselineJpeg(const QImage& image, const std::string& comment, const std::filesystem::path& file);

}  // namespace mapgen::picture_render
