/*
 * Modal dialogs edit how foam blocks are cut: strategy, placement, entry and exit, kerf and
 * machine size. Most expose their data as a public member that the caller sets before exec();
 * exec() calls Prepare() to load it into the widgets, and accept() reads it back. The block
 * strategy dialog is the hub, handing a copy of its Strategy to four sub-dialogs and taking it
 * back on OK. Several accept() methods also save the values as settings or defaults. The job
 * dialog differs: it fills its widgets in the constructor and applies the result to the project.
 */
#include "foam_cutting/ui/wizard_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/decimal_edits.h"
#include "controls/input_dialogs.h"
#include "controls/option_fillers.h"
#include "foam_blocks/foam_block.h"
#include "foam_cutting/ui/ui_helpers.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"

using platform::qt::ToQ;
namespace tid = platform::text_id;

namespace {


void AddButtons(QDialog* dialog, QLayout* layout) { layout->addWidget(foam_ui::OkCancelHelpButtons(dialog)); }

// The id must be set before filling, since FillOptionCombo() is given the dialog and the id, not
// the combo itself. The index comes last because an empty combo has no entry to select. Most
// callers pass 0 here and let Prepare() choose the real entry.
QComboBox* Combo(QWidget* dialog, int id, int firstText, int count, int value) {
  auto* c = controls::WithControlId(new QComboBox(dialog), id);
  controls::FillOptionCombo(dialog, id, firstText, count);
  c->setCurrentIndex(value);
  return c;
}

QString Unit() { return ToQ(g_pUnits()->LengthUnitAbbrev()); }
QString SpeedUnit() { return ToQ(g_pUnits()->SpeedUnitAbbrev()); }

// SetSpeed() and GetSpeed() are a pair: stored speeds are in millimetres per second, and the edit
// holds the display unit. Speeds should pass through both, whereas the length edits in this code
// are handed the stored values as they are.
void SetSpeed(CEditDouble* e, double mmPerSecond) { e->SetValue(g_pUnits()->SpeedToDisplay(mmPerSecond), 2); }
double GetSpeed(const CEditDouble* e) { return g_pUnits()->SpeedFromDisplay(e->GetValue()); }

// Both kinds are returned through the CEditDoubleUM base, so callers can store them in one array
// and treat them alike.
CEditDoubleUM* LengthEdit(QWidget* dialog, int id, bool positive) {
  return positive ? new CEditDoubleUMPos(dialog, id) : new CEditDoubleUM(dialog, id);
}

}  // namespace

// Works on a copy, so strategy is untouched unless the dialog is accepted. By the time this
// returns true, the dialog's accept() has also stored the same choices as defaults.
bool EditBlockCuttingStrategy(CCuttingStrategy& strategy, QWidget* parent) {
  CDialBlockCuttingStrategy dialog(parent);
  dialog.Strategy = strategy;
  if (dialog.exec() != QDialog::Accepted) return false;
  strategy.CopyFrom(dialog.Strategy);
  return true;
}

bool EditEntryExitStrategy(CModoInOutTaglio& mode, QWidget* parent) {
  CDialModoInOutTaglio dialog(parent);
  // Replaces the defaults that the dialog's constructor loaded, including FilterOff, which decides
  // the modes that can be picked.
  dialog.Modo = mode;
  if (dialog.exec() != QDialog::Accepted) return false;
  // Only the three values the user can edit are copied back. The rest of mode, such as FilterOff,
  // stays as the caller had it.
  mode.Modo = dialog.Modo.Modo;
  mode.ApplyResynch = dialog.Modo.ApplyResynch;
  mode.DistanzaMM = dialog.Modo.DistanzaMM;
  return true;
}

// ---- block placement ---------------------------------------------------------------------

CDialBlockPlacement::CDialBlockPlacement(QWidget* parent) : QDialog(parent) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(foam_ui::Text(tid::kFcwBlockPlacementInTheFoamBlockMaterial));
  // This order fixes the meaning of edits_ for Show() and Read(): upper space, lower space,
  // horizontal offset, alignment offset. Only the first one is created as a positive edit.
  const int ids[4] = {kUpper, kLower, kOffsetY, kAlignOffset};
  for (int i = 0; i < 4; ++i) edits_[i] = LengthEdit(this, ids[i], i == 0);
  align_ = Combo(this, kAlign, tid::kBlockPlacementOptions, 3, 0);
  height_ = controls::WithControlId(new QPushButton(foam_ui::Text(tid::kFcwSetLocalBlockHeightUpperAndLowerSpacesWillBe), this),
                  kLocalHeight);
  connect(height_, &QPushButton::clicked, this, &CDialBlockPlacement::OnLocalHeight);
  auto* form = new QFormLayout;
  form->addRow(foam_ui::Text(tid::kFcwUpperSpaceOverTheHighestSurfacePoint), edits_[0]);
  form->addRow(foam_ui::Text(tid::kFcwLowerSpaceUnderTheLowestSurfacePoint), edits_[1]);
  form->addRow(foam_ui::Text(tid::kFcwOffsetOfTheBlockAlongTheHorizontalCarriageRu), edits_[2]);
  form->addRow(foam_ui::Text(tid::kFcwBlockFacesAlignPlacementAlongTheFoamLength), align_);
  form->addRow(foam_ui::Text(tid::kFcwOptionalAddictionalOffsetInternalForTheAlign), edits_[3]);
  form->addRow(new QLabel(Unit(), this));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(height_);
  AddButtons(this, layout);
  // Comes after all the edits have been created, because the ranges are applied to the controls
  // found in the dialog. The other dialogs here that use ranges do the same.
  controls::ApplyFieldRanges(*this, foam_wizard::BlockPlacementRanges());
}

