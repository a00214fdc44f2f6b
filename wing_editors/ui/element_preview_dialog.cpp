/*
 * Runs a dialog that edits a wing element beside a live preview. The three section lists hold the
 * state and the combos mirror it: a user's change goes into the list first, then the preview or
 * the field marks are refreshed. Focus on a field records its id, and a later pick in the viewer
 * is applied to that id through the derived dialog's pick methods. A planform view shows the
 * project's main drawing, a station view a drawing owned by the dialog. Derived classes must call
 * Open() once constructed, because it calls their virtual methods.
 */
#include "wing_editors/ui/element_preview_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "controls/buttons.h"
#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "drawing/cad_drawing.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing/range_element.h"
#include "wing_editors/child_cad_viewer.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/ui/preview_options_dialog.h"
#include "wing_geometry/spar.h"

using wing_editors::PickMode;
using wing_editors::PickResult;

namespace {
constexpr int kTransparencyMid = 128, kTransparencyMax = 255;
// The viewer message that goes to PickMeasure; other messages go to PickPoint.
constexpr int kValuePicked = 1030;
}  // namespace

CElementPreviewDialog::CElementPreviewDialog(CProgetto& project, int templateId, const QString& caption,
                                             QWidget* parent)
    : QDialog(parent), project_(project), drawing_(std::make_unique<CCadDrawing>()) {
  drawing_->Initialize({}, nullptr);
  setObjectName(QStringLiteral("id%1").arg(templateId));
  setWindowTitle(caption);
  wing_editors::SharedViewerSettings().showMousePosition = 1;
  auto* top = new QHBoxLayout;
  fieldsArea_ = new QWidget(this);
  fields_ = new QGridLayout(fieldsArea_);
  auto* left = new QVBoxLayout;
  auto* rangeRow = new QHBoxLayout;
  fromCombo_ = new CPickCombo(this, kFromId);
  toCombo_ = new CPickCombo(this, kToId);
  rangeRow->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kApplyFrom)), this));
  rangeRow->addWidget(fromCombo_);
  rangeRow->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kTo)), this));
  rangeRow->addWidget(toCombo_);
  left->addLayout(rangeRow);
  left->addWidget(fieldsArea_);
  left->addStretch();
  top->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* previewRow = new QHBoxLayout;
  selectorCombo_ = new CPickCombo(this, kSelectorId);
  previewRow->addWidget(selectorCombo_, 1);
  auto* update = new CIconButton(this, kUpdateId);
  update->setText(platform::qt::ToQ(platform::LoadText(platform::text_id::kUpdatePreviewPicture)));
  update->SetFlat(true);
  auto* customize = new CIconButton(this, kCustomizeId);
  customize->setText(platform::qt::ToQ(platform::LoadText(platform::text_id::kPreviewPictureCustomization2)));
  customize->SetFlat(true);
  auto* preview3D = new CIconButton(this, k3DId);
  preview3D->setText(platform::qt::ToQ(platform::LoadText(platform::text_id::kText3DPreview)));
  preview3D->SetFlat(true);
  for (QPushButton* b : {static_cast<QPushButton*>(update), static_cast<QPushButton*>(customize),
                         static_cast<QPushButton*>(preview3D)}) {
    // Without this Enter in a field could click one of these buttons, since Qt makes push buttons
    // in a dialog auto-default.
    b->setAutoDefault(false);
    previewRow->addWidget(b);
  }
  right->addLayout(previewRow);
  auto* placeholder = new QWidget(this);
  controls::SetControlId(placeholder, kPlaceholderId);
  auto* placed = new QVBoxLayout(placeholder);
  // No margins, so that the viewer fills the placeholder to its edges.
  placed->setContentsMargins(0, 0, 0, 0);
  viewer_ = new CChildCadViewerWidget(placeholder);
  controls::SetControlId(viewer_, CChildCadViewerWidget::kControlId);
  placed->addWidget(viewer_);
  placeholder->setMinimumSize(420, 320);
  right->addWidget(placeholder, 1);
  auto* sliderRow = new QHBoxLayout;
  sliderLabel_ = new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kTransp)), this);
  controls::SetControlId(sliderLabel_, 1011);
  slider_ = new QSlider(Qt::Horizontal, this);
  controls::SetControlId(slider_, kSliderId);
  slider_->setRange(0, kTransparencyMax);
  slider_->setValue(kTransparencyMid);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setTickInterval(kTransparencyMid);
  sliderRow->addWidget(sliderLabel_);
  sliderRow->addWidget(slider_, 1);
  right->addLayout(sliderRow);
  top->addLayout(right, 1);

  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top, 1);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QDialogButtonBox::Ok);
  cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
  QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
  platform::qt::UseProgramButtonTexts(*buttons);
  // Set after the program's button texts, so that this caption is the one that stays.
  help->setText(platform::qt::ToQ(platform::LoadText(platform::text_id::kHelp)));
  controls::SetControlId(ok_, 1);
  controls::SetControlId(cancel_, 2);
  controls::SetControlId(help, kHelpId);
  controls::help::InstallDialogHelp(this, templateId);
  ok_->setAutoDefault(false);
  outer->addWidget(buttons);

  // The same value as the slider's start, so that the handle and the picture agree before the
  // first drag.
  viewer_->Viewer().TransparencyLevel = kTransparencyMid;
  // The focused field owns the help mark: hovering the preview must not take its focus.
  viewer_->Viewer().TakeFocusOnHover = false;
  viewer_->onPicked = [this](int message) { OnViewerPicked(message); };
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(update, &QPushButton::clicked, this, [this] { UpdatePreview(); });
  connect(customize, &QPushButton::clicked, this, &CElementPreviewDialog::OnCustomize);
  connect(preview3D, &QPushButton::clicked, this, [this] {
    // Lives to the end of the lambda, so the wait cursor covers the whole 3D preview.
    platform::WaitCursor wait;
    On3DPreview();
  });
  // Applied once when a drag ends, not at each step, so the viewer isn't asked for a new
  // transparency all along the drag.
  connect(slider_, &QSlider::sliderReleased, this, [this] { viewer_->Viewer().SetTransparency(slider_->value()); });
  for (CPickCombo* c : {selectorCombo_, fromCombo_, toCombo_}) {
    // The same number as kTintStation, the tint of station fields.
    c->SetColorKind(4);
    connect(c, &CComboBoxColor::editNotify, this, &CElementPreviewDialog::OnFieldFocus);
  }
  connect(selectorCombo_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // SyncCombo also moves the index; without this test, filling a combo from its list would write
    // back into the list and redraw the preview.
    if (syncing_) return;
    // The list is updated before the handler runs, because DrawPreview reads the view from
    // selector_ and not from the widget.
    selector_.selected = i;
    OnSelectorChanged();
  });
  // One handler serves both range combos; each connection captures a pointer to its own list, a
  // member that lives as long as the dialog.
  for (auto [combo, list] : {std::pair{fromCombo_, &from_}, std::pair{toCombo_, &to_}})
    connect(combo, &QComboBox::currentIndexChanged, this, [this, list](int i) {
      if (syncing_) return;
      list->selected = i;
      OnRangeChanged();
    });
  // The default runner, a modal options dialog over this one. It can be replaced or emptied;
  // OnCustomize tests it before the call.
  runPreviewOptions = [this](PreviewOptionFlags& flags) {
    CDialPreviewOptions dialog(flags, this);
    return dialog.exec() == QDialog::Accepted;
  };
}

