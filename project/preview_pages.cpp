/*
 * Builds the 3D preview scene for the project's pages and for the whole model. A page function
 * describes its content in a PageLayers and hands it to BuildPage, which empties the project's
 * scene, lets AddLayers fill it and opens the preview. Build3DModelAt and Load3DPreviewCache use
 * AddLayers as well, with the layers of the whole model: the first fills a scene of its own and
 * saves it, the second fills the project's scene. AddLayers and ProgressTotal count the same
 * steps, so a layer added to one has to be counted in the other.
 */
#include "project/preview_pages.h"

#include <set>
#include <utility>

#include "foam_blocks/block_preview_objects.h"
#include "foam_blocks/cut.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "preview3d/preview_model.h"
#include "project/picture_mesh_operations.h"
#include "project/progetto.h"
#include "project/project_scene.h"
#include "wing/panel_section.h"
#include "wing/station.h"
#include "wing/wing_tip_placement.h"

namespace {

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
  // Affects the progress bar only; which cuts are drawn follows from cutKinds, alwaysShown and the
  // options.
  int cutLayers = 0;  // progress steps of cuts per block
};

constexpr int kSectionSheetings = 1, kSectionLE = 2, kSectionTE = 3, kSectionSpars = 4, kSectionSlots = 5,
              kSectionHoles = 6;

// The outlines of one element kind that a station shows towards one of its bays.
std::vector<const CQvxCurve*> SectionEntities(const CPanelSection& s, int kind, int bay) {
  // The pointers lead into the section and own nothing, so they hold only while the station's
  // outlines stay unchanged.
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
      // With xShift 500 the shown point (700, -30, 5) goes back to (200, 30, 5).
      CPoint3D& p = (*points)[i];
      p = CPoint3D(p.x - xShift, -p.y, p.z);
    }
  // Negating y reverses the winding, so the second and third vertex of each triangle change places
  // to keep its facing. Other primitives have no such triples and are left alone.
  if (o.primitive == static_cast<int>(Primitive3D::TriangleList))
    for (int i = 0; i + 2 < o.vertices.GetSize(); i += 3) std::swap(o.vertices[i + 1], o.vertices[i + 2]);
  o.normal.y = -o.normal.y;
}

// Joins the kinds the page always shows with those switched on in the options, then drops what the
// page may not show. With leading edges and spars switched on, the leading edge page, whose
// cutKinds holds one kind, still gets leading edges alone. The mask comes last, so a kind in
// alwaysShown has to be in cutKinds too.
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
  // Called for hidden layers as well, so that the bar keeps to ProgressTotal whatever the options
  // say.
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
      // Outside the highlighted block the cuts are still drawn, but with kind 0, index -1 and no
      // ids, so nothing there is marked.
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
      // A tip that cannot be built is left out without an error; the progress step below is taken
      // all the same.
      if (BuildWingTip(*tip, nullptr, flat)) AddWingTip3D(*tip, flat.cut, scene);
    }
    advance();
  }
  if (layers.rootElements) AddRootElements(project, scene);
}

// The steps AddLayers takes, plus one that BuildPage uses to finish the bar. Four blocks with
// outlines, one cut layer and two sheetings give 4 * (1 + 1 + 1) + 2 + 0 + 1 = 15, of which
// AddLayers takes 14. Root elements take no step.
int ProgressTotal(const CProgetto& project, const PageLayers& layers) {
  const int blocks = project.Blocchi.GetSize();
  return blocks * (1 + layers.cutLayers + (layers.sectionKind > 0 ? 1 : 0)) +
         (layers.sheetings ? project.Coperture.GetSize() : 0) + (layers.wingTip ? 1 : 0) + 1;
}

// Replaces the whole content of the project's scene. The extents are updated once everything is
// in, and the inner block ends the progress display before the preview opens.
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
  layers.sectionKind = kSectionHoles;
  layers.sectionsAlways = true;
  layers.rootElements = true;
  layers.cutKinds = kAllCutKinds;
  layers.wingTip = true;
  layers.cutLayers = 5;
  return layers;
}

}  // namespace

