/*
 * Builds the preview of an element page, either as the wing's planform in the project's main
 * drawing or as a rib section in the page's own drawing. The combo's selected item decides which.
 * The stage limits what appears: a page shows its own kind and the kinds of the stages before it,
 * as far as the option flags allow. Sections are assembled from copies of the station's stored
 * entities, so highlighting and restyling leave the project's geometry as it was.
 */
#include "wing_wizard/element_preview.h"

#include "drawing/cad_drawing.h"
#include "drawing/entity_list_operations.h"
#include "drawing/qvx_curves.h"
#include "project/progetto.h"
#include "wing/station.h"
#include "wing_geometry/spar.h"
#include "wing_wizard/wing_layers.h"

namespace wing_wizard {

namespace {

constexpr int kDottedPen = 2;
constexpr int kDottedColour = 5;
constexpr uint8_t kNoFill = 100;
constexpr int16_t kHighlightFill = 1;
// Bay 0 is drawn above bay 1 by this share of its height.
constexpr double kBayStacking = 1.2;

bool IsRegion(const CQvxCurve& e) { return e.GetKind() == drawing::kKindRegion; }

CQvxCurve* Copy(CQvxCurves& into, const CQvxCurve& e) {
  const int i = into.AddCopy(e, nullptr, 0);
  return into.GetAt(i);
}

// A given set of links replaces the single link altogether. An entity without work data reads as
// -1, so the test for a non-negative linkId keeps a highlight of -1 from matching every unlinked
// entity.
bool Highlighted(const PreviewHighlight& h, const CQvxCurve& e) {
  const CEntityWork* w = e.FindWork();
  const int32_t link = w ? w->linkKey : -1;
  if (h.linkIds) return h.linkIds->count(link) > 0;
  return h.linkId >= 0 && link == h.linkId;
}

void CopyList(CQvxCurves& into, const CQvxCurves& from, const PreviewHighlight& h, bool phantoms, bool others) {
  for (int i = 0; i < from.GetCount(); ++i) {
    const CQvxCurve* e = from.GetAt(i);
    if (!e) continue;
    const bool phantom = IsPhantomOutline(*e);
    // Phantom outlines and the rest are switched separately: with phantoms false and others true,
    // only the entities that aren't phantom outlines are copied.
    if ((phantom && !phantoms) || (!phantom && !others)) continue;
    if (CQvxCurve* c = Copy(into, *e); c && Highlighted(h, *e)) c->SetRegionFillColor(kHighlightFill);
  }
}

// The rib of the page's stage in a bay: its regions, or none.
void StageRib(const CPanelSection& s, PreviewStage stage, int bay, std::vector<const CQvxCurve*>& out) {
  // Only regions count as a rib, so a stage whose outline isn't one leaves the result empty, which
  // the caller shows as unavailable. The pointers lead into the section and hold only while it is
  // unchanged.
  const auto add = [&out](const CQvxCurve& e) {
    if (IsRegion(e)) out.push_back(&e);
  };
  const auto addList = [&](const CQvxCurves& list) {
    for (int i = 0; i < list.GetCount(); ++i)
      if (const CQvxCurve* e = list.GetAt(i)) add(*e);
  };
  switch (stage) {
    case PreviewStage::Sheetings: add(s.SheetedOutline[bay]); break;
    case PreviewStage::LeadingEdges: add(s.LEOutline[bay]); break;
    case PreviewStage::TrailingEdges: add(s.TEOutline[bay]); break;
    case PreviewStage::Spars: addList(s.SparOutlines[bay]); break;
    case PreviewStage::Slots: addList(s.SlotOutlines[bay]); break;
  }
}

// Works down the stages in order and returns after the page's own, so the layers of later stages
// are neither drawn nor emptied here.
void DrawPlanform(CProgetto& project, const PreviewOptionFlags& o, PreviewStage stage, const PreviewHighlight& h) {
  CCadDrawing* main = project.GetMainDrawing();
  CQvxCurves* entities = main ? main->GetCollection() : nullptr;
  if (!entities) return;
  DrawWingPlanLayer(project, -1);
  const auto on = [](int32_t flag) { return PreviewOptionFlags::On(flag); };
  const auto layer = [&](bool shown, auto draw, const char* name) {
    if (shown)
      draw();
    else
      drawing::DeleteLayerEntities(*entities, name);
  };
  if (stage == PreviewStage::Sheetings || stage == PreviewStage::Spars || stage == PreviewStage::Slots)
    DrawRibsLayer(project, -1, -1);
  // The element index goes to the layer of the page's own stage; the layers of earlier stages get
  // -1. The slots layer needs no such test, as only the slots stage gets that far.
  const int own = h.element;
  layer(on(o.ShowSheetings), [&] { DrawSheetingsLayer(project, stage == PreviewStage::Sheetings ? own : -1); },
        "SHEETINGS");
  if (stage == PreviewStage::Sheetings) return;
  layer(on(o.ShowLeadingEdges), [&] { DrawLeadingEdgesLayer(project, stage == PreviewStage::LeadingEdges ? own : -1); },
        "LEADING_EDGES");
  if (stage == PreviewStage::LeadingEdges) return;
  layer(on(o.ShowTrailingEdges),
        [&] { DrawTrailingEdgesLayer(project, stage == PreviewStage::TrailingEdges ? own : -1); }, "TRAILING_EDGES");
  if (stage == PreviewStage::TrailingEdges) return;
  const int spar = stage == PreviewStage::Spars ? own : -1;
  const std::set<int>* ids = stage == PreviewStage::Spars ? h.linkIds : nullptr;
  layer(on(o.ShowSpars), [&] { DrawSparsLayer(project, spar, ids); }, "SPARS");
  layer(on(o.ShowSpars), [&] { DrawSparWebsLayer(project, -1); }, "SPAR_WEBS");
  layer(on(o.ShowPhantomSpars), [&] { DrawPhantomSparsLayer(project, spar, ids); }, "SPARS_PHANTOM");
  if (stage == PreviewStage::Spars) return;
  layer(on(o.ShowSlots), [&] { DrawAileronSlotsLayer(project, own); }, "AILERON_SLOTS");
}

}  // namespace

// Returns null when nothing is selected, the main drawing for the planform and otherwise the
// page's own drawing, which stays empty if the selected station no longer exists.
CCadDrawing* DrawElementPreview(CProgetto& project, CCadDrawing& own, const SectionCombo& view,
                                const PreviewOptionFlags& o, PreviewStage stage, const PreviewHighlight& h) {
  if (view.selected < 0 || view.selected >= static_cast<int>(view.items.size())) return nullptr;
  const int32_t data = view.items[static_cast<size_t>(view.selected)].data;
  if (data == kPlanformItemData) {
    DrawPlanform(project, o, stage, h);
    return project.GetMainDrawing();
  }
  if (!own.GetCollection()) own.Initialize({}, nullptr);
  CQvxCurves& into = *own.GetCollection();
  // Cleared before the station is looked up, so a stale combo item can't leave the previous
  // section standing.
  into.RemoveAll();
  const size_t p = static_cast<size_t>(data / kStationsPerPanelSlot), j = static_cast<size_t>(data % kStationsPerPanelSlot);
  if (p >= project.Pannelli.items.size() || j >= project.Pannelli.items[p]->Centine.items.size()) return &own;
  const CCentina& station = *project.Pannelli.items[p]->Centine.items[j];
  const CPanelSection& s = station.Section;
  const int count = project.Pannelli.items[p]->Centine.GetSize();
  // Bay 0 lies towards the previous station of the panel and bay 1 towards the next. Of three
  // stations, the first has only bay 1, the middle one both and the last only bay 0.
  const bool bay0 = j > 0, bay1 = static_cast<int>(j) + 1 < count;
  const auto on = [](int32_t flag) { return PreviewOptionFlags::On(flag); };
  for (int bay = 0; bay < 2; ++bay) {
    if ((bay == 0 && !bay0) || (bay == 1 && !bay1)) continue;
    std::vector<const CQvxCurve*> rib;
    StageRib(s, stage, bay, rib);
    // Without a rib the bay gets just the label; its sheeting and pieces are skipped too.
    if (rib.empty()) {
      AddRibUnavailableLabel(&own);
    } else {
      for (const CQvxCurve* piece : rib) {
        if (on(o.ShowAirfoilShape) && IsRegion(s.Outline))
          if (CQvxCurve* c = Copy(into, s.Outline)) {
            // Pen, colour and fill are set on the copy, so the station's outline keeps its own
            // style.
            c->SetRegionTransparency(kNoFill);
            c->Work().penStyle = kDottedPen;
            c->SetColor(kDottedColour);
          }
        if (on(o.ShowCurrentRib)) Copy(into, *piece);
      }
      if (on(o.ShowSheetings)) {
        if (IsRegion(s.UpperSheetingPiece[bay])) Copy(into, s.UpperSheetingPiece[bay]);
        if (IsRegion(s.LowerSheetingPiece[bay])) Copy(into, s.LowerSheetingPiece[bay]);
      }
      // An empty highlight for the kinds of earlier stages: the page's link ids belong to its own
      // list and could equal the id of an element of another kind.
      const PreviewHighlight none;
      if (stage != PreviewStage::Sheetings && on(o.ShowLeadingEdges))
        CopyList(into, s.LEPieces[bay], stage == PreviewStage::LeadingEdges ? h : none, true, true);
      if (stage != PreviewStage::Sheetings && stage != PreviewStage::LeadingEdges && on(o.ShowTrailingEdges))
        CopyList(into, s.TEPieces[bay], stage == PreviewStage::TrailingEdges ? h : none, true, true);
      if (stage == PreviewStage::Spars || stage == PreviewStage::Slots)
        CopyList(into, s.SparPieces[bay], stage == PreviewStage::Spars ? h : none, on(o.ShowPhantomSpars),
                 on(o.ShowSpars));
      if (stage == PreviewStage::Slots && on(o.ShowSlots)) CopyList(into, s.SlotPieces[bay], h, true, true);
      if (on(o.ShowReferenceLines)) s.AddDrawing(into);
    }
    // A single bay needs no label to tell it apart. Bay 0's label is added before the move below,
    // so it travels with its bay.
    if (bay0 && bay1) AddRootTipLabel(&own, bay == 1);
    if (bay == 0 && bay1) {
      into.RecomputeExtents(false);
      const CRectD box = into.GetExtents(false);
      // Runs while the drawing holds only bay 0, so bay 1 keeps its place. With a height of 20 bay
      // 0 moves by 24, which leaves a gap of 4 above a bay 1 of equal height and position.
      into.MoveAll(0.0, kBayStacking * std::abs(box.top - box.bottom));
    }
  }
  // Taken again at the end, since the move and the entities of bay 1 came after the earlier
  // computation.
  into.RecomputeExtents(false);
  return &own;
}

}  // namespace wing_wizard
