/*
 * Offers the program's languages in a combo box and returns the chosen position as the language
 * code. The result is read from the combo after the dialog has ended, so cancelling also yields a
 * code.
 */
#include "app/language_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_startup.h"
#include "platform/string_table.h"

CLanguageDialog::CLanguageDialog(QWidget* parent) : QDialog(parent), combo_(new QComboBox(this)) {
  setObjectName(QStringLiteral("id%1").arg(kResourceId));
  setWindowTitle(QString::fromStdString(platform::LoadText(platform::text_id::kLangLanguage)));
  combo_->setObjectName(QStringLiteral("id3151"));
  // The row index is used as the language code, so Languages() must list the languages in the
  // order of their codes, starting from 0.
  for (const auto& l : startup::Languages()) combo_->addItem(QString::fromUtf8(l.name));
  combo_->setCurrentIndex(startup::kLanguageEnglish);
  auto* ok = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kLangOK)), this);
  ok->setObjectName(QStringLiteral("id1"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kLangLanguageLabel)), this));
  row->addWidget(combo_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(ok, 0, Qt::AlignRight);
}

int CLanguageDialog::SelectedCode() const { return combo_->currentIndex(); }

int AskLanguage(QWidget* parent) {
  CLanguageDialog dialog(parent);
  dialog.exec();
  return dialog.SelectedCode();
}
