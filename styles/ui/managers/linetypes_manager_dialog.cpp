/*
 * Shows a linetype library and a drawing's own linetypes as two lists, and lets the user create,
 * edit, clone, remove and copy entries between them. Each row carries its table index, or a
 * negative mark for the solid line; the button handlers read that index, check it against the
 * table, change the table and refill the list, which also refreshes the buttons. Edits go through
 * a replaceable editor callback that works on a separate linetype, so a cancelled edit leaves the
 * tables alone. Both tables are copied when the dialog opens. OK writes the library to its folder
 * and publishes the scales and the picked row, while Cancel assigns the copies back and then
 * writes the library.
 */
#include "styles/ui/managers/linetypes_manager_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "drawing/qvx_curves.h"
#include "platform/qt/button_texts.h"
#include "platform/file_utilities.h"
#include "platform/paths.h"
#include "platform/qt/qt_user_interaction.h"
#include "styles/ui/dialog_fields.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "styles/layer_table.h"
#include "styles/ui/managers/linetype_setting_dialog.h"
#include "styles/ui/managers/style_combos.h"

namespace styles::ui {

using drawing::Linetype;
using drawing::LinetypeTable;
namespace fs = std::filesystem;

namespace {




// Serves as row data, as the value of picked and as the linetype stored in a layer that falls back
// to solid. It must stay negative, since values from 0 up are table indices, and differ from -1,
// which sends an entity ByLayer.
constexpr int kSolidRow = -3;
constexpr int kPreviewWidth = 150, kPreviewHeight = 16;
// The preview accepts smaller global scales than OK does: a typed 0.005 previews at 0.005 but is
// returned as 0.01.
constexpr double kLeastGlobalScale = 0.01, kLeastObjectScale = 0.0001, kLeastPreviewScale = 0.0001;

QIcon PreviewIcon(const Linetype& linetype) {
  return QIcon(QPixmap::fromImage(styles::ui::DrawLinetypePicture(&linetype, kPreviewWidth, kPreviewHeight, 0xFFFFFF)));
}

// Several rows may be selected at once, so code that reads the selection must test for exactly one
// row before acting on it.
QTreeWidget* MakeList(QWidget* parent, int id) {
  auto* list = Named(new QTreeWidget(parent), id);
  list->setColumnCount(2);
  list->setHeaderLabels({LoadQText(platform::text_id::kPreviewAndName), LoadQText(platform::text_id::kDescriptionColumn)});
  list->setColumnWidth(0, 300);
  list->setColumnWidth(1, 180);
  list->setIconSize(QSize(kPreviewWidth, kPreviewHeight));
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  return list;
}

// The list's rows: a solid row first when asked, then every valid entry with
// its index as the row's data; the remembered row or else the last selected.
void FillPreviewList(QTreeWidget* list, const LinetypeTable& table, bool keepSelection, bool addSolidItem) {
  // Read before clear(), which deletes the items. What is kept is a row position, not a linetype,
  // so after a removal the same position shows whichever entry moved up into it.
  const QList<QTreeWidgetItem*> selected = list->selectedItems();
  const int remembered = selected.size() == 1 ? list->indexOfTopLevelItem(selected.front()) : -1;
  list->clear();
  Linetype solid;
  const QIcon solidIcon = PreviewIcon(solid);
  if (addSolidItem) {
    auto* item = new QTreeWidgetItem(list, {LoadQText(platform::text_id::kSolidLine), LoadQText(platform::text_id::kSolidLine)});
    item->setIcon(0, solidIcon);
    item->setData(0, Qt::UserRole, kSolidRow);
  }
  for (int i = 0; i < table.GetCount(); ++i) {
    // Skipped slots and the solid row make row numbers differ from table indices, hence the index
    // in the row data. With a solid row, slots 0 and 2 valid and slot 1 erased, rows 0, 1, 2 carry
    // -3, 0, 2.
    if (!table.IsValid(i)) continue;
    const Linetype& lt = *table.GetAt(i);
    auto* item = new QTreeWidgetItem(list, {platform::qt::ToQ(lt.name), platform::qt::ToQ(lt.description)});
    item->setIcon(0, PreviewIcon(lt));
    item->setData(0, Qt::UserRole, i);
  }
  const int count = list->topLevelItemCount();
  if (count == 0) return;
  // With 5 rows and row 4 remembered, a removal leaves 4 rows, 4 < 4 fails and the new last row 3
  // is taken; a remembered row 2 would stay 2. Without keepSelection the last row is always taken.
  const int row = keepSelection && remembered >= 0 && remembered < count ? remembered : count - 1;
  list->topLevelItem(row)->setSelected(true);
  list->setCurrentItem(list->topLevelItem(row));
}

}  // namespace

// Works in two passes: the first counts direct users and tallies entities per layer, the second
// adds the tally of each layer drawn in the linetype. With 3 entities set to index 2 and a layer
// in linetype 2 holding 4 other entities, the result is 7.
int CountLinetypeUsers(CQvxCurves& drawing, int index) {
  std::vector<int> layerEntities;
  int count = 0;
  for (int i = 0; i < drawing.GetCount(); ++i) {
    const CQvxCurve* e = drawing.GetAt(i);
    if (!e || e->IsErased()) continue;
    if (e->GetLinetype() == index) ++count;
    const int layer = e->GetLayer();
    if (layer >= 0) {
      // The tally grows only to the highest layer met: a first entity on layer 5 resizes it to 6.
      // Layers beyond its end hold no counted entity, which is why the second pass checks the size
      // before indexing.
      if (static_cast<int>(layerEntities.size()) <= layer) layerEntities.resize(static_cast<size_t>(layer) + 1);
      ++layerEntities[static_cast<size_t>(layer)];
    }
  }
  if (LayerTable* layers = drawing.GetLayers())
    for (int l = 0; l < layers->GetSize(); ++l)
      if (const Layer* layer = layers->Peek(l); layer && layer->linetype == index && l < int(layerEntities.size()))
        count += layerEntities[static_cast<size_t>(l)];
  return count;
}

// References are cleared before the entry is erased, so nothing is left pointing at an empty slot.
// Erased entities are reset too, although CountLinetypeUsers leaves them out.
void RemoveDrawingLinetype(CQvxCurves& drawing, int index) {
  for (int i = 0; i < drawing.GetCount(); ++i)
    if (CQvxCurve* e = drawing.GetAt(i); e && e->GetLinetype() == index) e->SetLinetype(-1);
  if (LayerTable* layers = drawing.GetLayers())
    for (int l = 0; l < layers->GetSize(); ++l)
      if (layers->Peek(l) && layers->Peek(l)->linetype == index) layers->GetAt(l)->linetype = kSolidRow;
  if (LinetypeTable* table = drawing.GetLinetypes()) table->Erase(index);
}

// The name is advanced before the first lookup, so the result is a new candidate even when the
// given name is free in the table.
std::string CloneLinetypeName(const LinetypeTable& table, const std::string& name) {
  std::string candidate = name;
  do {
    candidate = ::NextNameCandidate(candidate);
  } while (table.FindByName(candidate) >= 0);
  return candidate;
}

LinetypesManagerDialog::LinetypesManagerDialog(CQvxCurves& drawing, LinetypeTable& library, std::string folder,
                                               const drawing::ShapeLibrary* symbols, bool addSolidItem,
                                               QWidget* parent)
    : QDialog(parent),
      drawing_(drawing),
      library_(library),
      folder_(platform::paths::WithTrailingSlash(folder)),
      symbols_(symbols),
      addSolidItem_(addSolidItem) {
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypesManagerTitle)));
  setObjectName("id315");
  // The default editor changes the linetype it receives in place and returns true only on OK.
  // Callers therefore pass a copy or a fresh object and store it after a true result. It captures
  // this, so it must not outlive the dialog.
  editor_ = [this](Linetype& lt, bool isNew, bool nameEditable, double previewScale) {
    LinetypeSettingDialog d(lt, isNew, &library_, symbols_, this);
    d.SetNameEditable(nameEditable);
    d.SetPreviewScale(previewScale);
    return d.exec() == QDialog::Accepted;
  };
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypesGlobalList)), this));
  libraryList_ = MakeList(this, 1793);
  left->addWidget(libraryList_);
  auto* lb = new QGridLayout;
  auto* add = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypesNew)), this), 1001);
  modifyLibrary_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypesModify)), this), 1002);
  removeLibrary_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypesRemove)), this), 1004);
  cloneLibrary_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypesClone)), this), 1005);
  addToDrawing_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypesAddToDrawing)), this), 1006);
  lb->addWidget(add, 0, 0);
  lb->addWidget(modifyLibrary_, 0, 1);
  lb->addWidget(removeLibrary_, 1, 0);
  lb->addWidget(cloneLibrary_, 1, 1);
  lb->addWidget(addToDrawing_, 2, 0, 1, 2);
  left->addLayout(lb);
  lists->addLayout(left);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypesDrawingList)), this));
  drawingList_ = MakeList(this, 1794);
  right->addWidget(drawingList_);
  auto* rb = new QGridLayout;
  modifyDrawing_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypesModify)), this), 1003);
  removeFromDrawing_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypesRemoveFromDrawing)), this), 1110);
  cloneDrawing_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypesClone)), this), 1007);
  addToLibrary_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypesAddToGlobal)), this), 1111);
  rb->addWidget(modifyDrawing_, 0, 0);
  rb->addWidget(removeFromDrawing_, 0, 1);
  rb->addWidget(cloneDrawing_, 1, 0);
  rb->addWidget(addToLibrary_, 1, 1);
  right->addLayout(rb);
  lists->addLayout(right);
  layout->addLayout(lists);
  auto* scales = new QGridLayout;
  globalScale_ = Named(new QLineEdit(QString::number(globalScale, 'f', 2), this), 1822);
  objectScale_ = Named(new QLineEdit(QString::number(objectScale, 'f', 2), this), 1823);
  scales->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypesGlobalScale)), this), 0, 0);
  scales->addWidget(globalScale_, 0, 1);
  scales->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLinetypesObjectScale)), this), 1, 0);
  scales->addWidget(objectScale_, 1, 1);
  layout->addLayout(scales);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  platform::qt::UseProgramButtonTexts(*box);
  Named(box->button(QDialogButtonBox::Ok), 1);
  Named(box->button(QDialogButtonBox::Cancel), 2);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &LinetypesManagerDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &LinetypesManagerDialog::reject);

  // Taken before the user can change anything, since reject restores from these copies. A drawing
  // without a linetype table leaves its copy empty, and reject then skips it.
  if (LinetypeTable* own = drawing_.GetLinetypes()) drawingSnapshot_.Assign(*own);
  librarySnapshot_.Assign(library_);
  // Filling also calls UpdateButtons, which touches both lists and the buttons, so all of them
  // must exist by now. The selection signals are connected only afterwards.
  FillLibraryList(false);
  FillDrawingList(false);

  connect(libraryList_, &QTreeWidget::itemSelectionChanged, this, &LinetypesManagerDialog::UpdateButtons);
  connect(drawingList_, &QTreeWidget::itemSelectionChanged, this, &LinetypesManagerDialog::UpdateButtons);
  // A double click means different things on each side: in the library it copies the entry into
  // the drawing, in the drawing list it closes the dialog with that row picked.
  connect(libraryList_, &QTreeWidget::itemDoubleClicked, this, &LinetypesManagerDialog::AddToDrawing);
  connect(drawingList_, &QTreeWidget::itemDoubleClicked, this, &LinetypesManagerDialog::accept);
  connect(add, &QPushButton::clicked, this, &LinetypesManagerDialog::NewLinetype);
  connect(modifyLibrary_, &QPushButton::clicked, this, &LinetypesManagerDialog::ModifyLibrary);
  connect(removeLibrary_, &QPushButton::clicked, this, &LinetypesManagerDialog::RemoveLibrary);
  connect(cloneLibrary_, &QPushButton::clicked, this, &LinetypesManagerDialog::CloneLibrary);
  connect(addToDrawing_, &QPushButton::clicked, this, &LinetypesManagerDialog::AddToDrawing);
  connect(modifyDrawing_, &QPushButton::clicked, this, &LinetypesManagerDialog::ModifyDrawing);
  connect(removeFromDrawing_, &QPushButton::clicked, this, &LinetypesManagerDialog::RemoveFromDrawing);
  connect(cloneDrawing_, &QPushButton::clicked, this, &LinetypesManagerDialog::CloneDrawing);
  connect(addToLibrary_, &QPushButton::clicked, this, &LinetypesManagerDialog::AddToLibrary);
  UpdateButtons();
}

