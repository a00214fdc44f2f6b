/*
 * Edits the leading and trailing edge curves of the panels directly in the project, with a copy
 * taken at opening for Cancel to restore. Moves on the canvas, curve types, straightening and the
 * elliptic wizard all end in AfterChange, which updates the derived panel data, records an undo
 * state and refills the list. The refill ends in OnSelectPanel, which writes the selection's
 * figures and gives the canvas its panel. While code changes the selection, refilling_ holds back
 * the list's signal so that this happens once, on a complete selection.
 */
#include "wing_editors/ui/wingplan_outlines_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/buttons.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing_editors/ui/canvas_widget.h"
#include "wing_editors/ui/elliptic_wizard_entry.h"
#include "wing_editors/wingplan_canvas.h"
#include "wing_editors/wingplan_outlines_logic.h"

namespace {
namespace tid = platform::text_id;
using platform::qt::ToQ;
using wing_editors::OutlineCurveType;

using wing_editors::UiText;
using wing_editors::WithId;
}  // namespace

CDialWingplanOutlines::CDialWingplanOutlines(CProgetto& project, PlanRedraw redrawPlan, QWidget* parent)
    : CCanvasDialog(kDialogId, platform::qt::ToQ(platform::LoadText(platform::text_id::kEditingOfWingplanOutlines)),
                    true, parent),
      project_(project),
      redrawPlan_(std::move(redrawPlan)),
      backup_(&project, &project) {
  LogTrace("CDialWingplanOutlines::OnInitDialog()");
  // The copy has to be taken before the controls can change a panel, since reject() restores the
  // project from it.
  backup_.CopyFrom(project_.Pannelli);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(6, 9, 6, 6);
  auto* body = new QHBoxLayout;
  top->addLayout(body, 1);
  auto* left = new QVBoxLayout;
  body->addLayout(left);
  list_ = WithId(new QTreeWidget(this), 1000);
  list_->setColumnCount(3);
  list_->setHeaderLabels({QStringLiteral("#"), UiText(tid::kPanelLengthColumn), UiText(tid::kPanelAreaColumn)});
  list_->header()->resizeSection(0, 20);
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setMinimumWidth(220);
  left->addWidget(list_, 1);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!refilling_) OnSelectPanel();
  });
  infoLabel_ = WithId(new QLabel(this), 1196);
  left->addWidget(infoLabel_);

  auto* grid = new QGridLayout;
  left->addLayout(grid);
  // Builds the row of controls for one edge and hands the widgets back through the pointer
  // references. The click handler copies le, because it runs long after this lambda and its
  // arguments are gone.
  const auto curveRow = [&](int row, int caption, int comboId, int countId, int applyId, QComboBox*& combo,
                            QSpinBox*& count, QPushButton*& apply, bool le) {
    grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(caption)), this), row, 0);
    combo = WithId(new QComboBox(this), comboId);
    // The three captions have consecutive text ids, and the combo index is cast to and from
    // OutlineCurveType. The captions must therefore stay in the order of that enum.
    for (int i = 0; i < 3; ++i) combo->addItem(UiText(tid::kOutlineShapeOptions + i));
    count = WithId(new QSpinBox(this), countId);
    count->setRange(0, 100);
    apply = WithId(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kApply2)), this), applyId);
    grid->addWidget(combo, row, 1);
    grid->addWidget(count, row, 2);
    grid->addWidget(apply, row, 3);
    connect(apply, &QPushButton::clicked, this, [this, le] { ApplyType(le); });
  };
  curveRow(0, platform::text_id::kLE, 1309, 1310, 1283, leType_, leCount_, leApply_, true);
  curveRow(1, platform::text_id::kTE, 1311, 1312, 1287, teType_, teCount_, teApply_, false);
  auto* straightLE = WithId(
      new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kMakeTheLeadingEdgesOfThe)), this), 1313);
  auto* straightTE = WithId(
      new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kMakeTheTrailingEdgesOfThe)), this),
      1314);
  elliptic_ = WithId(
      new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kApplyAnEllipticalPlanformToThe)), this),
      1315);
  left->addWidget(straightLE);
  left->addWidget(straightTE);
  left->addWidget(elliptic_);
  connect(straightLE, &QPushButton::clicked, this, [this] { Straighten(true); });
  connect(straightTE, &QPushButton::clicked, this, [this] { Straighten(false); });
  connect(elliptic_, &QPushButton::clicked, this, [this] { OnElliptic(); });

  auto* right = new QVBoxLayout;
  body->addLayout(right, 1);
  auto* tools = new QHBoxLayout;
  right->addLayout(tools);
  canvas_ = new CCanvasWidget(999, [](wing_editors::CanvasHost& h) -> std::unique_ptr<CChildViewCanvas> {
    return std::make_unique<CChildViewWingplanOutlines>(h);
  }, this);
  std::vector<Tool> toolList = {
      {1025, "&Z", tid::kTipUndoButton, [this] { Undo(); }},
      {1026, "&Y", tid::kTipRedoButton, [this] { Redo(); }},
      {1027, "&A", tid::kTipAddControlPoint, [this] { Canvas().StartAddControlPoint(); }},
      {1029, "&D", tid::kTipDeleteControlPoint, [this] { Canvas().StartDeleteControlPoint(); }}};
  // The zoom tools get the canvas through a function, as their interface takes a list of canvases;
  // here the list holds just one.
  for (const Tool& t : ZoomTools([this] { return std::vector<CChildViewCanvas*>{&canvas_->Canvas()}; }))
    toolList.push_back(t);
  const auto made = AddTools(tools, toolList);
  undoButton_ = made.at(1025);
  redoButton_ = made.at(1026);
  tools->addStretch(1);
  slider_ = WithId(new QSlider(Qt::Horizontal, this), 1008);
  slider_->setRange(0, 255);
  slider_->setValue(128);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setTickInterval(128);
  tools->addWidget(slider_);
  // The new level is applied when the slider is released, not during the drag. Focus then returns
  // to the canvas so that key presses reach it again.
  connect(slider_, &QSlider::sliderReleased, this, [this] {
    Canvas().backgroundLevel = slider_->value();
    Canvas().Redraw();
    canvas_->setFocus();
  });
  canvas_->setMinimumSize(400, 300);
  right->addWidget(canvas_, 1);
  status_ = WithId(new QLabel(this), 1007);
  right->addWidget(status_);
  // kCanvasElementsMoved takes the same path as the edits made with the buttons, so each such
  // message adds an undo state.
  canvas_->onMessage = [this](int m) {
    if (m == wing_editors::kCanvasPromptChanged)
      status_->setText(ToQ(Canvas().Prompt()));
    else if (m == wing_editors::kCanvasElementsMoved)
      AfterChange();
    else if (m == wing_editors::kCanvasStateChanged)
      UpdateControls();
  };

  AddOkCancelHelp(top);

  // The canvas needs its project and drawing before FillPanelList, which ends in OnSelectPanel and
  // there makes the canvas rebuild and redraw itself.
  CChildViewWingplanOutlines& c = Canvas();
  c.project = &project_;
  c.drawing = project_.GetMainDrawing();
  c.planOrigin = project_.Punto1ImmagineMM;
  c.backgroundLevel = 128;
  FillPanelList();
  c.ResetInteraction(false, false, false);
  // Gives the undo list the opening state as its base. UpdateControls is called again because its
  // run inside FillPanelList came before this.
  undo_.Reset(UndoKind::Panels, &project_.Pannelli);
  UpdateControls();
}

