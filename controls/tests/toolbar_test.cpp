/*
 * Tests the toolbars from their plain functions up to whole main windows. The rule tests call the
 * encoding, text, width and colour functions directly; the others build real bars, either through
 * a frame with four of them or as a single bar whose customise dialog is driven by a script. A
 * bar's number follows from the order of creation and names its value in the profile, so the
 * numbering is reset before the first bar is made and the frame keeps one order. Options and
 * button layout come back while a bar is made, docking by a separate call on the finished window.
 */
#include "controls/toolbar.h"
#include "controls/testing/clipped_texts.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

#include "controls/combo_box_super.h"
#include "platform/profile_store.h"
#include "platform/testing/temp_dir.h"

namespace {

using namespace controls;

// ---- rules ---------------------------------------------------------------------

TEST(ToolBarRules, StateRecordRoundTripAndRefusals) {
  const std::set<int32_t> known{101, 102, 103};
  // Zero stands for a separator. It is not among the known commands and must still be accepted.
  const ToolBarState state{LargeIcons, TextOnRight, {101, 0, 103}};
  const std::vector<uint8_t> bytes = EncodeToolBarState(state);
  // Six words of four bytes: the two options, the number of buttons and the three buttons, so 6 *
  // 4 = 24.
  ASSERT_EQ(bytes.size(), 24u);
  EXPECT_EQ(bytes[0], 1);  // the icon option first, then the text option
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(DecodeToolBarState(bytes, known), state);

  auto damaged = bytes;
  // With 23 bytes the last button is incomplete. The whole record is refused; the two buttons that
  // could still be read are not kept.
  damaged.pop_back();
  EXPECT_FALSE(DecodeToolBarState(damaged, known));
  EXPECT_FALSE(DecodeToolBarState({}, known));
  EXPECT_FALSE(DecodeToolBarState(EncodeToolBarState({SmallIcons, 3, {101}}), known));
  EXPECT_FALSE(DecodeToolBarState(EncodeToolBarState({2, TextLabels, {101}}), known));
  EXPECT_FALSE(DecodeToolBarState(EncodeToolBarState({SmallIcons, TextLabels, {101, 999}}), known));  // foreign
  EXPECT_FALSE(DecodeToolBarState(EncodeToolBarState({SmallIcons, TextLabels, {101, 101}}), known));
  auto lying = EncodeToolBarState({SmallIcons, TextLabels, {101}});
  // The low byte comes first, so this turns the count from 1 into 255 while only four bytes of
  // buttons follow. The count has to be checked against the length of the data.
  lying[8] = 0xFF;  // a count far beyond the data
  EXPECT_FALSE(DecodeToolBarState(lying, known));
  // A bar without buttons is a valid state, unlike the empty byte vector refused above.
  EXPECT_TRUE(DecodeToolBarState(EncodeToolBarState({SmallIcons, TextLabels, {}}), known));
}

TEST(ToolBarRules, TextsWidthsAndColours) {
  EXPECT_EQ(ToolButtonText("Opens a file\nOpen"), "Open");
  // The text after the last line break counts, so the result is "Zoom" and not "b"; a string
  // without a break is used whole.
  EXPECT_EQ(ToolButtonText("a\nb\nZoom"), "Zoom");
  EXPECT_EQ(ToolButtonText("Whole string"), "Whole string");
  // The values agree with halving until the width is at most 200: 600 gives 300, then 150; 201
  // gives 100 by integer division; 200 and 90 stay as they are.
  EXPECT_EQ(VerticalBlockWidth(600), 150);
  EXPECT_EQ(VerticalBlockWidth(200), 200);
  EXPECT_EQ(VerticalBlockWidth(201), 100);
  EXPECT_EQ(VerticalBlockWidth(90), 90);
  const ButtonColors c{0x111111, 0x222222, 0x333333, 0x444444};
  // Four fixed colours are replaced by the members of ButtonColors in their order. Another colour,
  // such as the magenta below, passes through unchanged.
  EXPECT_EQ(MapSysColor(0x000000, c), 0x111111u);
  EXPECT_EQ(MapSysColor(0x808080, c), 0x222222u);
  EXPECT_EQ(MapSysColor(0xC0C0C0, c), 0x333333u);
  EXPECT_EQ(MapSysColor(0xFFFFFF, c), 0x444444u);
  EXPECT_EQ(MapSysColor(0xFF00FF, c), 0xFF00FFu);
}

// ---- a main window with the CAD toolbars -------------------------------------------

constexpr int kMainBar = 278, kFormatBar = 294, kModifyBar = 295, kCamBar = 469;
constexpr int kLayerSlot = controls::kLayerPickerSlot, kColorSlot = controls::kLineColorSlot;

QImage ButtonImage() {
  QImage img(16, 16, QImage::Format_RGB32);
  // This grey is 0xC0C0C0, one of the colours MapSysColor replaces, so the picture's background
  // shows whether a bar recoloured its images.
  img.fill(QColor(192, 192, 192));
  img.setPixel(8, 8, qRgb(0, 0, 0));
  return img;
}

std::vector<ToolBarButton> Buttons(int first, int count, bool separatorAfterTwo = true) {
  std::vector<ToolBarButton> b;
  for (int i = 0; i < count; ++i) {
    // The separator goes in front of the third button: six buttons from 101 give 101, 102, 0, 103
    // to 106, seven entries in all. With two buttons or fewer there is none.
    if (separatorAfterTwo && i == 2) b.push_back({0, "", {}});
    b.push_back({first + i, "Command " + std::to_string(i) + "\nTool " + std::to_string(first + i), ButtonImage()});
  }
  return b;
}

// Makes the toolbars in a fixed order, as the program's main window does.
struct Frame {
  explicit Frame(platform::ProfileStore* profile) {
    // A second frame in the same process must number its bars from 1 again, otherwise it would
    // look for its saved states under other names than the first frame used.
    CToolBarEx::ResetNumbering();
    window = std::make_unique<QMainWindow>();
    window->resize(1000, 700);
    const std::vector<std::string> cad{"Main", "Format", "Modify", "Snap"};
    main = Make(kMainBar, "Main", Buttons(101, 6), cad, profile);
    std::vector<ToolBarButton> format{{kLayerSlot, "Layer\nLayer", {}}, {kColorSlot, "Color\nColor", {}}, {0, "", {}}};
    for (const auto& b : Buttons(201, 4, false)) format.push_back(b);
    format_ = Make(kFormatBar, "Format", format, cad, profile,
                   [](CToolBarEx& bar) { CreateFormatToolbarControls(bar, true, 1280); });
    modify = Make(kModifyBar, "Modify", Buttons(301, 20), cad, profile);
    cam = Make(kCamBar, "CAM features", Buttons(401, 3), {"CAM features"}, profile);
    window->show();
  }

