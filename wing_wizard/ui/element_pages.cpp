/*
 * Builds and runs the wizard pages that edit a list of wing elements: sheetings, leading edges and
 * trailing edges. CElementPageFrame lays out the list, the buttons and the preview.
 * CElementListPage ties them to a logic object chosen by its Traits, and CEdgePage adds the fields
 * that both edge pages share. Data goes round in a loop: WidgetsToLogic copies the form into
 * logic_->Controls, the logic acts on it, and Refresh writes the list, form and drawing back from
 * the logic. A handler that needs what was typed must therefore read the widgets before it calls
 * Refresh. OnInitDialog must have built the widgets and logic_ before OnSetActive or another
 * handler uses them.
 */
#include "wing_wizard/ui/element_pages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "controls/buttons.h"
#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "drawing/cad_drawing.h"
#include "foam_cutting/ui/wizard_dialogs.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "project/progetto.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/ui/preview_options_dialog.h"
#include "wing_editors/ui/sheeting_parts_dialog.h"
#include "project/preview_pages.h"
#include "wing_wizard/wing_layers.h"

using controls::SetControlId;
using platform::qt::ToQ;
using namespace wing_wizard;

// The parent owns the button, so callers keep a plain pointer and never delete it. The id goes
// both to the constructor and to SetControlId.
QPushButton* wing_wizard::NewPageButton(QWidget* parent, int id, const QString& text) {
  auto* b = new CIconButton(parent, id);
  SetControlId(b, id);
  b->setText(text);
  return b;
}

namespace {

// Reads the unit at the moment of the call, so a label built from it keeps that text until someone
// sets it again.
QString UnitText() { return ToQ(g_pUnits()->LengthUnitAbbrev()); }

}  // namespace

// ---- the frame ---------------------------------------------------------------------

CElementPageFrame::CElementPageFrame(QString caption, PreviewStage stage, const char* traceName)
    : CProgettoPageBase(std::move(caption)), stage_(stage), traceName_(traceName), preview_(std::make_unique<CCadDrawing>()) {
  // preview_ is the page's own drawing. ShowPreview hands it to DrawElementPreview, which may
  // return it or another drawing.
  preview_->Initialize({}, nullptr);
}

// Defined here, where cad_drawing.h is included, because the unique_ptr needs the complete
// CCadDrawing type to delete it.
CElementPageFrame::~CElementPageFrame() = default;

// Redraws the plan and rib layers first, since the project may have changed on another page, then
// lets the logic catch up. The preview combo is filled after ActivateLogic and before Refresh, so
// that the form is read back with the current items in place. The project is dereferenced without
// a test, so the page must not be activated without one.
void CElementPageFrame::OnSetActive() {
  LogTrace(std::string(traceName_) + "::OnSetActive()");
  platform::UI().SetWaitCursor(true);
  CProgetto& project = *GetProject();
  DrawWingPlanLayer(project, -1);
  DrawRibsLayer(project, -1, -1);
  ActivateLogic();
  FillCombo(PreviewCombo(), Core().Preview);
  Refresh(true);
  ActivateSheetLook();
  platform::UI().SetWaitCursor(false);
  CProgettoPageBase::OnSetActive();
}

controls::WizardMove CElementPageFrame::OnWizardNext() {
  LogTrace(std::string(traceName_) + "::OnWizardNext()");
  return GoNextPage();
}

controls::WizardMove CElementPageFrame::OnWizardBack() {
  LogTrace(std::string(traceName_) + "::OnWizardBack()");
  return GoPreviousPage();
}

// Connects the controls that work alike on every page built on the frame. Call it after
// BuildFrame, which creates them, and once per page, because a second call would make each click
// act twice.
void CElementPageFrame::ConnectCommon() {
  connect(undo_, &QPushButton::clicked, this, [this] {
    UndoLogic(false);
    Refresh(false);
  });
  connect(redo_, &QPushButton::clicked, this, [this] {
    UndoLogic(true);
    Refresh(false);
  });
  connect(options_, &QPushButton::clicked, this, [this] {
    RunPreviewOptions(Core().Options);
    Refresh(false);
  });
  // activated fires when the user picks an item, not when code calls setCurrentIndex, so filling
  // the combo can't come back here. A new view may have other extents, hence the zoom to fit.
  connect(previewCombo_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    Core().Preview.selected = i;
    Refresh(true);
  });
}

// BuildFrame asks for this id when it creates the options button, so a page changes the caption by
// overriding the method.
int CElementPageFrame::PreviewOptionsTextId() const { return platform::text_id::kPreviewPictCustomization; }

