#pragma once
// The printers installed on this machine, in enumeration order, and the
// lookup of a stored device name among them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct PrinterEntry {
  std::string name, location, share, port;
};

class CPrinterList {
 public:
  using Enumerator = std::function<std::vector<PrinterEntry>()>;

  // Enumerates with the installed enumerator (the desktop's printers), then
  // the PDF file.
  CPrinterList();
  explicit CPrinterList(std::vector<PrinterEntry> printers);

  void Enumerate();
  int GetCount() const { return static_cast<int>(printers_.size()); }
  // "Error" past the list.
  std::string GetName(int index) const;
  std::string GetPort(int index) const;
  // The first printer of that name (case-insensitive). A stored device name
  // holds at most 31 characters: a name of exactly 31 also finds the first
  // printer whose name begins with it. -1 when none matches.
  int FindByName(std::string_view name) const;

  // The program's printer enumeration (the Qt printing backend installs it).
  static void SetEnumerator(Enumerator enumerator);

 private:
  std::vector<PrinterEntry> printers_;
};

// Qt's own PDF output, offered after the system's printers on every machine.
inline constexpr std::string_view kPdfPrinterName = "PDF file";

// Characters a stored device name keeps.
inline constexpr size_t kStoredDeviceNameLength = 31;
