#include "wing/project_scene.h"

#include <set>

#include "foam_blocks/block_preview_objects.h"
#include "foam_blocks/cut.h"
#include "wing/picture_mesh_operations.h"
#include "imaging/image.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "preview3d/preview_model.h"
#include "wing/progetto.h"
#include "wing/wing_tip_placement.h"

namespace {

// Names of our own for the kinds whose original strings belong to other dialogs.
constexpr const char* kOwnPartNames[kScene3DStandardParts] = {
    nullptr, "Root",     nullptr,          "Tip",    "Leading edges", "Trailing edges", "Slots", "Lightening holes",
    "Joints", nullptr,  "Internal cuts",  nullptr,  "",               "",               nullptr};

CProgetto::Preview3DOpener& Opener() {
  static CProgetto::Preview3DOpener opener;
  return opener;
}

std::string& TileFolder() {
  static std::string folder;
  return folder;
}

constexpr int32_t kAllCutKinds = KindBit(CutKind::LeadingEdge) | KindBit(CutKind::TrailingEdge) |
                                 KindBit(CutKind::Spar) | KindBit(CutKind::Slot) |
                                 KindBit(CutKind::LighteningHole);

// What one page's builder puts into the scene.
struct PageLayers {
  int32_t cutKinds = 0;         // kinds the page may show
  int32_t alwaysShown = 0;      // kinds shown whatever the options say
  int32_t highlightedKind = 0;  // the page's own kind
  int highlightedIndex = -1;
  int highlightedBlock = -1;  // -1: the highlight holds in every block
  std::set<int32_t> highlightedIds;
  bool sheetings = true;
  int highlightedSheeting = -1;
  bool wingTip = false;
  int cutLayers = 0;  // progress steps of cuts per block
};

int32_t ShownCutKinds(const PreviewOptionFlags& o, const PageLayers& layers) {
  int32_t shown = layers.alwaysShown;
  const std::pair<CutKind, int32_t> byOption[] = {{CutKind::LeadingEdge, o.ShowLeadingEdges},
                                                  {CutKind::TrailingEdge, o.ShowTrailingEdges},
                                                  {CutKind::Spar, o.ShowSpars},
                                                  {CutKind::Slot, o.ShowSlots},
                                                  {CutKind::LighteningHole, o.ShowLighteningHoles}};
  for (const auto& [kind, flag] : byOption)
    if (PreviewOptionFlags::On(flag)) shown |= static_cast<int32_t>(kind);
  return shown & layers.cutKinds;
}

int CutMode(const PreviewOptionFlags& o) {
  return static_cast<int>(PreviewOptionFlags::On(o.ShowRealCutsIn3D) ? CutPreviewMode::Compensated
                                                                     : CutPreviewMode::Designed);
}

// Cuts, surfaces and sheetings in the order the pages stack them, then the wing tip.
void AddLayers(CProgetto& project, CDati3DView& scene, const PreviewOptionFlags& options, const PageLayers& layers,
               platform::Progress* progress) {
  int step = 0;
  const auto advance = [&] {
    if (progress) progress->SetPosition(++step);
  };
  const int blocks = project.Blocchi.GetSize();
  const int32_t shown = ShownCutKinds(options, layers);
  for (int i = 0; i < blocks; ++i) {
    if (shown) {
      const bool here = layers.highlightedBlock < 0 || layers.highlightedBlock == i;
      AddPreviewCuts(*project.Blocchi.GetAt(i), scene, CutMode(options), i, shown,
                     here ? layers.highlightedKind : 0, here ? layers.highlightedIndex : -1,
                     here ? layers.highlightedIds : std::set<int32_t>{});
    }
    for (int k = 0; k < layers.cutLayers; ++k) advance();
  }
  const bool sheeted = PreviewOptionFlags::On(options.ShowSheetings);
  for (int i = 0; i < blocks; ++i) {
    AddPreviewSurfaces(*project.Blocchi.GetAt(i), scene, sheeted, i);
    advance();
  }
  if (layers.sheetings) {
    for (int i = 0; i < project.Coperture.GetSize(); ++i) {
      if (sheeted) project.Coperture.GetAt(i)->Add3D(scene, project, i == layers.highlightedSheeting);
      advance();
    }
  }
  if (layers.wingTip) {
    if (CPannello* tip = project.GetWingTipPanel()) {
      WingTipFlatPart flat;
      if (BuildWingTip(*tip, nullptr, flat)) AddWingTip3D(*tip, flat.cut, scene);
    }
    advance();
  }
}

int ProgressTotal(const CProgetto& project, const PageLayers& layers) {
  const int blocks = project.Blocchi.GetSize();
  return blocks * (1 + layers.cutLayers) + (layers.sheetings ? project.Coperture.GetSize() : 0) +
         (layers.wingTip ? 1 : 0) + 1;
}

void BuildPage(CProgetto& project, const PreviewOptionFlags& options, const PageLayers& layers) {
  platform::WaitCursor wait;
  {
    auto progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kPreview3DCreation), false);
    progress->SetRange(0, ProgressTotal(project, layers));
    progress->SetPosition(0);
    project.Reset3DScene();
    CDati3DView& scene = project.Get3DScene();
    AddLayers(project, scene, options, layers, progress.get());
    scene.UpdateExtents();
    progress->SetPosition(ProgressTotal(project, layers));
  }
  project.Open3DPreview(1);
}

