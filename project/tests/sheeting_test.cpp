// Sheetings on a straight NACA 2412 panel: the corrected thickness, the
// bands taken from the rib and the pieces left for the skin, one-sided
// sheetings, and the foam blocks' sheeted surface paths.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "airfoils/tests/airfoil_test_support.h"
#include "drawing/entity_list_operations.h"
#include "platform/settings_file.h"
#include "preview3d/preview_model.h"
#include "preview3d/triangle3d.h"
#include "project/progetto.h"
#include "project/tests/wing_fixture.h"
#include "project/tests/wing_test_env.h"
#include "wing/panel_section.h"
#include "wing_geometry/sheeting.h"

namespace {

constexpr double kChord = 150.0;

class SheetingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BuildStraightPanel(*project, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"), kChord));
  }
  CCentina& Station(int j) { return *project->Pannelli.items[0]->Centine.items[static_cast<size_t>(j)]; }
  CCopertura& NewSheeting(double thickness, bool upper, bool lower) {
    CCopertura* c = project->Coperture.AddNew();
    c->SpessoreMM = thickness;
    c->APPLICA_SOPRA = upper;
    c->APPLICA_SOTTO = lower;
    c->IndCentinaFrom = 0;
    c->IndCentinaTo = 3;
    return *c;
  }

  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};

TEST_F(SheetingTest, ThicknessIsCorrectedAndStoredBack) {
  struct Case {
    double given;
    int thin;
    double stored;
  };
  const Case cases[] = {{0.05, 0, 0.1}, {-2.0, 0, 0.1}, {1.5, 0, 1.5}, {1.5, 1, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.given) + " thin " + std::to_string(c.thin));
    project->Coperture.items.clear();
    CCopertura& s = NewSheeting(c.given, true, true);
    s.COPERTURA_SOTTILE = c.thin;
    project->Coperture.ApplyAll(false);
    EXPECT_DOUBLE_EQ(s.SpessoreMM, c.stored);
    CSettingsFile out(env.dir.File("sheetings.ini"), true);
    project->Coperture.Save(out);
    EXPECT_DOUBLE_EQ(out.GetDouble("Copertura_#0", "SpessoreMM", -1), c.stored);
    EXPECT_DOUBLE_EQ(out.GetDouble("Copertura_#0", "ProfonditaMM", -1), c.stored);
  }
}

// The rib loses a band of the skin's thickness along each covered surface,
// and the piece of skin covers that band.
TEST_F(SheetingTest, BandsAreTakenFromTheRibAndPiecesCoverThem) {
  struct Case {
    bool upper, lower;
  };
  const double t = 1.5;
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.upper ? "upper " : "") + (c.lower ? "lower" : ""));
    project->Coperture.items.clear();
    CCopertura& sheeting = NewSheeting(t, c.upper, c.lower);
    ASSERT_EQ(project->Coperture.ApplyAll(false), 1);
    for (int j = 0; j < 4; ++j) {
      const CPanelSection& s = Station(j).Section;
      for (int side = (j == 0 ? 1 : 0); side <= (j == 3 ? 0 : 1); ++side) {
        SCOPED_TRACE("station " + std::to_string(j) + " side " + std::to_string(side));
        EXPECT_DOUBLE_EQ(s.SheetingThicknessMM[side], c.upper ? t : 0.0);
        EXPECT_DOUBLE_EQ(s.SheetingThicknessMM[2 + side], c.lower ? t : 0.0);
        ASSERT_EQ(s.SheetedOutline[side].GetKind(), drawing::kKindRegion);
        const double covered = (c.upper ? s.UpperCurve.GetLength() : 0.0) + (c.lower ? s.LowerCurve.GetLength() : 0.0);
        const double removed = s.Outline.GetArea() - s.SheetedOutline[side].GetArea();
        EXPECT_NEAR(removed, t * covered, 0.15 * t * covered);
        double pieces = 0.0;
        for (const auto* piece : {&s.UpperSheetingPiece[side], &s.LowerSheetingPiece[side]})
          if (piece->GetKind() == drawing::kKindRegion) pieces += piece->GetArea();
        EXPECT_NEAR(pieces, removed, 0.15 * removed);
        EXPECT_EQ(s.UpperSheetingPiece[side].GetKind() == drawing::kKindRegion, c.upper);
        EXPECT_EQ(s.LowerSheetingPiece[side].GetKind() == drawing::kKindRegion, c.lower);
      }
    }
    // A one-sided sheeting still has its covered side's outer curves.
    EXPECT_EQ(sheeting.UpperOuterCurves.GetCount() > 0, c.upper);
    EXPECT_EQ(sheeting.LowerOuterCurves.GetCount() > 0, c.lower);
  }
}

