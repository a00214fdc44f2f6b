/*
 * Builds the panel and station lists as a text plus an integer, and turns that integer back into
 * panel and station indices. The Fill functions empty the list, add items panel by panel and
 * select the first one; the Get functions decode an item, and the Select functions move the
 * selection without touching the items. Filling and reading are tied together by the integer's
 * layout, so a change to it has to reach both sides. The numeric helpers and the lookups on a
 * curve at a given x keep no state.
 */
#include "wing/section_pickers.h"

#include <algorithm>
#include <cmath>

#include "drawing/qvx_curve.h"
#include "geometry/point_array.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "wing/wing_panel.h"

namespace {
constexpr double kTiny = 1e-7;
// The vertical probe reaches past the curve's extents so a crossing at its
// top or bottom is still found.
constexpr double kProbeOverhangMM = 10.0;
// Pickers skip a joint station closer than this to the panel end...
constexpr double kJointNearMM = 1.0;
// ...and offer it only when the panel's own station is farther than this.
constexpr double kOwnStationFarMM = 10.0;

char Letter(int panel) { return static_cast<char>('A' + panel); }

std::string PanelText(int id, int panel) { return platform::text::StrFormat(platform::LoadText(id).c_str(), Letter(panel)); }

std::string PanelText(int id, int panel, int number) {
  return platform::text::StrFormat(platform::LoadText(id).c_str(), Letter(panel), number);
}

// Crosses the curve with a vertical line at x. The hit is written only on success, and with
// several crossings it is the first in the list Intersect fills.
bool ProbeAtX(double x, const CQvxCurve& entity, CPoint2D& hit) {
  const CRectD box = entity.GetExtents();
  const double lo = std::min(box.top, box.bottom) - kProbeOverhangMM;
  const double hi = std::max(box.top, box.bottom) + kProbeOverhangMM;
  CQvxCurve probe;
  if (!probe.SetAsLine(CPoint2D(x, lo), CPoint2D(x, hi))) return false;
  CPointArray points;
  entity.Intersect(probe, points, false);
  if (points.GetSize() == 0) return false;
  hit = points[0];
  return true;
}

// The point is written only on a match, so a caller can try end 0 and then end 1 with the same
// variable.
bool EndAtX(double x, const CQvxCurve& entity, int end, CPoint2D& point) {
  CPoint2D p;
  if (!entity.GetEndPoint(end, p) || std::abs(x - p.x) >= kTiny) return false;
  point = p;
  return true;
}
}  // namespace

void FillSectionCombo(const CPannelli& panels, SectionCombo& combo, bool withPlanform, bool withTemplates) {
  combo.items.clear();
  if (withPlanform) combo.Add(platform::LoadText(platform::text_id::kWingPlanformItem), kPlanformItemData);
  for (int k = 0; k < panels.GetSize(); ++k) {
    const CPannello& p = *panels.items[k];
    if (p.IS_WINGTIP) continue;
    const int n = p.Centine.GetSize();
    for (int i = 0; i < n; ++i) {
      // A lone station counts as the root, because i == 0 is tested first. Four stations in panel
      // 2 read root, split 1, split 2, tip and carry 2000 to 2003.
      std::string text = i == 0       ? PanelText(platform::text_id::kPanelRootItem, k)
                         : i == n - 1 ? PanelText(platform::text_id::kPanelTipItem, k)
                                      : PanelText(platform::text_id::kPanelSplitItem, k, i);
      combo.Add(std::move(text), k * kStationsPerPanelSlot + i);
    }
    if (!withTemplates) continue;
    for (int j = 0; j < p.CentineNoseTemplates.GetSize(); ++j) {
      const std::string at =
          g_pUnits()->FormatLengthWithUnit(p.CentineNoseTemplates.items[j]->PosizioneApplicataMM, 2, 3);
      // The text counts templates from 1, the data from 0: the second template of panel 1 shows 2
      // and stores 1000 + 10000 + 1 = 11001.
      combo.Add(platform::text::StrFormat(platform::LoadText(platform::text_id::kPanelNoseTemplateItem).c_str(),
                                          Letter(k), j + 1, at.c_str()),
                k * kStationsPerPanelSlot + kNoseTemplateItemOffset + j);
    }
  }
  combo.selected = combo.items.empty() ? -1 : 0;
}

