#include "simulators/shell/sim_view.h"

#include <QPainter>

#include "simulators/shell/sim_plan.h"

namespace sim {

CSimView::CSimView(const SimScene& scene, const std::vector<ViewSwitch>& switches, int pathsSwitch,
                   std::string iniPath, QWidget* parent)
    : QWidget(parent), scene_(scene), pathsSwitch_(pathsSwitch), iniPath_(std::move(iniPath)) {
  for (const ViewSwitch& s : switches) switches_[s.id] = s.on;
  if (!iniPath_.empty()) colours_.Load(iniPath_);
  timer_.setInterval(playback_.interval);
  connect(&timer_, &QTimer::timeout, this, &CSimView::Tick);
}

CSimView::~CSimView() {
  if (!iniPath_.empty()) colours_.Save(iniPath_);
}

void CSimView::Run(PlaybackCommand command) {
  const PlaybackEffect effect = playback_.Apply(command, PlaybackCount());
  if (effect.pathsOn) switches_[pathsSwitch_] = true;
  switch (effect.timer) {
    case TimerAction::None: break;
    case TimerAction::Stop: timer_.stop(); break;
    case TimerAction::Restart:
      timer_.stop();
      timer_.start(playback_.interval);
      break;
  }
  update();
  emit StateChanged();
}

void CSimView::Tick() {
  playback_.Tick(PlaybackCount());
  update();
  emit StateChanged();
}

void CSimView::SetPosition(int position) {
  playback_.position = position;
  playback_.Clamp(PlaybackCount());
  update();
  emit StateChanged();
}

bool CSimView::SwitchOn(int id) const {
  const auto it = switches_.find(id);
  return it != switches_.end() && it->second;
}

void CSimView::Toggle(int id) {
  switches_[id] = !SwitchOn(id);
  update();
  emit StateChanged();
}

void CSimView::SceneChanged() {
  playback_.Clamp(PlaybackCount());
  update();
  emit StateChanged();
}

void CSimView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int bg = colours_.background;
  painter.fillRect(rect(), ToQColor(bg));
  scene_.Paint(painter, rect(), playback_.position, switches_, colours_);
}

}  // namespace sim
