// The viewer's menu and commands: what the menu offers, the switches, the
// drawing saved as a copy in inches, and the snap step.

#include "wing_editors/viewer_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/units_of_measure.h"
#include "wing_editors/child_cad_viewer.h"

namespace wing_editors {
namespace {

// Runs the viewer's commands without a window: this host paints nothing, keeps its clock at 0 and
// only notes which timers run and at what interval. Menu commands go through RunViewerCommand and
// change settings that are shared between viewers, so the tests that alter them reset them before
// they end. Saving is checked by opening the written file again, since in inch mode the file
// differs from the drawing on screen.
struct QuietHost : ViewerHost {
  void RepaintNow() override {}
  double NowSeconds() const override { return 0.0; }
  void StartTimer(int id, int ms) override { running[id] = ms; }
  void StopTimer(int id) override { running.erase(id); }
  std::map<int, int> running;
};

bool Offers(const std::vector<ViewerMenuItem>& menu, int id) {
  return std::any_of(menu.begin(), menu.end(), [&](const ViewerMenuItem& i) { return i.id == id; });
}

TEST(ViewerMenu, OffersWhatTheViewerAllowsAndChecksTheSwitches) {
  QuietHost host;
  CChildCadViewer viewer(host);
  SharedViewerSettings() = {};
  auto menu = ViewerMenu(viewer, true);
  EXPECT_EQ(menu.size(), 16u);
  EXPECT_TRUE(Offers(menu, kFullScreenPreview));
  EXPECT_TRUE(Offers(menu, kOpenInCad));
  // Full screen depends on this switch of the viewer, opening in CAD on the second argument of
  // ViewerMenu; both are turned off here.
  viewer.AllowFullScreen = false;
  menu = ViewerMenu(viewer, false);
  EXPECT_FALSE(Offers(menu, kFullScreenPreview));
  EXPECT_FALSE(Offers(menu, kOpenInCad));
  EXPECT_EQ(menu.back().text, "Help About \"2D Graphic input value\"");

  platform::testing::TempDir dir;
  CSettingsFile ini(dir.File("program.ini"));
  struct Case {
    int id;
    bool checkedAfter;
  };
  // The first three switches are on by default and one run turns them off; radial snap starts off
  // and is turned on.
  for (const Case c : {Case{kShowTips, false}, Case{kShowCoordinates, false}, Case{kCadCursor, false},
                       Case{kRadialSnap, true}}) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(RunViewerCommand(viewer, c.id, ini));
    // The menu is built again after the command, because the check marks are set when it is made.
    for (const ViewerMenuItem& i : ViewerMenu(viewer, false))
      if (i.id == c.id) {
        EXPECT_EQ(i.checked, c.checkedAfter);
      }
  }
  // Tips off: the timer stops and the help line is empty; on again: the next tip.
  EXPECT_EQ(host.running.count(CChildCadViewer::kTipTimer), 0u);
  EXPECT_TRUE(viewer.HelpLineText().empty());
  RunViewerCommand(viewer, kShowTips, ini);
  // A timer that was not started would read as 0 here and fail. The checks for a stopped timer use
  // count, since the brackets would add an entry.
  EXPECT_EQ(host.running[CChildCadViewer::kTipTimer], CChildCadViewer::kTipMs);
  EXPECT_EQ(viewer.HelpLineText(), "Tip: Use the mouse-wheel to zoom");
  RunViewerCommand(viewer, kShowTips, ini);
  EXPECT_EQ(host.running.count(CChildCadViewer::kTipTimer), 0u);
  EXPECT_TRUE(viewer.HelpLineText().empty());
  // Only the cursor switch is written at once.
  EXPECT_EQ(ini.GetInt(kViewerSection, "SHOW_CAD_CURSOR", 7), 0);
  EXPECT_EQ(ini.GetInt(kViewerSection, "ShowHelpLine", 7), 7);
  // False means the command was not carried out here; the step needs a typed value and is stored
  // by StoreRadialSnapStep.
  EXPECT_FALSE(RunViewerCommand(viewer, kRadialSnapStep, ini));
  SharedViewerSettings() = {};
}

struct SavedDrawing {
  std::string unitName;
  double x = 0.0;
};

// Reads a saved file back and gives its unit name and the rightmost edge of its entities. Erased
// ones are skipped, and the edge starts at 0, so a drawing with nothing left gives 0.
SavedDrawing Reopen(const std::string& path) {
  CCadDrawing back;
  EXPECT_NE(back.OpenFile(path, false), 0) << path;
  SavedDrawing s;
  const CQvxCurves& c = *back.GetCollection();
  s.unitName = c.unitName;
  for (int i = 0; i < c.GetCount(); ++i) {
    if (c.GetAt(i)->IsErased()) continue;
    s.x = std::max(s.x, c.GetAt(i)->GetExtents().right);
  }
  return s;
}

TEST(ViewerSave, InInchModeTheDrawingIsSavedAsACopyInInches) {
  platform::testing::TempDir dir;
  struct Case {
    int unitCode;
    bool noInchConversion, allErased;
    const char* unitName;
    double x;
  };
  // The line is 254 mm long, so a conversion to inches gives 254 / 25.4 = 10. Without the
  // conversion the file keeps 254 but is still named inch. In millimetre mode, or with every
  // entity erased, the name must not be inch.
  for (const Case c : {Case{1, false, false, "inch", 10.0}, Case{1, true, false, "inch", 254.0},
                       Case{0, false, false, "", 254.0}, Case{1, false, true, "", 0.0}}) {
    SCOPED_TRACE(testing::Message() << c.unitCode << c.noInchConversion << c.allErased);
    CCadDrawing shown;
    shown.Initialize({}, nullptr);
    CQvxCurve* e = shown.GetCollection()->AddNew(nullptr);
    ASSERT_TRUE(e->MakeSegment(CPoint2D(0, 0), CPoint2D(254, 0), drawing::kKindLine));
    if (c.allErased) e->SetErasedMark(1);
    const auto units = CUnitsOfMeasure::WithCode(c.unitCode);
    // One entity that is not erased is enough to need a copy.
    EXPECT_EQ(NeedsExportCopy(shown), !c.allErased);
    const std::string path = dir.File("Picture.kv1");
    ASSERT_TRUE(SaveShownDrawing(shown, path, *units, c.noInchConversion));
    const SavedDrawing s = Reopen(path);
    if (std::string(c.unitName) == "inch")
      EXPECT_EQ(s.unitName, "inch");
    else
      EXPECT_NE(s.unitName, "inch");
    EXPECT_NEAR(s.x, c.x, 1e-6);
    // The shown drawing keeps its millimetres.
    EXPECT_DOUBLE_EQ(e->GetExtents().right, 254.0);
  }
}

TEST(ViewerSave, TheMenuCommandAsksForTheFileAndSavesInInches) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  // The menu command takes no unit argument, so the inch mode has to be set for the whole program.
  ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  CCadDrawing shown;
  shown.Initialize({}, nullptr);
  ASSERT_TRUE(shown.GetCollection()->AddNew(nullptr)->MakeSegment(CPoint2D(0, 0), CPoint2D(254, 0), drawing::kKindLine));
  QuietHost host;
  CChildCadViewer viewer(host);
  viewer.Drawing = &shown;
  CSettingsFile ini(dir.File("program.ini"));
  // Used in order: the first request is cancelled, the second gets a file name.
  ui.saveChoices = {std::nullopt, dir.File("Wing.kv1")};
  // Cancelling still returns true, as the command was recognised and handled.
  EXPECT_TRUE(RunViewerCommand(viewer, kSaveImage, ini));  // cancelled
  EXPECT_TRUE(RunViewerCommand(viewer, kSaveImage, ini));
  ASSERT_EQ(ui.fileRequests.size(), 2u);
  EXPECT_EQ(ui.fileRequests[0].fileName, "Picture.kv1");
  const SavedDrawing s = Reopen(dir.File("Wing.kv1"));
  EXPECT_EQ(s.unitName, "inch");
  EXPECT_NEAR(s.x, 10.0, 1e-6);
}

TEST(ViewerSnapStep, ATypedStepBelowTheMinimumStoresHalfADisplayUnit) {
  platform::testing::TempDir dir;
  CSettingsFile ini(dir.File("program.ini"));
  const auto inch = CUnitsOfMeasure::WithCode(1);
  // All three are below half an inch, so each is stored as 0.5 * 25.4 = 12.7 mm, zero and negative
  // values included.
  for (const double typed : {0.0, 0.2, -1.0}) {
    StoreRadialSnapStep(typed, *inch, ini);
    EXPECT_NEAR(SharedViewerSettings().radialSnapStepMM, 12.7, 1e-9);
    // The step is kept in millimetres in the file too, whatever unit it was typed in.
    EXPECT_NEAR(ini.GetDouble(kViewerSection, "RadialSnapStepMM", 0.0), 12.7, 1e-9);
  }
  StoreRadialSnapStep(2.0, *inch, ini);
  // Two inches are above the minimum and are stored as 50.8 mm; converting back for display must
  // give 2 again.
  EXPECT_NEAR(RadialSnapStepShown(*inch), 2.0, 1e-9);
  SharedViewerSettings() = {};
}

}  // namespace
}  // namespace wing_editors