// With the upper side alone the inner outline follows the inner offset to
// the lower surface and then the lower surface to the trailing edge.
TEST_F(SheetingTest, OneSidedInnerOutlineRunsOnAlongTheOtherSurface) {
  CCopertura& sheeting = NewSheeting(2.0, true, false);
  ASSERT_EQ(project->Coperture.ApplyAll(false), 1);
  const CCentina& st = Station(1);
  const CQvxCurve* inner = drawing::FindByKeys(sheeting.UpperInnerOutlines, project->Pannelli.items[0]->Id, st.Id, 1);
  ASSERT_TRUE(inner);
  CPoint2D a, b;
  ASSERT_TRUE(inner->GetEndPoint(0, a));
  ASSERT_TRUE(inner->GetEndPoint(1, b));
  const CPoint2D rear = a.x > b.x ? a : b;
  CPoint2D te;
  ASSERT_TRUE(st.Section.LowerCurve.GetEndPoint(1, te));
  EXPECT_NEAR(rear.x, te.x, 0.05);
  EXPECT_NEAR(rear.y, te.y, 0.05);
}

// The blocks' sheeted surface paths lie the skin's thickness inside the wing's.
TEST_F(SheetingTest, BlockSurfacePathsAreReducedByTheSkin) {
  const double t = 2.0;
  NewSheeting(t, true, true);
  ASSERT_EQ(project->Coperture.ApplyAll(false), 1);
  for (const auto& block : project->Blocchi.items) {
    for (int s = 0; s < 2; ++s) {
      for (bool upper : {true, false}) {
        const CPathPointArray& wing = upper ? block->UpperWingPath[s] : block->LowerWingPath[s];
        const CPathPointArray& sheeted = upper ? block->UpperSheetedPath[s] : block->LowerSheetedPath[s];
        ASSERT_EQ(sheeted.GetSize(), wing.GetSize());
        ASSERT_GT(wing.GetSize(), 10);
        // At the thickest part of the airfoil the surfaces run level.
        const int mid = wing.GetSize() * 3 / 10;
        const double inward = upper ? wing[mid].z - sheeted[mid].z : sheeted[mid].z - wing[mid].z;
        EXPECT_NEAR(inward, t, 0.1) << (upper ? "upper" : "lower") << " side " << s;
      }
    }
  }
}

