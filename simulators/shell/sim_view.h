#pragma once
// The playback view both simulators share: the playback timer, the display
// switches and the colours; the program's scene draws into it.

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "simulators/shell/data/playback.h"
#include "simulators/shell/data/sim_scene.h"
#include "simulators/shell/sim_scene_view.h"

namespace sim {

struct ViewSwitch {
  int id;
  QString text;
  bool on;
};

// The stored 0x00RRGGBB colours as Qt takes them.
inline QColor ToQColor(int32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// What a program shows: its 3D scene, built from the document.
class SimScene {
 public:
  virtual ~SimScene() = default;
  // Points (4-axis) or playback stops (3-axis).
  virtual int PlaybackCount() const = 0;
  // All buffers, after a document change.
  virtual void Rebuild(const SimColours& colours) = 0;
  virtual void BlockColourChanged(int32_t colour) = 0;
  // The view changed size (its buffers stay as they are); true when the
  // position is then to go to the last point.
  virtual bool Resized() = 0;
  virtual SceneFrame Frame(int position, const std::map<int, bool>& switches, const SimColours& colours) = 0;
  virtual const SceneBuffer* Buffer(SceneBufferId id) const = 0;
  virtual uint64_t BufferVersion(SceneBufferId id) const = 0;
  virtual SceneCamera Camera() const = 0;
  virtual SceneLight Light() const = 0;
};

// A program's scene over its scene model: the buffers, camera and light are
// the model's own.
template <class Model>
class SimSceneOf : public SimScene {
 public:
  template <class Data>
  explicit SimSceneOf(const Data& data) : scene_(data) {}
  const SceneBuffer* Buffer(SceneBufferId id) const override { return scene_.Buffer(id); }
  uint64_t BufferVersion(SceneBufferId id) const override { return scene_.BufferVersion(id); }
  SceneCamera Camera() const override { return scene_.Camera(); }
  SceneLight Light() const override { return scene_.Light(); }

 protected:
  Model scene_;
};

// Without usable OpenGL the view shows its background alone; the rest of the
// window works as ever.
class CSimView : public QWidget, private SceneSource {
  Q_OBJECT
 public:
  // The colours are read from iniPath now and written back when the view goes.
  CSimView(SimScene& scene, const std::vector<ViewSwitch>& switches, int pathsSwitch, std::string iniPath,
           QWidget* parent = nullptr);
  ~CSimView() override;

  const CPlaybackState& Playback() const { return playback_; }
  int PlaybackCount() const { return scene_.PlaybackCount(); }
  bool IsEnabled(PlaybackCommand command) const { return playback_.IsEnabled(command, PlaybackCount()); }
  void Run(PlaybackCommand command);
  bool TimerRunning() const { return timer_.isActive(); }
  int TimerInterval() const { return timer_.interval(); }
  // One tick, as the timer gives it.
  void Tick();
  void SetPosition(int position);

  bool SwitchOn(int id) const;
  void Toggle(int id);

  SimColours& Colours() { return colours_; }
  // After a document change: the scene is rebuilt and the position kept
  // within the new count.
  void SceneChanged();
  void BlockColourChanged();
  // The picture as it stands, in memory.
  QImage Capture();
  // Null when 3D is off.
  CSimSceneView* SceneView() const { return sceneView_; }
  // Repaints the picture.
  void Refresh();

 signals:
  void StateChanged();
  // What the 3D view says for the status bar.
  void DeviceStatistics(const QString& text);
  void FrameStatistics(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SceneFrame Frame() override;
  const SceneBuffer* Buffer(SceneBufferId id) const override { return scene_.Buffer(id); }
  uint64_t BufferVersion(SceneBufferId id) const override { return scene_.BufferVersion(id); }
  SceneCamera Camera() const override { return scene_.Camera(); }
  SceneLight Light() const override { return scene_.Light(); }

  SimScene& scene_;
  CSimSceneView* sceneView_ = nullptr;
  CPlaybackState playback_;
  std::map<int, bool> switches_;
  int pathsSwitch_;
  SimColours colours_;
  std::string iniPath_;
  QTimer timer_;
};

}  // namespace sim
