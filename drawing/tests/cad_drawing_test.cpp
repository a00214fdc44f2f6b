#include "drawing/cad_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "drawing/entity_payloads.h"
#include "drawing/polyline_pieces.h"
#include "drawing/tests/drawing_test_support.h"
#include "drawing/zip_archive.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/atomic_file.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using namespace drawing;
using namespace drawing::testing;
namespace fs = std::filesystem;

class CadDrawingTest : public DrawingFilesTest {
 protected:
  ScopedGeoTolerance tolerance_;
};

TEST_F(CadDrawingTest, PlainAndCompressedSavesReopenEqual) {
  CCadDrawing d;
  FillDrawing(d);
  d.MarkModified();
  const auto image = DrawingImage(d);
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    const std::string path = dir_.File(compress ? "zip.kv1" : "plain.kv1");
    d.MarkModified();
    ASSERT_EQ(d.Save(path, compress), 1);
    EXPECT_EQ(d.GetModifiedCount(), 0);
    const auto bytes = FileBytes(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0] == 'P' && bytes[1] == 'K', compress);
    CCadDrawing back;
    ASSERT_EQ(back.Open(path, true, false), 1);
    EXPECT_EQ(back.GetPath(), path);
    EXPECT_EQ(DrawingImage(back), image);
    EXPECT_EQ(back.namedViews.at("Wing").right, 3);
    EXPECT_FALSE(back.IsModified());
    EXPECT_EQ(back.GetUndo().GetUndoCount(), 1);
  }
  EXPECT_TRUE(ui_.messages.empty());
}

// A drawing of many chunks is handed to the file and the archive piece by
// piece; what arrives is its image, byte for byte, and the collection's
// extents are the ones stored in the header.
TEST_F(CadDrawingTest, LargeDrawingSavesItsImageWhole) {
  auto c = std::make_unique<CQvxCurves>();
  for (int i = 0; i < 6000; ++i) {
    CQvxCurve& e = *c->GetAt(c->AddNew());
    for (int k = 0; k < 8; ++k) e.AddVertex(CPoint2D(i + k * 0.25, std::sin(i + k)));
    e.SetKind(kKindPolyline);
  }
  CCadDrawing d;
  d.Initialize({}, std::move(c));
  const auto image = DrawingImage(d);
  ASSERT_GT(image.size(), 1000000u);
  const std::string plain = dir_.File("large.kv1"), zipped = dir_.File("large_zip.kv1");
  ASSERT_EQ(d.Save(plain, false), 1);
  EXPECT_TRUE(FileBytes(plain) == image);
  ASSERT_EQ(d.Save(zipped, true), 1);
  const auto entry = zip::ReadFirstEntry(FileBytes(zipped), image.size());
  ASSERT_TRUE(entry.has_value());
  EXPECT_TRUE(entry->bytes == image);

  CCadDrawing back;
  ASSERT_EQ(back.Open(plain, true, false), 1);
  CRectD stored;
  ASSERT_TRUE(CCadDrawing::ReadFileExtents(plain, stored));
  const CRectD read = back.GetCollection()->GetExtents(false);
  EXPECT_EQ(read.left, stored.left);
  EXPECT_EQ(read.right, stored.right);
  EXPECT_EQ(read.top, stored.top);
  EXPECT_EQ(read.bottom, stored.bottom);
  EXPECT_TRUE(ui_.messages.empty());
}

// A failed save leaves the old file, names the file and keeps the drawing modified.
TEST_F(CadDrawingTest, FailedSaveReportsAndKeepsTheModifiedCount) {
  CCadDrawing d;
  FillDrawing(d);
  const std::string target = dir_.Write("old.kv1", "old contents");
  fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  const bool writable = platform::WriteFileAtomically(dir_.File("probe"), std::vector<uint8_t>{1});
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    for (const std::string& path : {dir_.File("missing/x.kv1"), target}) {
      if (path == target && writable) continue;  // running as a user who may write anyway
      d.MarkModified();
      const int before = d.GetModifiedCount();
      ui_.messages.clear();
      EXPECT_EQ(d.Save(path, compress), 0);
      EXPECT_EQ(d.GetModifiedCount(), before);
      EXPECT_TRUE(ui_.Saw(path));
    }
  }
  fs::permissions(dir_.Path(), fs::perms::owner_all);
  EXPECT_EQ(dir_.Read("old.kv1"), "old contents");
  EXPECT_EQ(d.Save("", false), 0);
}