// Adds the outlines of both block ends through two callbacks that share first: source notes how
// many objects the part holds before a side is added, and place then moves the objects from that
// index on. This works only if each side's source call, its new objects and its place call follow
// one another before the next side begins.
void AddBlockSectionOutlines(const CBlocco& block, CDati3DView& scene, int elementKind, int blockIndex) {
  const double shift = PreviewShiftX(block);
  int first = 0;
  const PreviewSideSource source = [&](const CBlocco& b, int side, int kind) {
    PreviewSideEntities found;
    // Without a part there is nothing to skip, and first stays as it was, 0 at the start.
    if (Part3D* part = GetPreviewPart(scene, blockIndex)) first = part->objects.GetSize();
    const CCentina* station = b.GetSection(side);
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
    // Only this side's new objects are turned back; undoing earlier ones again would displace
    // them.
    for (int i = first; i < part.objects.GetSize(); ++i) Unshow(part.objects[i], shift);
    PlaceBlockSectionObjects(part, *station, first);
  };
  AddPreviewSides(block, scene, elementKind, blockIndex, source, place);
}

void AddRootElements(CProgetto& project, CDati3DView& scene) {
  // Elements that start at the root rib and go on past it cross the centre.
  const auto crossesRoot = [](const CRangeElement& e) {
    // An element from panel 0, rib 0 to panel 0, rib 3 counts; one that starts at rib 1, or that
    // also ends at panel 0, rib 0, does not.
    return e.IndPannelloFrom == 0 && e.IndCentinaFrom == 0 && (e.IndPannelloTo != 0 || e.IndCentinaTo != 0);
  };
  const auto edges = [&](const auto& list, const std::string& partName) {
    for (const auto& e : list.items) {
      if (!crossesRoot(*e)) continue;
      // Asked for only once an element crosses the root, so a wing without such elements gets no
      // empty extension part.
      if (Part3D* part = scene.parts.FindOrAdd(partName, true)) e->Add3DPieces(*part, project);
    }
  };
  edges(project.LeadingEdges, platform::LoadText(platform::text_id::kLeadingEdgeExtensionPart));
  edges(project.TrailingEdges, platform::LoadText(platform::text_id::kTrailingEdgeExtensionPart));
  for (const auto& spar : project.Spars.items) {
    if (!crossesRoot(*spar)) continue;
    if (Part3D* part = scene.parts.FindOrAdd(platform::LoadText(platform::text_id::kSparExtensionPart), true)) spar->Add3DSections(scene, *part, project);
  }
}

// cutKinds stays 0, so this page shows no cuts even with their options on, and no sheeting objects
// are added. The caller picks the outline kind; 0 leaves the outlines out.
void Build3DPreviewPanels(CProgetto& project, const PreviewOptionFlags& options, int sectionKind) {
  PageLayers layers;
  layers.sectionKind = sectionKind;
  layers.sheetings = false;
  BuildPage(project, options, layers);
}

// The highlighted sheeting, too, appears only while ShowSheetings is on.
void Build3DPreviewSheetings(CProgetto& project, const PreviewOptionFlags& options, int highlight) {
  PageLayers layers;
  layers.sectionKind = kSectionSheetings;
  layers.highlightedSheeting = highlight;
  BuildPage(project, options, layers);
}

// The page's own kind still obeys the options: with ShowLeadingEdges off, ShownCutKinds returns 0
// and neither the cuts nor the highlight appear.
void Build3DPreviewLE(CProgetto& project, const PreviewOptionFlags& options, int highlight) {
  PageLayers layers;
  layers.sectionKind = kSectionLE;
  layers.cutKinds = KindBit(CutKind::LeadingEdge);
  layers.highlightedKind = KindBit(CutKind::LeadingEdge);
  layers.highlightedIndex = highlight;
  layers.cutLayers = 1;
  BuildPage(project, options, layers);
}

// Leading edge cuts may show here as well, but only trailing edges are highlighted.
void Build3DPreviewTE(CProgetto& project, const PreviewOptionFlags& options, int highlight) {
  PageLayers layers;
  layers.sectionKind = kSectionTE;
  layers.cutKinds = KindBit(CutKind::LeadingEdge) | KindBit(CutKind::TrailingEdge);
  layers.highlightedKind = KindBit(CutKind::TrailingEdge);
  layers.highlightedIndex = highlight;
  layers.cutLayers = 2;
  BuildPage(project, options, layers);
}

