// The foam cutting wizard driven through its controls, offscreen: each page
// on a small wing, the dialogs on their records, and the whole road from a
// saved wing project to the machine files and back from the saved job.

// Before any Qt header: it names a variable as Qt names a keyword.
#include "foam_cutting/tests/ui/wizard_road.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "controls/decimal_edits.h"
#include "controls/testing/clipped_texts.h"
#include "controls/input_dialogs.h"
#include "controls/tests/field_range_road.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "foam_blocks/foam_block.h"
#include "foam_blocks/gcode_strategy.h"
#include "project/tests/job_fixture.h"
#include "foam_cutting/gcode_format.h"
#include "foam_cutting/job_paths.h"
#include "foam_cutting/tests/ui/every_foam_dialog.h"
#include "foam_cutting/tests/wizard_fixture.h"
#include "foam_cutting/ui/output_dialogs.h"
#include "foam_cutting/ui/wizard_dialogs.h"
#include "foam_cutting/wizard_logic.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/trace_log.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"

namespace {

using foam_road::Click;
using foam_road::Find;
using foam_road::OnModal;
using foam_road::Rows;
using foam_road::SelectRow;
using foam_road::Type;
using platform::Answer;
using platform::qt::FromQ;
namespace tid = platform::text_id;

QTreeWidgetItem* ItemWithData(QTreeWidget* tree, int data) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toInt() == data) return *it;
  return nullptr;
}

bool HasMessage(const platform::testing::RecordingUserInteraction& ui, int textId) {
  const std::string text = platform::LoadText(textId);
  for (const auto& m : ui.messages)
    if (m.text == text) return true;
  return false;
}

class WizardUi : public ::testing::Test {
 protected:
  void SetUp() override {
    // Blanks in the scratch folder, as in a user's documents folder.
    CCadDrawing::SetFolders(env.dir.File("docs"), env.dir.File("scratch files"));
    platform::paths::EnsureFolder(env.dir.File("docs"));
  }
  void TearDown() override { CCadDrawing::SetFolders({}, {}); }

  void Build(const std::vector<double>& lengths, bool elements = false) {
    ASSERT_NO_FATAL_FAILURE(wizard_test::BuildWing(*project, lengths, elements));
  }
  void Open() {
    sheet = std::make_unique<CFoamCuttingWizardSheet>();
    sheet->project = project.get();
    sheet->show();
    sheet->SetActivePage(0);
  }
  QWidget* Page(int i) { return sheet->GetPage(i); }
  // Every wing block added once as a right block, then on to the page.
  void AddAllAndGoTo(int page) {
    QTreeWidget* available = Find<QTreeWidget>(Page(0), 1800);
    for (int i = 0; i < available->topLevelItemCount(); ++i) {
      SelectRow(available, i);
      Click(Page(0), 1802);
    }
    env.ui.answers.push_back(Answer::Yes);  // lengths that differ are fine here
    while (sheet->GetActiveIndex() < page) {
      const int before = sheet->GetActiveIndex();
      if (before >= 3) env.ui.answers.push_back(Answer::No);  // a failed limit test goes on
      sheet->PressNext();
      ASSERT_NE(sheet->GetActiveIndex(), before) << "page " << before << " kept: "
                                                 << ::testing::PrintToString(env.ui.Texts());
    }
  }

  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
  std::unique_ptr<CFoamCuttingWizardSheet> sheet;
};

TEST_F(WizardUi, CancelAsksAndNoKeepsThePageAndItsData) {
  Build({300.0});
  Open();
  AddAllAndGoTo(1);
  ASSERT_EQ(sheet->GetActiveIndex(), 1);
  for (const bool viaClose : {false, true}) {
    SCOPED_TRACE(viaClose ? "title bar" : "Cancel");
    env.ui.messages.clear();
    env.ui.answers = {Answer::No};
    if (viaClose)
      sheet->close();
    else
      Click(sheet.get(), CWizardSheet::kCancelId);
    EXPECT_TRUE(HasMessage(env.ui, tid::kCloseWizardQuestion));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    EXPECT_EQ(project->BlocchiToCut.GetSize(), 1);
  }
  env.ui.answers = {Answer::Yes};
  Click(sheet.get(), CWizardSheet::kCancelId);
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(sheet->result(), QDialog::Rejected);
}

TEST_F(WizardUi, ABadFoamCuttingProjectNeverOpensTheWizard) {
  const std::string bad = env.dir.Write("broken job.vrfc", "this is no archive");
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      ADD_FAILURE() << "a window opened";
      w->close();
    }
  });
  guard.start(500);
  EXPECT_EQ(RunFoamCuttingProjectFile(env.Archive(), bad, nullptr), -1);
  ASSERT_FALSE(env.ui.messages.empty());
  EXPECT_NE(env.ui.messages.back().text.find(bad), std::string::npos) << env.ui.messages.back().text;
}

TEST_F(WizardUi, Page1AddsRightAndLeftBlocksAndChecksTheLengthsOnNext) {
  Build({300.0});
  Open();
  QWidget* page = Page(0);
  EXPECT_EQ(Rows(Find<QTreeWidget>(page, 1800)), (std::vector<std::string>{"#1: A-1"}));
  EXPECT_FALSE(Find<QPushButton>(page, 1109)->isEnabled());
  env.ui.messages.clear();
  sheet->PressNext();
  EXPECT_EQ(sheet->GetActiveIndex(), 0);
  EXPECT_TRUE(HasMessage(env.ui, tid::kAddOneBlock));

  Click(page, 1802);
  Click(page, 1803);
  QTreeWidget* selected = Find<QTreeWidget>(page, 1801);
  EXPECT_EQ(Rows(selected), (std::vector<std::string>{"#1: A-1 - Right", "#2: A-1 - Left"}));
  EXPECT_EQ(selected->topLevelItem(0)->text(1), selected->topLevelItem(1)->text(1));
  EXPECT_EQ(FromQ(selected->topLevelItem(0)->text(1)), "300.00 mm");
  // The rarely used settings: OK takes the typed count into the project and the blocks stay listed.
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->objectName(), "id597");
    dialog->findChild<QLineEdit*>("id1887")->setText("251");
    dialog->findChild<QPushButton*>("id1")->click();
  });
  Click(page, 1900);
  EXPECT_EQ(project->WingSettings.NumPuntiProfilo, 252);
  EXPECT_EQ(Rows(Find<QTreeWidget>(page, 1801)).size(), 2u);
  sheet->PressNext();
  EXPECT_EQ(sheet->GetActiveIndex(), 1);
  EXPECT_EQ(project->FoamJob.IndiciBlocchiToCut, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(sheet->NavigationDirection, 1);
  const auto trace = TraceLines();
  for (const char* line : {"CFoamCuttingWizardPage1::OnInitDialog()", "CFoamCuttingWizardPage1::OnWizardNext()",
                           "CFoamCuttingWizardPage2::OnSetActive()"})
    EXPECT_NE(std::find(trace.begin(), trace.end(), line), trace.end()) << line;

  // Two blocks a millimetre apart: the question, and No keeps the page.
  project = std::make_unique<CProgetto>(env.Archive(), "", 1);
  Build({300.0, 301.0});
  Open();
  for (int row = 0; row < 2; ++row) {
    SelectRow(Find<QTreeWidget>(Page(0), 1800), row);
    Click(Page(0), 1802);
  }
  env.ui.messages.clear();
  env.ui.answers = {Answer::No};
  sheet->PressNext();
  EXPECT_TRUE(HasMessage(env.ui, tid::kBlocksDifferentLength));
  EXPECT_EQ(sheet->GetActiveIndex(), 0);
  SelectRow(Find<QTreeWidget>(Page(0), 1801), 1);
  Click(Page(0), 1106);
  EXPECT_EQ(project->BlocchiToCut.GetSize(), 1);
  EXPECT_TRUE(project->FoamJob.IndiciBlocchiToCut.empty());
}

