/*
 * Makes a drawing collection ready for toolpaths and runs the CAM data operations over whole
 * collections. PrepareForCam edits the collection in place: each entity is converted, left alone
 * or removed by its kind, text outlines are gathered apart and appended, then arcs are fitted. The
 * style comes last, because it depends on the kind an entity ended up with. The remaining
 * functions are plain loops over the entities.
 */
#include "cam/cam_preparation.h"

#include <string>

#include "cam/cam_geometry.h"
#include "drawing/entity_explode.h"
#include "drawing/entity_list_operations.h"
#include "drawing/qvx_curves.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace tid = platform::text_id;
using namespace drawing;

namespace cam {
namespace {

// The destructor puts the cursor back on every way out of PrepareForCam, an exception included.
struct WaitCursor {
  WaitCursor() { platform::UI().SetWaitCursor(true); }
  ~WaitCursor() { platform::UI().SetWaitCursor(false); }
};

void OrientRegion(CQvxCurve& region, const CamImportOptions& options) {
  SortRegionLoops(region, AreaOrder::Ascending);
  // The outline is turned on its bare curve, not through the entity as the holes are; the region's
  // caches are dropped at the end.
  if (CQvxCurve::IsClockwise(region.GetCurve())) CQvxCurve::Reverse(region.GetCurve());
  for (int i = 0; i < region.GetRegionLoopCount(); ++i) {
    CQvxCurve& hole = *region.GetRegionLoop(i);
    if (!CQvxCurve::IsClockwise(hole.GetCurve())) hole.ReverseEntity();
  }
  if (options.regionsWithArcs) {
    region.FitArcs(options.tolerance);
    for (int i = 0; i < region.GetRegionLoopCount(); ++i) region.GetRegionLoop(i)->FitArcs(options.tolerance);
  }
  region.InvalidateCaches();
}

// A text's outlines, exploded once more; false when it gives none.
bool TextOutlines(CQvxCurve& text, CQvxCurves& outlines) {
  CQvxCurves first(CQvxCurves::ChildTag{});
  // Two levels are opened: the text into pieces, then each piece into its own. A piece that does
  // not explode further is taken as it is.
  if (Explode(text, first, nullptr, -1) != ExplodeResult::kPieces) return false;
  for (int i = 0; i < first.GetCount(); ++i) {
    CQvxCurve& piece = *first.GetAt(i);
    CQvxCurves again(CQvxCurves::ChildTag{});
    if (Explode(piece, again, nullptr, -1) == ExplodeResult::kPieces) {
      for (int k = 0; k < again.GetCount(); ++k) outlines.AddCopy(*again.GetAt(k), nullptr, -999);
    } else {
      outlines.AddCopy(piece, nullptr, -999);
    }
  }
  return outlines.GetCount() > 0;
}

}  // namespace

int PrepareForCam(CQvxCurves& collection, const CamImportOptions& options) {
  WaitCursor wait;
  CQvxCurves texts(CQvxCurves::ChildTag{});
  int removed = 0;
  // No increment here: RemoveAt moves the next entity into slot i, so i advances only past an
  // entity that is kept.
  for (int i = 0; i < collection.GetCount();) {
    CQvxCurve& e = *collection.GetAt(i);
    bool keep = true;
    switch (e.GetKind()) {
      case kKindSpline:
      case kKindEllipse:
      case kKindEllipticalArc:
      case kKindSmartShape: {
        // SetPolylineCurve takes the curve by move, so it gets a copy, not the entity's own
        // display curve. An entity without one is removed and counted.
        GeoCurvePtr shown = e.GetDisplayCurve() ? CopyCurve(e.GetDisplayCurve()) : nullptr;
        keep = shown && e.SetPolylineCurve(std::move(shown));
        break;
      }
      case kKindCircle: {
        // A circle is cut as a closed outline, not dropped.
        const CRectD box = e.GetExtents();
        // The start is the circle's rightmost point: centre (10, 5) and radius 3 give (13, 5).
        keep = CircleToHalves(e, CPoint2D(box.right, (box.top + box.bottom) / 2));
        break;
      }
      case kKindRegion: OrientRegion(e, options); break;
      case kKindLine:
      case kKindArc:
      case kKindPolyline: break;
      case kKindText:
      case kKindCurveText: {
        // A text replaced by its outlines does not count as removed; only one that gives none
        // does. The continue skips the shared removal below, which would count it and remove a
        // second entity.
        CQvxCurves outlines(CQvxCurves::ChildTag{});
        if (TextOutlines(e, outlines))
          for (int k = 0; k < outlines.GetCount(); ++k) texts.AddCopy(*outlines.GetAt(k), nullptr, -999);
        else
          ++removed;
        keep = false;
        collection.RemoveAt(i);
        continue;
      }
      default: keep = false;
    }
    if (keep) {
      e.InvalidateCaches();
      ++i;
    } else {
      ++removed;
      collection.RemoveAt(i);
    }
  }
  // Appended only now, so the loop above never visits the outlines; they still take the fitting
  // and the style below.
  for (int k = 0; k < texts.GetCount(); ++k) collection.AddCopy(*texts.GetAt(k), nullptr, -998);
  if (options.polylinesWithArcs) {
    FitArcsAll(collection, options.tolerance);
    SimplifyAll(collection, options.tolerance);
  }
  for (int i = 0; i < collection.GetCount(); ++i)
    ApplyCamStyle(*collection.GetAt(i), options.regionsWithArcs, options.polylinesWithArcs, options.tolerance);
  if (removed > 0)
    platform::UI().ShowMessage({platform::MessageKind::Information,
                                platform::FormatText(tid::kCamPrepareRemoved, std::to_string(removed)), "",
                                platform::Buttons::Ok});
  return removed;
}

int RemoveToolpathPieces(CQvxCurves& collection, int32_t id) {
  for (int i = 0; i < collection.GetCount(); ++i)
    for (PathList list : {kPaths, kBridgedPieces, kPreDrillPoints}) RemoveCamGeometry(*collection.GetAt(i), list, id);
  return collection.GetCount();
}

void RemoveAllCamData(CQvxCurves& collection, bool restore) {
  for (int i = 0; i < collection.GetCount(); ++i) RemoveCamData(*collection.GetAt(i), restore);
}

void SetCamUnits(CQvxCurves& collection) {
  for (int i = 0; i < collection.GetCount(); ++i)
    if (collection.GetAt(i)->GetCamData()) CopyUnitsToCamData(*collection.GetAt(i), collection);
}

// Regions are passed over: their loops are fitted in OrientRegion, under an option of their own.
void FitArcsAll(CQvxCurves& collection, double tolerance) {
  for (int i = 0; i < collection.GetCount(); ++i)
    if (collection.GetAt(i)->GetKind() == kKindPolyline) collection.GetAt(i)->FitArcs(tolerance);
}

void SimplifyAll(CQvxCurves& collection, double tolerance) {
  for (int i = 0; i < collection.GetCount(); ++i)
    if (collection.GetAt(i)->GetKind() == kKindPolyline) collection.GetAt(i)->SimplifyPolyline(tolerance);
}

}  // namespace cam
