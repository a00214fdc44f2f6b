/*
 * Edits the stock settings of a new CAM project: unit, size, thickness, tolerance and the origin,
 * picked on a drawn block. The constructor reads the settings and builds the controls, the first
 * show puts the values into them, and accept() gathers them again and writes them to the settings
 * file. Changing the unit converts the numbers in the fields but leaves the stored values alone
 * until accept(). A locked stock keeps its unit, width and height throughout.
 */
#include "cam/ui/new_cam_project_dialog.h"


#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "drawing/linear_tolerance.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace {
namespace tid = platform::text_id;

QString NewCamText(int id) { return platform::qt::ToQ(platform::LoadText(id)); }

// The two faces of the block, a little outside their spots.
constexpr int kBlockFrontY = 162, kBlockBackY = 58, kBlockRise = 39;
// The argument picks a face and is not a distance: 0 gives the bottom, anything else the top.
// Corners run front left, front right, back right, back left, and paintEvent() joins equal indexes
// of both faces to form the sides.
const QPolygon& BlockFace(int rise) {
  static const QPolygon bottom({QPoint(10, kBlockFrontY), QPoint(248, kBlockFrontY), QPoint(331, kBlockBackY),
                                QPoint(93, kBlockBackY)});
  // Screen y grows downwards, so the negative shift lifts the face: the front left corner (10,
  // 162) becomes (10, 123).
  static const QPolygon top = bottom.translated(0, -kBlockRise);
  return rise ? top : bottom;
}
}  // namespace

COriginPicture::COriginPicture(QWidget* parent) : QWidget(parent) {
  controls::SetControlId(this, kId);
  // Spots are drawn and hit in plain widget pixels without scaling, so the picture must not be
  // stretched by the layout.
  setFixedSize(cam::kOriginPictureWidth, cam::kOriginPictureHeight);
}

// An index outside 0 to 17 is ignored and the former spot stays chosen. This does not call picked,
// so setting the spot from code is not reported as a user's choice.
void COriginPicture::SetIndex(int index) {
  if (index < 0 || index > 17) return;
  index_ = index;
  update();
}

// Paints from back to front, as later shapes cover earlier ones: the filled faces, the dashed
// hidden edges, the spots, and the axis symbol last so that no spot hides it.
void COriginPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  const QPolygon& bottom = BlockFace(0);
  const QPolygon& top = BlockFace(1);
  // The front and right sides, then the top face over them.
  p.setPen(QPen(Qt::darkGray, 1));
  p.setBrush(QColor(222, 184, 135));
  p.drawPolygon(QPolygon({top[0], top[1], bottom[1], bottom[0]}));
  p.setBrush(QColor(205, 165, 115));
  p.drawPolygon(QPolygon({top[1], top[2], bottom[2], bottom[1]}));
  p.setBrush(QColor(240, 214, 175));
  p.drawPolygon(top);
  // The hidden edges of the bottom face, dashed.
  p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  p.drawLine(bottom[2], bottom[3]);
  p.drawLine(bottom[3], bottom[0]);
  p.drawLine(bottom[3], top[3]);
  for (int i = 0; i < 18; ++i) {
    const cam::OriginSpot s = cam::OriginSpotAt(i);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(i == index_ ? Qt::red : Qt::blue);
    p.drawEllipse(QPoint(s.x, s.y), 3, 3);
  }
  // The axis symbol on the chosen spot: a white halo under red arrows.
  const cam::OriginSpot o = cam::OriginSpotAt(index_);
  const QPoint at(o.x, o.y);
  // The three arrow ends as seen on screen: right, diagonally up and away, and straight up.
  const QPoint ends[3] = {at + QPoint(15, 0), at + QPoint(10, -10), at + QPoint(0, -15)};
  // The wide white pass has to finish for all three lines before the thin red one, otherwise a
  // later halo would cut into a red line near the common start.
  for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::red), 1}}) {
    p.setPen(QPen(colour, width));
    for (const QPoint& end : ends) p.drawLine(at, end);
  }
}

