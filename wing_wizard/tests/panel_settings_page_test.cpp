/*
 * Tests the panel settings from the plain functions up to the page in its sheet: global settings,
 * which controls a panel's choices enable, field ranges, applying a panel, the reminder on Next,
 * and the preview of a section with and without washout. The page tests build a project, bring it
 * to the panels page, open a sheet on it and work the controls by id; messages and answers go
 * through the test environment. The preview tests first give the panel an airfoil and a washout
 * and build the sections, then read the entities drawn.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "airfoils/tests/airfoil_test_support.h"
#include "controls/decimal_edits.h"
#include "controls/tests/field_range_road.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "foam_blocks/foam_block.h"
#include "wing/entity_geometry.h"
#include "wing/panel_section.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "platform/string_table.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing_wizard/panel_settings_logic.h"
#include "wing_wizard/ui/project_page_panels_setting.h"
#include "wing_wizard/ui/project_sheet.h"

namespace {

using platform::Answer;

// A missing file is reported but does not end the test, as ASSERT cannot be used in a function
// that returns a value. Tests that need the outline therefore assert on the airfoil's name or on
// the sections built from it.
CAirfoil ClarkY() {
  CAirfoil a;
  const std::string path = TestdataAirfoil("clarky_norm.dat");
  EXPECT_TRUE(FixtureExists(path));
  a.ReadDat(path, false, true, false);
  return a;
}

TEST(PanelSettingsLogic, GlobalSettingsAirfoilCheckAndControls) {
  WingTestEnv env;
  CProgetto p(env.Archive(), "", 1);
  p.PlannedPanelCount = 2;
  p.BuildDefaultPanels();

  wing_wizard::GlobalPanelSettings g = wing_wizard::LoadGlobalPanelSettings(p);
  EXPECT_DOUBLE_EQ(g.washoutPercent, p.WashoutApplicationPerc * 100.0);
  // The -1 is no valid interpolation choice and is stored as 0; the 40 percent become the fraction
  // 0.4.
  g = {-1, 1, 40.0, 2};
  wing_wizard::ApplyGlobalPanelSettings(g, p);
  EXPECT_EQ(p.RibsInterpolationType, 0);
  EXPECT_EQ(p.TEThicknessType, 1);
  EXPECT_DOUBLE_EQ(p.WashoutApplicationPerc, 0.4);
  EXPECT_EQ(p.JoiningType, 2);

  CAirfoil none;
  EXPECT_EQ(wing_wizard::AirfoilShownName(none), "\"Interpolated\"");
  // An airfoil without geometry is shown as interpolated, but it is refused with a message when it
  // is to be accepted as geometry.
  EXPECT_FALSE(wing_wizard::AcceptAirfoilGeometry(p.Pannelli, none));
  EXPECT_EQ(env.ui.Texts(), std::vector<std::string>{platform::LoadText(platform::text_id::kInvalidAirfoilGeometry)});
  const CAirfoil clark = ClarkY();
  ASSERT_FALSE(clark.Nome.empty());
  EXPECT_TRUE(wing_wizard::AcceptAirfoilGeometry(p.Pannelli, clark));

  wing_wizard::PanelSettingsEdit e = wing_wizard::LoadPanelSettingsEdit(*p.Pannelli.items[0]);
  // Only the root gets an airfoil, so root can be modified and tip cannot. Dihedral choice 1 opens
  // the tip elevation instead of the angle, and washout choice 1 closes the angle field at the
  // root while choice 0 leaves it open at the tip.
  e.root = clark;
  e.dihedralType = 1;
  e.rootWashoutType = 1;
  e.tipWashoutType = 0;
  auto c = wing_wizard::PanelSettingsControlsFor(p.Pannelli, 0, e, 0);
  EXPECT_TRUE(c.apply);
  EXPECT_FALSE(c.teThickness);
  EXPECT_FALSE(c.dihedralAngle);
  EXPECT_TRUE(c.tipElevation);
  EXPECT_FALSE(c.rootWashout);
  EXPECT_TRUE(c.tipWashout);
  EXPECT_TRUE(c.modifyRoot);
  EXPECT_FALSE(c.modifyTip);
  EXPECT_TRUE(c.interpolatedDihedral);  // not the last body panel
  // The second panel is the last body panel, so the interpolated dihedral is not offered. The last
  // argument, now 1, is what opens the trailing edge thickness.
  c = wing_wizard::PanelSettingsControlsFor(p.Pannelli, 1, e, 1);
  EXPECT_TRUE(c.teThickness);
  EXPECT_FALSE(c.interpolatedDihedral);
  // With no panel selected there is nothing to apply or modify, although the copy still holds an
  // airfoil.
  c = wing_wizard::PanelSettingsControlsFor(p.Pannelli, -1, e, 0);
  EXPECT_FALSE(c.apply);
  EXPECT_FALSE(c.modifyRoot);

  // Without sections a station preview says the rib is unavailable.
  CCadDrawing preview;
  preview.Initialize({}, nullptr);
  wing_wizard::BuildSectionPreview(p.Pannelli, 0, preview);
  // The single entity is the message itself; no outline or reference line is drawn with it.
  EXPECT_EQ(preview.GetCollection()->CountLive(), 1);
}

// Every numeric field of the panel settings, typed and left as a user does.
TEST(PanelSettingsLogic, PageFieldsRefuseWhatThePanelCannotUse) {
  WingTestEnv env;
  CProgetto p(env.Archive(), "", 1);
  p.SetName("Ranges");
  p.PlannedPanelCount = 2;
  p.BuildDefaultPanels();
  p.SetActivePage(kPageWingPlan);
  p.JumpToPage(kPagePanelsSetting);
  CProjectSheet sheet(p);
  sheet.SetActivePage(kPagePanelsSetting);
  sheet.show();
  sheet.activateWindow();
  // The ranges are checked as fields are left, and keyboard focus moves between widgets only in an
  // active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
  QWidget* page = sheet.GetActivePage();
  // The page enables each field by its choice; here all of them at once.
  for (const auto& [id, range] : wing_wizard::PanelSettingsRanges())
    page->findChild<QWidget*>(QStringLiteral("id%1").arg(id))->setEnabled(true);
  QWidget* list = page->findChild<QWidget*>(QStringLiteral("id%1").arg(CProgettoPagePanelsSetting::kListId));
  ASSERT_NE(list, nullptr);
  // The panel list is where the focus goes when a field is left, so it has to exist before the
  // walk starts.
  field_range_road::ExpectRangesHold(*page, *list, wing_wizard::PanelSettingsRanges(), env.ui);
}

TEST(PanelSettingsLogic, PageAppliesThePanelAndRemindsOnNext) {
  WingTestEnv env;
  CProgetto p(env.Archive(), "", 1);
  p.SetName("Panels");
  p.PlannedPanelCount = 2;
  p.BuildDefaultPanels();
  p.SetActivePage(kPageWingPlan);
  p.JumpToPage(kPagePanelsSetting);  // the splits stage gives every panel its root and tip
  ASSERT_EQ(p.GetActivePage(), kPagePanelsSetting);
  CProjectSheet sheet(p);
  sheet.SetActivePage(kPagePanelsSetting);
  auto* page = dynamic_cast<CProgettoPagePanelsSetting*>(sheet.GetActivePage());
  ASSERT_NE(page, nullptr);
  auto find = [&](int id) { return page->findChild<QWidget*>(QStringLiteral("id%1").arg(id)); };
  auto* list = static_cast<QTreeWidget*>(find(CProgettoPagePanelsSetting::kListId));
  ASSERT_EQ(list->topLevelItemCount(), 2);  // the wing tip is not listed
  EXPECT_EQ(page->SelectedPanel(), 0);
  EXPECT_EQ(static_cast<QLabel*>(find(CProgettoPagePanelsSetting::kRootNameId))->text(), "\"Interpolated\"");
  // The thickness is not yet set for each panel, and an interpolated root has no airfoil to
  // modify; both controls start disabled.
  EXPECT_FALSE(find(CProgettoPagePanelsSetting::kRootTEId)->isEnabled());
  EXPECT_FALSE(find(CProgettoPagePanelsSetting::kRootModifyId)->isEnabled());
  auto* sections = static_cast<QComboBox*>(find(CProgettoPagePanelsSetting::kSectionComboId));
  ASSERT_GT(sections->count(), 1);
  EXPECT_EQ(sections->itemText(0), "Wing planform");

  // A washout of 2 degrees on panel B reaches panel A's tip.
  page->SelectPanelRow(1);
  static_cast<QRadioButton*>(find(CProgettoPagePanelsSetting::kRootWashoutIds[0]))->click();
  static_cast<CEditDouble*>(find(CProgettoPagePanelsSetting::kRootWashoutId))->SetValue(2.0, 2);
  static_cast<QPushButton*>(find(CProgettoPagePanelsSetting::kApplyPanelId))->click();
  // 2 degrees are 0.0349 radians, stored negative; the neighbour's tip has to be exactly equal, as
  // both describe the same joint.
  EXPECT_NEAR(p.Pannelli.items[1]->WashoutAngoloInizio, -0.0349, 5e-5);
  EXPECT_EQ(p.Pannelli.items[0]->WashoutAngoloFine, p.Pannelli.items[1]->WashoutAngoloInizio);
  EXPECT_EQ(page->IsChanged(), 1);
  EXPECT_TRUE(find(CProgettoPageBase::kUndoId)->isEnabled());

  // "define it for each Panel" applies at once and enables the thicknesses.
  auto* teType = static_cast<QComboBox*>(find(CProgettoPagePanelsSetting::kTEThicknessTypeId));
  teType->setCurrentIndex(1);
  // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so the
  // test sends it itself to reach the page's handler.
  emit teType->activated(1);
  EXPECT_EQ(p.TEThicknessType, 1);
  EXPECT_TRUE(find(CProgettoPagePanelsSetting::kRootTEId)->isEnabled());

  // A typed washout percentage waits for its apply button.
  static_cast<CEditDouble*>(find(CProgettoPagePanelsSetting::kWashoutPercentId))->SetValue(60.0, 2);
  // Read after 60 was typed, and compared again after Next: neither typing nor leaving with No may
  // change the stored fraction.
  const double before = p.WashoutApplicationPerc;

  // An unapplied change asks on Next; No leaves the panel as it was.
  static_cast<CEditDouble*>(find(CProgettoPagePanelsSetting::kTipWashoutId))->setEnabled(true);
  static_cast<QRadioButton*>(find(CProgettoPagePanelsSetting::kTipWashoutIds[0]))->click();
  static_cast<CEditDouble*>(find(CProgettoPagePanelsSetting::kTipWashoutId))->SetValue(3.0, 2);
  // Remembered before Next; the typed 3 degrees are pending at this point and must not arrive in
  // the panel.
  const double tip = p.Pannelli.items[1]->WashoutAngoloFine;
  env.ui.answers = {Answer::No};
  sheet.findChild<QPushButton*>(QStringLiteral("id%1").arg(CWizardSheet::kNextId))->click();
  ASSERT_FALSE(env.ui.messages.empty());
  // The question has to come first; messages from the sheet's own checks can only follow it.
  EXPECT_EQ(env.ui.messages[0].text, platform::LoadText(platform::text_id::kPendingPanelSettingsQuestion));
  EXPECT_EQ(p.Pannelli.items[1]->WashoutAngoloFine, tip);
  EXPECT_DOUBLE_EQ(p.WashoutApplicationPerc, before);
  // The airfoils are missing: the sheet's checks keep the page.
  EXPECT_EQ(sheet.GetActiveIndex(), kPagePanelsSetting);
}

}  // namespace

namespace {

TEST(PanelSettingsLogic, SectionPreviewTurnsByTheWashoutWhenAsked) {
  WingTestEnv env;
  CProgetto p(env.Archive(), "", 1);
  p.PlannedWingTip = 0;
  p.BuildDefaultPanels();
  CPannello& panel = *p.Pannelli.items[0];
  panel.ProfiloInizio = panel.ProfiloFine = ClarkY();
  ASSERT_FALSE(panel.ProfiloInizio.Nome.empty());
  // Root flat and tip at -0.1 radians, so that there is a station with a clear turn to preview.
  panel.WashoutAngoloInizio = 0.0;
  panel.WashoutAngoloFine = -0.1;
  // The order matters: the stations and their ribs are brought up to date first, and the sections
  // are then built on them.
  panel.ValidateStations();
  p.Pannelli.ValidateCentine();
  ASSERT_EQ(CreateSections(p.Pannelli), 1);
  const CPanelSection& tip = panel.Centine.items.back()->Section;
  ASSERT_NE(tip.Outline.GetCurve(), nullptr);
  // Guards the comparison below: with hardly any turn, both previews would look the same.
  ASSERT_GT(std::abs(tip.WashoutAngle), 0.05);

  CCadDrawing plain, turned;
  plain.Initialize({}, nullptr);
  turned.Initialize({}, nullptr);
  // The same station is drawn twice, into separate drawings, and only the last argument differs.
  wing_wizard::BuildSectionPreview(p.Pannelli, 1, plain, false);
  wing_wizard::BuildSectionPreview(p.Pannelli, 1, turned, true);
  // The outline comes first, before the reference lines.
  const CRectD a = plain.GetCollection()->GetAt(0)->GetExtents(), b = turned.GetCollection()->GetAt(0)->GetExtents();
  // Turned, the outline spans clearly more height than the flat airfoil.
  EXPECT_NEAR(std::abs(b.right - b.left), std::abs(a.right - a.left), 0.01 * std::abs(a.right - a.left));
  // Turning by 0.1 radians lifts one end of the chord over the other by about a tenth of its
  // length, which adds clearly to the height of a thin outline. The width shrinks only by cos 0.1
  // = 0.995, within the one percent allowed above.
  EXPECT_GT(std::abs(b.top - b.bottom), 1.3 * std::abs(a.top - a.bottom));
}

// The panels page's section preview, as the user picks a section and ticks
// "Apply Washout to Sections in Preview": the section's reference lines as
// built, then the washout's: the chord as it was and turned about the pivot
// with its dot, the mean line turned with the outline.
TEST(PanelSettingsLogic, ThePagesSectionPreviewShowsTheReferenceLinesAndTheWashout) {
  WingTestEnv env;
  CProgetto p(env.Archive(), "", 1);
  p.SetName("Washout");
  p.PlannedWingTip = 0;
  p.BuildDefaultPanels();
  CPannello& panel = *p.Pannelli.items[0];
  panel.ProfiloInizio = panel.ProfiloFine = ClarkY();
  panel.WashoutAngoloInizio = 0.0;
  panel.WashoutAngoloFine = -0.1;
  panel.ValidateStations();
  p.Pannelli.ValidateCentine();
  ASSERT_EQ(CreateSections(p.Pannelli), 1);
  const CPanelSection& tip = panel.Centine.items.back()->Section;
  ASSERT_GT(std::abs(tip.WashoutAngle), 0.05);
  ASSERT_NE(tip.MeanLine.GetKind(), 0);
  // The project is put on the page directly, since the sections it shows have already been built
  // here.
  p.SetActivePage(kPagePanelsSetting);
  CProjectSheet sheet(p);
  sheet.SetActivePage(kPagePanelsSetting);
  sheet.show();
  QWidget* page = sheet.GetActivePage();
  auto* sections = page->findChild<QComboBox*>(QStringLiteral("id%1").arg(CProgettoPagePanelsSetting::kSectionComboId));
  auto* washout = page->findChild<QCheckBox*>(QStringLiteral("id%1").arg(CProgettoPagePanelsSetting::kWashoutInPreviewId));
  auto* viewer = page->findChild<CChildCadViewerWidget*>(QStringLiteral("id%1").arg(CProgettoPageBase::kViewerId));
  ASSERT_TRUE(sections && washout && viewer);
  // The combo's rows are looked up by the station index they carry as data. Row 0 is the planform,
  // so a valid result is above 0, and -1 would mean the station is not listed.
  const int item = sections->findData(panel.Centine.GetSize() - 1);
  ASSERT_GT(item, 0);
  sections->setCurrentIndex(item);
  emit sections->activated(item);

  struct Line {
    CPoint2D a, b;
  };
  // The reference lines shown: segments with their colour, and the filled regions.
  const auto shown = [&](std::vector<std::pair<Line, int>>& lines, int& dots) {
    lines.clear();
    dots = 0;
    const CCadDrawing* d = viewer->Viewer().Drawing;
    // A failed ASSERT leaves only this lambda, which is why each call is wrapped in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    ASSERT_NE(d, nullptr);
    const CQvxCurves& c = *d->GetCollection();
    for (int i = 0; i < c.GetCount(); ++i) {
      const CQvxCurve& e = *c.GetAt(i);
      // Keeps the reference entities only; the outline and everything else with another role is
      // passed over.
      if (EntityRole(e) != 2) continue;
      CPoint2D a, b;
      if (e.GetKind() == drawing::kKindLine && e.GetEndPoint(0, a) && e.GetEndPoint(1, b))
        lines.push_back({{a, b}, e.GetColor()});
      if (e.GetKind() == drawing::kKindRegion) ++dots;
    }
  };
  // Ends are compared in order, start with start and end with end, to within 1e-6, and the colour
  // must be the same; a line drawn the other way round does not match.
  const auto has = [](const std::vector<std::pair<Line, int>>& lines, CPoint2D a, CPoint2D b, int colour) {
    for (const auto& [l, c] : lines)
      if (c == colour && std::hypot(l.a.x - a.x, l.a.y - a.y) < 1e-6 && std::hypot(l.b.x - b.x, l.b.y - b.y) < 1e-6)
        return true;
    return false;
  };
  std::vector<std::pair<Line, int>> lines;
  int dots = 0;
  ASSERT_NO_FATAL_FAILURE(shown(lines, dots));
  EXPECT_TRUE(has(lines, {0.0, tip.WashoutPivot.y}, {tip.ChordMM, tip.WashoutPivot.y}, 1))
      << "the chord at the pivot's height";
  // The chord and one more reference line, with no filled region as long as the washout is not
  // shown.
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(dots, 0);

  // A real mouse click near the left edge, at half height, where the check box has its mark, so
  // the page reacts as it does to a user.
  QTest::mouseClick(washout, Qt::LeftButton, {}, QPoint(6, washout->height() / 2));
  ASSERT_TRUE(washout->isChecked());
  // Collected anew, since the tick changes what the viewer shows; the lambda clears the old lines
  // and the count first.
  ASSERT_NO_FATAL_FAILURE(shown(lines, dots));
  // Colour 5 tells the chord as it was, on y = 0, from the turned lines in colour 1.
  EXPECT_TRUE(has(lines, {0.0, 0.0}, {tip.ChordMM, 0.0}, 5)) << "the unturned chord";
  const CPoint2D& q = tip.WashoutPivot;
  // Turns a point about the pivot by the washout angle and then lifts it by the section's
  // elevation. The pivot itself, for example, keeps its x and moves up by ElevationMM alone.
  const auto turn = [&](double x, double y) {
    const double c = std::cos(tip.WashoutAngle), s = std::sin(tip.WashoutAngle);
    return CPoint2D(q.x + c * (x - q.x) - s * (y - q.y), q.y + s * (x - q.x) + c * (y - q.y) + tip.ElevationMM);
  };
  EXPECT_TRUE(has(lines, turn(0.0, 0.0), turn(tip.ChordMM, 0.0), 1)) << "the turned chord";
  EXPECT_EQ(dots, 1) << "the pivot's dot";
}

}  // namespace
