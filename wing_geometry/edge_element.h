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
#include "foam_blocks/cut.h"
#include "foam_blocks/foam_block.h"
#include "geometry/point2d.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "wing/entity_geometry.h"
#include "wing/entry_exit_mode.h"
#include "wing/material.h"
#include "wing/panel_section.h"
#include "wing/project_parts.h"
#include "wing/range_element.h"
#include "wing/stored_ids.h"
#include "wing_geometry/bay_shapes.h"
#include "wing_geometry/element_list.h"
#include "wing_geometry/element_preview_pieces.h"

class CCentina;
class CPannelli;
class CWingParts;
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
  int IsExtendedToCentre(const CWingParts& project) const;
  virtual double ExtensionPlanAngle(const CWingParts& project) const = 0;
  double ExtensionDihedralAngle(const CWingParts& project) const;
  // The element's pieces across the wing's centre while it is extended
  // there (its first rib piece and cut line, or its first edge section),
  // and its first cutter. 0 without edge sections.
  int Add3DPieces(Part3D& part, CWingParts& project) const;
  int Add3DCutters(Part3D& part, CWingParts& project) const;
  void DrawPlanOutline(const CWingParts& project, CQvxCurves& collection, int layer, bool highlighted) const;
  void DrawDevelopedPlanOutline(const CWingParts& project, CQvxCurves& collection, int layer,
                                bool highlighted) const;
  // The rib pieces lofted between consecutive stations of every body
  // panel's station copies (side 0, else side 1): the volume, and the length
  // along their centres; placeOf gives a piece's planform y at its station.
  struct LoftMeasure {
    double volume = 0.0, length = 0.0;
  };
  LoftMeasure MeasureLoft(const CWingParts& project,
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
  // Every station of the range with its span distance t from the range's
  // first station, once for each of its bay sides that face into the range
  // (none for a range of one station).
  using StationSideVisit = std::function<void(CPannello& panel, const CCentina& station, double t, int side)>;
  void ForEachStationSide(CPannelli& panels, const CCentina& first, const StationSideVisit& visit) const;
  // The cutters and edge sections at a bay's two ends (root side 1, tip side 0); null where missing.
  struct BayShapes {
    const CQvxCurve* cutters[2];
    const CQvxCurve* shapes[2];
  };
  using BayVisit = std::function<void(CBlocco& block, const BayShapes& bay)>;
  // Every bay of the range with its foam block; 0 at the first bay without one.
  int ForEachBay(CWingParts& project, const BayVisit& visit) const;
  // The first edge section's name suffix and region flag when the element
  // has no rib pieces to carry, or carries only that section.
  struct CentreSection {
    bool only = false;       // the edge section even when rib pieces exist
    bool region = false;
    std::string suffix;
  };
  virtual CentreSection CentreSectionStyle() const { return {}; }
  // How far the wire runs out from p: past the cutter's farthest crossing
  // with the airfoil outline by the entry distance.
  double EntryReach(const CQvxCurve& cutter, const CQvxCurve& airfoil, const CPoint2D& p) const;
  // The cutter's entry and exit points for a straight cut through m: out
  // towards a, across towards b and back.
  void SetLineEntryPath(CQvxCurve& cutter, const CQvxCurve& airfoil, const CPoint2D& m, const CPoint2D& a,
                        const CPoint2D& b) const;
  // A new cut of the kind in the block, with this element's name, index,
  // entry and exit mode and project.
  CTaglio* AddBayCut(CBlocco& block, CutKind kind, CWingParts& project, int elementIndex) const;
  // Completes the cut over the element's range; a cut that was not made, or
  // cannot be completed, is taken out of the block again. True when it stays.
  bool FinishBayCut(CBlocco& block, CTaglio& cut, bool made) const;
  // The settings both kinds store, in the element's section.
  void LoadShared(CSettingsFile& file, const std::string& section);
  void SaveShared(CSettingsFile& file, const std::string& section) const;
  void CopyShared(const CEdgeElement& other);

 private:
  void DrawOutline(const CWingParts& project, CQvxCurves& collection, int layer, bool highlighted,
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

// The owning list of one edge kind: the shared element list (element i
// stored in T::SectionName(i)) with the kind's stage pass.
template <class T>
class CEdgeElementList : public CElementList<T> {
 public:
  using CElementList<T>::CElementList;

 protected:
  // Reset the kind's pairs, compute every element, hand the shapes to every
  // section, merge the tilted ribs and replace the kind's foam cuts.
  int ApplyAllStages(const EdgeKindStage& stage, bool showProgress);
};

// The parts of the list that need the project's definition.
CPannelli& ProjectPanels(CWingParts& project);
CBlocchi& ProjectBlocks(CWingParts& project);

template <class T>
int CEdgeElementList<T>::ApplyAllStages(const EdgeKindStage& stage, bool showProgress) {
  if (!this->project_) return 0;
  CPannelli& panels = ProjectPanels(*this->project_);
  std::unique_ptr<platform::Progress> progress;
  int step = 0;
  if (showProgress && !this->items.empty()) {
    progress = platform::UI().BeginProgress(platform::LoadText(stage.progressText), false);
    progress->SetRange(0, panels.StationCount() + 2 * this->GetSize());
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
  for (const auto& e : this->items) e->ClearCurves();

  int result = 1;
  for (const auto& e : this->items) {
    result = e->Compute(*this->project_) && result;
    advance();
  }
  for (const auto& panel : panels.items)
    for (const auto& station : panel->Centine.items) {
      CPanelSection& section = station->Section;
      CollectEdgeShapes(this->items, panel->GetId(), station->GetId(), section.*stage.pieces, section.*stage.cuts);
      (section.*stage.apply)();
      advance();
    }
  for (int p = 0; p <= panels.LastBodyPanelIndex(); ++p) {
    CPannello& panel = *panels.items[static_cast<size_t>(p)];
    for (int j = 0; j < panel.Centine.GetSize(); ++j) {
      CPanelSection& section = panel.Centine.items[static_cast<size_t>(j)]->Section;
      if (!section.IsTilted) continue;
      SectionListPair collected;
      CollectBayShapes(this->items, [](const T& e) -> const CQvxCurves& { return e.Cutters; }, panel, j, true, collected);
      (section.*stage.merge)(p, j, &collected);
    }
  }
  ProjectBlocks(*this->project_).RemoveCutKinds(KindBit(stage.cutKind));
  for (int i = 0; i < this->GetSize(); ++i) {
    result = this->items[static_cast<size_t>(i)]->CreateCuts(*this->project_, i) && result;
    advance();
  }
  return result;
}
