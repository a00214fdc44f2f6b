/*
 * Lists the project's sheeting parts, shows the selected one in a CAD viewer and edits its cutting
 * settings. The list rows hold indexes into project_.SheetingParts.items, and SelectedPart() turns
 * the current row into the part that the other methods work on. FillList() rebuilds the rows and
 * DrawSelected() refills the edits and the picture from the part. Apply and a double click change
 * the project's own parts at once, with no working copy in between, and are followed by a rebuild
 * of the list.
 */
#include "wing_editors/ui/sheeting_parts_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing_editors/sheeting_parts_logic.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "project/preview_pages.h"
#include "wing_geometry/sheeting.h"
#include "wing_geometry/sheeting_parts.h"

using controls::SetControlId;
namespace id = platform::text_id;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

struct Column {
  int textId;
  int width;
};
// The position in this table is the column number and must match the order of the texts from
// SheetingPartRow(). The count of 8 is repeated in setColumnCount() and in the loops over the
// columns, so a new column changes those too.
const Column kColumns[8] = {{id::kColumnName, 100},      {id::kColumnType, 100},         {id::kColumnThickness, 70},
                            {id::kColumnAppliedRange, 100}, {id::kColumnForcedSplits, 100}, {id::kColumnTolerance, 80},
                            {id::kColumnCutOnlyOnFormers, 120}, {id::kColumnNumPieces, 80}};
}  // namespace

