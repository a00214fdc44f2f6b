// The format toolbar's values and choices, and the layer permissions of the
// commands, on a drawing without a window.

#include <gtest/gtest.h>

#include <memory>

#include "drawing_view/cad_cam_settings.h"
#include "cad_window/cad_edit_commands.h"
#include "drawing_window/format_toolbar.h"
#include "drawing_window/layer_permissions.h"
#include "cad_window/tests/cad_test_support.h"
#include "display/drawing_context.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/undo_manager.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "styles/layer_table.h"

namespace cad_window {
using namespace drawing_window;
using namespace drawing_view;
namespace {

using testing::AddLine;
namespace tid = platform::text_id;

// Checks what a choice in the format combos does to a drawing: it changes the selected objects if
// there are any, otherwise the current values, and a layer's flags can refuse both format changes
// and commands. Host owns a drawing in memory and hands it to the commands object, and the fixture
// adds a locked and a no-add layer to it. The tests add lines and regions, mostly selected at
// once, call the format functions and read back the objects, the undo record and the command pane.
// The script switches outlive a test, so the test that sets them puts them back.
class Host : public CommandHost {
 public:
  Host() { drawing.Initialize({}, nullptr); }
  CCadDrawing& Drawing() override { return drawing; }
  CCadDrawing drawing;
};

class FormatFixture : public ::testing::Test {
 protected:
  // The commands are built from host_ and settings_, so these two must stay declared before
  // commands_ in the class.
  FormatFixture() : commands_(host_, settings_) {
    c_ = host_.drawing.GetCollection();
    Layer locked("Locked");
    locked.lock = 1;
    // Add gives the index of the new layer, which the tests pass on as an object's layer number.
    lockedLayer_ = c_->GetLayers()->Add(locked);
    Layer noAdd("NoAdd");
    noAdd.add = 0;
    noAddLayer_ = c_->GetLayers()->Add(noAdd);
    host_.drawing.RestartUndo(20);
  }
  // The tests keep the returned reference while they add more objects, so they rely on an entity
  // staying where it is when the collection grows.
  CQvxCurve& Line(int layer, int colour, bool selected = true) {
    CQvxCurve& e = AddLine(*c_, 0, 0, 10, 0);
    e.SetLayer(static_cast<int16_t>(layer));
    e.SetColor(colour);
    if (selected) CQvxCurve::SelectEntity(e, true, 0);
    return e;
  }
  CQvxCurve& Region(int fill, int transparency) {
    CQvxCurve& e = *c_->GetAt(c_->AddNew());
    // The last point repeats the first and so closes the triangle.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 0.0}}) e.AddVertex(CPoint2D(x, y));
    e.SetKind(drawing::kKindRegion);
    auto data = std::make_unique<CRegionData>();
    data->fillColour = static_cast<int16_t>(fill);
    data->transparency = static_cast<uint8_t>(transparency);
    e.SetPayload(std::move(data));
    CQvxCurve::SelectEntity(e, true, 0);
    return e;
  }
  bool PaneHas(const std::string& text) const { return commands_.Pane().GetText().find(text) != std::string::npos; }