// Loading happens here and not in the constructor, so that the public members a caller sets after
// construction are what the user sees.
int CDialBlockPlacement::exec() {
  Prepare();
  return QDialog::exec();
}

// Kept apart from Show() because OnLocalHeight() has to refresh the edits without deciding again
// whether the button is available. A caller that wants the button must set HeightButtonEnabled and
// BlockHeightMM before exec(); the block strategy dialog sets only Strategy.
void CDialBlockPlacement::Prepare() {
  Show();
  height_->setEnabled(HeightButtonEnabled != 0);
}

void CDialBlockPlacement::Show() {
  edits_[0]->SetValue(Strategy.UpperSpaceMM);
  edits_[1]->SetValue(Strategy.LowerSpaceMM);
  edits_[2]->SetValue(Strategy.OffsetYMM);
  edits_[3]->SetValue(Strategy.AllineaFacceOffsetMM);
  align_->setCurrentIndex(Strategy.TipoAllineaFacce);
}

void CDialBlockPlacement::Read() {
  Strategy.UpperSpaceMM = edits_[0]->GetValue();
  Strategy.LowerSpaceMM = edits_[1]->GetValue();
  Strategy.OffsetYMM = edits_[2]->GetValue();
  Strategy.AllineaFacceOffsetMM = edits_[3]->GetValue();
  // currentIndex() is -1 when nothing is selected. The max turns that into 0, the first option, so
  // a negative type is not stored.
  Strategy.TipoAllineaFacce = std::max(0, align_->currentIndex());
}

void CDialBlockPlacement::accept() {
  Read();
  QDialog::accept();
}

// Asks for a total height and turns it into equal spaces above and below the block. The result
// goes into Strategy and the edits only, so the user still has to confirm this dialog with OK.
void CDialBlockPlacement::OnLocalHeight() {
  // Takes over what has been typed so far. The proposed height is worked out from it, and without
  // this step the final Show() would put older numbers back into the offset edits.
  Read();
  const CUnitsOfMeasure& u = *g_pUnits();
  CDialInputValue input(this);
  // The note states the block height plus 2 mm as the minimum, so a block 30 mm high shows 32 mm
  // in the display unit. It is only a text; whether a height is accepted is decided by
  // SpacesForHeight() below.
  input.SetTexts(platform::LoadText(tid::kReservedHeightPrompt), u.LengthUnitAbbrev(),
                 platform::FormatText(tid::kMinValueNote, u.FormatLengthWithUnit(BlockHeightMM + 2.0, 2, 3)));
  // The input dialog works in display units, so the proposal is converted on the way in and the
  // answer on the way out. Inches get three decimals, other units two.
  input.Value = u.LengthToDisplay(foam_wizard::ProposedBlockHeight(BlockHeightMM, Strategy));
  input.Decimals = u.LengthUnitAbbrev() == "in" ? 3 : 2;
  if (input.exec() != QDialog::Accepted) return;
  // An empty result means the height was refused. The method then returns after the message, with
  // the spaces and the edits as they were.
  const auto space = foam_wizard::SpacesForHeight(BlockHeightMM, u.LengthFromDisplay(input.Value));
  if (!space) {
    platform::ShowError(platform::LoadText(tid::kHeightTooLow));
    return;
  }
  // One value serves both sides, so any earlier difference between the upper and lower space is
  // lost.
  Strategy.UpperSpaceMM = Strategy.LowerSpaceMM = *space;
  Show();
}

// ---- trailing-edge lengthening ------------------------------------------------------------

CDialAllungaTE::CDialAllungaTE(QWidget* parent) : QDialog(parent) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(foam_ui::Text(tid::kFcwCustomizeTrailingEdgeLengthening));
  // The lists go upper then lower for each side, with side 0 the root and side 1 the tip. The
  // upper list of side s is therefore lists_[2 * s] and the lower one lists_[2 * s + 1]; the lower
  // list of the tip is lists_[3].
  const int lists[4] = {kUpper0, kLower0, kUpper1, kLower1};
  for (int i = 0; i < 4; ++i) lists_[i] = Combo(this, lists[i], tid::kTangentReferenceOptions, 3, 0);
  lengths_[0] = new CEditDoubleUMPos(this, kLength0);
  lengths_[1] = new CEditDoubleUMPos(this, kLength1);
  correct_[0] = controls::WithControlId(new QCheckBox(foam_ui::Text(tid::kFcwCorrectTheLinesIfCrossingEachOther), this), kCorrect0);
  correct_[1] = controls::WithControlId(new QCheckBox(foam_ui::Text(tid::kFcwCorrectTheLinesIfCrossingEachOther), this), kCorrect1);
  auto* grid = new QGridLayout;
  for (int s = 0; s < 2; ++s) {
    grid->addWidget(new QLabel(s == 0 ? foam_ui::Text(tid::kFcwRootSide2) : foam_ui::Text(tid::kFcwTipSide2), this), 0, s);
    grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwUpperSide), this), 1, s);
    grid->addWidget(lists_[2 * s], 2, s);
    grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwLowerSide), this), 3, s);
    grid->addWidget(lists_[2 * s + 1], 4, s);
    grid->addWidget(new QLabel(foam_ui::Text(tid::kBlockLengthColumn) + " (" + Unit() + ")", this), 5, s);
    grid->addWidget(lengths_[s], 6, s);
    grid->addWidget(correct_[s], 7, s);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  AddButtons(this, layout);
  controls::ApplyFieldRanges(*this, foam_wizard::LengtheningRanges());
}

int CDialAllungaTE::exec() {
  Prepare();
  return QDialog::exec();
}