  // The order of the calls counts. The profile and the buttons must be there before the saved
  // state is restored, because the record is read from the one and checked against the commands of
  // the other. The picker controls belong to slots among the loaded buttons, so they are made
  // after loading.
  CToolBarEx* Make(int id, const char* title, const std::vector<ToolBarButton>& buttons,
                   const std::vector<std::string>& related, platform::ProfileStore* profile,
                   const std::function<void(CToolBarEx&)>& controls = {}) {
    auto* bar = new CToolBarEx(window.get());
    bar->SetProfile(profile);
    bar->LoadToolBarResource(id, buttons);
    bar->SetRelatedTitles(related);
    if (controls) controls(*bar);
    bar->setWindowTitle(title);
    bar->InitCustomization(true);
    bar->RestoreBarState();
    window->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
  }

  // Owns the bars through Qt's parent relation; the plain pointers below are valid only as long as
  // this window lives.
  std::unique_ptr<QMainWindow> window;
  CToolBarEx* main = nullptr;
  CToolBarEx* format_ = nullptr;
  CToolBarEx* modify = nullptr;
  CToolBarEx* cam = nullptr;
};

class ToolBarTest : public ::testing::Test {
 protected:
  // Declared before the profile, whose path is built from it. Members are destroyed in reverse
  // order, so the store is gone before its directory.
  platform::testing::TempDir dir;
  platform::ProfileStore profile{dir.File("profile.ini")};
};

TEST_F(ToolBarTest, FreshBarsAreNumberedWithoutTextAndSmallImages) {
  Frame f(&profile);
  EXPECT_EQ(f.main->Number(), 1);
  EXPECT_EQ(f.format_->ProfileValueName(), "ToolBarEx2");
  EXPECT_EQ(f.main->objectName(), "id278");
  for (CToolBarEx* bar : {f.main, f.format_, f.modify}) {
    EXPECT_EQ(bar->GetTextOption(), NoTextLabels);
    EXPECT_EQ(bar->iconSize(), QSize(20, 20));
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
  }
  ASSERT_EQ(f.main->Records().size(), 7u);
  EXPECT_EQ(f.main->Records()[0].text, "Tool 101");
  EXPECT_EQ(f.main->Records()[2].command, 0);
  EXPECT_EQ(f.main->ButtonLayout(), (std::vector<int>{101, 102, 0, 103, 104, 105, 106}));
  // Bars docked in one row touch without overlapping.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));
  EXPECT_FALSE(f.main->geometry().intersects(f.format_->geometry()));
  EXPECT_FALSE(f.format_->geometry().intersects(f.modify->geometry()));
}

TEST_F(ToolBarTest, ImagesFollowTheButtonColours) {
  Frame f(&profile);
  auto pixelAt = [&](CToolBarEx* bar) {
    // Pixel (1, 1) lies in the background, well away from the one black pixel in the middle of the
    // picture.
    return bar->ActionFor(101)->icon().pixmap(20, 20).toImage().pixelColor(1, 1);
  };
  EXPECT_EQ(pixelAt(f.main), f.main->palette().color(QPalette::Button));
  QPalette p = f.main->palette();
  p.setColor(QPalette::Button, QColor(10, 120, 30));
  // Qt delivers the palette change during this call, so the new icon can be read without running
  // the event loop.
  f.main->setPalette(p);
  EXPECT_EQ(pixelAt(f.main), QColor(10, 120, 30));
  f.main->ApplyIconOption(LargeIcons, true);
  EXPECT_EQ(f.main->iconSize(), QSize(24, 24));
}

class ScriptedCustomizeBar : public CToolBarEx {
 public:
  using CToolBarEx::CToolBarEx;
  std::function<void(CCustomizeDialog&)> script;

