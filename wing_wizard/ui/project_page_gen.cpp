/*
 * Shows a project's general data and takes the user's edits back into the project. Values travel
 * both ways as one GeneralFields record: the project fills the controls through WriteControls, and
 * ReadControls collects them for ApplyToProject. Name, description, half-wing distance and file
 * format are applied while the user edits. The length, root chord, panel count and tip width have
 * no handler of their own and wait for Next, a save, or the next edit of one of the others.
 * Handlers are kept quiet while the page fills itself, by signal blockers and by ready_, which
 * turns true at the end of the first activation.
 */
#include "wing_wizard/ui/project_page_gen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/filter_edits.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "project/progetto.h"
#include "wing_editors/ui/rarely_used_settings_dialog.h"

namespace {

using controls::SetControlId;
using platform::qt::FromQ;
using platform::qt::ToQ;

QLabel* Label(QWidget* parent, int text) { return new QLabel(ToQ(platform::LoadText(text)), parent); }

}  // namespace

// The length unit is read once here, so the four unit labels of the page show the same text for
// the page's whole life.
CProgettoPageGen::CProgettoPageGen()
    : CProgettoPageBase(platform::qt::ToQ(platform::LoadText(wing_wizard::PageInfo(kPageGen).caption))),
      unit_(ToQ(g_pUnits()->LengthUnitAbbrev())) {
  SetControlId(this, kDialogId);
}

void CProgettoPageGen::OnInitDialog() {
  LogTrace("CProgettoPageGen::OnInitDialog()");
  InitPage(*GetParentSheetProject());
  QWidget* body = Body();
  auto* grid = new QGridLayout(body);
  int row = 0;

  grid->addWidget(Label(body, platform::text_id::kProjectNameField), row, 0);
  name_ = new QLineEdit(body);
  SetControlId(name_, kNameId);
  grid->addWidget(name_, row++, 1, 1, 3);
  grid->addWidget(Label(body, platform::text_id::kDescriptionField), row, 0, Qt::AlignTop);
  description_ = new QPlainTextEdit(body);
  SetControlId(description_, kDescriptionId);
  description_->setMaximumHeight(90);
  grid->addWidget(description_, row++, 1, 1, 3);

  // The ids are handed out in the order the rows are built: 1299 to 1301 for half-wing length,
  // distance and root chord, then 1302 for the wing tip width below. A fifth unit label would need
  // a fifth id here, as unitIndex is not checked.
  const int unitIds[4] = {1299, 1300, 1301, 1302};
  int unitIndex = 0;
  auto lengthRow = [&](int text, int id) {
    grid->addWidget(Label(body, text), row, 0);
    auto* edit = new CEditDoubleUMPos(body, id);
    grid->addWidget(edit, row, 1);
    auto* unit = new QLabel(unit_, body);
    SetControlId(unit, unitIds[unitIndex++]);
    grid->addWidget(unit, row++, 2);
    return edit;
  };
  length_ = lengthRow(platform::text_id::kHalfWingLengthField, kHalfWingLengthId);
  distance_ = lengthRow(platform::text_id::kHalfWingDistanceField, kHalfWingDistanceId);
  rootChord_ = lengthRow(platform::text_id::kRootChordField, kRootChordId);

  grid->addWidget(Label(body, platform::text_id::kPanelCountField), row, 0);
  panelCount_ = new CEditIntPos(body, kPanelCountId);
  grid->addWidget(panelCount_, row++, 1);

  wingTip_ = new QCheckBox(ToQ(platform::LoadText(platform::text_id::kApplyWingtipBox)), body);
  SetControlId(wingTip_, kWingTipId);
  grid->addWidget(wingTip_, row, 0);
  wingTipWidth_ = new CEditDoubleUMPos(body, kWingTipWidthId);
  auto* wide = new QHBoxLayout;
  wide->addWidget(wingTipWidth_);
  wide->addWidget(Label(body, platform::text_id::kWingtipWide));
  grid->addLayout(wide, row, 1);
  auto* unit = new QLabel(unit_, body);
  SetControlId(unit, unitIds[unitIndex++]);
  grid->addWidget(unit, row++, 2);

  grid->addWidget(Label(body, platform::text_id::kProjectFileFormatField), row, 0);
  fileFormat_ = new QComboBox(body);
  SetControlId(fileFormat_, kFileFormatId);
  // The two texts have consecutive ids, and the index in the list is the value kept as fileFormat,
  // so the order of the texts must not change.
  for (int i = 0; i < 2; ++i) fileFormat_->addItem(ToQ(platform::LoadText(platform::text_id::kSaveFormatOptions + i)));
  grid->addWidget(fileFormat_, row++, 1, 1, 2);

  auto* rarely = new QPushButton(ToQ(platform::LoadText(platform::text_id::kRarelyUsedSettingsButton)), body);
  SetControlId(rarely, kRarelyUsedSettingsId);
  // OK flags every page for re-application and marks the project modified.
  connect(rarely, &QPushButton::clicked, this, [this] { EditRarelyUsedSettings(*GetProject(), true, this); });
  grid->addWidget(rarely, row++, 0, 1, 3);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(row, 1);
  controls::ApplyFieldRanges(*body, wing_wizard::GeneralPageRanges());

  // The first fill comes before the connections, so it reaches none of the handlers.
  WriteControls(wing_wizard::ReadGeneralFields(*GetProject()));

  connect(wingTip_, &QCheckBox::clicked, this, [this] { OnWingTipClicked(); });
  // The distance marks the page changed, which the name, description and file format handlers do
  // not; those only mark the project modified.
  connect(distance_, &QLineEdit::textChanged, this, [this] {
    if (!ready_) return;
    SetChanged(1);
    ApplyToProject();
  });
  connect(name_, &QLineEdit::textChanged, this, [this] { OnNameOrDescriptionChanged(); });
  connect(description_, &QPlainTextEdit::textChanged, this, [this] { OnNameOrDescriptionChanged(); });
  // There is no ready_ test here: currentIndexChanged also fires when code sets the index, and the
  // blocker in WriteControls is what keeps a refresh from marking the project modified.
  connect(fileFormat_, &QComboBox::currentIndexChanged, this, [this] {
    GetProject()->SetModified(1);
    ApplyToProject();
  });
}

