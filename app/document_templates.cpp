/*
 * Numbers documents and opens them through factories kept by template number. A CDocTemplate reads
 * its extension and filter name out of one newline-separated string.
 */
#include "app/document_templates.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <atomic>
#include <map>
#include <sstream>
#include <vector>

namespace {
std::atomic<int32_t> g_lastSerial{0};

// Created on first use, so factories can be set even during static initialisation. There is no
// lock.
std::map<int, CDocTemplate::Factory>& Factories() {
  static std::map<int, CDocTemplate::Factory> factories;
  return factories;
}

// Empty fields count: "\nKV1\nKV1\nX\n.kv1" has "" as field 0 and ".kv1" as field 4.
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
  // Uses find because operator[] would add an empty entry. The caller gets a copy, which a later
  // SetDocumentFactory does not change.
  const auto it = Factories().find(templateNumber);
  return it != Factories().end() ? it->second : CDocTemplate::Factory();
}
