/*
 * Shows the tool database as a tree and lets the user add, edit, copy, delete, import or pick
 * tools. Each tree item except the root holds the address of a record owned by database_, so the
 * records must stay where they are while the tree shows them, and loading others must be followed
 * by FillTree. A tool is edited as a copy in CDialEditTool, which converts between stored and
 * displayed units, and EditTool writes the copy back after OK. Type icons and the profile view
 * draw the same polylines through PaintProfile. RunToolDatabase and PickToolFromDatabase open the
 * tree dialog for managing tools or for choosing one.
 */
#include "cam/ui/tool_database_dialogs.h"


#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "styles/style_file.h"

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

namespace tid = platform::text_id;


QString ToolText(int id) { return ToQ(platform::LoadText(id)); }

// OK (1), Cancel (2) and Help (9) of a tool dialog.
QDialogButtonBox* ToolDialogButtons(QDialog* dialog, int dialogId) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  platform::qt::UseProgramButtonTexts(*box);
  controls::SetControlId(box->button(QDialogButtonBox::Ok), 1);
  controls::SetControlId(box->button(QDialogButtonBox::Cancel), 2);
  controls::WithControlId(box->addButton(ToolText(tid::kToolHelpButton), QDialogButtonBox::HelpRole), 9);
  // The slot is virtual, so OK runs the accept() of the tool or database dialog, which may refuse
  // to close.
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  controls::help::InstallDialogHelp(dialog, dialogId);
  return box;
}

// A tool of each type with a shape, for the type icons (types 7 to 12 share one).
CCamTool IconSample(int type) {
  CCamTool t;
  // Higher types are reduced to kOgee before the values are set, because the angle on the next
  // line depends on the resulting type. The sizes matter only in proportion, since PaintProfile
  // scales the outline to the icon.
  t.type = std::min(type, static_cast<int>(CCamTool::kOgee));
  t.D = 6, t.R = 1, t.A = t.type == CCamTool::kVBit ? 90 : 30, t.F = 1, t.d = 2, t.s = 0.5, t.H = 6, t.h = 2;
  return t;
}

// Draws the lines as large as the area allows, centred and without distortion. It first finds the
// box around all points, then maps each point with one scale and one offset per axis. The
// painter's pen and hints are the caller's.
void PaintProfile(QPainter& painter, const std::vector<std::vector<CPoint2D>>& lines, const QRectF& area) {
  // The limits start inverted, so the first point replaces all four.
  double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
  for (const auto& line : lines)
    for (const CPoint2D& p : line) {
      left = std::min(left, p.x), right = std::max(right, p.x);
      bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
  // An outline without width or height would divide by zero below. Lines that contain no points
  // end here too, as their limits are still inverted.
  if (lines.empty() || right <= left || top <= bottom) return;
  // The smaller ratio fits both directions: a profile 6 wide and 8 high in a 16 by 16 area gets
  // min(2.67, 2) = 2 and becomes 12 by 16.
  const double scale = std::min(area.width() / (right - left), area.height() / (top - bottom));
  const double x0 = area.center().x() - (left + right) / 2 * scale;
  // Widget y grows downwards and profile y upwards, hence the plus here and the minus below. With
  // the centre at 10, a height from 0 to 8 and scale 2, y0 is 18: the bottom lands on 18 and the
  // top on 2.
  const double y0 = area.center().y() + (bottom + top) / 2 * scale;
  for (const auto& line : lines) {
    // Each line gets its own path, so no stroke joins the end of one to the start of the next.
    QPainterPath path;
    for (size_t i = 0; i < line.size(); ++i) {
      const QPointF p(x0 + line[i].x * scale, y0 - line[i].y * scale);
      if (i == 0)
        path.moveTo(p);
      else
        path.lineTo(p);
    }
    painter.drawPath(path);
  }
}

// Icons are drawn at first use and then shared by all dialogs through the static array. A type
// outside the table gives an empty icon, which also keeps the index in range.
QIcon TypeIcon(int type) {
  static QIcon icons[CCamTool::kTypeCount];
  if (type < 0 || type >= CCamTool::kTypeCount) return {};
  if (icons[type].isNull()) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    // The drawing area leaves a margin of 2 pixels in the 20 by 20 pixmap, so strokes at the edge
    // are not cut off.
    PaintProfile(painter, cam::ToolProfilePolylines(IconSample(type)), QRectF(2, 2, 16, 16));
    icons[type] = QIcon(pixmap);
  }
  return icons[type];
}

QIcon RecordIcon(const CCamTool& record, const QWidget* widget) {
  // A negative type marks a group, which has no profile and gets the folder icon of the widget's
  // style.
  if (record.type < 0) return widget->style()->standardIcon(QStyle::SP_DirIcon);
  // A tool's image is its type + 1, at most 8: the types from 7 on share one.
  return TypeIcon(cam::ToolTreeImage(record) - 1);
}

