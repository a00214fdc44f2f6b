/*
 * Builds the dialogs that edit a toolpath's depths, fast moves, tool and pre-drilling, and turns
 * what is typed back into the toolpath object each dialog holds. For the main dialogs, exec fills
 * the controls from that object, and ReadValues copies them back before accepting, saving a
 * template or leaving to select geometry. Lengths are converted to the drawing's unit for display
 * and back on reading. Picking and editing a tool go through one shared hook object, which has to
 * be filled before a dialog is built. The pre-drilling dialog edits a copy, which the toolpath
 * dialog takes over on OK.
 */
#include "cam/ui/toolpath_dialogs.h"


#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "cam/toolpath_dialog.h"
#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "drawing/cam_drawing.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "styles/style_file.h"

namespace {
namespace tdl_tid = platform::text_id;

QString ToolpathText(int id) { return QString::fromStdString(platform::LoadText(id)); }

QPushButton* ToolpathButton(QWidget* parent, int id, int textId) {
  auto* b = new QPushButton(ToolpathText(textId), parent);
  controls::SetControlId(b, id);
  // Qt makes a dialog's push buttons auto-default, so Enter would press whichever one has the
  // focus. Turning that off leaves Enter to the button set as default, which is OK.
  b->setAutoDefault(false);
  return b;
}

// Red marks a tool that ToolDefined rejects; the same test keeps the pre-drilling dialog's OK
// disabled.
void ShowToolpathToolLabel(QLabel& label, const CCamTool& tool) {
  label.setText(QString::fromStdString(cam::ToolLabel(tool)));
  label.setStyleSheet(cam::ToolDefined(tool) ? QStringLiteral("color: black") : QStringLiteral("color: red"));
}

QString ToolpathUnitText(bool inch) { return ToolpathText(inch ? tdl_tid::kCamInches : tdl_tid::kCamMillimetres); }

// OK, Cancel and Help, the help opening the dialog's topic.
QPushButton* ToolpathClosingButtons(QDialog& dialog, QBoxLayout& layout, int dialogId) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  QPushButton* ok = ToolpathButton(&dialog, 1, tdl_tid::kCamDialogOk);
  ok->setDefault(true);
  QPushButton* cancel = ToolpathButton(&dialog, 2, tdl_tid::kCamDialogCancel);
  QPushButton* help = ToolpathButton(&dialog, 9, tdl_tid::kCamDialogHelp);
  // accept is virtual, so this connection reaches the dialog's own override and its checks run
  // before the dialog closes.
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  controls::help::InstallDialogHelp(&dialog, dialogId);
  for (QPushButton* b : {ok, cancel, help}) row->addWidget(b);
  layout.addLayout(row);
  // Returned so that the dialog can enable and disable OK as its tool or selection changes.
  return ok;
}

// Select Tool and Edit Tool beside the tool's name; each changes tool
// through its hook and then runs changed.
QHBoxLayout* ToolpathToolRow(QWidget& parent, QLabel*& label, CCamTool& tool, const std::function<void()>& changed) {
  auto* row = new QHBoxLayout;
  // label is an output: the caller's member is set here, and the dialog's refresh code writes the
  // tool's name into it later.
  label = controls::WithControlId(new QLabel(&parent), 2193);
  QPushButton* select = ToolpathButton(&parent, 2194, tdl_tid::kCamSelectTool);
  QPushButton* edit = ToolpathButton(&parent, 2195, tdl_tid::kCamEditTool);
  const cam_ui::ToolpathDialogHooks& hooks = cam_ui::TheToolpathDialogHooks();
  // Tested once, while the row is built: a hook installed afterwards does not enable the button of
  // an open dialog.
  select->setEnabled(static_cast<bool>(hooks.selectTool));
  edit->setEnabled(static_cast<bool>(hooks.editTool));
  // tool is captured by reference, so it must live as long as the buttons; the callers pass a
  // member of the dialog itself. changed is captured by value because the caller's lambda is a
  // temporary.
  const auto run = [&parent, &tool, changed](bool picking) {
    const cam_ui::ToolpathDialogHooks& h = cam_ui::TheToolpathDialogHooks();
    const auto& hook = picking ? h.selectTool : h.editTool;
    // The hook works on a copy, so a cancelled pick or edit, reported as false, leaves the tool as
    // it was and skips the refresh.
    CCamTool copy = tool;
    if (hook && hook(copy, &parent)) {
      tool = copy;
      changed();
    }
  };
  QObject::connect(select, &QPushButton::clicked, &parent, [run] { run(true); });
  QObject::connect(edit, &QPushButton::clicked, &parent, [run] { run(false); });
  row->addWidget(label, 1);
  row->addWidget(select);
  row->addWidget(edit);
  return row;
}
}  // namespace

