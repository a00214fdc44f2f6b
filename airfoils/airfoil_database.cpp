#include "airfoils/airfoil_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <limits>
#include <memory>

#include "geometry/point_array.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace {

namespace text = platform::text;

int CompareNoCase(void*, int na, const void* a, int nb, const void* b) {
  return text::CompareNoCase(std::string_view(static_cast<const char*>(a), static_cast<size_t>(na)),
                             std::string_view(static_cast<const char*>(b), static_cast<size_t>(nb)));
}

void Fold(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const std::string folded = text::FoldCase(t ? t : "");
  sqlite3_result_text(context, folded.c_str(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

void ReportDatabaseError(sqlite3* db, int code) {
  if ((code & 0xFF) == SQLITE_NOMEM) {
    platform::ShowWarning(platform::LoadText(platform::text_id::kMemoryException));
    return;
  }
  platform::ShowWarning(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
  platform::ShowWarning(text::StrFormat(platform::LoadText(platform::text_id::kDatabaseErrorState).c_str(),
                                        sqlite3_errstr(code), db ? sqlite3_extended_errcode(db) : code, "SQLite"));
}

std::string Now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return buffer;
}

std::string& LibraryFolderOverride() {
  static std::string folder;
  return folder;
}

std::unique_ptr<CAirfoilDatabase>& TheLibrary() {
  static std::unique_ptr<CAirfoilDatabase> library;
  return library;
}

}  // namespace

int64_t AsInt(const CAirfoilDatabase::Value& v) {
  if (const auto* i = std::get_if<int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) {
    // 2^63 is exact as a double; everything from it on is out of range.
    constexpr double kLimit = 9223372036854775808.0;
    if (std::isnan(*d)) return 0;
    if (*d >= kLimit) return std::numeric_limits<int64_t>::max();
    if (*d < -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(*d);
  }
  if (const auto* s = std::get_if<std::string>(&v)) return text::ParseInt64Prefix(*s);
  return 0;
}

std::optional<int64_t> AsIntIn(const CAirfoilDatabase::Value& v, int64_t lo, int64_t hi) {
  std::optional<int64_t> whole;
  if (std::holds_alternative<std::monostate>(v)) {
    whole = 0;
  } else if (const auto* i = std::get_if<int64_t>(&v)) {
    whole = *i;
  } else if (const auto* d = std::get_if<double>(&v)) {
    // Compared as doubles first: the cast of a double out of range is undefined.
    if (std::isfinite(*d) && *d == std::trunc(*d) && *d >= static_cast<double>(lo) && *d <= static_cast<double>(hi))
      whole = static_cast<int64_t>(*d);
  } else if (const auto* s = std::get_if<std::string>(&v)) {
    const std::string_view t = text::Trim(*s, " \t\r\n");
    int64_t parsed = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), parsed);
    if (!t.empty() && ec == std::errc() && end == t.data() + t.size()) whole = parsed;
  }
  if (whole && (*whole < lo || *whole > hi)) whole.reset();
  return whole;
}

double AsDouble(const CAirfoilDatabase::Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* s = std::get_if<std::string>(&v)) return text::ParseDoublePrefix(*s);
  return 0.0;
}

std::string AsText(const CAirfoilDatabase::Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return text::StrFormat("%.17g", *d);
  return {};
}

// ---- database ----

CAirfoilDatabase::CAirfoilDatabase() = default;

CAirfoilDatabase::~CAirfoilDatabase() { Close(); }

