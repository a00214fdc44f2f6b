/*
 * Exercises the elliptic wizard as plain calculation, then through its windows and the panel
 * import. The calculation has two steps: BuildCurves turns the settings and a starting panel into
 * a leading and a trailing edge curve, and ApplyToPanels writes these into the panels or refuses
 * and reports a panel number. EllipticWing supplies a new project with panels for the tests that
 * need one, and Vertices turns a curve into points that can be compared. The settings live in the
 * DialEllipticWizard section of the settings file, which the window test reads again after OK.
 * InstallWingWizard runs before the tests that go through the planform page or the import.
 */
#include "wing_wizard/elliptic_wizard_logic.h"
#include "controls/testing/clipped_texts.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "app/velkor_app.h"
#include "controls/decimal_edits.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/testing/qt/when_shown.h"
#include "platform/settings_file.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing_editors/ui/wingplan_outlines_dialog.h"
#include "project/panel_import.h"
#include "wing_wizard/ui/elliptic_wizard_dialog.h"
#include "wing_wizard/ui/project_page_wing_plan.h"
#include "wing_wizard/ui/project_sheet.h"
#include "wing_wizard/ui/wing_wizard_install.h"

namespace {

using platform::testing::WhenShown;
using wing_wizard::EllipticEdges;
using wing_wizard::EllipticWizardSettings;

// Two panels, root chord 250 mm, with or without a 50 mm wing tip (whose
// trailing edge turns up to its leading edge).
struct EllipticWing {
  // The order of the members matters: scoped and project are built from env, so env comes first
  // and is destroyed last.
  WingTestEnv env;
  platform::ScopedUserInteraction scoped{env.ui};
  CProgetto project{env.Archive(), "", 1};
  explicit EllipticWing(bool wingTip = true) {
    // The planned values are inputs of BuildDefaultPanels, so they are set before it. The
    // positions are updated last, because the tests read xInizioMM and the edge heights straight
    // from the panels.
    project.PlannedPanelCount = 2;
    if (!wingTip) project.PlannedWingTip = 0;
    project.BuildDefaultPanels();
    project.Pannelli.UpdatePanelPositions(0);
  }
  const CPannello& Panel(int i) const { return *project.Pannelli.items[static_cast<size_t>(i)]; }
};

// Returns an empty vector when the curve gives no vertex points, so callers check the size before
// they use front() or back().
std::vector<CPoint2D> Vertices(const CQvxCurve& c) {
  std::vector<CPoint2D> v;
  CPointArray points;
  if (c.GetVertexPoints(points))
    for (int i = 0; i < points.GetSize(); ++i) v.push_back(points[i]);
  return v;
}

// With default settings the tip of the ellipse lies at the outer end of the last panel, at the
// height of the root chord's middle.
TEST(EllipticWizard, TrueEllipseRunsFromTheRootLeadingEdgeToTheTipAndMirrorsBelow) {
  EllipticWing w;
  const CPannello& root = w.Panel(0);
  const CPannello& last = w.Panel(w.project.Pannelli.GetSize() - 1);
  const double x0 = root.xInizioMM, tipX = last.xFineMM, half = root.GetRootChord() / 2;
  // Heights grow from the trailing edge to the leading edge, so the middle is half a chord above
  // the trailing edge: 125 mm up for the 250 mm root.
  const double middle = root.yTEInizioMM + half;
  CQvxCurve le, te;
  ASSERT_TRUE(wing_wizard::BuildCurves(w.project.Pannelli, 0, EllipticWizardSettings{}, le, te));
  const auto leV = Vertices(le), teV = Vertices(te);
  ASSERT_GE(leV.size(), 5u);
  ASSERT_GE(teV.size(), 5u);
  // The leading edge runs from the tip to the root, the trailing edge back.
  EXPECT_NEAR(leV.front().x, tipX, 1e-6);
  EXPECT_NEAR(leV.front().y, middle, 1e-6);
  EXPECT_NEAR(leV.back().x, x0, 1e-6);
  EXPECT_NEAR(leV.back().y, root.yLEInizioMM, 1e-6);
  EXPECT_NEAR(teV.front().x, x0, 1e-6);
  EXPECT_NEAR(teV.front().y, root.yTEInizioMM, 1e-6);
  EXPECT_NEAR(teV.back().x, tipX, 1e-6);
  EXPECT_NEAR(teV.back().y, middle, 1e-6);
  // Puts a point into the ellipse equation, which gives 1 on the curve. At the root leading edge u
  // = 0 and v = 1; at the tip u = 1 and v = 0.
  const auto onEllipse = [&](const CPoint2D& p) {
    const double u = (p.x - x0) / (tipX - x0), v = (p.y - middle) / half;
    return u * u + v * v;
  };
  for (const CPoint2D& p : leV) {
    EXPECT_NEAR(onEllipse(p), 1.0, 1e-6) << p.x;
    // The equation alone can't tell the two halves apart, so the side of the middle line is
    // checked as well.
    EXPECT_GE(p.y, middle - 1e-9);
  }
  for (const CPoint2D& p : teV) {
    EXPECT_NEAR(onEllipse(p), 1.0, 1e-6) << p.x;
    EXPECT_LE(p.y, middle + 1e-9);
  }

  // Written into the panels: each tip on the ellipse, the last one closed.
  ASSERT_TRUE(wing_wizard::ApplyToPanels(w.project, 0, EllipticWizardSettings{}, le, te).applied);
  for (int i = 0; i < w.project.Pannelli.GetSize(); ++i) {
    const CPannello& p = w.Panel(i);
    const double u = (p.xFineMM - x0) / (tipX - x0);
    // At the last tip u is 1 and rounding could make 1 - u * u slightly negative, so it is held at
    // 0 before the root. Halfway out, u = 0.5 gives a rise of 125 * 0.866, about 108 mm.
    const double rise = half * std::sqrt(std::max(0.0, 1 - u * u));
    // The curve is a polyline of the ellipse: its chords lie inside it.
    EXPECT_NEAR(p.yLEFineMM, middle + rise, 1.0) << i;
    EXPECT_NEAR(p.yTEFineMM, middle - rise, 1.0) << i;
    // A straight edge needs just two vertices; more show that the panel took over the curve and
    // not only its end points.
    EXPECT_GT(Vertices(p.CurvaLE).size(), 2u) << i;
  }
  // Both halves end at the middle height, so the tip chord closes to nothing.
  EXPECT_NEAR(w.Panel(w.project.Pannelli.GetSize() - 1).GetTipChord(), 0.0, 1e-6);
}

TEST(EllipticWizard, AnEdgeNotChosenKeepsItsCurveAndTip) {
  struct Case {
    EllipticEdges edges;
    bool leKept, teKept;
  } cases[] = {{EllipticEdges::LeadingOnly, false, true}, {EllipticEdges::TrailingOnly, true, false}};
  for (const Case& c : cases) {
    // ApplyToPanels changes the panels, so each case starts from a new wing.
    EllipticWing w(false);
    std::vector<std::vector<CPoint2D>> le0, te0;
    std::vector<double> leTip, teTip;
    for (int i = 0; i < w.project.Pannelli.GetSize(); ++i) {
      // These are copies taken before the wizard runs, one entry per panel, for comparison with
      // the same panel afterwards.
      le0.push_back(Vertices(w.Panel(i).CurvaLE));
      te0.push_back(Vertices(w.Panel(i).CurvaTE));
      leTip.push_back(w.Panel(i).yLEFineMM);
      teTip.push_back(w.Panel(i).yTEFineMM);
    }
    EllipticWizardSettings s;
    s.BordiScelti = c.edges;
    CQvxCurve le, te;
    ASSERT_TRUE(wing_wizard::BuildCurves(w.project.Pannelli, 0, s, le, te));
    // The curve of an edge that was not chosen stays at kind 0, as BuildCurves puts nothing into
    // it.
    EXPECT_EQ(le.GetKind() == 0, c.leKept);
    EXPECT_EQ(te.GetKind() == 0, c.teKept);
    ASSERT_TRUE(wing_wizard::ApplyToPanels(w.project, 0, s, le, te).applied);
    for (int i = 0; i < w.project.Pannelli.GetSize(); ++i) {
      const auto check = [&](bool kept, const std::vector<CPoint2D>& before, const CQvxCurve& now, double tip0,
                             double tip) {
        const auto after = Vertices(now);
        // For a chosen edge it is enough that it gained vertices; the exact shape is measured in
        // the test of the true ellipse.
        if (!kept) {
          EXPECT_GT(after.size(), before.size()) << i;
          return;
        }
        // This guards the loop below, which uses the same index in both vectors. A failure leaves
        // the lambda only, so the other edge and the other panels are still compared.
        ASSERT_EQ(after.size(), before.size()) << i;
        for (size_t k = 0; k < after.size(); ++k) {
          EXPECT_NEAR(after[k].x, before[k].x, 1e-9) << i;
          EXPECT_NEAR(after[k].y, before[k].y, 1e-9) << i;
        }
        EXPECT_DOUBLE_EQ(tip, tip0) << i;
      };
      check(c.leKept, le0[i], w.Panel(i).CurvaLE, leTip[i], w.Panel(i).yLEFineMM);
      check(c.teKept, te0[i], w.Panel(i).CurvaTE, teTip[i], w.Panel(i).yTEFineMM);
    }
  }
}

// Angles change the shape between the ends but must not move the ends themselves. The negative and
// zero angles are there so that both signs and the neutral case are covered.
TEST(EllipticWizard, SweepAndStartAnglesKeepTheEndsInPlace) {
  struct Case {
    wing_wizard::SweptBackType type;
    double angle;
  } cases[] = {{wing_wizard::SweptBackType::Linear, 0.3},
               {wing_wizard::SweptBackType::Elliptic, -0.4},
               {wing_wizard::SweptBackType::Linear, 0.0}};
  for (const Case& c : cases) {
    EllipticWing w;
    EllipticWizardSettings s;
    s.SweptBackLE = s.SweptBackTE = c.type;
    s.StartAngleLE = s.StartAngleTE = c.angle;
    s.SweptBackMM = 40.0;
    s.ExtraLengthMM = 30.0;
    CQvxCurve le, te;
    // The curves start at panel 1 here, so the expected root values come from that panel and not
    // from the wing root.
    ASSERT_TRUE(wing_wizard::BuildCurves(w.project.Pannelli, 1, s, le, te));
    const CPannello& p = w.Panel(1);
    // The extra length is added to the end of the last panel, whichever panel the curves start
    // from.
    const double tipX = w.Panel(w.project.Pannelli.GetSize() - 1).xFineMM + 30.0;
    // Sweep moves the tip towards the trailing edge, which means a smaller y: 40 mm below the
    // middle of panel 1's root chord.
    const double tipY = p.yTEInizioMM + p.GetRootChord() / 2 - 40.0;
    const auto leV = Vertices(le), teV = Vertices(te);
    ASSERT_FALSE(leV.empty());
    ASSERT_FALSE(teV.empty());
    EXPECT_NEAR(leV.front().x, tipX, 1e-6);
    EXPECT_NEAR(leV.front().y, tipY, 1e-6);
    EXPECT_NEAR(leV.back().x, p.xInizioMM, 1e-6);
    EXPECT_NEAR(leV.back().y, p.yLEInizioMM, 1e-6);
    EXPECT_NEAR(teV.front().y, p.yTEInizioMM, 1e-6);
    EXPECT_NEAR(teV.back().x, tipX, 1e-6);
    EXPECT_NEAR(teV.back().y, tipY, 1e-6);
  }
  // Typed angles are held within -63 and 81 degrees.
  const double deg = std::numbers::pi / 180;
  // The function takes and returns radians; 90 degrees comes back as 81 and -80 as -63.
  EXPECT_NEAR(wing_wizard::ClampStartAngle(90 * deg), 81 * deg, 1e-12);
  EXPECT_NEAR(wing_wizard::ClampStartAngle(-80 * deg), -63 * deg, 1e-12);
}

TEST(EllipticWizard, CrossingEdgesAreRefusedAndTheProjectStays) {
  EllipticWing w;
  EllipticWizardSettings s;
  // Only the leading edge moves, so the trailing edge stays where it is and the two can cross. The
  // tip aims at 125 - 600 = -475 mm from the root trailing edge.
  s.BordiScelti = EllipticEdges::LeadingOnly;
  s.SweptBackMM = 600.0;  // the leading edge's tip far behind the trailing edge
  CQvxCurve le, te;
  // Building the curves still succeeds; the crossing is found when they are applied to the panels.
  ASSERT_TRUE(wing_wizard::BuildCurves(w.project.Pannelli, 0, s, le, te));
  const double leTip = w.Panel(0).yLEFineMM;
  const auto before = Vertices(w.Panel(0).CurvaLE);
  const auto result = wing_wizard::ApplyToPanels(w.project, 0, s, le, te);
  EXPECT_FALSE(result.applied);
  // A refusal carries the index of a panel, which starts at 0, so a negative value would mean that
  // none was named.
  EXPECT_GE(result.invalidPanel, 0);
  // Panel 0 must show neither a moved tip nor a new curve after the refusal.
  EXPECT_DOUBLE_EQ(w.Panel(0).yLEFineMM, leTip);
  EXPECT_EQ(Vertices(w.Panel(0).CurvaLE).size(), before.size());
}

TEST(EllipticWizard, SettingsKeepTheirSectionAndRefuseStrayValues) {
  WingTestEnv env;
  {
    CSettingsFile ini;
    // Out-of-range values are put straight into the file, past the checks of the settings type.
    // The block closes this settings object before the next one reads.
    ini.WriteInt("DialEllipticWizard", "BordiScelti", 7);
    ini.WriteDouble("DialEllipticWizard", "StartAngleLE", 3.0);
    ini.WriteDouble("DialEllipticWizard", "ExtraLengthMM", -5.0);
    ini.WriteInt("DialEllipticWizard", "SweptBackTE", 1);
  }
  CSettingsFile ini;
  EllipticWizardSettings s = EllipticWizardSettings::Read(ini);
  // Each stray value has its own answer: the unknown choice 7 falls back to Both, 3.0 radians
  // (about 172 degrees) is cut to the maximum angle, and the length of -5 becomes 0. The valid 1
  // is kept and means Elliptic.
  EXPECT_EQ(s.BordiScelti, EllipticEdges::Both);
  EXPECT_DOUBLE_EQ(s.StartAngleLE, wing_wizard::kMaxStartAngle);
  EXPECT_DOUBLE_EQ(s.ExtraLengthMM, 0.0);
  EXPECT_EQ(s.SweptBackTE, wing_wizard::SweptBackType::Elliptic);
  s.SweptBackMM = 12.5;
  s.BordiScelti = EllipticEdges::TrailingOnly;
  s.Write(ini);
  // The first settings object is still open here, so what Write stored must be visible to a second
  // one without closing the first.
  CSettingsFile again;
  const EllipticWizardSettings back = EllipticWizardSettings::Read(again);
  EXPECT_DOUBLE_EQ(back.SweptBackMM, 12.5);
  EXPECT_EQ(back.BordiScelti, EllipticEdges::TrailingOnly);
}

TEST(EllipticWizard, GermanTextsShowWhole) {
  // The catalogue is loaded before the dialog is made and outlives it, so the texts measured are
  // the German ones.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  EllipticWing w;
  wing_editors::EllipticWizardRequest request;
  request.project = &w.project;
  // The callbacks do nothing, so the dialog can call them with no editor behind it.
  request.preview = [](const CQvxCurve&, const CQvxCurve&) {};
  request.redraw = [] {};
  CDialEllipticWizard wizard(request);
  EXPECT_EQ(controls::testing::ClippedTextsShown(wizard, "elliptic wizard"), std::vector<std::string>{});
}

// Through the windows: the planform page's advanced editor, its elliptic
// button, the wizard's typed angles, spins, OK and the refusal of crossing
// edges.
TEST(EllipticWizard, RunsFromTheOutlinesEditorOfThePlanformPage) {
  EllipticWing w(false);
  AppEnvironment appEnv;
  InstallWingWizard(appEnv);
  w.project.SetName("Plan");
  w.project.SetActivePage(kPageWingPlan);
  CProjectSheet sheet(w.project);
  sheet.SetActivePage(kPageWingPlan);
  sheet.show();
  auto* page = dynamic_cast<CProgettoPageWingPlan*>(sheet.GetActivePage());
  ASSERT_NE(page, nullptr);
  // Remembered for the end of the test, where the trailing edge must still have this value.
  const double teTip0 = w.Panel(0).yTEFineMM;

  // An ASSERT inside a callback leaves that callback only, and a callback whose window never opens
  // doesn't run at all. The flags let the test body notice both.
  bool editorSeen = false, refusedSeen = false, wizardAccepted = false;
  // Each callback is registered before the click that opens its window, because the flags are read
  // as soon as the outer click returns.
  WhenShown<CDialWingplanOutlines>([&](CDialWingplanOutlines& editor) {
    editorSeen = true;
    auto* list = editor.findChild<QTreeWidget*>("id1000");
    auto* elliptic = editor.findChild<QPushButton*>("id1315");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(elliptic, nullptr);
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    ASSERT_TRUE(elliptic->isEnabled());

    WhenShown<CDialEllipticWizard>([&](CDialEllipticWizard& wizard) {
      auto edit = [&](int id) { return wizard.findChild<CEditDouble*>(QStringLiteral("id%1").arg(id)); };
      auto* angle = edit(1319);
      ASSERT_NE(angle, nullptr);
      // Chooses the leading edge alone, which is why the trailing edge's angle is disabled below
      // and why the stored choice is 0 at the end.
      QTest::mouseClick(wizard.findChild<QRadioButton*>("id1314"), Qt::LeftButton);
      // Selecting the old text first makes the keys replace it. The value is read only after the
      // button click that follows the typing.
      const auto typeInto = [&](CEditDouble* e, const char* text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        wizard.findChild<QPushButton*>("id1034")->click();
      };
      // The field shows degrees, whereas the settings hold radians; the limits are the same 81 and
      // -63.
      typeInto(angle, "90");
      EXPECT_DOUBLE_EQ(angle->GetValue(), 81.0);
      typeInto(angle, "-80");
      EXPECT_DOUBLE_EQ(angle->GetValue(), -63.0);
      // The trailing edge's controls wait while only the leading edge is chosen.
      EXPECT_FALSE(edit(1321)->isEnabled());
      // Finds a button by its position among the tool buttons of the spin: 0 raises the angle and
      // 1 lowers it.
      auto spin = [&](int id, int button) {
        return wizard.findChild<QWidget*>(QStringLiteral("id%1").arg(id))->findChildren<QToolButton*>()[button];
      };
      angle->SetValue(59.0, 2);
      spin(1327, 0)->click();
      spin(1327, 0)->click();
      EXPECT_DOUBLE_EQ(angle->GetValue(), 60.0);
      angle->SetValue(-59.0, 2);
      spin(1327, 1)->click();
      spin(1327, 1)->click();
      EXPECT_DOUBLE_EQ(angle->GetValue(), -60.0);

      // A sweep that crosses the edges is refused and the wizard stays.
      wizard.findChild<QPushButton*>("id1336")->click();
      // The button has brought the angle back from -60 to 0, so the refusal that follows is due to
      // the sweep alone.
      EXPECT_DOUBLE_EQ(angle->GetValue(), 0.0);
      wizard.findChild<CEditDoubleUM*>("id1318")->SetValue(600.0);
      wizard.accept();
      refusedSeen = w.env.ui.Saw("Invalid setup on Panel '");
      EXPECT_TRUE(wizard.isVisible());
      wizard.findChild<CEditDoubleUM*>("id1318")->SetValue(0.0);
      wizard.accept();
      wizardAccepted = !wizard.isVisible();
      // Closes a wizard that was refused a second time, so that a failure here can't leave its
      // window open over the editor.
      if (!wizardAccepted) wizard.reject();
    });
    elliptic->click();
    editor.accept();
  });
  page->findChild<QPushButton*>(QStringLiteral("id%1").arg(CProgettoPageWingPlan::kAdvancedId))->click();
  EXPECT_TRUE(editorSeen);
  EXPECT_TRUE(refusedSeen);
  EXPECT_TRUE(wizardAccepted);
  // Only the leading edge took the ellipse.
  EXPECT_GT(Vertices(w.Panel(0).CurvaLE).size(), 2u);
  EXPECT_DOUBLE_EQ(w.Panel(0).yTEFineMM, teTip0);
  CSettingsFile ini;
  // The fallback of -1 tells a missing entry from the stored choice 0.
  EXPECT_EQ(ini.GetInt("DialEllipticWizard", "BordiScelti", -1), 0);
}

// A ".pan" with an elliptic planform imports as one once the program has
// installed the wizard.
TEST(EllipticWizard, EllipticPanelImportsWithEllipticEdges) {
  WingTestEnv env;
  platform::ScopedUserInteraction scoped{env.ui};
  AppEnvironment appEnv;
  InstallWingWizard(appEnv);
  std::string dat = "NACA 0012\n";
  // Writes the NACA 0012 outline in the usual order, from the trailing edge over the top to the
  // nose. The factor 0.6 is 5 times the thickness of 0.12; at x = 0.5 the half thickness is about
  // 0.053.
  for (int i = 20; i >= 0; --i) {
    const double x = i / 20.0, t = 0.6 * (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                                          0.1015 * x * x * x * x);
    dat += std::to_string(x) + " " + std::to_string(t) + "\n";
  }
  // Goes back along the underside with the sign turned. It starts at 1 because the nose point at x
  // = 0 is already written.
  for (int i = 1; i <= 20; ++i) {
    const double x = i / 20.0, t = 0.6 * (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                                          0.1015 * x * x * x * x);
    dat += std::to_string(x) + " " + std::to_string(-t) + "\n";
  }
  env.dir.Write("naca.dat", dat);
  {
    CSettingsFile program;
    program.WriteString("ArchivioAmperla", "LibreriaAttuale", env.dir.File("none.db"));
  }
  // The panel file names two profiles, so the same outline is queued twice as the answer to a file
  // choice.
  for (int i = 0; i < 2; ++i) env.ui.openChoices.push_back({env.dir.File("naca.dat")});
  env.dir.Write("Ell.pan",
                "[Header]\nTipoPannello=2\n[Gen]\nTipoPianta=1\nLunghezza=800\nTerminale=50\nCorda0=300\nCorda1=200\n"
                "Freccia=25\n[Prof]\nNomeProfilo0=NACA 0012\nNomeProfilo1=NACA 0012\n");
  CDialImportPan dialog(env.Archive());
  ASSERT_EQ(dialog.ImportPanelFile(env.dir.File("Ell.pan"), ""), 1);
  const CPannello& p = *dialog.GetProject()->Pannelli.items[0];
  EXPECT_GT(Vertices(p.CurvaLE).size(), 4u);
  EXPECT_GT(Vertices(p.CurvaTE).size(), 4u);
  // The tip is cut 50 mm before the ellipse's end, which lies 25 mm behind
  // the root chord's middle: the tip chord is short but open.
  EXPECT_GT(p.GetTipChord(), 0.0);
  // 200 is the file's Corda1, so the cut ellipse must end narrower than that chord.
  EXPECT_LT(p.GetTipChord(), 200.0);
  EXPECT_TRUE(env.ui.Saw("You imported an elliptic panel"));
}

}  // namespace
