// Panels, their stations and the section pickers over them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/qvx_curve.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "project/progetto.h"
#include "wing/section_pickers.h"
#include "wing/wing_panel.h"
#include "wing_test_env.h"

namespace {

// Checks the list of wing panels with its stations: how positions follow from lengths and edges,
// how edits pass from one panel to its neighbours, how the pickers encode a station and what
// survives saving and loading. A test adds panels with AddBody and AddTip and calls Place, which
// chains the panels along the span, draws the plan edges and then sets the stations on them. The
// tip edges of a panel are the root edges of the next, so an edit at one joint has to show on both
// sides of it. Editing calls answer 1 for done and 0 for refused, and a refusal must leave the
// panels as they were.
class WingPanelsTest : public ::testing::Test {
 protected:
  CPannelli& Panels() { return project->Pannelli; }
  // A body panel with stations at the given millimetres (root and tip when none).
  CPannello* AddBody(double length, std::vector<double> stationsMM = {}) {
    CPannello* p = Panels().AddNew();
    p->LunghezzaMM = length;
    p->yTEFineMM = 0.0;
    // Tip edges at 0 and at the root chord make an untapered panel. The chord is read at this
    // moment, so a test that wants another CordaRootMM sets it before calling AddBody.
    p->yLEFineMM = project->CordaRootMM;
    if (stationsMM.empty()) stationsMM = {0.0, length};
    // The panel's length is already set at this point; a station takes its position as a share of
    // that length.
    for (double mm : stationsMM) p->Centine.AddCentina()->SetPosition(mm);
    return p;
  }
  // A wing tip gets no stations of its own here, unlike a body panel.
  CPannello* AddTip(double length) {
    CPannello* p = Panels().AddNew();
    p->LunghezzaMM = length;
    p->IS_WINGTIP = 1;
    return p;
  }
  // The order matters: the plan lines are drawn from the panel positions, and the stations take
  // their edge points from the plan lines. A test that changes lengths or edges directly must call
  // this again before it reads positions.
  void Place() {
    Panels().UpdatePanelPositions(0);
    Panels().BuildPlanLines();
    Panels().ValidateCentine();
  }
  std::vector<double> Lengths() {
    std::vector<double> out;
    for (const auto& p : Panels().items) out.push_back(p->LunghezzaMM);
    return out;
  }
  // Positions are measured from the panel's own root, not from the wing root.
  static std::vector<double> StationsMM(const CPannello& p) {
    std::vector<double> out;
    for (const auto& c : p.Centine.items) out.push_back(c->PosizioneNominaleMM);
    return out;
  }

  // env stands before project because the project's initialiser calls env.Archive(). Members are
  // destroyed in reverse order, so the project also goes first.
  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};

// The size check comes first and leaves this helper when it fails, so the loop cannot index past
// the end of want. The calling test itself goes on after such a failure.
void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << what << " [" << i << "]";
}

// ---- section pickers --------------------------------------------------------------

TEST_F(WingPanelsTest, SectionComboListsTheStationsOfBodyPanelsOnly) {
  AddBody(300, {0, 150, 300});
  AddBody(200);
  AddTip(50);
  Place();
  SectionCombo combo;
  FillSectionCombo(Panels(), combo, true, false);
  // The number behind an item is panel x 1000 + station, so the tip of panel B is 1 x 1000 + 1 =
  // 1001. The planform item has -1, and the wing tip panel adds nothing.
  const std::vector<std::pair<std::string, int>> want = {{"Wing planform", -1},
                                                         {"Panel 'A' - Root", 0},
                                                         {"Panel 'A' - Split 1", 1},
                                                         {"Panel 'A' - Tip", 2},
                                                         {"Panel 'B' - Root", 1000},
                                                         {"Panel 'B' - Tip", 1001}};
  ASSERT_EQ(combo.items.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(combo.items[i].text, want[i].first);
    EXPECT_EQ(combo.items[i].data, want[i].second);
  }
  EXPECT_EQ(combo.selected, 0);

  uint32_t panel = 0, station = 0;
  GetComboPanelSplit(combo, 0, panel, station);
  // The -1 of this item is split as an unsigned number: 4294967295 / 1000 gives 4294967 with
  // remainder 295. A caller has to recognise the planform item before using the pair.
  EXPECT_EQ(panel, 4294967u);  // the planform item names no station
  EXPECT_EQ(station, 295u);
  GetComboPanelSplit(combo, 5, panel, station);
  EXPECT_EQ(panel, 1u);
  EXPECT_EQ(station, 1u);

  // Panel 0, station 2 has the number 2 but is item 3, since the planform item comes first.
  SelectComboPanelSplit(combo, 0, 2);
  EXPECT_EQ(combo.selected, 3);
  // A station that is not in the list selects item 0, the planform; with an empty list the
  // selection stays -1.
  SelectComboPanelSplit(combo, 7, 7);
  EXPECT_EQ(combo.selected, 0);
  SectionCombo empty;
  SelectComboPanelSplit(empty, 0, 0);
  EXPECT_EQ(empty.selected, -1);

  // Span positions: A's stations at 0, 150, 300, B's at 300 and 500.
  ASSERT_TRUE(SelectNearestSectionInCombo(Panels(), combo, 420.0));
  EXPECT_EQ(combo.items[combo.selected].data, 1001);
  // A's tip and B's root both stand at 300, each 10 mm away. The earlier item is taken, so the
  // joint resolves to the inner panel.
  ASSERT_TRUE(SelectNearestSectionInCombo(Panels(), combo, 310.0));
  EXPECT_EQ(combo.items[combo.selected].data, 2) << "the first of equal distances";
}

TEST_F(WingPanelsTest, NoseTemplateItemsDecodeWithTheirFlag) {
  AddBody(100);
  AddBody(100);
  Place();
  // 30 mm is the largest spacing allowed: 100 mm then need four gaps of 25 mm, which makes three
  // templates.
  ASSERT_EQ(Panels().items[1]->CentineNoseTemplates.InsertSpaced(30, 0, 100), 3);
  SectionCombo combo;
  FillSectionCombo(Panels(), combo, false, true);
  // Two stations for each panel, followed by B's three nose templates.
  ASSERT_EQ(combo.items.size(), 7u);
  EXPECT_EQ(combo.items[4].text, "Panel 'B' - #1 - 25.00 mm");
  // A nose template adds 10000 to the usual number: 10000 + 1 x 1000 + 2. The decoder takes that
  // part off again and reports it as the flag.
  EXPECT_EQ(combo.items[6].data, 11002);
  uint32_t panel = 0, station = 0;
  bool flag = false;
  GetComboPanelSplitFlag(combo, 6, panel, station, flag);
  EXPECT_TRUE(flag);
  EXPECT_EQ(panel, 1u);
  EXPECT_EQ(station, 2u);
  GetComboPanelSplitFlag(combo, 3, panel, station, flag);
  EXPECT_FALSE(flag);
  EXPECT_EQ(station, 1u);
}

