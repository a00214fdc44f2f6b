/*
 * Four modal dialogs edit the machine output settings, each on a private copy of the record it is
 * given. A constructor builds the widgets and fills them from the record; the overridden accept()
 * reads them back into the copy, passes it to a matching Accept function and then closes with
 * QDialog::accept(). The path and strategy dialogs leave the result in record_ for the caller to
 * fetch, while the format and script dialogs assign it to the caller's object through target_.
 * Cancel goes to reject(), so neither route delivers anything. The two editor functions at the end
 * wrap the latter dialogs as callables.
 */
#include "foam_cutting/ui/output_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/decimal_edits.h"
#include "foam_cutting/ui/ui_helpers.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/units_of_measure.h"

using platform::qt::FromQ;
using platform::qt::ToQ;
namespace tid = platform::text_id;

namespace {


// OK is connected to &QDialog::accept, which is virtual, so pressing it runs the accept() override
// of the dialog passed in. An override therefore has to end in QDialog::accept(), or the dialog
// stays open.
QDialogButtonBox* StandardButtons(QDialog* dialog) { return foam_ui::OkCancelHelpButtons(dialog); }

// The list is only a set of suggestions. The combo is editable and the current name is set as edit
// text, so a name that is not among the count entries is shown and kept. Read the result with
// currentText(), because the current index need not match what is displayed.
QComboBox* NameCombo(QWidget* parent, int id, const char* const* names, size_t count, const std::string& current) {
  auto* combo = controls::WithControlId(new QComboBox(parent), id);
  combo->setEditable(true);
  for (size_t i = 0; i < count; ++i) combo->addItem(QString::fromLatin1(names[i]));
  combo->setEditText(ToQ(current));
  return combo;
}

}  // namespace

// ---- advanced path settings -----------------------------------------------------------

CDialAdvancedPath::CDialAdvancedPath(const CAdvancedPathSettings& record, QWidget* parent)
    : QDialog(parent), record_(record) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(foam_ui::Text(tid::kFcwAdvancedPathSettings));
  homeIn_ = controls::WithControlId(new QCheckBox(foam_ui::Text(tid::kFcwApplyHomeAtPathStarting), this), kHomeIn);
  homeOut_ = controls::WithControlId(new QCheckBox(foam_ui::Text(tid::kFcwApplyHomeAtPathEnding), this), kHomeOut);
  // The sixteen edits have consecutive ids from kFirstEdit: homes_ takes 1850 to 1857 and
  // transform_ takes 1858 to 1865, directly below kReset at 1866. Another edit in either loop
  // would collide with its neighbour.
  for (int i = 0; i < 8; ++i) homes_[i] = new CEditDoubleUM(this, kFirstEdit + i);
  for (int i = 0; i < 8; ++i) transform_[i] = new CEditDouble(this, kFirstEdit + 8 + i);
  auto* reset = controls::WithControlId(new QPushButton(foam_ui::Text(tid::kFcwResetDefaultValues), this), kReset);
  // toggled also fires when Show() changes the box, not just on a click. The flag has to be stored
  // before UpdateEnabling() runs, since that method decides from record_ and not from the check
  // box.
  connect(homeIn_, &QCheckBox::toggled, this, [this](bool on) {
    record_.APPLY_HOME_IN = on;
    UpdateEnabling();
  });
  connect(homeOut_, &QCheckBox::toggled, this, [this](bool on) {
    record_.APPLY_HOME_OUT = on;
    UpdateEnabling();
  });
  connect(reset, &QPushButton::clicked, this, &CDialAdvancedPath::OnReset);

  const QString unit = ToQ(g_pUnits()->LengthUnitAbbrev());
  const int titles[4] = {tid::kFcwXLeft, tid::kFcwYLeft, tid::kFcwXRight, tid::kFcwYRight};
  const int kTitles[4] = {tid::kFcwKxLeft, tid::kFcwKyLeft, tid::kFcwKxRight, tid::kFcwKyRight};
  const int oTitles[4] = {tid::kFcwOxLeft, tid::kFcwOyLeft, tid::kFcwOxRight, tid::kFcwOyRight};
  auto* grid = new QGridLayout;
  grid->addWidget(homeIn_, 0, 0, 1, 4);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwCoordinates), this), 1, 0);
  // Column i stands for X left, Y left, X right, Y right in every row. Both arrays hold two such
  // groups of four, so Y right is homes_[3] for the start, homes_[7] for the end, transform_[3]
  // for its k value and transform_[7] for its o value.
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(foam_ui::Text(titles[i]), this), 2, i);
    grid->addWidget(homes_[i], 3, i);
    grid->addWidget(homes_[4 + i], 6, i);
    grid->addWidget(new QLabel(foam_ui::Text(kTitles[i]), this), 8, i);
    grid->addWidget(transform_[i], 9, i);
    grid->addWidget(new QLabel(foam_ui::Text(oTitles[i]), this), 10, i);
    grid->addWidget(transform_[4 + i], 11, i);
  }
  grid->addWidget(homeOut_, 4, 0, 1, 4);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwCoordinates), this), 5, 0);
  grid->addWidget(controls::WithControlId(new QLabel(unit, this), kUnitLabels), 3, 4);
  grid->addWidget(controls::WithControlId(new QLabel(unit, this), kUnitLabels + 1), 6, 4);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwKCoefficient), this), 7, 0);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(reset);
  layout->addWidget(StandardButtons(this));
  Show();
}

