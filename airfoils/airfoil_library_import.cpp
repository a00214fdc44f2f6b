#include "airfoils/airfoil_library_import.h"

#include <atomic>
#include <future>
#include <memory>
#include <set>
#include <system_error>
#include <thread>
#include <string>
#include <vector>

#include "airfoils/airfoil.h"
#include "airfoils/airfoil_database.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace {

namespace text = platform::text;

// Keeps the messages shown while one file is read and stored, for the
// report; questions and everything else still reach the user.
class CollectedMessages final : public platform::PassingUserInteraction {
 public:
  platform::Answer ShowMessage(const platform::MessageRequest& r) override {
    if (r.kind == platform::MessageKind::Question) return Next().ShowMessage(r);
    texts.push_back(r.text);
    return r.defaultAnswer;
  }

  // The texts so far on one line each, and forgets them.
  std::string Take() {
    std::string joined;
    for (const std::string& t : texts) {
      if (!joined.empty()) joined += ' ';
      joined += text::Trim(t, " \t\r\n");
    }
    texts.clear();
    return joined;
  }

  std::vector<std::string> texts;

 private:
  platform::ScopedUserInteraction scope_{*this};
};

// The one file of a single import, through its reader with its messages.
LibraryImportReport ImportOne(AirfoilFileKind kind, const std::string& file, bool normalise) {
  LibraryImportReport report;
  report.chosen = 1;
  CAirfoil airfoil;
  bool stored = false;
  switch (kind) {
    case AirfoilFileKind::Pro:
      if (airfoil.ReadProV2(file, false, normalise) == 1 || airfoil.ReadProV1(file, false, normalise) == 1) {
        airfoil.Id = -1;
        stored = airfoil.SaveToLibrary(LibraryDatabase());
      }
      break;
    case AirfoilFileKind::Dat:
      stored = airfoil.ReadDat(file, true, normalise, true) == 1;
      break;
    case AirfoilFileKind::Koo:
      stored = airfoil.ReadKoo(file, true, normalise, true) == 1;
      break;
    case AirfoilFileKind::Cor:
      stored = airfoil.ReadCor(file, normalise) == 1;
      break;
  }
  if (stored) {
    report.added.push_back(airfoil.Nome);
  } else {
    report.leftOut.push_back({file, {}});
  }
  return report;
}

// Reads one file of a batch without storing it: true when it gives an
// airfoil to store; endsChecked tells whether the single import would also
// have checked its end points.
bool ReadForBatch(CAirfoil& airfoil, AirfoilFileKind kind, const std::string& file, bool normalise, bool& endsChecked) {
  airfoil.Id = -1;
  endsChecked = kind == AirfoilFileKind::Dat || kind == AirfoilFileKind::Cor;
  switch (kind) {
    case AirfoilFileKind::Pro:
      if (airfoil.ReadProV2(file, false, normalise) != 1 && airfoil.ReadProV1(file, false, normalise) != 1) {
        return false;
      }
      airfoil.Id = -1;
      return true;
    case AirfoilFileKind::Dat:
      return airfoil.ReadDat(file, false, normalise, false) == 1;
    case AirfoilFileKind::Koo:
      return airfoil.ReadKoo(file, false, normalise, false) == 1;
    case AirfoilFileKind::Cor:
      return airfoil.ReadCor(file, normalise, false, false) == 1;
  }
  return false;
}

std::set<std::string, text::LessNoCase> StoredNames(CAirfoilDatabase* db) {
  std::set<std::string, text::LessNoCase> names;
  std::vector<CAirfoilDatabase::Row> rows;
  if (db->Execute("SELECT [Nome] FROM [Amperla] WHERE [Nome] IS NOT NULL", {}, &rows)) {
    for (CAirfoilDatabase::Row& row : rows) names.insert(AsText(row[0]));
  }
  return names;
}


// Files read ahead at a time: enough to keep the thread that measures them
// busy, few enough to hold only a little of a large import.
constexpr size_t kReadAheadFiles = 32;

// One file of a batch as read ahead of its turn to be stored.
struct ReadAhead {
  std::string file;
  std::string startName;  // the airfoil's name before the file was read
  bool read = false;
  std::string reason;  // the reader's messages, when it gave no airfoil
  bool endsOff = false;
  std::string endMessages;
  std::unique_ptr<CAirfoil> airfoil;  // as read (the name it left when it gave none)
};

