/*
 * Builds the wing's 3D scene out of its blocks, sheetings, wing tip and root elements. Each page
 * function describes its content in a PageLayers and passes it to BuildPage, which resets the
 * project's shared scene, has AddLayers fill it and then opens the view. Build3DModel sends the
 * same layers into a scene of its own and saves that, while Load3DPreviewCache fills the shared
 * scene with nearly the whole model. The steps AddLayers takes and the sum in ProgressTotal have
 * to be changed together.
 */
#include "wing/project_scene.h"

#include <set>
#include <utility>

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
#include "wing/panel_section.h"
#include "wing/station.h"
#include "wing/wing_tip_placement.h"

namespace {

// Names of our own for the kinds whose original strings belong to other dialogs.
constexpr const char* kOwnPartNames[kScene3DStandardParts] = {
    nullptr, "Root",     nullptr,          "Tip",    "Leading edges", "Trailing edges", "Slots", "Lightening holes",
    "Joints", nullptr,  "Internal cuts",  nullptr,  "",               "",               nullptr};

// One opener serves all projects. It is made on first use and stays empty until SetPreview3DOpener
// is called, which is why Open3DPreview tests it.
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
  int sectionKind = 0;          // element kind of the block side outlines, 0 none
  bool sectionsAlways = false;  // shown whatever the options say
  int32_t cutKinds = 0;         // kinds the page may show
  int32_t alwaysShown = 0;      // kinds shown whatever the options say
  int32_t highlightedKind = 0;  // the page's own kind
  int highlightedIndex = -1;
  int highlightedBlock = -1;  // -1: the highlight holds in every block
  std::set<int32_t> highlightedIds;
  bool sheetings = true;
  int highlightedSheeting = -1;
  bool wingTip = false;
  bool rootElements = false;
  // Counts progress positions only and does not choose what is drawn; AddLayers advances this
  // often per block even when no cut is shown.
  int cutLayers = 0;  // progress steps of cuts per block
};

// 0 is left free because PageLayers uses it for no outlines. Build3DPreviewPanels receives one of
// these numbers as a plain int.
constexpr int kSectionSheetings = 1, kSectionLE = 2, kSectionTE = 3, kSectionSpars = 4, kSectionSlots = 5,
              kSectionHoles = 6;

// The outlines of one element kind that a station shows towards one of its bays.
std::vector<const CQvxCurve*> SectionEntities(const CPanelSection& s, int kind, int bay) {
  // The pointers lead into the section's own curves, so they hold only while the section lives and
  // its stages are not rebuilt. Kinds with a single entity give one pointer even for an empty
  // curve; list kinds give one for each piece, possibly none.
  const auto one = [](const SectionEntityPair& pair, int side) { return std::vector<const CQvxCurve*>{&pair[side]}; };
  const auto list = [](const SectionListPair& pair, int side) {
    std::vector<const CQvxCurve*> entities;
    for (int i = 0; i < pair[side].GetCount(); ++i) entities.push_back(pair[side].GetAt(i));
    return entities;
  };
  switch (kind) {
    case kSectionSheetings: return one(s.SheetedOutline, bay);
    case kSectionLE: return one(s.LEOutline, bay);
    case kSectionTE: return one(s.TEOutline, bay);
    case kSectionSpars: return list(s.SparOutlines, bay);
    case kSectionSlots: return list(s.SlotOutlines, bay);
    case kSectionHoles: return list(s.HoleOutlines, bay);
    default: return {};
  }
}

// Undoes the shown form the block sides are added in (x shifted, y negated,
// each triangle turned round): the station placement works in the wing's
// frame and lands in the shown one itself.
void Unshow(Object3D& o, double xShift) {
  for (CPoint3DArray* points : {&o.vertices, &o.segmentStarts, &o.segmentEnds})
    for (int i = 0; i < points->GetSize(); ++i) {
      CPoint3D& p = (*points)[i];
      // The inverse of the shown form: with a shift of 50, the shown point (150, -20, 5) goes back
      // to (100, 20, 5).
      p = CPoint3D(p.x - xShift, -p.y, p.z);
    }
  // Negating y reverses the winding of a triangle, so two of its corners change places to keep the
  // same face outwards. Lines have no winding and need only the points changed.
  if (o.primitive == static_cast<int>(Primitive3D::TriangleList))
    for (int i = 0; i + 2 < o.vertices.GetSize(); i += 3) std::swap(o.vertices[i + 1], o.vertices[i + 2]);
  o.normal.y = -o.normal.y;
}