// An entity with no record that would read back (a dimension whose kind is
// not installed) fails the save: the old file stays and the user is told.
TEST_F(CadDrawingTest, EntityThatCannotBeWrittenFailsTheSave) {
  ASSERT_EQ(GetDimensionKindHandlers(17), nullptr);
  CCadDrawing d;
  FillDrawing(d);
  CQvxCurve& e = *d.GetCollection()->GetAt(d.GetCollection()->AddNew());
  SetBoxOutline(e, 0, 0, 1);
  e.SetKind(17);
  const std::string target = dir_.Write("old.kv1", "old contents");
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    d.MarkModified();
    const int before = d.GetModifiedCount();
    ui_.messages.clear();
    EXPECT_EQ(d.Save(target, compress), 0);
    EXPECT_EQ(d.GetModifiedCount(), before);
    EXPECT_TRUE(ui_.Saw(target));
    EXPECT_EQ(dir_.Read("old.kv1"), "old contents");
  }
  // No temporary file is left beside it.
  for (const auto& f : fs::directory_iterator(dir_.Path()))
    EXPECT_NE(f.path().filename().string().rfind("old.kv1.", 0), 0u) << f.path();
}

TEST_F(CadDrawingTest, RefusedHeadersAndOlderVersions) {
  CCadDrawing d;
  FillDrawing(d);
  const auto image = DrawingImage(d);
  auto withHeader = [&](std::string_view header) {
    std::vector<uint8_t> bytes = image;
    std::copy(header.begin(), header.end(), bytes.begin());
    return bytes;
  };
  struct Case {
    std::vector<uint8_t> bytes;
    int result;
    const char* message;
  };
  // A "V0.02" file has no file history.
  platform::ByteWriter history;
  d.fileHistory.Write(history);
  std::vector<uint8_t> v2 = withHeader("kv1V0.02");
  v2.erase(v2.begin() + 9 + 32, v2.begin() + 9 + 32 + static_cast<std::ptrdiff_t>(history.Size()));
  std::vector<uint8_t> trailing = image;
  trailing.insert(trailing.end(), {9, 9, 9});
  // A history record of a newer version: the sections after it cannot be found.
  std::vector<uint8_t> newerHistory = image;
  ASSERT_EQ(std::string(newerHistory.begin() + 9 + 32 + 4, newerHistory.begin() + 9 + 32 + 9), "v1.00");
  newerHistory[9 + 32 + 8] = '1';
  // Extents that are not numbers: unknown, the entities' own bounds give
  // them, and the drawing opens whole.
  std::vector<uint8_t> nanExtents = image;
  for (int i = 0; i < 8; ++i) nanExtents[9 + i] = 0xFF;
  const Case cases[] = {
      {withHeader("XYZV0.03"), 0, "Unknown file format"},
      {withHeader("kv1V0.04"), 0, "newer version"},
      {v2, 1, nullptr},
      {trailing, 1, nullptr},
      {newerHistory, 0, "newer version"},
      {nanExtents, 1, nullptr},
      {std::vector<uint8_t>(image.begin(), image.begin() + 200), 0, nullptr},
  };
  for (const Case& c : cases) {
    ui_.messages.clear();
    const std::string path = dir_.File("case.kv1");
    ASSERT_TRUE(platform::WriteFileAtomically(path, c.bytes));
    CCadDrawing back;
    EXPECT_EQ(back.Open(path, true, false), c.result);
    if (c.message) {
      EXPECT_TRUE(ui_.Saw(c.message));
      if (std::string_view(c.message) == "newer version") {
        EXPECT_TRUE(ui_.Saw(path));
      }
    }
    if (c.result) {
      EXPECT_EQ(back.GetCollection()->GetCount(), d.GetCollection()->GetCount());
    } else {
      EXPECT_TRUE(back.GetPath().empty());
    }
  }
}