CDialSheetingParts::CDialSheetingParts(CProgetto& project, const PreviewOptionFlags& options, QWidget* parent)
    : QDialog(parent), project_(project), options_(options), drawing_(std::make_unique<CCadDrawing>()) {
  LogTrace("CDialSheetingParts::OnInitDialog()");
  SetControlId(this, kDialogId);
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kSelectAndCustomizeUpperAndLover)));
  // Must come before the first DrawSelected(), which dereferences the drawing's collection.
  drawing_->Initialize("", std::make_unique<CQvxCurves>());
  const QString unit = Q(g_pUnits()->LengthUnitAbbrev());

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kListOfAvailableUpperAndLower)), this));
  list_ = new QTreeWidget(this);
  SetControlId(list_, kListId);
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setColumnCount(8);
  QStringList headers;
  for (const Column& c : kColumns) headers << Q(platform::LoadText(c.textId));
  list_->setHeaderLabels(headers);
  for (int i = 0; i < 8; ++i) list_->header()->resizeSection(i, kColumns[i].width);
  layout->addWidget(list_);

  auto* middle = new QHBoxLayout;
  auto* settings = new QGridLayout;
  forced_ = new QLineEdit(this);
  SetControlId(forced_, kForcedId);
  auto* splitAll = new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kSplitAllBlocks)), this);
  SetControlId(splitAll, kSplitAllId);
  settings->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kForcedSplits)), this), 0, 0);
  settings->addWidget(forced_, 0, 1);
  settings->addWidget(splitAll, 0, 2);
  nearBlocks_ = new QCheckBox(
      platform::qt::ToQ(platform::LoadText(platform::text_id::kApplySlotCuttingOnlyNearContiguous)), this);
  SetControlId(nearBlocks_, kNearBlocksId);
  settings->addWidget(nearBlocks_, 1, 0, 1, 3);
  slotTolerance_ = new CEditDoubleUMPos(this, kSlotToleranceId);
  rounding_ = new CEditDoubleUMPos(this, kRoundingId);
  points_ = new QLineEdit(this);
  SetControlId(points_, kPointsId);
  points_->setValidator(new QIntValidator(0, 1000000, points_));
  auto unitLabel = [&](int controlId) {
    auto* l = new QLabel(unit, this);
    SetControlId(l, controlId);
    return l;
  };
  settings->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kSlotCuttingTolerance)), this),
                      2, 0);
  settings->addWidget(slotTolerance_, 2, 1);
  settings->addWidget(unitLabel(1299), 2, 2);
  settings->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kRoundingTolerance)), this), 3,
                      0);
  settings->addWidget(rounding_, 3, 1);
  settings->addWidget(unitLabel(1300), 3, 2);
  settings->addWidget(
      new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kNumInterpolationPoints)), this), 4, 0);
  settings->addWidget(points_, 4, 1);
  controls::ApplyFieldRanges(*this, wing_editors::SheetingPartsRanges());
  auto* apply = new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kApply)), this);
  SetControlId(apply, kApplyId);
  settings->addWidget(apply, 5, 1);
  view_ = new QButtonGroup(this);
  // The index of a text becomes the button id, and DrawSelected() casts that id to
  // SheetingPartsView. The order here must therefore follow the values of that enum.
  const int viewTexts[3] = {platform::text_id::kShowCreatedParts, platform::text_id::kShowUnadjustedCuttingLines,
                            platform::text_id::kShowBothPartsAndUnadjustedCutting};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(platform::qt::ToQ(platform::LoadText(viewTexts[i])), this);
    SetControlId(radio, 1226 + i);
    view_->addButton(radio, i);
    settings->addWidget(radio, 6 + i, 0, 1, 3);
  }
  // One button has to be checked before the first DrawSelected(), because checkedId() is -1 while
  // none is. The group is exclusive, so afterwards the id stays between 0 and 2.
  view_->button(0)->setChecked(true);
  middle->addLayout(settings);
  viewer_ = new CChildCadViewerWidget(this);
  SetControlId(viewer_, 999);
  viewer_->setMinimumSize(320, 200);
  // The viewer gets a plain pointer; the dialog remains the owner of the drawing and clears the
  // pointer in its destructor.
  viewer_->Viewer().Drawing = drawing_.get();
  middle->addWidget(viewer_, 1);
  layout->addLayout(middle, 1);

  auto* box = new QDialogButtonBox(this);
  auto* preview3d = box->addButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kText3DPreview)),
                                   QDialogButtonBox::ActionRole);
  SetControlId(preview3d, 1020);
  auto* close =
      box->addButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kClose)), QDialogButtonBox::RejectRole);
  SetControlId(close, 2);
  layout->addWidget(box);

  connect(list_, &QTreeWidget::currentItemChanged, this, [this] { DrawSelected(); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OnDoubleClick(item); });
  connect(view_, &QButtonGroup::idClicked, this, [this] { DrawSelected(); });
  connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
  connect(splitAll, &QPushButton::clicked, this, [this] { OnSplitAllBlocks(); });
  connect(preview3d, &QPushButton::clicked, this, [this] {
    const CSheetingPart* part = SelectedPart();
    // With no part selected the index passed is -1.
    Build3DPreviewSheetings(project_, options_, part ? part->sheetingIndex : -1);
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  // FillList() selects a row with the list's signals blocked, so the connection above does not
  // fire and the first drawing has to be requested explicitly.
  FillList();
  DrawSelected();
  // No Help button: F1 and the caption's "?" give the help.
  controls::help::InstallDialogHelp(this, kDialogId);
}

// drawing_ is a member and is destroyed before the QWidget base class deletes the child widgets.
// Without this line the viewer would still be alive for a while with a pointer to a deleted
// drawing.
CDialSheetingParts::~CDialSheetingParts() { viewer_->Viewer().Drawing = nullptr; }

// Gives null when no row is current or when the stored index no longer fits the list, so callers
// must test it. The result points into the project: changes through it are changes to the project,
// and it is not to be kept once items may have been altered.
CSheetingPart* CDialSheetingParts::SelectedPart() const {
  const QTreeWidgetItem* item = list_->currentItem();
  if (!item) return nullptr;
  const int index = item->data(0, Qt::UserRole).toInt();
  auto& items = project_.SheetingParts.items;
  return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)].get() : nullptr;
}