// Uses the same 2 * s indexing as the constructor. The stored flag is compared with 0, so any
// non-zero value ticks the box, and accept() writes it back as 1.
void CDialAllungaTE::Prepare() {
  for (int s = 0; s < 2; ++s) {
    lists_[2 * s]->setCurrentIndex(Strategy.TipoAllungaTEUpper[s]);
    lists_[2 * s + 1]->setCurrentIndex(Strategy.TipoAllungaTELower[s]);
    lengths_[s]->SetValue(Strategy.AllungaTEMM[s]);
    correct_[s]->setChecked(Strategy.CorreggiIncrociAllungaTE[s] != 0);
  }
}

void CDialAllungaTE::accept() {
  for (int s = 0; s < 2; ++s) {
    Strategy.TipoAllungaTEUpper[s] = std::max(0, lists_[2 * s]->currentIndex());
    Strategy.TipoAllungaTELower[s] = std::max(0, lists_[2 * s + 1]->currentIndex());
    // The length is the one value here that passes through a helper on its way back, so what is
    // stored can differ from the number in the edit.
    Strategy.AllungaTEMM[s] = foam_wizard::LengtheningFromEdit(lengths_[s]->GetValue());
    Strategy.CorreggiIncrociAllungaTE[s] = correct_[s]->isChecked();
  }
  QDialog::accept();
}

// ---- X cut ---------------------------------------------------------------------------------------

CDialXCut::CDialXCut(QWidget* parent) : QDialog(parent) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(foam_ui::Text(tid::kFcwCustomizeXCutOfLeadingEdge));
  straight_ = controls::WithControlId(new QRadioButton(foam_ui::Text(tid::kFcwStraightLine), this), kStraight);
  smooth_ = controls::WithControlId(new QRadioButton(foam_ui::Text(tid::kFcwSmoothLine), this), kSmooth);
  exit_ = controls::WithControlId(new QCheckBox(foam_ui::Text(tid::kFcwExitFromTheFrontFoamBlock), this), kExitFoam);
  const int captions[5] = {tid::kFcwUpperAngleA, tid::kFcwLowerAngleB, tid::kFcwLengthL, tid::kFcwUpperHeightH1,
                             tid::kFcwLowerHeightH1};
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwRoot), this), 0, 1);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwTip), this), 0, 2);
  for (int v = 0; v < 5; ++v) {
    grid->addWidget(new QLabel(foam_ui::Text(captions[v]), this), v + 1, 0);
    for (int s = 0; s < 2; ++s) {
      const int id = s == 0 ? kRootEdits[v] : kTipEdits[v];
      // Rows 0 and 1 are angles and use CEditDouble; rows 2 to 4 are lengths and use the
      // unit-aware edit. The array holds both as QWidget pointers, so the casts in Prepare() and
      // accept() must follow this split at v = 2: a static_cast to the wrong class is not checked
      // and leads to undefined behaviour.
      edits_[s][v] = v < 2 ? static_cast<QWidget*>(new CEditDouble(this, id))
                           : static_cast<QWidget*>(new CEditDoubleUMPos(this, id));
      grid->addWidget(edits_[s][v], v + 1, s + 1);
    }
    grid->addWidget(new QLabel(v < 2 ? foam_ui::Text(tid::kFcwDeg) : Unit(), this), v + 1, 3);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(foam_ui::Text(tid::kFcwGeneralSettings), this));
  layout->addWidget(straight_);
  layout->addWidget(smooth_);
  layout->addWidget(exit_);
  layout->addLayout(grid);
  AddButtons(this, layout);
  controls::ApplyFieldRanges(*this, foam_wizard::XCutRanges());
}

int CDialXCut::exec() {
  Prepare();
  return QDialog::exec();
}

// Type 1 selects the smooth line and any other value the straight one. The two radio buttons share
// a parent and so exclude each other, which is why only one of them has to be set.
void CDialXCut::Prepare() {
  (Strategy.TipoXCut == 1 ? smooth_ : straight_)->setChecked(true);
  exit_->setChecked(Strategy.XCutEsciDaFoam != 0);
  for (int s = 0; s < 2; ++s) {
    // Angles are converted to degrees for display and back again in accept(). Both directions go
    // through the foam_wizard helpers, so the strategy keeps its own representation.
    static_cast<CEditDouble*>(edits_[s][0])->SetValue(foam_wizard::XCutAngleToDegrees(Strategy.XCutAlphaAngle[s]), 2);
    static_cast<CEditDouble*>(edits_[s][1])->SetValue(foam_wizard::XCutAngleToDegrees(Strategy.XCutBetaAngle[s]), 2);
    static_cast<CEditDoubleUM*>(edits_[s][2])->SetValue(Strategy.XCutLengthMM[s]);
    static_cast<CEditDoubleUM*>(edits_[s][3])->SetValue(Strategy.XCutAlphaHeightMM[s]);
    static_cast<CEditDoubleUM*>(edits_[s][4])->SetValue(Strategy.XCutBetaHeightMM[s]);
  }
}

// The casts repeat those in Prepare(). The type is written as exactly 0 or 1, taken from the
// smooth button alone.
void CDialXCut::accept() {
  Strategy.TipoXCut = smooth_->isChecked() ? 1 : 0;
  Strategy.XCutEsciDaFoam = exit_->isChecked();
  for (int s = 0; s < 2; ++s) {
    Strategy.XCutAlphaAngle[s] = foam_wizard::XCutAngleFromDegrees(static_cast<CEditDouble*>(edits_[s][0])->GetValue());
    Strategy.XCutBetaAngle[s] = foam_wizard::XCutAngleFromDegrees(static_cast<CEditDouble*>(edits_[s][1])->GetValue());
    Strategy.XCutLengthMM[s] = static_cast<CEditDoubleUM*>(edits_[s][2])->GetValue();
    Strategy.XCutAlphaHeightMM[s] = static_cast<CEditDoubleUM*>(edits_[s][3])->GetValue();
    Strategy.XCutBetaHeightMM[s] = static_cast<CEditDoubleUM*>(edits_[s][4])->GetValue();
  }
  QDialog::accept();
}

