#pragma once
// Shared pieces of the job tests: a small two-block job with hand-made
// machine paths, byte-for-byte golden files, and the check that a wire line
// between the carriages runs through a path point.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "foam_blocks/foam_block.h"
#include "geometry/point3d.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing/station.h"
#include "wing/wing_panel.h"

namespace foam_test {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Golden files under tests/data, written anew only with VELKOR_WRITE_GOLDEN=1.
inline void ExpectGolden(const std::string& written, const std::string& name) {
  const std::string golden = std::string(VELKOR_TEST_DATA_DIR) + "/" + name;
  const char* flag = std::getenv("VELKOR_WRITE_GOLDEN");
  const std::string bytes = ReadBytes(written);
  ASSERT_FALSE(bytes.empty()) << "nothing written to " << written;
  if (flag && std::string_view(flag) == "1") {
    std::ofstream(golden, std::ios::binary) << bytes;
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << "missing golden file " << golden;
  EXPECT_EQ(bytes, ReadBytes(golden)) << name;
}

// The wire between carriage points a and b passes through f.
inline void ExpectWireThrough(const CPoint3D& a, const CPoint3D& b, const CPoint3D& f, double tolerance,
                              const std::string& where) {
  const double t = (f.x - a.x) / (b.x - a.x);
  EXPECT_NEAR(a.y + t * (b.y - a.y), f.y, tolerance) << where;
  EXPECT_NEAR(a.z + t * (b.z - a.z), f.z, tolerance) << where;
}

// Two tapered panels of one block each, from real airfoils of testdata:
// RG-15 at the root, Clark Y at the joint, HN-354 at the tip; the wing's
// own builder makes their sections and the wing's blocks.
inline void BuildTwoPanelWing(CProgetto& project) {
  const char* files[3] = {"RG-15.dat", "clarky_norm.dat", "HN-354.dat"};
  for (int p = 0; p < 2; ++p) {
    CPannello* panel = project.Pannelli.AddNew();
    panel->LunghezzaMM = 300.0 - 60.0 * p;
    panel->yTEFineMM = 15.0 * (p + 1);
    panel->yLEFineMM = project.CordaRootMM - 30.0 * (p + 1);
    panel->DiedroAngolo = 0.04 * p;
    for (double mm : {0.0, panel->LunghezzaMM}) panel->Centine.AddCentina()->SetPosition(mm);
    for (const auto& [file, airfoil] : {std::pair{files[p], &panel->ProfiloInizio}, {files[p + 1], &panel->ProfiloFine}}) {
      std::string path = VELKOR_PROJECT_TESTDATA_DIR;
      path += "/airfoils/";
      path += file;
      ASSERT_EQ(airfoil->ReadDat(path, false, true, false), 1) << "testdata airfoil missing: " << path;
    }
  }
  project.Pannelli.UpdatePanelPositions(0);
  project.Pannelli.BuildPlanLines();
  project.Pannelli.ValidateCentine();
  ASSERT_EQ(CreateSections(project.Pannelli), 1);
  ASSERT_EQ(project.Blocchi.GetSize(), 2);
}

// The wing saved into the archive by the wing model under a name.
inline void SaveTwoPanelWing(const WingTestEnv& env, const std::string& name) {
  auto wing = std::make_unique<CProgetto>(env.Archive(), "", 1);
  wing->SetName(name);
  BuildTwoPanelWing(*wing);
  ASSERT_EQ(wing->SaveWithName(0, 0), 1) << wing->GetLastSaveError();
}

// The wing's blocks to cut, as the first wizard page adds them.
inline void SelectAllBlocks(CProgetto& project) {
  project.BlocchiToCut.RemoveAll();
  for (int i = 0; i < project.Blocchi.GetSize(); ++i) {
    CBlocco& b = *project.BlocchiToCut.AddNew();
    b.CopyFrom(*project.Blocchi.GetAt(i));
    b.IndiceOriginale = i;
    b.project = &project;
  }
}

// The saved wing opened again as the archive opens it for the wizard (its
// files in the working folder), with all its blocks to cut.
inline std::unique_ptr<CProgetto> OpenWingForCutting(const WingTestEnv& env, const std::string& name) {
  auto project = std::make_unique<CProgetto>(env.Archive(), name, 1);
  EXPECT_EQ(CreateSections(project->Pannelli), 1);
  SelectAllBlocks(*project);
  return project;
}

// Two blocks cut in the order 1, 0, with paths made by hand: each block
// goes in at the home end, round a small outline with both cutting speeds,
// out at the far end and back home fast.
class TwoBlockJob : public ::testing::Test {
 protected:
  void SetUp() override {
    CProjectFoamValues& f = project->FoamValues;
    f.FoamSizeXMM = 500.0;
    f.FoamSizeYMM = 300.0;
    f.FoamSizeZMM = 80.0;
    f.DistanzaCarrelliMM = 600.0;
    f.DLeftMM = 40.0;
    f.DRightMM = 60.0;
    f.OXMM = 10.0;
    f.OYMM = 12.5;
    f.MaxXCarrelloMM = 600.0;
    f.MaxYCarrelloMM = 400.0;
    project->FoamJob.GCodeStrategy.ResetDefaults();
    project->FoamJob.AdvancedPathSettings.ResetDefaults();
    for (int b = 0; b < 2; ++b) {
      CBlocco& block = *project->BlocchiToCut.AddNew();
      block.project = project.get();
      block.PanelIndex = 0;
      block.SplitIndex = b;
      block.Speed1MM_Sec = 2.0 + b;
      block.Speed2MM_Sec = 4.5;
      block.SpeedFastMM_Sec = 8.0;
      const int start = project->PathLabels.Add({"Block " + std::to_string(b + 1) + ": start", 1, 1, b, -1});
      const int end = project->PathLabels.Add({"Block " + std::to_string(b + 1) + ": end", 0, 1, b, -1});
      const double base = 20.0 + 30.0 * b;
      struct P {
        double x, y;
        int speed, flags, label;
      };
      const P outline[] = {{0.0, base, 2, 2, -1},          {30.0, base, 0, 0, -1},
                           {40.0, base + 2.0, 0, 1, start}, {140.0, base + 12.345678, 1, 1, -1},
                           {240.0, base + 3.0, 1, 1, -1},   {240.0, base, 0, 1, -1},
                           {140.0, base - 4.5, 0, 1, -1},   {40.0, base, 0, 1, end},
                           {320.0, base, 0, 4, -1},         {320.0, base + 30.0, 2, 4, -1},
                           {0.0, base + 30.0, 2, 2, -1}};
      for (const P& p : outline)
        for (int s = 0; s < 2; ++s) {
          // The tip side is smaller and further back; the faces lie between.
          const double k = s == 0 ? 1.0 : 0.8, dx = s == 0 ? 0.0 : 25.0;
          CPoint2D c(p.x * k + dx, p.y * k + 3.0 * s);
          c.tag = p.speed;
          c.classWord = p.flags;
          c.reference = p.label;
          block.MachinePath[static_cast<size_t>(s)].Add(c);
          CPoint2D face = c;
          face.x = p.x * (s == 0 ? 0.97 : 0.83) + dx * 0.9;
          face.y = p.y * (s == 0 ? 0.97 : 0.83) + 2.5 * s;
          block.FoamFacePath[static_cast<size_t>(s)].Add(face);
        }
    }
    project->FoamJob.IndiciBlocchiToCut = {1, 0};
  }

  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};

}  // namespace foam_test
