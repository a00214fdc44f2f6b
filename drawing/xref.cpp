/*
 * Opens the drawings that references point to and places their entities in the host. ReloadXref
 * drives the work: it empties the payload's drawing, settles the path, opens the file, applies the
 * stored layer flags, moves the entities by GetXrefMatrix and refreshes the outline. ResolveXrefs
 * runs it over a collection for references not yet loaded. The matrix uses the opened drawing's
 * base point, so it is taken only after the file is open.
 */
#include "drawing/xref.h"

#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "drawing/block_reference.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_map_transform.h"
#include "drawing/qvx_curves.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace fs = std::filesystem;

namespace drawing {

std::string ResolveXrefPath(const CXrefData& x, std::string_view hostPath) {
  // A path settled earlier wins, so once set it no longer follows a change of host folder or file
  // name.
  if (!x.resolvedPath.empty()) return x.resolvedPath;
  if (x.pathMode != static_cast<int16_t>(XrefPathMode::BesideHost) || hostPath.empty()) return x.fileName;
  // Names written on the other system keep their backslashes.
  std::string name = x.fileName;
  for (char& c : name)
    if (c == '\\') c = '/';
  // With host /p/a/host.kv1 and name ..\refs\b.kv1 this gives /p/a/../refs/b.kv1, which becomes
  // /p/refs/b.kv1 below when no links are involved. An absolute name replaces the host folder
  // altogether.
  const fs::path joined = fs::path(std::string(hostPath)).parent_path() / name;
  std::error_code ec;
  const fs::path full = fs::weakly_canonical(joined, ec);
  return ec ? joined.lexically_normal().string() : full.string();
}

namespace {
// Files the user was already asked about in this session: undo, redo and
// every reload would otherwise ask again for the same missing file.
bool AskedAboutReference(const std::string& path) {
  static std::mutex guard;
  static std::set<std::string> asked;
  const std::lock_guard lock(guard);
  return !asked.insert(path).second;
}
}  // namespace

bool CheckReferencedFile(std::string& path) {
  for (;;) {
    std::error_code ec;
    const bool exists = !path.empty() && fs::is_regular_file(path, ec);
    if (exists && ::access(path.c_str(), R_OK) == 0) return true;
    // The path is entered before the question is put, so a refusal counts as asked too. A picked
    // file goes round the loop and is tested like the first; picking the same unusable file again
    // ends here.
    if (AskedAboutReference(path)) return false;
    const int id = exists ? platform::text_id::kReferencedFileDenied : platform::text_id::kReferencedFileNotFound;
    if (platform::Ask(platform::FormatText(id, path), platform::Buttons::YesNo, platform::Answer::No) !=
        platform::Answer::Yes)
      return false;
    platform::FileRequest request;
    request.fileName = path;
    request.folder = fs::path(path).parent_path().string();
    request.filters.push_back({platform::LoadText(platform::text_id::kXrefDrawingFilter), {"*.kv1"}});
    request.defaultExtension = ".kv1";
    const auto picked = platform::UI().ChooseFilesToOpen(request);
    if (picked.empty()) return false;
    path = picked.front();
  }
}

CQvxCurves* GetXrefEntities(const CQvxCurve& xref) {
  const CXrefData* x = xref.GetXrefData();
  return x && x->drawing ? x->drawing->GetCollection() : nullptr;
}

CMatrix2D GetXrefMatrix(const CQvxCurve& xref) {
  CMatrix2D m;
  const CXrefData* x = xref.GetXrefData();
  if (!x) return m;
  if (x->drawing) m.Translate(-x->drawing->settings.basePoint.x, -x->drawing->settings.basePoint.y);
  m.ScaleAbout(CPoint2D(0, 0), x->unitScale, x->unitScale);
  m.Multiply(x->transform);
  return m;
}

CPoint2D GetXrefInsertionPoint(const CQvxCurve& xref) {
  const CXrefData* x = xref.GetXrefData();
  if (!x) return CPoint2D();
  CPoint2D p = x->drawing ? x->drawing->settings.basePoint : CPoint2D();
  // The matrix first carries the base point to the origin, where scaling leaves it, so the result
  // is where the reference transform puts the origin.
  GetXrefMatrix(xref).TransformXY(p.x, p.y);
  return p;
}

double GetXrefAngle(const CQvxCurve& xref) {
  if (!xref.GetXrefData()) return 0.0;
  double vx = 1.0, vy = 0.0;
  // A quarter turn takes (1, 0) to (0, s), and atan2 then gives pi/2 for any positive scale s.
  GetXrefMatrix(xref).TransformVector(vx, vy);
  return std::atan2(vy, vx);
}

void ClearXref(CQvxCurve& xref) {
  CXrefData* x = xref.GetXrefData();
  if (!x) return;
  // An empty drawing rather than null, so ReloadXref can call through the pointer at once.
  x->drawing = std::make_unique<CCadDrawing>();
  x->loaded = 0;
}

bool ReloadXref(CQvxCurve& xref, std::string_view hostPath, bool hostIsReference) {
  CXrefData* x = xref.GetXrefData();
  if (!x) return false;
  ClearXref(xref);
  if (x->fileName.empty()) return false;
  if (hostIsReference && x->overlay == 1) return false;
  if (x->resolvedPath.empty()) x->resolvedPath = ResolveXrefPath(*x, hostPath);
  std::string path = x->resolvedPath;
  if (!CheckReferencedFile(path)) return false;
  // The path differs only when the user picked another file. That file becomes the stored name,
  // and with overlay at 0 the reference also loads when its host is itself a reference.
  if (path != x->resolvedPath) {
    x->overlay = 0;
    x->fileName = path;
    x->resolvedPath = path;
  }
  x->drawing->MarkOpenedAsReference();
  if (!x->drawing->Open(path, false, true)) {
    x->drawing = std::make_unique<CCadDrawing>();
    return false;
  }
  x->loaded = 1;
  ApplyXrefLayerStates(xref);
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) x->timeStamp = static_cast<int64_t>(info.st_mtime);
  const CMatrix2D m = GetXrefMatrix(xref);
  if (CQvxCurves* loaded = x->drawing->GetCollection(); loaded && !m.IsIdentity()) {
    // Pieces of split entities come in behind, already placed.
    const int count = loaded->GetCount();
    // The count is fixed before the loop because TransformEntity is given the collection: a piece
    // added there must not be moved a second time.
    for (int i = 0; i < count; ++i) {
      CQvxCurve* e = loaded->GetAt(i);
      if (!e->IsErased()) TransformEntity(*e, m, loaded);
    }
    loaded->RecomputeExtents(false);
  }
  UpdateXrefOutline(xref);
  return true;
}