// The "Wing planform" preview marks only the selected available block.
TEST_F(WizardUi, Page1PlanformMarksTheSelectedAvailableBlock) {
  Build({300.0, 250.0});
  if (!project->GetMainDrawing()) project->NewMainDrawing();
  Open();
  QTreeWidget* available = Find<QTreeWidget>(Page(0), 1800);
  ASSERT_GE(available->topLevelItemCount(), 2);
  ASSERT_EQ(Find<QComboBox>(Page(0), 1373)->currentIndex(), 0);
  SelectRow(available, 1);
  CQvxCurves& main = *project->GetMainDrawing()->GetCollection();
  const int layer = main.GetLayers()->FindByName("BLOCKS");
  std::vector<const CQvxCurve*> drawn;
  for (int i = 0; i < main.GetCount(); ++i)
    if (main.GetAt(i)->GetLayer() == layer) drawn.push_back(main.GetAt(i));
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0]->GetRegionFillColor(), 1);
  const double x0 = project->Blocchi.GetAt(1)->GetSection(0)->GetSpanPosition(false);
  EXPECT_NEAR(drawn[0]->GetExtents().left, x0 + project->Punto1ImmagineMM.x, 1e-9);
}

TEST_F(WizardUi, MachineDialogRefusesAShortDistanceAndStoresOnlyOnOk) {
  CDial3DPreviewSetting dialog(false);
  dialog.LengthEditable = 0;
  dialog.MinCarriageDistance = 600.0;
  dialog.Prepare();
  EXPECT_FALSE(Find<QLineEdit>(&dialog, 1089)->isEnabled());
  Find<QLineEdit>(&dialog, 1492)->setText("599.9");
  Find<QLineEdit>(&dialog, 1493)->setText("800");
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(HasMessage(env.ui, tid::kCarriageDistanceTooShort) ||
              env.ui.messages.back().text.find("greater than 600.00 mm") != std::string::npos);
  EXPECT_EQ(CSettingsFile().GetDouble("C3DPreviewSetting", "MaxXCarrelloMM", -1), -1) << "nothing stored yet";
  Find<QLineEdit>(&dialog, 1492)->setText("600");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(CSettingsFile().GetDouble("C3DPreviewSetting", "MaxXCarrelloMM", -1), 800.0);
  EXPECT_EQ(CSettingsFile().GetDouble("C3DPreviewSetting", "DistanzaCarrelliMM", -1), 600.0);
}

TEST_F(WizardUi, Page2TreeCarriesItsItemsAndAppliesSmartKerf) {
  Build({300.0, 240.0, 200.0}, true);
  Open();
  AddAllAndGoTo(1);
  QWidget* page = Page(1);
  QTreeWidget* tree = Find<QTreeWidget>(page, 2160);
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  QTreeWidgetItem* external = ItemWithData(tree, 131069);
  ASSERT_NE(external, nullptr);
  EXPECT_EQ(FromQ(external->text(0)).rfind("External surfaces - kr=", 0), 0u) << FromQ(external->text(0));
  const CBlocco& third = *project->BlocchiToCut.GetAt(2);
  ASSERT_GE(third.Tagli.GetSize(), 4) << "the spar and the holes of the third block";
  QTreeWidgetItem* cut = ItemWithData(tree, 196609);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(FromQ(cut->text(0)).rfind(third.Tagli.GetAt(3)->GetLabel(), 0), 0u);
  // Each item shows the tree's image of its kind: the block, its surfaces, the cut's own.
  const auto shows = [](QTreeWidgetItem* item, int image) {
    const QImage seen = item->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shipped =
        QImage(QStringLiteral(":/foam_cutting/icons/tree_%1.png").arg(image)).convertToFormat(QImage::Format_ARGB32);
    return !shipped.isNull() && seen == shipped;
  };
  EXPECT_TRUE(shows(tree->topLevelItem(2), 0));
  EXPECT_TRUE(shows(external, 1));
  for (int c = 0; c < third.Tagli.GetSize(); ++c) {
    const int image = third.Tagli.GetAt(c)->GetImageIndex();
    EXPECT_GE(image, 2) << "cut " << c;
    EXPECT_TRUE(shows(ItemWithData(tree, 3 * 65535 + c + 1), image)) << "cut " << c << " image " << image;
  }
  EXPECT_FALSE(shows(cut, 0)) << "the images differ";

  // The entry/exit button is for cuts only.
  tree->setCurrentItem(external);
  EXPECT_FALSE(Find<QPushButton>(page, 1823)->isEnabled());
  // The preview: both sides' paths and the kerfed surfaces, these red and heavy: the first
  // block's surface curves after the kerf, upper and lower of both sides.
  const CQvxCurves& shown = *static_cast<CFoamWizardPage*>(page)->OwnDrawing().GetCollection();
  EXPECT_GE(shown.GetCount(), 6);
  std::multiset<int> redCounts, kerfedCounts;
  for (int i = 0; i < shown.GetCount(); ++i) {
    CPointArray vertices;
    if (shown.GetAt(i)->GetColor() == 1 && shown.GetAt(i)->GetLineweight() == 20 &&
        shown.GetAt(i)->GetVertexPoints(vertices))
      redCounts.insert(vertices.GetSize());
  }
  for (int side = 0; side < 2; ++side)
    for (const bool upper : {true, false}) {
      CPointArray vertices;
      ASSERT_TRUE(project->BlocchiToCut.GetAt(0)->KerfCurve(side, upper).GetVertexPoints(vertices));
      kerfedCounts.insert(vertices.GetSize());
    }
  EXPECT_EQ(redCounts, kerfedCounts);
  tree->setCurrentItem(cut);
  EXPECT_TRUE(Find<QPushButton>(page, 1823)->isEnabled());

  // A speed of 0 is kept as 0.01 mm/s; speeds do not recompute the paths.
  tree->setCurrentItem(tree->topLevelItem(0));
  const int points = project->BlocchiToCut.GetAt(0)->XYPath[0].GetSize();
  Type(page, 1809, "0");
  Click(page, 1828);
  EXPECT_EQ(project->BlocchiToCut.GetAt(0)->Speed1MM_Sec, 0.01);
  EXPECT_EQ(project->BlocchiToCut.GetAt(0)->XYPath[0].GetSize(), points);

  OnModal<CDialSmartKerf>([](CDialSmartKerf* d) {
    Find<QLineEdit>(d, CDialSmartKerf::kMeanKerf)->setText("1");
    Find<QLineEdit>(d, CDialSmartKerf::kWire)->setText("0.5");
    Find<QLineEdit>(d, CDialSmartKerf::kCutting)->setText("3");
    Find<QComboBox>(d, CDialSmartKerf::kReference)->setCurrentIndex(2);
    Find<QComboBox>(d, CDialSmartKerf::kProgression)->setCurrentIndex(1);
    d->accept();
  });
  Click(page, 1808);
  foam_wizard::SmartKerfSettings s;
  s.MeanKerf = 1.0;
  s.WireDiameter = 0.5;
  for (const auto& b : project->BlocchiToCut.items) {
    const auto k = foam_wizard::SmartKerfPair(s, b->GetChord(0), b->GetChord(1), false);
    EXPECT_EQ(b->KerfMM[0], k[0]);
    EXPECT_EQ(b->KerfMM[1], k[1]);
    EXPECT_EQ(b->Speed1MM_Sec, 3.0);
  }
  EXPECT_EQ(project->FoamJob.GCodeStrategy.TipoCalcoloF, 2);
  EXPECT_EQ(CSettingsFile().GetDouble("DialSmartKerf", "WireDiameterMM", 0), 0.5);
  EXPECT_NE(FromQ(ItemWithData(tree, 131069)->text(0)).find(
                g_pUnits()->FormatLengthWithUnit(project->BlocchiToCut.GetAt(0)->KerfMM[0], 2, 3)),
            std::string::npos)
      << "the labels are rewritten";

  // Cancel in the block strategy dialog leaves the block as it was.
  const CCuttingStrategy before = project->BlocchiToCut.GetAt(0)->Strategy;
  OnModal<CDialBlockCuttingStrategy>([](CDialBlockCuttingStrategy* d) {
    Find<QComboBox>(d, CDialBlockCuttingStrategy::kMode)->setCurrentIndex(3);
    d->reject();
  });
  Click(page, 1822);
  EXPECT_EQ(project->BlocchiToCut.GetAt(0)->Strategy, before);
}

