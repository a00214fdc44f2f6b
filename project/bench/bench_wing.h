/*
 * Sets up a throwaway project whose working folder and settings file lie in a temporary folder of
 * its own, and undoes this when the object goes away. The constructor redirects the program's
 * settings and makes the project; Build then reads the two airfoils, lays out the wing, builds its
 * sections and fills the list of blocks to cut. Callers test the text Build returns before they
 * use the wing through Project, and paths from File are gone once the object is destroyed.
 */
#pragma once
// The benchmarks' wing: four tapered panels of 40 stations each (156 foam
// blocks) with real airfoils, in a project of its own temporary folder.

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "airfoils/airfoil.h"
#include "drawing/linear_tolerance.h"
#include "foam_blocks/foam_block.h"
#include "platform/settings_file.h"
#include "project/progetto.h"
#include "project/project_folder.h"
#include "project/tests/wing_fixture.h"
#include "wing/wing_settings.h"

class BenchWing {
 public:
  explicit BenchWing(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir_ / "work");
    std::filesystem::create_directories(dir_ / "archive");
    // The settings file name and working folder are redirected before CProgetto is constructed
    // below. The process id in the folder's name keeps parallel runs apart.
    CSettingsFile::SetDefaultFileName((dir_ / "program.ini").string());
    SetWorkingFolder((dir_ / "work").string());
    InstallCurrentWingSettings(CWingSettings());
    project_ = std::make_unique<CProgetto>((dir_ / "archive").string() + "/", "", 1);
  }
  ~BenchWing() {
    // The project is destroyed while its folders and settings still stand; the folder itself goes
    // last.
    project_.reset();
    SetWorkingFolder({});
    CSettingsFile::SetDefaultFileName({});
    std::filesystem::remove_all(dir_);
  }

  // The wing's sections and its blocks, all selected to cut; an empty text
  // on success, else what failed.
  std::string Build() {
    const std::string root = Read("RG-15.dat", root_), tip = Read("HN-354.dat", tip_);
    if (!root.empty()) return root;
    if (!tip.empty()) return tip;
    constexpr int kStations = 40;
    BuildWing(*project_,
              {{300.0, 10.0, 240.0, 0.02, EvenStations(300.0, kStations)},
               {300.0, 25.0, 220.0, 0.05, EvenStations(300.0, kStations)},
               {250.0, 40.0, 195.0, 0.10, EvenStations(250.0, kStations)},
               {200.0, 60.0, 170.0, 0.15, EvenStations(200.0, kStations)}},
              root_, tip_);
    if (CreateSections(project_->Pannelli) != 1) return "the wing's sections were not built";
    CBlocchi& blocks = project_->BlocchiToCut;
    for (int i = 0; i < project_->Blocchi.GetSize(); ++i) {
      CBlocco& b = *blocks.AddNew();
      b.CopyFrom(*project_->Blocchi.GetAt(i));
      // Set after CopyFrom, so the copy cannot overwrite it: block 5 of Blocchi is marked 5 here.
      b.IndiceOriginale = i;
      b.project = project_.get();
    }
    return {};
  }

  CProgetto& Project() { return *project_; }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::string Read(const std::string& file, CAirfoil& a) {
    const std::string path = std::string(VELKOR_PROJECT_TESTDATA_DIR) + "/airfoils/" + file;
    return a.ReadDat(path, false, true, false) == 1 ? std::string() : "the testdata airfoil " + path + " was not read";
  }

  std::filesystem::path dir_;
  // Declared before project_, so the tolerance holds when the project is made and until after it
  // is destroyed.
  drawing::ScopedLinearTolerance tolerance_{drawing::kDefaultLinearTolerance};
  CAirfoil root_, tip_;
  std::unique_ptr<CProgetto> project_;
};
