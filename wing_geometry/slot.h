#pragma once
// Aileron and flap slots: the gap a hinged control surface needs, cut into
// the ribs and the foam over a range of stations. The record, its list, the
// preparation of hinge and angles, the pass over the stations and the foam
// cuts; what each type builds at one station is in slot_geometry.cpp.

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/qvx_curves.h"
#include "geometry/point2d.h"
#include "wing/entity_geometry.h"
#include "wing/entry_exit_mode.h"
#include "wing/project_parts.h"

class CCentina;
class CPannello;
class CPanelSection;
class CWingParts;
class CSettingsFile;

// The stored "Tipo" values.
enum class SlotType : int32_t {
  Stock = 1,
  VUpperHinged = 2,
  VLowerHinged = 3,
  Angled = 4,
  FrontRounded = 5,
  RearRounded = 6,
  LowerSlicedFlap = 7,
  UpperSlicedFlap = 8,
};

// "TipoRefYHinge": the curve whose height at the hinge is the base of the hinge height.
enum class HingeHeightRef : int32_t { UpperSurface = 0, MeanLine = 1, LowerSurface = 2 };

// While a slot is applied to its stations the sections stand still, so both
// sides of a station ask for the same surface insets and the same part of
// the outline inside the same slot: while this lives each is worked out once.
class SlotStationMemo {
 public:
  SlotStationMemo();
  ~SlotStationMemo();
  SlotStationMemo(const SlotStationMemo&) = delete;
  SlotStationMemo& operator=(const SlotStationMemo&) = delete;

  struct Entry;

 private:
  std::vector<std::unique_ptr<Entry>> entries_;
  SlotStationMemo* previous_;
  friend struct SlotStationMemoAccess;
};

class CAileronSlot : public CStoredElement, public CElementGeometry {
 public:
  CAileronSlot();
  CAileronSlot(const CAileronSlot&) = delete;
  CAileronSlot& operator=(const CAileronSlot&) = delete;
  ~CAileronSlot() override = default;

  int GetId() const { return Id; }
  SlotType GetType() const { return static_cast<SlotType>(Tipo); }
  // The keys after "Id", "Nome" and the range, in their stored order.
  void LoadKeys(CSettingsFile& file, const std::string& section, LoadProblems& problems);
  void SaveKeys(CSettingsFile& file, const std::string& section) const;
  // Every field, results included.
  void CopyFrom(const CAileronSlot& other);

  // Name and defaults of the type; 0 (name and angles set) without panels.
  int ApplyTypeDefaults(const CWingParts& project);
  int PrepareGeometry(const CWingParts& project);
  int ApplyToStations(CWingParts& project);
  void ClearResults();
  int MakeSlotCuts(CWingParts& project, int index);
  void DrawPlanOutline(const CWingParts& project, CQvxCurves& collection, int layer, bool highlighted) const;
  void DrawDevelopedPlanOutline(const CWingParts& project, CQvxCurves& collection, int layer, bool highlighted) const;

  // Editing: the slot to edit in place (appended when index < 0), or none.
  static CAileronSlot* BeginEdit(CWingParts& project, int index, CAileronSlot& backup, int type);
  int CancelEdit(CWingParts& project, const CAileronSlot& backup);
  int ApplyEdited(CWingParts& project) const;

  // Editor support.
  static double DistanceFromTrailingEdge(double x, const CCentina& station);
  double HingeOffsetFromHeight(double height, const CCentina& station, int end) const;
  double AngleFromReference(double angleDegrees, const CCentina& first, const CCentina& last) const;
  int GetHingePoint(const CWingParts& project, int end, CPoint2D& point);