bool CAirfoilDatabase::Open(const std::string& path) {
  Close();
  sqlite3* db = nullptr;
  // One thread uses a connection: it takes no lock of its own on every call.
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 2000);
  sqlite3_create_collation_v2(db, "VNOCASE", SQLITE_UTF8, nullptr, CompareNoCase, nullptr);
  sqlite3_create_function_v2(db, "vfold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, Fold, nullptr, nullptr,
                             nullptr);
  db_ = db;
  path_ = path;
  // An import of many files runs in one transaction: room for its pages
  // keeps them from being written out before the commit.
  Execute("PRAGMA cache_size = -32768", {}, nullptr, true);
  // What a savepoint or a statement keeps to undo its own pages stays in
  // memory (it is dropped as each one ends); a file of its own costs two
  // writes a page. The rollback journal that a crash relies on is not affected.
  Execute("PRAGMA temp_store = MEMORY", {}, nullptr, true);
  // A file that is not a database fails here, not at the first query.
  std::vector<Row> rows;
  if (!Execute("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Coordinate'", {}, &rows, true)) {
    Close();
    return false;
  }
  // Older files may lack the index that every airfoil lookup relies on.
  if (!rows.empty() && AsInt(rows[0][0]) > 0) {
    Execute("CREATE INDEX IF NOT EXISTS [IdxCoordinateProfilo] ON [Coordinate] ([Fk_Id_Profilo])", {}, nullptr, true);
  }
  rows.clear();
  if (Execute("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Amperla'", {}, &rows, true) &&
      !rows.empty() && AsInt(rows[0][0]) > 0) {
    PrepareNameKey();
  }
  return true;
}

// Loading by name compares names without letter case. The file keeps each
// name's folded form in a column of its own, indexed with the built-in
// comparison, so that every SQLite tool can read and change the file; the
// program's own comparison is never part of the schema.
void CAirfoilDatabase::PrepareNameKey() {
  std::vector<Row> rows;
  if (Execute("SELECT count(*) FROM pragma_table_info('Amperla') WHERE name = 'NomeChiave'", {}, &rows, true) &&
      !rows.empty() && AsInt(rows[0][0]) == 0) {
    Execute("ALTER TABLE [Amperla] ADD COLUMN [NomeChiave] TEXT", {}, nullptr, true);
  }
  // Older files carry a name index on the program's own comparison.
  rows.clear();
  if (Execute("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'IdxAmperlaNome'"
              " AND sql LIKE '%VNOCASE%'",
              {}, &rows, true) &&
      !rows.empty() && AsInt(rows[0][0]) > 0) {
    Execute("DROP INDEX [IdxAmperlaNome]", {}, nullptr, true);
  }
  // Names written or changed by other tools get their key here.
  Execute("UPDATE [Amperla] SET [NomeChiave] = vfold([Nome]) WHERE [NomeChiave] IS NOT vfold([Nome])", {}, nullptr,
          true);
  Execute("CREATE INDEX IF NOT EXISTS [IdxAmperlaNome] ON [Amperla] ([NomeChiave])", {}, nullptr, true);
}

void CAirfoilDatabase::Close() {
  for (auto& entry : statements_) sqlite3_finalize(entry.second);
  statements_.clear();
  levels_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
  reportedDamage_.clear();
}

bool CAirfoilDatabase::Execute(std::string_view sql, const std::vector<Value>& params, std::vector<Row>* rows,
                               bool quiet) {
  constexpr size_t kMaxCachedStatements = 64;
  if (!db_) return false;
  const std::string key(sql);
  if (auto found = statements_.find(key); found != statements_.end()) return Run(found->second, params, rows, quiet);
  sqlite3_stmt* statement = nullptr;
  const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  if (rc != SQLITE_OK) {
    if (!quiet) ReportDatabaseError(db_, rc);
    sqlite3_finalize(statement);
    return false;
  }
  if (!statement) return true;  // nothing but blanks or a comment
  if (statements_.size() < kMaxCachedStatements) {
    statements_.emplace(key, statement);
    return Run(statement, params, rows, quiet);
  }
  const bool ok = Run(statement, params, rows, quiet);
  sqlite3_finalize(statement);
  return ok;
}

sqlite3_stmt* CAirfoilDatabase::Prepare(std::string_view sql, bool quiet) {
  if (!db_) return nullptr;
  const std::string key(sql);
  if (auto found = statements_.find(key); found != statements_.end()) return found->second;
  sqlite3_stmt* statement = nullptr;
  const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  if (rc != SQLITE_OK || !statement) {
    if (!quiet) ReportDatabaseError(db_, rc);
    sqlite3_finalize(statement);
    return nullptr;
  }
  statements_.emplace(key, statement);
  return statement;
}