std::string TypedText(const QLineEdit* edit) { return FromQ(edit->text()); }

}  // namespace

// ---- profile -------------------------------------------------------------------------

CToolProfileView::CToolProfileView(QWidget* parent, int id) : QWidget(parent) {
  controls::SetControlId(this, id);
  setMinimumSize(140, 140);
  // Qt fills the background with the palette's Window colour before paintEvent only when this is
  // set; without it the white below would not show.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

// Computes the outline at once and keeps no pointer to the tool, so the record may later change or
// go away. After a change the caller has to call this again. Null or a group empties the view.
void CToolProfileView::SetTool(const CCamTool* tool) {
  lines_ = tool && tool->type >= 0 ? cam::ToolProfilePolylines(*tool) : std::vector<std::vector<CPoint2D>>{};
  update();
}

void CToolProfileView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  // Without lines nothing is drawn and the white background remains.
  PaintProfile(painter, lines_, QRectF(rect()).adjusted(10, 10, -10, -10));
}

// ---- group ---------------------------------------------------------------------------

CDialToolGroup::CDialToolGroup(const std::string& name, const std::string& notes, QWidget* parent)
    : QDialog(parent) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(ToolText(tid::kToolGroupCaption));
  name_ = controls::WithControlId(new QLineEdit(ToQ(name), this), kName);
  notes_ = controls::WithControlId(new QPlainTextEdit(ToQ(notes), this), kNotes);
  auto* form = new QFormLayout;
  form->addRow(ToolText(tid::kToolNameLabel), name_);
  form->addRow(ToolText(tid::kToolNotesLabel), notes_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  QDialogButtonBox* box = ToolDialogButtons(this, kDialogId);
  ok_ = box->button(QDialogButtonBox::Ok);
  layout->addWidget(box);
  // One rule serves both typing and the first state, so ok_ must be set before it runs. Only an
  // empty name disables OK; a name of blanks counts as text.
  const auto update = [this] { ok_->setEnabled(!name_->text().isEmpty()); };
  connect(name_, &QLineEdit::textChanged, this, update);
  update();
}

std::string CDialToolGroup::Name() const { return FromQ(name_->text()); }
std::string CDialToolGroup::Notes() const { return FromQ(notes_->toPlainText()); }

// ---- tool ----------------------------------------------------------------------------

