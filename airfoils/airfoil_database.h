#pragma once
// The airfoil library: a database file with the tables [Amperla] (airfoils
// and their shape figures), [Coordinate] (their points), [Librerie] (the
// imported libraries) and [Variabili] (the format version). Every value
// reaches the database as a bound parameter; no outside text is ever part
// of a statement.

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class CPointArray;

class CAirfoilDatabase {
 public:
  using Value = std::variant<std::monostate, int64_t, double, std::string>;
  using Row = std::vector<Value>;

  CAirfoilDatabase();
  ~CAirfoilDatabase();
  CAirfoilDatabase(const CAirfoilDatabase&) = delete;
  CAirfoilDatabase& operator=(const CAirfoilDatabase&) = delete;

  // Opens an existing library file; false, without a message, when it
  // cannot be opened or is no database.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }

  // One statement with its parameters bound in order; result rows appended
  // to rows when given. A failure shows the database's error texts unless quiet.
  bool Execute(std::string_view sql, const std::vector<Value>& params = {}, std::vector<Row>* rows = nullptr,
               bool quiet = false);
  // The statement of a fixed text, prepared once and kept until Close, for
  // the statements run once per row; null (reported unless quiet) when it
  // does not prepare.
  sqlite3_stmt* Prepare(std::string_view sql, bool quiet = false);
  // Runs a statement of Prepare with its parameters bound in order.
  bool Run(sqlite3_stmt* statement, std::span<const Value> params, std::vector<Row>* rows = nullptr,
           bool quiet = false);
  int64_t LastInsertId() const;

  // Nestable transactions: each Begin ends with Commit or Rollback.
  bool Begin();
  bool Commit();
  void Rollback();

  // Makes a new, empty library file (the tables, the coordinate index and
  // the version row). Refuses to overwrite an existing file.
  static bool CreateLibraryFile(const std::string& path);
  static constexpr const char* kVersion = "velkor 1.0";

  // True the first time a damaged row is met while this file is open, so
  // each one is reported once however often the tables are listed.
  bool FirstTimeDamaged(const std::string& description) { return reportedDamage_.insert(description).second; }

 private:
  void PrepareNameKey();
  // A statement of Prepare run without parameters: kept prepared however
  // many others were run, as the transaction statements of an import are.
  bool RunFixed(const char* sql, bool quiet = false);
  std::set<std::string> reportedDamage_;
  // Prepared statements by their text: imports run the same few
  // statements thousands of times.
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
  // The open levels of Begin, innermost last: true for the one that began
  // the transaction.
  std::vector<bool> levels_;
  sqlite3* db_ = nullptr;
  std::string path_;
};

// The integer of a value, saturated at the int64 bounds (NaN and NULL read 0).
int64_t AsInt(const CAirfoilDatabase::Value& v);
// The value of an integer column when it is a whole number in [lo, hi] (NULL
// reads 0); nothing for a real out of range or with a fraction, or a text
// that is not a whole number.
std::optional<int64_t> AsIntIn(const CAirfoilDatabase::Value& v, int64_t lo, int64_t hi);
double AsDouble(const CAirfoilDatabase::Value& v);
std::string AsText(const CAirfoilDatabase::Value& v);

// Recordset over one table: a snapshot of the rows that match the filter.
class CRuvRecordset {
 public:
  using Value = CAirfoilDatabase::Value;
  using Row = CAirfoilDatabase::Row;

  explicit CRuvRecordset(CAirfoilDatabase* database);
  virtual ~CRuvRecordset();
  CRuvRecordset(const CRuvRecordset&) = delete;
  CRuvRecordset& operator=(const CRuvRecordset&) = delete;

  // An SQL condition on this table's columns with "?" for each value (the
  // values in order in m_filterParams), and a sort on its columns. Both are
  // the program's own texts.
  std::string m_strFilter;
  std::vector<Value> m_filterParams;
  std::string m_strSort;

  virtual bool RuvOpen();
  virtual bool RuvAddNew();
  virtual bool RuvEdit();
  virtual bool RuvDelete();
  virtual bool RuvUpdate();
  virtual bool RuvRequery();
  virtual void Move(long rows);
  void MoveNext() { Move(1); }
  bool IsOpen() const { return open_; }
  bool IsEOF() const { return !open_ || position_ >= rows_.size(); }
  int GetRecordCount() const { return static_cast<int>(rows_.size()); }
  void Close();

  // Looks a text up in a column of this table, without regard to letter
  // case; the bound members keep the record found.
  bool FindByText(std::string_view column, std::string_view value);
  bool DeleteById(int64_t id);

  CAirfoilDatabase* Database() const { return database_; }