bool CAirfoilDatabase::Run(sqlite3_stmt* statement, std::span<const Value> params, std::vector<Row>* rows,
                           bool quiet) {
  if (!db_ || !statement) return false;
  int rc = SQLITE_OK;
  for (size_t i = 0; i < params.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    const Value& v = params[i];
    if (const auto* n = std::get_if<int64_t>(&v)) rc = sqlite3_bind_int64(statement, index, *n);
    else if (const auto* d = std::get_if<double>(&v)) rc = sqlite3_bind_double(statement, index, *d);
    else if (const auto* s = std::get_if<std::string>(&v))
      rc = sqlite3_bind_text(statement, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    else rc = sqlite3_bind_null(statement, index);
    if (rc != SQLITE_OK) break;
  }
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      if (!rows) continue;
      Row row;
      const int columns = sqlite3_column_count(statement);
      row.reserve(static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        // One call to the connection a column: the value's own accessors do
        // not take its lock again, safe since one thread uses a connection.
        sqlite3_value* v = sqlite3_column_value(statement, c);
        switch (sqlite3_value_type(v)) {
          case SQLITE_INTEGER:
            row.emplace_back(static_cast<int64_t>(sqlite3_value_int64(v)));
            break;
          case SQLITE_FLOAT:
            row.emplace_back(sqlite3_value_double(v));
            break;
          case SQLITE_NULL:
            row.emplace_back(std::monostate{});
            break;
          default: {
            const auto* t = static_cast<const char*>(sqlite3_value_blob(v));
            row.emplace_back(std::string(t ? t : "", static_cast<size_t>(sqlite3_value_bytes(v))));
          }
        }
      }
      rows->push_back(std::move(row));
    }
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok && !quiet) ReportDatabaseError(db_, rc);
  sqlite3_reset(statement);
  // Every value is bound again on the next run; only a shorter list could leave one behind.
  if (params.size() < static_cast<size_t>(sqlite3_bind_parameter_count(statement))) sqlite3_clear_bindings(statement);
  return ok;
}

int64_t CAirfoilDatabase::LastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

bool CAirfoilDatabase::RunFixed(const char* sql, bool quiet) {
  sqlite3_stmt* statement = Prepare(sql);
  return statement && Run(statement, {}, nullptr, quiet);
}

// The outermost level is a plain transaction, the ones inside it savepoints.
// While only a savepoint is open, what a nested one keeps to undo its pages
// is dropped when it ends; under an outer savepoint it would pile up for the
// whole transaction (and spill to a temporary file in a long import).
bool CAirfoilDatabase::Begin() {
  if (!db_) return false;
  const bool outermost = sqlite3_get_autocommit(db_) != 0;
  if (outermost && !levels_.empty()) {
    // The database ended the open transaction itself (after an I/O error):
    // what follows would be stored on its own, outside what the caller undoes.
    platform::ShowWarning(
        text::StrFormat(platform::LoadText(platform::text_id::kTheAirfoilLibrarySEndedIts).c_str(), path_.c_str()));
    return false;
  }
  if (!RunFixed(outermost ? "BEGIN" : "SAVEPOINT velkor_save")) return false;
  levels_.push_back(outermost);
  return true;
}

bool CAirfoilDatabase::Commit() {
  if (levels_.empty()) return false;
  // A failed commit keeps its level for the Rollback that follows it.
  if (!RunFixed(levels_.back() ? "COMMIT" : "RELEASE SAVEPOINT velkor_save")) return false;
  levels_.pop_back();
  return true;
}

void CAirfoilDatabase::Rollback() {
  if (levels_.empty()) return;
  if (levels_.back()) {
    RunFixed("ROLLBACK", true);
  } else {
    RunFixed("ROLLBACK TO SAVEPOINT velkor_save", true);
    RunFixed("RELEASE SAVEPOINT velkor_save", true);
  }
  levels_.pop_back();
}

