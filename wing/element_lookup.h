#pragma once
// What the foam cuts read from the project's element lists, by list index,
// without seeing the element types.

#include "geometry/point2d.h"

class CCentina;
class CRangeElement;

enum class WingElementList { LeadingEdges, TrailingEdges, Spars, AileronSlots };

// The surface a spar's cut leaves through: fixed by where the spar sits, or the
// nearer surface of the block's root face.
enum class SparExitSide { Upper, Lower, Nearer };

struct CSparCutFacts {
  SparExitSide side = SparExitSide::Nearer;
  CPoint2D rootEnd;    // the spar's end in the root station's plane
  double tipEndX = 0;  // the spar's end in the tip station's plane, along the chord
  const CCentina* rootStation = nullptr;
  const CCentina* tipStation = nullptr;
};
