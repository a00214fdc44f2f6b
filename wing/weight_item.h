#pragma once
// One row of the wing weight list: a part's outlines, its size, its
// material and its weight.

#include <cstdint>
#include <string>

#include "drawing/qvx_curves.h"
#include "wing/material.h"

class CWeightItem {
 public:
  static constexpr int32_t kAllKinds = 0xFFFF;

  CWeightItem() = default;
  virtual ~CWeightItem() = default;
  CWeightItem(const CWeightItem&) = delete;
  CWeightItem& operator=(const CWeightItem&) = delete;

  CQvxCurves& GetDrawing() { return drawing_; }
  CQvxCurves& GetOutlines() { return outlines_; }
  // dm² from the outlines' mm².
  void ComputeArea();
  // dm³ from the area and a thickness in mm.
  void SetThickness(double thicknessMM);
  void ComputeWeight();
  // "name - #id material - weight gr" (ounces in inch units); empty
  // without an own material.
  std::string GetText() const;
  MaterialComboContent FillMaterialCombo(const CMaterialList& library) const;
  // The two flags are the caller's across all items: the user's "for all"
  // answers to adding the project materials missing from the library.
  void SyncWithLibrary(CMaterialList& library, bool& skipAll, bool& addAll);
  static void SyncMaterial(CMaterialList& library, bool& skipAll, bool& addAll, CMaterial* material);

  std::string name;
  int32_t kindMask = kAllKinds;
  int32_t rowType = 2;
  double volume = 0.0;  // dm³
  double area = 0.0;    // dm²
  double length = 0.0;  // dm
  CMaterial* defaultMaterial = nullptr;  // not owned
  CMaterial* ownMaterial = nullptr;      // not owned; a negative id stands for the default
  CMaterial effectiveMaterial;
  double weight = 0.0;  // grams

 private:
  CQvxCurves drawing_;
  CQvxCurves outlines_;
};
