/*
 * Carries a CAD drawing through its life as a document: created blank or from a pending drawing,
 * opened from a .kv1 or .dxf file, saved, and closed once no backup is running. Opening and saving
 * share the path, the title and the remembered zipped form, which together decide where and how
 * the next save writes. Whether there are changes to save is taken from the drawing's own modified
 * count. The document also registers itself for crash rescue and keeps a list of views to redraw.
 */
#include "cad_window/cad_document.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <thread>

#include "drawing_view/cad_cam_settings.h"
#include "cad_window/cad_pane.h"
#include "drawing/cad_drawing.h"
#include "drawing/drawing_list.h"
#include "drawing/drawing_tables.h"
#include "drawing/hatch_style.h"
#include "drawing/linetype.h"
#include "drawing/zip_archive.h"
#include "dxf/dxf_drawing.h"
#include "dxf/dxf_export.h"
#include "app/crash_report.h"
#include "app/program_globals.h"
#include "platform/atomic_file.h"
#include "platform/byte_stream.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "styles/text_style.h"
#include "wing/wing_settings.h"

namespace {
// How many entries of each program library a new drawing takes.
constexpr int kNewDrawingLinetypes = 70;
constexpr int kNewDrawingHatchStyles = 11;
constexpr int kNewDrawingTextStyles = 2;
// A4 landscape, 297 by 210 mm.
constexpr double kSheetWidthMM = 297.0, kSheetHeightMM = 210.0;
// Closing can lag behind the end of a backup by up to this long.
constexpr auto kBackupPoll = std::chrono::milliseconds(250);

// The result includes the dot: "/a.b/Part.KV1" gives ".kv1". In "/a.b/Part" the last dot lies
// before the last slash, so it belongs to a folder and the result is empty.
std::string LowerExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string e = path.substr(dot);
  // tolower needs a value in the unsigned char range; a negative char from a non-ASCII path would
  // be undefined behaviour.
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e;
}

// Whether the file at path is stored zipped; nullopt when it cannot be read.
std::optional<bool> StoredZipped(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<char, 2> head{};
  // A file shorter than two bytes fails here too and gives nullopt, not false.
  if (!in.read(head.data(), head.size())) return std::nullopt;
  const std::array<uint8_t, 2> bytes = {static_cast<uint8_t>(head[0]), static_cast<uint8_t>(head[1])};
  return drawing::zip::LooksLikeArchive(bytes);
}
}  // namespace

// One path for the whole program, whatever the number of documents; OnOpenDocument sets it even
// when opening fails.
std::string& CurrentDocumentPath() {
  static std::string path;
  return path;
}

// The drawing as the crash handling sees it: saved as a copy by the rescue
// after a crash, under a name the user picks at the restart.
class CDocCad::CrashRescue final : public OpenDrawing {
 public:
  // The registry receives a bare pointer, so the entry lives exactly as long as this object and is
  // taken out by the destructor.
  explicit CrashRescue(CDocCad& document) : document_(document) { OpenDrawingRegistry::Add(this); }
  ~CrashRescue() override { OpenDrawingRegistry::Remove(this); }
  Kind DrawingKind() const override { return Kind::Cad; }
  bool IsModified() const override { return document_.Drawing().GetModifiedCount() > 0; }
  std::string PathName() const override { return document_.pathName; }
  bool SaveAsChosenName() override { return document_.SaveAs(); }
  bool SaveCopyTo(const std::string& path) override {
    platform::ByteWriter image;
    if (!document_.Drawing().Write(image, false)) return false;
    const std::vector<uint8_t> bytes = image.TakeBuffer();
    return platform::WriteFileAtomically(path, bytes);
  }

 private:
  // Not owned; the document destroys its rescue object before the drawing this reaches.
  CDocCad& document_;
};

// The rescue object comes last because once registered it can be asked about the drawing, which
// must exist by then.
CDocCad::CDocCad() : drawing_(std::make_unique<CCadDrawing>()), drawingList_(std::make_unique<CDrawingList>()) {
  drawing_->documentNumber = SerialNumber();
  crashRescue_ = std::make_unique<CrashRescue>(*this);
}