bool CAirfoilDatabase::CreateLibraryFile(const std::string& path) {
  if (platform::paths::FileExists(path)) return false;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  const char* schema =
      "BEGIN;"
      "CREATE TABLE [Amperla] ([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [Nome] TEXT, [Note] TEXT, [MaxWidth] REAL,"
      " [MaxWidthSuCorda] REAL, [MaxCamber] REAL, [MaxCamberSuCorda] REAL, [CodiceLibreria] INTEGER,"
      " [IdInLibreria] INTEGER, [NomeChiave] TEXT);"
      "CREATE INDEX [IdxAmperlaNome] ON [Amperla] ([NomeChiave]);"
      "CREATE TABLE [Coordinate] ([Fk_Id_Profilo] INTEGER NOT NULL, [FlagSopraSotto] INTEGER, [X] REAL, [Y] REAL);"
      "CREATE INDEX [IdxCoordinateProfilo] ON [Coordinate] ([Fk_Id_Profilo]);"
      "CREATE TABLE [Librerie] ([Codice] INTEGER, [Nome] TEXT, [DataImportazione] TEXT);"
      "CREATE TABLE [Variabili] ([Nome] TEXT, [Valore] TEXT);"
      "INSERT INTO [Variabili] ([Nome], [Valore]) VALUES ('VersioneDB', 'velkor 1.0');"
      "COMMIT;";
  const bool ok = sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  if (!ok) std::remove(path.c_str());
  return ok;
}

// ---- recordset ----

CRuvRecordset::CRuvRecordset(CAirfoilDatabase* database) : database_(database) {}

CRuvRecordset::~CRuvRecordset() = default;

bool CRuvRecordset::IsColumn(std::string_view name) const {
  for (const char* c : Columns()) {
    if (text::EqualsNoCase(c, name)) return true;
  }
  return false;
}

std::string CRuvRecordset::SelectSql() const {
  std::string sql = "SELECT ";
  bool first = true;
  for (const char* c : Columns()) {
    sql += first ? "[" : ", [";
    sql += c;
    sql += "]";
    first = false;
  }
  sql += " FROM [";
  sql += TableName();
  sql += "]";
  if (!m_strFilter.empty()) sql += " WHERE " + m_strFilter;
  if (!m_strSort.empty()) sql += " ORDER BY " + m_strSort;
  return sql;
}

bool CRuvRecordset::NoteDamagedColumn(const Row& row, size_t column, int64_t lo, int64_t hi) {
  if (damage_.empty()) {
    const std::string value = std::holds_alternative<std::string>(row[column]) ? "'" + AsText(row[column]) + "'"
                                                                               : AsText(row[column]);
    damage_ = text::StrFormat(platform::LoadText(platform::text_id::kSSIsNotAWhole).c_str(), Columns()[column],
                              value.c_str(), static_cast<long long>(lo), static_cast<long long>(hi));
  }
  return false;
}

void CRuvRecordset::TakeRows(std::vector<Row>&& rows) {
  rows_.clear();
  int newlyDamaged = 0;
  std::string first;
  for (Row& row : rows) {
    damage_.clear();
    if (FromRow(row)) {
      rows_.push_back(std::move(row));
      continue;
    }
    // The first column (the key, or the airfoil a point belongs to) tells the rows apart.
    const std::string description = text::StrFormat(platform::LoadText(platform::text_id::kRowWithSSS).c_str(),
                                                    Columns()[0], AsText(row[0]).c_str(), damage_.c_str());
    if (!database_->FirstTimeDamaged(std::string(TableName()) + " " + description)) continue;
    if (newlyDamaged++ == 0) first = description;
  }
  if (newlyDamaged > 0) {
    platform::ShowWarning(text::StrFormat(platform::LoadText(platform::text_id::kTheAirfoilLibrarySHasD).c_str(),
                                          database_->Path().c_str(), newlyDamaged, TableName(), first.c_str()));
  }
  if (!rows_.empty()) FromRow(rows_[0]);
}

bool CRuvRecordset::RuvOpen() {
  Close();
  if (!database_ || !database_->IsOpen()) return false;
  std::vector<Row> rows;
  if (!database_->Execute(SelectSql(), m_filterParams, &rows, true)) return false;
  open_ = true;
  position_ = 0;
  TakeRows(std::move(rows));
  return true;
}

bool CRuvRecordset::RuvRequery() {
  if (!open_) return false;
  std::vector<Row> rows;
  if (!database_->Execute(SelectSql(), m_filterParams, &rows)) return false;
  position_ = 0;
  mode_ = Mode::None;
  TakeRows(std::move(rows));
  return true;
}

