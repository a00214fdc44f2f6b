#pragma once
// "3D Preview": one CDati3DView shown in an OpenGL view (CView3DWnd) with the
// parts tree, six fixed views and the free view, projection, wireframe,
// transparency, mirror, readouts with distance measuring, full size and the
// grid settings. What the window computes lives in preview3d/preview_window.h.

#include <QDialog>
#include <map>
#include <memory>
#include <vector>

#include "preview3d/preview_window.h"
#include "preview3d/ui/gl_view.h"

class CSettingsFile;
class QCheckBox;
class QOpenGLTexture;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

class CView3DWnd : public preview3d::gl::GlView3D {
  Q_OBJECT
 public:
  static constexpr uint32_t kDefaultBackground = 0xEBFFFF;  // red 235, green and blue 255

  explicit CView3DWnd(CDati3DView* model, QWidget* parent = nullptr);
  ~CView3DWnd() override;

  // Arcball, light and camera from the model's view extents.
  void InitDeviceObjects();
  // Drops the uploaded model so that the next frame builds it again.
  void RestoreDeviceObjects();

  void SetViewXYTop(bool lock) { SetFixedView(preview3d::ViewMode3D::XYTop, lock); }
  void SetViewXZLeft(bool lock) { SetFixedView(preview3d::ViewMode3D::XZLeft, lock); }
  void SetViewYZFront(bool lock) { SetFixedView(preview3d::ViewMode3D::YZFront, lock); }
  void SetViewXYBottom(bool lock) { SetFixedView(preview3d::ViewMode3D::XYBottom, lock); }
  void SetViewXZRight(bool lock) { SetFixedView(preview3d::ViewMode3D::XZRight, lock); }
  void SetViewYZRear(bool lock) { SetFixedView(preview3d::ViewMode3D::YZRear, lock); }
  void SetFreeView();
  preview3d::ViewMode3D GetViewMode() const { return mode_; }

  void SetHorizontalView(bool on);
  bool GetHorizontalView() const { return horizontal_; }
  void SetOrthographic(bool on) { orthographic_ = on; }
  bool GetOrthographic() const { return orthographic_; }
  void SetLockRotation(bool on) { Arcball().SetLock(on); }
  bool GetLockRotation() { return Arcball().Locked(); }

  // Red in the high byte, as "BGColor" keeps it.
  void SetBackgroundColour(uint32_t rgb);
  uint32_t GetBackgroundColour() const { return background_; }
  double GetCameraDistance() const { return distance_; }
  const preview3d::MeasureReadout& Measure() const { return measure_; }

 protected:
  void InitScene() override;
  void DrawScene() override;
  void ReleaseScene() override;
  bool MouseMoved(int x, int y) override;
  bool LeftPressed(int x, int y) override;
  bool LeftReleased(int x, int y) override;

 private:
  struct Uploaded {
    preview3d::gl::BufferId faces = 0, segments = 0;
    std::vector<uint8_t> faceBytes;  // kept so that a new alpha only rewrites colours
    int vertexCount = 0, segmentCount = 0;
    int alpha = -1, highlighted = -1;
  };
  void SetFixedView(preview3d::ViewMode3D mode, bool lock);
  Uploaded& MeshBuffers(const Mesh3D& mesh, int alpha);
  Uploaded& ObjectBuffers(const Object3D& object, int alpha);
  void Recolour(Uploaded& u, Colorref colour, int alpha, int highlighted);
  void DrawMesh(const Mesh3D& mesh, int alpha, const preview3d::Mat4& world);
  void DrawObject(const Object3D& object, int alpha, const preview3d::Mat4& world);
  void DrawSegments(const Uploaded& u, const preview3d::gl::Material& material, const preview3d::Mat4& own,
                    const preview3d::Mat4& world, bool mirrored);
  void DrawPicture(const Picture3D& picture, int alpha, const preview3d::Mat4& world);
  void DrawAxesAndLabels(const preview3d::Mat4& world);
  void DropUploads();

  CDati3DView* model_;
  preview3d::ViewMode3D mode_ = preview3d::ViewMode3D::Free;
  preview3d::MeasureReadout measure_;
  uint32_t background_ = kDefaultBackground;
  bool horizontal_ = true, orthographic_ = false;
  double distance_ = 0;
  preview3d::Vec3f eye_, lookAt_;
  int rememberedHeight_ = 0;
  int depthLayer_ = 0;  // of the item being drawn, in item layers (DrawItem::DepthSteps)
  preview3d::Mat4 world_ = preview3d::Mat4::Identity();
  std::map<const void*, Uploaded> uploads_;
  std::map<const PictureTile3D*, std::pair<preview3d::gl::BufferId, std::unique_ptr<QOpenGLTexture>>> tiles_;
  preview3d::gl::BufferId axes_ = 0;
  bool textureLimitShown_ = false;
};

class CDialog3DPreview : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 602;
  static constexpr int kTree = 2160, kArea = 1010, kSlider = 1008, kSliderLabel = 1011;
  static constexpr int kTop = 1307, kLeft = 1308, kFront = 1309, kFree = 1310, kBottom = 1311, kRight = 1312,
                       kRear = 1313, kFullSize = 1286, kGrid = 1402, kExit = 2, kHelp = 9;
  // The window's size and place in the program's profile.
  static constexpr const char* kPlacementSection = "Preview3DWindow";
  static constexpr int kWireframe = 1305, kTransparentPlans = 1314, kHorizontal = 1315, kOrthographic = 1318,
                       kLockRotation = 1319, kFullWing = 1791;

  // disabled3D: the user switched 3D off; the dialog then shows its controls
  // over an empty area. settings: where "BGColor" is kept (may be null).
  CDialog3DPreview(CDati3DView& model, CSettingsFile* settings, bool disabled3D = false, QWidget* parent = nullptr);
  ~CDialog3DPreview() override;

  // Null when 3D is off.
  CView3DWnd* View() const { return view_; }
  QTreeWidget* Tree() const { return tree_; }
  bool IsFullSize() const { return fullSize_; }
  void EnterFullSize();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void FillTree();
  void OnTreeChecked();
  void OnTreeSelection();
  void OnViewButton(int id);
  void OnOption(int id);
  void OnSliderReleased();
  void OnGridSettings();
  void LeaveFullSize();
  void ReadChecks();
  void Draw();
  int SliderAlpha() const;

  CDati3DView& model_;
  CSettingsFile* settings_;
  CView3DWnd* view_ = nullptr;
  QWidget* area_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QSlider* slider_ = nullptr;
  std::map<int, QCheckBox*> checks_;
  std::vector<QWidget*> controls_;  // hidden in full size
  std::vector<PartsTreeItem> treeItems_;
  bool filling_ = false;
  int highlightedPart_ = -1;
  std::string highlightedName_;
  bool fullSize_ = false;
  QRect savedGeometry_;
  // option flags as last read from the check boxes
  bool wireframe_ = false, transparentPlans_ = false, horizontal_ = true, orthographic_ = false, lockRotation_ = false,
       fullWing_ = false;
};
