/*
 * Shows the holes of one flat part, or of the two faces of a foam block, as a list, a set of
 * fields and a canvas per face, while the hole data and the decisions stay in the editor object.
 * Buttons, list selection and finished canvas edits go through Run(), which copies the controls
 * into the editor, performs the operation and fills the controls again from the result. Face index
 * 0 or 1 ties together the id table, the fields, the editor's drawing and the canvas. A derived
 * constructor calls Build() once, and Run() does nothing until the editor is open. The entry
 * functions at the end run the dialogs modally on holes owned by the project.
 */
#include "wing_editors/ui/holes_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "controls/buttons.h"
#include "controls/decimal_edits.h"
#include "foam_blocks/foam_block.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_tip_placement.h"
#include "wing_editors/ui/canvas_widget.h"

namespace {

namespace tid = platform::text_id;
using platform::qt::ToQ;
using wing_editors::HoleButton;
using wing_editors::HoleFieldSet;

using wing_editors::UiText;
using wing_editors::WithId;

// Ids of a face's fields: x, y, first size, second size, angle, thickness,
// and the labels of the three rows.
enum FieldId { kX, kY, kSize1, kSize2, kAngle, kThickness, kLabel1, kLabel2, kLabel3, kFieldIds };
// The three tables are indexed by FieldId, so their order must follow that enum:
// kSingleIds[kThickness] is the sixth entry, 1755.
const std::vector<int> kSingleIds = {1257, 1071, 2064, 2067, 1265, 1755, 1052, 1053, 1054};
// Root and tip fields live in one dialog at the same time, so these two tables must not share an
// id. Sharing with kSingleIds, as 1265 does, is harmless because that table belongs to the other
// dialog.
const std::vector<int> kRootIds = {1764, 1765, 1768, 1771, 1265, 1772, 1767, 1770, 1054};
const std::vector<int> kTipIds = {1776, 1777, 1781, 1784, 1266, 1780, 1779, 1783, 1055};

// The ranges of a face's fields by their ids; a block's faces show no web thickness.
void AddHoleFaceRanges(const std::vector<int>& ids, bool thickness, std::vector<platform::FieldRange>& into) {
  // Both coordinates take the position range and both sizes the size range. An entry pairs a
  // control id with its range, so the order of the entries follows the fields and carries no other
  // meaning.
  const wing_editors::HoleFieldRanges& r = wing_editors::HoleRanges();
  into.push_back({ids[kX], r.position});
  into.push_back({ids[kY], r.position});
  into.push_back({ids[kSize1], r.size});
  into.push_back({ids[kSize2], r.size});
  into.push_back({ids[kAngle], r.angle});
  if (thickness) into.push_back({ids[kThickness], r.thickness});
}

// Factory handed to CCanvasWidget, which supplies the host; the canvas kind and its options are
// settled here for both dialogs.
std::unique_ptr<CChildViewCanvas> MakeHoleCanvas(wing_editors::CanvasHost& host) {
  auto c = std::make_unique<CChildViewSideAllegg>(host);
  c->showPosition = 1;
  return c;
}

}  // namespace

// Stores the faces in the editor but creates no controls. The derived constructor has to call
// Build() with one id table per face, in the same order as the faces given here.
CHolesDialogBase::CHolesDialogBase(int dialogId, CProgetto* project, std::vector<wing_editors::HoleFace> faces,
                                   int ribModeDefault, QWidget* parent)
    : CCanvasDialog(dialogId, platform::qt::ToQ(platform::LoadText(platform::text_id::kCustomizationOfLighteningHoles)),
                    true, parent),
      editor_(project, std::move(faces), ribModeDefault) {}

