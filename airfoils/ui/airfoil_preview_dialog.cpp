#include "airfoils/ui/airfoil_preview_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "airfoils/airfoil_database.h"
#include "airfoils/airfoil_selection.h"
#include "controls/color_ctrl.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"

using platform::qt::ToQ;

AirfoilPreviewFrame::AirfoilPreviewFrame(QWidget* parent, int id, int inset, int margin)
    : QFrame(parent), inset_(inset), margin_(margin) {
  controls::SetControlId(this, id);
  setFrameShape(QFrame::Box);
}

void AirfoilPreviewFrame::SetAirfoil(const CAirfoil* airfoil) {
  if (airfoil) airfoil_ = *airfoil;
  else airfoil_.reset();
  update();
}

void AirfoilPreviewFrame::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  QPainter painter(this);
  const QRect r = rect().adjusted(inset_, inset_, -inset_, -inset_);
  painter.fillRect(r, Qt::white);
  if (!airfoil_) return;
  const std::vector<PixelPoint> points =
      PreviewPolyline(*airfoil_, AirfoilPreviewRect{r.left(), r.top(), r.width(), r.height()}, margin_);
  if (points.size() < 2) return;
  QPolygon polygon;
  polygon.reserve(static_cast<int>(points.size()));
  for (const PixelPoint& p : points) polygon << QPoint(p.x, p.y);
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  painter.drawPolyline(polygon);
}

CDialAirfoilPreview::CDialAirfoilPreview(const std::string& name, CAirfoilDatabase* database, QWidget* parent)
    : QDialog(parent), name_(name) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kAirfoilPreview)));
  auto* layout = new QVBoxLayout(this);
  frame_ = new AirfoilPreviewFrame(this, 1010, 0, 10);
  frame_->setMinimumSize(520, 180);
  layout->addWidget(frame_, 1);

  // Loaded once: every repaint draws this copy.
  CAirfoil airfoil;
  const bool found = database && database->IsOpen() && airfoil.LoadFromLibrary(name, false, database);
  std::array<std::string, 6> lines;
  if (found) {
    lines = PreviewLines(airfoil);
    frame_->SetAirfoil(&airfoil);
  }
  for (int i = 0; i < 6; ++i) {
    auto* label = new QLabel(ToQ(lines[static_cast<size_t>(i)]), this);
    controls::SetControlId(label, 1245 + i);
    layout->addWidget(label);
  }
  auto* grid = new QGridLayout;
  auto addField = [&](int row, const QString& caption, int id, const std::string& value) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    auto* edit = new QLineEdit(ToQ(value), this);
    edit->setReadOnly(true);
    controls::SetControlId(edit, id);
    grid->addWidget(edit, row, 1);
  };
  addField(0, platform::qt::ToQ(platform::LoadText(platform::text_id::kName2)), 1002,
           found ? airfoil.Nome : std::string());
  addField(1, platform::qt::ToQ(platform::LoadText(platform::text_id::kNote)), 1149,
           found ? airfoil.Note : std::string());
  layout->addLayout(grid);
  auto* close = new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kClose2)), this);
  controls::SetControlId(close, 2);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(close, 0, Qt::AlignRight);
}
