/*
 * Connects the widgets of two wizard pages, spars and aileron slots, to logic objects that hold
 * the selection, the options and the undo history. OnInitDialog builds the frame and the gallery,
 * then the dialog adapter, then the logic, and last the signal connections that depend on it.
 * After that a list or button signal sets a row in the logic or runs a command there and then
 * calls Refresh, which refills the list, redraws the preview with the selection highlighted and
 * updates the buttons. The adapters open the element editors unless a replacement has been
 * installed, which is shared by all pages of its kind.
 */
#include "wing_wizard/ui/gallery_pages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "controls/buttons.h"
#include "controls/color_ctrl.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "project/progetto.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/ui/slot_editors.h"
#include "wing_editors/ui/spar_editors.h"
#include "project/preview_pages.h"
#include "wing_wizard/wing_layers.h"

using controls::SetControlId;
using platform::qt::ToQ;
using namespace wing_wizard;

namespace {

// Returns a reference to the static pointer itself, so SetDialogs can assign through the call and
// GetDialogs reads the same slot. The pointer is not owned: whoever installs an object must keep
// it alive until another one or null takes its place.
SparPageDialogs*& InstalledSparDialogs() {
  static SparPageDialogs* dialogs = nullptr;
  return dialogs;
}

// Same scheme with a slot of its own, so replacing the slot wizards leaves the spar dialogs alone.
SlotWizardRunner*& InstalledSlotWizards() {
  static SlotWizardRunner* wizards = nullptr;
  return wizards;
}

// The element editors, parented to the page; what a test installs runs instead.
class PageSparDialogs : public SparPageDialogs {
 public:
  explicit PageSparDialogs(QWidget* parent) : parent_(parent) {}
  // The installed object is looked up on each call, not when the page is built, so one set after
  // OnInitDialog still takes effect. It is not given the parent widget.
  bool RunSingleSpar(CProgetto& p, int index, PreviewOptionFlags& o) override {
    if (SparPageDialogs* d = InstalledSparDialogs()) return d->RunSingleSpar(p, index, o);
    return wing_editors::EditSpar(p, index, o, parent_);
  }
  // The interface ends in options, index, but the editor function takes index, options, parent.
  // Keep that swap in mind when changing either signature.
  bool RunSparWizard(CProgetto& p, int type, PreviewOptionFlags& o, int index) override {
    if (SparPageDialogs* d = InstalledSparDialogs()) return d->RunSparWizard(p, type, o, index);
    return wing_editors::RunSparWizard(p, type, index, o, parent_);
  }

 private:
  QWidget* parent_;
};

class PageSlotWizards : public SlotWizardRunner {
 public:
  explicit PageSlotWizards(QWidget* parent) : parent_(parent) {}
  // Arguments change order here too: index comes last in the interface and before the options in
  // the editor call.
  bool RunSlotWizard(CProgetto& p, int type, PreviewOptionFlags& o, int index) override {
    if (SlotWizardRunner* w = InstalledSlotWizards()) return w->RunSlotWizard(p, type, o, index);
    return wing_editors::RunSlotWizard(p, type, index, o, parent_);
  }

 private:
  QWidget* parent_;
};

// Adds the rows in the order of the given text ids. The pages pass the current row number to their
// logic, so the order carries meaning: the third id is row 2.
QListWidget* NewGallery(QWidget* parent, const std::vector<int>& texts) {
  auto* gallery = new QListWidget(parent);
  SetControlId(gallery, spar_ids::kGallery);
  for (int id : texts) gallery->addItem(ToQ(platform::LoadText(id)));
  // Without this the current row would be -1 until the user clicks the gallery, and the add button
  // would hand that to the logic.
  gallery->setCurrentRow(0);
  return gallery;
}

}  // namespace

// ---- spars -------------------------------------------------------------------------

CProgettoPageSpars::CProgettoPageSpars()
    : CElementPageFrame(ToQ(platform::LoadText(platform::text_id::kSparsPage)), PreviewStage::Spars,
                        "CProgettoPageSpars") {}