CDialEditTool::CDialEditTool(const CCamTool& tool, QWidget* parent) : QDialog(parent), tool_(tool) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(ToolText(tid::kEditToolCaption));
  // A group's type is no valid entry of the type combo, so the editor begins with the first tool
  // type instead.
  if (tool_.type < 0) tool_.type = 0;
  // While filling_ is above zero the handlers ignore changes made by the program. It is a counter
  // and not a flag, because Fill raises it again inside code that has already raised it.
  ++filling_;
  description_ = controls::WithControlId(new QLineEdit(ToQ(tool_.description), this), kDescription);
  type_ = controls::WithControlId(new QComboBox(this), kType);
  type_->setIconSize(QSize(20, 20));
  for (int t = 0; t < CCamTool::kTypeCount; ++t) type_->addItem(TypeIcon(t), ToQ(CCamTool::TypeName(t)));
  // A stored type, or a unit further down, may lie outside the list; clamping keeps a valid entry
  // selected.
  type_->setCurrentIndex(std::clamp(static_cast<int>(tool_.type), 0, CCamTool::kTypeCount - 1));
  number_ = controls::WithControlId(new QLineEdit(QString::number(tool_.toolNumber), this), kNumber);
  number_->setValidator(new QIntValidator(number_));
  units_ = controls::WithControlId(new QComboBox(this), kUnits);
  for (const std::string& n : cam::ToolLengthUnitNames()) units_->addItem(ToQ(n));
  units_->setCurrentIndex(std::clamp(static_cast<int>(tool_.lengthUnits), 0, 1));
  rateUnits_ = controls::WithControlId(new QComboBox(this), kRateUnits);
  for (const std::string& n : cam::ToolRateUnitNames()) rateUnits_->addItem(ToQ(n));
  rateUnits_->setCurrentIndex(std::clamp(static_cast<int>(tool_.rateUnits), 0, 5));
  notes_ = controls::WithControlId(new QPlainTextEdit(ToQ(tool_.notes), this), kNotes);
  notes_->setMaximumHeight(60);
  typePicture_ = controls::WithControlId(new QLabel(this), kTypePicture);
  typePicture_->setAlignment(Qt::AlignCenter);
  typePicture_->setMinimumSize(64, 64);
  profile_ = new CToolProfileView(this, kProfile);
  diameter_ = new CEditDoublePos(this, kDiameter);
  stepdown_ = new CEditDoublePos(this, kStepdown);
  stepover_ = new CEditDoublePos(this, kStepover);
  spindle_ = new CEditDoublePos(this, kSpindle);
  feed_ = new CEditDoublePos(this, kFeed);
  plunge_ = new CEditDoublePos(this, kPlunge);
  feedLabel_ = controls::WithControlId(new QLabel(this), kFeedLabel);
  plungeLabel_ = controls::WithControlId(new QLabel(this), kPlungeLabel);
  // All four label and edit pairs are created once. ShowRows later decides how many of them the
  // current type uses and what they are called.
  for (int i = 0; i < 4; ++i) {
    rowLabels_[i] = controls::WithControlId(new QLabel(this), kRowLabels[i]);
    rowEdits_[i] = new CEditDoublePos(this, kRowEdits[i]);
  }

  auto* values = new QGridLayout;
  int row = 0;
  // Places a label and its field in the current row; row moves on only after the second widget is
  // placed.
  const auto add = [&](QWidget* label, QWidget* field) {
    values->addWidget(label, row, 0);
    values->addWidget(field, row++, 1);
  };
  add(new QLabel(ToolText(tid::kToolDiameterLabel), this), diameter_);
  for (int i = 0; i < 4; ++i) add(rowLabels_[i], rowEdits_[i]);
  add(new QLabel(ToolText(tid::kToolStepdownLabel), this), stepdown_);
  add(new QLabel(ToolText(tid::kToolStepoverLabel), this), stepover_);
  add(new QLabel(ToolText(tid::kToolSpindleLabel), this), spindle_);
  add(feedLabel_, feed_);
  add(plungeLabel_, plunge_);

  auto* head = new QFormLayout;
  head->addRow(ToolText(tid::kToolDescriptionLabel), description_);
  head->addRow(ToolText(tid::kToolTypeLabel), type_);
  head->addRow(ToolText(tid::kToolNumberLabel), number_);
  head->addRow(ToolText(tid::kToolUnitsLabel), units_);
  head->addRow(ToolText(tid::kToolRateUnitsLabel), rateUnits_);
  head->addRow(ToolText(tid::kToolNotesLabel), notes_);
  auto* pictures = new QVBoxLayout;
  pictures->addWidget(typePicture_);
  pictures->addWidget(profile_, 1);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addLayout(head);
  left->addLayout(values);
  body->addLayout(left, 1);
  body->addLayout(pictures, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  QDialogButtonBox* box = ToolDialogButtons(this, kDialogId);
  ok_ = box->button(QDialogButtonBox::Ok);
  layout->addWidget(box);

  // The order matters: ShowRows sets rows_, SetUnits sets the decimals, and Fill needs both.
  ShowRows();
  SetUnits();
  Fill();
  --filling_;
  UpdateOk();

  connect(description_, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
  // Numbers typed so far are already in tool_, because each edit stores them at once through
  // OnValueEdited. A new type therefore only needs its own rows and a refill.
  connect(type_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (filling_) return;
    tool_.type = index;
    ++filling_;
    ShowRows();
    Fill();
    --filling_;
  });
  // Serves both unit combos. The units go into tool_ first, since SetUnits and Fill take decimals
  // and conversions from there. The stored lengths and rates stay as they are; just their display
  // changes.
  const auto unitsChanged = [this] {
    if (filling_) return;
    tool_.lengthUnits = units_->currentIndex();
    tool_.rateUnits = rateUnits_->currentIndex();
    ++filling_;
    SetUnits();
    Fill();
    --filling_;
  };
  connect(units_, &QComboBox::currentIndexChanged, this, unitsChanged);
  connect(rateUnits_, &QComboBox::currentIndexChanged, this, unitsChanged);
  // textEdited comes from typing and not from setText, so the texts written by Fill do not lead
  // back here.
  for (QLineEdit* edit : std::initializer_list<QLineEdit*>{diameter_, stepdown_, stepover_, spindle_, feed_, plunge_,
                                                          rowEdits_[0], rowEdits_[1], rowEdits_[2], rowEdits_[3],
                                                          number_})
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { OnValueEdited(edit); });
}

// Fits the four row slots to the tool type. A type with two rows uses slots 0 and 1 and hides 2
// and 3. ToolShapeRows must not return more than four rows, because Fill and ReadBack index the
// edits by row.
void CDialEditTool::ShowRows() {
  rows_ = cam::ToolShapeRows(tool_.type);
  // A computed row shows a value derived from the other fields, so it is brought up to date before
  // Fill displays it.
  for (const cam::ToolShapeRow& r : rows_)
    if (r.computed) tool_.C = tool_.ComputeFluteLength();
  for (int i = 0; i < 4; ++i) {
    const bool used = i < static_cast<int>(rows_.size());
    rowLabels_[i]->setVisible(used);
    rowEdits_[i]->setVisible(used);
    if (!used) continue;
    rowLabels_[i]->setText(ToolText(rows_[static_cast<size_t>(i)].label));
    // A computed row can be seen but not typed into.
    rowEdits_[i]->setEnabled(!rows_[static_cast<size_t>(i)].computed);
  }
  typePicture_->setPixmap(TypeIcon(tool_.type).pixmap(48, 48));
}