// Puts the list and its buttons on the left, the settings on the right, and the preview bar and
// viewer below. An empty text leaves out its part: no add text means no add_ button, no settings
// title means no settings grid. A caller that leaves one out must not use its pointer afterwards.
void CElementPageFrame::BuildFrame(const Texts& texts, const QString& settingsTitle, bool rangeCombos) {
  QWidget* body = Body();
  auto* outer = new QVBoxLayout(body);
  auto* top = new QHBoxLayout;
  outer->addLayout(top);

  auto* left = new QVBoxLayout;
  top->addLayout(left, 1);
  left->addWidget(new QLabel(texts.listLabel, body));
  list_ = new QListWidget(body);
  SetControlId(list_, element_ids::kList);
  left->addWidget(list_);
  // The add button spans both columns of row 0. Rows 1 and 2 keep their numbers when it is left
  // out, and the empty row then takes no height.
  auto* listButtons = new QGridLayout;
  left->addLayout(listButtons);
  if (!texts.add.isEmpty()) {
    add_ = NewPageButton(body, element_ids::kAdd, texts.add);
    listButtons->addWidget(add_, 0, 0, 1, 2);
  }
  remove_ = NewPageButton(body, element_ids::kRemove, texts.remove);
  removeAll_ =
      NewPageButton(body, element_ids::kRemoveAll, ToQ(platform::LoadText(platform::text_id::kRemoveAllButton)));
  undo_ = NewPageButton(body, element_ids::kUndo, ToQ(platform::LoadText(platform::text_id::kUndoButton)));
  redo_ = NewPageButton(body, element_ids::kRedo, ToQ(platform::LoadText(platform::text_id::kRedoButton)));
  listButtons->addWidget(remove_, 1, 0);
  listButtons->addWidget(removeAll_, 1, 1);
  listButtons->addWidget(undo_, 2, 0);
  listButtons->addWidget(redo_, 2, 1);

  auto* right = new QVBoxLayout;
  top->addLayout(right, 2);
  if (!settingsTitle.isEmpty()) {
    settingsGroup_ = new QGroupBox(settingsTitle, body);
    settings_ = new QGridLayout(settingsGroup_);
    right->addWidget(settingsGroup_);
  }
  // The range combos are created here but put in no layout. The page places them itself, as
  // CElementListPage does in row 1 of the settings grid.
  if (rangeCombos) {
    from_ = new CComboBoxColor(body, element_ids::kFrom);
    to_ = new CComboBoxColor(body, element_ids::kTo);
    SetControlId(from_, element_ids::kFrom);
    SetControlId(to_, element_ids::kTo);
    from_->SetColorKind(4);
    to_->SetColorKind(4);
  }
  if (!texts.apply.isEmpty()) {
    apply_ = NewPageButton(body, element_ids::kApply, texts.apply);
    right->addWidget(apply_);
  }
  right->addStretch(1);

  auto* bar = new QHBoxLayout;
  outer->addLayout(bar);
  previewCombo_ = new CComboBoxColor(body, element_ids::kPreviewCombo);
  SetControlId(previewCombo_, element_ids::kPreviewCombo);
  previewCombo_->SetColorKind(4);
  bar->addWidget(previewCombo_, 1);
  preview3D_ =
      NewPageButton(body, element_ids::k3DPreview, ToQ(platform::LoadText(platform::text_id::kPreview3DButton)));
  options_ = NewPageButton(body, element_ids::kPreviewOptions, ToQ(platform::LoadText(PreviewOptionsTextId())));
  bar->addWidget(preview3D_);
  bar->addWidget(options_);
  sliderLabel_ = new QLabel(ToQ(platform::LoadText(platform::text_id::kTranspLabel)), body);
  SetControlId(sliderLabel_, element_ids::kSliderLabel);
  bar->addWidget(sliderLabel_);
  slider_ = CreateTransparencySlider();
  bar->addWidget(slider_);

  CChildCadViewerWidget* viewer = CreatePreviewViewer();
  viewer->setMinimumHeight(200);
  outer->addWidget(viewer, 3);
}

// Rebuilds the items with signals blocked, so no handler sees a half-filled combo. A selected
// value of -1 leaves the combo with nothing chosen.
void CElementPageFrame::FillCombo(QComboBox* combo, const SectionCombo& items) {
  const QSignalBlocker block(combo);
  combo->clear();
  for (const SectionComboItem& item : items.items) combo->addItem(ToQ(item.text), item.data);
  combo->setCurrentIndex(items.selected);
}

// Moves the selection without touching the items, so it is right only while the combo still holds
// the items from the last FillCombo with the same list.
void CElementPageFrame::SelectCombo(QComboBox* combo, const SectionCombo& items) {
  const QSignalBlocker block(combo);
  combo->setCurrentIndex(items.selected);
}

// A null combo leaves the stored selection as it was. An empty combo, or one with nothing chosen,
// stores -1.
void CElementPageFrame::ReadCombo(const QComboBox* combo, SectionCombo& items) {
  if (combo) items.selected = combo->currentIndex();
}

// Without the blocker, clear and setCurrentRow would emit currentRowChanged, and
// OnSelectionChanged would select other rows in the logic while the list is being rebuilt. The
// selected value must be -1 or a valid row: -1 leaves no current row and skips the scroll, for
// which there would be no item.
void CElementPageFrame::SetRows(const std::vector<QString>& rows, int selected) {
  const QSignalBlocker block(list_);
  list_->clear();
  for (const QString& r : rows) list_->addItem(r);
  list_->setCurrentRow(selected);
  if (selected >= 0) list_->scrollToItem(list_->item(selected));
}

// Returns -1 both before the list exists and when no row is current.
int CElementPageFrame::Row() const { return list_ ? list_->currentRow() : -1; }

// Draws the chosen view and shows it. If DrawElementPreview returns null, the method stops before
// touching the viewer, so the previous picture and slider state stay.
void CElementPageFrame::ShowPreview(ElementPageCore& logic, const PreviewHighlight& highlight, bool zoom) {
  CChildCadViewerWidget* viewer = PreviewViewer();
  CProgetto* project = GetProject();
  if (!viewer || !project) return;
  CCadDrawing* drawing = DrawElementPreview(*project, *preview_, logic.Preview, logic.Options, stage_, highlight);
  if (!drawing) return;
  shown_ = drawing;
  CChildCadViewer& v = viewer->Viewer();
  // The viewer gets a plain pointer, so the drawing must outlive its display. preview_ does so as
  // a member of the page.
  v.Drawing = drawing;
  // A drawing other than the page's own is treated as the wing plan. Its input origin is then the
  // project's Punto1ImmagineMM, while the page's own drawing uses 0,0.
  const bool planform = drawing != preview_.get();
  v.InputOrigin = planform ? project->Punto1ImmagineMM : CPoint2D(0.0, 0.0);
  // The transparency slider acts on a background picture, so it and its label appear when the plan
  // is shown and has a picture path.
  const bool picture = planform && !drawing->background.path.empty();
  slider_->setVisible(picture);
  sliderLabel_->setVisible(picture);
  if (zoom)
    v.ZoomFit();
  else
    v.Redraw();
}

// The dialog's result is not passed on, so the caller redraws whether it was accepted or
// cancelled.
void CElementPageFrame::RunPreviewOptions(PreviewOptionFlags& options) {
  CDialPreviewOptions dialog(options, this);
  dialog.exec();
}