void FillPanelCombo(const CPannelli& panels, SectionCombo& combo, int fromPanel, int toPanel, bool withPreviousTip,
                    bool withNextRoot) {
  combo.items.clear();
  const int lastBody = panels.LastBodyPanelIndex();
  fromPanel = std::max(fromPanel, 0);
  // A negative toPanel means up to the last body panel. If lastBody is -1, both bounds end at -1
  // and neither the loop nor the joint checks add anything.
  if (toPanel < 0) toPanel = lastBody;
  fromPanel = std::min(fromPanel, lastBody);
  toPanel = std::min(toPanel, lastBody);
  // When the first panel has no station near its root, the previous panel's tip station stands in.
  // For fromPanel 2 and five stations in panel 1 the item is lettered C but carries 1004.
  if (withPreviousTip && fromPanel > 0) {
    const CPannello& p = *panels.items[fromPanel];
    const CPannello& before = *panels.items[fromPanel - 1];
    if (!p.Centine.items.empty() && p.Centine.items.front()->PosizioneApplicataMM > kOwnStationFarMM &&
        !before.Centine.items.empty() &&
        std::abs(before.LunghezzaMM - before.Centine.items.back()->PosizioneApplicataMM) < kJointNearMM)
      combo.Add(PanelText(platform::text_id::kPanelRangeRootItem, fromPanel),
                (fromPanel - 1) * kStationsPerPanelSlot + before.Centine.GetSize() - 1);
  }
  for (int k = fromPanel; k >= 0 && k <= toPanel; ++k) {
    const CPannello& p = *panels.items[k];
    if (p.IS_WINGTIP) continue;
    // Stations are numbered from 1 here, while FillSectionCombo numbers its splits by index; the
    // data is the same in both.
    for (int i = 0; i < p.Centine.GetSize(); ++i)
      combo.Add(PanelText(platform::text_id::kPanelSplitItem, k, i + 1), k * kStationsPerPanelSlot + i);
  }
  if (withNextRoot && toPanel >= 0 && toPanel < lastBody) {
    const CPannello& p = *panels.items[toPanel];
    const CPannello& next = *panels.items[toPanel + 1];
    if (!p.Centine.items.empty() &&
        std::abs(p.LunghezzaMM - p.Centine.items.back()->PosizioneApplicataMM) > kOwnStationFarMM &&
        !next.Centine.items.empty() && next.Centine.items.front()->PosizioneApplicataMM < kJointNearMM)
      combo.Add(PanelText(platform::text_id::kPanelRangeTipItem, toPanel), (toPanel + 1) * kStationsPerPanelSlot);
  }
  combo.selected = combo.items.empty() ? -1 : 0;
}

// The data here is the plain index of the pair's first panel, so it is read with GetComboItemData
// and not with the panel and station decoders.
void FillPanelPairCombo(const CPannelli& panels, SectionCombo& combo) {
  combo.items.clear();
  for (int i = 0; i < panels.LastBodyPanelIndex(); ++i)
    combo.Add(platform::text::StrFormat(platform::LoadText(platform::text_id::kPanelPairItem).c_str(), Letter(i),
                                        Letter(i + 1)),
              i);
  combo.selected = combo.items.empty() ? -1 : 0;
}

// An index outside the list, such as a selection of -1, gives the same value as the planform item.
int32_t GetComboItemData(const SectionCombo& combo, int item, int32_t& data) {
  data = item >= 0 && item < static_cast<int>(combo.items.size()) ? combo.items[item].data : kPlanformItemData;
  return data;
}

void GetComboPanelSplit(const SectionCombo& combo, int item, uint32_t& panel, uint32_t& station) {
  int32_t data;
  const auto u = static_cast<uint32_t>(GetComboItemData(combo, item, data));
  panel = u / kStationsPerPanelSlot;
  station = u % kStationsPerPanelSlot;
}

