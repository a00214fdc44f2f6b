/*
 * Breaks an entity down by kind: curved kinds are turned into a polyline in place, while composite
 * ones append pieces to a target collection and leave the source for the caller to remove. Explode
 * handles one level only, so an arc needs a second call to reach its segments. ExplodeToLines
 * supplies that repetition on a private copy, feeding the results back into a work list until it
 * holds nothing but lines. Undo is recorded only on the in-place route, and only when the caller
 * passes an undo step.
 */
#include "drawing/entity_explode.h"

#include <cmath>
#include <utility>

#include "drawing/block_reference.h"
#include "drawing/block_table.h"
#include "drawing/drawing_services.h"
#include "drawing/drawing_tables.h"
#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "drawing/undo_manager.h"
#include "drawing/xref.h"

using namespace drawing;

namespace {

constexpr double kCoincident = 1e-7;
// A conversion in place always gives a polyline, which the next run breaks up.
constexpr int kMostInPlaceRuns = 2;

// The new entity is in target before it has any geometry, so a caller whose build fails has to
// take it off again.
CQvxCurve& NewPiece(CQvxCurves& target, const CQvxCurve& source) {
  CQvxCurve& piece = *target.GetAt(target.AddNew());
  piece.CopyStyle(source);
  return piece;
}

void ConvertInPlace(CQvxCurve& entity, GeoCurvePtr curve, CUndoStep* undoStep, int index) {
  // Saved before Reset, since the undo step needs the entity as it was. The curve handed in must
  // be the caller's own copy, not one still held by the entity, because Reset comes before
  // SetCurve.
  if (undoStep) undoStep->SaveEntity(entity, index);
  entity.Reset(false, false);
  entity.SetKind(kKindPolyline);
  entity.SetCurve(std::move(curve));
  entity.UpdateBounds();
  entity.SetChanged(true);
}

bool AddPolylineCopy(CQvxCurves& target, const CQvxCurve& source, const GeoCurve* curve) {
  if (!curve) return false;
  CQvxCurve& piece = NewPiece(target, source);
  piece.SetKind(kKindPolyline);
  piece.SetCurve(CopyCurve(curve));
  piece.UpdateBounds();
  return true;
}

}  // namespace

bool drawing::CanExplode(const CQvxCurve& e) {
  const int k = e.GetKind();
  if (k == kKindBlockRef) {
    const CBlockDefinition* d = GetBlockDefinition(e);
    return d && d->explodable != 0;
  }
  // The ranges rest on the numeric order of the kind constants: a constant added between their
  // ends is accepted here too. A line passes although Explode gives nothing for it, which lets
  // ExplodeToLines hand a line straight through.
  return k == kKindLine || (k >= kKindArc && k <= kKindEllipticalArc) || (k >= kKindSmartShape && k <= kKindCurveText) ||
         k == kKindXref;
}

