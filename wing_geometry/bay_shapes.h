#pragma once
// The cut shapes one element kind leaves in the two bays of a station,
// lofted into the station's own (tilted) rib plane, and the tagged entity
// lookup the kinds share.

#include "drawing/entity_list_operations.h"
#include "drawing/qvx_curves.h"
#include "wing/entity_geometry.h"
#include "wing/panel_section.h"
#include "wing/station.h"
#include "wing/wing_panel.h"

// The entity an element made for (panel, station, bay side); null when none.
inline const CQvxCurve* FindTaggedShape(const CQvxCurves& collection, const CPannello& panel,
                                        const CCentina& station, int side) {
  return drawing::FindByKeys(collection, panel.GetId(), station.GetId(), side);
}

// For each bay side the station has, every element's shape of the bay's first
// station (its side 1) and of its second (side 0) is lofted and cut with the
// station's plane. allElements: the tilted-rib merges; otherwise only the
// elements applied to the customised ribs take part.
template <class Items, class ShapesOf>
void CollectBayShapes(const Items& items, ShapesOf shapesOf, CPannello& panel, int stationIndex, bool allElements,
                      SectionListPair& collected) {
  CCentine& stations = panel.Centine;
  CPanelSection& section = stations.items[static_cast<size_t>(stationIndex)]->Section;
  for (int side = 0; side < 2; ++side) {
    collected[side].RemoveAll();
    if (!section.HasBaySide(stationIndex, side)) continue;
    CCentina& first = *stations.items[static_cast<size_t>(stationIndex + (side == 0 ? -1 : 0))];
    CCentina& second = *stations.items[static_cast<size_t>(stationIndex + (side == 0 ? 0 : 1))];
    for (const auto& element : items) {
      if (!allElements && !element->APPLY_TO_CENTINE) continue;
      const CQvxCurves& shapes = shapesOf(*element);
      section.CollectLoftedShape(FindTaggedShape(shapes, panel, first, 1), first,
                                 FindTaggedShape(shapes, panel, second, 0), second, collected[side]);
    }
  }
}

// A region copy of an element's shape in a section list: the shape's owner
// tags, a link to the element and the fill colour. False (nothing added)
// when the shape makes no region.
inline CQvxCurve* AddRegionCopy(const CQvxCurve& shape, CQvxCurves& list, int elementId, int fillColour) {
  CQvxCurve* copy = list.AddNew(nullptr);
  if (!copy) return nullptr;
  if (!copy->MakeRegion(shape, false, false, 0)) {
    list.RemoveLast();
    return nullptr;
  }
  if (const CEntityWork* w = shape.FindWork()) TagEntityOwner(*copy, w->panelKey, w->stationKey, w->elementValue);
  LinkEntityToElement(*copy, elementId);
  copy->SetRegionFillColor(static_cast<int16_t>(fillColour));
  return copy;
}