 protected:
  // Takes the place of running the dialog, so Customize() returns as soon as the script is done,
  // or at once without a script. The cast is unchecked and relies on Customize() passing a
  // CCustomizeDialog.
  void RunCustomizeDialog(QDialog& dialog) override {
    if (script) script(static_cast<CCustomizeDialog&>(dialog));
  }
};

TEST_F(ToolBarTest, CustomiseDialogAppliesAtOnceAndSavesOnClose) {
  QMainWindow window;
  CToolBarEx::ResetNumbering();
  auto* bar = new ScriptedCustomizeBar(&window);
  bar->SetProfile(&profile);
  bar->LoadToolBarResource(kMainBar, Buttons(101, 4));
  bar->setWindowTitle("Main");
  bar->InitCustomization(true);
  window.addToolBar(bar);
  bar->script = [&](CCustomizeDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Customize Toolbar - Main");
    EXPECT_EQ(dialog.TextOptions()->objectName(), "id1000");
    // An ASSERT inside the lambda leaves only the lambda; the test's body goes on after
    // Customize().
    ASSERT_EQ(dialog.TextOptions()->count(), 3);
    EXPECT_EQ(dialog.TextOptions()->itemText(1), "Selective Text on Right");
    EXPECT_EQ(dialog.TextOptions()->currentIndex(), NoTextLabels);
    dialog.TextOptions()->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it by hand.
    emit dialog.TextOptions()->activated(1);
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);  // at once
    dialog.SetButtonShown(0, false);
    // The hidden button keeps its row. The list is 101 (hidden), 102, 0, 103, 104; row 3 is 103
    // and moves up two places to row 1, which leaves 103, 102, 0, 104 showing.
    dialog.MoveButton(3, -2);
  };
  bar->Customize();
  EXPECT_EQ(bar->ButtonLayout(), (std::vector<int>{103, 102, 0, 104}));
  std::vector<uint8_t> saved;
  ASSERT_TRUE(profile.GetBinary("Settings", "ToolBarEx1", saved));
  ASSERT_GE(saved.size(), 8u);
  // The first word is the icon option, still 0, and the second the text option, now 1 with its low
  // byte first.
  EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 8), (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0}));

  bar->script = [&](CCustomizeDialog& dialog) {
    dialog.ResetBar();
    EXPECT_EQ(dialog.TextOptions()->currentIndex(), NoTextLabels);
    EXPECT_EQ(dialog.ButtonList()->count(), 5);
  };
  // Makes the icon option differ from its default, so that the reset has something to undo here as
  // well as in the texts and the layout left by the first run.
  bar->ApplyIconOption(LargeIcons, true);
  bar->Customize();
  EXPECT_EQ(bar->ButtonLayout(), (std::vector<int>{101, 102, 0, 103, 104}));
  EXPECT_EQ(bar->GetTextOption(), NoTextLabels);
  EXPECT_EQ(bar->GetIconOption(), SmallIcons);
}

