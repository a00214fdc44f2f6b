#include <cstdint>
#include <optional>
#include <vector>

#include "cam/cam_geometry.h"
#include "cam/cam_preparation.h"
#include "cam/paths.h"
#include "cam/toolpath.h"
#include "drawing/qvx_curves.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace {

using SortResult = CToolpath::SortResult;

// Repeated selection of the remaining id of smallest value; equal values
// keep their order, and an id without an entity or a value is handed to
// unvalued (dropped when that is null).
template <class Value, class Taken>
SortResult SelectInOrder(CToolpath& t, const CQvxCurves& drawing, Value value, Taken taken,
                         std::vector<int32_t>* unvalued = nullptr) {
  if (t.entityIds.size() < 2) return SortResult::TooFew;
  const std::vector<int32_t> saved = t.entityIds;
  // Looked up once: the ids of a deleted entity go at once.
  std::vector<const CQvxCurve*> remaining;
  for (int32_t id : saved)
    if (const CQvxCurve* e = drawing.FindById(id)) remaining.push_back(e);
  t.entityIds.clear();
  while (!remaining.empty()) {
    std::optional<size_t> best;
    double bestValue = -1;
    for (size_t i = 0; i < remaining.size();) {
      const std::optional<double> v = value(*remaining[i]);
      if (!v) {
        if (unvalued) unvalued->push_back(remaining[i]->GetId());
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (!best || *v < bestValue) best = i, bestValue = *v;
      ++i;
    }
    if (!best) break;
    const CQvxCurve* e = remaining[*best];
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(*best));
    t.entityIds.push_back(e->GetId());
    taken(*e);
  }
  if (unvalued) t.entityIds.insert(t.entityIds.end(), unvalued->begin(), unvalued->end());
  return t.IsOrderDifferent(saved) ? SortResult::Changed : SortResult::Unchanged;
}

}  // namespace

CToolpath::SortResult CToolpath::SortInnerFirst(const CQvxCurves& drawing) {
  return SelectInOrder(
      *this, drawing,
      [](const CQvxCurve& e) -> std::optional<double> {
        const CRectD box = e.GetExtents();
        return box.Width() * box.Height();
      },
      [](const CQvxCurve&) {});
}

CToolpath::SortResult CToolpath::SortById(const CQvxCurves& drawing) {
  return SelectInOrder(
      *this, drawing, [](const CQvxCurve& e) -> std::optional<double> { return e.GetId(); },
      [](const CQvxCurve&) {});
}

CToolpath::SortResult CToolpath::SortNearest(CQvxCurves& drawing) {
  if (entityIds.size() < 2) return SortResult::TooFew;
  // Entities added since the last redraw have no paths yet; without them
  // they could not be placed and would fall out of the toolpath.
  cam::GeneratePaths(*this, drawing, false);
  const bool inch = drawing.IsInch();
  CPoint2D at(ToDrawing(homeX, inch), ToDrawing(homeY, inch));
  std::vector<int32_t> withoutPaths;
  return SelectInOrder(
      *this, drawing,
      [&](const CQvxCurve& e) -> std::optional<double> {
        CPoint2D start;
        if (!cam::GetCamPathPoint(e, 0, id, start)) return std::nullopt;
        return cam::Distance(at, start);
      },
      [&](const CQvxCurve& e) { cam::GetCamPathPoint(e, 1, id, at); }, &withoutPaths);
}

namespace cam {

CToolpath::SortResult SortToolpathItems(CToolpath& toolpath, CQvxCurves& drawing, ItemOrder order) {
  namespace tid = platform::text_id;
  using Result = CToolpath::SortResult;
  Result result = Result::TooFew;
  const int32_t wasOptimised = toolpath.rapidOptimised;
  switch (order) {
    case ItemOrder::InnerFirst: result = toolpath.SortInnerFirst(drawing); break;
    case ItemOrder::Nearest:
      toolpath.rapidOptimised = 1;
      result = toolpath.SortNearest(drawing);
      break;
    case ItemOrder::ById:
      toolpath.rapidOptimised = 0;
      result = toolpath.SortById(drawing);
      break;
  }
  // A profile orders the contours inside each region only when optimised,
  // so its paths are made again after the flag changed.
  if (toolpath.kind == CToolpath::kProfile && toolpath.rapidOptimised != wasOptimised) {
    result = Result::Changed;
    RemoveToolpathPieces(drawing, toolpath.id);
  }
  switch (result) {
    case Result::Changed: platform::ShowInfo(platform::FormatText(tid::kCamSorted, toolpath.name)); break;
    case Result::TooFew: platform::ShowInfo(platform::LoadText(tid::kCamNothingToSort)); break;
    case Result::Unchanged: platform::ShowInfo(platform::LoadText(tid::kCamAlreadySorted)); break;
  }
  return result;
}

}  // namespace cam