// The rescue object leaves the registry first, so that nothing can reach the drawing through it
// while the drawing is destroyed.
CDocCad::~CDocCad() {
  crashRescue_.reset();
  drawing_.reset();
  drawingList_.reset();
}

// A pending drawing with a collection is taken over under its own title; otherwise a blank sheet
// is made in the program's unit. Both paths then receive the library styles and the tolerance.
bool CDocCad::OnNewDocument(const PendingCadDrawing* pending) {
  CCadDrawing& d = *drawing_;
  if (pending && pending->collection) {
    title = pending->title;
    // Copied because the pending drawing is const and keeps its own collection.
    auto copy = std::make_unique<CQvxCurves>();
    // Layers matched by name and the unit kept: a laid-out drawing stays as laid out.
    copy->Copy(*pending->collection);
    CNewDrawingData background;
    background.backgroundPath = pending->backgroundPath;
    background.backgroundPlacement = pending->backgroundPlacement;
    d.Initialize(title, std::move(copy), background);
    modified_ = true;
    // SaveModified recomputes modified_ from the drawing's count, so the mark on the drawing is
    // what makes closing offer a save.
    d.MarkModified();
  } else {
    std::string untitled = platform::LoadText(platform::text_id::kUntitled);
    std::replace(untitled.begin(), untitled.end(), ' ', '_');
    title = untitled;
    const bool inch = g_pUnits()->IsInch();
    CNewDrawingData sheet;
    // The sheet size is in the drawing's unit: 297 mm becomes about 11.69 in an inch drawing.
    sheet.width = inch ? kSheetWidthMM / kMMPerInch : kSheetWidthMM;
    sheet.height = inch ? kSheetHeightMM / kMMPerInch : kSheetHeightMM;
    d.Initialize({}, nullptr, sheet);
    CQvxCurves& c = *d.GetCollection();
    if (inch)
      c.SetUnits("inch", "in", kMMPerInch);
    else
      c.SetUnits("millimeters", "mm", 1.0);
    c.unitScale = 1.0;
  }
  CQvxCurves& c = *d.GetCollection();
  drawing::CopyLibraryStyles(c, ProgramLinetypes(), ProgramHatchStyles(), ProgramTextStyles());
  // The drawing holds its tolerance in its own unit; the setting is in millimetres.
  d.settings.tolerance = CurrentWingSettings().TollMM / c.unitFactor;
  return true;
}

// Works on a copy of the path, since opening a DXF file replaces it with the proposed drawing
// path. The caller's path changes only if the two differ by more than letter case. The drawing's
// tolerance reaches the settings only after a successful open.
bool CDocCad::OnOpenDocument(std::string& path) {
  std::string copy = path;
  const bool ok = OpenByExtension(copy, true);
  CurrentDocumentPath() = copy;
  if (ok) TheCadCamSettings().SetTollUnits(drawing_->settings.tolerance);
  if (!platform::text::EqualsNoCase(copy, path)) path = copy;
  return ok;
}

bool CDocCad::OpenByExtension(std::string& path, bool topLevel) {
  pathName = path;
  title = path;
  const std::string ext = LowerExtension(path);
  bool result = false;
  // Forgets the form of the file opened before; it is set again only when a .kv1 file opens.
  storedZipped_.reset();
  if (ext == ".kv1") {
    result = drawing_->Open(path, topLevel, false) != 0;
    if (result) storedZipped_ = StoredZipped(path);
  } else if (ext == ".dxf") {
    result = drawing_->OpenDxf(path, dxf::ImportDxfWithProgress) != 0;
    // Named after the DXF file, but untitled until the user saves it: a
    // drawing lying beside the DXF file is never replaced unasked.
    if (result) path = drawing_->GetProposedPath();
    // With no path name, OnSaveDocument cannot take a save for one to the opened file, and DoSave
    // falls back on the drawing's proposed path.
    pathName.clear();
    title = path;
    // Not yet a drawing file: closing offers to save it as one.
    if (result) drawing_->MarkModified();
  } else {
    platform::ShowError(platform::LoadText(platform::text_id::kInvalidFileFormat));
  }
  lastResult = result;
  return result;
}