void CDialSheetingParts::FillList() {
  // Remembered before clear(), which deletes the rows and with them the current item. Without a
  // current item the first row is chosen.
  int selected = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : 0;
  // Keeps clear() and setCurrentItem() from triggering DrawSelected() in the middle of the
  // rebuild. A caller that needs the edits and the picture refreshed calls DrawSelected() itself.
  const QSignalBlocker block(list_);
  list_->clear();
  auto& items = project_.SheetingParts.items;
  const QIcon on = style()->standardIcon(QStyle::SP_DialogApplyButton);
  const QIcon off = style()->standardIcon(QStyle::SP_DialogCancelButton);
  for (size_t i = 0; i < items.size(); ++i) {
    const auto row = wing_editors::SheetingPartRow(*items[i]);
    // The constructor appends the item to the list, which owns it from then on.
    auto* item = new QTreeWidgetItem(list_);
    for (int c = 0; c < 8; ++c) item->setText(c, Q(row[static_cast<size_t>(c)]));
    item->setIcon(0, wing_editors::IsSheetingPartOn(*items[i]) ? on : off);
    // This index is what SelectedPart() reads back, so the rows must be rebuilt whenever parts are
    // added, removed or reordered.
    item->setData(0, Qt::UserRole, static_cast<int>(i));
  }
  // An empty list must leave here: the upper bound below would be -1, and std::clamp needs a lower
  // bound that is not above the upper one.
  if (list_->topLevelItemCount() == 0) return;
  // If the list has become shorter, the last row is taken: row 4 remembered with 3 rows left gives
  // row 2.
  selected = std::clamp(selected, 0, list_->topLevelItemCount() - 1);
  list_->setCurrentItem(list_->topLevelItem(selected));
  list_->scrollToItem(list_->currentItem());
}

// Runs on a change of row, on a click on a view button and after Apply. Since it refills the edits
// from the part, values typed but not yet applied are replaced. With no part selected the picture
// is emptied and the edits keep their contents.
void CDialSheetingParts::DrawSelected() {
  CQvxCurves& entities = *drawing_->GetCollection();
  entities.RemoveAll();
  if (const CSheetingPart* part = SelectedPart()) {
    const auto edits = wing_editors::ReadSheetingPartEdits(*part);
    forced_->setText(Q(edits.forcedSplits));
    nearBlocks_->setChecked(edits.nearContiguousBlocksOnly);
    slotTolerance_->SetValue(edits.slotToleranceMM);
    rounding_->SetValue(edits.roundingToleranceMM);
    points_->setText(QString::number(edits.interpolationPoints));
    wing_editors::BuildSheetingPartPreview(*part, static_cast<wing_editors::SheetingPartsView>(view_->checkedId()),
                                           entities);
  }
  viewer_->Viewer().ZoomFit();
}

void CDialSheetingParts::OnApply() {
  CSheetingPart* part = SelectedPart();
  if (!part) return;
  platform::WaitCursor wait;
  wing_editors::SheetingPartEdits edits;
  edits.forcedSplits = forced_->text().toStdString();
  edits.nearContiguousBlocksOnly = nearBlocks_->isChecked();
  edits.slotToleranceMM = slotTolerance_->GetValue();
  edits.roundingToleranceMM = rounding_->GetValue();
  // An empty field converts to 0.
  edits.interpolationPoints = points_->text().trimmed().toInt();
  wing_editors::ApplySheetingPartEdits(*part, edits);
  // The list is rebuilt first, keeping the same row, and then the edits and the picture are read
  // again from the part, so all three show the values as stored.
  FillList();
  DrawSelected();
  changed_ = true;
}

// Only fills the forced splits field; the part itself does not change until Apply. Nothing happens
// for a part without sheeting.
void CDialSheetingParts::OnSplitAllBlocks() {
  if (const CSheetingPart* part = SelectedPart(); part && part->sheeting)
    forced_->setText(Q(wing_editors::SplitAllBlocksText(*part->sheeting, project_)));
}

void CDialSheetingParts::OnDoubleClick(QTreeWidgetItem* item) {
  // Makes the clicked row current so that SelectedPart() returns its part. If the row was not
  // current before, this also redraws through currentItemChanged.
  list_->setCurrentItem(item);
  if (CSheetingPart* part = SelectedPart()) wing_editors::ToggleSheetingPart(*part);
  // Updates the icon and texts of the row. It deletes the old rows, so item must not be used after
  // this call.
  FillList();
}

void CDialSheetingParts::keyPressEvent(QKeyEvent* event) {
  // Escape cancels the viewer's input; it never closes this dialog.
  if (event->key() == Qt::Key_Escape) {
    viewer_->Viewer().CancelInput();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The return value of exec() is ignored because the dialog has no OK; the caller learns the
// outcome from Changed() instead.
bool RunSheetingPartsDialog(CProgetto& project, const PreviewOptionFlags& options, QWidget* parent) {
  CDialSheetingParts dialog(project, options, parent);
  dialog.exec();
  return dialog.Changed();
}
