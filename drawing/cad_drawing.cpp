/*
 * Implements the drawing document: it opens, saves, imports and backs up drawings, and keeps the
 * undo steps and change counters for the curve collection it owns. Opening runs from Open through
 * OpenFile, which chooses between plain and ZIP input, to Read and ReadSections, which take the
 * sections in the order in which Write puts them out. Edits go into an open undo step, begun by
 * BeginUndoStep and handed to the undo list by CommitEdit. Collection changes take an EditLock
 * while Save and Backup produce their image under a WriteLock, so an image is not taken in the
 * middle of a guarded edit. The folders, the symbol callback and the sets of files being opened
 * are shared by the drawings of the process.
 */
#include "drawing/cad_drawing.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "drawing/current_units.h"
#include "drawing/block_table.h"
#include "drawing/compressed_stream.h"
#include "drawing/entity_transforms.h"
#include "drawing/linear_tolerance.h"
#include "drawing/memory_file.h"
#include "drawing/record_version.h"
#include "drawing/xref.h"
#include "drawing/zip_archive.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace fs = std::filesystem;
using drawing::kKindPrintArea;
using drawing::kKindRegion;

namespace {
// An archive entry larger than this is refused before it is inflated.
constexpr size_t kMaxDrawingImage = size_t{1} << 31;
// Small enough to stay in the cache between two hand-ons.
constexpr size_t kSaveChunkSize = size_t{256} << 10;

// One mutex guards both paths and the callback. Readers copy a value out while they hold it, so no
// reference into this struct outlives the lock.
struct Folders {
  std::mutex mutex;
  std::string documents;
  std::string temp;
  CCadDrawing::SymbolSync symbolSync;
};

// The static is built at the first call, which C++ makes thread-safe, so it can be used whatever
// order the program's other globals start in.
Folders& ProgramFolders() {
  static Folders folders;
  return folders;
}

// Files being opened and files already reported as circular; used on the
// user-interface thread only.
std::set<std::string, platform::text::LessNoCase>& OpeningFiles() {
  static std::set<std::string, platform::text::LessNoCase> files;
  return files;
}
// Entries stay until the next top-level open or DXF import, so a file reached in a circle from
// several places is announced once.
std::set<std::string, platform::text::LessNoCase>& ReportedFiles() {
  static std::set<std::string, platform::text::LessNoCase> files;
  return files;
}

// Untitled drawings that have been backed up, so each gets its own name.
std::atomic<int> untitledBackups{0};

// Spaces and dots are replaced as well as the separators, so the result can hold neither a folder
// nor an extension: "Wall: A/B" becomes "Wall--A-B". The caller adds its own extension afterwards.
std::string SafeFileName(std::string_view name) {
  std::string out(name);
  static constexpr std::string_view kBad = "* :\\|.\"<>/?";
  for (char& c : out)
    if (kBad.find(c) != std::string_view::npos) c = '-';
  if (out.empty()) out = "Unnamed";
  return out;
}

// With a reason the text reads "what 'path': reason.", without one "what 'path'.". The views are
// copied into strings because %s needs a terminating zero, which a string_view need not have.
std::string FileMessage(std::string_view what, const std::string& path, std::string_view reason = {}) {
  if (reason.empty()) return platform::text::StrFormat("%s '%s'.", std::string(what).c_str(), path.c_str());
  return platform::text::StrFormat("%s '%s': %s.", std::string(what).c_str(), path.c_str(),
                                   std::string(reason).c_str());
}

void ShowFileError(std::string_view what, const std::string& path) { platform::ShowError(FileMessage(what, path)); }

// Why a file that could not be read was refused, as the system tells it.
std::string OpenFailureReason(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) return ec.message();
  // On POSIX a directory can be opened read-only without an error, so it has to be named before
  // the trial open below.
  if (fs::is_directory(status)) return std::strerror(EISDIR);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  // The file opens now, so the earlier failure lay in reading it, and no system error is left to
  // quote.
  return platform::LoadText(platform::text_id::kFileNotReadToEnd);
}

// Model size of a drawing of these extents.
double ModelSizeOf(const CRectD& r) {
  // Extents without size in both directions, such as the empty rectangle or a single point, count
  // as 1000. Otherwise the largest distance of a side from zero is taken, not the width: a drawing
  // from x 5000 to 5010 and y 0 to 20 has size 5010, because rounding errors grow with the
  // coordinates themselves.
  const double tol = drawing::CurrentLinearTolerance();
  if (std::fabs(r.Width()) <= tol && std::fabs(r.Height()) <= tol) return 1000.0;
  return std::max({std::fabs(r.left), std::fabs(r.right), std::fabs(r.top), std::fabs(r.bottom)});
}

void SetKernelTolerance(double modelSize) {
  // Written as a negated comparison so that NaN is turned away together with zero and negative
  // sizes. A refused size leaves the kernel's scale and tolerance as they were.
  if (!(modelSize > 0.0) || !std::isfinite(modelSize)) return;
  SetToleranceScale(modelSize);
  // The kernel works relative to the scale. With a current tolerance of 0.001 and size 1000 this
  // gives 1e-8; with size 10 it would give 1e-6 and is capped at 1e-7.
  SetLinearTolerance(std::min(drawing::CurrentLinearTolerance() / modelSize * 0.01, 1e-7));
}

// The order left, right, top, bottom is part of the file format; ReadRect4 and ReadStoredExtents
// take the sides in the same order.
void WriteRect4(platform::ByteWriter& out, const CRectD& r) {
  out.WriteF64(r.left);
  out.WriteF64(r.right);
  out.WriteF64(r.top);
  out.WriteF64(r.bottom);
}

bool ReadRect4(platform::ByteReader& in, CRectD& r) {
  double l = 0, rt = 0, t = 0, b = 0;
  if (!in.ReadF64(l) || !in.ReadF64(rt) || !in.ReadF64(t) || !in.ReadF64(b)) return false;
  // A value that is not finite counts as damage here, so the stream is marked as failed. The
  // rectangle is filled only after all four values have passed, and a failed read leaves the
  // caller's one untouched.
  if (!std::isfinite(l) || !std::isfinite(rt) || !std::isfinite(t) || !std::isfinite(b)) {
    in.Fail();
    return false;
  }
  r.left = l;
  r.right = rt;
  r.top = t;
  r.bottom = b;
  return true;
}

// The extents stored after the header. They only size the tolerance before
// the entities come, whose own bounds give the extents once read: stored
// ones that are not finite are taken as unknown (*known false, r untouched),
// not as damage. False only when the stream fails.
bool ReadStoredExtents(platform::ByteReader& in, CRectD& r, bool* known) {
  double l = 0, rt = 0, t = 0, b = 0;
  if (!in.ReadF64(l) || !in.ReadF64(rt) || !in.ReadF64(t) || !in.ReadF64(b)) return false;
  *known = std::isfinite(l) && std::isfinite(rt) && std::isfinite(t) && std::isfinite(b);
  if (*known) {
    r.left = l;
    r.right = rt;
    r.top = t;
    r.bottom = b;
  }
  return true;
}

