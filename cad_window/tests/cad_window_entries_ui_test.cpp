// The CAD window driven as a user drives it: the pointer put on a snapped
// point, the vertex stretch with its base point and live copies, and the
// lineweight manager opened from the window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/tests/test_installation.h"
#include "app/app_startup.h"
#include "app/velkor_app.h"
#include "cad_window/cad_document.h"
#include "drawing_view/core_commands.h"
#include "cad_window/cad_edit_commands.h"
#include "platform/command_ids.h"
#include "cad_window/cad_frame.h"
#include "cad_window/cad_pane.h"
#include "cad_window/cad_window_install.h"
#include "drawing_window/properties_dialog.h"
#include "drawing_view/ui/command_line_pane.h"
#include "drawing_window/property_pages.h"
#include "controls/decimal_edits.h"
#include "controls/input_dialogs.h"
#include "controls/keyed_property_tree.h"
#include "controls/property_items.h"
#include "drawing/entity_payloads.h"
#include "drawing/shape_symbol.h"
#include "app/program_globals.h"
#include "styles/lineweight_table.h"
#include "styles/text_style.h"
#include "styles/ui/lineweight_manager_dialog.h"
#include "cad_window/tests/cad_test_support.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"
#include "project/project_folder.h"
#include "wing/wing_settings.h"

namespace {

using drawing_window::testing::AddLine;

// The installed program with one drawing open: a horizontal line from
// (0, 0) to (50, 0) and a vertical one from (80, 10) to (80, 60).
class CadWindowEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    savedIni_ = CSettingsFile::DefaultFileName();
    app::testing::InstallIntoTestFolder(env_, dir_, VELKOR_INSTALL_DATA_DIR);
    env_.chooseLanguage = [] { return 1; };
    env_.runStartScreen = [] {};
    InstallCadWindow(env_);
    app_ = std::make_unique<CVelkorFoamApp>(env_);
    ASSERT_TRUE(app_->InitInstance({}));
    CDocCad source;
    source.OnNewDocument();
    AddLine(*source.Drawing().GetCollection(), 0, 0, 50, 0);
    AddLine(*source.Drawing().GetCollection(), 80, 10, 80, 60);
    std::string path = dir_.File("entries");
    path += ".kv1";
    ASSERT_TRUE(source.OnSaveDocument(path));
    child_ = app_->OpenDocumentFile(path);
    ASSERT_NE(child_, nullptr);
    frame_ = qobject_cast<CChildFrameCad*>(child_->widget());
    ASSERT_NE(frame_, nullptr);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (child_) {
      child_->close();
      QCoreApplication::processEvents();
    }
    app_.reset();
    SetDocumentFactory(1, {});
    TheCadCamSettings() = CadCamSettings();
    InstallCurrentWingSettings(CWingSettings());
    SetWorkingFolder({});
    CSettingsFile::SetDefaultFileName(savedIni_);
    platform::SetProfile(nullptr);
  }

  CViewCad& View() const { return frame_->View()->View(); }
  QWidget* Viewport() const { return frame_->View()->viewport(); }
  QPoint PixelOf(double x, double y) const {
    int px = 0, py = 0;
    View().WorldToClient(x, y, px, py);
    return {px, py};
  }
  void Type(const std::string& line) {
    QTest::keyClicks(frame_->CommandLine(), QString::fromStdString(line));
    QTest::keyClick(frame_->CommandLine(), Qt::Key_Return);
  }

  platform::testing::TempDir dir_;
  AppEnvironment env_;
  std::unique_ptr<CVelkorFoamApp> app_;
  QPointer<QMdiSubWindow> child_;
  CChildFrameCad* frame_ = nullptr;

 private:
  std::string savedIni_;
};

