#include "controls/help_viewer.h"

#include <QAction>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "controls/help_files.h"
#include "platform/paths.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace controls::help {
namespace {

using platform::qt::ToQ;

QPointer<HelpViewer>& HelpViewerSlot() {
  static QPointer<HelpViewer> viewer;
  return viewer;
}

constexpr int kHelpViewerWidth = 760, kHelpViewerHeight = 620;

}  // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("helpViewer"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ToQ(platform::LoadText(platform::text_id::kHelpViewerCaption)));
  browser_->setObjectName(QStringLiteral("helpBrowser"));
  browser_->setOpenExternalLinks(false);
  auto* bar = new QToolBar(this);
  QAction* back = bar->addAction(ToQ(platform::LoadText(platform::text_id::kHelpViewerBack)), browser_,
                                 &QTextBrowser::backward);
  QAction* forward = bar->addAction(ToQ(platform::LoadText(platform::text_id::kHelpViewerForward)), browser_,
                                    &QTextBrowser::forward);
  bar->addAction(ToQ(platform::LoadText(platform::text_id::kHelpViewerContents)), this, [this] {
    if (!contents_.empty()) ShowPage(contents_, {});
  });
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(browser_, 1);
  resize(kHelpViewerWidth, kHelpViewerHeight);
}

void HelpViewer::ShowPage(const std::string& file, const std::string& fragment) {
  contents_ = platform::paths::Join(platform::paths::Parent(file), "index.htm");
  QUrl url = QUrl::fromLocalFile(ToQ(file));
  if (!fragment.empty()) url.setFragment(ToQ(fragment));
  browser_->setSource(url);
}

std::string HelpViewer::CurrentFile() const { return browser_->source().toLocalFile().toStdString(); }

bool OpenHelpAddress(const std::string& address) {
  const HelpTarget target = ResolveHelpAddress(address);
  if (target.file.empty()) {
    platform::ShowWarning(platform::FormatText(platform::text_id::kHelpPageMissing, target.missing));
    return false;
  }
  QPointer<HelpViewer>& viewer = HelpViewerSlot();
  if (!viewer) viewer = new HelpViewer;
  viewer->ShowPage(target.file, target.fragment);
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return true;
}

HelpViewer* CurrentHelpViewer() { return HelpViewerSlot().data(); }

}  // namespace controls::help