// Creates all controls first and opens the editor last, so signals raised during the layout find a
// closed editor and are dropped by Run() and OnRowChanged(). The number of id tables decides
// between the flat part layout and the block layout.
void CHolesDialogBase::Build(const std::vector<std::vector<int>>& faceIds) {
  const bool block = faceIds.size() == 2;
  LogTrace(block ? "CDialBlockHoles::OnInitDialog()" : "CDialHoles::OnInitDialog()");
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(6, 9, 6, 6);
  auto* body = new QHBoxLayout;
  top->addLayout(body, 1);

  auto* left = new QVBoxLayout;
  body->addLayout(left);
  list_ = WithId(new QTreeWidget(this), 1188);
  list_->setColumnCount(3);
  list_->setHeaderLabels({QStringLiteral("#"), UiText(tid::kColumnThickness), UiText(tid::kHolesSavedAreaColumn) + "%"});
  list_->header()->resizeSection(0, 50);
  list_->header()->resizeSection(1, 80);
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setMinimumWidth(230);
  left->addWidget(list_, 1);
  // Refilling the list raises this signal too; filling_ keeps those changes from being taken as a
  // choice by the user.
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] { OnRowChanged(); });
  // Cycling the web type by double click belongs to the flat part alone, as does the web type box
  // that shows the result.
  if (!block)
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { Run([this] { editor_.CycleWebType(); }); });

  // Makes a button whose click goes through Run(), so what was typed in the fields is read before
  // the operation sees it. The operation is captured by value because the reference parameter is
  // gone by the time of the click.
  const auto button = [this](int id, int text, QLayout* into, const std::function<void()>& run) {
    auto* b = WithId(new QPushButton(platform::qt::ToQ(platform::LoadText(text)), this), id);
    into->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, run] { Run(run); });
    return b;
  };
  auto* adds = new QGridLayout;
  left->addLayout(adds);
  auto* addRow1 = new QHBoxLayout, *addRow2 = new QHBoxLayout, *removes = new QHBoxLayout;
  adds->addLayout(addRow1, 0, 0);
  adds->addLayout(addRow2, 1, 0);
  adds->addLayout(removes, 2, 0);
  // Returns the operation for one kind of hole. The views are refitted when Add() reports success;
  // otherwise the user's zoom stays as it was. The canvases are looked up at the click, since none
  // exist yet at this point.
  const auto add = [this](HoleButton b) {
    return [this, b] {
      if (editor_.Add(b))
        for (CCanvasWidget* c : canvases_) c->Canvas().ZoomFit();
    };
  };
  button(1104, platform::text_id::kAddNewHole, addRow1, add(HoleButton::Hole));
  button(1108, platform::text_id::kAddNewShapedHole, addRow1, add(HoleButton::ShapedHole));
  button(1105, platform::text_id::kAddNewRectangle, addRow2, add(HoleButton::Rectangle));
  button(1107, platform::text_id::kAddNewCircleEllipse, addRow2, add(HoleButton::Ellipse));
  // The two remove buttons and Apply are kept in members because Refresh() enables them according
  // to the selection.
  removeSelected_ = button(1106, platform::text_id::kRemoveSelected, removes, [this] { editor_.RemoveSelected(); });
  removeAll_ = button(1109, platform::text_id::kRemoveAll, removes, [this] { editor_.RemoveAll(); });
  total_ = WithId(new QLabel(this), 1196);
  left->addWidget(total_);

  group_ = WithId(new QGroupBox(UiText(tid::kHolesSettingsGroup), this), 1011);
  auto* grid = new QGridLayout(group_);
  left->addWidget(group_);
  const QString unit = ToQ(g_pUnits()->LengthUnitAbbrev());
  // The row counter runs on across the faces. In a block each face takes five rows (title,
  // position, three settings), so the tip starts at row 5 and the rib mode box lands in row 10; a
  // flat part uses rows 0 to 3 and the box row 4.
  int row = 0;
  for (size_t face = 0; face < faceIds.size(); ++face) {
    const std::vector<int>& ids = faceIds[face];
    FaceFields f;
    if (block) {
      grid->addWidget(
          WithId(
              new QLabel(face == 0 ? platform::qt::ToQ(platform::LoadText(platform::text_id::kRootSideOfTheBlockUpper))
                                   : platform::qt::ToQ(platform::LoadText(platform::text_id::kTipSideOfTheBlockLower)),
                         this),
              face == 0 ? 1788 : 1789),
          row++, 0, 1, 4);
    }
    grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kPositionXY)), this), row, 0);
    f.x = new CEditDoubleUM(this, ids[kX]);
    f.y = new CEditDoubleUM(this, ids[kY]);
    grid->addWidget(f.x, row, 1);
    grid->addWidget(f.y, row, 2);
    grid->addWidget(new QLabel(unit, this), row++, 3);
    // The three labels start empty, as their wording depends on the kind of hole and is set by
    // ShowFieldsByKind().
    f.first = WithId(new QLabel(this), ids[kLabel1]);
    f.second = WithId(new QLabel(this), ids[kLabel2]);
    f.third = WithId(new QLabel(this), ids[kLabel3]);
    f.size1 = new CEditDoubleUMPos(this, ids[kSize1]);
    f.size2 = new CEditDoubleUMPos(this, ids[kSize2]);
    f.thickness = new CEditDoubleUMPos(this, ids[kThickness]);
    f.angle = new CEditDouble(this, ids[kAngle]);
    grid->addWidget(f.first, row, 0);
    grid->addWidget(f.size1, row, 1);
    if (block) {
      grid->addWidget(f.thickness, row, 2);
    } else {
      // Shares its row with the first size. ShowFieldsByKind() shows one or the other, never both.
      // In a block webType_ and symmetry_ stay null, so code using them has to test first.
      webType_ = WithId(new QComboBox(this), 1245);
      // The item's index is the value kept in editor_.webType, and the nine texts are read from
      // consecutive string ids. Reordering either would change the meaning of the stored numbers.
      for (int i = 0; i < 9; ++i) webType_->addItem(UiText(tid::kPatternOptions + i));
      grid->addWidget(webType_, row, 2);
    }
    grid->addWidget(new QLabel(unit, this), row++, 3);
    grid->addWidget(f.second, row, 0);
    grid->addWidget(f.size2, row, 1);
    if (!block) grid->addWidget(f.thickness, row, 2);
    grid->addWidget(new QLabel(unit, this), row++, 3);
    grid->addWidget(f.third, row, 0);
    grid->addWidget(f.angle, row, 1);
    if (!block) {
      symmetry_ = WithId(new QComboBox(this), 1260);
      // As with the web types, the index is the stored value: item 2 is symmetry 2, with its text
      // at kMirrorAxesOptions + 2.
      for (int i = 0; i < 4; ++i) symmetry_->addItem(UiText(tid::kMirrorAxesOptions + i));
      grid->addWidget(symmetry_, row, 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("\xC2\xB0"), this), row++, 3);
    fields_.push_back(f);
  }
  {
    // Comes after the loop because the ranges name their fields by control id, and by now the
    // fields of all faces exist. The static FieldRanges() use the same helper, so both describe
    // the same limits.
    std::vector<platform::FieldRange> ranges;
    for (const std::vector<int>& ids : faceIds) AddHoleFaceRanges(ids, !block, ranges);
    controls::ApplyFieldRanges(*this, ranges);
  }
  // One box serves both faces. It has no handler of its own; its state reaches the editor through
  // ReadFields() at the next Run().
  ribMode_ = WithId(
      new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kRibModeExtendedAreaSeeHelp)), this), 1619);
  grid->addWidget(ribMode_, row++, 0, 1, 4);
  apply_ = button(1065, platform::text_id::kApplyToSelected, left, [this] { editor_.ApplyToSelected(); });

  auto* right = new QVBoxLayout;
  body->addLayout(right, 1);
  auto* tools = new QHBoxLayout;
  right->addLayout(tools);
  showIndex_ =
      WithId(new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kShowHoleIndex)), this), 1244);
  tools->addWidget(showIndex_);
  // Run() reads the box into editor_.showIndex before the operation, so the rebuilt canvas already
  // follows the new state.
  connect(showIndex_, &QCheckBox::toggled, this, [this] { Run([this] { editor_.RebuildCanvas(); }); });
  tools->addStretch(1);
  // The zoom tools ask for the canvases when used. Passing a list made here would give them an
  // empty one, since the canvases are added further down.
  AddTools(tools, ZoomTools([this] {
    std::vector<CChildViewCanvas*> all;
    for (CCanvasWidget* c : canvases_) all.push_back(&c->Canvas());
    return all;
  }));
  // The position in this list is the face number, and canvases_ keeps the same order: in a block
  // 1000 is the root face and 1001 the tip face.
  const std::vector<int> canvasIds = block ? std::vector<int>{1000, 1001} : std::vector<int>{999};
  for (size_t face = 0; face < canvasIds.size(); ++face) {
    auto* c = new CCanvasWidget(canvasIds[face], MakeHoleCanvas, this);
    // The canvas draws from the editor's own drawing through this pointer and holds no copy, so an
    // edit on either side concerns the same object.
    c->Canvas().drawing = &editor_.CanvasDrawing(static_cast<int>(face));
    c->setMinimumSize(320, block ? 160 : 300);
    // The face is captured by value, so a message still tells which canvas sent it after the loop
    // has ended.
    c->onMessage = [this, face](int m) { OnCanvasMessage(static_cast<int>(face), m); };
    right->addWidget(c, 1);
    canvases_.push_back(c);
  }
  status_ = WithId(new QLabel(this), 1007);
  right->addWidget(status_);

  AddOkCancelHelp(top);

  // Without the project, the lists and an outline nothing is filled in.
  if (!editor_.Open()) return;
  // WriteFields() doesn't set this box, so its starting state is given here. It must precede
  // Refresh(), which replaces it with the hole's own mode when a shaped hole is selected.
  ribMode_->setChecked(editor_.ribMode == 1);
  Refresh();
  // Refresh() may have put the editor's status into this line; the dialog is meant to start with
  // it blank.
  status_->clear();
  for (CCanvasWidget* c : canvases_) c->Canvas().ZoomFit();
}

