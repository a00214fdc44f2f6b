#pragma once
// The records a project's parts stand on: the wing-wide options and the
// panels with their stations. The project above says where its folder is.

#include <string>

#include "wing/project_options.h"
#include "wing/wing_panel.h"

class CWingRecords : public CProjectOptions {
 public:
  CWingRecords() = default;
  virtual ~CWingRecords() = default;
  CWingRecords(const CWingRecords&) = delete;
  CWingRecords& operator=(const CWingRecords&) = delete;

  // The project's folder with a trailing slash; workingFolder 1 is the working copy.
  virtual std::string GetProjectFolder(int workingFolder) const = 0;
  virtual void SetPlanformBuilt(int built) = 0;
  // Every body panel's stations into its station copy.
  void SnapshotStationLists();

  CPannelli Pannelli{this, this};
};
