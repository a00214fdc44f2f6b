#pragma once
// A simulator's document: it holds the simulation data, takes over the block
// another program handed over when a new document is made, and opens and
// saves the document files. It never edits the data, so it is never modified.

#include <string>

#include "platform/byte_stream.h"
#include "simulators/shell/data/sim_file.h"

namespace sim {

template <class Data>
class CSimDocument {
 public:
  Data data;
  // The shared-memory block a new document takes over.
  std::string blockName = Data::kBlockName;

  const std::string& Path() const { return path_; }
  bool IsModified() const { return false; }

  // Takes the handed-over block when there is one; otherwise the data that
  // was there stays.
  bool OnNewDocument() {
    path_.clear();
    data.ReceiveFromMapping(blockName);
    return true;
  }
  // False only when the file cannot be read at all (reported with its name).
  // A file the data refuses still becomes the document, keeping the data that
  // was shown; dataRead tells which happened.
  bool OnOpenDocument(const std::string& path, bool& dataRead) {
    dataRead = false;
    auto file = OpenForReading(path);
    if (!file) return false;
    dataRead = data.Read(*file, path);
    path_ = path;
    return true;
  }
  bool OnSaveDocument(const std::string& path) {
    if (!data.Save(path)) return false;
    path_ = path;
    return true;
  }

 private:
  std::string path_;
};

}  // namespace sim