TEST_F(ToolBarTest, TheCustomiseDialogShowsItsGermanTextsWhole) {
  // Must exist before the dialog is made, so that the dialog takes its texts from the catalogue.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  QMainWindow window;
  CToolBarEx::ResetNumbering();
  auto* bar = new ScriptedCustomizeBar(&window);
  bar->SetProfile(&profile);
  bar->LoadToolBarResource(kMainBar, Buttons(101, 4));
  bar->InitCustomization(true);
  window.addToolBar(bar);
  // Without this count the test would also pass if the dialog never ran and nothing was measured.
  int seen = 0;
  bar->script = [&seen](CCustomizeDialog& dialog) {
    ++seen;
    EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "customize"), std::vector<std::string>{});
  };
  bar->Customize();
  EXPECT_EQ(seen, 1);
}

TEST_F(ToolBarTest, ToolbarsKeepOptionsLayoutAndDockingAcrossRestarts) {
  {
    Frame f(&profile);
    f.format_->ApplyTextOption(TextLabels, true);
    f.main->ApplyIconOption(LargeIcons, true);
    f.main->SetButtonLayout({106, 0, 101});
    f.window->addToolBar(Qt::RightToolBarArea, f.modify);
    ASSERT_TRUE(SaveFrameToolBarLayout(*f.window, &profile));
  }
  // A second store on the same file: what is found through it was written to disk and does not
  // come from the first store's memory.
  platform::ProfileStore reread(dir.File("profile.ini"));
  Frame f(&reread);
  // Making the frame has already restored options and buttons; only the docking areas are still
  // missing.
  ASSERT_TRUE(RestoreFrameToolBarLayout(*f.window, &reread));
  EXPECT_EQ(f.format_->GetTextOption(), TextLabels);
  EXPECT_EQ(f.format_->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  EXPECT_EQ(f.main->GetIconOption(), LargeIcons);
  EXPECT_EQ(f.main->iconSize(), QSize(24, 24));
  EXPECT_EQ(f.main->ButtonLayout(), (std::vector<int>{106, 0, 101}));
  EXPECT_EQ(f.window->toolBarArea(f.modify), Qt::RightToolBarArea);
  EXPECT_EQ(f.window->toolBarArea(f.main), Qt::TopToolBarArea);
}

TEST_F(ToolBarTest, DamagedOrForeignRecordsAreIgnored) {
  profile.WriteBinary("Settings", "ToolBarEx1", {1, 2, 3});
  // Modify is the third bar made, hence ToolBarEx3. Its commands run from 301 to 320, so 77777 is
  // foreign, and the valid text option of the record must be dropped along with it.
  profile.WriteBinary("Settings", "ToolBarEx3", EncodeToolBarState({LargeIcons, TextLabels, {301, 77777}}));
  profile.WriteBinary("Settings", "ToolBarDocking", {9, 9, 9, 9});
  Frame f(&profile);
  EXPECT_EQ(f.main->ButtonLayout().size(), 7u);
  EXPECT_EQ(f.modify->GetTextOption(), NoTextLabels);
  EXPECT_EQ(f.modify->ButtonLayout().size(), 21u);
  EXPECT_FALSE(RestoreFrameToolBarLayout(*f.window, &profile));
  EXPECT_EQ(f.window->toolBarArea(f.modify), Qt::TopToolBarArea);
}

TEST_F(ToolBarTest, FormatBarHidesItsPickersWhenDockedOnTheSide) {
  Frame f(&profile);
  auto* picker = qobject_cast<CComboBoxLayer*>(f.format_->SlotControl(kLayerSlot));
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->objectName(), "id33750");
  EXPECT_EQ(picker->width(), 250);
  EXPECT_EQ(picker->GetItemHeight(), 20);
  EXPECT_EQ(picker->ColumnWidths(), std::vector<int>{100});
  EXPECT_EQ(f.format_->SlotControl(kColorSlot)->width(), 120);
  // The hatch combos' commands are not on this bar: made, but hidden.
  ASSERT_NE(f.format_->SlotControl(kHatchColorSlot), nullptr);
  EXPECT_FALSE(f.format_->SlotControl(kHatchColorSlot)->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));
  EXPECT_TRUE(picker->isVisible());
  // Measured in the bar's own coordinates, so it can be compared after the bar has been moved to
  // the side and back.
  const QPoint before = picker->mapTo(f.format_, QPoint(0, 0));

  // Adding a bar the window already has moves it to the new area.
  f.window->addToolBar(Qt::LeftToolBarArea, f.format_);
  QApplication::processEvents();
  EXPECT_TRUE(f.format_->IsDockedVertically());
  EXPECT_FALSE(picker->isVisible());
  EXPECT_FALSE(f.format_->SlotControl(kColorSlot)->isVisible());

  f.window->insertToolBar(f.modify, f.format_);
  f.window->addToolBar(Qt::TopToolBarArea, f.format_);
  QApplication::processEvents();
  EXPECT_FALSE(f.format_->IsDockedVertically());
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->mapTo(f.format_, QPoint(0, 0)), before);

  // Coming back to the top shows the pickers again, but must not reveal a control whose command is
  // not on this bar.
  EXPECT_FALSE(f.format_->SlotControl(kHatchTransparencySlot)->isVisible());
}