// Uses two neighbouring cells: column 2 puts the label in column 2 and the control in column 3.
// The label takes the control's parent, so the control must already have one.
QWidget* CElementPageFrame::NewLabeled(QGridLayout* grid, int row, int column, const QString& label,
                                       QWidget* control) {
  grid->addWidget(new QLabel(label, control->parentWidget()), row, column);
  grid->addWidget(control, row, column + 1);
  return control;
}

// ---- one page of the design ----------------------------------------------------------

template <class Traits>
CElementListPage<Traits>::CElementListPage(QString caption, PreviewStage stage, Texts texts, QString settingsTitle)
    : CElementPageFrame(std::move(caption), stage, Traits::kPageName) {
  // The widgets are built later, in OnInitDialog, so the texts wait in a property. Their order
  // here must match the indexes used there: t[0] to t[3] are the list label, add, remove and
  // apply, and t[4] is the settings title.
  setProperty("pageTexts", QStringList{texts.listLabel, texts.add, texts.remove, texts.apply, settingsTitle});
}

// Without a project it returns before building anything, and logic_ and the widgets don't exist.
// Otherwise it builds the frame, the shared rows, the page's own rows and the logic in that order,
// then connects the signals and fills the form.
template <class Traits>
void CElementListPage<Traits>::OnInitDialog() {
  CProgetto* project = GetParentSheetProject();
  if (!project) return;
  InitPage(*project);
  const QStringList t = property("pageTexts").toStringList();
  BuildFrame({t[0], t[1], t[2], t[3]}, t[4]);
  // Rows 0 and 1 of the settings grid belong to the name and the range. The pages put their own
  // fields from row 2 down; the edge pages also use the free cells beside the name.
  name_ = new QLineEdit(SettingsGroup());
  SetControlId(name_, element_ids::kName);
  NewLabeled(SettingsGrid(), 0, 0, ToQ(platform::LoadText(platform::text_id::kNameLabelField)), name_);
  SettingsGrid()->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kApplyFromLabel)), SettingsGroup()), 1,
                            0);
  SettingsGrid()->addWidget(from_, 1, 1);
  SettingsGrid()->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kToLabel)), SettingsGroup()), 1, 2);
  SettingsGrid()->addWidget(to_, 1, 3);
  // Runs before logic_ is created, so an override may connect handlers that use the logic later
  // but must not touch it directly.
  BuildSettings();
  logic_ = std::make_unique<Logic>(*project);
  logic_->Init();

  // Object names have the form "id" plus the control number. UpdatePickMarks and OnEditFocus get
  // the number back by skipping the first two characters.
  List()->setObjectName(QStringLiteral("id%1").arg(element_ids::kList));
  QObject::connect(List(), &QListWidget::currentRowChanged, this, [this](int) { OnSelectionChanged(); });
  QObject::connect(AddButton(), &QPushButton::clicked, this, [this] { OnAddElement(); });
  QObject::connect(ApplyButton(), &QPushButton::clicked, this, [this] { OnApply(); });
  QObject::connect(RemoveButton(), &QPushButton::clicked, this, [this] { OnRemoveElement(); });
  QObject::connect(RemoveAllButton(), &QPushButton::clicked, this, [this] { OnRemoveAll(); });
  QObject::connect(preview3D_, &QPushButton::clicked, this, [this] { On3DPreview(); });
  ConnectCommon();
  QObject::connect(from_, qOverload<int>(&QComboBox::activated), this, [this](int) { OnRangeChanged(); });
  QObject::connect(to_, qOverload<int>(&QComboBox::activated), this, [this](int) { OnRangeChanged(); });
  // The combos are watched too, because a pick in the viewer can go to whichever of them had the
  // last focus notice.
  for (QWidget* w : {static_cast<QWidget*>(from_), static_cast<QWidget*>(to_), static_cast<QWidget*>(PreviewCombo())})
    WatchPicks(w);
  PreviewViewer()->onPicked = [this](int message) { OnPicked(message); };
  // The form must be filled before UpdateControls, which starts by reading it. The other way
  // round, the empty widgets would overwrite the values set by Init.
  WorkingCopyToWidgets();
  UpdateControls();
}

// Makes a control a possible target for viewer picks. Edits are also remembered in pickEdits, so
// that UpdatePickMarks can colour them, while combos just report their focus. A control of another
// type is ignored.
template <class Traits>
void CElementListPage<Traits>::WatchPicks(QWidget* control) {
  if (auto* edit = qobject_cast<controls::ColorEditBase*>(control)) {
    pickEdits.push_back(edit);
    QObject::connect(edit, &controls::ColorEditBase::editNotify, this, [this](QWidget* w) { OnEditFocus(w); });
  } else if (auto* combo = qobject_cast<CComboBoxColor*>(control)) {
    QObject::connect(combo, &CComboBoxColor::editNotify, this, [this](QWidget* w) { OnEditFocus(w); });
  }
}

// Activate comes first because it may change the range lists; the combos are then refilled, not
// merely reselected. WorkingCopyToWidgets needs those new items to set the selection.
template <class Traits>
void CElementListPage<Traits>::ActivateLogic() {
  logic_->Activate();
  FillCombo(from_, logic_->From);
  FillCombo(to_, logic_->To);
  WorkingCopyToWidgets();
}

template <class Traits>
void CElementListPage<Traits>::UndoLogic(bool redo) {
  if (redo)
    logic_->Redo();
  else
    logic_->Undo();
}

// The blocker here stops signals sent by the page itself, not those of its children; SelectCombo
// blocks the combos on its own. Check boxes and radio buttons need no blocker, since setChecked
// doesn't emit the clicked signal that the handlers listen to.
template <class Traits>
void CElementListPage<Traits>::WorkingCopyToWidgets() {
  const QSignalBlocker block(this);
  name_->setText(ToQ(logic_->Controls.name));
  SelectCombo(from_, logic_->From);
  SelectCombo(to_, logic_->To);
  FieldsToWidgets();
}

