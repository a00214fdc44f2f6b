/*
 * Builds the dialogs that set bridges, export toolpaths and start a simulation. The bridges
 * dialogs get their values from the caller, while the export and simulation dialogs read theirs
 * from a settings file; either way a constructor shows values_ in widgets, connects the signals
 * and then calls one update method by hand to set the first state. On OK, accept() reads the
 * widgets back into values_ and lets the cam functions limit or judge them. Export and simulation
 * then store the values in the settings file before QDialog::accept closes the dialog, after which
 * the caller reads the result from Values().
 */
#include "cam/ui/output_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "cam/post_processor.h"
#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "controls/filter_edits.h"
#include "controls/option_fillers.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "styles/style_file.h"

namespace tid = platform::text_id;
using platform::qt::FromQ;
using platform::qt::ToQ;

namespace cam_ui {

namespace {

QString CamText(int id) { return ToQ(platform::LoadText(id)); }

// OK (1), Cancel (2) and Help (9) of a dialog; Help opens the dialog's topic.
QDialogButtonBox* CamDialogButtons(QDialog* dialog, int dialogId) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  platform::qt::UseProgramButtonTexts(*buttons);
  controls::SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  controls::SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  // A HelpRole button emits neither accepted nor rejected, so pressing it leaves the dialog open.
  QPushButton* help = buttons->addButton(CamText(tid::kCamDialogHelp), QDialogButtonBox::HelpRole);
  controls::SetControlId(help, 9);
  // QDialog::accept is virtual, so this connection reaches the accept() of the derived dialog with
  // its checks, although it names the base class.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  controls::help::InstallDialogHelp(dialog, dialogId);
  return buttons;
}

// Button ids in the group are the values of which, 0 to 2, while the control ids count up from
// firstId: with 2221 the third radio is control 2223 and group id 2. Callers get the choice back
// through checkedId().
QButtonGroup* WhichRadios(QDialog* dialog, int firstId, int which, QVBoxLayout* layout) {
  auto* group = new QButtonGroup(dialog);
  const int texts[3] = {tid::kCamWhichAll, tid::kCamWhichEnabled, tid::kCamWhichSelected};
  for (int k = 0; k < 3; ++k) {
    auto* radio = controls::WithControlId(new QRadioButton(CamText(texts[k]), dialog), firstId + k);
    group->addButton(radio, k);
    layout->addWidget(radio);
  }
  // button() returns null for a value outside 0 to 2; then no radio is checked and checkedId()
  // gives -1, which the readers turn into 0.
  if (QAbstractButton* b = group->button(which)) b->setChecked(true);
  return group;
}

QComboBox* WhatCombo(QDialog* dialog, int id, int what, QVBoxLayout* layout) {
  auto* combo = controls::WithControlId(new QComboBox(dialog), id);
  // The filler gets the dialog and the id instead of the combo, so the combo must already be a
  // child of the dialog and carry its id. The index can be set only once the entries exist.
  controls::FillOptionCombo(dialog, id, tid::kDrillPathsOptions, 3);
  combo->setCurrentIndex(what);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(CamText(tid::kCamPathsLabel), dialog));
  row->addWidget(combo, 1);
  layout->addLayout(row);
  return combo;
}

}  // namespace

// ---------------------------------------------------------------- bridges

CDialAddBridges::CDialAddBridges(const cam::BridgeDialogValues& values, bool inch, const std::string& unit,
                                 int selectedRegions, QWidget* parent)
    : CDialAddBridges(kDialogId, values, inch, unit, selectedRegions, parent) {}

