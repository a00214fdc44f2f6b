/*
 * Builds customisable toolbars from button definitions, keeps their layout and options in the
 * profile, and provides the dialog and the frame functions that change them. The list layout_
 * holds the order of commands, and Rebuild turns it into a row of actions or, for a bar docked at
 * the side, into a grid panel. Buttons and slot controls sit in maps keyed by command and outlive
 * a rebuild. Call LoadToolBarResource, then InitCustomization, then RestoreBarState, because each
 * relies on what the one before it filled in. The dialog works directly on the bar, while the
 * frame functions find bars by resource id.
 */
#include "controls/toolbar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <set>

#include "controls/color_ctrl.h"
#include "controls/combo_box_super.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/text.h"

using platform::qt::ToQ;

namespace {

// Number of the last bar made. The constructor increments it before use, so the first bar gets 1
// and its record is "ToolBarEx1". Making bars in a different order would give them each other's
// saved states.
int g_toolbarCount = 0;

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kDockingKey = "ToolBarDocking";
// Dynamic property on a bar that remembers the visibility ShowFrameToolBar last recorded. It is
// separate from the bar's real visibility, so a bar can be hidden for a while and brought back.
constexpr const char* kRecordedVisible = "velkorRecordedVisible";

// The result can still be null when the program has no profile, so callers test it again.
platform::ProfileStore* ProfileOr(platform::ProfileStore* p) { return p ? p : platform::Profile(); }

// Packs a colour as 0xRRGGBB without alpha, the layout ReloadImages uses for pixels: red 255,
// green 128, blue 0 gives 0xFF8000.
uint32_t ToRgb(const QColor& c) { return (static_cast<uint32_t>(c.red()) << 16) | (c.green() << 8) | c.blue(); }

Qt::ToolButtonStyle StyleOf(int textOption) {
  switch (textOption) {
    case controls::TextLabels: return Qt::ToolButtonTextUnderIcon;
    case controls::TextOnRight: return Qt::ToolButtonTextBesideIcon;
    default: return Qt::ToolButtonIconOnly;
  }
}

}  // namespace

// ---- toolbar ----------------------------------------------------------------------

CToolBarEx::CToolBarEx(QWidget* parent) : QToolBar(parent), number_(++g_toolbarCount) {
  // Turning the bar, docking it or floating it can change the answer of IsDockedVertically, and
  // with it the choice between a row and a block.
  connect(this, &QToolBar::orientationChanged, this, [this] { Rebuild(); });
  connect(this, &QToolBar::topLevelChanged, this, [this] { Rebuild(); });
}

// The block is taken apart here, while controls_ still exists. The actions that are children of
// the bar are deleted later by QObject and take their default widgets with them.
CToolBarEx::~CToolBarEx() { ReleaseBlock(); }

// Deletes the side-docked block with its panel and the buttons made for it. Does nothing when the
// bar is laid out as a row.
void CToolBarEx::ReleaseBlock() {
  if (!blockAction_) return;
  // Slot controls lent to the block go back to their slots, not down with the block.
  QWidget* panel = blockAction_->defaultWidget();
  // Deleting the block action deletes its panel and the panel's children. A slot control left
  // inside would go too, and controls_ would keep a dangling pointer, so it is first hidden and
  // detached.
  for (auto& [command, control] : controls_)
    if (panel && panel->isAncestorOf(control)) {
      control->hide();
      control->setParent(nullptr);
    }
  delete blockAction_;
  blockAction_ = nullptr;
}

void CToolBarEx::ResetNumbering() { g_toolbarCount = 0; }

std::string CToolBarEx::ProfileValueName() const { return "ToolBarEx" + std::to_string(number_); }