// A file that cannot be opened or read is reported with the reason, and the
// message shown is the one the drawing gives back.
TEST_F(CadDrawingTest, OpenFailuresKeepTheirReason) {
  CCadDrawing d;
  FillDrawing(d);
  const auto image = DrawingImage(d);
  const std::string plain = dir_.File("plain.kv1");
  ASSERT_TRUE(platform::WriteFileAtomically(plain, image));
  std::vector<uint8_t> archive = FileBytes(plain);
  {
    const std::string zipped = dir_.File("zipped.kv1");
    ASSERT_EQ(d.Save(zipped, true), 1);
    archive = FileBytes(zipped);
    ASSERT_GT(archive.size(), 40u);
  }
  // Deflated bytes damaged past the entry's header: found out while the
  // entry is read as it is inflated, and reported alone.
  std::vector<uint8_t> garbled = archive;
  for (size_t i = 60; i < 90 && i < garbled.size(); ++i) garbled[i] ^= 0x5A;
  archive.resize(archive.size() / 2);
  std::vector<uint8_t> newer = image;
  std::copy_n("kv1V0.09", 8, newer.begin());
  std::vector<uint8_t> foreign = image;
  std::copy_n("XYZV0.03", 8, foreign.begin());
  fs::create_directories(dir_.File("folder.kv1"));
  struct Case {
    std::string path;
    std::vector<uint8_t> bytes;  // written to path unless empty
    std::vector<std::string> fragments;
  };
  const Case cases[] = {
      {dir_.File("missing.kv1"), {}, {"Cannot open the file", "missing.kv1", "No such file or directory"}},
      {dir_.File("folder.kv1"), {}, {"Cannot open the file", "folder.kv1", "Is a directory"}},
      {plain + "/inner.kv1", {}, {"Cannot open the file", "inner.kv1", "Not a directory"}},
      {dir_.File("cut.kv1"),
       std::vector<uint8_t>(image.begin(), image.begin() + 200),
       {"damaged or cut short", "cut.kv1", "byte"}},
      {dir_.File("cutzip.kv1"), archive, {"The archive is damaged", "cutzip.kv1", "': "}},
      {dir_.File("garbled.kv1"), garbled, {"The archive is damaged", "garbled.kv1", "': "}},
      {dir_.File("foreign.kv1"), foreign, {"Unknown file format", "foreign.kv1"}},
      {dir_.File("newer.kv1"), newer, {"newer version", "newer.kv1", "V0.09", "V0.03"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (!c.bytes.empty()) {
      ASSERT_TRUE(platform::WriteFileAtomically(c.path, c.bytes));
    }
    ui_.messages.clear();
    CCadDrawing back;
    EXPECT_EQ(back.Open(c.path, true, false), 0);
    ASSERT_EQ(ui_.messages.size(), 1u);
    const std::string& shown = ui_.messages[0].text;
    for (const std::string& f : c.fragments) EXPECT_NE(shown.find(f), std::string::npos) << shown;
    EXPECT_EQ(back.GetLastError(), shown);
  }
  // The extents reader reports the same way.
  ui_.messages.clear();
  CRectD extents;
  EXPECT_FALSE(CCadDrawing::ReadFileExtents(dir_.File("folder.kv1"), extents));
  EXPECT_TRUE(ui_.Saw("Is a directory"));
  // A good open leaves no error behind.
  CCadDrawing good;
  ASSERT_EQ(good.Open(plain, true, false), 1);
  EXPECT_TRUE(good.GetLastError().empty());
}

TEST_F(CadDrawingTest, OpenFailuresAreToldInTheCataloguesLanguage) {
  namespace tid = platform::text_id;
  const std::string catalogue = dir_.File("VelkorFoam_it.tsv");
  const std::string texts = std::to_string(tid::kCannotOpenFile) + "\tCannotOpenFile\tImpossibile aprire il file\n" +
                            std::to_string(tid::kFileDamaged) + "\tFileDamaged\tIl file è danneggiato o troncato:\n";
  ASSERT_TRUE(platform::WriteFileAtomically(catalogue, std::vector<uint8_t>(texts.begin(), texts.end())));
  ASSERT_TRUE(platform::LoadCatalogue(catalogue));
  struct ClearOnExit {
    ~ClearOnExit() { platform::ClearCatalogue(); }
  } clear;
  CCadDrawing d;
  FillDrawing(d);
  const auto image = DrawingImage(d);
  const std::string cut = dir_.File("cut.kv1");
  ASSERT_TRUE(platform::WriteFileAtomically(cut, std::vector<uint8_t>(image.begin(), image.begin() + 200)));
  for (const auto& [path, words] : {std::pair<std::string, std::string>{dir_.File("missing.kv1"), "Impossibile aprire il file"},
                                    {cut, "Il file è danneggiato o troncato:"}}) {
    SCOPED_TRACE(path);
    ui_.messages.clear();
    CCadDrawing back;
    EXPECT_EQ(back.Open(path, true, false), 0);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text.rfind(words, 0), 0u) << ui_.messages[0].text;
  }
}

TEST_F(CadDrawingTest, BackupReplacesTheOldOneOnlyWithAVerifiedCopy) {
  CCadDrawing d;
  FillDrawing(d);
  const std::string path = dir_.File("wing.kv1");
  ASSERT_EQ(d.Save(path, false), 1);
  d.MarkModified();
  const std::string backup = dir_.File("wing.bck1");
  EXPECT_EQ(d.GetBackupPath(), backup);
  dir_.Write("wing.bck1", "previous backup");

  // The temporary name is taken by a folder: the old backup stays, the count too.
  fs::create_directories(backup + ".temp");
  d.Backup();
  EXPECT_EQ(dir_.Read("wing.bck1"), "previous backup");
  EXPECT_EQ(d.GetBackupCount(), 1);
  fs::remove(backup + ".temp");

  const auto before = DrawingImage(d);
  d.Backup();
  EXPECT_EQ(d.GetBackupCount(), 0);
  EXPECT_FALSE(fs::exists(backup + ".temp"));
  EXPECT_EQ(FileBytes(backup), before);
  EXPECT_EQ(DrawingImage(d), before);  // the writer left the drawing as it was
  EXPECT_TRUE(ui_.messages.empty());

  // Nothing to back up: nothing written.
  fs::remove(backup);
  d.Backup();
  EXPECT_FALSE(fs::exists(backup));
}

TEST_F(CadDrawingTest, UntitledDrawingsGetBackupNamesOfTheirOwn) {
  CCadDrawing a, b;
  a.Initialize({}, nullptr);
  b.Initialize({}, nullptr);
  const std::string nameA = a.GetBackupPath(), nameB = b.GetBackupPath();
  EXPECT_NE(nameA, nameB);
  for (const std::string& n : {nameA, nameB}) {
    EXPECT_EQ(fs::path(n).parent_path(), fs::path(dir_.File("docs")));
    EXPECT_EQ(fs::path(n).extension(), ".bck1");
    EXPECT_EQ(fs::path(n).filename().string().rfind("unnamed", 0), 0u);
  }
  a.MarkModified();
  a.Backup();
  EXPECT_TRUE(fs::exists(nameA));
}

// An export that renames layers changes the drawing; one that does not leaves
// it unmodified.
TEST_F(CadDrawingTest, ExportDxfCountsRenamedLayersAsAChange) {
  for (bool rename : {false, true}) {
    SCOPED_TRACE(rename);
    const CCadDrawing::DxfExporter exporter = [rename](const std::string&, CQvxCurves& from) {
      if (rename) from.GetLayers()->GetAt(0)->name = "renamed";
      return true;
    };
    CCadDrawing d;
    d.Initialize("", std::make_unique<CQvxCurves>());
    ASSERT_EQ(d.ExportDxf(dir_.File("out.dxf"), exporter), 1);
    EXPECT_EQ(d.IsModified(), rename);
  }
}

TEST_F(CadDrawingTest, ImportedDxfStaysUntitled) {
  const CCadDrawing::DxfImporter importer = [](const std::string& path, CQvxCurves& into, std::string& why) {
    if (path.find("bad") != std::string::npos) return false;
    if (path.find("noise") != std::string::npos) {
      why = "Unknown file format";
      return false;
    }
    CQvxCurve& e = *into.GetAt(into.AddNew());
    e.SetKind(kKindLine);
    e.SetAsLine(CPoint2D(0, 0), CPoint2D(5, 5));
    return true;
  };
  const std::string beside = dir_.Write("plan.kv1", "an older drawing");
  CCadDrawing d;
  ASSERT_EQ(d.OpenDxf(dir_.File("plan.dxf"), importer), 1);
  EXPECT_TRUE(d.IsUntitled());
  EXPECT_EQ(d.GetProposedPath(), beside);
  // The imported line follows the drawing's own print area, which is current.
  ASSERT_EQ(d.GetCollection()->GetCount(), 2);
  const CQvxCurve& area = *d.GetCollection()->GetAt(0);
  EXPECT_EQ(area.GetKind(), kKindPrintArea);
  EXPECT_EQ(d.GetCollection()->GetCurrentPrintArea(&d), area.GetId());
  EXPECT_EQ(d.GetCollection()->GetAt(1)->GetKind(), kKindLine);
  EXPECT_EQ(d.Save(d.GetPath(), false), 0);
  EXPECT_EQ(dir_.Read("plan.kv1"), "an older drawing");

  EXPECT_EQ(d.OpenDxf(dir_.File("bad.dxf"), importer), 0);
  EXPECT_TRUE(ui_.Saw("Error while loading the DXF file!"));
  // The importer's reason is told with the file's name, in place of the general one.
  ui_.messages.clear();
  EXPECT_EQ(d.OpenDxf(dir_.File("noise.dxf"), importer), 0);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_TRUE(ui_.Saw("Unknown file format"));
  EXPECT_TRUE(ui_.Saw("noise.dxf"));
}

TEST_F(CadDrawingTest, SelectionFileHoldsSelectedNonPrintAreas) {
  CCadDrawing d;
  FillDrawing(d);
  CQvxCurves& c = *d.GetCollection();
  std::vector<int32_t> lines;
  for (int i = 0; i < c.GetCount(); ++i) {
    CQvxCurve& e = *c.GetAt(i);
    if (e.GetKind() == kKindLine || e.GetKind() == kKindPrintArea) CQvxCurve::SelectEntity(e, true, 1);
    if (e.GetKind() == kKindLine) lines.push_back(e.GetId());
  }
  ASSERT_TRUE(d.WriteSelectionFile("my:sel"));
  const std::string path = d.GetSelectionFilePath("my:sel");
  EXPECT_NE(path.find("Doc#0/my-sel.sel"), std::string::npos);
  platform::ByteReader in(FileBytes(path));
  int32_t count = 0, id = 0;
  ASSERT_TRUE(in.ReadI32(count));
  ASSERT_EQ(count, static_cast<int32_t>(lines.size()));
  for (int32_t expected : lines) {
    ASSERT_TRUE(in.ReadI32(id));
    EXPECT_EQ(id, expected);
  }
}

TEST_F(CadDrawingTest, LargeCoordinatesRaiseTheKernelModelSize) {
  ResetGeoTolerances();
  SetToleranceScale(10000.0);
  CCadDrawing d;
  auto c = std::make_unique<CQvxCurves>();
  CQvxCurve& e = *c->GetAt(c->AddNew());
  e.SetKind(kKindLine);
  e.SetAsLine(CPoint2D(0, 0), CPoint2D(250000, 10));
  d.Initialize({}, std::move(c));
  const std::string path = dir_.File("big.kv1");
  ASSERT_EQ(d.Save(path, false), 1);
  SetToleranceScale(10000.0);
  CCadDrawing back;
  ASSERT_EQ(back.Open(path, true, false), 1);
  EXPECT_DOUBLE_EQ(GetToleranceScale(), 250000.0);
  EXPECT_LE(GeoEps, 1e-7);
}

// A polyline arc of a huge bulge is a nearly whole circle, finite however
// large: the drawing saves it with finite extents, the circle's, and opens
// again with the same vertices. A file saved with extents that are not
// finite (as such drawings once were) opens too, its extents taken from the
// entities; a vertex that is not finite is still refused as damage.
TEST_F(CadDrawingTest, HugeBulgeArcSavesAndOpensAgain) {
  auto vertices = [](const CCadDrawing& d) {
    std::vector<double> out;
    const CQvxCurves& c = *const_cast<CCadDrawing&>(d).GetCollection();
    for (int i = 0; i < c.GetCount(); ++i)
      if (const GeoVertexArray* v = PolylineVertices(c.GetAt(i)->GetCurve()))
        for (int j = 0; j < v->count; ++j) out.insert(out.end(), {v->verts[j].x, v->verts[j].y, v->verts[j].bulge});
    return out;
  };
  auto finite = [](const CRectD& r) {
    return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top) && std::isfinite(r.bottom);
  };
  // Centre (300, -1.5e14), radius 1.5e14: the arc passes the circle's left,
  // bottom and right, and its ends are the top.
  auto circleBox = [](const CRectD& r) {
    EXPECT_NEAR(r.left, 300 - 1.5e14, 1e3);
    EXPECT_NEAR(r.right, 300 + 1.5e14, 1e3);
    EXPECT_NEAR(r.bottom, -3e14, 1e3);
    EXPECT_NEAR(r.top, 0, 1e-6);
  };
  CCadDrawing d;
  auto c = std::make_unique<CQvxCurves>();
  CQvxCurve& e = *c->GetAt(c->AddNew());
  ASSERT_TRUE(e.AddVertex(CPoint2D(0, 0)));
  ASSERT_TRUE(e.AddVertexWithBulge(600, 0, 1e12));
  e.SetKind(kKindPolyline);
  d.Initialize({}, std::move(c));
  const std::vector<double> drawn = vertices(d);
  ASSERT_EQ(drawn.size(), 6u);
  ASSERT_TRUE(std::fabs(drawn[2]) == 1e12 || std::fabs(drawn[5]) == 1e12);
  circleBox(d.GetCollection()->GetExtents(false));
  const std::string plain = dir_.File("huge-bulge.kv1");
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    const std::string path = compress ? dir_.File("huge-bulge-zip.kv1") : plain;
    ASSERT_EQ(d.Save(path, compress), 1);
    CCadDrawing back;
    ASSERT_EQ(back.Open(path, true, false), 1) << back.GetLastError();
    EXPECT_EQ(vertices(back), drawn);
    circleBox(back.GetCollection()->GetExtents(false));
    CRectD stored;
    ASSERT_TRUE(CCadDrawing::ReadFileExtents(path, stored));
    EXPECT_TRUE(finite(stored));
    circleBox(stored);
  }
  EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;

  // The extents follow the header's tag and version and its zero byte.
  const std::vector<uint8_t> image = FileBytes(plain);
  constexpr size_t kExtentsAt = 9;
  ASSERT_GT(image.size(), kExtentsAt + 32);
  std::vector<uint8_t> infinite = image;
  const double stored[4] = {-INFINITY, INFINITY, INFINITY, std::nan("")};
  std::memcpy(infinite.data() + kExtentsAt, stored, sizeof stored);
  const std::string unknown = dir_.File("unknown-extents.kv1");
  ASSERT_TRUE(platform::WriteFileAtomically(unknown, infinite));
  {
    CCadDrawing back;
    ASSERT_EQ(back.Open(unknown, true, false), 1) << back.GetLastError();
    EXPECT_EQ(vertices(back), drawn);
    circleBox(back.GetCollection()->GetExtents(false));
    // Saved again, the extents are the entities' and finite.
    const std::string again = dir_.File("again.kv1");
    ASSERT_EQ(back.Save(again, false), 1);
    CRectD r;
    ASSERT_TRUE(CCadDrawing::ReadFileExtents(again, r));
    circleBox(r);
  }
  // The extents reader keeps such a file, its extents unknown.
  CRectD r{1, 2, 3, 4};
  EXPECT_TRUE(CCadDrawing::ReadFileExtents(unknown, r));
  EXPECT_TRUE(r.IsNull());
  EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;

  // A bulge that is not finite is damage, refused by name and place.
  std::vector<uint8_t> damaged = image;
  const double bulge = 1e12, inf = INFINITY;
  auto at = std::search(damaged.begin() + kExtentsAt + 32, damaged.end(), reinterpret_cast<const uint8_t*>(&bulge),
                        reinterpret_cast<const uint8_t*>(&bulge) + 8);
  if (at == damaged.end()) {
    const double negative = -bulge;
    at = std::search(damaged.begin() + kExtentsAt + 32, damaged.end(), reinterpret_cast<const uint8_t*>(&negative),
                     reinterpret_cast<const uint8_t*>(&negative) + 8);
  }
  ASSERT_NE(at, damaged.end());
  std::memcpy(&*at, &inf, 8);
  const std::string bad = dir_.File("infinite-bulge.kv1");
  ASSERT_TRUE(platform::WriteFileAtomically(bad, damaged));
  CCadDrawing refused;
  EXPECT_EQ(refused.Open(bad, true, false), 0);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].text.find("damaged or cut short"), std::string::npos) << ui_.messages[0].text;
  EXPECT_NE(ui_.messages[0].text.find("infinite-bulge.kv1"), std::string::npos) << ui_.messages[0].text;
}

