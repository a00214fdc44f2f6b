// The selected-objects properties dialog: groups, rows, what an apply
// writes, and the undo step around a run.

#include "drawing_view/edit_commands.h"
#include "drawing_window/properties_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "drawing_window/tests/drawing_builders.h"
#include "controls/keyed_property_tree.h"
#include "dimensions/dimension_entity.h"
#include "dimensions/linear_dimension.h"
#include "controls/property_items.h"
#include "display/display_services.h"
#include "display/qt/qt_painter.h"
#include "drawing/hatch_style.h"
#include "drawing/linetype.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/undo_manager.h"
#include "platform/testing/recording_user_interaction.h"
#include "styles/layer_table.h"

namespace drawing_window {
using namespace drawing_view;
namespace {

using drawing_window::testing::AddLine;

class PropertiesTest : public ::testing::Test {
 protected:
  PropertiesTest() {
    d_.Initialize({}, nullptr);
    // Starts with no scripted answers. A test that needs a No or a Yes sets it just before the
    // call that asks. The first test sets none, and its apply still goes through.
    ui_.answers.clear();
  }
  CQvxCurves& C() { return *d_.GetCollection(); }
  CQvxCurve& Line(int colour) {
    CQvxCurve& e = AddLine(C(), 0, 0, 10, 0);
    e.SetColor(colour);
    CQvxCurve::SelectEntity(e, true, 0);
    return e;
  }
  // The colour is left alone, so a circle starts at -1, which the undo check of the first test
  // relies on. The kind is set explicitly because the dialog groups entities by kind.
  CQvxCurve& Circle(double r) {
    CQvxCurve& e = *C().GetAt(C().AddNew());
    e.MakeCircle(CPoint2D(1, 2), r);
    e.SetKind(drawing::kKindCircle);
    CQvxCurve::SelectEntity(e, true, 0);
    return e;
  }
  // The groups must exist before the tree can be filled. Index 0 is the first combo entry: all
  // selected objects when kinds are mixed, otherwise the only kind. Rows are a snapshot, so a test
  // selects and changes its entities before calling this.
  std::unique_ptr<ObjectPropertiesModel> Model() {
    auto m = std::make_unique<ObjectPropertiesModel>(C(), d_.palette, d_.lineweights);
    m->BuildGroups();
    m->FillTree(0);
    return m;
  }

  // Declared before the drawing, so it is constructed first and destroyed last, and is there for
  // the drawing's whole life.
  platform::testing::RecordingUserInteraction ui_;
  CCadDrawing d_;
};

TEST_F(PropertiesTest, LineAndCircleOpenOnAllSelectedAndRecolouringIsOneUndoStep) {
  CQvxCurve& line = Line(1);
  CQvxCurve& circle = Circle(5);
  // The ids are kept so that the checks after the apply and the undo can look the entities up
  // again instead of relying on references held across both.
  const int32_t lineId = line.GetId(), circleId = circle.GetId();
  const int stepsBefore = d_.GetUndo().GetUndoCount();
  std::vector<std::string> items;
  bool enabled = false;
  // RunPropertiesDialog blocks in a modal loop, so the steps that work the dialog are queued
  // beforehand and run once that loop turns. The results are copied out to locals, since the
  // dialog is not there to ask after the run.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<CDialObjectProperties*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* combo = dialog->findChild<QComboBox*>("id2080");
    for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
    enabled = combo->isEnabled();
    // Button id2081 stays disabled until a row holds a change; the committed colour below enables
    // it.
    EXPECT_FALSE(dialog->findChild<QPushButton*>("id2081")->isEnabled());
    auto* colour = dynamic_cast<PropertyComboItem*>(dialog->Tree()->FindItem(kPropColor));
    ASSERT_NE(colour, nullptr);
    // Picks the entry by its stored colour value, not its position, so the order of the list does
    // not matter.
    colour->Combo()->setCurrentIndex(colour->Combo()->findData(3));
    colour->Activate();
    colour->Commit();
    EXPECT_TRUE(dialog->findChild<QPushButton*>("id2081")->isEnabled());
    dialog->findChild<QPushButton*>("id1")->click();
  });
  int redraws = 0;
  // Returns the number of entities changed, here 2, while the redraw callback runs once for the
  // whole run and not once per entity.
  const int n = RunPropertiesDialog(d_, nullptr, [&] { ++redraws; });