TEST_F(WingPanelsTest, PanelRangeComboOffersTheJointStationsOfNeighbours) {
  // B's own stations stand 20 mm inside its ends; A's tip and C's root sit on the joints.
  AddBody(100);
  AddBody(100, {20, 50, 80});
  AddBody(100);
  Place();
  SectionCombo combo;
  // The range covers panel B alone, yet its ends are offered through the neighbours: "Root" is
  // station 1 of panel A (number 1) and "Tip" is station 0 of panel C (number 2000). The numbers
  // thus name another panel than the text does.
  FillPanelCombo(Panels(), combo, 1, 1, true, true);
  std::vector<std::pair<std::string, int>> got;
  for (const auto& item : combo.items) got.emplace_back(item.text, item.data);
  const std::vector<std::pair<std::string, int>> want = {{"Panel 'B' - Root", 1},
                                                         {"Panel 'B' - Split 1", 1000},
                                                         {"Panel 'B' - Split 2", 1001},
                                                         {"Panel 'B' - Split 3", 1002},
                                                         {"Panel 'B' - Tip", 2000}};
  EXPECT_EQ(got, want);
  // Bounds of -5 and -1 stand for the whole list: 2 + 3 + 2 stations.
  FillPanelCombo(Panels(), combo, -5, -1, false, false);
  EXPECT_EQ(combo.items.size(), 7u) << "every station of every body panel";
}

TEST_F(WingPanelsTest, PanelPairComboSkipsTheWingTip) {
  AddBody(100);
  AddBody(100);
  AddBody(100);
  AddTip(20);
  SectionCombo combo;
  // Four panels have three joints, and the one with the wing tip is left out. The number behind an
  // item is the index of the inner panel of the pair.
  FillPanelPairCombo(Panels(), combo);
  ASSERT_EQ(combo.items.size(), 2u);
  EXPECT_EQ(combo.items[1].text, "Panel 'B' - Panel 'C'");
  EXPECT_EQ(combo.items[1].data, 1);
}

TEST(GeometryUtilities, InterpolateClampAndSafeInverseSines) {
  // The first argument is the full length and the second the position on it. A length of 0 would
  // mean a division by zero; the answer is then the mean of the two values, here 3.
  EXPECT_DOUBLE_EQ(Interpolate(0.0, 123.0, 2.0, 4.0), 3.0);
  // Halfway along 10: 2 + (4 - 2) x 5 / 10 = 3.
  EXPECT_DOUBLE_EQ(Interpolate(10.0, 5.0, 2.0, 4.0), 3.0);
  EXPECT_DOUBLE_EQ(Interpolate(10.0, 2.5, 0.0, 4.0), 1.0);
  struct Case {
    double in, out;
  } cases[] = {{5, 10}, {95, 90}, {50, 50}};
  for (const Case& c : cases) {
    double v = c.in;
    // The value is changed in place, so the loop works on a copy of the case's input.
    ClampToRange(v, 10, 90);
    EXPECT_DOUBLE_EQ(v, c.out) << c.in;
  }
  // Rounding just past 1 must not turn into NaN.
  EXPECT_DOUBLE_EQ(ClampedAsin(1.0 + 1e-12), std::asin(1.0));
  EXPECT_DOUBLE_EQ(ClampedAcos(-1.0 - 1e-12), std::acos(-1.0));
}

TEST(GeometryUtilities, PointOnCurveAtX) {
  CQvxCurve line;
  ASSERT_TRUE(line.SetAsLine(CPoint2D(0, 0), CPoint2D(100, 50)));
  CPoint2D p(-1, -1);
  ASSERT_TRUE(PointOnCurveAtX(100.0, line, p));
  EXPECT_DOUBLE_EQ(p.x, 100.0);
  EXPECT_DOUBLE_EQ(p.y, 50.0);
  ASSERT_TRUE(PointOnCurveAtX(40.0, line, p));
  EXPECT_NEAR(p.x, 40.0, 1e-9);
  EXPECT_NEAR(p.y, 20.0, 1e-9);
  // Recognisable values go in first, to show that a miss leaves the caller's point untouched.
  p = CPoint2D(-1, -1);
  EXPECT_FALSE(PointOnCurveAtX(150.0, line, p));
  EXPECT_DOUBLE_EQ(p.x, -1.0);

  int segment = 0;
  double parameter = 0;
  bool atStart = false, atEnd = false;
  ASSERT_TRUE(LocateOnCurveAtX(0.0, line, segment, parameter, atStart, atEnd));
  EXPECT_TRUE(atStart);
  // A hit on the curve's start is reported through atStart with segment -1, so callers must look
  // at the flag before using the segment as an index.
  EXPECT_EQ(segment, -1);
  EXPECT_FALSE(LocateOnCurveAtX(-5.0, line, segment, parameter, atStart, atEnd));
}

// ---- stations ---------------------------------------------------------------------

TEST_F(WingPanelsTest, SpacedInsertionFillsBetweenTheEnds) {
  CPannello* p = AddBody(100);
  Place();
  // A stretch of 20 mm is shorter than the spacing of 30, so nothing is inserted and the two end
  // stations remain.
  EXPECT_EQ(p->Centine.InsertSpaced(30, 0, 20), 0);
  EXPECT_EQ(p->Centine.GetSize(), 2);
  // The spacing is an upper limit: 100 / 30 rounds up to four gaps, hence 25 mm apart and three
  // new stations.
  EXPECT_EQ(p->Centine.InsertSpaced(30, 0, 100), 3);
  ExpectNear(StationsMM(*p), {0, 25, 50, 75, 100}, "stations");
  // Inserted stations are marked as interpolated, and their stored fraction is 50 / 100.
  EXPECT_EQ(p->Centine.items[2]->Interpolated, 1);
  EXPECT_DOUBLE_EQ(p->Centine.items[2]->PosizioneDefPerc, 0.5);
}

TEST_F(WingPanelsTest, InsertionByPositionKeepsTheRibThicknessClear) {
  struct Case {
    double at;
    // With stations at 0, 50 and 100, a distance of 3 mm is enough (53 and 97) while 2 mm is not
    // (52). 48.5 and 99 are closer still, and 0 is already taken.
    bool inserted;
  } cases[] = {{52.0, false}, {53.0, true}, {48.5, false}, {99.0, false}, {97.0, true}, {0.0, false}};
  for (const Case& c : cases) {
    // A new project for each case, so that a station accepted in one case does not stand in the
    // way of the next. Pointers into the previous project are dead after this.
    project = std::make_unique<CProgetto>(env.Archive(), "", 1);
    CPannello* p = AddBody(100, {0, 50, 100});
    Place();
    const bool inserted = p->Centine.InsertAtPosition(c.at) != nullptr;
    EXPECT_EQ(inserted, c.inserted) << c.at;
    if (!inserted) continue;
    std::vector<double> order = StationsMM(*p);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << c.at;
  }
}

TEST_F(WingPanelsTest, ValidationNamesStationsAndPlacesThemOnTheEdges) {
  project->CordaRootMM = 200.0;
  AddBody(100);
  CPannello* p = AddBody(200, {0, 50, 200});
  p->yTEFineMM = 40.0;
  p->yLEFineMM = 160.0;
  Place();
  CCentina& mid = *p->Centine.items[1];
  EXPECT_EQ(mid.Nome, "B-2");
  EXPECT_EQ(p->Centine.FormatName(1, 0), "B-0");
  // The panel has three stations, so number 9 gets the placeholder "X" and not a made-up name.
  EXPECT_EQ(p->Centine.FormatName(1, 9), "X");
  // The span position adds the panel's start to the station's own position: 100 + 50.
  EXPECT_DOUBLE_EQ(mid.GetSpanPosition(false), 150.0);
  // The station stands at a quarter of the panel. The trailing edge rises from 0 to 40 and so
  // reaches 10, the leading edge falls from 200 to 160 and so reaches 190, and the chord is the
  // difference, 180.
  EXPECT_NEAR(mid.PuntoTE.y, 10.0, 1e-9);
  EXPECT_NEAR(mid.PuntoLE.y, 190.0, 1e-9);
  EXPECT_NEAR(mid.Section.ChordMM, 180.0, 1e-9);
  ASSERT_EQ(mid.UpdateGeometry(), 1);

  project->DistanzaFraSemialiMM = 30.0;
  // With true the station also moves out by half the distance between the half wings: 150 + 30 /
  // 2.
  EXPECT_DOUBLE_EQ(mid.GetSpanPosition(true), 165.0);
}