void CProgettoPageSpars::SetDialogs(SparPageDialogs* dialogs) { InstalledSparDialogs() = dialogs; }
SparPageDialogs* CProgettoPageSpars::GetDialogs() { return InstalledSparDialogs(); }

int CProgettoPageSpars::PreviewOptionsTextId() const { return platform::text_id::kPreviewPictureCustomization; }

// The order matters: the frame must exist before its settings group, list and buttons are fetched,
// and the logic before any handler can run.
void CProgettoPageSpars::OnInitDialog() {
  LogTrace("CProgettoPageSpars::OnInitDialog()");
  CProgetto* project = GetParentSheetProject();
  if (!project) return;
  // Stores the project and creates the navigation bar and the body widget, so it comes before the
  // rest of the page is built.
  InitPage(*project);
  BuildFrame({ToQ(platform::LoadText(platform::text_id::kListOfElementsLabel)),
              ToQ(platform::LoadText(platform::text_id::kAddGenericElementButton)),
              ToQ(platform::LoadText(platform::text_id::kRemoveElementButton)),
              ToQ(platform::LoadText(platform::text_id::kModifyElementButton))},
             ToQ(platform::LoadText(platform::text_id::kElementWizardsGroup)), false);
  QWidget* g = SettingsGroup();
  SettingsGrid()->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kDoubleClickElementType)), g), 0, 0);
  gallery_ = NewGallery(g, {platform::text_id::kDBoxWizardItem, platform::text_id::kAlignedSparsItem,
                            platform::text_id::kHalfWingsJoinerItem, platform::text_id::kPanelsJoinerItem});
  SettingsGrid()->addWidget(gallery_, 1, 0);
  addWithWizard_ =
      NewPageButton(g, spar_ids::kAddWithWizard, ToQ(platform::LoadText(platform::text_id::kAddWithWizardButton)));
  convert_ = NewPageButton(g, spar_ids::kConvert, ToQ(platform::LoadText(platform::text_id::kConvertElementsButton)));
  SettingsGrid()->addWidget(addWithWizard_, 2, 0);
  SettingsGrid()->addWidget(convert_, 3, 0);
  // The logic is constructed on this adapter, so it has to be made first. It is also declared
  // first in the class, and so is destroyed after the logic.
  dialogs_ = std::make_unique<PageSparDialogs>(this);
  logic_ = std::make_unique<SparsPage>(*project, *dialogs_);
  logic_->Init();

  // Connected only after the logic exists, because the handler dereferences it. Qt sends row -1
  // when the list has no current row.
  connect(List(), &QListWidget::currentRowChanged, this, [this](int row) {
    logic_->SelectedRow = row;
    Refresh(false);
  });
  connect(List(), &QListWidget::itemDoubleClicked, this, [this] { Run(&SparsPage::Modify); });
  connect(gallery_, &QListWidget::itemDoubleClicked, this, [this] { Run(&SparsPage::AddWithWizard); });
  connect(AddButton(), &QPushButton::clicked, this, [this] { Run(&SparsPage::AddSpar); });
  connect(addWithWizard_, &QPushButton::clicked, this, [this] { Run(&SparsPage::AddWithWizard); });
  connect(ApplyButton(), &QPushButton::clicked, this, [this] { Run(&SparsPage::Modify); });
  connect(convert_, &QPushButton::clicked, this, [this] { Run(&SparsPage::Convert); });
  connect(RemoveButton(), &QPushButton::clicked, this, [this] { Run(&SparsPage::Remove); });
  connect(RemoveAllButton(), &QPushButton::clicked, this, [this] { Run(&SparsPage::RemoveAll); });
  ConnectCommon();
  connect(preview3D_, &QPushButton::clicked, this, [this] {
    if (!CanShow3DPreview()) return;
    const CSparWizard* w = logic_->GetSelectedWizard();
    // Filled only when a wizard's row is selected: a wizard owning spars 4 and 9 gives {4, 9}.
    // Otherwise null is passed in its place, and the selected spar index tells what to mark.
    std::vector<int32_t> ids;
    if (w)
      for (int i = 0; i < w->IdSpars.GetSize(); ++i) ids.push_back(static_cast<int32_t>(w->IdSpars.GetAt(i)));
    Build3DPreviewSpars(*GetProject(), logic_->Options, logic_->GetSelectedSparIndex(), logic_->GetSelectedWizardIndex(),
                        w ? &ids : nullptr);
  });
  UpdateControls();
}