// Copies the whole form, not just the field that changed, and changes no element by itself. The
// element list changes when Add, Apply or another logic call follows.
template <class Traits>
void CElementListPage<Traits>::WidgetsToLogic() {
  logic_->Controls.name = name_->text().toStdString();
  ReadCombo(from_, logic_->From);
  ReadCombo(to_, logic_->To);
  ReadCombo(PreviewCombo(), logic_->Preview);
  WidgetsToFields();
}

// Rewrites the list, form and drawing from the logic. Text typed since the last WidgetsToLogic is
// replaced, so handlers that must keep it read the form first.
template <class Traits>
void CElementListPage<Traits>::Refresh(bool zoom) {
  std::vector<QString> rows;
  for (const std::string& r : logic_->RowTexts()) rows.push_back(ToQ(r));
  SetRows(rows, logic_->SelectedRow);
  WorkingCopyToWidgets();
  PreviewHighlight h;
  // With no element selected, linkId keeps its default and the row alone tells the drawing what to
  // mark.
  h.element = logic_->SelectedRow;
  if (const auto* e = logic_->Selected()) h.linkId = e->Id;
  // An empty list shows its view whole.
  ShowPreview(*logic_, h, zoom || logic_->Count() == 0);
  UpdateControls();
}

// Reads the form, lets the logic adjust the values to one another, then writes the fields back and
// sets the buttons. The name and the range combos are read but not written back.
// UpdateSettingsLayout comes after FieldsToWidgets because it depends on the adjusted values, for
// instance on the state of the thin box.
template <class Traits>
void CElementListPage<Traits>::UpdateControls() {
  WidgetsToLogic();
  logic_->UpdateControls();
  FieldsToWidgets();
  RemoveButton()->setEnabled(logic_->CanRemove());
  ApplyButton()->setEnabled(logic_->CanApply());
  RemoveAllButton()->setEnabled(logic_->CanRemoveAll());
  UndoButton()->setEnabled(logic_->CanUndo());
  RedoButton()->setEnabled(logic_->CanRedo());
  UpdateSettingsLayout();
  SetChanged(logic_->IsChanged() ? 1 : 0);
  UpdatePickMarks();
}

// Colours red the edits that can take a pick in the current state. It runs at the end of each
// UpdateControls, as the answer can change with the form, and it removes the help mark, which may
// no longer fit.
template <class Traits>
void CElementListPage<Traits>::UpdatePickMarks() {
  if (PreviewViewer()) PreviewViewer()->Viewer().ClearHelpMark();
  for (controls::ColorEditBase* e : pickEdits) {
    // A name such as "id1234" gives 1234. A name with no number after the prefix gives 0.
    const int id = e->objectName().mid(2).toInt();
    e->SetRedText(logic_->Pickable(id, false) || logic_->Pickable(id, true));
  }
}

// Works like Refresh but leaves the rows alone, because it is called from the list's own signal,
// and keeps the zoom. The form is not read before Select, so edits that were not applied are
// dropped. It must be refilled before UpdateControls, which would otherwise read the previous
// element's values into the new selection.
template <class Traits>
void CElementListPage<Traits>::OnSelectionChanged() {
  logic_->Select(Row());
  WorkingCopyToWidgets();
  PreviewHighlight h;
  h.element = logic_->SelectedRow;
  if (const auto* e = logic_->Selected()) h.linkId = e->Id;
  ShowPreview(*logic_, h, false);
  UpdateControls();
}

// The form is read first, so that the new element is made from what is on screen.
template <class Traits>
void CElementListPage<Traits>::OnAddElement() {
  WidgetsToLogic();
  logic_->Add();
  Refresh(false);
}

template <class Traits>
void CElementListPage<Traits>::OnApply() {
  WidgetsToLogic();
  logic_->Apply();
  Refresh(false);
}

// Removal needs nothing from the form, so the form isn't read; Refresh then shows the logic's own
// values.
template <class Traits>
void CElementListPage<Traits>::OnRemoveElement() {
  logic_->Remove();
  Refresh(false);
}

// A false result means nothing was removed, and the form, including unread typing, stays as it is.
template <class Traits>
void CElementListPage<Traits>::OnRemoveAll() {
  if (logic_->RemoveAll()) Refresh(false);
}

// A new range affects the buttons and field states at once. The list and drawing stay, because no
// element changes until the range is applied.
template <class Traits>
void CElementListPage<Traits>::OnRangeChanged() {
  WidgetsToLogic();
  UpdateControls();
}

// Remembers which control has the focus and marks in the viewer the place its value refers to. A
// null control sets focused_ to 0, which shows no mark and makes OnPicked ignore clicks.
template <class Traits>
void CElementListPage<Traits>::OnEditFocus(QWidget* control) {
  if (PreviewViewer()) PreviewViewer()->Viewer().ClearHelpMark();
  focused_ = control ? control->objectName().mid(2).toInt() : 0;
  if (!PreviewViewer()) return;
  // The marks are worked out from the logic's values, so what was just typed must reach it first.
  WidgetsToLogic();
  CPoint2D at;
  CChildCadViewer& viewer = PreviewViewer()->Viewer();
  LineMark line;
  // The point is tried first, then the line. A line with its angle flag set is shown as an angle
  // from its base direction; otherwise the last branch asks for the line again and shows it as a
  // pair of points.
  if (focused_ && logic_->MarkPoint(focused_, at))
    viewer.ShowHelpMarkPoint(at.x, at.y, 0, 0, -1e30, 1e30, -1e30, 1e30);
  else if (focused_ && logic_->MarkLine(focused_, line) && line.angle)
    viewer.ShowHelpMarkAngles(line.a.x, line.a.y, line.baseDegrees, line.angleDegrees, 0, 1, -45.0, 45.0);
  else if (focused_ && logic_->MarkLine(focused_, line))
    viewer.ShowHelpMarkPair(line.a.x, line.a.y, line.b.x, line.b.y, 0, 0, 1, 0, -1e30, 1e30, -1e30, 1e30);
  // Redraws even when no mark was found, so that the old one leaves the screen.
  PreviewViewer()->Viewer().Redraw();
}

