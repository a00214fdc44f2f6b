#pragma once
// A station of a panel: where a rib stands and foam blocks end. The fraction
// of the panel length is the lasting truth; the positions in millimetres are
// recomputed from it by every validation.

#include <memory>
#include <string>
#include <vector>

#include "geometry/point2d.h"
#include "geometry/point3d.h"
#include "geometry/point_array.h"
#include "wing/cutting_strategy.h"
#include "wing/panel_section.h"
#include "wing/project_parts.h"
#include "wing/rib_settings.h"

class CCentine;
class CPannello;
class CWingRecords;
struct CProjectOptions;
class CSettingsFile;

// A station's share of a sheeting side's development into the plane:
// points run from the trailing-edge end (0) to the leading edge; u is the
// developed span direction, v the developed chord.
struct CSheetingWork {
  CPoint3DArray points3D;  // (span position, x, y)
  CPointArray prevEdge;    // as the station lies in the bay before it
  CPointArray nextEdge;    // in the bay after it
  CPointArray mergedPrevEdge, mergedNextEdge;  // corrected across interpolated stations
  CPoint2D interpolatedMark;                   // an interpolated station's leading edge in its run
  void Clear() {
    points3D.RemoveAll();
    prevEdge.RemoveAll();
    nextEdge.RemoveAll();
    mergedPrevEdge.RemoveAll();
    mergedNextEdge.RemoveAll();
  }
};

class CCentina {
 public:
  CCentina() = default;
  CCentina(const CCentina&) = default;
  CCentina& operator=(const CCentina&) = default;
  virtual ~CCentina() = default;

  int GetId() const { return Id; }
  CPannello* GetPanel() const;
  CWingRecords* GetProject() const;
  CProjectOptions* GetOptions() const;
  void SetPosition(double mm);
  double GetNominalSpanPosition() const;
  double GetSpanPosition(bool fromCentre) const;
  int UpdateFromFraction();
  int UpdateGeometry();
  // A light load reads only the id and the rib thicknesses.
  void Load(CSettingsFile& file, const std::string& prefix, int index, bool fullLoad, LoadProblems& problems);
  void Save(CSettingsFile& file, const std::string& prefix, int index) const;
  static std::string SectionName(const std::string& prefix, int index);

  // The rib outline of a stage (0 the closed section, 1 after sheetings, 2
  // after leading edges, 3 after trailing edges) and the curve lists of the
  // later stages (4 spars, 5 slots, 6 holes) of a side; the tilted set when
  // the section holds one. Other kinds give the section outline and the
  // spar list.
  const CQvxCurve& GetOutline(int kind, int side) const;
  const CQvxCurves& GetCurves(int kind, int side) const;
  // Regenerates the automatic lightening holes of a side; nothing changes
  // while its automatic flag is off. Returns 1.
  int BuildRibHoles(int side);
  // The x-extents the side's holes keep clear of: leading- and trailing-edge,
  // spar and slot pieces marked as obstacles, and the web at the maximum
  // thickness when asked for.
  void CollectHoleObstacles(int side);
  // target = source, and for a tilted rib without its own tilted outline
  // stretched by 1 / cos(tilt) and sheared along the rib direction about the
  // height GetVerticalAngleBase gives.
  void ApplyVerticalAngle(const CQvxCurve& source, CQvxCurve& target, int panelIndex, int stationIndex) const;
  // The height a tilted end rib turns about: the root rib's top (tilt > 0) or
  // bottom, the last body rib's bottom (tilt >= 0) or top; 0 elsewhere.
  double GetVerticalAngleBase(int panelIndex, int stationIndex) const;
  // Both hole records and the cutting strategy of another station.
  void CopyHolesFrom(const CCentina& other);

  double PosizioneDefPerc = 0.0;
  double SpessoreMM[2] = {3.0, 3.0};
  CRibAlleggs Alleggs[2];
  CRibCustomization Customization[2];
  double PosizioneNominaleMM = 0.0;
  double PosizioneApplicataMM = 0.0;
  CPoint2D PuntoLE;
  CPoint2D PuntoTE;
  double DirLE = 0.0;
  double DirTE = 0.0;
  double CosLE = 1.0;
  double CosTE = 1.0;
  double SinLE = 0.0;
  double SinTE = 0.0;
  double DirRib = 0.0;
  std::string Nome;
  int Interpolated = 0;
  int Id = -1;
  CCentine* owner = nullptr;
  // Owns two of the station's values: its tilt from the vertical
  // (VerticalAngle, stored as "AngleVertApplicato") and its chord (ChordMM).
  CPanelSection Section;
  CSheetingWork SheetingWork;
  // How the foam block that starts here is cut unless the job says otherwise.
  CCuttingStrategy Strategy;

 private:
  // The station's sections as read, so that keys not modelled here survive a save.
  StoredSections stored_;
};

// "A-1": the panel letter and the station number from 1.
std::string FormatCentinaLabel(int panelIndex, int stationIndex);

class CCentine {
 public:
  static constexpr int kMaxStations = 5000;
  explicit CCentine(CPannello* panel = nullptr) : panel_(panel) {}
  CCentine(const CCentine&) = delete;
  CCentine& operator=(const CCentine&) = delete;

  CCentina* AddCentina();
  CCentina* InsertCentinaAt(int index);
  int MaxId() const;
  int IndexOfId(int id) const;
  CCentina* FindById(int id) const;
  CCentina* GetLastItem() const { return items.empty() ? nullptr : items.back().get(); }
  void RemoveById(int id);
  void RemoveInner();
  void SortByFraction();
  int ValidateAll(int panelIndex);
  // Refused (nullptr) within the side-0 rib thickness of a station there.
  CCentina* InsertAtPosition(double mm);
  int InsertSpaced(double spacing, double start, double end);
  std::string FormatName(int panelIndex, int stationIndex) const;
  void Load(CSettingsFile& file, const std::string& prefix, bool fullLoad, LoadProblems& problems);
  void Save(CSettingsFile& file, const std::string& prefix) const;
  void CopyFrom(const CCentine& other);
  void CopySettingsFrom(const CCentine& other);
  // Holes and strategy station by station when both lists have the same
  // non-zero count; into an empty list, new stations carrying only those.
  void CopyHolesFrom(const CCentine& other);
  int GetSize() const { return static_cast<int>(items.size()); }
  CPannello* GetPanel() const { return panel_; }
  void SetPanel(CPannello* panel) { panel_ = panel; }

  std::vector<std::unique_ptr<CCentina>> items;
  std::vector<IdChange> renumberedOnLoad;  // ids the last load replaced

 private:
  CPannello* panel_;
};
