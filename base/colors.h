#pragma once

#include <cstdint>

namespace base {

// Index into the 256-entry palette; 0 … 255 are valid, -1 means "transparent"
// where a text background is expected.
using ColorIndex = std::int32_t;

// The sixteen named colour indices. They are 0 at start-up; the palette set-up
// gives each the index of its base colour. They are ordinary variables that the
// application may read and reassign; drawing reads them at the moment of use.
inline ColorIndex ColorBlack = 0;
inline ColorIndex ColorBlue = 0;
inline ColorIndex ColorGreen = 0;
inline ColorIndex ColorCyan = 0;
inline ColorIndex ColorRed = 0;
inline ColorIndex ColorMagenta = 0;
inline ColorIndex ColorBrown = 0;
inline ColorIndex ColorLightGray = 0;
inline ColorIndex ColorDarkGray = 0;
inline ColorIndex ColorLightBlue = 0;
inline ColorIndex ColorLightGreen = 0;
inline ColorIndex ColorLightCyan = 0;
inline ColorIndex ColorLightRed = 0;
inline ColorIndex ColorLightMagenta = 0;
inline ColorIndex ColorYellow = 0;
inline ColorIndex ColorWhite = 0;

}  // namespace base