// Value and field are set together because PreviewScale and accept read the field and overwrite
// the value. The text keeps two decimals, so 1.234 is shown as 1.23.
void LinetypesManagerDialog::SetGlobalScale(double scale) {
  globalScale = scale;
  globalScale_->setText(QString::number(scale, 'f', 2));
}

// The constructor made sure that folder_ ends in a slash, so the parts can simply be joined.
std::string LinetypesManagerDialog::LibraryFile(const std::string& name) const {
  return folder_ + name + std::string(Linetype::kFileExtension);
}

void LinetypesManagerDialog::FillLibraryList(bool keepSelection) {
  FillPreviewList(libraryList_, library_, keepSelection, false);
  UpdateButtons();
}

// A drawing without a table is shown as an empty one, which still gives the solid row if that was
// asked for.
void LinetypesManagerDialog::FillDrawingList(bool keepSelection) {
  static const LinetypeTable kEmpty;
  const LinetypeTable* own = drawing_.GetLinetypes();
  FillPreviewList(drawingList_, own ? *own : kEmpty, keepSelection, addSolidItem_);
  UpdateButtons();
}

// Returns -1 for no selection and for several rows alike; callers pass the result through IsValid
// before using it.
int LinetypesManagerDialog::LibraryIndex() const {
  const QList<QTreeWidgetItem*> s = libraryList_->selectedItems();
  return s.size() == 1 ? s.front()->data(0, Qt::UserRole).toInt() : -1;
}

