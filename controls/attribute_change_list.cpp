/*
 * Records old attribute values of entities and puts them back on undo. The Add methods each append
 * a record through Append and fill one slot, and Restore later walks the records in the order they
 * were added, finds each entity by id and writes back the slots that are set.
 */
#include "controls/attribute_change_list.h"

#include "drawing/qvx_curves.h"

// The new record starts with its attribute slots at kUnchanged, so a caller fills just its own.
// Records are held by pointer, so the returned reference outlives growth of the vector.
AttributeChange& AttributeChangeList::Append(int32_t entityId) {
  auto change = std::make_unique<AttributeChange>();
  change->entityId = entityId;
  changes_.push_back(std::move(change));
  return *changes_.back();
}

void AttributeChangeList::AddLayerChange(int32_t entityId, int16_t oldLayer) { Append(entityId).layer = oldLayer; }

void AttributeChangeList::AddColorChange(int32_t entityId, int16_t oldColour) { Append(entityId).colour = oldColour; }

void AttributeChangeList::AddFillColorChange(int32_t entityId, int16_t oldFillColour) {
  Append(entityId).fillColour = oldFillColour;
}

void AttributeChangeList::AddFillTransparencyChange(int32_t entityId, int16_t oldTransparency) {
  Append(entityId).fillTransparency = oldTransparency;
}

int AttributeChangeList::Restore(CQvxCurves& collection) const {
  constexpr int16_t kU = AttributeChange::kUnchanged;
  int restored = 0;
  for (const auto& change : changes_) {
    CQvxCurve* e = collection.FindById(change->entityId);
    if (!e) continue;
    if (change->layer != kU) e->SetLayer(change->layer);
    if (change->linetype != kU) e->SetLinetype(change->linetype);
    if (change->lineweight != kU) e->SetLineweight(change->lineweight);
    if (change->colour != kU) e->SetColor(change->colour);
    // An entity without region data skips its fill slots but still counts as restored.
    if (CRegionData* region = e->GetRegionData()) {
      if (change->fillColour != kU) region->fillColour = change->fillColour;
      if (change->fillTransparency != kU) region->transparency = static_cast<uint8_t>(change->fillTransparency);
      if (change->hatchStyle != kU) region->hatchStyle = change->hatchStyle;
    }
    if (change->textFormat) {
      if (CTextData* text = e->GetTextData()) text->style = *change->textFormat;
      else if (CAttributeData* attribute = e->GetAttributeData()) attribute->style = *change->textFormat;
    }
    e->InvalidateCaches();
    e->SetChanged(true);
    ++restored;
  }
  return restored;
}
