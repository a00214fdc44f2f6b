#pragma once
// The version text that the 3D points, matrices and CAM streams write first:
// the same text as the style records' (styles::StyleFileVersion), kept here
// so these value types need not stand on the styles.

#include <string_view>

namespace geometry {
inline constexpr std::string_view StyleFileVersion() { return "v1.00"; }
}  // namespace geometry
