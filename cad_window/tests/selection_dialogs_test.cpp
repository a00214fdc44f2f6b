/*
 * Checks the kind filter dialog and the dialog that picks one of several candidate entities, from
 * their controls through to the mask or row they hand back. Some tests build a dialog, call its
 * handlers and accept or reject it without showing it; others queue clicks with WhenModalShows and
 * then start the code that runs it modally. The filter turns a bit mask into check boxes, and OK
 * builds a new mask from the boxes, which need not equal the starting one. The candidate dialog
 * takes parallel lists of ids and kinds, and blinks a copy of the current row's entity through
 * hooks that a view supplies.
 */
#include "drawing_window/selection_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "cad_window/cad_document.h"
#include "cad_window/cad_pane.h"
#include "cad_window/tests/cad_test_support.h"
#include "drawing_window/tests/dialog_test_support.h"
#include "controls/testing/clipped_texts.h"
#include "controls/testing/shipped_help.h"
#include "display/qt/qt_painter.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"

using drawing_window::testing::AddLine;

using drawing_window::testing::Find;
using drawing_window::testing::WhenModalShows;

namespace {

// Runs one round trip without showing the dialog: the start mask sets the boxes, edit changes
// them, and accept builds the mask that is returned.
uint32_t FilterAfterOk(uint32_t start, const std::function<void(CDialSelectableFilter&)>& edit) {
  CDialSelectableFilter dialog(start);
  edit(dialog);
  dialog.accept();
  return dialog.Mask();
}

}  // namespace

// A kind's bit sits one place below its number, so kind 1 is 0x1 and kind 6 is 0x20. Bit 0x4000000
// appears in each expected value, even for "disable all" and for "untouched", whose start mask
// lacks it, so OK adds it whatever the boxes say.
TEST(SelectableFilter, OkBuildsTheMaskFromTheBoxesAndKeepsPrintAreas) {
  const auto only = [](std::vector<int> ids) {
    // The ids are captured by value because the returned function is called after the parameter of
    // the outer one is gone.
    return [ids](CDialSelectableFilter& d) {
      // Clears the boxes first, so the result depends on the listed ids and not on the start mask.
      d.EnableAll(false);
      for (int id : ids) Find<QCheckBox>(d, id)->setChecked(true);
    };
  };
  struct Case {
    const char* name;
    uint32_t start;
    std::function<void(CDialSelectableFilter&)> edit;
    uint32_t expected;
  };
  const Case cases[] = {
      {"line and polyline", 0xFFFFFFFF, only({1141, 1146}), 0x1 | 0x20 | 0x4000000},
      {"disable all", 0xFFFFFFFF, [](CDialSelectableFilter& d) { Find<QPushButton>(d, 1711)->click(); }, 0x4000000},
      {"enable all", 0, [](CDialSelectableFilter& d) { Find<QPushButton>(d, 1710)->click(); }, 0x7FFFFFF},
      // Bits no box covers (kind 24's place, the top bits) are dropped.
      {"untouched", 0x1 | 0x80000000u, [](CDialSelectableFilter&) {}, 0x1 | 0x4000000},
  };
  for (const Case& c : cases) EXPECT_EQ(FilterAfterOk(c.start, c.edit), c.expected) << c.name;
}

// One box stands for three text kinds, 13 to 15, whose bits together are 0x7000. Any one of them
// is enough to show it checked, and a checked box writes back all three, so a mask of 0x2000 comes
// out wider even though nothing was clicked.
TEST(SelectableFilter, OneTextKindShowsTextOnAndOkAllowsAllThree) {
  // 0x2000: kind 14 alone.
  CDialSelectableFilter dialog(0x2000);
  EXPECT_TRUE(Find<QCheckBox>(dialog, 1021)->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(dialog, 1141)->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(dialog, 1934)->isChecked());
  dialog.accept();
  EXPECT_EQ(dialog.Mask() & 0x7000u, 0x7000u);
  // The widening must stay within the text kinds: a line was off at the start and remains off.
  EXPECT_EQ(dialog.Mask() & drawing::KindFilterBits(drawing::kKindLine), 0u);
}

