// The road from the shipped program's start screen to milling code: a wing
// of the archive with ribs, a spar and lightening holes, its export-to-CAM
// wizard, a rib split in two, 3 mm plywood of 1000 x 500, Finish, and the
// G-code of every new CAM project read by rs274.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/program_globals.h"
#include "cam/tests/cam_job_support.h"
#include "cam/toolpath.h"
#include "cam_export/ui/export_cam_wizard.h"
#include "cam_window/cam_document.h"
#include "cam_window/cam_frame.h"
#include "drawing/cam_drawing.h"
#include "drawing/entity_explode.h"
#include "drawing/geos_operations.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "foam_blocks/foam_block.h"
#include "foam_cutting/tests/wizard_fixture.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "project/progetto.h"
#include "styles/layer_table.h"
#include "wing_wizard/export_layout.h"
#include "wing_wizard/tests/shipped_program.h"
#include "wing_wizard/ui/projects_dialog.h"

namespace {

// Controls are found by object name, "id" followed by the number, so 1697 looks for "id1697" at
// any depth below the parent. The result is null when the name or the type does not match.
template <class T>
T* RoadFind(QWidget* parent, int id) {
  return parent->findChild<T*>(QStringLiteral("id%1").arg(id));
}

// Qt drops mouse events on a disabled widget, so without the second check a click could do nothing
// and the case would fail much later. A failed assertion leaves only this helper; a caller that
// must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
void RoadClick(QWidget* parent, int id) {
  auto* b = RoadFind<QAbstractButton>(parent, id);
  ASSERT_NE(b, nullptr) << id;
  ASSERT_TRUE(b->isEnabled()) << "button " << id << " is disabled";
  QTest::mouseClick(b, Qt::LeftButton);
}

void RoadType(QWidget* parent, int id, const std::string& text) {
  auto* e = RoadFind<QLineEdit>(parent, id);
  ASSERT_NE(e, nullptr) << id;
  e->setFocus();
  // The field may already hold a value. With everything selected the first key replaces it;
  // otherwise "1000" would be added to the old text.
  e->selectAll();
  QTest::keyClicks(e, QString::fromStdString(text));
}

void RoadClickItem(QTreeWidget* tree, QTreeWidgetItem* item) {
  ASSERT_NE(item, nullptr);
  // The item's rectangle is given in viewport coordinates, so a row scrolled out of view has to be
  // brought in first or the click would miss it.
  tree->scrollToItem(item);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
  ASSERT_EQ(tree->currentItem(), item);
}

// The modal dialog with that id, once it shows, gets the user's input.
void WhenModal(int dialogId, std::function<void(QDialog&)> act) {
  // A modal dialog blocks the code that opens it, so its input has to come from a timer running in
  // the dialog's own event loop. Call this before the click or command that opens the dialog.
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, dialogId, act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Another modal window, or none yet, leaves the timer running until the right one is on top.
    if (!dialog || dialog->objectName() != QStringLiteral("id%1").arg(dialogId)) return;
    // Stopped before act runs, because the input may process events and a second timeout would
    // then repeat it.
    poll->stop();
    // The timer is still delivering its signal here, so it is deleted later and not at once.
    poll->deleteLater();
    act(*dialog);
    // If the input did not close the dialog, this does, so that the blocked caller gets control
    // back.
    if (dialog->isVisible()) dialog->reject();
  });
  poll->start();
}

// The area enclosed by the region less its holes, or -1 when the geometry cannot be made or
// measured.
double RoadArea(const CQvxCurve& region) {
  drawing::GeosGeometryPtr g = drawing::ToGeosGeometry(region, false);
  double area = 0;
  if (!g || !GEOSArea_r(drawing::GeosContext(), g.get(), &area)) return -1;
  return area;
}

// Parts that only touch along an edge intersect in lines or points, which have no area, so they
// give 0. The intersection is a raw GEOS object that this function must destroy, while the two
// inputs free themselves.
double OverlapArea(const CQvxCurve& a, const CQvxCurve& b) {
  drawing::GeosGeometryPtr ga = drawing::ToGeosGeometry(a, false), gb = drawing::ToGeosGeometry(b, false);
  if (!ga || !gb) return -1;
  GEOSGeometry* both = GEOSIntersection_r(drawing::GeosContext(), ga.get(), gb.get());
  double area = 0;
  if (both) GEOSArea_r(drawing::GeosContext(), both, &area);
  GEOSGeom_destroy_r(drawing::GeosContext(), both);
  return area;
}

