#include "project/project_scene.h"

#include <utility>

#include "imaging/image.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "preview3d/preview_model.h"
#include "project/picture_mesh_operations.h"
#include "project/progetto.h"

namespace {

// Names of our own for the kinds whose original strings belong to other dialogs
// (0: an unnamed part).
constexpr int kOwnPartNames[kScene3DStandardParts] = {
    0, platform::text_id::kRootPart, 0, platform::text_id::kTipPart, platform::text_id::kLeadingEdgesPart,
    platform::text_id::kTrailingEdgesPart, platform::text_id::kSlotsPart, platform::text_id::kLighteningHolesPart,
    platform::text_id::kJointsPart, 0, platform::text_id::kInternalCutsPart, 0, 0, 0, 0};

CProgetto::Preview3DOpener& Opener() {
  static CProgetto::Preview3DOpener opener;
  return opener;
}

std::string& TileFolder() {
  static std::string folder;
  return folder;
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
  return kOwnPartNames[kind] ? platform::LoadText(kOwnPartNames[kind]) : std::string();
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
      platform::ShowError(picturePath + " - " + (error.empty() ? platform::LoadText(platform::text_id::kInvalidPictureFile) : error));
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
