#pragma once
// The ready-to-draw vertex bytes of the model's meshes and objects: 28 bytes a
// vertex (position and normal as floats, colour A8R8G8B8), and 24 bytes a line
// segment. The preview window uploads them; the preview file stores them.

#include <cstdint>
#include <vector>

#include "preview3d/preview_model.h"

namespace preview3d {

inline constexpr int kFaceVertexBytes = 28;
inline constexpr int kSegmentBytes = 24;
// Mesh and object colours are drawn at this share of their channels.
inline constexpr double kVertexColourFactor = 0.7;

// (alpha << 24) | R', G', B' with each channel scaled by the factor and truncated.
uint32_t VertexColour(Colorref colour, int alpha, double factor = kVertexColourFactor);

// Each vertex gets the sum of the unit normals of the triangles around its
// position; 3 vertices a triangle, in list order.
std::vector<uint8_t> MeshVertexData(const Mesh3D& mesh, int alpha);
// One vertex per point, with normals by the object's primitive.
std::vector<uint8_t> ObjectVertexData(const Object3D& object, int alpha);
std::vector<uint8_t> SegmentData(const CPoint3DArray& starts, const CPoint3DArray& ends);

}  // namespace preview3d