bool CToolBarEx::LoadToolBarResource(int resourceId, const std::vector<ToolBarButton>& buttons) {
  resourceId_ = resourceId;
  controls::SetControlId(this, resourceId);
  layout_.clear();
  for (const ToolBarButton& b : buttons) {
    // Every entry goes into the layout, including separators and repeated commands, but a command
    // gets just one action. Its first definition wins, also across later calls.
    layout_.push_back(b.command);
    if (b.command == 0 || actions_.count(b.command)) continue;
    auto* action = new QAction(ToQ(controls::ToolButtonText(b.commandText)), this);
    action->setData(b.command);
    action->setToolTip(action->text());
    if (b.image.isNull() && !b.icon.isNull()) action->setIcon(b.icon);
    // A null image is stored as well, so that the index kept on the action always matches its
    // entry in images_. ReloadImages skips null images, which leaves the themed icon in place.
    images_.push_back(b.image);
    action->setProperty("velkorImage", static_cast<int>(images_.size()) - 1);
    const int command = b.command;
    connect(action, &QAction::triggered, this, [this, command] { emit commandTriggered(command); });
    actions_[b.command] = action;
  }
  // Pictures are drawn before the buttons are laid out, so that Rebuild measures buttons that
  // already have their icons.
  ReloadImages();
  Rebuild();
  return true;
}

// Takes the present layout as the initial one. The records feed the dialog's list, Reset and the
// set of commands RestoreBarState accepts, so this must run after the buttons are loaded and
// before a saved state is restored. Separators are recorded with command 0, image -1 and no text.
void CToolBarEx::InitCustomization(bool redraw) {
  records_.clear();
  for (int command : layout_) {
    ToolButtonRecord r;
    r.command = command;
    if (QAction* a = ActionFor(command)) {
      r.image = a->property("velkorImage").toInt();
      r.text = platform::qt::FromQ(a->text());
    }
    records_.push_back(r);
  }
  records_.shrink_to_fit();
  ApplyTextOption(controls::NoTextLabels, redraw);
  ApplyIconOption(controls::SmallIcons, redraw);
}

void CToolBarEx::ApplyTextOption(int option, bool redraw) {
  textOption_ = option;
  setToolButtonStyle(StyleOf(option));
  // A block is rebuilt even without redraw: its tool buttons were given their style when they were
  // made and do not follow the toolbar's own style.
  if (redraw || IsDockedVertically()) Rebuild();
}

void CToolBarEx::ApplyIconOption(int option, bool redraw) {
  iconOption_ = option;
  // Any other option value is remembered but leaves the icon size as it is. The size must be set
  // before ReloadImages, which scales to iconSize().
  if (option == controls::SmallIcons || option == controls::LargeIcons) {
    const int size = controls::ToolBarImageSize(option);
    setIconSize(QSize(size, size));
  }
  ReloadImages();
  if (redraw) Rebuild();
}

// Draws the icons again from the stored originals, not from the current icons, so repeated changes
// of size or colour do not add up their losses.
void CToolBarEx::ReloadImages() {
  const QPalette& pal = palette();
  const controls::ButtonColors colors{ToRgb(pal.color(QPalette::ButtonText)), ToRgb(pal.color(QPalette::Dark)),
                                      ToRgb(pal.color(QPalette::Button)), ToRgb(pal.color(QPalette::Light))};
  for (auto& [command, action] : actions_) {
    const int index = action->property("velkorImage").toInt();
    if (index < 0 || index >= static_cast<int>(images_.size()) || images_[static_cast<size_t>(index)].isNull())
      continue;
    // Fast scaling only repeats or drops pixels and blends none, so the exact greys that
    // MapSysColor looks for survive it. The ARGB32 format is what lets a scan line be read as QRgb
    // values.
    QImage img = images_[static_cast<size_t>(index)]
                     .scaled(iconSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                     .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        const QRgb p = line[x];
        const uint32_t mapped = controls::MapSysColor(p & 0xFFFFFF, colors);
        // Only the colour is replaced; the alpha byte is kept, so transparent pixels stay
        // transparent.
        line[x] = (p & 0xFF000000u) | mapped;
      }
    }
    action->setIcon(QIcon(QPixmap::fromImage(img)));
  }
}