TEST_F(CadDrawingTest, EmptyDrawingReportsTheExtentsOfItsFile) {
  CCadDrawing d;
  FillDrawing(d);
  const CRectD stored = d.GetCollection()->GetExtents(false);
  const std::string path = dir_.File("ext.kv1");
  ASSERT_EQ(d.Save(path, true), 1);
  CRectD read;
  ASSERT_TRUE(CCadDrawing::ReadFileExtents(path, read));
  EXPECT_DOUBLE_EQ(read.right, stored.right);
  EXPECT_DOUBLE_EQ(read.top, stored.top);
  EXPECT_FALSE(CCadDrawing::ReadFileExtents("", read));
}

// The other side is caught at its pause, so a missing wait shows however the
// threads happen to be scheduled.
TEST_F(CadDrawingTest, WriterWaitsForEditsInProgress) {
  using Step = void (CCadDrawing::*)();
  struct Case {
    const char* name;
    Step hold, release, enter, leave;
  } cases[] = {
      {"writer waits for an edit", &CCadDrawing::BeginEdit, &CCadDrawing::EndEdit, &CCadDrawing::BeginWrite,
       &CCadDrawing::EndWrite},
      {"edit waits for the writer", &CCadDrawing::BeginWrite, &CCadDrawing::EndWrite, &CCadDrawing::BeginEdit,
       &CCadDrawing::EndEdit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCadDrawing d;
    d.Initialize({}, nullptr);
    std::mutex m;
    std::condition_variable changed;
    bool waiting = false;
    bool entered = false;
    auto mark = [&](bool& flag) {
      {
        std::lock_guard<std::mutex> lock(m);
        flag = true;
      }
      changed.notify_all();
    };
    d.SetInterlockWaitHook([&] { mark(waiting); });
    (d.*c.hold)();
    std::thread other([&] {
      (d.*c.enter)();
      mark(entered);
      (d.*c.leave)();
    });
    {
      std::unique_lock<std::mutex> lock(m);
      changed.wait(lock, [&] { return waiting || entered; });
      EXPECT_FALSE(entered) << "got in while the other side was busy";
    }
    (d.*c.release)();
    other.join();
    EXPECT_TRUE(entered);
  }
}

}  // namespace

