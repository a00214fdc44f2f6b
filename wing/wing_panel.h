#pragma once
// The half wing's panels from the root outwards, and the planform edits of
// the wing planform page. Only the tip edge points are stored; each root is
// the previous panel's tip (the first panel's: 0 and the root chord).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "airfoils/airfoil.h"
#include "drawing/qvx_curve.h"
#include "wing/material.h"
#include "wing/project_parts.h"
#include "wing/shapes.h"
#include "wing/station.h"

class CPannelli;
class CWingRecords;
struct CProjectOptions;
class CSettingsFile;

enum class DihedralType { ByAngle = 0, ByTipElevation = 1, Interpolated = 2 };
enum class WashoutType { Given = 0, Interpolated = 1 };
enum class WashoutTransition { Angle = 0, TrailingEdgeRise = 1 };

// How a length edit is absorbed: by moving the following panels, by the
// following panels (the span stays), or by the preceding ones.
enum class LengthEditMode { MoveFollowing = 0, FollowingAbsorb = 1, PrecedingAbsorb = 2 };

// A tip edge edit moves the whole tip or only the edited edge.
enum class TipEditMode { WholeTip = 0, EdgeOnly = 1 };
// Which edge absorbs a tip chord change: the trailing, the leading or both halves.
enum class ChordEditMode { TrailingEdge = 0, LeadingEdge = 1, Both = 2 };

class CPannello {
 public:
  CPannello();
  CPannello(const CPannello&) = delete;
  CPannello& operator=(const CPannello&) = delete;
  virtual ~CPannello() = default;

  static std::string PanelSectionName(int index);
  int GetId() const { return Id; }
  CPannelli* GetOwner() const { return owner; }
  // With the file format 0 the airfoils stand in the settings file itself.
  void Load(CSettingsFile& file, int index, bool fullLoad, int fileFormat, LoadProblems& problems);
  void Save(CSettingsFile& file, int index, int fileFormat) const;
  // Folder + "CurvaTE_%i.cur" / "CurvaLE_%i.cur" and folder + section +
  // "_ProfiloInizio.pro" / "_ProfiloFine.pro".
  static std::string CurvePath(const std::string& folder, int index, bool leadingEdge);
  static std::string AirfoilPath(const std::string& folder, int index, bool tip);
  // The plan curves and, with the file format 1, the airfoils; a missing
  // file leaves what is there.
  void LoadFiles(const std::string& folder, int index, int fileFormat);
  bool SaveFiles(const std::string& folder, int index, int fileFormat, std::string& error) const;
  static bool ReadCurveFile(const std::string& path, CQvxCurve& curve);
  static bool WriteCurveFile(const std::string& path, const CQvxCurve& curve, std::string& error);
  double GetRootChord() const { return yLEInizioMM - yTEInizioMM; }
  double GetTipChord() const { return yLEFineMM - yTEFineMM; }
  // Refused below the wing options' minimal panel length.
  bool SetLength(double length);
  double GetLESweepAngle() const;
  double GetTESweepAngle() const;
  double GetQuarterChordSweepAngle() const { return ChordLineSweep(0.25); }
  double GetHalfChordSweepAngle() const { return ChordLineSweep(0.5); }
  void ValidateStations();
  void ResetStations();