// Offers a viewer pick to the control that last reported focus. The form is read first because
// Refresh rewrites all fields, and values typed elsewhere would be lost.
template <class Traits>
void CElementListPage<Traits>::OnPicked(int message) {
  if (!focused_) return;
  WidgetsToLogic();
  const CChildCadViewer& v = PreviewViewer()->Viewer();
  ViewerPick pick;
  pick.point = v.PickedPoint;
  pick.angle = v.PickedAngle;
  pick.length = v.PickedDistance;
  const bool ctrl = QApplication::keyboardModifiers() & Qt::ControlModifier;
  // One message stands for a measured value and is treated as a line pick; other messages count as
  // point picks. The logic gets the point, angle and distance in both cases and takes what the
  // field needs.
  const bool line = message == wing_editors::kValuePicked;
  // A refused pick leaves form and drawing unchanged and gives no beep.
  if (!logic_->TakePick(focused_, pick, line, ctrl)) return;
  QApplication::beep();
  // Zooms to fit when the pick went to the preview combo, since that can change the view. For
  // other fields the user's zoom is kept.
  Refresh(focused_ == element_ids::kPreviewCombo);
}

// ---- the sheetings page ----------------------------------------------------------------

CProgettoPageCoperture::CProgettoPageCoperture()
    : CElementListPage(ToQ(platform::LoadText(platform::text_id::kSheetingsPage)), PreviewStage::Sheetings,
                       {ToQ(platform::LoadText(platform::text_id::kListOfSheetingsLabel)),
                        ToQ(platform::LoadText(platform::text_id::kAddSheetingButton)),
                        ToQ(platform::LoadText(platform::text_id::kRemoveSheetingButton)),
                        ToQ(platform::LoadText(platform::text_id::kApplySheetingButton))},
                       ToQ(platform::LoadText(platform::text_id::kSheetingSettingsGroup))) {}

// Takes effect because BuildFrame runs from OnInitDialog. A virtual call from the base constructor
// would not reach this override.
int CProgettoPageCoperture::PreviewOptionsTextId() const { return platform::text_id::kPreviewPicCustomization; }

// Fills rows 2 to 6, below the shared name and range rows. The depth edit isn't passed to
// WatchPicks, so it is not among the edits coloured for picking.
void CProgettoPageCoperture::BuildSettings() {
  QWidget* g = SettingsGroup();
  QGridLayout* grid = SettingsGrid();
  depth_ = new CEditDoubleUMPos(g, sheeting_ids::kDepth);
  SetControlId(depth_, sheeting_ids::kDepth);
  depthLabel_ = new QLabel(ToQ(platform::LoadText(platform::text_id::kDepthLabel)), g);
  SetControlId(depthLabel_, sheeting_ids::kDepthLabel);
  depthUnit_ = new QLabel(UnitText(), g);
  SetControlId(depthUnit_, sheeting_ids::kDepthUnit);
  grid->addWidget(depthLabel_, 2, 0);
  grid->addWidget(depth_, 2, 1);
  grid->addWidget(depthUnit_, 2, 2);
  upper_ = new QCheckBox(ToQ(platform::LoadText(platform::text_id::kUpperSideBox)), g);
  lower_ = new QCheckBox(ToQ(platform::LoadText(platform::text_id::kLowerSideBox)), g);
  thin_ = new QCheckBox(ToQ(platform::LoadText(platform::text_id::kThinSheetingBox)), g);
  SetControlId(upper_, sheeting_ids::kUpper);
  SetControlId(lower_, sheeting_ids::kLower);
  SetControlId(thin_, sheeting_ids::kThin);
  grid->addWidget(upper_, 3, 0, 1, 2);
  grid->addWidget(lower_, 4, 0, 1, 2);
  grid->addWidget(thin_, 5, 0, 1, 2);
  // The thin box decides whether depth is shown, so the layout has to follow each click.
  QObject::connect(thin_, &QCheckBox::clicked, this, [this] { UpdateControls(); });
  auto* parts = new QPushButton(ToQ(platform::LoadText(platform::text_id::kSheetingPartsButton)), g);
  SetControlId(parts, sheeting_ids::kSheetingParts);
  grid->addWidget(parts, 6, 0, 1, 4);
  QObject::connect(parts, &QPushButton::clicked, this, [this] { OnSheetingParts(); });
  // Comes last, once the fields the ranges apply to are children of the group.
  controls::ApplyFieldRanges(*g, wing_wizard::SheetingsPageRanges());
}

// The form is read before the dialog opens, so the Refresh at the end brings back what was typed.
// If the dialog reports false, nothing is recalculated or redrawn.
void CProgettoPageCoperture::OnSheetingParts() {
  WidgetsToLogic();
  if (!RunSheetingPartsDialog(*GetProject(), logic_->Options, this)) return;
  platform::UI().SetWaitCursor(true);
  logic_->ListEdited();
  platform::UI().SetWaitCursor(false);
  Refresh(false);
}

// The cast relies on BuildSettings having created depth_ as a CEditDoubleUMPos. A change of type
// there must be followed here and in WidgetsToFields.
void CProgettoPageCoperture::FieldsToWidgets() {
  const SheetingFields& f = logic_->Controls;
  static_cast<CEditDoubleUM*>(depth_)->SetValue(f.depthMM);
  upper_->setChecked(f.upper != 0);
  lower_->setChecked(f.lower != 0);
  thin_->setChecked(f.thin != 0);
}