 protected:
  virtual const char* TableName() const = 0;
  // With a key, the key (assigned by the database) is the first column.
  virtual std::vector<const char*> Columns() const = 0;
  virtual bool HasKey() const { return false; }
  // The filter (and its parameters) that finds a text in a column without
  // regard to letter case.
  virtual std::string TextFilter(std::string_view column, std::string_view value, std::vector<Value>& params) const;
  // False when an integer column holds what its member cannot (TakeInt).
  virtual bool FromRow(const Row& row) = 0;
  virtual Row ToRow() const = 0;
  bool IsColumn(std::string_view name) const;
  std::string SelectSql() const;
  // Reads an integer column into a member of type T; out of T's range the
  // row is damaged and the first such column is described for the report.
  template <class T>
  bool TakeInt(const Row& row, size_t column, T& out) {
    const auto v = AsIntIn(row[column], std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    if (!v) return NoteDamagedColumn(row, column, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    out = static_cast<T>(*v);
    return true;
  }

  CAirfoilDatabase* database_;

 private:
  enum class Mode { None, AddNew, Edit };
  bool NoteDamagedColumn(const Row& row, size_t column, int64_t lo, int64_t hi);
  // Keeps the rows that read, skipping damaged ones with one report.
  void TakeRows(std::vector<Row>&& rows);
  std::string damage_;
  bool open_ = false;
  std::vector<Row> rows_;
  size_t position_ = 0;
  Mode mode_ = Mode::None;
};

class CTableAmperla : public CRuvRecordset {
 public:
  explicit CTableAmperla(CAirfoilDatabase* database) : CRuvRecordset(database) {}
  // Deletes the airfoil's coordinates with it, in one transaction.
  bool RuvDelete() override;

  int32_t Id = 0;
  std::string Nome;
  std::string Note;
  double MaxWidth = 0.0;
  double MaxWidthSuCorda = 0.0;
  double MaxCamber = 0.0;
  double MaxCamberSuCorda = 0.0;
  int16_t CodiceLibreria = -1;
  int32_t IdInLibreria = 0;

 protected:
  const char* TableName() const override { return "Amperla"; }
  std::vector<const char*> Columns() const override;
  bool HasKey() const override { return true; }
  std::string TextFilter(std::string_view column, std::string_view value, std::vector<Value>& params) const override;
  bool FromRow(const Row& row) override;
  Row ToRow() const override;
};

class CTableCoordinate : public CRuvRecordset {
 public:
  explicit CTableCoordinate(CAirfoilDatabase* database) : CRuvRecordset(database) {}
  // Replaces the airfoil's points in one transaction; every insert is
  // checked and any failure leaves the stored points as they were.
  bool ReplacePoints(int32_t id, const CPointArray& upper, const CPointArray& lower, bool isNew);
  // Adds the points of a new airfoil inside the caller's transaction, which
  // the caller rolls back on false (also when there are none).
  bool InsertPoints(int32_t id, const CPointArray& upper, const CPointArray& lower);
  // The airfoil's points by x (then as stored), upper and lower, as the
  // recordset reads them; damaged rows are skipped with its one report.
  bool ReadPoints(int32_t id, CPointArray& upper, CPointArray& lower);

  int32_t Fk_Id_Profilo = 0;
  uint8_t FlagSopraSotto = 0;
  float X = 0.0f;
  float Y = 0.0f;

 protected:
  const char* TableName() const override { return "Coordinate"; }
  std::vector<const char*> Columns() const override { return {"Fk_Id_Profilo", "FlagSopraSotto", "X", "Y"}; }
  bool FromRow(const Row& row) override;
  Row ToRow() const override;
};

struct LibraryComboEntry {
  std::string text;
  int code = 0;
};

class CTableLibrerie : public CRuvRecordset {
 public:
  explicit CTableLibrerie(CAirfoilDatabase* database);
  // Appends one entry per imported library (code above 0), by code.
  void FillLibraryCombo(std::vector<LibraryComboEntry>& combo);

  int16_t Codice = 0;
  std::string Nome;
  std::string DataImportazione;  // "YYYY-MM-DD HH:MM:SS"

 protected:
  const char* TableName() const override { return "Librerie"; }
  std::vector<const char*> Columns() const override { return {"Codice", "Nome", "DataImportazione"}; }
  bool FromRow(const Row& row) override;
  Row ToRow() const override;
};

class CTableVariabili : public CRuvRecordset {
 public:
  explicit CTableVariabili(CAirfoilDatabase* database) : CRuvRecordset(database) {}
  bool GetVariable(std::string_view name, std::string& value);

  std::string Nome;
  std::string Valore;

 protected:
  const char* TableName() const override { return "Variabili"; }
  std::vector<const char*> Columns() const override { return {"Nome", "Valore"}; }
  bool FromRow(const Row& row) override;
  Row ToRow() const override;
};

// One row of an airfoil list: name, and notes for the second column.
struct AirfoilListItem {
  std::string name;
  std::string note;
};

// The advanced filter's values; -1 leaves a figure out.
struct AirfoilFilterRecord {
  bool libraryChosen = false;  // false: all airfoils
  int libraryCode = 0;         // -1 added by the user, 0 base library, n library n
  int TipoNome = 0;            // 0 begins with, 1 includes
  std::string Testo;
  double MaxWidth = -1.0, MaxWidthPM = 0.1;
  double MaxWidthCorda = -1.0, MaxWidthCordaPM = 0.1;
  double MaxCamber = -1.0, MaxCamberPM = 0.1;
  double MaxCamberCorda = -1.0, MaxCamberCordaPM = 0.1;
};

// Library files.
// The folder of the default library (named apart from the shell's
// program-wide folder variable, which start-up hands over through
// EnsureDefaultLibrary).
std::string CurrentAirfoilLibraryFolder();
// The shell may place the library folder elsewhere (an empty text restores the default).
void SetAirfoilLibraryFolder(std::string folder);
std::string DefaultLibraryPath();
// The program-wide open library; null when none was opened.
CAirfoilDatabase* LibraryDatabase();
// The program-wide library while it is open; null otherwise.
CAirfoilDatabase* OpenedLibraryDatabase();
bool OpenLibraryDatabase(const std::string& path);
void CloseLibraryDatabase();
bool CheckLibraryFile(const std::string& path);