// Shared by both bridges dialogs. The dialog id decides whether the region choice appears; the
// widgets for it are created in either case, because UpdateEnabling and ReadBack use them without
// asking which dialog this is.
CDialAddBridges::CDialAddBridges(int dialogId, const cam::BridgeDialogValues& values, bool inch,
                                 const std::string& unit, int selectedRegions, QWidget* parent)
    : QDialog(parent), values_(values), inch_(inch), selectedRegions_(selectedRegions) {
  // Inside this class kDialogId is 505, even when CDialAddBridgesToPaths, which has its own
  // kDialogId of 545, is being constructed.
  const bool regionChoice = dialogId == kDialogId;
  // Without the region choice the user could not change these two, so values brought by the caller
  // must not reach the result. An applyTo of 1 would also make UpdateEnabling show select_ and its
  // label again.
  if (!regionChoice) values_.applyTo = values_.existing = 0;
  controls::SetControlId(this, dialogId);
  setWindowTitle(CamText(regionChoice ? tid::kCamAddBridgesCaption : tid::kCamAddBridgesPathsCaption));
  const int decimals = cam::BridgeDecimals(inch);
  const QString unitText = ToQ(unit);
  fixed_ = controls::WithControlId(new QRadioButton(CamText(tid::kCamBridgeAddFixed), this), kFixed);
  every_ = controls::WithControlId(new QRadioButton(CamText(tid::kCamBridgeAddEvery), this), kEvery);
  // The group makes the two radios exclusive and gives them the ids 0 and 1, the same numbers as
  // values_.mode.
  auto* modes = new QButtonGroup(this);
  modes->addButton(fixed_, 0);
  modes->addButton(every_, 1);
  count_ = new CEditInt(this, kCount);
  spacing_ = new CEditDouble(this, kSpacing);
  min_ = new CEditInt(this, kMin);
  max_ = new CEditInt(this, kMax);
  length_ = new CEditDouble(this, kLength);
  height_ = new CEditDouble(this, kHeight);
  applyTo_ = controls::WithControlId(new QComboBox(this), kApplyTo);
  existing_ = controls::WithControlId(new QComboBox(this), kExisting);
  // Both fillers look for their combo by control id, so they come after the combos are created and
  // before setCurrentIndex below, which needs the entries.
  FillRegionScopeCombo(this, kApplyTo);
  FillIgnoreUpdateCombo(this, kExisting);
  auto* selectedText = controls::WithControlId(
      new QLabel(ToQ(platform::text::StrFormat(platform::LoadText(tid::kCamRegionsSelected).c_str(), selectedRegions)),
                 this),
      kSelectedText);
  select_ = controls::WithControlId(new QPushButton(CamText(tid::kCamPickRegions), this), kSelect);
  selectLabel_ = controls::WithControlId(new QLabel(CamText(tid::kCamSelectRegions), this), kSelectLabel);

  (values_.mode == 1 ? every_ : fixed_)->setChecked(true);
  count_->SetValue(values_.count);
  spacing_->SetValue(values_.spacing, decimals);
  min_->SetValue(values_.minCount);
  max_->SetValue(values_.maxCount);
  length_->SetValue(values_.length, decimals);
  height_->SetValue(values_.height, decimals);
  applyTo_->setCurrentIndex(values_.applyTo);
  existing_->setCurrentIndex(values_.existing);

  auto* grid = new QGridLayout;
  grid->addWidget(fixed_, 0, 0);
  grid->addWidget(count_, 0, 1);
  grid->addWidget(new QLabel(CamText(tid::kCamBridgesPerContour), this), 0, 2);
  grid->addWidget(every_, 1, 0);
  grid->addWidget(spacing_, 1, 1);
  grid->addWidget(new QLabel(unitText, this), 1, 2);
  grid->addWidget(new QLabel(CamText(tid::kCamBridgeMinNumber), this), 2, 0);
  grid->addWidget(min_, 2, 1);
  grid->addWidget(new QLabel(CamText(tid::kCamBridgeMaxNumber), this), 3, 0);
  grid->addWidget(max_, 3, 1);
  grid->addWidget(new QLabel(CamText(tid::kCamBridgeLength), this), 4, 0);
  grid->addWidget(length_, 4, 1);
  grid->addWidget(new QLabel(unitText, this), 4, 2);
  grid->addWidget(new QLabel(CamText(tid::kCamBridgeHeight), this), 5, 0);
  grid->addWidget(height_, 5, 1);
  grid->addWidget(new QLabel(unitText, this), 5, 2);
  if (regionChoice) {
    grid->addWidget(new QLabel(CamText(tid::kCamBridgeApplyTo), this), 6, 0);
    grid->addWidget(applyTo_, 6, 1);
    grid->addWidget(selectedText, 6, 2);
    grid->addWidget(select_, 7, 1);
    grid->addWidget(selectLabel_, 7, 2);
    grid->addWidget(existing_, 8, 0);
    grid->addWidget(new QLabel(CamText(tid::kCamBridgeAlreadyBridged), this), 8, 1, 1, 2);
  } else {
    // These widgets are in no layout here. As children of the dialog they would still appear with
    // it, piled up in its corner, unless hidden explicitly.
    for (QWidget* w : std::initializer_list<QWidget*>{applyTo_, selectedText, select_, selectLabel_, existing_})
      w->hide();
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(CamDialogButtons(this, dialogId));

  // idClicked reports clicks and not setChecked, and the combo is connected after its index was
  // set. Neither signal has therefore fired for the initial values, which is why UpdateEnabling is
  // called once at the end.
  connect(modes, &QButtonGroup::idClicked, this, [this] { UpdateEnabling(); });
  connect(applyTo_, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabling(); });
  connect(select_, &QPushButton::clicked, this, &CDialAddBridges::OnSelect);
  UpdateEnabling();
}