void CToolBarEx::changeEvent(QEvent* e) {
  QToolBar::changeEvent(e);
  // The pictures follow a change of the user's colours.
  if (e->type() == QEvent::PaletteChange && iconOption_ >= 0) ApplyIconOption(iconOption_, true);
}

bool CToolBarEx::SaveBarState() {
  platform::ProfileStore* profile = ProfileOr(profile_);
  if (!profile) return false;
  controls::ToolBarState state;
  // Options never set are -1 and are written as the defaults, small icons and no text labels.
  state.iconOption = iconOption_ < 0 ? controls::SmallIcons : iconOption_;
  state.textOption = textOption_ < 0 ? controls::NoTextLabels : textOption_;
  state.commands.assign(layout_.begin(), layout_.end());
  return profile->WriteBinary(kSettingsSection, ProfileValueName(), controls::EncodeToolBarState(state));
}

bool CToolBarEx::RestoreBarState() {
  platform::ProfileStore* profile = ProfileOr(profile_);
  if (!profile) return false;
  std::vector<uint8_t> bytes;
  if (!profile->GetBinary(kSettingsSection, ProfileValueName(), bytes)) return false;
  // Only commands recorded by InitCustomization are passed to the decoder as known. Nothing on the
  // bar changes until decoding has succeeded.
  std::set<int32_t> known;
  for (const ToolButtonRecord& r : records_)
    if (r.command != 0) known.insert(r.command);
  const std::optional<controls::ToolBarState> state = controls::DecodeToolBarState(bytes, known);
  if (!state) return false;
  const int oldText = textOption_, oldIcon = iconOption_;
  // The layout is assigned before the options are applied, because applying an option already
  // rebuilds the bar from it.
  layout_.assign(state->commands.begin(), state->commands.end());
  textOption_ = state->textOption;
  iconOption_ = state->iconOption;
  if (textOption_ != oldText) ApplyTextOption(textOption_, true);
  if (iconOption_ != oldIcon) ApplyIconOption(iconOption_, true);
  // Needed when neither option differs from the old one, since no rebuild has happened then.
  Rebuild();
  // Controls whose command is not in the restored layout get no place on the bar and must not stay
  // visible.
  for (auto& [command, control] : controls_)
    if (!HasCommand(command)) control->hide();
  return true;
}

// Restores the recorded buttons and their order and removes text labels. The icon option is not
// touched here: the dialog notes small icons in ResetBar, and Customize applies them once the
// dialog has closed.
void CToolBarEx::Reset() {
  layout_.clear();
  for (const ToolButtonRecord& r : records_)
    if (r.initiallyVisible) layout_.push_back(r.command);
  ApplyTextOption(controls::NoTextLabels, true);
}

void CToolBarEx::RunCustomizeDialog(QDialog& dialog) { dialog.exec(); }

void CToolBarEx::Customize() {
  CCustomizeDialog dialog(*this, window());
  RunCustomizeDialog(dialog);
  // The dialog applies button and text changes while it is open, so only the icon option is left
  // to carry over. The state is saved however the dialog was closed, as there is nothing to
  // cancel.
  if (dialog.GetIconOption() != iconOption_) ApplyIconOption(dialog.GetIconOption(), true);
  SaveBarState();
}

// Replaces the layout, keeping separators as often as they occur but each command only once, and
// dropping commands that have neither an action nor a control. With 5 and 7 known, {5, 0, 5, 0, 9,
// 7} becomes {5, 0, 0, 7}. The old layout is cleared first, so pass a separate list, as ApplyList
// does, not the reference from ButtonLayout().
void CToolBarEx::SetButtonLayout(const std::vector<int>& commands) {
  layout_.clear();
  std::set<int> seen;
  for (int c : commands)
    if (c == 0 || (HasCommand(c) || actions_.count(c) || controls_.count(c) ? seen.insert(c).second : false))
      layout_.push_back(c);
  Rebuild();
}