// Decimals come from tool_ and the unit name from the combo, so tool_ must already hold the units
// selected there.
void CDialEditTool::SetUnits() {
  lengthDecimals_ = cam::ToolLengthDecimals(tool_);
  rateDecimals_ = cam::ToolRateDecimals(tool_);
  const QString unit = rateUnits_->currentText();
  feedLabel_->setText(ToolText(tid::kToolFeedRateLabel) + unit + QStringLiteral(" :"));
  plungeLabel_->setText(ToolText(tid::kToolPlungeRateLabel) + unit + QStringLiteral(" :"));
}

// Writes tool_ into the edits in display units and redraws the profile. The edit passed as keep is
// left out, because rewriting it while the user types would change the text and move the cursor.
void CDialEditTool::Fill(const QWidget* keep) {
  ++filling_;
  const auto put = [this, keep](CEditDouble* edit, double value, int decimals) {
    if (edit == keep) return;
    edit->SetValue(value, decimals);
    // Remembers the text after formatting, so that ReadBack can recognise it.
    written_[edit] = edit->text();
  };
  put(diameter_, tool_.LengthToDisplay(tool_.D), lengthDecimals_);
  // Stepdown and stepover get one decimal more than the diameter: with 2 length decimals they show
  // 3.
  put(stepdown_, tool_.LengthToDisplay(tool_.stepdown), lengthDecimals_ + 1);
  put(stepover_, tool_.LengthToDisplay(tool_.stepover), lengthDecimals_ + 1);
  // Spindle speed has no unit to convert and is shown with one decimal.
  put(spindle_, tool_.spindleSpeed, 1);
  put(feed_, tool_.RateToDisplay(tool_.feedRate), rateDecimals_);
  put(plunge_, tool_.RateToDisplay(tool_.plungeRate), rateDecimals_);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const cam::ToolShapeRow& r = rows_[i];
    // The row names its field by a pointer to member, so one loop serves all shapes. Angles are
    // shown as stored, whereas lengths are converted to the display unit.
    const double stored = tool_.*(r.field);
    if (r.angle)
      put(rowEdits_[i], stored, lengthDecimals_);
    else
      put(rowEdits_[i], tool_.LengthToDisplay(stored), r.computed ? lengthDecimals_ + 2 : lengthDecimals_);
  }
  profile_->SetTool(&tool_);
  --filling_;
}

// Takes the widgets into tool_, converting shown numbers back to stored ones. The unit members of
// tool_ must match what the edits show, which the unit handler ensures by refilling at once.
void CDialEditTool::ReadBack() {
  tool_.description = TypedText(description_);
  tool_.notes = FromQ(notes_->toPlainText());
  // toInt() gives 0 for an empty field or a lone minus sign.
  tool_.toolNumber = number_->text().toInt();
  const auto take = [this](const CEditDouble* edit, double& field, auto fromShown) {
    const auto it = written_.find(edit);
    // A text equal to what Fill last wrote into this edit is skipped, so rounding for display does
    // not reach the stored value: 3.175 shown as 3.18 stays 3.175.
    if (it != written_.end() && it->second == edit->text()) return;
    field = fromShown(edit->GetValue());
  };
  const auto length = [this](double shown) { return tool_.LengthFromDisplay(shown); };
  const auto rate = [this](double shown) { return tool_.RateFromDisplay(shown); };
  const auto plain = [](double shown) { return shown; };
  take(diameter_, tool_.D, length);
  take(stepdown_, tool_.stepdown, length);
  take(stepover_, tool_.stepover, length);
  take(spindle_, tool_.spindleSpeed, plain);
  take(feed_, tool_.feedRate, rate);
  take(plunge_, tool_.plungeRate, rate);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const cam::ToolShapeRow& r = rows_[i];
    // The text of a computed row is output and must not overwrite the field.
    if (r.computed) continue;
    if (r.angle)
      take(rowEdits_[i], tool_.*(r.field), plain);
    else
      take(rowEdits_[i], tool_.*(r.field), length);
  }
  // Comes after all inputs are taken, since the flute length is derived from them.
  for (const cam::ToolShapeRow& r : rows_)
    if (r.computed) tool_.C = tool_.ComputeFluteLength();
}