  // With more than one kind selected, a total entry comes first, then one entry per kind with its
  // count.
  EXPECT_EQ(items, (std::vector<std::string>{"All selected objects (2)", "Line (1)", "Circle (1)"}));
  EXPECT_TRUE(enabled);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(redraws, 1);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "Apply modifications to objects type 'All selected objects'");
  EXPECT_EQ(C().FindById(lineId)->GetColor(), 3);
  EXPECT_EQ(C().FindById(circleId)->GetColor(), 3);
  // Both recoloured entities belong to a single step, so the one Undo below restores 1 for the
  // line and -1 for the circle.
  EXPECT_EQ(d_.GetUndo().GetUndoCount(), stepsBefore + 1);
  EXPECT_EQ(d_.GetUndo().GetUndoText(), "Modifed 2 objects");

  ASSERT_TRUE(d_.Undo());
  EXPECT_EQ(C().FindById(lineId)->GetColor(), 1);
  EXPECT_EQ(C().FindById(circleId)->GetColor(), -1);
}

TEST_F(PropertiesTest, ARunWithoutChangesLeavesNoUndoStep) {
  Line(1);
  const int stepsBefore = d_.GetUndo().GetUndoCount();
  // The callback takes the place of the dialog, and false reports that nothing was changed.
  const int n = EditSelectionProperties(d_, [] { return false; });
  EXPECT_EQ(n, 0);
  EXPECT_EQ(d_.GetUndo().GetUndoCount(), stepsBefore);
  // The step still open must hold no ids either, or the untouched entities would turn up in the
  // next step.
  EXPECT_TRUE(d_.GetCurrentStep()->ids.empty());
}

TEST_F(PropertiesTest, OneLineShowsItsOwnValuesInADisabledCombo) {
  CQvxCurve& line = Line(4);
  auto m = Model();
  // A single kind gets no total entry. With nothing to switch to, the combo is disabled.
  ASSERT_EQ(m->ComboItems().size(), 1u);
  EXPECT_EQ(m->ComboItems()[0].text, "Line (1)");
  EXPECT_FALSE(m->ComboEnabled());
  ASSERT_NE(m->FindRow(kPropId), nullptr);
  EXPECT_EQ(m->FindRow(kPropId)->category, "General");
  EXPECT_EQ(m->FindRow(kPropId)->text, std::to_string(line.GetId()));
  EXPECT_EQ(m->FindRow(kPropColor)->SelectedValue(), 4);
  EXPECT_EQ(m->FindRow(kPropLinetypeScale)->text, "1.000");
  ASSERT_NE(m->FindRow(kRowLength), nullptr);
  EXPECT_EQ(m->FindRow(kRowLength)->text, "10.0000");
  const PropertyRow* vertices = m->FindRow(kPropVertices);
  ASSERT_NE(vertices, nullptr);
  ASSERT_EQ(vertices->cells.size(), 2u);
  // Vertices are numbered from 1, so cells[1] is the second vertex and starts with "2". The
  // leading blanks in the last cell are part of the text and are compared too.
  EXPECT_EQ(vertices->cells[1][0], "2");
  EXPECT_EQ(vertices->cells[1][3], "0.0000");
  EXPECT_EQ(vertices->cells[1][4], "        10.0000");
}