// Needed because of the order of destruction: drawing_ is a member and goes first, while the
// viewer is a child widget and is deleted later, by the QWidget base.
CElementPreviewDialog::~CElementPreviewDialog() {
  // The viewer must not keep a drawing that goes with the dialog.
  viewer_->Viewer().Drawing = nullptr;
}

// Gives nullptr for an id that isn't one of the three combos.
CPickCombo* CElementPreviewDialog::Combo(int id) const {
  return id == kSelectorId ? selectorCombo_ : id == kFromId ? fromCombo_ : id == kToId ? toCombo_ : nullptr;
}

// Copies a list into its combo, one way only. With an equal number of items the texts and data are
// rewritten in place; otherwise the combo is cleared and refilled. A selection of -1 leaves the
// combo with no current item.
void CElementPreviewDialog::SyncCombo(int id) {
  CPickCombo* combo = Combo(id);
  const SectionCombo& list = id == kSelectorId ? selector_ : id == kFromId ? from_ : to_;
  if (!combo) return;
  // Raised over the whole refill, since clear, addItem and setCurrentIndex can each emit
  // currentIndexChanged. Callers that need a redraw or new marks must therefore ask for them
  // themselves.
  syncing_ = true;
  if (combo->count() != static_cast<int>(list.items.size())) {
    combo->clear();
    for (const auto& item : list.items) combo->addItem(QString::fromStdString(item.text), item.data);
  } else {
    for (int i = 0; i < combo->count(); ++i) {
      combo->setItemText(i, QString::fromStdString(list.items[static_cast<size_t>(i)].text));
      combo->setItemData(i, list.items[static_cast<size_t>(i)].data);
    }
  }
  combo->setCurrentIndex(list.selected);
  syncing_ = false;
}

