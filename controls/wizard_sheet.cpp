/*
 * Runs a stack of pages as a wizard dialog. A press of Next or Back goes through Move, which asks
 * the active page's handler, lets WizardMoveTarget turn the answer into an index and hands that to
 * SetActivePage. The index active_ is the state the methods share; it stays -1 until the first
 * activation, which exec makes if nobody did so before. Pages therefore have to be added before
 * exec.
 */
#include "controls/wizard_sheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/color_ctrl.h"
#include "controls/dialog_help.h"
#include "platform/string_table.h"

CWizardPage::CWizardPage(QString caption, QWidget* parent) : QWidget(parent), caption_(std::move(caption)) {}

CProgetto* CWizardPage::GetParentSheetProject() const { return sheet_ ? sheet_->project : nullptr; }

CWizardSheet::CWizardSheet(QString caption, QWidget* parent) : QDialog(parent), caption_(std::move(caption)) {
  setWindowTitle(caption_);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  bandFrame_ = new QFrame(this);
  bandFrame_->setFixedHeight(kBandHeight);
  // Needed for the palette colour set by SetBandColor to be painted.
  bandFrame_->setAutoFillBackground(true);
  bandFrame_->hide();
  layout->addWidget(bandFrame_);
  stack_ = new QStackedWidget(this);
  layout->addWidget(stack_, 1);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  layout->addWidget(line);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(6, 0, 6, 0);
  buttons->addStretch(1);
  back_ = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kBackButton)), this);
  next_ = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kNextButton)), this);
  finish_ = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kFinishButton)), this);
  auto* cancel = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kCancelButton)), this);
  auto* help = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kHelpButton)), this);
  const std::pair<QPushButton*, int> ids[] = {
      {back_, kBackId}, {next_, kNextId}, {finish_, kIdWizFinish}, {cancel, kCancelId}, {help, kHelpId}};
  for (const auto& [b, id] : ids) {
    controls::SetControlId(b, id);
    // Otherwise a button with the focus would become the default one and take Enter from the
    // button chosen in SetWizardButtons.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(back_, &QPushButton::clicked, this, [this] { PressBack(); });
  connect(next_, &QPushButton::clicked, this, [this] { PressNext(); });
  connect(finish_, &QPushButton::clicked, this, [this] { PressFinish(); });
  connect(cancel, &QPushButton::clicked, this, &CWizardSheet::reject);
  // Needs the three buttons created above, as it uses their pointers.
  SetWizardButtons(buttonFlags_);
  controls::help::InstallDialogHelp(this, [this] { return HelpTemplateId(); });
}

// The topic of the page shown (its id), else the sheet's own.
int CWizardSheet::HelpTemplateId() const {
  const CWizardPage* page = GetActivePage();
  const int pageId = page ? controls::help::ControlId(page) : -1;
  // Ids of 0 or below count as no id.
  if (pageId > 0) return pageId;
  // Neither has an id: topic 0, the help's contents.
  return std::max(controls::help::ControlId(this), 0);
}

CWizardSheet::~CWizardSheet() = default;

int CWizardSheet::AddPage(CWizardPage* page) {
  page->sheet_ = this;
  // The stack becomes the page's Qt parent. It also makes the first page its current widget, but
  // active_ does not change, so no page hook runs yet.
  stack_->addWidget(page);
  pages_.push_back(page);
  return GetPageCount() - 1;
}

CWizardPage* CWizardSheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[index] : nullptr;
}

int CWizardSheet::GetPageIndex(const CWizardPage* page) const {
  for (int i = 0; i < GetPageCount(); ++i)
    if (pages_[i] == page) return i;
  return -1;
}

bool CWizardSheet::SetActivePage(int index) {
  CWizardPage* target = GetPage(index);
  if (!target || index == active_) return false;
  // The old page is asked before anything changes, so a refusal leaves index, stack and title as
  // they were.
  if (CWizardPage* old = GetActivePage(); old && !old->OnKillActive()) return false;
  // Set before the page hooks below, so that GetActivePage already returns the new page when they
  // call back into the sheet.
  active_ = index;
  stack_->setCurrentWidget(target);
  if (!target->initialised_) {
    // Marked before the call, so that a nested activation from OnInitDialog cannot build the page
    // twice.
    target->initialised_ = true;
    target->OnInitDialog();
  }
  target->OnSetActive();
  ShowCaption();
  if (const int id = controls::help::ControlId(target); id > 0) controls::help::RecordHelpWindow(target, id, target->Caption().toStdString());
  return true;
}

void CWizardSheet::Move(int step) {
  CWizardPage* page = GetActivePage();
  if (!page) return;
  const controls::WizardMove move = step > 0 ? page->OnWizardNext() : page->OnWizardBack();
  // active_ is read after the handler has run. A handler that moved the sheet itself must return
  // Stay, or the default step would be added to the new index.
  const int target = controls::WizardMoveTarget(move, active_, step, GetPageCount());
  if (target < 0 || !SetActivePage(target)) return;
  // Set only after a successful move, so the new page's OnSetActive still sees the direction of
  // the move before.
  direction_ = step > 0 ? WizardDirection::Forward : WizardDirection::Back;
  OnWizardDirection(direction_);
}

void CWizardSheet::PressFinish() {
  CWizardPage* page = GetActivePage();
  // The method is public and can be called without a click, hence the test of the button's state.
  if (!page || !finish_->isEnabled() || !page->OnWizardFinish()) return;
  done(kIdWizFinish);
}

void CWizardSheet::reject() {
  // Escape and the window's close button also end here in a QDialog, so the page can refuse those
  // as well as Cancel.
  if (CWizardPage* page = GetActivePage(); page && !page->OnQueryCancel()) return;
  QDialog::reject();
}

int CWizardSheet::exec() {
  // A start index outside the pages falls back to 0. A later run keeps the page that was active
  // last.
  if (active_ < 0) SetActivePage(GetPage(start_) ? start_ : 0);
  return QDialog::exec();
}

void CWizardSheet::SetWizardButtons(unsigned flags) {
  buttonFlags_ = flags;
  const controls::WizardButtonStates s = controls::ButtonStatesFor(flags);
  back_->setEnabled(s.backEnabled);
  next_->setVisible(s.nextVisible);
  next_->setEnabled(s.nextEnabled);
  finish_->setVisible(s.finishVisible);
  finish_->setEnabled(s.finishEnabled);
  // Enter presses the button that moves on.
  next_->setDefault(s.nextEnabled);
  finish_->setDefault(s.finishEnabled);
}

void CWizardSheet::SetBandColor(std::optional<unsigned> rgb) {
  band_ = rgb;
  bandFrame_->setVisible(rgb.has_value());
  if (!rgb) return;
  QPalette p = bandFrame_->palette();
  // The colour is 0x00RRGGBB: 0x336699 gives red 51, green 102 and blue 153.
  p.setColor(QPalette::Window, QColor::fromRgb((*rgb >> 16) & 0xFF, (*rgb >> 8) & 0xFF, *rgb & 0xFF));
  bandFrame_->setPalette(p);
}

void CWizardSheet::SetBandHeight(int pixels) { bandFrame_->setFixedHeight(pixels); }

void CWizardSheet::ShowCaption() {
  const CWizardPage* page = GetActivePage();
  setWindowTitle(page && !page->Caption().isEmpty() ? page->Caption() : caption_);
}
