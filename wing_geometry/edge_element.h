#pragma once
// What the leading and the trailing edges share: the stored settings both
// kinds carry, their four per-station collections, the plan outline, the
// extension to the wing centre, their owning lists and the apply-all pass
// that hands their pieces and cutters to the sections.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/qvx_curves.h"
#include "foam_cutting/cut.h"
#include "foam_cutting/entry_exit_mode.h"
#include "foam_cutting/foam_block.h"
#include "geometry/point2d.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "wing/entity_geometry.h"
#include "wing/material.h"
#include "wing/project_parts.h"
#include "wing/range_element.h"
#include "wing/stored_ids.h"
#include "wing_geometry/bay_shapes.h"
#include "wing_geometry/element_preview_pieces.h"
#include "wing_geometry/panel_section.h"

class CCentina;
class CPannelli;
class CProgetto;
class CSettingsFile;

class CEdgeElement : public CRangeElement, public CElementGeometry, public CElementPreview3D {
 public:
  CEdgeElement();
  ~CEdgeElement() override = default;

  int GetId() const { return Id; }
  void SetId(int id) { Id = id; }
  void ClearCurves();

  // EXTENDED counts only while the half wings stand apart and the range
  // starts at the wing root; the flag itself is the user's and stays as set.
  int IsExtendedToCentre(const CProgetto& project) const;
  virtual double ExtensionPlanAngle(const CProgetto& project) const = 0;
  double ExtensionDihedralAngle(const CProgetto& project) const;
  void DrawPlanOutline(const CProgetto& project, CQvxCurves& collection, int layer, bool highlighted) const;
  void DrawDevelopedPlanOutline(const CProgetto& project, CQvxCurves& collection, int layer,
                                bool highlighted) const;
  // The rib pieces lofted between consecutive stations of every body
  // panel's station copies (side 0, else side 1): the volume, and the length
  // along their centres; placeOf gives a piece's planform y at its station.
  struct LoftMeasure {
    double volume = 0.0, length = 0.0;
  };
  LoftMeasure MeasureLoft(const CProgetto& project,
                          double (*placeOf)(const CCentina& station, const CRectD& box)) const;

  std::string Nome;
  std::string Sigla = "X";
  int TipoPos = 1;
  int TAPERED = 0;
  int EXTENDED = 0;
  double SizeMM0 = 30.0;
  double SizeMM1 = 30.0;
  double ThicknessMM = 2.0;
  double dyMM0 = 0.0;
  double dyMM1 = 0.0;
  double Angle0 = 0.0;
  double Angle1 = 0.0;
  int APPLY_TO_CENTINE = 1;
  CModoInOutTaglio ModoInOut;
  CMaterial Material;
  CPoint2D PlacementPoint[2];
  CQvxCurves RibPieces{CQvxCurves::ChildTag{}};
  CQvxCurves CutLines{CQvxCurves::ChildTag{}};
  CQvxCurves EdgeSections{CQvxCurves::ChildTag{}};
  CQvxCurves Cutters{CQvxCurves::ChildTag{}};
  int Id = -1;

 protected:
  // The cutters and edge sections at a bay's two ends (root side 1, tip side 0); null where missing.
  struct BayShapes {
    const CQvxCurve* cutters[2];
    const CQvxCurve* shapes[2];
  };
  using BayVisit = std::function<void(CBlocco& block, const BayShapes& bay)>;
  // Every bay of the range with its foam block; 0 at the first bay without one.
  int ForEachBay(CProgetto& project, const BayVisit& visit) const;
  // How far the wire runs out from p: past the cutter's farthest crossing
  // with the airfoil outline by the entry distance.
  double EntryReach(const CQvxCurve& cutter, const CQvxCurve& airfoil, const CPoint2D& p) const;
  // The cutter's entry and exit points for a straight cut through m: out
  // towards a, across towards b and back.
  void SetLineEntryPath(CQvxCurve& cutter, const CQvxCurve& airfoil, const CPoint2D& m, const CPoint2D& a,
                        const CPoint2D& b) const;
  // A new cut of the kind in the block, with this element's name, index,
  // entry and exit mode and project.
  CTaglio* AddBayCut(CBlocco& block, CutKind kind, CProgetto& project, int elementIndex) const;
  // Completes the cut over the element's range; a cut that was not made, or
  // cannot be completed, is taken out of the block again. True when it stays.
  bool FinishBayCut(CBlocco& block, CTaglio& cut, bool made) const;
  // The settings both kinds store, in the element's section.
  void LoadShared(CSettingsFile& file, const std::string& section);
  void SaveShared(CSettingsFile& file, const std::string& section) const;
  void CopyShared(const CEdgeElement& other);

 private:
  void DrawOutline(const CProgetto& project, CQvxCurves& collection, int layer, bool highlighted,
                   bool developed) const;
};

// Each element's edge section and cutter tagged for the station side, as
// region copies linked to the element, into the section's lists of the kind.
template <class Items>
void CollectEdgeShapes(const Items& items, int panelId, int stationId, SectionListPair& pieces,
                       SectionListPair& cuts) {
  constexpr int kElementPieceFill = 5;
  for (int s = 0; s < 2; ++s) {
    pieces[s].RemoveAll();
    cuts[s].RemoveAll();
    for (const auto& element : items) {
      if (const CQvxCurve* piece = drawing::FindByKeys(element->EdgeSections, panelId, stationId, s))
        AddRegionCopy(*piece, pieces[s], element->Id, kElementPieceFill);
      if (const CQvxCurve* cutter = drawing::FindByKeys(element->Cutters, panelId, stationId, s))
        AddRegionCopy(*cutter, cuts[s], element->Id, kElementPieceFill);
    }
  }
}