// No single selection gives the same value as the solid row, so a caller that must tell them apart
// has to look at *valid.
int LinetypesManagerDialog::DrawingRowData(bool* valid) const {
  const QList<QTreeWidgetItem*> s = drawingList_->selectedItems();
  if (valid) *valid = s.size() == 1;
  return s.size() == 1 ? s.front()->data(0, Qt::UserRole).toInt() : kSolidRow;
}

// Compares the displayed name exactly, including letter case. Without a match the selection stays
// as it was.
bool LinetypesManagerDialog::SelectByName(int list, const std::string& name) {
  QTreeWidget* w = list == 0 ? libraryList_ : drawingList_;
  for (int i = 0; i < w->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = w->topLevelItem(i);
    if (item->text(0) == platform::qt::ToQ(name)) {
      // Selecting adds to the rows already selected in this mode, and two selected rows would read
      // as none.
      w->clearSelection();
      item->setSelected(true);
      w->setCurrentItem(item);
      return true;
    }
  }
  return false;
}

void LinetypesManagerDialog::UpdateButtons() {
  const int lib = LibraryIndex();
  const Linetype* libraryEntry = library_.IsValid(lib) ? library_.GetAt(lib) : nullptr;
  for (QPushButton* b : {modifyLibrary_, removeLibrary_, addToDrawing_}) b->setEnabled(libraryEntry != nullptr);
  // CloneLibrary copies the linetype's file, so an entry that has no file in the folder cannot be
  // cloned.
  cloneLibrary_->setEnabled(libraryEntry && platform::paths::FileExists(LibraryFile(libraryEntry->name)));
  bool one = false;
  const int index = DrawingRowData(&one);
  const LinetypeTable* own = drawing_.GetLinetypes();
  // The solid row is selectable but has no table entry, so it leaves the drawing-side buttons off.
  const Linetype* drawingEntry = one && index >= 0 && own && own->IsValid(index) ? own->GetAt(index) : nullptr;
  for (QPushButton* b : {modifyDrawing_, removeFromDrawing_, addToLibrary_}) b->setEnabled(drawingEntry != nullptr);
  cloneDrawing_->setEnabled(drawingEntry && platform::paths::FileExists(LibraryFile(drawingEntry->name)));
}

