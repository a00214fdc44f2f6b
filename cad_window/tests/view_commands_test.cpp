// The CAD view's menu, toolbar and key commands: each reaches its command
// word or its effect; the dialog keywords reach their hooks; the window's
// keys, menus, aliases and format combos run through the same path.

#include "drawing_view/view_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <memory>
#include <set>

#include "cad_window/cad_document.h"
#include "cad_window/cad_edit_commands.h"
#include "cad_window/cad_frame.h"
#include "cad_window/cad_pane.h"
#include "drawing_window/format_combos.h"
#include "drawing_window/format_toolbar.h"
#include "cad_window/tests/cad_test_support.h"
#include "display/drawing_context.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/ui/command_aliases.h"
#include "drawing_view/ui/command_line_pane.h"
#include "drawing_view/ui/view_menu.h"
#include "platform/command_ids.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "styles/layer_table.h"

namespace cid = platform::command_id;

namespace cad_window {
using namespace drawing_window;
using namespace drawing_view;
namespace {

using testing::AddLine;
using testing::FakeHost;
namespace tid = platform::text_id;

// Writes each request from the commands into calls as a short word, so a test can check both which
// requests came and in what order. It holds only a reference, so the document must outlive it.
class DocumentHost : public CommandHost {
 public:
  explicit DocumentHost(CDocCad& doc) : doc_(doc) {}
  CCadDrawing& Drawing() override { return doc_.Drawing(); }
  bool LeftOrMiddleDown() const override { return buttonDown; }
  void RefreshFormatCombos() override { calls.push_back("combos"); }
  void ChooseCurrentColor() override { calls.push_back("colour"); }
  void OpenLayersManager() override { calls.push_back("layers"); }
  void OpenPrintLayout() override { calls.push_back("layout"); }
  void OpenOptions() override { calls.push_back("options"); }
  void ShowProperties() override { calls.push_back("properties"); }
  bool buttonDown = false;
  std::vector<std::string> calls;

 private:
  CDocCad& doc_;
};

// Builds the chain the tests drive: a new document, a view on it, the commands attached to that
// view, and a runner that sends menu ids to both. host_ is bound to doc_, so doc_ has to stay
// declared above it.
class ViewCommandsFixture : public ::testing::Test {
 protected:
  ViewCommandsFixture() {
    doc_.OnNewDocument();
    view_ = std::make_unique<CViewCad>(doc_, viewHost_);
    view_->SetViewportSize(405, 405);
    view_->SetScrollSizesFromFrame(400, 400, 800, 600);
    CRectD square;
    square.Set(0, 0, 100, 100);
    // Fitting a known square gives the zoom and scroll checks a real starting width to compare
    // with.
    view_->ZoomExtents(square);
    commands_ = std::make_unique<CViewCadCommands>(host_, settings_);
    // Attaching makes the view and the commands work on one record of snap switches, which the
    // snap test relies on.
    view_->AttachCommands(commands_.get());
    runner_ = std::make_unique<ViewCommandRunner>(*view_, *commands_);
  }
  ~ViewCommandsFixture() override {
    // The runner refers to the view and the commands, so it goes first. The view goes next because
    // it was given a plain pointer to the commands; left to member order, commands_ would be
    // destroyed before view_.
    runner_.reset();
    view_.reset();
    // The settings are program-wide, so whatever a test changed is put back for the next one.
    TheCadCamSettings() = savedSettings_;
  }
  bool PaneHas(const std::string& text) const {
    return commands_->Pane().GetText().find(text) != std::string::npos;
  }
  double VisibleWidth() const { return view_->GetCurrentViewRect().Width(); }