namespace {

// Layer categories are records: the saved view after them is read, and a
// category section this program cannot read goes back out with what follows.
TEST_F(CadDrawingTest, TheGlobalLinePatternLengthIsSavedAfterEverythingElse) {
  CCadDrawing d;
  FillDrawing(d);
  const std::vector<uint8_t> plain = DrawingImage(d);
  d.GetCollection()->GlobalLinePatternLength = 2.5;
  const std::vector<uint8_t> longer = DrawingImage(d);
  // The default adds nothing: files stay as they were.
  ASSERT_EQ(longer.size(), plain.size() + 4 + 5 + 8);
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), longer.begin()));
  const std::string path = dir_.File("pattern.kv1");
  ASSERT_EQ(d.Save(path, true), 1);
  CCadDrawing back;
  ASSERT_EQ(back.Open(path, true, false), 1);
  EXPECT_DOUBLE_EQ(back.GetCollection()->GlobalLinePatternLength, 2.5);

  // A stored value that could not have been typed reads as 1.0.
  for (double stored : {0.0, -3.0, std::nan("")}) {
    SCOPED_TRACE(stored);
    std::vector<uint8_t> bytes = longer;
    std::memcpy(bytes.data() + bytes.size() - 8, &stored, 8);
    ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
    CCadDrawing damaged;
    ASSERT_EQ(damaged.Open(path, true, false), 1);
    EXPECT_DOUBLE_EQ(damaged.GetCollection()->GlobalLinePatternLength, 1.0);
  }
}