// Fills the widgets from record_, both at construction and after a reset. The order of the two
// local arrays must match the pointer arrays in ReadBack(), or values would change places between
// opening the dialog and pressing OK.
void CDialAdvancedPath::Show() {
  const CAdvancedPathSettings& r = record_;
  const double homes[8] = {r.XHomeIn0, r.YHomeIn0, r.XHomeIn1, r.YHomeIn1,
                           r.XHomeOut0, r.YHomeOut0, r.XHomeOut1, r.YHomeOut1};
  const double transform[8] = {r.kx0, r.ky0, r.kx1, r.ky1, r.ox0, r.oy0, r.ox1, r.oy1};
  for (int i = 0; i < 8; ++i) {
    homes_[i]->SetValue(homes[i]);
    transform_[i]->SetValue(transform[i], 2);
  }
  homeIn_->setChecked(r.APPLY_HOME_IN != 0);
  homeOut_->setChecked(r.APPLY_HOME_OUT != 0);
  // Needed although the toggled handlers call it too: setChecked() emits nothing when the state
  // stays the same, for example when a new, unticked box is set to false.
  UpdateEnabling();
}

// Each check box governs its own group of four coordinates: homes_[0] to homes_[3] at the start of
// the path and homes_[4] to homes_[7] at its end. The transform edits stay enabled.
void CDialAdvancedPath::UpdateEnabling() {
  const AdvancedPathEnabling e = AdvancedPathEnabled(record_);
  for (int i = 0; i < 4; ++i) {
    homes_[i]->setEnabled(e.homeIn);
    homes_[4 + i]->setEnabled(e.homeOut);
  }
}

// Collects every edit, including disabled ones, so coordinates typed before a home option was
// switched off remain in the record.
void CDialAdvancedPath::ReadBack() {
  CAdvancedPathSettings& r = record_;
  double* homes[8] = {&r.XHomeIn0, &r.YHomeIn0, &r.XHomeIn1, &r.YHomeIn1,
                      &r.XHomeOut0, &r.YHomeOut0, &r.XHomeOut1, &r.YHomeOut1};
  double* transform[8] = {&r.kx0, &r.ky0, &r.kx1, &r.ky1, &r.ox0, &r.oy0, &r.ox1, &r.oy1};
  for (int i = 0; i < 8; ++i) {
    *homes[i] = homes_[i]->GetValue();
    *transform[i] = transform_[i]->GetValue();
  }
  r.APPLY_HOME_IN = homeIn_->isChecked();
  r.APPLY_HOME_OUT = homeOut_->isChecked();
}