// Runs the command twice on one collection, first cancelled and then confirmed, with the same box
// cleared both times. Interactive feedback must be off while the dialog is open and back to its
// former value afterwards.
TEST(SelectableFilter, TheCommandStoresTheMaskOnOkOnlyWithFeedbackOff) {
  CQvxCurves collection;
  // -1 has all bits set, a value OK never builds, so an unwanted store after Cancel would be
  // noticed.
  collection.kindFilter = -1;
  // Starts as true so that the later check fails if the callback never ran.
  bool feedbackDuringRun = true;
  InteractiveFeedback() = true;
  WhenModalShows([&](QWidget& d) {
    feedbackDuringRun = InteractiveFeedback();
    Find<QCheckBox>(d, 1141)->setChecked(false);
    Find<QPushButton>(d, 2)->click();
  });
  EXPECT_FALSE(drawing_window::RunSelectableFilter(collection, nullptr));
  EXPECT_EQ(collection.kindFilter, -1);
  EXPECT_FALSE(feedbackDuringRun);
  EXPECT_TRUE(InteractiveFeedback());

  WhenModalShows([](QWidget& d) {
    Find<QCheckBox>(d, 1141)->setChecked(false);
    Find<QPushButton>(d, 1)->click();
  });
  EXPECT_TRUE(drawing_window::RunSelectableFilter(collection, nullptr));
  // All boxes but the line's are on: 0x7FFFFFF without bit 0x1 is 0x7FFFFFE.
  EXPECT_EQ(static_cast<uint32_t>(collection.kindFilter), 0x7FFFFFEu);
}

namespace {

// A view over a collection that records what the dialog asks of it.
struct RecordingCandidateView {
  explicit RecordingCandidateView(CQvxCurves& c) : collection(c) {}
  // The hooks capture this object, so it must outlive the dialog that they are given to.
  drawing_window::CandidateView Hooks() {
    drawing_window::CandidateView v;
    v.find = [this](int32_t id) -> const CQvxCurve* { return collection.FindById(id); };
    // Takes ownership of the copy, destroying the one held before, and returns a plain pointer to
    // it. A null copy empties kept and returns null.
    v.keep = [this](std::unique_ptr<CQvxCurve> copy) {
      kept = std::move(copy);
      return kept.get();
    };
    v.drawNow = [this](const CQvxCurve& e, ColorRef colour) {
      drawnIds.push_back(e.GetId());
      colours.push_back(colour);
      // Recorded at the moment of drawing, because the same copy is drawn again on later ticks
      // with its selection state changed.
      selectedWhenDrawn.push_back(e.IsSelected());
    };
    v.repaintNow = [this] { ++repaints; };
    return v;
  }
  CQvxCurves& collection;
  std::unique_ptr<CQvxCurve> kept;
  std::vector<int32_t> drawnIds;
  std::vector<ColorRef> colours;
  std::vector<bool> selectedWhenDrawn;
  int repaints = 0;
};

}  // namespace

// The ids are passed as b, a, r to show that the list keeps the caller's order and does not sort.
// Column 0 holds the type name and column 1 the id. The result is a position in the passed list,
// so 0 means b here.
TEST(SelectSingle, ListsTheCandidatesInOrderAndOkWithoutTouchingTakesTheFirst) {
  CQvxCurves c;
  const int32_t a = AddLine(c, 0, 0, 10, 0).GetId(), b = AddLine(c, 0, 0, 0, 10).GetId();
  const int32_t r = c.GetAt(c.AddNew())->GetId();
  CDialSelectSingle dialog;
  // The third entity is given no circle geometry; its "Circle" label comes from the kind passed
  // along with the id.
  dialog.SetCandidates({b, a, r}, {drawing::kKindLine, drawing::kKindLine, drawing::kKindCircle});
  // Called by hand because the dialog is never shown. It needs the candidates to be set already,
  // since it fills the list, selects the first row and starts the blink timer.
  dialog.OnInitDialog();
  auto* list = Find<QTreeWidget>(dialog, 1000);
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(0)->text(1).toInt(), b);
  EXPECT_EQ(list->topLevelItem(1)->text(1).toInt(), a);
  EXPECT_EQ(list->topLevelItem(2)->text(0).toStdString(), "Circle");
  EXPECT_EQ(list->headerItem()->text(0).toStdString(), "Element type");
  EXPECT_TRUE(list->topLevelItem(0)->isSelected());
  EXPECT_EQ(dialog.pos(), QPoint(0, 0));
  EXPECT_TRUE(dialog.BlinkTimer().isActive());
  EXPECT_EQ(dialog.BlinkTimer().interval(), 250);
  dialog.accept();
  EXPECT_EQ(dialog.Chosen(), 0);

  CDialSelectSingle cancelled;
  cancelled.SetCandidates({a, b}, {1, 1});
  cancelled.OnInitDialog();
  cancelled.reject();
  // -1 keeps Cancel apart from row 0, which is a valid choice.
  EXPECT_EQ(cancelled.Chosen(), -1);
}

