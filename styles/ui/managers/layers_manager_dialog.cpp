/*
 * Drives a modal dialog in which layer commands act on the model at once and Cancel takes them
 * back. A button click collects the selected rows as LayerRow values, hands them to model_, and
 * then Refresh refills the list widget from the model's working table. UpdateCount follows each
 * refill or selection change and sets the counter and the Make current button. A timer polls the
 * drawing's current layer, so the name field follows changes made elsewhere. Closing goes through
 * accept, which commits, or reject, which restores.
 */
#include "styles/ui/managers/layers_manager_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>

#include "controls/layer_lists.h"
#include "platform/qt/button_texts.h"
#include "platform/paths.h"
#include "platform/qt/qt_user_interaction.h"
#include "styles/ui/dialog_fields.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "styles/style_file.h"

namespace styles::ui {

namespace {


// Fills a string table text with up to three ints. Missing values become 0, so {2, 5} passes 2, 5
// and 0, and printf ignores arguments the text does not use. The text may hold int conversions
// only, three at most, and a result beyond 1023 characters is cut.
std::string Printf(int id, std::initializer_list<int> values) {
  const std::string format = platform::LoadText(id);
  char text[1024];
  auto v = values.begin();
  const int a = values.size() > 0 ? v[0] : 0, b = values.size() > 1 ? v[1] : 0, c = values.size() > 2 ? v[2] : 0;
  std::snprintf(text, sizeof text, format.c_str(), a, b, c);
  return text;
}

constexpr int kTimerMs = 250;
constexpr int kFirstSwitchButton = 1851;
constexpr int kFirstSwitchTip = 63281;

// The kind, 0 to 5, picks the letter. Off differs from on by colour and also by the diagonal
// stroke, so the two can be told apart without colour.
QIcon SwitchIcon(int kind, bool on) {
  static const char* const kLetters[] = {"O", "A", "L", "S", "N", "P"};
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setPen(on ? Qt::darkGreen : Qt::darkRed);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, kLetters[kind]);
  if (!on) painter.drawLine(2, 14, 14, 2);
  return QIcon(p);
}

}  // namespace

