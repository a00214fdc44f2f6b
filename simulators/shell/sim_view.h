#pragma once
// The playback view both simulators share: the playback timer, the display
// switches and the colours; the program's scene draws into it.

#include <QTimer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "simulators/shell/data/playback.h"

namespace sim {

struct ViewSwitch {
  int id;
  QString text;
  bool on;
};

// What a program shows. The scene is drawn as a plan of the paths until the
// 3D scenes take its place.
class SimScene {
 public:
  virtual ~SimScene() = default;
  // Points (4-axis) or playback stops (3-axis).
  virtual int PlaybackCount() const = 0;
  virtual void Paint(QPainter& painter, const QRect& area, int position, const std::map<int, bool>& switches,
                     const SimColours& colours) const = 0;
};

class CSimView : public QWidget {
  Q_OBJECT
 public:
  // The colours are read from iniPath now and written back when the view goes.
  CSimView(const SimScene& scene, const std::vector<ViewSwitch>& switches, int pathsSwitch, std::string iniPath,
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
  // After a document change: the position is kept within the new count.
  void SceneChanged();

 signals:
  void StateChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const SimScene& scene_;
  CPlaybackState playback_;
  std::map<int, bool> switches_;
  int pathsSwitch_;
  SimColours colours_;
  std::string iniPath_;
  QTimer timer_;
};

}  // namespace sim