  testing::ScopedProgramIni ini_;
  // This copy is taken while the members are initialised, before the constructor body can touch
  // the settings.
  CadCamSettings savedSettings_ = TheCadCamSettings();
  platform::testing::RecordingUserInteraction ui_;
  FakeHost viewHost_;
  CDocCad doc_;
  DocumentHost host_{doc_};
  CadCamSettings settings_;
  std::unique_ptr<CViewCad> view_;
  std::unique_ptr<CViewCadCommands> commands_;
  std::unique_ptr<ViewCommandRunner> runner_;
};

TEST_F(ViewCommandsFixture, EveryMenuIdReachesItsCommandWordOrItsEffect) {
  const std::vector<int> menuIds = CadViewMenuIds();
  ASSERT_FALSE(menuIds.empty());
  for (int id : menuIds) ASSERT_NE(FindViewCommand(id), nullptr) << id;
  for (const ViewCommand& c : ViewCommands()) {
    // Ending the last command and emptying the pane ensures that the word found below was echoed
    // by this row and not by an earlier one.
    commands_->CancelCommand(false);
    commands_->Pane().SetText("");
    EXPECT_TRUE(runner_->Run(c.id)) << c.id;
    // A direct command acts without the command line, so its word must be empty and there is no
    // echo to look for.
    if (c.how == ViewHandOver::Direct) {
      EXPECT_STREQ(c.word, "") << c.id;
      continue;
    }
    // Both ways echo the word on the command line as it reaches the interpreter.
    EXPECT_TRUE(PaneHas(c.word)) << c.id << " " << c.word << ": " << commands_->Pane().GetText();
  }
  // An id outside the table is answered with false.
  EXPECT_FALSE(runner_->Run(12345));
  // Menu ids that hand a keyword to the command line, spot-checked.
  struct Case {
    int id;
    ViewHandOver how;
    const char* word;
  } cases[] = {{cid::kErase, ViewHandOver::Word, "ERASE"},
               {cid::kUndo, ViewHandOver::TypedWord, "U"},
               {cid::kZoomDynamic, ViewHandOver::TypedWord, "ZOOM D"},
               {cid::kRegenerate, ViewHandOver::Word, "REGEN"},
               {cid::kProperties, ViewHandOver::TypedWord, "PROPERTY"},
               {cid::kSelectInWindowPolygon, ViewHandOver::Word, "WPOLYGON"}};
  for (const Case& c : cases) {
    const ViewCommand* v = FindViewCommand(c.id);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->how, c.how) << c.id;
    EXPECT_STREQ(v->word, c.word);
  }
}

TEST_F(ViewCommandsFixture, TypedAndWordHandOversRunTheCommands) {
  runner_->Run(cid::kUndo);  // Undo with no history
  EXPECT_TRUE(PaneHas(platform::LoadText(tid::kCommandImpossible)));
  commands_->CancelCommand(false);
  runner_->Run(cid::kMove);  // Move with nothing selected asks for objects
  EXPECT_TRUE(commands_->SelectingForCommand());
  commands_->CancelCommand(false);
  // One line in the drawing makes the expected count after Select All exactly 1.
  AddLine(*doc_.Drawing().GetCollection(), 0, 0, 5, 5);
  runner_->Run(cid::kSelectAll);  // Select all
  EXPECT_EQ(commands_->CountSelected(), 1);
  runner_->Run(cid::kSelectNone);
  EXPECT_EQ(commands_->CountSelected(), 0);
}

TEST_F(ViewCommandsFixture, ZoomsAndScrollsFollowTheKeys) {
  const double width = VisibleWidth();
  runner_->Run(cid::kZoomIn);
  // The visible width shrinks by the zoom factor, so zooming in by 1.5 leaves two thirds of it,
  // checked to within one percent of the starting width.
  EXPECT_NEAR(VisibleWidth(), width / 1.5, width * 1e-2);
  runner_->Run(cid::kZoomOut);
  // 1.5 x 0.666 is not 1.
  EXPECT_NE(VisibleWidth(), width);

  // A new starting width is needed because the two zooms do not cancel out: 1.5 times 0.666 is
  // 0.999, which leaves the view about 0.1 percent wider.
  const double before = VisibleWidth();
  runner_->Run(cid::kLeftKey, {true, false});  // Shift+Left zooms out by 0.91
  EXPECT_NEAR(VisibleWidth(), before / 0.91, before * 1e-2);
  const double zoomed = VisibleWidth();
  const CRectD shown = view_->GetCurrentViewRect();
  runner_->Run(cid::kLeftKey);  // Left alone scrolls
  EXPECT_NEAR(VisibleWidth(), zoomed, zoomed * 1e-6);
  // A scroll keeps the width and moves the rectangle; going left lowers its left edge.
  EXPECT_LT(view_->GetCurrentViewRect().left, shown.left);
}

TEST_F(ViewCommandsFixture, SnapSwitchesKeepEachOtherConsistent) {
  // The reference stays bound to the view's own settings, so every later check through it sees
  // what the commands changed.
  ViewSnapSettings& s = view_->Snap();
  s.gridSnapOn = s.polarOn = s.smartPolarOn = s.orthoOn = 1;
  s.objectSnapModes = 0x1 | 0x2 | 0x80;
  commands_->rasterSnap = 1;
  runner_->Run(cid::kSnapNone);  // None
  EXPECT_EQ(s.objectSnapModes, 0);
  EXPECT_EQ(view_->defaultSnapModes, 0);
  // The five switches were all set to 1 above, so a sum of zero means that each one was turned
  // off.
  EXPECT_EQ(s.gridSnapOn + s.polarOn + s.smartPolarOn + s.orthoOn + commands_->rasterSnap, 0);
  runner_->Run(cid::kSnapEndPoint);  // End Point
  EXPECT_EQ(s.objectSnapModes, 0x1);
  EXPECT_EQ(view_->defaultSnapModes, 0x1);
  runner_->Run(cid::kSnapNode);  // Node
  // Object snaps add up as bits: End Point is 0x1 and Node adds 0x400, giving 0x401. The typed MID
  // below adds 0x2, giving 0x403.
  EXPECT_EQ(s.objectSnapModes, 0x401);
  // The view and its commands keep one record: a typed word shows in the
  // view at once, a menu toggle reaches the commands.
  EXPECT_EQ(commands_->switches.objectSnapModes, 0x401);
  commands_->RunCommandText("MID");
  EXPECT_EQ(s.objectSnapModes, 0x403);

  // The rival modes are switched on first so that turning on Grid Snap has something to clear.
  // Grid, ortho and the two polar modes exclude one another in this way.
  s.polarOn = s.smartPolarOn = s.orthoOn = 1;
  runner_->Run(cid::kGridSnap);  // Grid Snap on
  EXPECT_EQ(s.gridSnapOn, 1);
  EXPECT_EQ(s.polarOn + s.smartPolarOn + s.orthoOn, 0);
  s.polarOn = s.smartPolarOn = 1;
  runner_->Run(cid::kOrthoSnap);  // Ortho on
  EXPECT_EQ(s.orthoOn, 1);
  EXPECT_EQ(s.gridSnapOn + s.polarOn + s.smartPolarOn, 0);
}

TEST_F(ViewCommandsFixture, DisplaySwitchesWindowsHelpAndToolbars) {
  struct Toggle {
    int id;
    // A pointer to member lets one loop check four separate flags of the view.
    bool CViewCad::*flag;
  } toggles[] = {{cid::kShowCadObjects, &CViewCad::cadObjectsShown},
                 {cid::kShowRaster, &CViewCad::rasterShown},
                 {cid::kShowCoordinateOrigin, &CViewCad::originShown},
                 {cid::kShowPrintArea, &CViewCad::printAreaShown}};
  for (const Toggle& t : toggles) {
    const bool was = (*view_).*t.flag;
    runner_->Run(t.id);
    EXPECT_NE((*view_).*t.flag, was) << t.id;
    // The second run flips the flag back, so each row leaves the view as it found it.
    runner_->Run(t.id);
  }
  const bool gridWas = view_->GridShown();
  runner_->Run(cid::kShowGrid);
  EXPECT_NE(view_->GridShown(), gridWas);
  // The grid flag and the drafting mode must agree, whichever of the two a caller asks.
  EXPECT_EQ(view_->IsModeOn(DraftingMode::GridDisplay), !gridWas);
  runner_->Run(cid::kShowGrid);
  // Lineweights from the menu and from the typed word flip the one switch
  // the view draws with.
  const bool weightsWere = view_->ApplyLineweights();
  runner_->Run(cid::kApplyLineweight);
  EXPECT_NE(view_->ApplyLineweights(), weightsWere);
  commands_->RunCommandText("LWEIGHT_T");
  EXPECT_EQ(view_->ApplyLineweights(), weightsWere);
  view_->printAreaShown = false;
  runner_->Run(cid::kShowPrintTiling);  // the tiling grid brings the print area with it
  EXPECT_TRUE(view_->tilingShown);
  EXPECT_TRUE(view_->printAreaShown);
  // Starting from -1 shows that State really writes the mark and does not leave an old value to
  // pass the check.
  int enabled = -1, checked = -1;
  runner_->State(cid::kShowPrintTiling, enabled, checked);
  EXPECT_EQ(checked, 1);

  std::vector<std::string> topics;
  runner_->hooks.help = [&](const std::string& topic) { topics.push_back(topic); };
  runner_->Run(cid::kHelp);
  // With a line selected, MOVE starts with objects to work on, and Help then opens the page for
  // that word. The first call came before any command and gave the empty topic.
  AddLine(*doc_.Drawing().GetCollection(), 0, 0, 5, 5);
  commands_->RunCommandText("AI_SELALL");
  commands_->RunCommandText("MOVE");
  runner_->Run(cid::kHelp);
  // A word that is not plain capitals, digits and underscores opens the general page.
  commands_->lastCommandWord = "../../etc/X";
  runner_->Run(cid::kHelp);
  EXPECT_EQ(topics, (std::vector<std::string>{"", "::/ACR.MOVE.htm", ""}));

  // Enter with a mouse button held does nothing.
  commands_->CancelCommand(false);
  commands_->Pane().SetText("Command: MOVE");
  // MOVE is waiting on the command line, so without the held button Enter would have something to
  // run; no running command afterwards shows that it was ignored.
  host_.buttonDown = true;
  runner_->Run(cid::kEnterKey);
  EXPECT_EQ(commands_->RunningCode(), kCodeNone);
  host_.buttonDown = false;

  runner_->Run(cid::kZoomWindow);  // Zoom Window
  EXPECT_EQ(commands_->RunningCode(), kCodeZoomWindow);
  EXPECT_EQ(commands_->RunningStepNumber(), 1);
  EXPECT_TRUE(PaneHas(platform::LoadText(tid::kZoomWindowFirstCorner)));

  std::vector<std::pair<int, bool>> bars;
  // The hook receives the toolbar number and whether to customise it. Bar 325 therefore arrives
  // twice, first to be shown and then to be customised.
  runner_->hooks.toolbar = [&](int bar, bool customise) { bars.emplace_back(bar, customise); };
  for (int id : {cid::kShowMainToolbar, cid::kShowModifyToolbar, cid::kShowSnapToolbar, cid::kShowFormatToolbar,
                 cid::kCustomizeFormatToolbar})
    runner_->Run(id);
  EXPECT_EQ(bars, (std::vector<std::pair<int, bool>>{{278, false}, {294, false}, {295, false}, {325, false},
                                                       {325, true}}));
}

TEST_F(ViewCommandsFixture, DialogKeywordsReachTheirHooks) {
  // PROPERTY comes last and nothing is selected, so the list of calls ends with the options. REGEN
  // shows up as a refresh of the format combos.
  for (const char* word : {"REGEN", "COLOR", "LAYER", "LAYOUT", "OPTIONS", "PROPERTY"}) commands_->RunCommandText(word);
  // PROPERTY without a selection opens nothing.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"combos", "colour", "layers", "layout", "options"}));
  AddLine(*doc_.Drawing().GetCollection(), 0, 0, 5, 5);
  commands_->RunCommandText("AI_SELALL");
  commands_->RunCommandText("PROPERTY");
  EXPECT_EQ(host_.calls.back(), "properties");

  commands_->RunCommandText("FULL_UNDO_SCRIPT");
  // The keyword alone changes nothing yet: the command waits in its on/off step until ON or
  // another answer is typed.
  EXPECT_EQ(commands_->RunningStepNumber(), CViewCadCommands::kOnOffState);
  commands_->RunCommandText("ON");
  EXPECT_EQ(FullUndoScriptSwitch(), 1);
  // The switch outlives the fixture, so it is turned off again for the tests that follow.
  FullUndoScriptSwitch() = 0;
}

// ---------------------------------------------------------------- the window

class FrameFixture : public ::testing::Test {
 protected:
  FrameFixture() {
    auto doc = std::make_unique<CDocCad>();
    doc->OnNewDocument();
    // The window takes over ownership of the document, which is why no separate member keeps it.
    frame_ = std::make_unique<CChildFrameCad>(std::move(doc));
    frame_->resize(600, 500);
    frame_->show();
  }
  ~FrameFixture() override {
    frame_.reset();
    // The aliases are shared by the whole program, so one added by a test would otherwise still be
    // in force in the next.
    TheCommandAliases().RemoveAll();
  }
  const std::string& PaneText() const { return frame_->Commands().Pane().GetText(); }
  double VisibleWidth() const { return frame_->View()->View().GetCurrentViewRect().Width(); }