TEST_F(ToolBarTest, RightDockedBarIsABlockAtMost200Wide) {
  Frame f(&profile);
  f.window->addToolBar(Qt::RightToolBarArea, f.modify);
  QApplication::processEvents();
  ASSERT_TRUE(f.modify->IsDockedVertically());
  EXPECT_LE(f.modify->BlockWidth(), 200);
  // Twenty buttons in a single column would be a strip; the block has to use the width it is
  // allowed.
  EXPECT_GE(f.modify->BlockColumns(), 2);
  EXPECT_LE(f.modify->width(), 200);
  EXPECT_GT(f.modify->height(), f.modify->width());
  // The block's buttons run the bar's commands.
  int run = 0;
  QObject::connect(f.modify, &CToolBarEx::commandTriggered, [&](int c) { run = c; });
  f.modify->ActionFor(305)->trigger();
  EXPECT_EQ(run, 305);
}

TEST_F(ToolBarTest, ContextMenuListsTheRelatedToolbars) {
  Frame f(&profile);
  // Hidden before the menu is made, so that its entry appears unchecked.
  f.modify->hide();
  std::unique_ptr<QMenu> menu(f.main->CreateBarsMenu(nullptr));
  const QList<QAction*> items = menu->actions();
  // Main, Format, Modify, the separator and the bar's customisation; not the CAM bar.
  ASSERT_EQ(items.size(), 5);
  EXPECT_EQ(items[0]->text(), "Main");
  EXPECT_TRUE(items[0]->isChecked());
  EXPECT_EQ(items[2]->text(), "Modify");
  EXPECT_FALSE(items[2]->isChecked());
  EXPECT_TRUE(items[3]->isSeparator());
  EXPECT_TRUE(CToolBarEx::IsCustomizeEntry(items[4]));
  EXPECT_EQ(items[4]->text(), "Customize...");
  // The entry carries the bar's id, the same number ShowFrameToolBar() takes.
  EXPECT_EQ(items[2]->data().toInt(), kModifyBar);

  // With -1 the call toggles: the hidden bar is shown here and hidden again by the next call.
  EXPECT_EQ(ShowFrameToolBar(*f.window, kModifyBar, -1), f.modify);
  EXPECT_FALSE(f.modify->isHidden());
  ShowFrameToolBar(*f.window, kModifyBar, -1);
  EXPECT_TRUE(f.modify->isHidden());
  // These two values work as a pair: -3 records whether the bar is shown, and -2 brings that state
  // back.
  ShowFrameToolBar(*f.window, kModifyBar, -3);
  ShowFrameToolBar(*f.window, kModifyBar, -2);
  EXPECT_TRUE(f.modify->isHidden());  // the recorded state was hidden
  EXPECT_EQ(ShowFrameToolBar(*f.window, 12345, 1), nullptr);
}

}  // namespace