// ---- shaping cuts -----------------------------------------------------------------------------------

CDialShapingCut::CDialShapingCut(QWidget* parent) : QDialog(parent) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(foam_ui::Text(tid::kFcwShapingCutSettings));
  type_ = Combo(this, kType, tid::kCuttingStrategyOptions, 5, 0);
  // Edits run in pairs, root before tip: 0 and 1 for the leading edge, 2 and 3 for the trailing
  // edge, then 4 for the root side and 5 for the tip side. Prepare() and accept() depend on this
  // order. They are CEditDoubleUM and not the positive variant, in line with the caption that
  // explains which way a positive value points.
  const int ids[6] = {kLE0, kLE1, kTE0, kTE1, kRoot, kTip};
  for (int i = 0; i < 6; ++i) edits_[i] = new CEditDoubleUM(this, ids[i]);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwLeadingAndTrailingEdgesShaping), this), 0, 0);
  grid->addWidget(type_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwRoot), this), 1, 1);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwTip), this), 1, 2);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwDistanceFromTheLeadingEdge), this), 2, 0);
  grid->addWidget(edits_[0], 2, 1);
  grid->addWidget(edits_[1], 2, 2);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwDistanceFromTheTrailingEdge), this), 3, 0);
  grid->addWidget(edits_[2], 3, 1);
  grid->addWidget(edits_[3], 3, 2);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwRootSideOptionalOffset), this), 4, 0);
  grid->addWidget(edits_[4], 4, 1);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwTipSideOptionalOffest), this), 5, 0);
  grid->addWidget(edits_[5], 5, 1);
  // The unit is put in front of the note about the sign, so one label serves all six edits.
  grid->addWidget(new QLabel(Unit() + foam_ui::Text(tid::kFcwNotePositiveValueOutward), this), 6, 0, 1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  AddButtons(this, layout);
  controls::ApplyFieldRanges(*this, foam_wizard::ShapingCutRanges());
}

int CDialShapingCut::exec() {
  Prepare();
  return QDialog::exec();
}

void CDialShapingCut::Prepare() {
  type_->setCurrentIndex(Strategy.LE_TE_ShapingType);
  const double v[6] = {Strategy.LE_ShapingDistanceMM[0], Strategy.LE_ShapingDistanceMM[1],
                       Strategy.TE_ShapingDistanceMM[0], Strategy.TE_ShapingDistanceMM[1],
                       Strategy.RootShapingDistanceMM,   Strategy.TipShapingDistanceMM};
  for (int i = 0; i < 6; ++i) edits_[i]->SetValue(v[i]);
}

void CDialShapingCut::accept() {
  Strategy.LE_TE_ShapingType = std::max(0, type_->currentIndex());
  // Each pair is assigned as root, tip, matching indexes 0 and 1 of the arrays that Prepare()
  // reads.
  Strategy.LE_ShapingDistanceMM = {edits_[0]->GetValue(), edits_[1]->GetValue()};
  Strategy.TE_ShapingDistanceMM = {edits_[2]->GetValue(), edits_[3]->GetValue()};
  Strategy.RootShapingDistanceMM = edits_[4]->GetValue();
  Strategy.TipShapingDistanceMM = edits_[5]->GetValue();
  QDialog::accept();
}

// ---- block cutting strategy ------------------------------------------------------------------------------