void COriginPicture::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  const int hit = cam::OriginSpotHit(at.x(), at.y());
  // A click beside the spots leaves the choice as it is.
  if (hit < 0) return;
  SetIndex(hit);
  // Runs after SetIndex(), so a handler that asks for Index() gets the new spot. The callback may
  // be unset.
  if (picked) picked(hit);
}

CDialNewCamProject::CDialNewCamProject(CSettingsFile& file, std::vector<cam::CamUnit> units, QWidget* parent)
    : QDialog(parent), values(cam::ReadNewCamProject(file)), file_(file), units_(std::move(units)) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(NewCamText(tid::kNewCamProjectCaption));

  auto* grid = new QGridLayout;
  unit_ = new QComboBox(this);
  controls::SetControlId(unit_, kUnitId);
  for (const cam::CamUnit& u : units_) unit_->addItem(platform::qt::ToQ(u.name));
  // Connected after the list is filled: adding the first item to an empty combo changes its index
  // from -1 to 0, and OnUnitChanged() would then use labels and edits that do not exist yet.
  connect(unit_, &QComboBox::currentIndexChanged, this, [this] { OnUnitChanged(); });
  grid->addWidget(new QLabel(NewCamText(tid::kNewCamProjectUnit), this), 0, 0);
  grid->addWidget(unit_, 0, 1, 1, 2);
  const int captions[4] = {tid::kNewCamProjectWidth, tid::kNewCamProjectHeight,
                                        tid::kNewCamProjectThickness, tid::kNewCamProjectTolerance};
  const int ids[4] = {kWidthId, kHeightId, kThicknessId, kToleranceId};
  // The order width, height, thickness, tolerance is shared by the captions, the ids,
  // ShowValues(), the unit conversion and the field table in accept(); a change to one has to be
  // made in all.
  for (int i = 0; i < 4; ++i) {
    edits_[i] = new CEditDoublePos(this, ids[i]);
    controls::SetControlId(edits_[i], ids[i]);
    unitLabels_[i] = new QLabel(this);
    controls::SetControlId(unitLabels_[i], kUnitLabelIds[i]);
    grid->addWidget(new QLabel(NewCamText(captions[i]), this), i + 1, 0);
    grid->addWidget(edits_[i], i + 1, 1);
    grid->addWidget(unitLabels_[i], i + 1, 2);
  }

  picture_ = new COriginPicture(this);
  picture_->picked = [this](int index) { cam::SetOriginIndex(values, index); };
  auto* pictureColumn = new QVBoxLayout;
  pictureColumn->addWidget(new QLabel(NewCamText(tid::kNewCamProjectOrigin), this));
  pictureColumn->addWidget(picture_);

  auto* top = new QHBoxLayout;
  top->addLayout(grid);
  top->addLayout(pictureColumn);

  auto* ok = new QPushButton(NewCamText(tid::kNewCamProjectOk), this);
  controls::SetControlId(ok, 1);
  ok->setDefault(true);
  auto* cancel = new QPushButton(NewCamText(tid::kNewCamProjectCancel), this);
  controls::SetControlId(cancel, 2);
  auto* help = new QPushButton(NewCamText(tid::kNewCamProjectHelp), this);
  controls::SetControlId(help, 9);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : std::initializer_list<QPushButton*>{ok, cancel, help}) buttons->addWidget(b);
  controls::help::InstallDialogHelp(this, kDialogId);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
}

void CDialNewCamProject::showEvent(QShowEvent* event) {
  OnInitDialog();
  QDialog::showEvent(event);
}

