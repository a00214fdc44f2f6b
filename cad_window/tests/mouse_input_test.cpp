// The CAD view's mouse driving the command side, without a window: clicks,
// windows and polygons, the cursor's snapping and the text beside it, the
// feedback of the editing commands and the right-button menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <cmath>
#include <memory>

#include "cad_window/cad_edit_commands.h"
#include "drawing_view/ui/context_menu.h"
#include "drawing_view/core_commands.h"
#include "cad_window/cad_document.h"
#include "cad_window/cad_pane.h"
#include "drawing_view/mouse_feedback.h"
#include "drawing_view/object_snap_search.h"
#include "cad_window/tests/cad_test_support.h"
#include "drawing_view/view_command_host.h"
#include "display/qt/qt_painter.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "imaging/image.h"

namespace cad_window {
using namespace drawing_window;
using namespace drawing_view;
namespace {

using testing::AddLine;
using testing::CountSelected;

// Synthetic mouse events, timer ticks and typed command lines go into a view joined to a document
// and a command set, and the tests read back the running code and step, the selection, the pane
// text and the entities. The fixture owns that wiring, while the host takes the window's place: it
// records menus, status text and pointer placements, and answers a menu with a preset choice. Time
// is a host field that tests advance by hand, so click intervals and hold times need no waiting.
// Where a test picks or snaps to entities, it adds them, paints once, and only then sends the
// mouse. A few plain tests call the snap, tip and mouse decision functions directly, with no view
// at all.
class MenuHost : public testing::FakeHost {
 public:
  // Answers at once in place of a user. The shown items are copied first, so a test can inspect
  // the menu after the mouse event that raised it has returned.
  int TrackMenu(const std::vector<MenuItemSpec>& shown, int, int) override {
    items = shown;
    ++menus;
    return choice;
  }
  void ShowStatusText(const std::string& text) override { status = text; }
  void SetPointerPosition(int x, int y) override { pointerMoves.push_back({x, y}); }
  // Where the view asked for the pointer to be put, in client pixels and in call order; tests
  // clear it before the move they judge.
  std::vector<std::pair<int, int>> pointerMoves;
  std::vector<MenuItemSpec> items;
  // The choice has to be set before the right button goes up, because the menu is answered inside
  // that event.
  int menus = 0, choice = 0;
  std::string status;
};

struct MouseSession : ::testing::Test {
  testing::ScopedProgramIni ini;
  // A copy of the program-wide settings, taken when the fixture is built and written back in
  // TearDown, so a test may change grid, menu or blink settings without affecting the next one.
  CadCamSettings savedSettings = TheCadCamSettings();
  MenuHost host;
  CDocCad doc;
  std::unique_ptr<CViewCad> view;
  std::unique_ptr<ViewCommandHost> commandHost;
  std::unique_ptr<CViewCadCommands> commands;
  // Borrowed from the drawing inside doc; the fixture does not own it.
  CQvxCurves* c = nullptr;

