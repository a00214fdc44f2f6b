/*
 * Lists and edits the splits of wing panels, which are the stations in Centine between the first
 * and the last. Editing a single panel starts with PanelAt, which refuses a bad index or a wing
 * tip, and ends with a check of that panel's stations and then of the whole project's splits.
 * Because that check can reorder or drop stations, callers name them by id. Positions are stored
 * from the panel's root, and the wing root matters just for showing and typing them.
 */
#include "wing_wizard/splits_page_logic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "drawing/qvx_curve.h"
#include "geometry/point2d.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "project/progetto.h"
#include "wing/wing_size_limits.h"

namespace wing_wizard {

const std::vector<platform::FieldRange>& SplitsPageRanges() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<platform::FieldRange> ranges = {
      {1070, {0.0, wing_limits::kMaxWingLengthMM, std::numeric_limits<double>::infinity()}},  // split position
  };
  return ranges;
}

namespace {

// A typed position moved by less than this was in range.
constexpr double kLimitSlackMM = 1e-7;

CPannello* PanelAt(CProgetto& project, int panel) {
  if (panel < 0 || panel >= project.Pannelli.GetSize()) return nullptr;
  CPannello* p = project.Pannelli.items[panel].get();
  return p->IS_WINGTIP ? nullptr : p;
}

// The lower limit covers a panel with no stations or one: five stations give 3 splits, none gives
// 0 and not -2.
int SplitCount(const CPannello& p) { return std::max(0, p.Centine.GetSize() - 2); }

// The stations sorted and thinned, then every panel's splits checked.
void Normalise(CProgetto& project, CPannello& panel) {
  // Sorting and thinning can shift or drop stations, so indexes and station pointers taken earlier
  // must not be used after this.
  panel.ValidateStations();
  project.Pannelli.ValidateCentine();
}

// The x of the curve's points within the tolerance, from the panel's start.
void AddEdgePoints(const CPannello& panel, const CQvxCurve& edge, double tolerance, std::vector<double>& xs) {
  if (!edge.GetCurve()) return;
  CQvxCurve flat;
  // The flattened curve's vertices become the split candidates, so a smaller tolerance asks for a
  // closer outline and tends to give more splits.
  flat.SetCurve(drawing::FlattenCurve(edge.GetCurve(), tolerance));
  CPointArray points;
  if (!flat.GetVertexPoints(points)) return;
  for (int i = 0; i < points.GetSize(); ++i) xs.push_back(points[i].x - panel.xInizioMM);
}

}  // namespace

std::vector<SplitPanelRow> SplitPanelRows(const CProgetto& project) {
  std::vector<SplitPanelRow> rows;
  for (int i = 0; i < project.Pannelli.GetSize(); ++i) {
    const CPannello& p = *project.Pannelli.items[i];
    // The row keeps i, so its panel index can differ from its place in the rows once a wing tip
    // has been skipped.
    if (p.IS_WINGTIP) continue;
    rows.push_back({i, project.Pannelli.PanelName(i), std::to_string(SplitCount(p))});
  }
  return rows;
}

std::vector<SplitRow> SplitRows(const CPannello& panel, SplitReference reference) {
  std::vector<SplitRow> rows;
  const int n = panel.Centine.GetSize();
  // The number shown is the station's index, which is also what SpaceSplits takes. Four stations
  // give rows 1 and 2; fewer than three give none.
  for (int i = 1; i + 1 < n; ++i) {
    const CCentina& c = *panel.Centine.items[i];
    rows.push_back({c.GetId(), std::to_string(i),
                    g_pUnits()->FormatLengthWithUnit(ShownSplitPosition(panel, c.GetId(), reference), 2, 3)});
  }
  return rows;
}

int TotalSplits(const CProgetto& project) {
  int total = 0;
  for (const auto& p : project.Pannelli.items)
    if (!p->IS_WINGTIP) total += SplitCount(*p);
  return total;
}

std::string SplitsInfoText(const CProgetto& project) {
  int panels = 0;
  for (const auto& p : project.Pannelli.items)
    if (!p->IS_WINGTIP) ++panels;
  const int splits = TotalSplits(project);
  // A panel with k splits has k + 1 blocks, so two panels with 3 and 1 splits give 4 splits and 6
  // blocks.
  return platform::text::StrFormat(platform::LoadText(platform::text_id::kSplitsInfo).c_str(), splits,
                                   splits + panels);
}

double ShownSplitPosition(const CPannello& panel, int stationId, SplitReference reference) {
  const CCentina* c = panel.Centine.FindById(stationId);
  if (!c) return 0.0;
  return reference == SplitReference::WingRoot ? c->GetNominalSpanPosition() : c->PosizioneNominaleMM;
}

