/*
 * Merges hand-made spars and spar wizards into one row list and maps the selected row back to an
 * index in one of the two project lists. An edit changes those lists directly or through a dialog;
 * once it has succeeded, both histories take a snapshot and the selection is brought back into
 * range. Undo and redo step the two histories together, then regenerate the wizards' output before
 * recomputing.
 */
#include "wing_wizard/spars_page_logic.h"

#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "project/progetto.h"

namespace wing_wizard {

SparsPage::SparsPage(CProgetto& project, SparPageDialogs& dialogs) : ElementPageCore(project), dialogs_(dialogs) {
  Options = PreviewOptionFlags();
  Options.ShowSheetings = 0;
  Options.ShowLeadingEdges = 1;
  Options.ShowTrailingEdges = 1;
  Options.ShowSpars = 1;
  Options.ShowPhantomSpars = 1;
  Options.ShowRealCutsIn3D = 0;
}

std::vector<SparRow> SparsPage::Rows() const {
  std::vector<SparRow> rows;
  const CSpars& spars = project_.Spars;
  // Spars with an IdWizard of 0 or more are left out, but the row keeps i, the index in the full
  // list: if only the second of three spars has such an id, the rows carry 0 and 2.
  for (int i = 0; i < spars.GetSize(); ++i)
    if (spars.items[static_cast<size_t>(i)]->IdWizard < 0) rows.push_back({spars.items[static_cast<size_t>(i)]->Nome, i, 0});
  const CSparWizards& wizards = project_.SparWizards;
  const std::string format = platform::LoadText(platform::text_id::kSparWizardRow);
  for (int i = 0; i < wizards.GetSize(); ++i) {
    const CSparWizard& w = *wizards.items[static_cast<size_t>(i)];
    // The offset lets one integer name either list: 10002 is wizard 2, while 2 is spar 2. This
    // holds as long as spar indexes stay below kWizardRowBase.
    rows.push_back({platform::text::StrFormat(format.c_str(), w.Nome.c_str(), w.IdSpars.GetSize()),
                    kWizardRowBase + i, 1});
  }
  return rows;
}

int SparsPage::GetSelectedIndex() const {
  // The rows are rebuilt on each call, so a SelectedRow left over from a longer list gives -1
  // instead of a stale index.
  const std::vector<SparRow> rows = Rows();
  if (SelectedRow < 0 || SelectedRow >= static_cast<int>(rows.size())) return -1;
  return rows[static_cast<size_t>(SelectedRow)].data;
}

int SparsPage::GetSelectedSparIndex() const {
  const int data = GetSelectedIndex();
  return data >= 0 && data < kWizardRowBase ? data : -1;
}

int SparsPage::GetSelectedWizardIndex() const {
  const int data = GetSelectedIndex();
  return data >= kWizardRowBase ? data - kWizardRowBase : -1;
}

CSpar* SparsPage::GetSelectedSpar() const {
  const int i = GetSelectedSparIndex();
  return i >= 0 && i < project_.Spars.GetSize() ? project_.Spars.items[static_cast<size_t>(i)].get() : nullptr;
}

CSparWizard* SparsPage::GetSelectedWizard() const {
  const int i = GetSelectedWizardIndex();
  return i >= 0 && i < project_.SparWizards.GetSize() ? project_.SparWizards.items[static_cast<size_t>(i)].get()
                                                       : nullptr;
}

bool SparsPage::CanRemoveAll() const { return project_.Spars.GetSize() > 0; }

void SparsPage::Init() {
  LogTrace("CProgettoPageSpars::OnInitDialog()");
  FillCombos();
}

void SparsPage::Activate() {
  LogTrace("CProgettoPageSpars::OnSetActive()");
  SparHistory.Reset(UndoKind::Spars, &project_.Spars);
  WizardHistory.Reset(UndoKind::SparWizards, &project_.SparWizards);
  RefreshList();
  FillCombos();
}

void SparsPage::RefreshList() {
  const int count = static_cast<int>(Rows().size());
  // No selection becomes row 0, then the row is capped: row 3 with three rows left becomes 2, and
  // an empty list gives -1.
  int row = SelectedRow < 0 ? 0 : SelectedRow;
  if (row > count - 1) row = count - 1;
  SelectedRow = row;
}

void SparsPage::Recompute() {
  project_.Spars.ApplyAll(true);
  project_.SparWizards.CheckAll();
}

void SparsPage::PushUndo() {
  // Both histories are pushed even when one list is unchanged. Undo steps both, so their snapshots
  // must stay paired.
  SparHistory.Push(UndoKind::Spars, &project_.Spars);
  WizardHistory.Push(UndoKind::SparWizards, &project_.SparWizards);
}

bool SparsPage::AfterDialog(bool confirmed, const PreviewOptionFlags& options) {
  // This runs after a cancel too, because the dialogs work on the project's lists in place.
  Recompute();
  if (!confirmed) return false;
  Options = options;
  PushUndo();
  RefreshList();
  return true;
}

bool SparsPage::AddSpar() {
  PreviewOptionFlags options = Options;
  const bool ok = dialogs_.RunSingleSpar(project_, -1, options);
  return AfterDialog(ok, options);
}

bool SparsPage::AddWithWizard() {
  // Gallery items count from 0 and types from 1: item 2 gives type 3, while -1 or 4 falls back to
  // type 1.
  const int type = (GalleryItem >= 0 && GalleryItem < kSparWizardTypes ? GalleryItem : 0) + 1;
  PreviewOptionFlags options = Options;
  const bool ok = dialogs_.RunSparWizard(project_, type, options, -1);
  return AfterDialog(ok, options);
}

bool SparsPage::Modify() {
  PreviewOptionFlags options = Options;
  // With nothing selected no dialog runs, and ok stays false as if cancelled.
  bool ok = false;
  if (GetSelectedSpar())
    ok = dialogs_.RunSingleSpar(project_, GetSelectedSparIndex(), options);
  else if (CSparWizard* w = GetSelectedWizard())
    ok = dialogs_.RunSparWizard(project_, w->Tipo, options, GetSelectedWizardIndex());
  return AfterDialog(ok, options);
}

bool SparsPage::Convert() {
  if (!GetSelectedWizard()) return false;
  project_.SparWizards.ConvertToGeneric(GetSelectedWizardIndex());
  PushUndo();
  RefreshList();
  return true;
}

bool SparsPage::Remove() {
  bool removed = false;
  if (GetSelectedSpar()) {
    // The index is read while the spar is still listed; GetSelectedSpar has already checked its
    // bounds.
    project_.Spars.items.erase(project_.Spars.items.begin() + GetSelectedSparIndex());
    removed = true;
  } else if (GetSelectedWizard()) {
    project_.SparWizards.RemoveAt(GetSelectedWizardIndex(), true);
    removed = true;
  }
  Recompute();
  if (!removed) return false;
  PushUndo();
  RefreshList();
  return true;
}

bool SparsPage::RemoveAll() {
  if (!ConfirmRemoveAll()) return false;
  project_.SparWizards.RemoveAll(true);
  project_.Spars.RemoveAll();
  Recompute();
  PushUndo();
  RefreshList();
  return true;
}

void SparsPage::Undo() {
  SparHistory.Undo(&project_.Spars);
  WizardHistory.Undo(&project_.SparWizards);
  // Regenerating comes first so that Recompute applies the spars belonging to the restored
  // wizards.
  project_.SparWizards.GenerateAll();
  Recompute();
  RefreshList();
}

void SparsPage::Redo() {
  SparHistory.Redo(&project_.Spars);
  WizardHistory.Redo(&project_.SparWizards);
  project_.SparWizards.GenerateAll();
  Recompute();
  RefreshList();
}

}  // namespace wing_wizard
