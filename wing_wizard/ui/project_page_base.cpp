/*
 * Gives the project wizard's pages their common parts: navigation buttons, expert mode, save menu,
 * preview viewer, undo buttons and changed flags. A page calls InitPage first, which stores the
 * project and creates the body widget that the preview helpers use as parent. Page state such as
 * the changed and refresh flags lives in the project under PageIndex, not in the widget.
 * Navigation goes through the project too: it settles the active page, and the sheet is then moved
 * to match. On activation the changed flag is cleared and the undo history restarts from the
 * current data.
 */
#include "wing_wizard/ui/project_page_base.h"

#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QApplication>
#include <QVBoxLayout>

#include "controls/buttons.h"
#include "controls/color_ctrl.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"
#include "drawing/cad_drawing.h"
#include "project/progetto.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_wizard/project_pages_logic.h"

namespace {

using controls::SetControlId;
using platform::qt::ToQ;

// The three pictures of a navigation button side by side (normal, pressed,
// hover), drawn here: the page number, or an "S" for the save menu.
QImage PageButtonStrip(int number) {
  // Each picture is 20 by 18 pixels, so the whole strip is 60 by 18.
  constexpr int kW = 20, kH = 18;
  QImage strip(kW * 3, kH, QImage::Format_RGB32);
  strip.fill(QColor(192, 192, 192));
  QPainter p(&strip);
  QFont f = p.font();
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  const QString label = number == wing_wizard::kSaveMenuButton ? QStringLiteral("S") : QString::number(number);
  const QColor faces[3] = {QColor(224, 224, 224), QColor(128, 128, 160), QColor(255, 255, 200)};
  const QColor inks[3] = {QColor(0, 0, 0), QColor(255, 255, 255), QColor(0, 0, 128)};
  for (int i = 0; i < 3; ++i) {
    // One pixel smaller than the cell, because drawRect with a one pixel pen paints one pixel past
    // the width and height. For i = 1 the frame covers x 20 to 39 and y 0 to 17, which fills the
    // cell without touching the next picture.
    const QRect r(i * kW, 0, kW - 1, kH - 1);
    p.fillRect(r, faces[i]);
    p.setPen(QColor(96, 96, 96));
    p.drawRect(r);
    p.setPen(inks[i]);
    p.drawText(r, Qt::AlignCenter, label);
  }
  return strip;
}

}  // namespace

CProgettoPageBase::CProgettoPageBase(QString caption, QWidget* parent) : CWizardPage(std::move(caption), parent) {}

CProgettoPageBase::~CProgettoPageBase() = default;

// Without a project or with an index out of range the answer is 1, so such a page counts as
// needing to be applied. IsChanged answers 0 in the same case.
int CProgettoPageBase::NeedsApply() const {
  if (!project_ || PageIndex < 0 || PageIndex >= kProjectPageCount) return 1;
  return project_->Page(PageIndex).needsRefresh;
}

void CProgettoPageBase::SetNeedsApply(int value) {
  if (project_ && PageIndex >= 0 && PageIndex < kProjectPageCount) project_->Page(PageIndex).needsRefresh = value;
}

// Builds the navigation row on top and an empty body below it that takes the remaining height. It
// installs the page's layout, so it is meant to run once per page.
bool CProgettoPageBase::InitPage(CProgetto& project) {
  project_ = &project;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  auto* nav = new QHBoxLayout;
  nav->setSpacing(1);
  nav->addStretch(1);
  expertBox_ = new QCheckBox(ToQ(platform::LoadText(platform::text_id::kExpertModeBox)), this);
  SetControlId(expertBox_, kExpertModeId);
  nav->addWidget(expertBox_);
  nav->addSpacing(6);
  for (int n = 1; n <= kPageButtonCount; ++n) {
    // The click handler below captures this by value; a reference would dangle once the loop step
    // ends.
    const wing_wizard::PageButtonInfo info = wing_wizard::PageButton(n);
    auto* b = new CHoverButton(this, info.controlId);
    // Buttons 16 to 18 have no picture nor tip of their own; they are drawn
    // with their number so that expert mode reaches them.
    b->LoadBitmap(PageButtonStrip(n));
    // Freezes the size the button has after its picture was loaded, so the layout cannot stretch
    // it.
    b->setFixedSize(b->size());
    if (info.tooltipId) b->SetToolTipText(ToQ(platform::LoadText(info.tooltipId)), true);
    // Button numbers start at 1 and the array at 0: button 18 is stored at index 17.
    buttons_[n - 1] = b;
    nav->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, info] {
      switch (info.action) {
        case wing_wizard::PageButtonAction::GoToPage: OnGoToPage(info.targetPage); break;
        case wing_wizard::PageButtonAction::SaveMenu: OnSaveMenu(); break;
        case wing_wizard::PageButtonAction::ApplyGeneralThenSaveMenu: OnButton18(); break;
      }
    });
  }
  outer->addLayout(nav);
  body_ = new QWidget(this);
  outer->addWidget(body_, 1);
  // setChecked does not emit clicked, so showing the project's state never runs OnExpertMode or
  // stores a new default.
  expertBox_->setChecked(project.ExpertMode != 0);
  connect(expertBox_, &QCheckBox::clicked, this, [this] { OnExpertMode(); });
  UpdatePageButtons();
  return true;
}

