/*
 * Checks how menu and toolbar commands are shown (checked, enabled, text) for a given state of the
 * program. UpdateCommandState is called with a command id and a CommandStateInputs, and its answer
 * is compared field by field. The first two tests fill the inputs by hand and need no window. The
 * last one builds a document, a view and a command object and takes the inputs from them through
 * CommandStateOf, which has to be called again after each change of the selection.
 */
#include "drawing_view/command_state.h"

#include <gtest/gtest.h>

#include "cad_window/cad_document.h"
#include "cad_window/cad_edit_commands.h"
#include "cad_window/tests/cad_test_support.h"
#include "drawing/cad_drawing.h"
#include "platform/command_ids.h"

namespace cid = platform::command_id;

using drawing_view::CommandStateInputs;
using drawing_view::CommandUiState;
using drawing_view::UpdateCommandState;

namespace {

TEST(CommandState, EachCommandFollowsItsSwitch) {
  // The two inputs are opposites: each command in the table must answer yes to "on" and no to
  // "off". Four switches are cleared by hand here, and the rest of "off" rests on the defaults of
  // CommandStateInputs.
  CommandStateInputs off;
  off.cadObjectsShown = false;
  off.originShown = false;
  off.applyLineweights = false;
  off.renderHatches = false;
  CommandStateInputs on;
  on.cadObjectsShown = on.gridShown = on.originShown = true;
  // Five bits, as many as there are single snap commands in the table below (end point, mid point,
  // nearest, node, vertex). A further snap command in the table needs its bit here too.
  on.objectSnapModes = 0x1 | 0x2 | 0x80 | 0x400 | 0x1000;
  on.objectSnapEnabled = on.gridSnap = on.polarSnap = on.orthoSnap = on.smartPolarSnap = true;
  on.hasRaster = on.rasterShown = true;
  on.selectedEntities = 1;
  on.anySelected = true;
  on.scratchAvailable = on.clipboardHasText = on.synchroniseViews = true;
  // Keyed by toolbar id, one entry for each of the four toolbar commands in the table. The map
  // stays untouched in "off", so a toolbar without an entry must count as hidden.
  on.toolbarShown = {{278, true}, {294, true}, {295, true}, {325, true}};
  on.referenceLines = on.cursorTooltip = true;
  // One command and the field of CommandUiState that its switch drives. Only that field is
  // compared.
  struct Case {
    int command;
    bool checks;  // else it enables
  };
  const Case cases[] = {{cid::kShowCadObjects, true},
                        {cid::kShowGrid, true},
                        {cid::kSnapEndPoint, true},
                        {cid::kSnapMidPoint, true},
                        {cid::kSnapNearest, true},
                        {cid::kSnapNode, true},
                        {cid::kSnapVertex, true},
                        {cid::kObjectSnap, true},
                        {cid::kGridSnap, true},
                        {cid::kPolarSnap, true},
                        {cid::kOrthoSnap, true},
                        {cid::kSmartPolarSnap, true},
                        {cid::kShowRaster, true},
                        {cid::kZoomToRasterResolution, false},
                        {cid::kRemoveRaster, false},
                        {cid::kRasterLineColour, false},
                        {cid::kCopyClip, false},
                        {cid::kCutClip, false},
                        {cid::kCopyWithBasePoint, false},
                        {cid::kAiMolc, false},
                        {cid::kPasteClip, false},
                        {cid::kPasteToOriginal, false},
                        {cid::kPasteTextToCommandLine, false},
                        {cid::kSynchroniseViews, true},
                        {cid::kShowMainToolbar, true},
                        {cid::kShowModifyToolbar, true},
                        {cid::kShowSnapToolbar, true},
                        {cid::kShowFormatToolbar, true},
                        {cid::kApplyLineweight, true},
                        {cid::kShowReferenceLines, true},
                        {cid::kShowCursorTooltip, true},
                        {cid::kRenderHatches, true},
                        {cid::kShowCoordinateOrigin, true},
                        {cid::kProperties, false}};
  for (const Case& c : cases) {
    const CommandUiState a = UpdateCommandState(c.command, on), b = UpdateCommandState(c.command, off);
    // An unhandled command would leave nothing meaningful to compare, so the test stops here and
    // prints the command id.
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
  EXPECT_TRUE(UpdateCommandState(cid::kSnapNone, off).checked);
  // Runs opposite to the table rows, checked when everything is off, which is why this command is
  // tested apart from them.
  EXPECT_FALSE(UpdateCommandState(cid::kSnapNone, on).checked);
  // Changes "off" itself, so it has to come after the table loop and the "None" check that use it.
  off.transparentCommand = true;
  EXPECT_FALSE(UpdateCommandState(cid::kZoomDynamic, off).enabled);
  EXPECT_TRUE(UpdateCommandState(cid::kZoomDynamic, on).enabled);
  EXPECT_FALSE(UpdateCommandState(33000, on).handled) << "other commands keep their state";
}

TEST(CommandState, UndoAndRedoNameTheirStep) {
  CommandStateInputs in;
  // With no description the plain word stands, without a colon. The tab parts the text from the
  // shortcut, which Qt menus show in a column of their own.
  EXPECT_EQ(UpdateCommandState(cid::kUndo, in).text, "Undo\tCtrl+Z");
  EXPECT_FALSE(UpdateCommandState(cid::kUndo, in).enabled);
  in.canUndo = in.canRedo = true;
  in.undoDescription = "Moving 3 objects";
  in.redoDescription = "Erasing 1 objects";
  EXPECT_EQ(UpdateCommandState(cid::kUndo, in).text, "Undo: Moving 3 objects\tCtrl+Z");
  EXPECT_EQ(UpdateCommandState(cid::kRedo, in).text, "Redo: Erasing 1 objects\tCtrl+Y");
  EXPECT_TRUE(UpdateCommandState(cid::kRedo, in).enabled);
}

// A print area counts as a selected entity but is nothing to copy, so Properties is enabled while
// Copy is not, until a line is selected.
TEST(CommandState, ASelectedPrintAreaAloneEnablesNoCopy) {
  cad_window::testing::ScopedProgramIni ini;
  cad_window::testing::FakeHost host;
  CDocCad doc;
  doc.OnNewDocument();
  CViewCad view(doc, host);
  // Hands the command object its drawing. The pointer has no initial value and must be set before
  // anything calls Drawing(), so it is filled in before the commands are constructed.
  struct Host : drawing_view::CommandHost {
    CCadDrawing* d;
    CCadDrawing& Drawing() override { return *d; }
  } commandHost;
  commandHost.d = &doc.Drawing();
  cad_window::CViewCadCommands commands(commandHost, TheCadCamSettings());
  CQvxCurves& c = *doc.Drawing().GetCollection();
  CQvxCurve::SelectEntity(drawing_window::testing::AddPrintArea(c, 0, 0, 10), true, 1);
  // The inputs are a snapshot of the view and the commands at this moment. The selection made
  // below does not reach it, so it is taken again before the last check.
  drawing_view::CommandStateInputs in = drawing_view::CommandStateOf(view, commands);
  EXPECT_FALSE(UpdateCommandState(cid::kCopyClip, in).enabled);
  EXPECT_TRUE(UpdateCommandState(cid::kProperties, in).enabled);
  CQvxCurve::SelectEntity(drawing_window::testing::AddLine(c, 0, 0, 5, 5), true, 1);
  in = drawing_view::CommandStateOf(view, commands);
  EXPECT_TRUE(UpdateCommandState(cid::kCopyClip, in).enabled);
}

}  // namespace