// Command 0 is never found, even when the layout has separators.
bool CToolBarEx::HasCommand(int command) const {
  return command != 0 && std::find(layout_.begin(), layout_.end(), command) != layout_.end();
}

QAction* CToolBarEx::ActionFor(int command) const {
  auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

QWidget* CToolBarEx::SlotControl(int command) const {
  auto it = controls_.find(command);
  return it == controls_.end() ? nullptr : it->second;
}

// Makes a control of the given kind and places it in the slot of that command. The text is used
// for edits and buttons only.
QWidget* CToolBarEx::CreateToolbarCombo(SlotKind kind, const QString& text, QSize size, int command) {
  QWidget* control = nullptr;
  switch (kind) {
    case SlotKind::LayerPicker: control = new CComboBoxLayer(nullptr, command); break;
    case SlotKind::LayerPickerCam: control = new CComboBoxLayerCam(nullptr, command); break;
    case SlotKind::SuperCombo: control = new CComboBoxSuper(nullptr, command); break;
    case SlotKind::Combo:
      control = new QComboBox();
      controls::SetControlId(control, command);
      break;
    case SlotKind::Edit: control = new QLineEdit(text); break;
    case SlotKind::Button: control = new QPushButton(text); break;
    case SlotKind::Window: control = new QWidget(); break;
  }
  controls::SetControlId(control, command);
  // The height does not size the control; it sets how many rows the open list shows at 20 pixels
  // each, so 400 gives 20 rows. At least one row is kept.
  if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setMaxVisibleItems(std::max(1, size.height() / 20));
  PlaceControl(control, size, command);
  return control;
}

// Hands the control over to a widget action, which owns it from then on. The control appears only
// if the layout already holds its command; otherwise it waits hidden until a layout includes it.
void CToolBarEx::PlaceControl(QWidget* control, QSize size, int command) {
  if (!control) return;
  control->setFixedWidth(size.width());
  control->setFont(font());
  // The map gets the new control before the old action is deleted, because that deletion also
  // destroys the control previously in this slot.
  controls_[command] = control;
  auto* action = new QWidgetAction(this);
  action->setDefaultWidget(control);
  action->setData(command);
  delete slotActions_[command];
  slotActions_[command] = action;
  Rebuild();
  if (!HasCommand(command)) control->hide();
}

void CToolBarEx::SetHideControlsWhenVertical(bool on) {
  hideControlsWhenVertical_ = on;
  Rebuild();
}

bool CToolBarEx::IsDockedVertically() const {
  // Without a main window as direct parent, or while floating, a bar is always laid out as a row.
  return Frame() && !isFloating() && orientation() == Qt::Vertical;
}

QMainWindow* CToolBarEx::Frame() const { return qobject_cast<QMainWindow*>(parentWidget()); }

// Estimates how wide the bar would be as a single row, as the starting point for the block's
// width. A probe button stands in for each command because a bar docked at the side has no such
// row to measure. Slot controls count even when the block will hide them.
int CToolBarEx::FloatingWidth() const {
  QToolButton probe;
  probe.setToolButtonStyle(toolButtonStyle());
  probe.setIconSize(iconSize());
  int width = 2 * style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, this) +
              2 * style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, this);
  const int spacing = style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, this);
  for (int command : layout_) {
    if (command == 0) {
      width += style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, this);
    } else if (QWidget* c = SlotControl(command)) {
      width += c->width();
    } else if (QAction* a = ActionFor(command)) {
      probe.setDefaultAction(a);
      width += probe.sizeHint().width();
    }
    width += spacing;
  }
  return width;
}

