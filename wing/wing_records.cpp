/*
 * Snapshots station lists panel by panel, within each panel.
 */
#include "wing/wing_records.h"

void CWingRecords::SnapshotStationLists() {
  // A wing tip's CentineCopy keeps its earlier content.
  for (auto& p : Pannelli.items)
    if (!p->IS_WINGTIP) p->CentineCopy.CopyFrom(p->Centine);
}