// Stores the typed number, then refreshes the other fields, so a computed row and the profile
// follow each keystroke. The edit being typed in is passed on and left alone.
void CDialEditTool::OnValueEdited(QWidget* typing) {
  if (filling_) return;
  ReadBack();
  Fill(typing);
}

void CDialEditTool::UpdateOk() { ok_->setEnabled(!description_->text().isEmpty()); }

void CDialEditTool::accept() {
  // Description and notes have no handler that stores them while typing, so this is where they
  // enter the tool.
  ReadBack();
  // The error carries a message id and the id of the control at fault. That control gets the focus
  // through its object name, and the dialog stays open.
  if (const auto error = cam::CheckToolValues(tool_)) {
    platform::ShowError(platform::LoadText(error->message));
    if (auto* edit = findChild<QWidget*>(QStringLiteral("id%1").arg(error->control))) edit->setFocus();
    return;
  }
  // No polylines means that the values form no drawable outline. The user may keep such a tool,
  // but No is the default and every answer except Yes returns to the dialog.
  if (cam::ToolProfilePolylines(tool_).empty() &&
      platform::Ask(platform::LoadText(tid::kToolInvalidGeometry), platform::Buttons::YesNo, platform::Answer::No) !=
          platform::Answer::Yes)
    return;
  QDialog::accept();
}

// ---- database ------------------------------------------------------------------------

CDialToolDatabase::CDialToolDatabase(QWidget* parent, bool selectionMode)
    : QDialog(parent), selectionMode_(selectionMode) {
  controls::SetControlId(this, kDialogId);
  setWindowTitle(ToolText(tid::kToolDatabaseCaption));
  {
    // The settings object is needed just to find the path and is gone at the end of this block.
    CSettingsFile settings;
    database_.Open(cam::CurrentToolDatabasePath(settings));
  }
  tree_ = controls::WithControlId(new QTreeWidget(this), kTree);
  tree_->setHeaderHidden(true);
  tree_->setIconSize(QSize(20, 20));
  tree_->setMinimumWidth(260);
  path_ = controls::WithControlId(new QLabel(this), kPath);
  profile_ = new CToolProfileView(this, kProfile);
  addGroup_ = controls::WithControlId(new QPushButton(ToolText(tid::kToolAddGroup), this), kAddGroup);
  addTool_ = controls::WithControlId(new QPushButton(ToolText(tid::kToolAddTool), this), kAddTool);
  edit_ = controls::WithControlId(new QPushButton(ToolText(tid::kToolEditButton), this), kEdit);
  delete_ = controls::WithControlId(new QPushButton(ToolText(tid::kToolDeleteButton), this), kDelete);
  copy_ = controls::WithControlId(new QPushButton(ToolText(tid::kToolCopyButton), this), kCopy);
  auto* browse = controls::WithControlId(new QPushButton(ToolText(tid::kToolBrowseButton), this), kBrowse);
  auto* import = controls::WithControlId(new QPushButton(ToolText(tid::kToolImportButton), this), kImport);
  auto* saveAs = controls::WithControlId(new QPushButton(ToolText(tid::kToolSaveAsButton), this), kSaveAs);

  // The order must match the values array in ShowPanel, because title and text are paired by
  // index.
  const int titles[kPanelValues] = {tid::kToolDescriptionLabel, tid::kToolNotesLabel,    tid::kToolTypeLabel,
                                    tid::kToolNumberLabel,      tid::kToolDiameterLabel, tid::kToolStepdownLabel,
                                    tid::kToolStepoverLabel,    tid::kToolSpindleLabel,  tid::kToolFeedRateLabel,
                                    tid::kToolPlungeRateLabel};
  auto* panel = new QFormLayout;
  QFont titleFont(QStringLiteral("Arial"));
  titleFont.setBold(true);
  for (int i = 0; i < kPanelValues; ++i) {
    panel_[i] = controls::WithControlId(new QLabel(this), kFirstPanelValue + i);
    panel_[i]->setWordWrap(true);
    auto* title = new QLabel(ToolText(titles[i]).trimmed(), this);
    title->setFont(titleFont);
    panel->addRow(title, panel_[i]);
  }
  auto* right = new QVBoxLayout;
  right->addLayout(panel);
  right->addWidget(profile_, 1);
  auto* treeButtons = new QHBoxLayout;
  for (QPushButton* b : {addGroup_, addTool_, edit_, delete_, copy_}) treeButtons->addWidget(b);
  auto* fileButtons = new QHBoxLayout;
  for (QPushButton* b : {browse, import, saveAs}) fileButtons->addWidget(b);
  auto* left = new QVBoxLayout;
  left->addWidget(tree_, 1);
  left->addLayout(treeButtons);
  auto* body = new QHBoxLayout;
  body->addLayout(left, 1);
  body->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addWidget(path_);
  layout->addLayout(fileButtons);
  QDialogButtonBox* box = ToolDialogButtons(this, kDialogId);
  ok_ = box->button(QDialogButtonBox::Ok);
  if (selectionMode_) ok_->setText(ToolText(tid::kToolSelectButton));
  layout->addWidget(box);

  connect(addGroup_, &QPushButton::clicked, this, &CDialToolDatabase::OnAddGroup);
  connect(addTool_, &QPushButton::clicked, this, &CDialToolDatabase::OnAddTool);
  connect(edit_, &QPushButton::clicked, this, &CDialToolDatabase::OnEdit);
  connect(delete_, &QPushButton::clicked, this, &CDialToolDatabase::OnDelete);
  connect(copy_, &QPushButton::clicked, this, &CDialToolDatabase::OnCopy);
  connect(browse, &QPushButton::clicked, this, &CDialToolDatabase::OnBrowse);
  connect(import, &QPushButton::clicked, this, &CDialToolDatabase::OnImport);
  connect(saveAs, &QPushButton::clicked, this, &CDialToolDatabase::OnSaveAs);
  // FillTree changes the current item while it rebuilds the tree. Until initialised_ is set again
  // those signals are ignored, and FillTree refreshes panel and buttons itself at the end.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] {
    if (!initialised_) return;
    ShowPanel();
    UpdateButtons();
  });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OnDoubleClick(item); });
  const auto storeExpanded = [this](QTreeWidgetItem* item, bool on) {
    if (!initialised_) return;
    // The state is kept in the record, so AddItem can restore it when the tree is rebuilt. The
    // root has no record and is skipped.
    if (CCamTool* r = RecordOf(item)) r->expanded = on ? 1 : 0;
  };
  connect(tree_, &QTreeWidget::itemExpanded, this, [storeExpanded](QTreeWidgetItem* i) { storeExpanded(i, true); });
  connect(tree_, &QTreeWidget::itemCollapsed, this, [storeExpanded](QTreeWidgetItem* i) { storeExpanded(i, false); });
  // The database is open and the panel labels exist by now; this call and the next one need both.
  FillTree();
  FitPanelValues();
}