// The cutting and engraving tools the user picked in an earlier session,
// and a label font this machine has.
void RememberTools(CSettingsFile& ini) {
  // Both tools use the same key names behind different prefixes, for example "ToolItem.FeedRate"
  // and "ToolItemEngr.FeedRate". Without a cutting tool the wizard's third page would refuse to go
  // on.
  for (const char* prefix : {"ToolItem.", "ToolItemEngr."}) {
    const std::string p = prefix;
    ini.WriteString("ExportCam", p + "Nome", p == "ToolItem." ? "Flat 2" : "Engraver 1");
    ini.WriteInt("ExportCam", p + "Tipo", 1);
    for (const auto& [key, value] : std::map<std::string, double>{{"DD_par_mm", 2.0},
                                                                 {"StepDown_mm", 1.0},
                                                                 {"StepOver_mm", 1.0},
                                                                 {"FeedRate", 10.0},
                                                                 {"PlungRate", 5.0},
                                                                 {"SpindleSpeed", 18000.0}})
      ini.WriteDouble("ExportCam", p + key, value);
  }
  ini.WriteString("ExportCam", "StileTesto.NomeFont", "Engr#DejaVu Sans");
}

TEST(ExportCamRoad, ArchiveWingToNestedCamProjectsAndMillingCode) {
  ASSERT_TRUE(cam::testing::HaveRs274()) << "LinuxCNC's rs274 is not installed";
  ShippedProgram program;
  platform::testing::RecordingUserInteraction& ui = program.ui;
  InstallCamWindow();
  // The rib pieces of the wing, by area.
  std::vector<double> ribPieces;
  {
    // The fixture wing is built and saved with its own settings file and working folder. It is
    // destroyed at the end of this block, so the program has to load the project from the archive
    // folder.
    CSettingsFile::SetDefaultFileName(program.dir.File("fixture.ini"));
    SetWorkingFolder(program.dir.File("fixture work"));
    platform::paths::EnsureFolder(program.dir.File("fixture work"));
    platform::paths::EnsureFolder(program.ProjectsRoot());
    drawing::ScopedLinearTolerance tolerance{drawing::kDefaultLinearTolerance};
    CProgetto wing(program.ProjectsRoot(), "", 1);
    ASSERT_NO_FATAL_FAILURE(wizard_test::BuildWing(wing, {300.0, 300.0}, true));
    wing.SetName("Cam wing");
    ASSERT_EQ(wing.SaveWithName(0, 0), 1) << wing.GetLastSaveError();
  }
  // These are filled by the callbacks below, which run while InitInstance shows the start screen,
  // and are compared with the CAM documents afterwards. They must therefore outlive both dialogs.
  int finished = 0;
  std::string splitLabel;
  double splitArea = 0;
  std::vector<double> splitPieces;
  int holes = 0;
  WhenShown<CDialProjects>([&](CDialProjects& archive) {
    CSettingsFile ini;
    // The tools are stored before the wizard is opened, so that its pages can find them.
    RememberTools(ini);
    const auto rows = archive.List()->findItems("Cam wing", Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1) << "the fixture project is not listed";
    ASSERT_NO_FATAL_FAILURE(RoadClickItem(archive.List(), rows.front()));
    // Registered before the click at the end of the outer callback, because that click opens the
    // wizard.
    WhenShown<CExportCamWizardSheet>([&](CExportCamWizardSheet& s) {
      // A failed assertion returns from the callback at once. This guard then closes a sheet that
      // is still visible, so the program does not stay waiting in it; after a successful Finish it
      // has nothing to do.
      struct CancelOnFailure {
        CExportCamWizardSheet& s;
        ~CancelOnFailure() {
          if (s.isVisible()) s.reject();
        }
      } cancel{s};
      // The rib pieces as the project holds them.
      for (int b = 0; b < s.project->Blocchi.GetSize(); ++b)
        for (int side = 0; side < 2; ++side) {
          const CPanelSection* section = nullptr;
          if (const CQvxCurves* face = wing_wizard::BlockRibFace(*s.project->Blocchi.GetAt(b), side, &section))
            for (int i = 0; i < face->GetCount(); ++i)
              if (face->GetAt(i)->GetKind() == drawing::kKindRegion) {
                ribPieces.push_back(RoadArea(*face->GetAt(i)));
                holes += face->GetAt(i)->GetRegionLoopCount();
              }
        }
      // The section pointer is not used; only the faces' regions count. Two blocks with two faces
      // of one region each give 4.
      ASSERT_EQ(ribPieces.size(), 4u) << "two blocks, two rib faces each";
      ASSERT_GT(holes, 0) << "the ribs have no lightening holes";
      QWidget* p1 = s.GetPage(0);
      auto* tree = RoadFind<QTreeWidget>(p1, CExportCamWizardPage1::kTree);
      ASSERT_NE(tree, nullptr);
      const auto ribs = tree->findItems("Ribs", Qt::MatchExactly);
      ASSERT_EQ(ribs.size(), 1);
      ASSERT_NO_FATAL_FAILURE(RoadClickItem(tree, ribs.front()));
      QTest::keyClick(tree, Qt::Key_Space);  // every rib
      // The first block's root rib split in two across its middle.
      QTreeWidgetItem* first = ribs.front()->child(0)->child(0);
      ASSERT_NO_FATAL_FAILURE(RoadClickItem(tree, first));
      auto* page1 = static_cast<CExportCamWizardPage1*>(p1);
      const CCamPartItem* item = page1->SelectedItem();
      ASSERT_NE(item, nullptr);
      splitLabel = item->label;
      // The areas before the split are kept, because the split rib has to be left out when whole
      // pieces are searched for on the sheets.
      for (int i = 0; i < item->source.GetCount(); ++i) {
        splitPieces.push_back(RoadArea(*item->source.GetAt(i)));
        splitArea += splitPieces.back();
      }
      // The box is widened over all source entities, so the split position is relative to the
      // whole rib even when it has several pieces.
      CRectD box = item->source.GetAt(0)->GetExtents();
      for (int i = 1; i < item->source.GetCount(); ++i) {
        const CRectD r = item->source.GetAt(i)->GetExtents();
        box.SetUnion(box.left, box.top, box.right, box.bottom, r.left, r.top, r.right, r.bottom);
      }
      WhenModal(561, [&](QDialog& d) {
        // The position lies 70 percent along the box: for one from 0 to 200 it is 140. The two
        // pieces therefore differ in width.
        RoadType(&d, 1257, std::to_string(box.left + box.Width() * 0.7));
        RoadType(&d, 1071, std::to_string(box.Center().y));
        RoadType(&d, 1755, "90");
        RoadClick(&d, 1104);
        RoadClick(&d, 1);
      });
      RoadClick(p1, CExportCamWizardPage1::kSplit);
      // The dialog has been closed with its OK button by now, so the item, which is the tree's own
      // record, must hold the cut pieces.
      ASSERT_GT(item->split.GetCount(), item->source.GetCount()) << "the rib was not split";
      RoadClick(&s, CWizardSheet::kNextId);
      // A page that refuses to go on keeps its index, and the recorded texts then tell the reason.
      ASSERT_EQ(s.GetActiveIndex(), 1) << ::testing::PrintToString(ui.Texts());
      QWidget* p2 = s.GetPage(1);
      RoadType(p2, CExportCamWizardPage2::kWidth, "1000");
      RoadType(p2, CExportCamWizardPage2::kHeight, "500");
      // The thickness also sets heights checked later: the stock's top is at 3 and home at 3 + 10
      // = 13.
      RoadType(p2, CExportCamWizardPage2::kThickness, "3");
      RoadClick(&s, CWizardSheet::kNextId);
      ASSERT_EQ(s.GetActiveIndex(), 2) << ::testing::PrintToString(ui.Texts());
      // These two choices come back in the documents as the corner overcut of the first toolpath
      // and as a second toolpath for the labels.
      RoadClick(s.GetPage(2), CExportCamWizardPage3::kOvercut);
      RoadClick(s.GetPage(2), CExportCamWizardPage3::kEngrave);
      RoadClick(&s, CWizardSheet::kNextId);
      ASSERT_EQ(s.GetActiveIndex(), 3) << ::testing::PrintToString(ui.Texts());
      // Finish without the preview button: it nests first.
      RoadClick(&s, CWizardSheet::kIdWizFinish);
      finished = s.finished;
    });
    RoadClick(&archive, CDialProjects::kCamExport);
  });

  CVelkorFoamApp app(program.env);
  // The start screen runs inside this call, and with it the archive, the wizard and Finish. Both
  // callbacks must be registered before it, and everything they recorded can be read after it.
  ASSERT_TRUE(app.InitInstance({}));
  ASSERT_EQ(finished, 1) << ::testing::PrintToString(ui.Texts());
  const QList<QMdiSubWindow*> windows = app.MainFrame()->MdiArea()->subWindowList();
  ASSERT_GE(windows.size(), 1);

  // The folder is a global, so its value is kept here and put back after the last sheet.
  const std::string savedFolder = PostProcessorFolder;
  PostProcessorFolder = std::string(VELKOR_INSTALL_DATA_DIR) + "/InstPostProcessor/";
  double partsArea = 0;
  std::vector<double> areas;
  for (int w = 0; w < windows.size(); ++w) {
    auto* frame = qobject_cast<CChildFrameCam*>(windows[w]->widget());
    ASSERT_NE(frame, nullptr);
    const CDocCam& doc = frame->Document();
    // The same naming rule as for the sheets: one window has the plain project name, two have "Cam
    // wing_1" and "Cam wing_2".
    EXPECT_EQ(doc.title, windows.size() == 1 ? "Cam wing" : "Cam wing_" + std::to_string(w + 1));
    const CQvxCurves& c = *doc.Drawing().GetCollection();
    const CRectD stock = c.GetAt(0)->GetExtents();
    EXPECT_NEAR(stock.Width(), 1000, 1e-6);
    EXPECT_NEAR(stock.Height(), 500, 1e-6);
    // A label's outline can be a region too, so the kind alone does not make a part; regions with
    // a label mark are left out.
    std::vector<const CQvxCurve*> parts;
    for (int i = 1; i < c.GetCount(); ++i)
      if (c.GetAt(i)->GetKind() == drawing::kKindRegion && doc.LabelMark(c.GetAt(i)->GetId()) <= 0)
        parts.push_back(c.GetAt(i));
    ASSERT_FALSE(parts.empty());
    // The labels' outlines keep the part they name.
    int labelOutlines = 0;
    for (int i = 1; i < c.GetCount(); ++i)
      if (const int32_t mark = doc.LabelMark(c.GetAt(i)->GetId()); mark > 0) {
        ++labelOutlines;
        ASSERT_NE(c.GetAt(i)->FindWork(), nullptr);
        EXPECT_EQ(c.GetAt(i)->FindWork()->partLink, mark);
      }
    EXPECT_GT(labelOutlines, 0) << doc.title;
    // The sheet's layers come along: the parts on "Parts", their labels on "Labels".
    const LayerTable* layers = c.GetLayers();
    ASSERT_NE(layers, nullptr);
    const int partsLayer = layers->FindByName("Parts"), labelsLayer = layers->FindByName("Labels");
    EXPECT_GE(partsLayer, 0) << doc.title;
    EXPECT_GE(labelsLayer, 0) << doc.title;
    for (int i = 1; i < c.GetCount(); ++i)
      if (c.GetAt(i)->GetKind() != drawing::kKindPrintArea)
        EXPECT_EQ(c.GetAt(i)->GetLayer(), doc.LabelMark(c.GetAt(i)->GetId()) > 0 ? labelsLayer : partsLayer) << i;
    // GetToolpaths wants a drawing that can be changed, but the document is reached through a
    // const reference. The cast is only for reading the list.
    CToolpathList* toolpaths = GetToolpaths(const_cast<CDocCam&>(doc).Drawing());
    ASSERT_NE(toolpaths, nullptr);
    ASSERT_GE(toolpaths->GetCount(), 1);
    EXPECT_EQ(toolpaths->GetAt(0)->name, "Parts cutting");
    EXPECT_EQ(toolpaths->GetAt(0)->cornerOvercut, 1);
    // Each part is one entry of the cutting toolpath, and each label outline one entry of the
    // engraving toolpath, so nothing is left uncut or engraved twice.
    EXPECT_EQ(toolpaths->GetAt(0)->entityIds.size(), parts.size());
    ASSERT_EQ(toolpaths->GetCount(), 2);
    EXPECT_EQ(toolpaths->GetAt(1)->name, "Labels engraving");
    EXPECT_EQ(static_cast<int>(toolpaths->GetAt(1)->entityIds.size()), labelOutlines);
    for (size_t i = 0; i < parts.size(); ++i) {
      const CRectD r = parts[i]->GetExtents();
      // Touching the edge of the stock is allowed, crossing it is not.
      EXPECT_TRUE(r.left >= stock.left && r.right <= stock.right && r.bottom >= stock.bottom && r.top <= stock.top)
          << "part " << i << " of " << doc.title << " leaves its sheet";
      // Starting at i + 1 compares each pair once and never a part with itself.
      for (size_t k = i + 1; k < parts.size(); ++k)
        EXPECT_LT(OverlapArea(*parts[i], *parts[k]), 1e-9) << "parts " << i << " and " << k << " of " << doc.title;
      areas.push_back(RoadArea(*parts[i]));
      partsArea += areas.back();
    }
    // Milling code through the export dialog, read by the interpreter.
    const std::string output = program.dir.File("sheet" + std::to_string(w + 1) + ".nc");
    // The answer to the file selection is queued before the dialog opens, since the dialog then
    // runs on its own input.
    ui.openChoices.push_back({PostProcessorFolder + "linuxcnc_mm.con"});
    WhenModal(535, [&](QDialog& d) {
      RoadType(&d, 2224, output);
      RoadClick(&d, 1937);
      RoadClick(&d, 1);
    });
    // This opens the export dialog and returns when it is closed, so the file can be looked for
    // right after it.
    frame->RunCommand(34149);
    const std::string written = program.dir.File("sheet" + std::to_string(w + 1) + ".ngc");
    ASSERT_TRUE(platform::paths::FileExists(written)) << ::testing::PrintToString(ui.Texts());
    const std::string canon = written + ".canon", log = written + ".log";
    EXPECT_EQ(cam::testing::RunRs274(written, canon, log), 0) << cam::testing::ReadAll(log);
    // The log is searched as well as the exit code, so an error that is only printed also fails
    // the case.
    EXPECT_EQ(cam::testing::ReadAll(log).find("error"), std::string::npos) << cam::testing::ReadAll(log);
    // Home lies at the clearance height, 10 above the 3 mm stock (origin on
    // its bottom face), and no rapid goes lower than 1 above the stock.
    for (int k = 0; k < toolpaths->GetCount(); ++k) EXPECT_DOUBLE_EQ(toolpaths->GetAt(k)->homeZ, 13.0);
    const std::string moves = cam::testing::ReadAll(canon);
    // The interpreter prints each rapid move as STRAIGHT_TRAVERSE(x, y, z, ...), and the third
    // group is the height.
    const std::regex traverse(R"(STRAIGHT_TRAVERSE\(([^,]*), ([^,]*), ([^,]*),)");
    double lowest = 1e300;
    int traverses = 0;
    for (std::sregex_iterator m(moves.begin(), moves.end(), traverse), e; m != e; ++m, ++traverses)
      lowest = std::min(lowest, std::stod((*m)[3]));
    EXPECT_GT(traverses, 0);
    // The stock's top is at 3 and the lowest rapid stops 1 above it, at 4. A lower value would
    // mean a rapid move too near the material, a higher one that no rapid comes down to that
    // height.
    EXPECT_NEAR(lowest, 4.0, 0.002) << doc.title;
    // Each tool change applies its tool's length before the tool moves.
    for (size_t at = moves.find("CHANGE_TOOL("); at != std::string::npos; at = moves.find("CHANGE_TOOL(", at + 1)) {
      // Both searches start at the tool change. If there is no offset after it, find returns npos,
      // the largest value, and the comparison fails as soon as a move follows.
      const size_t offset = moves.find("USE_TOOL_LENGTH_OFFSET", at);
      const size_t move = moves.find("STRAIGHT_", at);
      EXPECT_LT(offset, move) << doc.title;
    }
  }
  PostProcessorFolder = savedFolder;
  // Every unsplit rib piece twice, and the split rib's area in its two halves twice.
  double expected = 0;
  // Ribs have two copies by default. Cutting a rib in two keeps its total area, so the split one
  // is counted like the others.
  for (double a : ribPieces) expected += 2 * a;
  EXPECT_NEAR(partsArea, expected, 0.005 * expected);
  for (double a : ribPieces) {
    // The areas in both lists were measured from the same faces by the same function, so equal
    // pieces compare exactly equal. Pieces with the split rib's area are passed over, since its
    // halves are on the sheets instead.
    if (std::any_of(splitPieces.begin(), splitPieces.end(), [a](double b) { return a == b; })) continue;
    const auto same = std::count_if(areas.begin(), areas.end(), [a](double b) { return std::fabs(a - b) <= 0.005 * a; });
    EXPECT_GE(same, 2) << "a rib piece of " << a << " mm2 is not on the sheets twice";
  }
  EXPECT_GT(splitArea, 0) << splitLabel;
  // The split rib gives one piece more, in each of its two copies.
  EXPECT_EQ(areas.size(), 2 * (ribPieces.size() + 1)) << windows.size() << " windows";
  EXPECT_FALSE(ui.Saw("could not")) << ::testing::PrintToString(ui.Texts());
  // The windows are closed and their pending events handled while the application is still
  // running, before ExitInstance.
  for (QMdiSubWindow* child : windows) child->close();
  QCoreApplication::processEvents();
  app.ExitInstance();
}

