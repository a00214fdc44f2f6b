#include "drawing_view/command_state.h"

#include <gtest/gtest.h>

#include "cad_window/cad_edit_commands.h"
#include "cad_window/cad_document.h"
#include "cad_window/tests/cad_test_support.h"
#include "drawing/cad_drawing.h"

using drawing_view::CommandStateInputs;
using drawing_view::CommandUiState;
using drawing_view::UpdateCommandState;

namespace {

TEST(CommandState, EachCommandFollowsItsSwitch) {
  CommandStateInputs off;
  off.cadObjectsShown = false;
  off.originShown = false;
  off.applyLineweights = false;
  off.renderHatches = false;
  CommandStateInputs on;
  on.cadObjectsShown = on.gridShown = on.originShown = true;
  on.objectSnapModes = 0x1 | 0x2 | 0x80 | 0x400 | 0x1000;
  on.objectSnapEnabled = on.gridSnap = on.polarSnap = on.orthoSnap = on.smartPolarSnap = true;
  on.hasRaster = on.rasterShown = true;
  on.selectedEntities = 1;
  on.anySelected = true;
  on.scratchAvailable = on.clipboardHasText = on.synchroniseViews = true;
  on.toolbarShown = {{278, true}, {294, true}, {295, true}, {325, true}};
  on.referenceLines = on.cursorTooltip = true;
  struct Case {
    int command;
    bool checks;  // else it enables
  };
  const Case cases[] = {{33143, true}, {33156, true}, {33788, true}, {33159, true}, {33165, true}, {33758, true},
                        {33158, true}, {33757, true}, {33210, true}, {33211, true}, {33756, true}, {33882, true},
                        {33206, true}, {33202, false}, {34073, false}, {33208, false}, {33233, false},
                        {33235, false}, {33236, false}, {33751, false}, {33234, false}, {33571, false},
                        {33582, false}, {33683, true}, {33693, true}, {33716, true}, {33728, true}, {33747, true},
                        {33810, true}, {33816, true}, {33818, true}, {33819, true}, {33820, true}, {34071, false}};
  for (const Case& c : cases) {
    const CommandUiState a = UpdateCommandState(c.command, on), b = UpdateCommandState(c.command, off);
    ASSERT_TRUE(a.handled && b.handled) << c.command;
    if (c.checks) {
      EXPECT_TRUE(a.checked) << c.command;
      EXPECT_FALSE(b.checked) << c.command;
    } else {
      EXPECT_TRUE(a.enabled) << c.command;
      EXPECT_FALSE(b.enabled) << c.command;
    }
  }
  // "None": no snap of any kind; "Dynamic": not while a transparent command runs.
  EXPECT_TRUE(UpdateCommandState(33166, off).checked);
  EXPECT_FALSE(UpdateCommandState(33166, on).checked);
  off.transparentCommand = true;
  EXPECT_FALSE(UpdateCommandState(33794, off).enabled);
  EXPECT_TRUE(UpdateCommandState(33794, on).enabled);
  EXPECT_FALSE(UpdateCommandState(33000, on).handled) << "other commands keep their state";
}

TEST(CommandState, UndoAndRedoNameTheirStep) {
  CommandStateInputs in;
  EXPECT_EQ(UpdateCommandState(33152, in).text, "Undo\tCtrl+Z");
  EXPECT_FALSE(UpdateCommandState(33152, in).enabled);
  in.canUndo = in.canRedo = true;
  in.undoDescription = "Moving 3 objects";
  in.redoDescription = "Erasing 1 objects";
  EXPECT_EQ(UpdateCommandState(33152, in).text, "Undo: Moving 3 objects\tCtrl+Z");
  EXPECT_EQ(UpdateCommandState(33227, in).text, "Redo: Erasing 1 objects\tCtrl+Y");
  EXPECT_TRUE(UpdateCommandState(33227, in).enabled);
}

TEST(CommandState, ASelectedPrintAreaAloneEnablesNoCopy) {
  cad_window::testing::ScopedProgramIni ini;
  cad_window::testing::FakeHost host;
  CDocCad doc;
  doc.OnNewDocument();
  CViewCad view(doc, host);
  struct Host : drawing_view::CommandHost {
    CCadDrawing* d;
    CCadDrawing& Drawing() override { return *d; }
  } commandHost;
  commandHost.d = &doc.Drawing();
  cad_window::CViewCadCommands commands(commandHost, TheCadCamSettings());
  CQvxCurves& c = *doc.Drawing().GetCollection();
  CQvxCurve::SelectEntity(cad_window::testing::AddPrintArea(c, 0, 0, 10), true, 1);
  drawing_view::CommandStateInputs in = drawing_view::CommandStateOf(view, commands);
  EXPECT_FALSE(UpdateCommandState(33233, in).enabled);
  EXPECT_TRUE(UpdateCommandState(34071, in).enabled);
  CQvxCurve::SelectEntity(cad_window::testing::AddLine(c, 0, 0, 5, 5), true, 1);
  in = drawing_view::CommandStateOf(view, commands);
  EXPECT_TRUE(UpdateCommandState(33233, in).enabled);
}

}  // namespace
