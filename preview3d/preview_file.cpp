// The preview file: the model as ready-to-draw vertex data for the programs
// that read the project's 3D exchange files. Nothing here reads it back.

#include <cerrno>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_stream.h"
#include "platform/trace_log.h"
#include "preview3d/preview_model.h"
#include "preview3d/vertex_data.h"

namespace {

using platform::ByteWriter;

// Twelve doubles follow the tag, row by row, so the fourth value of each row comes before the next
// row starts.
void WriteTransform(ByteWriter& file, const CMatrix3D& m) {
  file.WriteString("v1.00");
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column) file.WriteF64(m.Get(row, column));
}

// Count, byte size, the bytes; the transform only follows data that exists.
void WriteVertexBlock(ByteWriter& file, const std::vector<uint8_t>& data, int count, int mirror,
                      const CMatrix3D& transform) {
  // The leading 1 is written for empty data too. A block without vertices is therefore 1, 0, 0 and
  // the mirror flag, and the byte size of 0 tells a reader that no transform comes next.
  file.WriteI32(1);
  file.WriteI32(data.empty() ? 0 : count);
  file.WriteI32(static_cast<int32_t>(data.size()));
  file.WriteBytes(data.data(), data.size());
  file.WriteI32(mirror);
  if (!data.empty()) WriteTransform(file, transform);
}

// The count is worked out from the packed bytes rather than from the arrays, so count, size and
// data agree whatever SegmentData makes of the two lists.
void WriteSegments(ByteWriter& file, const CPoint3DArray& starts, const CPoint3DArray& ends) {
  const std::vector<uint8_t> data = preview3d::SegmentData(starts, ends);
  file.WriteI32(static_cast<int32_t>(data.size() / preview3d::kSegmentBytes));
  file.WriteI32(static_cast<int32_t>(data.size()));
  file.WriteBytes(data.data(), data.size());
}

// The order of the fields is the format: a field added or moved here changes what readers find and
// needs a new version tag. Alpha is not stored as a field; it only goes into the making of the
// vertex data.
void WriteMesh(ByteWriter& file, const Mesh3D& m, int alpha) {
  file.WriteString("v3.00");
  file.WriteString(m.name);
  file.WriteI32(m.visible);
  file.WriteI32(static_cast<int32_t>(m.colour));
  file.WriteI32(m.twoSided);
  file.WriteI32(m.drawOrder);
  // The count passed for a mesh is its triangles, whereas WriteObject passes vertices. A mesh of
  // 10 triangles stores 10, not 30.
  WriteVertexBlock(file, preview3d::MeshVertexData(m, alpha), m.triangles.GetSize(), m.mirror, m.transform);
  WriteSegments(file, m.segmentStarts, m.segmentEnds);
}

// Also used for the grid that ends the file, so a change of this layout affects that record as
// well as the objects of the parts.
void WriteObject(ByteWriter& file, const Object3D& o, int alpha) {
  file.WriteString("v2.00");
  file.WriteString(o.name);
  file.WriteI32(o.visible);
  file.WriteI32(static_cast<int32_t>(o.colour));
  file.WriteI32(o.primitive);
  file.WriteI32(o.flip);
  file.WriteI32(o.twoSided);
  file.WriteI32(o.cullCounterClockwise);
  file.WriteI32(o.drawOrder);
  file.WriteI32(o.fixedNormal);
  file.WriteF64(o.normal.x);
  file.WriteF64(o.normal.y);
  file.WriteF64(o.normal.z);
  WriteVertexBlock(file, preview3d::ObjectVertexData(o, alpha), o.vertices.GetSize(), o.mirror, o.transform);
  WriteSegments(file, o.segmentStarts, o.segmentEnds);
}