void CHolesDialogBase::ReadFields() {
  for (size_t face = 0; face < fields_.size(); ++face) {
    const FaceFields& f = fields_[face];
    wing_editors::HoleFields& v = editor_.fields[face];
    v.x = f.x->GetValue();
    v.y = f.y->GetValue();
    v.size1 = f.size1->GetValue();
    v.size2 = f.size2->GetValue();
    v.angleDeg = f.angle->GetValue();
    v.thickness = f.thickness->GetValue();
  }
  if (webType_) editor_.webType = webType_->currentIndex();
  // A combo box with no current item reports -1, which becomes 0 here.
  if (symmetry_) editor_.symmetry = std::max(0, symmetry_->currentIndex());
  editor_.ribMode = ribMode_->isChecked() ? 1 : 0;
  editor_.showIndex = showIndex_->isChecked();
}

// The counterpart of ReadFields(), called at the end of a Refresh(). It leaves out the rib mode
// and index boxes: the first is handled with the visibility, the second is changed by the user
// alone.
void CHolesDialogBase::WriteFields() {
  for (size_t face = 0; face < fields_.size(); ++face) {
    const FaceFields& f = fields_[face];
    const wing_editors::HoleFields& v = editor_.fields[face];
    f.x->SetValue(v.x);
    f.y->SetValue(v.y);
    f.size1->SetValue(v.size1);
    f.size2->SetValue(v.size2);
    f.angle->SetValue(v.angleDeg, 2);
    f.thickness->SetValue(v.thickness);
  }
  if (webType_) webType_->setCurrentIndex(editor_.webType);
  if (symmetry_) symmetry_->setCurrentIndex(editor_.symmetry);
  ShowFieldsByKind();
}

