/*
 * Works out a row's area, volume and weight and matches its materials against the library. The
 * order of calls matters: ComputeArea, then SetThickness, then ComputeWeight, because each reads
 * what the one before stored.
 */
#include "wing/weight_item.h"

#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"

namespace {
constexpr double kDm2PerMm2 = 0.0001;
constexpr double kDm3PerMmDm2 = 0.01;  // mm × dm² → dm³
constexpr double kOuncesPerGram = 0.035274;
}  // namespace

void CWeightItem::ComputeArea() {
  double mm2 = 0.0;
  for (int i = 0; i < outlines_.GetCount(); ++i)
    if (const CQvxCurve* e = outlines_.GetAt(i); e && !e->IsErased()) mm2 += e->GetArea();
  // A plate of 300 by 200 mm has 60000 mm², which gives 6 dm².
  area = mm2 * kDm2PerMm2;
}

// Uses the area as it is now, so a later ComputeArea does not update the volume. Example: 3 mm on
// 20 dm² gives 0.6 dm³.
void CWeightItem::SetThickness(double thicknessMM) { volume = thicknessMM * area * kDm3PerMmDm2; }

void CWeightItem::ComputeWeight() {
  weight = 0.0;
  if (!defaultMaterial || !ownMaterial) return;
  // A negative id selects the default material; id 0 still counts as the row's own.
  effectiveMaterial.CopyFrom(ownMaterial->GetId() < 0 ? *defaultMaterial : *ownMaterial);
  // The kind decides whether Peso is per dm³, per dm² or per dm. Other kinds weigh nothing.
  switch (effectiveMaterial.TipoPeso) {
    case 1: weight = effectiveMaterial.Peso * volume; break;
    case 2: weight = effectiveMaterial.Peso * area; break;
    case 4: weight = effectiveMaterial.Peso * length; break;
    default: weight = 0.0; break;
  }
}

std::string CWeightItem::GetText() const {
  if (!ownMaterial) return {};
  const std::string id = ownMaterial->GetId() < 0 ? std::string() : platform::text::StrFormat("#%i ", ownMaterial->GetId());
  if (g_pUnits()->IsInch())
    return platform::text::StrFormat("%s - %s%s - %.4lf oz", name.c_str(), id.c_str(), ownMaterial->Nome.c_str(),
                                     weight * kOuncesPerGram);
  return platform::text::StrFormat("%s - %s%s - %.3lf gr", name.c_str(), id.c_str(), ownMaterial->Nome.c_str(), weight);
}

MaterialComboContent CWeightItem::FillMaterialCombo(const CMaterialList& library) const {
  if (!ownMaterial) return {};
  return ::FillMaterialCombo(*ownMaterial, library, kindMask, defaultMaterial);
}

void CWeightItem::SyncWithLibrary(CMaterialList& library, bool& skipAll, bool& addAll) {
  SyncMaterial(library, skipAll, addAll, defaultMaterial);
  SyncMaterial(library, skipAll, addAll, ownMaterial);
}

void CWeightItem::SyncMaterial(CMaterialList& library, bool& skipAll, bool& addAll, CMaterial* material) {
  // Materials with id 0 or below have no library entry to match.
  if (!material || material->GetId() <= 0) return;
  if (const CMaterial* known = library.FindById(material->GetId())) {
    material->Nome = known->Nome;
    material->Descrizione = known->Descrizione;
    material->TipoPeso = known->TipoPeso;
    material->Peso = known->Peso;
    material->Id = known->Id;
    return;
  }
  // Tested after the lookup, so known materials are still refreshed once the user has chosen to
  // skip the missing ones.
  if (skipAll) return;
  if (!addAll) {
    const std::string question = platform::text::StrFormat(
        platform::LoadText(platform::text_id::kAddMissingMaterialQuestion).c_str(), material->GetId(),
        material->Nome.c_str());
    const bool add = platform::Ask(question, platform::Buttons::YesNo) == platform::Answer::Yes;
    // Asked after a no as well, since either answer can hold for the rest.
    const bool forAll = platform::Ask(platform::LoadText(platform::text_id::kSameAnswerForAllQuestion),
                                      platform::Buttons::YesNo) == platform::Answer::Yes;
    if (!add) {
      if (forAll) skipAll = true;
      return;
    }
    if (forAll) addAll = true;
  }
  // Saved at once; a later item with the same id is then found above and raises no question.
  library.InsertById(*material);
  library.SaveLibrary();
}