void ResolveXrefs(CQvxCurves& collection, std::string_view hostPath, bool hostIsReference) {
  for (int i = 0; i < collection.GetCount(); ++i) {
    CQvxCurve* e = collection.GetAt(i);
    if (const CXrefData* x = e->GetXrefData(); x && !x->loaded) ReloadXref(*e, hostPath, hostIsReference);
  }
}

void UpdateXrefOutline(CQvxCurve& xref) {
  CQvxCurves* loaded = GetXrefEntities(xref);
  if (!loaded) return;
  loaded->RecomputeExtents(false);
  SetBoxOutline(xref, loaded->GetExtents(false));
}

void SaveXrefLayerStates(CQvxCurve& xref) {
  CXrefData* x = xref.GetXrefData();
  const CQvxCurves* loaded = GetXrefEntities(xref);
  if (!x || !loaded || !loaded->GetLayers()) return;
  x->layerStates.CopyFrom(*loaded->GetLayers());
}

void ApplyXrefLayerStates(CQvxCurve& xref) {
  CXrefData* x = xref.GetXrefData();
  CQvxCurves* loaded = GetXrefEntities(xref);
  if (!x || !loaded || !loaded->GetLayers()) return;
  for (int i = 0; i < x->layerStates.GetSize(); ++i) {
    const Layer* stored = x->layerStates.Peek(i);
    if (!stored || stored->name.empty()) continue;
    // Layers are matched by name: a stored layer the file does not have is passed over, and a
    // layer without a stored state keeps its own flags.
    if (Layer* layer = loaded->GetLayers()->GetByName(stored->name)) {
      layer->on = stored->on;
      layer->snap = stored->snap;
      layer->print = stored->print;
    }
  }
}

}  // namespace drawing
