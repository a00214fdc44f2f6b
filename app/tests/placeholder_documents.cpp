/*
 * Provides simple MDI windows that stand in for real drawing windows, and registers them as the
 * factories for document kinds 1 and 2. The factories are global, so each install needs its
 * matching removal.
 */
#include "app/tests/placeholder_documents.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "platform/paths.h"
#include "platform/qt/qt_user_interaction.h"

using platform::qt::ToQ;

namespace app::testing {

PlaceholderDocumentView::PlaceholderDocumentView(int resourceId, const std::string& path, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("id%1").arg(resourceId));
  document_.pathName = path;
  const bool cad = resourceId == kCadTemplateResource;
  // A document with a path is titled by its file name. One without gets the word for its kind and
  // its serial number, so serial 3 gives "Drawing3" or "CamProject3".
  document_.title = path.empty() ? std::string(cad ? "Drawing" : "CamProject") +
                                       std::to_string(document_.SerialNumber())
                                 : platform::paths::FileName(path);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(ToQ(path), this);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
}

void InstallPlaceholderDocuments() {
  for (int kind : {1, 2}) {
    const int resource = kind == 1 ? kCadTemplateResource : kCamTemplateResource;
    // The resource is captured by value, because the factory is called long after this loop has
    // ended.
    SetDocumentFactory(kind, [resource](QMdiArea& area, const std::string& path) -> QMdiSubWindow* {
      auto* view = new PlaceholderDocumentView(resource, path);
      QMdiSubWindow* child = area.addSubWindow(view);
      // Closing the window deletes it together with the view and the document inside the view.
      child->setAttribute(Qt::WA_DeleteOnClose);
      child->setWindowTitle(ToQ(view->Document().title));
      child->resize(640, 480);
      child->show();
      return child;
    });
  }
}

void RemovePlaceholderDocuments() {
  SetDocumentFactory(1, {});
  SetDocumentFactory(2, {});
}

}  // namespace app::testing