double TypedSplitPosition(const CPannello& panel, double typedMM, SplitReference reference, bool& limited) {
  // With a panel starting at 500, 620 typed from the wing root becomes 120, while 450 becomes -50
  // and is then limited to 0. The clamp needs a panel length that is not negative.
  double v = reference == SplitReference::WingRoot ? typedMM - panel.xInizioMM : typedMM;
  const double clamped = std::clamp(v, 0.0, panel.LunghezzaMM);
  limited = std::abs(clamped - v) > kLimitSlackMM;
  return clamped;
}

bool MoveSplit(CProgetto& project, int panel, int stationId, double positionMM) {
  CPannello* p = PanelAt(project, panel);
  if (!p) return false;
  const int index = p->Centine.IndexOfId(stationId);
  // The first and last stations are the panel's ends and cannot be moved.
  if (index <= 0 || index >= p->Centine.GetSize() - 1) return false;
  p->Centine.items[index]->SetPosition(positionMM);
  Normalise(project, *p);
  return true;
}

int AddSplit(CProgetto& project, int panel, double positionMM) {
  CPannello* p = PanelAt(project, panel);
  if (!p) return -1;
  // A panel that has not had its splits validated yet gets its root and tip first.
  if (p->Centine.GetSize() < 2) p->ResetStations();
  CCentina* c = p->Centine.AddCentina();
  c->SetPosition(positionMM);
  // The id is taken before Normalise, which may drop the new station and leave c dangling. If it
  // was dropped, the lookup below fails and -1 is returned.
  const int id = c->GetId();
  Normalise(project, *p);
  return p->Centine.FindById(id) ? id : -1;
}

bool RemoveSplit(CProgetto& project, int panel, int stationId) {
  CPannello* p = PanelAt(project, panel);
  if (!p) return false;
  const int index = p->Centine.IndexOfId(stationId);
  if (index <= 0 || index >= p->Centine.GetSize() - 1) return false;
  p->Centine.RemoveById(stationId);
  Normalise(project, *p);
  return true;
}

bool RemovePanelSplits(CProgetto& project, int panel) {
  CPannello* p = PanelAt(project, panel);
  if (!p) return false;
  p->Centine.RemoveInner();
  Normalise(project, *p);
  return true;
}

bool RemoveAllSplits(CProgetto& project) {
  // The wing tip's inner stations are removed as well, though the panel rows leave that panel out.
  for (auto& p : project.Pannelli.items) p->Centine.RemoveInner();
  project.Pannelli.ValidateCentine();
  return true;
}

bool SpaceSplits(CProgetto& project, int panel, int from, int to) {
  CPannello* p = PanelAt(project, panel);
  if (!p) return false;
  const int last = p->Centine.GetSize() - 1;
  int i = std::clamp(from, 0, last), j = std::clamp(to, 0, last);
  if (i > j) std::swap(i, j);
  // At least one station must lie between the two ends. Typed as 4 and 1, the pair has been
  // swapped to 1 and 4, leaving stations 2 and 3 to place.
  if (j - i < 2) return false;
  const double a = p->Centine.items[i]->PosizioneNominaleMM;
  const double b = p->Centine.items[j]->PosizioneNominaleMM;
  // The end stations stay put. With i = 1, j = 4, a = 100 and b = 400, the stations between go to
  // 200 and 300.
  for (int k = 1; k < j - i; ++k) p->Centine.items[i + k]->SetPosition(a + k * (b - a) / (j - i));
  Normalise(project, *p);
  return true;
}

bool GenerateSplitsFromChoice(CProgetto& project, int panel, const NewSplitsChoice& choice) {
  std::vector<CPannello*> targets;
  if (choice.OnlySelectedPanel) {
    if (CPannello* p = PanelAt(project, panel)) targets.push_back(p);
  } else {
    for (auto& p : project.Pannelli.items)
      if (!p->IS_WINGTIP) targets.push_back(p.get());
  }
  if (targets.empty()) return false;
  for (CPannello* p : targets) {
    if (choice.TipoAdd != SplitsAddMode::Tolerance) {
      GenerateSplits(*p, choice);
      continue;
    }
    std::vector<double> xs;
    // Both edges contribute, so xs is unsorted and may repeat a position; ValidateStations sorts
    // and thins the result.
    AddEdgePoints(*p, p->CurvaTE, choice.MaxToleranceMM, xs);
    AddEdgePoints(*p, p->CurvaLE, choice.MaxToleranceMM, xs);
    p->ResetStations();
    // The strict bounds leave out edge points at or beyond the panel's ends, where the root and
    // tip stations from ResetStations already stand.
    for (double x : xs)
      if (x > 0.0 && x < p->LunghezzaMM) p->Centine.AddCentina()->SetPosition(x);
    p->ValidateStations();
  }
  project.Pannelli.ValidateCentine();
  return true;
}

}  // namespace wing_wizard