// Common path of the commands: takes over the gallery row, runs the given member function of the
// logic and refreshes. The command's bool result is ignored, so the page is redrawn even when a
// dialog was cancelled.
void CProgettoPageSpars::Run(bool (SparsPage::*command)()) {
  logic_->GalleryItem = gallery_->currentRow();
  // Switched off just for the duration of the command, which may open an editor dialog, and
  // switched back on below.
  PreviewViewer()->Viewer().TakeFocusOnHover = false;
  (logic_.get()->*command)();
  PreviewViewer()->Viewer().TakeFocusOnHover = true;
  Refresh(false);
}

// Moves only the logic's history. The list, the preview and the buttons stay as they are until
// Refresh runs.
void CProgettoPageSpars::UndoLogic(bool redo) {
  if (redo)
    logic_->Redo();
  else
    logic_->Undo();
}

// The logic rebuilds its rows first, since the texts, the selection and the highlight below are
// all read from it.
void CProgettoPageSpars::Refresh(bool zoom) {
  logic_->RefreshList();
  std::vector<QString> rows;
  for (const SparRow& r : logic_->Rows()) rows.push_back(ToQ(r.text));
  SetRows(rows, logic_->SelectedRow);
  // Declared outside the branch because the highlight keeps only a pointer to it; the set must
  // live until ShowPreview has returned.
  std::set<int> ids;
  PreviewHighlight h;
  // A row is either a single spar, marked by its index and id, or a wizard, marked by the ids of
  // its spars. With neither selected the highlight keeps its defaults.
  if (const CSpar* s = logic_->GetSelectedSpar()) {
    h.element = logic_->GetSelectedSparIndex();
    h.linkId = s->Id;
  } else if (const CSparWizard* w = logic_->GetSelectedWizard()) {
    for (int i = 0; i < w->IdSpars.GetSize(); ++i) ids.insert(static_cast<int>(w->IdSpars.GetAt(i)));
    h.linkIds = &ids;
  }
  ShowPreview(*logic_, h, zoom);
  UpdateControls();
}

void CProgettoPageSpars::UpdateControls() {
  ApplyButton()->setEnabled(logic_->CanModify());
  RemoveButton()->setEnabled(logic_->CanRemove());
  RemoveAllButton()->setEnabled(logic_->CanRemoveAll());
  convert_->setEnabled(logic_->CanConvert());
  UndoButton()->setEnabled(logic_->CanUndo());
  RedoButton()->setEnabled(logic_->CanRedo());
  // A 1 also marks the whole project as modified, while a 0 clears only this page's flag.
  SetChanged(logic_->IsChanged() ? 1 : 0);
}

// ---- aileron slots ----------------------------------------------------------------

CProgettoPageAileronSlots::CProgettoPageAileronSlots()
    : CElementPageFrame(ToQ(platform::LoadText(platform::text_id::kSlotsPage)), PreviewStage::Slots,
                        "CProgettoPageAileronSlots") {}

void CProgettoPageAileronSlots::SetWizards(SlotWizardRunner* wizards) { InstalledSlotWizards() = wizards; }
SlotWizardRunner* CProgettoPageAileronSlots::GetWizards() { return InstalledSlotWizards(); }

