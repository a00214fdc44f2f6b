// The CAD window as a user meets it in the shipped program: the layers
// manager's cells and their choosers, and the program-wide unit the window
// in front passes on.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/print_preview.h"
#include "app/tests/test_installation.h"
#include "app/velkor_app.h"
#include "cad_window/cad_document.h"
#include "cad_window/cad_frame.h"
#include "cad_window/cad_window_install.h"
#include "cad_window/tests/cad_program_fixture.h"
#include "drawing_window/tests/ezdxf_writer.h"
#include "cad_window/tests/cad_test_support.h"
#include "controls/layer_lists.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/current_units.h"
#include "drawing/linetype.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "platform/command_ids.h"
#include "platform/profile_store.h"
#include "platform/settings_file.h"
#include "platform/testing/qt/when_shown.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "styles/layer_table.h"
#include "styles/ui/color_dialog.h"
#include "styles/ui/style_pictures.h"

namespace {

namespace cid = platform::command_id;

// Controls carry the object name "id" plus their number, so Control<QPushButton>(d, 1) looks for
// "id1" at any depth below the dialog. The result is null when no child has both that name and the
// type W.
template <class W>
W* Control(QWidget& dialog, int id) {
  return dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
}

// A failed ASSERT here leaves only this helper: the caller carries on, and its later checks run as
// well.
void ClickButton(QWidget& dialog, int id) {
  QPushButton* button = Control<QPushButton>(dialog, id);
  ASSERT_NE(button, nullptr) << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

// Acts on the dialog of that id once it shows (its own event loop runs then).
void WhenDialogShown(int id, std::function<void(QDialog&)> act) {
  // Has to be called before the click or trigger that opens the dialog, because that call does not
  // return while the dialog is open. The id is captured by value, since the condition is tested
  // after this function has returned.
  platform::testing::WhenShownWhere<QDialog>(
      [id](QDialog& d) { return d.objectName() == QStringLiteral("id%1").arg(id); }, act);
}

// A click in the middle of a cell of the list, as the user gives it.
void ClickCell(QTreeWidget& list, int row, int column) {
  QTreeWidgetItem* item = list.topLevelItem(row);
  ASSERT_NE(item, nullptr);
  // The rectangle read next is in viewport coordinates, so the row must be scrolled into view
  // first for the click to land on it.
  list.scrollToItem(item);
  const QRect r = list.visualItemRect(item);
  // The middle of the column: a section that starts at 200 and is 60 wide gives 230. The height
  // comes from the row's rectangle.
  const int x = list.header()->sectionViewportPosition(column) + list.header()->sectionSize(column) / 2;
  // Item views take their mouse events on the viewport, not on the list widget itself.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
}

// Works on the running program of the base fixture. Drawings are made in a separate document,
// saved to the temporary folder and opened through the application, so each test starts from a
// file as a user does.
class DrawingWindowRoad : public cad_window::testing::CadProgramTest {
 protected:
  // A saved drawing with a line on layer "A", open and in front.
  CChildFrameCad* OpenDrawing(const std::string& name, bool inch = false) {
    // A document of its own, used just to write the file. The frame returned holds a second
    // document, read back from disk. The result is null when saving or opening fails, or when the
    // window is not a CAD frame, so callers check it.
    CDocCad source;
    source.OnNewDocument();
    CQvxCurves& c = *source.Drawing().GetCollection();
    // One inch is 25.4 drawing millimetres. Without this call the drawing keeps the units of a new
    // document.
    if (inch) c.SetUnits("inch", "in", 25.4);
    const int a = c.GetLayers()->Add(Layer("A"));
    AddLine(c, 0, 0, 50, 20).SetLayer(static_cast<int16_t>(a));
    const std::string path = dir.File(name);
    if (!source.OnSaveDocument(path)) return nullptr;
    QMdiSubWindow* child = app->OpenDocumentFile(path);
    // Lets events queued by the opening, such as the window's activation, run before the frame is
    // used.
    QCoreApplication::processEvents();
    return child ? qobject_cast<CChildFrameCad*>(child->widget()) : nullptr;
  }
  // Searches the frame's own view menus and gives null when none holds the command. File commands
  // are looked up from the main frame instead.
  QAction* MenuCommand(CChildFrameCad& frame, int id) {
    for (QMenu* menu : frame.ViewMenus())
      if (QAction* a = menu->findChild<QAction*>(QStringLiteral("id%1").arg(id))) return a;
    return nullptr;
  }
};

// Drives nested dialogs from one menu trigger. Each handler is set just before the click that
// opens its dialog, and that click returns once the dialog is closed, so the steps run in the
// order written. The checks on the layer come after the manager has closed with OK.
TEST_F(DrawingWindowRoad, TheLayersManagersColourLinetypeAndLineweightCellsOpenTheirChoosers) {
  CChildFrameCad* frame = OpenDrawing("layers.kv1");
  ASSERT_NE(frame, nullptr);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  // A reference to the document's own table, so the description read at the end shows the edit
  // made in the dialog.
  const drawing::LinetypeTable& linetypes = *c.GetLinetypes();
  ASSERT_GT(linetypes.GetCount(), 0) << "a new drawing takes no linetypes of the library";
  const std::string pattern = linetypes.GetAt(0)->name;
  constexpr int kColour = 3, kLineweight = 50;
  // The lineweight manager can only offer a value from the drawing's table. Without 50 in it there
  // would be no entry to click.
  ASSERT_GE(frame->Document().Drawing().lineweights.FindValue(kLineweight), 0);

  std::vector<std::string> opened;
  bool pictured = false;
  WhenDialogShown(330, [&](QDialog& manager) {
    auto* list = Control<CategoryLayerList>(manager, 1848);
    ASSERT_NE(list, nullptr);
    const int row = list->FindRowByName("A");
    ASSERT_GE(row, 0);
    ClickCell(*list, row, 11);  // selects the row

    // Colour: the colour dialog, a click on colour 3, OK.
    WhenDialogShown(326, [&](QDialog& d) {
      opened.push_back("colour");
      auto* chooser = dynamic_cast<styles::ui::ColorDialog*>(&d);
      ASSERT_NE(chooser, nullptr);
      // The colour number is also the cell's index, so the click on cell 3 must give the layer
      // colour 3.
      const PixelRect r = chooser->Geometry().CellRect(kColour);
      QTest::mouseClick(chooser->View(), Qt::LeftButton, {}, QPoint(r.left + r.width / 2, r.top + r.height / 2));
      ClickButton(d, 1);
    });
    ClickCell(*list, row, 8);

    // Lineweight: the lineweight manager, a click on 0.50 mm, OK.
    WhenDialogShown(329, [&](QDialog& d) {
      opened.push_back("lineweight");
      auto* values = Control<QListWidget>(d, 1843);
      ASSERT_NE(values, nullptr);
      // When no entry carries the value, nothing is clicked and the lineweight check at the end of
      // the test fails.
      for (int i = 0; i < values->count(); ++i)
        if (values->item(i)->data(Qt::UserRole).toInt() == kLineweight)
          QTest::mouseClick(values->viewport(), Qt::LeftButton, {}, values->visualItemRect(values->item(i)).center());
      ClickButton(d, 1);
    });
    ClickCell(*list, row, 10);

    // Linetype: the linetypes manager; its drawing linetype is changed in the
    // linetype setting dialog, then picked for the layer.
    WhenDialogShown(315, [&](QDialog& d) {
      opened.push_back("linetypes");
      auto* own = Control<QTreeWidget>(d, 1794);
      ASSERT_NE(own, nullptr);
      // An exact match on column 0, so a linetype whose name merely contains this one is not
      // taken.
      const QList<QTreeWidgetItem*> found = own->findItems(QString::fromStdString(pattern), Qt::MatchExactly, 0);
      ASSERT_FALSE(found.isEmpty()) << pattern;
      own->scrollToItem(found.front());
      QTest::mouseClick(own->viewport(), Qt::LeftButton, {}, own->visualItemRect(found.front()).center());
      // Set before the button 1003 is clicked, as that click opens the setting dialog and waits
      // for it.
      WhenDialogShown(316, [&](QDialog& setting) {
        opened.push_back("setting");
        auto* description = Control<QLineEdit>(setting, 1342);
        ASSERT_NE(description, nullptr);
        // Selects the old description so that the typed text replaces it instead of being added to
        // it.
        description->selectAll();
        QTest::keyClicks(description, QStringLiteral("edited in the layers manager"));
        ClickButton(setting, 1);
      });
      ClickButton(d, 1003);
      ClickButton(d, 1);
    });
    ClickCell(*list, row, 9);
    // The row is looked up by name again instead of reusing the earlier index, so the check holds
    // even if the list was filled anew in between.
    const int shown = list->FindRowByName("A");
    ASSERT_GE(shown, 0);
    // Read while the manager is still open, since its list cannot be counted on after OK. The
    // result is kept in a local for the check below.
    pictured = !list->topLevelItem(shown)->icon(9).isNull();
    ClickButton(manager, 1);
  });
  // Everything in the handlers above runs inside this call. They capture locals of the test by
  // reference, which is sound because those locals outlive it.
  MenuCommand(*frame, cid::kLayersManager)->trigger();

  // One entry for each dialog, in the order of the clicks. A chooser that never opened, or opened
  // twice, shows up here before the values are compared.
  EXPECT_EQ(opened, (std::vector<std::string>{"colour", "lineweight", "linetypes", "setting"}));
  const Layer* a = c.GetLayers()->GetByName("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->color, kColour);
  EXPECT_EQ(a->lineweight, kLineweight);
  // Index 0, because the linetype picked was the one whose name came from the first entry of the
  // table.
  EXPECT_EQ(a->linetype, 0);
  EXPECT_EQ(linetypes.GetAt(0)->description, "edited in the layers manager");
  EXPECT_TRUE(pictured) << "the linetype column shows no picture";
}

}  // namespace

namespace {

// A DXF file of one line that says nothing of its units, written by ezdxf;
// empty when the outside writer is missing.
std::string WriteUnitlessDxf(const std::string& path) {
  // The script gets the target path as its argument. The line from (0, 0) to (4, 3) only gives the
  // file some content; what counts is the unit code 0 in the header.
  const auto run = drawing_window::testing::WriteWithEzdxf("import sys, ezdxf\n"
                                                           "d = ezdxf.new('R12'); d.header['$INSUNITS'] = 0\n"
                                                           "d.modelspace().add_line((0, 0), (4, 3))\n"
                                                           "d.saveas(sys.argv[1])\n",
                                                           path);
  return run.result == drawing_window::testing::EzdxfResult::Written ? path : std::string();
}

TEST_F(DrawingWindowRoad, AWindowInFrontGivesItsUnitToADxfFileOpenedNext) {
  // The current unit belongs to the whole program and changes with the window in front, so it is
  // scoped to this test.
  drawing::ScopedCurrentUnits kept(drawing::CurrentUnits{});
  // A trial run, so a machine without the writer skips the test before any window is opened.
  // Inside the loop a failed write is an error.
  if (WriteUnitlessDxf(dir.File("probe.dxf")).empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  const struct {
    const char* drawing;
    bool inch;
    double factor;
    const char* abbreviation;
  } cases[] = {{"inches.kv1", true, 25.4, "in"}, {"millimetres.kv1", false, 1.0, "mm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawing);
    CChildFrameCad* front = OpenDrawing(c.drawing, c.inch);
    ASSERT_NE(front, nullptr);
    ASSERT_TRUE(front->IsActive());
    // Activation alone must have set the program's unit, before any DXF file is involved.
    EXPECT_DOUBLE_EQ(drawing::CurrentUnitFactor(), c.factor);

    const std::string dxf = WriteUnitlessDxf(dir.File(std::string(c.drawing) + ".dxf"));
    ASSERT_FALSE(dxf.empty());
    // The answer for the file dialog, queued before the command is triggered because the command
    // asks for it while it runs.
    ui.openChoices.push_back({dxf});
    QAction* open = app->MainFrame()->findChild<QAction*>(QStringLiteral("id%1").arg(cid::kFileOpen));
    ASSERT_NE(open, nullptr);
    open->trigger();
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = app->MainFrame()->MdiArea()->activeSubWindow();
    auto* opened = sub ? qobject_cast<CChildFrameCad*>(sub->widget()) : nullptr;
    ASSERT_NE(opened, nullptr);
    // If the file failed to open, the earlier window would still be the active one and its unit
    // would pass the checks below.
    ASSERT_NE(opened, front) << "the DXF file opened no window of its own";
    const CQvxCurves& units = *opened->Document().Drawing().GetCollection();
    EXPECT_DOUBLE_EQ(units.unitFactor, c.factor);
    EXPECT_EQ(units.unitAbbreviation, c.abbreviation);
  }
}

}  // namespace
namespace {

// Pages of a PDF file, each as pdftoppm renders it at 25 dots an inch; empty
// when the tools are missing.
std::vector<QImage> PdfPages(const std::string& pdf, const std::string& prefix) {
  // Runs pdftoppm and reads back the images it wrote. A missing tool, a run over 60 seconds and a
  // non-zero exit code all give an empty list, so the caller must check for that before taking the
  // first page.
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  std::vector<QImage> pages;
  if (pdftoppm.isEmpty()) return pages;
  QProcess render;
  render.start(pdftoppm, {"-r", "25", "-png", QString::fromStdString(pdf), QString::fromStdString(prefix)});
  if (!render.waitForFinished(60000) || render.exitCode() != 0) return pages;
  // The prefix is split into folder and file name, because the images are named after it with a
  // dash and the page number: "frame-page" gives "frame-page-1.png".
  const QDir folder(QFileInfo(QString::fromStdString(prefix)).absolutePath());
  const QString stem = QFileInfo(QString::fromStdString(prefix)).fileName();
  // Sorting by name gives page order, as pdftoppm pads the page numbers to equal length.
  for (const QString& name : folder.entryList({stem + "-*.png"}, QDir::Files, QDir::Name))
    pages.emplace_back(folder.filePath(name));
  return pages;
}

// Counts pixels darker than middle grey (below 128 of 255), so paper and faint edge smoothing do
// not count as ink.
int DarkPixels(const QImage& page) {
  int n = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) ++n;
  return n;
}

TEST_F(DrawingWindowRoad, TheDefaultLayoutPrintsTheWholeDrawingOnNoBlankSheet) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
  // The test expects the output as a PDF file next to the drawing, so it runs only where no
  // printer is installed.
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  // A frame 300 x 120 mm round the origin: wider than a sheet, all of it
  // left of, right of, below and above the origin.
  CDocCad source;
  source.OnNewDocument();
  CQvxCurves& c = *source.Drawing().GetCollection();
  AddLine(c, -150, -60, 150, -60);
  AddLine(c, 150, -60, 150, 60);
  AddLine(c, 150, 60, -150, 60);
  AddLine(c, -150, 60, -150, -60);
  const std::string path = dir.File("frame.kv1");
  ASSERT_TRUE(source.OnSaveDocument(path));
  QMdiSubWindow* child = app->OpenDocumentFile(path);
  QCoreApplication::processEvents();
  auto* frame = child ? qobject_cast<CChildFrameCad*>(child->widget()) : nullptr;
  ASSERT_NE(frame, nullptr);

  // The print command opens a modal dialog and waits in it. The timer is set beforehand and fires
  // in that dialog's event loop, where it accepts the dialog. With no modal dialog up it does
  // nothing.
  QTimer::singleShot(0, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
  });
  QAction* print = app->MainFrame()->findChild<QAction*>(QStringLiteral("id%1").arg(cid::kPrint));
  ASSERT_NE(print, nullptr);
  print->trigger();
  const std::string pdf = dir.File("frame.pdf");
  // On failure the last message the program gave is printed, which usually tells more than the
  // missing file.
  ASSERT_TRUE(std::filesystem::exists(pdf)) << (ui.Texts().empty() ? "no message" : ui.Texts().back());
  const std::vector<QImage> pages = PdfPages(pdf, dir.File("frame-page"));
  ASSERT_FALSE(pages.empty());
  // The frame is 300 mm wide and an upright A4 sheet 210 mm, so one sheet is too narrow and two,
  // 420 mm together, are enough. Its height of 120 mm fits within 297 mm.
  EXPECT_EQ(pages.size(), 2u) << "a 300 mm wide drawing at 1:1 takes two upright A4 sheets";
  for (size_t i = 0; i < pages.size(); ++i) EXPECT_GT(DarkPixels(pages[i]), 20) << "sheet " << i + 1 << " is blank";
  // Every side of the frame is on paper: its left side on the first sheet,
  // its right one on the last, the long sides on both.
  const auto column = [](const QImage& page, int x) {
    int dark = 0;
    for (int y = 0; y < page.height(); ++y) dark += qGray(page.pixel(x, y)) < 128;
    return dark;
  };
  // Scans inwards from the left edge and stops at the first column with an upright side; -1 means
  // there was none.
  int leftmost = -1;
  for (int x = 0; x < pages.front().width() && leftmost < 0; ++x)
    if (column(pages.front(), x) > 20) leftmost = x;
  EXPECT_GE(leftmost, 0) << "the frame's left side is not on the first sheet";
  int rightmost = -1;
  // The same search from the right edge of the last sheet.
  for (int x = pages.back().width() - 1; x >= 0 && rightmost < 0; --x)
    if (column(pages.back(), x) > 20) rightmost = x;
  EXPECT_GE(rightmost, 0) << "the frame's right side is not on the last sheet";
}

TEST_F(DrawingWindowRoad, ThePrintPreviewOpensWithThePageFittedToItsWindow) {
  CChildFrameCad* frame = OpenDrawing("preview.kv1");
  ASSERT_NE(frame, nullptr);
  QAction* preview = app->MainFrame()->findChild<QAction*>(QStringLiteral("id%1").arg(cid::kPrintPreview));
  ASSERT_NE(preview, nullptr);
  preview->trigger();
  QCoreApplication::processEvents();
  CMultiPagePreviewView* shown = nullptr;
  // Preview windows are top-level widgets, not children of the main frame. Hidden ones are passed
  // over.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<CMultiPagePreviewView*>(w); p && p->isVisible()) shown = p;
  ASSERT_NE(shown, nullptr) << (ui.Texts().empty() ? "no preview" : ui.Texts().back());
  auto* scroll = shown->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  const std::vector<QRect> pages = shown->PageRects();
  // The drawing is a single line within 50 x 20 mm, so one sheet holds it.
  ASSERT_EQ(pages.size(), 1u);
  // The room is the scroll area's viewport, without frame and scroll bars. At 600 pixels high the
  // page must reach 480, or else 8 tenths of the width; one of the two is enough, as the page
  // keeps its proportions.
  const QSize room = scroll->viewport()->size();
  // Fitted: the page fills the window's height or its width, less the margins.
  EXPECT_TRUE(pages[0].height() >= room.height() * 8 / 10 || pages[0].width() >= room.width() * 8 / 10)
      << "page " << pages[0].width() << " x " << pages[0].height() << " in " << room.width() << " x "
      << room.height();
  // Closed here so that no visible preview is left among the top-level widgets for a later test to
  // find.
  shown->close();
  QCoreApplication::processEvents();
}

}  // namespace

namespace {

// REGION typed with nothing selected asks for the objects and goes on
// with the ones selected when Enter ends the selection.
TEST_F(DrawingWindowRoad, RegionTypedWithNothingSelectedAsksForTheObjectsFirst) {
  CDocCad source;
  source.OnNewDocument();
  CQvxCurves& made = *source.Drawing().GetCollection();
  // One closed outline and one open one: the circle can become a region, the line cannot. AddNew
  // gives the index of the new entity, which is then made a circle.
  made.GetAt(made.AddNew())->MakeCircle(CPoint2D(10, 10), 5.0);
  AddLine(made, 0, 0, 30, 0);
  const std::string path = dir.File("typed.kv1");
  ASSERT_TRUE(source.OnSaveDocument(path));
  QMdiSubWindow* child = app->OpenDocumentFile(path);
  QCoreApplication::processEvents();
  auto* frame = child ? qobject_cast<CChildFrameCad*>(child->widget()) : nullptr;
  ASSERT_NE(frame, nullptr);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  // Types into the command line as a user would, focus first, then Return. An empty text sends a
  // bare Enter, which ends the object selection further down.
  const auto type = [frame](const char* text) {
    QWidget* line = frame->CommandLine();
    line->setFocus();
    QTest::keyClicks(line, QString::fromUtf8(text));
    QTest::keyClick(line, Qt::Key_Return);
  };
  type("REGION");
  EXPECT_NE(frame->Commands().Pane().GetText().find("Select objects for creating regions"), std::string::npos)
      << frame->Commands().Pane().GetText();
  // Given while REGION waits for its objects, so the circle and the line go to the running
  // command.
  MenuCommand(*frame, cid::kSelectAll)->trigger();
  type("");
  int regions = 0, circles = 0, lines = 0;
  for (int i = 0; i < c.GetCount(); ++i) {
    const CQvxCurve& e = *c.GetAt(i);
    // Erased entities stay in the collection and still count in GetCount(), so they are left out
    // here. Otherwise the circle that was turned into a region could still be counted.
    if (e.IsErased()) continue;
    regions += e.GetKind() == drawing::kKindRegion;
    circles += e.GetKind() == drawing::kKindCircle;
    lines += e.GetKind() == drawing::kKindLine;
  }
  // The circle is replaced by its region, which gives 1 region and 0 circles. The line stays as it
  // was and is the one object reported as not closed.
  EXPECT_EQ(regions, 1);
  EXPECT_EQ(circles, 0);
  EXPECT_EQ(lines, 1);
  EXPECT_NE(frame->Commands().Pane().GetText().find("1 selected objects are not closed outlines"), std::string::npos);
}

}  // namespace