namespace cam_ui {
ToolpathDialogHooks& TheToolpathDialogHooks() {
  // One instance for the whole program, made on the first call. Callers get a mutable reference,
  // so installing a hook means assigning to its member.
  static ToolpathDialogHooks hooks;
  return hooks;
}
}  // namespace cam_ui

// ---------------------------------------------------------------- pre-drilling

CDialPreDrilling::CDialPreDrilling(const CToolpath& source, bool inch, bool bridgesAllowed, QWidget* parent)
    : QDialog(parent), toolpath(source), inch_(inch) {
  setObjectName(QStringLiteral("id%1").arg(kDialogId));
  setWindowTitle(ToolpathText(tdl_tid::kCamPreDrillCaption));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(ToolpathText(tdl_tid::kCamPlungeClearance), this));
  clearance_ = new CEditDouble(this, 2220);
  clearance_->SetValue(cam::ShownToolpathLength(toolpath.plungeClearance, inch_), cam::ToolpathLengthDecimals(inch_));
  // Keeps the text as the control formatted it. accept compares against it, so a clearance rounded
  // for display is not written back unless it was edited.
  shownClearance_ = clearance_->text();
  row->addWidget(clearance_);
  row->addWidget(controls::WithControlId(new QLabel(ToolpathUnitText(inch_), this), 1643));
  layout->addLayout(row);
  peck_ = controls::WithControlId(new QCheckBox(ToolpathText(tdl_tid::kCamPeckDrilling), this), 1141);
  peck_->setChecked(toolpath.preDrillPeck != 0);
  bridges_ = controls::WithControlId(new QCheckBox(ToolpathText(tdl_tid::kCamPreDrillBridges), this), 1142);
  // Where bridges are not allowed the box is shown clear and disabled, whatever the toolpath
  // stores. accept skips a disabled box, so the stored flag survives.
  bridges_->setChecked(bridgesAllowed && toolpath.preDrillBridgePlunges != 0);
  bridges_->setEnabled(bridgesAllowed);
  layout->addWidget(peck_);
  layout->addWidget(bridges_);
  auto* group = new QGroupBox(ToolpathText(tdl_tid::kCamToolGroup), this);
  group->setLayout(ToolpathToolRow(*this, tool_, toolpath.preDrillTool, [this] { RefreshTool(); }));
  layout->addWidget(group);
  ok_ = ToolpathClosingButtons(*this, *layout, kDialogId);
  // Has to follow the closing buttons, since RefreshTool uses ok_ as well as the label.
  RefreshTool();
}

void CDialPreDrilling::RefreshTool() {
  ShowToolpathToolLabel(*tool_, toolpath.preDrillTool);
  ok_->setEnabled(cam::ToolDefined(toolpath.preDrillTool));
}

void CDialPreDrilling::accept() {
  // Returning without calling the base class keeps the dialog open, and nothing has been written
  // to toolpath yet.
  if (!cam::ToolDefined(toolpath.preDrillTool)) return;
  if (clearance_->text() != shownClearance_)
    toolpath.plungeClearance = cam::ToolpathLengthFromShown(clearance_->GetValue(), inch_);
  toolpath.preDrillPeck = peck_->isChecked() ? 1 : 0;
  if (bridges_->isEnabled()) toolpath.preDrillBridgePlunges = bridges_->isChecked() ? 1 : 0;
  QDialog::accept();
}

// ---------------------------------------------------------------- toolpath dialogs

