/*
 * Turns the project's panels, sheetings, edges and spars into weighable parts, weighs them and
 * formats the results. BuildWeightParts collects the geometry, ComputeWeights then fills in each
 * item's weight, and the labels and sums read that stored weight, so they are stale until it runs
 * again after a material change. The parts point into the project instead of copying its
 * materials: assigning a material through a part edits the project itself, and the parts must not
 * outlive the elements they were built from.
 */
#include "wing_editors/weight_logic.h"

#include <cstdio>

#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "wing/material.h"
#include "project/progetto.h"
#include "wing_geometry/leading_edge.h"
#include "wing_geometry/sheeting.h"
#include "wing_geometry/spar.h"
#include "wing_geometry/trailing_edge.h"

namespace wing_editors {

namespace {
using platform::LoadText;
using platform::text::StrFormat;
namespace id = platform::text_id;

// A cube of 100 mm sides is 1,000,000 mm3, which gives 1 dm3.
constexpr double kDm3PerMm3 = 1e-6;
constexpr double kDmPerMm = 0.01;
constexpr double kOuncesPerGram = 0.035274;
constexpr double kSqFtPerMm2 = 0.00001076391;
constexpr double kCuFtPerMm3 = 3.53147e-8;

// Kind masks of an element: by volume only when tapered, else also by length.
int EdgeMask(int tapered) { return tapered ? 1 : 5; }

// The item lives on the heap, so its address holds while the vector of parts grows. The group code
// doubles as the index of the default material, and copies keeps its preset of 2 unless the caller
// changes it.
WeightPart NewPart(WeightGroupCode group, int index, std::string name, CProgetto& project, CMaterial* own) {
  WeightPart p;
  p.item = std::make_unique<CWeightItem>();
  p.group = group;
  p.elementIndex = index;
  p.item->name = std::move(name);
  p.item->ownMaterial = own;
  p.item->defaultMaterial = &project.DefaultMaterials[static_cast<int>(group)];
  return p;
}

// A negative id on the element's own material means that the group's default is used. Null only
// when the item has no own material at all.
const CMaterial* UsedMaterial(const CWeightItem& item) {
  if (!item.ownMaterial) return nullptr;
  return item.ownMaterial->GetId() < 0 ? item.defaultMaterial : item.ownMaterial;
}

std::string NotInDb() { return " (" + LoadText(id::kNotInDatabase) + ")"; }

// Null for panels and sheetings, which makes the preview stop after the main drawing.
const char* LayerOfGroup(WeightGroupCode g) {
  switch (g) {
    case WeightGroupCode::LeadingEdges: return "LEADING_EDGES";
    case WeightGroupCode::TrailingEdges: return "TRAILING_EDGES";
    case WeightGroupCode::Spars: return "SPARS";
    default: return nullptr;
  }
}
}  // namespace

// The position in this array is not the group code: Panels stands first but has code 5. Index
// DefaultMaterials by code, never by position. The masks restrict the group's default material and
// can be narrower than a part's own mask: an untapered leading edge takes 5, its group default
// only 1.
const std::array<WeightGroupInfo, 6>& WeightGroups() {
  static const std::array<WeightGroupInfo, 6> groups = {{
      {WeightGroupCode::Panels, id::kWeightGroupPanels, 1},
      {WeightGroupCode::Sheetings, id::kSheetingsPart, 1},
      {WeightGroupCode::ThinSheetings, id::kWeightGroupThinSheetings, 2},
      {WeightGroupCode::LeadingEdges, id::kLeadingEdgesGroup, 1},
      {WeightGroupCode::TrailingEdges, id::kTrailingEdgesGroup, 1},
      {WeightGroupCode::Spars, id::kSparsPart, 1},
  }};
  return groups;
}

std::vector<WeightPart> BuildWeightParts(CProgetto& project) {
  std::vector<WeightPart> parts;
  CPannelli& panels = project.Pannelli;
  for (int i = 0; i < panels.GetSize(); ++i) {
    CPannello& panel = *panels.items[static_cast<size_t>(i)];
    // Wingtips are skipped without renumbering, so the letter and elementIndex still match the
    // project list: with a wingtip at index 1, panels 0 and 2 become A and C.
    if (panel.IS_WINGTIP) continue;
    WeightPart p = NewPart(WeightGroupCode::Panels, i, StrFormat(LoadText(id::kWeightPanelName).c_str(), 'A' + i),
                           project, &panel.Materiale);
    p.item->kindMask = 1;
    p.item->volume = panel.GetCoreVolume() * kDm3PerMm3;
    parts.push_back(std::move(p));
  }
  // Two passes over the same list, so that all thin sheetings follow the normal ones as the tree's
  // order demands.
  for (WeightGroupCode g : {WeightGroupCode::Sheetings, WeightGroupCode::ThinSheetings}) {
    const bool thin = g == WeightGroupCode::ThinSheetings;
    for (int i = 0; i < static_cast<int>(project.Coperture.items.size()); ++i) {
      auto* s = static_cast<CCopertura*>(project.Coperture.items[static_cast<size_t>(i)].get());
      if ((s->COPERTURA_SOTTILE != 0) != thin) continue;
      for (int side = 0; side < 2; ++side) {
        if (!(side == 0 ? s->CoversUpper() : s->CoversLower())) continue;
        const std::string sideText = LoadText(side == 0 ? id::kUpperSparSuffix : id::kLowerSparSuffix);
        // A sheeting that covers both sides yields two parts with the same elementIndex and the
        // same own material, so a material chosen for one side applies to the other as well.
        WeightPart p = NewPart(g, i, s->Nome + " " + sideText, project, &s->Material);
        p.side = side;
        // Thin sheeting is weighed by area only (2), the normal kind by volume or area (1 + 2 =
        // 3).
        p.item->kindMask = thin ? 2 : 3;
        const CQvxCurves& outlines = s->PartDrawings[side];
        for (int k = 0; k < outlines.GetCount(); ++k)
          if (const CQvxCurve* e = outlines.GetAt(k)) p.item->GetOutlines().AddCopy(*e, nullptr, -999);
        // Must follow the loop above, since the area comes from the outlines copied there.
        p.item->ComputeArea();
        p.item->SetThickness(s->SpessoreMM);
        parts.push_back(std::move(p));
      }
    }
  }
  for (int i = 0; i < static_cast<int>(project.LeadingEdges.items.size()); ++i) {
    CLeadingEdge& e = *project.LeadingEdges.items[static_cast<size_t>(i)];
    WeightPart p = NewPart(WeightGroupCode::LeadingEdges, i, e.Nome, project, &e.Material);
    p.item->kindMask = EdgeMask(e.TAPERED);
    p.item->volume = e.ComputeVolume(project) * kDm3PerMm3;
    // A tapered edge gets mask 1, which has no length kind, so its length stays 0. Otherwise 100
    // mm is stored as 1 dm.
    p.item->length = e.TAPERED ? 0.0 : e.ComputeLength(project) * kDmPerMm;
    parts.push_back(std::move(p));
  }
  for (int i = 0; i < static_cast<int>(project.TrailingEdges.items.size()); ++i) {
    CTrailingEdge& e = *project.TrailingEdges.items[static_cast<size_t>(i)];
    WeightPart p = NewPart(WeightGroupCode::TrailingEdges, i, e.Nome, project, &e.Material);
    p.item->kindMask = 1;
    p.item->volume = e.ComputeVolume(project) * kDm3PerMm3;
    parts.push_back(std::move(p));
  }
  for (int i = 0; i < static_cast<int>(project.Spars.items.size()); ++i) {
    CSpar& s = *project.Spars.items[static_cast<size_t>(i)];
    WeightPart p = NewPart(WeightGroupCode::Spars, i, s.Nome, project, &s.Material);
    // A spar flagged LEFT_AND_RIGHT enters the full wing once, any other one twice.
    p.copies = s.LEFT_AND_RIGHT ? 1 : 2;
    p.item->kindMask = EdgeMask(s.TAPERED);
    p.item->volume = s.GetVolume(project) * kDm3PerMm3;
    p.item->length = s.TAPERED ? 0.0 : s.GetLength(project) * kDmPerMm;
    parts.push_back(std::move(p));
  }
  return parts;
}

// The pointers lead into the given vector and become invalid once it grows or is rebuilt.
std::vector<WeightPart*> PartsOfGroup(std::vector<WeightPart>& parts, WeightGroupCode group) {
  std::vector<WeightPart*> out;
  for (auto& p : parts)
    if (p.group == group) out.push_back(&p);
  return out;
}

// Stores a weight in each item and returns the full wing: a 10 g part with 2 copies and a 5 g part
// with 1 give 25 g.
double ComputeWeights(std::vector<WeightPart>& parts) {
  double total = 0.0;
  for (auto& p : parts) {
    p.item->ComputeWeight();
    total += p.copies * p.item->weight;
  }
  return total;
}

std::string PartLabel(const WeightPart& part, const CMaterialList& library) {
  std::string label = part.item->GetText();
  if (label.empty()) label = part.item->name;
  label += StrFormat(" x %i", part.copies);
  // The material in effect is checked, so a part on its group's default is marked when that
  // default is missing from the library.
  const CMaterial* used = UsedMaterial(*part.item);
  if (used && !library.FindById(used->GetId())) label += NotInDb();
  return label;
}

std::string FormatMaterialRef(const CMaterial& material, const CMaterialList& library) {
  // The cast matches %li, which reads a long from the argument list.
  std::string ref = StrFormat("#%li %s", static_cast<long>(material.GetId()), material.Nome.c_str());
  if (!library.FindById(material.GetId())) ref += NotInDb();
  return ref;
}

std::string GroupLabel(const WeightGroupInfo& group, const CProgetto& project, const CMaterialList& library) {
  return LoadText(group.textId) + " - " +
         FormatMaterialRef(project.DefaultMaterials[static_cast<int>(group.code)], library);
}

// The loaded text must take a floating-point number and then a string, in that order. In inch
// units 100 g reads as 3.5274 oz.
std::string WeightLine(int textId, double grams) {
  const bool inch = g_pUnits()->IsInch();
  return StrFormat(LoadText(textId).c_str(), inch ? grams * kOuncesPerGram : grams, inch ? "oz" : "gr");
}

CheckedWeights SumChecked(const std::vector<WeightPart>& parts, const std::vector<bool>& checked) {
  CheckedWeights w;
  // Stops at the shorter list, so parts without an entry count as unchecked. A part with 1 copy
  // adds the same amount to both sums.
  for (size_t i = 0; i < parts.size() && i < checked.size(); ++i) {
    if (!checked[i]) continue;
    w.halfWing += parts[i].item->weight;
    w.fullWing += parts[i].copies * parts[i].item->weight;
  }
  return w;
}

std::array<std::string, 2> SizeLines(const CProgetto& project) {
  double area = 0.0, volume = 0.0;
  for (const auto& p : project.Pannelli.items) {
    area += p->PlanAreaMM2;
    volume += p->GetVolume();
  }
  // The panels describe half a wing, hence the doubling. Wingtips are included here, unlike in the
  // list of parts. Half a wing of 500,000 mm2 gives 100 dmq, or about 10.76 sq ft.
  area *= 2.0;
  volume *= 2.0;
  const bool inch = g_pUnits()->IsInch();
  return {StrFormat(LoadText(id::kFullWingArea).c_str(), inch ? area * kSqFtPerMm2 : area * 0.0001,
                    inch ? "sq ft" : "dmq"),
          StrFormat(LoadText(id::kFullWingVolume).c_str(), inch ? volume * kCuFtPerMm3 : volume * kDm3PerMm3,
                    inch ? "cu ft" : "dmc")};
}

// Overwrites the element's material in the project through the part's pointer. An id the library
// lacks leaves it as it was.
bool ApplyPartMaterial(WeightPart& part, long chosenId, const CMaterialList& library) {
  CMaterial* own = part.item->ownMaterial;
  if (!own) return false;
  if (chosenId < 0) {
    *own = CMaterial();  // "Default", per volume, weight 0, id -1: the group's default applies
    return true;
  }
  const CMaterial* m = library.FindById(static_cast<int>(chosenId));
  if (!m) return false;
  *own = *m;
  return true;
}

bool ApplyGroupMaterial(CProgetto& project, WeightGroupCode group, long chosenId, const CMaterialList& library) {
  // A negative id is refused here, because a group default has nothing further to fall back on.
  const CMaterial* m = chosenId >= 0 ? library.FindById(static_cast<int>(chosenId)) : nullptr;
  if (!m) return false;
  // Assigned in place, so the defaultMaterial pointers of parts already built stay valid and see
  // the new material.
  project.DefaultMaterials[static_cast<int>(group)] = *m;
  return true;
}

void RefreshMaterials(std::vector<WeightPart>& parts, CMaterialList& library) {
  // Both flags start false and are declared outside the loop, so what SyncWithLibrary sets in them
  // carries on to the parts after it.
  bool skipAll = false, addAll = false;
  for (auto& p : parts) p.item->SyncWithLibrary(library, skipAll, addAll);
}

void AddPreviewEntities(const CProgetto& project, const WeightPart& part, bool detail, CQvxCurves& into) {
  // Only sheeting parts are given outlines by BuildWeightParts; the others fall through to the
  // main drawing even when detail is asked for.
  if (detail && part.item->GetOutlines().GetCount() > 0) {
    for (int k = 0; k < part.item->GetOutlines().GetCount(); ++k)
      if (const CQvxCurve* e = part.item->GetOutlines().GetAt(k)) into.AddCopy(*e, nullptr, -999);
    return;
  }
  if (const CCadDrawing* main = project.GetMainDrawing(); main && main->GetCollection())
    into.CopyAllFrom(*main->GetCollection());
  const char* layerName = LayerOfGroup(part.group);
  if (!layerName) return;
  const LayerTable* layers = into.GetLayers();
  const int layer = layers ? layers->FindByName(layerName) : -1;
  // Without the named layer in the target's table, the preview shows the main drawing alone.
  if (layer < 0) return;
  // The index dates from BuildWeightParts, so the parts must be rebuilt when elements are added or
  // removed. The checked at() throws on an index outside the list, including the unset -1.
  const size_t i = static_cast<size_t>(part.elementIndex);
  switch (part.group) {
    case WeightGroupCode::LeadingEdges: project.LeadingEdges.items.at(i)->DrawPlanOutline(project, into, layer, true); break;
    case WeightGroupCode::TrailingEdges: project.TrailingEdges.items.at(i)->DrawPlanOutline(project, into, layer, true); break;
    case WeightGroupCode::Spars: project.Spars.items.at(i)->DrawPlanOutline(project, into, layer, true); break;
    default: break;
  }
}

}  // namespace wing_editors