// The sign is dropped and the result is also stored in globalScale: -0.5 gives 0.5, and 0 gives
// 0.0001.
double LinetypesManagerDialog::PreviewScale() {
  const double typed = std::fabs(FieldNumber(globalScale_));
  globalScale = typed > kLeastPreviewScale ? typed : kLeastPreviewScale;
  return globalScale;
}

void LinetypesManagerDialog::NewLinetype() {
  auto created = std::make_unique<Linetype>(platform::LoadText(platform::text_id::kNoname));
  if (!editor_(*created, true, true, PreviewScale())) return;
  // The editor lets "Noname" pass even when the library holds it: then nothing is added.
  library_.AddOwned(created);
  FillLibraryList(true);
}

void LinetypesManagerDialog::ModifyLibrary() {
  const int index = LibraryIndex();
  if (!library_.IsValid(index)) return;
  Linetype copy(*library_.GetAt(index));
  // Kept because the editor may rename the copy, while the table still holds the entry under the
  // old name.
  const std::string oldName = copy.name;
  if (!editor_(copy, false, true, PreviewScale())) return;
  // The old entry goes first: Add refuses a name that is already taken, which an edit without a
  // rename would run into.
  library_.RemoveByName(oldName);
  library_.Add(copy);
  FillLibraryList(true);
}

void LinetypesManagerDialog::RemoveLibrary() {
  const int index = LibraryIndex();
  if (!library_.IsValid(index)) return;
  if (platform::Ask(platform::LoadText(platform::text_id::kAreYouSure)) != platform::Answer::Yes) return;
  // A copy, since the entry it comes from is gone after RemoveByName.
  const std::string name = library_.GetAt(index)->name;
  std::error_code ec;
  // The file is deleted at once, not on OK. The error_code form keeps a failed deletion from
  // throwing.
  fs::remove(LibraryFile(name), ec);
  library_.RemoveByName(name);
  FillLibraryList(true);
}