// ReadBack() has to come first, because until then record_ holds the old numbers and only the two
// home flags are current.
void CDialAdvancedPath::accept() {
  ReadBack();
  AcceptAdvancedPath(record_);
  QDialog::accept();
}

// Resets and closes in one step. It calls QDialog::accept() directly rather than this class's
// accept(), so the defaults are not read back through the edits and AcceptAdvancedPath() is not
// run. The caller sees an accepted dialog with the reset values in Record().
void CDialAdvancedPath::OnReset() {
  ResetAdvancedPath(record_);
  Show();
  QDialog::accept();
}

// ---- G-code strategy ------------------------------------------------------------------

CDialGCodeStrategy::CDialGCodeStrategy(const CGCodeStrategy& record, QWidget* parent)
    : QDialog(parent), record_(record) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(foam_ui::Text(tid::kFcwSetGCodeCreationStrategy));
  feedMode_ = controls::WithControlId(new QComboBox(this), kFeedMode);
  for (const auto& text : FeedModeTexts()) feedMode_->addItem(ToQ(text));
  feedMode_->setCurrentIndex(record.TipoCalcoloF);
  const struct {
    int id;
    int text;
    int32_t value;
  } checks[5] = {
      {kExtrapolation, tid::kFcwUseTheSpecifiedSpeedAtBlockSidesAndNotAsCarr,
       record.APPLY_SPEED_EXTRAPOLATION},
      {kLimitCheck, tid::kFcwApplyToTheGCcodeThisSpeedLimitValue, record.APPLY_SPEED_LIMIT},
      {kHomeStop,
       tid::kFcwAddAStopPauseCommandAfterTheHotWireExitsTheF,
       record.AddStopCommandOnHomeXExit},
      {kMaxStop,
       tid::kFcwAddAStopPauseCommandAfterTheHotWireExitsTheF2,
       record.AddStopCommandOnMaxXExit},
      {kDwell, tid::kFcwAutomaticallyAddADwellCommandLittlePauseOnEv,
       record.AddDwellCommandOnCorners}};
  for (int i = 0; i < 5; ++i) {
    checks_[i] = controls::WithControlId(new QCheckBox(foam_ui::Text(checks[i].text), this), checks[i].id);
    // The state is set before the signal is connected. The other way round, ticking an early box
    // would run UpdateEnabling() while later check boxes, limit_ and texts_ do not exist yet.
    checks_[i]->setChecked(checks[i].value != 0);
    connect(checks_[i], &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
  }
  // The order follows the last three check boxes: texts_[i] belongs to checks_[2 + i]. The pairs
  // point at strings in the constructor's record argument and are used only within this
  // constructor.
  const std::pair<int, const std::string*> texts[3] = {{kHomeStopText, &record.StopCommandOnHomeXExit_Text},
                                                       {kMaxStopText, &record.StopCommandOnMaxXExit_Text},
                                                       {kDwellText, &record.DwellCommandOnCorners_Text}};
  for (int i = 0; i < 3; ++i) texts_[i] = controls::WithControlId(new QLineEdit(ToQ(*texts[i].second), this), texts[i].first);
  limit_ = new CEditDoubleUMPos(this, kLimitEdit);
  // A speed edit in the display speed unit.
  limit_->SetValue(g_pUnits()->SpeedToDisplay(record.SpeedLimitMM_Sec), 2, true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(foam_ui::Text(tid::kFcwSelectTheWayTheGCodeInterpreterWillComputeTh),
                               this));
  layout->addWidget(feedMode_);
  layout->addWidget(checks_[0]);
  auto* limitRow = new QHBoxLayout;
  limitRow->addWidget(checks_[1]);
  limitRow->addWidget(limit_);
  limitRow->addWidget(controls::WithControlId(new QLabel(ToQ(g_pUnits()->SpeedUnitAbbrev()), this), kSpeedUnit));
  layout->addLayout(limitRow);
  for (int i = 0; i < 3; ++i) {
    layout->addWidget(checks_[2 + i]);
    layout->addWidget(texts_[i]);
  }
  layout->addWidget(StandardButtons(this));
  UpdateEnabling();
}