// Extents fit to be stored: unknown ones are written as the empty rectangle.
CRectD StorableExtents(const CRectD& r) {
  if (std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top) && std::isfinite(r.bottom)) return r;
  return CRectD{};
}

// The header; false with the message when it is refused.
bool ReadHeader(platform::ByteReader& in, std::string_view tag, std::string_view sourcePath, std::string& version,
                std::string& message) {
  // Nine bytes: a tag of three characters and six for the version with its closing zero.
  // "kv1V0.03" plus the zero byte gives the tag "kv1" and the version "V0.03".
  char header[9] = {};
  if (!in.ReadBytes(header, 9) || std::string_view(header, 3) != tag || header[3] != 'V') {
    message = FileMessage(platform::LoadText(platform::text_id::kUnknownFormat), std::string(sourcePath));
    return false;
  }
  version.assign(header + 3, 6);
  // Cut at the first zero so that the padding takes no part in the version comparisons. Six bytes
  // without a zero are kept whole.
  if (const auto zero = version.find('\0'); zero != std::string::npos) version.resize(zero);
  if (drawing::IsVersionNewer(version, CCadDrawing::kFileVersion)) {
    message = platform::FormatText(platform::text_id::kNewerVersion, sourcePath) +
              platform::text::StrFormat(platform::LoadText(platform::text_id::kFileVersionDetail).c_str(), version.c_str(),
                                        std::string(CCadDrawing::kFileVersion).c_str());
    return false;
  }
  return true;
}

std::string DamagedArchiveMessage(const std::string& path, const std::string& error) {
  // An archive can fail without an error text; the message then says that no entry could be read.
  return FileMessage(platform::LoadText(platform::text_id::kArchiveDamaged), path, error.empty() ? platform::LoadText(platform::text_id::kArchiveNoReadableEntry) : error);
}

// The file's bytes as stored; the message naming the file and the reason
// when it cannot be read.
std::optional<std::vector<uint8_t>> LoadFileBytes(const std::string& path, std::string& message) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(path, bytes)) {
    message = FileMessage(platform::LoadText(platform::text_id::kCannotOpenFile), path, OpenFailureReason(path));
    return std::nullopt;
  }
  return bytes;
}

// The file's bytes, unwrapped when it is a ZIP archive; the message naming
// the file and the reason when it cannot be read.
std::optional<std::vector<uint8_t>> LoadDrawingBytes(const std::string& path, std::string& message) {
  auto bytes = LoadFileBytes(path, message);
  // A failed load and a plain file both leave here: the first as nullopt with the message already
  // set, the second as its own bytes.
  if (!bytes || !drawing::zip::LooksLikeArchive(*bytes)) return bytes;
  std::string error;
  auto entry = drawing::zip::ReadFirstEntry(*bytes, kMaxDrawingImage, &error);
  if (!entry) {
    message = DamagedArchiveMessage(path, error);
    return std::nullopt;
  }
  return std::move(entry->bytes);
}

// Holds the plain messages shown while a drawing is read as its bytes
// arrive (an archive as it is inflated, a plain file as it is read), until
// the read is known good: a damaged or changing file is reported as such,
// not by what its bad bytes made the readers say.
// Questions, and messages that want an answer, still reach the user at once.
class HeldMessages final : public platform::PassingUserInteraction {
 public:
  ~HeldMessages() override {
    // The scope ends first, so this object is no longer the installed handler while the held
    // messages are passed on, in the order in which they came. After Drop there is nothing left to
    // pass on.
    scope_.reset();
    for (const platform::MessageRequest& r : held_) Next().ShowMessage(r);
  }
  // Only messages with a lone OK button are held. Their caller gets the default answer at once and
  // goes on reading, which loses nothing, since the user had no choice to make.
  platform::Answer ShowMessage(const platform::MessageRequest& r) override {
    if (r.kind == platform::MessageKind::Question || r.buttons != platform::Buttons::Ok) return Next().ShowMessage(r);
    held_.push_back(r);
    return r.defaultAnswer;
  }
  // Forgets what was held.
  void Drop() { held_.clear(); }

 private:
  std::vector<platform::MessageRequest> held_;
  // Declared after held_, so the list exists before the constructor installs this object as the
  // handler.
  std::optional<platform::ScopedUserInteraction> scope_{std::in_place, *this};
};

}  // namespace

// -------------------------------------------------------------- CCadDrawing


void CCadDrawing::SetFolders(std::string documentsFolder, std::string tempFolder) {
  Folders& f = ProgramFolders();
  std::lock_guard<std::mutex> guard(f.mutex);
  f.documents = std::move(documentsFolder);
  f.temp = std::move(tempFolder);
}

// An empty function switches the exchange off: SyncSymbolsWithProgram then returns 0.
void CCadDrawing::SetSymbolSync(SymbolSync sync) {
  Folders& f = ProgramFolders();
  std::lock_guard<std::mutex> guard(f.mutex);
  f.symbolSync = std::move(sync);
}

std::string CCadDrawing::GetDocumentsFolder() {
  Folders& f = ProgramFolders();
  std::lock_guard<std::mutex> guard(f.mutex);
  // Before start-up has set them, the program's own folder, never the bare
  // documents folder of the user.
  return f.documents.empty() ? platform::paths::ProgramDocumentsFolder("VelkorFoam") : f.documents;
}

std::string CCadDrawing::GetTempFolder() {
  Folders& f = ProgramFolders();
  std::lock_guard<std::mutex> guard(f.mutex);
  return f.temp.empty() ? platform::paths::ProgramTempFolder("VelkorFoam") : f.temp;
}

CCadDrawing::CCadDrawing()
    : layerSnapshot(std::make_unique<LayerTable>()), lastBackupTime(std::time(nullptr)),
      step_(std::make_unique<CUndoStep>()) {
  // There is no state below the first step, so BeginUndoStep must not try to save one; this flag
  // tells it so. The collection stays null until one of the opening methods or CommitEdit makes
  // it, which is why most methods test for it.
  step_->initial = 1;
}

CCadDrawing::~CCadDrawing() {
  // Released in a stated order instead of the reverse order of declaration: the kept steps and the
  // open one go before the collection they were taken from.
  undo_.Clear();
  step_.reset();
  collection_.reset();
}