TEST_F(WizardUi, BlockDialogsKeepTheirRangesAndCancelChangesNothing) {
  CDialXCut x;
  x.Strategy = CCuttingStrategy();
  x.Prepare();
  Find<QLineEdit>(&x, 1883)->setText("95");
  Find<QLineEdit>(&x, 1890)->setText("-120");
  x.accept();
  EXPECT_NEAR(x.Strategy.XCutAlphaAngle[0], 89.0 * M_PI / 180.0, 1e-12);
  EXPECT_NEAR(x.Strategy.XCutBetaAngle[1], -89.0 * M_PI / 180.0, 1e-12);

  CDialAllungaTE te;
  te.Prepare();
  Find<QLineEdit>(&te, 1877)->setText("0.5");
  te.accept();
  EXPECT_EQ(te.Strategy.AllungaTEMM[0], 1.0);

  CDialBlockPlacement placement;
  placement.Strategy.UpperSpaceMM = placement.Strategy.LowerSpaceMM = 10.0;
  placement.BlockHeightMM = 40.0;
  placement.Prepare();
  for (const auto& [typed, space] : {std::pair{"42", 10.0}, {"42.01", 1.005}}) {
    SCOPED_TRACE(typed);
    env.ui.messages.clear();
    const std::string text = typed;
    OnModal<CDialInputValue>([text](CDialInputValue* d) {
      EXPECT_EQ(FromQ(d->Edit()->text()), "60.00");
      d->Edit()->setText(QString::fromStdString(text));
      d->accept();
    });
    Click(&placement, 1921);
    EXPECT_NEAR(placement.Strategy.UpperSpaceMM, space, 1e-9);
    EXPECT_NEAR(placement.Strategy.LowerSpaceMM, space, 1e-9);
    EXPECT_EQ(HasMessage(env.ui, tid::kHeightTooLow), text == "42");
  }

  // A sub-dialog's OK is lost when the strategy dialog is cancelled.
  CCuttingStrategy strategy;
  const CCuttingStrategy original = strategy;
  OnModal<CDialBlockCuttingStrategy>([](CDialBlockCuttingStrategy* d) {
    OnModal<CDialShapingCut>([](CDialShapingCut* s) {
      Find<QLineEdit>(s, 1904)->setText("33");
      s->accept();
    });
    Click(d, CDialBlockCuttingStrategy::kShapingButton);
    d->reject();
  });
  EXPECT_FALSE(EditBlockCuttingStrategy(strategy, nullptr));
  EXPECT_EQ(strategy, original);
  EXPECT_EQ(CCuttingStrategy(), original) << "and the defaults stay";

  OnModal<CDialBlockCuttingStrategy>([](CDialBlockCuttingStrategy* d) {
    Find<QCheckBox>(d, CDialBlockCuttingStrategy::kXCut)->setChecked(true);
    d->accept();
  });
  EXPECT_TRUE(EditBlockCuttingStrategy(strategy, nullptr));
  EXPECT_EQ(strategy.ApplicaXCu, 1);
  EXPECT_EQ(CCuttingStrategy().ApplicaXCu, 1) << "OK stores the defaults";

  // Entry/exit: a filtered mode shows a), its radio is off, and the
  // resynchronisation follows f) and g).
  CModoInOutTaglio mode;
  mode.Modo = 32;
  mode.FilterOff = 32;
  OnModal<CDialModoInOutTaglio>([](CDialModoInOutTaglio* d) {
    EXPECT_TRUE(Find<QRadioButton>(d, 1753)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(d, 1755)->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(d, 1758)->isEnabled());
    EXPECT_FALSE(Find<QRadioButton>(d, 1915)->isEnabled());
    Click(d, 1756);
    EXPECT_TRUE(Find<QRadioButton>(d, 1915)->isEnabled());
    Click(d, 1762);
    EXPECT_FALSE(Find<QRadioButton>(d, 1916)->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(d, 1758)->isEnabled());
    d->accept();
  });
  EXPECT_TRUE(EditEntryExitStrategy(mode, nullptr));
  EXPECT_EQ(mode.Modo, 8);
  EXPECT_EQ(mode.FilterOff, 32) << "the dialog leaves the filter";
}

