// A tilted end rib's shapes, and the pieces that elements carry across the
// wing's centre into the 3D preview and the fuselage exchange.

#include <gtest/gtest.h>

#include <cmath>

#include "drawing/region_build.h"
#include "project/exchange_pieces.h"
#include "project/tests/element_wing_fixture.h"
#include "wing_geometry/leading_edge.h"
#include "wing_geometry/spar.h"

namespace {

class RootJointTest : public ElementWingTest {
 protected:
  CCentina& Root() { return Station(0, 0); }
  CSpar& AddJoiner() {
    project->DistanzaFraSemialiMM = 20.0;
    // The gap is set before the elements are applied. EXPECT is used in this method because the
    // ASSERT macros need a function that returns void, and this one returns the spar.
    EXPECT_EQ(project->TrailingEdges.ApplyAll(false), 1);
    CSpar& spar = *project->Spars.AddNew();
    SpanWholeWing(spar);
    spar.EXTENDED = 1;
    spar.Nome = "Joiner";
    EXPECT_TRUE(project->Spars.ApplyAll(false));
    return spar;
  }
};

TEST_F(RootJointTest, TiltedEndRibsStretchAndShearAboutTheirOuterEdge) {
  CCentina& root = Root();
  const CRectD box = root.Section.Outline.GetExtents();
  CCentina& last = Station(1, 2);
  CCentina& inner = Station(0, 1);
  struct Case {
    CCentina* station;
    int panel, index;
    double tilt, base;
  };
  // The edge that stays in place depends on the sign of the tilt and on the end of the wing: the
  // root holds its top for a positive tilt, the last station its bottom, and both swap for a
  // negative one. An inner station uses height 0.
  const Case cases[] = {
      {&root, 0, 0, 0.1, box.top},
      {&root, 0, 0, -0.1, box.bottom},
      {&last, 1, 2, 0.1, last.Section.Outline.GetExtents().bottom},
      {&last, 1, 2, -0.1, last.Section.Outline.GetExtents().top},
      {&inner, 0, 1, 0.1, 0.0},
  };
  // Twenty wide and ten high, starting at (10, -5), so the vertex with index 2 is (30, 5).
  CQvxCurve square;
  square.StartPolyline(CPoint2D(10, -5));
  for (const CPoint2D& p : {CPoint2D(30, -5), CPoint2D(30, 5), CPoint2D(10, 5)}) square.AddVertex(p);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.station->Nome + " tilt " + std::to_string(c.tilt));
    c.station->Section.VerticalAngle = c.tilt;
    c.station->Section.IsTilted = 0;
    c.station->DirRib = -0.3;
    // Read after the tilt is set, since its sign selects the edge.
    EXPECT_DOUBLE_EQ(c.station->GetVerticalAngleBase(c.panel, c.index), c.base);
    CQvxCurve tilted;
    c.station->ApplyVerticalAngle(square, tilted, c.panel, c.index);
    CPointArray before, after;
    ASSERT_TRUE(square.GetVertexPoints(before));
    ASSERT_TRUE(tilted.GetVertexPoints(after));
    ASSERT_EQ(after.GetSize(), before.GetSize());
    // The rib direction is -0.3, so this factor equals minus its sine times the tangent of the
    // tilt.
    const double shear = std::sin(0.3) * std::tan(c.tilt);
    for (int i = 0; i < before.GetSize(); ++i) {
      // The stretch comes first and the shear uses the stretched height. For the inner station at
      // tilt 0.1, the vertex (30, 5) rises to 5 / 0.995 = 5.025 and moves to x = 30 - 5.025 *
      // 0.02965 = 29.851.
      const double y = c.base + (before[i].y - c.base) / std::cos(c.tilt);
      EXPECT_NEAR(after[i].y, y, 1e-9);
      // The kernel's shear moves x against the tangent: x - tan * (y - base).
      EXPECT_NEAR(after[i].x, before[i].x - (y - c.base) * shear, 1e-9);
    }
    // A rib with its own tilted outline already holds the cut shape.
    c.station->Section.IsTilted = 1;
    c.station->ApplyVerticalAngle(square, tilted, c.panel, c.index);
    CPointArray same;
    ASSERT_TRUE(tilted.GetVertexPoints(same));
    // The tilt is still set, yet the height stays 5: a second stretch on an already tilted outline
    // would give a wrong shape.
    EXPECT_NEAR(same[2].y, 5.0, 1e-12);
    c.station->Section.VerticalAngle = 0.0;
    c.station->Section.IsTilted = 0;
  }
}