// Where a kind's shapes go in the sections and what its pass is called.
struct EdgeKindStage {
  SectionListPair CPanelSection::*pieces;
  SectionListPair CPanelSection::*cuts;
  SectionEntityPair CPanelSection::*outline;
  SectionEntityPair CPanelSection::*tiltedOutline;
  int (CPanelSection::*apply)();
  int (CPanelSection::*merge)(int, int, const SectionListPair*);
  CutKind cutKind;
  int progressText;
};

// The owning list of one edge kind, stored as section listSection with "Num"
// and element i in T::SectionName(i).
template <class T>
class CEdgeElementList {
 public:
  explicit CEdgeElementList(const char* listSection) : listSection_(listSection) {}
  CEdgeElementList(const CEdgeElementList&) = delete;
  CEdgeElementList& operator=(const CEdgeElementList&) = delete;

  T* AddNew() {
    auto e = std::make_unique<T>();
    e->Id = MaxId() + 1;
    items.push_back(std::move(e));
    return items.back().get();
  }
  int MaxId() const {
    int id = 0;
    for (const auto& e : items) id = std::max(id, e->Id);
    return id;
  }
  // Missing, out-of-range or repeated ids get fresh ones (reported).
  void Load(CSettingsFile& file, LoadProblems& problems) {
    items.clear();
    const int n = ReadCount(file, listSection_, "Num", CStoredElementList::kMaxElements, problems);
    for (int i = 0; i < n; ++i) AddNew()->Load(file, i);
    renumberedOnLoad = RenumberStoredIds(items, RepeatedIds::Renumber);
    if (!renumberedOnLoad.empty())
      problems.Add(std::string("[") + listSection_ + "] " + RenumberedIdsText("element", renumberedOnLoad.size()));
  }
  void Save(CSettingsFile& file) const;
  void CopyFrom(const CEdgeElementList& other) {
    if (this == &other) return;
    items.clear();
    project_ = other.project_;
    for (const auto& e : other.items) {
      items.push_back(std::make_unique<T>());
      items.back()->CopyFrom(*e);
    }
  }

  int GetSize() const { return static_cast<int>(items.size()); }
  void SetProject(CProgetto* project) { project_ = project; }
  CProgetto* GetProject() const { return project_; }

  std::vector<std::unique_ptr<T>> items;
  std::vector<IdChange> renumberedOnLoad;  // ids the last load replaced

 protected:
  // Reset the kind's pairs, compute every element, hand the shapes to every
  // section, merge the tilted ribs and replace the kind's foam cuts.
  int ApplyAllStages(const EdgeKindStage& stage, bool showProgress);

 private:
  const char* listSection_;
  CProgetto* project_ = nullptr;
};

// The parts of the list that need the project's definition.
CPannelli& ProjectPanels(CProgetto& project);
CBlocchi& ProjectBlocks(CProgetto& project);

template <class T>
void CEdgeElementList<T>::Save(CSettingsFile& file) const {
  file.WriteInt(listSection_, "Num", GetSize());
  for (int i = 0; i < GetSize(); ++i) items[static_cast<size_t>(i)]->Save(file, i);
}

template <class T>
int CEdgeElementList<T>::ApplyAllStages(const EdgeKindStage& stage, bool showProgress) {
  if (!project_) return 0;
  CPannelli& panels = ProjectPanels(*project_);
  std::unique_ptr<platform::Progress> progress;
  int step = 0;
  if (showProgress && !items.empty()) {
    progress = platform::UI().BeginProgress(platform::LoadText(stage.progressText), false);
    progress->SetRange(0, panels.StationCount() + 2 * GetSize());
  }
  const auto advance = [&] {
    if (progress) progress->SetPosition(++step);
  };
  for (const auto& panel : panels.items)
    for (const auto& station : panel->Centine.items)
      for (int s = 0; s < 2; ++s) {
        CPanelSection& section = station->Section;
        (section.*stage.outline)[s].Reset(false, false);
        (section.*stage.tiltedOutline)[s].Reset(false, false);
        (section.*stage.pieces)[s].RemoveAll();
        (section.*stage.cuts)[s].RemoveAll();
      }
  for (const auto& e : items) e->ClearCurves();

  int result = 1;
  for (const auto& e : items) {
    result = e->Compute(*project_) && result;
    advance();
  }
  for (const auto& panel : panels.items)
    for (const auto& station : panel->Centine.items) {
      CPanelSection& section = station->Section;
      CollectEdgeShapes(items, panel->GetId(), station->GetId(), section.*stage.pieces, section.*stage.cuts);
      (section.*stage.apply)();
      advance();
    }
  for (int p = 0; p <= panels.LastBodyPanelIndex(); ++p) {
    CPannello& panel = *panels.items[static_cast<size_t>(p)];
    for (int j = 0; j < panel.Centine.GetSize(); ++j) {
      CPanelSection& section = panel.Centine.items[static_cast<size_t>(j)]->Section;
      if (!section.IsTilted) continue;
      SectionListPair collected;
      CollectBayShapes(items, [](const T& e) -> const CQvxCurves& { return e.Cutters; }, panel, j, true, collected);
      (section.*stage.merge)(p, j, &collected);
    }
  }
  ProjectBlocks(*project_).RemoveCutKinds(KindBit(stage.cutKind));
  for (int i = 0; i < GetSize(); ++i) {
    result = items[static_cast<size_t>(i)]->CreateCuts(*project_, i) && result;
    advance();
  }
  return result;
}
