// A wing project folder written by the wing model becomes a G-code file
// through the job operations alone, and the wire of every move written runs
// through the kerf-compensated outlines of the blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "project/tests/job_fixture.h"
#include "foam_cutting/gcode_file.h"
#include "foam_cutting/gcode_format.h"
#include "foam_cutting/job_paths.h"

namespace {

using foam_test::ReadBytes;
using namespace path_flag;

// HL, VL, HR, VR of every move line of a file written with the axis names X Y U V.
std::vector<std::array<double, 4>> Moves(const std::string& text) {
  // The pattern needs the four axis words in the order X Y U V, so a file written with the default
  // right-hand names A and Z gives an empty list. Blanks are optional and both G1 and G01 match.
  // The search stops at the V value, so moves with and without an F word are read alike.
  std::vector<std::array<double, 4>> moves;
  const std::regex move(R"(G0?1 ?X(-?[0-9.]+) ?Y(-?[0-9.]+) ?U(-?[0-9.]+) ?V(-?[0-9.]+))");
  for (std::sregex_iterator m(text.begin(), text.end(), move), e; m != e; ++m)
    moves.push_back({std::stod((*m)[1]), std::stod((*m)[2]), std::stod((*m)[3]), std::stod((*m)[4])});
  return moves;
}

// SetUp builds a kerfed two-panel project with its machine values, and RunJob is left to the test,
// because the shaping has to be chosen before the paths are computed.
class WingToGCode : public ::testing::Test {
 protected:
  void SetUp() override {
    foam_test::SaveTwoPanelWing(env, "Glider");
    // An ASSERT inside a helper returns from that helper alone. Without this line the setup would
    // go on with a wing that was not saved.
    if (HasFatalFailure()) return;
    project = foam_test::OpenWingForCutting(env, "Glider");
    ASSERT_EQ(project->BlocchiToCut.GetSize(), 2);
    ASSERT_TRUE(project->BlocchiToCut.ApplyKerfAll());
    CProjectFoamValues& f = project->FoamValues;
    // The two gaps differ, so a result that swapped the left and right side would miss the
    // outlines.
    f.DLeftMM = 50.0;
    f.DRightMM = 70.0;
    f.MaxXCarrelloMM = 900.0;
    f.MaxYCarrelloMM = 400.0;
    // The second block is cut first. The comparison with the file walks this same list, so it
    // follows the cutting order and not the order of the blocks.
    project->FoamJob.IndiciBlocchiToCut = {1, 0};
    project->FoamJob.GCodeStrategy.ResetDefaults();
    project->FoamJob.AdvancedPathSettings.ResetDefaults();
  }

  void RunJob() {
    ASSERT_TRUE(ComputeCuttingPaths(*project));
    ASSERT_TRUE(ComputeMainJob(*project));
    // The machine's carriages stand where the job puts them.
    CProjectFoamValues& f = project->FoamValues;
    // The distance is the span between the two carriage planes: with gaps of 50 and 70 mm, a foam
    // 500 mm wide would give 620 mm. It is set before the placement, which is the last step.
    f.DistanzaCarrelliMM = f.FoamSizeXMM + f.DLeftMM + f.DRightMM;
    ASSERT_TRUE(PlaceMainJob(*project));
  }