CDialWingplanOutlines::~CDialWingplanOutlines() = default;

// The cast holds because the factory passed to the canvas widget in the constructor creates
// exactly this type. A change there has to be made here too.
CChildViewWingplanOutlines& CDialWingplanOutlines::Canvas() {
  return static_cast<CChildViewWingplanOutlines&>(canvas_->Canvas());
}

// Returns row numbers in ascending order. They are used directly as indexes into Pannelli.items,
// which works because FillPanelList adds one row per panel in panel order.
std::vector<int> CDialWingplanOutlines::SelectedPanels() const {
  std::vector<int> rows;
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (list_->topLevelItem(i)->isSelected()) rows.push_back(i);
  return rows;
}

// Without the flag, selecting three rows could run OnSelectPanel up to four times, once for the
// clearing and once per row. Row numbers outside the list are skipped, as topLevelItem returns
// null for them.
void CDialWingplanOutlines::SelectPanels(const std::vector<int>& rows) {
  refilling_ = true;
  list_->clearSelection();
  for (int r : rows)
    if (QTreeWidgetItem* item = list_->topLevelItem(r)) item->setSelected(true);
  refilling_ = false;
  OnSelectPanel();
}

void CDialWingplanOutlines::FillPanelList() {
  refilling_ = true;
  // The selection is read before clear() destroys the items, and is kept by row number. With rows
  // 2 and 5 selected and four panels left, row 2 is selected again and row 5 is dropped. If
  // nothing was selected, the first panel is.
  std::vector<int> remembered = SelectedPanels();
  list_->clear();
  const CUnitsOfMeasure& u = *g_pUnits();
  CPannelli& panels = project_.Pannelli;
  for (int i = 0; i < panels.GetSize(); ++i) {
    const CPannello& p = *panels.items[static_cast<size_t>(i)];
    auto* item = new QTreeWidgetItem(list_, {ToQ(panels.PanelName(i)), ToQ(u.FormatLengthWithUnit(p.LunghezzaMM, 2, 3)),
                                             ToQ(u.FormatAreaWithUnit(p.PlanAreaMM2, 0, 1))});
    item->setData(0, Qt::UserRole, i);
  }
  if (remembered.empty() && panels.GetSize() > 0) remembered = {0};
  for (int r : remembered)
    if (QTreeWidgetItem* item = list_->topLevelItem(r)) item->setSelected(true);
  refilling_ = false;
  OnSelectPanel();
  UpdateControls();
}

