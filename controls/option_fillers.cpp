#include "controls/option_fillers.h"

#include <QComboBox>
#include <QWidget>

#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"

namespace controls {

namespace {
constexpr OptionList kLists[] = {
    {"FillSelectionScopeCombo", platform::text_id::kSelectionScopeOptions, 3},
    {"FillDrillPathsCombo", platform::text_id::kDrillPathsOptions, 3},
    {"FillQualityCombo", platform::text_id::kQualityOptions, 4},
    {"FillSideCombo", platform::text_id::kSideOptions, 4},
    {"FillRegionScopeCombo", platform::text_id::kRegionScopeOptions, 2},
    {"FillIgnoreUpdateCombo", platform::text_id::kIgnoreUpdateOptions, 2},
    {"FillSizeCombo", platform::text_id::kSizeOptions, 3},
    {"FillRoundingCombo", platform::text_id::kRoundingOptions, 4},
    {"FillSortingCombo", platform::text_id::kSortingOptions, 2},
    {"FillOutlineShapeCombo", platform::text_id::kOutlineShapeOptions, 3},
    {"FillDistributionCombo", platform::text_id::kDistributionOptions, 2},
    {"FillSetAlignmentCombo", platform::text_id::kSetAlignmentOptions, 4},
    {"FillPlacementReferenceCombo", platform::text_id::kPlacementReferenceOptions, 2},
    {"FillThicknessProgressionCombo", platform::text_id::kThicknessProgressionOptions, 3},
    {"FillTrailingEdgeKindCombo", platform::text_id::kTrailingEdgeKindOptions, 2},
    {"FillLoftingCombo", platform::text_id::kLoftingOptions, 2},
    {"FillAirfoilSourceCombo", platform::text_id::kAirfoilSourceOptions, 2},
    {"FillJoiningAngleCombo", platform::text_id::kJoiningAngleOptions, 3},
    {"FillLineReferenceCombo", platform::text_id::kLineReferenceOptions, 3},
    {"FillWidthMeasureCombo", platform::text_id::kWidthMeasureOptions, 2},
    {"FillAirfoilPointCombo", platform::text_id::kAirfoilPointOptions, 5},
    {"FillHoleShapeCombo", platform::text_id::kHoleShapeOptions, 5},
    {"FillSparSideCombo", platform::text_id::kSparSideOptions, 3},
    {"FillSpacingReferenceCombo", platform::text_id::kSpacingReferenceOptions, 2},
    {"FillChordOrMeanCombo", platform::text_id::kChordOrMeanOptions, 2},
    {"FillSurfaceReferenceCombo", platform::text_id::kSurfaceReferenceOptions, 3},
    {"FillClearanceMeasureCombo", platform::text_id::kClearanceMeasureOptions, 2},
    {"FillPatternCombo", platform::text_id::kPatternOptions, 9},
    {"FillMirrorAxesCombo", platform::text_id::kMirrorAxesOptions, 4},
    {"FillPlanformOrBlocksCombo", platform::text_id::kPlanformOrBlocksOptions, 2},
    {"FillSpeedReferenceCombo", platform::text_id::kSpeedReferenceOptions, 7},
    {"FillKerfProgressionCombo", platform::text_id::kKerfProgressionOptions, 5},
    {"FillBlockCutModeCombo", platform::text_id::kBlockCutModeOptions, 5},
    {"FillHomeSideCombo", platform::text_id::kHomeSideOptions, 2},
    {"FillSurfaceCutCombo", platform::text_id::kSurfaceCutOptions, 3},
    {"FillInlineOutlineCombo", platform::text_id::kInlineOutlineOptions, 3},
    {"FillDihedralAlignmentCombo", platform::text_id::kDihedralAlignmentOptions, 4},
    {"FillRotationAlignmentCombo", platform::text_id::kRotationAlignmentOptions, 4},
    {"FillBlockPlacementCombo", platform::text_id::kBlockPlacementOptions, 3},
    {"FillCutPreviewCombo", platform::text_id::kCutPreviewOptions, 2},
    {"FillCutViewCombo", platform::text_id::kCutViewOptions, 4},
    {"FillPlanformOrRibCombo", platform::text_id::kPlanformOrRibOptions, 2},
    {"FillTangentReferenceCombo", platform::text_id::kTangentReferenceOptions, 3},
    {"FillSquaringCutCombo", platform::text_id::kSquaringCutOptions, 3},
    {"FillCuttingStrategyCombo", platform::text_id::kCuttingStrategyOptions, 5},
    {"FillSaveFormatCombo", platform::text_id::kSaveFormatOptions, 2},
    {"FillWeightRatioCombo", platform::text_id::kWeightRatioOptions, 3},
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

void FillSelectionScopeCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kSelectionScopeOptions, 3);
}
void FillDrillPathsCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kDrillPathsOptions, 3);
}
void FillQualityCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kQualityOptions, 4);
}
void FillSideCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kSideOptions, 4);
}
void FillRegionScopeCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kRegionScopeOptions, 2);
}
void FillIgnoreUpdateCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kIgnoreUpdateOptions, 2);
}
void FillSizeCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kSizeOptions, 3);
}
void FillRoundingCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kRoundingOptions, 4);
}
void FillSortingCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kSortingOptions, 2);
}
void FillOutlineShapeCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kOutlineShapeOptions, 3);
}
void FillDistributionCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kDistributionOptions, 2);
}
void FillSetAlignmentCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kSetAlignmentOptions, 4);
}
void FillPlacementReferenceCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kPlacementReferenceOptions, 2);
}
void FillThicknessProgressionCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kThicknessProgressionOptions, 3);
}
void FillTrailingEdgeKindCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kTrailingEdgeKindOptions, 2);
}
void FillLoftingCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kLoftingOptions, 2);
}
void FillAirfoilSourceCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kAirfoilSourceOptions, 2);
}
void FillJoiningAngleCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kJoiningAngleOptions, 3);
}
void FillLineReferenceCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kLineReferenceOptions, 3);
}
void FillWidthMeasureCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kWidthMeasureOptions, 2);
}
void FillAirfoilPointCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kAirfoilPointOptions, 5);
}
void FillHoleShapeCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kHoleShapeOptions, 5);
}
void FillSparSideCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kSparSideOptions, 3);
}
void FillSpacingReferenceCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kSpacingReferenceOptions, 2);
}
void FillChordOrMeanCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kChordOrMeanOptions, 2);
}
void FillSurfaceReferenceCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kSurfaceReferenceOptions, 3);
}
void FillClearanceMeasureCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kClearanceMeasureOptions, 2);
}
void FillPatternCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kPatternOptions, 9);
}
void FillMirrorAxesCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kMirrorAxesOptions, 4);
}
void FillPlanformOrBlocksCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kPlanformOrBlocksOptions, 2);
}
void FillSpeedReferenceCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kSpeedReferenceOptions, 7);
}
void FillKerfProgressionCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kKerfProgressionOptions, 5);
}
void FillBlockCutModeCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kBlockCutModeOptions, 5);
}
void FillHomeSideCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kHomeSideOptions, 2);
}
void FillSurfaceCutCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kSurfaceCutOptions, 3);
}
void FillInlineOutlineCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kInlineOutlineOptions, 3);
}
void FillDihedralAlignmentCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kDihedralAlignmentOptions, 4);
}
void FillRotationAlignmentCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kRotationAlignmentOptions, 4);
}
void FillBlockPlacementCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kBlockPlacementOptions, 3);
}
void FillCutPreviewCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kCutPreviewOptions, 2);
}
void FillCutViewCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kCutViewOptions, 4);
}
void FillPlanformOrRibCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kPlanformOrRibOptions, 2);
}
void FillTangentReferenceCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kTangentReferenceOptions, 3);
}
void FillSquaringCutCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kSquaringCutOptions, 3);
}
void FillCuttingStrategyCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kCuttingStrategyOptions, 5);
}
void FillSaveFormatCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kSaveFormatOptions, 2);
}
void FillWeightRatioCombo(QWidget* dialog, int comboId) {
  controls::FillOptionCombo(dialog, comboId, platform::text_id::kWeightRatioOptions, 3);
}