// Takes over a collection that is handed in and shows its extents. Without one the drawing starts
// empty, with a view of the pending size whose lower left corner is at the origin; the pending
// background is used only together with a collection.
void CCadDrawing::Initialize(std::string_view path, std::unique_ptr<CQvxCurves> collection,
                             const CNewDrawingData& pending) {
  if (!path.empty()) path_ = std::string(path);
  if (collection) {
    collection_ = std::move(collection);
    viewRect = collection_->GetExtents(false);
    if (!pending.backgroundPath.empty()) {
      background.path = pending.backgroundPath;
      background.placement = pending.backgroundPlacement;
      // A background that cannot be loaded is reported, but the drawing is still set up without
      // it.
      if (!LoadBackground(false)) platform::ShowError(lastError_);
    }
  } else {
    collection_ = std::make_unique<CQvxCurves>();
    viewRect.left = 0;
    viewRect.bottom = 0;
    viewRect.right = pending.width;
    viewRect.top = pending.height;
  }
  step_->idMark = collection_->GetIdCounter();
  CommitEdit();
  // CommitEdit has just raised both counters for the base step; a new drawing must start as
  // unchanged.
  modified_ = 0;
  backupCount_ = 0;
}

// Nested calls for referenced files pass topLevel false and so share the sets of the outermost
// call. If A refers to B and B to A, the inner call for A finds its path already in the set,
// reports the circle once and returns 0.
int CCadDrawing::Open(const std::string& path, bool topLevel, bool resolveReferences) {
  if (topLevel) {
    OpeningFiles().clear();
    ReportedFiles().clear();
  }
  const platform::WaitCursor wait;
  {
    const EditLock lock(*this);
    // Replaced inside an edit, so that no writer can be walking the old collection while it is
    // freed.
    collection_ = std::make_unique<CQvxCurves>();
  }
  symbols.RemoveAll();
  if (!OpeningFiles().insert(path).second) {
    if (ReportedFiles().insert(path).second)
      platform::ShowInfo(platform::FormatText(platform::text_id::kCircularReference, path));
    return 0;
  }
  if (OpeningFiles().size() > static_cast<size_t>(kMaxNestedOpens) || ReportedFiles().count(path)) return 0;
  const int result = OpenFile(path, resolveReferences);
  if (result) {
    path_ = path;
    proposedPath_.clear();
    SyncSymbolsWithProgram();
    // The read gathered them while each entity was at hand; nothing since
    // has changed an entity.
    MarkUsedColors(readColours_);
    readColours_ = {};
    step_->idMark = collection_->GetIdCounter();
    // Gives undo a base state to return to, but only when the list is empty; a drawing that
    // already has steps gets no further one.
    if (undo_.GetUndoCount() == 0) CommitEdit();
  }
  // Reset after the commit, which counts as an edit; otherwise every freshly opened drawing would
  // look changed.
  modified_ = 0;
  backupCount_ = 0;
  // The header's extents could only raise the tolerance scale. This sets it from the entities
  // actually read, upwards or downwards.
  UpdateTolerance();
  // Taken out once its read has ended, so a file referenced twice side by side is not mistaken for
  // a circle. Only files still being read stay in the set.
  OpeningFiles().erase(path);
  return result;
}

int CCadDrawing::OpenFile(const std::string& path, bool resolveReferences) {
  lastError_.clear();
  // A plain drawing is read while the file still arrives. One that changes
  // or fails meanwhile leaves nothing and is read again whole below, which
  // names the reason when it cannot be read.
  if (auto file = platform::StreamedFile::Open(path); file && !drawing::zip::LooksLikeArchive(file->Head())) {
    int result = 0;
    bool complete = false;
    {
      // The braces end the life of held before the result is acted on: its messages appear if the
      // file arrived complete and are dropped if it did not.
      HeldMessages held;
      platform::ByteReader in = file->Reader();
      result = Read(in, resolveReferences, path);
      complete = file->Finish();
      if (!complete) held.Drop();
    }
    // A complete file settles the matter even when Read returned 0, for the reason lies in its
    // contents and a second read would only repeat the messages.
    if (complete) return result;
    DiscardOpened();
    lastError_.clear();
  }
  auto bytes = LoadFileBytes(path, lastError_);
  if (!bytes) {
    platform::ShowError(lastError_);
    return 0;
  }
  // Tested again on the whole bytes: this point is reached for archives, for files that could not
  // be streamed and for files that changed during the first read.
  if (!drawing::zip::LooksLikeArchive(*bytes)) {
    platform::ByteReader in(std::move(*bytes));
    return Read(in, resolveReferences, path);
  }
  // The entry is read while it is inflated: the two take about as long.
  std::string error;
  auto entry = drawing::zip::StreamedEntry::Start(std::move(*bytes), kMaxDrawingImage, &error);
  if (!entry) {
    lastError_ = DamagedArchiveMessage(path, error);
    platform::ShowError(lastError_);
    return 0;
  }
  int result = 0;
  bool damaged = false;
  {
    HeldMessages held;
    // The reader calls back before it uses bytes that may not be inflated yet, and the callback
    // waits for them. It holds entry by reference, so entry has to outlive the reader, as it does
    // here.
    platform::ByteReader in(entry->Data(), [&entry](size_t end) { return entry->WaitFor(end); });
    result = Read(in, resolveReferences, path);
    // Finish is asked even after a failed Read: damage in the archive explains bad contents better
    // than the section readers can, and its message replaces theirs.
    damaged = !entry->Finish(&error);
    if (damaged) held.Drop();
  }
  // Contents that parsed without trouble are still thrown away when the archive turns out damaged,
  // so a drawing is taken whole or not at all.
  if (!damaged) return result;
  DiscardOpened();
  lastError_ = DamagedArchiveMessage(path, error);
  platform::ShowError(lastError_);
  return 0;
}

void CCadDrawing::DiscardOpened() {
  // Nothing of what the bytes gave stays, as if they were never read.
  BeginEdit();
  // The exchange is made between BeginEdit and EndEdit because a writer may still be using the
  // collection that is freed here.
  collection_ = std::make_unique<CQvxCurves>();
  EndEdit();
  symbols.RemoveAll();
}

// A 0 always means that the drawing was refused. Trouble in the sections after the background
// still returns 1, so it is not reported here even if the stream is marked as failed.
int CCadDrawing::Read(platform::ByteReader& in, bool resolveReferences, std::string_view sourcePath) {
  lastError_.clear();
  const int result = ReadSections(in, resolveReferences, sourcePath);
  // The readers of the sections name refused versions themselves; damage
  // they only mark on the stream.
  if (!result && lastError_.empty() && in.Failed())
    lastError_ = FileMessage(platform::LoadText(platform::text_id::kFileDamaged), std::string(sourcePath),
                             platform::text::StrFormat(platform::LoadText(platform::text_id::kFileUnreadablePastByte).c_str(), in.Position()));
  if (!lastError_.empty()) platform::ShowError(lastError_);
  return result;
}

