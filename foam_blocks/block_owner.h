#pragma once
// What the foam blocks read and write of the project that holds them: the
// wing records, the element lookups, the blocks, their path labels, the foam
// values and the cutting job.

#include "foam_blocks/foam_block.h"
#include "foam_blocks/foam_job.h"
#include "foam_blocks/path_labels.h"
#include "wing/element_lookup.h"
#include "wing/wing_records.h"

class CBlockOwner : public CWingRecords, public CElementLookup {
 public:
  CProjectFoamValues FoamValues;
  // Start and end labels of the wire path passes, named by path points.
  CPathLabels PathLabels;
  // The wing's foam blocks, made afresh with the sections, and the blocks
  // picked for cutting (copies of wing blocks, stored as "BlocchiToCut").
  CBlocchi Blocchi;
  CBlocchi BlocchiToCut;
  // The foam cutting job: cutting order, job paths, output settings. The
  // foam cutting computes and writes it (foam_cutting/job_paths.h).
  CFoamJob FoamJob;
};

// The block owner the records belong to; null when they belong to none.
inline CBlockOwner* BlockOwnerOf(CWingRecords* records) { return dynamic_cast<CBlockOwner*>(records); }
inline const CBlockOwner* BlockOwnerOf(const CWingRecords* records) {
  return dynamic_cast<const CBlockOwner*>(records);
}
