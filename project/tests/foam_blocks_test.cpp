// Foam blocks of a wing, their cuts, kerf and lightening holes, and the
// stored list of blocks to cut.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "airfoils/airfoil.h"
#include "airfoils/tests/airfoil_test_support.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "foam_blocks/cut.h"
#include "foam_blocks/foam_block.h"
#include "foam_blocks/kerf.h"
#include "platform/settings_file.h"
#include "platform/user_interaction.h"
#include "project/blocks_layer.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing/cutting_strategy.h"
#include "wing/entity_geometry.h"
#include "wing/shapes.h"
#include "wing/station.h"
#include "wing/wing_panel.h"

namespace {

// Odd on purpose to keep: index kSurfacePoints / 2 = 20 then falls at x = 0.5 * (1 - cos(pi / 2))
// = 0.5, the half-chord point that the mid-chord checks read. Upper and lower lists share this
// count, so they pair by index.
constexpr int kSurfacePoints = 41;

// One surface of a NACA four-digit section in millimetres, leading edge to
// trailing edge, at cosine-spaced chord stations.
CPointArray Naca(double camber, double camberPos, double thickness, double chord, bool upper) {
  CPointArray out;
  for (int i = 0; i < kSurfacePoints; ++i) {
    // Runs from 0 at i = 0 to 1 at i = 40. The first step is about 0.0015 of the chord and the
    // middle ones about 0.039, so the points crowd together at the nose, where the surface turns
    // fastest, and again at the tail.
    const double x = 0.5 * (1.0 - std::cos(std::numbers::pi * i / (kSurfacePoints - 1)));
    // The five coefficients add up to zero at x = 1 (0.2969 - 0.1260 - 0.3516 + 0.2843 - 0.1036),
    // so the two surfaces meet in a sharp tip. The trailing-edge join test relies on that.
    const double t = 5.0 * thickness *
                     (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1036 * x * x * x * x);
    double yc = 0.0, slope = 0.0;
    // A symmetric section skips the mean line, which leaves both values at zero and camberPos
    // without effect. Otherwise two parabolas meet at x = p with height m and slope zero, so the
    // line has no kink there: at x = p the front one gives m / p² * (2p² - p²) = m.
    if (camber > 0.0) {
      const double p = camberPos, m = camber;
      yc = x < p ? m / (p * p) * (2 * p * x - x * x) : m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * x - x * x);
      slope = x < p ? 2 * m / (p * p) * (p - x) : 2 * m / ((1 - p) * (1 - p)) * (p - x);
    }
    const double th = std::atan(slope), s = upper ? 1.0 : -1.0;
    // The thickness is laid off at right angles to the mean line, so on a cambered section a
    // point's x is a little off its chord station, by t * sin(th), in opposite directions on the
    // two surfaces.
    out.AddPoint(chord * (x - s * t * std::sin(th)), chord * (yc + s * t * std::cos(th)));
  }
  return out;
}

// A real airfoil of the project's testdata resampled at the same chord
// stations on both surfaces, so upper and lower lists match.
bool RealSurfaces(const std::string& file, double chord, CPointArray& upper, CPointArray& lower) {
  CAirfoil a;
  // ReadDat answers 1 when it has read the airfoil. Any other result ends here with false and the
  // output lists untouched, which the callers turn into a message about missing testdata.
  if (a.ReadDat(std::string(VELKOR_PROJECT_TESTDATA_DIR) + "/airfoils/" + file, false, true, false) != 1) return false;
  const auto resample = [chord](const CPointArray& surface, CPointArray& out) {
    out.RemoveAll();
    for (int i = 0; i < kSurfacePoints; ++i) {
      const double x = 0.5 * (1.0 - std::cos(std::numbers::pi * i / (kSurfacePoints - 1)));
      // At chord 220 and x = 0.5 this reads the surface at 50 percent and multiplies its height by
      // 2.2.
      out.AddPoint(chord * x, chord * surface.InterpolateYAtX(100.0 * x) / 100.0);  // files are in percent
    }
  };
  resample(a.XYSup, upper);
  resample(a.XYInf, lower);
  return upper.GetSize() == kSurfacePoints;
}