// Reads one file of a batch into reader, as its turn in a batch does, and
// keeps what it gave; reader goes on to the next file.
ReadAhead ReadOneOfBatch(CAirfoil& reader, AirfoilFileKind kind, const std::string& file, bool normalise,
                         CollectedMessages& messages) {
  ReadAhead entry;
  entry.file = file;
  entry.startName = reader.Nome;
  bool endsChecked = false;
  entry.read = ReadForBatch(reader, kind, file, normalise, endsChecked);
  if (!entry.read) {
    entry.reason = messages.Take();
  } else {
    bool hardError = false;
    entry.endsOff = endsChecked && reader.Validate(hardError, true) != 1;
    entry.endMessages = messages.Take();
  }
  entry.airfoil = std::make_unique<CAirfoil>(reader);
  return entry;
}

// A block of files read ahead, and for each whether its figures are worked
// out yet: by a thread of its own, going through the block in order, or by
// the storing thread when it gets to a file first. So a thread that is slow
// to run (a busy machine) holds up the storing by one file at most.
struct Block {
  enum : int { kFree, kMeasuring, kMeasured };
  std::vector<ReadAhead> entries;
  std::unique_ptr<std::atomic<int>[]> states;

  void Reset() {
    entries.clear();
    states.reset();
  }
  // After the entries are read, before anyone measures them.
  void Ready() { states = std::make_unique<std::atomic<int>[]>(entries.size()); }

  bool Claim(size_t i) {
    int free = kFree;
    return states[i].compare_exchange_strong(free, kMeasuring, std::memory_order_acq_rel);
  }
  void Measure(size_t i) {
    if (entries[i].read) entries[i].airfoil->ComputeMaxima();
    states[i].store(kMeasured, std::memory_order_release);
  }

  // On the measuring thread. A failure there leaves the file to the storing
  // thread, where it shows.
  void MeasureFree() {
    for (size_t i = 0; i < entries.size(); ++i) {
      if (!Claim(i)) continue;
      try {
        Measure(i);
      } catch (...) {
        states[i].store(kFree, std::memory_order_release);
        return;
      }
    }
  }

  // On the storing thread, before entry i is stored.
  void EnsureMeasured(size_t i) {
    while (!Claim(i)) {
      if (states[i].load(std::memory_order_acquire) == kMeasured) return;
      std::this_thread::yield();  // the other thread is at it
    }
    Measure(i);
  }
};

// Starts the thread that measures the block; without one, the storing
// thread measures every file itself.
std::future<void> MeasureLater(Block& block) {
  try {
    return std::async(std::launch::async, [&block] { block.MeasureFree(); });
  } catch (const std::system_error&) {
    return {};
  }
}

}  // namespace