CDialBlockCuttingStrategy::CDialBlockCuttingStrategy(QWidget* parent) : QDialog(parent) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(foam_ui::Text(tid::kFcwSetTheBlockCuttingStrategy));
  // The positions in combos_ and checks_ are a contract with Prepare() and Read(), whose tables
  // list the strategy fields in the same order. A new option needs an entry at the same position
  // in all three places and larger loop bounds. The 0 passed as value is only a placeholder until
  // Prepare() runs.
  combos_[0] = Combo(this, kMode, tid::kBlockCutModeOptions, 5, 0);
  combos_[1] = Combo(this, kDirection, tid::kHomeSideOptions, 2, 0);
  combos_[2] = Combo(this, kCutWhat, tid::kSurfaceCutOptions, 3, 0);
  combos_[3] = Combo(this, kResynchUpper, tid::kInlineOutlineOptions, 3, 0);
  combos_[4] = Combo(this, kResynchLower, tid::kInlineOutlineOptions, 3, 0);
  combos_[5] = Combo(this, kRotationY, tid::kDihedralAlignmentOptions, 4, 0);
  combos_[6] = Combo(this, kRotationZ, tid::kRotationAlignmentOptions, 4, 0);
  const std::pair<int, int> checks[6] = {
      {kFrontExit, tid::kFcw2AddAlsoACutToSplitTheFoamShellIn2PiecesOn},
      {kLengthenTE, tid::kFcw3LengthenTheTrailingEdge},
      {kXCut, tid::kFcw4ApplyXCutToLeadingEdge},
      {kShellHor, tid::kFcw6ApplyAnAddictionalHorizontalCutOverThisBl},
      {kShellMode, tid::kFcw7CutTheShellsTheKerfWillBeAdjustedForShell},
      {kOptimise, tid::kFcw12OptimizeCuttingsToHaveTheMinorPossibleNu}};
  for (int i = 0; i < 6; ++i) checks_[i] = controls::WithControlId(new QCheckBox(foam_ui::Text(checks[i].second), this), checks[i].first);
  auto* lengthen = controls::WithControlId(new QPushButton(foam_ui::Text(tid::kFcwCustomizeTrailingEdgeLengthening2), this), kLengthenButton);
  auto* xcut = controls::WithControlId(new QPushButton(foam_ui::Text(tid::kFcwCustomizeXCutOfLeadingEdge2), this), kXCutButton);
  auto* shaping = controls::WithControlId(new QPushButton(foam_ui::Text(tid::kFcwCustomizeShapingCuts), this), kShapingButton);
  auto* placement =
      controls::WithControlId(new QPushButton(foam_ui::Text(tid::kFcwGoToBlockPlacementInTheFoamBlockMaterialDial2), this), kPlacementButton);
  // The four buttons differ only in the dialog type they hand to RunSub(), which does the copying
  // in both directions.
  connect(lengthen, &QPushButton::clicked, this, [this] { RunSub<CDialAllungaTE>(); });
  connect(xcut, &QPushButton::clicked, this, [this] { RunSub<CDialXCut>(); });
  connect(shaping, &QPushButton::clicked, this, [this] { RunSub<CDialShapingCut>(); });
  connect(placement, &QPushButton::clicked, this, [this] { RunSub<CDialBlockPlacement>(); });

  auto* grid = new QGridLayout;
  // row moves on with the last widget of each line only. A line with a label and a control uses
  // row for the first and row++ for the second, so a control can be added in between without
  // renumbering the rest.
  int row = 0;
  grid->addWidget(new QLabel(tr("1)"), this), row, 0);
  grid->addWidget(combos_[0], row++, 1);
  grid->addWidget(checks_[0], row++, 0, 1, 2);
  grid->addWidget(checks_[1], row, 0);
  grid->addWidget(lengthen, row++, 1);
  grid->addWidget(checks_[2], row, 0);
  grid->addWidget(xcut, row++, 1);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcw5CuttingDirection), this), row, 0);
  grid->addWidget(combos_[1], row++, 1);
  grid->addWidget(checks_[3], row++, 0, 1, 2);
  grid->addWidget(checks_[4], row++, 0, 1, 2);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcw8SelectTheSurfacesToCut), this), row, 0);
  grid->addWidget(combos_[2], row++, 1);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcw9FoamShapingCutsForLeadingTrailingEdgesAnd), this), row, 0);
  grid->addWidget(shaping, row++, 1);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcw10ForElementsCutDuringUpperSurfaceCutting), this), row, 0);
  grid->addWidget(combos_[3], row++, 1);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcw11ForElementsCutDuringLowerSurfaceCutting), this), row, 0);
  grid->addWidget(combos_[4], row++, 1);
  grid->addWidget(checks_[5], row++, 0, 1, 2);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwRotationOfTheBlockAlongYAxesDihedralAngle), this), row, 0);
  grid->addWidget(combos_[5], row++, 1);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwRotationOfTheBlockAlongZAxesPlanformRotation), this), row, 0);
  grid->addWidget(combos_[6], row++, 1);
  grid->addWidget(placement, row++, 0, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  AddButtons(this, layout);
}

int CDialBlockCuttingStrategy::exec() {
  Prepare();
  return QDialog::exec();
}

// Runs before the dialog opens and again after each sub-dialog, so it must show the whole of
// Strategy and not assume that the widgets are fresh.
void CDialBlockCuttingStrategy::Prepare() {
  const CCuttingStrategy& s = Strategy;
  const int32_t values[7] = {s.ModoTaglio,       s.TipoCutDir,         s.CutWhat,           s.TipoResynchUpper,
                             s.TipoResynchLower, s.TipoRotazioneAsseY, s.TipoRotazioneAsseZ};
  for (int i = 0; i < 7; ++i) combos_[i]->setCurrentIndex(values[i]);
  const int32_t checks[6] = {s.AddFrontExitCut, s.ApplicaAllungaTE, s.ApplicaXCu,
                             s.CutShellHor,     s.ApplyShellMode,   s.OTTIMIZZA_PERCORSI};
  for (int i = 0; i < 6; ++i) checks_[i]->setChecked(checks[i] != 0);
}

// The counterpart of Prepare(), using pointers in the same order. It writes only the fields shown
// in this dialog; those edited in the sub-dialogs keep their values in Strategy. A combo without a
// selection is stored as 0.
void CDialBlockCuttingStrategy::Read() {
  CCuttingStrategy& s = Strategy;
  int32_t* values[7] = {&s.ModoTaglio,       &s.TipoCutDir,         &s.CutWhat,           &s.TipoResynchUpper,
                        &s.TipoResynchLower, &s.TipoRotazioneAsseY, &s.TipoRotazioneAsseZ};
  for (int i = 0; i < 7; ++i) *values[i] = std::max(0, combos_[i]->currentIndex());
  int32_t* checks[6] = {&s.AddFrontExitCut, &s.ApplicaAllungaTE, &s.ApplicaXCu,
                        &s.CutShellHor,     &s.ApplyShellMode,   &s.OTTIMIZZA_PERCORSI};
  for (int i = 0; i < 6; ++i) *checks[i] = checks_[i]->isChecked();
}