// Visibility, enabling and the pressed look depend on the page and on expert mode, so this runs
// again on activation and whenever the box is clicked.
void CProgettoPageBase::UpdatePageButtons() {
  if (!project_) return;
  for (int n = 1; n <= kPageButtonCount; ++n) {
    const wing_wizard::PageButtonState s = wing_wizard::PageButtonStateFor(n, PageIndex, project_->ExpertMode);
    CHoverButton* b = buttons_[n - 1];
    b->setVisible(s.visible);
    b->setEnabled(s.enabled);
    // The current page's button shows its pressed picture.
    b->setDown(s.current);
  }
}

// Takes the number from 1 as shown on the button; outside the range the result is null.
CHoverButton* CProgettoPageBase::GetPageButton(int number) const {
  return number >= 1 && number <= kPageButtonCount ? buttons_[number - 1] : nullptr;
}

int CProgettoPageBase::IsChanged() const {
  if (!project_ || PageIndex < 0 || PageIndex >= kProjectPageCount) return 0;
  return project_->Page(PageIndex).changedData;
}

// Setting is not symmetric: a nonzero value also marks the project as modified, while 0 clears the
// page's flag and leaves the project's mark, since other pages may have changed it.
void CProgettoPageBase::SetChanged(int changed) {
  if (!project_ || PageIndex < 0 || PageIndex >= kProjectPageCount) return;
  project_->Page(PageIndex).changedData = changed ? 1 : 0;
  if (changed) project_->SetModified(1);
}

// Takes the sheet's wizard buttons and the project's page group from the table entry of this page.
void CProgettoPageBase::ActivateSheetLook() {
  const wing_wizard::ProjectPageInfo& info = wing_wizard::PageInfo(PageIndex);
  if (CWizardSheet* sheet = GetParentSheet()) sheet->SetWizardButtons(info.wizardButtons);
  if (project_) project_->SetPageGroup(info.band);
}

void CProgettoPageBase::OnSetActive() {
  LogTrace("CProgettoPageBase::OnSetActive()");
  if (project_) {
    // Written directly, so that IsChanged tells only of changes made since the page was last
    // entered.
    project_->Page(PageIndex).changedData = 0;
    if (expertBox_) expertBox_->setChecked(project_->ExpertMode != 0);
    UpdatePageButtons();
  }
  // Pages that never called EnableUndo skip this. For the others the history starts again from the
  // current list, so undo cannot reach back to changes made before this visit.
  if (undo_ && undoList_) {
    undo_->Reset(undoKind_, undoList_());
    UpdateUndoButtons();
  }
}

bool CProgettoPageBase::OnKillActive() {
  LogTrace("CProgettoPageBase::OnKillActive()");
  return true;
}

controls::WizardMove CProgettoPageBase::OnWizardBack() {
  LogTrace("CProgettoPageBase::OnWizardBack()");
  return controls::WizardMove::Default();
}

controls::WizardMove CProgettoPageBase::OnWizardNext() {
  LogTrace("CProgettoPageBase::OnWizardNext()");
  return controls::WizardMove::Default();
}

// The project picks the next page, which need not be the next index; the sheet is sent to whatever
// page is active afterwards. Without a project the wizard stays where it is.
controls::WizardMove CProgettoPageBase::GoNextPage() {
  if (!project_) return controls::WizardMove::Stay();
  project_->GoNextPage();
  return controls::WizardMove::To(project_->GetActivePage());
}

controls::WizardMove CProgettoPageBase::GoPreviousPage() {
  if (!project_) return controls::WizardMove::Stay();
  project_->GoPreviousPage();
  return controls::WizardMove::To(project_->GetActivePage());
}

// Brings the sheet to the project's active page. The comparison avoids activating the same page
// again, which would clear its changed flag and its undo history.
void CProgettoPageBase::FollowProject() {
  CWizardSheet* sheet = GetParentSheet();
  if (!sheet || !project_) return;
  if (project_->GetActivePage() != sheet->GetActiveIndex()) sheet->SetActivePage(project_->GetActivePage());
}

// Applies to this project at once and is also stored as the default.
void CProgettoPageBase::OnExpertMode() {
  if (!project_) return;
  project_->ExpertMode = expertBox_->isChecked() ? 1 : 0;
  UpdatePageButtons();
  wing_wizard::StoreExpertModeDefault(project_->ExpertMode);
}