// A fixed number uses count_, while a bridge at every distance uses spacing_ with min_ and max_ as
// its bounds. Disabled edits keep their contents, and ReadBack reads them too, so the numbers of
// the mode not in use survive OK.
void CDialAddBridges::UpdateEnabling() {
  const bool everyMode = every_->isChecked();
  count_->setEnabled(!everyMode);
  spacing_->setEnabled(everyMode);
  min_->setEnabled(everyMode);
  max_->setEnabled(everyMode);
  // Entry 1 of the combo is the choice of selected regions; with any other entry the button for
  // picking regions has no use and disappears.
  const bool selected = applyTo_->currentIndex() == 1;
  select_->setVisible(selected);
  selectLabel_->setVisible(selected);
}

// Moves the widgets into values_, limits them and shows the limited lengths again. OK and the
// region button both go through here, so either way Values() holds limited numbers.
void CDialAddBridges::ReadBack() {
  values_.mode = every_->isChecked() ? 1 : 0;
  values_.count = count_->GetValue();
  values_.spacing = spacing_->GetValue();
  values_.minCount = min_->GetValue();
  values_.maxCount = max_->GetValue();
  values_.length = length_->GetValue();
  values_.height = height_->GetValue();
  values_.applyTo = applyTo_->currentIndex();
  values_.existing = existing_->currentIndex();
  // Changes values_ in place, using inch_ for the unit. It has to run before BridgeDialogRefusal,
  // which then judges the numbers that would really be used.
  cam::ApplyBridgeLimits(values_, inch_);
  // The edits show what OK took.
  const int decimals = cam::BridgeDecimals(inch_);
  spacing_->SetValue(values_.spacing, decimals);
  length_->SetValue(values_.length, decimals);
  height_->SetValue(values_.height, decimals);
}

// ReadBack has already rewritten the edits when a refusal appears, so the user returns to a dialog
// that shows the limited numbers.
void CDialAddBridges::accept() {
  ReadBack();
  // The refusal is the id of a message text, and 0 means that the values are accepted.
  if (const int refusal = cam::BridgeDialogRefusal(values_, selectedRegions_)) {
    platform::ShowError(platform::LoadText(refusal));
    return;
  }
  QDialog::accept();
}

// Closes the dialog so that the user can pick regions in the drawing. It skips accept() and
// therefore the refusal check, but the values are read back first, so the caller can open the
// dialog again with what was typed.
void CDialAddBridges::OnSelect() {
  ReadBack();
  // 2030 differs from QDialog::Accepted (1) and Rejected (0), so the caller can tell this exit
  // from OK and Cancel.
  done(kSelectRegionsResult);
}

