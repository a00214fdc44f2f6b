#pragma once
// Fillers of the fixed option lists of the dialogs: each fills one drop-down
// list with texts of the string table, item data 0, 1, 2 ... in list order.

#include <span>

class QComboBox;
class QWidget;

namespace controls {

// One option list: its first text number and its number of entries (the
// texts are consecutive).
struct OptionList {
  const char* name;
  int firstTextId;
  int count;
};
// Every option list, in a fixed order.
std::span<const OptionList> AllOptionLists();

// The combo of the dialog with that id, emptied; null when there is none.
QComboBox* ResetDialogCombo(QWidget* dialog, int comboId);
// Appends the text of stringId with the given item data.
void AddComboStringItem(QComboBox& combo, int stringId, int data);
// Fills the combo with count texts from firstTextId on.
void FillOptionCombo(QWidget* dialog, int comboId, int firstTextId, int count);

}  // namespace controls

void FillSelectionScopeCombo(QWidget* dialog, int comboId);
void FillDrillPathsCombo(QWidget* dialog, int comboId);
void FillQualityCombo(QWidget* dialog, int comboId);
void FillSideCombo(QWidget* dialog, int comboId);
void FillRegionScopeCombo(QWidget* dialog, int comboId);
void FillIgnoreUpdateCombo(QWidget* dialog, int comboId);
void FillSizeCombo(QWidget* dialog, int comboId);
void FillRoundingCombo(QWidget* dialog, int comboId);
void FillSortingCombo(QWidget* dialog, int comboId);
void FillOutlineShapeCombo(QWidget* dialog, int comboId);
void FillDistributionCombo(QWidget* dialog, int comboId);
void FillSetAlignmentCombo(QWidget* dialog, int comboId);
void FillPlacementReferenceCombo(QWidget* dialog, int comboId);
void FillThicknessProgressionCombo(QWidget* dialog, int comboId);
void FillTrailingEdgeKindCombo(QWidget* dialog, int comboId);
void FillLoftingCombo(QWidget* dialog, int comboId);
void FillAirfoilSourceCombo(QWidget* dialog, int comboId);
void FillJoiningAngleCombo(QWidget* dialog, int comboId);
void FillLineReferenceCombo(QWidget* dialog, int comboId);
void FillWidthMeasureCombo(QWidget* dialog, int comboId);
void FillAirfoilPointCombo(QWidget* dialog, int comboId);
void FillHoleShapeCombo(QWidget* dialog, int comboId);
void FillSparSideCombo(QWidget* dialog, int comboId);
void FillSpacingReferenceCombo(QWidget* dialog, int comboId);
void FillChordOrMeanCombo(QWidget* dialog, int comboId);
void FillSurfaceReferenceCombo(QWidget* dialog, int comboId);
void FillClearanceMeasureCombo(QWidget* dialog, int comboId);
void FillPatternCombo(QWidget* dialog, int comboId);
void FillMirrorAxesCombo(QWidget* dialog, int comboId);
void FillPlanformOrBlocksCombo(QWidget* dialog, int comboId);
void FillSpeedReferenceCombo(QWidget* dialog, int comboId);
void FillKerfProgressionCombo(QWidget* dialog, int comboId);
void FillBlockCutModeCombo(QWidget* dialog, int comboId);
void FillHomeSideCombo(QWidget* dialog, int comboId);
void FillSurfaceCutCombo(QWidget* dialog, int comboId);
void FillInlineOutlineCombo(QWidget* dialog, int comboId);
void FillDihedralAlignmentCombo(QWidget* dialog, int comboId);
void FillRotationAlignmentCombo(QWidget* dialog, int comboId);
void FillBlockPlacementCombo(QWidget* dialog, int comboId);
void FillCutPreviewCombo(QWidget* dialog, int comboId);
void FillCutViewCombo(QWidget* dialog, int comboId);
void FillPlanformOrRibCombo(QWidget* dialog, int comboId);
void FillTangentReferenceCombo(QWidget* dialog, int comboId);
void FillSquaringCutCombo(QWidget* dialog, int comboId);
void FillCuttingStrategyCombo(QWidget* dialog, int comboId);
void FillSaveFormatCombo(QWidget* dialog, int comboId);
void FillWeightRatioCombo(QWidget* dialog, int comboId);
