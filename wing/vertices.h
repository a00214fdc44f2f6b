#pragma once
// Split lines for flat parts: a point and a direction that cut a part's
// outline into two pieces, straight or with a dovetail joint so that the
// pieces of a long part glue back together. Held in memory only.

#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "geometry/point_array.h"

enum class VertexJoint : int32_t { Straight = 0, Dovetail = 1 };

class CVertex {
 public:
  CVertex() = default;
  CVertex(const CVertex& other) { CopyFrom(other); }
  CVertex& operator=(const CVertex& other) {
    CopyFrom(other);
    return *this;
  }
  virtual ~CVertex() = default;

  void CopyFrom(const CVertex& other);
  // Builds the cut line, the split path and the two side regions.
  void Compute(const CQvxCurves& outlines);
  void ComputeOn(const CQvxCurve& entity);
  // The outlines become their parts inside each side; unchanged when the
  // split line is not valid or the region operation fails.
  bool SplitParts(CQvxCurves& outlines) const;

  // The fractions the modes stand for.
  double DepthFraction() const;
  double RoundingFraction() const;

  CPoint2D point{0, 0};
  double angle = std::numbers::pi / 2;
  int32_t jointKind = 0;  // 0 straight; any other value a dovetail joint
  int32_t tabCount = 2;
  int32_t depthMode = 1;
  int32_t roundingMode = 2;
  int32_t valid = 0;
  CPoint2D firstCrossing{0, 0};
  CPoint2D lastCrossing{0, 0};
  double tabDepth = 0.0;
  double cornerRadius = 0.0;
  CQvxCurve cutLine{-1};
  CQvxCurve splitPath{-1};
  CQvxCurves sides;

 private:
  void BuildSplitPath(double tolerance);
  bool CloseSide(CPointArray side);
};

class CVertices {
 public:
  CVertex* AddNew();
  CVertex* AddCopy(const CVertex& vertex);
  void CopyFrom(const CVertices& other);
  void ComputeAll(const CQvxCurve& entity);
  void ComputeAll(const CQvxCurves& outlines);
  // Each split line in list order, on the pieces the previous ones left.
  void SplitAll(CQvxCurves& outlines) const;
  int GetSize() const { return static_cast<int>(items.size()); }

  std::vector<std::unique_ptr<CVertex>> items;
};