CDialToolpath::CDialToolpath(int kind, int dialogId, QWidget* parent)
    : QDialog(parent), toolpath(cam::NewDialogToolpath(kind)), dialogId_(dialogId) {
  // Only builds the controls; the values, units and selection text come from OnInitDialog, when
  // the drawing is known. The kind is settled here and decides the captions and whether the
  // overcut box exists.
  setObjectName(QStringLiteral("id%1").arg(dialogId));
  const bool contour = kind == CToolpath::kProfile;
  setWindowTitle(ToolpathText(contour ? tdl_tid::kCamContourCaption : tdl_tid::kCamVectorCaption));
  auto* layout = new QVBoxLayout(this);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(ToolpathText(tdl_tid::kCamToolpathName), this));
  name_ = controls::WithControlId(new QLineEdit(this), 1106);
  nameRow->addWidget(name_, 1);
  layout->addLayout(nameRow);

  // The three tables run in parallel, indexed by i = 4 * g + r: group 1, row 2 gives i = 6, the
  // home Y field with edit 2190 and unit label 1303. The order must match cam::ToolpathValues,
  // which ShowValues and ReadValues pair with the edits by index, and accept relies on index 4
  // being the safe Z.
  static constexpr int kValueIds[8] = {2184, 2185, 2186, 2187, 2188, 2189, 2190, 2191};
  static constexpr int kUnitIds[8] = {1643, 1300, 1301, 1302, 1304, 1305, 1303, 1306};
  static constexpr int kCaptions[8] = {tdl_tid::kCamStartDepth, tdl_tid::kCamFinalDepth, tdl_tid::kCamAllowance,
                                       tdl_tid::kCamTolerance,  tdl_tid::kCamMachineSafeZ, tdl_tid::kCamHomeX,
                                       tdl_tid::kCamHomeY,      tdl_tid::kCamHomeZ};
  for (int g = 0; g < 2; ++g) {
    auto* group =
        new QGroupBox(ToolpathText(g == 0 ? tdl_tid::kCamPathParameters : tdl_tid::kCamFastMoveParameters), this);
    auto* grid = new QGridLayout(group);
    for (int r = 0; r < 4; ++r) {
      const int i = 4 * g + r;
      grid->addWidget(new QLabel(ToolpathText(kCaptions[i]), group), r, 0);
      values_[static_cast<size_t>(i)] = new CEditDouble(group, kValueIds[i]);
      grid->addWidget(values_[static_cast<size_t>(i)], r, 1);
      units_[static_cast<size_t>(i)] = controls::WithControlId(new QLabel(group), kUnitIds[i]);
      grid->addWidget(units_[static_cast<size_t>(i)], r, 2);
    }
    layout->addWidget(group);
  }

  auto* toolGroup = new QGroupBox(ToolpathText(tdl_tid::kCamToolGroup), this);
  toolGroup->setLayout(ToolpathToolRow(*this, tool_, toolpath.tool, [this] {
    RefreshTool();
    RefreshOk();
  }));
  layout->addWidget(toolGroup);

  auto* selectionRow = new QHBoxLayout;
  selection_ = controls::WithControlId(new QLabel(this), 2196);
  QPushButton* select =
      ToolpathButton(this, 2197, contour ? tdl_tid::kCamSelectRegions : tdl_tid::kCamSelectVectors);
  // Closes with a result of its own, neither accepted nor rejected, and without the checks in
  // accept. Reading the values first keeps the edits in toolpath, so another exec shows them
  // again.
  connect(select, &QPushButton::clicked, this, [this] {
    ReadValues();
    done(kResultSelect);
  });
  selectionRow->addWidget(selection_, 1);
  selectionRow->addWidget(select);
  layout->addLayout(selectionRow);

  auto* preRow = new QHBoxLayout;
  preDrilling_ = controls::WithControlId(new QCheckBox(ToolpathText(tdl_tid::kCamApplyPreDrilling), this), 1141);
  // clicked, unlike toggled, is not emitted by setChecked, so filling the box from code never
  // opens the pre-drilling dialog.
  connect(preDrilling_, &QCheckBox::clicked, this, [this] { OnPreDrillingChecked(); });
  QPushButton* setPre = ToolpathButton(this, 2226, tdl_tid::kCamSetPreDrilling);
  connect(setPre, &QPushButton::clicked, this, [this] { OnSetPreDrilling(); });
  preRow->addWidget(preDrilling_, 1);
  preRow->addWidget(setPre);
  layout->addLayout(preRow);
  // Other kinds get no overcut box, which is why ShowValues and ReadValues test overcut_ before
  // using it.
  if (contour) {
    overcut_ = controls::WithControlId(new QCheckBox(ToolpathText(tdl_tid::kCamCornerOvercut), this), 1142);
    layout->addWidget(overcut_);
  }

  auto* templateRow = new QHBoxLayout;
  QPushButton* save = ToolpathButton(this, 2182, tdl_tid::kCamSaveTemplate);
  QPushButton* browse = ToolpathButton(this, 1936, tdl_tid::kCamBrowseTemplate);
  connect(save, &QPushButton::clicked, this, [this] { OnSaveAs(); });
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  templateRow->addWidget(save);
  templateRow->addWidget(browse);
  templateRow->addStretch();
  layout->addLayout(templateRow);

  ok_ = ToolpathClosingButtons(*this, *layout, dialogId);
}