// Sets the lists first and the widgets after, so SyncCombo shows the new stations without running
// OnRangeChanged.
void CElementPreviewDialog::SelectRange(const CRangeElement& range) {
  SelectComboPanelSplit(from_, range.IndPannelloFrom, range.IndCentinaFrom);
  SelectComboPanelSplit(to_, range.IndPannelloTo, range.IndCentinaTo);
  SyncCombo(kFromId);
  SyncCombo(kToId);
}

// The edit's object name must be "id" and its number, or MarkPickableFields will not mark it as
// pickable. The pointer is kept without ownership, so the edit has to live as long as the dialog
// uses it.
void CElementPreviewDialog::RegisterPickable(controls::ColorEditBase* edit) {
  pickable_.push_back(edit);
  ConnectFocus(edit);
}

void CElementPreviewDialog::ConnectFocus(controls::ColorEditBase* edit) {
  connect(edit, &controls::ColorEditBase::editNotify, this, &CElementPreviewDialog::OnFieldFocus);
}

// The order matters: the lists are filled before RecordToControls, which can then select stations
// in them, and the combos are synced after it to show that choice. The marks come last, as the
// probes work on the view just drawn.
void CElementPreviewDialog::Open() {
  FillSectionCombo(project_.Pannelli, selector_, true, false);
  FillSectionCombo(project_.Pannelli, from_, false, false);
  FillSectionCombo(project_.Pannelli, to_, false, false);
  // Starts on the first view, or on -1 when the project gave no items.
  selector_.selected = selector_.items.empty() ? -1 : 0;
  RecordToControls();
  for (int id : {kSelectorId, kFromId, kToId}) SyncCombo(id);
  DrawPreview(true);
  MarkPickableFields();
}

void CElementPreviewDialog::DrawPreview(bool fit) {
  const wing_editors::PreviewView view = wing_editors::ViewOfSelector(project_, selector_);
  // With no valid view the viewer keeps its earlier drawing and zoom.
  if (!view.valid) return;
  CChildCadViewer& v = viewer_->Viewer();
  if (view.planform) {
    CCadDrawing* main = project_.GetMainDrawing();
    v.Drawing = main;
    // Points picked on the planform are measured from the project's first image point; on a
    // station the origin is 0, 0.
    v.InputOrigin = CPoint2D(project_.Punto1ImmagineMM.x, project_.Punto1ImmagineMM.y);
    if (const auto& draw = wing_editors::SharedPreviewLayerDrawers().drawPlan) draw(project_, Options, PlanRequest());
    // The transparency slider is shown only when the main drawing has a background picture; a
    // project may have no main drawing, hence the null test.
    const bool picture = main && main->background.HasPicture();
    slider_->setVisible(picture);
    sliderLabel_->setVisible(picture);
  } else {
    wing_editors::DrawStationPreview(project_, *drawing_, view.panel, view.station, Options, StationRequest());
    v.Drawing = drawing_.get();
    v.InputOrigin = CPoint2D(0.0, 0.0);
    slider_->setVisible(false);
    sliderLabel_->setVisible(false);
  }
  // Fitting is for a change of view; a redraw of the same view keeps the user's zoom.
  if (fit) v.ZoomFit();
  else v.Redraw();
  viewer_->viewport()->update();
}

// Reads the controls before apply, so that it works on what the user typed, then shows the record
// again, including values that apply changed.
void CElementPreviewDialog::ApplyAndShow(const std::function<void()>& apply) {
  platform::WaitCursor wait;
  QWidget* focus = QApplication::focusWidget();
  ControlsToRecord();
  apply();
  // The old value is restored rather than set to true, so a call made while handlers were already
  // held back doesn't release them early.
  const bool wasReady = ready_;
  ready_ = false;
  RecordToControls();
  ready_ = wasReady;
  DrawPreview(false);
  // Refilling may disable or move the focused field; the focus goes back only to an enabled widget
  // inside this dialog.
  if (focus && isAncestorOf(focus) && focus->isEnabled()) focus->setFocus();
}

wing_editors::PreviewPickContext CElementPreviewDialog::PickBase() {
  return wing_editors::PreviewPickContext{project_, from_, to_, selector_, viewer_->Viewer(), focused_, viewer_};
}