// The edits follow the check boxes directly, without touching record_. With the offset of 2,
// unticking checks_[3], the stop at maximum X, disables texts_[1].
void CDialGCodeStrategy::UpdateEnabling() {
  limit_->setEnabled(checks_[1]->isChecked());
  for (int i = 0; i < 3; ++i) texts_[i]->setEnabled(checks_[2 + i]->isChecked());
}

void CDialGCodeStrategy::accept() {
  CGCodeStrategy& r = record_;
  r.TipoCalcoloF = feedMode_->currentIndex();
  int32_t* flags[5] = {&r.APPLY_SPEED_EXTRAPOLATION, &r.APPLY_SPEED_LIMIT, &r.AddStopCommandOnHomeXExit,
                       &r.AddStopCommandOnMaxXExit, &r.AddDwellCommandOnCorners};
  for (int i = 0; i < 5; ++i) *flags[i] = checks_[i]->isChecked();
  // The texts are stored even if their option is off, so a command is not lost when its box is
  // unticked.
  r.StopCommandOnHomeXExit_Text = FromQ(texts_[0]->text());
  r.StopCommandOnMaxXExit_Text = FromQ(texts_[1]->text());
  r.DwellCommandOnCorners_Text = FromQ(texts_[2]->text());
  // The limit is passed separately, converted back from the display unit, instead of being written
  // to the record here.
  AcceptGCodeStrategy(r, g_pUnits()->SpeedFromDisplay(limit_->GetValue(true)));
  QDialog::accept();
}

// ---- G-code format ----------------------------------------------------------------------

