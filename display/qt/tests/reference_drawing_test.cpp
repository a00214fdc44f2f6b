/*
 * Builds small drawings that refer to blocks, to other drawings or to a list of drawings, paints
 * them into an image and probes single pixels at world coordinates. The image, palette, mapping
 * and drawing context come from the shared image fixture, and the host drawing is a member of the
 * test class. Each probe checks place and colour together: a piece put wrongly leaves white, and
 * one with wrongly resolved colour shows another palette entry. Several tests paint more than
 * once, so they clear the image and the drawing in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

#include "display/entity_drawing.h"
#include "display/qt/tests/display_test_support.h"
#include "display/reference_drawing.h"
#include "drawing/block_reference.h"
#include "drawing/block_table.h"
#include "drawing/cad_drawing.h"
#include "drawing/drawing_list.h"
#include "drawing/entity_payloads.h"
#include "drawing/xref.h"

namespace display {
namespace {

using namespace drawing;

CQvxCurve& AddLine(CQvxCurves& c, double x0, double y0, double x1, double y1, int colour) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.SetKind(kKindLine);
  e.SetAsLine(CPoint2D(x0, y0), CPoint2D(x1, y1));
  e.SetColor(colour);
  e.SetLinetype(-3);
  e.SetLineweight(0);
  return e;
}

class ReferenceDrawing : public testing::ImageFixture {
 protected:
  // Takes world units, so the probes can be written in the same coordinates as the geometry.
  ColorRef At(double x, double y) const { return Pixel(DeviceX(x), DeviceY(y)); }
  ColorRef Colour(int index) const { return palette.GetPaletteColor(index); }

  // "Rib": base (5, 5), a by-block line along x and a red line along y.
  CBlockDefinition& Rib() {
    CBlockDefinition& def = *drawing.GetBlocks()->Add(drawing, "Rib");
    // The base point is what lands on the insertion point: the line's end (9, 5) lies 4 units
    // along x from there, not 9.
    def.basePoint = CPoint2D(5, 5);
    AddLine(*def.entities, 5, 5, 9, 5, -2);
    AddLine(*def.entities, 5, 5, 5, 7, 1);
    return def;
  }
  CQvxCurve& Insert(const CBlockDefinition& def, CPoint2D at, double sx, double sy, double degrees, int colour) {
    CQvxCurve& ref = *drawing.GetAt(drawing.AddNew());
    ref.SetColor(colour);
    ref.SetLinetype(-3);
    ref.SetLineweight(0);
    // EXPECT is used because gtest's ASSERT macros return without a value, which a function
    // returning a reference cannot do.
    EXPECT_TRUE(MakeBlockReference(ref, def, nullptr, drawing, at, 0, 0, sx, sy, degrees * std::numbers::pi / 180));
    return ref;
  }

  CQvxCurves drawing;
};

// In the turned case the block's point (7, 5) is (2, 0) from the base, (4, 0) when doubled and (0,
// 4) after the quarter turn, so it lands at (20, 24). The point (5, 6) goes by (0, 1) and (0, 2)
// to (-2, 0), landing at (18, 20).
TEST_F(ReferenceDrawing, BlockIsDrawnAtItsInsertionPointTurnedAndScaled) {
  struct Case {
    const char* what;
    double sx, sy, degrees;
    CPoint2D onX, onY;  // a point of each piece where it must land
    CPoint2D empty;     // where the untransformed block would be
  };
  // Inserted at (20, 20): the base lands there, the pieces follow.
  const Case cases[] = {
      {"plain", 1, 1, 0, {22, 20}, {20, 21}, {7, 5}},
      {"turned a quarter and doubled", 2, 2, 90, {20, 24}, {18, 20}, {22, 20}},
      {"mirrored in x", -1, 1, 0, {18, 20}, {20, 21}, {22, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image.fill(Qt::white);
    drawing.RemoveAll();
    // The block table is emptied as well as the entities, since each case adds "Rib" again.
    drawing.GetBlocks()->RemoveAll();
    Insert(Rib(), CPoint2D(20, 20), c.sx, c.sy, c.degrees, 5);
    Paint(drawing);
    EXPECT_EQ(At(c.onX.x, c.onX.y), Colour(5)) << "the by-block piece takes the reference's colour";
    EXPECT_EQ(At(c.onY.x, c.onY.y), Colour(1));
    EXPECT_EQ(At(c.empty.x, c.empty.y), testing::kWhite);
  }
}

TEST_F(ReferenceDrawing, NestedBlockIsDrawnThroughBothTransformsAndReadBackReferencesRebuild) {
  CBlockDefinition& rib = Rib();
  CBlockDefinition& wing = *drawing.GetBlocks()->Add(drawing, "Wing");
  CQvxCurve& inner = *wing.entities->GetAt(wing.entities->AddNew());
  inner.SetKind(kKindBlockRef);
  // By-block inside a block: the colour has to come through two levels, from the outer reference's
  // 3 to Rib's line along x.
  inner.SetColor(-2);
  auto data = std::make_unique<CBlockRefData>(wing.entities.get());
  data->blockName = rib.name;
  data->transform.Translate(10, 0);
  inner.SetPayload(std::move(data));
  CQvxCurve& ref = Insert(wing, CPoint2D(30, 30), 1, 1, 0, 3);
  // A reference read from a file comes without its expansion.
  ref.GetBlockRefData()->expansion->RemoveAll();
  // With the expansion emptied, ink can appear only if the pieces are worked out again from the
  // block definitions.
  Paint(drawing);
  // Rib's (5, 5)-(9, 5) at (10, 0) in Wing, Wing at (30, 30).
  EXPECT_EQ(At(42, 30), Colour(3));
  // Rib's red line holds (5, 6), which is (0, 1) from the base, (10, 1) in Wing and (40, 31) in
  // the drawing. It keeps its own colour 1, whatever the reference has.
  EXPECT_EQ(At(40, 31), Colour(1));
  EXPECT_TRUE(ref.IsOnScreen());
}

TEST_F(ReferenceDrawing, MissingDefinitionDrawsNothing) {
  CQvxCurve& ref = *drawing.GetAt(drawing.AddNew());
  ref.SetKind(kKindBlockRef);
  auto data = std::make_unique<CBlockRefData>(&drawing);
  // No block of this name is in the table, so there is nothing to expand; painting must get
  // through this and leave the image white.
  data->blockName = "Gone";
  ref.SetPayload(std::move(data));
  Paint(drawing);
  EXPECT_EQ(InkCount(), 0);
}

// A reference to a drawing of one line in colour 3, loaded by hand: its own
// palette gives colour 3 another value than the host's.
class XrefDrawing : public ReferenceDrawing {
 protected:
  // Fills in by hand what loading a file would leave: a drawing with its own entities and palette,
  // marked as loaded. overlay is passed on to the reference's data.
  CQvxCurve& AddXref(int16_t overlay) {
    CQvxCurve& e = *drawing.GetAt(drawing.AddNew());
    e.SetKind(kKindXref);
    auto x = std::make_unique<CXrefData>();
    x->overlay = overlay;
    x->drawing = std::make_unique<CCadDrawing>();
    auto loaded = std::make_unique<CQvxCurves>();
    AddLine(*loaded, 10, 10, 30, 10, 3);
    x->drawing->Initialize({}, std::move(loaded));
    // The reset comes before colour 3 is set, so that it cannot undo the value the tests look for.
    x->drawing->palette.ResetPalette();
    x->drawing->palette.SetPaletteColor(3, kFileColour);
    x->loaded = 1;
    e.SetPayload(std::move(x));
    // The payload must already be on the entity, because the outline is worked out from the
    // entity; x itself is empty after the move.
    UpdateXrefOutline(e);
    return e;
  }
  static constexpr ColorRef kFileColour = MakeRgb(200, 100, 0);
};

TEST_F(XrefDrawing, ReferenceDrawsItsFileInTheFilesColoursAndOverlaysOnlyAtTheTop) {
  AddXref(0);
  Paint(drawing);
  EXPECT_EQ(At(20, 10), kFileColour);
  EXPECT_EQ(dc.palette, &palette) << "the host's palette is back";

  // Inside another reference an overlay is left out.
  image.fill(Qt::white);
  drawing.RemoveAll();
  CQvxCurve& overlay = AddXref(1);
  Start();
  // Stands in for being drawn from within another reference. DrawEntity is called directly with
  // this depth, which is put back to 0 before the overlay is painted at the top.
  dc.nestedReferenceDepth = 1;
  DrawEntity(overlay, dc);
  dc.nestedReferenceDepth = 0;
  Finish();
  EXPECT_EQ(InkCount(), 0);
  Paint(drawing);
  // The same overlay entity does draw at the top level, so the empty image before came from the
  // depth and not from a faulty reference.
  EXPECT_EQ(At(20, 10), kFileColour);
}

// Both lines have colour 7 and lie at y = 5 and y = 15, so different colours at the probes can
// come only from each drawing's place in the list.
TEST_F(ReferenceDrawing, DrawingListColoursEachDrawingByItsPlace) {
  CDrawingList list;
  for (int i = 0; i < 2; ++i) {
    CCadDrawing& d = *list.AddNewCadDrawing();
    auto c = std::make_unique<CQvxCurves>();
    AddLine(*c, 5, 5 + 10 * i, 25, 5 + 10 * i, 7);
    d.Initialize({}, std::move(c));
    d.palette.ResetPalette();
  }
  list.colourByDrawing = 1;
  Start();
  DrawAll(list, dc);
  Finish();
  EXPECT_EQ(At(15, 5), Colour(CDrawingList::DrawingColourIndex(0)));
  EXPECT_EQ(At(15, 15), Colour(CDrawingList::DrawingColourIndex(1)));
  // The override must not outlive the call, or later drawing through this context would take the
  // last drawing's colour.
  EXPECT_EQ(dc.overrideColour, -1);
}

}  // namespace
}  // namespace display