int32_t ShownCutKinds(const PreviewOptionFlags& o, const PageLayers& layers) {
  int32_t shown = layers.alwaysShown;
  const std::pair<CutKind, int32_t> byOption[] = {{CutKind::LeadingEdge, o.ShowLeadingEdges},
                                                  {CutKind::TrailingEdge, o.ShowTrailingEdges},
                                                  {CutKind::Spar, o.ShowSpars},
                                                  {CutKind::Slot, o.ShowSlots},
                                                  {CutKind::LighteningHole, o.ShowLighteningHoles}};
  for (const auto& [kind, flag] : byOption)
    if (PreviewOptionFlags::On(flag)) shown |= static_cast<int32_t>(kind);
  // The mask comes last, so neither an option nor alwaysShown can bring in a kind the page does
  // not have: with leading edges and spars both switched on, the leading edge page still yields
  // only the LeadingEdge bit. A flag of -1 counts as off.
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
  // Called for hidden layers too, so the bar runs over the same number of steps whatever the
  // options say.
  const auto advance = [&] {
    if (progress) progress->SetPosition(++step);
  };
  const int blocks = project.Blocchi.GetSize();
  if (layers.sectionKind > 0) {
    const bool sections = layers.sectionsAlways || PreviewOptionFlags::On(options.ShowCurrentRib);
    for (int i = 0; i < blocks; ++i) {
      if (sections) AddBlockSectionOutlines(*project.Blocchi.GetAt(i), scene, layers.sectionKind, i);
      advance();
    }
  }
  const int32_t shown = ShownCutKinds(options, layers);
  for (int i = 0; i < blocks; ++i) {
    if (shown) {
      // An element index means something only together with its block when highlightedBlock is
      // set: hole 2 of block 1 must not mark hole 2 of block 0. The other blocks therefore get
      // kind 0, index -1 and no ids.
      const bool here = layers.highlightedBlock < 0 || layers.highlightedBlock == i;
      AddPreviewCuts(*project.Blocchi.GetAt(i), scene, CutMode(options), i, shown,
                     here ? layers.highlightedKind : 0, here ? layers.highlightedIndex : -1,
                     here ? layers.highlightedIds : std::set<int32_t>{});
    }
    for (int k = 0; k < layers.cutLayers; ++k) advance();
  }
  // One flag drives both the block surfaces and the sheetings below, so the two always agree.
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
    // Without a tip panel, or when the tip cannot be built, the scene simply goes without it; the
    // progress step is taken all the same.
    if (CPannello* tip = project.GetWingTipPanel()) {
      WingTipFlatPart flat;
      if (BuildWingTip(*tip, nullptr, flat)) AddWingTip3D(*tip, flat.cut, scene);
    }
    advance();
  }
  // Takes no progress step of its own, so ProgressTotal does not count it.
  if (layers.rootElements) AddRootElements(project, scene);
}

int ProgressTotal(const CProgetto& project, const PageLayers& layers) {
  const int blocks = project.Blocchi.GetSize();
  // The last 1 is a position AddLayers never reaches; BuildPage sets it after the extents are
  // updated. Four blocks with outlines, one cut layer and six sheetings give 4 * 3 + 6 + 1 = 19,
  // of which AddLayers uses 18.
  return blocks * (1 + layers.cutLayers + (layers.sectionKind > 0 ? 1 : 0)) +
         (layers.sheetings ? project.Coperture.GetSize() : 0) + (layers.wingTip ? 1 : 0) + 1;
}

void BuildPage(CProgetto& project, const PreviewOptionFlags& options, const PageLayers& layers) {
  platform::WaitCursor wait;
  {
    auto progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kPreview3DCreation), false);
    progress->SetRange(0, ProgressTotal(project, layers));
    progress->SetPosition(0);
    // Has to come before the layers, since it empties the scene and puts in the standard parts and
    // the plan picture.
    project.Reset3DScene();
    CDati3DView& scene = project.Get3DScene();
    AddLayers(project, scene, options, layers, progress.get());
    scene.UpdateExtents();
    progress->SetPosition(ProgressTotal(project, layers));
  }
  // Outside the inner block, so the progress display is released before the view opens. The 1 also
  // turns on the plan picture, which Reset3DScene adds hidden.
  project.Open3DPreview(1);
}