LibraryImportReport ImportIntoLibrary(AirfoilFileKind kind, const std::vector<std::string>& files, bool normalise) {
  LibraryImportReport report;
  report.chosen = static_cast<int>(files.size());
  CAirfoilDatabase* db = OpenedLibraryDatabase();
  if (!db || files.empty()) return report;
  if (files.size() == 1) return ImportOne(kind, files.front(), normalise);

  platform::WaitCursor wait;
  {
    CollectedMessages messages;
    if (!db->Begin()) {
      for (const std::string& file : files) report.leftOut.push_back({file, messages.Take()});
    } else {
      // Names are matched without regard to case, as the library's lookup does.
      std::set<std::string, text::LessNoCase> taken = StoredNames(db);
      std::vector<std::string> addedFiles;
      // One airfoil for all files: a file without a title keeps the name
      // before it. The files are read ahead into reader, and their figures
      // worked out on a thread of their own while the next files are read;
      // airfoil is the one each file's turn starts from.
      auto airfoil = std::make_unique<CAirfoil>();
      CAirfoil reader;
      // Two blocks in turn: while one is stored, the next is read and
      // measured, each block by a thread of its own. The blocks outlive the
      // futures that work on them.
      Block blocks[2];
      std::future<void> measuring[2];
      size_t next = 0;
      auto readBlock = [&](Block& block) {
        block.Reset();
        block.entries.reserve(kReadAheadFiles);
        for (; next < files.size() && block.entries.size() < kReadAheadFiles; ++next) {
          block.entries.push_back(ReadOneOfBatch(reader, kind, files[next], normalise, messages));
        }
        block.Ready();
      };
      readBlock(blocks[0]);
      measuring[0] = MeasureLater(blocks[0]);
      for (size_t turn = 0; !blocks[turn % 2].entries.empty(); ++turn) {
        Block& storing = blocks[turn % 2];
        Block& following = blocks[(turn + 1) % 2];
        readBlock(following);
        if (!following.entries.empty()) measuring[(turn + 1) % 2] = MeasureLater(following);
        for (size_t i = 0; i < storing.entries.size(); ++i) {
          storing.EnsureMeasured(i);
          ReadAhead& entry = storing.entries[i];
          if (entry.startName != airfoil->Nome) {
            // Read ahead after another name than the one the file follows
            // (the one before was renamed, or not stored): read again from
            // where its turn starts.
            CAirfoil again = *airfoil;
            entry = ReadOneOfBatch(again, kind, entry.file, normalise, messages);
            if (entry.read) entry.airfoil->ComputeMaxima();
          }
          if (!entry.read) {
            airfoil = std::move(entry.airfoil);
            report.leftOut.push_back({entry.file, entry.reason.empty()
                                                      ? platform::LoadText(platform::text_id::kNoAirfoilFoundInThisFile)
                                                      : entry.reason});
            continue;
          }
          airfoil = std::move(entry.airfoil);
          const std::string asRead = airfoil->Nome;
          airfoil->Nome = UniqueAirfoilName(airfoil->Nome, [&](const std::string& n) { return taken.count(n) > 0; });
          int32_t id = 0;
          // A savepoint of its own: a file that fails half stored is undone alone.
          const bool begun = db->Begin();
          if (begun && InsertAirfoilRecord(*airfoil, db, id) && db->Commit()) {
            airfoil->Id = id;
            taken.insert(airfoil->Nome);
            report.added.push_back(airfoil->Nome);
            if (airfoil->Nome != asRead) report.renamed.push_back({entry.file, asRead, airfoil->Nome});
            addedFiles.push_back(entry.file);
            if (entry.endsOff) report.toCheck.push_back(airfoil->Nome + " (" + entry.endMessages + ")");
          } else {
            if (begun) db->Rollback();
            airfoil->Nome = asRead;
            report.leftOut.push_back({entry.file, messages.Take()});
          }
        }
        // Every file of the block is measured: its thread is at its end.
        if (measuring[turn % 2].valid()) measuring[turn % 2].get();
      }
      if (!db->Commit()) {
        db->Rollback();
        const std::string reason = messages.Take();
        for (const std::string& file : addedFiles) report.leftOut.push_back({file, reason});
        report.added.clear();
        report.toCheck.clear();
        report.renamed.clear();
      }
    }
  }
  if (report.leftOut.empty()) {
    platform::ShowInfo(ImportSummaryText(report));
  } else {
    platform::ShowWarning(ImportSummaryText(report));
  }
  return report;
}

std::string ImportSummaryText(const LibraryImportReport& report) {
  namespace id = platform::text_id;
  std::string names;
  for (const std::string& n : report.added) names += (names.empty() ? "" : ", ") + n;
  // The counts go in first: a name may hold a "%s" of its own.
  std::string summary = platform::FormatText(id::kImportSummaryAdded, std::to_string(report.added.size()));
  summary = platform::FormatText(summary, std::to_string(report.chosen));
  summary = platform::FormatText(summary, names);
  if (!report.renamed.empty()) {
    // Names are joined, not formatted: a name may hold a "%s".
    const std::string storedAs = platform::LoadText(id::kImportStoredAs);
    std::string list;
    for (const LibraryImportReport::Renamed& r : report.renamed)
      list += "\n" + r.file + ": " + r.asRead + " " + storedAs + " " + r.storedAs;
    summary += "\n\n" + platform::FormatText(id::kImportSummaryRenamed, list);
  }
  if (!report.toCheck.empty()) {
    std::string list;
    for (const std::string& n : report.toCheck) list += "\n" + n;
    summary += "\n\n" + platform::FormatText(id::kImportSummaryToCheck, list);
  }
  if (!report.leftOut.empty()) {
    std::string list;
    for (const LibraryImportReport::LeftOut& f : report.leftOut) {
      list += "\n" + f.file;
      if (!f.reason.empty()) list += ": " + f.reason;
    }
    summary += "\n\n" + platform::FormatText(id::kImportSummaryNotAdded, list);
  }
  return summary;
}