void CToolBarEx::Rebuild() {
  // Changing the actions can lead back here through the bar's signals; such a nested call returns
  // at once, so the work is not started on a half-built bar.
  if (rebuilding_) return;
  rebuilding_ = true;
  // The loop runs over a copy of the action list, so removing actions does not disturb it.
  for (QAction* a : actions()) {
    removeAction(a);
    // Separators are made afresh each time; buttons and slots are kept.
    if (a->isSeparator() && a->parent() == this) delete a;
  }
  ReleaseBlock();
  const bool vertical = IsDockedVertically();
  if (vertical) {
    // The width is worked out before the cells are gathered, while the columns depend on the
    // widest button found below.
    blockWidth_ = controls::VerticalBlockWidth(FloatingWidth());
    auto* panel = new QWidget();
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    std::vector<QWidget*> cells;
    // Starts at 1 so that the division below never has a zero divisor, even in a block without
    // buttons. Only buttons widen the cells; slot controls do not.
    int cellWidth = 1;
    for (int command : layout_) {
      if (command == 0) continue;
      if (QWidget* control = SlotControl(command)) {
        // A hidden control takes no cell, so the buttons after it close up. Separators are left
        // out of the block altogether.
        if (hideControlsWhenVertical_) continue;
        cells.push_back(control);
        continue;
      }
      QAction* a = ActionFor(command);
      if (!a) continue;
      auto* button = new QToolButton(panel);
      button->setDefaultAction(a);
      button->setAutoRaise(true);
      button->setToolButtonStyle(toolButtonStyle());
      button->setIconSize(iconSize());
      cellWidth = std::max(cellWidth, button->sizeHint().width());
      cells.push_back(button);
    }
    const int overhead = 2 * style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, this) +
                         2 * style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, this);
    // With a block width of 200, an overhead of 10 and cells of 24, 190 / 24 gives 7 columns and a
    // panel of 168. A cell of 250 would give 0 columns, so one is forced and the panel is held to
    // 190.
    blockColumns_ = std::max(1, (blockWidth_ - overhead) / cellWidth);
    for (size_t i = 0; i < cells.size(); ++i) {
      // Cells fill row by row: with 7 columns, cell 9 lands in row 1, column 2, counted from 0.
      const int row = static_cast<int>(i) / blockColumns_, column = static_cast<int>(i) % blockColumns_;
      grid->addWidget(cells[i], row, column);
    }
    panel->setFixedWidth(std::min(blockColumns_ * cellWidth, std::max(1, blockWidth_ - overhead)));
    blockAction_ = new QWidgetAction(this);
    blockAction_->setDefaultWidget(panel);
    addAction(blockAction_);
    for (auto& [command, control] : controls_)
      if (hideControlsWhenVertical_) control->hide();
  } else {
    blockWidth_ = blockColumns_ = 0;
    for (int command : layout_) {
      if (command == 0) {
        // In a row, a slot action goes before a plain button of the same command, in the same
        // order of choice as in FloatingWidth.
        addSeparator();
      } else if (auto it = slotActions_.find(command); it != slotActions_.end() && it->second) {
        addAction(it->second);
        // The control may have been hidden explicitly, by ReleaseBlock or by the block layout, and
        // adding its action alone would not undo that.
        it->second->defaultWidget()->show();
      } else if (QAction* a = ActionFor(command)) {
        addAction(a);
      }
    }
  }
  rebuilding_ = false;
}

// Lists the frame's bars whose window titles are among the related titles, leaving out those with
// only separators or nothing. Each item carries the bar's resource id as data, which
// contextMenuEvent passes on. Without a frame only the customise entry follows the separator.
QMenu* CToolBarEx::CreateBarsMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  QMainWindow* frame = Frame();
  if (frame) {
    for (CToolBarEx* bar : frame->findChildren<CToolBarEx*>(QString(), Qt::FindDirectChildrenOnly)) {
      const std::string title = platform::qt::FromQ(bar->windowTitle());
      if (std::find(related_.begin(), related_.end(), title) == related_.end()) continue;
      const auto& layout = bar->ButtonLayout();
      if (std::none_of(layout.begin(), layout.end(), [](int c) { return c != 0; })) continue;
      QAction* item = menu->addAction(bar->windowTitle());
      item->setData(bar->ResourceId());
      item->setCheckable(true);
      // isHidden reports the bar's own state, so a bar is still ticked when it is invisible only
      // because its frame is.
      item->setChecked(!bar->isHidden());
    }
  }
  menu->addSeparator();
  // After the list of bars: this bar's own customisation.
  menu->addAction(ToQ(platform::LoadText(platform::text_id::kCustomizeToolbarMenu)))
      ->setObjectName(QStringLiteral("customizeToolbar"));
  return menu;
}

