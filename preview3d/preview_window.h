#pragma once
// What the 3D preview window computes, apart from its widgets: the camera
// framing, the fixed views, the world and projection of a frame, the order in
// which the model's items are drawn, the axes, and the coordinate readout
// with distance measuring.

#include <string>
#include <vector>

#include "preview3d/camera3d.h"
#include "preview3d/preview_model.h"

namespace preview3d {

enum class ViewMode3D { Free = 0, XYTop = 1, XZLeft = 2, YZFront = 3, XYBottom = 4, XZRight = 5, YZRear = 6 };

// The camera stands this many times the largest span of the view extents away.
inline constexpr double kCameraDistanceFactor = 1.75;
inline constexpr float kNearPlane = 2.0f, kFarPlane = 10000.0f;

// Largest of the three spans of the model's view extents.
double LargestViewSpan(const CDati3DView& model);
double CameraDistance(const CDati3DView& model);
// From (0, 0, distance) to the origin, up along -y.
Mat4 InitialView(double distance);

Quat FixedViewQuaternion(ViewMode3D mode);
// Resets the arcball to the view: its orientation and a translation that
// brings the model's centre to the origin (the free view also moves it half
// the largest x of the view extents towards the camera).
void ApplyView(ArcBall& arcball, ViewMode3D mode, const CDati3DView& model);

// T(look-at) · T(-centre) · rotation · T(+centre) · arcball translation.
Mat4 FrameWorld(const Vec3f& lookAt, const CDati3DView& model, const ArcBall& arcball);

// The projection of one frame. The orthographic height follows the distance
// of the model from the eye; when the model passed the eye the last good
// height stays (rememberedHeight, 0 until the first frame: the mean span).
struct FrameCamera {
  Vec3f eye, lookAt;
  bool orthographic = false;
  int width = 1, height = 1;
};
Mat4 FrameProjection(const FrameCamera& camera, const Mat4& world, const CDati3DView& model, int& rememberedHeight);

// Axes: max(largest span / 15, 20) long.
float AxisLength(const CDati3DView& model);
// 9 lines (18 points, x y z each) of the axes with their arrowheads.
std::vector<float> AxesVertices(float axisLength);

// One item of a drawing pass.
// Parts drawn over one another in the same plane would fight for the depth:
// each part's faces are pushed back by its depth layer, the last part drawn
// at layer 0, the ones before it one layer deeper each, down to this many.
inline constexpr int kMostDepthLayers = 32;
// Within a part its items may meet in one plane too (a block's cut faces
// where they open onto its skin): each item lies one item layer under the
// part's next one of another colour, down to this many, all within the
// part's depth layer.
inline constexpr int kMostItemLayers = 4;

struct DrawItem {
  enum Kind { kMesh, kObject, kSmoothMesh, kPicture } kind;
  int part = 0, index = 0;
  int alpha = 255;
  int depthLayer = 0;  // of its part, 0 to kMostDepthLayers - 1
  int itemLayer = 0;   // within its part, 0 to kMostItemLayers - 1
  // Depth layer and item layer together, in item layers from the nearest.
  int DepthSteps() const { return depthLayer * kMostItemLayers + itemLayer; }
};
// Every shown part's items in drawing order: pass by pass over the draw
// orders, forwards or (transparent pictures) backwards; each with the
// depth layer of its part.
std::vector<DrawItem> DrawSequence(const CDati3DView& model);

// The readout of a fixed view and the distance measure: a move shows the
// point; a click fixes the anchor at the last point; the next releases it.
class MeasureReadout {
 public:
  // The text for the point under the mouse (empty in the free view).
  std::string Move(ViewMode3D mode, double x, double y, double z);
  void Click() { fixed_ = !fixed_; }
  void Reset() { fixed_ = false; }
  bool Fixed() const { return fixed_; }

 private:
  bool fixed_ = false;
  double anchor_[3] = {0, 0, 0};
};

// The model point under window pixel (x, y): the ray through it meets the
// plane of the fixed view through the origin (z = 0 for the XY views, y = 0
// for XZ, x = 0 for YZ). False when the ray runs along the plane.
bool PointUnderMouse(ViewMode3D mode, float x, float y, const Viewport& viewport, const Mat4& worldViewProjection,
                     double out[3]);

}  // namespace preview3d