CDialBridgesParameters::CDialBridgesParameters(const cam::BridgeParameterValues& values, bool inch,
                                               const std::string& unit, QWidget* parent)
    : QDialog(parent), values_(values), inch_(inch) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(CamText(tid::kCamBridgeParametersCaption));
  const int decimals = cam::BridgeDecimals(inch);
  const QString unitText = ToQ(unit);
  length_ = new CEditDouble(this, kLength);
  height_ = new CEditDouble(this, kHeight);
  length_->SetValue(values_.length, decimals);
  height_->SetValue(values_.height, decimals);
  applyLength_ = controls::WithControlId(new QCheckBox(CamText(tid::kCamApplyNewLength), this), kApplyLength);
  applyHeight_ = controls::WithControlId(new QCheckBox(CamText(tid::kCamApplyNewHeight), this), kApplyHeight);
  applyLength_->setChecked(values_.applyLength);
  applyHeight_->setChecked(values_.applyHeight);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(CamText(tid::kCamBridgeLength), this), 0, 0);
  grid->addWidget(length_, 0, 1);
  grid->addWidget(new QLabel(unitText, this), 0, 2);
  grid->addWidget(applyLength_, 0, 3);
  grid->addWidget(new QLabel(CamText(tid::kCamBridgeHeight), this), 1, 0);
  grid->addWidget(height_, 1, 1);
  grid->addWidget(new QLabel(unitText, this), 1, 2);
  grid->addWidget(applyHeight_, 1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  QDialogButtonBox* buttons = CamDialogButtons(this, kDialogId);
  // UpdateOk writes to ok_, so the button has to be fetched before the first toggle and before the
  // call that ends this constructor.
  ok_ = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  connect(applyLength_, &QCheckBox::toggled, this, [this] { UpdateOk(); });
  connect(applyHeight_, &QCheckBox::toggled, this, [this] { UpdateOk(); });
  UpdateOk();
}

// Keeps the two flags in values_ in step with the boxes at each toggle, since the rule for OK is
// evaluated on values_ and not on the widgets.
void CDialBridgesParameters::UpdateOk() {
  values_.applyLength = applyLength_->isChecked();
  values_.applyHeight = applyHeight_->isChecked();
  ok_->setEnabled(cam::BridgeParametersOkEnabled(values_));
}

// The flags are taken again and checked here because accept() can be called without a click on OK.
// Length and height are read only after that check, so until then values_ keeps the numbers the
// dialog was opened with.
void CDialBridgesParameters::accept() {
  UpdateOk();
  if (!cam::BridgeParametersOkEnabled(values_)) return;
  values_.length = length_->GetValue();
  values_.height = height_->GetValue();
  cam::ApplyBridgeParameterLimits(values_, inch_);
  QDialog::accept();
}

// ---------------------------------------------------------------- export

CDialToolpathOutput::CDialToolpathOutput(int dialogId, int captionId, const cam::ExportDialogValues& values,
                                         QWidget* parent)
    : QDialog(parent), values_(values) {
  // Builds the part common to both export dialogs. UpdateOk is pure virtual at this stage, so it
  // must not be called here; each derived constructor calls it once its own members are ready.
  controls::SetControlId(this, dialogId);
  setWindowTitle(CamText(captionId));
  auto* layout = new QVBoxLayout(this);
  which_ = WhichRadios(this, kWhichFirst, values_.which, layout);
  what_ = WhatCombo(this, kWhat, values_.what, layout);
  output_ = controls::WithControlId(new QLineEdit(ToQ(values_.path), this), kOutput);
  // The button is not kept in a member. The derived dialogs find it by its object name, id1936,
  // and connect it to their own file choice.
  auto* browse = controls::WithControlId(new QPushButton(CamText(tid::kCamBrowse), this), kBrowseOutput);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(CamText(tid::kCamOutputFileLabel), this));
  row->addWidget(output_, 1);
  row->addWidget(browse);
  layout->addLayout(row);
  QDialogButtonBox* buttons = CamDialogButtons(this, dialogId);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  // textChanged also fires for setText, so a path set after a browse reaches values_ and the OK
  // state by the same way as a typed one.
  connect(output_, &QLineEdit::textChanged, this, [this](const QString& text) {
    values_.path = FromQ(text);
    UpdateOk();
  });
}

// checkedId() and currentIndex() give -1 when nothing is chosen; max turns that into 0, the first
// choice, so that no negative value reaches the settings.
void CDialToolpathOutput::ReadChoices() {
  values_.which = std::max(0, which_->checkedId());
  values_.what = std::max(0, what_->currentIndex());
  values_.path = FromQ(output_->text());
}