CDialToolpathContour::CDialToolpathContour(QWidget* parent) : CDialToolpath(CToolpath::kProfile, kDialogId, parent) {}

CDialToolpathAlongVector::CDialToolpathAlongVector(QWidget* parent)
    : CDialToolpath(CToolpath::kAlongVector, kDialogId, parent) {}

// Does nothing while drawing is null, so the drawing must be set before this is called.
void CDialToolpath::SetNewToolpathDefaults() {
  if (drawing) cam::SetNewToolpathDefaults(toolpath, *drawing);
}

// Fills the controls on every run, so drawing and toolpath should be set beforehand. Opening the
// dialog with show() or open() would bypass this step.
int CDialToolpath::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CDialToolpath::OnInitDialog() {
  // Must come before ShowValues, which converts and formats with this unit. Without a drawing the
  // dialog works in millimetres.
  inch = drawing && drawing->IsInch() ? 1 : 0;
  for (QLabel* unit : units_) unit->setText(ToolpathUnitText(inch != 0));
  ShowValues();
  const int count = SelectedCount();
  selection_->setText(QString::fromStdString(cam::SelectionLabel(toolpath.kind, count)));
  selection_->setStyleSheet(count == 0 ? QStringLiteral("color: red") : QString());
  RefreshOk();
}

void CDialToolpath::ShowValues() {
  name_->setText(QString::fromStdString(toolpath.name));
  // The array holds pointers into toolpath, not copies: ShowValues reads through them and
  // ReadValues writes through them.
  const std::array<double*, 8> v = cam::ToolpathValues(toolpath);
  for (size_t i = 0; i < v.size(); ++i) {
    values_[i]->SetValue(cam::ShownToolpathLength(*v[i], inch != 0), cam::ToolpathLengthDecimals(inch != 0));
    // Taken from the control after SetValue, so it has the exact rounding that ReadValues will
    // compare with.
    shown_[i] = values_[i]->text();
  }
  preDrilling_->setChecked(toolpath.preDrilling != 0);
  if (overcut_) overcut_->setChecked(toolpath.cornerOvercut != 0);
  RefreshTool();
}

void CDialToolpath::ReadValues() {
  toolpath.name = name_->text().toStdString();
  const std::array<double*, 8> v = cam::ToolpathValues(toolpath);
  // Writes back just the fields whose text differs from what ShowValues put there. If 3.175 were
  // displayed as 3.18 and left alone, 3.175 would stay; converting the text would store 3.18.
  for (size_t i = 0; i < v.size(); ++i)
    if (values_[i]->text() != shown_[i]) *v[i] = cam::ToolpathLengthFromShown(values_[i]->GetValue(), inch != 0);
  // Runs after the loop so that it sees the newly typed values.
  cam::NormaliseFastMoves(toolpath);
  toolpath.preDrilling = preDrilling_->isChecked() ? 1 : 0;
  if (overcut_) toolpath.cornerOvercut = overcut_->isChecked() ? 1 : 0;
}

void CDialToolpath::RefreshTool() { ShowToolpathToolLabel(*tool_, toolpath.tool); }

// Queries the drawing on each call instead of caching a count; without a drawing the count is 0.
int CDialToolpath::SelectedCount() const {
  return drawing ? static_cast<int>(cam::SelectedToolpathEntities(*drawing, toolpath.kind, false).size()) : 0;
}