  void SetUp() override {
    view = testing::MakeTestView(doc, host);
    c = doc.Drawing().GetCollection();
    commandHost = std::make_unique<ViewCommandHost>(*view);
    commands = std::make_unique<CViewCadCommands>(*commandHost, TheCadCamSettings());
    // The common starting state: smart polar on, ortho, polar, grid and distance snap off. Object
    // snap is switched on but has no modes, so it finds nothing until a test sets a mode bit.
    view->Snap().smartPolarOn = 1;
    view->Snap().orthoOn = view->Snap().polarOn = view->Snap().gridSnapOn = view->Snap().distanceSnapOn = 0;
    view->Snap().objectSnapOn = 1;
    view->Snap().objectSnapModes = 0;
    view->AttachCommands(commands.get());
    ShowSquare();
  }
  void TearDown() override {
    // The view lets go of the commands before they are destroyed, so it holds no pointer to a dead
    // object, and the commands go before the view they work on.
    view->AttachCommands(nullptr);
    commands.reset();
    view.reset();
    TheCadCamSettings() = savedSettings;
  }
  void ShowSquare() { testing::ShowSquare(*view); }
  // One screen paint: what is drawn becomes what the snaps and picks see.
  void Paint() { testing::PaintOnce(*view, true); }
  void Pixel(double x, double y, int& px, int& py) const { view->WorldToClient(x, y, px, py); }
  // The world point is turned into whole pixels first, so the view sees a position up to a
  // fraction of a unit away from (x, y). Tests therefore compare with a pixel tolerance, with a
  // snapped point, or with the view's own idea of the cursor.
  void MoveTo(double x, double y, int flags = 0) {
    int px, py;
    Pixel(x, y, px, py);
    view->OnMouse(MouseEvent::Move(flags, px, py));
  }
  // A press and release at the same place.
  void ClickAt(double x, double y, int flags = 0) {
    int px, py;
    Pixel(x, y, px, py);
    view->OnMouse(MouseEvent::Move(flags, px, py));
    host.now += 1.0;  // never a double click
    // The left button's own flag is set while it goes down and is gone again at the release,
    // matching the state of the button at each moment.
    view->OnMouse(MouseEvent::Press(MouseButton::Left, flags | kKeyLeftButton, px, py));
    view->OnMouse(MouseEvent::Release(MouseButton::Left, flags, px, py));
  }
  void Type(const char* line) { commands->RunCommandText(line); }
  // The line (10,10)-(50,30) showing its grips, with the view's clicks armed.
  int32_t GrippedLine() {
    // The creation is committed as an edit of its own, so a test that counts undo steps afterwards
    // sees only what the mouse did. The click on empty space starts a selection window, which the
    // cancel ends again before the line is selected.
    CQvxCurve& line = AddLine(*c, 10, 10, 50, 30);
    doc.Drawing().CommitEdit();
    Paint();
    ClickAt(90, 90);  // a first pick arms the view's clicks
    commands->CancelCommand(false);
    // Only the grips of a selected entity are shown and can be taken.
    CQvxCurve::SelectEntity(line, true, 1);
    // The id is returned rather than a reference: callers look the line up again after an edit or
    // an undo.
    return line.GetId();
  }
  CQvxCurve& Square(double x, double y, double side) {
    CQvxCurve& e = *c->GetAt(c->AddNew());
    // (x, y) is a corner and not the centre: Square(60, 60, 20) has a corner at (60, 60) and
    // reaches to (80, 80).
    e.MakeRectangle(CPoint2D(x, y), side, side, 0, 0);
    return e;
  }
};

// ---------------------------------------------------------------- object snap and the tip

TEST(TrackingSnap, TwoGuidesHitTogetherSnapToTheirCrossingAndNameBoth) {
  // One horizontal guide through (0, 0) and one vertical through (30, 20), with a reach of 0.5.
  // The cursor (30.3, 0.2) is 0.3 from the vertical and 0.2 from the horizontal, so both are hit
  // and it lands on their crossing (30, 0). At (15, 0.4) only the horizontal is in reach, so only
  // y changes. (15, 8) is out of reach of both and must come back unmoved with no label.
  display::SmartTrackList list;
  AddOrthoTracking(list, CPoint2D(0, 0), true);
  AddOrthoTracking(list, CPoint2D(30, 20), false);
  struct Case {
    CPoint2D cursor;
    bool moves;
    CPoint2D expected;
    std::string label;
  } cases[] = {
      {{30.3, 0.2}, true, {30, 0}, "Inters: Ortho/Ortho"},
      {{15, 0.4}, true, {15, 0}, "Ortho"},
      {{15, 8}, false, {15, 8}, ""},
  };
  for (const Case& k : cases) {
    CPoint2D p = k.cursor;
    std::string label;
    EXPECT_EQ(SnapToTracking(list, p, 0.5, label), k.moves) << k.cursor.x;
    EXPECT_NEAR(p.x, k.expected.x, 1e-9);
    EXPECT_NEAR(p.y, k.expected.y, 1e-9);
    EXPECT_EQ(label, k.label);
  }
}

// The tip is built from parts: radial and deferred names joined by a slash, a dash before the
// object snap's name, then a colon before distance and angle. With no snap at all the names and
// the colon both drop out. The angle runs counter-clockwise from the x axis, so (0, 10) reads 90
// and (-10, 0) reads 180. The two bytes at the end are the UTF-8 degree sign.
TEST(SnapTip, NamesTheSnapThenDistanceAndAngleFromTheLastPoint) {
  SnapTipState s;
  s.lastPoint = CPoint2D(0, 0);
  s.cursor = CPoint2D(0, 10);
  EXPECT_EQ(SnapTipText(s), "10.0000 < 90.00\xC2\xB0");
  s.snapType = 0x1;
  s.deferredTangent = true;
  s.radial = true;
  EXPECT_EQ(SnapTipText(s), "Radial Snap / Deferred Tangent Snap - End point Snap : 10.0000 < 90.00\xC2\xB0");
  SnapTipState t;
  t.cursor = CPoint2D(-10, 0);
  t.smartPolar = true;
  t.trackingLabel = "Inters: Ortho/Ortho";
  EXPECT_EQ(SnapTipText(t), "Smart Polar Snap (Inters: Ortho/Ortho) : 10.0000 < 180.00\xC2\xB0");
}

// With a size of 100 the limit is 100 * 0.05 * 0.1 = 0.5, so a distance of 0.4 shows nothing. At
// 90 degrees the label sits on the arc at half the angle, x = 10 * cos(45) = 7.07. For (10, 1) the
// angle is under 6 degrees, too narrow to hold the label, which goes below the zero point instead.
TEST(ReferenceLinesTest, ShownBeyondATenthOfFivePercentAndTheSmallAngleLabelSitsBeside) {
  EXPECT_FALSE(BuildReferenceLines(CPoint2D(0, 0), CPoint2D(0.4, 0), 100).shown);
  const ReferenceLines wide = BuildReferenceLines(CPoint2D(0, 0), CPoint2D(0, 10), 100);
  ASSERT_TRUE(wide.shown);
  EXPECT_NEAR(wide.angleAnchor.x, 10 * std::cos(3.14159265358979323846 / 4), 1e-9);
  const ReferenceLines flat = BuildReferenceLines(CPoint2D(0, 0), CPoint2D(10, 1), 100);
  ASSERT_TRUE(flat.shown);
  EXPECT_NEAR(flat.angleAnchor.x, flat.zeroPoint.x, 1e-9);
  EXPECT_LT(flat.angleAnchor.y, 0.0);
}

TEST_F(MouseSession, EndpointMarkersAndTheIntersectionTipFollowAScriptedCursorPath) {
  AddLine(*c, 10, 10, 50, 50);
  // The fixture starts with no object snap modes; bit 0x1 is the end point snap, the only one
  // wanted here.
  commands->switches.objectSnapModes = 0x1;
  Paint();
  Type("DIST");
  ASSERT_TRUE(commands->pointPrompt);
  // Resting near the end: the timer's search leaves a marker there and the
  // next move snaps onto it.
  MoveTo(49.4, 49.6);
  for (int tick = 0; tick < 3; ++tick) view->OnTimer(CViewCad::kTimerFast);
  ASSERT_GT(view->SnapMarkers().GetCount(), 0);
  MoveTo(49.4, 49.6);
  EXPECT_NEAR(view->cursorPoint.x, 50, 1e-9);
  EXPECT_NEAR(view->cursorPoint.y, 50, 1e-9);
  ASSERT_FALSE(view->CursorTips().empty());
  EXPECT_NE(view->CursorTips().front().text.find("End point Snap"), std::string::npos);
  // The first point, then a guide through another acquired point: near
  // their crossing the cursor snaps onto it and the tip says so.
  ClickAt(0, 0);
  // DIST has taken its first point and now waits for the second.
  EXPECT_EQ(commands->RunningStepNumber(), 320);
  // Only the vertical guide is added by hand. The horizontal one that makes the crossing at (30,
  // 0) comes from the point just clicked at (0, 0).
  AddOrthoTracking(view->Tracking(), CPoint2D(30, 20), false);
  // The end point marker left from the first half is removed so that the guides alone decide where
  // the cursor lands.
  view->SnapMarkers().DeleteAll();
  MoveTo(30.3, 0.2);
  EXPECT_NEAR(view->cursorPoint.x, 30, 1e-9);
  EXPECT_NEAR(view->cursorPoint.y, 0, 1e-9);
  ASSERT_FALSE(view->CursorTips().empty());
  EXPECT_NE(view->CursorTips().front().text.find("Inters: Ortho/Ortho"), std::string::npos);
  EXPECT_TRUE(view->RubberLine().GetCurve() != nullptr);
}

TEST_F(MouseSession, WithoutModesNoMarkerSurvivesATick) {
  AddLine(*c, 10, 10, 50, 50);
  commands->switches.objectSnapModes = 0x1;
  Paint();
  Type("DIST");
  MoveTo(49.5, 49.4);
  view->OnTimer(CViewCad::kTimerFast);
  ASSERT_GT(view->SnapMarkers().GetCount(), 0);
  // Clearing the modes has to take effect on the next tick by itself, with no mouse move between,
  // or a stale marker would go on attracting the cursor.
  commands->switches.objectSnapModes = 0;
  view->OnTimer(CViewCad::kTimerFast);
  EXPECT_EQ(view->SnapMarkers().GetCount(), 0);
}

// ---------------------------------------------------------------- clicks drive the commands

TEST_F(MouseSession, AClickOnEmptySpaceStartsAWindowAndTheNextClickSelects) {
  // The first line lies wholly inside the window between (5, 30) and (30, 5); the second runs on
  // to x = 40 and only crosses its right edge. Dragging to the right therefore selects one line,
  // and dragging to the left selects both.
  AddLine(*c, 10, 10, 20, 20);
  AddLine(*c, 15, 15, 40, 15);
  Paint();
  ClickAt(5, 30);
  EXPECT_EQ(commands->RunningCode(), kCodeSelectionWindow);
  EXPECT_EQ(commands->RunningStepNumber(), 2);
  // Dragged to the right: a plain region in fill colour 5.
  MoveTo(30, 5);
  ASSERT_TRUE(view->WindowRectangle().GetCurve() != nullptr);
  EXPECT_EQ(view->WindowRectangle().GetRegionFillColor(), 5);
  ClickAt(30, 5);
  EXPECT_EQ(CountSelected(*c), 1);
  EXPECT_EQ(commands->RunningCode(), kCodeNone);
  EXPECT_EQ(commands->RunningStepNumber(), 0);
  EXPECT_NE(commands->Pane().GetText().find("Selected 1 objects"), std::string::npos);
  // Right to left: crossing, drawn in the selected look.
  c->SelectAll(false, 0);
  // The same two corners in reverse order: now the cursor ends left of the starting corner, which
  // turns the window into a crossing one.
  ClickAt(30, 5);
  MoveTo(5, 30);
  EXPECT_EQ(view->WindowRectangle().GetRegionFillColor(), 1);
  ClickAt(5, 30);
  EXPECT_EQ(CountSelected(*c), 2);
}

TEST_F(MouseSession, APickSelectsAndOnlyTheReadoutOfAPickedPointShowsOffsets) {
  AddLine(*c, 10, 50, 90, 50);
  Paint();
  // Set by hand, since no real window is there to be activated.
  view->active = true;
  MoveTo(20, 20);
  EXPECT_EQ(host.status.find("dx"), std::string::npos);
  EXPECT_NE(host.status.find("x = 20."), std::string::npos);
  // The pick leaves a reference point at (30, 50). Only from then on does the readout carry
  // offsets, so the move to x = 40 shows dx = 10.
  ClickAt(30, 50);
  EXPECT_EQ(CountSelected(*c), 1);
  MoveTo(40, 50);
  EXPECT_NE(host.status.find("dx = 10.0000"), std::string::npos);
}

TEST_F(MouseSession, PolygonSelectionsByClicksAndEnter) {
  // Within the triangle (0, 0), (10, 0), (5, 8) the first line is fully enclosed, while the second
  // leaves through the top vertex up to y = 20. The window polygon therefore takes one line and
  // the crossing polygon takes both.
  AddLine(*c, 4, 2, 6, 3);
  AddLine(*c, 5, 1, 5, 20);
  Paint();
  Type("WPOLYGON");
  EXPECT_EQ(commands->RunningStepNumber(), 194);
  ClickAt(0, 0);
  // "U" at the first vertex keeps it.
  Type("U");
  EXPECT_EQ(dynamic_cast<SelectionPolygonCommand&>(*commands->FindRegistered("WPOLYGON")).Vertices().size(), 1u);
  ClickAt(10, 0);
  ClickAt(5, 8);
  MoveTo(2, 6);
  EXPECT_TRUE(view->PolygonFill().GetCurve() != nullptr);
  EXPECT_EQ(view->PolygonFill().GetRegionFillColor(), 5);
  Type("");
  EXPECT_EQ(CountSelected(*c), 1);
  EXPECT_EQ(commands->RunningStepNumber(), 0);
  c->SelectAll(false, 0);
  Type("CPOLYGON");
  ClickAt(0, 0);
  ClickAt(10, 0);
  ClickAt(5, 8);
  Type("");
  EXPECT_EQ(CountSelected(*c), 2);
  // Two vertices select nothing and end.
  c->SelectAll(false, 0);
  Type("WPOLYGON");
  ClickAt(0, 0);
  ClickAt(10, 0);
  Type("");
  EXPECT_EQ(CountSelected(*c), 0);
  EXPECT_EQ(commands->RunningStepNumber(), 0);
}

TEST_F(MouseSession, AreaOfAnObjectSubtractsItFromTheTotal) {
  CQvxCurve& circle = *c->GetAt(c->AddNew());
  circle.MakeCircle(CPoint2D(50, 50), 10);
  Paint();
  Type("AREA");
  Type("S");
  Type("O");
  EXPECT_EQ(commands->RunningStepNumber(), 322);
  // (60, 50) is on the outline of the circle, where a pick can find it; the centre would hit
  // nothing. Subtracting pi * 10 * 10 from a total of zero gives -314.159. The step stays at 322
  // so that further objects can follow, and the pick must not leave the circle selected.
  ClickAt(60, 50);
  EXPECT_NEAR(dynamic_cast<AreaCommand&>(*commands->FindRegistered("AREA")).Total(), -314.159, 1e-3);
  EXPECT_EQ(commands->RunningStepNumber(), 322);
  EXPECT_EQ(CountSelected(*c), 0);
  Type("");
  EXPECT_EQ(commands->RunningStepNumber(), 321);
  EXPECT_EQ(dynamic_cast<AreaCommand&>(*commands->FindRegistered("AREA")).Mode(), 0);
}

TEST_F(MouseSession, TypedSwitchesAndTheDraftingBarShareOneSetting) {
  Type("ORTHO");
  Type("ON");
  EXPECT_TRUE(view->IsModeOn(DraftingMode::Ortho));
  // The opposite direction of the same link: the mode is toggled through the view and the change
  // is read in the commands' switches.
  view->ToggleMode(DraftingMode::Ortho);
  EXPECT_EQ(commands->switches.orthoOn, 0);
  // The snap pipeline follows what was typed.
  Type("ORTHO");
  Type("ON");
  ClickAt(0, 0);
  Type("DIST");
  ClickAt(0, 0);
  view->MouseMove(0, 0, -1, -1, 0, false);
  CPoint2D p;
  int px, py;
  Pixel(40, 12, px, py);
  // From the base point (0, 0) the cursor at (40, 12) is farther off in x than in y, so ortho
  // holds it to the horizontal and y becomes 0.
  view->ComputeCursorPoint(px, py, p, false);
  EXPECT_NEAR(p.y, 0, 1e-9);
}

// The snaps that take the point somewhere put the pointer there too; the
// snaps relative to the base point move the point but leave the pointer.
TEST_F(MouseSession, ThePointerFollowsGridNearestAndGripSnapsButNotOrtho) {
  const int32_t line = AddLine(*c, 10, 60, 90, 60).GetId();
  Paint();
  // With smart polar and object snap off, only the snap named in each case, or the snap to the
  // nearest entity, is left to act.
  view->Snap().smartPolarOn = view->Snap().objectSnapOn = 0;
  TheCadCamSettings().gridSizeX = TheCadCamSettings().gridSizeY = 10;
  TheCadCamSettings().gridOffsetX = TheCadCamSettings().gridOffsetY = 0;
  TheCadCamSettings().gridAngle = 0;
  struct Case {
    const char* what;
    bool grid, ortho, grip;
    CPoint2D at;
    // Whether the pointer itself is put somewhere, not whether the point snaps: the ortho case
    // changes the point and still expects false.
    bool moves;
    CPoint2D pointer;
  } cases[] = {
      {"grid node", true, false, false, {20.6, 19.5}, true, {20, 20}},
      {"nothing near", false, false, false, {33.3, 27.7}, false, {}},
      {"onto the line", false, false, false, {40, 60.3}, true, {40, 60}},
      {"onto a held grip", false, false, true, {89.4, 60.4}, true, {90, 60}},
      {"ortho from the first point", false, true, false, {31, 18}, false, {}},
  };
  for (const Case& k : cases) {
    // Ends the DIST of the case before, so each case begins at the first point prompt.
    commands->CancelCommand(false);
    view->Snap().gridSnapOn = k.grid;
    view->Snap().orthoOn = k.ortho;
    view->selection.selectedVertices.RemoveAll();
    // Vertex 1 is the line's end at (90, 60). With the cursor at (89.4, 60.4) the foot on the line
    // is also in reach, so the case shows that the held grip wins.
    if (k.grip) view->selection.selectedVertices.Add(line, 1, CPoint2D(90, 60));
    Type("DIST");
    if (k.ortho) ClickAt(10, 10);
    // The ortho case has just clicked its first point, which may have placed the pointer too; only
    // the move below is to be judged.
    host.pointerMoves.clear();
    int px, py;
    Pixel(k.at.x, k.at.y, px, py);
    view->OnMouse(MouseEvent::Move(0, px, py));
    if (!k.moves) {
      EXPECT_TRUE(host.pointerMoves.empty()) << k.what;
      continue;
    }
    ASSERT_EQ(host.pointerMoves.size(), 1u) << k.what;
    int ex, ey;
    Pixel(k.pointer.x, k.pointer.y, ex, ey);
    EXPECT_EQ(host.pointerMoves[0], std::make_pair(ex, ey)) << k.what;
  }
}

// Typed words and points drive the stretch as clicks do: "B" and a typed
// base, then a typed final point, move the set by their difference.
TEST_F(MouseSession, AStretchTakesATypedBasePointAndATypedFinalPoint) {
  const int32_t id = GrippedLine();
  host.shift = true;
  // With Shift the grip joins the stretch set and nothing starts. The second click on the same
  // grip, without Shift, starts the stretch.
  ClickAt(50, 30);
  host.shift = false;
  ClickAt(50, 30);
  ASSERT_EQ(commands->RunningStepNumber(), CViewCadCommands::kStretchFinalPoint);
  Type("B");
  ASSERT_EQ(commands->RunningStepNumber(), CViewCadCommands::kStretchBasePoint);
  // The offset is final minus base, (5, -4) - (0, 0), so the end goes from (50, 30) to (55, 26).
  // If the typed base were ignored and the grip kept as base, the end would land on (5, -4). Typed
  // points pass through no pixels, hence the tight tolerance.
  Type("0,0");
  EXPECT_EQ(commands->RunningStepNumber(), CViewCadCommands::kStretchFinalPoint);
  Type("5,-4");
  EXPECT_EQ(commands->RunningCode(), kCodeNone);
  CPoint2D end;
  ASSERT_TRUE(c->FindById(id)->GetEndPoint(1, end));
  EXPECT_NEAR(end.x, 55, 1e-9);
  EXPECT_NEAR(end.y, 26, 1e-9);
}

TEST_F(MouseSession, SelModeSwitchesTheLookOfTheSelection) {
  CQvxCurve& e = AddLine(*c, 0, 0, 10, 10);
  // Selected in the plain look first. SELMODE must restyle an entity that is already selected, and
  // going back must keep it selected.
  CQvxCurve::SelectEntity(e, true, 0);
  Type("SELMODE1");
  EXPECT_TRUE(e.IsGripSelected());
  Type("SELMODE0");
  EXPECT_TRUE(e.IsSelected());
  EXPECT_FALSE(e.IsGripSelected());
}

TEST_F(MouseSession, ALeftDragOnEmptySpacePansAndTheReleaseGivesTheCommandBack) {
  AddLine(*c, 10, 10, 20, 20);
  Paint();
  view->SetScrollSizesFromFrame(2000, 2000, 800, 600);
  // A position in the middle of the range, so the drag has room to scroll and is not stopped at an
  // end.
  view->SetScrollPositions(500, 500, true);
  ClickAt(90, 90);  // a first pick arms drags for the view's life
  commands->CancelCommand(false);
  int px, py;
  Pixel(50, 50, px, py);
  view->OnMouse(MouseEvent::Move(0, px, py));
  // No time is added before this press, but it is far from the click at (90, 90), so it cannot
  // count as the second half of a double click.
  view->OnMouse(MouseEvent::Press(MouseButton::Left, kKeyLeftButton, px, py));
  const int before = view->ScrollX();
  // Dragging to the left pulls the picture along with the pointer, so the scroll position has to
  // grow.
  view->OnMouse(MouseEvent::Move(kKeyLeftButton, px - 40, py));
  view->OnMouse(MouseEvent::Move(kKeyLeftButton, px - 80, py));
  EXPECT_EQ(commands->RunningCode(), CViewCadCommands::kCodePan);
  EXPECT_GT(view->ScrollX(), before);
  view->OnMouse(MouseEvent::Release(MouseButton::Left, 0, px - 80, py));
  EXPECT_EQ(commands->RunningCode(), kCodeNone);
}

TEST_F(MouseSession, VertexSelectionTakesTheGripsInsideAWindowAndAPolygon) {
  AddLine(*c, 10, 10, 50, 50);
  Paint();
  // In this mode a window gathers the grips inside it and leaves a partly enclosed entity
  // unselected. The first window holds only the start point (10, 10), which is vertex 0.
  view->selection.vertexSelectionMode = true;
  view->Seleziona(CPoint2D(5, 5), CPoint2D(15, 15), false, 1);
  EXPECT_EQ(CountSelected(*c), 0);
  ASSERT_EQ(view->selection.selectedVertices.GetCount(), 1);
  EXPECT_EQ(view->selection.selectedVertices.GetAt(0).vertexIndex, 0);
  // Emptied so that the count of one further down comes from the polygon alone.
  view->selection.selectedVertices.RemoveAll();
  // The polygon is passed closed, its last point repeating the first. It surrounds the end (50,
  // 50) but not the start (10, 10).
  view->selection.polygonPoints = {CPoint2D(40, 35), CPoint2D(65, 35), CPoint2D(65, 65), CPoint2D(40, 65), CPoint2D(40, 35)};
  view->SelezionaPoligonale();
  EXPECT_EQ(CountSelected(*c), 0);
  EXPECT_EQ(view->selection.selectedVertices.GetCount(), 1);
  // The whole entity inside: selected, its records dropped.
  view->Seleziona(CPoint2D(0, 0), CPoint2D(60, 60), false, 1);
  EXPECT_EQ(CountSelected(*c), 1);
  EXPECT_EQ(view->selection.selectedVertices.GetCount(), 0);
}

// Press on the end grip of a highlighted line, drag, release, then the click
// that drops the grip: the end follows, and one undo step puts it back.
TEST_F(MouseSession, ADraggedEndGripMovesThatEndAndOneUndoPutsItBack) {
  const int32_t id = GrippedLine();
  // Counted after the line's creation has been committed, so the difference at the end is the drag
  // alone.
  const int steps = doc.Drawing().GetUndo().GetUndoCount();
  int px, py, qx, qy;
  Pixel(50, 30, px, py);
  Pixel(63, 47, qx, qy);
  view->OnMouse(MouseEvent::Move(0, px, py));
  host.now += 1.0;
  view->OnMouse(MouseEvent::Press(MouseButton::Left, kKeyLeftButton, px, py));
  // The press only arms the grip. The grip drag code appears with the moves and outlasts the
  // release, which is why a second press is needed to end it.
  EXPECT_EQ(commands->RunningCode(), kCodeGripArmed);
  view->OnMouse(MouseEvent::Move(kKeyLeftButton, (px + qx) / 2, (py + qy) / 2));
  view->OnMouse(MouseEvent::Move(kKeyLeftButton, qx, qy));
  view->OnMouse(MouseEvent::Release(MouseButton::Left, 0, qx, qy));
  EXPECT_EQ(commands->RunningCode(), kCodeGripDrag);
  host.now += 1.0;
  view->OnMouse(MouseEvent::Press(MouseButton::Left, kKeyLeftButton, qx, qy));
  view->OnMouse(MouseEvent::Release(MouseButton::Left, 0, qx, qy));
  EXPECT_EQ(commands->RunningCode(), kCodeNone);

  const CQvxCurve* e = c->FindById(id);
  ASSERT_NE(e, nullptr);
  CPoint2D start, end;
  ASSERT_TRUE(e->GetEndPoint(0, start) && e->GetEndPoint(1, end));
  const double pixel = 0.5;  // the square shown is 100 units over about 400 pixels
  EXPECT_NEAR(end.x, 63, pixel);
  EXPECT_NEAR(end.y, 47, pixel);
  // The dragged end carries the rounding of the mouse to pixels; the other end must not have been
  // touched, so it is held to a far tighter tolerance.
  EXPECT_NEAR(start.x, 10, 1e-12);
  EXPECT_NEAR(start.y, 10, 1e-12);
  EXPECT_NE(commands->Pane().GetText().find("Moved 1 vertices"), std::string::npos);
  EXPECT_EQ(doc.Drawing().GetUndo().GetUndoText(), "Moving 1 vertices");
  EXPECT_EQ(doc.Drawing().GetUndo().GetUndoCount(), steps + 1);

  ASSERT_TRUE(doc.Drawing().Undo());
  // Looked up again by id, because the pointer from before the undo is not relied on.
  e = c->FindById(id);
  ASSERT_TRUE(e && e->GetEndPoint(1, end));
  EXPECT_NEAR(end.x, 50, 1e-12);
  EXPECT_NEAR(end.y, 30, 1e-12);
}

TEST_F(MouseSession, ADraggedSmartShapeCornerMovesOnlyThatCorner) {
  CSmartShapeData shape;
  shape.corners = {CPoint2D(20, 20), CPoint2D(60, 20), CPoint2D(60, 50), CPoint2D(20, 50)};
  CQvxCurve& e = *c->GetAt(c->AddNew());
  ASSERT_TRUE(e.MakeSmartShape(shape));
  const int32_t id = e.GetId();
  doc.Drawing().CommitEdit();
  Paint();
  ClickAt(90, 90);  // a first pick arms the view's clicks
  commands->CancelCommand(false);
  CQvxCurve::SelectEntity(e, true, 1);

  // Press on the corner grip, carry it, and click again to drop it.
  int from[2], to[2];
  Pixel(60, 50, from[0], from[1]);
  Pixel(70, 55, to[0], to[1]);
  // The first pass presses on the corner, drags it to the target and releases there; the second is
  // a plain click at the target that drops it. Both passes release at the target, and only the
  // first moves with the button held.
  for (int step = 0; step < 2; ++step) {
    const int* at = step == 0 ? from : to;
    if (step == 0) view->OnMouse(MouseEvent::Move(0, at[0], at[1]));
    host.now += 1.0;
    view->OnMouse(MouseEvent::Press(MouseButton::Left, kKeyLeftButton, at[0], at[1]));
    if (step == 0) {
      ASSERT_EQ(commands->RunningCode(), kCodeGripArmed);
      view->OnMouse(MouseEvent::Move(kKeyLeftButton, to[0], to[1]));
    }
    view->OnMouse(MouseEvent::Release(MouseButton::Left, 0, to[0], to[1]));
  }

  const CQvxCurve* moved = c->FindById(id);
  ASSERT_TRUE(moved && moved->GetSmartShapeData());
  const auto& corners = moved->GetSmartShapeData()->corners;
  const double pixel = 0.5;
  // Index 2 is the corner that started at (60, 50), following the order in which the corners were
  // given.
  EXPECT_NEAR(corners[2].x, 70, pixel);
  EXPECT_NEAR(corners[2].y, 55, pixel);
  EXPECT_EQ(corners[0].x, 20);
  EXPECT_EQ(corners[1].y, 20);
  // After the edit the shape must still have a curve, not only its changed corner data.
  EXPECT_NE(moved->GetCurve(), nullptr);
}

// A Shift-click on a grip takes it into the stretch set; the next press on a
// grip asks for the final point, and that click moves the set by the offset.
TEST_F(MouseSession, AVertexStretchMovesTheChosenEndByTheOffsetAsOneUndoStep) {
  const int32_t id = GrippedLine();
  const int steps = doc.Drawing().GetUndo().GetUndoCount();
  host.shift = true;
  ClickAt(50, 30);
  host.shift = false;
  ASSERT_EQ(view->selection.selectedVertices.GetCount(), 1);
  int px, py;
  Pixel(50, 30, px, py);
  view->OnMouse(MouseEvent::Move(0, px, py));
  host.now += 1.0;
  view->OnMouse(MouseEvent::Press(MouseButton::Left, kKeyLeftButton, px, py));
  view->OnMouse(MouseEvent::Release(MouseButton::Left, 0, px, py));
  EXPECT_EQ(commands->RunningCode(), kCodeVertexStretch);
  EXPECT_EQ(commands->RunningStepNumber(), CViewCadCommands::kStretchFinalPoint);
  EXPECT_NE(commands->Pane().GetText().find("Specify final point or [Base point]: "), std::string::npos);
  // The offset runs from the pressed grip (50, 30) to (63, 47), that is (13, 17), and is applied
  // only to the end held in the set.
  ClickAt(63, 47);
  EXPECT_EQ(commands->RunningCode(), kCodeNone);

  CPoint2D start, end;
  ASSERT_TRUE(c->FindById(id)->GetEndPoint(0, start) && c->FindById(id)->GetEndPoint(1, end));
  const double pixel = 0.5;
  EXPECT_NEAR(end.x, 63, pixel);
  EXPECT_NEAR(end.y, 47, pixel);
  EXPECT_NEAR(start.x, 10, 1e-12);
  // Gathering the grip and answering the prompt leave nothing on the undo list; only the finished
  // stretch adds a step.
  EXPECT_EQ(doc.Drawing().GetUndo().GetUndoCount(), steps + 1);
  ASSERT_TRUE(doc.Drawing().Undo());
  ASSERT_TRUE(c->FindById(id)->GetEndPoint(1, end));
  EXPECT_NEAR(end.x, 50, 1e-12);
  EXPECT_NEAR(end.y, 30, 1e-12);
}

// ---------------------------------------------------------------- feedback of the editing commands

TEST_F(MouseSession, ScaleAndRotateShowTheirCopiesAtTheCursor) {
  CQvxCurve& square = Square(0, 0, 10);
  CQvxCurve::SelectEntity(square, true, 0);
  Paint();
  Type("SCALE");
  ClickAt(0, 0);
  ASSERT_EQ(commands->RunningStepNumber(), 256);
  // World coordinates are handed over directly, with no trip through pixels. Going from 5 to 10
  // units from the base point doubles the copy, from 10 wide to 20.
  view->MouseMove(5, 0, -1, -1, 0, false);
  ASSERT_EQ(commands->MovingCopies().GetCount(), 1);
  CRectD box = commands->MovingCopies().GetAt(0)->GetExtents();
  EXPECT_NEAR(box.Width(), 10, 1e-6);
  view->MouseMove(10, 0, -1, -1, 0, false);
  box = commands->MovingCopies().GetAt(0)->GetExtents();
  EXPECT_NEAR(box.Width(), 20, 1e-6);
  commands->CancelCommand(false);
  CQvxCurve::SelectEntity(square, true, 0);
  Type("ROTATE");
  ClickAt(0, 0);
  ASSERT_EQ(commands->RunningStepNumber(), 251);
  // With the cursor on the base point there is no turn, so the copies keep their left edge at 0.
  view->MouseMove(0, 0, -1, -1, 0, false);
  for (int i = 0; i < commands->MovingCopies().GetCount(); ++i) {
    box = commands->MovingCopies().GetAt(i)->GetExtents();
    EXPECT_NEAR(std::min(box.left, box.right), 0, 1e-6);
  }
}

// ---------------------------------------------------------------- buttons and the menu

TEST(MouseDecisions, DoubleClicksWindowsAndEdges) {
  // Elapsed and allowed milliseconds come first, then the distance in x and y. A 25 pixel shift is
  // too far, 19 in both directions still counts, and 500 ms is past the limit of 400.
  EXPECT_FALSE(IsDoubleClick(100, 400, 25, 0));
  EXPECT_TRUE(IsDoubleClick(100, 400, 19, 19));
  EXPECT_FALSE(IsDoubleClick(500, 400, 0, 0));
  // The window starts at x = 0. Vertex selection has its own fill whatever the direction;
  // otherwise a cursor right of the start gives fill 5. A cursor exactly at the start already
  // counts as crossing, fill 1 with the selected look. A window that selects nothing gets fill 2.
  struct Look {
    bool vertex, selection;
    double cursorX;
    int fill;
    bool selected;
  } looks[] = {{true, true, 10, 4, false}, {false, true, 10, 5, false}, {false, true, 0, 1, true},
               {false, true, -1, 1, true}, {false, false, 10, 2, false}};
  for (const Look& l : looks) {
    const WindowLook got = WindowRectangleLook(l.vertex, l.selection, l.cursorX, 0);
    EXPECT_EQ(got.fillColour, l.fill) << l.cursorX;
    EXPECT_EQ(got.selectedLook, l.selected) << l.cursorX;
    EXPECT_EQ(got.transparency, 85);
  }
  EdgeScrollInput in{0, 0, 400, 400, 10, 200, 16, 0, 0};
  EdgeScroll s = ChooseEdgeScroll(in);
  EXPECT_FALSE(s.pan);
  EXPECT_EQ(s.scrollCode, 0xFF01);
  EXPECT_EQ(s.pixels, 10);
  in.pointerX = 380;
  s = ChooseEdgeScroll(in);
  EXPECT_EQ(s.scrollCode, 0xFF00);
  // The right edge band begins at 400 - 16 - 20 = 364, so a pointer at 380 is 16 pixels into it
  // and scrolls by that much. A pointer in the middle of the view, at 200, pans instead.
  EXPECT_EQ(s.pixels, 380 - (400 - 16 - 20));
  in.pointerX = 200;
  EXPECT_TRUE(ChooseEdgeScroll(in).pan);
}

TEST(MouseDecisions, PromptOptionsAndTheirLetters) {
  EXPECT_TRUE(ParsePromptOptions("Specify point: ").empty());
  // Only the bracketed part is split, at the slashes, so the default value in angle brackets is
  // not taken for an option. An option's letters are its capitals: A for Aspect, both letters for
  // ON.
  const auto snap = ParsePromptOptions("Specify snap spacing or [ON/OFF/Aspect/Rotate/Origin] <10,10>: ");
  ASSERT_EQ(snap.size(), 5u);
  EXPECT_EQ(snap[2].text, "Aspect");
  EXPECT_EQ(snap[2].letters, "A");
  EXPECT_EQ(snap[0].letters, "ON");
  // Twelve options are offered and ten are kept.
  EXPECT_EQ(ParsePromptOptions("[a/b/c/d/e/f/g/h/i/j/k/l]").size(), 10u);
}

TEST_F(MouseSession, TheMenuAtTheSnapPromptListsItsOptionsAndTypesTheChosenOne) {
  Type("SNAP");
  int px, py;
  Pixel(50, 50, px, py);
  host.choice = kFirstOptionCommand + 3;  // "Rotate"
  view->OnMouse(MouseEvent::Press(MouseButton::Right, 0, px, py));
  view->OnMouse(MouseEvent::Release(MouseButton::Right, 0, px, py));
  ASSERT_GE(host.items.size(), 5u);
  const char* expected[] = {"ON", "OFF", "Aspect", "Rotate", "Origin"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(host.items[i].text, expected[i]);
    EXPECT_EQ(host.items[i].command, kFirstOptionCommand + i);
  }
  EXPECT_EQ(host.items[5].text, "Enter");
  // Choosing Rotate from the menu must have the effect of typing it: the command moves to its
  // rotation step and the pane asks for the angle.
  EXPECT_EQ(commands->RunningStepNumber(), 202);
  EXPECT_NE(commands->Pane().GetLastLine().find("grid rotation"), std::string::npos);
  // The Qt menu: options first, Properties greyed without a selection.
  std::unique_ptr<QMenu> menu(BuildContextMenu(host.items, nullptr));
  const QList<QAction*> actions = menu->actions();
  ASSERT_GE(actions.size(), 5);
  EXPECT_EQ(actions[0]->objectName(), QStringLiteral("id33246"));
  EXPECT_EQ(actions[4]->text(), QStringLiteral("Origin"));
  // Found by object name, so the check does not depend on the action's text or place in the menu.
  QAction* properties = menu->findChild<QAction*>(QStringLiteral("id34071"));
  ASSERT_NE(properties, nullptr);
  EXPECT_FALSE(properties->isEnabled());
}

TEST_F(MouseSession, AShortRightClickActsAsEnterWhenAsked) {
  // A right click released within 200 ms acts as Enter, so 150 ms opens no menu and 300 ms does.
  // Shift at the release brings up the menu even after a short press.
  TheCadCamSettings().rightClickEnter = 1;
  TheCadCamSettings().popupMenuDelayMs = 200;
  struct Case {
    double heldMs;
    int flags;
    bool menu;
  } cases[] = {{150, 0, false}, {300, 0, true}, {150, kKeyShift, true}};
  for (const Case& k : cases) {
    host.menus = 0;
    Type("ZOOM");
    view->OnMouse(MouseEvent::Press(MouseButton::Right, 0, 10, 10));
    // The host's clock runs in seconds while the cases are given in milliseconds.
    host.now += k.heldMs / 1000.0;
    view->OnMouse(MouseEvent::Release(MouseButton::Right, k.flags, 10, 10));
    EXPECT_EQ(host.menus, k.menu ? 1 : 0) << k.heldMs;
    commands->CancelCommand(false);
  }
}

TEST_F(MouseSession, NoCandidateBlinksWhenSwitchedOffAndASelectedObjectNeverDoes) {
  AddLine(*c, 0, 90, 5, 90);  // id 1 never blinks
  CQvxCurve& e = AddLine(*c, 10, 50, 90, 50);
  Paint();
  TheCadCamSettings().blinkUnderSelection = 1;
  MoveTo(30, 50);
  MoveTo(30, 50.1);
  EXPECT_TRUE(view->highlighted != nullptr);
  TheCadCamSettings().blinkUnderSelection = 0;
  // Dropped by hand, so the null after the next move shows that no new candidate was taken up.
  view->highlighted.reset();
  MoveTo(30, 50.2);
  EXPECT_TRUE(view->highlighted == nullptr);
  // Blinking is allowed again, which leaves the selection as the only reason for the line not to
  // become a candidate.
  TheCadCamSettings().blinkUnderSelection = 1;
  CQvxCurve::SelectEntity(e, true, 0);
  MoveTo(30, 50.3);
  EXPECT_TRUE(view->highlighted == nullptr);
}

// ---------------------------------------------------------------- the view's own snaps

TEST_F(MouseSession, TheCursorSnapsToADarkLineOfTheBackgroundPicture) {
  // 30 x 30 pixels over 30 x 30 drawing units, white with a black column 12.
  CBackgroundImage& raster = doc.Drawing().background;
  auto picture = std::make_shared<imaging::Image>(30, 30, 24);
  for (int row = 0; row < 30; ++row)
    for (int column = 0; column < 30; ++column) {
      // 24 bits per pixel are three bytes, so a column starts at three times its index; equal
      // bytes give pure black or white.
      uint8_t* p = picture->Row(row) + 3 * column;
      p[0] = p[1] = p[2] = column == 12 ? 0 : 255;
    }
  raster.placement.Set(0, 0, 30, 30);
  raster.SetPicture(picture);
  const CViewMapping& m = raster.mapping;
  int px, py;
  Pixel(m.ToWorldX(10), m.ToWorldY(15), px, py);
  CPoint2D p;
  view->ComputeCursorPoint(px, py, p, false);
  // The row is remembered as the view computed it, since going through view pixels may shift it.
  // The snap may change the column only.
  const int cursorRow = m.ToDeviceY(p.y);
  EXPECT_EQ(m.ToDeviceX(p.x), 10) << "the switch is off";
  // The cursor is at column 10, two picture pixels from the black column 12, and is pulled across
  // to it. From column 4, eight pixels away, it is not.
  commands->rasterSnap = 1;
  view->ComputeCursorPoint(px, py, p, false);
  EXPECT_EQ(m.ToDeviceX(p.x), 12);
  EXPECT_EQ(m.ToDeviceY(p.y), cursorRow);
  // Out of reach of the line the point stays where the cursor is.
  Pixel(m.ToWorldX(4), m.ToWorldY(15), px, py);
  view->ComputeCursorPoint(px, py, p, false);
  EXPECT_EQ(m.ToDeviceX(p.x), 4);
}

TEST_F(MouseSession, TheCursorSnapsOntoTheNearestEntityAndItsVertices) {
  AddLine(*c, 10, 10, 50, 50);
  Square(60, 60, 20);
  Paint();
  // The line's foot is checked on the line itself; a corner and empty space exactly.
  struct Case {
    double x, y;
    bool onLine, snapped;
    double wantX, wantY;
  } cases[] = {
      {30.5, 29.6, true, true, 0, 0},        // the foot on the line
      {60.4, 59.7, false, true, 60, 60},     // a corner within the grip size
      {90, 5, false, false, -1, -1},         // nothing near: the cursor's own point
  };
  for (const Case& k : cases) {
    int px, py;
    Pixel(k.x, k.y, px, py);
    // The world point of the rounded pixel. Expected values are worked out from this and not from
    // the case's own coordinates, which the view never sees exactly.
    const CPoint2D raw = view->ClientToWorld(px, py);
    CPoint2D p;
    view->ComputeCursorPoint(px, py, p, false);
    EXPECT_EQ(view->snapResult.snappedToPoint, k.snapped) << k.x << "," << k.y;
    if (k.snapped) {
      EXPECT_EQ(view->snapResult.snappedPoint.x, p.x);
      EXPECT_EQ(view->snapResult.snappedPoint.y, p.y);
    }
    if (k.onLine) {
      // On the line y = x the foot of (x, y) has both coordinates equal to (x + y) / 2.
      EXPECT_NEAR(p.x, p.y, 1e-9);
      EXPECT_NEAR(p.x, (raw.x + raw.y) / 2, 1e-9);
    } else {
      EXPECT_NEAR(p.x, k.snapped ? k.wantX : raw.x, 1e-9);
      EXPECT_NEAR(p.y, k.snapped ? k.wantY : raw.y, 1e-9);
    }
  }
}

TEST_F(MouseSession, ADeferredTangentOrPerpendicularStartFollowsTheCursor) {
  CQvxCurve& circle = *c->GetAt(c->AddNew());
  circle.MakeCircle(CPoint2D(50, 50), 10);
  CQvxCurve& line = AddLine(*c, 0, 0, 100, 0);
  Paint();
  InteractiveFeedback() = true;  // program-wide; an earlier drag may have left it off
  Type("DIST");
  ClickAt(50, 60);
  ASSERT_EQ(commands->RunningStepNumber(), 320);
  // As left by a first pick on a deferred marker at the top of the circle.
  view->deferredSnap.deferredTangent = true;
  view->deferredSnap.deferredObjectId = circle.GetId();
  view->deferredSnap.deferredMarkerPoint = CPoint2D(50, 60);
  // A guide through the old start point; once the start slides along the circle it is out of date
  // and has to be gone.
  AddOrthoTracking(view->Tracking(), CPoint2D(50, 60), true);
  MoveTo(70, 50);
  // Seen from (70, 50) the circle is touched 60 degrees either side; the
  // upper touching point is nearer the marker.
  const CPoint2D& cursor = view->cursorPoint;
  // At the touching point the radius is square to the sight line, so the angle between the
  // directions to the cursor and to the touching point has cosine 10 / d. With d = 20 that is 60
  // degrees, which gives about (55, 58.66). The marker at (50, 60) picks this one over its mirror
  // image at (55, 41.34). The view's cursor point is used because the move was rounded to a pixel.
  const double a = std::atan2(cursor.y - 50, cursor.x - 50), d = std::hypot(cursor.x - 50, cursor.y - 50);
  const double touch = a + std::acos(10 / d);
  EXPECT_NEAR(commands->points.previousPoint.x, 50 + 10 * std::cos(touch), 1e-6);
  EXPECT_NEAR(commands->points.previousPoint.y, 50 + 10 * std::sin(touch), 1e-6);
  EXPECT_NEAR(commands->points.lastPoint.x, commands->points.previousPoint.x, 1e-12);
  EXPECT_EQ(view->Tracking().GetCount(), 0);
  CPoint2D from, to;
  // The rubber line has to start from the shifted point as well, or it would show a tangent that
  // does not touch.
  ASSERT_TRUE(view->RubberLine().GetEndPoint(0, from));
  EXPECT_NEAR(from.x, commands->points.previousPoint.x, 1e-6);
  ASSERT_FALSE(view->CursorTips().empty());
  EXPECT_NE(view->CursorTips().front().text.find("Deferred Tangent Snap"), std::string::npos);
  // The perpendicular foot on the line under the cursor.
  view->deferredSnap.deferredTangent = false;
  view->deferredSnap.deferredPerpendicular = true;
  view->deferredSnap.deferredObjectId = line.GetId();
  view->deferredSnap.deferredMarkerPoint = CPoint2D(10, 0);
  MoveTo(30, 20);
  EXPECT_NEAR(commands->points.previousPoint.x, view->cursorPoint.x, 1e-6);
  // The line runs along y = 0, so the foot is straight below the cursor, at its x and at y = 0.
  EXPECT_NEAR(commands->points.previousPoint.y, 0, 1e-9);
}

TEST_F(MouseSession, ALineScrollReplaysTheMoveAtThePointerOnTheNextTick) {
  view->SetScrollSizesFromFrame(2000, 2000, 800, 600);
  view->SetScrollPositions(500, 500, true);
  int px, py;
  Pixel(95, 5, px, py);
  // This move leaves the pointer position that the replay works from after the scroll.
  view->OnMouse(MouseEvent::Move(0, px, py));
  const CPoint2D before = view->cursorPoint;
  view->ScrollLine(0xFF01, 20);
  EXPECT_EQ(view->cursorPoint.x, before.x) << "the point follows only on the tick";
  view->OnTimer(CViewCad::kTimerFast);
  // The tick uses up the request, so one scroll replays the move once. The same pixel now stands
  // for another world point, which is why the cursor point jumps although the mouse has not moved.
  EXPECT_FALSE(view->gesture.pointerReplayPending);
  EXPECT_NEAR(view->cursorPoint.x, view->ClientToWorld(px, py).x, 1e-9);
  EXPECT_GT(std::fabs(view->cursorPoint.x - before.x), 1.0);
  // The mark for a replayed move is lowered again, so the next real move is not mistaken for one.
  EXPECT_FALSE(view->gesture.syntheticMove);
}

}  // namespace
}  // namespace cad_window