  // Section passes, each given the panel's index; 1 on success, 0 on failure.
  int BuildEndSections(int index);
  int CompleteTipSection(int index);
  int PlaceEndSections(int index);
  // Rib shapes: the sections of the stations, interpolated between the ends.
  int BuildStationSections(int index, bool showProgress);
  int BuildStationSection(CCentina& station, int stationIndex, bool onlyInterpolated);
  int PlaceStationSection(CCentina& station);
  // Plan lines and the planform region: straight edges for a body panel,
  // fitted to the edge points, closed into PlanOutline with its area.
  void BuildPlanLines();
  void BuildPlanOutline();
  void FitPlanCurves();
  // Shears a plan curve about the root (tip) end so that its tip (root) end moves by dy.
  void ShearTipEnd(CQvxCurve& curve, double dy) const;
  void ShearRootEnd(CQvxCurve& curve, double dy) const;
  // chord: negative to take it from the plan curves at x.
  double GetWashoutAt(double x, double chord) const;
  int BuildSpacedNoseTemplates(int index);
  // The 3D rows of the station copies for the exchange meshes: the first
  // sheared unless skipFirstShear, turned and raised as asked, placed past
  // the root chord; tilted copies that would cross are dropped. 0 when any
  // station fails.
  int Build3DStationOutlines(int skipFirstShear, int turn, int raise);
  // Cubic millimetres lofted between consecutive stations: the outlines,
  // and the finished rib material (the last stage of the facing sides).
  double GetVolume() const;
  double GetCoreVolume() const;
  double ToDevelopedLength(double length) const { return length * DevelopedFactor; }
  double ToDevelopedSpan(double x) const { return (x - xInizioMM) * DevelopedFactor + DevelopedStartMM; }

  int Id = -1;
  double LunghezzaMM = 100.0;
  int IS_WINGTIP = 0;
  double yTEFineMM = 0.0;
  double yLEFineMM = 0.0;
  CQvxCurve CurvaTE;
  CQvxCurve CurvaLE;
  CCentine Centine{this};
  CAirfoil ProfiloInizio;
  CAirfoil ProfiloFine;
  double SpessoreInizioTE = 0.0;
  double SpessoreFineTE = 0.0;
  int PanelThicknessTransition = 0;
  DihedralType DiedroTipo = DihedralType::ByAngle;
  double DiedroAngolo = 0.0;
  double DiedroElevazioneMM = 0.0;
  WashoutType WashoutTipoInizio = WashoutType::Given;
  double WashoutAngoloInizio = 0.0;
  WashoutType WashoutTipoFine = WashoutType::Given;
  double WashoutAngoloFine = 0.0;
  WashoutTransition WashoutTransitionKind = WashoutTransition::Angle;
  double ThicknessWingTipMM = 5.0;
  // A wing tip's own lightening holes, stored as "WingTipAlleggs".
  CShapes WingTipAlleggs;
  // The panel's material, stored as material 0 under the panel's section.
  CMaterial Materiale;
  CCentine CentineCopy{this};  // snapshot for the sheeting builder
  CCentine CentineNoseTemplates{this};
  // Placed by CPannelli::UpdatePanelPositions from the previous panel's tip.
  double xInizioMM = 0.0;
  double xFineMM = 0.0;
  double yTEInizioMM = 0.0;
  double yLEInizioMM = 0.0;
  CPannelli* owner = nullptr;
  CQvxCurve PlanOutline;  // the closed planform region
  double PlanAreaMM2 = 0.0;
  CPanelSection RootSection;
  CPanelSection TipSection;
  // Span measured along the dihedral, set by PlaceEndSections.
  double DevelopedFactor = 1.0;
  double DevelopedLengthMM = 0.0;
  double DevelopedStartMM = 0.0;
  double DevelopedEndMM = 0.0;

 private:
  friend class CPannelli;
  double ChordLineSweep(double fraction) const;
  StoredSections stored_;
};

