// Library at a realistic size: importing 1 000 ".dat" files beside a plain
// SQLite bulk insert of the very rows the import stores, then the name
// filter and one selection change with its preview.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ctime>
#include <unistd.h>
#include <string>
#include <vector>

#include "airfoils/airfoil.h"
#include "airfoils/airfoil_database.h"
#include "airfoils/airfoil_library_import.h"
#include "airfoils/airfoil_selection.h"
#include "airfoils/tests/naca_contour.h"
#include "platform/settings_file.h"
#include "platform/text.h"
#include "platform/testing/paired_timing.h"
#include "platform/user_interaction.h"

namespace {

// Sets how many ".dat" files the workspace generates. The import benchmarks read that same set,
// and the filter, load and raw insert benchmarks work from a library filled with it once, so
// changing this number resizes them all together. The row stride of 97 used further down also
// depends on it: it visits all rows only while the row count is not a multiple of 97.
constexpr int kFiles = 1000;

// Answers everything at once, as a user clicking OK would.
class SilentUser : public platform::UserInteraction {
 public:
  // Returning the default answer lets a run go on without anyone at the screen, and the count lets
  // BM_ImportDatFiles report how many messages one import raised.
  platform::Answer ShowMessage(const platform::MessageRequest& r) override {
    ++messages;
    return r.defaultAnswer;
  }
  // The choosers answer as if cancelled: an empty list here, no path in the two below. The
  // benchmarks pass their file lists directly instead.
  std::vector<std::string> ChooseFilesToOpen(const platform::FileRequest&) override { return {}; }
  std::optional<std::string> ChooseFileToSave(const platform::FileRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
  std::unique_ptr<platform::Progress> BeginProgress(std::string_view, bool) override { return nullptr; }
  void SetWaitCursor(bool) override {}
  int messages = 0;
};

// Owns the temporary folder, the generated files and the silent user for the whole process.
// Created on the first call of Work() and destroyed at exit, so the benchmarks share one set of
// files.
struct Workspace {
  std::filesystem::path root;
  std::vector<std::string> files;
  SilentUser user;
  // Must stay declared after user: members are built in order and destroyed in reverse, so the
  // object it refers to exists before it and outlives it.
  platform::ScopedUserInteraction scoped{user};