// Every kind of cut, shown; what the full model and the cached preview hold.
PreviewOptionFlags WholeModelOptions() {
  PreviewOptionFlags o;
  o.ShowSheetings = 1;
  o.ShowLeadingEdges = o.ShowTrailingEdges = o.ShowSpars = o.ShowSlots = o.ShowLighteningHoles = 1;
  o.ShowRealCutsIn3D = 0;
  return o;
}

PageLayers WholeModelLayers() {
  PageLayers layers;
  layers.cutKinds = kAllCutKinds;
  layers.wingTip = true;
  layers.cutLayers = 5;
  return layers;
}

}  // namespace

std::string Scene3DPartName(int kind) {
  using namespace platform::text_id;
  switch (kind) {
    case 0: return platform::LoadText(kRasterPlansPart);
    case 2: return platform::LoadText(kSparsPart);
    case 9: return platform::LoadText(kExternalSurfaces);
    case 11: return platform::LoadText(kWingTipPart);
    case 14: return platform::LoadText(kRibsWithTabsPart);
    default: break;
  }
  if (kind < 0 || kind >= kScene3DStandardParts) return {};
  return kOwnPartNames[kind];
}

void CProgetto::SetPreview3DOpener(Preview3DOpener opener) { Opener() = std::move(opener); }

void CProgetto::SetPictureTileFolder(std::string folder) { TileFolder() = std::move(folder); }

CDati3DView& CProgetto::Get3DScene() {
  if (!scene3D_) {
    // The model keeps its display settings in the program INI file for as
    // long as it lives, so the two live together.
    struct Holder {
      CSettingsFile settings;
      CDati3DView model{&settings};
    };
    auto holder = std::make_shared<Holder>();
    scene3D_ = std::shared_ptr<CDati3DView>(holder, &holder->model);
  }
  return *scene3D_;
}

bool CProgetto::Reset3DScene() {
  CDati3DView& scene = Get3DScene();
  auto progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kPreview3DCreation), false);
  progress->SetRange(0, 3);
  progress->SetPosition(0);
  scene.parts.RemoveAll();
  for (int kind = 0; kind < kScene3DStandardParts; ++kind) scene.parts.FindOrAdd(Scene3DPartName(kind), true);

  // A fully loaded project lives in the working folder while it is edited.
  const std::string picturePath = ViewGifPath(fullLoad_ || workingFolderFlag_ ? 1 : 0);
  if (ESISTE_IMMAGINE && platform::paths::FileExists(picturePath)) {
    std::string error;
    const auto picture = imaging::LoadFile(picturePath, &error);
    if (!picture || !picture->IsValid()) {
      platform::ShowError(picturePath + " - " + (error.empty() ? "Invalid file" : error));
    } else {
      // The calibrated scale, the one the plan drawings use.
      const double s = ImageMillimetresPerPixel(*this);
      const double width = picture->Width() * s, height = picture->Height() * s;
      // The half wings stand this far from the centre, as the blocks do.
      const double rootX = DistanzaFraSemialiMM / 2;
      const CPoint2D a(-Punto1ImmaginePixelX * s + rootX, Punto1ImmaginePixelY * s - height);
      const CPoint2D b(a.x + width, Punto1ImmaginePixelY * s);
      Part3D* part = scene.parts.FindOrAdd(Scene3DPartName(0), false);
      if (!part) return false;
      Picture3D* plan = part->pictures.AddPicture();
      plan->name = platform::LoadText(platform::text_id::kPlanformPicture);
      plan->LoadImage(picturePath, a, b, 0.0, TileFolder());
      plan->visible = 0;
    }
  }
  scene.UpdateExtents();
  progress->SetPosition(1);
  return true;
}

void CProgetto::SetPicturesVisible(int value) {
  for (auto& part : Get3DScene().parts.items)
    for (auto& picture : part->pictures.items) picture->visible = value;
}