ExplodeResult drawing::Explode(CQvxCurve& entity, CQvxCurves& target, CUndoStep* undoStep, int index) {
  switch (entity.GetKind()) {
    case kKindArc:
    case kKindCircle: {
      GeoCurvePtr flat = FlattenCurve(entity.GetDisplayCurve(), CurrentLinearTolerance());
      if (!flat) return ExplodeResult::kNothing;
      ConvertInPlace(entity, std::move(flat), undoStep, index);
      return ExplodeResult::kInPlace;
    }
    case kKindSpline: case kKindEllipse: case kKindEllipticalArc: case kKindSmartShape: {
      GeoCurvePtr holder;
      const GeoCurve* display = entity.GetDisplayCurveOrTemporary(holder);
      // A filled holder is already ours and is moved; otherwise the curve belongs to the entity,
      // which ConvertInPlace resets, so it is copied first.
      GeoCurvePtr copy = holder ? std::move(holder) : (display ? CopyCurve(display) : nullptr);
      if (!copy) return ExplodeResult::kNothing;
      ConvertInPlace(entity, std::move(copy), undoStep, index);
      return ExplodeResult::kInPlace;
    }
    case kKindPolyline: {
      std::vector<CPathSegment> segments;
      entity.GetSegments(segments, true);
      int added = 0;
      for (const CPathSegment& s : segments) {
        const CPoint2D start(s.sx, s.sy), end(s.ex, s.ey);
        // Arc length is radius times sweep whatever the turning direction: radius 2 and sweep -1.5
        // give 3. Segments shorter than kCoincident are left out.
        const double length = s.arc ? std::fabs(s.radius * s.sweep) : std::hypot(s.ex - s.sx, s.ey - s.sy);
        if (length < kCoincident) continue;
        CQvxCurve& piece = NewPiece(target, entity);
        const bool ok = s.arc ? piece.MakeArcFromStartCentreEndDirected(start, CPoint2D(s.cx, s.cy), end,
                                                                         s.sweep < 0 ? -1 : 1)
                              : piece.MakeSegment(start, end, kKindLine);
        if (ok) {
          if (s.arc) piece.SetKind(kKindArc);
          ++added;
        } else {
          // NewPiece has just appended it, so the last entry is the failed piece.
          target.RemoveLast();
        }
      }
      return added ? ExplodeResult::kPieces : ExplodeResult::kNothing;
    }
    case kKindRegion: {
      bool any = AddPolylineCopy(target, entity, entity.GetDisplayCurve());
      // The copy call stands left of the "or", so a loop is copied even when an earlier one
      // already succeeded.
      if (const CRegionData* region = entity.GetRegionData())
        for (const auto& loop : region->loops)
          if (loop) any = AddPolylineCopy(target, entity, loop->GetDisplayCurve()) || any;
      return any ? ExplodeResult::kPieces : ExplodeResult::kNothing;
    }
    case kKindText:
    case kKindCurveText: {
      const TextExploder& exploder = drawing::GetServices().textExploder;
      return exploder && exploder(entity, target) ? ExplodeResult::kPieces : ExplodeResult::kNothing;
    }
    case kKindBlockRef:
      // Copies of the definition placed, by-block values resolved, nested
      // references and attributes copied whole.
      if (!CanExplode(entity)) return ExplodeResult::kNothing;
      return RegenBlockRef(entity, &target, kExplodeDepth) ? ExplodeResult::kPieces : ExplodeResult::kNothing;
    case kKindXref: {
      const CQvxCurves* loaded = GetXrefEntities(entity);
      if (!loaded || loaded->GetCount() == 0) {
        ReloadXref(entity, "", false);
        loaded = GetXrefEntities(entity);
      }
      // A reference whose file cannot be opened gives nothing: the caller
      // would otherwise remove the only record of it.
      if (!loaded || loaded->GetCount() == 0) return ExplodeResult::kNothing;
      // With 5 entities in target and 3 merged in, only indexes 5 to 7 change layer.
      const int first = target.GetCount();
      if (target.Merge(*loaded, false, nullptr, false) <= 0) return ExplodeResult::kNothing;
      // Tables remapped by the merge, then the pieces go onto the current layer.
      if (const LayerTable* layers = target.GetLayers())
        for (int i = first; i < target.GetCount(); ++i)
          target.GetAt(i)->SetLayer(static_cast<int16_t>(layers->GetCurrentIndex()));
      return ExplodeResult::kPieces;
    }
    default:
      return ExplodeResult::kNothing;
  }
}

bool drawing::ExplodeToLines(const CQvxCurve& entity, CQvxCurves& target, bool keepLinetype) {
  if (!CanExplode(entity)) return false;
  CQvxCurves work(CQvxCurves::ChildTag{});
  CQvxCurve& copy = *work.GetAt(work.AddCopy(entity, nullptr, -999));
  if (!keepLinetype) copy.SetLinetype(-3);  // continuous: no dashes
  for (;;) {
    // The scan looks for the first entry that is not a line. Its pieces go in behind it in order,
    // then it is removed: with line, arc, line and 8 chords, the chords end up at 1 to 8 and the
    // last line at 9. An entity that yields nothing is dropped, so the loop still advances.
    int i = 0;
    while (i < work.GetCount() && work.GetAt(i)->GetKind() == kKindLine) ++i;
    if (i == work.GetCount()) break;
    CQvxCurves pieces(CQvxCurves::ChildTag{});
    // An arc first becomes a polyline, which the next run breaks into pieces.
    for (int run = 0; run < kMostInPlaceRuns; ++run)
      if (Explode(*work.GetAt(i), pieces, nullptr, i) != ExplodeResult::kInPlace) break;
    for (int k = 0; k < pieces.GetCount(); ++k) work.InsertCopyAt(i + 1 + k, *pieces.GetAt(k));
    work.RemoveAt(i);
  }
  for (int i = 0; i < work.GetCount(); ++i) target.AddCopy(*work.GetAt(i), nullptr, -998);
  return work.GetCount() > 0;
}