  Workspace() {
    // The process id keeps two runs at the same time from writing into, or deleting, each other's
    // folder.
    root = std::filesystem::temp_directory_path() / ("velkor_airfoils_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "dat");
    for (int i = 0; i < kFiles; ++i) {
      // The periods 9, 7 and 120 have 2520 as their least common multiple, so no two of the 1000
      // files get the same three parameters. For i = 10: camber 0.005 * 1 = 0.005, position 0.2 +
      // 0.05 * 3 = 0.35, thickness 0.06 + 0.001 * 10 = 0.07.
      const double camber = 0.005 * (i % 9), position = 0.2 + 0.05 * (i % 7), thickness = 0.06 + 0.001 * (i % 120);
      char name[64];
      // Four digits with leading zeros give distinct names of equal length, from "Gen 0000" to
      // "Gen 0999", so the first digit is 0 throughout. The same text names the file and opens its
      // first line.
      std::snprintf(name, sizeof name, "Gen %04d", i);
      const std::string path = (root / "dat" / (std::string(name) + ".dat")).string();
      // The stream is local to the loop body, so each file is flushed and closed before the next
      // one is started and before any benchmark reads it.
      std::ofstream out(path);
      out << name << " camber " << camber << "\n";
      for (const ContourPoint& p : NacaFourDigit(camber, position, thickness, 61)) {
        char line[64];
        std::snprintf(line, sizeof line, "%.6f %.6f\n", p.x, p.y);
        out << line;
      }
      files.push_back(path);
    }
  }
  ~Workspace() {
    // The library is closed before its folder is removed, so that no connection still holds a file
    // in it.
    CloseLibraryDatabase();
    // The overload with an error code reports a failed removal through ec instead of throwing,
    // which in a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // Gives an empty library under the given name. An older file of that name is deleted first, and
  // a missing one is no error for remove, so each iteration can ask for the same name and start
  // again from no rows.
  std::string FreshLibrary(const std::string& name) {
    const std::string path = (root / name).string();
    std::filesystem::remove(path);
    CAirfoilDatabase::CreateLibraryFile(path);
    return path;
  }
};

Workspace& Work() {
  // A local static is built on first use, so the files are written only when a benchmark that
  // needs them runs, and its destructor cleans up at normal exit.
  static Workspace w;
  return w;
}

// The library that the filter and selection benchmarks read.
const std::string& FilledLibrary() {
  // The import runs once, on the first call, and later calls only return the path. It opens and
  // closes the program's one library on the way, so callers must get the path before they open a
  // library of their own, and before their timed loop.
  static const std::string path = [] {
    const std::string p = Work().FreshLibrary("filled.db");
    OpenLibraryDatabase(p);
    ImportIntoLibrary(AirfoilFileKind::Dat, Work().files, true);
    CloseLibraryDatabase();
    return p;
  }();
  return path;
}

// The rows of a library file, as the import left them.
struct LibraryRows {
  struct Airfoil {
    std::string name, note;
    // In column order: MaxWidth, MaxWidthSuCorda, MaxCamber, MaxCamberSuCorda. ReadRows fills them
    // and BulkInsert binds them by this same index.
    double figures[4];
    int64_t library, idInLibrary;
  };
  struct Point {
    // The airfoil's key as stored in the file, not an index into the airfoils list. BulkInsert
    // writes it back unchanged.
    int64_t airfoil, side;
    double x, y;
  };
  std::vector<Airfoil> airfoils;
  std::vector<Point> points;
};

// Copies both tables into memory, so that the raw insert is later timed without any reading.
// Airfoils come in Id order and points in rowid order, which lets the insert repeat them in the
// order of the stored rows. The Id itself is not kept.
LibraryRows ReadRows(const std::string& path) {
  LibraryRows rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT [Nome], [Note], [MaxWidth], [MaxWidthSuCorda], [MaxCamber], [MaxCamberSuCorda],"
                     " [CodiceLibreria], [IdInLibreria] FROM [Amperla] ORDER BY [Id]",
                     -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW) {
    LibraryRows::Airfoil a;
    // SQLite's text pointer is valid only until the next step or the finalize, so the assignment
    // to a string has to copy it here.
    a.name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    a.note = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    // Result columns count from 0, so the four figures are columns 2 to 5, after the name and the
    // note.
    for (int i = 0; i < 4; ++i) a.figures[i] = sqlite3_column_double(s, 2 + i);
    a.library = sqlite3_column_int64(s, 6);
    a.idInLibrary = sqlite3_column_int64(s, 7);
    rows.airfoils.push_back(a);
  }
  sqlite3_finalize(s);
  sqlite3_prepare_v2(db, "SELECT [Fk_Id_Profilo], [FlagSopraSotto], [X], [Y] FROM [Coordinate] ORDER BY rowid", -1, &s,
                     nullptr);
  while (sqlite3_step(s) == SQLITE_ROW) {
    rows.points.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_double(s, 2),
                           sqlite3_column_double(s, 3)});
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

// The floor: the same rows into the same schema, in one transaction, through
// two statements prepared once, without reading, checking or naming anything.
bool BulkInsert(sqlite3* db, const LibraryRows& rows) {
  sqlite3_stmt* airfoil = nullptr;
  sqlite3_stmt* point = nullptr;
  // The chain stops at the first failure. Statements not reached stay null, both loops then leave
  // at once, and finalizing a null statement does nothing, so the clean-up below serves all cases.
  bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "INSERT INTO [Amperla] ([Nome], [Note], [MaxWidth], [MaxWidthSuCorda], [MaxCamber],"
                               " [MaxCamberSuCorda], [CodiceLibreria], [IdInLibreria]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                               -1, &airfoil, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "INSERT INTO [Coordinate] ([Fk_Id_Profilo], [FlagSopraSotto], [X], [Y]) VALUES (?, ?, ?, ?)",
                               -1, &point, nullptr) == SQLITE_OK;
  for (const LibraryRows::Airfoil& a : rows.airfoils) {
    if (!ok) break;
    // SQLITE_STATIC makes SQLite use the string's own memory without a copy. That holds because
    // the rows outlive the step, and the next round binds new values before stepping again.
    sqlite3_bind_text(airfoil, 1, a.name.data(), static_cast<int>(a.name.size()), SQLITE_STATIC);
    sqlite3_bind_text(airfoil, 2, a.note.data(), static_cast<int>(a.note.size()), SQLITE_STATIC);
    // Parameters count from 1, unlike result columns: name and note are 1 and 2, the figures 3 to
    // 6, the two library numbers 7 and 8.
    for (int i = 0; i < 4; ++i) sqlite3_bind_double(airfoil, 3 + i, a.figures[i]);
    sqlite3_bind_int64(airfoil, 7, a.library);
    sqlite3_bind_int64(airfoil, 8, a.idInLibrary);
    ok = sqlite3_step(airfoil) == SQLITE_DONE;
    // A statement must be reset before new values can be bound to it. Without this the second
    // row's binds would be refused.
    sqlite3_reset(airfoil);
  }
  for (const LibraryRows::Point& p : rows.points) {
    if (!ok) break;
    sqlite3_bind_int64(point, 1, p.airfoil);
    sqlite3_bind_int64(point, 2, p.side);
    sqlite3_bind_double(point, 3, p.x);
    sqlite3_bind_double(point, 4, p.y);
    ok = sqlite3_step(point) == SQLITE_DONE;
    sqlite3_reset(point);
  }
  sqlite3_finalize(airfoil);
  sqlite3_finalize(point);
  // The transaction ends either way, so the connection is not left inside it. The trailing ok
  // makes a successful ROLLBACK still count as a failure.
  return sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

// Arg 0: the connection's defaults; arg 1: the page cache the library's own
// connection sets, so that the insert alone is compared.
void BM_RawSqliteBulkInsert(benchmark::State& state) {
  Workspace& w = Work();
  // Filled before the loop and kept for the second argument's run, so neither the import nor the
  // reading falls into the timed part.
  static const LibraryRows rows = ReadRows(FilledLibrary());
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = w.FreshLibrary("raw.db");
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // A negative cache_size is in KiB rather than pages: 32768 KiB are 32 MiB, whatever the page
    // size.
    if (state.range(0) == 1) sqlite3_exec(db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    // The call stands left of && so that it runs in each iteration, even after a failure. The
    // other way round, a failed run would go on timing nothing.
    ok = BulkInsert(db, rows) && ok;
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  if (!ok) state.SkipWithError("the bulk insert failed");
  state.counters["airfoils"] = static_cast<double>(rows.airfoils.size());
  state.counters["points"] = static_cast<double>(rows.points.size());
}
// The count is fixed because the creation of the files is not timed: an automatic count looks at
// the timed part alone and could repeat the costly setup many times.
BENCHMARK(BM_RawSqliteBulkInsert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The import of several files: one transaction, one summary message.
void BM_ImportDatFiles(benchmark::State& state) {
  Workspace& w = Work();
  int imported = 0;
  // The counter belongs to the shared user, and filling the library may have raised messages too,
  // so it starts from zero here. It is divided by the iterations below to give messages per
  // import.
  w.user.messages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    OpenLibraryDatabase(w.FreshLibrary("import.db"));
    state.ResumeTiming();
    imported = static_cast<int>(ImportIntoLibrary(AirfoilFileKind::Dat, w.files, true).added.size());
  }
  CloseLibraryDatabase();
  state.counters["imported"] = imported;
  state.counters["messages"] = static_cast<double>(w.user.messages) / static_cast<double>(state.iterations());
  w.user.messages = 0;
}
BENCHMARK(BM_ImportDatFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

// Processor time of every thread of the process: the import measures the
// files on threads of its own, which the calling thread's time leaves out.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  // Seconds and nanoseconds both become milliseconds: 2 s and 500 000 000 ns give 2000 + 500 =
  // 2500.
  return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

// The two side by side, turn about (see PairedTiming). The counters are
// medians over the turns: wall times, the turns' own ratios of wall time and
// of processor time (of the calling thread, and of all threads), and the
// range of the wall-time ratios.
void BM_ImportBesideRawInsert(benchmark::State& state) {
  Workspace& w = Work();
  static const LibraryRows rows = ReadRows(FilledLibrary());
  using platform::testing::PairedTiming;
  PairedTiming timing;
  std::vector<double> importCpu, rawCpu;
  bool ok = true;
  auto timeRaw = [&] {
    const std::string rawPath = w.FreshLibrary("raw.db");
    sqlite3* db = nullptr;
    sqlite3_open_v2(rawPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The file is created and opened before the clocks start and closed after they stop, so only
    // the insert is measured. The process clock encloses the wall clock, and timeImport follows
    // the same pattern.
    const double c0 = ProcessCpuMs();
    const PairedTiming::Times t = PairedTiming::Time([&] { ok = BulkInsert(db, rows) && ok; });
    rawCpu.push_back(ProcessCpuMs() - c0);
    sqlite3_close(db);
    return t;
  };
  auto timeImport = [&] {
    OpenLibraryDatabase(w.FreshLibrary("import.db"));
    const double c0 = ProcessCpuMs();
    const PairedTiming::Times t = PairedTiming::Time([&] {
      // An import that stores fewer or more airfoils than the raw side inserts would make the
      // ratio meaningless, so the counts must agree.
      ok = ImportIntoLibrary(AirfoilFileKind::Dat, w.files, true).added.size() == rows.airfoils.size() && ok;
    });
    importCpu.push_back(ProcessCpuMs() - c0);
    CloseLibraryDatabase();
    return t;
  };
  // The import is passed first, so firstMs below is the import's time and secondMs the raw
  // insert's. Timing is not paused for the setup, so the benchmark's own time covers both sides
  // with their preparation; the comparison is in the counters.
  for (auto _ : state) timing.Turn(timeImport, timeRaw);
  if (!ok) state.SkipWithError("an insert or the import failed");
  const PairedTiming::Summary s = timing.Summarise();
  std::vector<double> processRatios;
  // Each side appends to its own list, so entry i of both belongs to the same turn whichever side
  // ran first.
  for (size_t i = 0; i < importCpu.size() && i < rawCpu.size(); ++i) processRatios.push_back(importCpu[i] / rawCpu[i]);
  state.counters["raw_ms"] = s.secondMs;
  state.counters["import_ms"] = s.firstMs;
  state.counters["ratio"] = s.ratio;
  state.counters["cpu_ratio"] = s.cpuRatio;
  state.counters["process_cpu_ratio"] = platform::testing::Median(processRatios);
  state.counters["ratio_lo"] = s.ratioLo;
  state.counters["ratio_hi"] = s.ratioHi;
}
BENCHMARK(BM_ImportBesideRawInsert)->Unit(benchmark::kMillisecond)->Iterations(12);

// The import's share that stores nothing: reading the files and the figures.
void BM_ReadDatFilesOnly(benchmark::State& state) {
  Workspace& w = Work();
  double checksum = 0.0;
  for (auto _ : state) {
    CAirfoil a;
    for (const std::string& f : w.files) {
      a.ReadDat(f, false, true, false);
      a.ComputeMaxima();
      // Summing a figure from each file, and handing the sum to DoNotOptimize, keeps the
      // computation from being dropped as unused.
      checksum += a.MaxSpessore;
    }
  }
  benchmark::DoNotOptimize(checksum);
}
BENCHMARK(BM_ReadDatFilesOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// For comparison: every file in a transaction of its own.
void BM_ImportDatFilesOneCommitEach(benchmark::State& state) {
  Workspace& w = Work();
  int imported = 0;
  for (auto _ : state) {
    state.PauseTiming();
    OpenLibraryDatabase(w.FreshLibrary("import_each.db"));
    state.ResumeTiming();
    imported = 0;
    CAirfoil a;
    for (const std::string& f : w.files) {
      // One object serves all the files, so the Id is put back to -1 before each read and nothing
      // of the previous file's Id carries over.
      a.Id = -1;
      imported += a.ReadDat(f, true, true, true);
    }
  }
  CloseLibraryDatabase();
  state.counters["imported"] = imported;
  // kIsRate divides the total by the measured time, so the number passed is the files of all
  // iterations, not of one.
  state.counters["files/s"] = benchmark::Counter(kFiles * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportDatFilesOneCommitEach)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NameFilter(benchmark::State& state) {
  OpenLibraryDatabase(FilledLibrary());
  const char* texts[] = {"", "gen 1", "03"};
  // The argument is an index into texts, so each Arg registered below needs an entry there. The
  // "rows" counter shows how many airfoils the text matched.
  const char* text = texts[state.range(0)];
  std::vector<AirfoilListItem> list;
  int rows = 0;
  for (auto _ : state) {
    rows = CAirfoil::FillListByName(list, text, LibraryDatabase(), false);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["rows"] = rows;
  CloseLibraryDatabase();
}
BENCHMARK(BM_NameFilter)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Loading an airfoil with its points by name (arg 0) beside the floor (arg 1):
// the same two queries on a raw connection, prepared once, with the names
// compared as the library compares them, the rows read into plain lists.
int RawCompareNoCase(void*, int na, const void* a, int nb, const void* b) {
  // SQLite passes lengths and does not promise a closing zero, so the views are built from pointer
  // and length.
  return platform::text::CompareNoCase(std::string_view(static_cast<const char*>(a), static_cast<size_t>(na)),
                                       std::string_view(static_cast<const char*>(b), static_cast<size_t>(nb)));
}

void BM_LoadByName(benchmark::State& state) {
  // Must come before OpenLibraryDatabase: the first call fills the library and closes whatever is
  // open.
  const std::string& path = FilledLibrary();
  std::vector<AirfoilListItem> list;
  OpenLibraryDatabase(path);
  CAirfoil::FillListByName(list, "", LibraryDatabase(), false);
  sqlite3* db = nullptr;
  sqlite3_stmt* header = nullptr;
  sqlite3_stmt* points = nullptr;
  const bool raw = state.range(0) == 1;
  // The program's library was needed only for the list of names. It is closed so that the raw run
  // has a single connection to the file.
  if (raw) {
    CloseLibraryDatabase();
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // The collation has to be registered before the statements are prepared, since SQLite looks up
    // VNOCASE while compiling the query.
    sqlite3_create_collation_v2(db, "VNOCASE", SQLITE_UTF8, nullptr, RawCompareNoCase, nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT [Id], [Nome], [Note], [MaxWidth], [MaxWidthSuCorda], [MaxCamber], [MaxCamberSuCorda],"
                       " [CodiceLibreria], [IdInLibreria] FROM [Amperla] WHERE [Nome] = ? COLLATE VNOCASE",
                       -1, &header, nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT [Fk_Id_Profilo], [FlagSopraSotto], [X], [Y] FROM [Coordinate]"
                       " WHERE [Fk_Id_Profilo] = ? ORDER BY [X], rowid",
                       -1, &points, nullptr);
  }
  size_t row = 0;
  bool ok = !list.empty();
  for (auto _ : state) {
    const std::string& name = list[row].name;
    // 97 shares no factor with 1000, so the walk visits all rows before repeating one, and
    // neighbouring loads are far apart: 0, 97, ... 970, then 1067 % 1000 = 67.
    row = (row + 97) % list.size();
    if (!raw) {
      CAirfoil a;
      ok = a.LoadFromLibrary(name, false, LibraryDatabase()) && ok;
      benchmark::DoNotOptimize(a.XYSup.GetSize());
      continue;
    }
    sqlite3_bind_text(header, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    ok = sqlite3_step(header) == SQLITE_ROW && ok;
    const int64_t id = sqlite3_column_int64(header, 0);
    std::string nome = reinterpret_cast<const char*>(sqlite3_column_text(header, 1));
    std::string note = reinterpret_cast<const char*>(sqlite3_column_text(header, 2));
    double figures[4];
    for (int i = 0; i < 4; ++i) figures[i] = sqlite3_column_double(header, 3 + i);
    // Resetting ends the read of the header row, so the id, texts and figures are taken out before
    // it. It also frees the statement for the next bind.
    sqlite3_reset(header);
    sqlite3_bind_int64(points, 1, id);
    std::vector<double> upper, lower;
    while (sqlite3_step(points) == SQLITE_ROW) {
      // A flag other than 0 means the lower surface. Each side is a flat list with x and y in
      // turn, in the order of X that the query gives.
      std::vector<double>& side = sqlite3_column_int64(points, 1) != 0 ? lower : upper;
      side.push_back(sqlite3_column_double(points, 2));
      side.push_back(sqlite3_column_double(points, 3));
    }
    sqlite3_reset(points);
    benchmark::DoNotOptimize(upper.data());
    benchmark::DoNotOptimize(lower.data());
    benchmark::DoNotOptimize(figures);
  }
  if (!ok) state.SkipWithError("a load failed");
  state.SetLabel(raw ? "raw: two queries" : "ours: LoadFromLibrary");
  if (raw) {
    sqlite3_finalize(header);
    sqlite3_finalize(points);
    sqlite3_close(db);
  } else {
    CloseLibraryDatabase();
  }
}
BENCHMARK(BM_LoadByName)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same loads beside the raw queries, turn about (see PairedTiming): each
// turn loads the same 32 names both ways, ours through the program's library
// and the raw ones on a connection of their own to the same file.
void BM_LoadByNameBesideRawQueries(benchmark::State& state) {
  using platform::testing::PairedTiming;
  constexpr int kPerTurn = 32;
  const std::string& path = FilledLibrary();
  std::vector<AirfoilListItem> list;
  OpenLibraryDatabase(path);
  CAirfoil::FillListByName(list, "", LibraryDatabase(), false);
  sqlite3* db = nullptr;
  sqlite3_stmt* header = nullptr;
  sqlite3_stmt* points = nullptr;
  // Without the connection's own lock, as the library's.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_create_collation_v2(db, "VNOCASE", SQLITE_UTF8, nullptr, RawCompareNoCase, nullptr);
  sqlite3_prepare_v2(db,
                     "SELECT [Id], [Nome], [Note], [MaxWidth], [MaxWidthSuCorda], [MaxCamber], [MaxCamberSuCorda],"
                     " [CodiceLibreria], [IdInLibreria] FROM [Amperla] WHERE [Nome] = ? COLLATE VNOCASE",
                     -1, &header, nullptr);
  sqlite3_prepare_v2(db,
                     "SELECT [Fk_Id_Profilo], [FlagSopraSotto], [X], [Y] FROM [Coordinate]"
                     " WHERE [Fk_Id_Profilo] = ? ORDER BY [X], rowid",
                     -1, &points, nullptr);
  bool ok = !list.empty() && header && points;
  size_t row = 0;
  // One raw load of the same work as above: header row by name, then its points. It uses the two
  // prepared statements again and clears ok on a missing name, and the copies of the texts count
  // as part of the floor.
  auto rawLoad = [&](const std::string& name) {
    sqlite3_bind_text(header, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    ok = sqlite3_step(header) == SQLITE_ROW && ok;
    const int64_t id = sqlite3_column_int64(header, 0);
    std::string nome = reinterpret_cast<const char*>(sqlite3_column_text(header, 1));
    std::string note = reinterpret_cast<const char*>(sqlite3_column_text(header, 2));
    double figures[4];
    for (int i = 0; i < 4; ++i) figures[i] = sqlite3_column_double(header, 3 + i);
    sqlite3_reset(header);
    sqlite3_bind_int64(points, 1, id);
    std::vector<double> upper, lower;
    while (sqlite3_step(points) == SQLITE_ROW) {
      std::vector<double>& side = sqlite3_column_int64(points, 1) != 0 ? lower : upper;
      side.push_back(sqlite3_column_double(points, 2));
      side.push_back(sqlite3_column_double(points, 3));
    }
    sqlite3_reset(points);
    benchmark::DoNotOptimize(upper.data());
    benchmark::DoNotOptimize(lower.data());
    benchmark::DoNotOptimize(figures);
    benchmark::DoNotOptimize(nome.data());
    benchmark::DoNotOptimize(note.data());
  };
  PairedTiming timing;
  for (auto _ : state) {
    const size_t first = row;
    // Moves on by the 32 strides this turn uses, so the next turn continues the walk: 97 * 32 =
    // 3104, which moves row by 104 among 1000 rows.
    row = (row + 97 * kPerTurn) % list.size();
    auto ours = [&] {
      return PairedTiming::Time([&] {
        for (int k = 0; k < kPerTurn; ++k) {
          CAirfoil a;
          // Both sides compute the names from the same first and k, so within a turn they load the
          // same airfoils in the same order.
          ok = a.LoadFromLibrary(list[(first + 97 * k) % list.size()].name, false, LibraryDatabase()) && ok;
          benchmark::DoNotOptimize(a.XYSup.GetSize());
        }
      });
    };
    auto raw = [&] {
      return PairedTiming::Time([&] {
        for (int k = 0; k < kPerTurn; ++k) rawLoad(list[(first + 97 * k) % list.size()].name);
      });
    };
    timing.Turn(ours, raw);
  }
  if (!ok) state.SkipWithError("a load failed");
  const PairedTiming::Summary s = timing.Summarise();
  // From milliseconds per turn to microseconds per load: 0.64 ms for 32 loads gives 1000 * 0.64 /
  // 32 = 20.
  state.counters["ours_us"] = 1e3 * s.firstMs / kPerTurn;
  state.counters["raw_us"] = 1e3 * s.secondMs / kPerTurn;
  state.counters["ratio"] = s.ratio;
  state.counters["cpu_ratio"] = s.cpuRatio;
  state.counters["ratio_lo"] = s.ratioLo;
  state.counters["ratio_hi"] = s.ratioHi;
  // Statements go before their connection: sqlite3_close refuses to close while one is still open.
  sqlite3_finalize(header);
  sqlite3_finalize(points);
  sqlite3_close(db);
  CloseLibraryDatabase();
}
BENCHMARK(BM_LoadByNameBesideRawQueries)->Iterations(201)->Unit(benchmark::kMillisecond);

// What one click on a row costs: load the airfoil with its points, the
// figures text and the outline of the small preview.
void BM_SelectionChangeWithPreview(benchmark::State& state) {
  OpenLibraryDatabase(FilledLibrary());
  // A settings file inside the workspace keeps the benchmark away from the program's own INI file,
  // which the selection would use if given none.
  CSettingsFile ini((Work().root / "bench.ini").string());
  AirfoilSelection selection(AirfoilSelection::kBrowse, &ini);
  std::vector<AirfoilListItem> list;
  CAirfoil::FillListByName(list, "", LibraryDatabase(), false);
  size_t row = 0;
  for (auto _ : state) {
    // The name differs from the previous one each time, so the airfoil kept for the last selection
    // does not serve and each iteration pays for a load.
    selection.Select(list[row].name);
    row = (row + 97) % list.size();
    const CAirfoil* a = selection.SelectedAirfoil();
    std::string figures = selection.SelectedFigures();
    // Left 1, top 1, width 260, height 90 with margin 5, so one percent of chord is (260 - 10) /
    // 100 = 2.5 pixels.
    auto line = PreviewPolyline(*a, {1, 1, 260, 90}, 5);
    benchmark::DoNotOptimize(line.data());
    benchmark::DoNotOptimize(figures.data());
  }
  CloseLibraryDatabase();
}
BENCHMARK(BM_SelectionChangeWithPreview)->Unit(benchmark::kMicrosecond);

}  // namespace