GCodeFormatDialog::GCodeFormatDialog(CDialGCode4Assi& format, QWidget* parent)
    : QDialog(parent), target_(format), format_(format) {
  // target_ refers to the caller's object, which must outlive the dialog. The widgets are filled
  // from that object, and format_ starts out equal to it.
  controls::SetControlId(this, kDialogId);
  setWindowTitle(foam_ui::Text(tid::kFcwGCodeFileCreationSettingsForFoamCutting4Axis));
  header_ = controls::WithControlId(new QPlainTextEdit(ToQ(format.Header), this), kHeader);
  footer_ = controls::WithControlId(new QPlainTextEdit(ToQ(format.Footer), this), kFooter);
  numbering_ = controls::WithControlId(new QCheckBox(foam_ui::Text(tid::kFcwApplyBlocksEnumerationN), this), kNumbering);
  numbering_->setChecked(format.AbilitaNumBlocchi != 0);
  first_ = controls::WithControlId(new QLineEdit(QString::number(format.NumBloccoIniziale), this), kFirstNumber);
  step_ = controls::WithControlId(new QLineEdit(QString::number(format.NumBloccoPasso), this), kStep);
  first_->setValidator(new QIntValidator(first_));
  step_->setValidator(new QIntValidator(step_));
  const struct {
    int id;
    int text;
    int32_t value;
  } flags[5] = {{kRelative, tid::kFcwUseRelativeCoordinates, format.CoordRelative},
                {kSpace, tid::kFcwAddBlankSpaceBetweenInstructions, format.AddSpazio},
                {kSpaceAfterG, tid::kFcwAddBlankSpaceOnlyAfterGXXCommands, format.AddSpazioDopoG},
                {kTwoDigits, tid::kFcwForceTo2DigitGCommandG01, format.UsaGXX},
                {kComments, tid::kFcwAddCommentsToTheGCodeFilePrefixedSuffixedBy, format.AddCommenti}};
  for (int i = 0; i < 5; ++i) {
    flags_[i] = controls::WithControlId(new QCheckBox(foam_ui::Text(flags[i].text), this), flags[i].id);
    flags_[i]->setChecked(flags[i].value != 0);
  }
  // The two blank options exclude each other.
  connect(flags_[1], &QCheckBox::toggled, this, [this](bool on) {
    // Ticking one box unticks the other, whose own handler then runs with on == false and clears
    // its option in format_. The if (on) test ends the exchange there; unticking a box leaves the
    // other alone, so both may be off.
    TickSpacing(format_, SpacingOption::BetweenInstructions, on);
    if (on) flags_[2]->setChecked(false);
  });
  connect(flags_[2], &QCheckBox::toggled, this, [this](bool on) {
    TickSpacing(format_, SpacingOption::AfterGOnly, on);
    if (on) flags_[1]->setChecked(false);
  });
  connect(numbering_, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
  // The first four entries are axes and the last two switch the wire, hence the test i < 4 that
  // picks the list of suggestions. accept() relies on the same order.
  const int ids[6] = {kAxisHL, kAxisVL, kAxisHR, kAxisVR, kWireOn, kWireOff};
  const std::string* values[6] = {&format.NomeAsseHL, &format.NomeAsseVL, &format.NomeAsseHR,
                                  &format.NomeAsseVR, &format.NomeFiloOn, &format.NomeFiloOff};
  for (int i = 0; i < 6; ++i)
    names_[i] = i < 4 ? NameCombo(this, ids[i], kGCodeAxisNames, std::size(kGCodeAxisNames), *values[i])
                      : NameCombo(this, ids[i], kGCodeCommandNames, std::size(kGCodeCommandNames), *values[i]);
  prefix_ = controls::WithControlId(new QLineEdit(ToQ(format.PrefissoCommento), this), kPrefix);
  suffix_ = controls::WithControlId(new QLineEdit(ToQ(format.PostfissoCommento), this), kSuffix);

  auto* form = new QFormLayout;
  form->addRow(foam_ui::Text(tid::kFcwHeader), header_);
  form->addRow(foam_ui::Text(tid::kFcwFooter), footer_);
  form->addRow(numbering_);
  form->addRow(foam_ui::Text(tid::kFcwFirstValue), first_);
  form->addRow(foam_ui::Text(tid::kFcwStep), step_);
  // Only four of the five flags get a row here. flags_[4], the comments option, shares a line with
  // its prefix and suffix further down.
  for (int i = 0; i < 4; ++i) form->addRow(flags_[i]);
  const int labels[6] = {tid::kFcwNameOfHorizontalLeftAxes, tid::kFcwNameOfVerticalLeftAxes,
                           tid::kFcwNameOfHorizontalRightAxes, tid::kFcwNameOfVerticalRightAxes,
                           tid::kFcwCommandToSwitchONTheHotWire, tid::kFcwCommandToSwitchOFFTheHotWire};
  for (int i = 0; i < 6; ++i) form->addRow(foam_ui::Text(labels[i]), names_[i]);
  auto* comments = new QHBoxLayout;
  comments->addWidget(flags_[4]);
  comments->addWidget(prefix_);
  comments->addWidget(suffix_);
  form->addRow(comments);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(StandardButtons(this));
  UpdateEnabling();
}

// The tick is written to the working copy first because NumberingEditsEnabled() decides from the
// record. The caller's object is not affected by this.
void GCodeFormatDialog::UpdateEnabling() {
  format_.AbilitaNumBlocchi = numbering_->isChecked();
  const bool on = NumberingEditsEnabled(format_);
  first_->setEnabled(on);
  step_->setEnabled(on);
}

void GCodeFormatDialog::accept() {
  CDialGCode4Assi& f = format_;
  f.Header = FromQ(header_->toPlainText());
  f.Footer = FromQ(footer_->toPlainText());
  // The dialog's text boxes end lines with a line feed; the record keeps the file's pairs.
  for (std::string* text : {&f.Header, &f.Footer}) *text = CDialGCode4Assi::DecodeLines(CDialGCode4Assi::EncodeLines(*text));
  f.AbilitaNumBlocchi = numbering_->isChecked();
  // toInt() returns 0 for text that is not a valid int, so an emptied field is stored as 0. The
  // same holds for the step below.
  f.NumBloccoIniziale = first_->text().toInt();
  f.NumBloccoPasso = step_->text().toInt();
  int32_t* flags[5] = {&f.CoordRelative, &f.AddSpazio, &f.AddSpazioDopoG, &f.UsaGXX, &f.AddCommenti};
  for (int i = 0; i < 5; ++i) *flags[i] = flags_[i]->isChecked();
  std::string* names[6] = {&f.NomeAsseHL, &f.NomeAsseVL, &f.NomeAsseHR, &f.NomeAsseVR, &f.NomeFiloOn, &f.NomeFiloOff};
  for (int i = 0; i < 6; ++i) *names[i] = FromQ(names_[i]->currentText());
  f.PrefissoCommento = FromQ(prefix_->text());
  f.PostfissoCommento = FromQ(suffix_->text());
  // Runs on the copy before the assignment, so any change it makes to f also reaches the caller.
  // target_ is written once, with all fields already in place.
  AcceptGCodeFormat(f);
  target_ = f;
  QDialog::accept();
}

// ---- GMFC script ----------------------------------------------------------------------

GmfcCutDialog::GmfcCutDialog(CDialGmfcCut& script, QWidget* parent)
    : QDialog(parent), target_(script), script_(script) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(foam_ui::Text(tid::kFcwGMFCCutFileCreation));
  names_[0] = controls::WithControlId(new QLineEdit(ToQ(script.FoamName), this), kFoamName);
  names_[1] = controls::WithControlId(new QLineEdit(ToQ(script.TableName), this), kTableName);
  // The ids are listed one by one because they do not follow the order of the speeds: 1277, 1280,
  // 1278. Unlike the limit in the strategy dialog, these speeds go into the edits and come back
  // without a unit conversion.
  const int ids[3] = {kCutSpeed1, kCutSpeed2, kFastSpeed};
  const double values[3] = {script.CutSpeed1, script.CutSpeed2, script.FastSpeed};
  for (int i = 0; i < 3; ++i) {
    speeds_[i] = new CEditDoublePos(this, ids[i]);
    speeds_[i]->SetValue(values[i], 2);
  }
  heat_ = controls::WithControlId(new QLineEdit(QString::number(script.Heat), this), kHeat);
  heat_->setValidator(new QIntValidator(heat_));
  auto* form = new QFormLayout;
  form->addRow(foam_ui::Text(tid::kFoamName), names_[0]);
  form->addRow(foam_ui::Text(tid::kFcwTableName), names_[1]);
  form->addRow(foam_ui::Text(tid::kFcwCuttingSpeed), speeds_[0]);
  form->addRow(foam_ui::Text(tid::kFcwReturningSpeed), speeds_[1]);
  form->addRow(foam_ui::Text(tid::kFcwOutFoamSpeed), speeds_[2]);
  form->addRow(foam_ui::Text(tid::kFcwHeat0100), heat_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(StandardButtons(this));
}

// The indexes follow the constructor: speeds_[0] is for cutting, speeds_[1] for returning and
// speeds_[2] for moves outside the foam. An empty heat field is read as 0.
void GmfcCutDialog::accept() {
  script_.FoamName = FromQ(names_[0]->text());
  script_.TableName = FromQ(names_[1]->text());
  script_.CutSpeed1 = speeds_[0]->GetValue();
  script_.CutSpeed2 = speeds_[1]->GetValue();
  script_.FastSpeed = speeds_[2]->GetValue();
  script_.Heat = heat_->text().toInt();
  AcceptGmfcCut(script_);
  target_ = script_;
  QDialog::accept();
}

// The returned function keeps the bare parent pointer, so the parent must still exist whenever it
// is called. Each call builds a fresh dialog, and format is already updated when the result is
// true; after Cancel it is unchanged.
GCodeFormatEditor GCodeFormatDialogEditor(QWidget* parent) {
  return [parent](CDialGCode4Assi& format) { return GCodeFormatDialog(format, parent).exec() == QDialog::Accepted; };
}

// Follows the same pattern and the same lifetime rule for parent, with script as the object that
// is updated on OK.
GmfcCutEditor GmfcCutDialogEditor(QWidget* parent) {
  return [parent](CDialGmfcCut& script) { return GmfcCutDialog(script, parent).exec() == QDialog::Accepted; };
}
