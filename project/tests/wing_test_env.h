#pragma once
// The wing records' test folders with the working folder of the open
// project set to the test's own.

#include "project/project_folder.h"
#include "wing/tests/wing_records_env.h"

class WingTestEnv : public WingRecordsTestEnv {
 public:
  WingTestEnv() { SetWorkingFolder(dir.File("work")); }
  ~WingTestEnv() { SetWorkingFolder({}); }
};