// The target is only a request: if the project keeps its current page, FollowProject finds nothing
// to move.
void CProgettoPageBase::OnGoToPage(int target) {
  if (!project_) return;
  project_->JumpToPage(target);
  FollowProject();
}

void CProgettoPageBase::OnSaveMenu() {
  QMenu menu(this);
  SetControlId(&menu, kSaveMenuId);
  for (const ProjectSaveMenuItem& item : kProjectSaveMenu)
    menu.addAction(QString::fromUtf8(platform::LoadText(item.textId).c_str()))->setData(item.command);
  int command = 0;
  // When set, this hook picks the command instead of the menu being shown, so no user input is
  // needed.
  if (trackSaveMenu) {
    command = trackSaveMenu(menu, QCursor::pos());
  } else if (QAction* chosen = menu.exec(QCursor::pos())) {
    command = chosen->data().toInt();
  }
  // Closing the menu without a choice leaves 0, and nothing is saved.
  if (command) OnSaveCommand(command);
}

// On the general page the typed fields are first written to the project, so that the save includes
// them. On other pages this is the plain save menu.
void CProgettoPageBase::OnButton18() {
  if (PageIndex == kPageGen) ApplyFieldsBeforeSave();
  OnSaveMenu();
}

void CProgettoPageBase::OnSaveCommand(int command) {
  if (!project_) return;
  // The second argument is 1 only when the command comes from the last page.
  project_->OnSaveCommand(command, PageIndex == kPageLast ? 1 : 0);
}

// ---- preview pages ----------------------------------------------------------------

CChildCadViewerWidget* CProgettoPageBase::CreatePreviewViewer() {
  // Repeated calls return the same viewer, so a page may call this before or after
  // CreatePreviewColumn.
  if (viewer_) return viewer_;
  viewer_ = new CChildCadViewerWidget(body_ ? body_ : this);
  SetControlId(viewer_, kViewerId);
  viewer_->setGeometry(10, 10, 40, 40);
  // Takes the value current at creation; later changes arrive through the slider's handler.
  viewer_->Viewer().TransparencyLevel = transparency_;
  return viewer_;
}

QSlider* CProgettoPageBase::CreateTransparencySlider() {
  auto* slider = new QSlider(Qt::Horizontal, body_ ? body_ : this);
  SetControlId(slider, kTransparencyId);
  slider->setRange(0, 255);
  slider->setValue(kDefaultTransparency);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(kDefaultTransparency);
  transparency_ = kDefaultTransparency;
  // Acts when the handle is let go, so the drawing is not redrawn at every step of a drag. The
  // value is kept even when no viewer exists yet, and a viewer made later starts with it.
  connect(slider, &QSlider::sliderReleased, this, [this, slider] {
    transparency_ = slider->value();
    if (viewer_) viewer_->Viewer().SetTransparency(transparency_);
  });
  return slider;
}

// Escape cancels the input running in the viewer, and accepting the event keeps it from reaching
// the parent widgets. On a page without a viewer the key takes its normal way.
void CProgettoPageBase::keyPressEvent(QKeyEvent* event) {
  if (viewer_ && event->key() == Qt::Key_Escape) {
    viewer_->Viewer().CancelInput();
    event->accept();
    return;
  }
  CWizardPage::keyPressEvent(event);
}

QVBoxLayout* CProgettoPageBase::CreatePreviewColumn(QWidget* parent,
                                                 std::function<void(int message, bool ctrl)> onPicked) {
  auto* column = new QVBoxLayout;
  auto* row = new QHBoxLayout;
  transparencyLabel_ = new QLabel(ToQ(platform::LoadText(platform::text_id::kTransparencyLabel)), parent);
  SetControlId(transparencyLabel_, 1011);
  row->addWidget(transparencyLabel_);
  // Created before the viewer, because it sets the transparency that the viewer copies when it is
  // made.
  transparencySlider_ = CreateTransparencySlider();
  row->addWidget(transparencySlider_);
  column->addLayout(row);
  CChildCadViewerWidget* viewer = CreatePreviewViewer();
  viewer->setMinimumSize(200, 150);
  // Without a callback the viewer's own handler is left unset.
  if (onPicked)
    viewer->onPicked = [onPicked](int message) {
      // The viewer reports only the message, so the state of Ctrl is read here at the moment of
      // the pick.
      onPicked(message, QApplication::keyboardModifiers() & Qt::ControlModifier);
    };
  column->addWidget(viewer, 1);
  return column;
}

// The viewer gets a pointer to the project's main drawing along with its input origin. Call it
// again when the project's drawing is replaced.
void CProgettoPageBase::ShowMainDrawingInPreview() {
  if (!project_) return;
  if (viewer_) {
    viewer_->Viewer().Drawing = project_->GetMainDrawing();
    viewer_->Viewer().InputOrigin = project_->Punto1ImmagineMM;
  }
  const CCadDrawing* drawing = project_->GetMainDrawing();
  // Transparency matters only with a background picture, so the label and the slider are hidden
  // without one.
  SetTransparencyControlsVisible(drawing && drawing->background.IsPresent());
}