void LinetypesManagerDialog::CloneLibrary() {
  const int index = LibraryIndex();
  if (!library_.IsValid(index)) return;
  const std::string source = LibraryFile(library_.GetAt(index)->name);
  const std::string target = ::MakeUniqueFileName(source);
  std::error_code ec;
  if (!fs::copy_file(source, target, ec)) {
    platform::ShowError(ec ? ec.message() + ": " + target : target);
    return;
  }
  // The clone enters the table by rereading the folder, not through Add.
  library_.LoadFolder(folder_);
  FillLibraryList(true);
}

void LinetypesManagerDialog::AddToDrawing() {
  const int index = LibraryIndex();
  LinetypeTable* own = drawing_.GetLinetypes();
  if (!library_.IsValid(index) || !own) return;
  // A negative result means that the drawing already has a linetype of this name; the existing one
  // is kept.
  if (own->Add(*library_.GetAt(index)) < 0) {
    platform::ShowInfo(platform::LoadText(platform::text_id::kLinetypeNameTaken));
    return;
  }
  FillDrawingList(true);
}

// The entry is overwritten in its own slot, so entities and layers that refer to the index pick up
// the new pattern without being touched.
void LinetypesManagerDialog::ModifyDrawing() {
  const int index = DrawingRowData();
  LinetypeTable* own = drawing_.GetLinetypes();
  if (!own || !own->IsValid(index)) return;
  Linetype copy(*own->GetAt(index));
  if (!editor_(copy, false, false, PreviewScale())) return;
  copy.name = own->GetAt(index)->name;  // the name field is off: the entry keeps its key
  *own->GetAt(index) = copy;
  FillDrawingList(true);
}

void LinetypesManagerDialog::RemoveFromDrawing() {
  const int index = DrawingRowData();
  LinetypeTable* own = drawing_.GetLinetypes();
  if (!own || !own->IsValid(index)) return;
  const int users = CountLinetypeUsers(drawing_, index);
  if (users > 0) {
    char text[512];
    // The loaded text is the format string, so each translation must take exactly one int. Text
    // beyond 511 characters is cut.
    std::snprintf(text, sizeof text, platform::LoadText(platform::text_id::kLinetypeReferenced).c_str(), users);
    if (platform::Ask(text) != platform::Answer::Yes) return;
  }
  RemoveDrawingLinetype(drawing_, index);
  FillDrawingList(false);
}

void LinetypesManagerDialog::CloneDrawing() {
  const int index = DrawingRowData();
  LinetypeTable* own = drawing_.GetLinetypes();
  if (!own || !own->IsValid(index)) return;
  Linetype copy(*own->GetAt(index));
  // Renamed before Add, which would refuse the name of the original.
  copy.name = CloneLinetypeName(*own, copy.name);
  own->Add(copy);
  FillDrawingList(false);
}

void LinetypesManagerDialog::AddToLibrary() {
  const int index = DrawingRowData();
  const LinetypeTable* own = drawing_.GetLinetypes();
  if (!own || !own->IsValid(index)) return;
  // Changes only the table in memory; the folder is written when the dialog closes.
  if (library_.Add(*own->GetAt(index)) < 0) {
    platform::ShowInfo(platform::LoadText(platform::text_id::kLinetypeNameTaken));
    return;
  }
  FillLibraryList(true);
}

void LinetypesManagerDialog::accept() {
  // A failed save is reported but does not keep the dialog open.
  if (!library_.SaveFolder(folder_)) platform::ShowError(folder_);
  globalScale = std::max(std::fabs(FieldNumber(globalScale_)), kLeastGlobalScale);
  objectScale = std::max(std::fabs(FieldNumber(objectScale_)), kLeastObjectScale);
  bool one = false;
  const int row = DrawingRowData(&one);
  // With no row or several rows selected, picked keeps its earlier value, -1 unless the caller set
  // it. The solid row gives -3.
  if (one) picked = static_cast<int16_t>(row);
  QDialog::accept();
}

// The library must be restored before it is saved, or the folder would receive the edited state.
// Saving is needed because RemoveLibrary and CloneLibrary have already changed files on disk.
void LinetypesManagerDialog::reject() {
  if (LinetypeTable* own = drawing_.GetLinetypes()) own->Assign(drawingSnapshot_);
  library_.Assign(librarySnapshot_);
  if (!library_.SaveFolder(folder_)) platform::ShowError(folder_);
  QDialog::reject();
}

}  // namespace styles::ui