  // Nothing is handed this object, yet the move test reads the program's message from it. It is
  // declared first so that it exists before the commands and is destroyed after them.
  platform::testing::RecordingUserInteraction ui_;
  Host host_;
  CadCamSettings settings_;
  CViewCadCommands commands_;
  display::CDrawingContext context_;
  CQvxCurves* c_ = nullptr;
  int lockedLayer_ = 0, noAddLayer_ = 0;
};

TEST_F(FormatFixture, TheColourComboRecoloursTwoOfThreeWhenTheThirdIsLockedInOneUndoStep) {
  CQvxCurve& a = Line(0, 1);
  CQvxCurve& b = Line(0, 2);
  CQvxCurve& locked = Line(lockedLayer_, 3);
  context_.currentColour = 7;
  const int stepsBefore = host_.drawing.GetUndo().GetUndoCount();

  // The last argument closes the undo step after the edit; the script test below passes false and
  // finds the step still open.
  const FormatChange change =
      ChooseFormatValue(host_.drawing, context_, &commands_, FormatProperty::Colour, 5, true);
  EXPECT_EQ(change.changed, 2);
  EXPECT_EQ(change.refused, 1);
  EXPECT_EQ(a.GetColor(), 5);
  EXPECT_EQ(b.GetColor(), 5);
  EXPECT_EQ(locked.GetColor(), 3);
  // An object that was refused also drops out of the selection, while the changed ones stay
  // selected.
  EXPECT_FALSE(locked.IsSelected());
  EXPECT_TRUE(a.IsSelected());
  // A change of the selection leaves the current colour as it was.
  EXPECT_EQ(context_.currentColour, 7);
  EXPECT_EQ(host_.drawing.GetUndo().GetUndoCount(), stepsBefore + 1);
  EXPECT_EQ(host_.drawing.GetUndo().GetUndoText(), "Modifying Color in 2 objects");
  EXPECT_TRUE(PaneHas("Modified Color in 2 objects"));
  EXPECT_TRUE(PaneHas("1 of 3 objects"));

  // Undo has to give each object its own earlier colour, 1 and 2, and not one common value. The
  // locked object was no part of the step, so it keeps 3 through undo and redo.
  ASSERT_TRUE(host_.drawing.Undo());
  EXPECT_EQ(a.GetColor(), 1);
  EXPECT_EQ(b.GetColor(), 2);
  ASSERT_TRUE(host_.drawing.Redo());
  EXPECT_EQ(a.GetColor(), 5);
  EXPECT_EQ(b.GetColor(), 5);
  EXPECT_EQ(locked.GetColor(), 3);
}

// The line is added unselected, so the choice goes to the context: colour 4 becomes current, the
// line keeps 1, and neither the undo count nor the modified count moves.
TEST_F(FormatFixture, WithoutASelectionAChoiceChangesOnlyTheCurrentValue) {
  CQvxCurve& a = Line(0, 1, false);
  const int stepsBefore = host_.drawing.GetUndo().GetUndoCount();
  const int modifiedBefore = host_.drawing.GetModifiedCount();
  const FormatChange change =
      ChooseFormatValue(host_.drawing, context_, &commands_, FormatProperty::Colour, 4, true);
  EXPECT_EQ(change.changed, 0);
  EXPECT_EQ(context_.currentColour, 4);
  EXPECT_EQ(a.GetColor(), 1);
  EXPECT_EQ(host_.drawing.GetUndo().GetUndoCount(), stepsBefore);
  EXPECT_EQ(host_.drawing.GetModifiedCount(), modifiedBefore);

  // The layer choice makes the layer the table's current one.
  ChooseFormatValue(host_.drawing, context_, &commands_, FormatProperty::Layer, noAddLayer_, true);
  // A layer that takes no additions can still be made current; the refusal comes later, when a
  // command wants to draw on it.
  EXPECT_EQ(c_->GetLayers()->GetCurrentIndex(), noAddLayer_);
}

TEST_F(FormatFixture, FillColourAndTransparencyChangeOnlyRegionsAndLayerChangesHaveTheirOwnTexts) {
  CQvxCurve& line = Line(0, 1);
  CQvxCurve& region = Region(3, 20);
  // Two objects are selected but one is counted, because a line has no region data to change. The
  // line is passed over without being deselected, unlike an object on a locked layer.
  EXPECT_EQ(ChangeSelectionFormat(host_.drawing, FormatProperty::Transparency, 90, true).changed, 1);
  EXPECT_EQ(region.GetRegionData()->transparency, 90);
  EXPECT_EQ(ChangeSelectionFormat(host_.drawing, FormatProperty::FillColour, 6, true).changed, 1);
  EXPECT_EQ(region.GetRegionData()->fillColour, 6);
  EXPECT_EQ(line.GetColor(), 1);
  EXPECT_TRUE(line.IsSelected());

  ChooseFormatValue(host_.drawing, context_, &commands_, FormatProperty::Layer, noAddLayer_, true);
  EXPECT_EQ(line.GetLayer(), noAddLayer_);
  EXPECT_EQ(region.GetLayer(), noAddLayer_);
  // With a selection the choice moves the objects and leaves the table's current layer at 0.
  EXPECT_EQ(c_->GetLayers()->GetCurrentIndex(), 0);
  EXPECT_EQ(host_.drawing.GetUndo().GetUndoText(), "Modifying Layer in 2 objects");
  // Each change closed its own step, so one undo takes back the layer alone and the fill colour
  // stays 6.
  ASSERT_TRUE(host_.drawing.Undo());
  EXPECT_EQ(line.GetLayer(), 0);
  EXPECT_EQ(region.GetRegionData()->fillColour, 6);
}

TEST_F(FormatFixture, AScriptRecordingOneStepKeepsTheStepOpen) {
  Line(0, 1);
  const int stepsBefore = host_.drawing.GetUndo().GetUndoCount();
  UserScriptRunning() = true;
  FullUndoScriptSwitch() = 1;
  // The answer is read while both switches are set, and the switches are put back before the first
  // check, so a failing check cannot leave them set for later tests.
  const bool close = FormatEditsCloseTheirStep();
  UserScriptRunning() = false;
  FullUndoScriptSwitch() = 0;
  EXPECT_FALSE(close);
  EXPECT_TRUE(FormatEditsCloseTheirStep());
  EXPECT_EQ(ChangeSelectionFormat(host_.drawing, FormatProperty::Colour, 9, close).changed, 1);
  // A step still open is not counted yet; the edit is found in the current step instead, with the
  // one line's id.
  EXPECT_EQ(host_.drawing.GetUndo().GetUndoCount(), stepsBefore);
  ASSERT_NE(host_.drawing.GetCurrentStep(), nullptr);
  EXPECT_EQ(host_.drawing.GetCurrentStep()->ids.size(), 1u);
}

TEST_F(FormatFixture, TheCombosShowTheSelectionsCommonValues) {
  // The order is layer, colour, fill colour, transparency. With nothing selected these current
  // values come back unchanged.
  const FormatValues current{0, 7, -1, 25};
  EXPECT_EQ(SelectionFormat(*c_, current, false), current);

  Line(0, 1);
  Line(0, 2);
  FormatValues shown = SelectionFormat(*c_, current, false);
  EXPECT_EQ(shown.layer, 0);
  EXPECT_EQ(shown.colour, kFormatDiffer);
  // Lines carry no fill: the current fill values stay shown.
  EXPECT_EQ(shown.fillColour, -1);
  EXPECT_EQ(shown.transparency, 25);
  // With true as the last argument the current values are shown although two lines are selected.
  EXPECT_EQ(SelectionFormat(*c_, current, true), current);

  Region(4, 50);
  shown = SelectionFormat(*c_, current, false);
  EXPECT_EQ(shown.fillColour, 4);
  EXPECT_EQ(shown.transparency, 50);
  // The regions now hold fills 4 and 5 but both have transparency 50, so the fill shows as
  // differing and the transparency as common. The lines have no say in either.
  Region(5, 50);
  shown = SelectionFormat(*c_, current, false);
  EXPECT_EQ(shown.fillColour, kFormatDiffer);
  EXPECT_EQ(shown.transparency, 50);
}

TEST(FormatCombos, ItemsAndSelection) {
  const std::vector<int>& t = TransparencyValues();
  ASSERT_EQ(t.size(), 29u);
  // The checked entries fit steps of 5 from 0 to 85 (18 entries) and steps of 1 from 90 to 100 (11
  // entries), which makes the 29.
  EXPECT_EQ(t[17], 85);
  EXPECT_EQ(t[18], 90);
  EXPECT_EQ(t.back(), 100);
  EXPECT_EQ(TransparencyText(25), "25%");

  // These are the combo's values in row order, so the row of a value is its index here: 7 is found
  // at 4.
  const std::vector<int> colours = {-1, -2, 1, 2, 7, -4};
  struct Case {
    FormatProperty p;
    // Here selected is the row before the call and expected the row after it, where -1 means no
    // row. The colour value -1 is an ordinary entry at row 0 and must not be taken for
    // kFormatDiffer.
    int value, selected, expected;
  } cases[] = {
      {FormatProperty::Colour, kFormatDiffer, 3, -1},
      {FormatProperty::Colour, -1, 3, 0},
      {FormatProperty::Colour, -2, 3, 1},
      {FormatProperty::Colour, 7, 0, 4},
      {FormatProperty::Colour, 200, 2, 2},  // absent: unchanged
      {FormatProperty::Transparency, kFormatDiffer, 3, 3},
      {FormatProperty::Layer, kFormatDiffer, 3, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComboIndexFor(c.p, colours, c.value, c.selected), c.expected) << c.value;
}

TEST_F(FormatFixture, LayerPermissionsRefuseWhatTheLayersForbid) {
  // This selected line on an open layer is there in every case, so one locked object in a mixed
  // selection is enough to refuse a move.
  Line(0, 1);
  struct Case {
    int currentLayer;
    bool selectLocked;
    // A command comes either as a typed word with kCodeNone or as a code with an empty word.
    const char* word;
    int command;
    int expected;
  } cases[] = {
      {0, false, "", kCodeLine, 0},
      {1, false, "", kCodeLine, 0},  // replaced by the no-add layer below
      {0, true, "", kCodeMove, tid::kLayerLockRefused},
      {0, true, "ERASE", kCodeNone, tid::kLayerLockRefused},
      {0, true, "", kCodeZoom, 0},
      {0, false, "", kCodeMove, 0},
  };
  cases[1].currentLayer = noAddLayer_;
  cases[1].expected = tid::kLayerAddRefused;
  CQvxCurve& locked = Line(lockedLayer_, 1, false);
  for (const Case& k : cases) {
    c_->GetLayers()->SetCurrent(k.currentLayer);
    // The flag is set both ways, so no case depends on the selection the one before it left.
    CQvxCurve::SelectEntity(locked, k.selectLocked, 0);
    EXPECT_EQ(LayerPermissionRefusal(host_.drawing, k.word, k.command), k.expected) << k.word << " " << k.command;
  }
  c_->GetLayers()->SetCurrent(noAddLayer_);
  EXPECT_EQ(LayerPermissionRefusal(host_.drawing, "TEXTM", kCodeNone), tid::kLayerAddRefused);
  c_->GetLayers()->SetCurrent(0);
  // Pasting needs the selection's layers to take additions.
  CQvxCurve::SelectEntity(locked, false, 0);
  // The current layer is 0 again and the locked line is deselected, so the refusal can come only
  // from the selected line's own layer.
  Line(noAddLayer_, 1);
  EXPECT_EQ(LayerPermissionRefusal(host_.drawing, "", kCodePaste), tid::kLayerEditRefused);
}

TEST_F(FormatFixture, AMoveOfObjectsOnALockedLayerIsCancelledWithTheMessage) {
  Line(lockedLayer_, 1);
  commands_.RunCommandText("MOVE");
  EXPECT_EQ(commands_.RunningCode(), kCodeNone);
  // Step 0 means that no prompt is left waiting: the command ended at the refusal before asking
  // for a point.
  EXPECT_EQ(commands_.RunningStepNumber(), 0);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, platform::LoadText(tid::kLayerLockRefused));
  EXPECT_TRUE(PaneHas(platform::LoadText(tid::kActionCancelled)));
}

}  // namespace
}  // namespace cad_window