TEST_F(WingPanelsTest, StationOfAZeroLengthPanelKeepsItsPositions) {
  CPannello* p = AddBody(100, {0, 40, 100});
  Place();
  // A length of 0 leaves no fraction to compute. Both the setter and the update then leave the old
  // 40 mm in place, and the update says so with 0.
  p->LunghezzaMM = 0.0;
  CCentina& c = *p->Centine.items[1];
  c.SetPosition(70.0);
  EXPECT_DOUBLE_EQ(c.PosizioneNominaleMM, 40.0);
  EXPECT_EQ(c.UpdateFromFraction(), 0);
  EXPECT_DOUBLE_EQ(c.PosizioneApplicataMM, 40.0);
}

TEST_F(WingPanelsTest, PanelValidationSortsAndThinsItsStations) {
  // The stations are out of order, two of them are 0.01 mm apart, and the last one stops short of
  // the tip. Validation sorts them, drops one of the close pair and ends the panel at 200.
  CPannello* p = AddBody(200, {0, 120, 60, 60.01, 190});
  CPannello* tip = AddTip(30);
  tip->Centine.AddCentina();
  Place();
  // ValidateStations tidies the list of one panel; ValidateCentine then brings the millimetre
  // positions up to date, so they are read after both calls.
  p->ValidateStations();
  tip->ValidateStations();
  Panels().ValidateCentine();
  ExpectNear(StationsMM(*p), {0, 60, 120, 200}, "stations");
  EXPECT_EQ(tip->Centine.GetSize(), 0);
  // One station cannot bound a panel, so validation starts over with root and tip.
  p->Centine.items.resize(1);
  p->ValidateStations();
  Panels().ValidateCentine();
  ExpectNear(StationsMM(*p), {0, 200}, "reset stations");
}

TEST_F(WingPanelsTest, SortByFractionAndListEdits) {
  CPannello* p = AddBody(100, {0, 100});
  // The new stations are appended after the tip and 0.2 occurs twice. Sorting moves them into
  // place and, unlike validation, keeps the pair.
  for (double f : {0.7, 0.2, 0.2, 0.5}) p->Centine.AddCentina()->PosizioneDefPerc = f;
  p->Centine.SortByFraction();
  std::vector<double> fractions;
  for (const auto& c : p->Centine.items) fractions.push_back(c->PosizioneDefPerc);
  ExpectNear(fractions, {0, 0.2, 0.2, 0.5, 0.7, 1.0}, "fractions");

  const int removed = p->Centine.items[2]->Id;
  p->Centine.RemoveById(removed);
  EXPECT_EQ(p->Centine.IndexOfId(removed), -1);
  p->Centine.RemoveInner();
  EXPECT_EQ(p->Centine.GetSize(), 2);
  // With just the two end stations left, a second call has nothing to remove and must not take the
  // ends.
  p->Centine.RemoveInner();
  EXPECT_EQ(p->Centine.GetSize(), 2);
  const int before = p->Centine.MaxId();
  // A new id is one above the highest in use, so it cannot repeat the id of another station in the
  // list.
  EXPECT_EQ(p->Centine.AddCentina()->Id, before + 1);
}

// ---- stored form ------------------------------------------------------------------

TEST_F(WingPanelsTest, AnEarlierProjectReadsIntoTheRecordsAndKeepsWhatIsNotModelled) {
  env.dir.Write("archive/Old/Settings.ini",
                "[Gen]\nLunghezzaMM=500\nCordaRootMM=200\n[Pannelli]\nNum=2\n"
                "[Pannello_#0]\nId=7\nLunghezzaMM=400\nIS_WINGTIP=0\nyTEFineMM=30\nyLEFineMM=180\n"
                "SpessoreInizioTE=0.8\nSpessoreFineTE=0.4\nPanelThicknessTransition=1\nDiedroTipo=2\n"
                "DiedroAngolo=0.05\nDiedroElevazioneMM=12\nWashoutTipoInizio=0\nWashoutTipoFine=1\n"
                "WashoutAngoloInizio=0.01\nWashoutAngoloFine=-0.02\nWashoutTransition=1\n"
                "[Pannello_#0_ProfiloInizio]\nNome=keyed root\n"
                "[Pannello_#0_Centine]\nNum=2\n"
                "[Pannello_#0_Centina_#0]\nId=3\nPosizioneDefPerc=0\nSpessoreMM0=2.5\nSpessoreMM1=1.5\n"
                "AngleVertApplicato=0.03\nRibAlleggs0_AUTO=1\n"
                "[Pannello_#0_Centina_#0_CuttingStrategy]\nMode=2\n"
                "[Pannello_#0_Centina_#1]\nId=4\nPosizioneDefPerc=1\n"
                "[Pannello_#1]\nId=8\nLunghezzaMM=100\nIS_WINGTIP=1\nThicknessWingTipMM=4\n");
  // The last argument 1 asks for the full load; the test of the light load further down passes 0.
  auto p = std::make_unique<CProgetto>(env.Archive(), "Old", 1);
  ASSERT_EQ(p->Pannelli.GetSize(), 2);
  const CPannello& a = *p->Pannelli.items[0];
  EXPECT_EQ(a.Id, 7);
  EXPECT_DOUBLE_EQ(a.SpessoreInizioTE, 0.8);
  EXPECT_DOUBLE_EQ(a.SpessoreFineTE, 0.4);
  EXPECT_EQ(a.PanelThicknessTransition, 1);
  EXPECT_EQ(a.DiedroTipo, DihedralType::ByAngle) << "an interpolated dihedral is never kept";
  EXPECT_DOUBLE_EQ(a.DiedroAngolo, 0.05);
  EXPECT_DOUBLE_EQ(a.DiedroElevazioneMM, 12.0);
  EXPECT_EQ(a.WashoutTipoFine, WashoutType::Interpolated);
  EXPECT_DOUBLE_EQ(a.WashoutAngoloFine, -0.02);
  EXPECT_EQ(a.WashoutTransitionKind, WashoutTransition::TrailingEdgeRise);
  EXPECT_EQ(a.ProfiloInizio.Nome, "keyed root") << "file format 0 keeps the airfoils in the settings";
  ASSERT_EQ(a.Centine.GetSize(), 2);
  const CCentina& root = *a.Centine.items[0];
  EXPECT_EQ(root.Id, 3);
  EXPECT_DOUBLE_EQ(root.SpessoreMM[0], 2.5);
  EXPECT_DOUBLE_EQ(root.SpessoreMM[1], 1.5);
  EXPECT_DOUBLE_EQ(root.Section.VerticalAngle, 0.03);
  EXPECT_DOUBLE_EQ(a.Centine.items[1]->PosizioneApplicataMM, 400.0) << "validated after the load";
  // The second station stores no thickness in the file, so it keeps the default of 3 mm.
  EXPECT_DOUBLE_EQ(a.Centine.items[1]->SpessoreMM[0], 3.0);
  EXPECT_DOUBLE_EQ(p->Pannelli.items[1]->ThicknessWingTipMM, 4.0);
  // The wing tip starts where the first panel ends, a value worked out after the load and not
  // stored in the file above.
  EXPECT_DOUBLE_EQ(p->Pannelli.items[1]->xInizioMM, 400.0);

  // The new name sends the save to a folder of its own, so the settings read back below were
  // written by this save.
  p->SetName("Again");
  ASSERT_EQ(p->SaveWithName(0, 0), 1) << p->GetLastSaveError();
  CSettingsFile again(env.dir.File("archive/Again/Settings.ini"), true);
  ASSERT_TRUE(again.LoadCache());
  // Neither this key nor the cutting strategy is read into a field checked above; the save must
  // still write them out, or an older project would lose them.
  EXPECT_EQ(again.GetInt("Pannello_#0_Centina_#0", "RibAlleggs0_AUTO", 0), 1);
  EXPECT_EQ(again.GetInt("Pannello_#0_Centina_#0_CuttingStrategy", "Mode", 0), 2);
  EXPECT_EQ(again.GetString("Pannello_#0_ProfiloInizio", "Nome", ""), "keyed root");
  // The stored type 2 was turned into ByAngle on loading, and the save writes that as 0.
  EXPECT_EQ(again.GetInt("Pannello_#0", "DiedroTipo", -1), 0);
  EXPECT_DOUBLE_EQ(again.GetDouble("Pannello_#0", "WashoutAngoloInizio", 0), 0.01);
  EXPECT_DOUBLE_EQ(again.GetDouble("Pannello_#0_Centina_#0", "SpessoreMM0", 0), 2.5);
}