TEST_F(CadDrawingTest, LayerCategoriesAreReadAndTheSavedViewAfterThem) {
  CCadDrawing d;
  FillDrawing(d);
  const std::string path = dir_.File("cat.kv1");
  ASSERT_EQ(d.Save(path, false), 1);
  CCadDrawing back;
  ASSERT_EQ(back.Open(path, true, false), 1);
  ASSERT_EQ(back.layerCategories.GetCount(), 1);
  EXPECT_EQ(back.layerCategories.GetAt(0).name, "Ribs");
  EXPECT_EQ(back.layerCategories.GetAt(0).rows.GetAt(0).layerName, "Rib*");
  EXPECT_EQ(back.savedViewSet, 1);
  EXPECT_EQ(back.savedView.right, d.savedView.right);
  EXPECT_EQ(back.savedView.bottom, d.savedView.bottom);

  // The list sits just before the saved view (four doubles and a flag).
  platform::ByteWriter list;
  d.layerCategories.Write(list);
  auto bytes = DrawingImage(d);
  const size_t listAt = bytes.size() - 36 - list.Size();
  ASSERT_EQ(std::string(bytes.begin() + listAt + 4, bytes.begin() + listAt + 9), "v1.00");
  bytes[listAt + 8] = '9';
  ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
  CCadDrawing newer;
  ASSERT_EQ(newer.Open(path, true, false), 1);
  EXPECT_EQ(newer.layerCategories.GetCount(), 0);
  EXPECT_EQ(DrawingImage(newer), bytes);
}

}  // namespace

