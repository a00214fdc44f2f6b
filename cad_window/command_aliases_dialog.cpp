/*
 * Lays out the alias manager and connects its filter box, list and buttons. The list works
 * directly on the maps of the aliases object passed in, and the dialog keeps no copy of them to
 * restore on Cancel. Choosing a filter refills the list with the number stored in the chosen item;
 * Remove all empties the maps at once and starts again from the full list.
 */
#include "cad_window/command_aliases_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "drawing_view/command_table.h"
#include "controls/alias_list.h"
#include "platform/qt/button_texts.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

CommandAliasesDialog::CommandAliasesDialog(CommandAliases& aliases, const CommandTable& table,
                                           const UserScriptCommands& scripts, QWidget* parent)
    : ContextDialog(kDialogId, parent), aliases_(aliases), table_(table), source_(table, scripts) {
  setWindowTitle(QString::fromStdString(platform::LoadText(platform::text_id::kAliasesManagerTitle)));
  resize(550, 370);

  filter_ = new QComboBox(this);
  filter_->setObjectName(QStringLiteral("id%1").arg(kFilterId));
  list_ = new AliasList(this, kListId);
  list_->setObjectName(QStringLiteral("id%1").arg(kListId));
  list_->SetColumnHeader();
  // The list needs its command source and maps before FillFilter, further down, makes it show
  // rows.
  list_->SetCommandData(&source_, &aliases_.Maps());

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  // Called before the CAD texts are set, so that those are the ones left on the three buttons.
  platform::qt::UseProgramButtonTexts(*buttons);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromStdString(platform::LoadText(platform::text_id::kCadButtonOk)));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("id1"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdString(platform::LoadText(platform::text_id::kCadButtonCancel)));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("id2"));
  QPushButton* help = buttons->button(QDialogButtonBox::Help);
  help->setText(QString::fromStdString(platform::LoadText(platform::text_id::kCadButtonHelp)));
  help->setObjectName(QStringLiteral("id9"));
  auto* removeAll = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kAliasesRemoveAll)), this);
  removeAll->setObjectName(QStringLiteral("id%1").arg(kRemoveAllId));
  connect(help, &QPushButton::clicked, this, &ContextDialog::OnHelpButton);
  connect(removeAll, &QPushButton::clicked, this, &CommandAliasesDialog::OnRemoveAll);
  connect(buttons, &QDialogButtonBox::accepted, this, &CommandAliasesDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kAliasesFilterLabel)), this));
  top->addWidget(filter_, 1);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(removeAll);
  bottom->addStretch(1);
  bottom->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(list_, 1);
  layout->addWidget(line);
  layout->addLayout(bottom);

  FillFilter();
  // Connected after the first fill, which FillFilter has already done itself.
  connect(filter_, &QComboBox::currentIndexChanged, this, [this] { FillList(); });
  OnInitDialog();
}

void CommandAliasesDialog::FillFilter() {
  // Clearing and refilling the box changes its current index, and each change would refill the
  // list from a half-built box. With signals blocked, the one FillList call at the end does the
  // work.
  const QSignalBlocker quiet(filter_);
  filter_->clear();
  // The item data is the filter value FillList passes on: -1 for all, otherwise the category
  // index.
  filter_->addItem(Q(platform::LoadText(platform::text_id::kFilterAll)), -1);
  for (int i = 0; i < table_.CategoryCount(); ++i) filter_->addItem(Q(table_.CategoryName(i)), i);
  filter_->setCurrentIndex(0);
  FillList();
}

void CommandAliasesDialog::FillList() { list_->Fill(filter_->currentData().toInt()); }

void CommandAliasesDialog::OnRemoveAll() {
  // Ended before the maps are emptied, so that no cell is still being edited when its alias
  // disappears and the list is refilled.
  if (list_->IsEditing()) list_->EndEdit(false);
  aliases_.RemoveAll();
  // Also puts the filter back to all commands.
  FillFilter();
}

void CommandAliasesDialog::accept() {
  // OK can be pressed while a cell is still open, so the edit is ended with true here, where
  // Remove all passes false.
  if (list_->IsEditing()) list_->EndEdit(true);
  QDialog::accept();
}
