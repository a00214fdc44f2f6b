// A foam block's objects in the wing's 3D preview: surfaces, end faces, cuts.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curve.h"
#include "drawing/region_build.h"
#include "foam_blocks/block_preview_objects.h"
#include "foam_blocks/foam_block.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing/wing_panel.h"

namespace {

using namespace block_preview;

// With the shift of half the gap, the two end sections stand at x 15 and 415.
constexpr double kSpan = 400.0;
constexpr double kHalfWingGap = 30.0;  // shown shift: 15

// Section points from the leading edge to the trailing edge, scaled by chord.
CPointArray Surface(double chord, double sign) {
  // A sign of -1 gives the lower side. For chord 200 the third point is (60, 12) above and (60,
  // -12) below; the first and last points have height 0, so both sides meet at the edges.
  CPointArray a;
  for (const auto& [u, v] : {std::pair{0.0, 0.0}, {0.1, 0.05}, {0.3, 0.06}, {0.7, 0.03}, {1.0, 0.0}})
    a.AddPoint(u * chord, sign * v * chord);
  return a;
}

// A square in the plane of constant x, running counterclockwise when seen from +x. Closing it
// repeats the first corner, so a closed loop has five points and an open one four, a difference
// the band tests depend on.
CPathPointArray Loop(double x, double y0, double z0, double size, bool closed) {
  CPathPointArray a;
  for (const auto& [dy, dz] : {std::pair{0.0, 0.0}, {size, 0.0}, {size, size}, {0.0, size}}) a.AddPoint(x, y0 + dy, z0 + dz, 0, 3);
  if (closed) a.AddPoint(x, y0, z0, 0, 3);
  return a;
}

// Gives the first mesh of that name, still owned by the part, or null; callers must check before
// using it.
const Mesh3D* FindMesh(const Part3D& part, const std::string& name) {
  for (const auto& m : part.meshes.items)
    if (m->name == name) return m.get();
  return nullptr;
}

// Fills a block by hand with two sections, chord 200 at the root and 150 at the far end, so that
// expected coordinates can be worked out directly. The block keeps a plain pointer to the project.
// Members are destroyed in reverse order, so the block goes before the project and the project
// before the environment whose archive folder it was given.
class BlockPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project = std::make_unique<CProgetto>(env.Archive(), "", 1);
    project->DistanzaFraSemialiMM = kHalfWingGap;
    block.project = project.get();
    const double chords[2] = {200.0, 150.0}, spans[2] = {0.0, kSpan};
    for (int s = 0; s < 2; ++s) {
      CBlocco::SectionToPath(Surface(chords[s], 1.0), spans[s], 0.0, block.UpperWingPath[s]);
      CBlocco::SectionToPath(Surface(chords[s], -1.0), spans[s], 0.0, block.LowerWingPath[s]);
    }
  }
  WingTestEnv env;
  std::unique_ptr<CProgetto> project;
  CBlocco block;
  CDati3DView model{nullptr};
};