void CRuvRecordset::Move(long rows) {
  if (!open_) return;
  const long target = static_cast<long>(position_) + rows;
  position_ = target < 0 ? 0 : static_cast<size_t>(target);
  if (position_ > rows_.size()) position_ = rows_.size();
  if (position_ < rows_.size()) FromRow(rows_[position_]);
}

void CRuvRecordset::Close() {
  open_ = false;
  rows_.clear();
  position_ = 0;
  mode_ = Mode::None;
}

bool CRuvRecordset::RuvAddNew() {
  if (!open_) return false;
  mode_ = Mode::AddNew;
  return true;
}

bool CRuvRecordset::RuvEdit() {
  if (!open_ || IsEOF() || !HasKey()) return false;
  mode_ = Mode::Edit;
  return true;
}

bool CRuvRecordset::RuvUpdate() {
  if (!open_ || mode_ == Mode::None) return false;
  const std::vector<const char*> columns = Columns();
  Row values = ToRow();
  const size_t first = HasKey() ? 1 : 0;
  std::string sql;
  std::vector<Value> params;
  if (mode_ == Mode::AddNew) {
    std::string names, marks;
    for (size_t i = first; i < columns.size(); ++i) {
      names += (i > first ? ", [" : "[") + std::string(columns[i]) + "]";
      marks += i > first ? ", ?" : "?";
      params.push_back(values[i]);
    }
    sql = "INSERT INTO [" + std::string(TableName()) + "] (" + names + ") VALUES (" + marks + ")";
  } else {
    std::string sets;
    for (size_t i = first; i < columns.size(); ++i) {
      sets += (i > first ? ", [" : "[") + std::string(columns[i]) + "] = ?";
      params.push_back(values[i]);
    }
    sql = "UPDATE [" + std::string(TableName()) + "] SET " + sets + " WHERE [" + columns[0] + "] = ?";
    params.push_back(rows_[position_][0]);
  }
  const Mode mode = mode_;
  mode_ = Mode::None;
  if (!database_->Execute(sql, params)) return false;
  if (mode == Mode::Edit) {
    values[0] = rows_[position_][0];
    rows_[position_] = values;
  }
  return true;
}

bool CRuvRecordset::RuvDelete() {
  if (!open_ || IsEOF() || !HasKey()) return false;
  const std::string sql = "DELETE FROM [" + std::string(TableName()) + "] WHERE [" + Columns()[0] + "] = ?";
  if (!database_->Execute(sql, {rows_[position_][0]})) return false;
  rows_.erase(rows_.begin() + static_cast<long>(position_));
  if (position_ < rows_.size()) FromRow(rows_[position_]);
  return true;
}

std::string CRuvRecordset::TextFilter(std::string_view column, std::string_view value,
                                      std::vector<Value>& params) const {
  params = {std::string(value)};
  return text::StrFormat("[%s] = ? COLLATE VNOCASE", std::string(column).c_str());
}

bool CRuvRecordset::FindByText(std::string_view column, std::string_view value) {
  if (!IsColumn(column)) return false;
  m_strFilter = TextFilter(column, value, m_filterParams);
  bool found = false;
  if (RuvOpen()) {
    found = !IsEOF();
    Close();
  }
  m_strFilter.clear();
  m_filterParams.clear();
  return found;
}

bool CRuvRecordset::DeleteById(int64_t id) {
  if (!HasKey()) return false;
  m_strFilter = text::StrFormat("[%s] = ?", Columns()[0]);
  m_filterParams = {id};
  bool result = false;
  if (RuvOpen()) {
    if (!IsEOF()) result = RuvDelete();
    Close();
  }
  m_strFilter.clear();
  m_filterParams.clear();
  return result;
}

// ---- tables ----

std::vector<const char*> CTableAmperla::Columns() const {
  return {"Id",        "Nome",       "Note",           "MaxWidth",    "MaxWidthSuCorda",
          "MaxCamber", "MaxCamberSuCorda", "CodiceLibreria", "IdInLibreria", "NomeChiave"};
}

