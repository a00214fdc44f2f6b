/*
 * Draws a foam block's outline in the wing planform, with the span along x and the root and tip
 * stations as its two ends. The corners come from the leading and trailing edge points of those
 * stations. On request, each hole with a usable outline at both ends is drawn over the block as a
 * second quadrilateral. Both shapes go through the same region helper and differ in fill and
 * transparency.
 */
#include <algorithm>
#include <cstdint>

#include "drawing/qvx_curves.h"
#include "drawing/region_build.h"
#include "foam_blocks/foam_block.h"
#include "wing/shapes.h"
#include "wing/station.h"

namespace {

constexpr int16_t kSelectedBlockFill = 1;
constexpr int16_t kBlockFill = 4;
constexpr uint8_t kBlockTransparency = 75;
constexpr uint8_t kHoleTransparency = 0;

// A closed region through the corners, or the plain polyline when no region
// can be made of them.
void AddBlockRegion(CQvxCurves& collection, int layer, const CPoint2D (&corners)[4], int16_t fill,
                    uint8_t transparency) {
  const CPoint2D closed[] = {corners[0], corners[1], corners[2], corners[3], corners[0]};
  drawing::AddFilledPolygon(collection, closed, layer, fill, transparency);
}

// The hole's only outline, or null when it has none or several.
const CQvxCurve* SingleHoleOutline(const CShapes& holes, int index) {
  // An index outside the list gives null, so DrawInPlanform can pass its selected loop index
  // without checking the shape itself.
  if (index < 0 || index >= holes.GetSize()) return nullptr;
  const CShape& hole = *holes.items[static_cast<size_t>(index)];
  if (hole.outlines.size() != 1 || !hole.outlines.front()) return nullptr;
  return hole.outlines.front().get();
}

}  // namespace

void CBlocco::DrawInPlanform(CQvxCurves& collection, int layer, bool selected, int selectedHole,
                             bool withHoles) const {
  const CCentina* root = GetSection(0);
  const CCentina* tip = GetSection(1);
  // A block lacking either station draws nothing, since its corners cannot be placed.
  if (!root || !tip) return;
  const double x0 = root->GetSpanPosition(false), x1 = tip->GetSpanPosition(false);
  const CPoint2D block[4] = {{x0, root->PuntoLE.y}, {x1, tip->PuntoLE.y}, {x1, tip->PuntoTE.y}, {x0, root->PuntoTE.y}};
  AddBlockRegion(collection, layer, block, selected ? kSelectedBlockFill : kBlockFill, kBlockTransparency);
  if (!withHoles) return;
  // The root station's bay towards the next station, the tip's towards the previous.
  const CShapes& rootHoles = root->Alleggs[1].holes;
  const CShapes& tipHoles = tip->Alleggs[0].holes;
  // Holes are paired by index, so surplus ones at the end with more holes are left out: 3 at the
  // root and 2 at the tip give two pairs.
  const int n = std::min(rootHoles.GetSize(), tipHoles.GetSize());
  for (int i = 0; i < n; ++i) {
    const CQvxCurve* r = SingleHoleOutline(rootHoles, i);
    const CQvxCurve* t = SingleHoleOutline(tipHoles, i);
    if (!r || !t) continue;
    const CRectD rb = r->GetExtents(), tb = t->GetExtents();
    // Hole extents are measured along the chord from the leading edge, while planform y runs the
    // other way, hence the subtraction. With the leading edge at y 50 and extents 30 to 70, the
    // hole spans y 20 to -20.
    const CPoint2D hole[4] = {{x0, root->PuntoLE.y - rb.left},
                              {x1, tip->PuntoLE.y - tb.left},
                              {x1, tip->PuntoLE.y - tb.right},
                              {x0, root->PuntoLE.y - rb.right}};
    AddBlockRegion(collection, layer, hole, selected && i == selectedHole ? kSelectedBlockFill : kBlockFill,
                   kHoleTransparency);
  }
}
