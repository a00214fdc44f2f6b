/*
 * Lists the printers from an installable enumerator, adds a PDF entry last and finds stored device
 * names in the result. The default constructor enumerates at once, so SetEnumerator must run
 * before the first such list is made.
 */
#include "app/printer_list.h"

#include "platform/string_table.h"
#include "platform/text.h"

namespace {
// Built on first use, so it is ready even for a caller that runs during static initialisation.
CPrinterList::Enumerator& InstalledEnumerator() {
  static CPrinterList::Enumerator enumerator;
  return enumerator;
}
}  // namespace

CPrinterList::CPrinterList() { Enumerate(); }

CPrinterList::CPrinterList(std::vector<PrinterEntry> printers) : printers_(std::move(printers)) {}

void CPrinterList::SetEnumerator(Enumerator enumerator) { InstalledEnumerator() = std::move(enumerator); }

void CPrinterList::Enumerate() {
  if (const Enumerator& e = InstalledEnumerator()) {
    for (PrinterEntry& p : e()) printers_.push_back(std::move(p));
  }
  // A machine without printers still prints, into a PDF file.
  printers_.push_back({std::string(kPdfPrinterName), {}, {}, "PDF"});
}

std::string CPrinterList::GetName(int i) const {
  return i >= 0 && i < GetCount() ? printers_[static_cast<size_t>(i)].name : platform::LoadText(platform::text_id::kAppError);
}

std::string CPrinterList::GetPort(int i) const {
  return i >= 0 && i < GetCount() ? printers_[static_cast<size_t>(i)].port : platform::LoadText(platform::text_id::kAppError);
}

// Two passes let a full match anywhere win over an earlier printer that merely begins with the
// name.
int CPrinterList::FindByName(std::string_view name) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (platform::text::EqualsNoCase(printers_[static_cast<size_t>(i)].name, name)) return i;
  }
  // Only a name cut to the stored length can stand for a longer one.
  if (name.size() != kStoredDeviceNameLength) return -1;
  for (int i = 0; i < GetCount(); ++i) {
    if (platform::text::StartsWithNoCase(printers_[static_cast<size_t>(i)].name, name)) return i;
  }
  return -1;
}