// Judges the stored toolpath, not text still waiting in the edits, so accept repeats the test
// after reading the values.
void CDialToolpath::RefreshOk() { ok_->setEnabled(cam::CanAcceptToolpath(toolpath, SelectedCount())); }

void CDialToolpath::OnPreDrillingChecked() {
  toolpath.preDrilling = preDrilling_->isChecked() ? 1 : 0;
  // Ticking the box with no usable drill tool goes straight to the pre-drilling setup; unticking
  // it just stores the 0.
  if (toolpath.preDrilling && !cam::ToolDefined(toolpath.preDrillTool)) OnSetPreDrilling();
}

void CDialToolpath::OnSetPreDrilling() {
  // The Set button also lands here, so the box is read again before toolpath is copied into the
  // dialog.
  toolpath.preDrilling = preDrilling_->isChecked() ? 1 : 0;
  CDialPreDrilling dialog(toolpath, inch != 0, toolpath.kind == CToolpath::kProfile, this);
  // Replacing the whole toolpath is fine because the dialog started from a copy of it. The
  // assignment is in place, so the reference to toolpath.tool held by the tool row stays valid,
  // and text typed in this dialog remains in its controls.
  if (dialog.exec() == QDialog::Accepted) toolpath = dialog.toolpath;
  // Reached after Cancel too: if there is still no defined drill tool, both the flag and the box
  // are cleared, so pre-drilling is not left on without a tool.
  if (toolpath.preDrilling && !cam::ToolDefined(toolpath.preDrillTool)) {
    toolpath.preDrilling = 0;
    preDrilling_->setChecked(false);
  }
}

void CDialToolpath::OnBrowse() {
  platform::FileRequest request;
  request.filters = styles::ParseFileFilterText(cam::TemplateFilterText(toolpath.kind));
  request.defaultExtension = std::string(CToolpath::TemplateExtension(toolpath.kind));
  const std::vector<std::string> chosen = platform::UI().ChooseFilesToOpen(request);
  if (chosen.empty()) return;
  // A failed load returns before the controls are refilled, so what was typed stays on show. After
  // a successful one, ShowValues replaces it with the toolpath's values.
  if (!cam::LoadToolpathTemplate(toolpath, chosen.front())) return;
  ShowValues();
  RefreshOk();
}

void CDialToolpath::OnSaveAs() {
  platform::FileRequest request;
  request.fileName = cam::DefaultTemplateName(toolpath.kind);
  request.filters = styles::ParseFileFilterText(cam::TemplateFilterText(toolpath.kind));
  request.defaultExtension = std::string(CToolpath::TemplateExtension(toolpath.kind));
  const std::optional<std::string> path = platform::UI().ChooseFileToSave(request);
  if (!path) return;
  // Comes after the file choice, so cancelling leaves toolpath untouched, and before saving, so
  // the template includes edits not yet read.
  ReadValues();
  toolpath.SaveTemplate(*path);
}

void CDialToolpath::accept() {
  ReadValues();
  if (drawing) {
    // A safe Z inside the stock cannot be overridden: the error is shown, the focus goes to that
    // field and the dialog stays open. Cutting deeper than the stock is allowed after a Yes, with
    // No as the default answer.
    switch (cam::CheckToolpath(toolpath, *drawing)) {
      case cam::ToolpathCheck::SafeZInsideStock:
        platform::ShowError(platform::LoadText(tdl_tid::kCamSafeZInsideStock));
        values_[4]->setFocus();
        return;
      case cam::ToolpathCheck::DeeperThanStock:
        if (platform::Ask(platform::LoadText(tdl_tid::kCamDeeperThanStock), platform::Buttons::YesNo,
                          platform::Answer::No) != platform::Answer::Yes)
          return;
        break;
      case cam::ToolpathCheck::Ok: break;
    }
    // Records the selection in the toolpath once the checks have passed. The final test counts
    // these ids; without a drawing it counts those the toolpath already held.
    toolpath.entityIds = cam::SelectedToolpathEntities(*drawing, toolpath.kind, true);
  }
  if (!cam::CanAcceptToolpath(toolpath, static_cast<int>(toolpath.entityIds.size()))) return;
  QDialog::accept();
}