// Matches labels, group title and visible fields to the kind of hole being edited. Rectangles and
// ellipses need two sizes and an angle; other kinds show the thickness, and in a flat part also
// the web type and symmetry.
void CHolesDialogBase::ShowFieldsByKind() {
  const bool block = fields_.size() == 2;
  bool shaped = false;
  for (size_t face = 0; face < fields_.size(); ++face) {
    const FaceFields& f = fields_[face];
    const HoleFieldSet set = editor_.FieldSet(static_cast<int>(face));
    // Despite its name this is also true for rectangles; it stands for holes described by two
    // sizes and an angle.
    const bool round = set == HoleFieldSet::Rectangle || set == HoleFieldSet::Ellipse;
    const CShape* hole = editor_.SelectedHole(static_cast<int>(face));
    // A selected shaped hole brings its own rib mode into the box, so the next ReadFields() passes
    // on that hole's mode and not the one left from the previous selection. Null means the face
    // has no selected hole.
    if (hole && hole->kind == static_cast<int>(ShapeKind::Shaped)) {
      shaped = true;
      ribMode_->setChecked(hole->RibMode != 0);
    }
    if (round) {
      const bool rect = set == HoleFieldSet::Rectangle;
      f.first->setText(UiText(rect ? tid::kHolesWidthLabel : tid::kHolesXDiameterLabel));
      f.second->setText(UiText(rect ? tid::kHolesHeightLabel : tid::kHolesYDiameterLabel));
      f.third->setText(UiText(tid::kHolesAngleLabel));
      group_->setTitle(UiText(rect ? tid::kHolesRectangleGroup : tid::kHolesEllipseGroup));
    } else {
      // A block has neither type nor symmetry to show, so the thickness moves up to the first row
      // and the other two labels are emptied and hidden below.
      f.first->setText(UiText(block ? tid::kColumnThickness : tid::kHolesTypeLabel));
      f.second->setText(block ? QString() : UiText(tid::kColumnThickness));
      f.third->setText(block ? QString() : UiText(tid::kHolesSymmetryLabel));
      group_->setTitle(UiText(tid::kHolesSettingsGroup));
    }
    f.size1->setVisible(round);
    f.size2->setVisible(round);
    f.angle->setVisible(round);
    f.thickness->setVisible(!round);
    f.second->setVisible(round || !block);
    f.third->setVisible(round || !block);
    if (webType_) webType_->setVisible(!round);
    if (symmetry_) symmetry_->setVisible(!round);
  }
  ribMode_->setVisible(shaped);
}

