// What the toolpath dialogs decide: new toolpath defaults in both units,
// the values as shown and read, the checks of OK, the entities taken and
// what a loaded template may change.

#include "cam/toolpath_dialog.h"

#include <gtest/gtest.h>

#include <fstream>

#include "cam/tests/cam_test_support.h"
#include "drawing/cam_drawing.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"

namespace {

// Initialize hands the drawing its entity collection, which Stock and the selection test reach
// through GetCollection, so it runs in the constructor before them.
struct ToolpathDialogLogic : ::testing::Test {
  platform::testing::RecordingUserInteraction ui;
  CCamDrawing drawing;
  ScopedGeoTolerance tolerance;
  ToolpathDialogLogic() { drawing.Initialize({}, std::make_unique<CQvxCurves>()); }
  void Stock(double thickness, bool inch, bool originOnTop = true, double tolerance = 0.01) {
    // Inches are set here but never set back, so a test that mixes both units has to choose
    // millimetres itself. Thickness and tolerance are given in the drawing's unit.
    if (inch) drawing.GetCollection()->SetUnits("inch", "in", 25.4);
    drawing.camSettings.stockThickness = thickness;
    drawing.camSettings.stockOption = originOnTop ? 1 : 0;
    // The parameter hides the fixture member of the same name, so the argument is what gets
    // stored.
    drawing.settings.tolerance = tolerance;
  }
};

TEST_F(ToolpathDialogLogic, NewToolpathDefaultsFollowTheStockInItsUnit) {
  struct Case {
    int kind;
    double thickness;
    bool inch;
    double finalDepth, safeZ;
    const char* shownFinal;
  };
  // Toolpath values are in millimetres whatever the drawing's unit. A profile goes through the
  // stock: 0.5 inch is 12.7. Along a vector the depth is 1, but 0.75, half the thickness, for
  // stock of 1.5. The safe height is the thickness plus 5 mm, or plus 0.25 inch: (0.5 + 0.25) *
  // 25.4 = 19.05.
  const Case cases[] = {
      {CToolpath::kProfile, 0.5, true, 12.7, 19.05, "0.50000"},
      {CToolpath::kProfile, 20, false, 20, 25, "20.00"},
      {CToolpath::kAlongVector, 20, false, 1, 25, "1.00"},
      {CToolpath::kAlongVector, 1.5, false, 0.75, 6.5, "0.75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownFinal);
    // Takes back the inches that the case before may have left in the shared drawing.
    drawing.GetCollection()->SetUnits("millimeter", "mm", 1.0);
    Stock(c.thickness, c.inch, true, c.inch ? 0.001 : 0.01);
    CToolpath t = cam::NewDialogToolpath(c.kind);
    EXPECT_FALSE(cam::ToolDefined(t.tool));
    // Set beforehand so that the reset shows: the defaults clear it for a profile and leave it at
    // 1 along a vector.
    t.cornerOvercut = 1;
    cam::SetNewToolpathDefaults(t, drawing);
    EXPECT_NEAR(t.finalDepth, c.finalDepth, 1e-9);
    EXPECT_NEAR(t.safeZ, c.safeZ, 1e-9);
    EXPECT_EQ(t.homeZ, t.safeZ);
    EXPECT_NEAR(t.tolerance, c.inch ? 0.0254 : 0.01, 1e-12);
    EXPECT_EQ(t.plungeClearance, 2.0);
    EXPECT_EQ(t.cornerOvercut, c.kind == CToolpath::kProfile ? 0 : 1);
    EXPECT_EQ(platform::text::FormatFixed(cam::ShownToolpathLength(t.finalDepth, c.inch),
                                          cam::ToolpathLengthDecimals(c.inch)),
              c.shownFinal);
    // Converting to the shown unit and back must return the stored height, or opening the dialog
    // and pressing OK would shift it.
    EXPECT_NEAR(cam::ToolpathLengthFromShown(cam::ShownToolpathLength(t.safeZ, c.inch), c.inch), t.safeZ, 1e-9);
  }
  EXPECT_EQ(cam::NewDialogToolpath(CToolpath::kAlongVector).name, "Along Vector Path - Unnamed");
}

TEST_F(ToolpathDialogLogic, SafeZIsAHeightAndHomeNeverBelowIt) {
  CToolpath t;
  // The sign of the safe height is dropped, giving 15, and a home of 5 is then raised to that; a
  // home of 40 is already above it and stays.
  t.safeZ = -15, t.homeZ = 5;
  cam::NormaliseFastMoves(t);
  EXPECT_EQ(t.safeZ, 15);
  EXPECT_EQ(t.homeZ, 15);
  t.homeZ = 40;
  cam::NormaliseFastMoves(t);
  EXPECT_EQ(t.homeZ, 40);
}

TEST_F(ToolpathDialogLogic, OkRefusesASafeZInsideTheStockAndAsksAboutDeepCuts) {
  struct Case {
    bool originOnTop;
    double safeZ, finalDepth;
    cam::ToolpathCheck expected;
  };
  // The stock is 10 thick. With the origin at the bottom its top is at 10, so a safe height of 10
  // is refused and 12 passes; with the origin on top the limit is 0. In both cases the limit
  // itself is refused. A depth of 10 just reaches the bottom and passes, while 12 leads to the
  // question.
  const Case cases[] = {
      {false, 8, 5, cam::ToolpathCheck::SafeZInsideStock},
      {false, 10, 5, cam::ToolpathCheck::SafeZInsideStock},
      {false, 12, 5, cam::ToolpathCheck::Ok},
      {true, 8, 5, cam::ToolpathCheck::Ok},
      {true, 0, 5, cam::ToolpathCheck::SafeZInsideStock},
      {true, 8, 12, cam::ToolpathCheck::DeeperThanStock},
      {true, 8, 10, cam::ToolpathCheck::Ok},
  };
  for (const Case& c : cases) {
    Stock(10, false, c.originOnTop);
    CToolpath t;
    t.safeZ = c.safeZ, t.finalDepth = c.finalDepth;
    EXPECT_EQ(cam::CheckToolpath(t, drawing), c.expected) << c.originOnTop << " " << c.safeZ << " " << c.finalDepth;
  }
}

TEST_F(ToolpathDialogLogic, TheSelectionIsTheSelectedEntitiesOfTheKindsMachined) {
  CQvxCurves& c = *drawing.GetCollection();
  // These references are held while more entities are added, so the collection must not move its
  // entities as it grows.
  CQvxCurve& stock = cam::testing::MakeRegion(c, cam::testing::Box(0, 0, 300, 200));
  CQvxCurve& region = cam::testing::MakeRegion(c, cam::testing::Box(10, 10, 20, 20));
  CQvxCurve& line = cam::testing::Outline(c, {{0, 0}, {5, 5}});
  CQvxCurve& unselected = cam::testing::MakeRegion(c, cam::testing::Box(30, 30, 40, 40));
  CQvxCurve& erased = cam::testing::MakeRegion(c, cam::testing::Box(50, 50, 60, 60));
  // The erased region is selected first and marked after, so its absence below shows that the mark
  // outweighs the selection.
  for (CQvxCurve* e : {&stock, &region, &line, &erased}) CQvxCurve::SelectEntity(*e, true, 0);
  erased.SetErasedMark(1);
  (void)unselected;
  // With false the stock's region is taken like the others, with true it is left out. A profile
  // takes regions alone, so the selected line appears just for the along vector kind. The ids come
  // in the order of the collection.
  EXPECT_EQ(cam::SelectedToolpathEntities(drawing, CToolpath::kProfile, false),
            (std::vector<int32_t>{stock.GetId(), region.GetId()}));
  EXPECT_EQ(cam::SelectedToolpathEntities(drawing, CToolpath::kProfile, true), (std::vector<int32_t>{region.GetId()}));
  EXPECT_EQ(cam::SelectedToolpathEntities(drawing, CToolpath::kAlongVector, true),
            (std::vector<int32_t>{region.GetId(), line.GetId()}));
  EXPECT_EQ(cam::SelectionLabel(CToolpath::kProfile, 0), "0 selected Region(s)");
  CToolpath t = cam::NewDialogToolpath(CToolpath::kProfile);
  // Two conditions must hold together: a defined tool and at least one entity. The calls below
  // lack first the one, then the other, then neither.
  EXPECT_FALSE(cam::CanAcceptToolpath(t, 1)) << "undefined tool";
  t.tool.type = CCamTool::kSlotDrill;
  EXPECT_FALSE(cam::CanAcceptToolpath(t, 0));
  EXPECT_TRUE(cam::CanAcceptToolpath(t, 1));
}

TEST_F(ToolpathDialogLogic, ALoadedTemplateKeepsTheToolpathsIdKindAndEntities) {
  platform::testing::TempDir dir;
  CToolpath saved = cam::testing::MakeToolpath(CToolpath::kProfile, 3, {5, 6});
  // Id, kind, entities and the enabled mark all differ from those of the edited toolpath, so any
  // of them taken over from the template would show.
  saved.id = 9, saved.name = "Template", saved.finalDepth = 4.5, saved.enabled = 0;
  const std::string path = dir.File("t.pt1");
  ASSERT_EQ(saved.SaveTemplate(path), 1);
  CToolpath edited = cam::NewDialogToolpath(CToolpath::kAlongVector);
  edited.id = 3, edited.entityIds = {42};
  ASSERT_TRUE(cam::LoadToolpathTemplate(edited, path));
  EXPECT_EQ(edited.id, 3);
  EXPECT_EQ(edited.kind, CToolpath::kAlongVector);
  EXPECT_EQ(edited.enabled, 1);
  EXPECT_EQ(edited.entityIds, (std::vector<int32_t>{42}));
  EXPECT_EQ(edited.name, "Template");
  EXPECT_EQ(edited.finalDepth, 4.5);
  EXPECT_EQ(edited.tool.D, 3);

  // A damaged template changes nothing and says why.
  const std::string damaged = dir.File("d.pt1");
  { std::ofstream(damaged, std::ios::binary) << std::string("\x05\x00\x00\x00v1.01\x02", 10); }
  // The explicit length of 10 above is needed because the text holds zero bytes and would
  // otherwise end at the first of them. This copy is taken after the good template was loaded, so
  // the name compared is the one from that template.
  const CToolpath before = edited;
  EXPECT_FALSE(cam::LoadToolpathTemplate(edited, damaged));
  EXPECT_EQ(edited.name, before.name);
  EXPECT_TRUE(ui.Saw("d.pt1"));
  EXPECT_TRUE(ui.Saw("damaged"));
}

}  // namespace