TEST_F(PropertiesTest, AVaryingColourChangesNothingUntilARealItemIsChosen) {
  CQvxCurve& a = Line(1);
  CQvxCurve& b = Line(2);
  auto m = Model();
  PropertyRow* colour = m->FindRow(kPropColor);
  // Colours 1 and 2 disagree, so the row holds a marker value instead of a colour. As long as the
  // marker is selected the row counts as unchanged, and an apply returns false without asking
  // anything.
  EXPECT_EQ(colour->SelectedValue(), kVariesValue);
  EXPECT_EQ(colour->SelectedText(), "** VARIES **");
  EXPECT_EQ(m->FindRow(kPropId)->text, "** VARIES **");
  EXPECT_FALSE(m->OnRowChanged(kPropColor));
  EXPECT_FALSE(m->OnApply());
  EXPECT_TRUE(ui_.messages.empty());

  ASSERT_TRUE(colour->SelectValue(-1));  // ByLayer
  EXPECT_TRUE(m->OnRowChanged(kPropColor));
  EXPECT_TRUE(m->OnApply());
  EXPECT_TRUE(m->Changed());
  EXPECT_EQ(a.GetColor(), -1);
  EXPECT_EQ(b.GetColor(), -1);
  // Both lines now hold -1, so the group's colour counts as equal and a further collection finds
  // nothing left to write.
  EXPECT_TRUE(m->ShownGroup()->equal[kPropColor]);
  EXPECT_FALSE(m->CollectChanges(false));
}

TEST_F(PropertiesTest, AboveFiveHundredTheFirstEntityShowsForAll) {
  // One entity over the limit, with colours alternating 1, 2, 1 and so on. A comparison would give
  // the varies marker; the expected 1 is the first line's colour, shown for all 501.
  for (int i = 0; i < 501; ++i) Line(1 + i % 2);
  auto m = Model();
  EXPECT_EQ(m->FindRow(kPropColor)->SelectedValue(), 1);
  EXPECT_EQ(m->ComboItems()[0].text, "Line (501)");
}

TEST_F(PropertiesTest, LinetypeScaleReadsItsMinimum) {
  CQvxCurve& line = Line(1);
  for (const char* typed : {"0", "-4", "abc"}) {
    // Set back to 2 in each pass, so every typed text has to bring about the change itself and not
    // inherit 0.001 from the pass before.
    line.SetLinetypeScale(2.0f);
    auto m = Model();
    m->FindRow(kPropLinetypeScale)->text = typed;
    EXPECT_TRUE(m->OnApply()) << typed;
    // Zero, a negative number and text that is no number all end at the smallest scale, and the
    // apply still counts as a change.
    EXPECT_FLOAT_EQ(line.GetLinetypeScale(), 0.001f) << typed;
  }
}

TEST_F(PropertiesTest, EntitiesOnLockedLayersKeepTheirValues) {
  Layer locked;
  locked.name = "Locked";
  const int index = C().GetLayers()->Add(locked);
  C().GetLayers()->GetAt(index)->SetLock(1);
  CQvxCurve& free = Line(1);
  CQvxCurve& kept = Line(1);
  // Both lines have colour 1, so the row shows a plain value and only the layer tells them apart.
  // The apply returns true because the free line changed, although the locked one was passed over.
  kept.SetLayer(static_cast<int16_t>(index));
  auto m = Model();
  m->FindRow(kPropColor)->SelectValue(5);
  ASSERT_TRUE(m->OnApply());
  EXPECT_EQ(free.GetColor(), 5);
  EXPECT_EQ(kept.GetColor(), 1);
}

TEST_F(PropertiesTest, SwitchingGroupsWithPendingChangesAsksFirst) {
  Line(1);
  Circle(5);
  auto m = Model();
  m->FindRow(kPropColor)->SelectValue(6);
  ui_.answers = {platform::Answer::No};
  // Index 0 is the total entry, 1 the lines and 2 the circle. Answering No refuses the switch, and
  // both the shown group and the pending colour 6 stay.
  EXPECT_FALSE(m->ChangeSelection(1));
  EXPECT_EQ(m->ShownIndex(), 0);
  EXPECT_EQ(m->FindRow(kPropColor)->SelectedValue(), 6);
  EXPECT_EQ(ui_.messages.back().text, "Cancel modifications for type 'All selected objects'");
  ui_.answers = {platform::Answer::No};
  EXPECT_FALSE(m->ConfirmCancel());
  ui_.answers = {platform::Answer::Yes};
  // Yes gives up the pending colour and moves on to the circle, whose rows include the radius.
  EXPECT_TRUE(m->ChangeSelection(2));
  EXPECT_EQ(m->ShownGroup()->type, drawing::kKindCircle);
  EXPECT_NE(m->FindRow(kPropRadius), nullptr);
}

