/*
 * Drives the CAD view without a real window: a fake host stands in for the shell and counts
 * repaints, workers and blink colours. The tests put entities straight into the drawing's
 * collection, call the view's selection, paint, timer and mouse entry points, then read the result
 * back from the collection, the view or the host. Picking by point works on what was last painted,
 * so such a test must set the zoom and paint before it picks.
 */
#include "cad_window/cad_pane.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <ctime>

#include "cad_window/cad_document.h"
#include "cad_window/tests/cad_test_support.h"
#include "display/qt/qt_painter.h"
#include "drawing/cad_drawing.h"
#include "drawing_view/tests/view_test_support.h"

using drawing_window::testing::AddLine;
using drawing_window::testing::AddPrintArea;
using drawing_window::testing::CountSelected;
using drawing_window::testing::CountShowingGrips;
using cad_window::testing::FakeHost;

namespace {
using namespace drawing_view;

// Holds the state a test shares with its view. The view is built on doc and host, so both are
// declared before it and outlive it; savedSettings copies the program-wide settings before SetUp
// runs, because tests write to them directly.
struct CadViewFixture : ::testing::Test {
  cad_window::testing::ScopedProgramIni ini;
  CadCamSettings savedSettings = TheCadCamSettings();
  FakeHost host;
  CDocCad doc;
  std::unique_ptr<CViewCad> view;
  CQvxCurves* c = nullptr;