TEST_F(WizardUi, Pages3To5OrderTheBlocksAndPlaceTheJobs) {
  Build({300.0, 300.0});
  Open();
  AddAllAndGoTo(2);
  QWidget* p3 = Page(2);
  QTreeWidget* list = Find<QTreeWidget>(p3, 1188);
  ASSERT_EQ(list->topLevelItemCount(), 2);
  SelectRow(list, 0);
  EXPECT_FALSE(Find<QPushButton>(p3, 1837)->isEnabled());
  SelectRow(list, 1);
  Click(p3, 1837);
  EXPECT_EQ(project->FoamJob.IndiciBlocchiToCut, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(list->currentItem(), list->topLevelItem(0)) << "the moved block stays selected";
  EXPECT_EQ(FromQ(list->topLevelItem(0)->text(0)), "#1: B-1 - Right");

  // The top and rear views: each block's two faces and the two lines that
  // join them, at their lowest and highest points (the selected block in
  // colour 1); from the rear also the approach above the block, when the
  // wire comes in above it.
  auto* type = Find<QComboBox>(p3, 1226);
  for (int view : {2, 3}) {
    SCOPED_TRACE(view);
    type->setFocus();
    while (type->currentIndex() < view) QTest::keyClick(type, Qt::Key_Down);
    const CQvxCurves& own = *static_cast<CFoamWizardPage*>(p3)->OwnDrawing().GetCollection();
    int faces = 0, joins = 0;
    for (int i = 0; i < own.GetCount(); ++i) {
      CPointArray points;
      if (own.GetAt(i)->GetColor() != 1 || !own.GetAt(i)->GetVertexPoints(points)) continue;
      (points.GetSize() > 2 ? faces : joins) += 1;
    }
    EXPECT_EQ(faces, 2);
    const CBlocco& b = *project->BlocchiToCut.GetAt(project->FoamJob.IndiciBlocchiToCut[0]);
    int approach = 0;
    for (int side = 0; side < 2; ++side) {
      CPointArray above;
      for (int k = 0; k < b.PlacedXYZPath[side].GetSize(); ++k)
        if (b.PlacedXYZPath[side][k].kind & path_flag::kUpperLine)
          above.AddPoint(b.PlacedXYZPath[side][k].x, b.PlacedXYZPath[side][k].z);
      if (!above.IsEmpty() && above.GetBounds().bottom > 0.0) ++approach;
    }
    EXPECT_EQ(joins, view == 3 && approach == 2 ? 3 : 2);
  }

  Type(p3, 1839, "500");
  Click(p3, 1846);
  EXPECT_EQ(project->FoamValues.FoamSizeXMM, 500.0);
  EXPECT_EQ(CSettingsFile().GetDouble("FoamSettings", "FoamSizeXMM", 0), 500.0);

  project->FoamValues.DistanzaCarrelliMM = 600.0;
  env.ui.answers.push_back(Answer::No);
  sheet->PressNext();
  ASSERT_EQ(sheet->GetActiveIndex(), 3);
  QWidget* p4 = Page(3);
  // Page 4's top view: the machine area and the foam as half-transparent
  // regions, the selected block's two faces, the two carriage runs and the
  // two lines that join the faces' lowest and highest points.
  {
    const CQvxCurves& own = *static_cast<CFoamWizardPage*>(p4)->OwnDrawing().GetCollection();
    std::vector<int> fills;
    int faces = 0, lines = 0;
    for (int i = 0; i < own.GetCount(); ++i) {
      const CQvxCurve& e = *own.GetAt(i);
      if (e.GetKind() == drawing::kKindRegion) {
        fills.push_back(e.GetRegionFillColor());
        EXPECT_EQ(e.GetRegionTransparency(), 50);
        continue;
      }
      CPointArray points;
      if (e.GetColor() != 1 || !e.GetVertexPoints(points)) continue;
      (points.GetSize() > 2 ? faces : lines) += 1;
    }
    EXPECT_EQ(fills, (std::vector<int>{254, 51}));
    EXPECT_EQ(faces, 2);
    EXPECT_EQ(lines, 4);
  }
  EXPECT_EQ(FromQ(Find<QLineEdit>(p4, 1660)->text()), "50.00");
  EXPECT_EQ(FromQ(Find<QLineEdit>(p4, 1661)->text()), "50.00");
  Type(p4, 1660, "80");
  EXPECT_EQ(FromQ(Find<QLineEdit>(p4, 1661)->text()), "20.00");
  EXPECT_EQ(project->FoamValues.DRightMM, 20.0);
  Click(p4, 1911);
  EXPECT_EQ(project->FoamValues.DLeftMM, 50.0);
  EXPECT_FALSE(Find<QCheckBox>(p4, 1240)->isEnabled()) << "side-view checks are off in the top view";
  Click(p4, 1244);
  const CRectD& all = project->FoamJob.MainJobExtent[2];
  // Every carriage point 5 mm or more from the zero, up to whole millimetres,
  // and no further than needed.
  EXPECT_GE(all.left, 4.0);
  EXPECT_GE(all.bottom, 4.0);
  EXPECT_TRUE(project->FoamValues.OXMM == 0.0 || all.left < 6.0) << all.left;
  EXPECT_TRUE(project->FoamValues.OYMM == 0.0 || all.bottom < 6.0) << all.bottom;
  env.ui.messages.clear();
  Click(p4, 1221);
  ASSERT_FALSE(env.ui.messages.empty());

  // Another machine on page 4, its runs also for the sides job, whose L stays.
  const double sidesL = project->FoamValues.SideShaping_DistanzaCarrelliMM;
  OnModal<CDial3DPreviewSetting>([](CDial3DPreviewSetting* d) {
    EXPECT_FALSE(Find<QLineEdit>(d, 1089)->isEnabled());
    Find<QLineEdit>(d, 1492)->setText("700");
    Find<QLineEdit>(d, 1493)->setText("900");
    d->accept();
  });
  env.ui.answers = {Answer::Yes};
  Click(p4, 1780);
  EXPECT_EQ(project->FoamValues.DistanzaCarrelliMM, 700.0);
  EXPECT_EQ(project->FoamValues.DLeftMM, 100.0) << "a new L centres the foam";
  EXPECT_EQ(project->FoamValues.SideShaping_MaxXCarrelloMM, 900.0);
  EXPECT_EQ(project->FoamValues.SideShaping_DistanzaCarrelliMM, sidesL);
  EXPECT_EQ(FromQ(Find<QLabel>(p4, 1052)->text()), "900.000 mm");

  env.ui.answers = {Answer::No};
  sheet->PressNext();
  ASSERT_EQ(sheet->GetActiveIndex(), 4);
  const CProjectFoamValues& f = project->FoamValues;
  EXPECT_NEAR(f.SideShaping_DLeftMM, (f.SideShaping_DistanzaCarrelliMM - f.FoamSizeYMM) / 2.0, 1e-9);
  EXPECT_EQ(f.SideShaping_DLeftMM, f.SideShaping_DRightMM);
  // Page 5's top view: the selected block lies turned with the foam, its
  // span along the carriage run, inside the turned foam outline.
  {
    const CQvxCurves& own = *static_cast<CFoamWizardPage*>(Page(4))->OwnDrawing().GetCollection();
    int sides = 0;
    for (int i = 0; i < own.GetCount(); ++i) {
      const CQvxCurve& e = *own.GetAt(i);
      CPointArray points;
      if (e.GetColor() != 1 || !e.GetVertexPoints(points) || points.GetSize() <= 2) continue;
      ++sides;
      const CRectD box = e.GetExtents();
      EXPECT_GE(box.left, f.SideShaping_DLeftMM - 1.0);
      EXPECT_LE(box.right, f.SideShaping_DLeftMM + f.FoamSizeYMM + 1.0);
      EXPECT_GE(box.bottom, f.SideShaping_OXMM - 1.0);
      EXPECT_LE(box.top, f.SideShaping_OXMM + f.FoamSizeXMM + 1.0);
      // Each face is seen edge-on from above: its chord now runs horizontally.
      EXPECT_GT(box.right - box.left, 0.5 * (box.top - box.bottom)) << i;
    }
    EXPECT_EQ(sides, 2);
  }
  sheet->PressBack();
  EXPECT_EQ(sheet->GetActiveIndex(), 3);
  EXPECT_EQ(sheet->NavigationDirection, -1);
}

// Gaps the edits show rounded to two decimals: the carriages still stand L
// apart, after "Center" and after a gap typed to three decimals, and a job
// within the runs passes the limit test and goes on without a question.
TEST_F(WizardUi, Page4KeepsTheMachinesCarriageDistanceWhateverTheEditsShow) {
  Build({300.0});
  Open();
  AddAllAndGoTo(2);
  Type(Page(2), 1839, "327.77");
  Click(Page(2), 1846);
  CProjectFoamValues& f = project->FoamValues;
  ASSERT_EQ(f.FoamSizeXMM, 327.77);
  f.DistanzaCarrelliMM = 600.0;
  f.MaxXCarrelloMM = 2000.0;
  f.MaxYCarrelloMM = 1000.0;
  env.ui.answers.push_back(Answer::No);
  sheet->PressNext();
  ASSERT_EQ(sheet->GetActiveIndex(), 3);
  QWidget* p4 = Page(3);
  Click(p4, 1244);
  const auto testedOk = [&] {
    env.ui.messages.clear();
    Click(p4, 1221);
    return env.ui.Texts() == std::vector<std::string>{platform::LoadText(tid::kLimitTestOK)};
  };
  for (const char* left : {"", "136.115", "80.004"}) {
    SCOPED_TRACE(left[0] ? std::string("left gap typed ") + left : std::string("centred"));
    if (left[0])
      Type(p4, 1660, left);
    else
      Click(p4, 1911);
    EXPECT_TRUE(testedOk()) << ::testing::PrintToString(env.ui.Texts());
    EXPECT_NEAR(f.DLeftMM + f.FoamSizeXMM + f.DRightMM, 600.0, 1e-9);
    if (left[0]) EXPECT_EQ(f.DLeftMM, std::stod(left));
  }
  env.ui.messages.clear();
  sheet->PressNext();
  EXPECT_EQ(sheet->GetActiveIndex(), 4) << ::testing::PrintToString(env.ui.Texts());
  EXPECT_TRUE(env.ui.messages.empty()) << ::testing::PrintToString(env.ui.Texts());
}

// Page 5's side view: besides the sides job's own paths (all four boxes off
// here), every block as it lies in the foam, moved by the job's offsets and
// seen along the wire: its two faces and three lines joining their lowest,
// highest and frontmost points, drawn in colour 1 where the viewer shows them.
TEST_F(WizardUi, Page5SideViewShowsEveryBlockInTheFoam) {
  Build({300.0, 300.0});
  Open();
  AddAllAndGoTo(4);
  auto* p5 = static_cast<CFoamWizardPage*>(Page(4));
  Click(p5, 1227);
  for (int id = 1240; id <= 1243; ++id)
    if (Find<QCheckBox>(p5, id)->isChecked()) Click(p5, id);
  const CProjectFoamValues& f = project->FoamValues;
  std::vector<CPointArray> faces;
  int joins = 0;
  const CQvxCurves& own = *p5->OwnDrawing().GetCollection();
  for (int i = 0; i < own.GetCount(); ++i) {
    CPointArray points;
    if (own.GetAt(i)->GetColor() != 1 || !own.GetAt(i)->GetVertexPoints(points)) continue;
    if (points.GetSize() > 2)
      faces.push_back(points);
    else
      ++joins;
  }
  const int blocks = project->BlocchiToCut.GetSize();
  ASSERT_EQ(blocks, 2);
  ASSERT_EQ(faces.size(), 2u * blocks);
  EXPECT_EQ(joins, 3 * blocks);
  for (int b = 0; b < blocks; ++b)
    for (int s = 0; s < 2; ++s) {
      SCOPED_TRACE(::testing::Message() << "block " << b << " side " << s);
      const CPathPointArray& placed = project->BlocchiToCut.GetAt(b)->PlacedXYZPath[s];
      const CPointArray& seen = faces[static_cast<size_t>(2 * b + s)];
      // Point for point, but for those the polyline drops as repeats (the
      // wire waiting at a point, or one within the drawing tolerance of it).
      int k = 0, strays = 0;
      for (int j = 0; j < placed.GetSize(); ++j) {
        if (placed[j].kind != path_flag::kSurface) continue;
        const CPoint2D q(placed[j].x + f.SideShaping_OXMM, placed[j].z + f.SideShaping_OYMM);
        if (k < seen.GetSize() && std::hypot(seen[k].x - q.x, seen[k].y - q.y) < 1e-9)
          ++k;
        else if (k == 0 || std::hypot(seen[k - 1].x - q.x, seen[k - 1].y - q.y) > 1e-3)
          ++strays;
      }
      EXPECT_EQ(k, seen.GetSize());
      EXPECT_EQ(strays, 0);
    }
  // The viewer paints them: red pixels, where without them nothing is red.
  QApplication::processEvents();
  const QImage shown = p5->Viewer()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(shown.isNull());
  int red = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QColor c = shown.pixelColor(x, y);
      red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
  EXPECT_GT(red, 50);
}

// A stand-in for a controller program: it writes its arguments, one a line,
// after their count.
std::string FakeController(const WingTestEnv& env, const std::string& argsFile) {
  const std::string folder = env.dir.File("fake controller");
  platform::paths::EnsureFolder(folder);
  const std::string path = folder + "/run me.sh";
  std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << argsFile << "'\n";
  ::chmod(path.c_str(), 0755);
  return path;
}

std::string WaitForFile(const std::string& path) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 5000) {
    const std::string text = foam_test::ReadBytes(path);
    if (!text.empty() && text.back() == '\n') return text;
    QTest::qWait(20);
  }
  return {};
}