void CDialToolDatabase::FitPanelValues() {
  // The labels wrap, so a layout that lays them out empty (the first
  // opening) leaves them a few pixels wide: they get the width of the
  // widest value any tool of the database shows, descriptions and notes
  // wrapping beyond a line of kWidestValueChars.
  constexpr int kWidestValueChars = 40;
  const QFontMetrics metrics(panel_[0]->font());
  // Limits what one long text can demand: with an average character width of 7 pixels the cap is
  // 280, so a note 500 pixels wide counts as 280 and wraps.
  const int most = metrics.averageCharWidth() * kWidestValueChars;
  int widest = 0;
  // Walks the whole tree with a stack of lists instead of recursion. The order of the visits does
  // not matter, as just the largest width is kept.
  std::vector<const CCamToolList*> lists{&database_.Top()};
  while (!lists.empty()) {
    const CCamToolList* list = lists.back();
    lists.pop_back();
    for (int i = 0; i < list->GetCount(); ++i) {
      const CCamTool& tool = *list->GetAt(i);
      const cam::ToolPanelTexts t = cam::DescribeTool(tool);
      for (const std::string* text : {&t.description, &t.notes, &t.typeName, &t.number, &t.diameter, &t.stepdown,
                                      &t.stepover, &t.spindle, &t.feed, &t.plunge})
        widest = std::max(widest, std::min(most, metrics.horizontalAdvance(ToQ(*text))));
      if (tool.children) lists.push_back(tool.children.get());
    }
  }
  for (QLabel* value : panel_) value->setMinimumWidth(widest + value->contentsMargins().left() + value->contentsMargins().right());
}

