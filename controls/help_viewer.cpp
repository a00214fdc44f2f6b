#include "controls/help_viewer.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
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

// A modal dialog blocks every window but its own children: the help window
// joins the topmost one as a child, so it takes input beside it.
void FollowTopModal() {
  HelpViewer* viewer = HelpViewerSlot().data();
  if (!viewer || !viewer->isVisible()) return;
  QWindow* own = viewer->windowHandle();
  QWidget* modal = QApplication::activeModalWidget();
  QWindow* target = modal && modal != viewer ? modal->window()->windowHandle() : nullptr;
  if (own && own->transientParent() != target) own->setTransientParent(target);
}

// Follows modal dialogs as they open and close for as long as the program runs.
class ModalWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if ((t == QEvent::Show || t == QEvent::Hide) && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (w->isWindow() && w->isModal()) QTimer::singleShot(0, this, &FollowTopModal);
    }
    return false;
  }
};

void WatchModalDialogs() {
  static QPointer<ModalWatch> watch;
  if (watch || !qApp) return;
  watch = new ModalWatch;
  watch->setParent(qApp);
  qApp->installEventFilter(watch);
}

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
  WatchModalDialogs();
  FollowTopModal();
  viewer->raise();
  viewer->activateWindow();
  return true;
}

HelpViewer* CurrentHelpViewer() { return HelpViewerSlot().data(); }

}  // namespace controls::help