void CDialNewCamProject::OnInitDialog() {
  // A dialog can be shown more than once, for example after being hidden, and a second run would
  // overwrite what the user has typed.
  if (initialised_) return;
  initialised_ = true;
  // Centres the dialog on the parent's window. With the window's centre at (500, 400) and a dialog
  // of 300 by 200, whose own centre is (149, 99), the corner goes to (351, 301).
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  // The stored unit, else one of its size; a locked stock keeps its own names.
  const std::optional<size_t> stored = cam::FindCamUnit(units_, values.unitName, values.unitFactor);
  // Selecting the stored unit must not reach OnUnitChanged(), which would convert fields that have
  // not received their values yet.
  const QSignalBlocker quiet(unit_);
  lastUnitName_ = values.unitName;
  if (stored) {
    const cam::CamUnit& u = units_[*stored];
    unit_->setCurrentIndex(static_cast<int>(*stored));
    // Later picks are compared with the name in the list, which may differ from the stored one
    // when the unit was found by its size.
    lastUnitName_ = u.name;
    if (!values.locked) {
      values.unitName = u.name;
      values.unitAbbreviation = u.abbreviation;
      values.unitFactor = u.factor;
    }
  }
  // Comes after the unit was taken over, so the labels show the abbreviation from the list for an
  // unlocked stock.
  ShowAbbreviation(values.unitAbbreviation);
  ShowValues(cam::ShowNewCamProject(values));
  picture_->SetIndex(cam::OriginIndex(values));
  unit_->setEnabled(!values.locked);
  // Only width and height are closed with the unit; thickness and tolerance stay editable,
  // matching what accept() reads back.
  edits_[0]->setEnabled(!values.locked);
  edits_[1]->setEnabled(!values.locked);
}

void CDialNewCamProject::ShowValues(const cam::NewCamProjectShown& shown) {
  for (int i = 0; i < 4; ++i) edits_[i]->SetValue(shown.values[i], shown.decimals[i]);
}

void CDialNewCamProject::ShowAbbreviation(const std::string& abbreviation) {
  for (QLabel* label : unitLabels_) label->setText(platform::qt::ToQ(abbreviation));
}

// The labels follow every valid pick, but the numbers are converted only when CamUnitNameChanged()
// reports a different unit. lastUnitName_ therefore names the unit the shown numbers are in.
void CDialNewCamProject::OnUnitChanged() {
  const int i = unit_->currentIndex();
  if (i < 0 || static_cast<size_t>(i) >= units_.size()) return;
  const cam::CamUnit& chosen = units_[static_cast<size_t>(i)];
  ShowAbbreviation(chosen.abbreviation);
  if (!cam::CamUnitNameChanged(lastUnitName_, chosen.name)) return;
  lastUnitName_ = chosen.name;
  double typed[4];
  // All four numbers are read before ShowValues() overwrites the fields. They come from the edits,
  // not from values, so unsaved typing is converted too.
  for (int k = 0; k < 4; ++k) typed[k] = edits_[k]->GetValue();
  ShowValues(cam::ConvertForUnit(typed, chosen.factor));
}

void CDialNewCamProject::accept() {
  // Works on a copy so that fields the dialog does not show keep their values, and values changes
  // in one step at the end.
  NewCamProjectValues result = values;
  const int i = unit_->currentIndex();
  // The index check also covers an empty unit list, where the combo reports -1 and the stored unit
  // remains.
  if (!result.locked && i >= 0 && static_cast<size_t>(i) < units_.size()) {
    const cam::CamUnit& u = units_[static_cast<size_t>(i)];
    result.unitName = u.name;
    result.unitAbbreviation = u.abbreviation;
    result.unitFactor = u.factor;
  }
  double* fields[4] = {&result.width, &result.height, &result.thickness, &result.tolerance};
  // For a locked stock, entries 0 and 1, width and height, keep their stored numbers instead of
  // the ones shown in the edits.
  for (int k = 0; k < 4; ++k)
    if (!(result.locked && k < 2)) *fields[k] = edits_[k]->GetValue();
  cam::SetOriginIndex(result, picture_->Index());
  // A failed write only warns: the tolerance is still set, values still takes the result and the
  // dialog still closes as accepted, so the caller can go on with the entered settings.
  if (!cam::WriteNewCamProject(file_, result))
    platform::ShowWarning(platform::text::StrFormat(platform::LoadText(tid::kNewCamProjectNotSaved).c_str(),
                                                    file_.FileName().c_str()));
  drawing::SetCurrentLinearTolerance(result.tolerance);
  values = result;
  QDialog::accept();
}