// Exactly one selected panel fills the curve controls and shows its own chords and sizes. None or
// several leave those controls as they were and show sums: panels of 500 and 300 mm give a length
// of 800 mm.
void CDialWingplanOutlines::OnSelectPanel() {
  const std::vector<int> rows = SelectedPanels();
  CPannelli& panels = project_.Pannelli;
  const CUnitsOfMeasure& u = *g_pUnits();
  double totalArea = 0.0;
  for (const auto& p : panels.items) totalArea += p->PlanAreaMM2;
  const std::string totalLength = u.FormatLengthWithUnit(project_.LunghezzaMM, 2, 3);
  if (rows.size() == 1) {
    const CPannello& p = *panels.items[static_cast<size_t>(rows[0])];
    leType_->setCurrentIndex(static_cast<int>(wing_editors::CurveTypeOf(p.CurvaLE)));
    leCount_->setValue(wing_editors::InternalPointCount(p.CurvaLE));
    teType_->setCurrentIndex(static_cast<int>(wing_editors::CurveTypeOf(p.CurvaTE)));
    teCount_->setValue(wing_editors::InternalPointCount(p.CurvaTE));
    const std::string format = platform::LoadText(tid::kPlanformInfo);
    // The seven strings must match the placeholders of the loaded text in number and order. Their
    // temporaries live until the end of this statement, so the c_str() pointers stay valid during
    // the call.
    info_ = platform::text::StrFormat(
        format.c_str(), u.FormatLengthWithUnit(project_.CordaRootMM, 2, 3).c_str(),
        u.FormatLengthWithUnit(p.GetRootChord(), 2, 3).c_str(), u.FormatLengthWithUnit(p.GetTipChord(), 2, 3).c_str(),
        u.FormatLengthWithUnit(p.LunghezzaMM, 2, 3).c_str(), u.FormatAreaWithUnit(p.PlanAreaMM2, 0, 3).c_str(),
        totalLength.c_str(), u.FormatAreaWithUnit(totalArea, 0, 1).c_str());
  } else {
    double length = 0.0, area = 0.0;
    for (int r : rows) {
      length += panels.items[static_cast<size_t>(r)]->LunghezzaMM;
      area += panels.items[static_cast<size_t>(r)]->PlanAreaMM2;
    }
    const std::string format = platform::LoadText(tid::kOutlinesSelectionInfo);
    // The count is cast to int to give the format a plain integer, and it comes before the four
    // strings.
    info_ = platform::text::StrFormat(format.c_str(), static_cast<int>(rows.size()),
                                      u.FormatLengthWithUnit(length, 2, 3).c_str(),
                                      u.FormatAreaWithUnit(area, 0, 3).c_str(), totalLength.c_str(),
                                      u.FormatAreaWithUnit(totalArea, 0, 1).c_str());
  }
  infoLabel_->setText(ToQ(info_));
  RedrawWingPlan();
  CChildViewWingplanOutlines& c = Canvas();
  // The canvas works on a single panel, and -1 tells it that there is none, also when several are
  // selected. It has to be set before RebuildFromPanel, which takes its curves from that panel.
  c.selectedPanel = rows.size() == 1 ? rows[0] : -1;
  c.RebuildFromPanel();
  c.Redraw();
  UpdateControls();
}

