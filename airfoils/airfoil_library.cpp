// The airfoil's operations on the library database.

#include <cctype>
#include <functional>
#include <limits>
#include <string>

#include "airfoils/airfoil.h"
#include "airfoils/airfoil_database.h"
#include "airfoils/airfoil_library_import.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace {

namespace text = platform::text;

// Counted in characters, not bytes; the insert and the update both cut the note to it.
constexpr int kNoteLength = 255;

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx), so an accented letter
// stored in two bytes counts once.
int CharacterCount(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// The next candidate for a taken name: a short "~n" suffix counts up,
// anything else gets "~1"; the result keeps within the name length.
std::string NextUniqueName(const std::string& name) {
  // "Wing" becomes "Wing~1" and "Wing~9" becomes "Wing~10". Only a suffix of at most three bytes
  // counts up: "Wing~99" gives "Wing~100", but "Wing~100" gives "Wing~100~1".
  size_t baseLength = name.size();
  int next = 1;
  const size_t tilde = name.rfind('~');
  if (tilde != std::string::npos && name.size() - tilde < 4) {
    const std::string_view digits = std::string_view(name).substr(tilde + 1);
    bool allDigits = !digits.empty();
    for (char c : digits) allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
    const int n = allDigits ? text::ParseIntPrefix(digits) : 0;
    // A bare "~" or a "~0" is no counter: the name stays whole and gets its own "~1".
    if (n > 0) {
      baseLength = tilde;
      next = n + 1;
    }
  }
  const std::string suffix = text::StrFormat("~%i", next);
  // The base is shortened, never the suffix; cutting the joined text instead could drop the new
  // number and give back the name that was taken.
  const std::string base = CutToCharacters(std::string_view(name).substr(0, baseLength),
                                           kAirfoilNameLength - CharacterCount(suffix));
  return text::StrFormat("%s%s", base.c_str(), suffix.c_str());
}

// "%" and "_" in a searched text are letters, not wildcards.
std::string LikeLiteral(std::string_view s) {
  std::string out;
  for (char c : s) {
    // The backslash is escaped too, as it is the escape character itself: "a_b" becomes "a\_b".
    // This works only in a LIKE that names it with ESCAPE.
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Matches the text anywhere in a name: "50%" becomes "%50\%%", where only the outer signs are
// wildcards.
std::string Contains(std::string_view s) {
  std::string pattern = "%";
  pattern += LikeLiteral(s);
  pattern += '%';
  return pattern;
}

// The caller sets the filter and its parameters first. A table that does not open gives 0 and an
// empty list, the same as no match.
int FillList(std::vector<AirfoilListItem>& list, CTableAmperla& table, bool chronological) {
  list.clear();
  // The Id settles the order of names that compare equal.
  table.m_strSort = chronological ? "[Id]" : "[Nome] COLLATE VNOCASE, [Id]";
  if (!table.RuvOpen()) return 0;
  for (; !table.IsEOF(); table.MoveNext()) list.push_back({table.Nome, table.Note});
  table.Close();
  return static_cast<int>(list.size());
}

}  // namespace

bool CAirfoil::LoadFromLibrary(std::string_view name, bool headerOnly, CAirfoilDatabase* database) {
  CTableAmperla record(database);
  if (!record.FindByText("Nome", name)) return false;
  return LoadFromRecord(record, headerOnly, database);
}

// The header members are overwritten before the points are read, so a false result still leaves
// the record's header here. With headerOnly the points stay as they were.
bool CAirfoil::LoadFromRecord(const CTableAmperla& record, bool headerOnly, CAirfoilDatabase* database) {
  Id = record.Id;
  Nome = record.Nome;
  Note = record.Note;
  MaxSpessore = record.MaxWidth;
  MaxSpessoreSuCorda = record.MaxWidthSuCorda;
  MaxCamber = record.MaxCamber;
  MaxCamberSuCorda = record.MaxCamberSuCorda;
  if (headerOnly) return true;
  return CTableCoordinate(database).ReadPoints(Id, XYSup, XYInf);
}

// A positive Id means the airfoil has a record to update; any other value inserts a new one, which
// is why the import sets -1. The maxima are computed first because both ways write them as they
// stand.
bool CAirfoil::SaveToLibrary(CAirfoilDatabase* database) {
  if (!database || !database->IsOpen()) return false;
  platform::WaitCursor wait;
  ComputeMaxima();
  return Id > 0 ? UpdateInLibrary(database) : InsertIntoLibrary(database);
}

// Record and points change in one transaction. Any failure, a refused commit included, rolls both
// back and restores the name that MakeUniqueName may have changed.
bool CAirfoil::UpdateInLibrary(CAirfoilDatabase* database) {
  if (!database || !database->Begin()) return false;
  const std::string oldName = Nome;
  // The airfoil's own Id is passed so that its stored name does not count as taken and gain a
  // suffix at every save.
  MakeUniqueName(Id, database);
  CTableAmperla record(database);
  record.m_strFilter = "[Id] = ?";
  record.m_filterParams = {int64_t{Id}};
  // An Id without a record ends here as a failure; no new record is made for it.
  bool ok = record.RuvOpen() && !record.IsEOF() && record.RuvEdit();
  if (ok) {
    record.Nome = CutToCharacters(Nome, kAirfoilNameLength);
    record.Note = CutToCharacters(Note, kNoteLength);
    record.MaxWidth = MaxSpessore;
    record.MaxWidthSuCorda = MaxSpessoreSuCorda;
    record.MaxCamber = MaxCamber;
    record.MaxCamberSuCorda = MaxCamberSuCorda;
    record.CodiceLibreria = -1;
    record.IdInLibreria = 0;
    ok = record.RuvUpdate();
  }
  record.Close();
  ok = ok && CTableCoordinate(database).ReplacePoints(Id, XYSup, XYInf, false);
  if (ok && database->Commit()) {
    Nome = CutToCharacters(Nome, kAirfoilNameLength);
    return true;
  }
  database->Rollback();
  Nome = oldName;
  return false;
}

bool CAirfoil::InsertIntoLibrary(CAirfoilDatabase* database) {
  if (!database || !database->Begin()) return false;
  const std::string oldName = Nome;
  // InsertAirfoilRecord accepts only positive keys, so -1 exempts none of the records it stored.
  MakeUniqueName(-1, database);
  int32_t newId = 0;
  if (InsertAirfoilRecord(*this, database, newId) && database->Commit()) {
    // Set only after the commit: a failed insert leaves the old Id, and the next save tries an
    // insert again.
    Id = newId;
    Nome = CutToCharacters(Nome, kAirfoilNameLength);
    return true;
  }
  database->Rollback();
  Nome = oldName;
  return false;
}

void CAirfoil::MakeUniqueName(int32_t ownId, CAirfoilDatabase* database) {
  Nome = UniqueAirfoilName(Nome, [&](const std::string& candidate) {
    CTableAmperla record(database);
    return record.FindByText("Nome", candidate) && record.Id != ownId;
  });
}

// The caller decides what counts as taken: a database lookup for a single save, a set of names in
// a batch import. With "Wing" and "Wing~1" taken the result is "Wing~2".
std::string UniqueAirfoilName(std::string_view name, const std::function<bool(const std::string&)>& taken) {
  std::string candidate = CutToCharacters(name, kAirfoilNameLength);
  // Every turn tries a name not tried before; the bound only guards a damaged file.
  for (int turn = 0; turn < 100000 && taken(candidate); ++turn) candidate = NextUniqueName(candidate);
  return candidate;
}

// Opens no transaction: the caller must begin one and roll back on false, since the record may
// already be inserted when the key is refused or the points fail. The id is meaningful only when
// the result is true.
bool InsertAirfoilRecord(const CAirfoil& a, CAirfoilDatabase* database, int32_t& id) {
  sqlite3_stmt* insert = database->Prepare(
      "INSERT INTO [Amperla] ([Nome], [Note], [MaxWidth], [MaxWidthSuCorda], [MaxCamber], [MaxCamberSuCorda],"
      " [CodiceLibreria], [IdInLibreria], [NomeChiave]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // Everything this program stores is the user's own: library -1, no id inside a library.
  const std::string name = CutToCharacters(a.Nome, kAirfoilNameLength);
  // Bound by position, so the order must follow the column list. The folded key is made from the
  // cut name, to agree with the name stored beside it.
  const CAirfoilDatabase::Value row[] = {name,
                                         CutToCharacters(a.Note, kNoteLength),
                                         a.MaxSpessore,
                                         a.MaxSpessoreSuCorda,
                                         a.MaxCamber,
                                         a.MaxCamberSuCorda,
                                         int64_t{-1},
                                         int64_t{0},
                                         platform::text::FoldCase(name)};
  if (!insert || !database->Run(insert, row)) return false;
  // Read before the points are written, as later inserts could replace it.
  const int64_t key = database->LastInsertId();
  // The airfoil's key is 32 bits wide; a file that counted past it takes no more.
  if (key <= 0 || key > std::numeric_limits<int32_t>::max()) {
    platform::ShowWarning(text::StrFormat(platform::LoadText(platform::text_id::kTheAirfoilLibrarySHasNo).c_str(),
                                          database->Path().c_str()));
    return false;
  }
  id = static_cast<int32_t>(key);
  return CTableCoordinate(database).InsertPoints(id, a.XYSup, a.XYInf);
}

bool CAirfoil::DeleteFromLibrary(std::string_view name, CAirfoilDatabase* database) {
  CTableAmperla record(database);
  if (!record.FindByText("Nome", name)) return false;
  return record.DeleteById(record.Id);
}

// An empty text sets no filter and lists the whole library. Both sides of the comparison are
// folded alike.
int CAirfoil::FillListByName(std::vector<AirfoilListItem>& list, std::string_view text, CAirfoilDatabase* database,
                             bool chronological) {
  CTableAmperla table(database);
  if (!text.empty()) {
    table.m_strFilter = "vfold([Nome]) LIKE vfold(?) ESCAPE '\\'";
    table.m_filterParams = {Contains(text)};
  }
  return FillList(list, table, chronological);
}

// Each criterion adds its clause and its parameters together, because the question marks are
// matched by position; the clauses are joined with AND.
int CAirfoil::FillListAdvanced(std::vector<AirfoilListItem>& list, const AirfoilFilterRecord& filter,
                               CAirfoilDatabase* database, bool chronological) {
  CTableAmperla table(database);
  std::string where;
  auto clause = [&](const std::string& c) { where += (where.empty() ? "" : " AND ") + c; };
  if (!filter.Testo.empty()) {
    clause("vfold([Nome]) LIKE vfold(?) ESCAPE '\\'");
    const std::string literal = LikeLiteral(filter.Testo);
    // TipoNome 1 searches anywhere in the name, any other value only at its start.
    table.m_filterParams.emplace_back(filter.TipoNome == 1 ? Contains(filter.Testo) : literal + "%");
  }
  auto range = [&](const char* column, double value, double tolerance) {
    // A value of -1 or less means no criterion, while 0 is searched for; in this negated form NaN
    // is skipped as well.
    if (!(value > -1.0)) return;
    // Both ends are included: 12 with a tolerance of 0.5 finds 11.5 to 12.5.
    clause(std::string("[") + column + "] >= ? AND [" + column + "] <= ?");
    table.m_filterParams.emplace_back(value - tolerance);
    table.m_filterParams.emplace_back(value + tolerance);
  };
  range("MaxWidth", filter.MaxWidth, filter.MaxWidthPM);
  range("MaxWidthSuCorda", filter.MaxWidthCorda, filter.MaxWidthCordaPM);
  range("MaxCamber", filter.MaxCamber, filter.MaxCamberPM);
  range("MaxCamberSuCorda", filter.MaxCamberCorda, filter.MaxCamberCordaPM);
  // A flag of its own is needed because -1 is a real library code, the one stored for the user's
  // airfoils.
  if (filter.libraryChosen) {
    clause("[CodiceLibreria] = ?");
    table.m_filterParams.emplace_back(int64_t{filter.libraryCode});
  }
  table.m_strFilter = where;
  return FillList(list, table, chronological);
}