void GetComboPanelSplitFlag(const SectionCombo& combo, int item, uint32_t& panel, uint32_t& station,
                            bool& isTemplate) {
  int32_t data;
  auto u = static_cast<uint32_t>(GetComboItemData(combo, item, data));
  // 11001 lies above 9999, so it is a template: less 10000 it leaves 1001, panel 1 and station 1.
  isTemplate = u > static_cast<uint32_t>(kNoseTemplateItemOffset - 1);
  if (isTemplate) u -= kNoseTemplateItemOffset;
  panel = u / kStationsPerPanelSlot;
  station = u % kStationsPerPanelSlot;
}

void SelectComboByData(SectionCombo& combo, int32_t data) {
  for (size_t i = 0; i < combo.items.size(); ++i)
    if (combo.items[i].data == data) {
      combo.selected = static_cast<int>(i);
      return;
    }
  combo.selected = combo.items.empty() ? -1 : 0;
}

void SelectComboPanelSplit(SectionCombo& combo, int panel, int station) {
  SelectComboByData(combo, station + panel * kStationsPerPanelSlot);
}

bool SelectNearestSectionInCombo(const CPannelli& panels, SectionCombo& combo, double x) {
  double best = 1e30;
  int chosen = -1;
  for (int i = 0; i < static_cast<int>(combo.items.size()); ++i) {
    uint32_t panel, station;
    GetComboPanelSplit(combo, i, panel, station);
    // The planform's -1 becomes 4294967295 and decodes to panel 4294967, so this test skips it.
    if (panel >= static_cast<uint32_t>(panels.GetSize())) continue;
    const CCentine& list = panels.items[panel]->Centine;
    if (station >= static_cast<uint32_t>(list.GetSize())) continue;
    const double d = std::abs(list.items[station]->GetSpanPosition(false) - x);
    // The strict comparison keeps the earlier item when two stations are equally near.
    if (d < best) {
      best = d;
      chosen = i;
    }
  }
  if (chosen < 0) return false;
  combo.selected = chosen;
  return true;
}

double Interpolate(double span, double t, double a, double b) {
  if (span < kTiny) return (a + b) / 2.0;
  // t is not limited to the span, so values beyond it extrapolate. With span 200, t 50, a 10 and b
  // 20 the result is 12.5.
  return a + (b - a) * t / span;
}

void ClampToRange(double& value, double minimum, double maximum) {
  value = std::max(value, minimum);
  // The maximum is applied last and so wins if the two limits are crossed.
  value = std::min(value, maximum);
}

double ClampedAsin(double v) { return std::asin(std::clamp(v, -1.0, 1.0)); }
double ClampedAcos(double v) { return std::acos(std::clamp(v, -1.0, 1.0)); }

bool PointOnCurveAtX(double x, const CQvxCurve& entity, CPoint2D& point) {
  if (EndAtX(x, entity, 0, point) || EndAtX(x, entity, 1, point)) return true;
  CPoint2D hit;
  if (!ProbeAtX(x, entity, hit)) return false;
  point = hit;
  return true;
}

// At an end point segment and parameter stay -1 and only the flag tells the place; the start wins
// if both ends match x.
bool LocateOnCurveAtX(double x, const CQvxCurve& entity, int& segment, double& parameter, bool& atStart,
                      bool& atEnd) {
  segment = -1;
  parameter = -1.0;
  atStart = atEnd = false;
  CPoint2D p;
  if (EndAtX(x, entity, 0, p)) return atStart = true;
  if (EndAtX(x, entity, 1, p)) return atEnd = true;
  CPoint2D hit;
  if (!ProbeAtX(x, entity, hit)) return false;
  CPoint2D foot;
  GeoParam gp{};
  // The probe yields a bare point, so NearestPoint is asked again for the segment and parameter
  // beneath it.
  const bool found = entity.NearestPoint(hit, segment, foot, gp);
  parameter = gp.t;
  return found;
}