// Every kind of cut, shown; what the full model and the cached preview hold.
PreviewOptionFlags WholeModelOptions() {
  PreviewOptionFlags o;
  o.ShowSheetings = 1;
  o.ShowLeadingEdges = o.ShowTrailingEdges = o.ShowSpars = o.ShowSlots = o.ShowLighteningHoles = 1;
  // 0 selects the designed cuts in CutMode. ShowCurrentRib is left at its default of 1, which
  // Load3DPreviewCache relies on for its outlines.
  o.ShowRealCutsIn3D = 0;
  return o;
}

PageLayers WholeModelLayers() {
  PageLayers layers;
  layers.sectionKind = kSectionHoles;
  layers.sectionsAlways = true;
  layers.rootElements = true;
  layers.cutKinds = kAllCutKinds;
  layers.wingTip = true;
  layers.cutLayers = 5;
  return layers;
}

}  // namespace

void AddBlockSectionOutlines(const CBlocco& block, CDati3DView& scene, int elementKind, int blockIndex) {
  const double shift = PreviewShiftX(block);
  // Shared by the two callbacks: source notes how many objects the block's part holds before a
  // side is added, and place works on those from that number on. This needs source and place to
  // run in turn for each side.
  int first = 0;
  const PreviewSideSource source = [&](const CBlocco& b, int side, int kind) {
    PreviewSideEntities found;
    if (Part3D* part = GetPreviewPart(scene, blockIndex)) first = part->objects.GetSize();
    const CCentina* station = b.GetSection(side);
    // A side without a station offers no outlines, and place leaves that side alone as well.
    if (!station) return found;
    found.spanX = station->PuntoLE.x;
    // The block's root end looks into the bay after its station, the tip end into the bay before.
    found.entities = SectionEntities(station->Section, kind, side == 0 ? 1 : 0);
    return found;
  };
  // The sides come out shown; the station's placement holds the half-wing shift.
  const PreviewSideHook place = [&](int side, Part3D& part) {
    const CCentina* station = block.GetSection(side);
    if (!station) return;
    // Starts at first because the earlier objects are already placed; taking them through Unshow
    // again would mirror and shift them a second time.
    for (int i = first; i < part.objects.GetSize(); ++i) Unshow(part.objects[i], shift);
    PlaceBlockSectionObjects(part, *station, first);
  };
  AddPreviewSides(block, scene, elementKind, blockIndex, source, place);
}

void AddRootElements(CProgetto& project, CDati3DView& scene) {
  // Elements that start at the root rib and go on past it cross the centre.
  const auto crossesRoot = [](const CRangeElement& e) {
    // An element from panel 0, rib 0 to panel 0, rib 3 qualifies. One that both starts and ends at
    // the root rib does not, nor does one that starts at rib 1.
    return e.IndPannelloFrom == 0 && e.IndCentinaFrom == 0 && (e.IndPannelloTo != 0 || e.IndCentinaTo != 0);
  };
  const auto edges = [&](const auto& list, const char* partName) {
    for (const auto& e : list.items) {
      if (!crossesRoot(*e)) continue;
      // The part is asked for only once an element crosses the root, so a wing without such
      // elements gets no extra part.
      if (Part3D* part = scene.parts.FindOrAdd(partName, true)) e->Add3DPieces(*part, project);
    }
  };
  edges(project.LeadingEdges, "LE Ext.");
  edges(project.TrailingEdges, "TE Ext.");
  // Spars have their own loop because Add3DSections needs the scene as well as the part.
  for (const auto& spar : project.Spars.items) {
    if (!crossesRoot(*spar)) continue;
    if (Part3D* part = scene.parts.FindOrAdd("Spar Ext.", true)) spar->Add3DSections(scene, *part, project);
  }
}

