// The wire paths of a foam block: the matched 2D paths, their placement in
// space with the carriage projection, and the block's place in the foam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "airfoils/airfoil.h"
#include "foam_blocks/cut.h"
#include "foam_blocks/foam_block.h"
#include "project/progetto.h"
#include "project/tests/job_fixture.h"
#include "project/tests/wing_test_env.h"
#include "wing/station.h"
#include "wing/wing_panel.h"

namespace {

using namespace path_flag;

// Five points, anticlockwise from the lower left corner, the first repeated at the end.
// DepthInside relies on that repeated point to see the closing edge.
CPointArray Rectangle(double x, double y, double w, double h) {
  CPointArray r;
  for (const auto& [px, py] : {std::pair{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}) r.AddPoint(px, py);
  return r;
}

// Point i of side 0 and point i of side 1 are one wire position: their words agree.
void ExpectInStep(const std::array<CPointArray, 2>& pair) {
  // The sizes must agree before the loop may index both lists. Coordinates are not compared,
  // because root and tip differ in shape; just the words that describe a position must match.
  ASSERT_EQ(pair[0].GetSize(), pair[1].GetSize());
  for (int i = 0; i < pair[0].GetSize(); ++i) {
    const CPoint2D &a = pair[0][i], &b = pair[1][i];
    ASSERT_TRUE(a.tag == b.tag && a.classWord == b.classWord && a.tag2 == b.tag2 && a.reference == b.reference)
        << "index " << i;
  }
}

// The order is that of the project's label list, so an index into this vector is also the value a
// path point holds in its reference field.
std::vector<std::string> LabelTexts(const CProgetto& p) {
  std::vector<std::string> out;
  for (const auto& l : p.PathLabels.items) out.push_back(l.text);
  return out;
}

// One tapered, swept panel between two stations, root and tip from the real
// airfoils of testdata, made into one block with its kerfed surfaces.
class WireBlock : public ::testing::Test {
 protected:
  // Build uses ASSERT, and a fatal failure during SetUp makes Google Test skip the test body. The
  // tests can therefore count on exactly one block with its kerf applied.
  void SetUp() override { Build("RG-15.dat", "clarky_norm.dat"); }

  void Build(const std::string& rootFile, const std::string& tipFile) {
    CPannello* panel = project->Pannelli.AddNew();
    // Over 400 mm of span the leading edge falls back by 60 and the trailing edge comes forward by
    // 25, so the tip chord is the root chord less 85.
    panel->LunghezzaMM = 400.0;
    panel->yTEFineMM = 25.0;
    panel->yLEFineMM = project->CordaRootMM - 60.0;
    for (double mm : {0.0, 400.0}) panel->Centine.AddCentina()->SetPosition(mm);
    for (const auto& [file, airfoil] : {std::pair{rootFile, &panel->ProfiloInizio}, {tipFile, &panel->ProfiloFine}}) {
      const std::string path = std::string(VELKOR_PROJECT_TESTDATA_DIR) + "/airfoils/" + file;
      ASSERT_EQ(airfoil->ReadDat(path, false, true, false), 1) << "testdata airfoil missing: " << path;
    }
    project->Pannelli.UpdatePanelPositions(0);
    project->Pannelli.BuildPlanLines();
    project->Pannelli.ValidateCentine();
    ASSERT_EQ(CreateSections(project->Pannelli), 1);
    ASSERT_EQ(project->Blocchi.GetSize(), 1);
    // The path is built from the kerfed surface points, so the kerf has to be applied before a
    // test asks for a path.
    ASSERT_TRUE(block().ApplyKerf(0, false)) << block().GetKerfError();
    block().ResetForPaths();
    // Shaping cuts only where a test asks for them.
    project->FoamValues.TipoLE_TE_Shaping = 0;
  }

  CBlocco& block() { return *project->Blocchi.GetAt(0); }

  // A spar cut whose resolved entry is mode, as the element code would leave it.
  CTaglio& AddSpar(int32_t mode) {
    // Both outlines have five points, which lets them be paired point for point. The root one
    // covers x 60 to 68 and y -2 to 4, the tip one x 55 to 62 and y -2 to 3. EXPECT is used
    // because the function returns a reference, and the mode is set last, directly in the resolved
    // entry.
    CTaglio* spar = block().Tagli.AddNew();
    spar->Kind = CutKind::Spar;
    spar->project = project.get();
    const CPointArray root = Rectangle(60, -2, 8, 6), tip = Rectangle(55, -2, 7, 5);
    EXPECT_TRUE(spar->SetOutline(&root, &tip));
    EXPECT_TRUE(spar->ApplyKerf(block(), false));
    spar->Modo.resolvedMode = mode;
    return *spar;
  }

  // The placed 3D path is made from the matched 2D one, so it is not attempted when the first step
  // fails. A previousEnd of 1 means the wire starts at the home end, 0 at the far end.
  bool BuildAll(int previousEnd = 1) {
    return block().BuildXYFullPath(0, 1, previousEnd, true) && block().BuildXYZFullPath();
  }

  // Declared before the project because the project's constructor takes env.Archive(), and
  // destroyed after it.
  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};

// ---- XY path ------------------------------------------------------------------

TEST_F(WireBlock, OnePieceBlockCutsUpperThenLowerSurfaceInStep) {
  CBlocco& b = block();
  ASSERT_TRUE(b.BuildXYFullPath(0, 1, 1, true));
  ExpectInStep(b.XYPath);
  const std::string name = b.GetDisplayName(0);
  EXPECT_EQ(LabelTexts(*project),
            (std::vector<std::string>{name + ": Start cutting Upper Wing Surface", name + ": End cutting Upper Wing Surface",
                                      name + ": Start cutting Lower Wing Surface",
                                      name + ": End cutting Lower Wing Surface"}));
  // Home side is the trailing edge: in at the home end, the upper surface
  // from the trailing edge, the lower one back to it.
  // The surfaces may differ in count where their convex turns were rounded.
  const int n = b.KerfUpperPoints[0].GetSize(), nl = b.KerfLowerPoints[0].GetSize();
  const CPointArray& p = b.XYPath[0];
  // The layout behind the indices below: the home entry at 0, the upper surface at 1 to n, two
  // joining points at n + 1 and n + 2, the lower surface from n + 3 to n + 2 + nl, then two
  // closing points, the last at the home end.
  ASSERT_EQ(p.GetSize(), 1 + n + 1 + 1 + nl + 1 + 1);
  EXPECT_EQ(p[0].classWord, kHomeEnd);
  for (int j = 0; j < n; ++j) {
    // Surface points are stored from the leading to the trailing edge. The upper surface is thus
    // read backwards here and the lower one forwards, which makes a single trip out and back.
    EXPECT_DOUBLE_EQ(p[1 + j].x, b.KerfUpperPoints[0][n - 1 - j].x);
    EXPECT_EQ(p[1 + j].tag2, 1) << "upper points belong above";
  }
  for (int j = 0; j < nl; ++j) {
    EXPECT_DOUBLE_EQ(p[n + 3 + j].x, b.KerfLowerPoints[0][j].x);
    EXPECT_EQ(p[n + 3 + j].tag2, 2);
  }
  // The first and last upper points carry the indices of the pass's start and end labels, here 0
  // and 1.
  EXPECT_EQ(p[1].reference, 0);
  EXPECT_EQ(p[n].reference, 1);
  EXPECT_EQ(p.GetLast()->classWord, kHomeEnd);
  EXPECT_EQ(b.CurrentEnd, 1) << "back at the home end, no come-back move";
  EXPECT_EQ(b.XYPathKerf[0][5].y, b.XYPath[0][5].y) << "no split, no kerf shift";

  // With squaring cuts at the edges each surface starts and ends with one:
  // down to the lower line and back up at the shaping x, beyond the kerf.
  project->FoamValues.TipoLE_TE_Shaping = 2;
  ASSERT_TRUE(b.BuildXYFullPath(0, 1, 1, true));
  ExpectInStep(b.XYPath);
  for (int s = 0; s < 2; ++s) {
    // x runs from 0 at the leading edge to the chord at the trailing edge. A squaring cut stands
    // outside that range by half the kerf plus the shaping distance.
    const double te = b.GetChord(s) + b.KerfMM[s] / 2 + b.Strategy.TE_ShapingDistanceMM[s];
    const double le = -(b.KerfMM[s] / 2 + b.Strategy.LE_ShapingDistanceMM[s]);
    int atTE = 0, atLE = 0;
    for (int i = 0; i < b.XYPath[s].GetSize(); ++i) {
      const CPoint2D& q = b.XYPath[s][i];
      // A point can carry several flags, so this tests the bit and not the whole word.
      if (!(q.classWord & kLowerLine)) continue;
      atTE += std::abs(q.x - te) < 1e-9;
      atLE += std::abs(q.x - le) < 1e-9;
    }
    // Each of the two surfaces makes one squaring cut at this edge, and each cut leaves two points
    // on the lower line at the same x: 2 * 2 = 4.
    EXPECT_EQ(atTE, 4) << "side " << s << ": in and out at the trailing edge";
    EXPECT_EQ(atLE, 4) << "side " << s << ": both surfaces turn at the leading edge";
  }
}

TEST_F(WireBlock, CutWhatAndComeBackChooseThePasses) {
  // A cutWhat of 0 makes both surfaces, 1 the upper and 2 the lower. The suffixes are the expected
  // labels in order, without the block's name, so a missing, extra or misplaced pass shows up.
  struct Case {
    int cutWhat, previousEnd, optimise;
    std::vector<std::string> suffixes;
  };
  const Case cases[] = {
      // From the far end one surface already ends at home.
      {1, 1, 0, {"Start cutting Upper Wing Surface", "End cutting Upper Wing Surface"}},
      {2, 1, 0, {"Start cutting Lower Wing Surface", "End cutting Lower Wing Surface"}},
      {0, 0, 0, {"Start Come Back Safe Y", "End Come Back Safe Y", "Start cutting Upper Wing Surface",
                 "End cutting Upper Wing Surface", "Start cutting Lower Wing Surface", "End cutting Lower Wing Surface"}},
      // No move home first; the last block is still brought home at the end.
      {0, 0, 1, {"Start cutting Upper Wing Surface", "End cutting Upper Wing Surface",
                 "Start cutting Lower Wing Surface", "End cutting Lower Wing Surface", "Start Come Back Safe Y",
                 "End Come Back Safe Y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "CutWhat " << c.cutWhat << " previous end " << c.previousEnd);
    // Labels pile up in the project from one build to the next, and the whole list is compared, so
    // each case starts with an empty one.
    project->PathLabels.RemoveAll();
    block().Strategy.CutWhat = c.cutWhat;
    block().Strategy.OTTIMIZZA_PERCORSI = c.optimise;
    ASSERT_TRUE(block().BuildXYFullPath(0, 0, c.previousEnd, true));
    ExpectInStep(block().XYPath);
    std::vector<std::string> expected;
    for (const auto& s : c.suffixes) expected.push_back(block().GetDisplayName(0) + ": " + s);
    EXPECT_EQ(LabelTexts(*project), expected);
    EXPECT_EQ(block().CurrentEnd, 1) << "the last block ends at home";
  }
  // The move home from the far end: far end, home end at the safe height, down.
  project->PathLabels.RemoveAll();
  block().Strategy.CutWhat = 0;
  block().Strategy.OTTIMIZZA_PERCORSI = 0;
  ASSERT_TRUE(block().BuildXYFullPath(0, 0, 0, true));
  // The wire crosses to the home end while still at the safe height and goes down only there, so
  // it does not pass through the foam on its way.
  const CPointArray& q = block().XYPath[0];
  EXPECT_EQ(q[0].classWord, kSafeHeight | kFarEnd);
  EXPECT_EQ(q[1].classWord, kSafeHeight | kHomeEnd);
  EXPECT_EQ(q[2].classWord, kHomeEnd);
  EXPECT_EQ(q[0].tag, 2);
  // The build above ended at the home end, so another request succeeds without doing anything, and
  // the six labels of the build stay six.
  EXPECT_EQ(block().ComeBackSafeY(0, 1), true);
  EXPECT_EQ(project->PathLabels.GetSize(), 6) << "already at home: no label, no point";
}

TEST_F(WireBlock, SparOfModeBIsCutFromAboveBeforeTheSurfaces) {
  // Mode 2 is the entry for a cut made from above in a pass of its own, ahead of the surfaces.
  AddSpar(2);
  CBlocco& b = block();
  ASSERT_TRUE(b.BuildXYFullPath(0, 1, 1, true));
  ExpectInStep(b.XYPath);
  const std::string name = b.GetDisplayName(0);
  const auto labels = LabelTexts(*project);
  ASSERT_GE(labels.size(), 4u);
  EXPECT_EQ(labels[0], name + ": Start cutting Upper Side BEFORE");
  EXPECT_EQ(labels[1], name + ": End cutting Upper Side BEFORE");
  // rfind with position 0 is a starts-with test. The text after the quote depends on the cut
  // itself and is left out of the comparison.
  EXPECT_EQ(labels[2].rfind(name + ": Start cutting '", 0), 0u) << labels[2];
  EXPECT_EQ(labels[4], name + ": Start cutting Upper Wing Surface");

  const CPointArray& p = b.XYPath[0];
  // In at the home end on the upper line, straight down into the spar, once
  // round its outline, back up and home: the surfaces then start as usual.
  EXPECT_EQ(p[0].classWord, kHomeEnd | kUpperLine);
  EXPECT_EQ(p[1].classWord, kUpperLine);
  // The value 2 is the index of the cut's own start label; the pass around it took labels 0 and 1.
  EXPECT_EQ(p[1].reference, 2) << "the approach carries the cut's start label";
  const CTaglio& spar = *b.Tagli.GetAt(0);
  // The count includes the closing point. The loop therefore fills indices 2 to loop + 1, the way
  // out takes the next three, and the upper surface starts at loop + 5.
  const int loop = spar.KerfPoints[0].GetSize();
  EXPECT_EQ(p[2].tag2, 3);
  EXPECT_EQ(p[2].classWord, kSurface);
  // The outline as stored starts at some other corner, so it must be re-started at its highest
  // point. Coming straight down from the upper line, the wire then meets the outline before it can
  // enter the piece inside it.
  EXPECT_DOUBLE_EQ(p[2].y, spar.KerfPoints[0].GetBounds().top) << "entry at the highest point";
  EXPECT_EQ(p[2 + loop - 1].x, p[2].x) << "the loop closes where it entered";
  EXPECT_EQ(p[2 + loop].classWord, kUpperLine);
  EXPECT_EQ(p[2 + loop].tag, 1);
  EXPECT_EQ(p[3 + loop].classWord, kHomeEnd | kUpperLine);
  EXPECT_EQ(p[3 + loop].reference, 1);
  EXPECT_EQ(p[4 + loop].classWord, kHomeEnd);
  EXPECT_DOUBLE_EQ(p[4 + loop].y, 0.0);
  EXPECT_DOUBLE_EQ(p[5 + loop].x, b.KerfUpperPoints[0].GetLast()->x) << "upper surface from the trailing edge";
}

TEST_F(WireBlock, SplitTopDownAndLowerFaceCorrections) {
  CBlocco& b = block();
  const double k = b.KerfMM[0];
  {
    SCOPED_TRACE("chord split");
    b.Strategy.ModoTaglio = static_cast<int32_t>(CuttingMode::ChordSingleCut);
    ASSERT_TRUE(b.BuildXYFullPath(0, 1, 1, true));
    ExpectInStep(b.XYPath);
    int start = -1;
    for (int i = 0; i < b.XYPath[0].GetSize(); ++i) {
      const CPoint2D &p = b.XYPath[0][i], &q = b.XYPathKerf[0][i];
      // Points above the split move up by half a kerf and those below move down by as much, so the
      // halves stand one full kerf apart. Points of the split itself have tag2 0 and stay.
      const double shift = p.tag2 == 1 ? k / 2 : p.tag2 == 2 ? -k / 2 : 0.0;
      EXPECT_NEAR(q.y - p.y, shift, 1e-12) << i;
      // A reference below zero means the point has no label, so it is tested before it is used as
      // an index. The first match is kept.
      if (start < 0 && p.reference >= 0 &&
          project->PathLabels.GetAt(p.reference).text.find("Start cutting elements from the LE side") != std::string::npos)
        start = i;
    }
    ASSERT_GE(start, 0) << "the split pass carries its start label";
    // Along the chord from the leading edge (the upper surface ended there),
    // 20 points, then out at the trailing-edge mid-point.
    for (int j = 0; j < 20; ++j) {
      // The approach point at start holds the label, so the line's own points begin one later.
      // Twenty points make 19 equal steps: j = 0 is at the leading edge and j = 19 at the full
      // chord.
      const CPoint2D& p = b.XYPath[0][start + 1 + j];
      EXPECT_EQ(p.classWord, kSurface);
      EXPECT_EQ(p.tag2, 0);
      EXPECT_DOUBLE_EQ(p.y, 0.0);
      EXPECT_NEAR(p.x, b.GetChord(0) * j / 19.0, 1e-9);
    }
    EXPECT_EQ(b.XYPath[0][start + 21].reference, start >= 0 ? b.XYPath[0][start].reference + 1 : -1);
  }
  {
    SCOPED_TRACE("lower face before the surfaces");
    b.Strategy.ModoTaglio = 0;
    AddSpar(8);
    ASSERT_TRUE(b.BuildXYFullPath(0, 1, 1, true));
    ExpectInStep(b.XYPath);
    ASSERT_TRUE(b.LowerBeforeCuts);
    // From LowerBeforeIndex on, the corrected path lies one full kerf below the plain one; before
    // it the two agree. The switch must happen at exactly that index, so every point is checked.
    for (int i = 0; i < b.XYPath[0].GetSize(); ++i)
      EXPECT_NEAR(b.XYPath[0][i].y - b.XYPathKerf[0][i].y, i >= b.LowerBeforeIndex ? k : 0.0, 1e-12) << i;
    // The spar is taken out again so that the next part compares two builds of the bare block.
    b.Tagli.RemoveAll();
  }
  {
    SCOPED_TRACE("top down");
    ASSERT_TRUE(b.BuildXYFullPath(0, 1, 1, true));
    // A copy, because the next build overwrites the block's path.
    CPointArray upright = b.XYPath[0];
    project->PathLabels.RemoveAll();
    b.TOP_DOWN = 1;
    ASSERT_TRUE(b.BuildXYFullPath(0, 1, 1, true));
    ExpectInStep(b.XYPath);
    const std::string name = b.GetDisplayName(0);
    EXPECT_EQ(LabelTexts(*project)[0], name + ": Start cutting Lower Wing Surface");
    // Turned by 180 degrees about the box centre: the lower surface, cut
    // first, lies on top and belongs above.
    const CRectD box = b.XYPath[0].GetBounds();
    const CPoint2D& first = b.XYPath[0][0];
    const int n = b.KerfLowerPoints[0].GetSize();
    const CPoint2D& lower = b.KerfLowerPoints[0][n - 1];
    // A half turn about a centre c sends p to 2c - p in both coordinates: with c = (100, 5), the
    // point (10, 8) lands on (190, 2). The path opens with the last lower point, the one at the
    // trailing edge.
    EXPECT_NEAR(first.x, 2 * b.FlipCentre[0].x - lower.x, 1e-9);
    EXPECT_NEAR(first.y, 2 * b.FlipCentre[0].y - lower.y, 1e-9);
    EXPECT_EQ(first.tag2, 1);
    // The half turn about the box centre leaves the extent along the chord centred where it was.
    EXPECT_NEAR((box.left + box.right) / 2, b.FlipCentre[0].x, 1e-9);
    EXPECT_EQ(b.XYPath[0].GetSize(), upright.GetSize() - 2) << "no entry corner before either surface";
  }
}

// How far p lies inside the closed outline (negative outside).
double DepthInside(const CPointArray& outline, const CPoint2D& p) {
  bool inside = false;
  double nearest = 1e300;
  for (int i = 0; i + 1 < outline.GetSize(); ++i) {
    const CPoint2D &a = outline[i], &b = outline[i + 1];
    // Counts the edges met by a ray going towards +x; an odd count means inside. Comparing with >
    // on both ends counts a shared corner once and leaves out level edges, which would otherwise
    // divide by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    // Clamping t keeps the nearest point on the edge and not on its extension. An edge of no
    // length is measured from its start point.
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    nearest = std::min(nearest, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  // On the outline the result is close to 0 with either sign, which is why callers compare with a
  // small tolerance. An outline without edges gives -1e300, far outside.
  return inside ? nearest : -nearest;
}

TEST_F(WireBlock, CutsMetAlongASurfaceAreMadeOnTheWayInStep) {
  struct Case {
    const char* name;
    int32_t mode;  // 32 during the upper surface, 64 during the lower one
    int tipo;      // 1 along the crossed part, 2 round from the surface
    double lift;
    std::array<double, 4> root, tip;  // x, y, width, height
    bool crossesSurface;
  };
  // The tall rectangles reach well past the skin, for example y 0 to 60, so they open the surface.
  // The small ones, y -2 to 4 at the root, stay within the wing and are reached from the surface.
  // The round-trip type is run with and without a lift.
  const Case cases[] = {
      {"through the upper surface, along it", 32, 1, 0.0, {60, 0, 8, 60}, {55, 0, 7, 60}, true},
      {"inside, along the upper surface", 32, 1, 0.0, {60, -2, 8, 6}, {55, -2, 7, 5}, false},
      {"inside, round with a lift", 32, 2, 5.0, {60, -2, 8, 6}, {55, -2, 7, 5}, false},
      {"inside, round without a lift", 32, 2, 0.0, {60, -2, 8, 6}, {55, -2, 7, 5}, false},
      {"through the lower surface, along it", 64, 1, 0.0, {60, -40, 8, 45}, {55, -40, 7, 44}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBlocco& b = block();
    b.Tagli.RemoveKinds(-1);
    project->PathLabels.RemoveAll();
    CTaglio* cut = b.Tagli.AddNew();
    cut->Kind = CutKind::Spar;
    cut->project = project.get();
    const CPointArray root = Rectangle(c.root[0], c.root[1], c.root[2], c.root[3]);
    const CPointArray tip = Rectangle(c.tip[0], c.tip[1], c.tip[2], c.tip[3]);
    ASSERT_TRUE(cut->SetOutline(&root, &tip));
    ASSERT_TRUE(cut->ApplyKerf(b, false));
    cut->Modo.resolvedMode = c.mode;
    cut->Modo.DistanzaMM = c.lift;
    // Both surfaces get the type under test; the cut's mode decides which of the two passes uses
    // it.
    b.Strategy.TipoResynchUpper = b.Strategy.TipoResynchLower = c.tipo;
    ASSERT_TRUE(b.BuildXYFullPath(0, 1, 1, true));
    ExpectInStep(b.XYPath);
    const bool upper = c.mode == 32;
    const std::string pass = b.GetDisplayName(0) + (upper ? ": Start cutting Upper Wing Surface"
                                                          : ": Start cutting Lower Wing Surface");
    const auto labels = LabelTexts(*project);
    const auto at = std::find(labels.begin(), labels.end(), pass);
    ASSERT_NE(at, labels.end());
    // at[1] is the end label of the surface pass and at[2] the start label of the cut. Both labels
    // of the pass are thus entered before those of the cut, although the cut lies between them on
    // the path.
    ASSERT_LT(at + 2, labels.end());
    EXPECT_EQ(at[2].rfind(b.GetDisplayName(0) + ": Start cutting '", 0), 0u) << "the cut's labels follow the pass's";

    for (int s = 0; s < 2; ++s) {
      SCOPED_TRACE(s);
      const CPointArray& path = b.XYPath[s];
      // The kerfed outline is the line the wire should follow, so a path point may lie on it or
      // outside it. A point inside would mean the wire had cut into the piece.
      const CPointArray& loop = cut->KerfPoints[s];
      const CPointArray& surface = upper ? b.KerfUpperPoints[s] : b.KerfLowerPoints[s];
      for (int i = 0; i < path.GetSize(); ++i)
        ASSERT_LT(DepthInside(loop, path[i]), 1e-6) << "point " << i << " inside the cut";
      // Every corner of the compensated outline inside the wing is on the path
      // (past the surface the wire turns round the opening's corner).
      const CPointArray& skin = upper ? b.UpperPoints[s] : b.LowerPoints[s];
      const CPointArray& otherSkin = upper ? b.LowerPoints[s] : b.UpperPoints[s];
      for (int k = 0; k < loop.GetSize(); ++k) {
        const CPoint2D& v = loop[k];
        const double ys = skin.InterpolateYAtX(v.x), yo = otherSkin.InterpolateYAtX(v.x);
        // The product is negative just when the corner lies between the two skins. With skins at
        // 15 and -5, a corner at y = 4 gives -11 * 9 and is checked, while one at y = 60 gives 45
        // * 65 and is skipped.
        if ((v.y - ys) * (v.y - yo) >= 0) continue;
        bool found = false;
        for (int i = 0; i < path.GetSize() && !found; ++i)
          found = std::hypot(path[i].x - v.x, path[i].y - v.y) < 1e-9;
        EXPECT_TRUE(found) << "corner " << k << " (" << v.x << ", " << v.y << ") not cut";
      }
      // Along the cut, the wire never leaves the part's side of the surface
      // but by the lift asked for.
      const int startLabel = static_cast<int>(at - labels.begin());
      // The stretch to examine runs from the point with the pass's start label to the one with its
      // end label, whose index is one higher.
      int first = 0;
      while (first < path.GetSize() && path[first].reference != startLabel) ++first;
      ASSERT_LT(first, path.GetSize());
      int lifted = 0;
      for (int i = first; i < path.GetSize() && path[i].reference != startLabel + 1; ++i) {
        // The 20 mm next to either edge are left out, since the wire comes in and leaves there.
        // The cut at x 55 to 68 is well within the rest.
        if (path[i].x < 20.0 || path[i].x > b.GetChord(s) - 20.0) continue;
        // The sign is chosen so that a positive value means away from the wing: above the upper
        // surface, or below the lower one.
        const double out = (upper ? 1.0 : -1.0) * (path[i].y - surface.InterpolateYAtX(path[i].x));
        if (out > 1e-6) {
          ++lifted;
          EXPECT_NEAR(out, c.lift, 1e-6) << "point " << i;
        }
      }
      // With a lift of 5 there are two raised points on the way to the cut and two on the way
      // back. Without a lift there must be none.
      EXPECT_EQ(lifted, c.lift > 0 ? 4 : 0) << "up and over, and back the same way";
    }
    if (c.crossesSurface) {
      // The crossed part only: the wire leaves the surface where it meets the cut.
      const CPointArray& path = b.XYPath[0];
      int onLoop = 0;
      // The tolerance accepts points on the outline from either side, since rounding decides the
      // sign of their depth.
      for (int i = 0; i < path.GetSize(); ++i) onLoop += std::abs(DepthInside(cut->KerfPoints[0], path[i])) < 1e-6;
      EXPECT_GE(onLoop, 4) << "two crossings and two corners";
    }
  }
}

TEST_F(WireBlock, StockAtEitherEdgeIsCutAlongTheMeanLineOrTheSplittingCut) {
  struct Case {
    const char* name;
    CutKind kind;
    int32_t mode;  // 128 from the leading edge, 256 from the trailing edge
    std::array<double, 4> root, tip;
  };
  // The second case starts at x = -1.5, ahead of the leading edge at x = 0, so one side of the
  // outline lies where the line along the chord has not yet begun. The rectangles for the trailing
  // edge follow the shorter tip chord: x 200 at the root and 120 at the tip.
  const Case cases[] = {
      {"leading-edge stock", CutKind::LeadingEdge, 128, {0.5, -3, 9, 8}, {0.5, -3, 8, 7}},
      {"leading-edge stock over the line's start", CutKind::LeadingEdge, 128, {-1.5, -3, 9, 8}, {-1.5, -3, 8, 7}},
      {"trailing-edge stock", CutKind::TrailingEdge, 256, {200, -2, 20, 5}, {120, -2, 15, 4}},
  };
  // 0 one piece: the mean-line pass; 1 to 4 the splitting cuts along the
  // chord or the mean line, once or there and back.
  for (const Case& c : cases)
  for (int modo = 0; modo <= 4; ++modo) {
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(modo);
    CBlocco& b = block();
    b.Strategy.ModoTaglio = modo;
    b.Tagli.RemoveKinds(-1);
    // Block and project are reused by the fifteen runs, and the label indices looked up below
    // count from an empty list.
    project->PathLabels.RemoveAll();
    CTaglio* cut = b.Tagli.AddNew();
    cut->Kind = c.kind;
    cut->project = project.get();
    const CPointArray root = Rectangle(c.root[0], c.root[1], c.root[2], c.root[3]);
    const CPointArray tip = Rectangle(c.tip[0], c.tip[1], c.tip[2], c.tip[3]);
    ASSERT_TRUE(cut->SetOutline(&root, &tip));
    ASSERT_TRUE(cut->ApplyKerf(b, false));
    cut->Modo.resolvedMode = c.mode;
    ASSERT_TRUE(b.BuildXYFullPath(0, 1, 1, true));
    ExpectInStep(b.XYPath);
    const auto labels = LabelTexts(*project);
    const auto pass =
        std::find(labels.begin(), labels.end(), b.GetDisplayName(0) + ": Start cutting elements from the LE side");
    // The same label text is expected for stock at the trailing edge, so the search does not
    // depend on the kind of cut.
    ASSERT_NE(pass, labels.end());
    const int startLabel = static_cast<int>(pass - labels.begin());
    if (modo == 0) {
      // In one piece there is no splitting cut to follow, and the flag of the edge that holds the
      // stock must be set: the leading one for mode 128, the trailing one for 256.
      EXPECT_EQ(c.mode == 128 ? b.LeadingEndOpen : b.TrailingEndOpen, 1);
    }
    for (int s = 0; s < 2; ++s) {
      SCOPED_TRACE(s);
      const CPointArray& path = b.XYPath[s];
      const CPointArray& loop = cut->KerfPoints[s];
      // The range found here includes the point with the end label. If that label is missing, last
      // runs to the size of the path, so the ASSERT has to come before the path is indexed up to
      // last.
      int first = 0, last = 0;
      while (first < path.GetSize() && path[first].reference != startLabel) ++first;
      for (last = first; last < path.GetSize() && path[last].reference != startLabel + 1; ++last) {}
      ASSERT_LT(last, path.GetSize()) << "the pass ends with its label";
      int onLoop = 0;
      for (int i = first; i <= last; ++i) {
        ASSERT_LT(DepthInside(loop, path[i]), 1e-6) << "point " << i << " inside the element";
        onLoop += std::abs(DepthInside(loop, path[i])) < 1e-6;
      }
      // The closing point repeats the first corner and is left out. Corners are searched for in
      // the whole path, not just within the labelled pass.
      for (int k = 0; k + 1 < loop.GetSize(); ++k) {
        bool found = false;
        for (int i = 0; i < path.GetSize() && !found; ++i)
          found = std::hypot(path[i].x - loop[k].x, path[i].y - loop[k].y) < 1e-9;
        EXPECT_TRUE(found) << "corner " << k << " not cut";
      }
      // The wire goes round one half of the outline on each side of the line, and both halves
      // touch the two meeting points. For a five-point rectangle that must give at least 7 points
      // on the outline.
      EXPECT_GE(onLoop, loop.GetSize() + 2) << "both halves, from both meetings with the mean line";
    }
  }
}

TEST_F(WireBlock, ASplitLineOfNoLengthOrAMissingOperationFailsWithTheMessage) {
  // A cut made during the upper surface whose two sides fell out of step.
  AddSpar(32).KerfPoints[1].RemoveAt(0);
  EXPECT_FALSE(block().BuildXYFullPath(0, 1, 1, true));
  ASSERT_FALSE(env.ui.Texts().empty());
  EXPECT_EQ(env.ui.Texts().back(), "System error: problem creating the XYFullFC cutting path");
  EXPECT_TRUE(block().SplitPoints[0].IsEmpty());
}

// ---- XYZ path -------------------------------------------------------------------

TEST_F(WireBlock, OrientationMovesTheBlockToTheOriginAndPicksTheCarriages) {
  struct Case {
    int cutDir, left, rotY, rotZ;
    bool exchanged;
  };
  // The carriages change places when exactly one of the cutting direction and the left flag is
  // set. With both set, the two exchanges cancel.
  const Case cases[] = {{0, 0, 0, 0, false}, {1, 0, 2, 0, true}, {0, 1, 0, 2, true}, {1, 1, 3, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cut dir " << c.cutDir << " left " << c.left);
    block().Strategy.TipoCutDir = c.cutDir;
    block().LEFT = c.left;
    block().Strategy.TipoRotazioneAsseY = c.rotY;
    block().Strategy.TipoRotazioneAsseZ = c.rotZ;
    ASSERT_TRUE(BuildAll());
    const auto& path = block().XYZPath;
    // The 3D path takes the kerf-corrected 2D path point for point, so a position has the same
    // index in both.
    ASSERT_EQ(path[0].GetSize(), block().XYPathKerf[0].GetSize());
    ASSERT_EQ(path[1].GetSize(), path[0].GetSize());
    // The bounds cover surface points alone. Approach moves, safe heights and spacing lines lie
    // outside the block and would shift the origin.
    const CBox3D b0 = path[0].GetBoundsMasked(kSurface), b1 = path[1].GetBoundsMasked(kSurface);
    EXPECT_NEAR(b0.xmin, 0.0, 1e-9);
    // The sides share one origin in y and z, so the smaller of the two minima must be zero, not
    // each of them.
    EXPECT_NEAR(std::min(b0.ymin, b1.ymin), 0.0, 1e-9);
    EXPECT_NEAR(std::min(b0.zmin, b1.zmin), 0.0, 1e-9);
    EXPECT_GT(b1.xmin, b0.xmax) << "side 1 stands beyond side 0";
    EXPECT_EQ(block().LeftIndex != 0, c.exchanged);
    for (const auto& list : path)
      for (int i = 0; i < list.GetSize(); ++i) {
        const CPathPoint& p = list[i];
        if (p.kind & kLowerLine) {
          EXPECT_DOUBLE_EQ(p.z, -block().Strategy.LowerSpaceMM);
        }
        if (p.kind & kHomeEnd) {
          EXPECT_NEAR(p.y, 0.0, 1e-9);
        }
        if (p.kind & kFarEnd) {
          // The far end is one value for both sides: the largest surface y of either, plus the
          // safe distance. Both ends of the wire thus stop at the same y.
          EXPECT_NEAR(p.y, std::max(b0.ymax, b1.ymax) + project->FoamValues.SafeXMM, 1e-9);
        }
      }
  }
}

TEST_F(WireBlock, CarriageWireRunsThroughBothFoamFacesAtEveryPoint) {
  block().Strategy.TipoRotazioneAsseY = 2;
  block().Strategy.TipoRotazioneAsseZ = 2;
  ASSERT_TRUE(BuildAll());
  ASSERT_TRUE(block().BuildCarriagePaths());
  const auto& path = block().XYZPath;
  // Machine planes well beyond the block's faces.
  const double left = path[0].GetBoundsMasked(kSurface).xmin, right = path[1].GetBoundsMasked(kSurface).xmax;
  // The planes stand 120 to the left of side 0 and 75 to the right of side 1. Unequal distances
  // would reveal left and right being mixed up.
  const double planes[2] = {left - 120.0, right + 75.0};
  CPointArray carriage[2];
  ASSERT_TRUE(CBlocco::ProjectToCarriagePlanes(path[0], path[1], left, right, 120.0, 75.0, carriage[0], carriage[1]));
  ASSERT_EQ(carriage[0].GetSize(), path[0].GetSize());
  for (int i = 0; i < path[0].GetSize(); ++i) {
    // In a plane list, x holds the y of space and y holds its z; the x of space is that of the
    // plane and is not stored.
    const CPoint3D a(planes[0], carriage[0][i].x, carriage[0][i].y), b(planes[1], carriage[1][i].x, carriage[1][i].y);
    for (int s = 0; s < 2; ++s)
      foam_test::ExpectWireThrough(a, b, path[s][i], 1e-3, "point " + std::to_string(i) + " side " + std::to_string(s));
    // The flags go along with each point, so a carriage position is still known as surface, safe
    // height or home end.
    EXPECT_EQ(carriage[0][i].classWord, path[0][i].kind);
  }
  EXPECT_EQ(block().CarriagePath[0].GetSize(), path[0].GetSize());
}

TEST(CarriageProjection, AFailurePartWayEmptiesBothOutputs) {
  CPathPointArray a, b;
  // The first wire runs from x = 0 to x = 100 and projects well, so the failure comes after a
  // point has already been worked out.
  a.AddPoint(0, 0, 0, 0, 1);
  b.AddPoint(100, 0, 0, 0, 1);
  a.AddPoint(50, 1, 1, 0, 1);
  b.AddPoint(50, 2, 2, 0, 1);  // this wire lies in a plane x = 50
  CPointArray left, right;
  // An old point is left in the output on purpose: after a failure not even that may remain, or a
  // caller could take it for a result.
  left.AddPoint(9, 9);
  EXPECT_FALSE(CBlocco::ProjectToCarriagePlanes(a, b, 0.0, 100.0, 0.0, 0.0, left, right));
  EXPECT_TRUE(left.IsEmpty());
  EXPECT_TRUE(right.IsEmpty());
  // Now side 0 has two points and side 1 has one. The bad wire is gone, so the unequal counts
  // alone must cause the refusal.
  b.RemoveAt(1);
  EXPECT_FALSE(CBlocco::ProjectToCarriagePlanes(a, b, 0.0, 100.0, 0.0, 0.0, left, right)) << "unequal counts";
}

// Bit for bit, the sign of a zero included.
void ExpectSameNumber(double a, double b, const std::string& what) {
  // The == operator treats 0.0 and -0.0 as equal, so the sign is compared separately. A NaN on
  // either side fails.
  EXPECT_TRUE(a == b && std::signbit(a) == std::signbit(b)) << what << ": " << a << " and " << b;
}

TEST(CarriageProjection, PlanesAtOnceAndBoundsAloneGiveWhatThePlaneByPlaneListsGive) {
  CPathPointArray a, b;
  // Wires of all slants, a side with negative zeros, points off the surface.
  struct Pair {
    double x0, y0, z0, x1, y1, z1;
    int kind;
  };
  const Pair pairs[] = {{10, -0.0, -0.0, 90, -0.0, -0.0, kSurface},   {5, 3.25, 1.5, 95, -4.5, 7.0, kSurface},
                        {-3, 1e-9, -2.0, 103, 2.0, 1e3, kSafeHeight}, {20, 12.0, 0.125, 80, 12.0, 0.125, kSurface},
                        {0.5, -7.0, 3.0, 99.5, 8.0, -3.0, kSurface | kUpperLine}};
  for (const Pair& q : pairs) {
    a.AddPoint(q.x0, q.y0, q.z0, 1, q.kind);
    b.AddPoint(q.x1, q.y1, q.z1, 1, q.kind);
    // Set on side 0 alone. The checks below find extra again as tag2 and tag2 again as reference
    // in the projected points. The size is read after the point was added, so the first one gets
    // 1.
    a[a.GetSize() - 1].extra = 2;
    a[a.GetSize() - 1].tag2 = a.GetSize();
  }
  CPointArray faces[2], machine[2];
  ASSERT_TRUE(CBlocco::ProjectToCarriagePlanes(a, b, 0.0, 100.0, 0.0, 0.0, faces[0], faces[1]));
  ASSERT_TRUE(CBlocco::ProjectToCarriagePlanes(a, b, 0.0, 100.0, 20.0, 30.0, machine[0], machine[1]));
  CPointArray lists[4];
  CPointArray* out[4] = {&lists[0], &lists[1], &lists[2], &lists[3]};
  // The same planes as in the two calls above: margins of 0 give x = 0 and x = 100, margins of 20
  // and 30 give x = -20 and x = 130.
  const double planeX[4] = {0.0, 100.0, -20.0, 130.0};
  ASSERT_TRUE(CBlocco::ProjectToPlanes(a, b, planeX, out, 4));
  const CPointArray* expected[4] = {&faces[0], &faces[1], &machine[0], &machine[1]};
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(lists[k].GetSize(), expected[k]->GetSize());
    for (int i = 0; i < lists[k].GetSize(); ++i) {
      const std::string where = "plane " + std::to_string(k) + " point " + std::to_string(i);
      ExpectSameNumber(lists[k][i].x, (*expected[k])[i].x, where + " x");
      ExpectSameNumber(lists[k][i].y, (*expected[k])[i].y, where + " y");
      EXPECT_EQ(lists[k][i].classWord, (*expected[k])[i].classWord) << where;
      EXPECT_EQ(lists[k][i].tag2, 2) << where;
      EXPECT_EQ(lists[k][i].reference, i + 1) << where;
    }
  }

  // The footprint's bounds: the pairs moved along x as the placement moves
  // them (a coordinate plus zero, so no negative zero is left), carried to
  // the faces and bounded over the surface points.
  for (const double shift : {0.0, 7.5, -12.25}) {
    SCOPED_TRACE(testing::Message() << "shift " << shift);
    CPathPointArray moved[2] = {a, b};
    for (auto& list : moved)
      for (int i = 0; i < list.GetSize(); ++i) {
        list[i].x += shift;
        // Adding +0.0 turns -0.0 into 0.0 and leaves other values alone. ExpectSameNumber looks at
        // the sign of a zero, so leaving this out would matter.
        list[i].y += 0.0;
        list[i].z += 0.0;
      }
    CPointArray left, right;
    ASSERT_TRUE(CBlocco::ProjectToCarriagePlanes(moved[0], moved[1], 0.0, 100.0, 0.0, 0.0, left, right));
    const CRectD want[2] = {left.GetBoundsMasked(kSurface), right.GetBoundsMasked(kSurface)};
    CRectD got[2];
    // The function gets the unmoved lists and the shift as a number, and must match the long way
    // of moving, projecting and then bounding, down to the last bit.
    ASSERT_TRUE(CBlocco::ProjectedBoundsMasked(a, b, 0.0, 100.0, shift, kSurface, got));
    for (int s = 0; s < 2; ++s) {
      ExpectSameNumber(got[s].left, want[s].left, "left");
      ExpectSameNumber(got[s].right, want[s].right, "right");
      ExpectSameNumber(got[s].top, want[s].top, "top");
      ExpectSameNumber(got[s].bottom, want[s].bottom, "bottom");
    }
  }

  // A wire in a plane x = c fails the walk, and nothing is left behind.
  a.AddPoint(50, 1, 1, 0, kSurface);
  b.AddPoint(50, 2, 2, 0, kSurface);
  EXPECT_FALSE(CBlocco::ProjectToPlanes(a, b, planeX, out, 4));
  // The lists were filled by the successful call above, so finding them empty shows that they were
  // cleared and not merely left unfilled.
  for (const CPointArray& list : lists) EXPECT_TRUE(list.IsEmpty());
  CRectD got[2];
  // A value other than zero is put in first, so that the 0 expected after the failure proves a
  // reset.
  got[0].left = 5.0;
  EXPECT_FALSE(CBlocco::ProjectedBoundsMasked(a, b, 0.0, 100.0, 0.0, kSurface, got));
  EXPECT_EQ(got[0].left, 0.0);
}

TEST_F(WireBlock, InclinedStationPlanesAreReachedByRotationOrAlongTheWire) {
  CCentina& tip = *block().GetSection(1);
  const CCentina& root = *block().GetSection(0);
  // One angle on each side of the change of method: the small tilt is reached by turning the
  // points, the larger one by following the wire.
  for (const double degrees : {2.0, 10.0}) {
    SCOPED_TRACE(testing::Message() << degrees << " degrees");
    const double a = degrees * std::numbers::pi / 180.0;
    tip.Section.VerticalAngle = a;
    // The block's own section paths are copied, so each angle starts from upright points and not
    // from those of the previous round.
    std::array<CPathPointArray, 2> pair{block().UpperSectionPath[0], block().UpperSectionPath[1]};
    const std::array<CPathPointArray, 2> before = pair;
    ASSERT_TRUE(block().PlaceOnStationPlanes(pair, root, tip, 0.0, 0.0, false));
    // The plane passes through the axis and its normal is the x direction tilted by a. A point
    // lies on it when its offset from the axis has no component along n.
    const CPoint3D axis(tip.GetNominalSpanPosition(), tip.PuntoLE.y, 0.0), n(std::cos(a), 0.0, std::sin(a));
    for (int i = 0; i < pair[1].GetSize(); ++i) {
      const CPathPoint &p = pair[1][i], &q = before[1][i], &r = before[0][i];
      EXPECT_NEAR((p.x - axis.x) * n.x + (p.z - axis.z) * n.z, 0.0, 1e-9) << "on the inclined plane";
      EXPECT_DOUBLE_EQ(pair[0][i].x, r.x) << "the upright root stays";
      if (degrees < 4.0) {
        // Turning about the axis keeps a point's distance from it. Following the wire would change
        // that distance, so this tells the two methods apart.
        EXPECT_NEAR(std::hypot(p.x - axis.x, p.z), std::hypot(q.x - axis.x, q.z), 1e-9) << "turned";
      } else {
        // On the wire line through the two section points.
        const double t = (p.x - r.x) / (q.x - r.x);
        EXPECT_NEAR(r.y + t * (q.y - r.y), p.y, 1e-9);
        EXPECT_NEAR(r.z + t * (q.z - r.z), p.z, 1e-9);
      }
    }
  }
}

// ---- placement in the foam -----------------------------------------------------

TEST_F(WireBlock, AWireThatCannotReachThePlanesFailsThePlacementAndLeavesNoPath) {
  project->FoamValues.FoamSizeXMM = 500.0;
  ASSERT_TRUE(BuildAll());
  CBlocco& b = block();
  // One wire position standing across the span direction.
  const int i = b.XYZPath[0].GetSize() / 2;
  // Both ends of this wire now have the same x, so the line through them never reaches a carriage
  // plane. The good positions before it must not survive as a shortened path.
  b.XYZPath[1][i].x = b.XYZPath[0][i].x;
  EXPECT_FALSE(b.BuildCarriagePaths());
  EXPECT_TRUE(b.CarriagePath[0].IsEmpty() && b.CarriagePath[1].IsEmpty());
  // The later steps are called even though the earlier one failed. Each must refuse on its own
  // account and leave its lists empty.
  EXPECT_FALSE(b.ComputeFootprint());
  EXPECT_FALSE(b.PlaceInFoam(0, nullptr));
  EXPECT_FALSE(b.AlignInFoam());
  EXPECT_TRUE(b.PlacedCarriagePath[0].IsEmpty() && b.PlacedCarriagePath[1].IsEmpty());
  EXPECT_FALSE(b.PlaceOnMachine());
  for (const auto* pair : {&b.FoamFacePath, &b.MachinePath})
    EXPECT_TRUE((*pair)[0].IsEmpty() && (*pair)[1].IsEmpty()) << "no truncated path is left to write";
}

TEST_F(WireBlock, BlocksStackInReverseCuttingOrder) {
  project->FoamValues.FoamSizeXMM = 500.0;
  project->FoamValues.FoamSizeYMM = 300.0;
  project->FoamValues.FoamSizeZMM = 80.0;
  ASSERT_TRUE(BuildAll());
  CBlocco& a = block();
  CBlocco& b = *project->Blocchi.AddNew();
  // The second block gets the finished path and box directly, so both have the same shape without
  // another build.
  b.CopyFrom(a);
  b.XYZPath = a.XYZPath;
  b.XYZBox = a.XYZBox;
  // The last block goes in first, on the foam's base, with a null pointer for no block below it.
  // The earlier one then rests on it, so blocks higher in the stack are cut before those beneath.
  ASSERT_TRUE(b.PlaceInFoam(0, nullptr));
  ASSERT_TRUE(a.PlaceInFoam(0, &b));
  EXPECT_EQ(b.BaseLevel, 0.0);
  EXPECT_EQ(a.BaseLevel, b.TopLevel);
  EXPECT_NEAR(b.TopLevel,
              b.Footprint.top + b.Strategy.UpperSpaceMM + b.Strategy.LowerSpaceMM + std::max(0.0, -b.Footprint.bottom),
              1e-9);
  for (const auto& list : a.PlacedXYZPath)
    for (int i = 0; i < list.GetSize(); ++i) {
      const CPathPoint& p = list[i];
      if (p.kind & kLowerLine) {
        EXPECT_DOUBLE_EQ(p.z, a.BaseLevel);
      }
      if (p.kind & kUpperLine) {
        EXPECT_DOUBLE_EQ(p.z, a.TopLevel);
      }
      if (p.kind & kSafeHeight) {
        // The safe height is measured from the top of the 80 mm foam and not from the block, so it
        // is the same wherever a block lies in the stack.
        EXPECT_DOUBLE_EQ(p.z, 80.0 + project->FoamValues.SafeZMM);
      }
      if (p.kind & kHomeEnd) {
        EXPECT_DOUBLE_EQ(p.y, 0.0);
      }
      if (p.kind & kFarEnd) {
        EXPECT_DOUBLE_EQ(p.y, 300.0 + CurrentWingSettings().LenTrattoUscitaFrontMM);
      }
    }
  // A footprint reaching 3 mm below zero lifts the block by that as well.
  CBlocco& c = *project->Blocchi.AddNew();
  c.CopyFrom(a);
  c.XYZPath = a.XYZPath;
  // The arguments are left, top, right and bottom. PlaceInFoam works with the footprint set here,
  // so the lift must be 10 for the lower space plus 3 for the part below zero, 13 in all.
  c.Footprint.Set(0.0, 20.0, 100.0, -3.0);
  c.Strategy.LowerSpaceMM = 10.0;
  ASSERT_TRUE(c.PlaceInFoam(0, nullptr));
  // Compares the whole word, so points that also carry a line or end flag are passed over. Their
  // coordinates are set to fixed levels and would not show the plain shift.
  int i = 0;
  while (a.XYZPath[0][i].kind != kSurface) ++i;
  const CPathPoint &q = c.PlacedXYZPath[0][i], &o = a.XYZPath[0][i];
  EXPECT_NEAR(q.z - o.z, 13.0, 1e-9);
  EXPECT_NEAR(q.y - o.y, c.Strategy.OffsetYMM, 1e-9);
}

TEST_F(WireBlock, FaceAlignmentPlacesTheBlockAlongTheFoam) {
  const double foam = 600.0, o = 7.0;
  project->FoamValues.FoamSizeXMM = foam;
  struct Case {
    int type, left;
    double expectMin, expectMax;  // NaN: not checked
  };
  ASSERT_TRUE(BuildAll());
  // Measured on the built block, as the centred case needs it: a length of 400 in 600 mm of foam
  // would start at (600 - 400) / 2 + 7 = 107.
  const double length = block().XYZBox[2].SizeX();
  const double nan = std::nan("");
  // With the default cut direction a left block has its carriages exchanged.
  const Case cases[] = {
      {0, 0, (foam - length) / 2 + o, nan}, {1, 0, o, nan}, {2, 0, nan, foam - o}, {1, 1, nan, foam + o}, {2, 1, -o, nan}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " left " << c.left);
    block().LEFT = c.left;
    block().Strategy.TipoAllineaFacce = c.type;
    block().Strategy.AllineaFacceOffsetMM = o;
    // Changing the left flag changes the orientation, so the path has to be built again before it
    // is placed.
    ASSERT_TRUE(BuildAll());
    // The footprint left by the previous case belongs to another orientation. Emptying it makes
    // the placement use one that fits the new path.
    block().Footprint.SetNull();
    ASSERT_TRUE(block().PlaceInFoam(0, nullptr));
    ASSERT_TRUE(block().AlignInFoam());
    CBox3D box;
    // The two sides may differ in extent, so the position in the foam is judged by the box around
    // both.
    box.SetUnion(block().PlacedXYZPath[0].GetBounds(), block().PlacedXYZPath[1].GetBounds());
    if (!std::isnan(c.expectMin)) {
      EXPECT_NEAR(box.xmin, c.expectMin, 1e-6);
    }
    if (!std::isnan(c.expectMax)) {
      EXPECT_NEAR(box.xmax, c.expectMax, 1e-6);
    }
    EXPECT_EQ(block().PlacedCarriagePath[0].GetSize(), block().PlacedXYZPath[0].GetSize());
    ASSERT_TRUE(block().PlaceOnMachine());
    // Each step after the alignment keeps one point per wire position, so the machine path is as
    // long as the placed one.
    EXPECT_EQ(block().MachinePath[0].GetSize(), block().PlacedXYZPath[0].GetSize());
  }
}

}  // namespace