// Everything up to and including the background must be readable, or the result is 0. The later
// sections give 1 wherever they break off. A section added here needs its place in Write at the
// same point.
int CCadDrawing::ReadSections(platform::ByteReader& in, bool resolveReferences, std::string_view sourcePath) {
  if (!collection_) collection_ = std::make_unique<CQvxCurves>();
  std::string version;
  if (!ReadHeader(in, FileTag(), sourcePath, version, lastError_)) return 0;
  CRectD extents;
  bool extentsKnown = false;
  if (!ReadStoredExtents(in, extents, &extentsKnown)) return 0;
  if (extentsKnown) {
    const double size = ModelSizeOf(extents);
    // Only ever raised: with a scale of 5000 in force, a referenced file of size 200 leaves it
    // alone, so the drawing around it keeps the tolerance its larger coordinates need.
    if (GetToleranceScale() < size) SetKernelTolerance(size);
  }
  if (!ReadSettingsSections(in, version, sourcePath)) return 0;
  CQvxCurves::ReadOptions options;
  options.showProgress = true;
  options.clearFirst = true;
  options.resolveReferences = resolveReferences;
  options.sourcePath = std::string(sourcePath);
  // Cleared before the collection fills it, so colours from an earlier or abandoned read do not
  // count as used. Open hands the result to MarkUsedColors.
  readColours_ = {};
  options.usedColours = &readColours_;
  bool read = false;
  {
    const EditLock lock(*this);
    read = collection_->Read(in, options);
    // References are resolved under the same lock as the read, so a writer cannot get in between
    // the two.
    if (read && resolveReferences) drawing::ResolveXrefs(*collection_, sourcePath, openedAsReference_);
  }
  if (!read) return 0;
  bool backgroundRead = false;
  ReadBackgroundSection(in, backgroundRead);
  if (!backgroundRead) return 0;

  // From here on results are ignored: what could not be read keeps its default.
  unparsedTail_.clear();
  // Without this reset a tail kept from an earlier read would be written into the drawing now
  // being opened.
  tailFrom_ = 0;
  // The section number tells Write where to stop its own output and put these bytes back: 7 stands
  // for the symbols and all that follows, 12 for the layer categories and all that follows. The
  // start is the position before the failed reader ran, since that reader may have moved on by any
  // amount.
  auto keepTail = [&](size_t from, int section) {
    const auto data = in.Data();
    if (from <= data.size()) unparsedTail_.assign(data.begin() + static_cast<std::ptrdiff_t>(from), data.end());
    tailFrom_ = section;
  };
  const size_t shapesAt = in.Position();
  // A symbol section this program cannot read is written back as it was,
  // with everything after it, rather than dropped.
  if (!symbols.Read(in, sourcePath)) {
    keepTail(shapesAt, 7);
    return 1;
  }
  // Loaded into a local first, so a view that breaks off leaves viewRect as it was.
  CRectD view;
  if (!view.Load(in)) return 1;
  viewRect = view;
  {
    std::string viewsVersion;
    int32_t count = 0;
    if (!drawing::ReadRecordVersion(in, drawing::kRecordVersion100, sourcePath, viewsVersion) || !in.ReadI32(count))
      return 1;
    namedViews.clear();
    // A negative count reads as no views, and a name stored twice keeps the later area. If the
    // list breaks off, the views read so far stay.
    for (int32_t i = 0; i < count; ++i) {
      std::string name;
      CRectD area;
      if (!in.ReadString(name) || !area.Load(in)) return 1;
      namedViews[name] = area;
    }
  }
  if (!palette.ReadPalette(in)) return 1;
  if (!lineweights.Read(in, sourcePath)) return 1;
  const size_t categoriesAt = in.Position();
  // Filled apart and moved over only when whole, so the drawing never holds half a category list.
  LayerCategoryList categories;
  if (!categories.Read(in, sourcePath)) {
    keepTail(categoriesAt, 12);
    return 1;
  }
  layerCategories = std::move(categories);
  CRectD saved;
  int32_t savedSet = 0;
  // Both values must arrive before either is stored: the flag says whether the rectangle is to be
  // used, so they have to belong together.
  if (!ReadRect4(in, saved) || !in.ReadI32(savedSet)) return 1;
  savedView = saved;
  savedViewSet = savedSet;
  ReadTrailingSections(in, sourcePath);
  return 1;
}

// Versions are compared as text, which orders them correctly while their digits keep the same
// width: "V0.02" sorts before "V0.03", so such a file is read without a history record.
bool CCadDrawing::ReadSettingsSections(platform::ByteReader& in, const std::string& version,
                                       std::string_view sourcePath) {
  // A refused history record leaves the reader inside it: what follows
  // would be read from the wrong place.
  if (version.compare("V0.03") >= 0 && !fileHistory.Read(in, sourcePath)) return false;
  return settings.Read(in, sourcePath);
}

// The history has to come first, as ReadSettingsSections expects it there.
void CCadDrawing::WriteSettingsSections(platform::ByteWriter& out) const {
  fileHistory.Write(out);
  settings.Write(out);
}

// A global line pattern length other than 1.0 follows everything else, so
// that files without it read with 1.0 and readers that stop before it lose
// nothing else.
void CCadDrawing::ReadTrailingSections(platform::ByteReader& in, std::string_view sourcePath) {
  if (!collection_ || in.Remaining() == 0) return;
  std::string version;
  double length = 0.0;
  if (!drawing::ReadRecordVersion(in, drawing::kRecordVersion100, sourcePath, version) || !in.ReadF64(length))
    return;
  // A length that is not finite or is below the least allowed one is passed over, and the
  // collection keeps the value it has.
  if (std::isfinite(length) && length >= CQvxCurves::kLeastLinePatternLength) collection_->GlobalLinePatternLength = length;
}

void CCadDrawing::WriteTrailingSections(platform::ByteWriter& out) const {
  // An exact comparison is enough: the question is whether the default was left alone, not whether
  // two computed values are close.
  if (!collection_ || collection_->GlobalLinePatternLength == 1.0) return;
  out.WriteString(drawing::kRecordVersion100);
  out.WriteF64(collection_->GlobalLinePatternLength);
}