// Rebuilds the list, buttons, fields and canvases from the editor. Items are created anew each
// time, so no item pointer may be kept across a call.
void CHolesDialogBase::Refresh() {
  // Clearing the list and setting the current item both raise currentItemChanged. Without the flag
  // each would come back through OnRowChanged() as a selection and start another refresh from
  // inside this one.
  filling_ = true;
  list_->clear();
  for (const wing_editors::HoleRow& r : editor_.Rows()) {
    auto* item = new QTreeWidgetItem(list_, {ToQ(r.number), ToQ(r.secondSize), ToQ(r.area)});
    item->setData(0, Qt::UserRole, r.holeIndex);
    item->setData(0, Qt::UserRole + 1, r.image);
    if (r.invalid)
      for (int c = 0; c < 3; ++c) item->setForeground(c, Qt::red);
  }
  if (editor_.SelectedRow() >= 0) {
    // The editor's selected row counts list rows from 0 and has to lie within the rows just added;
    // a negative value means no selection.
    QTreeWidgetItem* item = list_->topLevelItem(editor_.SelectedRow());
    list_->setCurrentItem(item);
    list_->scrollToItem(item);
  }
  filling_ = false;
  total_->setText(ToQ(editor_.TotalText()));
  // An empty status leaves the line alone, so a canvas prompt standing there survives a refresh
  // that has nothing to report.
  if (!editor_.Status().empty()) status_->setText(ToQ(editor_.Status()));
  // Remove all follows the selection as well, not the number of rows.
  const bool any = editor_.SelectedRow() >= 0;
  removeSelected_->setEnabled(any);
  removeAll_->setEnabled(any);
  apply_->setEnabled(any);
  WriteFields();
  for (CCanvasWidget* c : canvases_) c->Canvas().Redraw();
}