void CProgettoPageCoperture::WidgetsToFields() {
  SheetingFields& f = logic_->Controls;
  f.depthMM = static_cast<CEditDoubleUM*>(depth_)->GetValue();
  f.upper = upper_->isChecked();
  f.lower = lower_->isChecked();
  f.thin = thin_->isChecked();
}

// Hides the depth controls for a thin sheeting without clearing them. WidgetsToFields still reads
// the hidden value, so it is back when the box is cleared.
void CProgettoPageCoperture::UpdateSettingsLayout() {
  const bool shown = !thin_->isChecked();
  depth_->setVisible(shown);
  depthLabel_->setVisible(shown);
  depthUnit_->setVisible(shown);
}

// Uses the logic's options and selected row and doesn't read the form first, so values typed but
// not applied are no part of the preview.
void CProgettoPageCoperture::On3DPreview() {
  if (!CanShow3DPreview()) return;
  Build3DPreviewSheetings(*GetProject(), logic_->Options, logic_->SelectedRow);
}

// ---- the edge pages ----------------------------------------------------------------

template <class Traits>
void CEdgePage<Traits>::BuildEdgeSettings(bool leading) {
  // Builds the settings for both kinds of edge. A leading edge gets four types, the front
  // insertion box and the distances from the nose; a trailing edge gets two types and the size
  // mode combo. Pointers of controls that a page doesn't create stay null, and the methods below
  // test largeClip_, sizeMode_, dx0_ and dx1_ before use.
  QWidget* g = this->SettingsGroup();
  QGridLayout* grid = this->SettingsGrid();
  // Creates a length edit that can take viewer picks. Sizes and thickness use the positive kind;
  // the nose distances and heights, which are offsets, use the plain one. Both must remain
  // CEditDoubleUM types, because the copy methods cast to that.
  const auto length = [&](int id, bool positive) -> controls::ColorEditBase* {
    controls::ColorEditBase* e = positive ? static_cast<controls::ColorEditBase*>(new CEditDoubleUMPos(g, id))
                                          : static_cast<controls::ColorEditBase*>(new CEditDoubleUM(g, id));
    SetControlId(e, id);
    this->WatchPicks(e);
    return e;
  };
  sign_ = new QLineEdit(g);
  SetControlId(sign_, element_ids::kSign);
  this->NewLabeled(grid, 0, 2, ToQ(platform::LoadText(platform::text_id::kSignLabel)), sign_);
  tapered_ = new QCheckBox(ToQ(platform::LoadText(platform::text_id::kTaperedBox)), g);
  SetControlId(tapered_, edge_ids::kTapered);
  extended_ = new QCheckBox(ToQ(platform::LoadText(platform::text_id::kExtendToCenterBox)), g);
  SetControlId(extended_, edge_ids::kExtended);
  grid->addWidget(tapered_, 2, 0);
  grid->addWidget(extended_, 2, 1);
  if (leading) {
    largeClip_ = new QCheckBox(ToQ(platform::LoadText(platform::text_id::kFrontInsertionBox)), g);
    SetControlId(largeClip_, edge_ids::kLargeClip);
    grid->addWidget(largeClip_, 2, 2, 1, 2);
  }
  namespace tid = platform::text_id;
  // The position in this list is the number stored in the type field, so reordering it changes
  // what stored values mean. The strip type is 3 on the leading page but 1 on the trailing one.
  const std::vector<int> typeTexts =
      leading ? std::vector<int>{tid::kEdgeStockType, tid::kEdgeVNotchType, tid::kEdgeRoundType, tid::kEdgeStripType}
              : std::vector<int>{tid::kEdgeStockType, tid::kEdgeStripType};
  const int firstType = leading ? edge_ids::kLEStock : edge_ids::kTEStock;
  // Ids run on from firstType, so the id constants of one page must be consecutive in this same
  // order.
  for (int i = 0; i < static_cast<int>(typeTexts.size()); ++i) {
    auto* r = new QRadioButton(ToQ(platform::LoadText(typeTexts[i])), g);
    SetControlId(r, firstType + i);
    grid->addWidget(r, 3, i);
    types_.push_back(r);
    QObject::connect(r, &QRadioButton::clicked, this, [this] { this->UpdateControls(); });
    // The type's picture beside its radio button selects it too.
    const int pictureId = leading ? edge_ids::kLEPicture + i : edge_ids::kLEPicture + 3 * i;
    // On the leading page the picture ids are kLEPicture plus 0 to 3. The trailing page uses steps
    // of 3, so its stock and strip pictures get plus 0 and plus 3, the same ids those types have
    // on the leading page.
    auto* picture = new QPushButton(r->text().left(1), g);
    SetControlId(picture, pictureId);
    picture->setFlat(true);
    picture->setFixedWidth(24);
    grid->addWidget(picture, 3, 4 + i);
    // setChecked doesn't emit clicked, so the radio button's own handler won't run and
    // UpdateControls must be called here.
    QObject::connect(picture, &QPushButton::clicked, this, [this, r] {
      r->setChecked(true);
      this->UpdateControls();
    });
  }
  placement_ = new QComboBox(g);
  SetControlId(placement_, edge_ids::kPlacement);
  // The item's position is stored as the placement value, so the order of these ids matters. The
  // same holds for the size mode below.
  for (int id : {64945, 64946, 64947}) placement_->addItem(ToQ(platform::LoadText(id)));
  this->NewLabeled(grid, 4, 0, ToQ(platform::LoadText(platform::text_id::kPlacementLabel)), placement_);
  QObject::connect(placement_, qOverload<int>(&QComboBox::activated), this, [this](int) { this->UpdateControls(); });
  if (!leading) {
    sizeMode_ = new QComboBox(g);
    SetControlId(sizeMode_, edge_ids::kSizeMode);
    for (int id : {64948, 64949}) sizeMode_->addItem(ToQ(platform::LoadText(id)));
    grid->addWidget(sizeMode_, 4, 2, 1, 2);
  }
  sizeLabel_ = new QLabel(g);
  SetControlId(sizeLabel_, edge_ids::kSizeLabel);
  size0_ = length(edge_ids::kSize0, true);
  size1_ = length(edge_ids::kSize1, true);
  // sizeLabel_ takes this cell when there is no size mode combo; otherwise an empty label does. It
  // is created on both pages because UpdateSettingsLayout may write to it on either.
  grid->addWidget(sizeMode_ ? static_cast<QWidget*>(new QLabel(QString(), g)) : sizeLabel_, 5, 0);
  grid->addWidget(size0_, 5, 1);
  grid->addWidget(size1_, 5, 2);
  grid->addWidget(new QLabel(UnitText(), g), 5, 3);
  // Without taper the second size follows the first while the user types: entering 6 in size0_
  // puts 6 in size1_. textEdited reports typing and not setText, so values loaded by
  // FieldsToWidgets don't start the copy.
  QObject::connect(size0_, &QLineEdit::textEdited, this, [this] {
    if (!tapered_->isChecked()) size1_->setText(size0_->text());
  });
  // Clearing the taper box makes both sizes equal at once, without waiting for the next keystroke.
  // The copied text reaches Controls at the next WidgetsToLogic.
  QObject::connect(tapered_, &QCheckBox::clicked, this, [this] {
    this->UpdateControls();
    if (!tapered_->isChecked()) size1_->setText(size0_->text());
  });
  thicknessLabel_ = new QLabel(g);
  SetControlId(thicknessLabel_, edge_ids::kThicknessLabel);
  thickness_ = length(edge_ids::kThickness, true);
  grid->addWidget(thicknessLabel_, 6, 0);
  grid->addWidget(thickness_, 6, 1);
  if (leading) {
    dx0_ = length(edge_ids::kDx0, false);
    dx1_ = length(edge_ids::kDx1, false);
    grid->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kDistFromNoseLabel)), g), 7, 0);
    grid->addWidget(dx0_, 7, 1);
    grid->addWidget(dx1_, 7, 2);
  }
  heightLabel_ = new QLabel(ToQ(platform::LoadText(platform::text_id::kHeightOverChordLabel)), g);
  SetControlId(heightLabel_, edge_ids::kHeightLabel);
  dy0_ = length(edge_ids::kDy0, false);
  dy1_ = length(edge_ids::kDy1, false);
  grid->addWidget(heightLabel_, 8, 0);
  grid->addWidget(dy0_, 8, 1);
  grid->addWidget(dy1_, 8, 2);
  angleLabel_ = new QLabel(ToQ(platform::LoadText(platform::text_id::kAngleRootTipLabel)), g);
  SetControlId(angleLabel_, edge_ids::kAngleLabel);
  // Angles have no length unit, so they use CEditDouble and can't come from the length helper.
  // Their ids and pick watching are therefore set by hand.
  angle0_ = new CEditDouble(g, edge_ids::kAngle0);
  angle1_ = new CEditDouble(g, edge_ids::kAngle1);
  SetControlId(angle0_, edge_ids::kAngle0);
  SetControlId(angle1_, edge_ids::kAngle1);
  this->WatchPicks(angle0_);
  this->WatchPicks(angle1_);
  grid->addWidget(angleLabel_, 9, 0);
  grid->addWidget(angle0_, 9, 1);
  grid->addWidget(angle1_, 9, 2);
  strategy_ = new QPushButton(ToQ(platform::LoadText(platform::text_id::kSetCuttingStrategyButton)), g);
  SetControlId(strategy_, edge_ids::kStrategy);
  grid->addWidget(strategy_, 10, 0, 1, 2);
  QObject::connect(strategy_, &QPushButton::clicked, this, [this] { OnCuttingStrategy(); });
  // The ranges differ between the two edges, hence the argument, and they are applied after all
  // fields exist.
  controls::ApplyFieldRanges(*g, wing_wizard::EdgePageRanges(leading));
}