// Depends on both the selection and the undo list, so it has to be called after either changes.
// The elliptic button also needs EllipticWizardReady() to be true.
void CDialWingplanOutlines::UpdateControls() {
  const bool one = SelectedPanels().size() == 1;
  for (QWidget* w : std::initializer_list<QWidget*>{leType_, teType_, leCount_, teCount_, leApply_, teApply_})
    w->setEnabled(one);
  elliptic_->setEnabled(one && wing_editors::EllipticWizardReady());
  undoButton_->setEnabled(undo_.CanUndo());
  redoButton_->setEnabled(undo_.CanRedo());
}

// The callback is optional; without one the plan is not redrawn. It gets the selected rows as a
// set, so that the plan can tell those panels from the others.
void CDialWingplanOutlines::RedrawWingPlan() {
  if (!redrawPlan_) return;
  const std::vector<int> rows = SelectedPanels();
  redrawPlan_(project_, std::set<int>(rows.begin(), rows.end()));
}

// Call this after the panels have been changed. Positions and ribs are updated before the push, so
// the recorded undo state holds data that agrees with the new outlines.
void CDialWingplanOutlines::AfterChange() {
  CPannelli& panels = project_.Pannelli;
  panels.UpdatePanelPositions(0);
  panels.BuildCustomizedRibs();
  RedrawWingPlan();
  undo_.Push(UndoKind::Panels, &panels);
  FillPanelList();
}

// Does nothing unless one panel is selected and a type is chosen. When ApplyCurveType returns
// false there is no AfterChange and so no new undo state.
void CDialWingplanOutlines::ApplyType(bool leadingEdge) {
  const std::vector<int> rows = SelectedPanels();
  QComboBox* combo = leadingEdge ? leType_ : teType_;
  if (rows.size() != 1 || combo->currentIndex() < 0) return;
  CPannello& p = *project_.Pannelli.items[static_cast<size_t>(rows[0])];
  const int count = (leadingEdge ? leCount_ : teCount_)->value();
  if (wing_editors::ApplyCurveType(leadingEdge ? p.CurvaLE : p.CurvaTE,
                                   static_cast<OutlineCurveType>(combo->currentIndex()), count))
    AfterChange();
}

// Unlike ApplyType this works on all the selected panels. The question about the chord is passed
// as a function, so MakeEdgesStraight decides whether it has to be asked. Panels it refused are
// named in one warning each, before the display is updated.
void CDialWingplanOutlines::Straighten(bool leadingEdge) {
  const std::vector<int> rows = SelectedPanels();
  if (rows.empty()) return;
  const auto result = wing_editors::MakeEdgesStraight(project_.Pannelli, rows, leadingEdge, [] {
    return platform::Ask(platform::LoadText(tid::kOutlinesKeepChord), platform::Buttons::YesNo,
                         platform::Answer::Yes) == platform::Answer::Yes;
  });
  for (const std::string& name : result.refused)
    platform::ShowWarning(platform::FormatText(tid::kOutlinesTipRefused, name));
  AfterChange();
}