TEST_F(PropertiesTest, CircleRowsFollowTheDiameterAndRebuildTheCircle) {
  CQvxCurve& c = Circle(2);
  auto m = Model();
  m->FindRow(kPropDiameter)->text = "10";
  // Changing one row recalculates its relatives: diameter 10 gives radius 5, circumference 2 x pi
  // x 5 = 31.4159 and area pi x 25 = 78.5398. Until OnApply only the rows change, not the circle.
  m->OnRowChanged(kPropDiameter);
  EXPECT_EQ(m->FindRow(kPropRadius)->text, "5.0000");
  EXPECT_EQ(m->FindRow(kPropCircumference)->text, "31.4159");
  EXPECT_EQ(m->FindRow(kPropCircleArea)->text, "78.5398");
  EXPECT_TRUE(m->ApplyEnabled());
  ASSERT_TRUE(m->OnApply());
  EXPECT_NEAR(CircleRadius(c), 5.0, 1e-9);
  // Rebuilding the circle with its new radius must not drop it from the selection.
  EXPECT_TRUE(c.IsSelected());
}

TEST_F(PropertiesTest, CirclesOfDifferentRadiiShowVariesAndNoDiameter) {
  Circle(5);
  Circle(7);
  auto m = Model();
  EXPECT_EQ(m->FindRow(kPropRadius)->text, "** VARIES **");
  // Radii 5 and 7 have no common value to derive a diameter from, so that row is left out
  // altogether and FindRow gives null. A total length can still be shown.
  EXPECT_EQ(m->FindRow(kPropDiameter), nullptr);
  EXPECT_FALSE(m->OnRowChanged(kPropRadius));
  EXPECT_NE(m->FindRow(kRowTotalLength), nullptr);
}

TEST_F(PropertiesTest, PolylineGeometryRowsDependOnClosure) {
  struct Case {
    bool closed;
    bool perimeter;
  };
  for (const Case& k : {Case{true, true}, Case{false, false}}) {
    // Empties the drawing between the cases, so the model sees one polyline and not the closed one
    // as well.
    C().RemoveAll();
    CQvxCurve& p = *C().GetAt(C().AddNew());
    p.StartPolyline(CPoint2D(0, 0));
    p.AddVertex(CPoint2D(4, 0));
    p.AddVertex(CPoint2D(4, 3));
    // The polyline is closed by repeating its first point. The sides 4, 3 and 5 then give the
    // perimeter 12; without the last point there is only a length row.
    if (k.closed) p.AddVertex(CPoint2D(0, 0));
    p.SetKind(drawing::kKindPolyline);
    CQvxCurve::SelectEntity(p, true, 0);
    auto m = Model();
    EXPECT_EQ(m->FindRow(kRowPerimeter) != nullptr, k.perimeter);
    EXPECT_EQ(m->FindRow(kRowArea) != nullptr, k.perimeter);
    EXPECT_EQ(m->FindRow(kRowLength) != nullptr, !k.perimeter);
    if (k.closed) {
      EXPECT_EQ(m->FindRow(kRowPerimeter)->text, "12.0000");
      EXPECT_EQ(m->FindRow(kRowArea)->caption, "Area (mmsq.)");
    }
  }
}