TEST_F(WingPanelsTest, PanelMaterialAndWingTipHolesAreModelled) {
  project->SetName("Tip");
  AddBody(300);
  CPannello* tip = AddTip(60);
  Place();
  tip->Materiale.SetId(0);
  tip->Materiale.Nome = "Balsa 8";
  tip->Materiale.Peso = 0.12;
  CShape& hole = *tip->WingTipAlleggs.AddNew();
  hole.SetEllipse(CPoint2D(320, 90), 20, 10, 0.0);
  // The outline has to be built after the ellipse is set; the valid flag is checked before the
  // hole is copied and saved.
  hole.BuildOutline();
  ASSERT_TRUE(hole.valid);
  // The undo copy carries them.
  CPannelli copy(nullptr);
  copy.CopyFrom(Panels());
  EXPECT_EQ(copy.items[1]->Materiale.Nome, "Balsa 8");
  // The holes are part of what CopyFrom carries, so undoing a step does not lose them.
  EXPECT_EQ(copy.items[1]->WingTipAlleggs.GetSize(), 1);
  EXPECT_DOUBLE_EQ(copy.items[1]->ThicknessWingTipMM, tip->ThicknessWingTipMM);

  ASSERT_EQ(project->SaveWithName(0, 0), 1) << project->GetLastSaveError();
  auto again = std::make_unique<CProgetto>(env.Archive(), "Tip", 1);
  ASSERT_EQ(again->Pannelli.GetSize(), 2);
  const CPannello& read = *again->Pannelli.items[1];
  EXPECT_EQ(read.Materiale.Nome, "Balsa 8");
  EXPECT_DOUBLE_EQ(read.Materiale.Peso, 0.12);
  ASSERT_EQ(read.WingTipAlleggs.GetSize(), 1);
  const CShape& back = *read.WingTipAlleggs.items[0];
  EXPECT_EQ(back.kind, static_cast<int>(ShapeKind::Ellipse));
  EXPECT_DOUBLE_EQ(back.PcMM.x, 320);
  EXPECT_DOUBLE_EQ(back.Value1MM, 20);
}

TEST_F(WingPanelsTest, PlanCurvesAndAirfoilFilesTravelWithTheProject) {
  project->SetName("Files");
  // Format 1 writes the airfoils to .pro files next to the settings, whereas format 0 keeps them
  // in the settings themselves.
  project->TipoFormatoFile = 1;
  CPannello* a = AddBody(300);
  a->yTEFineMM = 20;
  a->ProfiloInizio.Nome = "Root airfoil with a long name";
  for (double x : {0.0, 50.0, 100.0}) {
    a->ProfiloInizio.XYSup.AddPoint(x, x == 50.0 ? 6.0 : 0.0);
    a->ProfiloInizio.XYInf.AddPoint(x, x == 50.0 ? -2.0 : 0.0);
  }
  a->ProfiloFine = a->ProfiloInizio;
  a->ProfiloFine.Nome = "Tip airfoil";
  Place();
  ASSERT_EQ(project->SaveWithName(0, 0), 1) << project->GetLastSaveError();
  for (const char* name : {"CurvaTE_0.cur", "CurvaLE_0.cur", "Pannello_#0_ProfiloInizio.pro", "Pannello_#0_ProfiloFine.pro"})
    EXPECT_TRUE(platform::paths::FileExists(env.dir.File(std::string("archive/Files/") + name))) << name;

  auto back = std::make_unique<CProgetto>(env.Archive(), "Files", 1);
  ASSERT_EQ(back->Pannelli.GetSize(), 1);
  const CPannello& b = *back->Pannelli.items[0];
  EXPECT_EQ(b.ProfiloInizio.Nome, "Root airfoil with a long name");
  EXPECT_EQ(b.ProfiloFine.Nome, "Tip airfoil");
  EXPECT_EQ(b.ProfiloInizio.XYSup.GetSize(), 3);
  EXPECT_TRUE(back->Pannelli.HasEndAirfoils());
  CPoint2D start, end;
  EXPECT_EQ(b.CurvaTE.GetKind(), 6) << "a straight two-point polyline";
  ASSERT_TRUE(b.CurvaTE.GetEndPoint(0, start));
  ASSERT_TRUE(b.CurvaTE.GetEndPoint(1, end));
  EXPECT_NEAR(end.x, 300.0, 1e-9);
  EXPECT_NEAR(end.y, 20.0, 1e-9);
  // The station geometry reads the curves that came back.
  EXPECT_NEAR(b.Centine.items[1]->PuntoTE.y, 20.0, 1e-9);

  // A missing curve file leaves the curve as it was.
  CQvxCurve kept;
  kept.StartPolyline(CPoint2D(0, 0));
  kept.AddVertex(CPoint2D(1, 1));
  // Reading fails on the missing file, and the two points put in beforehand must still be there
  // afterwards.
  EXPECT_FALSE(CPannello::ReadCurveFile(env.dir.File("nowhere.cur"), kept));
  ASSERT_TRUE(kept.GetEndPoint(1, end));
  EXPECT_DOUBLE_EQ(end.x, 1.0);
}

TEST_F(WingPanelsTest, AWashoutPivotAtTheTrailingEdgeIsRefusedOnLoad) {
  struct Case {
    const char* stored;
    double kept;
    // Accepted are values from 0 up to, but not including, 1. Anything else falls back to 0.25 and
    // is reported, so 1 and -0.1 both end up as 0.25, while 0 is kept.
    bool reported;
  } cases[] = {{"0.4", 0.4, false}, {"0", 0.0, false}, {"1", 0.25, true}, {"1.5", 0.25, true}, {"-0.1", 0.25, true}};
  for (const Case& c : cases) {
    // Messages pile up in env, so a report from the case before would otherwise count for this
    // one.
    env.ui.messages.clear();
    env.dir.Write("archive/Pivot/Settings.ini", std::string("[PanelsSetting]\nWashoutApplicationPerc=") + c.stored + "\n");
    auto p = std::make_unique<CProgetto>(env.Archive(), "Pivot", 1);
    EXPECT_DOUBLE_EQ(p->WashoutApplicationPerc, c.kept) << c.stored;
    EXPECT_EQ(env.ui.Saw("WashoutApplicationPerc"), c.reported) << c.stored;
  }
}

