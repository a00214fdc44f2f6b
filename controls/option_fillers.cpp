#include "controls/option_fillers.h"

#include <QComboBox>
#include <QWidget>

#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"

namespace controls {

namespace {
constexpr OptionList kLists[] = {
    {"FillSelectionScopeCombo", 64895, 3},
    {"FillDrillPathsCombo", 64898, 3},
    {"FillQualityCombo", 64901, 4},
    {"FillSideCombo", 64905, 4},
    {"FillRegionScopeCombo", 64909, 2},
    {"FillIgnoreUpdateCombo", 64911, 2},
    {"FillSizeCombo", 64913, 3},
    {"FillRoundingCombo", 64916, 4},
    {"FillSortingCombo", 64920, 2},
    {"FillOutlineShapeCombo", 64922, 3},
    {"FillDistributionCombo", 64925, 2},
    {"FillSetAlignmentCombo", 64927, 4},
    {"FillPlacementReferenceCombo", 64931, 2},
    {"FillThicknessProgressionCombo", 64933, 3},
    {"FillTrailingEdgeKindCombo", 64936, 2},
    {"FillLoftingCombo", 64938, 2},
    {"FillAirfoilSourceCombo", 64940, 2},
    {"FillJoiningAngleCombo", 64942, 3},
    {"FillLineReferenceCombo", 64945, 3},
    {"FillWidthMeasureCombo", 64948, 2},
    {"FillAirfoilPointCombo", 64950, 5},
    {"FillHoleShapeCombo", 64955, 5},
    {"FillSparSideCombo", 64960, 3},
    {"FillSpacingReferenceCombo", 64963, 2},
    {"FillChordOrMeanCombo", 64965, 2},
    {"FillSurfaceReferenceCombo", 64967, 3},
    {"FillClearanceMeasureCombo", 64970, 2},
    {"FillPatternCombo", 64972, 9},
    {"FillMirrorAxesCombo", 64981, 4},
    {"FillPlanformOrBlocksCombo", 64985, 2},
    {"FillSpeedReferenceCombo", 64987, 7},
    {"FillKerfProgressionCombo", 64994, 5},
    {"FillBlockCutModeCombo", 64999, 5},
    {"FillHomeSideCombo", 65004, 2},
    {"FillSurfaceCutCombo", 65006, 3},
    {"FillInlineOutlineCombo", 65009, 3},
    {"FillDihedralAlignmentCombo", 65012, 4},
    {"FillRotationAlignmentCombo", 65016, 4},
    {"FillBlockPlacementCombo", 65020, 3},
    {"FillCutPreviewCombo", 65023, 2},
    {"FillCutViewCombo", 65025, 4},
    {"FillPlanformOrRibCombo", 65029, 2},
    {"FillTangentReferenceCombo", 65031, 3},
    {"FillSquaringCutCombo", 65034, 3},
    {"FillCuttingStrategyCombo", 65037, 5},
    {"FillSaveFormatCombo", 65042, 2},
    {"FillWeightRatioCombo", 65044, 3},
};
}  // namespace

std::span<const OptionList> AllOptionLists() { return kLists; }

QComboBox* ResetDialogCombo(QWidget* dialog, int comboId) {
  if (!dialog) return nullptr;
  auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("id%1").arg(comboId));
  if (combo) combo->clear();
  return combo;
}

void AddComboStringItem(QComboBox& combo, int stringId, int data) {
  // The data travels with the item, so a sorting combo keeps it right.
  combo.addItem(platform::qt::ToQ(platform::LoadText(stringId)), data);
}

void FillOptionCombo(QWidget* dialog, int comboId, int firstTextId, int count) {
  QComboBox* combo = ResetDialogCombo(dialog, comboId);
  if (!combo) return;
  for (int i = 0; i < count; ++i) AddComboStringItem(*combo, firstTextId + i, i);
}

}  // namespace controls

void FillSelectionScopeCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64895, 3); }
void FillDrillPathsCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64898, 3); }
void FillQualityCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64901, 4); }
void FillSideCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64905, 4); }
void FillRegionScopeCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64909, 2); }
void FillIgnoreUpdateCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64911, 2); }
void FillSizeCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64913, 3); }
void FillRoundingCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64916, 4); }
void FillSortingCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64920, 2); }
void FillOutlineShapeCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64922, 3); }
void FillDistributionCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64925, 2); }
void FillSetAlignmentCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64927, 4); }
void FillPlacementReferenceCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64931, 2); }
void FillThicknessProgressionCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64933, 3); }
void FillTrailingEdgeKindCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64936, 2); }
void FillLoftingCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64938, 2); }
void FillAirfoilSourceCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64940, 2); }
void FillJoiningAngleCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64942, 3); }
void FillLineReferenceCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64945, 3); }
void FillWidthMeasureCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64948, 2); }
void FillAirfoilPointCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64950, 5); }
void FillHoleShapeCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64955, 5); }
void FillSparSideCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64960, 3); }
void FillSpacingReferenceCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64963, 2); }
void FillChordOrMeanCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64965, 2); }
void FillSurfaceReferenceCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64967, 3); }
void FillClearanceMeasureCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64970, 2); }
void FillPatternCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64972, 9); }
void FillMirrorAxesCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64981, 4); }
void FillPlanformOrBlocksCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64985, 2); }
void FillSpeedReferenceCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64987, 7); }
void FillKerfProgressionCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64994, 5); }
void FillBlockCutModeCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 64999, 5); }
void FillHomeSideCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 65004, 2); }
void FillSurfaceCutCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 65006, 3); }
void FillInlineOutlineCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 65009, 3); }
void FillDihedralAlignmentCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 65012, 4); }
void FillRotationAlignmentCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 65016, 4); }
void FillBlockPlacementCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 65020, 3); }
void FillCutPreviewCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 65023, 2); }
void FillCutViewCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 65025, 4); }
void FillPlanformOrRibCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 65029, 2); }
void FillTangentReferenceCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 65031, 3); }
void FillSquaringCutCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 65034, 3); }
void FillCuttingStrategyCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 65037, 5); }
void FillSaveFormatCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 65042, 2); }
void FillWeightRatioCombo(QWidget* dialog, int comboId) { controls::FillOptionCombo(dialog, comboId, 65044, 3); }