// With end-point snap on, a point step near the end of a line finds its
// marker; the pointer itself then stands on the end point.
TEST_F(CadWindowEntries, ThePointerLandsOnTheSnappedEndPoint) {
  CViewCad& view = View();
  view.Snap().objectSnapOn = 1;
  view.Snap().objectSnapModes = 1;
  view.Snap().gridSnapOn = view.Snap().orthoOn = view.Snap().polarOn = view.Snap().smartPolarOn = 0;
  Type("DIST");
  ASSERT_EQ(frame_->Commands().RunningStepNumber(), 319);
  // The first tick of the view's timer fits the drawing to the window.
  QTest::qWait(300);
  const QPoint end = PixelOf(50, 0);
  // Beside the line's end: outside its pick box, within the marker's reach.
  const QPoint near = end + QPoint(-6, -6);
  QCursor::setPos(Viewport()->mapToGlobal(QPoint(2, 2)));
  QCoreApplication::processEvents();
  QTest::mouseMove(Viewport(), near);
  const QPoint target = Viewport()->mapToGlobal(end);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == target; }, 3000))
      << "pointer at " << Viewport()->mapFromGlobal(QCursor::pos()).x() << ","
      << Viewport()->mapFromGlobal(QCursor::pos()).y() << ", end point at " << end.x() << "," << end.y();
  // A click there measures from the end point itself.
  QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Viewport()->mapFromGlobal(QCursor::pos()));
  EXPECT_EQ(frame_->Commands().RunningStepNumber(), 320);
  const CPoint2D& first =
      dynamic_cast<const drawing_view::DistCommand&>(*frame_->Commands().FindRegistered("DIST")).FirstPoint();
  EXPECT_NEAR(first.x, 50, 1e-9);
  EXPECT_NEAR(first.y, 0, 1e-9);
}

// Shift on a grip takes the end of the line into the stretch set; a click
// on it starts the stretch. "B" asks for a new base point; the copy of the
// line then follows the pointer from that base, and the final click moves
// the end by the same offset.
TEST_F(CadWindowEntries, TheVertexStretchTakesABasePointAndItsCopyFollowsThePointer) {
  CViewCad& view = View();
  view.Snap().objectSnapOn = view.Snap().gridSnapOn = view.Snap().orthoOn = view.Snap().polarOn = 0;
  view.Snap().smartPolarOn = 0;
  QTest::qWait(300);
  const auto clickAt = [&](const QPoint& at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mouseMove(Viewport(), at);
    QTest::mouseClick(Viewport(), Qt::LeftButton, keys, at);
    // Two clicks on one spot are never taken for a double click.
    QTest::qWait(450);
  };
  clickAt(PixelOf(25, 0));
  const CQvxCurve& line = *frame_->Document().Drawing().GetCollection()->GetAt(0);
  ASSERT_TRUE(line.IsSelected());
  clickAt(PixelOf(50, 0), Qt::ShiftModifier);
  ASSERT_EQ(view.selection.selectedVertices.GetCount(), 1);
  clickAt(PixelOf(50, 0));
  cad_window::CViewCadCommands& commands = frame_->Commands();
  ASSERT_EQ(commands.RunningStepNumber(), drawing_view::CDrawingCommands::kStretchFinalPoint);

  Type("B");
  EXPECT_EQ(commands.RunningStepNumber(), drawing_view::CDrawingCommands::kStretchBasePoint);
  EXPECT_NE(commands.Pane().GetText().rfind("Specify base point: "), std::string::npos);
  const QPoint basePixel = PixelOf(20, 30), toPixel = PixelOf(30, 45);
  clickAt(basePixel);
  ASSERT_EQ(commands.RunningStepNumber(), drawing_view::CDrawingCommands::kStretchFinalPoint);
  const CPoint2D base = view.ClientToWorld(basePixel.x(), basePixel.y());
  const CPoint2D to = view.ClientToWorld(toPixel.x(), toPixel.y());
  const CPoint2D& stretchBase =
      dynamic_cast<const drawing_view::VertexStretchCommand&>(*commands.ActiveCommand()).Base();
  EXPECT_NEAR(stretchBase.x, base.x, 1e-9);
  EXPECT_NEAR(stretchBase.y, base.y, 1e-9);

  // Each move puts the copy's end where the stretch would take it.
  for (const QPoint& at : {PixelOf(25, 35), toPixel}) {
    QTest::mouseMove(Viewport(), at);
    const CPoint2D cursor = view.ClientToWorld(at.x(), at.y());
    ASSERT_EQ(view.VertexStretchPreview().GetCount(), 1);
    CPoint2D start, end;
    ASSERT_TRUE(view.VertexStretchPreview().GetAt(0)->GetEndPoint(0, start));
    ASSERT_TRUE(view.VertexStretchPreview().GetAt(0)->GetEndPoint(1, end));
    EXPECT_NEAR(end.x, 50 + cursor.x - base.x, 1e-9);
    EXPECT_NEAR(end.y, cursor.y - base.y, 1e-9);
    EXPECT_NEAR(start.x, 0, 1e-12);
    EXPECT_NEAR(start.y, 0, 1e-12);
  }
  // The drawing itself waits for the final click.
  CPoint2D end;
  ASSERT_TRUE(line.GetEndPoint(1, end));
  EXPECT_EQ(end.x, 50);
  clickAt(toPixel);
  EXPECT_EQ(commands.RunningCode(), drawing_view::kCodeNone);
  ASSERT_TRUE(line.GetEndPoint(1, end));
  EXPECT_NEAR(end.x, 50 + to.x - base.x, 1e-9);
  EXPECT_NEAR(end.y, to.y - base.y, 1e-9);
  EXPECT_EQ(view.VertexStretchPreview().GetCount(), 0);

  // Esc in a stretch leaves no copy behind.
  clickAt(PixelOf(end.x, end.y));
  ASSERT_EQ(commands.RunningStepNumber(), drawing_view::CDrawingCommands::kStretchFinalPoint);
  QTest::mouseMove(Viewport(), PixelOf(40, 40));
  ASSERT_EQ(view.VertexStretchPreview().GetCount(), 1);
  QTest::keyClick(frame_->CommandLine(), Qt::Key_Escape);
  EXPECT_EQ(commands.RunningCode(), drawing_view::kCodeNone);
  EXPECT_EQ(view.VertexStretchPreview().GetCount(), 0);
}