void CDialWingplanOutlines::OnElliptic() {
  const std::vector<int> rows = SelectedPanels();
  CPannelli& panels = project_.Pannelli;
  if (rows.size() != 1 || panels.GetSize() == 0) return;
  wing_editors::EllipticWizardRequest request;
  request.project = &project_;
  request.startPanel = rows[0];
  // Places the wizard up and to the left of this dialog: a frame at (300, 200) gives (280, 190).
  request.position = QPoint(frameGeometry().left() - 20, frameGeometry().top() - 10);
  request.sweptBackMM = wing_editors::EllipticSweptBackPreset(panels, rows[0]);
  // The wizard's trial curves are only shown on the canvas here. The lambdas hold this dialog's
  // pointer, which stays valid because the wizard returns its result before this method ends.
  request.preview = [this](const CQvxCurve& le, const CQvxCurve& te) {
    Canvas().ShowPreviewCurves(le, te);
    Canvas().ZoomFit();
  };
  request.redraw = [this] { Canvas().Redraw(); };
  request.parent = this;
  // After a refusal OnSelectPanel rebuilds the canvas from the unchanged panel, which replaces the
  // preview curves.
  if (wing_editors::RunEllipticWizard(request))
    AfterChange();
  else
    OnSelectPanel();
}

// Repeats the updates of AfterChange but must not call it, since its push would record the
// restored state as a new edit.
void CDialWingplanOutlines::Undo() {
  if (!undo_.CanUndo()) return;
  undo_.Undo(&project_.Pannelli);
  project_.Pannelli.UpdatePanelPositions(0);
  project_.Pannelli.BuildCustomizedRibs();
  RedrawWingPlan();
  Canvas().Redraw();
  FillPanelList();
}

// Mirrors Undo, again without a push, so that stepping through the states does not add to them.
void CDialWingplanOutlines::Redo() {
  if (!undo_.CanRedo()) return;
  undo_.Redo(&project_.Pannelli);
  project_.Pannelli.UpdatePanelPositions(0);
  project_.Pannelli.BuildCustomizedRibs();
  RedrawWingPlan();
  Canvas().Redraw();
  FillPanelList();
}

void CDialWingplanOutlines::CancelCanvasOperation() { Canvas().CancelOperation(); }

// The edits are already in the project, so accepting only has to check them. The first panel with
// a bad outline is named and the dialog stays open; a negative index means that none was found.
void CDialWingplanOutlines::accept() {
  const int bad = wing_editors::FirstPanelWithBadOutline(project_.Pannelli);
  if (bad >= 0) {
    platform::ShowError(platform::FormatText(tid::kOutlinesInvalidPanel, project_.Pannelli.PanelName(bad)));
    return;
  }
  QDialog::accept();
}

// Asks before discarding only when there is something to undo. The positions and ribs are made
// again after the copy, so that they and the wing plan match the restored panels.
void CDialWingplanOutlines::reject() {
  if (!MayDiscard(undo_.CanUndo())) return;
  project_.Pannelli.CopyFrom(backup_);
  project_.Pannelli.UpdatePanelPositions(0);
  project_.Pannelli.BuildCustomizedRibs();
  RedrawWingPlan();
  QDialog::reject();
}

namespace wing_editors {

// True means the dialog was accepted, even if nothing was edited. On false the panels have been
// put back to their state at opening.
bool EditWingplanOutlines(CProgetto& project, QWidget* parent, const CDialWingplanOutlines::PlanRedraw& redrawPlan) {
  CDialWingplanOutlines dialog(project, redrawPlan, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace wing_editors