void Build3DPreviewSpars(CProgetto& project, const PreviewOptionFlags& options, int spar, int wizard,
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
    // A list handed over wins even when it is empty; the stored wizard is then not consulted.
    layers.highlightedIds.insert(wizardSparIds->begin(), wizardSparIds->end());
  } else if (wizard >= 0 && wizard < project.SparWizards.GetSize()) {
    // The range check above lets -1 or an outdated index pass as no wizard, leaving the set empty.
    const CIdArray& ids = project.SparWizards.items[static_cast<size_t>(wizard)]->IdSpars;
    for (int i = 0; i < ids.GetSize(); ++i) layers.highlightedIds.insert(static_cast<int32_t>(ids.GetAt(i)));
  }
  layers.cutLayers = 3;
  BuildPage(project, options, layers);
}

void Build3DPreviewSlots(CProgetto& project, const PreviewOptionFlags& options, int slot) {
  PageLayers layers;
  layers.sectionKind = kSectionSlots;
  layers.cutKinds = kAllCutKinds & ~KindBit(CutKind::LighteningHole);
  layers.highlightedKind = KindBit(CutKind::Slot);
  layers.highlightedIndex = slot;
  layers.cutLayers = 4;
  BuildPage(project, options, layers);
}

// Lightening holes show here even with their option off, while the other kinds follow the options.
// With block 2, hole 0 is marked in block 2 alone; a negative block marks that index in every
// block.
void Build3DPreviewHoles(CProgetto& project, const PreviewOptionFlags& options, int block, int hole) {
  PageLayers layers;
  layers.cutKinds = kAllCutKinds;
  layers.alwaysShown = KindBit(CutKind::LighteningHole);
  layers.highlightedKind = KindBit(CutKind::LighteningHole);
  layers.highlightedIndex = hole;
  layers.highlightedBlock = block;
  layers.sectionKind = kSectionHoles;
  layers.cutLayers = 6;
  BuildPage(project, options, layers);
}

// Shows the same cuts as the holes page, without a highlight, and adds the wing tip.
void Build3DPreviewWingTip(CProgetto& project, const PreviewOptionFlags& options) {
  PageLayers layers;
  layers.cutKinds = kAllCutKinds;
  layers.alwaysShown = KindBit(CutKind::LighteningHole);
  layers.wingTip = true;
  layers.sectionKind = kSectionHoles;
  layers.cutLayers = 6;
  BuildPage(project, options, layers);
}

bool Build3DModel(CProgetto& project, int folderFlag) { return Build3DModelAt(project, project.Preview3DPath(folderFlag)); }

// Fills a local scene, so the project's own scene and an open preview keep their content. The
// result is that of the save.
bool Build3DModelAt(CProgetto& project, const std::string& path) {
  platform::WaitCursor wait;
  auto progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kPreview3DCreation), false);
  const PageLayers layers = WholeModelLayers();
  progress->SetRange(0, ProgressTotal(project, layers));
  // Declared before the scene that is given its address, so that it is destroyed after it.
  CSettingsFile settings;
  CDati3DView scene(&settings);
  AddLayers(project, scene, WholeModelOptions(), layers, progress.get());
  scene.UpdateExtents();
  return scene.Save(path, 1);
}

bool Load3DPreviewCache(CProgetto& project, int mode) {
  platform::WaitCursor wait;
  {
    auto progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kLoadingCached3D), false);
    PageLayers layers = WholeModelLayers();
    layers.sectionsAlways = false;  // as the default options say
    progress->SetRange(0, ProgressTotal(project, layers));
    // Checked before the reset, so that a failed validation leaves the existing scene in place and
    // opens no preview.
    if (!project.ValidateAllPages()) return false;
    project.Reset3DScene();
    CDati3DView& scene = project.Get3DScene();
    AddLayers(project, scene, WholeModelOptions(), layers, progress.get());
    scene.UpdateExtents();
    // Mode 0 hides the ribs with tabs, any other mode the plain ribs. The part stays in the scene
    // and is only switched off.
    const int hidden = mode == 0 ? platform::text_id::kRibsWithTabsPart : platform::text_id::kRibsPart;
    if (Part3D* ribs = scene.parts.FindOrAdd(platform::LoadText(hidden), false)) ribs->shown = 0;
  }
  project.Open3DPreview(1);
  return true;
}
