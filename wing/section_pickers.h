#pragma once
// The lists behind the section combo boxes and the small numeric and curve
// operations the wing geometry shares. Item data: panel index x 1000 +
// station index, + 10000 for a nose-template station, -1 for the planform.

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/point2d.h"

class CPannelli;
class CQvxCurve;

inline constexpr int32_t kPlanformItemData = -1;
inline constexpr int32_t kStationsPerPanelSlot = 1000;
inline constexpr int32_t kNoseTemplateItemOffset = 10000;

struct SectionComboItem {
  std::string text;
  int32_t data = 0;
};

// A combo box's items and its selection (-1: none), kept apart from the widget
// so the filling and reading can be shared and tested without one.
struct SectionCombo {
  std::vector<SectionComboItem> items;
  int selected = -1;
  void Add(std::string text, int32_t data) { items.push_back({std::move(text), data}); }
};

void FillSectionCombo(const CPannelli& panels, SectionCombo& combo, bool withPlanform, bool withTemplates);
void FillPanelCombo(const CPannelli& panels, SectionCombo& combo, int fromPanel, int toPanel, bool withPreviousTip,
                    bool withNextRoot);
void FillPanelPairCombo(const CPannelli& panels, SectionCombo& combo);

int32_t GetComboItemData(const SectionCombo& combo, int item, int32_t& data);
// The data is taken as unsigned, so the planform item decodes far outside
// any panel list; callers check the result against their lists.
void GetComboPanelSplit(const SectionCombo& combo, int item, uint32_t& panel, uint32_t& station);
void GetComboPanelSplitFlag(const SectionCombo& combo, int item, uint32_t& panel, uint32_t& station, bool& isTemplate);
void SelectComboPanelSplit(SectionCombo& combo, int panel, int station);
void SelectComboByData(SectionCombo& combo, int32_t data);
// Selects the item whose station lies nearest to span position x; false
// (selection kept) when no item names an existing station.
bool SelectNearestSectionInCombo(const CPannelli& panels, SectionCombo& combo, double x);

// a + (b - a) * t / span; the mean when the span is too small to divide by.
double Interpolate(double span, double t, double a, double b);
void ClampToRange(double& value, double minimum, double maximum);
// asin and acos of a value clamped into [-1, 1]: rounding must not make NaN.
double ClampedAsin(double v);
double ClampedAcos(double v);

// The point of the entity at span position x: an end point within 1e-7, else
// the first crossing with a vertical segment over the entity's extents.
bool PointOnCurveAtX(double x, const CQvxCurve& entity, CPoint2D& point);
bool LocateOnCurveAtX(double x, const CQvxCurve& entity, int& segment, double& parameter, bool& atStart,
                      bool& atEnd);
