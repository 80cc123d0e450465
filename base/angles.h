#pragma once

namespace base {

// Full extended-precision constants; every angle of the program is in radians.
inline constexpr long double Pi = 3.1415926535897932385L;
inline constexpr long double HalfPi = 1.5707963267948966193L;
inline constexpr long double TwoPi = 6.283185307179586477L;
// Radians per degree; degrees = radians / DegreeFactor.
inline constexpr long double DegreeFactor = 0.017453292519943295769L;

}  // namespace base