// The order of the sections is the file format and must match ReadSections. A false return means
// that out holds only part of an image, so callers must not put it in place of a file.
bool CCadDrawing::Write(platform::ByteWriter& out, bool progress) const {
  const std::string header = std::string(FileTag()) + std::string(kFileVersion);
  out.WriteBytes(header.data(), header.size());
  out.WriteU8(0);
  const CQvxCurves* c = collection_.get();
  // Takes the extents as they are cached, without computing them; Save refreshes them before it
  // calls this.
  WriteRect4(out, c ? StorableExtents(c->GetCachedExtents()) : CRectD{});
  WriteSettingsSections(out);
  // A drawing without a collection still writes an empty one, so the sections after it stay where
  // a reader looks for them.
  if (c) {
    if (!const_cast<CQvxCurves*>(c)->Write(out, false, false, progress)) return false;
  } else {
    CQvxCurves empty;
    empty.Write(out, false, false, false);
  }
  background.Write(out);
  // The kept bytes run to the end of the file they came from and so already contain every later
  // section. Writing anything after them would store those sections twice.
  if (tailFrom_ == 7) {
    out.WriteBytes(unparsedTail_.data(), unparsedTail_.size());
    return true;
  }
  symbols.Write(out);
  viewRect.Save(out);
  out.WriteString(drawing::kRecordVersion100);
  out.WriteI32(static_cast<int32_t>(namedViews.size()));
  for (const auto& [name, area] : namedViews) {
    out.WriteString(name);
    area.Save(out);
  }
  palette.WritePalette(out);
  lineweights.Write(out);
  // The sections before this point were read in full and are written from memory; only the
  // categories and what follows come from the kept bytes.
  if (tailFrom_ == 12) {
    out.WriteBytes(unparsedTail_.data(), unparsedTail_.size());
    return true;
  }
  layerCategories.Write(out);
  WriteRect4(out, savedView);
  out.WriteI32(savedViewSet);
  WriteTrailingSections(out);
  return true;
}

// Returns 1 only when the file is in place. An empty path gives 0 without a message, every other
// failure is shown.
int CCadDrawing::Save(const std::string& path, bool compress) {
  if (path.empty()) return 0;
  const size_t entities = collection_ ? static_cast<size_t>(collection_->GetCount()) : 0;
  bool ok = false;
  // Taken before the write and subtracted after it: with 5 edits counted here and 2 more arriving
  // during the save, the counter ends at 2 and the drawing still counts as changed.
  const int32_t editsBefore = modified_.load();
  if (collection_) collection_->GetExtents(false);  // the header stores them
  // The image is handed on in chunks while it is written: a whole image in
  // memory would cost more in fresh pages than the disk does.
  platform::ByteWriter image;
  if (compress) {
    // Drawings deflate to about an eighth; the archive grows as needed anyway.
    drawing::zip::SingleEntryArchiveWriter archive(CCompressedStream::kEntryName, entities * 25 + 100000);
    image.StreamTo([&archive](std::span<const uint8_t> chunk) { return archive.Add(chunk); }, kSaveChunkSize);
    bool whole = false;
    {
      // The lock covers only the pass over the drawing. The last flush and the closing of the
      // archive need no more than bytes already produced, so edits may go on by then.
      const WriteLock lock(*this);
      whole = Write(image, true);
    }
    // Flush stands first so that the remaining bytes are handed on whatever Write returned; the
    // file is touched only if both succeeded.
    const bool written = image.Flush() && whole;
    auto bytes = archive.Finish();
    ok = written && bytes && platform::WriteFileAtomically(path, *bytes);
  } else {
    platform::AtomicFileWriter file;
    // A failed open is not reported on the spot: ok carries it down to the message shared by both
    // branches, and Commit is then not reached.
    ok = file.Open(path);
    image.StreamTo([&file](std::span<const uint8_t> chunk) { return file.Write(chunk.data(), chunk.size()); },
                   kSaveChunkSize);
    bool whole = false;
    {
      const WriteLock lock(*this);
      whole = Write(image, true);
    }
    // An image cut short is never committed: the old file stays.
    ok = image.Flush() && whole && ok && file.Commit();
  }
  if (!ok) {
    ShowFileError(platform::LoadText(platform::text_id::kCannotWriteFile), path);
    return 0;
  }
  // Edits made while the file was written still count.
  modified_.fetch_sub(editsBefore);
  path_ = path;
  proposedPath_.clear();
  return 1;
}

int CCadDrawing::OpenDxf(const std::string& path, const DxfImporter& importer) {
  OpeningFiles().clear();
  ReportedFiles().clear();
  // A drawing opened afresh takes the program's current unit: the file
  // itself keeps none.
  const drawing::CurrentUnits current = drawing::GetCurrentUnits();
  std::string unitName = current.name, unitAbbreviation = current.abbreviation;
  double unitFactor = current.factor;
  // A drawing that already has a collection keeps its own unit. The values are copied out because
  // that collection is replaced just below.
  if (collection_) {
    unitName = collection_->unitName;
    unitAbbreviation = collection_->unitAbbreviation;
    unitFactor = collection_->unitFactor;
  }
  int32_t printArea = 0;
  {
    const EditLock lock(*this);
    collection_ = std::make_unique<CQvxCurves>();
    collection_->SetUnits(unitName, unitAbbreviation, unitFactor);
    // The id is kept rather than a pointer, since the import may add, move or remove entities.
    // Afterwards the area is looked up again and its kind is checked before it is used.
    printArea = collection_->GetCurrentPrintArea(this);
  }
  step_->initial = 1;
  const int result = ImportDxf(path, importer);
  if (CQvxCurve* area = collection_->FindById(printArea); area && area->GetKind() == drawing::kKindPrintArea) {
    const EditLock lock(*this);
    area->UpdatePrintArea(collection_.get(), nullptr);
  }
  if (result) {
    // The drawing is new: saving must ask for its name rather than replace a
    // drawing that happens to lie beside the DXF file.
    path_.clear();
    // For "/a/plan.dxf" the proposed name is "/a/plan.kv1". It is only a proposal; with path_
    // empty the drawing has no file yet.
    proposedPath_ = fs::path(path).replace_extension(".kv1").string();
    step_->idMark = collection_->GetIdCounter();
    if (undo_.GetUndoCount() == 0) CommitEdit();
  }
  modified_ = 0;
  backupCount_ = 0;
  UpdateTolerance();
  return result;
}

int CCadDrawing::ImportDxf(const std::string& path, const DxfImporter& importer) {
  if (!importer || !collection_) return 0;
  const platform::WaitCursor wait;
  bool ok = false;
  std::string why;
  {
    const EditLock lock(*this);
    ok = importer(path, *collection_, why);
  }
  if (!ok) {
    // An importer that gives no reason gets the general message; a reason is shown together with
    // the path.
    platform::ShowError(why.empty() ? platform::LoadText(platform::text_id::kDxfLoadError) : FileMessage(why, path));
    return 0;
  }
  // The importer fills the collection directly, so the extents are computed anew before the views
  // are taken from them.
  collection_->RecomputeExtents(false);
  viewRect = collection_->GetExtents(false);
  savedView = viewRect;
  return 1;
}