// The address is stored as an integer in the item's user data. The root never gets one, so it
// reads as 0 and yields null, the same as no item at all. Used as a parent for database_, null
// stands for the top level.
CCamTool* CDialToolDatabase::RecordOf(const QTreeWidgetItem* item) {
  return item ? reinterpret_cast<CCamTool*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

void CDialToolDatabase::DecorateItem(QTreeWidgetItem* item, const CCamTool& record) {
  item->setText(0, ToQ(record.description));
  item->setIcon(0, RecordIcon(record, this));
  QFont font = item->font(0);
  // Groups are bold and tools are not, which the root, set up in FillTree, matches.
  font.setBold(record.type < 0);
  item->setFont(0, font);
}

// Adds an item for the record and, by recursion, for everything below it. The children list must
// exist, even if empty. When several records are marked as selected the last one visited wins;
// selected may be null when the caller has no use for it.
QTreeWidgetItem* CDialToolDatabase::AddItem(QTreeWidgetItem* parent, CCamTool* record, QTreeWidgetItem** selected) {
  auto* item = new QTreeWidgetItem(parent);
  // Stores the address and not a copy, so the item is valid only as long as the database keeps
  // this record in place.
  item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
  DecorateItem(item, *record);
  if (record->selected && selected) *selected = item;
  for (int i = 0; i < record->children->GetCount(); ++i) AddItem(item, record->children->GetAt(i), selected);
  item->setExpanded(record->expanded != 0);
  return item;
}

// Rebuilds the tree from database_. It must run after each call that loads or merges records,
// since the old items may point to records that are gone.
void CDialToolDatabase::FillTree() {
  initialised_ = false;
  tree_->clear();
  auto* root = new QTreeWidgetItem(tree_);
  root->setText(0, ToolText(tid::kToolsAndGroups));
  QFont bold = root->font(0);
  bold.setBold(true);
  root->setFont(0, bold);
  root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
  QTreeWidgetItem* selected = nullptr;
  for (int i = 0; i < database_.Top().GetCount(); ++i) AddItem(root, database_.Top().GetAt(i), &selected);
  root->setExpanded(true);
  // Without a marked record the root becomes current, so there is a place to add to even in an
  // empty database.
  tree_->setCurrentItem(selected ? selected : root);
  path_->setText(ToQ(database_.Path()));
  initialised_ = true;
  ShowPanel();
  UpdateButtons();
}

void CDialToolDatabase::ShowPanel() {
  const CCamTool* record = RecordOf(tree_->currentItem());
  // The root has no record; empty texts then clear the panel, and SetTool(null) clears the
  // profile.
  const cam::ToolPanelTexts t = record ? cam::DescribeTool(*record) : cam::ToolPanelTexts{};
  const std::string* values[kPanelValues] = {&t.description, &t.notes,    &t.typeName, &t.number,
                                             &t.diameter,    &t.stepdown, &t.stepover, &t.spindle,
                                             &t.feed,        &t.plunge};
  for (int i = 0; i < kPanelValues; ++i) panel_[i]->setText(ToQ(*values[i]));
  profile_->SetTool(record);
}

// Adding needs just a current item, and the root qualifies. Editing, deleting and copying need a
// record, which the root lacks. In selection mode OK also requires a tool, as a group cannot be
// the result.
void CDialToolDatabase::UpdateButtons() {
  QTreeWidgetItem* item = tree_->currentItem();
  const CCamTool* record = RecordOf(item);
  addGroup_->setEnabled(item != nullptr);
  addTool_->setEnabled(item != nullptr);
  for (QPushButton* b : {edit_, delete_, copy_}) b->setEnabled(record != nullptr);
  if (selectionMode_) ok_->setEnabled(record && record->type >= 0);
}

void CDialToolDatabase::OnAddGroup() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return;
  CDialToolGroup dialog({}, {}, this);
  if (dialog.exec() != QDialog::Accepted) return;
  CCamTool group;
  group.type = CCamTool::kGroup;
  group.description = dialog.Name();
  group.notes = dialog.Notes();
  // The tree must get the address of the stored record that Add returns, not that of the local
  // group, which ends with this method.
  CCamTool* stored = database_.Add(RecordOf(item), group);
  QTreeWidgetItem* added = AddItem(item, stored, nullptr);
  item->setExpanded(true);
  // Making the new item current triggers the handler that refreshes panel and buttons.
  tree_->setCurrentItem(added);
}

// The new tool starts as a ball nose and enters the database only after OK, so Cancel leaves no
// trace.
void CDialToolDatabase::OnAddTool() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return;
  CCamTool tool;
  tool.type = CCamTool::kBallNose;
  CDialEditTool dialog(tool, this);
  if (dialog.exec() != QDialog::Accepted) return;
  CCamTool* stored = database_.Add(RecordOf(item), dialog.Tool());
  QTreeWidgetItem* added = AddItem(item, stored, nullptr);
  item->setExpanded(true);
  tree_->setCurrentItem(added);
}

// Changes the record in place, so its address in the tree stays valid. A group and a tool have
// different dialogs; for a tool EditTool does the copying.
void CDialToolDatabase::OnEdit() {
  QTreeWidgetItem* item = tree_->currentItem();
  CCamTool* record = RecordOf(item);
  if (!record) return;
  if (record->type < 0) {
    CDialToolGroup dialog(record->description, record->notes, this);
    if (dialog.exec() != QDialog::Accepted) return;
    record->description = dialog.Name();
    record->notes = dialog.Notes();
  } else if (!EditTool(this, *record)) {
    return;
  }
  // The record was changed directly and not through a method of database_, so the database has to
  // be told.
  database_.MarkChanged();
  DecorateItem(item, *record);
  // The current item did not change, so no signal refreshes the panel.
  ShowPanel();
}

