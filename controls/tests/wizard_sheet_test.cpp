/*
 * Tests the wizard first as two tables of plain rules, button states from flags and the target of
 * a move, and then as a sheet with three pages. The pages write each call they get into one shared
 * log, so a test can compare the exact order: the question to the active page, its consent to be
 * left, the building of the new page on its first visit and its activation. Each page's answers
 * can be changed from outside to refuse, stay or jump.
 */
#include "controls/wizard_sheet.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using controls::WizardMove;

TEST(WizardButtons, FlagsGiveTheButtonStates) {
  struct Case {
    unsigned flags;
    bool back, nextVisible, next, finishVisible, finish;
  };
  using namespace controls;
  // Finish takes the place of Next, so the two are not visible together in these rows. A disabled
  // Finish still replaces Next, and without flags Next stays visible but cannot be pressed.
  const Case cases[] = {
      {kWizardNext, false, true, true, false, false},
      {kWizardBack | kWizardNext, true, true, true, false, false},
      {kWizardBack | kWizardFinish, true, false, false, true, true},
      {kWizardBack | kWizardDisabledFinish, true, false, false, true, false},
      {0, false, true, false, false, false},
  };
  for (const auto& c : cases) {
    const WizardButtonStates s = ButtonStatesFor(c.flags);
    EXPECT_EQ(s.backEnabled, c.back) << c.flags;
    EXPECT_EQ(s.nextVisible, c.nextVisible) << c.flags;
    EXPECT_EQ(s.nextEnabled, c.next) << c.flags;
    EXPECT_EQ(s.finishVisible, c.finishVisible) << c.flags;
    EXPECT_EQ(s.finishEnabled, c.finish) << c.flags;
  }
}