std::string CTableAmperla::TextFilter(std::string_view column, std::string_view value,
                                      std::vector<Value>& params) const {
  if (column != "Nome") return CRuvRecordset::TextFilter(column, value, params);
  // A row added by another tool since the file was opened has no key yet.
  params = {std::string(value), std::string(value)};
  return "([NomeChiave] = vfold(?) OR ([NomeChiave] IS NULL AND [Nome] = ? COLLATE VNOCASE))";
}

bool CTableAmperla::FromRow(const Row& r) {
  if (!TakeInt(r, 0, Id) || !TakeInt(r, 7, CodiceLibreria) || !TakeInt(r, 8, IdInLibreria)) return false;
  Nome = AsText(r[1]);
  Note = AsText(r[2]);
  MaxWidth = AsDouble(r[3]);
  MaxWidthSuCorda = AsDouble(r[4]);
  MaxCamber = AsDouble(r[5]);
  MaxCamberSuCorda = AsDouble(r[6]);
  return true;
}

CRuvRecordset::Row CTableAmperla::ToRow() const {
  return {int64_t{Id},       Nome,      Note, MaxWidth, MaxWidthSuCorda, MaxCamber, MaxCamberSuCorda,
          int64_t{CodiceLibreria}, int64_t{IdInLibreria}, text::FoldCase(Nome)};
}

bool CTableAmperla::RuvDelete() {
  if (!IsOpen() || IsEOF()) return false;
  if (!database_->Begin()) return false;
  const bool ok = database_->Execute("DELETE FROM [Coordinate] WHERE [Fk_Id_Profilo] = ?", {int64_t{Id}}) &&
                  CRuvRecordset::RuvDelete();
  if (ok && database_->Commit()) return true;
  database_->Rollback();
  return false;
}

bool CTableCoordinate::FromRow(const Row& r) {
  if (!TakeInt(r, 0, Fk_Id_Profilo) || !TakeInt(r, 1, FlagSopraSotto)) return false;
  X = static_cast<float>(AsDouble(r[2]));
  Y = static_cast<float>(AsDouble(r[3]));
  return true;
}

CRuvRecordset::Row CTableCoordinate::ToRow() const {
  return {int64_t{Fk_Id_Profilo}, int64_t{FlagSopraSotto}, static_cast<double>(X), static_cast<double>(Y)};
}

namespace {

// A point row whose values need no conversion: the side an integer in
// range, the coordinates numbers. The airfoil column needs no look: the
// filter matched it to the airfoil's own key, which fits.
bool TakePlainPoint(sqlite3_stmt* statement, int& side, float& x, float& y) {
  // One call to the connection a column, as Run does.
  sqlite3_value* v[3];
  for (int c = 0; c < 3; ++c) v[c] = sqlite3_column_value(statement, c + 1);
  if (sqlite3_value_type(v[0]) != SQLITE_INTEGER) return false;
  const int64_t flag = sqlite3_value_int64(v[0]);
  if (flag < 0 || flag > std::numeric_limits<uint8_t>::max()) return false;
  for (int c : {1, 2}) {
    const int type = sqlite3_value_type(v[c]);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
  }
  side = static_cast<int>(flag);
  x = static_cast<float>(sqlite3_value_double(v[1]));
  y = static_cast<float>(sqlite3_value_double(v[2]));
  return true;
}

// A nose runs ahead of its leading-edge point by far less than this part of
// the surface's length in x; a longer falling run is no nose.
constexpr double kLongestNoseRun = 0.05;

// Each surface comes back ordered by x from its leading edge, but for the
// nose of a cambered section: its upper surface runs from the leading-edge
// point forward, ahead of it, before it turns back, and ordering that run by
// x would fold the nose. A short stored run that falls in x from the first
// row to the surface's leftmost point keeps its order.
void OrderFromLeadingEdge(CPointArray& surface) {
  const int n = surface.GetSize();
  if (n < 2) return;
  std::vector<CPoint2D> points;
  points.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) points.push_back(surface[i]);
  size_t leftmost = 0, rightmost = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    if (points[i].x < points[leftmost].x) leftmost = i;
    if (points[i].x > points[rightmost].x) rightmost = i;
  }
  size_t kept = leftmost + 1;
  for (size_t i = 1; i <= leftmost; ++i) {
    if (points[i].x > points[i - 1].x) kept = 0;
  }
  const double length = points[rightmost].x - points[leftmost].x;
  if (points[0].x - points[leftmost].x > kLongestNoseRun * length) kept = 0;
  auto byX = [](const CPoint2D& a, const CPoint2D& b) { return a.x < b.x; };
  std::stable_sort(points.begin() + static_cast<std::ptrdiff_t>(kept), points.end(), byX);
  surface.RemoveAll();
  for (const CPoint2D& p : points) surface.Add(p);
}

}  // namespace