CDialSaveToolpaths::CDialSaveToolpaths(CSettingsFile& settings, const std::string& postFolder, QWidget* parent)
    : CDialToolpathOutput(kDialogId, tid::kCamSaveToolpathsCaption, cam::ReadGCodeExportSettings(settings, postFolder),
                          parent),
      settings_(settings),
      postFolder_(postFolder),
      post_(std::make_unique<CPostProcessor>(false)) {
  // Loads the definition into post_ before the edit below is created, so the edit shows whatever
  // name this call leaves in values_.
  cam::LoadExportDefinition(values_, *post_, false);
  definition_ = controls::WithControlId(new QLineEdit(ToQ(values_.definition), this), kDefinition);
  // The name changes only through the browse button, which reloads post_ as well. Typing here
  // would let the shown name and the loaded definition drift apart.
  definition_->setReadOnly(true);
  auto* browse = controls::WithControlId(new QPushButton(CamText(tid::kCamBrowse), this), kBrowseDefinition);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(CamText(tid::kCamPostDefinitionLabel), this));
  row->addWidget(definition_, 1);
  row->addWidget(browse);
  // The cast relies on the base constructor having installed a QVBoxLayout. Position 0 puts the
  // definition row above the radios.
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, row);
  connect(browse, &QPushButton::clicked, this, &CDialSaveToolpaths::OnBrowseDefinition);
  connect(findChild<QPushButton*>(QStringLiteral("id%1").arg(kBrowseOutput)), &QPushButton::clicked, this,
          &CDialSaveToolpaths::OnBrowseOutput);
  UpdateOk();
}

// Defined here, where CPostProcessor is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CDialSaveToolpaths::~CDialSaveToolpaths() = default;

void CDialSaveToolpaths::UpdateOk() { ok_->setEnabled(cam::GCodeExportOkEnabled(values_)); }

void CDialSaveToolpaths::OnBrowseDefinition() {
  platform::FileRequest request;
  request.folder = postFolder_;
  request.fileName = values_.definition;
  request.filters = styles::ParseFileFilterText(platform::LoadText(tid::kCamConFileFilter));
  request.defaultExtension = ".con";
  const std::vector<std::string> picked = platform::UI().ChooseFilesToOpen(request);
  // The list is empty when the user cancels; the old definition then stays and is loaded again.
  if (!picked.empty()) values_.definition = picked.front();
  // Loading works on values_ and may change the path, so it must start from the current text; the
  // result goes back into the edit below.
  values_.path = FromQ(output_->text());
  cam::LoadExportDefinition(values_, *post_, true);
  definition_->setText(ToQ(values_.definition));
  output_->setText(ToQ(values_.path));
  // Needed even though setText can trigger UpdateOk: with an unchanged path no signal comes, yet
  // the definition may have changed.
  UpdateOk();
}

void CDialSaveToolpaths::OnBrowseOutput() {
  platform::FileRequest request;
  request.fileName = FromQ(output_->text());
  // The filter follows the loaded definition. Its extension is stored without a dot: nc gives a
  // filter ending in |*.nc|| and the default extension .nc.
  request.filters = styles::ParseFileFilterText(post_->description + "|*." + post_->fileExtension + "||");
  request.defaultExtension = "." + post_->fileExtension;
  if (const std::optional<std::string> picked = platform::UI().ChooseFileToSave(request)) output_->setText(ToQ(*picked));
  UpdateOk();
}

// Settings are written last, after the values are complete and the file has proved writable. A
// refused OK or a Cancel thus leaves the stored settings as they were. The toolpaths themselves
// are not written here.
void CDialSaveToolpaths::accept() {
  ReadChoices();
  if (!cam::GCodeExportOkEnabled(values_)) return;
  std::string message;
  if (!cam::CheckOutputFileWritable(values_.path, message)) {
    platform::ShowError(message);
    return;
  }
  cam::WriteGCodeExportSettings(settings_, values_);
  QDialog::accept();
}

CDialExport3DDxf::CDialExport3DDxf(CSettingsFile& settings, QWidget* parent)
    : CDialToolpathOutput(kDialogId, tid::kCamExport3DDxfCaption, cam::ReadDxfExportSettings(settings), parent),
      settings_(settings) {
  // The base constructor has created this button, so the lookup by name finds it.
  connect(findChild<QPushButton*>(QStringLiteral("id%1").arg(kBrowseOutput)), &QPushButton::clicked, this,
          &CDialExport3DDxf::OnBrowseOutput);
  UpdateOk();
}

void CDialExport3DDxf::UpdateOk() { ok_->setEnabled(cam::DxfExportOkEnabled(values_)); }