// The strategy has no field in Controls. The dialog works directly on ModoInOut in the logic's
// working copy, so the two copy methods below don't carry it.
template <class Traits>
void CEdgePage<Traits>::OnCuttingStrategy() {
  // What was typed stays; the selected element takes the strategy on the next apply.
  this->WidgetsToLogic();
  EditEntryExitStrategy(this->logic_->WorkingCopy.ModoInOut, this);
}

// Checking one radio button clears the others in the group. A type outside the page's list changes
// none: on the trailing page, with two buttons, type 3 leaves the current choice.
template <class Traits>
void CEdgePage<Traits>::FieldsToWidgets() {
  const EdgeFields& f = this->logic_->Controls;
  sign_->setText(ToQ(f.sign));
  tapered_->setChecked(f.tapered != 0);
  extended_->setChecked(f.extended != 0);
  if (largeClip_) largeClip_->setChecked(f.largeClip != 0);
  if (f.type >= 0 && f.type < static_cast<int>(types_.size())) types_[static_cast<size_t>(f.type)]->setChecked(true);
  placement_->setCurrentIndex(f.placement);
  if (sizeMode_) sizeMode_->setCurrentIndex(f.sizeMode);
  static_cast<CEditDoubleUM*>(size0_)->SetValue(f.size0);
  static_cast<CEditDoubleUM*>(size1_)->SetValue(f.size1);
  static_cast<CEditDoubleUM*>(thickness_)->SetValue(f.thickness);
  if (dx0_) static_cast<CEditDoubleUM*>(dx0_)->SetValue(f.dx0);
  if (dx1_) static_cast<CEditDoubleUM*>(dx1_)->SetValue(f.dx1);
  static_cast<CEditDoubleUM*>(dy0_)->SetValue(f.dy0);
  static_cast<CEditDoubleUM*>(dy1_)->SetValue(f.dy1);
  static_cast<CEditDouble*>(angle0_)->SetValue(f.angle0, 2);
  static_cast<CEditDouble*>(angle1_)->SetValue(f.angle1, 2);
}