// Page 4's top view outlines, for a block whose planform is not turned, where
// the sides job squares each of its faces: points 1, 2, 6 and 5 of the placed
// side-shaping path turned back a quarter turn, in colour 5. A face square to
// the wire gives only a line and no outline; here the faces are leant by
// moving the squaring lines' upper ends along the wire.
TEST_F(WizardUi, Page4TopViewOutlinesTheSideSquaringOfAnUnturnedBlock) {
  Build({300.0});
  Open();
  AddAllAndGoTo(3);
  CBlocco& b = *project->BlocchiToCut.GetAt(0);
  const auto square = b.PlacedSideShapingXYZPath;
  ASSERT_EQ(square[0].GetSize(), 8);
  struct Case {
    double lean;
    int planformRotation;
    bool outlined;
  };
  for (const Case c : {Case{0.0, 0, false}, Case{3.0, 0, true}, Case{0.05, 0, false}, Case{3.0, 1, false}}) {
    SCOPED_TRACE(::testing::Message() << "lean " << c.lean << ", planform rotation " << c.planformRotation);
    b.PlacedSideShapingXYZPath = square;
    for (auto& side : b.PlacedSideShapingXYZPath)
      for (int k : {2, 6}) side[k].y += c.lean;  // the quarter-turned frame: y runs along the wire
    b.Strategy.TipoRotazioneAsseZ = c.planformRotation;
    Click(Page(3), 1227);
    Click(Page(3), 1226);
    const CQvxCurves& own = *static_cast<CFoamWizardPage*>(Page(3))->OwnDrawing().GetCollection();
    std::vector<CPointArray> outlines;
    for (int i = 0; i < own.GetCount(); ++i) {
      CPointArray points;
      if (own.GetAt(i)->GetColor() == 5 && own.GetAt(i)->GetVertexPoints(points)) outlines.push_back(points);
    }
    if (!c.outlined) {
      EXPECT_TRUE(outlines.empty());
      continue;
    }
    ASSERT_EQ(outlines.size(), 2u);
    const CProjectFoamValues& f = project->FoamValues;
    for (int side = 0; side < 2; ++side) {
      const CPathPointArray& placed = b.PlacedSideShapingXYZPath[side];
      ASSERT_EQ(outlines[side].GetSize(), 5);
      const int corners[5] = {1, 2, 6, 5, 1};
      for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(outlines[side][k].x, placed[corners[k]].y + f.DLeftMM, 1e-9) << "side " << side << " corner " << k;
        EXPECT_NEAR(outlines[side][k].y, -placed[corners[k]].x + f.OXMM, 1e-9) << "side " << side << " corner " << k;
      }
    }
  }
}

