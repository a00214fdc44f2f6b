#pragma once
// Trailing edges: a stock glued behind the cut-off rib tails, or a flat strip
// set into them, over a range of stations. Per station and bay side the
// element computes the rib tail it takes, the cut line or strip outline, the
// section of its own piece and the cutter the section subtracts from the rib;
// per foam block of its range one hot-wire cut.

#include <memory>
#include <string>
#include <vector>

#include "drawing/qvx_curves.h"
#include "foam_cutting/entry_exit_mode.h"
#include "geometry/point2d.h"
#include "wing/entity_geometry.h"
#include "wing/material.h"
#include "wing/project_parts.h"
#include "wing/range_element.h"
#include "wing_geometry/element_preview_pieces.h"

class CCentina;
class CPannelli;
class CPannello;
class CProgetto;
class CSettingsFile;

enum class TrailingEdgeType : int { Stock = 0, Strip = 1 };
enum class TrailingEdgePlacement : int { ChordLine = 0, MeanLine = 1, Free = 2 };
enum class TrailingEdgeSizeMode : int { RealWidth = 0, FromChord = 1 };

class CTrailingEdge : public CRangeElement, public CElementGeometry, public CElementPreview3D {
 public:
  CTrailingEdge();
  CTrailingEdge(const CTrailingEdge&) = delete;
  CTrailingEdge& operator=(const CTrailingEdge&) = delete;
  ~CTrailingEdge() override = default;

  // Every stored field, the computed ends and the four collections.
  void CopyFrom(const CTrailingEdge& other);

  static std::string SectionName(int index);
  void Load(CSettingsFile& file, int index);
  void Save(CSettingsFile& file, int index) const;
  int GetId() const { return Id; }
  void SetId(int id) { Id = id; }

  void ClearCurves();
  // Placement points and cut directions at the two end stations; the stored
  // settings stay as the user gave them. 0 when the range cannot be resolved.
  int PrepareEnds(const CPannelli& panels);
  int Compute(CProgetto& project);
  int BuildStockPiece(const CPannello& panel, const CCentina& station, const CPoint2D& point, double size,
                      double direction, int side);
  int BuildStripPiece(const CPannello& panel, const CCentina& station, const CPoint2D& point, double size,
                      double direction, int side);
  // One cut per foam block of the range; 0 when a block is missing.
  int CreateCuts(CProgetto& project, int elementIndex);

  // EXTENDED counts only while the half wings stand apart; the flag itself
  // is the user's and stays as set.
  int IsExtendedToCentre(const CProgetto& project) const;
  double ExtensionPlanAngle(const CProgetto& project) const;
  double ExtensionDihedralAngle(const CProgetto& project) const;
  void DrawPlanOutline(const CProgetto& project, CQvxCurves& collection, int layer, bool highlighted) const;
  void DrawDevelopedPlanOutline(const CProgetto& project, CQvxCurves& collection, int layer,
                                bool highlighted) const;
  double ComputeVolume(const CProgetto& project) const;

  // The values the last PrepareEnds worked with at end 0 and 1.
  double EndAngle(int end) const { return endAngle_[end]; }
  double EndHeight(int end) const { return endHeight_[end]; }

  std::string Nome;
  std::string Sigla = "X";
  int TipoTE = 0;
  int TipoPos = 1;
  int ModoSize = 0;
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
  double EdgeDirection[2] = {0.0, 0.0};
  CQvxCurves RibPieces{CQvxCurves::ChildTag{}};
  CQvxCurves CutLines{CQvxCurves::ChildTag{}};
  CQvxCurves EdgeSections{CQvxCurves::ChildTag{}};
  CQvxCurves Cutters{CQvxCurves::ChildTag{}};
  int Id = -1;

 private:
  void DrawOutline(const CProgetto& project, CQvxCurves& collection, int layer, bool highlighted,
                   bool developed) const;
  double endAngle_[2] = {0.0, 0.0};
  double endHeight_[2] = {0.0, 0.0};
};

class CTrailingEdges {
 public:
  CTrailingEdges() = default;
  CTrailingEdges(const CTrailingEdges&) = delete;
  CTrailingEdges& operator=(const CTrailingEdges&) = delete;

  CTrailingEdge* AddNew();
  int MaxId() const;
  // Missing, out-of-range or repeated ids get fresh ones (reported).
  void Load(CSettingsFile& file, LoadProblems& problems);
  void Save(CSettingsFile& file) const;
  void CopyFrom(const CTrailingEdges& other);
  int ApplyAll(bool showProgress);

  int GetSize() const { return static_cast<int>(items.size()); }
  void SetProject(CProgetto* project) { project_ = project; }
  CProgetto* GetProject() const { return project_; }

  static constexpr const char* kListSection = "TEs";
  std::vector<std::unique_ptr<CTrailingEdge>> items;
  std::vector<IdChange> renumberedOnLoad;  // ids the last load replaced

 private:
  CProgetto* project_ = nullptr;
};