TEST_F(BlockPreviewTest, SurfacesPairBothSidesFaceOutwardsAndAreShownMirrored) {
  AddPreviewSurfaces(block, model, false, 0);
  ASSERT_EQ(model.parts.GetSize(), 1);
  const Part3D& part = model.parts[0];
  EXPECT_EQ(part.name, "Block N.1");
  // The facing sign lets one comparison serve both sides: upper normals must point to +z and lower
  // ones to -z.
  const struct {
    const char* name;
    const std::array<CPathPointArray, 2>& path;
    double facing;
  } cases[] = {{"Upper Surface", block.UpperWingPath, 1.0}, {"Lower Surface", block.LowerWingPath, -1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh3D* mesh = FindMesh(part, c.name);
    ASSERT_NE(mesh, nullptr);
    // Five points make four steps, each a quad of two triangles, so eight triangles are expected.
    const int n = c.path[0].GetSize();
    ASSERT_EQ(mesh->triangles.GetSize(), 2 * (n - 1));
    EXPECT_EQ(mesh->segmentStarts.GetSize(), 2 * (n - 1));
    for (int i = 0; i < mesh->triangles.GetSize(); ++i) {
      const Triangle3D& t = mesh->triangles[i];
      // Each triangle joins the two end sections, shifted by half the gap.
      EXPECT_NEAR(t.MinX(), kHalfWingGap / 2, 1e-12);
      EXPECT_NEAR(t.MaxX(), kSpan + kHalfWingGap / 2, 1e-12);
      // Showing y negated mirrors the surface, which by itself reverses the winding. This check
      // fails if the triangles are not ordered to make up for that.
      EXPECT_GT(c.facing * t.GetFaceNormal().z, 0.0) << "triangle " << i;
    }
    // Step i of side 1, shown with y negated.
    for (int i = 0; i + 1 < n; ++i) {
      // Segment starts come in pairs per step, and the odd entry belongs to the far section.
      const CPoint3D& p = mesh->segmentStarts[2 * i + 1];
      EXPECT_EQ(p.y, -c.path[1][i].y);
      EXPECT_EQ(p.z, c.path[1][i].z);
    }
  }
}

TEST_F(BlockPreviewTest, ColourAlternatesWithTheBlockIndex) {
  // Even indices are green and odd ones cyan. All three blocks go into the same model, and they
  // stay apart because the part name carries the index plus one.
  const struct {
    int index;
    const char* part;
    Colorref colour;
  } cases[] = {{0, "Block N.1", Rgb(0, 255, 0)}, {1, "Block N.2", Rgb(0, 255, 255)}, {2, "Block N.3", Rgb(0, 255, 0)}};
  for (const auto& c : cases) {
    AddPreviewSurfaces(block, model, false, c.index);
    // Passing false looks the part up without creating it, so a block that made no part shows up
    // as null.
    const Part3D* part = model.parts.FindOrAdd(c.part, false);
    ASSERT_NE(part, nullptr) << c.part;
    ASSERT_EQ(part->meshes.GetSize(), 2);
    EXPECT_EQ(part->meshes[0].colour, c.colour) << c.part;
  }
  // Green 255 shifted by 8 bits plus blue 255 shifted by 16 gives 0xFF00 + 0xFF0000 = 0xFFFF00.
  EXPECT_EQ(Rgb(0, 255, 255), 0xFFFF00u);  // COLORREF keeps red in the low byte
}

TEST_F(BlockPreviewTest, SheetingUsesTheReducedPathsAndUnequalCountsLeaveAMeshOut) {
  block.UpperSheetedPath = block.UpperWingPath;
  block.LowerSheetedPath = block.LowerWingPath;
  // The upper path's lowest points are at z 0, so lowering it by 1.5 puts the mesh bottom at -1.5
  // and proves that the sheeted path was used.
  for (auto& side : block.UpperSheetedPath)
    for (int i = 0; i < side.GetSize(); ++i) side[i].z -= 1.5;
  // The lower ends now have five and four points. They cannot be paired step by step, so that mesh
  // is left out while the upper one is still made.
  block.LowerSheetedPath[1].RemoveAt(0);
  AddPreviewSurfaces(block, model, true, 0);
  const Part3D& part = model.parts[0];
  ASSERT_EQ(part.meshes.GetSize(), 1);
  EXPECT_EQ(part.meshes[0].name, "Upper Surface");
  EXPECT_NEAR(part.meshes[0].triangles.GetExtents().zmin, -1.5, 1e-12);
}

TEST_F(BlockPreviewTest, EndFacesAreClosedOutwardSlabsOfTheRegionsOnly) {
  drawing::ScopedLinearTolerance tol(0.02);
  CQvxCurve region, polyline;
  {
    // The outline returns to its start and encloses a rectangle from x 10 to 30 and y 0 to 8.
    GeoCurvePtr c = drawing::NewPolylineFromXY(10, 0);
    for (const auto& [x, y] : {std::pair{30.0, 0.0}, {30.0, 8.0}, {10.0, 8.0}, {10.0, 0.0}}) drawing::PolylineAddXY(c.get(), x, y);
    ASSERT_TRUE(drawing::MakeRegionFromOutline(region, std::move(c)));
    GeoCurvePtr p = drawing::NewPolylineFromXY(0, 0);
    drawing::PolylineAddXY(p.get(), 5, 0);
    drawing::PolylineAddXY(p.get(), 5, 5);
    drawing::PolylineAddXY(p.get(), 0, 0);
    polyline.SetKind(drawing::kKindPolyline);
    polyline.SetCurve(std::move(p));
  }
  std::vector<int> hooked;
  // Hands over borrowed pointers, so both curves must outlive the call. The list mixes a plain
  // polyline, a region and a null entry; only the region may produce geometry.
  const PreviewSideSource source = [&](const CBlocco&, int side, int kind) {
    EXPECT_EQ(kind, 3);
    return PreviewSideEntities{side == 0 ? 0.0 : kSpan, {&polyline, &region, nullptr}};
  };
  AddPreviewSides(block, model, 3, 0, source, [&](int side, Part3D&) { hooked.push_back(side); });
  // The hook must run once for each side, left before right.
  EXPECT_EQ(hooked, (std::vector<int>{0, 1}));
  const Part3D& part = model.parts[0];
  ASSERT_FALSE(part.objects.IsEmpty());
  for (const char* name : {"Left Side", "Right Side"}) {
    SCOPED_TRACE(name);
    // The left slab begins at 15 and the right one at 415, and both grow towards +x by the side
    // thickness.
    const double x0 = (std::string(name) == "Left Side" ? 0.0 : kSpan) + kHalfWingGap / 2;
    TriangleList walls;
    int caps = 0;
    CBox3D box;
    bool first = true;
    for (const auto& o : part.objects.items) {
      if (o->name != name) continue;
      EXPECT_TRUE(o->colour == kSideFill || o->colour == kSideLine);
      // The box starts from the first object's extents, so that no default box values enter the
      // union.
      if (first) {
        box = o->GetExtents();
        first = false;
      } else {
        // A copy is passed so that the union does not read the box it is writing to.
        const CBox3D previous = box;
        box.SetUnion(previous, o->GetExtents());
      }
      // Walls are recognised by their segment starts. What has none is taken as a cap and checked
      // for its direction.
      if (!o->segmentStarts.IsEmpty()) {
        o->GetTriangles(walls);
        continue;
      }
      // A cap is drawn along +x with flip set, along -x without: away from the slab.
      ++caps;
      EXPECT_EQ(o->normal.x, 1.0);
      const bool outer = std::fabs(o->vertices[0].x - (x0 + kSideThicknessMM)) < 1e-9;
      EXPECT_EQ(o->flip != 0, outer) << "cap at x " << o->vertices[0].x;
    }
    EXPECT_GE(caps, 2);
    // Caps and walls are collected together, because the slab can only be closed when their edges
    // meet. An edge without a partner is counted as open.
    TriangleList all;
    for (const auto& o : part.objects.items)
      if (o->name == name) o->GetTriangles(all);
    TriangleEdgeMap edges;
    edges.SetDigitsForSize(100.0);
    edges.Build(all);
    TriangleEdgeMap::Counts counts;
    edges.Check(counts);
    EXPECT_EQ(counts.open, 0) << "the slab is closed";
    EXPECT_NEAR(box.xmin, x0, 1e-9);
    EXPECT_NEAR(box.xmax, x0 + kSideThicknessMM, 1e-9);
    // The region's 10 to 30 becomes -30 to -10. The polyline starts at 0, so had it been drawn the
    // box would reach beyond -10.
    EXPECT_NEAR(box.ymin, -30.0, 1e-9);  // the section's chordwise axis, negated
    EXPECT_NEAR(box.ymax, -10.0, 1e-9);
    // Only the 20 x 8 region's four walls: the open polyline adds nothing.
    ASSERT_EQ(walls.GetSize(), 8);
    for (int i = 0; i < walls.GetSize(); ++i) {
      // The shown rectangle is centred on y -20, z 4. For the wall at y -30 the offset is -10, so
      // its normal must have a negative y for the product to be positive, which means it faces
      // outwards.
      const CPoint3D c = walls[i].GetCentroid(), n = walls[i].GetFaceNormal();
      EXPECT_GT((c.y + 20.0) * n.y + (c.z - 4.0) * n.z, 0.0) << "wall triangle " << i << " faces inwards";
    }
  }
}

class BlockCutsPreviewTest : public BlockPreviewTest {
 protected:
  // The cut stays owned by the block; the reference lets a test alter it afterwards. The kerf
  // loops lie 1 mm outside the outlines: 19 to 31 around 20 to 30 at the root, and 19 to 29 around
  // 20 to 28 at the far end.
  CTaglio& AddCut(CutKind kind, int index, int id) {
    CTaglio& c = *block.Tagli.AddNew();
    c.Kind = kind;
    c.ElementIndex = index;
    c.ElementId = id;
    c.project = project.get();
    c.Path[0] = Loop(0, 20, 0, 10, true);
    c.Path[1] = Loop(kSpan, 20, 0, 8, true);
    c.KerfPath[0] = Loop(0, 19, -1, 12, true);
    c.KerfPath[1] = Loop(kSpan, 19, -1, 10, true);
    return c;
  }
};

TEST_F(BlockCutsPreviewTest, HighlightingMaskAndCompensatedOutlines) {
  AddCut(CutKind::Spar, 0, 7);                                   // highlighted by its id
  AddCut(CutKind::Spar, 1, 8).KerfPath[1].RemoveAt(0);            // by its index; kerf counts differ
  AddCut(CutKind::LeadingEdge, 1, 9);                            // same index, other kind
  AddCut(CutKind::LighteningHole, 1, 8);                         // not in the mask
  const int32_t mask = KindBit(CutKind::Spar) | KindBit(CutKind::LeadingEdge);
  // Index 1 highlights only within the spar kind, while id 7 picks its cut directly.
  AddPreviewCuts(block, model, 0, 4, mask, KindBit(CutKind::Spar), 1, {7});
  ASSERT_EQ(model.parts.GetSize(), 1);
  const Part3D& part = model.parts[0];
  EXPECT_EQ(part.name, "Block N.5");
  // Outline and kerf of spar 7, the outline alone of spar 8, then outline and kerf of the leading
  // edge: 2 + 1 + 2 = 5 meshes. The hole's kind is masked out.
  const Colorref expected[] = {kHighlightedCut, kHighlightedCut, kHighlightedCut, kCut, kCut};
  ASSERT_EQ(part.meshes.GetSize(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(part.meshes[i].colour, expected[i]) << i;
    EXPECT_EQ(part.meshes[i].name, block.Tagli.items[0]->GetLabel());
  }
  // The outline band of spar 8, then straight to the leading edge: no kerf mesh.
  EXPECT_NEAR(part.meshes[2].triangles.GetExtents().ymin, -30.0, 1e-12);
  // An outline reaches y -30 and a kerf band -31, so the value tells which of the two stands at
  // this position.
  EXPECT_NEAR(part.meshes[3].triangles.GetExtents().ymin, -30.0, 1e-12);
}

TEST_F(BlockCutsPreviewTest, ABandGoesOnceRoundOpenAndClosedOutlines) {
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    Mesh3D mesh;
    ASSERT_TRUE(AddCutMesh(mesh, Loop(0, 0, 0, 10, closed), Loop(kSpan, 0, 0, 8, closed), "Spar", 0.0));
    // Four edges give eight triangles in both cases: an open loop needs a closing step, and a
    // closed one must not get a second.
    EXPECT_EQ(mesh.triangles.GetSize(), 8);
    EXPECT_EQ(mesh.name, "Spar");
    TriangleEdgeMap edges;
    edges.Build(mesh.triangles);
    TriangleEdgeMap::Counts counts;
    edges.Check(counts);
    // Each end loop leaves its four edges without a partner, and the seam between the last and
    // first step must be shared.
    EXPECT_EQ(counts.open, 8);  // the two end loops only
    EXPECT_EQ(counts.conflicting, 0);
  }
  Mesh3D unmatched;
  // Five points against four cannot be paired; the call fails and leaves the mesh without
  // triangles.
  EXPECT_FALSE(AddCutMesh(unmatched, Loop(0, 0, 0, 10, true), Loop(kSpan, 0, 0, 8, false), "", 0.0));
  EXPECT_TRUE(unmatched.triangles.IsEmpty());
  EXPECT_EQ(unmatched.name, kUnnamed3D);
}

// A real panel between two stations, made into one block.
class WingBlockPreviewTest : public ::testing::Test {
 protected:
  // Builds the block through the project's own steps instead of by hand. Panel size, stations and
  // both airfoils are set first, then positions and plan lines are updated and the stations
  // validated, and CreateSections comes last because it works from all of these.
  void SetUp() override {
    project->DistanzaFraSemialiMM = kHalfWingGap;
    CPannello* panel = project->Pannelli.AddNew();
    panel->LunghezzaMM = kSpan;
    panel->yTEFineMM = 25.0;
    panel->yLEFineMM = project->CordaRootMM - 60.0;
    for (double mm : {0.0, kSpan}) panel->Centine.AddCentina()->SetPosition(mm);
    for (auto* airfoil : {&panel->ProfiloInizio, &panel->ProfiloFine}) {
      const std::string path = std::string(VELKOR_PROJECT_TESTDATA_DIR) + "/airfoils/clarky_norm.dat";
      ASSERT_EQ(airfoil->ReadDat(path, false, true, false), 1) << "testdata airfoil missing: " << path;
    }
    project->Pannelli.UpdatePanelPositions(0);
    project->Pannelli.BuildPlanLines();
    project->Pannelli.ValidateCentine();
    ASSERT_EQ(CreateSections(project->Pannelli), 1);
    ASSERT_EQ(project->Blocchi.GetSize(), 1);
  }
  // Relies on SetUp having asserted that exactly one block exists.
  CBlocco& block() { return *project->Blocchi.GetAt(0); }

  // Must stay above the project, whose initialiser already asks it for the archive path.
  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
  CDati3DView model{nullptr};
};

TEST_F(WingBlockPreviewTest, RealSurfacesFaceOutwardsAndDesignedCutsArePlacedAtTheStations) {
  AddPreviewSurfaces(block(), model, false, 0);
  const Part3D& part = model.parts[0];
  for (const auto& [name, facing] : {std::pair{"Upper Surface", 1.0}, {"Lower Surface", -1.0}}) {
    const Mesh3D* mesh = FindMesh(part, name);
    ASSERT_NE(mesh, nullptr) << name;
    double sum = 0;
    for (int i = 0; i < mesh->triangles.GetSize(); ++i) sum += mesh->triangles[i].GetFaceNormal().z;
    // The sum is tested and not each triangle, since normals near a real section's nose may lean
    // far from the vertical.
    EXPECT_GT(facing * sum, 0.5 * mesh->triangles.GetSize()) << name;
  }

  CTaglio& spar = *block().Tagli.AddNew();
  spar.Kind = CutKind::Spar;
  spar.ElementIndex = 0;
  spar.project = project.get();
  // Only the source points are filled, not the finished or kerf paths, so a band can come from
  // nothing but the designed shape. The rectangle runs from -2 to 4, which gives the height of 6
  // expected below.
  for (int s = 0; s < 2; ++s)
    for (const auto& [u, v] : {std::pair{60.0, -2.0}, {68.0, -2.0}, {68.0, 4.0}, {60.0, 4.0}, {60.0, -2.0}})
      spar.SourcePoints[s].AddPoint(u, v);
  AddPreviewCuts(block(), model, static_cast<int>(CutPreviewMode::Designed), 0, KindBit(CutKind::Spar), 0, -1, {});
  // The two surfaces come first and the band is third. Block index 0 is used in both calls, so the
  // cut lands in the part already referenced.
  ASSERT_EQ(part.meshes.GetSize(), 3);
  const Mesh3D& band = part.meshes[2];
  EXPECT_EQ(band.colour, kCut);
  EXPECT_EQ(band.triangles.GetSize(), 8);
  const CBox3D& box = band.triangles.GetExtents();
  EXPECT_NEAR(box.xmin, kHalfWingGap / 2, 1.0);
  EXPECT_NEAR(box.xmax, kSpan + kHalfWingGap / 2, 1.0);
  EXPECT_NEAR(box.zmax - box.zmin, 6.0, 0.5);
}

}  // namespace