// Fields whose control this page doesn't have keep their old value, such as the nose distances on
// the trailing page. The type also stays if no radio button is checked. Hidden and disabled fields
// are read like the others.
template <class Traits>
void CEdgePage<Traits>::WidgetsToFields() {
  EdgeFields& f = this->logic_->Controls;
  f.sign = sign_->text().toStdString();
  f.tapered = tapered_->isChecked();
  f.extended = extended_->isChecked();
  if (largeClip_) f.largeClip = largeClip_->isChecked();
  for (size_t i = 0; i < types_.size(); ++i)
    if (types_[i]->isChecked()) f.type = static_cast<int>(i);
  f.placement = placement_->currentIndex();
  if (sizeMode_) f.sizeMode = sizeMode_->currentIndex();
  f.size0 = static_cast<CEditDoubleUM*>(size0_)->GetValue();
  f.size1 = static_cast<CEditDoubleUM*>(size1_)->GetValue();
  f.thickness = static_cast<CEditDoubleUM*>(thickness_)->GetValue();
  if (dx0_) f.dx0 = static_cast<CEditDoubleUM*>(dx0_)->GetValue();
  if (dx1_) f.dx1 = static_cast<CEditDoubleUM*>(dx1_)->GetValue();
  f.dy0 = static_cast<CEditDoubleUM*>(dy0_)->GetValue();
  f.dy1 = static_cast<CEditDoubleUM*>(dy1_)->GetValue();
  f.angle0 = static_cast<CEditDouble*>(angle0_)->GetValue();
  f.angle1 = static_cast<CEditDouble*>(angle1_)->GetValue();
}

// Layout() works from Controls and not from the widgets, so the form must have been read before,
// as UpdateControls does.
template <class Traits>
void CEdgePage<Traits>::UpdateSettingsLayout() {
  const EdgeLayout l = Layout();
  // A text id of 0 means no change, and the label keeps its last text.
  if (l.sizeLabelText) sizeLabel_->setText(ToQ(platform::LoadText(l.sizeLabelText)));
  thicknessLabel_->setText(l.thicknessShown ? ToQ(platform::LoadText(platform::text_id::kThicknessLabel)) : QString());
  thicknessLabel_->setVisible(l.thicknessShown);
  thickness_->setVisible(l.thicknessShown);
  if (largeClip_) largeClip_->setVisible(l.largeClipShown);
  for (QWidget* w : {static_cast<QWidget*>(heightLabel_), static_cast<QWidget*>(dy0_), static_cast<QWidget*>(dy1_)})
    w->setVisible(l.heightShown);
  for (QWidget* w : {static_cast<QWidget*>(angleLabel_), static_cast<QWidget*>(angle0_), static_cast<QWidget*>(angle1_)})
    w->setVisible(l.angleShown);
  // Showing and enabling are separate: heights and angles can each be hidden, while one flag
  // enables or disables all four edits together.
  for (QWidget* w : {static_cast<QWidget*>(dy0_), static_cast<QWidget*>(dy1_), static_cast<QWidget*>(angle0_),
                     static_cast<QWidget*>(angle1_)})
    w->setEnabled(l.heightAndAngleEnabled);
  size1_->setEnabled(l.tipSizeEnabled);
  extended_->setEnabled(l.extendEnabled);
}

CProgettoPageLE::CProgettoPageLE()
    : CEdgePage(ToQ(platform::LoadText(platform::text_id::kLeadingEdgesPage)), PreviewStage::LeadingEdges,
                {ToQ(platform::LoadText(platform::text_id::kListOfLeadingEdgesLabel)),
                 ToQ(platform::LoadText(platform::text_id::kAddLeadingEdgeButton)),
                 ToQ(platform::LoadText(platform::text_id::kRemoveLeadingEdgeButton)),
                 ToQ(platform::LoadText(platform::text_id::kApplyLeadingEdgeButton))},
                ToQ(platform::LoadText(platform::text_id::kLeadingEdgeSettingsGroup))) {}

// The rules for what is shown lie in LeadingEdgeLayout, outside the widgets. Whether the edge may
// extend to the centre depends on more than the form, so the logic is asked for it.
EdgeLayout CProgettoPageLE::Layout() const { return LeadingEdgeLayout(logic_->Controls, logic_->ExtendAllowed()); }

void CProgettoPageLE::On3DPreview() {
  if (!CanShow3DPreview()) return;
  Build3DPreviewLE(*GetProject(), logic_->Options, logic_->SelectedRow);
}

CProgettoPageTE::CProgettoPageTE()
    : CEdgePage(ToQ(platform::LoadText(platform::text_id::kTrailingEdgesPage)), PreviewStage::TrailingEdges,
                {ToQ(platform::LoadText(platform::text_id::kListOfTrailingEdgesLabel)),
                 ToQ(platform::LoadText(platform::text_id::kAddTrailingEdgeButton)),
                 ToQ(platform::LoadText(platform::text_id::kRemoveTrailingEdgeButton)),
                 ToQ(platform::LoadText(platform::text_id::kApplyTrailingEdgeButton))},
                ToQ(platform::LoadText(platform::text_id::kTrailingEdgeSettingsGroup))) {}

// The trailing edge has its own layout rules but gets the same inputs as the leading one.
EdgeLayout CProgettoPageTE::Layout() const { return TrailingEdgeLayout(logic_->Controls, logic_->ExtendAllowed()); }

void CProgettoPageTE::On3DPreview() {
  if (!CanShow3DPreview()) return;
  Build3DPreviewTE(*GetProject(), logic_->Options, logic_->SelectedRow);
}

// The template bodies are in this .cpp, so other sources can link only to the instances named
// here. A page with a new Traits type needs its own line, and an edge page needs one for CEdgePage
// as well.
template class CElementListPage<SheetingTraits>;
template class CElementListPage<LeadingEdgeTraits>;
template class CElementListPage<TrailingEdgeTraits>;
template class CEdgePage<LeadingEdgeTraits>;
template class CEdgePage<TrailingEdgeTraits>;