  testing::ScopedProgramIni ini_;
  platform::testing::RecordingUserInteraction ui_;
  std::unique_ptr<CChildFrameCad> frame_;
};

TEST_F(FrameFixture, MenusKeysAndAliasesRunThroughTheWindow) {
  // Every action of the menus is named by its id and reaches the view.
  std::set<int> named;
  // Action names are "id" followed by the number, so dropping two characters from id33156 leaves
  // 33156. Separators carry no command and are skipped.
  for (QMenu* menu : frame_->ViewMenus())
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) named.insert(action->objectName().mid(2).toInt());
  const std::vector<int> ids = CadViewMenuIds();
  // Comparing whole sets catches a missing id as well as an extra one, while an id found in
  // several menus counts once.
  EXPECT_EQ(named, std::set<int>(ids.begin(), ids.end()));
  QAction* grid = nullptr;
  for (QMenu* menu : frame_->ViewMenus())
    if (!grid) grid = menu->findChild<QAction*>("id33156");
  ASSERT_NE(grid, nullptr);
  const bool gridWas = frame_->View()->View().GridShown();
  grid->trigger();
  EXPECT_NE(frame_->View()->View().GridShown(), gridWas);

  // Shift+Up in the drawing zooms in by 1.1.
  const double width = VisibleWidth();
  // The key event goes to the widget itself, so the window's own key handling is tested and not
  // just the runner.
  QTest::keyClick(frame_->View(), Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_NEAR(VisibleWidth(), width / 1.1, width * 1e-2);

  // A typed alias runs its command.
  TheCommandAliases().Maps().aliasToCommand["MVX"] = "MOVE";
  frame_->Commands().RunCommandText("MVX");
  // MOVE with nothing selected asks for objects, so this state shows that the alias was replaced
  // by its command.
  EXPECT_TRUE(frame_->Commands().SelectingForCommand()) << PaneText();
}

// A context-menu item runs as the same id from the menu bar: Grid Snap ends
// the raster snap, an object snap becomes the view's default.
TEST_F(FrameFixture, ContextMenuItemsRunAsTheMenuBarsCommands) {
  CViewCad& view = frame_->View()->View();
  view.Snap().gridSnapOn = view.Snap().objectSnapModes = 0;
  view.defaultSnapModes = 0;
  // The raster snap starts on so that the check below can see Grid Snap end it.
  frame_->Commands().rasterSnap = 1;
  EXPECT_TRUE(view.OnMenuCommand(cid::kGridSnap));
  EXPECT_EQ(view.Snap().gridSnapOn, 1);
  EXPECT_EQ(frame_->Commands().rasterSnap, 0);
  EXPECT_TRUE(view.OnMenuCommand(cid::kSnapEndPoint));
  EXPECT_EQ(view.Snap().objectSnapModes, 0x1);
  EXPECT_EQ(view.defaultSnapModes, 0x1);
}

// Plays the window around the format combos. Its colour dialog is answered with 33 every time, and
// redraws are only counted.
class ComboTarget : public FormatComboTarget {
 public:
  explicit ComboTarget(CCadDrawing& drawing) : drawing_(drawing) {}
  CCadDrawing& Drawing() override { return drawing_; }
  display::CDrawingContext& Context() override { return context; }
  bool ChooseColour(bool, int& colour) override {
    colour = 33;
    return true;
  }
  display::CDrawingContext context;
  int redraws = 0;
  void Redraw() override { ++redraws; }