int CCadDrawing::ExportDxf(const std::string& path, const DxfExporter& exporter) {
  if (!exporter || !collection_) return 0;
  const platform::WaitCursor wait;
  // The exporter may rename layers in the collection it is given. The names are noted beforehand
  // and compared by index afterwards, and a single difference marks the drawing as changed, even
  // when the export itself failed. A missing layer record is noted as an empty name.
  std::vector<std::string> before;
  if (LayerTable* layers = collection_->GetLayers())
    for (int i = 0; i < layers->GetSize(); ++i) before.push_back(layers->Peek(i) ? layers->Peek(i)->name : "");
  const bool ok = exporter(path, *collection_);
  if (LayerTable* layers = collection_->GetLayers())
    for (int i = 0; i < layers->GetSize() && i < static_cast<int>(before.size()); ++i)
      if (layers->Peek(i) && layers->Peek(i)->name != before[static_cast<size_t>(i)]) {
        MarkModified();
        break;
      }
  return ok ? 1 : 0;
}

// Entities in memory take precedence. Without them the extents stored in the file are read once
// and remembered; a read that fails is not remembered and is tried again at the next call.
CRectD CCadDrawing::GetExtents() {
  if (collection_ && collection_->GetCount() > 0) return collection_->GetExtents(false);
  if (!fileExtentsKnown && !path_.empty() && ReadFileExtents(path_, fileExtents, FileTag())) fileExtentsKnown = 1;
  return fileExtents;
}

bool CCadDrawing::ReadFileExtents(const std::string& path, CRectD& out) { return ReadFileExtents(path, out, "kv1"); }

bool CCadDrawing::ReadFileExtents(const std::string& path, CRectD& out, std::string_view tag) {
  if (path.empty()) return false;
  std::string message;
  auto bytes = LoadDrawingBytes(path, message);
  if (bytes) {
    platform::ByteReader in(std::move(*bytes));
    std::string version;
    CRectD r;
    bool known = false;
    // ReadHeader sets the message itself when it refuses a file. A stream that ends within the
    // extents sets none, which is why an empty message is filled in below.
    if (ReadHeader(in, tag, path, version, message) && ReadStoredExtents(in, r, &known)) {
      // Unknown stored extents leave the empty rectangle: the drawing stays.
      if (!known) r.SetNull();
      const double size = ModelSizeOf(r);
      if (known && GetToleranceScale() < size) SetKernelTolerance(size);
      out = r;
      return true;
    }
    if (message.empty())
      message = FileMessage(platform::LoadText(platform::text_id::kFileDamaged), path, platform::LoadText(platform::text_id::kExtentsUnreadable));
  }
  platform::ShowError(message);
  return false;
}

bool CCadDrawing::EnsureFileExtents() {
  if (collection_) return true;
  // The user may locate a file that has moved; the drawing follows it.
  if (!fileExtentsKnown && !path_.empty() && drawing::CheckReferencedFile(path_) &&
      ReadFileExtents(path_, fileExtents, FileTag()))
    fileExtentsKnown = 1;
  return fileExtentsKnown != 0;
}

// A view saved by the user comes before the contents. When the result is false, out has not been
// touched.
bool CCadDrawing::GetZoomRect(CRectD& out) {
  if (savedViewSet) {
    out = savedView;
    return true;
  }
  return GetContentExtents(out);
}

bool CCadDrawing::GetContentExtents(CRectD& out) {
  if (!collection_) return false;
  collection_->RecomputeExtents(false);
  const CRectD e = collection_->GetExtents(false);
  if (std::fabs(e.Width()) > 1 && std::fabs(e.Height()) > 1) {
    out = e;
    if (background.IsPresent()) {
      const CRectD& p = background.placement;
      // Each side is compared with both edges because a placement may run either way: contents
      // from 0 to 100 with a placement whose left is 150 and right is 90 give 0 to 150.
      out.left = std::min({out.left, p.left, p.right});
      out.right = std::max({out.right, p.left, p.right});
      out.bottom = std::min({out.bottom, p.bottom, p.top});
      out.top = std::max({out.top, p.bottom, p.top});
    }
    return true;
  }
  if (background.IsPresent()) {
    out = background.placement;
    return true;
  }
  return false;
}

void CCadDrawing::UpdateTolerance() {
  if (!collection_) return;
  SetKernelTolerance(ModelSizeOf(collection_->GetExtents(false)));
}

// ------------------------------------------------------------------- undo

void CCadDrawing::CommitEdit() {
  if (!collection_) collection_ = std::make_unique<CQvxCurves>();
  // Push takes over the open step and returns the next one, so step_ is never left empty between
  // edits.
  step_ = undo_.Push(*collection_, std::move(step_));
  step_->idMark = collection_->GetIdCounter();
  collection_->NoteEdit();
  // Two counters, because saving and backing up happen at different times: Save lowers modified_,
  // Backup lowers backupCount_.
  ++modified_;
  ++backupCount_;
  UpdateTolerance();
}

bool CCadDrawing::Undo() {
  if (!collection_) return false;
  bool ok = false;
  {
    const EditLock lock(*this);
    // The undo and the loading of the references share one lock, so a writer cannot meet
    // references that are not yet resolved.
    ok = undo_.Undo(*collection_);
    // Snapshots hold references without their loaded files.
    if (ok) drawing::ResolveXrefs(*collection_, path_, openedAsReference_);
  }
  step_->idMark = collection_->GetIdCounter();
  collection_->NoteEdit();
  if (ok) {
    // The counters may go below zero. Undoing right after a backup gives -1 in backupCount_, which
    // is not zero and so still leads to a new backup; a redo brings it back to 0.
    --modified_;
    --backupCount_;
  }
  // The restored entities may name linetypes or hatch styles that the tables no longer hold, so
  // their indexes are checked after every undo and redo.
  ValidateStyleIndexes();
  return ok;
}

bool CCadDrawing::Redo() {
  if (!collection_) return false;
  bool ok = false;
  {
    const EditLock lock(*this);
    ok = undo_.Redo(*collection_);
    if (ok) drawing::ResolveXrefs(*collection_, path_, openedAsReference_);
  }
  step_->idMark = collection_->GetIdCounter();
  collection_->NoteEdit();
  if (ok) {
    ++modified_;
    ++backupCount_;
  }
  ValidateStyleIndexes();
  return ok;
}

// A negative index refers to no record and is left alone. An index whose record is missing or has
// no name is set to -1; hatch styles are looked at for regions only.
void CCadDrawing::ValidateStyleIndexes() {
  if (!collection_ || !collection_->GetLinetypes()) return;
  const auto* linetypes = collection_->GetLinetypes();
  const auto* hatches = collection_->GetHatchStyles();
  for (int i = 0; i < collection_->GetCount(); ++i) {
    CQvxCurve* e = collection_->GetAt(i);
    const int lt = e->GetLinetype();
    if (lt >= 0) {
      const auto* record = linetypes->GetAt(lt);
      if (!record || record->name.empty()) e->SetLinetype(-1);
    }
    if (e->GetKind() == kKindRegion && hatches) {
      const int hs = e->GetHatchStyleIndex();
      if (hs >= 0) {
        const auto* style = hatches->GetAt(hs);
        if (!style || style->name.empty()) e->SetHatchStyleIndex(-1);
      }
    }
  }
}