// The entry is known by its object name, not its text, which comes from the string table.
bool CToolBarEx::IsCustomizeEntry(const QAction* action) {
  return action && action->objectName() == QStringLiteral("customizeToolbar");
}

void CToolBarEx::contextMenuEvent(QContextMenuEvent* e) {
  const bool hasButtons = std::any_of(layout_.begin(), layout_.end(), [](int c) { return c != 0; });
  // Customising needs the records from InitCustomization, and toggling needs a frame; otherwise
  // the standard toolbar handling takes over.
  if (!hasButtons || records_.empty() || !Frame()) {
    QToolBar::contextMenuEvent(e);
    return;
  }
  QMenu* menu = CreateBarsMenu(this);
  QAction* chosen = menu->exec(e->globalPos());
  // The chosen action belongs to the menu, so all that is needed is read before the menu is
  // deleted. A dismissed menu gives null, and the customise entry has no data; both leave toggled
  // at -1.
  const bool customizing = IsCustomizeEntry(chosen);
  const int toggled = chosen && chosen->data().isValid() ? chosen->data().toInt() : -1;
  delete menu;
  e->accept();
  if (customizing)
    Customize();
  else if (toggled >= 0)
    controls::ShowFrameToolBar(*Frame(), toggled, -1);
}

// ---- customise dialog ---------------------------------------------------------------

CCustomizeDialog::CCustomizeDialog(CToolBarEx& bar, QWidget* parent)
    : QDialog(parent), bar_(bar), textOption_(bar.GetTextOption()), iconOption_(bar.GetIconOption()) {
  QString title = QString::fromStdString(platform::LoadText(platform::text_id::kCustomizeToolbarTitle));
  if (!bar.windowTitle().isEmpty()) title += QStringLiteral(" - ") + bar.windowTitle();
  setWindowTitle(title);
  auto* top = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  list_ = new QListWidget(this);
  row->addWidget(list_);
  auto* side = new QVBoxLayout();
  auto* up = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kMoveUpButton)), this);
  auto* down = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kMoveDownButton)), this);
  auto* reset = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kResetButton)), this);
  auto* close = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kCloseButton)), this);
  for (QPushButton* b : {up, down, reset, close}) side->addWidget(b);
  side->addStretch();
  row->addLayout(side);
  top->addLayout(row);
  auto* options = new QHBoxLayout();
  auto* label = new QLabel(ToQ(platform::LoadText(platform::text_id::kTextOptionsLabel)), this);
  textCombo_ = new QComboBox(this);
  controls::SetControlId(textCombo_, kTextOptionsCombo);
  for (int i = 0; i < 3; ++i) textCombo_->addItem(ToQ(platform::LoadText(platform::text_id::kTextLabelOptions + i)), i);
  // Entries are in the order of the option values, so index and option are the same number. The
  // clamp turns an option never set, -1, into entry 0.
  textCombo_->setCurrentIndex(std::clamp(textOption_, 0, 2));
  label->setBuddy(textCombo_);
  options->addWidget(label);
  options->addWidget(textCombo_);
  top->addLayout(options);

  // The activated signal comes from a user's choice only, so setCurrentIndex in ResetBar does not
  // apply the option a second time.
  connect(textCombo_, &QComboBox::activated, this, [this](int index) {
    textOption_ = index;
    bar_.ApplyTextOption(index, true);
  });
  connect(list_, &QListWidget::itemChanged, this, [this] { ApplyList(); });
  connect(up, &QPushButton::clicked, this, [this] { MoveButton(list_->currentRow(), -1); });
  connect(down, &QPushButton::clicked, this, [this] { MoveButton(list_->currentRow(), 1); });
  connect(reset, &QPushButton::clicked, this, &CCustomizeDialog::ResetBar);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  Fill();
}

