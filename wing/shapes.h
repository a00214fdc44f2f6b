#pragma once
// Parametric cut-outs (lightening holes) and their owning list, as stored in
// a settings section under a key prefix, and their built outlines.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/qvx_curve.h"
#include "geometry/point2d.h"
#include "geometry/point_array.h"
#include "wing/entry_exit_mode.h"

class CQvxCurves;
class CSettingsFile;

enum class ShapeKind { FromCorners = 0, Rectangle = 1, Ellipse = 2, Shaped = 3 };

class CShape {
 public:
  CShape() = default;
  CShape(const CShape& other);
  CShape& operator=(const CShape& other);
  virtual ~CShape() = default;

  void Load(CSettingsFile& file, const std::string& section, const std::string& prefix);
  void Save(CSettingsFile& file, const std::string& section, const std::string& prefix) const;
  bool HasCorners() const { return kind == 0 || kind == 3; }

  // A hole from corners A, B, C, D (lower start, lower end, upper end, upper
  // start) with wall thickness t; a corner too low for the corner radii
  // narrows the hole towards the higher end. False when nothing fits.
  bool SetFromCorners(CPoint2D a, CPoint2D b, CPoint2D c, CPoint2D d, double t, int webKind, ShapeKind shapeKind,
                      int ribMode);
  void SetRectangle(const CPoint2D& centre, double width, double height, double angle);
  void SetEllipse(const CPoint2D& centre, double width, double height, double angle);
  // A hole given a new symmetry mode is rebuilt as the axis-aligned
  // rectangle of its sizes around its reference point; false for shapes
  // without corners or when the rebuild fails.
  bool SetSymmetryMode(int mode);
  // The reference point and sizes from the corners (kinds 0 and 3); the
  // parameters of rectangles and ellipses are their own source.
  void SyncParameters();
  // Drops outlines under the minimum area; valid only while some remain.
  void RemoveSmallOutlines(double minimumAreaMMQ);
  // The width of the extents of all outlines; 0 without outlines.
  double OutlinesWidth() const;
  // Builds the outlines from the parameters, with the mirrored copies.
  void BuildOutline();
  int OutlineCount() const { return static_cast<int>(outlines.size()); }
  // The entity a user edits the shape by: a four-corner smart shape for the
  // corner kinds, an ellipse through the sizes for rectangles and ellipses.
  bool MakeShapeEntity(CQvxCurve& out) const;
  // Corners, or centre, sizes and angle, back from an edited shape entity
  // (not rebuilt); false, nothing changed, for an entity of another kind.
  bool UpdateFromEntity(const CQvxCurve& entity);

  // The outlines the shape lies in, set by its user before building; not
  // owned. The entity takes precedence over the list.
  const CQvxCurves* containerList = nullptr;
  const CQvxCurve* containerEntity = nullptr;

  int kind = 0;  // ShapeKind as stored
  CPoint2D PcMM;
  double ThicknessMM = 10.0;
  double Value1MM = 10.0;
  double Value2MM = 10.0;
  double Angolo = 0.0;
  int TipoWeb = 0;
  // Corners A, B, C, D (lower start, lower end, upper end, upper start) and
  // their corner radii, x then y per corner.
  CPointArray vertices;
  std::array<double, 4> radiusX{5.0, 5.0, 5.0, 5.0};
  std::array<double, 4> radiusY{5.0, 5.0, 5.0, 5.0};
  int AlsoXMirrored = 0;
  int AlsoYMirrored = 0;
  int ModoAsseSimmetria = 0;
  int RibMode = 0;
  int MODO_FOAM_CUTTING = 1;
  // How the wire enters and leaves the hole when a block is cut through it.
  CModoInOutTaglio InOut;
  int valid = 0;
  int clipped = 0;
  double areaMMQ = 0.0;
  std::vector<std::unique_ptr<CQvxCurve>> outlines;

 private:
  // A corner radius never exceeds the wall thickness it is made from.
  void SetCornerRadii(double r);
  // Cuts the web bands out of a hole and rounds the pieces' corners.
  void AddWebsAndRound();
  // A shaped hole: its parts inside the container inset by the wall.
  void ClipToContainer(const CQvxCurve& shapeEntity);
  void SetCentred(ShapeKind shapeKind, const CPoint2D& centre, double width, double height, double angle);
};

class CShapes {
 public:
  CShapes() = default;
  CShapes(const CShapes& other) { CopyFrom(other); }
  CShapes& operator=(const CShapes& other) {
    CopyFrom(other);
    return *this;
  }

  CShape* AddNew();
  void RemoveLast() {
    if (!items.empty()) items.pop_back();
  }
  void RemoveAt(int index) { items.erase(items.begin() + index); }
  void RemoveAll() { items.clear(); }
  void RemoveInvalid();
  // The shape whose outlines are narrowest, the first of equal ones.
  void RemoveNarrowest();
  // Every valid shape built inside the outline list and cut out of its
  // regions; the remaining curves get the fill colour. progress(step, 3)
  // reports steps 0 to 3 when given.
  void CutInto(CQvxCurves& outlineList, int16_t fillColour,
               const std::function<void(int step, int steps)>& progress = {});
  void CopyFrom(const CShapes& other);
  int GetSize() const { return static_cast<int>(items.size()); }
  // Drops invalid shapes first, so what is stored loads back whole.
  void Load(CSettingsFile& file, const std::string& section, const std::string& prefix);
  void Save(CSettingsFile& file, const std::string& section, const std::string& prefix);

  static std::string ItemPrefix(const std::string& prefix, int index);
  // A stored count is kept within [0, kMaxItems].
  static constexpr int kMaxItems = 5000;

  std::vector<std::unique_ptr<CShape>> items;
};