// Ticks are triggered by hand, as no event loop runs here to fire the timer. Three of them give
// the odd, even and odd colours, starting from a counter of 0.
TEST(SelectSingle, TheChosenCandidateBlinksRedAndGreenAndIsDroppedAtTheEnd) {
  CQvxCurves c;
  const int32_t a = AddLine(c, 0, 0, 10, 0).GetId(), b = AddLine(c, 0, 0, 0, 10).GetId();
  RecordingCandidateView view(c);
  {
    CDialSelectSingle dialog;
    dialog.SetViews(view.Hooks(), std::nullopt);
    dialog.SetCandidates({a, b}, {1, 1});
    dialog.OnInitDialog();
    auto* list = Find<QTreeWidget>(dialog, 1000);
    list->setCurrentItem(list->topLevelItem(1));
    ASSERT_NE(view.kept, nullptr);
    // The height tells the two lines apart: b is vertical and 10 high, while a is horizontal with
    // height 0.
    EXPECT_EQ(view.kept->GetExtents().Height(), 10.0);  // a copy of b
    EXPECT_EQ(dialog.Choice().blinkCounter, 0);
    // Selecting a row may already have repainted, so only the increase during the ticks is
    // counted.
    const int repaintsBefore = view.repaints;
    for (int i = 0; i < 3; ++i) dialog.Choice().OnTick();
    EXPECT_EQ(view.repaints, repaintsBefore + 3);  // each tick erases what it drew last
    EXPECT_EQ(view.drawnIds.size(), 3u);
    EXPECT_EQ(view.colours, (std::vector<ColorRef>{drawing_window::kCandidateBlinkOdd, drawing_window::kCandidateBlinkEven,
                                                   drawing_window::kCandidateBlinkOdd}));
    // The copy's selection flag flips from one tick to the next, along with the colour.
    EXPECT_NE(view.selectedWhenDrawn[0], view.selectedWhenDrawn[1]);
    // The drawing's own entity is not touched.
    EXPECT_FALSE(c.FindById(b)->IsSelected());
    dialog.accept();
    EXPECT_EQ(dialog.Chosen(), 1);
  }
  EXPECT_EQ(view.kept, nullptr);
}

