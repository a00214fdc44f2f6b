#include "app/document_templates.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <atomic>
#include <map>
#include <sstream>
#include <vector>

#include "platform/paths.h"
#include "platform/qt/qt_user_interaction.h"

using platform::qt::ToQ;

namespace {
std::atomic<int32_t> g_lastSerial{0};

std::map<int, CDocTemplate::Factory>& Factories() {
  static std::map<int, CDocTemplate::Factory> factories;
  return factories;
}

std::vector<std::string> SplitFields(const std::string& strings) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(strings);
  while (std::getline(in, field, '\n')) fields.push_back(field);
  return fields;
}
}  // namespace

CMyDocument::CMyDocument() : serialNumber_(++g_lastSerial) {}
CMyDocument::~CMyDocument() = default;

CDocTemplate::CDocTemplate(int resourceId, std::string documentStrings, Factory factory)
    : resourceId_(resourceId), strings_(std::move(documentStrings)), factory_(std::move(factory)) {}

std::string CDocTemplate::Extension() const {
  const auto fields = SplitFields(strings_);
  return fields.size() > 4 ? fields[4] : std::string();
}

std::string CDocTemplate::FilterName() const {
  const auto fields = SplitFields(strings_);
  return fields.size() > 3 ? fields[3] : std::string();
}

QMdiSubWindow* CDocTemplate::OpenDocumentFile(QMdiArea& area, const std::string& path) const {
  return factory_ ? factory_(area, path) : nullptr;
}

void SetDocumentFactory(int templateNumber, CDocTemplate::Factory factory) {
  Factories()[templateNumber] = std::move(factory);
}

CDocTemplate::Factory DocumentFactory(int templateNumber) {
  if (auto it = Factories().find(templateNumber); it != Factories().end() && it->second) return it->second;
  const int resource = templateNumber == 1 ? kCadTemplateResource : kCamTemplateResource;
  return [resource](QMdiArea& area, const std::string& path) -> QMdiSubWindow* {
    auto* view = new PlaceholderDocumentView(resource, path);
    QMdiSubWindow* child = area.addSubWindow(view);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(ToQ(view->Document().title));
    child->resize(640, 480);
    child->show();
    return child;
  };
}

PlaceholderDocumentView::PlaceholderDocumentView(int resourceId, const std::string& path, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("id%1").arg(resourceId));
  document_.pathName = path;
  const bool cad = resourceId == kCadTemplateResource;
  document_.title = path.empty() ? std::string(cad ? "Drawing" : "CamProject") +
                                       std::to_string(document_.SerialNumber())
                                 : platform::paths::FileName(path);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(ToQ(path.empty() ? std::string() : path), this);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
}