TEST_F(PropertiesTest, RegionListsItsIslandsAndSolidFillDisablesTheHatchRows) {
  CQvxCurve outline(-1);
  outline.MakeRectangle(CPoint2D(0, 0), 10, 10, 0, 0);
  CQvxCurve hole(-1), second(-1);
  hole.MakeRectangle(CPoint2D(2, 2), 3, 3, 0, 0);
  second.MakeRectangle(CPoint2D(6, 6), 2, 2, 0, 0);
  CQvxCurve& r = *C().GetAt(C().AddNew());
  ASSERT_TRUE(r.MakeRegion(outline, true, false, 0));
  ASSERT_TRUE(r.AddRegionLoop(hole, true, false, 0));
  ASSERT_TRUE(r.AddRegionLoop(second, true, false, 0));
  CQvxCurve::SelectEntity(r, true, 0);
  auto m = Model();
  const PropertyRow* vertices = m->FindRow(kPropVertices);
  ASSERT_NE(vertices, nullptr);
  std::vector<std::string> islands;
  // An island's heading is a row with a single cell, which tells it from the vertex rows.
  for (const auto& cells : vertices->cells)
    if (cells.size() == 1) islands.push_back(cells[0]);
  EXPECT_EQ(islands, (std::vector<std::string>{"Island n. 1", "Island n. 2"}));
  // The outline's five points, then each loop numbered from 1 again.
  ASSERT_EQ(vertices->cells.size(), 17u);
  EXPECT_EQ(vertices->cells[5][0], "Island n. 1");
  EXPECT_EQ(vertices->cells[6][0], "1");
  EXPECT_EQ(vertices->cells[6][1], "2.0000");

  // The value -1 stands for solid fill. Scale and angle mean nothing without hatch lines and are
  // disabled, while the fill colour remains in use.
  m->FindRow(kPropHatchStyle)->SelectValue(-1);
  m->OnRowChanged(kPropHatchStyle);
  EXPECT_TRUE(m->FindRow(kPropHatchScale)->disabled);
  EXPECT_TRUE(m->FindRow(kPropHatchAngle)->disabled);
  EXPECT_FALSE(m->FindRow(kPropFillColor)->disabled);
  m->FindRow(kPropFillTransparency)->SelectValue(40);
  ASSERT_TRUE(m->OnApply());
  EXPECT_EQ(r.GetRegionTransparency(), 40);
}

// The linetype and hatch style combos of the dialog are the pick lists with
// their pictures: a dashed entry's picture has gaps, a solid one none.
TEST_F(PropertiesTest, TheLinetypeAndHatchStyleCombosShowTheirPictures) {
  // The pictures are drawn through the bitmap service, so it is installed before any dialog is
  // built. Starting from the current services keeps the others as they are.
  display::Services services = display::CurrentServices();
  services.bitmaps = display::qt::QtBitmaps();
  display::InstallServices(services);
  drawing::Linetype dashed("Dashed");
  dashed.solid = 0;
  dashed.elements = {CPoint2D(0, 0, false), CPoint2D(6, 0, true), CPoint2D(6, 0, false)};
  dashed.UpdatePatternLength();
  const int index = C().GetLinetypes()->Add(dashed);
  drawing::HatchStyle lines;
  lines.name = "Lines";
  lines.lines.emplace_back();
  lines.lines.back().rowDistance = 5.0;
  const int style = C().GetHatchStyles()->Add(lines);
  CQvxCurve& line = Line(1);
  line.SetLinetype(static_cast<int16_t>(index));

  // Counts the dark pixels along the middle row of an entry's picture, where the sample line runs.
  // Gaps in the line lower the count.
  const auto inked = [](const QComboBox& box, int item) {
    const QImage image = box.itemIcon(item).pixmap(box.iconSize()).toImage();
    int n = 0;
    for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, image.height() / 2)) < 128;
    return n;
  };
  auto m = Model();
  CDialObjectProperties lineDialog(*m);
  auto* linetype = dynamic_cast<PropertyComboItem*>(lineDialog.Tree()->FindItem(kPropLinetype));
  ASSERT_NE(linetype, nullptr);
  QComboBox& box = *linetype->Combo();
  ASSERT_EQ(box.count(), static_cast<int>(m->FindRow(kPropLinetype)->choices.size()));
  EXPECT_EQ(box.currentData().toInt(), index);
  EXPECT_EQ(box.currentText(), "  Dashed");
  // Entry 2 is the solid line measured against. The dashed one must stay under two thirds of it:
  // were solid 90, dashed would have to be below 60.
  const int solid = inked(box, 2);
  EXPECT_GT(solid, 70);
  EXPECT_LT(inked(box, box.currentIndex()), solid * 2 / 3);

  // Deselected so that the second model holds the region alone and opens on its hatch rows.
  CQvxCurve::SelectEntity(line, false, 0);
  CQvxCurve outline(-1);
  outline.MakeRectangle(CPoint2D(0, 0), 10, 10, 0, 0);
  CQvxCurve& r = *C().GetAt(C().AddNew());
  ASSERT_TRUE(r.MakeRegion(outline, true, false, 0));
  r.SetRegionHatchStyle(static_cast<int16_t>(style));
  CQvxCurve::SelectEntity(r, true, 0);
  auto regionModel = Model();
  CDialObjectProperties regionDialog(*regionModel);
  auto* hatch = dynamic_cast<PropertyComboItem*>(regionDialog.Tree()->FindItem(kPropHatchStyle));
  ASSERT_NE(hatch, nullptr);
  EXPECT_EQ(hatch->Combo()->currentData().toInt(), style);
  EXPECT_TRUE(hatch->Combo()->itemIcon(0).isNull());
  EXPECT_FALSE(hatch->Combo()->itemIcon(hatch->Combo()->currentIndex()).isNull());
}