wing_wizard::GeneralFields CProgettoPageGen::ReadControls() const {
  wing_wizard::GeneralFields f;
  f.name = FromQ(name_->text());
  f.description = FromQ(description_->toPlainText());
  f.wingTip = wingTip_->isChecked() ? 1 : 0;
  // An empty selection gives -1, which becomes 0, the first format.
  f.fileFormat = std::max(0, fileFormat_->currentIndex());
  f.halfWingLengthMM = length_->GetValue();
  f.halfWingDistanceMM = distance_->GetValue();
  f.rootChordMM = rootChord_->GetValue();
  f.panelCount = FromQ(panelCount_->text());
  f.wingTipWidthMM = wingTipWidth_->GetValue();
  return f;
}

void CProgettoPageGen::WriteControls(const wing_wizard::GeneralFields& f) {
  // Only the four controls whose change signals are connected need blocking. The wing tip box is
  // connected to clicked, which setChecked does not emit.
  const QSignalBlocker b1(name_), b2(description_), b3(distance_), b4(fileFormat_);
  name_->setText(ToQ(f.name));
  // The edit shows line breaks as it writes them.
  const std::string shown = platform::text::ReplaceAll(f.description, "\r\n", "\n");
  // Equal text is left alone, because setPlainText would reset the cursor and the edit's own undo
  // history. A stored "a\r\nb" is compared as "a\nb" and so counts as equal.
  if (FromQ(description_->toPlainText()) != shown) description_->setPlainText(ToQ(shown));
  wingTip_->setChecked(f.wingTip != 0);
  fileFormat_->setCurrentIndex(f.fileFormat);
  length_->SetValue(f.halfWingLengthMM);
  distance_->SetValue(f.halfWingDistanceMM);
  rootChord_->SetValue(f.rootChordMM);
  panelCount_->setText(ToQ(f.panelCount));
  wingTipWidth_->SetValue(f.wingTipWidthMM);
}

// The save path can also arrive here through ApplyFieldsBeforeSave, so a page without controls or
// project is passed over. The whole record is written, which means that typing one letter of the
// name also applies a length typed before it.
void CProgettoPageGen::ApplyToProject() {
  if (!IsInitialised() || !name_ || !GetProject()) return;
  wing_wizard::ApplyGeneralFields(ReadControls(), *GetProject());
}

void CProgettoPageGen::FocusName() {
  if (name_) name_->setFocus();
}

void CProgettoPageGen::ShowName(const std::string& name) {
  if (!name_) return;
  // A name set by code must not run the text handler, which would mark the project modified.
  const QSignalBlocker block(name_);
  name_->setText(ToQ(name));
}

void CProgettoPageGen::OnSetActive() {
  LogTrace("CProgettoPageGen::OnSetActive()");
  ActivateSheetLook();
  CProgetto& project = *GetProject();
  // When panels exist, the last one decides whether the wing has a tip, and this has to be settled
  // before the fields are read. With no panels the planned value stands.
  if (!project.Pannelli.items.empty()) project.PlannedWingTip = project.Pannelli.items.back()->IS_WINGTIP;
  WriteControls(wing_wizard::ReadGeneralFields(project));
  const bool editable = wing_wizard::GeneralPlanformEditable(project);
  for (QWidget* w : std::initializer_list<QWidget*>{length_, rootChord_, panelCount_, wingTipWidth_, wingTip_})
    w->setEnabled(editable);
  // The box narrows the width field only on an editable planform; otherwise the field stays
  // disabled even with the box ticked.
  if (editable) wingTipWidth_->setEnabled(wingTip_->isChecked());
  CProgettoPageBase::OnSetActive();
  // This follows the base call because that call clears the changed flag and would wipe out the
  // mark.
  if (wing_wizard::GeneralMarksChangedOnActivation(project)) SetChanged(1);
  ready_ = true;
}

bool CProgettoPageGen::OnKillActive() {
  LogTrace("CProgettoPageGen::OnKillActive()");
  return CProgettoPageBase::OnKillActive();
}

controls::WizardMove CProgettoPageGen::OnWizardNext() {
  LogTrace("CProgettoPageGen::OnWizardNext()");
  // The fields go in first, since the checks made on the way forward work on the project and not
  // on the controls.
  ApplyToProject();
  return GoNextPage();
}

void CProgettoPageGen::OnWingTipClicked() {
  // The choice reaches the project at once, while a width already typed stays in its disabled
  // field.
  GetProject()->PlannedWingTip = wingTip_->isChecked() ? 1 : 0;
  wingTipWidth_->setEnabled(wingTip_->isChecked());
}

void CProgettoPageGen::OnNameOrDescriptionChanged() {
  if (!ready_) return;
  GetProject()->SetModified(1);
  ApplyToProject();
}