bool CTableCoordinate::ReadPoints(int32_t id, CPointArray& upper, CPointArray& lower) {
  upper.RemoveAll();
  lower.RemoveAll();
  if (!database_ || !database_->IsOpen()) return false;
  m_strFilter = "[Fk_Id_Profilo] = ?";
  m_filterParams = {int64_t{id}};
  m_strSort = "rowid";
  // Straight from the statement while every row is plain; a row the
  // recordset would convert or refuse sends the whole read its way.
  sqlite3_stmt* statement = database_->Prepare(SelectSql(), true);
  if (!statement) return false;
  int rc = sqlite3_bind_int64(statement, 1, id);
  bool plain = true;
  if (rc == SQLITE_OK) {
    int side = 0;
    float x = 0, y = 0;
    while (plain && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
      plain = TakePlainPoint(statement, side, x, y);
      if (plain) (side != 0 ? lower : upper).AddPoint(x, y);
    }
  }
  sqlite3_reset(statement);
  if (!plain) {
    upper.RemoveAll();
    lower.RemoveAll();
    if (!RuvOpen()) return false;
    for (; !IsEOF(); MoveNext()) (FlagSopraSotto != 0 ? lower : upper).AddPoint(X, Y);
    Close();
  } else if (rc != SQLITE_DONE) {
    return false;
  }
  OrderFromLeadingEdge(upper);
  OrderFromLeadingEdge(lower);
  return true;
}

bool CTableCoordinate::ReplacePoints(int32_t id, const CPointArray& upper, const CPointArray& lower, bool isNew) {
  if (!database_ || !database_->IsOpen()) return false;
  if (!database_->Begin()) return false;
  const bool ok = (isNew || database_->Execute("DELETE FROM [Coordinate] WHERE [Fk_Id_Profilo] = ?", {int64_t{id}})) &&
                  InsertPoints(id, upper, lower);
  if (ok && database_->Commit()) return true;
  database_->Rollback();
  return false;
}

namespace {

// Points go in several rows to a statement: one step of a statement that
// stays open inserts them all, which costs far less than one step a point.
// The counts fall from the largest, so few statements hold any number.
constexpr int kPointRowCounts[] = {64, 16, 4, 1};

// "INSERT ... VALUES (?1, ?, ?, ?), (?1, ?, ?, ?) ...": the airfoil's key
// is bound once, each row then takes its side and its x and y.
std::string InsertPointRowsSql(int rows) {
  std::string sql = "INSERT INTO [Coordinate] ([Fk_Id_Profilo], [FlagSopraSotto], [X], [Y]) VALUES (?1, ?, ?, ?)";
  for (int i = 1; i < rows; ++i) sql += ", (?1, ?, ?, ?)";
  return sql;
}

}  // namespace

bool CTableCoordinate::InsertPoints(int32_t id, const CPointArray& upper, const CPointArray& lower) {
  if (!database_ || !database_->IsOpen()) return false;
  static const std::vector<std::string> statements = [] {
    std::vector<std::string> texts;
    for (int rows : kPointRowCounts) texts.push_back(InsertPointRowsSql(rows));
    return texts;
  }();
  const int total = upper.GetSize() + lower.GetSize();
  // No points stored is no airfoil either.
  if (total == 0) return false;
  std::vector<Value> params;
  params.reserve(1 + 3 * static_cast<size_t>(kPointRowCounts[0]));
  int done = 0;
  for (size_t k = 0; k < std::size(kPointRowCounts); ++k) {
    const int rows = kPointRowCounts[k];
    sqlite3_stmt* insert = nullptr;
    for (; total - done >= rows; done += rows) {
      if (!insert && !(insert = database_->Prepare(statements[k]))) return false;
      params.assign(1, int64_t{id});
      for (int i = done; i < done + rows; ++i) {
        const bool onUpper = i < upper.GetSize();
        const CPoint2D& p = onUpper ? upper[i] : lower[i - upper.GetSize()];
        // The columns hold single precision, as the stored points read back.
        params.emplace_back(int64_t{onUpper ? 0 : 1});
        params.emplace_back(static_cast<double>(static_cast<float>(p.x)));
        params.emplace_back(static_cast<double>(static_cast<float>(p.y)));
      }
      if (!database_->Run(insert, params)) return false;
    }
  }
  return true;
}

