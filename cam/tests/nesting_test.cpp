/*
 * Runs nesting jobs on small regions and measures the drawings that come out. A job is given its
 * settings and pieces first, Run then assigns pieces to sheets and returns how many fit nowhere,
 * and BuildSheets turns the placed pieces into one drawing per sheet, with labels if asked. Half
 * the space between parts is kept clear around a piece, which is where the expected coordinates
 * come from. The fixture supplies the source regions and the text style, which is read when the
 * sheets are built.
 */
#include "cam/nesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "cam/tests/cam_test_support.h"
#include "display/text_entity.h"
#include "drawing/drawing_list.h"
#include "drawing/entity_payloads.h"
#include "styles/layer_table.h"
#include "styles/text_style.h"

namespace {

using namespace cam::testing;
using Precision = CNestingJob::Precision;
using Side = CNestingJob::Side;

class NestingTest : public CamTest {
 protected:
  // The region is made in c_. Source regions may overlap there, since a job places pieces without
  // regard to where they were drawn.
  CQvxCurve& Rect(double w, double h, double x = 0, double y = 0) { return MakeRegion(c_, Box(x, y, x + w, y + h)); }
  static CRectD BoxOf(const CQvxCurve& e) { return e.GetExtents(); }
  std::unique_ptr<CDrawingList> Build(const CNestingJob& job, bool labels) {
    auto sheets = std::make_unique<CDrawingList>();
    job.BuildSheets(*sheets, "Parts", "Labels", labels, style_);
    return sheets;
  }
  // The part entities (layer "Parts") of sheet i.
  static std::vector<CQvxCurve*> Parts(const CDrawingList& sheets, int i, int kind = drawing::kKindRegion) {
    std::vector<CQvxCurve*> out;
    const CQvxCurves& c = *sheets.GetAt(i)->GetCollection();
    // Entity 0 is the sheet's own outline, so counting starts at 1. The filter is the entity kind,
    // which lets the same helper collect the labels.
    for (int k = 1; k < c.GetCount(); ++k)
      if (c.GetAt(k)->GetKind() == kind) out.push_back(c.GetAt(k));
    return out;
  }
  TextStyle style_;
};

TEST(NestingGrid, TheStepFollowsThePrecisionAndShrinksUntilBothSidesHaveFiftyCells) {
  struct Case {
    Precision precision;
    double width, height, step;
    int columns, rows;
  };
  // The steps start at 4, 3, 2 and 1 from Low to VeryHigh and shrink by 0.8 while either side has
  // fewer than fifty cells; a side has floor(size / step) + 1. High on 1000 x 60 goes 2, 1.6, 1.28
  // (47 rows), 1.024 (59 rows) and stops.
  const double shrunk = 4 * std::pow(0.8, 8);  // 11, 13, ... 48 cells, then 60
  for (const Case& c : {Case{Precision::Low, 40, 40, shrunk, 60, 60}, Case{Precision::Medium, 1000, 500, 3, 334, 167},
                        Case{Precision::VeryHigh, 1000, 500, 1, 1001, 501}, Case{Precision::High, 1000, 60, 1.024, 977, 59},
                        Case{Precision::Low, 0, 100, 0, 0, 0}}) {
    // Starting from -1 shows that the zero-width case sets the outputs too. No step could give a
    // zero width fifty cells, hence the zeros expected there.
    int columns = -1, rows = -1;
    EXPECT_NEAR(CNestingJob::GridStep(c.precision, c.width, c.height, columns, rows), c.step, 1e-12) << c.width;
    EXPECT_EQ(columns, c.columns) << c.width << " x " << c.height;
    EXPECT_EQ(rows, c.rows) << c.width << " x " << c.height;
  }
}

TEST_F(NestingTest, CopiesThatDoNotFitTogetherOpenASecondSheetAndEachBoxStartsHalfTheSpaceIn) {
  CNestingJob job(10, 100, 100);
  job.precision = Precision::VeryHigh;
  // Each copy takes 60 plus the space of 10, so two side by side need 140 of the 100 available.
  // The source position (500, 500) must not carry over to the sheet. The final argument 0 puts the
  // label at the region's seed; 1, used for the triangles, puts it in a corner.
  job.AddPiece(Rect(60, 60, 500, 500), 0, 2, "R1", 0);
  job.AddPiece(Rect(20, 20), 0, 0, "none", 0);  // no copies, no piece
  ASSERT_EQ(job.pieces.size(), 2u);
  EXPECT_EQ(job.Run(), 0);
  EXPECT_EQ(job.pieces[0]->sheetIndex, 0);
  EXPECT_EQ(job.pieces[1]->sheetIndex, 1);
  const std::unique_ptr<CDrawingList> sheets = Build(job, true);
  ASSERT_EQ(sheets->GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const CQvxCurves& c = *sheets->GetAt(i)->GetCollection();
    // The sheet outline first, on the default layer; the part on "Parts", its label on "Labels".
    const CRectD outline = BoxOf(*c.GetAt(0));
    EXPECT_EQ(c.GetAt(0)->GetLayer(), 0);
    EXPECT_NEAR(outline.right - outline.left, 100, 1e-9);
    const std::vector<CQvxCurve*> parts = Parts(*sheets, i);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(c.GetLayers()->GetAt(parts[0]->GetLayer())->name, "Parts");
    EXPECT_NEAR(BoxOf(*parts[0]).left, 5, 1e-9);
    EXPECT_NEAR(BoxOf(*parts[0]).bottom, 5, 1e-9);
    const std::vector<CQvxCurve*> labels = Parts(*sheets, i, drawing::kKindText);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(display::GetText(*labels[0]), "R1");
    EXPECT_EQ(c.GetLayers()->GetAt(labels[0]->GetLayer())->name, "Labels");
    EXPECT_EQ(labels[0]->FindWork()->partLink, parts[0]->GetId());
    // At the region's seed, inside the placed part.
    const CPoint2D at = labels[0]->GetTextData()->insertion;
    EXPECT_TRUE(BoxOf(*parts[0]).ContainsPoint(at.x, at.y)) << at.x << ", " << at.y;
  }
}

TEST_F(NestingTest, EachSideGathersThePiecesAtItsEdge) {
  struct Case {
    Side side;
    double left, bottom;  // of the first piece's box
  };
  // 200 x 100 sheet, a 30 x 20 piece, space 10, step 1: the free cells run 0..160 and 0..70.
  for (const Case& c : {Case{Side::Bottom, 5, 5}, Case{Side::Left, 5, 5}, Case{Side::Top, 5, 75},
                        Case{Side::Right, 165, 5}}) {
    CNestingJob job(10, 200, 100);
    job.precision = Precision::VeryHigh;
    job.side = c.side;
    // With the space a piece takes 40 x 30, leaving 200 - 40 = 160 and 100 - 30 = 70. Half the
    // space then brings the far boxes to 160 + 5 = 165 and 70 + 5 = 75.
    job.AddPiece(Rect(30, 20), 0, 2, "", 0);
    ASSERT_EQ(job.Run(), 0);
    const std::unique_ptr<CDrawingList> sheets = Build(job, false);
    ASSERT_EQ(sheets->GetCount(), 1);
    const std::vector<CQvxCurve*> parts = Parts(*sheets, 0);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NEAR(BoxOf(*parts[0]).left, c.left, 1e-9) << static_cast<int>(c.side);
    EXPECT_NEAR(BoxOf(*parts[0]).bottom, c.bottom, 1e-9) << static_cast<int>(c.side);
    // The second one beside the first, along the side, the space between them.
    const CRectD a = BoxOf(*parts[0]), b = BoxOf(*parts[1]);
    const bool alongX = c.side == Side::Bottom || c.side == Side::Top;
    EXPECT_NEAR(alongX ? b.bottom : b.left, alongX ? a.bottom : a.left, 1e-9) << static_cast<int>(c.side);
    // Either piece may lie first along the axis, so the larger of the two signed distances is the
    // gap. The upper bound of 12 leaves room for positions that move in whole steps.
    const double gap = alongX ? std::max(b.left - a.right, a.left - b.right) : std::max(b.bottom - a.top, a.bottom - b.top);
    EXPECT_GE(gap, 10 - 1e-9) << static_cast<int>(c.side);
    EXPECT_LE(gap, 12) << static_cast<int>(c.side);
  }
}

TEST_F(NestingTest, APieceThatFillsTheSheetExactlyIsPlacedAndOneThatFitsNoSheetIsReported) {
  CNestingJob job(10, 100, 100);
  job.precision = Precision::VeryHigh;
  // 90 plus the space is exactly 100, which leaves a single free position; an exclusive limit
  // would reject it. The other piece needs 130 and so would not fit turned either.
  job.AddPiece(Rect(90, 90), 0, 1, "Full", 0);
  job.AddPiece(Rect(120, 30), 0, 1, "Long", 0);
  EXPECT_EQ(job.Run(), 1);
  EXPECT_TRUE(job.pieces[0]->area > job.pieces[1]->area);
  EXPECT_EQ(job.pieces[0]->placed, 1);
  EXPECT_EQ(job.pieces[1]->placed, 0);
  EXPECT_TRUE(ui_.Saw("1 (Long) parts do not fit on a sheet and were left out."));
  const std::unique_ptr<CDrawingList> sheets = Build(job, false);
  ASSERT_EQ(sheets->GetCount(), 1);
  EXPECT_EQ(Parts(*sheets, 0).size(), 1u);
}

TEST_F(NestingTest, APieceThatOnlyFitsTurnedIsTurnedWithItsLabelInTheOtherCorner) {
  // Two right triangles of 90 x 50 on a 100 x 60 sheet: the second one fits
  // only turned, into the half the first one leaves.
  CQvxCurve& t = MakeRegion(c_, {{0, 0}, {90, 0}, {0, 50}, {0, 0}});
  // With the space of 2 the triangle's box takes 92 x 52, so two upright ones cannot share 100 x
  // 60. Running both settings shows that the turn alone saves the second sheet.
  for (const int turn : {0, 1}) {
    CNestingJob job(2, 100, 60);
    job.precision = Precision::VeryHigh;
    job.allowTurn = turn;
    job.AddPiece(t, 0, 2, "T", 1);
    EXPECT_EQ(job.Run(), 0) << turn;
    // Without the turn it needs a sheet of its own.
    ASSERT_EQ(job.pieces[1]->sheetIndex, turn ? 0 : 1);
    if (!turn) continue;
    EXPECT_EQ(job.pieces[0]->turned, 0);
    EXPECT_EQ(job.pieces[1]->turned, 1);
    EXPECT_NEAR(job.pieces[1]->labelAngle, std::numbers::pi, 1e-12);
    style_.height = 4;
    const std::unique_ptr<CDrawingList> sheets = Build(job, true);
    ASSERT_EQ(sheets->GetCount(), 1);
    const std::vector<CQvxCurve*> parts = Parts(*sheets, 0), labels = Parts(*sheets, 0, drawing::kKindText);
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_EQ(labels.size(), 2u);
    // The turned one has its right angle at the top right of its box.
    const CRectD box = BoxOf(*parts[1]);
    CPoint2D corner;
    // Point 0 is the source's right angle at (0, 0), its lower left corner, and a half turn
    // carries it to the upper right.
    ASSERT_TRUE(parts[1]->GetEndPoint(0, corner));
    EXPECT_NEAR(corner.x, box.right, 1e-9);
    EXPECT_NEAR(corner.y, box.top, 1e-9);
    const CTextData& upright = *labels[0]->GetTextData();
    const CTextData& turned = *labels[1]->GetTextData();
    const CRectD first = BoxOf(*parts[0]);
    // An upright label starts 3 in from the left, and the text height 4 plus 3 below the top. The
    // turned label mirrors both offsets from the opposite corner.
    EXPECT_NEAR(upright.insertion.x, first.left + 3, 1e-9);
    EXPECT_NEAR(upright.insertion.y, first.top - 4 - 3, 1e-9);
    EXPECT_NEAR(turned.insertion.x, box.right - 3, 1e-9);
    EXPECT_NEAR(turned.insertion.y, box.bottom + 4 + 3, 1e-9);
    EXPECT_NEAR(turned.rotation, std::numbers::pi, 1e-12);
  }
}

TEST_F(NestingTest, HolesTakeOtherPartsOnlyWhenAllowedAndStayInTheResult) {
  CQvxCurve& frame = MakeRegion(c_, Box(0, 0, 90, 90), {Box(15, 15, 75, 75)});
  CQvxCurve& small = Rect(20, 20);
  for (const int inside : {0, 1}) {
    CNestingJob job(10, 100, 100);
    job.precision = Precision::VeryHigh;
    job.partsInsideHoles = inside;
    // The small piece is added first, yet the frame comes out as the first part: the order of
    // adding does not decide the order of placing.
    job.AddPiece(small, 0, 1, "", 0);
    job.AddPiece(frame, 0, 1, "", 0);
    ASSERT_EQ(job.Run(), 0);
    const std::unique_ptr<CDrawingList> sheets = Build(job, false);
    // The frame and its space fill the whole sheet, so the small part can join it only inside the
    // 60 x 60 hole.
    ASSERT_EQ(sheets->GetCount(), inside ? 1 : 2) << inside;
    const std::vector<CQvxCurve*> parts = Parts(*sheets, 0);
    ASSERT_GE(parts.size(), 1u);
    EXPECT_EQ(parts[0]->GetRegionLoopCount(), 1) << inside;  // the big one first
    if (inside) {
      ASSERT_EQ(parts.size(), 2u);
      const CRectD hole = BoxOf(*parts[0]->GetRegionLoop(0)), in = BoxOf(*parts[1]);
      EXPECT_GE(in.left, hole.left + 5 - 1e-9);
      EXPECT_LE(in.right, hole.right - 5 + 1e-9);
      EXPECT_GE(in.bottom, hole.bottom + 5 - 1e-9);
    }
  }
}

TEST_F(NestingTest, AGroupPieceLabelsItsEntitiesInOrderAndKeepsThemTogether) {
  CQvxCurves group;
  for (int i = 0; i < 3; ++i) group.AddCopy(Rect(10, 10, 20.0 * i, 0), nullptr, -999);
  CNestingJob job(6, 300, 200);
  // The three squares span 50 x 10 before the turn. The piece's area is that of their common box,
  // 500, not the 300 the squares cover.
  job.AddPieceGroup(group, std::numbers::pi / 2, 1, "Rib", 0);
  ASSERT_EQ(job.pieces.size(), 1u);
  const CNestingPiece& piece = *job.pieces[0];
  ASSERT_EQ(piece.entities.GetCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(piece.entities.GetAt(i)->FindWork()->labelText, std::string("Rib") + static_cast<char>('a' + i));
  // Turned a quarter: 10 wide, 50 high, its box from (3, 3).
  EXPECT_NEAR(piece.area, 500, 1e-6);
  ASSERT_EQ(job.Run(), 0);
  const std::unique_ptr<CDrawingList> sheets = Build(job, true);
  ASSERT_EQ(sheets->GetCount(), 1);
  const std::vector<CQvxCurve*> parts = Parts(*sheets, 0);
  ASSERT_EQ(parts.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(BoxOf(*parts[i]).left, 3, 1e-9);
    // The quarter turn sends the x offsets 0, 20 and 40 to y, so the first entity ends up lowest
    // and the distances between them are kept.
    EXPECT_NEAR(BoxOf(*parts[i]).bottom, 3 + 20.0 * i, 1e-9);
  }
  const std::vector<CQvxCurve*> labels = Parts(*sheets, 0, drawing::kKindText);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(display::GetText(*labels[2]), "Ribc");
  EXPECT_NEAR(labels[2]->GetTextData()->rotation, std::numbers::pi / 2, 1e-12);
}

TEST_F(NestingTest, PlacedRectanglesKeepTheSpaceBetweenThemAndStayOnTheirSheets) {
  const double space = 6;
  for (const Precision precision : {Precision::Low, Precision::Medium, Precision::High, Precision::VeryHigh}) {
    CNestingJob job(space, 250, 120);
    job.precision = precision;
    job.allowTurn = 1;
    // The remainders give a fixed, repeatable spread of sizes: i = 1 gives 52 x 33. None is wider
    // than 71 or higher than 39, so each one fits a sheet and Run must return 0.
    for (int i = 0; i < 14; ++i) job.AddPiece(Rect(15 + (i * 37) % 60, 10 + (i * 23) % 45), 0, 1, "", 0);
    ASSERT_EQ(job.Run(), 0);
    const std::unique_ptr<CDrawingList> sheets = Build(job, false);
    int placed = 0;
    for (int s = 0; s < sheets->GetCount(); ++s) {
      const std::vector<CQvxCurve*> parts = Parts(*sheets, s);
      placed += static_cast<int>(parts.size());
      for (size_t i = 0; i < parts.size(); ++i) {
        const CRectD a = BoxOf(*parts[i]);
        EXPECT_GE(std::min(a.left, a.bottom), space / 2 - 1e-9);
        EXPECT_LE(a.right, 250 - space / 2 + 1e-9);
        EXPECT_LE(a.top, 120 - space / 2 + 1e-9);
        for (size_t j = i + 1; j < parts.size(); ++j) {
          const CRectD b = BoxOf(*parts[j]);
          // Boxes are apart when at least one axis separates them, so the largest of the four
          // signed distances counts; it is negative when they overlap.
          const double gap = std::max({b.left - a.right, a.left - b.right, b.bottom - a.top, a.bottom - b.top});
          EXPECT_GE(gap, space - 1e-9) << static_cast<int>(precision) << ": " << i << ", " << j;
        }
      }
    }
    EXPECT_EQ(placed, 14);
    EXPECT_LE(sheets->GetCount(), 3) << static_cast<int>(precision);
  }
}

}  // namespace