TEST_F(PropertiesTest, PointRotationBelowZeroIsAppliedAsZero) {
  CQvxCurve& p = *C().GetAt(C().AddNew());
  ASSERT_TRUE(p.MakePoint(CPoint2D(3, 4), 0, 0, 2.0, "", 0.5));
  CQvxCurve::SelectEntity(p, true, 0);
  auto m = Model();
  EXPECT_EQ(m->FindRow(kPropPointRotation)->caption, "Rotation angle (\u00b0)");
  m->FindRow(kPropPointRotation)->text = "-30";
  // The negative angle is not refused: the apply returns true and stores 0 in its place.
  ASSERT_TRUE(m->OnApply());
  EXPECT_EQ(p.GetPointData()->further, 0.0);
}

// Adds a selected text entity that takes over its payload. Texts made with the same height share
// their style and differ in the text alone.
CQvxCurve& AddText(CQvxCurves& c, const std::string& text, float height) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.SetKind(drawing::kKindText);
  auto d = std::make_unique<CTextData>();
  d->text = text;
  d->style.name = "Notes";
  d->style.height = height;
  e.SetPayload(std::move(d));
  CQvxCurve::SelectEntity(e, true, 0);
  return e;
}

TEST_F(PropertiesTest, TextsThatDifferKeepTheirTextsAndOneTextTakesTheEditedStyle) {
  CQvxCurve& a = AddText(C(), "first", 5.0f);
  CQvxCurve& b = AddText(C(), "second", 5.0f);
  {
    auto m = Model();
    EXPECT_EQ(m->FindRow(kPropText)->text, "** VARIES **");
    EXPECT_EQ(m->FindRow(kPropColor)->category, "General");
    EXPECT_EQ(m->FindRow(kPropLinetype), nullptr);  // texts have no linetype row
    // Neither the varies marker nor an emptied field counts as a new text, so two different texts
    // cannot be overwritten by accident.
    EXPECT_FALSE(m->OnRowChanged(kPropText));
    m->FindRow(kPropText)->text = "";  // an empty text is no change either
    EXPECT_FALSE(m->CollectChanges(false));
  }
  CQvxCurve::SelectEntity(b, false, 0);
  auto m = Model();
  ASSERT_NE(m->FindRow(kPropTextStyleRecord), nullptr);
  int edits = 0;
  // Takes the place of the style editor. Returning true accepts the edited style, which the model
  // holds as a pending change until OnApply writes it.
  m->editTextStyle = [&](TextStyle& style) {
    ++edits;
    style.height = 9.0f;
    return true;
  };
  m->OnButton(kCommandModifyTextStyle);
  EXPECT_EQ(edits, 1);
  EXPECT_TRUE(m->ApplyEnabled());
  ASSERT_TRUE(m->OnApply());
  EXPECT_EQ(a.GetTextData()->style.height, 9.0f);
  EXPECT_EQ(a.GetTextData()->text, "first");
  // The second text was deselected before the model was built, so it keeps height 5.
  EXPECT_EQ(b.GetTextData()->style.height, 5.0f);
}