void CCadDrawing::ResetUndo() { step_ = undo_.DiscardOpenStep(std::move(step_), collection_.get()); }

void CCadDrawing::RestartUndo(int limit) {
  undo_.SetLimit(0);
  undo_.SetLimit(limit);
  if (!step_) step_ = std::make_unique<CUndoStep>();
  // The drawing as it stands becomes the new base: the step is marked as initial and committed at
  // once, and the counters start from zero again.
  step_->initial = 1;
  CommitEdit();
  modified_ = 0;
  backupCount_ = 0;
}

void CCadDrawing::BeginUndoStep(int kind) {
  if (!step_) step_ = std::make_unique<CUndoStep>();
  // A call with the kind already open continues that step, so its mark and group number stay.
  // Repeated erasures before a commit are thus undone together.
  if (step_->kind == kind) return;
  step_->kind = kind;
  step_->idMark = collection_ ? collection_->GetIdCounter() : 0;
  if (kind == CUndoStep::kErase || kind == CUndoStep::kHideBlocks || kind == CUndoStep::kModifyAppend) {
    // A fresh number for each such step. The erase methods pass it to the collection along with
    // the entities they erase, which keeps one step's erasures apart from those of another.
    ++groupCounter_;
    step_->group = groupCounter_;
  }
  // Without the state before, these steps could be undone only from the
  // snapshot of the step below, which not every step has; when it has one,
  // undo restores from it and a second copy would only cost memory.
  if ((kind == CUndoStep::kWhole || kind == CUndoStep::kBlockTable) && collection_ && !step_->initial) {
    const bool belowHasIt = kind == CUndoStep::kWhole ? undo_.NewestHasWhole() : undo_.NewestHasBlocks();
    if (!belowHasIt) step_->SaveStateBefore(*collection_);
  }
}

// For changes that have no undo step, such as layers renamed during an export.
void CCadDrawing::MarkModified() {
  if (collection_) collection_->NoteEdit();
  ++modified_;
  ++backupCount_;
}

int CCadDrawing::EraseSelected(bool includePrintAreas) {
  if (!collection_) return 0;
  BeginUndoStep(CUndoStep::kErase);
  const EditLock lock(*this);
  return collection_->EraseSelected(step_->group, step_->reErased, includePrintAreas);
}

int CCadDrawing::EraseAt(int index) {
  if (!collection_ || !collection_->GetAt(index)) return 0;
  // Single erasures that follow one another stay in the step and group already open. The step has
  // to be started before the erasure, which needs its group number.
  if (step_->kind != CUndoStep::kErase) BeginUndoStep(CUndoStep::kErase);
  const EditLock lock(*this);
  return collection_->EraseAt(index, step_->group, step_->reErased);
}

int CCadDrawing::EraseById(int32_t id) {
  if (!collection_) return 0;
  const int index = collection_->FindIndexById(id);
  return index >= 0 ? EraseAt(index) : 0;
}

namespace {

// changesKind (may be null): the entities the transform may turn into
// another kind for good; the step keeps them whole.
template <class Apply>
bool TransformListed(CQvxCurves* collection, CUndoStep& step, const std::vector<int32_t>& ids,
                     bool (*changesKind)(const CQvxCurve&), Apply&& apply) {
  if (!collection) return false;
  bool any = false;
  for (int32_t id : ids) {
    CQvxCurve* e = collection->FindById(id);
    // Ids that are gone or erased are skipped and not recorded, so the step lists only the
    // entities the transform was applied to.
    if (!e || e->IsErased()) continue;
    // Must come before apply, since the step has to keep the entity as it was before the transform
    // may turn it into another kind.
    if (changesKind && changesKind(*e)) step.SaveKindChange(*e);
    step.AddEntityId(id);
    // The call stands to the left of the ||; the other way round it would be skipped for every
    // entity after the first success.
    any = apply(*e) || any;
  }
  return any;
}

}  // namespace

bool CCadDrawing::MoveEntities(const std::vector<int32_t>& ids, double dx, double dy) {
  BeginUndoStep(CUndoStep::kMove);
  step_->amount[0] = dx;
  step_->amount[1] = dy;
  const EditLock lock(*this);
  // No entity is kept whole here: the step holds just the ids and the two distances.
  return TransformListed(collection_.get(), *step_, ids, nullptr,
                         [&](CQvxCurve& e) { return drawing::TranslateEntity(e, dx, dy); });
}

bool CCadDrawing::RotateEntities(const std::vector<int32_t>& ids, const CPoint2D& base, double angle) {
  BeginUndoStep(CUndoStep::kRotate);
  step_->amount[0] = angle;
  step_->firstPoint = base;
  const EditLock lock(*this);
  return TransformListed(collection_.get(), *step_, ids, drawing::RotationChangesKind,
                         [&](CQvxCurve& e) { return drawing::RotateEntity(e, base, angle); });
}

bool CCadDrawing::ScaleEntities(const std::vector<int32_t>& ids, const CPoint2D& base, double factor) {
  // A factor near zero would collapse the entities and has no usable inverse. It is refused before
  // the step is begun, so the open step is not disturbed; MirrorEntities refuses two coinciding
  // points, which define no axis, in the same way.
  if (!std::isfinite(factor) || std::fabs(factor) <= drawing::kCoincident) return false;
  BeginUndoStep(CUndoStep::kScale);
  step_->amount[0] = factor;
  step_->firstPoint = base;
  const EditLock lock(*this);
  return TransformListed(collection_.get(), *step_, ids, drawing::ScaleMayChangeKind,
                         [&](CQvxCurve& e) { return drawing::ScaleEntity(e, base, factor); });
}

bool CCadDrawing::MirrorEntities(const std::vector<int32_t>& ids, const CPoint2D& p1, const CPoint2D& p2) {
  if (std::hypot(p2.x - p1.x, p2.y - p1.y) <= drawing::kCoincident) return false;
  BeginUndoStep(CUndoStep::kMirror);
  step_->firstPoint = p1;
  step_->secondPoint = p2;
  const EditLock lock(*this);
  return TransformListed(collection_.get(), *step_, ids, drawing::RotationChangesKind,
                         [&](CQvxCurve& e) { return drawing::MirrorEntity(e, p1, p2); });
}

// ----------------------------------------------------------------- backup