void CDialToolDatabase::OnCopy() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!RecordOf(item) || !item->parent()) return;
  QTreeWidgetItem* parent = item->parent();
  // The item's index serves as the record's index in the list, so items must stay in the same
  // order as the records. AddItem appends in list order and thereby keeps this true.
  CCamTool* copy = database_.Copy(RecordOf(parent), parent->indexOfChild(item));
  if (!copy) return;
  tree_->setCurrentItem(AddItem(parent, copy, nullptr));
}

void CDialToolDatabase::OnDelete() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!RecordOf(item) || !item->parent()) return;
  QTreeWidgetItem* parent = item->parent();
  // The database goes first, and the item is deleted only if that succeeded. In between, the item
  // holds the address of a removed record, so nothing may read it there.
  if (!database_.Remove(RecordOf(parent), parent->indexOfChild(item))) return;
  delete item;
  // Refreshes for whatever item is current after the deletion.
  ShowPanel();
  UpdateButtons();
}

void CDialToolDatabase::OnDoubleClick(QTreeWidgetItem* item) {
  if (!item) return;
  tree_->setCurrentItem(item);
  if (selectionMode_) {
    const CCamTool* record = RecordOf(item);
    // In selection mode a double click on a tool acts like OK, while one on a group picks nothing.
    if (record && record->type >= 0) accept();
    return;
  }
  OnEdit();
}

namespace {
platform::FileRequest ToolDatabaseFileRequest(const std::string& current) {
  platform::FileRequest request;
  request.filters = styles::ParseFileFilterText(platform::LoadText(tid::kToolDatabaseFilter));
  request.defaultExtension = ".too";
  request.folder = cam::ToolDatabaseFolder();
  // Empty when a file is to be opened; when saving it suggests the current path.
  request.fileName = current;
  return request;
}
}  // namespace

void CDialToolDatabase::OnBrowse() {
  // Comes before the choice of file, because SwitchTo replaces the records and unsaved changes
  // with them.
  database_.OfferToSaveChanges();
  const auto chosen = platform::UI().ChooseFilesToOpen(ToolDatabaseFileRequest({}));
  if (chosen.empty()) return;
  CSettingsFile settings;
  // From here on the tree items may hold old addresses, so FillTree has to follow directly.
  database_.SwitchTo(chosen.front(), settings);
  FillTree();
}

void CDialToolDatabase::OnImport() {
  const auto chosen = platform::UI().ChooseFilesToOpen(ToolDatabaseFileRequest({}));
  if (chosen.empty()) return;
  database_.Import(chosen.front());
  FillTree();
}

void CDialToolDatabase::OnSaveAs() {
  const auto chosen = platform::UI().ChooseFileToSave(ToolDatabaseFileRequest(database_.Path()));
  // The records stay in place, so the tree needs no rebuild.
  if (chosen) database_.Top().SaveFile(*chosen);
}

void CDialToolDatabase::accept() {
  CCamTool* record = RecordOf(tree_->currentItem());
  // A double click calls this without the OK button, so the rule is checked again. It also
  // guarantees that record is not null where it is copied below.
  if (selectionMode_ && !(record && record->type >= 0)) return;
  // A failed write keeps the dialog, so the user can save elsewhere.
  if (database_.Confirm(record) == cam::ToolDatabase::SaveResult::Failed) return;
  // Copies the tool, since the record belongs to database_ and ends with this dialog.
  if (selectionMode_) selectedTool_ = *record;
  QDialog::accept();
}

void RunToolDatabase(QWidget* parent) {
  CDialToolDatabase dialog(parent);
  // The result is not needed, because accept() has already had the database confirm its changes.
  dialog.exec();
}

bool PickToolFromDatabase(QWidget* parent, CCamTool& tool) {
  CDialToolDatabase dialog(parent, true);
  if (dialog.exec() != QDialog::Accepted) return false;
  tool = dialog.SelectedTool();
  // The copy comes with the record's children and selection mark. Both belong to the database
  // tree, so the caller's tool is stripped of them. On Cancel the caller's tool is not touched.
  tool.children->RemoveAll();
  tool.selected = 0;
  return true;
}

// Edits a copy and writes it back after OK, so Cancel leaves the tool unchanged. The tool object
// itself stays, which keeps pointers to it valid.
bool EditTool(QWidget* parent, CCamTool& tool) {
  CDialEditTool dialog(tool, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The children stay the same objects: a database tree points at them.
  std::unique_ptr<CCamToolList> children = std::move(tool.children);
  // This assignment also replaces the children, which is why the original list was moved out
  // before and is put back after it.
  tool = dialog.Tool();
  tool.children = std::move(children);
  return true;
}
