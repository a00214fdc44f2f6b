/*
 * Fills the combo boxes of dialogs with fixed lists of texts, driven by one macro table.
 * OPTION_LISTS is expanded twice, into the array that AllOptionLists exposes and into one global
 * Fill function per list, so a new row in the table reaches both. Each Fill function hands its
 * first text number and count to FillOptionCombo, which empties the combo and appends the entries.
 */
#include "controls/option_fillers.h"

#include <QComboBox>
#include <QWidget>

#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"

// Each list once: its name (the filler is Fill<name>Combo, the first text
// k<name>Options) and its number of entries.
#define OPTION_LISTS(X) \
  X(SelectionScope, 3) \
  X(DrillPaths, 3) \
  X(Quality, 4) \
  X(Side, 4) \
  X(RegionScope, 2) \
  X(IgnoreUpdate, 2) \
  X(Size, 3) \
  X(Rounding, 4) \
  X(Sorting, 2) \
  X(OutlineShape, 3) \
  X(Distribution, 2) \
  X(SetAlignment, 4) \
  X(PlacementReference, 2) \
  X(ThicknessProgression, 3) \
  X(TrailingEdgeKind, 2) \
  X(Lofting, 2) \
  X(AirfoilSource, 2) \
  X(JoiningAngle, 3) \
  X(LineReference, 3) \
  X(WidthMeasure, 2) \
  X(AirfoilPoint, 5) \
  X(HoleShape, 5) \
  X(SparSide, 3) \
  X(SpacingReference, 2) \
  X(ChordOrMean, 2) \
  X(SurfaceReference, 3) \
  X(ClearanceMeasure, 2) \
  X(Pattern, 9) \
  X(MirrorAxes, 4) \
  X(PlanformOrBlocks, 2) \
  X(SpeedReference, 7) \
  X(KerfProgression, 5) \
  X(BlockCutMode, 5) \
  X(HomeSide, 2) \
  X(SurfaceCut, 3) \
  X(InlineOutline, 3) \
  X(DihedralAlignment, 4) \
  X(RotationAlignment, 4) \
  X(BlockPlacement, 3) \
  X(CutPreview, 2) \
  X(CutView, 4) \
  X(PlanformOrRib, 2) \
  X(TangentReference, 3) \
  X(SquaringCut, 3) \
  X(CuttingStrategy, 5) \
  X(SaveFormat, 2) \
  X(WeightRatio, 3)

namespace controls {

namespace {
// For Side and 4 this gives the name FillSideCombo, the number kSideOptions and the count 4.
#define OPTION_LIST_ENTRY(name, count) {"Fill" #name "Combo", platform::text_id::k##name##Options, count},
constexpr OptionList kLists[] = {OPTION_LISTS(OPTION_LIST_ENTRY)};
#undef OPTION_LIST_ENTRY
}  // namespace

std::span<const OptionList> AllOptionLists() { return kLists; }

QComboBox* ResetDialogCombo(QWidget* dialog, int comboId) {
  if (!dialog) return nullptr;
  // Combos are found by object name among all descendants: id 1005 looks for "id1005", and a combo
  // without such a name counts as missing.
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
  // A count of 3 from text 500 adds texts 500, 501 and 502 with data 0, 1 and 2.
  for (int i = 0; i < count; ++i) AddComboStringItem(*combo, firstTextId + i, i);
}

}  // namespace controls

// A new list also needs its declaration in the header, where the functions are written out one by
// one.
#define OPTION_LIST_FILLER(name, count)                                                    \
  void Fill##name##Combo(QWidget* dialog, int comboId) {                                   \
    controls::FillOptionCombo(dialog, comboId, platform::text_id::k##name##Options, count); \
  }
OPTION_LISTS(OPTION_LIST_FILLER)
#undef OPTION_LIST_FILLER
#undef OPTION_LISTS