// Works with a dialog type D that can be built from a parent, has a Strategy member and offers
// exec(). As the template is defined here, dialogs used with it have to be instantiated in this
// source file.
template <class D>
void CDialBlockCuttingStrategy::RunSub() {
  // Unsaved choices must reach Strategy first. Otherwise the sub-dialog would start from old
  // values, and the Prepare() call at the end would reset the combos and check boxes the user had
  // already changed.
  Read();
  D sub(this);
  sub.Strategy = Strategy;
  // The sub-dialog edits its own copy, so its Cancel leaves Strategy alone. Its OK changes only
  // this dialog's Strategy; if this dialog is then cancelled, EditBlockCuttingStrategy() passes
  // none of it on.
  if (sub.exec() == QDialog::Accepted) Strategy.CopyFrom(sub.Strategy);
  Prepare();
}

// Read() comes before SaveDefaults() so that the saved defaults include the last changes made in
// this dialog as well as those from the sub-dialogs.
void CDialBlockCuttingStrategy::accept() {
  Read();
  Strategy.SaveDefaults();
  QDialog::accept();
}

// ---- entry/exit --------------------------------------------------------------------------------

CDialModoInOutTaglio::CDialModoInOutTaglio(QWidget* parent) : QDialog(parent) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(foam_ui::Text(tid::kFcwEntryExitStrategy));
  // Gives the dialog a usable state when it is opened without a mode. A caller that assigns Modo
  // before exec() replaces these values.
  Modo.LoadDefaults();
  const int captions[10] = {
      tid::kFcwASelectAutomaticallyAGoodStrategy,
      tid::kFcwBCutTheComponentFromTheUPPERSideBEFORECuttin,
      tid::kFcwCCutTheComponentFromTheUPPERSideAFTERCutting,
      tid::kFcwDCutTheComponentFromTheLOWERSideBEFORECuttin,
      tid::kFcwECutTheComponentFromTheLOWERSideAFTERCutting,
      tid::kFcwFCutTheComponentWHILECuttingTheDORSALWingsur,
      tid::kFcwGCutTheComponentWHILECuttingTheVENTRALWingsu,
      tid::kFcwHCutTheComponentWithAnEntryPathStartingFromT,
      tid::kFcwICutTheComponentWithAnEntryPathStartingFromT,
      tid::kFcwLDONTCutThisComponent};
  auto* layout = new QVBoxLayout(this);
  // Two button groups are needed because all the radio buttons have the same parent. Without them
  // Qt would treat the ten modes and the inline and outline pair as one exclusive set, and
  // choosing a mode would clear the other choice.
  auto* modes = new QButtonGroup(this);
  for (int i = 0; i < 10; ++i) {
    modes_[i] = controls::WithControlId(new QRadioButton(foam_ui::Text(captions[i]), this), kModeRadios[i]);
    modes->addButton(modes_[i], i);
    layout->addWidget(modes_[i]);
    // clicked is emitted for user actions and not by setChecked(), so Prepare() can set the
    // buttons without running UpdateEnabling() half way through.
    connect(modes_[i], &QRadioButton::clicked, this, &CDialModoInOutTaglio::UpdateEnabling);
  }
  auto* resynch = new QButtonGroup(this);
  inline_ = controls::WithControlId(new QRadioButton(foam_ui::Text(tid::kFcwForCasesFAndGCutTheElementINLINE), this), kInline);
  outline_ = controls::WithControlId(
      new QRadioButton(foam_ui::Text(tid::kFcwForCasesFAndGCutTheElementOUTLINEUsingAVerti),
                       this),
      kOutline);
  resynch->addButton(inline_, 0);
  resynch->addButton(outline_, 1);
  connect(inline_, &QRadioButton::clicked, this, &CDialModoInOutTaglio::UpdateEnabling);
  connect(outline_, &QRadioButton::clicked, this, &CDialModoInOutTaglio::UpdateEnabling);
  distance_ = new CEditDoubleUMPos(this, kDistance);
  layout->addWidget(inline_);
  auto* row = new QHBoxLayout;
  row->addWidget(outline_);
  row->addWidget(distance_);
  row->addWidget(controls::WithControlId(new QLabel(Unit(), this), 1643));
  layout->addLayout(row);
  AddButtons(this, layout);
  controls::ApplyFieldRanges(*this, foam_wizard::EntryExitRanges());
}

int CDialModoInOutTaglio::exec() {
  Prepare();
  return QDialog::exec();
}

void CDialModoInOutTaglio::Prepare() {
  // FilterOff is evaluated for each mode index, and modes it rules out are shown but cannot be
  // clicked.
  for (int i = 0; i < 10; ++i) modes_[i]->setEnabled(foam_wizard::EntryExitRadioEnabled(Modo.FilterOff, i));
  // The result is used directly as an index on the next line, so it has to lie between 0 and 9.
  Radio = foam_wizard::EntryExitInitialRadio(Modo);
  modes_[Radio]->setChecked(true);
  (Modo.ApplyResynch ? outline_ : inline_)->setChecked(true);
  distance_->SetValue(Modo.DistanzaMM);
  // Called explicitly because setting the buttons above does not emit clicked. It brings Radio and
  // the enabled states in line with what is now selected.
  UpdateEnabling();
}

// Works out Radio afresh from the buttons, leaving -1 if none is checked. Whether the inline and
// outline pair is enabled, and whether the distance is, depends on that index together with the
// outline button.
void CDialModoInOutTaglio::UpdateEnabling() {
  Radio = -1;
  for (int i = 0; i < 10; ++i)
    if (modes_[i]->isChecked()) Radio = i;
  const auto e = foam_wizard::EntryExitEnabled(Radio, outline_->isChecked());
  inline_->setEnabled(e.resynch);
  outline_->setEnabled(e.resynch);
  distance_->setEnabled(e.distance);
}