TEST_F(PropertiesTest, RichTextMarginOutsideZeroToHundredIsNotApplied) {
  CQvxCurve& e = *C().GetAt(C().AddNew());
  CRichTextData values;
  values.width = values.height = 20.0;
  values.margin = 5.0;
  const std::vector<uint8_t> rtf{'{', '\\', 'r', 't', 'f', '1', '}'};
  e.MakeRichText(rtf, values);
  e.SetKind(drawing::kKindRichText);
  CQvxCurve::SelectEntity(e, true, 0);
  auto m = Model();
  EXPECT_EQ(m->ComboItems()[0].text, "Text RTF (1)");
  EXPECT_EQ(m->FindRow(kPropColor), nullptr);
  m->FindRow(kPropRtfMargin)->text = "150";
  // A margin of 150 makes the apply return false, while 40 goes through and leaves the RTF bytes
  // and the selection as they were.
  EXPECT_FALSE(m->OnApply());
  m->FindRow(kPropRtfMargin)->text = "40";
  ASSERT_TRUE(m->OnApply());
  ASSERT_NE(e.GetRichText(), nullptr);
  EXPECT_EQ(e.GetRichText()->margin, 40.0);
  EXPECT_EQ(e.GetRichText()->rtf, rtf);
  EXPECT_TRUE(e.IsSelected());
}

TEST_F(PropertiesTest, DimensionTakesForcedTextAndTheChosenStyle) {
  drawing::CDimensionStyle big;
  big.name = "Big";
  C().GetDimStyles()->AddCopy(big);
  // Fetched after Big is added, so the table does not grow while this reference is held.
  const drawing::CDimensionStyle& standard = *C().GetDimStyles()->FindByName("Standard");
  CQvxCurve& e = *C().GetAt(C().AddNew());
  dimensions::MakeLinearDimension(e, {{0, 0}, {100, 0}, {50, 20}, 0.0, 1}, standard);
  CQvxCurve::SelectEntity(e, true, 0);
  auto m = Model();
  EXPECT_EQ(m->ComboItems()[0].text, "Dimension (1)");
  EXPECT_EQ(m->FindRow(kPropMeasurement)->text, "100.0000");
  EXPECT_EQ(m->FindRow(kPropDimStyle)->SelectedText(), "Standard");
  EXPECT_NE(m->FindRow(kPropDimStyleRecord), nullptr);
  m->FindRow(kPropForcedText)->text = "span";
  // The row's values are indexes into the style table, while the entity is checked by style name
  // below.
  ASSERT_TRUE(m->FindRow(kPropDimStyle)->SelectValue(C().GetDimStyles()->IndexByName("Big")));
  ASSERT_TRUE(m->OnApply());
  EXPECT_EQ(dimensions::GetDimensionTextOverride(e), "span");
  EXPECT_EQ(dimensions::GetDimensionStyleName(e), "Big");
}

TEST_F(PropertiesTest, CancelAndGroupSwitchInTheDialogAskBeforeDroppingChanges) {
  Line(1);
  Circle(5);
  // Handed over without groups or rows, unlike the models from Model(). The dialog is shown rather
  // than run modally, so the test can click and check in turn.
  ObjectPropertiesModel model(C(), d_.palette, d_.lineweights);
  CDialObjectProperties dialog(model);
  dialog.show();
  auto* colour = dynamic_cast<PropertyComboItem*>(dialog.Tree()->FindItem(kPropColor));
  ASSERT_NE(colour, nullptr);
  colour->Combo()->setCurrentIndex(colour->Combo()->findData(2));
  auto* combo = dialog.findChild<QComboBox*>("id2080");
  ui_.answers = {platform::Answer::No};
  combo->setCurrentIndex(2);
  // After a No the combo is put back to the total entry, so it never names a group other than the
  // one shown.
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(colour->Combo()->currentData().toInt(), 2);  // what the user chose stays
  ui_.answers = {platform::Answer::No};
  dialog.findChild<QPushButton*>("id2")->click();
  EXPECT_TRUE(dialog.isVisible());
  ui_.answers = {platform::Answer::Yes};
  dialog.findChild<QPushButton*>("id2")->click();
  EXPECT_FALSE(dialog.isVisible());
  // Cancelling with Yes closes the dialog without writing: the model reports no change and the
  // line is still colour 1.
  EXPECT_FALSE(model.Changed());
  EXPECT_EQ(C().GetAt(0)->GetColor(), 1);
}

}  // namespace
}  // namespace drawing_window