// Both triangles are written in full whatever vertexCount says, so a tile has a fixed run of 2 x 3
// x 3 = 18 doubles before its texture name.
void WriteTile(ByteWriter& file, const PictureTile3D& t) {
  file.WriteString("v1.00");
  file.WriteI32(t.visible);
  file.WriteI32(t.vertexCount);
  for (const auto& tri : t.triangles)
    for (int v = 0; v < 3; ++v) {
      file.WriteF64(tri.Vertex(v).x);
      file.WriteF64(tri.Vertex(v).y);
      file.WriteF64(tri.Vertex(v).z);
    }
  file.WriteString(t.textureName);
  // A bitmap that is gone or unreadable is stored as no image.
  std::vector<uint8_t> image;
  // The read is tried only when the tile has both a texture name and a path. Clearing after a
  // failed read drops any bytes already fetched, which makes the stored size 0.
  if (!t.textureName.empty() && !t.bitmapPath.empty() && !platform::ReadWholeFile(t.bitmapPath, image)) image.clear();
  file.WriteI32(static_cast<int32_t>(image.size()));
  file.WriteBytes(image.data(), image.size());
}

void WritePicture(ByteWriter& file, const Picture3D& p) {
  file.WriteString("v2.00");
  file.WriteString(p.name);
  file.WriteI32(p.visible);
  file.WriteI32(p.drawOrder);
  file.WriteI32(static_cast<int32_t>(p.tiles.size()));
  for (const auto& t : p.tiles) WriteTile(file, *t);
}

// The count goes out before the items, so writeItem has to write exactly one record per call and
// must not change the list.
template <typename List, typename Writer>
void WriteList(ByteWriter& file, const List& list, Writer writeItem) {
  file.WriteString("v2.00");
  file.WriteI32(list.GetSize());
  for (const auto& item : list.items) writeItem(*item);
}

}  // namespace

// Writing changes the model: the buffers argument is kept in the view and empty items are deleted,
// so pointers and indices to items taken earlier may no longer hold.
void CDati3DView::Write(ByteWriter& file, int buffers) {
  writeBuffers = buffers;
  file.WriteString("v3.00");
  for (float e : extents) file.WriteF32(e);
  for (float c : centre) file.WriteF32(c);
  file.WriteI32(alpha);
  file.WriteI32(maxDrawOrder);
  // Must come before the lists are counted below. Parts that end up empty stay in the list and are
  // written with zero counts.
  parts.Purge();
  file.WriteString("v1.00");
  file.WriteI32(parts.GetSize());
  for (const auto& part : parts.items) {
    file.WriteString("v2.00");
    file.WriteString(part->name);
    file.WriteI32(part->shown);
    WriteList(file, part->meshes, [&](const Mesh3D& m) { WriteMesh(file, m, alpha); });
    WriteList(file, part->objects, [&](const Object3D& o) { WriteObject(file, o, alpha); });
    WriteList(file, part->pictures, [&](const Picture3D& p) { WritePicture(file, p); });
    WriteList(file, part->smoothMeshes, [&](const Mesh3D& m) { WriteMesh(file, m, alpha); });
  }
  // Only the first grid, the one in the XY plane, is stored. It has no count or list tag in front
  // of it, so a reader has to expect one more object after the last part.
  WriteObject(file, *grids[0], alpha);
}

bool CDati3DView::Save(const std::string& path, int buffers) {
  // Handed to the file in chunks as it is written: the vertex data of a
  // large wing would cost more in fresh pages than the disk does.
  constexpr size_t kPreviewSaveChunk = size_t{1} << 20;
  // Cleared so that an error code left by some earlier call is not reported as the cause of a
  // failure here.
  errno = 0;
  platform::AtomicFileWriter target;
  bool ok = target.Open(path);
  ByteWriter file;
  // The lambda sees ok by reference, so after a failed Open each chunk is refused without touching
  // the target. Write still runs to its end in that case, with its effects on the model.
  file.StreamTo([&](std::span<const uint8_t> chunk) { return ok && target.Write(chunk.data(), chunk.size()); },
                kPreviewSaveChunk);
  Write(file, buffers);
  // A file cut short is never committed: the old one stays.
  ok = file.Flush() && ok && target.Commit();
  if (!ok) {
    // A failure that left errno at 0 has no system cause to name and is reported as Generic.
    ReportFileException(path, errno ? FileErrorCauseFromErrno(errno) : FileErrorCause::Generic);
    return false;
  }
  return true;
}