TEST(SelectSingle, TheCadViewsChooserReturnsTheRowPickedAndCancelGivesNone) {
  auto document = std::make_unique<CDocCad>();
  document->OnNewDocument();
  CQvxCurves& c = *document->Drawing().GetCollection();
  const int32_t a = AddLine(c, 0, 0, 10, 0).GetId(), b = AddLine(c, 0, 0, 0, 10).GetId();
  CViewCadWidget widget(*document);
  // The chooser is created once and used for both runs, so the Cancel run also shows that the row
  // picked earlier is not carried over.
  const auto choose = cad_window::SingleObjectChooserFor(widget);
  WhenModalShows([](QWidget& d) {
    auto* list = Find<QTreeWidget>(d, 1000);
    list->setCurrentItem(list->topLevelItem(1));
    Find<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(choose({a, b}, {1, 1}), 1);
  // Nothing may stay highlighted in the view once the dialog has closed.
  EXPECT_EQ(widget.View().highlighted, nullptr);
  WhenModalShows([](QWidget& d) { Find<QPushButton>(d, 2)->click(); });
  EXPECT_EQ(choose({a, b}, {1, 1}), -1);
}

// The two diagonals cross at (5, 5), so a click there hits both and the view has to ask. The
// viewport, scroll sizes and zoom are set first, because they decide where the entities are
// painted and therefore where a click finds them.
TEST(SelectSingle, AClickOnTwoEntitiesOfACadWindowSelectsTheOnePickedInTheDialog) {
  auto document = std::make_unique<CDocCad>();
  document->OnNewDocument();
  CQvxCurves& c = *document->Drawing().GetCollection();
  AddLine(c, 0, 0, 10, 10);
  AddLine(c, 0, 10, 10, 0);
  CViewCadWidget widget(*document);
  CViewCad& view = widget.View();
  view.SetViewportSize(300, 300);
  view.SetScrollSizesFromFrame(300, 300, 800, 600);
  view.ClearAtExtents();
  CRectD world;
  world.Set(0, 0, 10, 10);
  view.ZoomExtents(world);
  // A paint makes what it draws pickable.
  QImage image(300, 300, QImage::Format_RGB32);
  QPainter qp(&image);
  display::qt::QtPainter painter(qp, &image);
  // The rectangle starts at the scroll position and spans the 300 by 300 viewport, so the painted
  // part is the one the view shows.
  view.DrawQvx_Video(painter, {view.ScrollX(), view.ScrollY(), view.ScrollX() + 300, view.ScrollY() + 300});
  qp.end();
  int32_t picked = -1;
  WhenModalShows([&picked](QWidget& d) {
    auto* list = Find<QTreeWidget>(d, 1000);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    list->setCurrentItem(list->topLevelItem(1));
    // Read from the row itself, so the test does not depend on the order in which the two hits are
    // listed.
    picked = list->topLevelItem(1)->text(1).toInt();
    Find<QPushButton>(d, 1)->click();
  });
  int32_t id = -1;
  EXPECT_EQ(view.SelezionaEx(CPoint2D(5, 5), false, 0, &id), 1);
  EXPECT_EQ(id, picked);
  // Also rules out a match in which both ids were still at their initial -1.
  ASSERT_NE(c.FindById(picked), nullptr);
  EXPECT_TRUE(c.FindById(picked)->IsSelected());
  EXPECT_EQ(drawing_window::testing::CountSelected(c), 1);
}

// The selection dialogs' Help opens a shipped page that carries their caption.
TEST(SelectionDialogsHelp, HelpOpensAShippedPageWithTheCaption) {
  std::vector<unsigned> topics;
  // Replaces the help opener with one that records the topic number, so a click can be checked
  // without opening anything.
  context_help::SetGeneralTopicOpener([&topics](unsigned data) { topics.push_back(data); });
  CDialSelectableFilter filter(0x2000);
  CDialSelectSingle single;
  for (QDialog* d : std::initializer_list<QDialog*>{&filter, &single}) {
    // Cleared for each dialog, so the count of one below refers to that dialog's own click.
    topics.clear();
    auto* help = d->findChild<QPushButton*>(QStringLiteral("id9"));
    ASSERT_NE(help, nullptr);
    help->click();
    ASSERT_EQ(topics.size(), 1u) << d->windowTitle().toStdString();
    EXPECT_NE(controls::testing::ShippedTopicPage(topics[0]).find(d->windowTitle().toStdString()), std::string::npos)
        << d->windowTitle().toStdString();
  }
  // The recorder refers to the local topics list, so it is removed before that list goes out of
  // scope.
  context_help::SetGeneralTopicOpener({});
  for (QDialog* d : std::initializer_list<QDialog*>{&filter, &single})
    EXPECT_EQ(controls::testing::ControlsWithoutPopup(*d, controls::help::ControlId(d)), std::vector<int>{})
        << d->windowTitle().toStdString();
}

TEST(SelectionDialogsHelp, GermanTextsShowWhole) {
  // Loaded before the dialogs are constructed, so they are built while the German texts are in
  // effect.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  CDialSelectableFilter filter(0x2000);
  CDialSelectSingle single;
  for (QDialog* d : std::initializer_list<QDialog*>{&filter, &single})
    EXPECT_EQ(controls::testing::ClippedTextsShown(*d, d->windowTitle().toStdString()), std::vector<std::string>{});
}