void CElementPreviewDialog::OnSelectorChanged() {
  DrawPreview(true);
  MarkPickableFields();
}

void CElementPreviewDialog::OnCustomize() {
  if (runPreviewOptions && runPreviewOptions(Options)) DrawPreview(false);
}

// Turns a field's text red when a probe finds that it can take a point or a measure in the current
// view. Must run again after each change of view or range, since the answer depends on them.
void CElementPreviewDialog::MarkPickableFields() {
  CChildCadViewer& v = viewer_->Viewer();
  v.ClearHelpMark();
  const auto pickable = [&](int id) {
    return PickPoint(PickMode::Probe, id) == PickResult::Pickable ||
           PickMeasure(PickMode::Probe, id) == PickResult::Pickable;
  };
  for (int id : {kSelectorId, kFromId, kToId}) Combo(id)->SetRedText(pickable(id));
  for (controls::ColorEditBase* e : pickable_) {
    bool ok = false;
    // The control id is the object name without its first two letters: "id1381" gives 1381. A name
    // with no number leaves ok false and the text isn't red.
    const int id = e->objectName().mid(2).toInt(&ok);
    e->SetRedText(ok && pickable(id));
  }
  AfterMarks();
  viewer_->viewport()->update();
}

// A null control means that a field lost the focus. The mark is then cleared, but focused_ keeps
// the last id, so a later pick still goes to that field.
void CElementPreviewDialog::OnFieldFocus(QWidget* control) {
  CChildCadViewer& v = viewer_->Viewer();
  // A field that loses the focus to the preview keeps its mark there.
  QWidget* now = QApplication::focusWidget();
  if (!control && now && (now == viewer_ || viewer_->isAncestorOf(now))) return;
  v.ClearHelpMark();
  if (control) {
    bool ok = false;
    const int id = control->objectName().mid(2).toInt(&ok);
    if (ok) {
      focused_ = id;
      // The results are ignored: the probes run for the help mark they set in the viewer, which
      // the repaint below shows.
      PickPoint(PickMode::Probe, id);
      PickMeasure(PickMode::Probe, id);
    }
  }
  viewer_->RepaintNow();
}

void CElementPreviewDialog::OnViewerPicked(int message) {
  const int control = focused_;
  // 0 means that no field has had the focus yet, so the pick has no target.
  if (!control) return;
  const PickResult r = message == kValuePicked ? PickMeasure(PickMode::Apply, control)
                                               : PickPoint(PickMode::Apply, control);
  if (r == PickResult::Applied) AfterApplied(control);
}

void CElementPreviewDialog::AfterApplied(int control) {
  if (control == kFromId || control == kToId) SyncCombo(control);
  if (control == kSelectorId) {
    // The sync holds back the combo's own handler, so the redraw and the marks are done here. A
    // new view changes no element data, hence no UpdatePreview.
    SyncCombo(kSelectorId);
    DrawPreview(true);
    MarkPickableFields();
    return;
  }
  const bool ctrl = ctrlHeld ? ctrlHeld() : (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
  if (!ctrl) UpdatePreview();
}

void CElementPreviewDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    viewer_->Viewer().CancelInput();
    viewer_->RepaintNow();
    // Accepted here and not passed on, because QDialog would close on Escape.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CElementPreviewDialog::wheelEvent(QWheelEvent* event) {
  // The wheel event arrives at the dialog, so the position is turned into viewport coordinates;
  // the viewer is also told whether the pointer lies over it.
  const QPoint at = viewer_->viewport()->mapFromGlobal(event->globalPosition().toPoint());
  viewer_->Viewer().HandleMouseWheel(event->angleDelta().y(), viewer_->viewport()->rect().contains(at), at.x(), at.y());
  event->accept();
}

namespace wing_editors {

// Returns a reference, so assigning to the result replaces the runner for later calls.
DialogRunner& ElementEditorRunner() {
  static DialogRunner runner = [](QDialog& d) { return d.exec(); };
  return runner;
}

bool RunElementEditor(CElementPreviewDialog& dialog, PreviewOptionFlags& pageFlags) {
  // The dialog works on its own flags; after Cancel the page's flags are as they were.
  dialog.Options.CopyFlags(pageFlags);
  const bool ok = ElementEditorRunner()(dialog) == QDialog::Accepted;
  if (ok) pageFlags.CopyFlags(dialog.Options);
  return ok;
}

}  // namespace wing_editors
