#pragma once
// The weighable parts of a wing (panel cores, sheeting sides, leading and
// trailing edges, spars) in their six groups, their weights from their
// materials, and the report lines of the weight dialog.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "wing/weight_item.h"

class CMaterial;
class CMaterialList;
class CProgetto;
class CQvxCurves;

namespace wing_editors {

// The group code is the index of the group's default material in the project.
enum class WeightGroupCode : int { Sheetings = 0, ThinSheetings = 1, LeadingEdges = 2, TrailingEdges = 3, Spars = 4, Panels = 5 };

struct WeightGroupInfo {
  WeightGroupCode code;
  int textId;
  int kindMask;  // weight kinds its default material may have: 1 volume, 2 area, 4 length
};
// In the order of the tree.
const std::array<WeightGroupInfo, 6>& WeightGroups();

struct WeightPart {
  std::unique_ptr<CWeightItem> item;
  WeightGroupCode group = WeightGroupCode::Panels;
  int copies = 2;         // how many the full wing holds
  int elementIndex = -1;  // in the group's project list
  int side = 0;           // sheetings: 0 upper, 1 lower
};

// Every part of the project, group by group in the tree's order; the items
// point at the elements' own materials and the project's group defaults.
std::vector<WeightPart> BuildWeightParts(CProgetto& project);
std::vector<WeightPart*> PartsOfGroup(std::vector<WeightPart>& parts, WeightGroupCode group);

// Weighs every part; the full wing's weight in grams (copies counted).
double ComputeWeights(std::vector<WeightPart>& parts);
// "name - #id material - weight gr x copies", with "(Not in DB)" when the
// material used is not in the library.
std::string PartLabel(const WeightPart& part, const CMaterialList& library);
// "#id name", with "(Not in DB)" when the library lacks the id.
std::string FormatMaterialRef(const CMaterial& material, const CMaterialList& library);
std::string GroupLabel(const WeightGroupInfo& group, const CProgetto& project, const CMaterialList& library);

// One of the total lines ("... = %.6lf gr"), in ounces in inch units.
std::string WeightLine(int textId, double grams);
struct CheckedWeights {
  double halfWing = 0.0;
  double fullWing = 0.0;
};
// checked[i] tells whether parts[i] is checked.
CheckedWeights SumChecked(const std::vector<WeightPart>& parts, const std::vector<bool>& checked);
// "Full Wing Area = ..." and "Full Wing Volume = ...".
std::array<std::string, 2> SizeLines(const CProgetto& project);

// The chosen combo entry for a part: -1 back to the group's default, else a
// copy of the library material. False when nothing changed.
bool ApplyPartMaterial(WeightPart& part, long chosenId, const CMaterialList& library);
bool ApplyGroupMaterial(CProgetto& project, WeightGroupCode group, long chosenId, const CMaterialList& library);
// Every part's default and own material refreshed from the library.
void RefreshMaterials(std::vector<WeightPart>& parts, CMaterialList& library);

// What the preview shows for a part: the detail outlines when asked and
// present, else the main drawing's entities and the element's plan outline.
void AddPreviewEntities(const CProgetto& project, const WeightPart& part, bool detail, CQvxCurves& into);

}  // namespace wing_editors