// The one way from the controls to an editor operation. Type 12 into X and press Apply:
// ReadFields() stores the 12, ApplyToSelected() runs with it, and Refresh() shows what the editor
// made of it. The order matters, because refreshing first would wipe the typed value.
void CHolesDialogBase::Run(const std::function<void()>& operation) {
  if (!editor_.IsOpen()) return;
  ReadFields();
  operation();
  Refresh();
}

void CHolesDialogBase::OnRowChanged() {
  if (filling_ || !editor_.IsOpen()) return;
  // Gives -1 when the list has no current item, which is passed on to Select() as no row.
  const int row = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
  Run([this, row] { editor_.Select(row); });
}

// Handles two messages of a canvas: a changed prompt goes to the status line, and moved elements
// are taken back into the hole data. Others are ignored.
void CHolesDialogBase::OnCanvasMessage(int face, int message) {
  if (message == wing_editors::kCanvasPromptChanged) {
    int shown = face;
    if (canvases_.size() == 2) {
      // The lower canvas's text while the cursor is below the upper one.
      const QPoint at = canvases_[0]->mapFromGlobal(QCursor::pos());
      // The cursor position is relative to the upper canvas: with a height of 160, y = 170 picks
      // the lower canvas and y = 160 still the upper. The sender doesn't matter here, as both
      // canvases share one status line.
      shown = at.y() > canvases_[0]->height() ? 1 : 0;
      CChildViewCanvas &upper = canvases_[0]->Canvas(), &lower = canvases_[1]->Canvas();
      using wing_editors::CanvasMode;
      // When one canvas is idle and the other still measuring, the measuring one is set idle too,
      // so the two leave that mode together.
      if (upper.Mode() == CanvasMode::Idle && lower.Mode() == CanvasMode::Measuring)
        lower.SetMode(CanvasMode::Idle);
      else if (lower.Mode() == CanvasMode::Idle && upper.Mode() == CanvasMode::Measuring)
        upper.SetMode(CanvasMode::Idle);
    }
    status_->setText(ToQ(canvases_[static_cast<size_t>(shown)]->Canvas().Prompt()));
  } else if (message == wing_editors::kCanvasElementsMoved) {
    // Going through Run() also refreshes list and fields, which then show the sizes and positions
    // after the move.
    Run([this] { editor_.TakeBackCanvasEdit(); });
  }
}

// The canvases are all told to cancel, since the dialog doesn't track which of them has an
// operation running.
void CHolesDialogBase::CancelCanvasOperation() {
  for (CCanvasWidget* c : canvases_) c->Canvas().CancelOperation();
}

// Offers the wheel to each canvas in that canvas's own viewport coordinates, with a flag telling
// whether the cursor is over it. Accepting the event keeps it from travelling on to the parent
// window.
void CHolesDialogBase::wheelEvent(QWheelEvent* event) {
  for (CCanvasWidget* c : canvases_) {
    const QPoint p = c->viewport()->mapFromGlobal(event->globalPosition().toPoint());
    c->Canvas().HandleMouseWheel(event->angleDelta().y(), c->viewport()->rect().contains(p), p.x(), p.y());
  }
  event->accept();
}

void CHolesDialogBase::accept() {
  // The editor finishes its work on the holes before the dialog closes, because the caller goes on
  // with them as soon as exec() returns.
  editor_.Finish();
  QDialog::accept();
}

