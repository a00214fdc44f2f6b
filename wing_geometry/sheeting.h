#pragma once
// Sheetings: a skin of constant thickness over the upper surface, the lower
// surface or both over a range of stations. Per station side the element
// keeps copies of the surfaces, their inner offsets closed towards the
// trailing edge and far offsets outside the airfoil; the sections turn them
// into sheeting pieces and the bands they take from the rib.

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/qvx_curves.h"
#include "wing/entity_geometry.h"
#include "wing/material.h"
#include "wing/project_parts.h"
#include "wing_geometry/element_preview_pieces.h"

class CCentina;
class CDati3DView;
class CPannelli;
class CPanelSection;
class CWingParts;
class CSettingsFile;

class CCopertura : public CStoredElement, public CElementGeometry, public CElementPreview3D {
 public:
  CCopertura();
  CCopertura(const CCopertura&) = delete;
  CCopertura& operator=(const CCopertura&) = delete;
  ~CCopertura() override = default;

  int GetId() const { return Id; }
  void SetId(int id) { Id = id; }
  static std::string SectionName(int index);
  // The keys after "Id", "Nome" and the range, in their stored order.
  void LoadKeys(CSettingsFile& file, const std::string& section, LoadProblems& problems);
  void SaveKeys(CSettingsFile& file, const std::string& section) const;
  void ClearCurves();
  // Every field, the curves included.
  void CopyFrom(const CCopertura& other);

  // Resolves the range and corrects the thickness (stored back).
  int Prepare(const CPannelli& panels);
  int Compute(CWingParts& project);
  // The outer and inner skins of every bay, lofted into the preview's part
  // "Sheetings" as one object per covered side.
  void Add3D(CDati3DView& view, const CWingParts& project, bool highlighted) const;
  // Kept so the wing drawing treats all element kinds alike; a sheeting has no plan outline.
  void DrawPlanOutline(const CWingParts& /*project*/, CQvxCurves& /*collection*/, int /*layer*/,
                       bool /*highlighted*/) const {}

  // The side's outer curves (0 upper, 1 lower) developed into the plane,
  // written into the stations' sheeting work data; 0 on failure.
  int Develop(CWingParts& project, int side, int n);
  static void MergeAcrossInterpolated(std::vector<CCentina*>& stations, int start, int end);

  bool CoversUpper() const { return APPLICA_SOPRA != 0; }
  bool CoversLower() const { return APPLICA_SOTTO != 0; }

  double SpessoreMM = 2.0;
  int32_t APPLICA_SOPRA = 1;
  int32_t APPLICA_SOTTO = 1;
  int32_t COPERTURA_SOTTILE = 0;
  // Settings of the sheeting parts, upper [0] and lower [1].
  int32_t ABILITATO[2] = {1, 1};
  double ToleranceMM[2] = {1.0, 1.0};
  int32_t APPLICA_SBECCHI_SOLO_CENTINE[2] = {1, 1};
  std::string ArrayForcedSplit[2];
  int32_t NumPuntiInterpolazione[2] = {250, 250};
  double ArcToleranceMM[2] = {0.25, 0.25};
  CMaterial Material;

  // Per station side, tagged with panel id, station id and bay side.
  CQvxCurves UpperSurfaces{CQvxCurves::ChildTag{}};
  CQvxCurves UpperOuterCurves{CQvxCurves::ChildTag{}};
  CQvxCurves UpperFarOffsets{CQvxCurves::ChildTag{}};
  CQvxCurves UpperInnerOffsets{CQvxCurves::ChildTag{}};
  CQvxCurves UpperInnerOutlines{CQvxCurves::ChildTag{}};
  CQvxCurves LowerSurfaces{CQvxCurves::ChildTag{}};
  CQvxCurves LowerOuterCurves{CQvxCurves::ChildTag{}};
  CQvxCurves LowerFarOffsets{CQvxCurves::ChildTag{}};
  CQvxCurves LowerInnerOffsets{CQvxCurves::ChildTag{}};
  CQvxCurves LowerInnerOutlines{CQvxCurves::ChildTag{}};
  // Filled by the sheeting parts, upper [0] and lower [1].
  CQvxCurves PartDrawings[2] = {CQvxCurves(CQvxCurves::ChildTag{}), CQvxCurves(CQvxCurves::ChildTag{})};

  // The skin is never thinner than this unless it is a thin sheeting.
  static constexpr double kMinThicknessMM = 0.1;
  // The far offsets lie at least this far outside the surfaces.
  static constexpr double kMinFarOffsetMM = 5.0;
  // How far the curves run on past the trailing edge, so the cuts overlap it.
  static constexpr double kTrailingEdgeRunMM = 5.0;

 private:
  void ComputeSide(const CPannello& panel, const CCentina& station, int side);
  void JoinInnerOffsets(const CPannello& panel, const CCentina& station, int side);
  void JoinInnerWithSurface(const CPannello& panel, const CCentina& station, int side, bool upper);
  void TrimAtFirstCrossing(const CPannello& panel, const CCentina& station, int side);
};

class CCoperture : public CStoredElementList {
 public:
  CCoperture() : CStoredElementList("Coperture", "Copertura_#%i") {}
  CCopertura* AddNew() { return static_cast<CCopertura*>(CStoredElementList::AddNew()); }
  CCopertura* GetAt(int i) const { return static_cast<CCopertura*>(items.at(static_cast<size_t>(i)).get()); }
  int MaxId() const;
  // Deep copies of every sheeting, the id included; the other's project too.
  void CopyFrom(const CCoperture& other);
  int ApplyAll(bool showProgress);

 protected:
  std::unique_ptr<CStoredElement> MakeElement() const override { return std::make_unique<CCopertura>(); }
  void LoadElement(CStoredElement& element, CSettingsFile& file, const std::string& section,
                   LoadProblems& problems) override;
  void SaveElement(const CStoredElement& element, CSettingsFile& file, const std::string& section) const override;
  void CopyElement(CStoredElement& to, const CStoredElement& from) const override {
    static_cast<CCopertura&>(to).CopyFrom(static_cast<const CCopertura&>(from));
  }
};

// The sheetings' thicknesses, bands and pieces at this station of the section
// (panel and station ids and indexes), then its sheeted stage.
int ApplySheetings(CPanelSection& section, const CCoperture& sheetings, int panelId, int stationId, int panelIndex,
                   int stationIndex);