CTableLibrerie::CTableLibrerie(CAirfoilDatabase* database) : CRuvRecordset(database), DataImportazione(Now()) {}

bool CTableLibrerie::FromRow(const Row& r) {
  if (!TakeInt(r, 0, Codice)) return false;
  Nome = AsText(r[1]);
  DataImportazione = AsText(r[2]);
  return true;
}

CRuvRecordset::Row CTableLibrerie::ToRow() const { return {int64_t{Codice}, Nome, DataImportazione}; }

void CTableLibrerie::FillLibraryCombo(std::vector<LibraryComboEntry>& combo) {
  m_strFilter = "[Codice] > 0";
  m_strSort = "[Codice]";
  if (RuvOpen()) {
    for (; !IsEOF(); MoveNext()) {
      combo.push_back({text::StrFormat(platform::LoadText(platform::text_id::kTheAirfoilsOfTheLibraryN).c_str(),
                                       static_cast<int>(Codice)),
                       Codice});
    }
    Close();
  }
  m_strFilter.clear();
  m_strSort.clear();
}

bool CTableVariabili::FromRow(const Row& r) {
  Nome = AsText(r[0]);
  Valore = AsText(r[1]);
  return true;
}

CRuvRecordset::Row CTableVariabili::ToRow() const { return {Nome, Valore}; }

bool CTableVariabili::GetVariable(std::string_view name, std::string& value) {
  m_strFilter = "[Nome] = ? COLLATE VNOCASE";
  m_filterParams = {std::string(name)};
  bool found = false;
  if (RuvOpen()) {
    if (!IsEOF()) {
      value = Valore;
      found = true;
    }
    Close();
  }
  m_strFilter.clear();
  m_filterParams.clear();
  return found;
}

// ---- library files ----

std::string CurrentAirfoilLibraryFolder() {
  if (!LibraryFolderOverride().empty()) return platform::paths::WithTrailingSlash(LibraryFolderOverride());
  return platform::paths::WithTrailingSlash(
      platform::paths::Join(platform::paths::ProgramDocumentsFolder("VelkorFoam"), "AirfoilLibrary"));
}

void SetAirfoilLibraryFolder(std::string folder) { LibraryFolderOverride() = std::move(folder); }

std::string DefaultLibraryPath() { return platform::paths::Join(CurrentAirfoilLibraryFolder(), "Airfoils.db"); }

CAirfoilDatabase* LibraryDatabase() { return TheLibrary().get(); }

CAirfoilDatabase* OpenedLibraryDatabase() {
  CAirfoilDatabase* db = LibraryDatabase();
  return db && db->IsOpen() ? db : nullptr;
}

bool OpenLibraryDatabase(const std::string& path) {
  CloseLibraryDatabase();
  TheLibrary() = std::make_unique<CAirfoilDatabase>();
  return TheLibrary()->Open(path);
}

void CloseLibraryDatabase() { TheLibrary().reset(); }

bool CheckLibraryFile(const std::string& path) {
  CAirfoilDatabase db;
  if (!db.Open(path)) return false;
  std::string version;
  CTableVariabili variables(&db);
  if (!variables.GetVariable("VersioneDB", version)) return false;
  if (version != "2.1 Pro" && version != "2.1 " && version != CAirfoilDatabase::kVersion) return false;
  CTableAmperla airfoils(&db);
  airfoils.m_strFilter = "1 = 0";  // the columns are checked, no row is read
  const bool ok = airfoils.RuvOpen();
  airfoils.Close();
  return ok;
}