// The question comes first, and a refusal leaves dialog and edits untouched. The backup is
// restored before closing, so the caller finds the former holes once exec() returns.
void CHolesDialogBase::reject() {
  if (!MayDiscard(editor_.Modified())) return;
  editor_.RestoreBackup();
  QDialog::reject();
}

// A flat part is one face, its outline given either as a list of curves or as a single curve;
// EditWingTipHoles() passes null for the list.
CDialHoles::CDialHoles(CProgetto* project, CShapes* holes, const CQvxCurves* outlineList,
                       const CQvxCurve* outlineEntity, int ribModeDefault, QWidget* parent)
    : CHolesDialogBase(kDialogId, project, {wing_editors::HoleFace{holes, outlineList, outlineEntity}}, ribModeDefault,
                       parent) {
  Build({kSingleIds});
}

// Static, so the limits can be asked for without a project or an open dialog.
std::vector<platform::FieldRange> CDialHoles::FieldRanges() {
  std::vector<platform::FieldRange> ranges;
  AddHoleFaceRanges(kSingleIds, true, ranges);
  return ranges;
}

// Root comes before tip here and in the tables given to Build(). Swapping one pair alone would
// connect the root fields to the tip holes.
CDialBlockHoles::CDialBlockHoles(CProgetto* project, CShapes* rootHoles, CShapes* tipHoles,
                                 const CQvxCurves* rootOutline, const CQvxCurves* tipOutline, int ribModeDefault,
                                 QWidget* parent)
    : CHolesDialogBase(kDialogId, project,
                       {wing_editors::HoleFace{rootHoles, rootOutline, nullptr},
                        wing_editors::HoleFace{tipHoles, tipOutline, nullptr}},
                       ribModeDefault, parent) {
  Build({kRootIds, kTipIds});
}

std::vector<platform::FieldRange> CDialBlockHoles::FieldRanges() {
  std::vector<platform::FieldRange> ranges;
  AddHoleFaceRanges(kRootIds, false, ranges);
  AddHoleFaceRanges(kTipIds, false, ranges);
  return ranges;
}

namespace wing_editors {

bool EditHoles(CProgetto& project, CShapes& holes, const CQvxCurves* outlineList, const CQvxCurve* outlineEntity,
               int ribModeDefault, QWidget* parent) {
  CDialHoles dialog(&project, &holes, outlineList, outlineEntity, ribModeDefault, parent);
  return dialog.exec() == QDialog::Accepted;
}

// The flat part is built for this call and lends its outline to the dialog by pointer. That holds
// because EditHoles() is modal and returns before flat goes out of scope.
bool EditWingTipHoles(CProgetto& project, QWidget* parent) {
  CPannello* tip = project.GetWingTipPanel();
  if (!tip) return false;
  WingTipFlatPart flat;
  if (!BuildWingTip(*tip, nullptr, flat)) return false;
  return EditHoles(project, tip->WingTipAlleggs, nullptr, &flat.part, 1, parent);
}

bool EditBlockHoles(CProgetto& project, CBlocco& block, QWidget* parent) {
  CCentina* root = block.GetSection(0);
  CCentina* tip = block.GetSection(1);
  if (!root || !tip) return false;
  // The root face is the first station's side 1, the tip face the second's side 0.
  CShapes& rootHoles = root->Alleggs[1].holes;
  // References into the stations' own data: the dialog changes these holes directly, and the code
  // after it reads the edited state.
  CShapes& tipHoles = tip->Alleggs[0].holes;
  CDialBlockHoles dialog(&project, &rootHoles, &tipHoles, &root->GetCurves(5, 1), &tip->GetCurves(5, 0), 1, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The valid pairs go into separate lists, so a hole that fits on one face only stays in the
  // block's data and is left out of the cuts. Cancel returns earlier and leaves the existing cuts
  // as they are.
  CShapes validRoot, validTip;
  ValidHolePairs(rootHoles, tipHoles, validRoot, validTip);
  block.BuildHoleCuts(validRoot, validTip);
  return true;
}

}  // namespace wing_editors