  void SetUp() override {
    view = cad_window::testing::MakeTestView(doc, host);
    // Borrowed from the document, and fetched after MakeTestView because that call starts the new
    // drawing.
    c = doc.Drawing().GetCollection();
  }
  void TearDown() override {
    // The view goes while its document, its host and the settings it ran under are still in place.
    view.reset();
    TheCadCamSettings() = savedSettings;
  }
  // Shows the world square 0..100 in the client.
  void ShowSquare() { cad_window::testing::ShowSquare(*view); }
  // Paints the canvas once, as a screen paint does (entities drawn become pickable).
  QImage Paint() { return cad_window::testing::PaintOnce(*view); }
};

// The order of the two x values picks the mode. From x 5 to 30 the line ending at x 20 is enclosed
// but the one reaching x 40 is not, giving 1; from 30 back to 5 both are touched, giving 2.
TEST_F(CadViewFixture, ARectangleToTheRightTakesWhatItEnclosesToTheLeftWhatItCrosses) {
  AddLine(*c, 10, 10, 20, 20);  // inside
  AddLine(*c, 15, 15, 40, 15);  // crosses the right edge
  AddLine(*c, 50, 50, 60, 60);  // outside
  struct Case {
    CPoint2D first, second;
    int selected;
  };
  const Case cases[] = {
      {CPoint2D(5, 5), CPoint2D(30, 30), 1},
      {CPoint2D(30, 30), CPoint2D(5, 5), 2},
      {CPoint2D(30, 5), CPoint2D(30, 30), 1},  // equal x: crossing (the second line only)
  };
  for (const Case& k : cases) {
    // Drops the previous case's selection so that each count stands by itself.
    c->SelectAll(false, 0);
    view->Seleziona(k.first, k.second, false, 1);
    EXPECT_EQ(CountSelected(*c), k.selected) << k.first.x << " to " << k.second.x;
  }
}

// The limit governs the grips, not the selection: with 11 lines all 11 are selected and none shows
// grips, rather than the first ten. The last line ends at x 10.5, well inside the rectangle.
TEST_F(CadViewFixture, GripsShowOnAtMostTenEntities) {
  for (int n : {10, 11}) {
    c->RemoveAll();
    for (int i = 0; i < n; ++i) AddLine(*c, i, 0, i + 0.5, 1);
    view->Seleziona(CPoint2D(-1, -1), CPoint2D(50, 50), false, 1);
    EXPECT_EQ(CountSelected(*c), n);
    EXPECT_EQ(CountShowingGrips(*c), n <= 10 ? n : 0) << n;
  }
}

TEST_F(CadViewFixture, PrintAreasAndErasedEntitiesAreNeverTakenByARectangle) {
  AddPrintArea(*c, 0, 0, 10);
  CQvxCurve& erased = AddLine(*c, 1, 1, 2, 2);
  std::vector<int32_t> reErased;
  c->EraseAt(c->FindIndexById(erased.GetId()), 1, reErased);
  // Runs both drag directions. The rectangle encloses both entities either way, so a count of 0
  // comes from what they are and not from where they lie.
  for (bool window : {true, false}) {
    view->Seleziona(window ? CPoint2D(-5, -5) : CPoint2D(50, 50), window ? CPoint2D(50, 50) : CPoint2D(-5, -5),
                    false, 1);
    EXPECT_EQ(CountSelected(*c), 0);
  }
}

// Three corners alone select nothing; repeating (0, 0) closes the triangle. At y 3 it spans x
// 1.875 to 8.125, so the line from (4, 2) to (6, 3) lies inside.
TEST_F(CadViewFixture, APolygonSelectionNeedsItsFirstPointRepeated) {
  AddLine(*c, 4, 2, 6, 3);
  view->selection.polygonPoints = {CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(5, 8)};
  view->SelezionaPoligonale();
  EXPECT_EQ(CountSelected(*c), 0);
  view->selection.polygonPoints.push_back(CPoint2D(0, 0));
  view->SelezionaPoligonale();
  EXPECT_EQ(CountSelected(*c), 1);
  c->SelectAll(false, 0);
  AddLine(*c, 5, 1, 5, 20);  // leaves the triangle
  view->SelezionaPoligonale();
  EXPECT_EQ(CountSelected(*c), 1);
  // The second line starts inside and passes the apex at y 8, so it is taken once crossing is on.
  view->selection.polygonCrossing = true;
  view->SelezionaPoligonale();
  EXPECT_EQ(CountSelected(*c), 2);
}

// The result tells three outcomes apart: -1 when the choice is declined, 1 when an entity is
// selected, 0 when nothing lies at the point. The chooser returns an index into the offered ids,
// so 1 means the second line.
TEST_F(CadViewFixture, APickOverTwoEntitiesAsksWhichOne) {
  const int32_t first = AddLine(*c, 0, 50, 100, 50).GetId();
  const int32_t second = AddLine(*c, 50, 0, 50, 100).GetId();
  ShowSquare();
  Paint();
  std::vector<int32_t> offered;
  drawing_view::testing::ChoosingShell chooser([&](const std::vector<int32_t>& ids, const std::vector<int>&) {
    offered = ids;
    return -1;
  });
  EXPECT_EQ(view->SelezionaEx(CPoint2D(50, 50), false, 1), -1);
  EXPECT_EQ(offered, (std::vector<int32_t>{first, second}));
  EXPECT_EQ(CountSelected(*c), 0);
  chooser.choose = [](const std::vector<int32_t>&, const std::vector<int>&) { return 1; };
  int32_t id = 0;
  EXPECT_EQ(view->SelezionaEx(CPoint2D(50, 50), false, 1, &id), 1);
  EXPECT_EQ(id, second);
  EXPECT_TRUE(c->FindById(second)->IsSelected());
  // A miss also overwrites the id left by the previous pick with -1.
  EXPECT_EQ(view->SelezionaEx(CPoint2D(20, 20), false, 1, &id), 0);
  EXPECT_EQ(id, -1);
}

TEST_F(CadViewFixture, PaintingNeverAddsAPrintAreaNorTouchesTheUndoHistory) {
  AddLine(*c, 0, 0, 10, 10);
  // Closes the edit that added the line, so the counts read next are the baseline for painting
  // alone.
  doc.Drawing().CommitEdit();
  const int undo = doc.Drawing().GetUndo().GetUndoCount();
  const int modified = doc.Drawing().GetModifiedCount();
  ShowSquare();
  Paint();
  EXPECT_EQ(c->CountOfKind(drawing::kKindPrintArea), 0);
  EXPECT_EQ(view->CurrentPrintArea(), nullptr);
  EXPECT_EQ(doc.Drawing().GetUndo().GetUndoCount(), undo);
  EXPECT_EQ(doc.Drawing().GetModifiedCount(), modified);
  // An existing one is found and framed.
  const int32_t area = AddPrintArea(*c, 0, 0, 50).GetId();
  ASSERT_NE(view->CurrentPrintArea(), nullptr);
  EXPECT_EQ(view->CurrentPrintArea()->GetId(), area);
}

TEST_F(CadViewFixture, TheViewFramesTheCurrentPrintAreaNotTheFirst) {
  AddPrintArea(*c, 0, 0, 50);
  CQvxCurve& second = AddPrintArea(*c, 100, 0, 50);
  c->SetCurrentPrintArea(second.GetId());
  Paint();
  ASSERT_NE(view->CurrentPrintArea(), nullptr);
  EXPECT_EQ(view->CurrentPrintArea()->GetId(), second.GetId());
}

TEST_F(CadViewFixture, TheTimerBacksUpOncePerIntervalWhenTheUserAsked) {
  CCadDrawing& d = doc.Drawing();
  TheCadCamSettings().secondsBetweenBackupsCad = 120;
  for (int on : {0, 1}) {
    TheCadCamSettings().cadBackup = on;
    host.workers = 0;
    // 200 seconds ago is past the 120 second interval, so the first tick is due. It moves the time
    // forward, which is why the second tick starts no other worker.
    d.lastBackupTime = std::time(nullptr) - 200;
    view->OnTimer(CViewCad::kTimerFast);
    view->OnTimer(CViewCad::kTimerFast);
    EXPECT_EQ(host.workers, on);
  }
  EXPECT_GE(d.lastBackupTime.load(), std::time(nullptr) - 5);
}

TEST_F(CadViewFixture, TheSlowTimerFlashesTheCandidateRedAndGreen) {
  view->highlighted = CQvxCurve::ConstructTemp();
  view->highlighted->MakeSegment(CPoint2D(0, 0), CPoint2D(1, 1), drawing::kKindLine);
  view->OnTimer(CViewCad::kTimerFast);
  for (int i = 0; i < 4; ++i) view->OnTimer(CViewCad::kTimerSlow);
  // ColorRef keeps red in the low byte, so 0x0000FF is red. Four slow ticks give four entries; the
  // fast tick before them adds none.
  EXPECT_EQ(host.blinkColours, (std::vector<ColorRef>{0x0000FF, 0x00FF00, 0x0000FF, 0x00FF00}));
  // Nothing lies under the cursor: the candidate goes.
  view->OnMouse(MouseEvent::Move(0, 10, 10));
  EXPECT_EQ(view->highlighted, nullptr);
}

TEST_F(CadViewFixture, ThePendingRedrawComesWithTheNextTick) {
  view->RequestRedraw();
  // Read after the request, so the difference below counts the ticks' repaints alone.
  const int repaints = host.repaints;
  view->OnTimer(CViewCad::kTimerFast);
  EXPECT_EQ(host.repaints, repaints + 1);
  EXPECT_FALSE(view->RedrawPending());
  view->OnTimer(CViewCad::kTimerFast);
  EXPECT_EQ(host.repaints, repaints + 1);
}

TEST_F(CadViewFixture, TheWheelScrollsWithShiftOrControlAndZoomsAlone) {
  ShowSquare();
  view->ZoomBy(4.0, false);
  struct Case {
    int delta;
    bool shift, control;
    int dx, dy;
    // Old view width divided by the new one: 1.5 shrinks the visible width to two thirds. A value
    // of 1.0 marks the rows that scroll instead.
    double zoom;
  };
  const int line = view->LineY(), lineX = view->LineX();
  const Case cases[] = {
      {-120, true, false, 0, line, 1.0}, {120, true, false, 0, -line, 1.0},
      {-120, false, true, lineX, 0, 1.0}, {120, false, true, -lineX, 0, 1.0},
      {120, false, false, 0, 0, 1.5},    {-120, false, false, 0, 0, 0.7},   {0, false, false, 0, 0, 0.7},
  };
  // The cases run on one view and build on each other, so position and width are read afresh
  // before each event.
  for (const Case& k : cases) {
    const int x = view->ScrollX(), y = view->ScrollY();
    const double width = view->GetCurrentViewRect().Width();
    view->OnMouse(MouseEvent::Wheel(k.delta, (k.shift ? kKeyShift : 0) | (k.control ? kKeyControl : 0), 200, 200));
    if (k.zoom == 1.0) {
      EXPECT_EQ(view->ScrollX() - x, k.dx);
      EXPECT_EQ(view->ScrollY() - y, k.dy);
    } else {
      EXPECT_NEAR(width / view->GetCurrentViewRect().Width(), k.zoom, 0.02);
    }
  }
}

// Needs no view, as the function is static. A letter is appended in upper case, Enter appends a
// line break, a space or brace is dropped, and a disabled command line keeps its text.
TEST(CadViewTyping, CharactersTypedIntoTheDrawingGoToTheCommandLine) {
  struct Case {
    const char* before;
    char typed;
    bool enabled;
    const char* after;
  };
  const Case cases[] = {
      {"LI", 'n', true, "LIN"}, {"LI", 'n', false, "LI"}, {"LINE", '\b', true, "LI"}, {"L", '\b', true, ""},
      {"", '\b', true, ""},    {"ZOOM", '\r', true, "ZOOM\r\n"}, {"A", ' ', true, "A"}, {"A", '{', true, "A"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CViewCad::TypeIntoCommandLine(c.before, c.typed, c.enabled), c.after) << c.before << c.typed;
}

TEST_F(CadViewFixture, ARedrawWithoutForceRedrawsEverySynchronisedView) {
  FakeHost second;
  // Shares the document but has its own host, so second.repaints shows whether the redraw reached
  // the other view.
  CViewCad other(doc, second);
  doc.Drawing().synchroniseViews = 1;
  view->RedrawDrawing(false);
  EXPECT_EQ(second.repaints, 1);
  doc.Drawing().synchroniseViews = 0;
  view->RedrawDrawing(false);
  EXPECT_EQ(second.repaints, 1);
  view->RedrawDrawing(true);
  EXPECT_EQ(second.repaints, 1);
}

TEST_F(CadViewFixture, TheDraftingModesAreTheViewsOwnAndStartFromTheIni) {
  // Must be in place before the new view is built, since the view reads its starting modes from
  // it.
  cad_window::testing::ScopedProgramIni own("[Options]\nAbilitaPolarSnap=1\n");
  CViewCad fresh(doc, host);
  EXPECT_TRUE(fresh.IsModeOn(drawing_view::DraftingMode::Polar));
  EXPECT_EQ(fresh.Snap().objectSnapModes, 0);
  int refreshed = 0;
  fresh.refreshDraftingBar = [&] { ++refreshed; };
  fresh.ToggleMode(drawing_view::DraftingMode::Ortho);
  EXPECT_TRUE(fresh.IsModeOn(drawing_view::DraftingMode::Ortho));
  // Ortho and polar exclude each other, so turning one on clears the other; the fixture's view on
  // the same document keeps its own modes.
  EXPECT_FALSE(fresh.IsModeOn(drawing_view::DraftingMode::Polar));
  EXPECT_EQ(refreshed, 1);
  EXPECT_FALSE(view->IsModeOn(drawing_view::DraftingMode::Ortho));
}

}  // namespace