LayersManagerDialog::LayersManagerDialog(CQvxCurves& drawing, std::vector<LayersManagerModel::OtherDrawing> others,
                                         const controls::LayerStyleContext* context, QWidget* parent)
    : QDialog(parent), model_(drawing, std::move(others)) {
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kLayersManagerTitle)));
  setObjectName("id330");
  auto* layout = new QVBoxLayout(this);
  auto* sort = new QHBoxLayout;
  byName_ = Named(new QRadioButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLayersSortByName)), this), 1487);
  byId_ = Named(new QRadioButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLayersSortById)), this), 1488);
  // Matches the model's initial sortMode of 0.
  byName_->setChecked(true);
  sort->addWidget(byName_);
  sort->addWidget(byId_);
  layout->addLayout(sort);
  list_ = new CategoryLayerList(this, 1848);
  Named(list_, 1848);
  // The list works on pointers to tables and key maps inside model_, and they must be set before
  // the first Refresh below fills it.
  list_->SetLayers(&model_.Working(), &model_.Layers());
  list_->SetStyleContext(context);
  list_->SetKeyMaps(&model_.XrefMap(), &model_.OtherMap());
  list_->SetColumnHeader();
  layout->addWidget(list_);
  auto* switches = new QGridLayout;
  // The index i carries the whole mapping: i / 2 is the kind of switch, an even i means on, and i
  // is also the LayerSwitch value. For i = 5 this gives kind 2 ("L"), off, button id 1856 and
  // LayerSwitch::LockOff. Reordering the enum therefore changes what the buttons do.
  for (int i = 0; i < 12; ++i) {
    auto* b = Named(new QPushButton(i % 2 == 0 ? platform::qt::ToQ(platform::LoadText(platform::text_id::kLayersSwitchOn)) : platform::qt::ToQ(platform::LoadText(platform::text_id::kLayersSwitchOff)), this), kFirstSwitchButton + i);
    b->setIcon(SwitchIcon(i / 2, i % 2 == 0));
    b->setToolTip(platform::qt::ToQ(platform::LoadText(kFirstSwitchTip + i) +
                                    platform::LoadText(platform::text_id::kSelectedLayersSuffix)));
    switches->addWidget(b, 0, i);
    connect(b, &QPushButton::clicked, this, [this, i] {
      model_.ApplySwitch(static_cast<LayerSwitch>(i), SelectedRows());
      Refresh(true);
    });
  }
  layout->addLayout(switches);
  auto* buttons = new QGridLayout;
  auto* add = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLayersNew)), this), 1001);
  auto* remove = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLayersRemoveSelected)), this), 1004);
  auto* all = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kStylesSelectAll)), this), 1611);
  auto* none = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kStylesUnselectAll)), this), 1610);
  auto* save = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLayersSaveToFile)), this), 1208);
  auto* load = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLayersLoadFromFile)), this), 1613);
  makeCurrent_ = Named(new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kLayersMakeCurrent)), this), 1863);
  buttons->addWidget(add, 0, 0);
  buttons->addWidget(remove, 0, 1);
  buttons->addWidget(all, 0, 2);
  buttons->addWidget(none, 0, 3);
  buttons->addWidget(save, 1, 0);
  buttons->addWidget(load, 1, 1);
  buttons->addWidget(makeCurrent_, 1, 2, 1, 2);
  layout->addLayout(buttons);
  auto* current = new QHBoxLayout;
  current->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kLayersCurrentName)), this));
  currentName_ = Named(new QLineEdit(this), 1864);
  currentName_->setReadOnly(true);
  count_ = Named(new QLabel(this), 1865);
  current->addWidget(currentName_);
  current->addWidget(count_);
  layout->addLayout(current);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  platform::qt::UseProgramButtonTexts(*box);
  Named(box->button(QDialogButtonBox::Ok), 1);
  Named(box->button(QDialogButtonBox::Cancel), 2);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &LayersManagerDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &LayersManagerDialog::reject);

  // clicked is sent for the button the user presses, while toggled would also fire for the one
  // being switched off. The model has to rebuild its rows in the new order before the list is
  // refilled from them.
  connect(byName_, &QRadioButton::clicked, this, [this] {
    model_.sortMode = 0;
    model_.Refresh();
    Refresh(true);
  });
  connect(byId_, &QRadioButton::clicked, this, [this] {
    model_.sortMode = 1;
    model_.Refresh();
    Refresh(true);
  });
  connect(add, &QPushButton::clicked, this, &LayersManagerDialog::NewLayer);
  connect(remove, &QPushButton::clicked, this, &LayersManagerDialog::RemoveSelected);
  connect(all, &QPushButton::clicked, this, [this] {
    for (int r = 0; r < list_->GetItemCount(); ++r) list_->SelectRow(r, true);
    list_->setFocus();
    UpdateCount();
  });
  connect(none, &QPushButton::clicked, this, [this] {
    list_->clearSelection();
    UpdateCount();
  });
  connect(save, &QPushButton::clicked, this, &LayersManagerDialog::SaveLayers);
  connect(load, &QPushButton::clicked, this, &LayersManagerDialog::LoadLayers);
  connect(makeCurrent_, &QPushButton::clicked, this, &LayersManagerDialog::MakeCurrent);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &LayersManagerDialog::UpdateCount);
  // Polling shows a current layer changed from outside the dialog within about a quarter of a
  // second.
  connect(&timer_, &QTimer::timeout, this, &LayersManagerDialog::ShowCurrent);
  Refresh(false);
  ShowCurrent();
  timer_.start(kTimerMs);
}

LayersManagerDialog::~LayersManagerDialog() = default;

std::vector<LayerRow> LayersManagerDialog::SelectedRows() const {
  // Column 12 holds the file of an external layer. For the drawing's own layers it is empty, which
  // is what LayerRow::Own tests.
  std::vector<LayerRow> rows;
  for (int r : list_->SelectedRows())
    rows.push_back({list_->GetItemUserData(r), list_->GetItemText(r, 1), list_->GetItemText(r, 12)});
  return rows;
}

// Refills the widget only. A change of sortMode needs model_.Refresh() before this, or the old
// order is shown again.
void LayersManagerDialog::Refresh(bool keepSelection) {
  list_->Fill(keepSelection);
  UpdateCount();
}

