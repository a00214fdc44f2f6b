/*
 * Checks the functions that fill a combo box, found by its control id in a dialog, with a fixed
 * list of options. A table gives the expected count and end texts for each filler, and one loop
 * runs them all against the same combo. The item data holds an option's position in its list,
 * which keeps a choice identifiable even after the combo is sorted. Refilling, an unknown id and a
 * null dialog are covered as edge cases.
 */
#include "controls/option_fillers.h"

#include <QComboBox>
#include <QWidget>
#include <gtest/gtest.h>

#include "controls/color_ctrl.h"
#include "platform/qt/qt_user_interaction.h"

namespace {

// Describes one filler by its function pointer and the result it must give. The texts between the
// first and the last are not compared, so a change to a middle entry goes unnoticed here as long
// as the count holds.
struct Expected {
  void (*fill)(QWidget*, int);
  int count;
  const char* first;
  const char* last;
};

// Counts and the first and last English texts of every list.
const Expected kExpected[] = {
    {FillSelectionScopeCombo, 3, "none", "all elements"},
    {FillDrillPathsCombo, 3, "both Pre Drilling and Main paths", "only Pre Drilling Path"},
    {FillQualityCombo, 4, "Low", "Very High"},
    {FillSideCombo, 4, "Bottom side", "Right side"},
    {FillRegionScopeCombo, 2, "all regions", "selected regions"},
    {FillIgnoreUpdateCombo, 2, "ignoring", "updating"},
    {FillSizeCombo, 3, "(a) Small", "(c) Large"},
    {FillRoundingCombo, 4, "a) No rounding", "(d) Large"},
    {FillSortingCombo, 2, "Alphabetical sorting", "Chronological sorting"},
    {FillOutlineShapeCombo, 3, "straight line(s)", "spline with tangent control"},
    {FillDistributionCombo, 2, "Linear", "Elliptic"},
    {FillSetAlignmentCombo, 4, "aligning the First to the panel Root", "centering the set in the panel"},
    {FillPlacementReferenceCombo, 2, "(placement referred to Panel root)", "(placement referred to Wing root)"},
    {FillThicknessProgressionCombo, 3, "Planform Thickness Distribution", "Linear Progression"},
    {FillTrailingEdgeKindCombo, 2, "Angular", "Geometric (straight TE)"},
    {FillLoftingCombo, 2, "Straight Lofting", "Match Lobes"},
    {FillAirfoilSourceCombo, 2, "as defined by the airfoil", "define it for each Panel"},
    {FillJoiningAngleCombo, 3, "Apply Perpendicular/Adjusted panel joining angle", "Apply Vertical panel joining angle only at Root"},
    {FillLineReferenceCombo, 3, "on chorld line", "free"},
    {FillWidthMeasureCombo, 2, "Real Width (Root-Tip sides):", "TE distance (Root-Tip sides):"},
    {FillAirfoilPointCombo, 5, "Leading edge", "Lowest point"},
    {FillHoleShapeCombo, 5, "Square", "Rectangle, shaped"},
    {FillSparSideCombo, 3, "upper spars", "upper and lower spars"},
    {FillSpacingReferenceCombo, 2, "spacing them evenly referred to the surface", "spacing them evenly referred to the x axe"},
    {FillChordOrMeanCombo, 2, "referred to the Chord line", "referred to the Mean line"},
    {FillSurfaceReferenceCombo, 3, "from the Upper surface", "from the Lower surface"},
    {FillClearanceMeasureCombo, 2, "Cleareances are measured along the Chord line", "Cleareances are specified as the sheeting thickness, perpendicular to the cut"},
    {FillPatternCombo, 9, "Simple", "Diamond"},
    {FillMirrorAxesCombo, 4, "None", "Both axes"},
    {FillPlanformOrBlocksCombo, 2, "Wing planform", "Selected Block sides"},
    {FillSpeedReferenceCombo, 7, "The speed is calculated at the LEFT (usually X,Y) carriage", "Don't worry, use the G93 Gcode (see Help)"},
    {FillKerfProgressionCombo, 5, "Cubic root inverted progression - Smaller kerf change with speed", "Cubic inverted progression - Larger kerf change with speed"},
    {FillBlockCutModeCombo, 5, "a) Cut Upper and Lower part, and get the Block as just one piece (default)", "e) Cut Upper, MEAN line (DOUBLE splitting cut) and Lower part, and get the Block as 2 pieces"},
    {FillHomeSideCombo, 2, "Trailing edge at the Home side", "Leading edge at the Home side"},
    {FillSurfaceCutCombo, 3, "Cut both the Upper and the Lower wing surface", "Cut only the Lower wing surface"},
    {FillInlineOutlineCombo, 3, "Use the Inline/Outline cut as specified by the element", "Use always an Outline cut (with resynch path)"},
    {FillDihedralAlignmentCombo, 4, "Keep the original dihedral angle", "Align to the Lower surface"},
    {FillRotationAlignmentCombo, 4, "Keep the original, no rotation", "Align to the Trailing edge line"},
    {FillBlockPlacementCombo, 3, "Place the Block in the middle of the Foam block", "Align the Tip face of the Block to the Foam block face"},
    {FillCutPreviewCombo, 2, "Show a simplified preview, with Sections and Internal cuts", "Show the real cutting path, as applied to both Foam faces"},
    {FillCutViewCombo, 4, "Show the cutting path at the LEFT side of the Foam block", "Show the REAR view  of the real Blocks"},
    {FillPlanformOrRibCombo, 2, "Wing planform", "Selected Rib in list"},
    {FillTangentReferenceCombo, 3, "Tangent to the Surface", "Tangent to the Mean line"},
    {FillSquaringCutCombo, 3, "NEVER apply a Leading and Trailing Edge squaring cut", "Apply ALL Leading and Trailing Edge squaring, including d) type of Shaping cut settings dialog"},
    {FillCuttingStrategyCombo, 5, "a) Select automatically a good strategy", "e) DON'T CUT"},
    {FillSaveFormatCombo, 2, "Compatible with previous versions", "Fast saving format"},
    {FillWeightRatioCombo, 3, "Weight/Volume", "Weight/Length"},
};

TEST(OptionFillers, EveryListGivesPositionsAsItemData) {
  QWidget dialog;
  QComboBox* combo = new QComboBox(&dialog);
  // The fillers look the combo up by this id, so it must be set before the first fill.
  controls::SetControlId(combo, 1201);
  // Ties the table to the program's own set of lists: a list added there without a row here fails
  // at once.
  ASSERT_EQ(std::size(kExpected), controls::AllOptionLists().size());
  for (const Expected& e : kExpected) {
    // The combo still holds the previous list, so each pass also checks that filling replaces the
    // old items.
    e.fill(&dialog, 1201);
    // Stops the test on a wrong count, since the loop and the last text below index by the
    // expected count.
    ASSERT_EQ(combo->count(), e.count) << e.first;
    // An option's data equals its position in the list as filled: 0, 1, 2 and so on.
    for (int i = 0; i < e.count; ++i) EXPECT_EQ(combo->itemData(i).toInt(), i) << e.first;
    EXPECT_EQ(platform::qt::FromQ(combo->itemText(0)), e.first);
    EXPECT_EQ(platform::qt::FromQ(combo->itemText(e.count - 1)), e.last);
  }
}

TEST(OptionFillers, RefillingReplacesAndMissingComboIsIgnored) {
  QWidget dialog;
  QComboBox* combo = new QComboBox(&dialog);
  controls::SetControlId(combo, 1201);
  FillQualityCombo(&dialog, 1201);
  FillQualityCombo(&dialog, 1201);
  // A second fill that appended would give 8 items instead of 4.
  EXPECT_EQ(combo->count(), 4);
  // Control 999 does not exist, so the call must leave the combo with the other id as it was.
  FillSideCombo(&dialog, 999);  // no such control
  EXPECT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->itemText(3), "Very High");
  // A null dialog is accepted and ignored; the test passes if the call returns.
  FillSideCombo(nullptr, 1201);
}

TEST(OptionFillers, SortedComboKeepsDataWithTheText) {
  QWidget dialog;
  QComboBox* combo = new QComboBox(&dialog);
  controls::SetControlId(combo, 1201);
  FillMirrorAxesCombo(&dialog, 1201);
  // Sorting reorders the items by text, and each item takes its data along. "Both axes" moves from
  // position 3 to 0 and keeps the value 3, so after sorting the choice must be read from the data
  // and not from the index.
  combo->model()->sort(0);
  EXPECT_EQ(combo->itemText(0), "Both axes");
  EXPECT_EQ(combo->itemData(0).toInt(), 3);
  EXPECT_EQ(combo->itemText(3), "Vertical axis");
  EXPECT_EQ(combo->itemData(3).toInt(), 2);
}

}  // namespace