// Each covered side becomes one skin object lofted over every bay, placed
// at the stations' span positions; a one-sided sheeting has its skin too.
TEST_F(SheetingTest, SkinsAreLoftedIntoThePreview) {
  struct Case {
    bool upper, lower;
  };
  for (const Case c : {Case{true, true}, Case{true, false}}) {
    SCOPED_TRACE(c.lower ? "both sides" : "upper only");
    project->Coperture.items.clear();
    CCopertura& sheeting = NewSheeting(1.5, c.upper, c.lower);
    sheeting.Nome = "Balsa";
    ASSERT_EQ(project->Coperture.ApplyAll(false), 1);
    CDati3DView view(nullptr);
    sheeting.Add3D(view, *project, false);
    Part3D* part = view.parts.FindOrAdd("Sheetings", false);
    ASSERT_TRUE(part);
    ASSERT_EQ(part->meshes.GetSize(), c.lower ? 2 : 1);
    EXPECT_EQ(part->meshes[0].name, "Upper sheeting - Balsa");
    if (c.lower) {
      EXPECT_EQ(part->meshes[1].name, "Lower sheeting - Balsa");
    }
    for (int m = 0; m < part->meshes.GetSize(); ++m) {
      const Mesh3D& mesh = part->meshes[m];
      EXPECT_EQ(mesh.colour, 0xFFFF00u);
      ASSERT_GT(mesh.triangles.GetSize(), 0);
      const CBox3D box = mesh.GetExtents();
      EXPECT_NEAR(box.xmin, 0.0, 1e-6);
      EXPECT_NEAR(box.xmax, 300.0, 1e-6);
      // Both ends are closed by a cap in the station's plane: the skin's
      // cross-section, its area about its length times the thickness.
      for (const double end : {0.0, 300.0}) {
        double area = 0.0;
        int faces = 0;
        for (int o = 0; o < part->objects.GetSize(); ++o) {
          const Object3D& cap = part->objects[o];
          const CBox3D cb = cap.GetExtents();
          if (cap.name != mesh.name || cap.vertices.IsEmpty() || std::fabs(cb.xmin - end) > 1e-6 ||
              std::fabs(cb.xmax - end) > 1e-6)
            continue;
          // Within the chord, which runs back from the leading edge at 0.
          EXPECT_GE(cb.ymin, -kChord - 0.1);
          EXPECT_LE(cb.ymax, 1e-6);
          TriangleList triangles;
          cap.GetTriangles(triangles);
          for (int t = 0; t < triangles.GetSize(); ++t) {
            const CPoint3D &a = triangles[t].Vertex(0), &b = triangles[t].Vertex(1), &d = triangles[t].Vertex(2);
            area += std::fabs((b.y - a.y) * (d.z - a.z) - (d.y - a.y) * (b.z - a.z)) / 2;
          }
          ++faces;
        }
        ASSERT_GT(faces, 0) << mesh.name << " at " << end;
        // The cap is drawn from both sides: two faces over one region.
        area /= 2;
        EXPECT_GT(area, 0.9 * kChord * 1.5) << mesh.name << " at " << end;
        EXPECT_LT(area, 1.15 * kChord * 1.5) << mesh.name << " at " << end;
      }
    }
  }
}

TEST_F(SheetingTest, StoredFormKeepsEveryValue) {
  CCopertura& c = NewSheeting(1.25, true, false);
  c.COPERTURA_SOTTILE = 1;
  c.ArrayForcedSplit[1] = "A-3, B-4";
  c.NumPuntiInterpolazione[0] = 120;
  c.Material.Nome = "Balsa 1.5";
  c.Material.Id = 7;
  CSettingsFile out(env.dir.File("sheetings.ini"), true);
  project->Coperture.Save(out);
  CCoperture back;
  LoadProblems problems;
  back.Load(out, problems);
  ASSERT_EQ(back.GetSize(), 1);
  const CCopertura& b = *back.GetAt(0);
  EXPECT_EQ(b.Id, c.Id);
  EXPECT_DOUBLE_EQ(b.SpessoreMM, 1.25);
  EXPECT_EQ(b.APPLICA_SOTTO, 0);
  EXPECT_EQ(b.COPERTURA_SOTTILE, 1);
  EXPECT_EQ(b.ArrayForcedSplit[1], "A-3, B-4");
  EXPECT_EQ(b.NumPuntiInterpolazione[0], 120);
  EXPECT_EQ(b.Material.Nome, "Balsa 1.5");
  EXPECT_EQ(static_cast<const CRangeElement&>(b), static_cast<const CRangeElement&>(c));
  EXPECT_TRUE(problems.lines.empty());

  // The undo's copy is whole, ids and curves included.
  c.COPERTURA_SOTTILE = 0;
  ASSERT_EQ(project->Coperture.ApplyAll(false), 1);
  CCoperture copy;
  copy.CopyFrom(project->Coperture);
  ASSERT_EQ(copy.GetSize(), 1);
  EXPECT_EQ(copy.GetAt(0)->Id, c.Id);
  EXPECT_EQ(copy.GetAt(0)->Material.Nome, "Balsa 1.5");
  EXPECT_EQ(copy.GetAt(0)->UpperInnerOutlines.GetCount(), c.UpperInnerOutlines.GetCount());
  EXPECT_GT(copy.GetAt(0)->UpperInnerOutlines.GetCount(), 0);
}

}  // namespace
