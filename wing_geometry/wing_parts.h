#pragma once
// The project's parts: the wing records, the blocks and the element lists.
// The project above owns them and fills in its folder and the lookups.

#include "foam_blocks/block_owner.h"
#include "wing_geometry/leading_edge.h"
#include "wing_geometry/sheeting.h"
#include "wing_geometry/sheeting_parts.h"
#include "wing_geometry/slot.h"
#include "wing_geometry/spar.h"
#include "wing_geometry/spar_wizards.h"
#include "wing_geometry/trailing_edge.h"

class CWingParts : public CBlockOwner {
 public:
  CCoperture Coperture;
  CSheetingParts SheetingParts;
  CLeadingEdges LeadingEdges;
  CTrailingEdges TrailingEdges;
  CSpars Spars;
  CSparWizards SparWizards;
  CAileronSlots AileronSlots;
};

// The parts the records belong to; null when they belong to none.
inline CWingParts* WingPartsOf(CWingRecords* records) { return dynamic_cast<CWingParts*>(records); }
inline const CWingParts* WingPartsOf(const CWingRecords* records) { return dynamic_cast<const CWingParts*>(records); }