// Finish on a sheet that holds one rib at a time: one CAM project per
// sheet, named after the project and numbered from 1.
TEST(ExportCamRoad, FinishNumbersTheProjectsOfSeveralSheets) {
  ShippedProgram program;
  // The start screen is replaced by an empty function, so InitInstance returns with the main
  // window up and no archive dialog in the way.
  program.env.runStartScreen = [] {};
  InstallCamWindow();
  // The application comes before the wizard, because Finish opens the CAM documents as windows
  // inside its main frame.
  CVelkorFoamApp app(program.env);
  ASSERT_TRUE(app.InitInstance({}));
  {
    CSettingsFile ini;
    RememberTools(ini);
  }
  platform::paths::EnsureFolder(program.ProjectsRoot());
  CProgetto wing(program.ProjectsRoot(), "", 1);
  wing.NewMainDrawing();
  ASSERT_NO_FATAL_FAILURE(wizard_test::BuildWing(wing, {300.0, 300.0}, false));
  wing.SetName("Narrow");
  // As the archive applies the pages before the wizard.
  wing.SetAllPagesDirty();
  ASSERT_TRUE(wing.ValidateAllPages());
  // The sheet is made directly on the local wing and shown without blocking, so the steps below
  // can follow in plain order. The wing must outlive it.
  CExportCamWizardSheet s(wing);
  s.show();
  ASSERT_TRUE(s.SetActivePage(0));
  auto* tree = RoadFind<QTreeWidget>(s.GetPage(0), CExportCamWizardPage1::kTree);
  const auto ribs = tree->findItems("Ribs", Qt::MatchExactly);
  ASSERT_EQ(ribs.size(), 1);
  ASSERT_EQ(ribs.front()->childCount(), 2) << "a group for each block";
  ASSERT_NO_FATAL_FAILURE(RoadClickItem(tree, ribs.front()));
  QTest::keyClick(tree, Qt::Key_Space);
  RoadType(s.GetPage(0), 1697, "1");  // one copy of each rib
  RoadClick(&s, CWizardSheet::kNextId);
  RoadType(s.GetPage(1), CExportCamWizardPage2::kWidth, "260");
  RoadType(s.GetPage(1), CExportCamWizardPage2::kHeight, "60");
  RoadClick(&s, CWizardSheet::kNextId);
  RoadClick(&s, CWizardSheet::kNextId);
  ASSERT_EQ(s.GetActiveIndex(), 3) << ::testing::PrintToString(program.ui.Texts());
  RoadClick(&s, CWizardSheet::kIdWizFinish);
  EXPECT_EQ(s.finished, 1);
  const auto* page4 = static_cast<CExportCamWizardPage4*>(s.GetPage(3));
  // The count is taken from the nesting result on the last page, so the case does not rely on an
  // exact number of sheets. It only needs at least three to show the numbering.
  const int sheets = page4->Sheets().GetCount();
  ASSERT_GE(sheets, 3) << "the ribs share a sheet";
  const QList<QMdiSubWindow*> windows = app.MainFrame()->MdiArea()->subWindowList();
  ASSERT_EQ(windows.size(), sheets);
  for (int w = 0; w < windows.size(); ++w) {
    auto* frame = qobject_cast<CChildFrameCam*>(windows[w]->widget());
    ASSERT_NE(frame, nullptr);
    // The windows are listed in the order they were opened, so window 0 must be "Narrow_1".
    EXPECT_EQ(frame->Document().title, "Narrow_" + std::to_string(w + 1));
  }
  // Each document has taken its hand-over from the slot, including the last one.
  EXPECT_EQ(PendingCamHandOver(), nullptr);
  for (QMdiSubWindow* child : windows) child->close();
  QCoreApplication::processEvents();
  app.ExitInstance();
}

}  // namespace
