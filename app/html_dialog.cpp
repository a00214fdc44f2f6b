/*
 * Shows one page in a browser that fills the dialog, and keeps the dialog's rectangle in the
 * settings file between runs. OnInitDialog places the window and loads the address, so the address
 * must be set before it; reject stores the rectangle.
 */
#include "app/html_dialog.h"

#include <QFileInfo>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/settings_file.h"

namespace {
constexpr const char* kSection = "DialHtml";
}  // namespace

DialHtmlRect LoadDialHtmlRect(CSettingsFile& settings) {
  DialHtmlRect r;
  r.set = settings.GetInt(kSection, "set", 0);
  r.left = settings.GetInt(kSection, "left", 0);
  r.right = settings.GetInt(kSection, "right", 400);
  r.top = settings.GetInt(kSection, "top", 400);
  r.bottom = settings.GetInt(kSection, "bottom", 0);
  return r;
}

void SaveDialHtmlRect(CSettingsFile& settings, const QRect& rect) {
  settings.WriteInt(kSection, "set", 1);
  settings.WriteInt(kSection, "left", rect.left());
  // The edge is left plus width because QRect::right() is one less: left 100 and width 400 store
  // 500, and loading gets the width back as 500 - 100.
  settings.WriteInt(kSection, "right", rect.left() + rect.width());
  settings.WriteInt(kSection, "top", rect.top());
  settings.WriteInt(kSection, "bottom", rect.top() + rect.height());
}

CDialHtml::CDialHtml(QWidget* parent) : ContextDialog(kTemplateId, parent), browser_(new QTextBrowser(this)) {
  setSizeGripEnabled(true);
  browser_->setObjectName(QStringLiteral("id%1").arg(kBrowserId));
  browser_->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(400, 400);
}

void CDialHtml::OnInitDialog() {
  ContextDialog::OnInitDialog();
  CSettingsFile settings;
  const DialHtmlRect r = LoadDialHtmlRect(settings);
  // While set is 0 the default edges are not used (their height would be 0 - 400); the dialog is
  // centred on its parent, else on the screen.
  if (r.set != 0) {
    setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  } else if (QWidget* p = parentWidget()) {
    move(p->geometry().center() - QPoint(width() / 2, height() / 2));
  } else if (const QScreen* s = screen()) {
    move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
  const QString page = QString::fromStdString(address);
  // A path that exists becomes a file URL; any other text is taken as an address.
  const QUrl url = QFileInfo::exists(page) ? QUrl::fromLocalFile(page) : QUrl(page);
  browser_->setSource(url);
}

void CDialHtml::reject() {
  CSettingsFile settings;
  SaveDialHtmlRect(settings, geometry());
  ContextDialog::reject();
}