// Dark pixels on the middle column and row of an item's picture: more for
// a thicker line across it; none for a blank picture.
int InkOnTheMiddleCross(const QComboBox& box, int item) {
  const QIcon icon = box.itemIcon(item);
  if (icon.isNull()) return -1;
  const QImage image = icon.pixmap(box.iconSize()).toImage();
  int n = 0;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      n += (x == image.width() / 2 || y == image.height() / 2) && qGray(image.pixel(x, y)) < 128;
  return n;
}

// PROPERTY on the selection opens the dialog; the check reads the combo of
// one row while the dialog is up.
void CheckPropertiesRow(CChildFrameCad& frame, int key, const std::function<void(QComboBox&)>& check) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<drawing_window::CDialObjectProperties*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen = true;
    auto* row = dynamic_cast<PropertyComboItem*>(dialog->Tree()->FindItem(key));
    EXPECT_NE(row, nullptr) << key;
    if (row) check(*row->Combo());
    static_cast<QDialog*>(dialog)->reject();
  });
  frame.Commands().RunCommandText("PROPERTY");
  EXPECT_TRUE(seen);
}

// The lineweight, text style and point type rows show a picture per item:
// a lineweight as thick as it is, a text style's sample, a symbol's outline.
TEST_F(CadWindowEntries, ThePropertiesCombosDrawLineweightsTextStylesAndSymbols) {
  CQvxCurves& c = *frame_->Document().Drawing().GetCollection();
  // The program's library is put back as it was.
  struct LibraryBack {
    drawing::ShapeLibrary saved;
    LibraryBack() {
      for (int i = 0; i < ProgramSymbols().GetCount(); ++i) saved.AddCopy(ProgramSymbols().GetAt(i));
    }
    ~LibraryBack() {
      ProgramSymbols().RemoveAll();
      for (int i = 0; i < saved.GetCount(); ++i) ProgramSymbols().AddCopy(saved.GetAt(i));
    }
  } libraryBack;
  auto symbol = std::make_unique<drawing::ShapeSymbol>();
  symbol->name = "Bar";
  CQvxCurve bar(-1);
  bar.MakeSegment(CPoint2D(-5, 0), CPoint2D(5, 0), drawing::kKindLine);
  ASSERT_TRUE(symbol->AddEntity(bar));
  ASSERT_GE(ProgramSymbols().AddOwned(symbol), 0);
  const auto selectOnly = [&](int index) {
    for (int i = 0; i < c.GetCount(); ++i) CQvxCurve::SelectEntity(*c.GetAt(i), i == index, 0);
  };

  selectOnly(0);
  CheckPropertiesRow(*frame_, drawing_window::kPropLineweight, [](QComboBox& box) {
    EXPECT_EQ(box.findData(LineweightTable::kManagerItem), -1);
    const int thin = box.findData(25), thick = box.findData(200);
    ASSERT_GE(thin, 0);
    ASSERT_GE(thick, 0);
    EXPECT_GT(InkOnTheMiddleCross(box, thin), 0);
    EXPECT_GT(InkOnTheMiddleCross(box, thick), InkOnTheMiddleCross(box, thin) + 5);
    EXPECT_EQ(box.iconSize(), QSize(75, 20));
  });

  ASSERT_NE(c.GetTextStyles(), nullptr);
  ASSERT_GT(c.GetTextStyles()->GetCount(), 0);
  CQvxCurve& text = *c.GetAt(c.AddNew());
  text.SetKind(drawing::kKindText);
  auto data = std::make_unique<CTextData>();
  data->text = "note";
  data->style.name = c.GetTextStyles()->GetAt(0)->name;
  data->style.height = 5.0f;
  text.SetPayload(std::move(data));
  selectOnly(c.GetCount() - 1);
  CheckPropertiesRow(*frame_, drawing_window::kPropTextStyle, [](QComboBox& box) {
    ASSERT_GT(box.count(), 0);
    EXPECT_GT(InkOnTheMiddleCross(box, 0), 0) << box.itemText(0).toStdString();
  });

  CQvxCurve& point = *c.GetAt(c.AddNew());
  ASSERT_TRUE(point.MakePoint(CPoint2D(30, 30), 0, 0, 2.0, "", 0.0));
  selectOnly(c.GetCount() - 1);
  CheckPropertiesRow(*frame_, drawing_window::kPropPointType, [](QComboBox& box) {
    const int bar = box.findText("Bar");
    ASSERT_GT(bar, 0);
    EXPECT_TRUE(box.itemIcon(0).isNull());
    EXPECT_GT(InkOnTheMiddleCross(box, bar), 0);
    EXPECT_EQ(box.iconSize(), QSize(32, 32));
  });
}

