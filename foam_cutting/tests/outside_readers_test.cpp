// The machine files open in readers that are not ours: LinuxCNC's standalone
// interpreter for the G-code, ezdxf for the DXF. Each test is skipped when
// its reader is not installed.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "project/tests/job_fixture.h"
#include "foam_cutting/gcode_file.h"
#include "foam_cutting/gcode_format.h"
#include "foam_cutting/job_paths.h"
#include "foam_cutting/machine_files.h"
#include "foam_cutting/tests/outside_readers.h"
#include "platform/units_of_measure.h"

namespace {

using foam_test::ReadBytes;

// Adds only a path helper to the job fixture: project and env come from the base, and everything a
// test writes lands in one directory, so names within a test must differ.
class OutsideReaders : public foam_test::TwoBlockJob {
 protected:
  std::string Path(const std::string& name) { return env.dir.File(name); }
};

// Every form of the file parses without an error, and the interpreter moves
// both carriages through exactly the job's points.
TEST_F(OutsideReaders, GCodeParsesInLinuxCncAndMovesThroughTheCarriagePoints) {
  if (!foam_test::HaveRs274()) GTEST_SKIP() << "LinuxCNC's rs274 (linuxcnc-uspace) is not installed";
  // variant has two uses: without preset it is passed to WriteGCodeFile, with preset 0 picks
  // WriteControllerGCode and anything else WriteCncUsbControllerGCode. set runs only for rows
  // without preset.
  struct Case {
    const char* name;
    int unit, variant;
    bool preset;
    std::function<void(CDialGCode4Assi&, CProgetto&)> set;
  };
  const auto none = [](CDialGCode4Assi&, CProgetto&) {};
  const Case cases[] = {
      {"numbered.nc", 0, 0, false,
       [](CDialGCode4Assi& f, CProgetto& p) {
         f.AddCommenti = 1;
         f.AbilitaNumBlocchi = 1;
         f.AddSpazioDopoG = 1;
         // RunRs274 collects straight feeds only, so dwells do not upset the one move per point
         // compared below.
         p.FoamJob.GCodeStrategy.AddDwellCommandOnCorners = 1;
         p.FoamJob.GCodeStrategy.TipoCalcoloF = 2;
       }},
      {"relative.nc", 0, 0, false,
       [](CDialGCode4Assi& f, CProgetto& p) {
         // The moves are still compared with the job's absolute points, so a wrong increment would
         // shift every move after it.
         f.CoordRelative = 1;
         f.AddCommenti = 1;
         f.PrefissoCommento = "(";
         f.PostfissoCommento = ")";
         auto& a = p.FoamJob.AdvancedPathSettings;
         // Set on the project, not the format, so the file and the points collected for comparison
         // both follow it.
         a.APPLY_HOME_IN = a.APPLY_HOME_OUT = 1;
         a.XHomeOut1 = 7.0;
       }},
      {"inch.nc", 1, 0, false,
       [](CDialGCode4Assi& f, CProgetto&) {
         f.AddSpazio = 1;
         // MapUVToAB turns these letters into A and B, and RunRs274 looks U and V up in the same
         // columns, 3 and 4.
         f.NomeAsseHR = "U";
         f.NomeAsseVR = "V";
       }},
      {"controller.nc", 0, 0, true, none},
      {"cnc_usb.nc", 0, 1, true, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives to the end of the loop body, so file and expected points share one unit and are
    // compared without conversion.
    ScopedProgramUnits units(CUnitsOfMeasure::WithCode(c.unit));
    // All cases share one project; without the resets the corner dwells of the first would carry
    // over into the next.
    project->FoamJob.GCodeStrategy.ResetDefaults();
    project->FoamJob.AdvancedPathSettings.ResetDefaults();
    CDialGCode4Assi f;
    if (c.preset) {
      // The preset writers are not given f; it is filled here because RunRs274 reads the axis
      // names from it.
      f.ApplyControllerPresets();
      ASSERT_TRUE(c.variant == 0 ? WriteControllerGCode(FoamJobOf(*project), 0, Path(c.name))
                                 : WriteCncUsbControllerGCode(FoamJobOf(*project), 0, Path(c.name)));
    } else {
      // The interpreter wants a program end; a user puts it in the footer.
      f.Footer = "M2";
      c.set(f, *project);
      ASSERT_TRUE(WriteGCodeFile(FoamJobOf(*project), 0, c.variant, Path(c.name), f));
    }
    const foam_test::Rs274Result run = foam_test::RunRs274(Path(c.name), f, env.dir.File(std::string(c.name) + ".run"));
    ASSERT_TRUE(run.ok) << run.log;
    CPointArray left, right;
    ASSERT_TRUE(CollectJobPath(FoamJobOf(*project), left, 0, 0, true));
    ASSERT_TRUE(CollectJobPath(FoamJobOf(*project), right, 1, 0, true));
    // Must stop the test on a mismatch, as the loop indexes the moves by the path's point number.
    ASSERT_EQ(run.moves.size(), static_cast<size_t>(left.GetSize())) << run.log;
    for (int i = 0; i < left.GetSize(); ++i) {
      // Rounding to four decimals errs by at most 5e-5, just inside the 6e-5 allowed.
      const auto& m = run.moves[static_cast<size_t>(i)];
      // The interpreter prints four decimals.
      EXPECT_NEAR(m[0], left[i].x, 6e-5) << "move " << i;
      EXPECT_NEAR(m[1], left[i].y, 6e-5) << "move " << i;
      EXPECT_NEAR(m[2], right[i].x, 6e-5) << "move " << i;
      EXPECT_NEAR(m[3], right[i].y, 6e-5) << "move " << i;
    }
  }
}

TEST_F(OutsideReaders, DxfOfEveryModeOpensInEzdxfWithItsEntities) {
  if (!foam_test::HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  CPointArray points;
  ASSERT_TRUE(CollectJobPath(FoamJobOf(*project), points, 1, 0, true));
  const int n = points.GetSize();
  int greenLines = 0;
  // A line takes the tag of the point it ends at, so point 0 counts for none. Tags 0, 0, 1, 1, 0
  // give two green lines out of four.
  for (int k = 1; k < n; ++k) greenLines += points[k].tag == 1;
  struct Case {
    DxfPathMode mode;
    std::function<void(const std::map<std::string, int>&)> check;
  };
  const Case cases[] = {
      {DxfPathMode::Polyline,
       [&](const auto& s) { EXPECT_EQ(s, (std::map<std::string, int>{{"POLYLINE 256 " + std::to_string(n), 1}})); }},
      {DxfPathMode::PolylinesBySpeed,
       [&](const auto& s) {
         int polylines = 0;
         // The keys also hold colour and point count, so all keys with this prefix are summed.
         for (const auto& [k, v] : s) polylines += k.rfind("POLYLINE", 0) == 0 ? v : 0;
         // The first point alone is a polyline of its own: the path's
         // first point differs in speed from the second.
         EXPECT_EQ(polylines, 9);
         EXPECT_EQ(s.at("POLYLINE 3 3"), 2) << "the second cutting speed stands out in green";
       }},
      {DxfPathMode::Lines,
       [&](const auto& s) {
         EXPECT_EQ(s.at("LINE 3 2"), greenLines);
         // n points make n - 1 lines, and those not green must all be colour 1.
         EXPECT_EQ(s.at("LINE 1 2"), n - 1 - greenLines);
       }},
      {DxfPathMode::Points, [&](const auto& s) { EXPECT_EQ(s.at("POINT 1 1") + s.at("POINT 3 1"), n); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    const std::string path = Path("mode" + std::to_string(static_cast<int>(c.mode)) + ".dxf");
    ASSERT_TRUE(WritePathDxf(path, points, c.mode));
    std::string log;
    const auto summary = foam_test::EzdxfSummary(path, env.dir.File("summary.txt"), log);
    // Stops before check, whose at() calls would throw on an empty summary.
    ASSERT_FALSE(summary.empty()) << log;
    c.check(summary);
  }
}

// Speed classes 0, 0, 1, 1, 0: the first cutting speed, then the second
// from the point before, then the first again.
TEST_F(OutsideReaders, PolylinesBySpeedStartAtThePointBeforeTheChange) {
  if (!foam_test::HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  CPointArray points;
  for (const int c : {0, 0, 1, 1, 0}) {
    // x comes from the size before Add, giving 0, 10, 20, 30, 40. Points 0-1, 1-3 and 3-4 form the
    // runs, hence two polylines of two points and one of three.
    CPoint2D p(points.GetSize() * 10.0, c * 5.0);
    p.tag = c;
    points.Add(p);
  }
  const std::string path = Path("speeds.dxf");
  ASSERT_TRUE(WritePathDxf(path, points, DxfPathMode::PolylinesBySpeed));
  std::string log;
  // The call fills log before a failure message can print it.
  EXPECT_EQ(foam_test::EzdxfSummary(path, env.dir.File("s.txt"), log),
            (std::map<std::string, int>{{"POLYLINE 1 2", 2}, {"POLYLINE 3 3", 1}}))
      << log;
}

}  // namespace