TEST(WizardMoves, TargetsStayInsideTheSheet) {
  struct Case {
    WizardMove move;
    int active, step, target;
  };
  // With three pages, targets 0 to 2 are valid and -1 means no move. From page 2 a step of +1
  // would give 3, hence -1; To(3) fails in the same way, while To(0) ignores the step.
  const Case cases[] = {
      {WizardMove::Default(), 0, +1, 1}, {WizardMove::Default(), 2, +1, -1}, {WizardMove::Default(), 0, -1, -1},
      {WizardMove::Stay(), 1, +1, -1},   {WizardMove::To(0), 2, +1, 0},      {WizardMove::To(3), 0, +1, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(controls::WizardMoveTarget(c.move, c.active, c.step, 3), c.target) << c.active << " " << c.step;
}

// A page that logs its life and asks for the buttons of its place.
class LogPage : public CWizardPage {
 public:
  // The base class is initialised first, so the caption is built from the name before the name is
  // moved into its member.
  LogPage(std::string name, std::vector<std::string>& log, unsigned buttons, unsigned band)
      : CWizardPage(QString::fromStdString(name + " caption")), name_(std::move(name)), log_(log),
        buttons_(buttons), band_(band) {}
  std::function<WizardMove()> next = [] { return WizardMove::Default(); };
  bool leave = true;
  bool finish = true;

  void OnInitDialog() override {
    log_.push_back(name_ + " init");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Caption(), this));
  }
  // Sets buttons and band on every activation, so a page that is returned to gets its own back.
  void OnSetActive() override {
    log_.push_back(name_ + " active");
    GetParentSheet()->SetWizardButtons(buttons_);
    GetParentSheet()->SetBandColor(band_);
  }
  bool OnKillActive() override {
    log_.push_back(name_ + " leave");
    return leave;
  }
  // Logs before it answers, so the log also shows the questions that led to no move.
  WizardMove OnWizardNext() override {
    log_.push_back(name_ + " next");
    return next();
  }
  WizardMove OnWizardBack() override {
    log_.push_back(name_ + " back");
    return WizardMove::Default();
  }
  bool OnWizardFinish() override {
    log_.push_back(name_ + " finish");
    return finish;
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
  unsigned buttons_;
  unsigned band_;
};

struct ThreePages {
  // The pages hold a reference to this log. It is declared before the sheet and therefore outlives
  // it.
  std::vector<std::string> log;
  CWizardSheet sheet{"Wizard"};
  LogPage* a = new LogPage("A", log, controls::kWizardNext, 0xFF0000);
  LogPage* b = new LogPage("B", log, controls::kWizardBack | controls::kWizardNext, 0xFFFF00);
  LogPage* c = new LogPage("C", log, controls::kWizardBack | controls::kWizardFinish, 0x00FF00);
  ThreePages() {
    for (LogPage* p : {a, b, c}) sheet.AddPage(p);
  }
  QPushButton* Button(int id) { return sheet.findChild<QPushButton*>(QStringLiteral("id%1").arg(id)); }
};

TEST(WizardSheet, PagesAreBuiltWhenFirstShownAndMoveByTheirAnswers) {
  ThreePages w;
  w.sheet.SetActivePage(0);
  EXPECT_EQ(w.log, (std::vector<std::string>{"A init", "A active"}));
  EXPECT_FALSE(w.b->IsInitialised());
  EXPECT_EQ(w.sheet.GetBandColor(), 0xFF0000u);
  EXPECT_EQ(w.sheet.windowTitle(), "A caption");
  EXPECT_FALSE(w.Button(CWizardSheet::kBackId)->isEnabled());

  w.log.clear();
  w.Button(CWizardSheet::kNextId)->click();
  // A is asked for its answer before it is asked whether it may be left, and B is built only now.
  EXPECT_EQ(w.log, (std::vector<std::string>{"A next", "A leave", "B init", "B active"}));
  EXPECT_EQ(w.sheet.GetWizardDirection(), WizardDirection::Forward);
  EXPECT_TRUE(w.Button(CWizardSheet::kBackId)->isEnabled());

  // A page that refuses to be left keeps the sheet where it is.
  w.log.clear();
  w.b->leave = false;
  w.sheet.PressBack();
  EXPECT_EQ(w.log, (std::vector<std::string>{"B back", "B leave"}));
  EXPECT_EQ(w.sheet.GetActiveIndex(), 1);
  // The direction changes only with a move that takes place; the refused Back leaves it at
  // Forward.
  EXPECT_EQ(w.sheet.GetWizardDirection(), WizardDirection::Forward);
  w.b->leave = true;

  w.sheet.PressBack();
  EXPECT_EQ(w.sheet.GetActiveIndex(), 0);
  EXPECT_EQ(w.sheet.GetWizardDirection(), WizardDirection::Back);

  // Back on the first page and Stay go nowhere; a page may jump.
  w.log.clear();
  w.sheet.PressBack();
  w.a->next = [] { return WizardMove::Stay(); };
  w.sheet.PressNext();
  EXPECT_EQ(w.sheet.GetActiveIndex(), 0);
  w.a->next = [] { return WizardMove::To(2); };
  w.sheet.PressNext();
  // Back on page 0 and Stay leave only their question in the log, with no "leave". The jump goes
  // from A to C without touching B.
  EXPECT_EQ(w.log, (std::vector<std::string>{"A back", "A next", "A next", "A leave", "C init", "C active"}));
  EXPECT_EQ(w.sheet.GetActiveIndex(), 2);
  // The sheet is never shown in this test, so isVisible() would be false for every button;
  // isVisibleTo() tells what would show with the sheet.
  EXPECT_FALSE(w.Button(CWizardSheet::kNextId)->isVisibleTo(&w.sheet));
  EXPECT_TRUE(w.Button(CWizardSheet::kIdWizFinish)->isVisibleTo(&w.sheet));
  EXPECT_EQ(w.sheet.GetBandColor(), 0x00FF00u);
  w.sheet.SetBandColor(std::nullopt);
  EXPECT_FALSE(w.sheet.GetBandColor());
}

TEST(WizardSheet, FinishEndsTheRunWithItsIdOnlyWhenThePageAgrees) {
  ThreePages w;
  w.sheet.SetStartPage(2);
  w.c->finish = false;
  // The timer fires once exec() runs its event loop. The first click is refused and the sheet
  // stays open; the second must end the loop, or exec() would not return.
  QTimer::singleShot(0, &w.sheet, [&] {
    w.Button(CWizardSheet::kIdWizFinish)->click();
    EXPECT_TRUE(w.sheet.isVisible());
    w.c->finish = true;
    w.Button(CWizardSheet::kIdWizFinish)->click();
  });
  EXPECT_EQ(w.sheet.exec(), CWizardSheet::kIdWizFinish);
  // The run started on page 2, so the first page was never visited or built.
  EXPECT_FALSE(w.a->IsInitialised());
  EXPECT_EQ(w.c->GetParentSheetProject(), nullptr);
}

}  // namespace