class CPannelli {
 public:
  static constexpr int kMaxPanels = 500;
  explicit CPannelli(CWingRecords* project) : project_(project) {}
  // options: the project's wing-wide values (the project itself, as a CProjectOptions).
  CPannelli(CWingRecords* project, CProjectOptions* options) : project_(project), options_(options) {}
  CPannello* AddNew();
  CPannello* InsertNew(int index);
  int MaxId() const;
  int IndexOfId(int id) const;
  CPannello* FindById(int id) const;
  void Load(CSettingsFile& file, bool fullLoad, LoadProblems& problems);
  void Save(CSettingsFile& file) const;
  // Every panel's curve and airfoil files into the folder; false with the
  // file and the reason in error at the first that cannot be written.
  bool SaveFiles(const std::string& folder, std::string& error) const;
  void RemoveAll() { items.clear(); }
  // The other list's panels as planform records with their station settings,
  // for undo and panel import; derived geometry is built again afterwards.
  void CopyFrom(const CPannelli& other);
  // Each panel's station holes from the other list's panel of the same
  // index when the counts match; into an empty list, one new panel per
  // panel of the other. Other counts change nothing.
  void CopyStationHolesFrom(const CPannelli& other);
  // Each panel starts where the previous one ends; the first at the root
  // chord. Without keepTotal the project's span follows the panels.
  int UpdatePanelPositions(int keepTotal);
  int ValidateCentine();
  int BuildPanelGeometry();
  int BuildStationSections(bool showProgress);
  void BuildPlanLines();
  // After a planform edit: every panel's plan curves fitted to its edge
  // points (whatever their kind) and its outline rebuilt. A panel missing a
  // curve gets straight ones.
  void BuildCustomizedRibs();
  // target = first (a spline as its polyline) followed by second; target may be either.
  static void JoinCurves(CQvxCurve& target, const CQvxCurve& first, const CQvxCurve& second);
  // The source (a spline as its polyline) divided at span x into the piece
  // before and the piece after; y of the split place. 0 unless exactly two
  // pieces come out.
  static int SplitCurveAtX(CQvxCurve& piece1, CQvxCurve& piece2, const CQvxCurve& source, double x, double& y);
  int LastBodyPanelIndex() const;
  CPannello* LastBodyPanel() const;
  std::string PanelName(int index) const;
  int StationCount() const;

  // Checks of the panel settings page.
  bool HasEndAirfoils() const;
  bool HasTipDihedral() const;
  bool HasRootWashout() const;
  bool HasTipWashout() const;

  // Planform edits: 1 when done (or nothing had to change), 0 when refused;
  // a refused edit changes nothing.
  int SetPanelLength(int index, double length, LengthEditMode mode);
  int SetWingTipLength(double length);
  int SetTipLE(int index, double y, TipEditMode mode, bool shiftFollowing);
  int SetTipTE(int index, double y, TipEditMode mode, bool shiftFollowing);
  int SetTipChord(int index, double chord, ChordEditMode mode);
  int SetLESweep(int index, double angle, TipEditMode mode, bool shiftFollowing);
  int SetTESweep(int index, double angle, TipEditMode mode, bool shiftFollowing);
  int SetQuarterChordSweep(int index, double angle, bool shiftFollowing);
  int SetHalfChordSweep(int index, double angle, bool shiftFollowing);
  bool CanJoinWithNext(int index) const;
  int JoinWithNext(int index);
  // askRootLength gets the proposed root part length and the allowed range,
  // and gives the typed length or nothing for Cancel.
  using LengthQuestion = std::function<std::optional<double>(double proposed, double minimum, double maximum)>;
  int SplitPanel(int index, const LengthQuestion& askRootLength);
  // 0 (angle unchanged) when no given washout lies on either side.
  int InterpolatedWashout(int index, double& angle) const;

  int GetSize() const { return static_cast<int>(items.size()); }
  CWingRecords* GetProject() const { return project_; }
  CProjectOptions* GetOptions() const { return options_; }
  // Points of every section outline: the longest body chord in millimetres, at
  // least the wing options' count, even.
  int GetOutlinePointCount() const;

  std::vector<std::unique_ptr<CPannello>> items;
  std::vector<IdChange> renumberedOnLoad;  // ids the last load replaced

 private:
  // Sets the lengths of panels [first, first + lengths.size()) together,
  // or none when one would be below the minimal panel length.
  bool SetLengthsAllOrNothing(int first, const std::vector<double>& lengths);
  int SetTipEdge(int index, double y, TipEditMode mode, bool shiftFollowing, bool leadingEdge);
  int SetChordLineSweep(int index, double angle, double fraction, bool shiftFollowing);
  void FinishPlanformEdit();
  CWingRecords* project_;
  CProjectOptions* options_ = nullptr;
};

// The question of the split: the allowed root part lengths in the current unit.
std::string SplitPanelQuestion(double length);