TEST_F(WizardUi, Page6WritesEveryFileAndStartsTheControllerOnItsFile) {
  Build({300.0});
  Open();
  AddAllAndGoTo(5);
  QWidget* p6 = Page(5);
  EXPECT_EQ(Find<QComboBox>(p6, 1916)->count(), 3);
  const std::string out = env.dir.File("out");
  platform::paths::EnsureFolder(out);
  OnModal<GCodeFormatDialog>([](GCodeFormatDialog* d) { d->accept(); });
  env.ui.saveChoices = {out + "/wing.nc"};
  Click(p6, 1246);
  OnModal<GmfcCutDialog>([](GmfcCutDialog* d) { d->accept(); });
  env.ui.saveChoices = {out + "/wing.cut", out + "/left.dxf", out + "/left.dat", out + "/right.hgl",
                        out + "/job.vrfc"};
  Click(p6, 1258);
  Click(p6, 1247);
  Click(p6, 1253);
  Click(p6, 1256);
  Click(p6, 2295);
  for (const char* name : {"wing.nc", "wing.cut", "left.dxf", "left.dat", "right.hgl", "job.vrfc"})
    EXPECT_GT(std::filesystem::file_size(out + "/" + name), 100u) << name << ::testing::PrintToString(env.ui.Texts());

  // The controller from the stored path, given the G-code file as its one argument.
  const std::string args = env.dir.File("args.txt");
  const std::string program = FakeController(env, args);
  CSettingsFile().WriteString("FoamCuttingWizard", "Korvane", program);
  Find<QComboBox>(p6, 1916)->setCurrentIndex(0);
  const std::string temp = CCadDrawing::GetTempFolder();
  for (const char* name : {"GCodeKorvane.nc", "GCodeKorvane_1.nc"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove(args);
    Click(p6, 1917);
    const std::string gcode = platform::paths::Join(temp, name);
    EXPECT_TRUE(platform::paths::FileExists(gcode));
    EXPECT_EQ(WaitForFile(args), "1\n" + gcode + "\n");
  }

  // A program that cannot start names the file kept for loading by hand.
  const std::string notProgram = env.dir.Write("not a program.exe", "no");
  CSettingsFile().WriteString("FoamCuttingWizard", "Korvane", notProgram);
  env.ui.messages.clear();
  Click(p6, 1917);
  ASSERT_FALSE(env.ui.messages.empty());
  const std::string& failure = env.ui.messages.back().text;
  EXPECT_NE(failure.find(notProgram), std::string::npos) << failure;
  EXPECT_NE(failure.find(platform::paths::Join(temp, "GCodeKorvane_2.nc")), std::string::npos) << failure;

  // A stored path that is gone leads to the file chooser; Cancel stops.
  CSettingsFile().WriteString("FoamCuttingWizard", "Korvane", env.dir.File("gone.exe"));
  env.ui.fileRequests.clear();
  env.ui.openChoices = {{}};
  Click(p6, 1917);
  EXPECT_EQ(env.ui.fileRequests.size(), 1u);

  Find<QComboBox>(p6, 1916)->setCurrentIndex(2);
  sheet->PressFinish();
  EXPECT_EQ(sheet->result(), CWizardSheet::kIdWizFinish);
  sheet.reset();
  EXPECT_EQ(CSettingsFile().GetInt("FoamCuttingWizardPage6", "IndController", -1), 2);
}

// Page 2's speeds and kerf, typed as a user does and left for another
// control: a value beyond the field's range is refused with the range and
// the old value comes back; a kerf over 5 mm is asked about.
TEST_F(WizardUi, Page2RefusesSpeedsAndKerfTheJobCannotUse) {
  Build({300.0});
  Open();
  AddAllAndGoTo(1);
  QWidget* p2 = Page(1);
  sheet->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
  QWidget* elsewhere = Find<QWidget>(p2, 2160);
  const auto typeAndLeave = [&](int id, const QString& text) {
    return FromQ(field_range_road::TypeAndLeave(*Find<QLineEdit>(p2, id), *elsewhere, text));
  };
  typeAndLeave(1804, QStringLiteral("1"));
  typeAndLeave(1809, QStringLiteral("3"));
  // A kerf of 30 mm reaches no item; one of 8 mm does only when the user says so.
  env.ui.messages.clear();
  EXPECT_EQ(typeAndLeave(1804, QStringLiteral("30")), "1");
  ASSERT_EQ(env.ui.Texts().size(), 1u);
  EXPECT_EQ(env.ui.Texts()[0], "30.00 mm cannot be used here: the allowed values are from 0.00 mm to 25.00 mm.");
  env.ui.answers = {Answer::No};
  EXPECT_EQ(typeAndLeave(1804, QStringLiteral("8")), "1");
  Click(p2, 1807);
  for (int i = 0; i < project->BlocchiToCut.GetSize(); ++i)
    EXPECT_EQ(project->BlocchiToCut.GetAt(i)->KerfMM[0], 1.0) << "block " << i;
  // A cutting speed no wire reaches is refused, and so is one below the
  // least speed the job keeps: the field shows its old value again.
  env.ui.messages.clear();
  EXPECT_EQ(typeAndLeave(1809, QStringLiteral("150")), "3");
  EXPECT_EQ(env.ui.Texts(), std::vector<std::string>{
                                "150.00 cannot be used here: the allowed values are from 0.01 to 100.00."});
  for (int id : {1809, 1811, 1813}) {
    SCOPED_TRACE(id);
    const std::string before = FromQ(Find<QLineEdit>(p2, id)->text());
    env.ui.messages.clear();
    EXPECT_EQ(typeAndLeave(id, QStringLiteral("0")), before);
    EXPECT_EQ(env.ui.Texts(), std::vector<std::string>{
                                  "0.00 cannot be used here: the allowed values are from 0.01 to 100.00."});
  }
  env.ui.messages.clear();
  EXPECT_EQ(typeAndLeave(1809, QStringLiteral("0.01")), "0.01");
  EXPECT_TRUE(env.ui.messages.empty());
  Click(p2, 1829);
  EXPECT_EQ(project->BlocchiToCut.GetAt(0)->Speed1MM_Sec, 0.01);

  // The job's own shaping speeds, in its dialog on page 3.
  sheet->PressNext();
  ASSERT_EQ(sheet->GetActiveIndex(), 2);
  std::vector<std::string> refusals;
  bool shown = false;
  OnModal<CDialCuttingStrategyJob>([&](CDialCuttingStrategyJob* d) {
    shown = true;
    d->windowHandle()->requestActivate();
    QTest::qWaitFor([d] { return QApplication::activeWindow() == d; });
    for (int id : {1876, 1877}) {
      env.ui.messages.clear();
      const QString before = Find<QLineEdit>(d, id)->text();
      EXPECT_EQ(field_range_road::TypeAndLeave(*Find<QLineEdit>(d, id), *Find<QWidget>(d, 1875), "0"), before) << id;
      for (const auto& t : env.ui.Texts()) refusals.push_back(t);
    }
    d->reject();
  });
  Click(Page(2), 1824);
  EXPECT_TRUE(shown);
  EXPECT_EQ(refusals, std::vector<std::string>(2, "0.00 cannot be used here: the allowed values are from 0.01 to 100.00."));
}

// Every numeric field of the pages with a range, typed and left as a user does.
TEST_F(WizardUi, PagesRefuseValuesBeyondTheirFieldsRanges) {
  Build({300.0});
  Open();
  const struct {
    int page;
    std::vector<platform::FieldRange> ranges;
    int elsewhere;
  } pages[] = {{1, foam_wizard::SpeedKerfPageRanges(), 2160},
               {2, foam_wizard::FoamSizeRanges(), 1188},
               {3, foam_wizard::PlacementRanges(), 1911},
               {4, foam_wizard::PlacementRanges(), 1911}};
  for (const auto& p : pages) {
    SCOPED_TRACE("page " + std::to_string(p.page + 1));
    if (p.page == 1) AddAllAndGoTo(1);
    while (sheet->GetActiveIndex() < p.page) {
      env.ui.answers = {Answer::No, Answer::No};  // a failed limit test goes on
      sheet->PressNext();
    }
    ASSERT_EQ(sheet->GetActiveIndex(), p.page) << ::testing::PrintToString(env.ui.Texts());
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    QApplication::processEvents();  // a page built on its first showing shows its controls then
    field_range_road::ExpectRangesHold(*Page(p.page), *Find<QWidget>(Page(p.page), p.elsewhere), p.ranges, env.ui);
  }
}

// The dialogs pages 2 to 4 open: smart kerf, the job's strategy, the machine.
TEST_F(WizardUi, PageDialogsRefuseValuesBeyondTheirFieldsRanges) {
  Build({300.0});
  Open();
  AddAllAndGoTo(1);
  const struct {
    int page;
    int button;
    std::vector<platform::FieldRange> ranges;
  } dialogs[] = {{1, 1808, foam_wizard::SmartKerfRanges()},
                 {2, 1824, foam_wizard::JobStrategyRanges()},
                 {3, 1780, foam_wizard::MachineRanges()}};
  for (const auto& d : dialogs) {
    SCOPED_TRACE("page " + std::to_string(d.page + 1));
    while (sheet->GetActiveIndex() < d.page) {
      env.ui.answers = {Answer::No, Answer::No};  // a failed limit test goes on
      sheet->PressNext();
    }
    ASSERT_EQ(sheet->GetActiveIndex(), d.page) << ::testing::PrintToString(env.ui.Texts());
    QApplication::processEvents();
    auto* button = Find<QPushButton>(Page(d.page), d.button);
    ASSERT_NE(button, nullptr);
    env.ui.messages.clear();
    field_range_road::ExpectDialogRangesHold(*button, d.ranges, env.ui);
  }
}

// Every page and every dialog of its pages in German shows its texts whole.
TEST_F(WizardUi, EveryPageAndDialogShowsItsGermanTextsWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  Build({300.0});
  Open();
  controls::GrowToTexts(*sheet);
  QApplication::processEvents();
  EXPECT_EQ(controls::ClippedTexts(*sheet), std::vector<std::string>{}) << "page 1";
  AddAllAndGoTo(1);
  for (int page = 1; page < sheet->GetPageCount(); ++page) {
    while (sheet->GetActiveIndex() < page) {
      const int before = sheet->GetActiveIndex();
      env.ui.answers = {Answer::No, Answer::No};  // a failed limit test goes on
      sheet->PressNext();
      ASSERT_NE(sheet->GetActiveIndex(), before) << ::testing::PrintToString(env.ui.Texts());
    }
    QApplication::processEvents();
    EXPECT_EQ(controls::ClippedTexts(*sheet), std::vector<std::string>{}) << "page " << page + 1;
  }
  sheet->hide();

  foam_road::EveryFoamDialog every(*project);
  for (auto& d : every.dialogs)
    EXPECT_EQ(controls::testing::ClippedTextsShown(*d, d->windowTitle().toStdString()), std::vector<std::string>{});
}

// The folder of each kind of machine file is kept for the next run in the
// profile; in this run the file chosen last is proposed again.
TEST_F(WizardUi, Page6KeepsTheFolderOfEachKindOfFileForTheNextRun) {
  platform::SetProfile(std::make_unique<platform::ProfileStore>(env.dir.File("profile.ini")));
  Build({300.0});
  Open();
  AddAllAndGoTo(5);
  QWidget* p6 = Page(5);
  const std::string gcodes = env.dir.File("gcodes"), points = env.dir.File("points");
  platform::paths::EnsureFolder(gcodes);
  platform::paths::EnsureFolder(points);
  OnModal<GCodeFormatDialog>([](GCodeFormatDialog* d) { d->accept(); });
  env.ui.saveChoices = {gcodes + "/TaperWing_A.nc"};
  Click(p6, 1246);
  env.ui.saveChoices = {points + "/TaperWing_A_Left.dat"};
  Click(p6, 1253);
  EXPECT_EQ(platform::LastFolderFor("nc"), gcodes);
  EXPECT_EQ(platform::LastFolderFor("dat0"), points);
  EXPECT_EQ(platform::LastFolderFor("dat1"), "") << "the right side is a kind of its own";
  env.ui.saveChoices = {points + "/TaperWing.vrfc"};
  env.ui.fileRequests.clear();
  Click(p6, 2295);
  ASSERT_EQ(env.ui.fileRequests.size(), 1u);
  EXPECT_EQ(platform::LastFolderFor("vrfc"), points);
  OnModal<GCodeFormatDialog>([](GCodeFormatDialog* d) { d->accept(); });
  env.ui.saveChoices = {std::nullopt};
  env.ui.fileRequests.clear();
  Click(p6, 1246);
  ASSERT_EQ(env.ui.fileRequests.size(), 1u);
  EXPECT_EQ(env.ui.fileRequests[0].fileName, gcodes + "/TaperWing_A.nc");
  sheet.reset();
  platform::SetProfile(nullptr);
}

// Each machine file proposes the project's and the job's names, first in the
// documents folder, then in the folder of the last machine file; a job saved
// before proposes the file chosen for it.
TEST_F(WizardUi, Page6ProposesTheProjectAndJobNamesInTheLastFolderUsed) {
  platform::SetProfile(std::make_unique<platform::ProfileStore>(env.dir.File("proposals.ini")));
  Build({300.0});
  project->SetName("Glider");
  Open();
  AddAllAndGoTo(5);
  QWidget* p6 = Page(5);
  const std::string docs = env.dir.File("docs"), out = env.dir.File("machine files");
  platform::paths::EnsureFolder(out);
  const auto proposed = [&](int button, std::optional<std::string> choice) {
    if (button == 1246) OnModal<GCodeFormatDialog>([](GCodeFormatDialog* d) { d->accept(); });
    env.ui.saveChoices = {choice};
    env.ui.fileRequests.clear();
    Click(p6, button);
    return env.ui.fileRequests.size() == 1 ? env.ui.fileRequests[0].fileName : std::string("no single request");
  };
  EXPECT_EQ(proposed(1246, out + "/first.nc"), docs + "/Glider_MainBlocks.nc");
  Click(p6, 1913);
  EXPECT_EQ(proposed(1246, std::nullopt), out + "/Glider_SidesShaping.nc");
  EXPECT_EQ(proposed(1253, std::nullopt), out + "/Glider_SidesShaping_Left.dat");
  Click(p6, 1912);
  EXPECT_EQ(proposed(1246, std::nullopt), out + "/first.nc");
  EXPECT_EQ(proposed(1918, std::nullopt), out + "/Glider_MainBlocks.nc");
  sheet.reset();
  platform::SetProfile(nullptr);
}

// The road as a user takes it: a saved wing project with a spar and holes,
// the wizard from its entry, every page with its defaults and a centred
// placement, the machine files, and the saved job opened again.
TEST_F(WizardUi, RoadFromAWingProjectToTheMachineFilesAndBack) {
  Build({300.0, 300.0}, true);
  project->SetName("Road wing");
  ASSERT_EQ(project->SaveWithName(0, 0), 1) << project->GetLastSaveError();
  auto wing = std::make_unique<CProgetto>(env.Archive(), "Road wing", 1);
  const std::string out = env.dir.File("road");
  platform::paths::EnsureFolder(out);

  foam_road::WizardState seen;
  bool driven = false;
  QTimer::singleShot(0, [&] {
    auto* s = qobject_cast<CFoamCuttingWizardSheet*>(QApplication::activeModalWidget());
    ASSERT_NE(s, nullptr) << "the wizard did not open";
    QWidget* p1 = s->GetPage(0);
    QTreeWidget* available = Find<QTreeWidget>(p1, 1800);
    for (int i = 0; i < available->topLevelItemCount(); ++i) {
      SelectRow(available, i);
      Click(p1, 1802);
    }
    Click(s->GetPage(0), 1374);  // the 3D preview builds without a window installed
    s->PressNext();
    ASSERT_EQ(s->GetActiveIndex(), 1);
    s->PressNext();
    ASSERT_EQ(s->GetActiveIndex(), 2);
    s->PressNext();
    ASSERT_EQ(s->GetActiveIndex(), 3);
    Click(s->GetPage(3), 1911);
    Click(s->GetPage(3), 1244);
    env.ui.answers = {Answer::No};
    s->PressNext();
    ASSERT_EQ(s->GetActiveIndex(), 4);
    env.ui.answers = {Answer::No};
    s->PressNext();
    ASSERT_EQ(s->GetActiveIndex(), 5);
    QWidget* p6 = s->GetPage(5);
    OnModal<GCodeFormatDialog>([](GCodeFormatDialog* d) { d->accept(); });
    env.ui.saveChoices = {out + "/road.nc", out + "/road_left.dat", out + "/road_right.dat", out + "/road.vrfc"};
    Click(p6, 1246);
    Click(p6, 1253);
    Click(p6, 1254);
    Click(p6, 2295);
    seen = foam_road::StateOf(*s);
    driven = true;
    s->PressFinish();
  });
  EXPECT_EQ(RunFoamCuttingWizard(*wing, nullptr), CWizardSheet::kIdWizFinish)
      << ::testing::PrintToString(env.ui.Texts());
  ASSERT_TRUE(driven);
  ASSERT_GT(wing->BlocchiToCut.GetSize(), 1);
  EXPECT_EQ(seen.gaps[0], seen.gaps[1]) << "centred";
  int cuts = 0;
  for (const auto& b : wing->BlocchiToCut.items) cuts += b->Tagli.GetSize();
  EXPECT_GT(cuts, 2) << "the spar and the holes are cut";

  // The G-code reads in LinuxCNC's interpreter, move by move as the point files say.
  EXPECT_NO_FATAL_FAILURE(foam_road::ExpectGCodeFollowsDat(out + "/road.nc", out + "/road_left.dat",
                                                           out + "/road_right.dat", out + "/road.run"));

  // The saved job opens into the same wizard state.
  bool reopened = false;
  QTimer::singleShot(0, [&] {
    auto* s = qobject_cast<CFoamCuttingWizardSheet*>(QApplication::activeModalWidget());
    ASSERT_NE(s, nullptr) << "the saved job did not open";
    foam_road::ExpectSameState(seen, foam_road::StateOf(*s));
    reopened = true;
    env.ui.answers = {Answer::Yes};
    s->reject();
  });
  EXPECT_EQ(RunFoamCuttingProjectFile(env.Archive(), out + "/road.vrfc", nullptr), QDialog::Rejected)
      << ::testing::PrintToString(env.ui.Texts());
  EXPECT_TRUE(reopened);
}

}  // namespace