namespace {

TEST_F(CadDrawingTest, OpeningMarksTheColoursInUse) {
  auto c = std::make_unique<CQvxCurves>();
  AddPolyline(*c, {{0, 0}, {1, 1}}).SetColor(3);
  CCadDrawing d;
  d.Initialize({}, std::move(c));
  const std::string path = dir_.File("colours.kv1");
  ASSERT_EQ(d.Save(path, false), 1);
  CCadDrawing back;
  back.palette.MarkUsed(9, false);
  ASSERT_EQ(back.Open(path, true, false), 1);
  EXPECT_TRUE(back.palette.IsUsed(3, false));
  EXPECT_FALSE(back.palette.IsUsed(9, false));
}

// Each colour is marked once however many entities use it: repeated and
// first and last indices, the by-layer and by-block values (never marked)
// and a region's fill, which is marked apart.
TEST_F(CadDrawingTest, OpeningMarksEachUsedColourAndFillOnce) {
  auto c = std::make_unique<CQvxCurves>();
  for (int colour : {3, 3, 200, -1, -2, 255, 0, 200, 3})
    AddPolyline(*c, {{0, 0}, {1, static_cast<double>(colour)}}).SetColor(colour);
  CQvxCurve& r = AddPolyline(*c, {{0, 0}, {4, 0}, {4, 4}, {0, 0}}, kKindRegion);
  r.SetColor(-1);
  auto region = std::make_unique<CRegionData>();
  region->fillColour = 5;
  r.SetPayload(std::move(region));
  CCadDrawing d;
  d.Initialize({}, std::move(c));
  const std::string path = dir_.File("colour_set.kv1");
  ASSERT_EQ(d.Save(path, false), 1);
  CCadDrawing back;
  for (int k = 0; k < 256; ++k) back.palette.MarkUsed(k, k % 2 == 0);
  ASSERT_EQ(back.Open(path, true, false), 1);
  for (int k = 0; k < 256; ++k) {
    EXPECT_EQ(back.palette.IsUsed(k, false), k == 0 || k == 3 || k == 200 || k == 255) << k;
    EXPECT_EQ(back.palette.IsUsed(k, true), k == 5) << k;
  }
}

}  // namespace

namespace {

// An opened drawing hands its symbols to the program's symbol sync once
// (the sync itself, which compares the symbols' pictures, is the display's).
TEST_F(CadDrawingTest, OpeningHandsTheDrawingsSymbolsToTheSymbolSync) {
  CCadDrawing d;
  FillDrawing(d);  // holds the symbol "Star"
  const std::string path = dir_.File("symbols.kv1");
  ASSERT_EQ(d.Save(path, false), 1);

  CCadDrawing unsynced;
  ASSERT_EQ(unsynced.Open(path, true, false), 1);
  EXPECT_EQ(unsynced.SyncSymbolsWithProgram(), 0);

  std::vector<std::string> handed;
  CCadDrawing::SetSymbolSync([&](const ShapeLibrary& symbols) {
    for (int i = 0; i < symbols.GetCount(); ++i) handed.push_back(symbols.GetAt(i)->name);
    return symbols.GetCount();
  });
  struct Reset {
    ~Reset() { CCadDrawing::SetSymbolSync({}); }
  } reset;
  CCadDrawing opened;
  ASSERT_EQ(opened.Open(path, true, false), 1);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0], d.symbols.GetAt(0)->name);
}

}  // namespace