std::string CCadDrawing::GetBackupPath() {
  std::string name = path_;
  if (name.empty()) {
    // The name is given once per untitled drawing and kept, so later backups replace the first.
    // The numbering starts with "unnamed." and goes on with "unnamed2.", each followed by the file
    // tag.
    if (untitledName_.empty()) {
      const int n = ++untitledBackups;
      const std::string ext(FileTag());
      untitledName_ = n == 1 ? "unnamed." + ext : platform::text::StrFormat("unnamed%d.", n) + ext;
    }
    name = platform::paths::Join(GetDocumentsFolder(), untitledName_);
  }
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("/\\");
  // Only a dot in the last part of the path starts an extension. "/a/plan.kv1" with the tag "kv1"
  // becomes "/a/plan.bck1", while "/a.b/plan" gives an empty name, for which Backup writes
  // nothing.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return name.substr(0, dot) + ".bck" + FileTag().back();
}

// Works on a temporary file beside the target and renames it at the end. Until the rename the
// previous backup stays as it was, and a failure removes the temporary file.
bool CCadDrawing::WriteBackupFile(const std::string& name, const CRuvMemFile& image) {
  const std::string temp = name + ".temp";
  const auto data = image.Data();
  bool ok = false;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    ok = true;
    size_t done = 0;
    while (ok && done < data.size()) {
      // write may take fewer bytes than it was offered, so the loop goes on from where it stopped
      // until all are out.
      const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
      if (n <= 0) ok = false;
      else done += static_cast<size_t>(n);
    }
    // The data is forced to the disk before the rename, so the name cannot come to stand for
    // contents that were never stored. The sync and the close run even after a failed write, so
    // the descriptor is freed in every case.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
  }
  if (ok) {
    // The old backup is replaced only by a copy that reads back whole.
    std::vector<uint8_t> check;
    ok = platform::ReadWholeFile(temp, check) && check.size() == data.size() &&
         std::equal(check.begin(), check.end(), data.begin());
  }
  if (ok) {
    std::error_code ec;
    fs::rename(temp, name, ec);
    ok = !ec;
  }
  if (!ok) {
    std::error_code ec;
    fs::remove(temp, ec);
  }
  return ok;
}

void CCadDrawing::Backup() {
  int32_t expected = 0;
  // Nothing to do when no edit was counted since the last backup. The exchange lets one backup run
  // at a time; a call that comes meanwhile only notes the time.
  if (backupCount_.load() == 0 || !backupRunning_.compare_exchange_strong(expected, 1)) {
    lastBackupTime = std::time(nullptr);
    return;
  }
  const int32_t editsBefore = backupCount_.load();
  CRuvMemFile image;
  image.SetDiskImage(1);
  std::string name;
  {
    // The lock lasts while the image is built in memory. The slow part, writing and checking the
    // file, runs without it, so edits need not wait for the disk.
    const WriteLock lock(*this);
    if (Write(image, false)) name = GetBackupPath();
  }
  // Subtracted only on success: after a failed backup the edits still count and the next call
  // tries again.
  if (!name.empty() && WriteBackupFile(name, image)) backupCount_.fetch_sub(editsBefore);
  lastBackupTime = std::time(nullptr);
  backupRunning_ = 0;
}

// -------------------------------------------------------------- interlock

void CCadDrawing::BeginWrite() {
  // A writer waits until no edit is running and no other writer is active. It must not be
  // requested by a thread that holds an edit itself, for that edit could then never end.
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(interlock_);
      if (editsInProgress_ == 0 && !writing_) {
        writing_ = true;
        return;
      }
    }
    // Called with the mutex released, so the hook may itself use the interlock without blocking on
    // it.
    if (interlockWaitHook_) interlockWaitHook_();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void CCadDrawing::EndWrite() {
  std::lock_guard<std::mutex> guard(interlock_);
  writing_ = false;
}

void CCadDrawing::BeginEdit() {
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(interlock_);
      // Edits do not exclude one another; they are counted, so one may begin inside another and
      // the writer waits for the last to end.
      if (!writing_) {
        ++editsInProgress_;
        return;
      }
    }
    if (interlockWaitHook_) interlockWaitHook_();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void CCadDrawing::EndEdit() {
  std::lock_guard<std::mutex> guard(interlock_);
  // The test keeps an unmatched call from taking the count below zero, where BeginWrite would wait
  // for ever.
  if (editsInProgress_ > 0) --editsInProgress_;
}

// ----------------------------------------------------------------- misc

std::string CCadDrawing::GetSelectionFilePath(std::string_view name) const {
  // Each document has its own folder: number 5 and the name "Wall A" give "Doc#5/Wall-A.sel" under
  // the temporary folder. A folder that cannot be made is not reported here; writing the file
  // fails later and says so.
  const std::string folder =
      platform::paths::Join(GetTempFolder(), platform::text::StrFormat("Doc#%li", static_cast<long>(documentNumber)));
  std::error_code ec;
  fs::create_directories(folder, ec);
  return platform::paths::Join(folder, SafeFileName(name) + ".sel");
}

bool CCadDrawing::WriteSelectionFile(std::string_view name) const {
  const std::string path = GetSelectionFilePath(name);
  platform::ByteWriter out;
  std::vector<int32_t> ids;
  if (collection_)
    for (int i = 0; i < collection_->GetCount(); ++i) {
      const CQvxCurve* e = collection_->GetAt(i);
      if (e->IsSelected() && e->GetKind() != kKindPrintArea) ids.push_back(e->GetId());
    }
  // The count comes first, then the ids: entities 12 and 40 are stored as 2, 12, 40. An empty
  // selection still writes a file, with the count 0.
  out.WriteI32(static_cast<int32_t>(ids.size()));
  for (int32_t id : ids) out.WriteI32(id);
  if (!platform::WriteFileAtomically(path, out.Buffer())) {
    ShowFileError(platform::LoadText(platform::text_id::kCannotWriteFile), path);
    return false;
  }
  return true;
}

int CCadDrawing::SyncSymbolsWithProgram() {
  SymbolSync sync;
  {
    Folders& f = ProgramFolders();
    std::lock_guard<std::mutex> guard(f.mutex);
    // Copied and then called without the mutex, so the callback may use the folder methods or
    // SetSymbolSync, which take the same lock.
    sync = f.symbolSync;
  }
  return sync && symbols.GetCount() > 0 ? sync(symbols) : 0;
}

void CCadDrawing::MarkUsedColors(const CQvxCurves::UsedColours& used) {
  // Each colour once: a large drawing uses few.
  std::vector<int> colours;
  // The flags are turned into a list of the indexes in use, in rising order, at most 256 however
  // many entities there are.
  for (int c = 0; c < 256; ++c)
    if (used.entities[static_cast<size_t>(c)]) colours.push_back(c);
  palette.MarkUsedColors(colours, used.fills);
}

void CCadDrawing::RebuildLayerSnapshot() {
  if (!layerSnapshot) layerSnapshot = std::make_unique<LayerTable>();
  // Emptied before the copy, so a drawing without layers leaves an empty snapshot and not the
  // previous one.
  layerSnapshot->RemoveAll();
  if (collection_ && collection_->GetLayers()) layerSnapshot->CopyFrom(*collection_->GetLayers());
}