void CProgettoPageAileronSlots::OnInitDialog() {
  LogTrace("CProgettoPageAileronSlots::OnInitDialog()");
  CProgetto* project = GetParentSheetProject();
  if (!project) return;
  InitPage(*project);
  BuildFrame({ToQ(platform::LoadText(platform::text_id::kListOfElementsLabel)), QString(),
              ToQ(platform::LoadText(platform::text_id::kRemoveElementButton)),
              ToQ(platform::LoadText(platform::text_id::kModifyElementButton))},
             ToQ(platform::LoadText(platform::text_id::kElementWizardsGroup)), false);
  QWidget* g = SettingsGroup();
  SettingsGrid()->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kDoubleClickElementType)), g), 0, 0);
  // The row number goes to the logic as GalleryRow, from 0 for the stock slot to 7 for the upper
  // sliced flap slot, so a new entry must not shift the existing ones.
  gallery_ = NewGallery(g, {platform::text_id::kStockSlot, platform::text_id::kVSlotUpperHinged,
                            platform::text_id::kVSlotLowerHinged, platform::text_id::kAngledSlot,
                            platform::text_id::kFrontRoundedSlot, platform::text_id::kRearRoundedSlot,
                            platform::text_id::kLowerSlicedFlapSlot, platform::text_id::kUpperSlicedFlapSlot});
  SettingsGrid()->addWidget(gallery_, 1, 0);
  addWithWizard_ =
      NewPageButton(g, spar_ids::kAddWithWizard, ToQ(platform::LoadText(platform::text_id::kAddWithWizardButton)));
  SettingsGrid()->addWidget(addWithWizard_, 2, 0);
  wizards_ = std::make_unique<PageSlotWizards>(this);
  logic_ = std::make_unique<SlotsPage>(*project, *wizards_);

  // Shared by the gallery's double click and the add button, so both read the gallery row at the
  // moment of use.
  const auto add = [this] {
    logic_->GalleryRow = gallery_->currentRow();
    logic_->Add();
    Refresh(false);
  };
  const auto modify = [this] {
    logic_->Modify();
    Refresh(false);
  };
  connect(List(), &QListWidget::currentRowChanged, this, [this](int row) {
    logic_->SelectedRow = row;
    Refresh(false);
  });
  connect(List(), &QListWidget::itemDoubleClicked, this, modify);
  connect(gallery_, &QListWidget::itemDoubleClicked, this, add);
  connect(addWithWizard_, &QPushButton::clicked, this, add);
  connect(ApplyButton(), &QPushButton::clicked, this, modify);
  connect(RemoveButton(), &QPushButton::clicked, this, [this] {
    logic_->Remove();
    Refresh(false);
  });
  connect(RemoveAllButton(), &QPushButton::clicked, this, [this] {
    // Zooms only when the slots were really removed; a false result leaves the list and the view
    // untouched.
    if (logic_->RemoveAll()) Refresh(true);
  });
  ConnectCommon();
  connect(preview3D_, &QPushButton::clicked, this, [this] {
    // Passes the list row as it stands, which is -1 when no slot is selected.
    if (CanShow3DPreview()) Build3DPreviewSlots(*GetProject(), logic_->Options, logic_->SelectedRow);
  });
  UpdateControls();
}

void CProgettoPageAileronSlots::UndoLogic(bool redo) {
  if (redo)
    logic_->Redo();
  else
    logic_->Undo();
}

// Unlike the spars page, a list row here is directly the index of a slot in the project.
void CProgettoPageAileronSlots::Refresh(bool zoom) {
  logic_->RefreshList();
  std::vector<QString> rows;
  for (const std::string& r : logic_->RowTexts()) rows.push_back(ToQ(r));
  SetRows(rows, logic_->SelectedRow);
  PreviewHighlight h;
  h.element = logic_->SelectedRow;
  // GetAt needs a valid index, so without a selection the id keeps its default.
  if (logic_->SelectedRow >= 0) h.linkId = logic_->Project().AileronSlots.GetAt(logic_->SelectedRow)->Id;
  // An empty list forces the zoom, so removing the last slot resets the view even when the caller
  // passed false.
  ShowPreview(*logic_, h, zoom || logic_->Count() == 0);
  UpdateControls();
}

void CProgettoPageAileronSlots::UpdateControls() {
  ApplyButton()->setEnabled(logic_->CanModify());
  // Uses the same condition as the modify button; the logic has no separate test for removing
  // here.
  RemoveButton()->setEnabled(logic_->CanModify());
  RemoveAllButton()->setEnabled(logic_->CanRemoveAll());
  UndoButton()->setEnabled(logic_->History.CanUndo());
  RedoButton()->setEnabled(logic_->History.CanRedo());
  SetChanged(logic_->IsChanged() ? 1 : 0);
}