TEST_F(WingPanelsTest, ALightLoadReadsOnlyTheLightKeys) {
  env.dir.Write("archive/Light/Settings.ini",
                "[Pannelli]\nNum=1\n[Pannello_#0]\nId=5\nLunghezzaMM=400\nDiedroAngolo=0.05\n"
                "[Pannello_#0_Centine]\nNum=1\n[Pannello_#0_Centina_#0]\nId=3\nPosizioneDefPerc=0.5\n"
                "SpessoreMM0=2.5\nAngleVertApplicato=0.03\n");
  auto p = std::make_unique<CProgetto>(env.Archive(), "Light", 0);
  ASSERT_EQ(p->Pannelli.GetSize(), 1);
  const CPannello& a = *p->Pannelli.items[0];
  // The angle is in the file but is not among the light keys, so the field keeps 0. Of the
  // station's keys the Id and the thickness arrive; its fraction and its vertical angle do not.
  EXPECT_DOUBLE_EQ(a.DiedroAngolo, 0.0);
  ASSERT_EQ(a.Centine.GetSize(), 1);
  EXPECT_EQ(a.Centine.items[0]->Id, 3);
  EXPECT_DOUBLE_EQ(a.Centine.items[0]->SpessoreMM[0], 2.5);
  EXPECT_DOUBLE_EQ(a.Centine.items[0]->PosizioneDefPerc, 0.0);
  EXPECT_DOUBLE_EQ(a.Centine.items[0]->Section.VerticalAngle, 0.0);
}

// ---- panel list -------------------------------------------------------------------

TEST_F(WingPanelsTest, BodyPanelsNamesAndSettingsChecks) {
  EXPECT_EQ(Panels().LastBodyPanelIndex(), -1);
  AddTip(40);
  // A wing tip alone does not count as a body panel, and the checks for dihedral and washout then
  // answer false.
  EXPECT_EQ(Panels().LastBodyPanelIndex(), -1);
  EXPECT_FALSE(Panels().HasTipDihedral());
  EXPECT_FALSE(Panels().HasRootWashout());
  Panels().RemoveAll();
  CPannello* a = AddBody(100);
  EXPECT_EQ(Panels().LastBodyPanelIndex(), 0);
  CPannello* b = AddBody(100);
  AddTip(40);
  EXPECT_EQ(Panels().LastBodyPanelIndex(), 1);
  EXPECT_EQ(Panels().PanelName(0), "A");
  // The letter follows the position in the list, and a wing tip adds a T.
  EXPECT_EQ(Panels().PanelName(2), "CT");

  EXPECT_FALSE(Panels().HasEndAirfoils());
  a->ProfiloInizio.Nome = "root";
  // Two airfoils are needed, at the root of the first panel and at the tip of the last body panel;
  // one of them is not enough.
  EXPECT_FALSE(Panels().HasEndAirfoils());
  b->ProfiloFine.Nome = "tip";
  EXPECT_TRUE(Panels().HasEndAirfoils());

  EXPECT_TRUE(Panels().HasTipDihedral());
  b->DiedroTipo = DihedralType::Interpolated;
  // An interpolated value needs a given one further out. At the last body panel there is none, so
  // this no longer counts as a tip dihedral.
  EXPECT_FALSE(Panels().HasTipDihedral());
  EXPECT_TRUE(Panels().HasRootWashout());
  a->WashoutTipoInizio = WashoutType::Interpolated;
  EXPECT_FALSE(Panels().HasRootWashout());
  EXPECT_TRUE(Panels().HasTipWashout());
  b->WashoutTipoFine = WashoutType::Interpolated;
  EXPECT_FALSE(Panels().HasTipWashout());
}

TEST_F(WingPanelsTest, PanelSettingsPageAsksForWhatThePanelsLack) {
  struct Case {
    std::function<void(CPannello&, CPannello&)> change;
    // The first case is a complete wing. Each of the others takes away one requirement, so one
    // message is expected and can be matched exactly.
    int message;  // 0: the page is passed
  } cases[] = {
      {[](CPannello&, CPannello&) {}, 0},
      {[](CPannello& a, CPannello&) { a.ProfiloInizio.Nome.clear(); }, platform::text_id::kEndAirfoilsRequired},
      {[](CPannello&, CPannello& b) { b.DiedroTipo = DihedralType::Interpolated; },
       platform::text_id::kTipDihedralRequired},
      {[](CPannello& a, CPannello&) { a.WashoutTipoInizio = WashoutType::Interpolated; },
       platform::text_id::kRootWashoutRequired},
      {[](CPannello&, CPannello& b) { b.WashoutTipoFine = WashoutType::Interpolated; },
       platform::text_id::kTipWashoutRequired},
  };
  for (const Case& c : cases) {
    project = std::make_unique<CProgetto>(env.Archive(), "", 1);
    project->SetName("Pages");
    CPannello* a = AddBody(300);
    CPannello* b = AddBody(300);
    AddTip(40);
    a->ProfiloInizio.Nome = "root";
    b->ProfiloFine.Nome = "tip";
    // The change comes before Place, so the page is checked against positions that already include
    // it.
    c.change(*a, *b);
    Place();
    env.ui.messages.clear();
    project->SetActivePage(kPagePanelsSetting);
    project->GoNextPage();
    if (c.message == 0) {
      EXPECT_NE(project->GetActivePage(), kPagePanelsSetting);
      EXPECT_TRUE(env.ui.messages.empty());
    } else {
      // A refused page stays the active one, and the list of texts must hold this one message and
      // no other.
      EXPECT_EQ(project->GetActivePage(), kPagePanelsSetting) << c.message;
      EXPECT_EQ(env.ui.Texts(), std::vector<std::string>{platform::LoadText(c.message)});
    }
  }
}

TEST_F(WingPanelsTest, PlanformLengthEdits) {
  struct Case {
    const char* what;
    int index;
    double length;
    LengthEditMode mode;
    int result;
    std::vector<double> lengths;
    // The change is shared equally: 300 to 240 frees 60 mm, 30 for each of the two other panels,
    // and 300 to 400 takes 50 from each. When the following panels merely move, the span changes
    // instead, to 840. A length of 890 is refused, as it would leave 10 mm for two panels.
    double span;
  } cases[] = {
      {"shorter, following absorb", 0, 240, LengthEditMode::FollowingAbsorb, 1, {240, 330, 330}, 900},
      {"shorter, following move", 0, 240, LengthEditMode::MoveFollowing, 1, {240, 300, 300}, 840},
      {"longer, following absorb", 0, 400, LengthEditMode::FollowingAbsorb, 1, {400, 250, 250}, 900},
      {"no room for the minimal lengths", 0, 890, LengthEditMode::FollowingAbsorb, 0, {300, 300, 300}, 900},
      {"below 0.1 mm changes nothing", 1, 300.05, LengthEditMode::MoveFollowing, 1, {300, 300, 300}, 900},
      {"shorter, preceding absorb", 2, 240, LengthEditMode::PrecedingAbsorb, 1, {330, 330, 240}, 900},
      {"longer, preceding absorb", 2, 400, LengthEditMode::PrecedingAbsorb, 1, {250, 250, 400}, 900},
      {"last panel in mode 1 goes to mode 2", 2, 240, LengthEditMode::FollowingAbsorb, 1, {330, 330, 240}, 900},
      {"below the minimal length", 1, 5, LengthEditMode::MoveFollowing, 0, {300, 300, 300}, 900},
      {"outside the list", 3, 100, LengthEditMode::MoveFollowing, 0, {300, 300, 300}, 900},
  };
  for (const Case& c : cases) {
    project = std::make_unique<CProgetto>(env.Archive(), "", 1);
    for (int i = 0; i < 3; ++i) AddBody(300);
    Place();
    // The result alone is not enough, since a change below 0.1 mm also returns 1 while nothing
    // moves.
    EXPECT_EQ(Panels().SetPanelLength(c.index, c.length, c.mode), c.result) << c.what;
    ExpectNear(Lengths(), c.lengths, c.what);
    EXPECT_NEAR(project->LunghezzaMM, c.span, 1e-6) << c.what;
    for (int i = 1; i < Panels().GetSize(); ++i) {
      // After an edit, and after a refused one too, each panel must begin where the one before it
      // ends.
      EXPECT_DOUBLE_EQ(Panels().items[i]->xInizioMM, Panels().items[i - 1]->xFineMM) << c.what;
      EXPECT_DOUBLE_EQ(Panels().items[i]->yLEInizioMM, Panels().items[i - 1]->yLEFineMM) << c.what;
    }
  }
}