// Lists the shown buttons in bar order, then the recorded commands not on the bar, unchecked.
// Setting up the items emits itemChanged, and filling_ keeps ApplyList from writing a half-filled
// list back to the bar.
void CCustomizeDialog::Fill() {
  filling_ = true;
  list_->clear();
  auto add = [this](int command, bool shown) {
    std::string text = "Separator";
    for (const ToolButtonRecord& r : bar_.Records())
      if (r.command == command && command != 0) text = r.text;
    auto* item = new QListWidgetItem(ToQ(text), list_);
    item->setData(Qt::UserRole, command);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
  };
  for (int command : bar_.ButtonLayout()) add(command, true);
  for (const ToolButtonRecord& r : bar_.Records())
    if (r.command != 0 && !bar_.HasCommand(r.command)) add(r.command, false);
  filling_ = false;
}

// Reads the checked rows from top to bottom as the new layout. Unchecked separators are therefore
// simply dropped and do not return at the next Fill.
void CCustomizeDialog::ApplyList() {
  if (filling_) return;
  std::vector<int> layout;
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->checkState() == Qt::Checked) layout.push_back(list_->item(i)->data(Qt::UserRole).toInt());
  bar_.SetButtonLayout(layout);
}

void CCustomizeDialog::SetButtonShown(int row, bool shown) {
  // No direct call to the bar is needed: a changed check state emits itemChanged, which runs
  // ApplyList. A row outside the list has no item and is ignored.
  if (QListWidgetItem* item = list_->item(row)) item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
}

void CCustomizeDialog::MoveButton(int row, int delta) {
  const int to = row + delta;
  // Both ends must be tested: with no current row, row is -1, and moving down would give the valid
  // target 0.
  if (row < 0 || row >= list_->count() || to < 0 || to >= list_->count()) return;
  // Holds ApplyList back while the item is out of the list, so the bar never loses the button for
  // a moment. The one call at the end applies the finished order.
  filling_ = true;
  QListWidgetItem* item = list_->takeItem(row);
  list_->insertItem(to, item);
  list_->setCurrentRow(to);
  filling_ = false;
  ApplyList();
}

void CCustomizeDialog::ResetBar() {
  // The bar is reset first, because Fill reads its layout afterwards. The small icon option is
  // only stored here and reaches the bar through Customize.
  bar_.Reset();
  textOption_ = controls::NoTextLabels;
  textCombo_->setCurrentIndex(controls::NoTextLabels);
  iconOption_ = controls::SmallIcons;
  Fill();
}

// ---- frame helpers ------------------------------------------------------------------