void CDialExport3DDxf::OnBrowseOutput() {
  platform::FileRequest request;
  request.fileName = FromQ(output_->text());
  // Unlike the G-code dialog there is no definition to ask, so filter and extension are fixed.
  request.filters = styles::ParseFileFilterText(platform::LoadText(tid::kCamDxfFileFilter));
  request.defaultExtension = ".dxf";
  if (const std::optional<std::string> picked = platform::UI().ChooseFileToSave(request)) output_->setText(ToQ(*picked));
  UpdateOk();
}

// Takes the same steps in the same order as the G-code dialog, with the DXF rule for OK and the
// DXF settings.
void CDialExport3DDxf::accept() {
  ReadChoices();
  if (!cam::DxfExportOkEnabled(values_)) return;
  std::string message;
  if (!cam::CheckOutputFileWritable(values_.path, message)) {
    platform::ShowError(message);
    return;
  }
  cam::WriteDxfExportSettings(settings_, values_);
  QDialog::accept();
}

// ---------------------------------------------------------------- simulation

CDialSimulateToolpaths::CDialSimulateToolpaths(CSettingsFile& settings, double stockArea, double visibleArea,
                                               bool partVisible, bool inch, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      values_(cam::ReadSimulationSettings(settings)),
      stockArea_(stockArea),
      visibleArea_(visibleArea),
      inch_(inch) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(CamText(tid::kCamSimulateCaption));
  // With no separate visible part the stored choice is dropped, so the box starts unticked as well
  // as disabled. OK then stores 0 for it.
  if (!partVisible) values_.onlyViewed = 0;
  auto* layout = new QVBoxLayout(this);
  which_ = WhichRadios(this, kWhichFirst, values_.which, layout);
  what_ = WhatCombo(this, kWhat, values_.what, layout);
  resolution_ = controls::WithControlId(new QComboBox(this), kResolution);
  controls::FillOptionCombo(this, kResolution, tid::kQualityOptions, 4);
  resolution_->setCurrentIndex(values_.resolution);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(CamText(tid::kCamResolutionLabel), this));
  row->addWidget(resolution_, 1);
  layout->addLayout(row);
  onlyViewed_ = controls::WithControlId(new QCheckBox(CamText(tid::kCamShowOnlyViewed), this), kOnlyViewed);
  onlyViewed_->setChecked(values_.onlyViewed != 0);
  onlyViewed_->setEnabled(partVisible);
  layout->addWidget(onlyViewed_);
  precision_ = controls::WithControlId(new QLabel(this), kPrecision);
  layout->addWidget(precision_);
  layout->addWidget(CamDialogButtons(this, kDialogId));
  connect(resolution_, &QComboBox::currentIndexChanged, this, [this] { ShowPrecision(); });
  connect(onlyViewed_, &QCheckBox::toggled, this, [this] { ShowPrecision(); });
  // The signals were connected after the widgets got their values, so the label needs this first
  // call.
  ShowPrecision();
}

void CDialSimulateToolpaths::ReadBack() {
  values_.which = std::max(0, which_->checkedId());
  values_.what = std::max(0, what_->currentIndex());
  values_.resolution = std::max(0, resolution_->currentIndex());
  // Reads as (enabled and checked) ? 1 : 0, so a disabled box counts as not ticked.
  values_.onlyViewed = onlyViewed_->isEnabled() && onlyViewed_->isChecked() ? 1 : 0;
}

// Works from the widgets and not from values_, so the label follows each change before OK. The box
// decides the area: with a stock of 100 and a visible part of 20, ticking it makes the density
// come from 20.
double CDialSimulateToolpaths::GetGridDensity() const {
  const bool onlyViewed = onlyViewed_->isEnabled() && onlyViewed_->isChecked();
  return cam::SimulationGridDensity(resolution_->currentIndex(), onlyViewed ? visibleArea_ : stockArea_);
}

void CDialSimulateToolpaths::ShowPrecision() { precision_->setText(ToQ(cam::PrecisionLabel(GetGridDensity(), inch_))); }

// There is nothing to refuse here: the choices are read and stored, and the dialog closes.
void CDialSimulateToolpaths::accept() {
  ReadBack();
  cam::WriteSimulationSettings(settings_, values_);
  QDialog::accept();
}

}  // namespace cam_ui
