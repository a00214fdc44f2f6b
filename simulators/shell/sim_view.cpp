/*
 * Joins the playback state, its timer, the display switches and the colours to a program's scene.
 * Commands, ticks and toggles change that state, ask for a repaint and emit StateChanged; the 3D
 * view then calls back through Frame, which hands the current state to the scene. The scene is
 * held by reference and must outlive the view.
 */
#include "simulators/shell/sim_view.h"

#include <QPainter>
#include <QVBoxLayout>

namespace sim {

CSimView::CSimView(SimScene& scene, const std::vector<ViewSwitch>& switches, int pathsSwitch,
                   std::string iniPath, QWidget* parent)
    : QWidget(parent), scene_(scene), pathsSwitch_(pathsSwitch), iniPath_(std::move(iniPath)) {
  for (const ViewSwitch& s : switches) switches_[s.id] = s.on;
  if (!iniPath_.empty()) colours_.Load(iniPath_);
  timer_.setInterval(playback_.interval);
  connect(&timer_, &QTimer::timeout, this, &CSimView::Tick);
  if (preview3d::gl::Ensure3D()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    sceneView_ = new CSimSceneView(*this, this);
    layout->addWidget(sceneView_);
    connect(sceneView_, &CSimSceneView::DeviceStatistics, this, &CSimView::DeviceStatistics);
    connect(sceneView_, &CSimSceneView::FrameStatistics, this, &CSimView::FrameStatistics);
    connect(sceneView_, &CSimSceneView::Resized, this, [this] {
      if (scene_.Resized()) SetPosition(PlaybackCount() - 1);
    });
    // A context that fails later leaves the background alone.
    connect(sceneView_, &CSimSceneView::unusable, this, [this] {
      sceneView_->hide();
      Refresh();
    });
  }
}

CSimView::~CSimView() {
  if (!iniPath_.empty()) colours_.Save(iniPath_);
}

void CSimView::Run(PlaybackCommand command) {
  const PlaybackEffect effect = playback_.Apply(command, PlaybackCount());
  // Set before Refresh, so the next frame already shows the paths.
  if (effect.pathsOn) switches_[pathsSwitch_] = true;
  switch (effect.timer) {
    case TimerAction::None: break;
    case TimerAction::Stop: timer_.stop(); break;
    // Starting again puts a changed interval into force at once.
    case TimerAction::Restart:
      timer_.stop();
      timer_.start(playback_.interval);
      break;
  }
  Refresh();
  emit StateChanged();
}

void CSimView::Tick() {
  playback_.Tick(PlaybackCount());
  Refresh();
  emit StateChanged();
}

void CSimView::SetPosition(int position) {
  playback_.position = position;
  playback_.Clamp(PlaybackCount());
  Refresh();
  emit StateChanged();
}

// An unknown id counts as off and is not added to the map, so Toggle turns it on the first time.
bool CSimView::SwitchOn(int id) const {
  const auto it = switches_.find(id);
  return it != switches_.end() && it->second;
}

void CSimView::Toggle(int id) {
  switches_[id] = !SwitchOn(id);
  Refresh();
  emit StateChanged();
}

void CSimView::SceneChanged() {
  // The rebuild comes first, because the new playback count is taken from the scene.
  scene_.Rebuild(colours_);
  playback_.Clamp(PlaybackCount());
  Refresh();
  emit StateChanged();
}

void CSimView::BlockColourChanged() {
  scene_.BlockColourChanged(colours_.block);
  Refresh();
}

void CSimView::Refresh() {
  // The 3D view is a widget of its own and needs its own update.
  update();
  if (sceneView_) sceneView_->update();
}

SceneFrame CSimView::Frame() { return scene_.Frame(playback_.position, switches_, colours_); }

QImage CSimView::Capture() {
  // The 3D view is hidden once its context has failed; then, or when its picture is null, the
  // widget itself is grabbed.
  if (sceneView_ && sceneView_->isVisibleTo(this)) {
    QImage shot = sceneView_->Capture();
    if (!shot.isNull()) return shot;
  }
  return grab().toImage();
}

void CSimView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(colours_.background));
}

}  // namespace sim