// Tools > "Lineweights...." opens the drawing's lineweight manager; its New
// asks for the value in the input dialog, and OK keeps the new lineweight
// in the drawing, which is then modified. Cancel leaves the table alone.
TEST_F(CadWindowEntries, TheToolsMenuOpensTheLineweightManagerWhoseNewAsksForTheValue) {
  CCadDrawing& drawing = frame_->Document().Drawing();
  ASSERT_EQ(drawing.lineweights.FindValue(33), -1);
  auto* entry = frame_->findChild<QAction*>(QString("id%1").arg(platform::command_id::kLineweightsManager));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), "Lineweights....");
  const int modified = drawing.GetModifiedCount();

  std::string asked, manager;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<styles::ui::LineweightManagerDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    manager = dialog->objectName().toStdString();
    QTimer::singleShot(0, [&] {
      auto* input = qobject_cast<CDialInputValue*>(QApplication::activeModalWidget());
      if (!input) return;
      for (const QLabel* label : input->findChildren<QLabel*>()) asked += label->text().toStdString() + "|";
      input->Edit()->selectAll();
      QTest::keyClicks(input->Edit(), "0.333");
      QTest::keyClick(input->Edit(), Qt::Key_Return);
      if (input->isVisible()) input->reject();
    });
    QTest::mouseClick(dialog->findChild<QPushButton*>("id1001"), Qt::LeftButton);
    auto* list = dialog->findChild<QListWidget*>("id1843");
    bool listed = false;
    for (int i = 0; list && i < list->count(); ++i) listed = listed || list->item(i)->data(Qt::UserRole).toInt() == 33;
    EXPECT_TRUE(listed);
    QTest::mouseClick(dialog->findChild<QPushButton*>("id1"), Qt::LeftButton);
  });
  entry->trigger();
  EXPECT_EQ(manager, "id329");
  EXPECT_NE(asked.find("Specify Lineweight..."), std::string::npos) << asked;
  EXPECT_GE(drawing.lineweights.FindValue(33), 0);
  EXPECT_GT(drawing.GetModifiedCount(), modified);

  // The typed word opens it too; Cancel after a removal keeps the value.
  manager.clear();
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<styles::ui::LineweightManagerDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    manager = dialog->objectName().toStdString();
    dialog->SelectValue(33);
    QTest::mouseClick(dialog->findChild<QPushButton*>("id1193"), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>("id2"), Qt::LeftButton);
  });
  Type("LWEIGHT");
  EXPECT_EQ(manager, "id329");
  EXPECT_GE(drawing.lineweights.FindValue(33), 0);
  EXPECT_EQ(frame_->Commands().RunningCode(), drawing_view::kCodeNone);
}

}  // namespace