TEST_F(WingPanelsTest, LengthEditsApplyAllOrNothing) {
  // A span stored apart from the panels leaves room by the span but not by
  // the panels: the edit must not lengthen the first panel and then stop.
  for (int i = 0; i < 3; ++i) AddBody(300);
  Place();
  project->LunghezzaMM = 2000.0;
  // Growing by 595 mm would leave 5 mm for the two following panels, although the stored span of
  // 2000 suggests plenty of room. The check has to go by the panels and come before the first
  // change.
  EXPECT_EQ(Panels().SetPanelLength(0, 895, LengthEditMode::FollowingAbsorb), 0);
  ExpectNear(Lengths(), {300, 300, 300}, "refused edit");

  project = std::make_unique<CProgetto>(env.Archive(), "", 1);
  AddBody(300);
  AddBody(300);
  AddTip(50);
  Place();
  struct Case {
    double length;
    int result;
    std::vector<double> lengths;
  } cases[] = {{80, 1, {300, 270, 80}}, {20, 1, {300, 300, 20}}, {345, 0, {300, 300, 50}}, {5, 0, {300, 300, 50}}};
  for (const Case& c : cases) {
    // The cases share one project, so the lengths changed by the case before are put back first.
    Panels().items[1]->LunghezzaMM = 300;
    Panels().items[2]->LunghezzaMM = 50;
    Place();
    EXPECT_EQ(Panels().SetWingTipLength(c.length), c.result) << c.length;
    if (c.length == 20) continue;  // the tip gives its 30 mm to the panel before
    ExpectNear(Lengths(), c.lengths, "wing tip " + std::to_string(c.length));
  }
  Panels().items[1]->LunghezzaMM = 300;
  Panels().items[2]->LunghezzaMM = 50;
  Place();
  ASSERT_EQ(Panels().SetWingTipLength(20), 1);
  ExpectNear(Lengths(), {300, 330, 20}, "shorter wing tip");
}

TEST_F(WingPanelsTest, TipEdgeEditsMoveTheJoint) {
  project->CordaRootMM = 200;
  CPannello* a = AddBody(300);
  CPannello* b = AddBody(300);
  a->yTEFineMM = 20, a->yLEFineMM = 180;
  b->yTEFineMM = 40, b->yLEFineMM = 160;
  Place();
  ASSERT_EQ(Panels().SetTipLE(0, 170, TipEditMode::EdgeOnly, false), 1);
  EXPECT_DOUBLE_EQ(b->yLEInizioMM, 170);
  EXPECT_DOUBLE_EQ(b->yTEInizioMM, 20) << "only the leading edge of the joint moves";
  // The trailing edge stands at 20, so a leading edge at 25 would leave a chord of 5 mm. The
  // refusal keeps 170.
  EXPECT_EQ(Panels().SetTipLE(0, 25, TipEditMode::EdgeOnly, false), 0) << "chord below the minimum";
  EXPECT_DOUBLE_EQ(a->yLEFineMM, 170);
  EXPECT_EQ(Panels().SetTipTE(0, 20.05, TipEditMode::WholeTip, true), 1);
  EXPECT_DOUBLE_EQ(a->yTEFineMM, 20) << "below 0.1 mm nothing moves";

  // Moving the whole tip takes the leading edge along by the same 10 mm, 170 to 180. The last
  // argument passes the shift on to the next panel, whose tip goes from 40 to 50.
  ASSERT_EQ(Panels().SetTipTE(0, 30, TipEditMode::WholeTip, true), 1);
  EXPECT_DOUBLE_EQ(a->yLEFineMM, 180);
  EXPECT_DOUBLE_EQ(b->yTEFineMM, 50) << "the following panels shift along";

  // The last tip would turn over: it moves whole instead.
  ASSERT_EQ(Panels().SetTipLE(1, 40, TipEditMode::EdgeOnly, false), 1);
  EXPECT_DOUBLE_EQ(b->yLEFineMM, 40);
  EXPECT_DOUBLE_EQ(b->yTEFineMM, -80);

  // The chord shrinks from 120 to 100, and each edge gives half of the 20 mm: -80 becomes -70 and
  // 40 becomes 30.
  ASSERT_EQ(Panels().SetTipChord(1, 100, ChordEditMode::Both), 1);
  EXPECT_DOUBLE_EQ(b->yTEFineMM, -70);
  EXPECT_DOUBLE_EQ(b->yLEFineMM, 30);
}

TEST_F(WingPanelsTest, SweepEditsGiveTheRequestedSweep) {
  project->CordaRootMM = 200;
  AddBody(300);
  CPannello* b = AddBody(300);
  b->yTEFineMM = 40, b->yLEFineMM = 160;
  Place();
  ASSERT_EQ(Panels().SetLESweep(1, 0.1, TipEditMode::WholeTip, false), 1);
  EXPECT_NEAR(b->GetLESweepAngle(), 0.1, 1e-12);
  ASSERT_EQ(Panels().SetTESweep(1, -0.05, TipEditMode::EdgeOnly, false), 1);
  EXPECT_NEAR(b->GetTESweepAngle(), -0.05, 1e-12);
  const double chord = b->GetTipChord();
  // The quarter and half chord edits shift the tip as a whole, so the angle changes while the tip
  // chord stays; the edge edits above may change it.
  ASSERT_EQ(Panels().SetQuarterChordSweep(1, 0.2, false), 1);
  EXPECT_NEAR(b->GetQuarterChordSweepAngle(), 0.2, 1e-12);
  EXPECT_NEAR(b->GetTipChord(), chord, 1e-9);
  ASSERT_EQ(Panels().SetHalfChordSweep(1, -0.1, false), 1);
  EXPECT_NEAR(b->GetHalfChordSweepAngle(), -0.1, 1e-12);
}