std::string Scene3DPartName(int kind) {
  using namespace platform::text_id;
  // The cases match the null entries of kOwnPartNames one for one. A null pointer must not reach
  // the std::string returned at the end, so a new null entry there needs its own case here.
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
      // Declared before the model because the model is given its address: members are built in
      // this order and destroyed in reverse, so the settings outlast the model.
      CSettingsFile settings;
      CDati3DView model{&settings};
    };
    auto holder = std::make_shared<Holder>();
    // This shared pointer points at the model but owns the whole holder, so releasing the scene
    // frees the settings with it.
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
  // The standard parts are made up front in the order of their kinds, before any page adds its own
  // content.
  for (int kind = 0; kind < kScene3DStandardParts; ++kind) scene.parts.FindOrAdd(Scene3DPartName(kind), true);

  // A fully loaded project lives in the working folder while it is edited.
  const std::string picturePath = ViewGifPath(fullLoad_ || workingFolderFlag_ ? 1 : 0);
  if (ESISTE_IMMAGINE && platform::paths::FileExists(picturePath)) {
    std::string error;
    const auto picture = imaging::LoadFile(picturePath, &error);
    if (!picture || !picture->IsValid()) {
      // An unreadable picture is reported and left out; the rest of the scene is still built and
      // the result is still true.
      platform::ShowError(picturePath + " - " + (error.empty() ? "Invalid file" : error));
    } else {
      // The calibrated scale, the one the plan drawings use.
      const double s = ImageMillimetresPerPixel(*this);
      const double width = picture->Width() * s, height = picture->Height() * s;
      // The half wings stand this far from the centre, as the blocks do.
      const double rootX = DistanzaFraSemialiMM / 2;
      // Places the picture so that the pixel Punto1 falls on (rootX, 0), with pixel rows counted
      // downwards. At 0.5 mm per pixel, Punto1 at (100, 300), a picture of 2000 by 800 and rootX
      // 20, a is (-30, -250) and b is (970, 150); the pixel then lies at x = 50 - 30 = 20 and y =
      // 150 - 150 = 0.
      const CPoint2D a(-Punto1ImmaginePixelX * s + rootX, Punto1ImmaginePixelY * s - height);
      const CPoint2D b(a.x + width, Punto1ImmaginePixelY * s);
      Part3D* part = scene.parts.FindOrAdd(Scene3DPartName(0), false);
      if (!part) return false;
      Picture3D* plan = part->pictures.AddPicture();
      plan->name = platform::LoadText(platform::text_id::kPlanformPicture);
      plan->LoadImage(picturePath, a, b, 0.0, TileFolder());
      // Stays hidden until Open3DPreview sets the visibility of all pictures.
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
  // With no opener set, the scene is built and kept but no view appears.
  if (Opener()) Opener()(Get3DScene());
}

void CProgetto::Build3DPreviewPanels(const PreviewOptionFlags& options, int sectionKind) {
  PageLayers layers;
  layers.sectionKind = sectionKind;
  // Leaves out the sheeting objects only; ShowSheetings still reaches the block surfaces. No cut
  // kinds are set either, so this page shows no cuts whatever the options say.
  layers.sheetings = false;
  BuildPage(*this, options, layers);
}

void CProgetto::Build3DPreviewSheetings(const PreviewOptionFlags& options, int highlight) {
  PageLayers layers;
  layers.sectionKind = kSectionSheetings;
  layers.highlightedSheeting = highlight;
  BuildPage(*this, options, layers);
}

void CProgetto::Build3DPreviewLE(const PreviewOptionFlags& options, int highlight) {
  PageLayers layers;
  layers.sectionKind = kSectionLE;
  layers.cutKinds = KindBit(CutKind::LeadingEdge);
  layers.highlightedKind = KindBit(CutKind::LeadingEdge);
  layers.highlightedIndex = highlight;
  layers.cutLayers = 1;
  BuildPage(*this, options, layers);
}

void CProgetto::Build3DPreviewTE(const PreviewOptionFlags& options, int highlight) {
  PageLayers layers;
  layers.sectionKind = kSectionTE;
  // The outlines of a stage already lack the material taken by the kinds before it, so each page
  // also allows the cuts of those earlier kinds, subject to the options.
  layers.cutKinds = KindBit(CutKind::LeadingEdge) | KindBit(CutKind::TrailingEdge);
  layers.highlightedKind = KindBit(CutKind::TrailingEdge);
  layers.highlightedIndex = highlight;
  layers.cutLayers = 2;
  BuildPage(*this, options, layers);
}

void CProgetto::Build3DPreviewSpars(const PreviewOptionFlags& options, int spar, int wizard,
                                    const std::vector<int32_t>* wizardSparIds) {
  PageLayers layers;
  layers.sectionKind = kSectionSpars;
  layers.cutKinds = KindBit(CutKind::LeadingEdge) | KindBit(CutKind::TrailingEdge) |
                    KindBit(CutKind::Spar);
  layers.highlightedKind = KindBit(CutKind::Spar);
  layers.highlightedIndex = spar;
  // The wizard's spars are marked by their ids: those handed over (the
  // editor's working copy), else the stored wizard's.
  if (wizardSparIds) {
    // A list that is handed over wins over the wizard index even when it is empty, and then no
    // spar is marked by id. The index in spar is passed on separately.
    layers.highlightedIds.insert(wizardSparIds->begin(), wizardSparIds->end());
  } else if (wizard >= 0 && wizard < SparWizards.GetSize()) {
    const CIdArray& ids = SparWizards.items[static_cast<size_t>(wizard)]->IdSpars;
    for (int i = 0; i < ids.GetSize(); ++i) layers.highlightedIds.insert(static_cast<int32_t>(ids.GetAt(i)));
  }
  layers.cutLayers = 3;
  BuildPage(*this, options, layers);
}

void CProgetto::Build3DPreviewSlots(const PreviewOptionFlags& options, int slot) {
  PageLayers layers;
  layers.sectionKind = kSectionSlots;
  // Holes come after the slots in the stage chain, so the slot outlines do not have them yet.
  layers.cutKinds = kAllCutKinds & ~KindBit(CutKind::LighteningHole);
  layers.highlightedKind = KindBit(CutKind::Slot);
  layers.highlightedIndex = slot;
  layers.cutLayers = 4;
  BuildPage(*this, options, layers);
}

void CProgetto::Build3DPreviewHoles(const PreviewOptionFlags& options, int block, int hole) {
  PageLayers layers;
  layers.cutKinds = kAllCutKinds;
  // Holes show here even with their option off, while the other kinds still follow the options.
  layers.alwaysShown = KindBit(CutKind::LighteningHole);
  layers.highlightedKind = KindBit(CutKind::LighteningHole);
  layers.highlightedIndex = hole;
  // A block of -1 would mark the hole with this index in every block.
  layers.highlightedBlock = block;
  layers.sectionKind = kSectionHoles;
  layers.cutLayers = 6;
  BuildPage(*this, options, layers);
}

void CProgetto::Build3DPreviewWingTip(const PreviewOptionFlags& options) {
  PageLayers layers;
  layers.cutKinds = kAllCutKinds;
  // As on the holes page, but no kind is highlighted, so nothing is marked.
  layers.alwaysShown = KindBit(CutKind::LighteningHole);
  layers.wingTip = true;
  layers.sectionKind = kSectionHoles;
  layers.cutLayers = 6;
  BuildPage(*this, options, layers);
}

bool CProgetto::Build3DModel(int folderFlag) {
  platform::WaitCursor wait;
  auto progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kPreview3DCreation), false);
  const PageLayers layers = WholeModelLayers();
  progress->SetRange(0, ProgressTotal(*this, layers));
  // Must outlive the scene below, which holds a pointer to it; the order of the two declarations
  // ensures that.
  CSettingsFile settings;
  CDati3DView scene(&settings);
  // The scene is a local one, so the project's shared scene and its open view stay as they are.
  // Reset3DScene is not run for it, so the plan picture does not go into the saved model.
  AddLayers(*this, scene, WholeModelOptions(), layers, progress.get());
  scene.UpdateExtents();
  return scene.Save(Preview3DPath(folderFlag), 1);
}

bool CProgetto::Load3DPreviewCache(int mode) {
  platform::WaitCursor wait;
  {
    auto progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kLoadingCached3D), false);
    PageLayers layers = WholeModelLayers();
    layers.sectionsAlways = false;  // as the default options say
    progress->SetRange(0, ProgressTotal(*this, layers));
    // Checked before the reset, so a failed validation leaves the shared scene as it was and opens
    // nothing.
    if (!ValidateAllPages()) return false;
    Reset3DScene();
    CDati3DView& scene = Get3DScene();
    AddLayers(*this, scene, WholeModelOptions(), layers, progress.get());
    scene.UpdateExtents();
    // Of the two rib parts only one stays shown: mode 0 hides the ribs with tabs, any other mode
    // the plain ribs.
    const int hidden = mode == 0 ? platform::text_id::kRibsWithTabsPart : platform::text_id::kRibsPart;
    if (Part3D* ribs = scene.parts.FindOrAdd(platform::LoadText(hidden), false)) ribs->shown = 0;
  }
  Open3DPreview(1);
  return true;
}