void CDialModoInOutTaglio::accept() {
  UpdateEnabling();
  // The mode is stored as a single bit and not as the index: radio 0 gives 1 and radio 5 gives 1
  // << 5 = 32. With no selection the value is 1, the same as for the first radio, which also
  // avoids a shift by -1.
  Modo.Modo = Radio < 0 ? 1 : (1 << Radio);
  Modo.ApplyResynch = outline_->isChecked();
  Modo.DistanzaMM = distance_->GetValue();
  // Has to follow the three assignments, so that the choices just made become the defaults the
  // constructor loads next time.
  Modo.SaveDefaults();
  QDialog::accept();
}

// ---- smart kerf -----------------------------------------------------------------------------------

CDialSmartKerf::CDialSmartKerf(QWidget* parent) : QDialog(parent) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(foam_ui::Text(tid::kFcwApplySmartKerfValuesToALLTheElementsOfTheTre));
  // Both indexes start at -1 before Load(). If loading leaves one as it is, its combo opens with
  // no selection, since setCurrentIndex(-1) clears it.
  Settings.SpeedReference = Settings.Progression = -1;
  Settings.Load();
  lengths_[0] = new CEditDoubleUMPos(this, kMeanKerf);
  lengths_[1] = new CEditDoubleUMPos(this, kWire);
  speeds_[0] = new CEditDoublePos(this, kCutting);
  speeds_[1] = new CEditDoublePos(this, kReturning);
  reference_ = Combo(this, kReference, tid::kSpeedReferenceOptions, 7, 0);
  progression_ = Combo(this, kProgression, tid::kKerfProgressionOptions, 5, 0);
  auto* form = new QFormLayout;
  form->addRow(foam_ui::Text(tid::kFcwMeanKerf) + " (" + Unit() + ")", lengths_[0]);
  form->addRow(foam_ui::Text(tid::kFcwHotWireDiameter) + " (" + Unit() + ")", lengths_[1]);
  form->addRow(foam_ui::Text(tid::kFcwCuttingSpeed) + " (" + SpeedUnit() + ")", speeds_[0]);
  form->addRow(foam_ui::Text(tid::kFcwReturningSpeed) + " (" + SpeedUnit() + ")", speeds_[1]);
  form->addRow(reference_);
  form->addRow(progression_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  AddButtons(this, layout);
  controls::ApplyFieldRanges(*this, foam_wizard::SmartKerfRanges());
}

int CDialSmartKerf::exec() {
  Prepare();
  return QDialog::exec();
}

// Lengths go straight into their edits, while the two speeds pass through SetSpeed(). accept()
// reverses each of them with the matching call.
void CDialSmartKerf::Prepare() {
  lengths_[0]->SetValue(Settings.MeanKerf);
  lengths_[1]->SetValue(Settings.WireDiameter);
  SetSpeed(speeds_[0], Settings.CuttingSpeed);
  SetSpeed(speeds_[1], Settings.ReturningSpeed);
  reference_->setCurrentIndex(Settings.SpeedReference);
  progression_->setCurrentIndex(Settings.Progression);
}

void CDialSmartKerf::accept() {
  Settings.MeanKerf = lengths_[0]->GetValue();
  Settings.WireDiameter = lengths_[1]->GetValue();
  Settings.CuttingSpeed = GetSpeed(speeds_[0]);
  Settings.ReturningSpeed = GetSpeed(speeds_[1]);
  // The raw index is taken here without a max, so it can be -1 when nothing is selected.
  Settings.SpeedReference = reference_->currentIndex();
  Settings.Progression = progression_->currentIndex();
  // Clamping comes before both uses of Settings, so the values that are saved and the values
  // applied to the blocks are the same.
  foam_wizard::ClampSmartKerfInput(Settings);
  Settings.Save();
  // Blocks is optional. When it is null the dialog still saves the settings but changes no block.
  if (Blocks) foam_wizard::ApplySmartKerf(*Blocks, Settings);
  QDialog::accept();
}

// ---- machine dimensions ------------------------------------------------------------------------------

CDial3DPreviewSetting::CDial3DPreviewSetting(bool sideShaping, QWidget* parent)
    : QDialog(parent), sideShaping_(sideShaping) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(foam_ui::Text(tid::kFcw3DPreview4AxisCNCDimensionSettings));
  // The flag chooses which dimensions are loaded, and it is kept in sideShaping_ so that accept()
  // saves with the same choice.
  Values = foam_wizard::LoadMachineDimensions(sideShaping);
  // Index 0 is the block length and index 1 the carriage distance. Other methods address these two
  // directly, to lock the length and to return the focus, so their positions matter beyond this
  // loop.
  const int ids[4] = {kLength, kDistance, kMaxX, kMaxY};
  const int labels[4] = {tid::kFoamBlockLengthT, tid::kFcwRightLeftCarriagesDistanceL,
                           tid::kFcwMaxHorizontalCarriageRunXAxis, tid::kFcwMaxVerticalCarriageRunYAxis};
  auto* form = new QFormLayout;
  for (int i = 0; i < 4; ++i) {
    edits_[i] = new CEditDoubleUMPos(this, ids[i]);
    auto* row = new QHBoxLayout;
    row->addWidget(edits_[i]);
    row->addWidget(new QLabel(Unit(), this));
    form->addRow(foam_ui::Text(labels[i]), row);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  AddButtons(this, layout);
  controls::ApplyFieldRanges(*this, foam_wizard::MachineRanges());
}

int CDial3DPreviewSetting::exec() {
  Prepare();
  return QDialog::exec();
}

void CDial3DPreviewSetting::Prepare() {
  const double v[4] = {Values.MaterialThicknessMM, Values.DistanzaCarrelliMM, Values.MaxXCarrelloMM,
                       Values.MaxYCarrelloMM};
  for (int i = 0; i < 4; ++i) edits_[i]->SetValue(v[i]);
  // LengthEditable is set by the caller before exec(). If it is 0 the block length is shown but
  // locked, and accept() still reads it from the edit along with the others.
  edits_[0]->setEnabled(LengthEditable != 0);
}

