#pragma once

#include "base/extended_trig.h"

// Astronomy's names for the extended-precision sine and cosine. They are defined in
// base, where the map files reach them without the astronomy.

namespace astro {

using base::Cos;
using base::Sin;
using base::SinCos;
using base::SineCosine;

}  // namespace astro