bool CDocCad::ExportDxf(CCadDrawing& drawing, const std::string& path) {
  return drawing.ExportDxf(path, [](const std::string& target, CQvxCurves& from) {
           return ExportDxfFile(from, target, ProgramFolder + "DimArrows.dxf");
         }) != 0;
}

bool CDocCad::OnSaveDocument(const std::string& path) {
  // The file opened keeps its form; a new file takes the setting's.
  const bool keepsForm = storedZipped_ && !pathName.empty() && platform::text::EqualsNoCase(path, pathName);
  // A file opened zipped and saved to its own path stays zipped even with zipCadFile at 0; saved
  // under another name it follows the setting.
  const bool compress = keepsForm ? *storedZipped_ : TheCadCamSettings().zipCadFile != 0;
  const bool result = drawing_->Save(path, compress) != 0;
  lastResult = result;
  // A failed save leaves name, title, form and modified state as they were, so the user can try
  // again.
  if (result) {
    modified_ = false;
    pathName = path;
    title = path;
    storedZipped_ = compress;
  }
  return result;
}

std::string CDocCad::ProposedFileName(const std::string& title) {
  return drawing_view::ProposedDocumentFileName(title, ".kv1");
}

// A null or empty path opens the file dialog; any other is written without asking. The name
// offered is pathName, then the drawing's proposed path, then, only with replace, one made from
// the title.
bool CDocCad::DoSave(const std::string* path, bool replace) {
  std::string target = path ? *path : std::string();
  if (target.empty() || !path) {
    std::string proposed = target.empty() ? pathName : target;
    if (proposed.empty()) proposed = drawing_->GetProposedPath();
    if (proposed.empty() && replace) proposed = ProposedFileName(title);
    platform::FileRequest request;
    request.caption = platform::LoadText(platform::text_id::kCadSaveAsTitle);
    request.fileName = proposed;
    request.defaultExtension = ".kv1";
    request.filters = {{platform::LoadText(platform::text_id::kCadFileFilterName), {"*.kv1"}}};
    const auto chosen = platform::UI().ChooseFileToSave(request);
    // Cancelling returns before anything is written or renamed.
    if (!chosen) return false;
    target = *chosen;
  }
  const platform::WaitCursor wait;
  const ScopedFeedbackOff noFeedback;  // while the save runs
  // The drawing is written through a temporary file: a failed save leaves
  // whatever file was there as it was.
  if (!OnSaveDocument(target)) return false;
  if (replace) pathName = target;
  return true;
}

// An unmodified drawing gives true without a question; otherwise the result is that of
// AskToSaveChanges, which gets Save as its way to write.
bool CDocCad::SaveModified() {
  modified_ = drawing_->GetModifiedCount() > 0;
  return !modified_ || drawing_view::AskToSaveChanges(pathName, title, [this] { return Save(); });
}

void CDocCad::OnCloseDocument() {
  while (drawing_->IsBackupRunning()) std::this_thread::sleep_for(kBackupPoll);
}

void CDocCad::BackupStep() { drawing_->Backup(); }

// Views are held as bare pointers and not owned, so each must be removed before it is destroyed,
// or RedrawAllCadViews would call into a dead view.
void CDocCad::AddView(CViewCad* view) {
  views_.push_back(view);
  ++viewCount;
}

// Call it once for each AddView: viewCount drops whether or not the view was in the list. Clearing
// activeView_ keeps ActiveCadView from returning the removed view.
void CDocCad::RemoveView(CViewCad* view) {
  std::erase(views_, view);
  if (activeView_ == view) activeView_ = nullptr;
  --viewCount;
}

void CDocCad::RedrawAllCadViews() {
  for (CViewCad* view : views_) view->RedrawDrawing(true);
}

// With no active view set, the one added last stands in; null means the document has no views.
CViewCad* CDocCad::ActiveCadView() const {
  if (activeView_) return activeView_;
  return views_.empty() ? nullptr : views_.back();
}
