#pragma once
// The spars page: spars made by hand and spar wizards in one list, both
// edited in dialogs, with two undo histories (spars and wizards) that move
// together. The dialogs are reached through SparPageDialogs.

#include <string>
#include <vector>

#include "wing_geometry/spar_wizards.h"
#include "wing_wizard/element_pages_logic.h"

namespace wing_wizard {

namespace spar_ids {
inline constexpr int kGallery = 1001;
inline constexpr int kModify = 1002;
inline constexpr int kConvert = 1003;
inline constexpr int kAddWithWizard = 1105;
}  // namespace spar_ids

// Row data of a wizard row: this plus its index in the wizard list.
inline constexpr int kWizardRowBase = 10000;
inline constexpr int kSparWizardTypes = 4;

// The spar dialogs the page runs: true when confirmed. Each works on the
// project's lists in place and on a copy of the page's preview options.
class SparPageDialogs {
 public:
  virtual ~SparPageDialogs() = default;
  // The single-spar dialog on the spar at the index (-1: a new spar).
  virtual bool RunSingleSpar(CProgetto& project, int sparIndex, PreviewOptionFlags& options) = 0;
  // The wizard dialog of the type (1 to 4) on the wizard at the index (-1: new).
  virtual bool RunSparWizard(CProgetto& project, int type, PreviewOptionFlags& options, int wizardIndex) = 0;
};

struct SparRow {
  std::string text;
  int data = 0;   // spar index, or kWizardRowBase + wizard index
  int image = 0;  // 0 a spar made by hand, 1 a wizard
};

class SparsPage : public ElementPageCore {
 public:
  SparsPage(CProgetto& project, SparPageDialogs& dialogs);

  CProgettoUndo SparHistory{kPageUndoSteps};
  CProgettoUndo WizardHistory{kPageUndoSteps};
  // The gallery's selected item (-1: none, taken as the first).
  int GalleryItem = 0;

  std::vector<SparRow> Rows() const;
  int GetSelectedIndex() const;
  int GetSelectedSparIndex() const;
  int GetSelectedWizardIndex() const;
  CSpar* GetSelectedSpar() const;
  CSparWizard* GetSelectedWizard() const;

  void Init();
  void Activate();
  void RefreshList();

  bool CanModify() const { return GetSelectedSpar() || GetSelectedWizard(); }
  bool CanRemove() const { return CanModify(); }
  bool CanRemoveAll() const;
  bool CanConvert() const { return GetSelectedWizard() != nullptr; }
  bool CanUndo() const { return SparHistory.CanUndo() && WizardHistory.CanUndo(); }
  bool CanRedo() const { return SparHistory.CanRedo() && WizardHistory.CanRedo(); }
  bool IsChanged() const { return SparHistory.HasChanges() || WizardHistory.HasChanges(); }

  // Each returns whether the lists changed (a snapshot was pushed).
  bool AddSpar();
  bool AddWithWizard();
  bool Modify();
  bool Convert();
  bool Remove();
  bool RemoveAll();
  void Undo();
  void Redo();

 private:
  void Recompute();
  void PushUndo();
  // After a dialog: the lists recomputed; confirmed, its options kept and a snapshot.
  bool AfterDialog(bool confirmed, const PreviewOptionFlags& options);
  SparPageDialogs& dialogs_;
};

}  // namespace wing_wizard
