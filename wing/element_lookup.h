#pragma once
// What the foam cuts read from the project's element lists, by list index,
// without seeing the element types.

#include <string>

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

// The element lists as the foam blocks see them; the project implements it.
class CElementLookup {
 public:
  virtual ~CElementLookup() = default;
  virtual int ElementCount(WingElementList list) const = 0;
  // The element's name; empty when the index is out of the list.
  virtual std::string ElementName(WingElementList list, int index) const = 0;
  // The leading edge, trailing edge or spar at the index; null for slots and
  // out of the list.
  virtual const CRangeElement* GetRangeElement(WingElementList list, int index) const = 0;
  // False when the index is out of the spar list.
  virtual bool GetSparCutFacts(int index, CSparCutFacts& facts) const = 0;
};