TEST_F(RootJointTest, AJoinerSparCarriesItsSectionToTheCentreAndLeavesTheRootTiltAlone) {
  CSpar& spar = AddJoiner();
  ASSERT_TRUE(spar.IsCentreJoiner(*project));
  // Set after the spar was applied, so that the check after the call can show whether building the
  // piece altered the tilt.
  Root().Section.VerticalAngle = 0.05;
  CDati3DView model(nullptr);
  Part3D part(&model);
  ASSERT_TRUE(spar.Add3DSections(model, part, *project));
  EXPECT_DOUBLE_EQ(Root().Section.VerticalAngle, 0.05);
  ASSERT_EQ(part.objects.GetSize(), 1);
  const Object3D& piece = part.objects[0];
  EXPECT_EQ(piece.name, "Joiner");
  ASSERT_GT(piece.vertices.GetSize(), 0);
  const double z = Root().GetSpanPosition(true);
  // Half of the gap of 20 between the two half wings.
  EXPECT_NEAR(z, 10.0, 1e-9);
  // The piece is a straight run between two copies of the section, so its vertices have just two
  // span positions, 0 and 10, with equally many at each.
  int atCentre = 0, atRoot = 0;
  for (int i = 0; i < piece.vertices.GetSize(); ++i) {
    const double span = piece.vertices[i].x;
    atCentre += std::fabs(span) < 1e-9;
    atRoot += std::fabs(span - z) < 1e-9;
  }
  EXPECT_EQ(atCentre + atRoot, piece.vertices.GetSize()) << "every vertex at the centre or at the root rib";
  EXPECT_EQ(atCentre, atRoot);

  // The fuselage exchange takes the same piece as triangles.
  CExchangeMesh solid, clip;
  int extended = 0;
  ASSERT_TRUE(BuildExchangePieces(*project, BrundelElement::Spar, 0, solid, clip, extended));
  EXPECT_EQ(solid.triangles.GetSize(), piece.TriangleCount());
  EXPECT_GT(clip.triangles.GetSize(), 0);
  EXPECT_EQ(extended, 1);
  // The exchange reports failure for a kind of element the project has none of.
  EXPECT_FALSE(BuildExchangePieces(*project, BrundelElement::LeadingEdge, 0, solid, clip, extended))
      << "no leading edge to build";
}

TEST_F(RootJointTest, ExtendedLeadingEdgesCarryTheirPieceToTheCentre) {
  project->DistanzaFraSemialiMM = 20.0;
  struct Case {
    LeadingEdgeType type;
    const char* name;
  };
  // The second name is the one expected on the piece, and the V notch type adds a suffix to the
  // element's own name.
  const Case cases[] = {{LeadingEdgeType::Stock, "Nose"}, {LeadingEdgeType::VNotch, "Nose (unsanded)"},
                        {LeadingEdgeType::Round, "Nose"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the new edge at index 0, the one the exchange is asked for below.
    project->LeadingEdges.items.clear();
    CLeadingEdge& le = *project->LeadingEdges.AddNew();
    SpanWholeWing(le);
    le.Nome = "Nose";
    le.TipoLE = static_cast<int>(c.type);
    le.EXTENDED = 1;
    // The edge sections exist only after this step, and the pieces are made from the edge as
    // applied.
    ASSERT_EQ(project->LeadingEdges.ApplyAll(false), 1);
    ASSERT_GT(le.EdgeSections.GetCount(), 0);
    CDati3DView model(nullptr);
    Part3D part(&model);
    ASSERT_EQ(le.Add3DPieces(part, *project), 1);
    ASSERT_GT(part.objects.GetSize(), 0);
    EXPECT_EQ(part.objects[0].name, c.name);
    CExchangeMesh solid, clip;
    int extended = 0;
    ASSERT_TRUE(BuildExchangePieces(*project, BrundelElement::LeadingEdge, 0, solid, clip, extended));
    EXPECT_GT(solid.triangles.GetSize(), 0);
    EXPECT_EQ(extended, 1);

    // Changed without applying the edge again, so the flag is read when the pieces are made. The
    // result is still 1: it reports success and not the number of pieces.
    le.EXTENDED = 0;
    Part3D none(&model);
    EXPECT_EQ(le.Add3DPieces(none, *project), 1);
    EXPECT_TRUE(none.objects.items.empty()) << "an edge that stops at the root rib carries nothing";
  }
}

TEST_F(RootJointTest, TouchingHalfWingsWithTheRootAtTheCentreAddNothing) {
  CSpar& spar = AddJoiner();
  // The spar was applied with a gap of 20. Closing it moves the root rib from 10 to 0, and a piece
  // from there to the centre would have no length.
  project->DistanzaFraSemialiMM = 0.0;
  spar.TipoShape = static_cast<int>(SparShape::Shaped);
  spar.LEFT_AND_RIGHT = 1;
  ASSERT_TRUE(spar.IsCentreJoiner(*project));
  Root().Section.VerticalAngle = 0.05;
  CDati3DView model(nullptr);
  Part3D part(&model);
  // Having nothing to add still counts as success.
  ASSERT_TRUE(spar.Add3DSections(model, part, *project));
  EXPECT_TRUE(part.objects.items.empty() && part.meshes.items.empty());
  // The tilt has to survive this path too, where no piece is made.
  EXPECT_DOUBLE_EQ(Root().Section.VerticalAngle, 0.05);
}

}  // namespace