void CProgetto::Open3DPreview(int value) {
  SetPicturesVisible(value);
  if (Opener()) Opener()(Get3DScene());
}

void CProgetto::Build3DPreviewPanels(const PreviewOptionFlags& options, int /*highlight*/) {
  PageLayers layers;
  layers.sheetings = false;
  BuildPage(*this, options, layers);
}

void CProgetto::Build3DPreviewSheetings(const PreviewOptionFlags& options, int highlight) {
  PageLayers layers;
  layers.highlightedSheeting = highlight;
  BuildPage(*this, options, layers);
}

void CProgetto::Build3DPreviewLE(const PreviewOptionFlags& options, int highlight) {
  PageLayers layers;
  layers.cutKinds = KindBit(CutKind::LeadingEdge);
  layers.highlightedKind = KindBit(CutKind::LeadingEdge);
  layers.highlightedIndex = highlight;
  layers.cutLayers = 1;
  BuildPage(*this, options, layers);
}

void CProgetto::Build3DPreviewTE(const PreviewOptionFlags& options, int highlight) {
  PageLayers layers;
  layers.cutKinds = KindBit(CutKind::LeadingEdge) | KindBit(CutKind::TrailingEdge);
  layers.highlightedKind = KindBit(CutKind::TrailingEdge);
  layers.highlightedIndex = highlight;
  layers.cutLayers = 2;
  BuildPage(*this, options, layers);
}

void CProgetto::Build3DPreviewSpars(const PreviewOptionFlags& options, int spar, int /*wizard*/,
                                    const std::vector<int32_t>* wizardSparIds) {
  PageLayers layers;
  layers.cutKinds = KindBit(CutKind::LeadingEdge) | KindBit(CutKind::TrailingEdge) |
                    KindBit(CutKind::Spar);
  layers.highlightedKind = KindBit(CutKind::Spar);
  layers.highlightedIndex = spar;
  // The wizard's spars are marked by their ids.
  if (wizardSparIds) layers.highlightedIds.insert(wizardSparIds->begin(), wizardSparIds->end());
  layers.cutLayers = 3;
  BuildPage(*this, options, layers);
}

void CProgetto::Build3DPreviewSlots(const PreviewOptionFlags& options, int slot) {
  PageLayers layers;
  layers.cutKinds = kAllCutKinds & ~KindBit(CutKind::LighteningHole);
  layers.highlightedKind = KindBit(CutKind::Slot);
  layers.highlightedIndex = slot;
  layers.cutLayers = 4;
  BuildPage(*this, options, layers);
}

void CProgetto::Build3DPreviewHoles(const PreviewOptionFlags& options, int block, int hole) {
  PageLayers layers;
  layers.cutKinds = kAllCutKinds;
  layers.alwaysShown = KindBit(CutKind::LighteningHole);
  layers.highlightedKind = KindBit(CutKind::LighteningHole);
  layers.highlightedIndex = hole;
  layers.highlightedBlock = block;
  layers.cutLayers = 5;
  BuildPage(*this, options, layers);
}

void CProgetto::Build3DPreviewWingTip(const PreviewOptionFlags& options) {
  PageLayers layers;
  layers.cutKinds = kAllCutKinds;
  layers.alwaysShown = KindBit(CutKind::LighteningHole);
  layers.wingTip = true;
  layers.cutLayers = 6;
  BuildPage(*this, options, layers);
}

bool CProgetto::Build3DModel(int folderFlag) {
  platform::WaitCursor wait;
  auto progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kPreview3DCreation), false);
  const PageLayers layers = WholeModelLayers();
  progress->SetRange(0, ProgressTotal(*this, layers));
  CSettingsFile settings;
  CDati3DView scene(&settings);
  AddLayers(*this, scene, WholeModelOptions(), layers, progress.get());
  scene.UpdateExtents();
  return scene.Save(Preview3DPath(folderFlag), 1);
}

bool CProgetto::Load3DPreviewCache(int mode) {
  platform::WaitCursor wait;
  {
    auto progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kLoadingCached3D), false);
    const PageLayers layers = WholeModelLayers();
    progress->SetRange(0, ProgressTotal(*this, layers));
    if (!ValidateAllPages()) return false;
    Reset3DScene();
    CDati3DView& scene = Get3DScene();
    AddLayers(*this, scene, WholeModelOptions(), layers, progress.get());
    scene.UpdateExtents();
    const int hidden = mode == 0 ? platform::text_id::kRibsWithTabsPart : platform::text_id::kRibsPart;
    if (Part3D* ribs = scene.parts.FindOrAdd(platform::LoadText(hidden), false)) ribs->shown = 0;
  }
  Open3DPreview(1);
  return true;
}