void CProgettoPageBase::SetTransparencyControlsVisible(bool visible) {
  if (transparencyLabel_) transparencyLabel_->setVisible(visible);
  if (transparencySlider_) transparencySlider_->setVisible(visible);
}

void CProgettoPageBase::RedrawPreview() {
  if (!viewer_) return;
  // Invalidated first, so that the redraw works from the changed drawing.
  viewer_->InvalidateDrawing();
  viewer_->Viewer().Redraw();
}

// ---- undo ---------------------------------------------------------------------------

void CProgettoPageBase::EnableUndo(UndoKind kind, std::function<UndoList()> list, QPushButton* undo,
                                   QPushButton* redo) {
  undo_ = std::make_unique<CProgettoUndo>(kUndoSteps);
  undoKind_ = kind;
  // A function rather than a fixed list: it is called anew at each push, undo, redo and reset, and
  // so yields the project's list as it is then. Either button may be null.
  undoList_ = std::move(list);
  undoButton_ = undo;
  redoButton_ = redo;
  if (undoButton_) connect(undoButton_, &QPushButton::clicked, this, [this] { OnUndo(); });
  if (redoButton_) connect(redoButton_, &QPushButton::clicked, this, [this] { OnRedo(); });
  UpdateUndoButtons();
}

QHBoxLayout* CProgettoPageBase::CreatePanelUndoButtons(QWidget* parent) {
  auto* row = new QHBoxLayout;
  auto* undo = new QPushButton(ToQ(platform::LoadText(platform::text_id::kUndoButton)), parent);
  SetControlId(undo, kUndoId);
  auto* redo = new QPushButton(ToQ(platform::LoadText(platform::text_id::kRedoButton)), parent);
  SetControlId(redo, kRedoId);
  row->addWidget(undo);
  row->addWidget(redo);
  // The project is read when the function is called, so InitPage must have run before the first
  // push or activation.
  EnableUndo(UndoKind::Panels, [this] { return UndoList(&project_->Pannelli); }, undo, redo);
  return row;
}

// Does nothing on a page without undo, so shared code may call it freely.
void CProgettoPageBase::PushUndo() {
  if (!undo_ || !undoList_) return;
  undo_->Push(undoKind_, undoList_());
  UpdateUndoButtons();
}

void CProgettoPageBase::OnUndo() {
  if (!undo_ || !undo_->CanUndo()) return;
  // The current list is handed over so the history can exchange it with the stored state.
  // OnUndoRedone then lets the page update itself before the flags and buttons follow.
  undo_->Undo(undoList_());
  OnUndoRedone();
  // An undo counts as a change, even when it brings back the state the page was entered with.
  SetChanged(1);
  UpdateUndoButtons();
}

void CProgettoPageBase::OnRedo() {
  if (!undo_ || !undo_->CanRedo()) return;
  undo_->Redo(undoList_());
  OnUndoRedone();
  SetChanged(1);
  UpdateUndoButtons();
}

void CProgettoPageBase::UpdateUndoButtons() {
  // Without a history both buttons are disabled.
  if (undoButton_) undoButton_->setEnabled(undo_ && undo_->CanUndo());
  if (redoButton_) redoButton_->setEnabled(undo_ && undo_->CanRedo());
}

// Stacks an up and a down button whose clicks call step with +1 or -1. Shift is read at the click,
// and each handler holds its own copy of step, so the caller's function object need not outlive
// this call.
QWidget* CProgettoPageBase::CreateSpin(QWidget* parent, int id, std::function<void(int delta, bool shift)> step) {
  auto* spin = new QWidget(parent);
  SetControlId(spin, id);
  auto* layout = new QVBoxLayout(spin);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int delta : {+1, -1}) {
    auto* b = new QToolButton(spin);
    b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
    b->setFixedSize(16, 11);
    b->setObjectName(delta > 0 ? QStringLiteral("up") : QStringLiteral("down"));
    connect(b, &QToolButton::clicked, spin,
            [step, delta] { step(delta, QApplication::keyboardModifiers() & Qt::ShiftModifier); });
    layout->addWidget(b);
  }
  return spin;
}

// ---- 3D preview ------------------------------------------------------------------------

bool CProgettoPageBase::CanShow3DPreview() const {
  // A missing project fails like missing end airfoils: the message is shown here, so callers just
  // return on false.
  if (project_ && project_->Pannelli.HasEndAirfoils()) return true;
  platform::ShowInfo(platform::LoadText(platform::text_id::kEndAirfoilsRequired));
  return false;
}