void CDial3DPreviewSetting::accept() {
  // The input is gathered in a local object, so Values keeps its previous content if the distance
  // is refused. The check needs the typed length as well as the distance, which is why all four
  // are read first.
  foam_wizard::MachineDimensions typed;
  typed.MaterialThicknessMM = edits_[0]->GetValue();
  typed.DistanzaCarrelliMM = edits_[1]->GetValue();
  typed.MaxXCarrelloMM = edits_[2]->GetValue();
  typed.MaxYCarrelloMM = edits_[3]->GetValue();
  // A refused distance keeps the dialog open and the settings file as it was.
  if (const auto refusal = foam_wizard::MachineDistanceRefusal(typed, LengthEditable != 0, MinCarriageDistance)) {
    platform::ShowInfo(*refusal);
    // Takes the user back to the carriage distance, the value the message is about.
    edits_[1]->setFocus();
    return;
  }
  Values = typed;
  foam_wizard::SaveMachineDimensions(sideShaping_, Values);
  QDialog::accept();
}

// ---- job cutting strategy -----------------------------------------------------------------------------

CDialCuttingStrategyJob::CDialCuttingStrategyJob(CProgetto& project, QWidget* parent)
    : QDialog(parent), project_(project) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(foam_ui::Text(tid::kFcwCustomizeTheCuttingStrategyAndSettingsOfTheF));
  // A snapshot of the project's strategy, read once. This dialog has no Prepare() step, so changes
  // made to the project after construction do not appear in the widgets.
  const foam_wizard::JobStrategyValues v = foam_wizard::JobStrategyOf(project);
  lengths_[0] = new CEditDoubleUMPos(this, kSafeX);
  lengths_[1] = new CEditDoubleUMPos(this, kSafeZ);
  lengths_[2] = new CEditDoubleUMPos(this, kKerf);
  speeds_[0] = new CEditDoublePos(this, kSpeed1);
  speeds_[1] = new CEditDoublePos(this, kSpeedFast);
  shaping_ = Combo(this, kShaping, tid::kSquaringCutOptions, 3, v.TipoLE_TE_Shaping);
  // Both check boxes are read back by position: 0 forces the return to the home side and 1 selects
  // the fast speed after the upper surface.
  checks_[0] = controls::WithControlId(
      new QCheckBox(foam_ui::Text(tid::kFcwForceTheHotWireToComeBackAtTheXHomeSideWhenT), this),
      kForceHome);
  checks_[1] = controls::WithControlId(new QCheckBox(foam_ui::Text(tid::kFcwApplyFastSpeedToTheUPPERAFTERUpperWingSurfac),
                                   this),
                     kFastUpper);
  lengths_[0]->SetValue(v.SafeXMM);
  lengths_[1]->SetValue(v.SafeZMM);
  lengths_[2]->SetValue(v.KerfShapingMM);
  // These speeds are stored in millimetres per second and shown in the display unit, which the row
  // labels name through SpeedUnit().
  SetSpeed(speeds_[0], v.Speed1ShapingMM_Sec);
  SetSpeed(speeds_[1], v.SpeedFastShapingMM_Sec);
  checks_[0]->setChecked(v.FORCE_TO_HOME_SIDE != 0);
  checks_[1]->setChecked(v.FORCE_UPPER_AFTER_SPEED_TO_FAST != 0);
  auto* form = new QFormLayout;
  form->addRow(foam_ui::Text(tid::kFcwSafeOffsetAtHomeOppositeSideOfTheFoamBlock) + " (" + Unit() + ")", lengths_[0]);
  form->addRow(foam_ui::Text(tid::kFcwSafeOffsetOverTheFoamBlock) + " (" + Unit() + ")", lengths_[1]);
  form->addRow(foam_ui::Text(tid::kFoamBlockShapingCuts), shaping_);
  form->addRow(foam_ui::Text(tid::kFcwKerfValue) + " (" + Unit() + ")", lengths_[2]);
  form->addRow(foam_ui::Text(tid::kFcwCuttingSpeed) + " (" + SpeedUnit() + ")", speeds_[0]);
  form->addRow(foam_ui::Text(tid::kFcwFastOutOfFoamSpeed) + " (" + SpeedUnit() + ")", speeds_[1]);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(checks_[0]);
  layout->addWidget(checks_[1]);
  AddButtons(this, layout);
  controls::ApplyFieldRanges(*this, foam_wizard::JobStrategyRanges());
}

// Builds a new set of values from the widgets and passes it to the project in a single call.
// Nothing is written before that, so Cancel leaves the project as it was.
void CDialCuttingStrategyJob::accept() {
  foam_wizard::JobStrategyValues v;
  v.SafeXMM = lengths_[0]->GetValue();
  v.SafeZMM = lengths_[1]->GetValue();
  v.KerfShapingMM = lengths_[2]->GetValue();
  v.Speed1ShapingMM_Sec = GetSpeed(speeds_[0]);
  v.SpeedFastShapingMM_Sec = GetSpeed(speeds_[1]);
  // Here too a combo without a selection counts as option 0.
  v.TipoLE_TE_Shaping = std::max(0, shaping_->currentIndex());
  v.FORCE_TO_HOME_SIDE = checks_[0]->isChecked();
  v.FORCE_UPPER_AFTER_SPEED_TO_FAST = checks_[1]->isChecked();
  foam_wizard::AcceptJobStrategy(project_, v);
  QDialog::accept();
}