 private:
  CCadDrawing& drawing_;
};

TEST(FormatCombosUi, ChoosingAColourInTheComboRecoloursTheSelectionButTheLockedLayer) {
  platform::testing::RecordingUserInteraction ui;
  CCadDrawing drawing;
  drawing.Initialize({}, nullptr);
  drawing.RestartUndo(10);
  CQvxCurves& c = *drawing.GetCollection();
  Layer locked("Locked");
  locked.lock = 1;
  const int lockedLayer = c.GetLayers()->Add(locked);
  std::vector<CQvxCurve*> lines;
  for (int i = 0; i < 3; ++i) {
    // The lines get colours 1, 2 and 3, the third one lies on the locked layer, and all three are
    // selected.
    CQvxCurve& e = AddLine(c, 0, i, 10, i);
    e.SetColor(1 + i);
    if (i == 2) e.SetLayer(static_cast<int16_t>(lockedLayer));
    CQvxCurve::SelectEntity(e, true, 0);
    lines.push_back(&e);
  }
  ComboTarget target(drawing);
  // Colour 7 is used by none of the lines, so a change of the current colour would be noticed.
  target.context.currentColour = 7;
  QComboBox layer, colour, fill, transparency;
  CFormatCombos combos(target, &layer, &colour, &fill, &transparency);
  combos.RefreshAll();
  EXPECT_EQ(transparency.count(), 29);
  combos.RefreshFormatFromSelection(false);
  // Three colours: the colour combo selects nothing; one layer differs too.
  EXPECT_EQ(colour.currentIndex(), -1);
  EXPECT_EQ(layer.currentIndex(), -1);

  const int undoBefore = drawing.GetUndo().GetUndoCount();
  // The row is looked up by its stored colour value, since its position in the list is not the
  // colour number.
  const int five = colour.findData(5);
  ASSERT_GE(five, 0);
  colour.setCurrentIndex(five);
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
  // emits it to run the combo's handler.
  emit colour.activated(five);
  EXPECT_EQ(lines[0]->GetColor(), 5);
  EXPECT_EQ(lines[1]->GetColor(), 5);
  // The line on the locked layer keeps colour 3 and drops out of the selection, while the other
  // two change together in one undo step.
  EXPECT_EQ(lines[2]->GetColor(), 3);
  EXPECT_FALSE(lines[2]->IsSelected());
  EXPECT_EQ(drawing.GetUndo().GetUndoCount(), undoBefore + 1);
  // With objects selected, the choice applies to them and leaves the current colour alone.
  EXPECT_EQ(target.context.currentColour, 7);
  // The two left selected share colour 5 now.
  EXPECT_EQ(colour.currentData().toInt(), 5);

  // The dialog item with nothing selected sets the current colour.
  for (CQvxCurve* e : lines) CQvxCurve::SelectEntity(*e, false, 0);
  const int more = colour.findData(kFormatChooseColour);
  ASSERT_GE(more, 0);
  colour.setCurrentIndex(more);
  emit colour.activated(more);
  // The 33 comes from the target's colour dialog. No object changes, so the undo count stays where
  // it was.
  EXPECT_EQ(target.context.currentColour, 33);
  EXPECT_EQ(drawing.GetUndo().GetUndoCount(), undoBefore + 1);

  // A click on a layer's swatch gives the layer the colour chosen.
  combos.EditLayerColor(lockedLayer);
  EXPECT_EQ(c.GetLayers()->GetAt(lockedLayer)->color, 33);
  EXPECT_GT(target.redraws, 0);
}

TEST(HelpTopicForWord, OnlyPlainWordsNameAPage) {
  // The word becomes part of a page name, so only capitals, digits and underscores are let
  // through. Lower case, dots, slashes, spaces and letters outside ASCII give an empty topic, and
  // so does an empty word.
  const struct {
    const char* word;
    const char* topic;
  } cases[] = {{"MOVE", "::/ACR.MOVE.htm"},
               {"AI_SELALL_AL", "::/ACR.AI_SELALL_AL.htm"},
               {"L2", "::/ACR.L2.htm"},
               {"", ""},
               {"move", ""},
               {"A.B", ""},
               {"..\\X", ""},
               {"A B", ""},
               {"A/B", ""},
               {"\xc3\x89", ""}};
  for (const auto& c : cases) EXPECT_EQ(HelpTopicForWord(c.word), c.topic) << c.word;
}

}  // namespace
}  // namespace cad_window