TEST_F(WingPanelsTest, CopyingTheListKeepsPlanformAndStationSettings) {
  CPannello* a = AddBody(300, {0, 100, 300});
  a->Id = 9;
  a->DiedroAngolo = 0.05;
  a->WashoutTipoFine = WashoutType::Interpolated;
  a->ProfiloInizio.Nome = "root";
  a->Centine.items[1]->SpessoreMM[1] = 1.5;
  a->Centine.items[1]->Section.VerticalAngle = 0.02;
  AddTip(40);
  Place();
  CPannelli copy(nullptr);
  copy.CopyFrom(Panels());
  EXPECT_EQ(copy.GetProject(), project.get());
  ASSERT_EQ(copy.GetSize(), 2);
  const CPannello& b = *copy.items[0];
  EXPECT_EQ(b.Id, 9);
  // The copied panel must point to its new list. Left pointing at the source, it would look up its
  // neighbours and its project there.
  EXPECT_EQ(b.owner, &copy);
  EXPECT_DOUBLE_EQ(b.DiedroAngolo, 0.05);
  EXPECT_EQ(b.WashoutTipoFine, WashoutType::Interpolated);
  EXPECT_EQ(b.ProfiloInizio.Nome, "root");
  EXPECT_EQ(b.CurvaTE.GetKind(), a->CurvaTE.GetKind());
  ASSERT_EQ(b.Centine.GetSize(), 3);
  const CCentina& c = *b.Centine.items[1];
  EXPECT_EQ(c.Id, a->Centine.items[1]->Id);
  // The fraction is what gets copied, 100 of 300 mm. The millimetres stay at 0 until the copy is
  // validated, so they must not be read before that.
  EXPECT_DOUBLE_EQ(c.PosizioneDefPerc, 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(c.SpessoreMM[1], 1.5);
  EXPECT_DOUBLE_EQ(c.Section.VerticalAngle, 0.02);
  EXPECT_DOUBLE_EQ(c.PosizioneApplicataMM, 0.0) << "positions come from the next validation";
  EXPECT_EQ(c.GetPanel(), &b);
  EXPECT_EQ(copy.items[1]->IS_WINGTIP, 1);
}

TEST_F(WingPanelsTest, JoiningKeepsTheStationsInPlace) {
  CPannello* a = AddBody(300, {0, 150, 300});
  CPannello* b = AddBody(300, {0, 150, 300});
  AddTip(40);
  a->DiedroAngolo = 0.05;
  b->DiedroAngolo = 0.15;
  a->DiedroElevazioneMM = 10;
  b->DiedroElevazioneMM = 30;
  b->yTEFineMM = 20;
  b->ProfiloFine.Nome = "outer tip";
  Place();
  EXPECT_FALSE(Panels().CanJoinWithNext(1)) << "never with the wing tip";
  // The second panel leaves the list here, so b is not used again; a lives on as the joined panel.
  ASSERT_EQ(Panels().JoinWithNext(0), 1);
  ASSERT_EQ(Panels().GetSize(), 2);
  EXPECT_DOUBLE_EQ(a->LunghezzaMM, 600);
  EXPECT_DOUBLE_EQ(a->yTEFineMM, 20);
  EXPECT_EQ(a->ProfiloFine.Nome, "outer tip");
  // Between panels of equal length the joined angle is the mean of 0.05 and 0.15, while the
  // elevations add up: 10 + 30 = 40.
  EXPECT_DOUBLE_EQ(a->DiedroAngolo, 0.1);
  EXPECT_DOUBLE_EQ(a->DiedroElevazioneMM, 40);
  Panels().ValidateCentine();
  // The stations at the old joint, the tip of one panel and the root of the other, become one at
  // 300, and b's stations move out by 300.
  ExpectNear(StationsMM(*a), {0, 150, 300, 450, 600}, "joined stations");
}

// A leading edge bowed forward as a spline, from the tip (300, 180) to the root (0, 200).
void BowLeadingEdge(CPannello& p) {
  CPointArray points;
  for (const CPoint2D& q : {CPoint2D(300, 180), CPoint2D(200, 205), CPoint2D(100, 215), CPoint2D(0, 200)})
    points.Add(q);
  ASSERT_TRUE(p.CurvaLE.MakeSplineFromPoints(points));
  // The outline has to be rebuilt after the curve is replaced, because the plan area the tests
  // read belongs to it.
  p.BuildPlanOutline();
}

// A miss is recorded as a failure but does not stop the test; the value returned then has no
// meaning.
double EdgeY(const CQvxCurve& curve, double x) {
  CPoint2D at;
  EXPECT_TRUE(PointOnCurveAtX(x, curve, at)) << "no point at " << x;
  return at.y;
}

TEST_F(WingPanelsTest, CurvedPlanEdgesKeepTheirShapeThroughPlanformEdits) {
  project->CordaRootMM = 200;
  CPannello* p = AddBody(300);
  p->yLEFineMM = 180;
  Place();
  BowLeadingEdge(*p);
  const double straightArea = (200.0 + 180.0) / 2 * 300;
  const double bowedArea = p->PlanAreaMM2;
  // Makes sure that the edge is really bowed. On a straight edge the comparisons below would pass
  // without showing anything about the curve.
  ASSERT_GT(bowedArea, straightArea + 1000);
  std::vector<double> before;
  for (double x : {75.0, 150.0, 225.0}) before.push_back(EdgeY(p->CurvaLE, x));

  // A shorter tip chord shears the edge about the root: the bow stays.
  ASSERT_EQ(Panels().SetTipChord(0, 150, ChordEditMode::LeadingEdge), 1);
  EXPECT_EQ(p->CurvaLE.GetKind(), drawing::kKindSpline);
  // The edge is the spline through its moved defining points; its knots follow
  // their chord lengths, which a shear or a stretch changes: between the
  // points the bow keeps its shape to this many millimetres.
  constexpr double kRebuiltBow = 0.05;
  const std::vector<double> xs = {75.0, 150.0, 225.0};
  for (size_t i = 0; i < xs.size(); ++i)
    EXPECT_NEAR(EdgeY(p->CurvaLE, xs[i]), before[i] - 30 * xs[i] / 300, kRebuiltBow) << "at " << xs[i];
  EXPECT_NEAR(EdgeY(p->CurvaLE, 300), 150, 1e-6);
  // The area lost is a triangle of 30 mm over 300 mm, 4500 square millimetres.
  EXPECT_NEAR(p->PlanAreaMM2, bowedArea - 30 * 300 / 2.0, 300 * kRebuiltBow);

  // A longer panel stretches it along the span.
  ASSERT_EQ(Panels().SetPanelLength(0, 600, LengthEditMode::MoveFollowing), 1);
  EXPECT_EQ(p->CurvaLE.GetKind(), drawing::kKindSpline);
  // Doubling the length moves the point from 150 to 300 mm at an unchanged height, still carrying
  // the 15 mm drop from the chord edit.
  EXPECT_NEAR(EdgeY(p->CurvaLE, 300), before[1] - 15, kRebuiltBow);
  EXPECT_NEAR(EdgeY(p->CurvaLE, 600), 150, 1e-6);

  // A deeper root chord moves the root end only.
  ASSERT_EQ(project->SetRootChord(220), 1);
  EXPECT_EQ(p->CurvaLE.GetKind(), drawing::kKindSpline);
  EXPECT_NEAR(EdgeY(p->CurvaLE, 0), 220, 1e-6);
  // The root rises by 20 mm and the tip stays, so the middle rises by 10.
  EXPECT_NEAR(EdgeY(p->CurvaLE, 300), before[1] - 15 + 10, kRebuiltBow);
  EXPECT_NEAR(EdgeY(p->CurvaLE, 600), 150, 1e-6);
}

TEST_F(WingPanelsTest, SplittingAndJoiningFollowTheCurvedEdge) {
  project->CordaRootMM = 200;
  CPannello* p = AddBody(300);
  p->yLEFineMM = 180;
  Place();
  BowLeadingEdge(*p);
  const double area = p->PlanAreaMM2;
  std::vector<double> before;
  const std::vector<double> xs = {50.0, 120.0, 200.0, 280.0};
  for (double x : xs) before.push_back(EdgeY(p->CurvaLE, x));
  // Read before the split, because afterwards the curve is divided between the two panels.
  const double atSplit = EdgeY(p->CurvaLE, 150);

  // The callback stands in for the input box; it ignores the proposal and the limits and answers
  // 150.
  ASSERT_EQ(Panels().SplitPanel(0, [](double, double, double) { return std::optional<double>(150.0); }), 1);
  ASSERT_EQ(Panels().GetSize(), 2);
  CPannello& inner = *Panels().items[0];
  CPannello& outer = *Panels().items[1];
  // A straight leading edge would be at (200 + 180) / 2 = 190 here; the bowed one lies higher.
  EXPECT_NEAR(inner.yLEFineMM, atSplit, 0.05) << "the joint lies on the curve, not on the chord line";
  for (size_t i = 0; i < xs.size(); ++i)
    EXPECT_NEAR(EdgeY(xs[i] < 150 ? inner.CurvaLE : outer.CurvaLE, xs[i]), before[i], 0.05) << "at " << xs[i];
  EXPECT_NEAR(inner.PlanAreaMM2 + outer.PlanAreaMM2, area, 0.01 * area);

  // Joining undoes the split: one panel is left, and p, the first panel all along, again carries
  // the whole edge.
  ASSERT_EQ(Panels().JoinWithNext(0), 1);
  ASSERT_EQ(Panels().GetSize(), 1);
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(EdgeY(p->CurvaLE, xs[i]), before[i], 0.05) << "at " << xs[i];
  EXPECT_NEAR(p->PlanAreaMM2, area, 0.01 * area);
}

TEST_F(WingPanelsTest, SplittingProposesHalfAndClampsTheTypedLength) {
  CPannello* p = AddBody(100, {0, 25, 50, 75, 100});
  p->ProfiloInizio.Nome = "root";
  p->ProfiloFine.Nome = "tip";
  Place();
  std::optional<double> answer;
  double proposed = 0, minimum = 0, maximum = 0;
  // Records what the split offers and returns the current answer; an empty answer counts as a
  // cancel and leaves the panel whole.
  auto ask = [&](double pr, double mn, double mx) {
    proposed = pr, minimum = mn, maximum = mx;
    return answer;
  };
  EXPECT_EQ(Panels().SplitPanel(0, ask), 0) << "cancelled";
  EXPECT_EQ(Panels().GetSize(), 1);
  EXPECT_DOUBLE_EQ(proposed, 50.0);
  EXPECT_DOUBLE_EQ(minimum, 10.0);
  EXPECT_DOUBLE_EQ(maximum, 90.0);

  answer = 5.0;
  // The typed 5 mm is raised to the minimum of 10, so the split goes ahead with 10 and 90.
  ASSERT_EQ(Panels().SplitPanel(0, ask), 1);
  ExpectNear(Lengths(), {10, 90}, "clamped split");
  EXPECT_TRUE(Panels().HasEndAirfoils());
  // The new joint has no airfoil of its own. The given ones stay at the outer ends, so
  // HasEndAirfoils still holds.
  EXPECT_TRUE(Panels().items[0]->ProfiloFine.Nome.empty());
  Panels().ValidateCentine();
  // Only the root station lies within the first 10 mm. The others go to the outer panel and count
  // from its root, so 25 becomes 15 and 100 becomes 90.
  ExpectNear(StationsMM(*Panels().items[0]), {0}, "inner stations");
  ExpectNear(StationsMM(*Panels().items[1]), {15, 40, 65, 90}, "outer stations");
}

TEST_F(WingPanelsTest, SplittingKeepsTheTotalRiseAndTheWashoutLine) {
  for (WashoutTransition transition : {WashoutTransition::Angle, WashoutTransition::TrailingEdgeRise}) {
    project = std::make_unique<CProgetto>(env.Archive(), "", 1);
    project->CordaRootMM = 300;
    CPannello* p = AddBody(200);
    p->yTEFineMM = 50;
    p->yLEFineMM = 250;
    p->DiedroTipo = DihedralType::ByTipElevation;
    p->DiedroElevazioneMM = 20;
    p->WashoutAngoloInizio = 0.0;
    p->WashoutAngoloFine = -0.1;
    p->WashoutTransitionKind = transition;
    Place();
    ASSERT_EQ(Panels().SplitPanel(0, [](double, double, double) { return std::optional<double>(60.0); }), 1);
    const CPannello& inner = *Panels().items[0];
    const CPannello& outer = *Panels().items[1];
    // 60 of 200 mm is a share of 0.3, so the inner panel gets 6 of the 20 mm rise and the outer
    // one the remaining 14.
    EXPECT_NEAR(inner.DiedroElevazioneMM, 6.0, 1e-9);
    EXPECT_NEAR(outer.DiedroElevazioneMM, 14.0, 1e-9);
    EXPECT_DOUBLE_EQ(inner.WashoutAngoloFine, outer.WashoutAngoloInizio);
    EXPECT_DOUBLE_EQ(outer.WashoutAngoloFine, -0.1);
    // The chord at 60 of 200 mm is 300 - 0.3 x 100 = 270.
    ASSERT_NEAR(inner.GetTipChord(), 270.0, 1e-9);
    // With the angle running evenly the joint gets 0.3 x -0.1 = -0.03. When the trailing edge rise
    // runs evenly instead, the joint gets 0.3 of the tip's rise, about -5.99 mm, which on a 270 mm
    // chord is about -0.022.
    if (transition == WashoutTransition::Angle) {
      EXPECT_NEAR(inner.WashoutAngoloFine, -0.03, 1e-12);
    } else {
      const double rise = 0.3 * std::sin(-0.1) * 200.0;
      EXPECT_NEAR(std::sin(inner.WashoutAngoloFine) * 270.0, rise, 1e-9);
    }
  }
}

TEST_F(WingPanelsTest, InterpolatedWashoutBetweenGivenEnds) {
  project->CordaRootMM = 200;
  CPannello* a = AddBody(100);
  CPannello* b = AddBody(100);
  CPannello* c = AddBody(100);
  for (CPannello* p : {a, b, c}) p->yLEFineMM = 200;
  a->WashoutAngoloInizio = 0.0;
  a->WashoutTipoFine = WashoutType::Interpolated;
  b->WashoutTipoInizio = WashoutType::Interpolated;
  b->WashoutTipoFine = WashoutType::Interpolated;
  c->WashoutTipoInizio = WashoutType::Interpolated;
  c->WashoutAngoloFine = -0.09;
  Place();
  double angle = 1.0;
  // Just the root and the outermost tip have a given washout. The end of the second panel lies at
  // 200 of 300 mm, so it gets two thirds of -0.09.
  ASSERT_EQ(Panels().InterpolatedWashout(1, angle), 1);
  EXPECT_NEAR(angle, -0.06, 1e-12);

  // A rise beyond the tip chord gives the steepest angle, not NaN.
  b->WashoutTransitionKind = WashoutTransition::TrailingEdgeRise;
  c->WashoutAngoloFine = -1.5;
  // The outer tip has a rise of about -199.5 mm on its 200 mm chord, and two thirds of that is far
  // more than the 5 mm chord left here. The sine would pass -1, so it has to be limited before the
  // inverse is taken.
  b->yLEFineMM = 5;
  b->yTEFineMM = 0;
  Place();
  ASSERT_EQ(Panels().InterpolatedWashout(1, angle), 1);
  EXPECT_TRUE(std::isfinite(angle));
  EXPECT_DOUBLE_EQ(angle, -std::asin(1.0));

  // Without a given washout at the outer end there is nothing to interpolate towards: the call
  // returns 0 and leaves the caller's angle as it was.
  c->WashoutTipoFine = WashoutType::Interpolated;
  angle = 1.0;
  EXPECT_EQ(Panels().InterpolatedWashout(1, angle), 0);
  EXPECT_DOUBLE_EQ(angle, 1.0);
}

}  // namespace
