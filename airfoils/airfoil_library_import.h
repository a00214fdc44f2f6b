#pragma once
// Importing airfoil files into the open library. One file goes through its
// reader as the user would read it, with the reader's own messages; several
// files are read quietly, stored in one transaction, and reported once: the
// names stored, the ones to check, and every file left out with its reason.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "airfoils/airfoil_selection.h"

class CAirfoil;
class CAirfoilDatabase;

struct LibraryImportReport {
  struct LeftOut {
    std::string file;
    std::string reason;  // the reader's or the database's own messages
  };
  int chosen = 0;
  std::vector<std::string> added;    // names stored, in the order of the files
  std::vector<std::string> toCheck;  // stored, but the end points are off
  std::vector<LeftOut> leftOut;
  // Stored, but under a new name: the library already held the one read.
  struct Renamed {
    std::string file;
    std::string asRead;
    std::string storedAs;
  };
  std::vector<Renamed> renamed;
};

// Into the program's open library (LibraryDatabase); without one nothing
// is imported and nothing shown.
LibraryImportReport ImportIntoLibrary(AirfoilFileKind kind, const std::vector<std::string>& files, bool normalise);
// The one message of an import of several files.
std::string ImportSummaryText(const LibraryImportReport& report);

// Shared by the import and the airfoil's own save.
// The name cut to the stored length, then numbered ("~1", "~2", ...) until
// taken says no.
std::string UniqueAirfoilName(std::string_view name, const std::function<bool(const std::string&)>& taken);
// Inserts the airfoil's record under its name as it is, and its points; the
// new key in id. The caller holds the transaction.
bool InsertAirfoilRecord(const CAirfoil& airfoil, CAirfoilDatabase* database, int32_t& id);
