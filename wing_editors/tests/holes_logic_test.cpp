// The lightening-hole editors' logic: new holes from the outline, sizes
// never below a millimetre, the saved-area total, the web type cycle,
// refused changes, Cancel's backup, and the two faces of a block in step.

#include "wing_editors/holes_logic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "project/progetto.h"
#include "wing_editors/tests/hole_outlines.h"

namespace {

using wing_editors::HoleButton;
using wing_editors::HolesEditor;

using wing_editors::testing::Box;

// Runs HolesEditor without a dialog: a test opens it on one or two faces, sets the entry fields,
// calls the button actions, and reads the hole lists, rows and messages. The editor works directly
// on the CShapes lists the faces point at, so changes show in the fixture's own lists at once and
// RestoreBackup has to undo them there. Open comes before any other action. BlockFixture adds a
// second face, on which a hole is the pair of entries with the same index in both lists.
struct HolesFixture : ::testing::Test {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  std::unique_ptr<CProgetto> project;
  CShapes holes;
  void SetUp() override { project = std::make_unique<CProgetto>(dir.Path(), "", 0); }
  // The face keeps a pointer to the outline, so the caller's outline must outlive the editor. That
  // is why the tests declare it first.
  std::vector<wing_editors::HoleFace> Face(const CQvxCurve& outline) {
    wing_editors::HoleFace f;
    f.holes = &holes;
    f.outlineEntity = &outline;
    return {f};
  }
};

TEST_F(HolesFixture, NewHolesFollowTheOutline) {
  // 100 x 40, top 40, centre x 50.
  const auto outline = Box(0, 0, 100, 40);
  HolesEditor editor(project.get(), Face(*outline), 1);
  ASSERT_TRUE(editor.Open());
  EXPECT_TRUE(editor.Rows().empty());
  EXPECT_TRUE(editor.TotalText().empty());
  EXPECT_EQ(editor.SelectedIndex(), -1);
  EXPECT_DOUBLE_EQ(editor.fields[0].size1, 14.0);
  EXPECT_EQ(editor.ribMode, 1);

  ASSERT_TRUE(editor.Add(HoleButton::Hole));
  ASSERT_EQ(holes.GetSize(), 1);
  const CShape& h = *holes.items[0];
  const CRectD box = h.vertices.GetBounds();
  // The new hole is 70 wide and centred on x = 50. Its lower edge lies on the outline's top at 40
  // and its height is twice size1, 2 * 14 = 28, so it starts outside the outline for the user to
  // move in.
  EXPECT_NEAR(box.left, 15, 1e-9);
  EXPECT_NEAR(box.right, 85, 1e-9);
  EXPECT_NEAR(box.bottom, 40, 1e-9);
  EXPECT_NEAR(box.top, 68, 1e-9);
  EXPECT_EQ(h.TipoWeb, 1);
  EXPECT_EQ(editor.SelectedRow(), 0);
  EXPECT_EQ(editor.Status(), "Move the Hole to the right position and size/shape it....");
  EXPECT_TRUE(editor.Modified());
  // Its shape copy is on the canvas, in grip mode.
  const CQvxCurve* copy = editor.CanvasDrawing(0).GetCollection()->FindById(editor.ShapeId(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->IsGripSelected());
}

TEST_F(HolesFixture, ShapedHoleHalfSizesAndTheMillimetreMinimum) {
  const auto outline = Box(-50, -6, 100, 12);
  HolesEditor editor(project.get(), Face(*outline), 0);
  ASSERT_TRUE(editor.Open());
  editor.fields[0].thickness = 2;
  ASSERT_TRUE(editor.Add(HoleButton::ShapedHole));
  const CShape& s = *holes.items[0];
  ASSERT_EQ(s.vertices.GetSize(), 4);
  // A thickness of 2 is taken in full at the left and right, 50 - 2 = 48, but by half at the
  // bottom and top, 6 - 1 = 5.
  const CPoint2D expected[] = {{-48, -5}, {48, -5}, {48, 5}, {-48, 5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(s.vertices[i].x, expected[i].x, 1e-9);
    EXPECT_NEAR(s.vertices[i].y, expected[i].y, 1e-9);
  }
  EXPECT_EQ(s.kind, 3);

  // Below the minimum in one size only: 0.5 is raised to 1 while 4 stays, so the sizes are limited
  // separately.
  editor.fields[0].size1 = 0.5;
  editor.fields[0].size2 = 4;
  editor.fields[0].x = 10;
  editor.fields[0].y = 0;
  ASSERT_TRUE(editor.Add(HoleButton::Rectangle));
  EXPECT_DOUBLE_EQ(holes.items[1]->Value1MM, 1.0);
  EXPECT_DOUBLE_EQ(holes.items[1]->Value2MM, 4.0);
}

TEST_F(HolesFixture, AnEighthOfTheAreaShowsTwelveAndAHalf) {
  const auto outline = Box(0, 0, 100, 40);  // 4000 mm2
  HolesEditor editor(project.get(), Face(*outline), 0);
  ASSERT_TRUE(editor.Open());
  EXPECT_DOUBLE_EQ(editor.ReferenceArea(), 4000);
  // A 25 by 20 rectangle about the outline's centre: 500 of 4000 mm2 is 12.5%, a share that shows
  // whether the decimal is kept.
  editor.fields[0] = {50, 20, 25, 20, 0, 5};
  ASSERT_TRUE(editor.Add(HoleButton::Rectangle));
  EXPECT_EQ(editor.TotalText(), "( Extimated weight saving = 12.5% )");
  ASSERT_EQ(editor.Rows().size(), 1u);
  EXPECT_EQ(editor.Rows()[0].area, "12.5%");
  // The images 0 to 8 belong to the web types of shaped holes, as the next test shows; a rectangle
  // has its own.
  EXPECT_EQ(editor.Rows()[0].image, 9);
}

TEST_F(HolesFixture, NineDoubleClicksBringTheWebTypeBack) {
  const auto outline = Box(0, 0, 200, 80);
  HolesEditor editor(project.get(), Face(*outline), 0);
  ASSERT_TRUE(editor.Open());
  editor.fields[0].thickness = 3;
  ASSERT_TRUE(editor.Add(HoleButton::ShapedHole));
  const int start = holes.items[0]->TipoWeb;
  std::vector<int> images;
  for (int i = 0; i < 9; ++i) {
    // Acts on the selected hole, which is the one Add has just made. Each of the nine types must
    // build in this outline, or the cycle would stop part way.
    ASSERT_TRUE(editor.CycleWebType()) << i;
    images.push_back(editor.Rows()[0].image);
  }
  EXPECT_EQ(holes.items[0]->TipoWeb, start);
  // The row's image is the new web type: from a start of 0 the images run 1 to 8 and then 0.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(images[static_cast<size_t>(i)], (start + i + 1) % 9);
}

TEST_F(HolesFixture, ARefusedChangeKeepsTheLastValidShapeAndSaysSo) {
  const auto outline = Box(0, 0, 100, 40);
  HolesEditor editor(project.get(), Face(*outline), 0);
  ASSERT_TRUE(editor.Open());
  editor.fields[0].thickness = 2;
  ASSERT_TRUE(editor.Add(HoleButton::ShapedHole));
  const CRectD before = holes.items[0]->vertices.GetBounds();
  // A wall wider than the hole leaves nothing to cut.
  editor.fields[0].thickness = 200;
  EXPECT_FALSE(editor.ApplyToSelected());
  ASSERT_EQ(holes.GetSize(), 1);
  EXPECT_TRUE(holes.items[0]->valid);
  // Still 2, the wall of the first build. The change is tried without losing the old corners, so a
  // refusal leaves a hole that can be cut.
  EXPECT_DOUBLE_EQ(holes.items[0]->vertices.GetBounds().left, before.left);
  EXPECT_TRUE(ui.Saw(platform::LoadText(platform::text_id::kHoleChangeRefused)));
}

TEST_F(HolesFixture, HolesInvalidAtOpeningStayMarked) {
  const auto outline = Box(0, 0, 100, 40);
  // A stored hole without its corners cannot be built.
  holes.AddNew()->kind = 0;
  HolesEditor editor(project.get(), Face(*outline), 0);
  ASSERT_TRUE(editor.Open());
  ASSERT_EQ(holes.GetSize(), 1);
  ASSERT_EQ(editor.Rows().size(), 1u);
  EXPECT_TRUE(editor.Rows()[0].invalid);
  EXPECT_TRUE(ui.Saw(platform::LoadText(platform::text_id::kHolesInvalidAtOpening)));
  // Refilling never drops it; the user removes it.
  editor.FillList(false);
  EXPECT_EQ(holes.GetSize(), 1);
  // No Select call is needed: the marked hole is already the selected row after opening.
  editor.RemoveSelected();
  EXPECT_EQ(holes.GetSize(), 0);
}

TEST_F(HolesFixture, RestoreBackupPutsBackExactlyWhatWasThere) {
  const auto outline = Box(0, 0, 100, 40);
  // Added before the editor exists, so they belong to the state that the backup holds.
  for (double x : {10.0, 40.0, 70.0}) holes.AddNew()->SetRectangle({x, 20}, 10, 10, 0);
  HolesEditor editor(project.get(), Face(*outline), 0);
  ASSERT_TRUE(editor.Open());
  EXPECT_FALSE(editor.Modified());
  editor.Select(1);
  editor.RemoveSelected();
  // One hole removed and one added makes three again, so the count alone could not show a restore.
  // The kinds and centres checked below can.
  ASSERT_TRUE(editor.Add(HoleButton::Ellipse));
  EXPECT_TRUE(editor.Modified());
  editor.RestoreBackup();
  ASSERT_EQ(holes.GetSize(), 3);
  const double xs[] = {10, 40, 70};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(holes.items[static_cast<size_t>(i)]->kind, 1);
    EXPECT_DOUBLE_EQ(holes.items[static_cast<size_t>(i)]->PcMM.x, xs[i]);
  }
}

struct BlockFixture : HolesFixture {
  CShapes tip;
  CQvxCurves rootOutline, tipOutline;
  void SetUp() override {
    HolesFixture::SetUp();
    // The list takes a copy, so the temporary box may go at the end of the statement.
    rootOutline.AddCopy(*Box(0, 0, 200, 40), nullptr, -998);
    tipOutline.AddCopy(*Box(0, 0, 100, 20), nullptr, -998);
  }
  // Root first, tip second: the same order as the editor's fields, where index 0 is the root and 1
  // the tip.
  std::vector<wing_editors::HoleFace> Faces() {
    wing_editors::HoleFace r, t;
    r.holes = &holes;
    r.outlineList = &rootOutline;
    t.holes = &tip;
    t.outlineList = &tipOutline;
    return {r, t};
  }
};

TEST_F(BlockFixture, ARectangleGoesToEachFaceSizedByItsOwnFields) {
  HolesEditor editor(project.get(), Faces(), 1);
  ASSERT_TRUE(editor.Open());
  // The root's area, 200 * 40; the tip's 100 * 20 is not added.
  EXPECT_DOUBLE_EQ(editor.ReferenceArea(), 8000);
  EXPECT_DOUBLE_EQ(editor.fields[0].x, 100);
  EXPECT_DOUBLE_EQ(editor.fields[1].x, 50);
  // Only size1 is changed, so each rectangle keeps the centre proposed for its own face, 100 and
  // 50.
  editor.fields[0].size1 = 30;
  editor.fields[1].size1 = 12;
  ASSERT_TRUE(editor.Add(HoleButton::Rectangle));
  ASSERT_EQ(holes.GetSize(), 1);
  ASSERT_EQ(tip.GetSize(), 1);
  EXPECT_DOUBLE_EQ(holes.items[0]->Value1MM, 30);
  EXPECT_DOUBLE_EQ(tip.items[0]->Value1MM, 12);
  EXPECT_DOUBLE_EQ(holes.items[0]->PcMM.x, 100);
  EXPECT_DOUBLE_EQ(tip.items[0]->PcMM.x, 50);
  EXPECT_EQ(holes.items[0]->MODO_FOAM_CUTTING, 1);
  EXPECT_EQ(editor.Rows().size(), 1u);

  ASSERT_TRUE(editor.Add(HoleButton::Hole));
  // The same mode argument gave web type 1 on a single face; a hole on a block gets 0.
  EXPECT_EQ(holes.items[1]->TipoWeb, 0);
  editor.RestoreBackup();
  EXPECT_EQ(holes.GetSize(), 0);
  EXPECT_EQ(tip.GetSize(), 0);
}

TEST_F(BlockFixture, BothFacesChangeTogetherOrNotAtAll) {
  HolesEditor editor(project.get(), Faces(), 0);
  ASSERT_TRUE(editor.Open());
  editor.fields[0].thickness = editor.fields[1].thickness = 2;
  ASSERT_TRUE(editor.Add(HoleButton::ShapedHole));
  const CRectD root = holes.items[0]->vertices.GetBounds();
  const CRectD tipBox = tip.items[0]->vertices.GetBounds();
  // The root would still build, the tip would not.
  editor.fields[0].x += 10;
  editor.fields[1].thickness = 300;
  EXPECT_FALSE(editor.ApplyToSelected());
  // The root's move by 10 was possible by itself, yet it is dropped with the tip's refused change.
  // A hole changed on one face alone would no longer match its partner.
  EXPECT_DOUBLE_EQ(holes.items[0]->vertices.GetBounds().left, root.left);
  EXPECT_DOUBLE_EQ(tip.items[0]->vertices.GetBounds().left, tipBox.left);
  EXPECT_TRUE(ui.Saw(platform::FormatText(platform::text_id::kBlockHoleChangeRefused,
                                          platform::LoadText(platform::text_id::kBlockTipSide))));

  // Only pairs valid on both faces reach the block's cuts.
  CShape& bad = *tip.items[0];
  // Invalid on the tip only. The root's hole is still good, but its partner at the same index is
  // not, so neither is passed on.
  bad.valid = 0;
  CShapes validRoot, validTip;
  wing_editors::ValidHolePairs(holes, tip, validRoot, validTip);
  EXPECT_EQ(validRoot.GetSize(), 0);
  EXPECT_EQ(validTip.GetSize(), 0);
}

}  // namespace