  // One station and side; the builders of the types.
  int ApplyAtStation(CPannello& panel, const CCentina& s0, const CCentina& s1, CCentina& station, double x0,
                     double span, int side);
  int BuildStockSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r, int side);
  int BuildVSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r, int side);
  int BuildFrontRoundedSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r, double d,
                            int side);
  int BuildRearRoundedSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r, double d,
                           int side);
  int BuildLowerFlapSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r, double u,
                         double v, int side);
  int BuildUpperFlapSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r, double u,
                         double v, int side);
  int FinishAtStation(CPannello& panel, CCentina& station, const CPoint2D& h, const CQvxCurve& region, int side);
  // The upper and lower surface inset by the cut distance less the side's sheeting.
  void InsetSurfaces(CQvxCurve& upper, CQvxCurve& lower, const CCentina& station, int side) const;

  int32_t Tipo = static_cast<int32_t>(SlotType::Stock);
  int32_t TipoRefAngoli = 1;
  int32_t TipoRefYHinge = static_cast<int32_t>(HingeHeightRef::MeanLine);
  int32_t TipoClearance = 1;
  double xFrontClearanceMM[2] = {0.0, 0.0};
  double xRearClearanceMM[2] = {0.0, 0.0};
  double xHingeOffsetMM[2] = {30.0, 30.0};
  double yHingeOffsetMM[2] = {0.0, 0.0};
  double StockAngle = 0.0;
  double FrontUpperAngle = 0.0;
  double FrontLowerAngle = 0.0;
  double RearUpperAngle = std::numbers::pi / 4;
  double RearLowerAngle = std::numbers::pi / 4;
  int32_t AUTO_DIAMETER = 1;
  double DiameterMM[2] = {10.0, 10.0};
  double yUpperClearanceMM[2] = {0.0, 0.0};
  double yLowerClearanceMM[2] = {0.0, 0.0};
  int32_t APPLY_TO_CENTINE = 1;
  CModoInOutTaglio Modo;
  int32_t ForceCutOut = 0;
  int32_t KeepHingeYAligned = 0;

  // From the last preparation.
  CPoint2D HingePoint[2];
  double RefAngle = 0.0;
  double StockDir = 0.0, FrontUpperDir = 0.0, FrontLowerDir = 0.0, RearUpperDir = 0.0, RearLowerDir = 0.0;
  int32_t ListIndex = -1;
  int32_t NewFlag = 0;

  // Per-station results, tagged with panel, station and bay side.
  CQvxCurves BoundingBoxes{CQvxCurves::ChildTag{}};
  CQvxCurves CutList{CQvxCurves::ChildTag{}};
  CQvxCurves OuterArcs{CQvxCurves::ChildTag{}};
  CQvxCurves InnerArcs{CQvxCurves::ChildTag{}};
  CQvxCurves FoamCutOutlines{CQvxCurves::ChildTag{}};

  // Angles are kept within this either side of their reference.
  static constexpr double kMaxAngle = 1.0471975511965976;  // pi / 3
  // The hinge never sits further from the trailing edge than this part of the chord.
  static constexpr double kMaxHingeOffsetChord = 0.9;
  static constexpr double kMinDiameterMM = 2.0;
  // End sections thinner than this carry no slot.
  static constexpr double kMinChordMM = 0.1;
  // Clearances below this are widened to it, so the region never collapses.
  static constexpr double kMinClearanceMM = 0.1;

 private:
  int CheckedPrepare(const CWingParts& project, const CCentina*& s0, const CCentina*& s1);
  void DrawPlan(const CWingParts& project, CQvxCurves& collection, int layer, bool highlighted, bool developed) const;
  CQvxCurve& AddHingeMark(CPanelSection& section, int side);
  // Types 5 and 6 (front: round the front of the hinge), 7 and 8 (upperSide: cut from above).
  int BuildRoundedSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r, double d, int side,
                       bool front);
  int BuildFlapSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r, double u, double v,
                    int side, bool upperSide);
};

class CAileronSlots : public CStoredElementList {
 public:
  CAileronSlots() : CStoredElementList("AileronSlots", "AileronSlot_#%i") {}
  CAileronSlot* AddNew() { return static_cast<CAileronSlot*>(CStoredElementList::AddNew()); }
  CAileronSlot* GetAt(int i) const { return static_cast<CAileronSlot*>(items.at(static_cast<size_t>(i)).get()); }
  int MaxId() const;
  // Every slot copied with all its fields, the id included; the other's project too.
  void CopyFrom(const CAileronSlots& other);
  void RemoveLast() {
    if (!items.empty()) items.pop_back();
  }
  int ApplyAll(bool showProgress);

 protected:
  std::unique_ptr<CStoredElement> MakeElement() const override { return std::make_unique<CAileronSlot>(); }
  void LoadElement(CStoredElement& element, CSettingsFile& file, const std::string& section,
                   LoadProblems& problems) override;
  void SaveElement(const CStoredElement& element, CSettingsFile& file, const std::string& section) const override;
  void CopyElement(CStoredElement& to, const CStoredElement& from) const override {
    static_cast<CAileronSlot&>(to).CopyFrom(static_cast<const CAileronSlot&>(from));
  }
};

// The vertical line at x crossed with the outline: exactly two crossings, the higher first.
bool SectionCrossingsAtX(const CQvxCurve& outline, double x, CPoint2D& upper, CPoint2D& lower);
