#pragma once
// The version text that style records and the 3D streams write first. The
// styles subsystem owns it; until it exists the geometry types keep it here.

#include <string_view>

namespace geometry {
inline constexpr std::string_view StyleFileVersion() { return "v1.00"; }
}  // namespace geometry