// Make current needs exactly one selected row; with none or several the button is disabled.
void LayersManagerDialog::UpdateCount() {
  const int selected = static_cast<int>(list_->SelectedRows().size());
  count_->setText(platform::qt::ToQ(Printf(platform::text_id::kSelectedLayersCount, {selected, list_->GetItemCount()})));
  makeCurrent_->setEnabled(selected == 1);
}

void LayersManagerDialog::NewLayer() {
  const std::vector<LayerRow> rows = SelectedRows();
  // The first selected row serves as the pattern for the new layer. The pointer refers into the
  // local vector, so rows has to live through the call.
  const std::string name = model_.NewLayer(rows.empty() ? nullptr : &rows.front());
  Refresh(false);
  list_->clearSelection();
  // The new row is searched by name, since the sort order may place it anywhere in the list. A
  // negative result leaves nothing selected.
  const int row = list_->FindRowByName(name);
  if (row >= 0) list_->SelectRow(row, true);
  UpdateCount();
}

void LayersManagerDialog::RemoveSelected() {
  // The model calls this with its counts before it deletes; an answer other than Yes refuses the
  // deletion.
  const int deleted = model_.Remove(SelectedRows(), [](int selected, int removed, int refused) {
    return platform::Ask(Printf(platform::text_id::kLayersDeleting, {selected, removed, refused})) ==
           platform::Answer::Yes;
  });
  if (deleted >= 0) Refresh(true);
}

void LayersManagerDialog::SaveLayers() {
  platform::FileRequest request;
  request.caption = platform::LoadText(platform::text_id::kLayersSaveToFile);
  request.filters = styles::ParseFileFilterText(platform::LoadText(platform::text_id::kLayersFilter));
  request.defaultExtension = ".lay";
  request.folder = platform::paths::DataFolder();
  request.fileName = "*.lay";
  const std::optional<std::string> path = platform::UI().ChooseFileToSave(request);
  // A cancelled file choice gives no path and ends quietly. A failed save shows the path as the
  // error text.
  if (path && !model_.SaveLayers(*path)) platform::ShowError(*path);
}

void LayersManagerDialog::LoadLayers() {
  platform::FileRequest request;
  request.caption = platform::LoadText(platform::text_id::kLayersLoadFromFile);
  request.filters = styles::ParseFileFilterText(platform::LoadText(platform::text_id::kLayersFilter));
  request.folder = platform::paths::DataFolder();
  request.fileName = "*.lay";
  // The chooser returns a list, of which only the first file is loaded; an empty list means the
  // user cancelled.
  const std::vector<std::string> paths = platform::UI().ChooseFilesToOpen(request);
  if (paths.empty()) return;
  model_.LoadLayers(paths.front());
  Refresh(true);
}

void LayersManagerDialog::MakeCurrent() {
  const std::vector<LayerRow> rows = SelectedRows();
  // The count is tested here too, so the method does not depend on the button's enabled state.
  // When the model refuses the row, the widgets stay as they are.
  if (rows.size() != 1 || !model_.MakeCurrent(rows.front())) return;
  Refresh(true);
  ShowCurrent();
}

// Called by the timer, so it returns early while the index is unchanged and the text field is not
// rewritten four times a second.
void LayersManagerDialog::ShowCurrent() {
  const int current = model_.Layers().GetCurrentIndex();
  if (current == lastCurrent_) return;
  lastCurrent_ = current;
  if (const Layer* l = model_.Layers().Peek(current)) currentName_->setText(platform::qt::ToQ(l->name));
}

// The timer stops first, so no tick reads the tables once closing has begun. Commit comes before
// the base call, so the model is final when the caller learns of the acceptance.
void LayersManagerDialog::accept() {
  timer_.stop();
  model_.Commit();
  QDialog::accept();
}

// Qt also comes here for Escape and for the window's close button, so these undo the changes just
// as Cancel does. Restore is needed because the commands have already altered the drawing's
// layers.
void LayersManagerDialog::reject() {
  timer_.stop();
  model_.Restore();
  QDialog::reject();
}

}  // namespace styles::ui