// Closed and anticlockwise.
CPointArray Rectangle(double x, double y, double w, double h) {
  CPointArray r;
  // Gives five points, the first repeated at the end. The corners count from the lower left: 0
  // lower left, 1 lower right, 2 upper right, 3 upper left. Tests that look up a point by index
  // depend on this order.
  for (const auto& [px, py] : {std::pair{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}) r.AddPoint(px, py);
  return r;
}

// Projects p onto the segment and clamps the foot to its ends. For p = (13, 4) and the segment (0,
// 0) to (10, 0), t is 1.3, clamped to 1, and the distance is hypot(3, 4) = 5. A segment of zero
// length takes t = 0, so the result is the distance to a and nothing is divided by zero.
double DistanceToSegment(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The closed airfoil outline: upper from the nose, lower back to it.
std::vector<CPoint2D> ClosedOutline(const CPointArray& upper, const CPointArray& lower) {
  std::vector<CPoint2D> loop;
  for (int i = 0; i < upper.GetSize(); ++i) loop.push_back(upper[i]);
  // Both lists start at the nose, so the lower one is taken backwards to make one continuous loop.
  // With a sharp tail the tip comes twice in a row; that zero-length segment is harmless to
  // DistanceToSegment.
  for (int i = lower.GetSize() - 1; i >= 0; --i) loop.push_back(lower[i]);
  return loop;
}

// Walks neighbouring points and adds no closing segment, so the loop must repeat its first point
// at the end, as ClosedOutline does when both surfaces share the nose. With fewer than two points
// the result stays 1e30. The distance has no sign; InsideLoop tells the side.
double DistanceToLoop(const CPoint2D& p, const std::vector<CPoint2D>& loop) {
  double d = 1e30;
  for (size_t i = 0; i + 1 < loop.size(); ++i) d = std::min(d, DistanceToSegment(p, loop[i], loop[i + 1]));
  return d;
}

// Counts the edges crossed by a ray from p towards +x; an odd count means inside. Comparing both
// ends with the same strict test counts a shared vertex once and leaves out horizontal edges, so
// the division below never has a zero divisor. The last point pairs with the first, so the loop is
// closed here even if the list is not.
bool InsideLoop(const CPoint2D& p, const std::vector<CPoint2D>& loop) {
  bool inside = false;
  for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    if ((loop[i].y > p.y) != (loop[j].y > p.y) &&
        p.x < (loop[j].x - loop[i].x) * (p.y - loop[i].y) / (loop[j].y - loop[i].y) + loop[i].x)
      inside = !inside;
  }
  return inside;
}

// ---- a synthetic wing -------------------------------------------------------------

// Two panels of three stations each, NACA 2412 at the root and 0012 at the
// tip, their sections made by the wing's own builder (which makes the wing's
// blocks too).
class SyntheticWing : public ::testing::Test {
 protected:
  void SetUp() override {
    const double dihedral[2] = {0.05, 0.15};
    for (int p = 0; p < 2; ++p) {
      CPannello* panel = project->Pannelli.AddNew();
      panel->LunghezzaMM = 300.0;
      // With the leading edge 15 mm in and the trailing edge 10 mm up per panel, the edges end
      // CordaRootMM - 25 apart on the first panel and CordaRootMM - 50 on the second, so every
      // block tapers and its two ends differ.
      panel->yTEFineMM = 10.0 * (p + 1);
      panel->yLEFineMM = project->CordaRootMM - 15.0 * (p + 1);
      panel->DiedroAngolo = dihedral[p];
      // Three stations make two blocks per panel, four in all. The 300 mm station of the first
      // panel and the 0 mm station of the second stand at the same joint, between blocks 1 and 2,
      // but are separate objects.
      for (double mm : {0.0, 150.0, 300.0}) panel->Centine.AddCentina()->SetPosition(mm);
    }
    project->Pannelli.items.front()->ProfiloInizio = FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412");
    project->Pannelli.items.back()->ProfiloFine = FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012");
    // Panel positions, plan lines and stations are settled from the values set above before the
    // sections are built on them. Change a length or a chord before this point, not after it.
    project->Pannelli.UpdatePanelPositions(0);
    project->Pannelli.BuildPlanLines();
    project->Pannelli.ValidateCentine();
    ASSERT_EQ(CreateSections(project->Pannelli), 1);
    // The first station's point count stands for the whole wing: the tests compare each block's
    // path length, and the least length of a kerfed list, with it.
    pointCount = Station(0, 0).Section.Upper.GetSize();
    ASSERT_GT(pointCount, 10);
  }
  CCentina& Station(int panel, int index) {
    return *project->Pannelli.items[static_cast<size_t>(panel)]->Centine.items[static_cast<size_t>(index)];
  }

  // The spar and slot cuts the element code would add, one each per block.
  void AddSparAndSlot() {
    for (const auto& b : blocks.items) {
      CTaglio* spar = b->Tagli.AddNew();
      spar->Kind = CutKind::Spar;
      spar->ElementIndex = 0;
      // Root and tip outlines both have five points, so they pair by index although their sizes
      // differ. They turn anticlockwise, which puts the kerf inside them. The spar is added first
      // and the slot second, so these are cuts 0 and 1 and any hole cuts follow from index 2.
      const CPointArray sparRoot = Rectangle(50, -3, 6, 12), sparTip = Rectangle(52, -3, 5, 11);
      ASSERT_TRUE(spar->SetOutline(&sparRoot, &sparTip));
      CTaglio* slot = b->Tagli.AddNew();
      slot->Kind = CutKind::Slot;
      slot->ElementIndex = 0;
      const CPointArray slotRoot = Rectangle(150, -2, 3, 6), slotTip = Rectangle(150, -2, 3, 5);
      ASSERT_TRUE(slot->SetOutline(&slotRoot, &slotTip));
    }
  }

  // Members are built in this order and destroyed in reverse: the archive must exist before the
  // project that takes it, and blocks refers into the project.
  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
  CBlocchi& blocks = project->Blocchi;
  int pointCount = 0;
};

// Blocks 0 and 1 belong to the first panel, 2 and 3 to the second, so the joint lies between block
// 1's tip and block 2's root.
TEST_F(SyntheticWing, MakesOneBlockPerStationPairAndAveragesThePanelJoint) {
  ASSERT_EQ(blocks.GetSize(), 4) << "made with the sections";
  EXPECT_EQ(blocks.GetAt(2)->FormatLabel(2), "#3: B-1");
  EXPECT_EQ(blocks.GetAt(3)->PanelDihedralAngle, 0.15);
  EXPECT_TRUE(blocks.HaveEqualLengths(1.0));
  EXPECT_FALSE(blocks.GetAt(0)->JoinedAtTip) << "two blocks of one panel share their station as it is";
  ASSERT_TRUE(blocks.GetAt(1)->JoinedAtTip && blocks.GetAt(2)->JoinedAtRoot);
  for (const auto& b : blocks.items)
    for (int s = 0; s < 2; ++s) EXPECT_EQ(b->UpperWingPath[s].GetSize(), pointCount);
  // The joint ribs lean by half the dihedral break each way, each block's
  // face in its own frame; the two faces are one point for point in the
  // joint plane: same chordwise place, same height along the plane.
  EXPECT_NEAR(Station(0, 2).Section.VerticalAngle, 0.05, 1e-12);
  // The dihedral break is 0.15 - 0.05 = 0.10, so each joint rib leans by 0.05. The lambda reads
  // the angles anew on each call, so the same check also serves further down, where both are set
  // to zero and it comes down to equal x and equal z.
  const auto expectJointIsOne = [&] {
    const CBlocco &left = *blocks.GetAt(1), &right = *blocks.GetAt(2);
    const double lean[2] = {Station(0, 2).Section.VerticalAngle, Station(1, 0).Section.VerticalAngle};
    const double span = Station(0, 2).GetNominalSpanPosition();
    for (const auto& [a, b] : {std::pair{&left.UpperWingPath[1], &right.UpperWingPath[0]},
                               std::pair{&left.LowerWingPath[1], &right.LowerWingPath[0]}}) {
      ASSERT_EQ(a->GetSize(), b->GetSize());
      for (int i = 0; i < a->GetSize(); ++i) {
        const CPathPoint* face[2] = {&(*a)[i], &(*b)[i]};
        double height[2];
        for (int k = 0; k < 2; ++k) {
          // Turns the path point into the frame of the leaning rib. A point 20 mm up a rib leaning
          // by 0.05 has dx = -1.0 and z = 19.975: dx * c + z * s is then 0, so it lies in the
          // joint plane, and -dx * s + z * c gives back its height of 20.
          const double dx = face[k]->x - span, c = std::cos(lean[k]), s = std::sin(lean[k]);
          EXPECT_NEAR(dx * c + face[k]->z * s, 0.0, 1e-9) << "point " << i << " off its joint plane";
          height[k] = -dx * s + face[k]->z * c;
        }
        EXPECT_EQ(face[0]->y, face[1]->y);
        EXPECT_NEAR(height[0], height[1], 1e-9) << i;
      }
    }
  };
  expectJointIsOne();

  // Upright joint ribs and the second panel's root section lifted against
  // the first panel's tip: both joint stations come out with the mean.
  Station(0, 2).Section.VerticalAngle = Station(1, 0).Section.VerticalAngle = 0.0;
  CPanelSection& rootOfB = Station(1, 0).Section;
  for (int i = 0; i < rootOfB.Upper.GetSize(); ++i) rootOfB.Upper[i].y += 1.0;
  // These are copies, taken after the lift and before the blocks are made again, because
  // CreateWingBlocks writes the averaged outline back into both joint stations. References would
  // compare the result with itself.
  const CPointArray tipOfA = Station(0, 2).Section.Upper, before = rootOfB.Upper;
  const CPointArray inner = Station(0, 1).Section.Upper;
  ASSERT_TRUE(CreateWingBlocks(*project, blocks));
  for (const CCentina* station : {&Station(0, 2), &Station(1, 0)}) {
    const CPointArray& joined = station->Section.Upper;
    ASSERT_EQ(joined.GetSize(), before.GetSize());
    for (int i = 0; i < joined.GetSize(); ++i) {
      EXPECT_NEAR(joined[i].x, (tipOfA[i].x + before[i].x) / 2.0, 1e-6) << i;
      EXPECT_NEAR(joined[i].y, (tipOfA[i].y + before[i].y) / 2.0, 1e-6) << i;
    }
  }
  expectJointIsOne();
  // The middle station of a panel is no joint, so it must come through without any change, hence
  // the exact comparison.
  for (int i = 0; i < inner.GetSize(); ++i) EXPECT_EQ(Station(0, 1).Section.Upper[i].y, inner[i].y);

  // Ends that cannot be paired point for point stop the creation.
  Station(1, 0).Section.Lower.RemoveAt(3);
  EXPECT_FALSE(CreateWingBlocks(*project, blocks));
}

TEST_F(SyntheticWing, WithoutALookupTheHolesComeFromTheEndStationsRibFaces) {
  ASSERT_EQ(blocks.GetSize(), 4);
  for (const auto& panel : project->Pannelli.items)
    for (const auto& station : panel->Centine.items) {
      // The rib stages as the element passes leave them, without elements.
      CPanelSection& s = station->Section;
      // The stages run in this order, each after the one before it, and the && stops at the first
      // one that fails, so a failure cannot be hidden by a later stage.
      ASSERT_TRUE(s.ApplySheetings() && s.ApplyLE() && s.ApplyTE() && s.ApplySpars() && s.ApplySlots());
      for (CRibAlleggs& face : station->Alleggs) face.AUTO = 1;
    }
  // The last block's tip face keeps what the user left: no holes.
  CCentina& lastTip = Station(1, 2);
  // This face is the tip of block 3 alone. With nothing generated on it, evening out the two faces
  // also removes the holes of that block's root face, which is why the block ends up with no cuts
  // at all.
  lastTip.Alleggs[0].AUTO = 0;

  ASSERT_TRUE(blocks.ApplyLighteningHoles(false));
  for (int i = 0; i < blocks.GetSize(); ++i) {
    const CBlocco& b = *blocks.GetAt(i);
    SCOPED_TRACE(b.FormatLabel(i));
    // A station between two blocks has a face for each: Alleggs[1] belongs to the block that
    // starts there and Alleggs[0] to the block that ends there. Mixing up the two indices would
    // read the neighbouring block's holes.
    const CShapes& root = b.GetSection(0)->Alleggs[1].holes;
    const CShapes& tip = b.GetSection(1)->Alleggs[0].holes;
    EXPECT_EQ(root.GetSize(), tip.GetSize()) << "both faces evened out";
    EXPECT_EQ(b.Tagli.GetSize(), root.GetSize());
    if (i < 3) {
      EXPECT_GT(root.GetSize(), 0) << "generated on both faces";
    }
  }
  EXPECT_EQ(blocks.GetAt(3)->Tagli.GetSize(), 0);
}

// The block's plan region runs between its stations' edges; its holes are
// four-corner regions where both faces hold one outline for the index.
TEST_F(SyntheticWing, BlocksDrawInThePlanformWithTheirHoles) {
  ASSERT_EQ(blocks.GetSize(), 4);
  for (const auto& panel : project->Pannelli.items)
    for (const auto& station : panel->Centine.items) {
      CPanelSection& s = station->Section;
      ASSERT_TRUE(s.ApplySheetings() && s.ApplyLE() && s.ApplyTE() && s.ApplySpars() && s.ApplySlots());
      for (CRibAlleggs& face : station->Alleggs) face.AUTO = 1;
    }
  ASSERT_TRUE(blocks.ApplyLighteningHoles(false));
  const CBlocco& block = *blocks.GetAt(1);
  const CCentina& root = *block.GetSection(0);
  const CCentina& tip = *block.GetSection(1);
  const int holes = root.Alleggs[1].holes.GetSize();
  // At least two holes are needed because the cases below select hole 1 and expect hole 0 to stay
  // unselected.
  ASSERT_GT(holes, 1);
  ASSERT_EQ(tip.Alleggs[0].holes.GetSize(), holes);

  // A selected block is filled with 1, another with 4. The chosen hole takes 1 only if its block
  // is selected too; in an unselected block it stays at 4 like the rest. Where no holes are drawn
  // the last value is not read.
  struct Case {
    bool selected, withHoles;
    int hole;
    int16_t blockFill, selectedHoleFill;
  } cases[] = {{true, false, -1, 1, 0}, {false, false, -1, 4, 0}, {true, true, 1, 1, 1}, {false, true, 1, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selected << c.withHoles);
    CQvxCurves into(CQvxCurves::ChildTag{});
    block.DrawInPlanform(into, 7, c.selected, c.hole, c.withHoles);
    // The block's own region comes first and the holes follow in index order, so hole h is curve h
    // + 1. The loop below counts on that.
    ASSERT_EQ(into.GetCount(), c.withHoles ? 1 + holes : 1);
    const CQvxCurve& region = *into.GetAt(0);
    ASSERT_EQ(region.GetKind(), drawing::kKindRegion);
    EXPECT_EQ(region.GetRegionFillColor(), c.blockFill);
    EXPECT_EQ(region.GetRegionTransparency(), 75);
    EXPECT_EQ(region.GetLayer(), 7);
    const CRectD box = region.GetExtents();
    EXPECT_NEAR(box.left, root.GetSpanPosition(false), 1e-9);
    EXPECT_NEAR(box.right, tip.GetSpanPosition(false), 1e-9);
    EXPECT_NEAR(box.top, std::max(root.PuntoLE.y, tip.PuntoLE.y), 1e-9);
    EXPECT_NEAR(box.bottom, std::min(root.PuntoTE.y, tip.PuntoTE.y), 1e-9);
    for (int i = 1; i < into.GetCount(); ++i) {
      const CQvxCurve& hole = *into.GetAt(i);
      EXPECT_EQ(hole.GetKind(), drawing::kKindRegion);
      EXPECT_EQ(hole.GetRegionTransparency(), 0);
      EXPECT_EQ(hole.GetRegionFillColor(), i - 1 == c.hole ? c.selectedHoleFill : 4);
      const CRectD h = hole.GetExtents();
      // Section x runs back from the leading edge while plan y runs forward, so a hole edge at
      // section x lies at PuntoLE.y - x. A root hole that starts 40 mm behind the leading edge may
      // reach up to PuntoLE.y - 40 and no further. The smaller of left and right is taken so that
      // the order of the box's sides does not matter.
      const CRectD r = root.Alleggs[1].holes.items[static_cast<size_t>(i - 1)]->outlines.front()->GetExtents();
      EXPECT_NEAR(h.left, box.left, 1e-9);
      EXPECT_NEAR(h.right, box.right, 1e-9);
      EXPECT_LE(h.top, root.PuntoLE.y - std::min(r.left, r.right) + 1e-9);
      EXPECT_GT(h.bottom, box.bottom);
    }
  }

  // A hole with two outlines at one end is left out; a block without its
  // stations draws nothing.
  CShape& split = *block.GetSection(0)->Alleggs[1].holes.items[0];
  // A second outline on the root face makes hole 0 ambiguous, so it is skipped. The block region
  // plus the remaining holes - 1 regions give a count of exactly holes.
  split.outlines.push_back(std::make_unique<CQvxCurve>());
  split.outlines.back()->CopyFrom(*split.outlines.front());
  CQvxCurves into(CQvxCurves::ChildTag{});
  block.DrawInPlanform(into, 0, true, 0, true);
  EXPECT_EQ(into.GetCount(), holes);
  CBlocco bare;
  CQvxCurves none(CQvxCurves::ChildTag{});
  bare.DrawInPlanform(none, 0, true, 0, true);
  EXPECT_EQ(none.GetCount(), 0);

  // The layer holds only the one block of the index, over the plan picture.
  project->NewMainDrawing();
  // The offset of the plan picture is set so that the layer's shift shows: the block's left edge
  // must come out 20 mm to the right of its station's span position.
  project->Punto1ImmagineMM = CPoint2D(20.0, -5.0);
  CQvxCurves& main = *project->GetMainDrawing()->GetCollection();
  const int layer = main.GetLayers()->FindByName("BLOCKS");
  ASSERT_GE(layer, 0);
  // Searches the drawing again on each call. Each DrawBlocksLayer call replaces what the layer
  // held, so curve pointers from an earlier search must not be kept across it.
  const auto onLayer = [&] {
    std::vector<const CQvxCurve*> found;
    for (int i = 0; i < main.GetCount(); ++i)
      if (main.GetAt(i)->GetLayer() == layer) found.push_back(main.GetAt(i));
    return found;
  };
  ASSERT_TRUE(DrawBlocksLayer(*project, 1, -1, false));
  ASSERT_EQ(onLayer().size(), 1u);
  EXPECT_EQ(onLayer()[0]->GetRegionFillColor(), 1);
  EXPECT_NEAR(onLayer()[0]->GetExtents().left, root.GetSpanPosition(false) + 20.0, 1e-9);
  // Index 9 lies beyond the four blocks. That counts as success and leaves the layer empty, so the
  // block drawn before disappears.
  ASSERT_TRUE(DrawBlocksLayer(*project, 9, -1, false));
  EXPECT_TRUE(onLayer().empty());
}

TEST_F(SyntheticWing, SparSlotAndHolesKeepEveryPairInStepThroughTheKerf) {
  ASSERT_EQ(blocks.GetSize(), 4);
  AddSparAndSlot();

  // Three holes on every root face, two on every tip face; the narrowest
  // root hole (the 6 mm one) has no partner.
  std::vector<std::unique_ptr<CShapes>> bays;
  // Two lists per block: entry 2 * i is the root face of block i and 2 * i + 1 its tip face. The
  // even entries, the roots, get the extra 6 mm hole.
  for (int i = 0; i < 2 * blocks.GetSize(); ++i) {
    auto holes = std::make_unique<CShapes>();
    holes->AddNew()->SetRectangle({80, 2}, 10, 6, 0);
    if (i % 2 == 0) holes->AddNew()->SetRectangle({100, 2}, 6, 6, 0);
    holes->AddNew()->SetRectangle({120, 2}, 12, 5, 0);
    bays.push_back(std::move(holes));
  }
  // Finds the block by its address, so it works only with blocks that are elements of this list,
  // not with copies. The cast at the end gives both return statements the same type, which the
  // lambda needs to deduce its result.
  const auto lookup = [&](const CBlocco& block, int side) {
    for (int i = 0; i < blocks.GetSize(); ++i)
      if (blocks.GetAt(i) == &block) return bays[static_cast<size_t>(2 * i + side)].get();
    return static_cast<CShapes*>(nullptr);
  };
  // BuildHoleCuts itself does no evening out: it refuses unequal counts and leaves the spar and
  // the slot as the only two cuts. ApplyLighteningHoles drops the hole without a partner first and
  // so succeeds on the same lists.
  EXPECT_FALSE(blocks.GetAt(0)->BuildHoleCuts(*bays[0], *bays[1])) << "three against two holes";
  EXPECT_EQ(blocks.GetAt(0)->Tagli.GetSize(), 2) << "no hole cut is left after the refusal";

  ASSERT_TRUE(blocks.ApplyLighteningHoles(true, lookup));
  for (const auto& b : blocks.items) {
    ASSERT_EQ(b->Tagli.GetSize(), 4);
    EXPECT_EQ(b->Tagli.GetAt(2)->Name, "Hole #1");
    EXPECT_EQ(b->Tagli.GetAt(3)->Name, "Hole #2");
    EXPECT_NEAR(b->Tagli.GetAt(3)->OutlinePoints[0].GetBounds().Width(), 12.0, 1e-6) << "the 6 mm hole went";
    // The first hole is 10 by 6 mm, so its kerf limit is 0.9 of the smaller side, 5.4 mm.
    EXPECT_NEAR(b->Tagli.GetAt(2)->MaxKerfMM[0], 0.9 * 6.0, 1e-6);
  }

  EXPECT_TRUE(blocks.ApplyKerfAll());
  for (int i = 0; i < blocks.GetSize(); ++i) {
    const CBlocco& b = *blocks.GetAt(i);
    SCOPED_TRACE(b.FormatLabel(i));
    EXPECT_EQ(b.GetKerfError(), "");
    ASSERT_GE(b.KerfUpperPoints[0].GetSize(), pointCount + 2) << "joined at both ends, more points round the nose";
    // The two ends of the wire are paired by index, so each list must have the same length on both
    // sides. Points added on one side have to be matched on the other.
    EXPECT_EQ(b.KerfUpperPoints[0].GetSize(), b.KerfUpperPoints[1].GetSize());
    EXPECT_EQ(b.KerfLowerPoints[0].GetSize(), b.KerfLowerPoints[1].GetSize());
    EXPECT_EQ(b.KerfUpperPath[0].GetSize(), b.KerfUpperPath[1].GetSize());
    for (const auto& cut : b.Tagli.items) {
      // The wire runs inside the component by half its kerf (outlines turn
      // anticlockwise, as the hole shapes do).
      for (int s = 0; s < 2; ++s) {
        // Half the kerf comes off at each edge. A spar 6 mm wide that starts at 50 would, with an
        // effective kerf of 2, give a wire path 4 mm wide that starts at 51.
        const CRectD kerfed = cut->KerfPoints[s].GetBounds(), designed = cut->OutlinePoints[s].GetBounds();
        EXPECT_NEAR(kerfed.left, designed.left + cut->EffectiveKerf(s) / 2, 1e-6) << cut->Name;
        EXPECT_NEAR(kerfed.Width(), designed.Width() - cut->EffectiveKerf(s), 1e-6) << cut->Name;
      }
      ASSERT_GT(cut->KerfPoints[0].GetSize(), 4) << cut->Name;
      EXPECT_EQ(cut->KerfPoints[0].GetSize(), cut->KerfPoints[1].GetSize()) << cut->Name;
      EXPECT_EQ(cut->KerfPath[0].GetSize(), cut->KerfPath[1].GetSize()) << cut->Name;
    }
  }
}

TEST_F(SyntheticWing, TheRootStationKeepsTheStrategyOfItsBlockThroughASave) {
  CCuttingStrategy own;
  own.ModoTaglio = 3;
  own.CutWhat = 1;
  own.UpperSpaceMM = 17.5;
  CBlocco& second = *blocks.GetAt(1);
  // The block hands the strategy to its root station, so it is saved and loaded with the stations
  // and not with the block. Block 1 spans stations 1 to 2 of the first panel, hence Station(0, 1).
  ASSERT_TRUE(second.SetRootStationStrategy(own));
  EXPECT_EQ(second.GetRootStationStrategy(), own);
  EXPECT_EQ(Station(0, 1).Strategy, own) << "the block starts at the panel's second station";
  EXPECT_EQ(blocks.GetAt(0)->GetRootStationStrategy(), CCuttingStrategy()) << "the others keep theirs";

  project->SetName("Kept");
  ASSERT_EQ(project->SaveWithName(0, 0), 1) << project->GetLastSaveError();
  // A second project opened from the same archive, so the comparison reads what was stored and not
  // the values still in memory.
  auto back = std::make_unique<CProgetto>(env.Archive(), "Kept", 1);
  ASSERT_EQ(back->Pannelli.GetSize(), 2);
  EXPECT_EQ(back->Pannelli.items[0]->Centine.items[1]->Strategy, own);
  EXPECT_EQ(back->Pannelli.items[1]->Centine.items[0]->Strategy, CCuttingStrategy());

  CBlocco loose;
  EXPECT_EQ(loose.GetRootStationStrategy(), CCuttingStrategy()) << "no station: a fresh record";
  EXPECT_FALSE(loose.SetRootStationStrategy(own));
}

// A display with no window to show progress in hands out none.
class NoProgressDisplay final : public platform::PassingUserInteraction {
 public:
  // A null result is a permitted answer, so code that asks for a progress display must be able to
  // run without one. Counting the requests shows that the null was really met, and not that nobody
  // asked.
  std::unique_ptr<platform::Progress> BeginProgress(std::string_view, bool) override {
    ++asked;
    return nullptr;
  }
  int asked = 0;
};

TEST_F(SyntheticWing, KerfAndHolesRunWhenTheDisplayGivesNoProgress) {
  AddSparAndSlot();
  // Declared before the scope that installs it, so it is destroyed after the scope has ended and
  // the installed display never dangles.
  NoProgressDisplay display;
  platform::ScopedUserInteraction scope(display);
  const auto lookup = [](const CBlocco&, int) {
    // Static, so the returned pointer outlives the call. It is filled once and shared by both
    // faces of every block, which makes root and tip counts equal: one hole each.
    static CShapes holes;
    if (holes.GetSize() == 0) holes.AddNew()->SetRectangle({100, 2}, 10, 5, 0);
    return &holes;
  };
  EXPECT_TRUE(blocks.ApplyLighteningHoles(true, lookup));
  EXPECT_TRUE(blocks.ApplyKerfAll());
  EXPECT_GT(display.asked, blocks.GetSize()) << "the surfaces, the cuts and each cut asked for a progress display";
  for (const auto& b : blocks.items) EXPECT_FALSE(b->KerfUpperPoints[0].IsEmpty());
}

TEST_F(SyntheticWing, AFailedOffsetIsReportedAndLeavesNoStaleKerf) {
  ASSERT_EQ(blocks.GetSize(), 4);
  CBlocco& block = *blocks.GetAt(0);
  // A successful pass comes first to fill the lists. Without it the emptiness checks at the end
  // would hold even if a failure cleared nothing.
  ASSERT_TRUE(block.ApplyKerf(0, false));
  ASSERT_FALSE(block.KerfUpperPoints[1].IsEmpty());

  // A tip surface folded onto one point has no offset at any distance.
  CPointArray& tip = Station(0, 1).Section.Upper;
  for (int i = 0; i < tip.GetSize(); ++i) tip[i] = CPoint2D(10.0, 5.0);
  EXPECT_FALSE(block.ApplyKerf(0, false));
  EXPECT_FALSE(blocks.ApplyKerfAll()) << "the list does not call a failed block a success";
  EXPECT_NE(block.GetKerfError().find("upper surface"), std::string::npos) << block.GetKerfError();
  // Only the tip's upper surface is bad, yet upper and lower lists of both sides are emptied, so
  // no half-finished pair remains for the paths to use.
  for (int s = 0; s < 2; ++s) {
    EXPECT_TRUE(block.KerfUpperPoints[s].IsEmpty());
    EXPECT_TRUE(block.KerfLowerPoints[s].IsEmpty());
    EXPECT_EQ(block.KerfUpperPath[s].GetSize(), 0);
  }
}

// ---- kerf on real airfoils -----------------------------------------------------------

TEST(BlockKerf, CompensatedOutlineLiesHalfAKerfOutsideTheDesignedOne) {
  WingTestEnv env;
  // Chord and kerf are given for each side, and two cases use different kerfs, so a swapped side
  // shows up: 1.6 and 2.4 mm must put the wire 0.8 mm out on side 0 and 1.2 mm out on side 1.
  struct Case {
    const char* file;
    double chord0, chord1, kerf0, kerf1;
  } cases[] = {
      {"RG-15.dat", 220.0, 160.0, 1.6, 2.4},
      {"HN-354.dat", 250.0, 250.0, 2.0, 2.0},
      {"clarky_norm.dat", 180.0, 120.0, 3.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::array<CPointArray, 2> upper, lower;
    ASSERT_TRUE(RealSurfaces(c.file, c.chord0, upper[0], lower[0])) << "testdata airfoil missing";
    ASSERT_TRUE(RealSurfaces(c.file, c.chord1, upper[1], lower[1]));
    CBlocco block;
    block.KerfMM = {c.kerf0, c.kerf1};
    std::array<KerfSurfaceSource, 2> sides;
    for (int s = 0; s < 2; ++s) {
      sides[s].upper = &upper[s];
      sides[s].lower = &lower[s];
    }
    ASSERT_TRUE(block.ApplyKerfToSurfaces(sides, KerfOptions::Current())) << block.GetKerfError();
    for (int s = 0; s < 2; ++s) {
      const std::vector<CPoint2D> loop = ClosedOutline(upper[s], lower[s]);
      const double half = block.KerfMM[s] / 2.0;
      for (const CPointArray* kerfed : {&block.KerfUpperPoints[s], &block.KerfLowerPoints[s]}) {
        ASSERT_GE(kerfed->GetSize(), kSurfacePoints + 2) << "both ends joined, more points round the nose";
        // The join points at the nose and the tail stand between the two
        // surfaces; every other wire position lies half a kerf out, and the
        // straight run to the next one, round the nose too, never comes
        // closer than that less a micron.
        for (int i = 1; i + 2 < kerfed->GetSize(); ++i) {
          const CPoint2D a = (*kerfed)[i], b = (*kerfed)[i + 1];
          EXPECT_NEAR(DistanceToLoop(a, loop), half, 0.01 * half + 0.01) << "side " << s << " point " << i;
          for (double f : {0.25, 0.5, 0.75}) {
            const CPoint2D p(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y));
            EXPECT_FALSE(InsideLoop(p, loop)) << "side " << s << " point " << i;
            const double d = DistanceToLoop(p, loop);
            EXPECT_TRUE(d > half - 1e-3 && d < half + 0.01) << "side " << s << " point " << i << " distance " << d;
          }
        }
      }
    }
  }
}

TEST(BlockKerf, SkinAndShellModeSetTheOffset) {
  WingTestEnv env;
  CPointArray upper, lower;
  ASSERT_TRUE(RealSurfaces("clarky_norm.dat", 200.0, upper, lower)) << "testdata airfoil missing";
  // Half of the 2 mm kerf moves the surface out by 1 mm, and a skin takes off its own thickness:
  // 1.5 mm of skin gives 1 - 1.5 = -0.5, and 1.0 mm leaves the surface where it was. With shell
  // mode on, the 1.5 mm skin gives -1.0 instead.
  struct Case {
    double skin;
    int shell;
    double expected;  // signed height of the kerfed upper surface over the designed one
  } cases[] = {{0.0, 0, 1.0}, {1.5, 0, -0.5}, {1.5, 1, -1.0}, {1.0, 0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skin " << c.skin << " shell " << c.shell);
    CBlocco block;
    block.KerfMM = {2.0, 2.0};
    block.Strategy.ApplyShellMode = c.shell;
    std::array<KerfSurfaceSource, 2> sides;
    for (auto& s : sides) {
      s.upper = &upper;
      s.lower = &lower;
      s.skinMM = c.skin;
    }
    ASSERT_TRUE(block.ApplyKerfToSurfaces(sides, KerfOptions::Current())) << block.GetKerfError();
    // Mid-chord the surface is nearly flat: the offset is the height change.
    const int mid = kSurfacePoints / 2;
    // Round the nose the kerfed lists gain points: the kerfed point is the one at that x.
    const auto atX = [](const CPointArray& list, double x) {
      int best = 0;
      for (int i = 1; i < list.GetSize(); ++i)
        if (std::abs(list[i].x - x) < std::abs(list[best].x - x)) best = i;
      return list[best].y;
    };
    // The subtraction is turned round for the lower surface, so a positive value means outward on
    // both. Upper is read on side 0 and lower on side 1, which covers both sides with two checks.
    EXPECT_NEAR(atX(block.KerfUpperPoints[0], upper[mid].x) - upper[mid].y, c.expected, 0.05);
    EXPECT_NEAR(lower[mid].y - atX(block.KerfLowerPoints[1], lower[mid].x), c.expected, 0.05);
  }
}

// The surface curves after the kerf are offset only when asked for: then
// they lie half a kerf out (upper up, lower down), a copied block gives the
// same, and a cleared block none.
TEST(BlockKerf, KerfedSurfaceCurvesAreOffsetWhenAskedFor) {
  WingTestEnv env;
  CPointArray upper, lower;
  ASSERT_TRUE(RealSurfaces("clarky_norm.dat", 200.0, upper, lower)) << "testdata airfoil missing";
  CQvxCurve curves[2];
  for (int k = 0; k < 2; ++k) {
    const CPointArray& points = k == 0 ? upper : lower;
    curves[k].StartPolyline(points[0]);
    for (int i = 1; i < points.GetSize(); ++i) ASSERT_TRUE(curves[k].AddVertex(points[i]));
  }
  CBlocco block;
  block.KerfMM = {2.0, 1.0};
  std::array<KerfSurfaceSource, 2> sides;
  for (auto& side : sides) {
    side.upper = &upper;
    side.lower = &lower;
    // Supplying these curves is the request for offset curves; the other tests leave them out and
    // work on the point lists alone. Both sides share the same surfaces, so only the different
    // kerfs can tell their results apart.
    side.upperCurve = &curves[0];
    side.lowerCurve = &curves[1];
  }
  ASSERT_TRUE(block.ApplyKerfToSurfaces(sides, KerfOptions::Current())) << block.GetKerfError();
  // Copied after the kerf and before the lists are cleared, so the offset curves themselves have
  // to be carried over.
  CBlocco copy;
  copy.CopyFrom(block);
  const int mid = kSurfacePoints / 2;
  for (int s = 0; s < 2; ++s) {
    for (const bool up : {true, false}) {
      SCOPED_TRACE(testing::Message() << "side " << s << (up ? " upper" : " lower"));
      const CQvxCurve& kerfed = block.KerfCurve(s, up);
      ASSERT_NE(kerfed.GetCurve(), nullptr);
      const CPoint2D& designed = (up ? upper : lower)[mid];
      CPoint2D at;
      ASSERT_TRUE(CElementGeometry::PointAtX(kerfed, designed.x, at));
      // The kerfs of 2 and 1 mm give a shift of 1.0 mm on side 0 and 0.5 mm on side 1, up for the
      // upper curve and down for the lower.
      EXPECT_NEAR(at.y - designed.y, (up ? 0.5 : -0.5) * block.KerfMM[s], 0.02);
      CPointArray mine, copied;
      ASSERT_TRUE(kerfed.GetVertexPoints(mine));
      ASSERT_TRUE(copy.KerfCurve(s, up).GetVertexPoints(copied));
      ASSERT_EQ(copied.GetSize(), mine.GetSize());
      for (int i = 0; i < mine.GetSize(); ++i) EXPECT_TRUE(copied[i].x == mine[i].x && copied[i].y == mine[i].y);
    }
  }
  block.ClearKerfLists();
  EXPECT_EQ(block.KerfCurve(0, true).GetCurve(), nullptr);
  EXPECT_EQ(block.KerfCurve(1, false).GetCurve(), nullptr);
}

// Distance from p to the line through a and b.
double LineDistance(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b) {
  // Twice the area of the triangle divided by its base. Unlike DistanceToSegment it measures to
  // the endless line, which is needed for a join beyond the tip. The two points a and b must
  // differ, or the division is by zero.
  return std::abs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
}

TEST(BlockKerf, AnUnlengthenedTrailingEdgeIsJoinedWhereTheKerfJustTouchesTheTip) {
  WingTestEnv env;
  struct Case {
    const char* name;
    double camber;
    int lengthen;
  };
  for (const Case c : {Case{"NACA 0012", 0.0, 0}, Case{"NACA 2412", 0.02, 0}, Case{"NACA 2412 lengthened", 0.02, 1}}) {
    SCOPED_TRACE(c.name);
    std::array<CPointArray, 2> upper{Naca(c.camber, 0.4, 0.12, 260, true), Naca(c.camber, 0.4, 0.12, 160, true)};
    std::array<CPointArray, 2> lower{Naca(c.camber, 0.4, 0.12, 260, false), Naca(c.camber, 0.4, 0.12, 160, false)};
    CBlocco block;
    block.KerfMM = {0.8, 1.0};
    block.Strategy.ApplicaAllungaTE = c.lengthen;
    // Set in all cases, but it counts only where ApplicaAllungaTE is 1, so the first two cases
    // also show that the length alone lengthens nothing.
    block.Strategy.AllungaTEMM = {4.0, 4.0};
    std::array<KerfSurfaceSource, 2> sides;
    for (int s = 0; s < 2; ++s) {
      sides[s].upper = &upper[s];
      sides[s].lower = &lower[s];
    }
    ASSERT_TRUE(block.ApplyKerfToSurfaces(sides, KerfOptions::Current())) << block.GetKerfError();
    for (int s = 0; s < 2; ++s) {
      SCOPED_TRACE(s);
      const double half = block.KerfMM[s] / 2.0;
      const CPointArray &ku = block.KerfUpperPoints[s], &kl = block.KerfLowerPoints[s];
      // The last point of the upper list is the shared join. The lower list must end on exactly
      // the same point, or the wire would make a jump at the tail.
      const CPoint2D join = *ku.GetLast();
      EXPECT_EQ(join.x, kl.GetLast()->x);
      EXPECT_EQ(join.y, kl.GetLast()->y);
      const int n = ku.GetSize();
      if (c.lengthen) {
        EXPECT_NEAR(join.x, (ku[n - 2].x + kl[n - 2].x) / 2, 1e-12) << "the lengthened edge keeps the mid-point join";
        continue;
      }
      const CPoint2D &tip = *upper[s].GetLast(), &u = upper[s][kSurfacePoints - 2], &l = lower[s][kSurfacePoints - 2];
      // The tip lies on both carried-on surface lines, so a join half a kerf from those lines
      // cannot be nearer to the tip than that. The small allowance is for rounding.
      EXPECT_GE(std::hypot(join.x - tip.x, join.y - tip.y), half - 1e-9) << "the kerf does not cut the tip away";
      EXPECT_NEAR(LineDistance(join, u, tip), half, 1e-6) << "on the upper surface carried on";
      EXPECT_NEAR(LineDistance(join, l, *lower[s].GetLast()), half, 1e-6) << "on the lower surface carried on";
      // Along the wire from the last kerfed surface points to the join the
      // tip stays half a kerf away.
      for (const CPoint2D* end : {&ku[n - 2], &kl[n - 2]})
        for (int k = 0; k <= 20; ++k) {
          const double t = k / 20.0;
          const CPoint2D p(end->x + t * (join.x - end->x), end->y + t * (join.y - end->y));
          EXPECT_GE(std::hypot(p.x - tip.x, p.y - tip.y), half - 1e-6) << k;
        }
    }
  }
}

// The kerf offsets its surfaces segment by segment where that gives what the
// general offset gives, and leaves the rest to it: over real surfaces (with a
// lengthened trailing edge too) and drawn ones with convex and concave turns,
// nearly straight joints on both sides of the kernel's tangent angle, very
// short segments, reversals and a bend tighter than the offset, both ways give
// the same kerfed points to a nanometre, or fail alike.
TEST(BlockKerf, StraightSegmentOffsetGivesWhatTheGeneralOffsetGives) {
  WingTestEnv env;
  struct Case {
    std::string name;
    CPointArray root, tip;
    bool lean;  // the segment-by-segment offset must take it at some distances
  };
  std::vector<Case> cases;
  for (const char* file : {"RG-15.dat", "HN-354.dat", "clarky_norm.dat"}) {
    CPointArray upper[2], lower[2];
    ASSERT_TRUE(RealSurfaces(file, 220.0, upper[0], lower[0])) << "testdata airfoil missing";
    ASSERT_TRUE(RealSurfaces(file, 150.0, upper[1], lower[1]));
    cases.push_back({std::string(file) + " upper", upper[0], upper[1], true});
    cases.push_back({std::string(file) + " lower", lower[0], lower[1], true});
    // The trailing edge lengthened along the surface: points in line with the last segment.
    CPointArray longer[2];
    // No source curves are passed, so these are only the output places that the call requires; the
    // points in longer are what the case uses.
    CQvxCurve none[2];
    for (int s = 0; s < 2; ++s)
      ASSERT_TRUE(CBlocco::LengthenTrailingEdge(upper[s], nullptr, longer[s], none[s], nullptr,
                                                TrailingEdgeExtension::AlongSurface, 6.0, 4, true));
    cases.push_back({std::string(file) + " lengthened", longer[0], longer[1], true});
  }
  cases.push_back({"NACA 2412", Naca(0.02, 0.4, 0.12, 200.0, true), Naca(0.02, 0.4, 0.12, 140.0, true), true});
  // Drawn polylines: (length, turn in radians) steps from the origin along +x.
  const auto walk = [](std::initializer_list<std::pair<double, double>> steps) {
    // Each turn is added to the heading before the step is taken, so turns accumulate: {4, 0.4}
    // followed by {4, -0.8} runs at 0.4 and then at -0.4 radians. A list of n steps gives n + 1
    // points, the origin included.
    CPointArray out;
    double x = 0.0, y = 0.0, a = 0.0;
    out.AddPoint(x, y);
    for (const auto& [length, turn] : steps) {
      a += turn;
      x += length * std::cos(a);
      y += length * std::sin(a);
      out.AddPoint(x, y);
    }
    return out;
  };
  const auto add = [&](const char* name, const CPointArray& p, bool lean) { cases.push_back({name, p, p, lean}); };
  add("zigzag", walk({{5, 0}, {4, 0.4}, {4, -0.8}, {3, 0.9}, {6, -0.5}, {5, 1.2}, {5, -1.0}}), true);
  add("sharp turns", walk({{8, 0}, {8, 2.4}, {8, -2.4}, {8, 0}}), false);
  add("nearly straight", walk({{3, 0}, {3, 1e-6}, {3, -1e-5}, {3, 1e-4}, {3, -1e-4}, {3, 1.7e-4}, {3, -1.8e-4},
                               {3, 3e-4}, {3, -3e-4}, {3, 1e-3}, {0.2, -2e-4}, {3, 2e-4}}),
      false);
  add("short segments", walk({{4, 0}, {0.005, 0.3}, {4, -0.3}, {0.02, 0.2}, {4, -0.4}, {0.0004, 0.1}, {4, 0.1}}),
      false);
  // Goes out 10 mm, steps 0.3 mm aside and comes back. Between the two runs only the 0.05 mm
  // offset fits; the others need more than half of the 0.3 mm gap.
  add("reversal", walk({{10, 0}, {0.3, std::numbers::pi / 2}, {10, std::numbers::pi / 2}}), false);
  add("hairpin", walk({{10, 0}, {10, std::numbers::pi - 1e-3}}), false);
  add("bend tighter than the offset", walk({{5, 0}, {0.3, 1.2}, {0.3, 1.2}, {5, 0.6}}), false);
  add("closed", Rectangle(0.0, 0.0, 30.0, 12.0), false);

  const KerfOptions options = KerfOptions::Current();
  for (const Case& c : cases) {
    int taken = 0;
    // Both signs are tried so that a turn is convex for one distance and concave for the other.
    // The pair calls below give the tip 0.8 of the root's distance, so the two sides do not share
    // one offset.
    for (double d : {0.4, -0.4, 0.9, -1.25, 0.05}) {
      SCOPED_TRACE(c.name + " at " + std::to_string(d));
      for (const CPointArray* p : {&c.root, &c.tip}) {
        std::vector<CPoint2D> lean, general;
        // The segment-by-segment offset may decline a shape, and that is no failure. Where it
        // accepts, the general offset must succeed as well and give the same number of vertices.
        // taken counts the acceptances, at most 5 distances times 2 sides.
        if (!kerf::StraightOffsetVertices(*p, d, lean)) continue;
        ++taken;
        ASSERT_TRUE(kerf::GeneralOffsetVertices(*p, d, general));
        EXPECT_EQ(lean.size(), general.size());
      }
      CPointArray lean[2], general[2];
      std::string leanError, generalError;
      const bool leanOk =
          CBlocco::OffsetSurfacePair(c.root, c.tip, lean[0], lean[1], d, 0.8 * d, options, &leanError);
      bool generalOk = false;
      {
        // While this object lives the segment-by-segment offset is switched off, which the false
        // result below confirms. The braces end its life before the comparison and the next
        // distance; otherwise later rounds would compare the general offset with itself.
        kerf::ScopedGeneralOffset only;
        std::vector<CPoint2D> none;
        EXPECT_FALSE(kerf::StraightOffsetVertices(c.root, d, none));
        generalOk = CBlocco::OffsetSurfacePair(c.root, c.tip, general[0], general[1], d, 0.8 * d, options,
                                               &generalError);
      }
      // A shared failure counts as agreement, but then the messages must match too, and the lists
      // left behind are still compared.
      ASSERT_EQ(leanOk, generalOk) << leanError << " / " << generalError;
      EXPECT_EQ(leanError, generalError);
      for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(lean[s].GetSize(), general[s].GetSize()) << "side " << s;
        for (int i = 0; i < lean[s].GetSize(); ++i)
          EXPECT_LE(std::hypot(lean[s][i].x - general[s][i].x, lean[s][i].y - general[s][i].y), 1e-9)
              << "side " << s << " point " << i;
      }
    }
    // Real surfaces are the common case the segment-by-segment offset is for.
    if (c.lean) EXPECT_GT(taken, 0) << c.name;
  }
}

TEST(BlockKerf, TrailingEdgeLengtheningAndXCutKeepTheListsInStep) {
  WingTestEnv env;
  std::array<CPointArray, 2> upper{Naca(0, 0.4, 0.12, 200, true), Naca(0, 0.4, 0.12, 150, true)};
  std::array<CPointArray, 2> lower{Naca(0, 0.4, 0.12, 200, false), Naca(0, 0.4, 0.12, 150, false)};
  CBlocco block;
  block.Strategy.ApplicaAllungaTE = 1;
  block.Strategy.AllungaTEMM = {10.0, 6.0};
  block.Strategy.TipoAllungaTEUpper = {1, 0};
  block.Strategy.ApplicaXCu = 1;
  block.Strategy.TipoXCut = 1;
  std::array<KerfSurfaceSource, 2> sides;
  for (int s = 0; s < 2; ++s) {
    sides[s].upper = &upper[s];
    sides[s].lower = &lower[s];
  }
  KerfOptions options = KerfOptions::Current();
  // The 10 mm side needs the steps, and the 6 mm side gets just as many points, more closely
  // spaced. If each side were divided by its own length the lists would no longer pair by index.
  options.maxStepMM = 2.0;
  options.pointsPerCut = 40;
  ASSERT_TRUE(block.ApplyKerfToSurfaces(sides, options)) << block.GetKerfError();
  // 10 mm in 2 mm steps: six more points on every surface, the same on both sides.
  EXPECT_EQ(block.UpperPoints[0].GetSize(), kSurfacePoints + 6);
  EXPECT_EQ(block.LowerPoints[1].GetSize(), kSurfacePoints + 6);
  EXPECT_NEAR(block.UpperPoints[0].GetLast()->x, 210.0, 1e-9) << "type 1 runs along the chord";
  EXPECT_NEAR(block.UpperPoints[0].GetLast()->y, upper[0].GetLast()->y, 1e-9);
  // The X cut: two corner points and a quarter ellipse of 40 / 4 + 1 points.
  EXPECT_EQ(block.XCutPointCount, 2 + 11);
  for (const auto* pair : {&block.KerfUpperPoints, &block.KerfLowerPoints}) {
    EXPECT_EQ((*pair)[0].GetSize(), (*pair)[1].GetSize());
    // The least length is 41 surface points, 6 for the lengthening, 2 joins and the 13 points of
    // the X cut, 62 in all; points added round the nose may make it longer.
    EXPECT_GE((*pair)[0].GetSize(), kSurfacePoints + 6 + 2 + block.XCutPointCount);
    for (int i = 0; i < (*pair)[0].GetSize(); ++i) EXPECT_TRUE((*pair)[0][i].classWord & 1) << i;
  }
  // The points of the X cut stand at the front of the list, so index XCutPointCount is the first
  // one after them. The wire starts 10 mm ahead of that point in x.
  EXPECT_NEAR(block.KerfUpperPoints[0][0].x, block.KerfUpperPoints[0][block.XCutPointCount].x - 10.0, 1e-9);
}

// ---- cuts -------------------------------------------------------------------------------

TEST(BlockCuts, DensifyGivesBothSidesTheSamePoints) {
  // Both sides are divided into one number of parts. In the first case 5 mm at a 2 mm step gives
  // floor(2.5) + 1 = 3 parts, so the 3 mm segment opposite is cut into three as well, 1 mm each.
  // Lists of different lengths and single points are refused.
  struct Case {
    std::vector<CPoint2D> side0, side1;
    int maxCount;
    bool ok;
    int count;
  } cases[] = {
      {{{0, 0}, {5, 0}}, {{0, 0}, {3, 0}}, 60, true, 4},          // m = floor(5 / 2) + 1
      {{{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {1.5, 0}}, 60, true, 3},  // short segments as they are
      {{{0, 0}, {5, 0}}, {{0, 0}, {3, 0}}, 1, true, 2},           // longer than half the setting: untouched
      {{{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 60, false, -1},
      {{{0, 0}}, {{0, 0}}, 60, false, -1},
  };
  for (const Case& c : cases) {
    CPointArray a, b;
    for (const auto& p : c.side0) a.Add(p);
    for (const auto& p : c.side1) b.Add(p);
    SCOPED_TRACE(testing::Message() << c.side0.size() << "/" << c.side1.size() << " max " << c.maxCount);
    ASSERT_EQ(DensifyMatched(a, b, 2.0, c.maxCount), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(a.GetSize(), c.count);
    EXPECT_EQ(b.GetSize(), c.count);
    EXPECT_EQ(a.GetLast()->x, c.side0.back().x) << "the last point lands on the end";
    EXPECT_EQ(b.GetLast()->x, c.side1.back().x);
  }
}

TEST(BlockCuts, KerfLimitsAndModeResolution) {
  WingTestEnv env;
  const double tol = KerfOptions::Current().tolerance;
  CTaglio cut;
  cut.KerfMM = {2.0, 1.0};
  // The limit takes effect on side 0 alone, where 1.5 is below the 2.0 mm kerf. There the
  // effective kerf also stays five tolerances under the limit, while side 1, with a limit far out
  // of reach, keeps its 1.0 exactly.
  cut.MaxKerfMM = {1.5, 1e30};
  EXPECT_NEAR(cut.EffectiveKerf(0), 1.5 - 5 * tol, 1e-12);
  EXPECT_EQ(cut.EffectiveKerf(1), 1.0);
  EXPECT_EQ(cut.LimitedKerf(0), 1.5);
  EXPECT_EQ(cut.LimitedKerf(1), 1.0);

  struct Case {
    CutKind kind;
    // In these cases mode 1 is resolved by the kind of cut, 256 for the trailing edge and 32 for
    // the slot, though the slot gets 128 once the block's ModoTaglio is 1. A mode whose bit is
    // also set in filterOff comes out as 128.
    int32_t mode, filterOff, splitting, resolved;
  } cases[] = {
      {CutKind::TrailingEdge, 1, 0, 0, 256}, {CutKind::LeadingEdge, 4, 4, 0, 128},
      {CutKind::Slot, 1, 0, 0, 32},          {CutKind::Slot, 1, 0, 1, 128},
      {CutKind::LighteningHole, 64, 0, 0, 64}, {CutKind::LighteningHole, 64, 64, 3, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " mode " << c.mode);
    CBlocco block;
    block.Strategy.ModoTaglio = c.splitting;
    CTaglio t;
    t.Kind = c.kind;
    t.Modo.Modo = c.mode;
    t.Modo.FilterOff = c.filterOff;
    t.ResetForPaths(block);
    EXPECT_EQ(t.Modo.resolvedMode, c.resolved);
  }
  CTaglio hole;
  hole.Kind = CutKind::LighteningHole;
  hole.ElementIndex = 0;
  EXPECT_EQ(hole.GetLabel(), "Internal cut") << "no project to name it from";
  WingTestEnv inner;
  CProgetto project(inner.Archive(), "", 1);
  // The label needs the project to look the element up. A hole is numbered from its index plus
  // one; a spar that the project does not have falls back to the general text, as this empty
  // project shows further down.
  hole.project = &project;
  EXPECT_EQ(hole.GetLabel(), "Lightening hole #1");
  hole.Kind = CutKind::Spar;
  EXPECT_EQ(hole.GetLabel(), "Internal cut") << "the spar is gone";
}

TEST(BlockCuts, SelectionByModeOrdersAlongX) {
  WingTestEnv env;
  CBlocco block;
  // Three compensated outlines; the third is unresolved and never selected.
  struct Cut {
    double left, width, highX;
    // The value -1 has every bit set, so a bare test against the mask would match the third cut;
    // unresolved cuts have to be left out explicitly. The other two rank alike by each x measure:
    // left 20 below 60, right 60 below 70, highest point 25 below 68. So all keys give one order.
    int32_t mode;
  } cuts[] = {{60, 10, 68, 32}, {20, 40, 25, 64}, {0, 5, 1, -1}};
  for (const Cut& c : cuts) {
    CTaglio* t = block.Tagli.AddNew();
    t->Kind = CutKind::Slot;
    CPointArray outline = Rectangle(c.left, 0, c.width, 4);
    ASSERT_TRUE(t->SetOutline(&outline, &outline));
    t->KerfOutline[0].CopyFrom(t->Outline[0]);
    // The kerfed outline is filled in by hand, so the selection is tested without running the
    // kerf. The extra point at y = 9 stands above the rectangle's top at 4 and becomes the highest
    // point, at index 1.
    t->KerfPoints[0] = outline;
    t->KerfPoints[0].InsertPoint(1, c.highX, 9);
    t->Modo.resolvedMode = c.mode;
  }
  struct Case {
    int32_t mask;
    int key;
    bool descending;
    std::vector<int> expected;
  } cases[] = {
      {32 | 64, 0, false, {1, 0}}, {32 | 64, 2, true, {0, 1}}, {32 | 64, 1, false, {1, 0}},
      {32 | 64, 3, true, {0, 1}},  {64, 4, false, {1}},         {512, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " key " << c.key);
    EXPECT_EQ(block.Tagli.SelectByMode(c.mask, c.key, c.descending), c.expected);
  }
  EXPECT_EQ(CTaglio::FindHighest(block.Tagli.GetAt(1)->KerfPoints[0]), 1);
  EXPECT_EQ(CTaglio::FindLowest(CPointArray()), -1);
  // Looks in the designed outline, which lacks the extra point. From (61, 3) the corner (60, 4) is
  // 1.41 away and (60, 0) is 3.16, so the answer is index 2, the upper right corner.
  EXPECT_EQ(CTaglio::FindNearest(block.Tagli.GetAt(1)->OutlinePoints[0], CPoint2D(61, 3)), 2);

  // The automatic shaping cut follows the horizontal shell cut.
  struct Shaping {
    // Type 0 is the automatic one: it becomes 2, or 1 when CutShellHor is set. Any other type here
    // is kept whatever the shell setting. The result is brought up to date by ResetForPaths, so it
    // has to be called after a change.
    int32_t type, shell, effective;
  } shaping[] = {{0, 0, 2}, {0, 1, 1}, {3, 1, 3}, {4, 0, 4}};
  for (const Shaping& c : shaping) {
    block.Strategy.LE_TE_ShapingType = c.type;
    block.Strategy.CutShellHor = c.shell;
    block.ResetForPaths();
    EXPECT_EQ(block.Strategy.effectiveShapingType, c.effective) << c.type << "/" << c.shell;
  }
  EXPECT_EQ(block.Tagli.GetAt(2)->Modo.resolvedMode, 32) << "cut modes are resolved with the block";
}

// Kerf values saved per cut find their cut again when the element code has
// re-created the cuts in another order.
TEST(BlockCuts, StoredKerfIsMatchedToItsCutByIdentity) {
  WingTestEnv env;
  const auto add = [](CTagli& list, CutKind kind, int index, double kerf) {
    CTaglio* c = list.AddNew();
    c->Kind = kind;
    c->ElementIndex = index;
    // Holes carry no element id, so for them kind and index have to be enough. The other kinds get
    // ids from 10 up, which lets a different spar be told from the stored one.
    c->ElementId = kind == CutKind::LighteningHole ? -1 : 10 + index;
    c->KerfMM = {kerf, kerf + 0.5};
    c->kdyKerf = {kerf / 10, 0.0};
    return c;
  };
  CTagli saved;
  add(saved, CutKind::Spar, 0, 1.1);
  add(saved, CutKind::Slot, 0, 1.2)->Modo.Modo = 64;
  add(saved, CutKind::LighteningHole, 1, 1.3);
  CSettingsFile file(env.dir.File("cuts.ini"));
  saved.Save(file, "B");

  CTagli loaded;
  // Each cut starts at 3.0, a value that none of the saved cuts has, so 3.0 after the load means
  // no match was found: no leading edge was saved, and the spar here has id 11 where the stored
  // one has 10. The hole's 1.8 is the saved 1.3 + 0.5.
  add(loaded, CutKind::LeadingEdge, 0, 3.0);
  add(loaded, CutKind::LighteningHole, 1, 3.0);
  add(loaded, CutKind::Slot, 0, 3.0);
  add(loaded, CutKind::Spar, 1, 3.0);  // another spar than the stored one
  CSettingsFile back(env.dir.File("cuts.ini"));
  loaded.Load(back, "B");
  EXPECT_EQ(loaded.GetAt(0)->KerfMM[0], 3.0);
  EXPECT_EQ(loaded.GetAt(1)->KerfMM[1], 1.8);
  EXPECT_EQ(loaded.GetAt(1)->kdyKerf[0], 0.13);
  EXPECT_EQ(loaded.GetAt(2)->KerfMM[0], 1.2);
  EXPECT_EQ(loaded.GetAt(2)->Modo.Modo, 64);
  EXPECT_EQ(loaded.GetAt(3)->KerfMM[0], 3.0);

  // A list written without the identity keys still loads by position, and
  // stored cuts beyond the block's are ignored.
  CSettingsFile old(env.dir.File("old.ini"));
  // Writes only the count and one kerf per position, without kind, index or id. The three spars
  // then take 0.5, 1.5 and 2.5 in list order, and the last two records do not add cuts.
  old.WriteInt("BTagli", "Num", 5);
  for (int i = 0; i < 5; ++i) old.WriteDouble("BTagli" + std::string("Taglio_#") + std::to_string(i), "KerfMM0", i + 0.5);
  CTagli three;
  for (int i = 0; i < 3; ++i) add(three, CutKind::Spar, i, 9.0);
  three.Load(old, "B");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(three.GetAt(i)->KerfMM[0], i + 0.5);
  EXPECT_EQ(three.GetSize(), 3);
}

// ---- block records and the blocks to cut --------------------------------------------------

TEST(FoamBlocks, LabelsLengthsAndStations) {
  WingTestEnv env;
  CBlocco b;
  // Both indices count from zero: panel 1 shows as B, split 0 as 1, and the list position passed
  // in is shown one higher, so 2 becomes #3.
  b.PanelIndex = 1;
  b.SplitIndex = 0;
  b.LEFT = 1;
  b.TOP_DOWN = 1;
  EXPECT_EQ(b.FormatLabel(2), "#3: B-1");
  EXPECT_EQ(b.GetDisplayName(2), "#3: B-1 - Left [TD]");
  b.LEFT = b.TOP_DOWN = 0;
  EXPECT_EQ(b.GetDisplayName(0), "#1: B-1 - Right");
  for (int side : {-1, 0, 1, 2}) EXPECT_EQ(b.GetSection(side), nullptr) << "no project";
  EXPECT_EQ(b.GetLength(), 0.0);

  struct Case {
    // The limit of 1 mm is itself excluded: blocks of 300 and 300.9 mm count as equal, while 300
    // and 301 do not. A single block is equal to itself.
    std::vector<double> stationsMM;
    bool equal;
  } cases[] = {{{0, 300}, true}, {{0, 300, 600.9}, true}, {{0, 300, 601}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stationsMM.back());
    CProgetto project(env.Archive(), "", 1);
    CPannello* panel = project.Pannelli.AddNew();
    panel->LunghezzaMM = c.stationsMM.back();
    for (double mm : c.stationsMM) panel->Centine.AddCentina()->SetPosition(mm);
    project.Pannelli.UpdatePanelPositions(0);
    CBlocchi list;
    for (int j = 0; j + 1 < static_cast<int>(c.stationsMM.size()); ++j) {
      CBlocco* x = list.AddNew();
      x->project = &project;
      x->PanelIndex = 0;
      x->SplitIndex = j;
      EXPECT_NEAR(x->GetLength(), c.stationsMM[j + 1] - c.stationsMM[j], 1e-9);
      EXPECT_EQ(x->GetSection(2), nullptr);
      EXPECT_EQ(x->GetSection(-1), nullptr);
    }
    EXPECT_EQ(list.HaveEqualLengths(1.0), c.equal);
    CBlocco* beyond = list.AddNew();
    beyond->project = &project;
    beyond->PanelIndex = 0;
    // The root of this block is the last station, which exists, but there is no station after it.
    // GetSection must therefore answer for each side on its own.
    beyond->SplitIndex = static_cast<int>(c.stationsMM.size()) - 1;
    EXPECT_NE(beyond->GetSection(0), nullptr);
    EXPECT_EQ(beyond->GetSection(1), nullptr) << "split index + 1 beyond the stations";
  }
}

TEST(FoamBlocks, BlocksToCutRoundTripFieldForField) {
  WingTestEnv env;
  CBlocchi wing;
  for (int i = 0; i < 5; ++i) {
    CBlocco* b = wing.AddNew();
    b->PanelIndex = i / 2;
    b->SplitIndex = i % 2;
    // The path point's x is the block's own number, so after the load it shows which wing block
    // the geometry was taken from.
    b->UpperSectionPath[0].AddPoint(i, 0, 0, 0, 0);
    CTaglio* spar = b->Tagli.AddNew();
    spar->Kind = CutKind::Spar;
    spar->ElementId = 7;
    spar->Name = "Spar #1 'main'";
  }
  CBlocchi toCut;
  int n = 0;
  // Out of order and with gaps, so a block's place in this list differs from its index in the wing
  // and a mix-up of the two would show. The values below all shift with n, so records swapped
  // between blocks would show too.
  for (int original : {3, 0, 4}) {
    CBlocco* b = toCut.AddNew();
    b->CopyFrom(*wing.GetAt(original));
    b->IndiceOriginale = original;
    b->LEFT = n % 2;
    b->TOP_DOWN = 1 - n % 2;
    b->KerfMM = {1.25 + n, 1.75 + n};
    b->Speed1MM_Sec = 2.5 + n;
    b->Speed2MM_Sec = 3.5 + n;
    b->SpeedFastMM_Sec = 9.5 + n;
    b->Strategy.ModoTaglio = 2 + n;
    b->Strategy.UpperSpaceMM = 12.5 + n;
    b->Tagli.GetAt(0)->KerfMM = {0.5 + n, 0.75 + n};
    b->Tagli.GetAt(0)->Modo.Modo = 16;
    ++n;
  }
  const std::string path = env.dir.File("FC.ini");
  {
    CSettingsFile file(path);
    toCut.Save(file);
  }
  CSettingsFile file(path);
  // These checks pin the section and key names in the file, not just the round trip; renaming one
  // on both the save and the load side would still lose the settings in files already written.
  // Record #1 has n = 1, so KerfMM1 is 1.75 + 1 = 2.75.
  EXPECT_EQ(file.GetInt("BlocchiToCut", "Num", -1), 3);
  EXPECT_EQ(file.GetDouble("BlocchiToCutBloccoToCut_#1", "KerfMM1", -1), 2.75);
  EXPECT_EQ(file.GetInt("BlocchiToCutBloccoToCut_#2_CuttingStrategy", "ModoTaglio", -1), 4);
  EXPECT_EQ(file.GetDouble("BlocchiToCutBloccoToCut_#0TagliTaglio_#0", "KerfMM1", -1), 0.75);

  CBlocchi back;
  back.AddNew();  // a load replaces what was there
  // The stored records hold indices and settings, while panel, paths and cut names come from the
  // wing block that IndiceOriginale points to. The wing must therefore be complete before this
  // call.
  back.Load(file, wing);
  ASSERT_EQ(back.GetSize(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const CBlocco& a = *toCut.GetAt(i);
    const CBlocco& b = *back.GetAt(i);
    EXPECT_EQ(b.IndiceOriginale, a.IndiceOriginale);
    EXPECT_EQ(b.PanelIndex, a.PanelIndex) << "geometry comes back from the wing's block";
    EXPECT_EQ(b.UpperSectionPath[0][0].x, a.UpperSectionPath[0][0].x);
    EXPECT_EQ(b.LEFT, a.LEFT);
    EXPECT_EQ(b.TOP_DOWN, a.TOP_DOWN);
    EXPECT_EQ(b.KerfMM, a.KerfMM);
    EXPECT_EQ(b.Speed1MM_Sec, a.Speed1MM_Sec);
    EXPECT_EQ(b.Speed2MM_Sec, a.Speed2MM_Sec);
    EXPECT_EQ(b.SpeedFastMM_Sec, a.SpeedFastMM_Sec);
    EXPECT_EQ(b.Strategy, a.Strategy);
    ASSERT_EQ(b.Tagli.GetSize(), 1);
    EXPECT_EQ(b.Tagli.GetAt(0)->KerfMM, a.Tagli.GetAt(0)->KerfMM);
    EXPECT_EQ(b.Tagli.GetAt(0)->Modo, a.Tagli.GetAt(0)->Modo);
    EXPECT_EQ(b.Tagli.GetAt(0)->Name, "Spar #1 'main'");
  }

  // A block copied from a wing block that no longer exists is dropped; the
  // following blocks keep their stored numbering.
  file.WriteInt("BlocchiToCutBloccoToCut_#1", "IndiceOriginale", 7);
  back.Load(file, wing);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back.GetAt(0)->IndiceOriginale, 3);
  EXPECT_EQ(back.GetAt(1)->IndiceOriginale, 4);
  EXPECT_EQ(back.GetAt(1)->KerfMM[0], 3.25);
}

TEST(FoamBlocks, NewBlocksTakeKerfAndSpeedsFromTheProgramFile) {
  WingTestEnv env;
  CSettingsFile program;
  program.WriteDouble("Blocco", "KerfMM1", 1.5);
  program.WriteDouble("Blocco", "SpeedFastMM_Sec", 8.0);
  // Created after the writes, because a block reads its defaults from the program file as it is
  // constructed. The two written keys win; the other three values are the built-in ones used when
  // a key is absent.
  CBlocco b;
  EXPECT_EQ(b.KerfMM[0], 2.0);
  EXPECT_EQ(b.KerfMM[1], 1.5);
  EXPECT_EQ(b.Speed1MM_Sec, 2.0);
  EXPECT_EQ(b.Speed2MM_Sec, 4.0);
  EXPECT_EQ(b.SpeedFastMM_Sec, 8.0);
}

TEST(FoamBlocks, HoleKerfFollowsTheSmallerSizeOfEachEnd) {
  WingTestEnv env;
  CShapes root, tip;
  root.AddNew()->SetRectangle({50, 0}, 10, 4, 0);
  tip.AddNew()->SetRectangle({50, 0}, 8, 6, 0);
  CBlocco b;
  ASSERT_TRUE(b.BuildHoleCuts(root, tip));
  ASSERT_EQ(b.Tagli.GetSize(), 1);
  const CTaglio& cut = *b.Tagli.GetAt(0);
  // Each end has its own limit: 0.9 * min(10, 4) = 3.6 at the root and 0.9 * min(8, 6) = 5.4 at
  // the tip. The smaller side is the height at both ends here, even though the tip hole is
  // narrower.
  EXPECT_NEAR(cut.MaxKerfMM[0], 3.6, 1e-9);
  EXPECT_NEAR(cut.MaxKerfMM[1], 5.4, 1e-9);
  EXPECT_EQ(cut.Kind, CutKind::LighteningHole);
  EXPECT_EQ(cut.ElementId, -1);
  EXPECT_EQ(cut.ElementIndex, 0);
  EXPECT_EQ(cut.Outline[1].GetKind(), drawing::kKindPolyline);
}

}  // namespace