namespace controls {

void CreateFormatToolbarControls(CToolBarEx& bar, bool cad, int screenWidth) {
  const bool narrow = screenWidth < 1024;
  // Affects only combos of the CComboBoxSuper type; for any other widget the cast gives null and
  // nothing is set.
  auto setUp = [](QWidget* w) {
    auto* combo = qobject_cast<CComboBoxSuper*>(w);
    if (!combo) return;
    combo->SetItemHeight(20);
    combo->SetColumnCount(1);
    combo->SetColumnWidth(0, 100);
  };
  QWidget* picker = bar.CreateToolbarCombo(cad ? CToolBarEx::SlotKind::LayerPicker : CToolBarEx::SlotKind::LayerPickerCam,
                                           {}, QSize(narrow ? 200 : 250, 400), kLayerPickerSlot);
  setUp(picker);
  // The open list is wider than the closed field.
  if (auto* combo = qobject_cast<QComboBox*>(picker)) combo->view()->setMinimumWidth(300);
  setUp(bar.CreateToolbarCombo(CToolBarEx::SlotKind::SuperCombo, {}, QSize(narrow ? 100 : 120, 400), kLineColorSlot));
  if (!cad) return;
  setUp(bar.CreateToolbarCombo(CToolBarEx::SlotKind::SuperCombo, {}, QSize(120, 400), kHatchColorSlot));
  bar.CreateToolbarCombo(CToolBarEx::SlotKind::Combo, {}, QSize(80, 400), kHatchTransparencySlot);
}

// Searches direct children only and returns the first match, so ids should be unique within a
// frame.
CToolBarEx* FindFrameToolBar(QMainWindow& frame, int id) {
  for (CToolBarEx* bar : frame.findChildren<CToolBarEx*>(QString(), Qt::FindDirectChildrenOnly))
    if (bar->ResourceId() == id) return bar;
  return nullptr;
}

// The recorded and the real visibility can differ on purpose. After mode 1, mode -3 hides the bar
// but leaves the record true, so -2 shows it again; mode 2 leaves a visible bar on screen, and a
// later -2 hides it.
CToolBarEx* ShowFrameToolBar(QMainWindow& frame, int id, int mode) {
  CToolBarEx* bar = FindFrameToolBar(frame, id);
  if (!bar) return nullptr;
  auto record = [bar](bool shown) { bar->setProperty(kRecordedVisible, shown); };
  switch (mode) {
    case 1:
      bar->show();
      record(true);
      break;
    case 2: record(false); break;
    case -1: {
      const bool show = bar->isHidden();
      bar->setVisible(show);
      record(show);
      break;
    }
    case 0:
      bar->hide();
      record(false);
      break;
    case -2: {
      const QVariant v = bar->property(kRecordedVisible);
      // A bar with no recorded state yet is shown.
      bar->setVisible(!v.isValid() || v.toBool());
      break;
    }
    case -3: bar->hide(); break;
    default: break;
  }
  return bar;
}

bool SaveFrameToolBarLayout(QMainWindow& frame, platform::ProfileStore* profile) {
  profile = ProfileOr(profile);
  if (!profile) return false;
  bool ok = true;
  for (CToolBarEx* bar : frame.findChildren<CToolBarEx*>(QString(), Qt::FindDirectChildrenOnly)) {
    // The bar keeps this pointer and uses it for later saves from its dialog too, so the profile
    // must outlive that use.
    bar->SetProfile(profile);
    // The save stands before "&& ok" so that one failed bar does not stop the others from being
    // saved. The docking record below is likewise written in any case.
    ok = bar->SaveBarState() && ok;
  }
  // QMainWindow identifies toolbars in this state by object name, so the names must be the same
  // when it is restored.
  const QByteArray state = frame.saveState();
  return profile->WriteBinary(kSettingsSection, kDockingKey, std::vector<uint8_t>(state.begin(), state.end())) && ok;
}

bool RestoreFrameToolBarLayout(QMainWindow& frame, platform::ProfileStore* profile) {
  profile = ProfileOr(profile);
  if (!profile) return false;
  for (CToolBarEx* bar : frame.findChildren<CToolBarEx*>(QString(), Qt::FindDirectChildrenOnly)) {
    bar->SetProfile(profile);
    // The result is ignored: a bar without a usable record keeps its built layout, and the
    // function's result speaks for the docking alone. Button layouts come before the docking, so a
    // bar that the docking turns on its side is rebuilt from its restored buttons.
    bar->RestoreBarState();
  }
  std::vector<uint8_t> bytes;
  if (!profile->GetBinary(kSettingsSection, kDockingKey, bytes)) return false;
  // A damaged docking record is refused by the frame and changes nothing.
  return frame.restoreState(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

}  // namespace controls
