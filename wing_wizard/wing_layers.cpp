/*
 * Draws a wing project's plan into named layers of its main drawing, in a plain view or in a
 * developed one. Most public functions go through DrawPanels, DrawRibs or DrawElementLayer, which
 * empty the target layer, draw in project coordinates, and then shift the layer by the picture
 * offset (plain view) or only recompute the extents (developed view). DrawPanels clears all the
 * wing layers first, so the panels must be drawn before the other elements. The reference line
 * functions instead add to what their layer already holds, until DrawRibs empties it. The layers
 * must already exist: the drawing functions look them up by name and return false when one is
 * missing.
 */
#include "wing_wizard/wing_layers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "drawing/cad_drawing.h"
#include "drawing/entity_list_operations.h"
#include "drawing/entity_transforms.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "platform/string_table.h"
#include "wing/main_drawing.h"
#include "project/progetto.h"
#include "wing/section_pickers.h"

namespace wing_wizard {

namespace {

// View is the plan over the picture and is shifted by its offset. Developed puts each panel at its
// DevelopedStartMM with its span stretched by DevelopedFactor, and gets no shift.
enum class Plan { View, Developed };

constexpr std::string_view kPlanLayer = "WING_PLAN";
// Never created, but cleared with the wing layers.
constexpr std::string_view kAngledTipsLayer = "ANGLED_TIPS";
constexpr uint8_t kPanelFillTransparency = 90;
constexpr int kAlignMiddleCentre = 11;
constexpr int kRibColour = 1;
constexpr int kHighlightedRibColour = 2;
// DrawRibs empties this layer under the same name written out as a literal, so the two must stay
// equal.
constexpr std::string_view kReferenceLayer = "TEMP_REF_LINES";
// Shorter reference lines (x plus y) would only be a dot.
constexpr double kLeastReferenceLineMM = 1.0;
// A marker's side as a share of the drawing's height: 2 percent, so 10 mm in a drawing 500 mm
// high.
constexpr double kMarkerSideOfHeight = 2 * 0.01;
constexpr double kPreviewLabelHeight = 10.0;
constexpr int kAlignRootTip = 5;
constexpr int kAlignRibUnavailable = 2;


// The developed plan's labels follow the root chord without a minimum.
constexpr double kPanelLabelOfChord = 0.1;
constexpr double kRibLabelOfChord = 0.025;

// A tip narrower than this has no chord line worth drawing.
constexpr double kLeastChordLineMM = 0.1;

// Null when the project has no main drawing; callers test for it before touching any layer.
CQvxCurves* Entities(const CProgetto& project) {
  CCadDrawing* drawing = project.GetMainDrawing();
  return drawing ? drawing->GetCollection() : nullptr;
}

// Gives a negative index when there is no layer table or no such layer, and callers take any
// negative value as "cannot draw".
int LayerOf(CQvxCurves& entities, std::string_view name) {
  const LayerTable* layers = entities.GetLayers();
  return layers ? layers->FindByName(name) : -1;
}

// The collection and the reference layer of a drawing, or false.
bool ReferenceTarget(CCadDrawing* drawing, CQvxCurves*& entities, int& layer) {
  entities = drawing ? drawing->GetCollection() : nullptr;
  layer = entities ? LayerOf(*entities, kReferenceLayer) : -1;
  return layer >= 0;
}

// Moves one entity only. The reference layer gathers lines over several calls, so moving the whole
// layer would shift the earlier ones again.
void Shift(const CProgetto& project, CQvxCurve& e, bool shift) {
  if (shift) drawing::TranslateEntity(e, project.Punto1ImmagineMM.x, project.Punto1ImmagineMM.y);
}

// Moves everything on the layer, so it may run only once after the layer was emptied and redrawn;
// a second call would add the offset twice. The extents are recomputed last because the move
// changes them.
void ShiftByPictureOffset(const CProgetto& project, CQvxCurves& entities, int layer) {
  drawing::MoveLayerEntities(entities, layer, project.Punto1ImmagineMM.x, project.Punto1ImmagineMM.y);
  entities.RecomputeExtents(false);
}

// The returned entity stays in the collection; the pointer is only for setting a colour or moving
// it straight away.
CQvxCurve* AddLine(CQvxCurves& entities, int layer, const CPoint2D& a, const CPoint2D& b) {
  CQvxCurve* e = entities.AddNew(nullptr);
  e->MakeSegment(a, b, drawing::kKindLine);
  e->SetLayer(static_cast<int16_t>(layer));
  return e;
}

// The position is stored as insertion point, as alignment point and as a one-point curve. All
// three have to agree, so a label is moved through the entity transforms and not by changing one
// of them.
CQvxCurve* AddLabel(CQvxCurves& entities, int layer, const std::string& text, const CPoint2D& at, double height,
                    int alignCode = kAlignMiddleCentre) {
  CQvxCurve* e = entities.AddNew(nullptr);
  auto t = std::make_unique<CTextData>();
  t->text = text;
  t->insertion = at;
  t->alignment = at;
  t->alignCode = alignCode;
  t->style.height = static_cast<float>(height);
  e->SetKind(drawing::kKindText);
  e->SetCurve(drawing::NewPolylineFromXY(at.x, at.y));
  e->SetPayload(std::move(t));
  e->SetLayer(static_cast<int16_t>(layer));
  return e;
}

// A given set wins over the single highlight, and it holds panel indices, not Ids as for the
// spars. With neither (null set, highlight -1) the colours alternate 3, 2, 3, 2 so that
// neighbouring panels can be told apart; otherwise chosen panels get 1 and the rest 3.
int16_t PanelFill(int i, int highlight, const std::set<int>* highlighted) {
  if (highlighted) return highlighted->count(i) ? 1 : 3;
  if (highlight < 0) return i % 2 == 0 ? 3 : 2;
  return i == highlight ? 1 : 3;
}

// The common pattern: empty the layer, draw each element, shift the layer
// (the developed plan is not shifted: it has no picture under it).
template <typename List, typename Draw>
bool DrawElementLayer(CProgetto& project, std::string_view layerName, const List& list, Draw draw,
                      Plan plan = Plan::View) {
  CQvxCurves* entities = Entities(project);
  if (!entities) return false;
  // Emptying must come before drawing: the shift at the end moves the whole layer, and leftovers
  // from an earlier run would move a second time.
  drawing::DeleteLayerEntities(*entities, layerName);
  const int layer = LayerOf(*entities, layerName);
  if (layer < 0) return false;
  for (int i = 0; i < static_cast<int>(list.items.size()); ++i) draw(i, *entities, layer);
  if (plan == Plan::View) {
    ShiftByPictureOffset(project, *entities, layer);
  } else {
    entities->RecomputeExtents(false);
  }
  return true;
}

// What was drawn for one panel from index first on, put at the panel's
// place in the developed plan: moved to its start and stretched along the
// span by its developed factor (texts only moved, so they stay readable).
void DevelopPanelEntities(CQvxCurves& entities, int first, const CPannello& panel) {
  // Example: a panel starting at 500 with developed start 520 and factor 1.02. A point at x 600
  // first moves by 20 to 620, then is stretched about 520 to 520 + 100 * 1.02 = 622. The move has
  // to come first, since the stretch is measured from the developed start. The y values stay as
  // they are.
  const double dx = panel.DevelopedStartMM - panel.xInizioMM;
  const CPoint2D base(panel.DevelopedStartMM, 0.0);
  for (int k = first; k < entities.GetCount(); ++k) {
    CQvxCurve& e = *entities.GetAt(k);
    drawing::TranslateEntity(e, dx, 0.0);
    if (e.GetKind() != drawing::kKindText && std::fabs(panel.DevelopedFactor - 1.0) > drawing::kCoincident)
      drawing::ScaleXYEntity(e, base, panel.DevelopedFactor, 1.0);
  }
}

// A given set of Ids replaces the index test altogether, so an empty set lights nothing. Without a
// set, a highlight of -1 matches no index.
template <typename Element>
bool IsHighlighted(const Element& e, int i, int highlight, const std::set<int>* ids) {
  return ids ? ids->count(e.Id) > 0 : i == highlight;
}

// Normal and phantom spars share one list, and each call draws only the kind asked for. The index
// i still counts both kinds, so highlight is a position in the whole list.
bool DrawSpars(CProgetto& project, std::string_view layer, int phantom, int highlight, const std::set<int>* ids,
               Plan plan = Plan::View) {
  return DrawElementLayer(
      project, layer, project.Spars,
      [&](int i, CQvxCurves& entities, int index) {
        const CSpar& s = *project.Spars.items[static_cast<size_t>(i)];
        if ((s.PHANTOM != 0) != (phantom != 0)) return;
        const bool lit = IsHighlighted(s, i, highlight, ids);
        if (plan == Plan::View) {
          s.DrawPlanOutline(project, entities, index, lit);
        } else {
          s.DrawDevelopedPlanOutline(project, entities, index, lit);
        }
      },
      plan);
}

}  // namespace

// A tenth of the root chord but at least 15: a chord of 200 gives 20, a chord of 100 gives 15.
double PanelLabelHeight(double rootChordMM) { return std::max(kPanelLabelOfChord * rootChordMM, 15.0); }
// A fortieth of the root chord but at least 5: a chord of 300 gives 7.5, a chord of 100 gives 5.
double RibLabelHeight(double rootChordMM) { return std::max(kRibLabelOfChord * rootChordMM, 5.0); }

// Removes the entities and not the layers, so later lookups by name still work. A null drawing is
// ignored.
void ClearWingLayers(CCadDrawing* drawing) {
  CQvxCurves* entities = drawing ? drawing->GetCollection() : nullptr;
  if (!entities) return;
  for (const WingLayer& w : kWingLayers) drawing::DeleteLayerEntities(*entities, w.name);
  drawing::DeleteLayerEntities(*entities, kAngledTipsLayer);
}

namespace {

// Besides its own layer this empties the ribs, spars and other wing layers, which the caller then
// has to draw again. The label height has its minimum only in the plain view.
bool DrawPanels(CProgetto& project, int highlight, const std::set<int>* highlighted, Plan plan) {
  CQvxCurves* entities = Entities(project);
  if (!entities) return false;
  ClearWingLayers(project.GetMainDrawing());
  const int layer = LayerOf(*entities, kPlanLayer);
  if (layer < 0) return false;
  const double labelHeight =
      plan == Plan::View ? PanelLabelHeight(project.CordaRootMM) : kPanelLabelOfChord * project.CordaRootMM;
  const CPannelli& panels = project.Pannelli;
  for (int i = 0; i < panels.GetSize(); ++i) {
    const CPannello& p = *panels.items[static_cast<size_t>(i)];
    // Remembers where this panel's entities begin, so that DevelopPanelEntities transforms these
    // and leaves the earlier panels alone. This relies on new entities being appended at the end.
    const int first = entities->GetCount();
    // A panel with a region outline is drawn as one filled shape. Otherwise its two edge curves
    // are copied and closed with chord lines.
    if (p.PlanOutline.GetKind() == drawing::kKindRegion) {
      CQvxCurve* region = entities->GetAt(entities->AddCopy(p.PlanOutline, nullptr, layer));
      region->SetRegionFillColor(PanelFill(i, highlight, highlighted));
      region->SetRegionTransparency(kPanelFillTransparency);
    } else {
      entities->AddCopy(p.CurvaTE, nullptr, layer);
      entities->AddCopy(p.CurvaLE, nullptr, layer);
      if (p.yLEFineMM - p.yTEFineMM > kLeastChordLineMM)
        AddLine(*entities, layer, {p.xFineMM, p.yTEFineMM}, {p.xFineMM, p.yLEFineMM});
      // Only the first panel draws its starting chord; at later joints the end line of the panel
      // before stands for it.
      if (i == 0 && p.yLEInizioMM - p.yTEInizioMM > kLeastChordLineMM)
        AddLine(*entities, layer, {p.xInizioMM, p.yTEInizioMM}, {p.xInizioMM, p.yLEInizioMM});
    }
    // Half the panel's length along the span and the mean of its four corner heights: edges at 200
    // and 0 at the start, 180 and 20 at the end, give y = 100.
    const CPoint2D middle(p.xInizioMM + p.LunghezzaMM / 2.0,
                          (p.yLEInizioMM + p.yTEInizioMM + p.yLEFineMM + p.yTEFineMM) / 4.0);
    AddLabel(*entities, layer, panels.PanelName(i), middle, labelHeight);
    if (plan == Plan::Developed) DevelopPanelEntities(*entities, first, p);
  }
  if (plan == Plan::View) {
    ShiftByPictureOffset(project, *entities, layer);
  } else {
    entities->RecomputeExtents(false);
  }
  return true;
}

// Also empties the reference line layer, so reference lines must be drawn after the ribs. A rib is
// lit only when both its panel and its station match, so -1 for either lights none.
bool DrawRibs(CProgetto& project, int highlightPanel, int highlightStation, Plan plan) {
  CQvxCurves* entities = Entities(project);
  if (!entities) return false;
  drawing::DeleteLayerEntities(*entities, "TEMP_REF_LINES");
  drawing::DeleteLayerEntities(*entities, "RIBS");
  const int layer = LayerOf(*entities, "RIBS");
  if (layer < 0) return false;
  const double labelHeight =
      plan == Plan::View ? RibLabelHeight(project.CordaRootMM) : kRibLabelOfChord * project.CordaRootMM;
  const CPannelli& panels = project.Pannelli;
  for (int p = 0; p < panels.GetSize(); ++p) {
    const CPannello& panel = *panels.items[static_cast<size_t>(p)];
    const int first = entities->GetCount();
    const int count = panel.Centine.GetSize();
    // The first and last stations of a panel are left out: five stations give ribs 1, 2 and 3, and
    // a panel with two or fewer gives none. The label shows the station index itself.
    for (int s = 1; s + 1 < count; ++s) {
      const CCentina& station = *panel.Centine.items[static_cast<size_t>(s)];
      const double x = station.GetSpanPosition(false);
      const double xCentre = station.GetSpanPosition(true);
      CPoint2D le, planTE;
      if (!PointOnCurveAtX(x, panel.CurvaLE, le)) continue;
      // Before its section is built a station has no chord of its own; the plan's stands in.
      double chord = station.Section.ChordMM;
      // Written as a negated test so that a NaN chord also falls back to the plan. A station
      // beyond either curve that is needed is skipped.
      if (!(chord > 0.0)) {
        if (!PointOnCurveAtX(x, panel.CurvaTE, planTE)) continue;
        chord = le.y - planTE.y;
      }
      // The rib is measured down from the leading edge, so with a built section its end follows
      // the section's chord and not the plan's trailing edge.
      const double te = le.y - chord;
      const int colour = p == highlightPanel && s == highlightStation ? kHighlightedRibColour : kRibColour;
      // Two lines for each rib, at its span position and at its centre position; the label sits on
      // the centre one.
      for (const double at : {x, xCentre}) AddLine(*entities, layer, {at, le.y}, {at, te})->SetColor(colour);
      // Even panels carry their labels beyond the leading edge, odd ones below the trailing edge.
      const double y = p % 2 == 0 ? le.y + labelHeight : te - labelHeight;
      AddLabel(*entities, layer, panels.PanelName(p) + "-" + std::to_string(s), {xCentre, y}, labelHeight)
          ->SetColor(colour);
    }
    if (plan == Plan::Developed) DevelopPanelEntities(*entities, first, panel);
  }
  if (plan == Plan::View) {
    ShiftByPictureOffset(project, *entities, layer);
  } else {
    entities->RecomputeExtents(false);
  }
  return true;
}

}  // namespace

bool DrawWingPlanLayer(CProgetto& project, int highlight, const std::set<int>* highlighted) {
  return DrawPanels(project, highlight, highlighted, Plan::View);
}

bool DrawWingPlanLayer2(CProgetto& project, int highlight, const std::set<int>* highlighted) {
  return DrawPanels(project, highlight, highlighted, Plan::Developed);
}

bool DrawRibsLayer(CProgetto& project, int highlightPanel, int highlightStation) {
  return DrawRibs(project, highlightPanel, highlightStation, Plan::View);
}

bool DrawRibsLayer2(CProgetto& project, int highlightPanel, int highlightStation) {
  return DrawRibs(project, highlightPanel, highlightStation, Plan::Developed);
}

// Here and in the functions below without an Id set, highlight is the element's position in its
// list.
bool DrawSheetingsLayer(CProgetto& project, int highlight) {
  return DrawElementLayer(project, "SHEETINGS", project.Coperture, [&](int i, CQvxCurves& entities, int layer) {
    project.Coperture.GetAt(i)->DrawPlanOutline(project, entities, layer, i == highlight);
  });
}

bool DrawLeadingEdgesLayer(CProgetto& project, int highlight) {
  return DrawElementLayer(project, "LEADING_EDGES", project.LeadingEdges, [&](int i, CQvxCurves& entities, int layer) {
    project.LeadingEdges.items[static_cast<size_t>(i)]->DrawPlanOutline(project, entities, layer, i == highlight);
  });
}

bool DrawTrailingEdgesLayer(CProgetto& project, int highlight) {
  return DrawElementLayer(project, "TRAILING_EDGES", project.TrailingEdges,
                          [&](int i, CQvxCurves& entities, int layer) {
                            project.TrailingEdges.items[static_cast<size_t>(i)]->DrawPlanOutline(
                                project, entities, layer, i == highlight);
                          });
}

bool DrawSparsLayer(CProgetto& project, int highlight, const std::set<int>* ids) {
  return DrawSpars(project, "SPARS", 0, highlight, ids);
}

bool DrawPhantomSparsLayer(CProgetto& project, int highlight, const std::set<int>* ids) {
  return DrawSpars(project, "SPARS_PHANTOM", 1, highlight, ids);
}

bool DrawAileronSlotsLayer(CProgetto& project, int highlight) {
  return DrawElementLayer(project, "AILERON_SLOTS", project.AileronSlots, [&](int i, CQvxCurves& entities, int layer) {
    project.AileronSlots.GetAt(i)->DrawPlanOutline(project, entities, layer, i == highlight);
  });
}

bool DrawSparWebsLayer(CProgetto& project, int /*highlight*/) {
  return DrawElementLayer(project, "SPAR_WEBS", project.SparWizards, [](int, CQvxCurves&, int) {});
}

bool DrawSheetingsLayer2(CProgetto& project, int highlight) {
  return DrawElementLayer(
      project, "SHEETINGS", project.Coperture,
      [&](int i, CQvxCurves& entities, int layer) {
        project.Coperture.GetAt(i)->DrawPlanOutline(project, entities, layer, i == highlight);
      },
      Plan::Developed);
}

// No panel transform is applied in this path, so the element's own developed outline must already
// carry the developed position and stretch.
bool DrawLeadingEdgesLayer2(CProgetto& project, int highlight) {
  return DrawElementLayer(
      project, "LEADING_EDGES", project.LeadingEdges,
      [&](int i, CQvxCurves& entities, int layer) {
        project.LeadingEdges.items[static_cast<size_t>(i)]->DrawDevelopedPlanOutline(project, entities, layer,
                                                                                     i == highlight);
      },
      Plan::Developed);
}

bool DrawTrailingEdgesLayer2(CProgetto& project, int highlight) {
  return DrawElementLayer(
      project, "TRAILING_EDGES", project.TrailingEdges,
      [&](int i, CQvxCurves& entities, int layer) {
        project.TrailingEdges.items[static_cast<size_t>(i)]->DrawDevelopedPlanOutline(project, entities, layer,
                                                                                      i == highlight);
      },
      Plan::Developed);
}

bool DrawSparsLayer2(CProgetto& project, int highlight, const std::set<int>* ids) {
  return DrawSpars(project, "SPARS", 0, highlight, ids, Plan::Developed);
}

bool DrawAileronSlotsLayer2(CProgetto& project, int highlight) {
  return DrawElementLayer(
      project, "AILERON_SLOTS", project.AileronSlots,
      [&](int i, CQvxCurves& entities, int layer) {
        project.AileronSlots.GetAt(i)->DrawDevelopedPlanOutline(project, entities, layer, i == highlight);
      },
      Plan::Developed);
}

bool DrawSparWebsLayer2(CProgetto& project, int /*highlight*/) {
  return DrawElementLayer(project, "SPAR_WEBS", project.SparWizards, [](int, CQvxCurves&, int) {}, Plan::Developed);
}

// Draws on any drawing that has the reference layer, using the project only for the picture
// offset. False also means the line was too short: from (0, 0) to (0.6, 0.3) the sum is 0.9, below
// 1.
bool DrawReferenceLine(const CProgetto& project, CCadDrawing* drawing, const CPoint2D& a, const CPoint2D& b,
                       bool shift) {
  CQvxCurves* entities = nullptr;
  int layer = -1;
  if (!ReferenceTarget(drawing, entities, layer)) return false;
  if (std::fabs(a.x - b.x) + std::fabs(a.y - b.y) < kLeastReferenceLineMM) return false;
  Shift(project, *AddLine(*entities, layer, a, b), shift);
  return true;
}

// Unlike DrawReferenceLine, points too close together lose only the line; both markers are still
// drawn, and the result depends on the markers alone.
bool DrawReferenceSegment(const CProgetto& project, CCadDrawing* drawing, const CPoint2D& a, const CPoint2D& b,
                          bool shift) {
  CQvxCurves* entities = nullptr;
  int layer = -1;
  if (!ReferenceTarget(drawing, entities, layer)) return false;
  if (std::fabs(a.x - b.x) + std::fabs(a.y - b.y) > kLeastReferenceLineMM)
    Shift(project, *AddLine(*entities, layer, a, b), shift);
  // Both calls are made before the results are combined, so a failed first marker does not
  // suppress the second.
  const bool first = DrawPointMarker(project, drawing, a, shift);
  const bool second = DrawPointMarker(project, drawing, b, shift);
  return first && second;
}

bool DrawPointMarker(const CProgetto& project, CCadDrawing* drawing, const CPoint2D& point, bool shift) {
  CQvxCurves* entities = nullptr;
  int layer = -1;
  if (!ReferenceTarget(drawing, entities, layer)) return false;
  // The size follows the cached extents, which are not recomputed here, so it reflects the drawing
  // as last measured.
  const CRectD extents = entities->GetCachedExtents();
  const double side = kMarkerSideOfHeight * std::fabs(extents.top - extents.bottom);
  CQvxCurve* e = entities->AddNew(nullptr);
  // When no rectangle can be made, the entity just added is taken out again so that no empty one
  // stays in the collection.
  if (!e->MakeRectangle({point.x - side / 2.0, point.y - side / 2.0}, side, side, 0.0, 0.0)) {
    entities->RemoveLast();
    return false;
  }
  e->SetLayer(static_cast<int16_t>(layer));
  Shift(project, *e, shift);
  return true;
}

// Goes on layer 0 at a fixed place left of the origin, without any picture offset, in whichever
// drawing is passed. Nothing is cleared first, so each call adds another label.
void AddRootTipLabel(CCadDrawing* drawing, bool tip) {
  CQvxCurves* entities = drawing ? drawing->GetCollection() : nullptr;
  if (!entities) return;
  const int id = tip ? platform::text_id::kTipSideLabel : platform::text_id::kRootSideLabel;
  AddLabel(*entities, 0, platform::LoadText(id), {-5.0, 0.0}, kPreviewLabelHeight, kAlignRootTip);
}

// Placed like the root and tip label, but further left and with its own alignment code.
void AddRibUnavailableLabel(CCadDrawing* drawing) {
  CQvxCurves* entities = drawing ? drawing->GetCollection() : nullptr;
  if (!entities) return;
  AddLabel(*entities, 0, platform::LoadText(platform::text_id::kRibUnavailable), {-10.0, 0.0}, kPreviewLabelHeight,
           kAlignRibUnavailable);
}

}  // namespace wing_wizard