  WingTestEnv env;
  std::unique_ptr<CProgetto> project;
};

TEST_F(WingToGCode, EveryMoveOfTheFileRunsThroughTheKerfedBlockOutlines) {
  for (const int shaping : {0, 1}) {
    SCOPED_TRACE(shaping ? "with the independent edge shaping" : "without shaping");
    project->FoamValues.TipoLE_TE_Shaping = 2;
    // Shaping is asked of block 1 alone. In the first pass the type is 0 and the shaping path must
    // stay empty, which the check of its left carriage list confirms.
    project->BlocchiToCut.GetAt(1)->Strategy.LE_TE_ShapingType = shaping ? 3 : 0;
    RunJob();
    std::vector<std::string> problems;
    EXPECT_TRUE(TestMainJobLimits(*project, problems)) << FormatLimitTestReport(problems);
    const CShapingPath& sp = project->FoamJob.LeTeShaping;
    EXPECT_EQ(sp.carriage[0].IsEmpty(), shaping == 0);

    CDialGCode4Assi format;
    // Moves() looks for U and V, so the right carriage's axes must be renamed before the file is
    // written.
    format.NomeAsseHR = "U";
    format.NomeAsseVR = "V";
    format.AddCommenti = 1;
    const std::string path = env.dir.File("glider.nc");
    ASSERT_TRUE(WriteGCodeFile(FoamJobOf(*project), 0, 0, path, format));
    const std::string text = ReadBytes(path);
    const auto moves = Moves(text);
    const CProjectFoamValues& f = project->FoamValues;
    // X runs along the span from the left foam face: the left carriage stands at -50 and the right
    // one at the foam width plus 70.
    const double left = -f.DLeftMM, right = f.FoamSizeXMM + f.DRightMM;

    // Inverse-time feeds leave out moves shorter than a micrometre on both
    // foam faces; the same are skipped here.
    std::array<CPoint2D, 2> lastFace;
    bool any = false;
    int dropped = 0;
    // The distance is measured from the last point kept, not from the one just before, so tiny
    // steps add up. With steps of 0.0006 mm the first is dropped and the second, now 0.0012 mm
    // away, is kept. The larger of the two faces decides, and the first point is kept whatever its
    // place.
    const auto kept = [&](const CPoint2D& fl, const CPoint2D& fr) {
      const double d = std::max(std::hypot(fl.x - lastFace[0].x, fl.y - lastFace[0].y),
                                std::hypot(fr.x - lastFace[1].x, fr.y - lastFace[1].y));
      if (any && d < 0.001) {
        ++dropped;
        return false;
      }
      any = true;
      lastFace = {fl, fr};
      return true;
    };
    // The shaping moves come first in the file. They are counted but not compared, so that m
    // points at the first move of the first block.
    size_t m = 0;
    for (int i = 0; i < sp.face[0].GetSize(); ++i) m += kept(sp.face[0][i], sp.face[1][i]);
    int surfacePoints = 0;
    for (const int c : project->FoamJob.IndiciBlocchiToCut) {
      const CBlocco& b = *project->BlocchiToCut.GetAt(c);
      // One index runs through both lists below, so they must be equally long.
      ASSERT_EQ(b.MachineXYZPath[0].GetSize(), b.MachinePath[0].GetSize());
      for (int i = 0; i < b.MachinePath[0].GetSize(); ++i) {
        if (!kept(b.FoamFacePath[0][i], b.FoamFacePath[1][i])) continue;
        ASSERT_LT(m, moves.size()) << "the file has fewer moves than the job";
        const auto& mv = moves[m];
        // The wire is the straight line between the two carriage positions of one move. It has to
        // meet the block's outline point on both sides within 0.002 mm, while four written
        // decimals shift a coordinate by at most 0.00005 mm.
        const CPoint3D a(left, mv[0], mv[1]), z(right, mv[2], mv[3]);
        for (int s = 0; s < 2; ++s) {
          const CPathPoint& p = b.MachineXYZPath[static_cast<size_t>(s)][i];
          foam_test::ExpectWireThrough(a, z, p, 2e-3,
                                       "block " + std::to_string(c) + " point " + std::to_string(i) + " side " +
                                           std::to_string(s));
          surfacePoints += (p.kind & kSurface) != 0;
        }
        ++m;
      }
    }
    // A small bound on the skipped points keeps the skipping rule from hiding a real difference
    // between job and file.
    EXPECT_LT(dropped, 20);
    EXPECT_EQ(m, moves.size()) << "every move of the file belongs to the job";
    EXPECT_GT(surfacePoints, 200) << "the wing surfaces are in the file";
    EXPECT_NE(text.find(";Start Cutting Blocks"), std::string::npos);
    EXPECT_NE(text.find(project->BlocchiToCut.GetAt(1)->GetDisplayName(1) + ": Start cutting Upper Wing Surface"),
              std::string::npos)
        << "the pass labels are comments of the file";
  }
}

// The limit test of the placed two-block job, when the machine is too small.
TEST_F(WingToGCode, ATooSmallMachineGivesTheLimitReport) {
  RunJob();
  const CRectD& l = project->FoamJob.MainJobExtent[0];
  const CRectD& r = project->FoamJob.MainJobExtent[1];
  // The run is set to the width less 1 mm below, which must stay positive.
  ASSERT_GT(l.Width(), 1.0);
  // One millimetre less than the narrower path is too short for both: widths of 300 and 280 mm
  // would give a run of 279 mm. The Y run is made ample so that X alone is reported.
  project->FoamValues.MaxXCarrelloMM = std::min(l.Width(), r.Width()) - 1.0;
  project->FoamValues.MaxYCarrelloMM = 1000.0;
  std::vector<std::string> problems;
  EXPECT_FALSE(TestMainJobLimits(*project, problems));
  EXPECT_EQ(FormatLimitTestReport(problems),
            "Test NOT OK:\n\n- Left Carriage: the X path length is too long\n"
            "- Right Carriage: the X path length is too long\n");
  // Moved 5 mm below the table, both carriages report it.
  project->FoamValues.MaxXCarrelloMM = 2000.0;
  // The lower of the two paths ends 5 mm below zero. With bottoms at 20 and 22 mm the shift is 25
  // mm, which leaves -5 and -3, so both carriages report as long as their bottoms differ by less
  // than 5 mm.
  project->FoamValues.OYMM -= std::min(l.bottom, r.bottom) + 5.0;
  // The limit test reads the stored extents, so a changed origin counts only after the job is
  // placed again.
  ASSERT_TRUE(PlaceMainJob(*project));
  TestMainJobLimits(*project, problems);
  EXPECT_EQ(problems, (std::vector<std::string>{"Left Carriage: the Y path has negative values",
                                                "Right Carriage: the Y path has negative values"}));
}

}  // namespace
