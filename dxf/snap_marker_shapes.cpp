/*
 * Fills a curve collection from the entities of a DXF file, one record at a time: each record
 * becomes a kernel curve, then an entity with its layer and colour. Old contents go only after the
 * file has opened. Cut strings are reported once at the end, and the load still counts as a
 * success.
 */
#include "dxf/snap_marker_shapes.h"

#include <cerrno>
#include <cstring>

#include "drawing/qvx_curves.h"
#include "dxf/dxf_stream.h"
#include "geometry/kernel/geo_curve_query.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

int LoadSnapMarkerShapes(CQvxCurves& shapes, const std::string& path) {
  // Cleared first so that a failed open that sets no errno shows no stale reason.
  errno = 0;
  DxfFilePtr file = DxfOpen(path, dxf::kOpenRead);
  if (!file) {
    // Copied at once, as the calls that build the message may change errno.
    const int error = errno;
    platform::ShowError(platform::LoadText(platform::text_id::kDxfCannotOpen) + path +
                        (error ? std::string(": ") + std::strerror(error) : std::string()));
    return 0;
  }
  shapes.RemoveAll();
  LayerTable* layers = shapes.GetLayers();
  if (layers) layers->RemoveAll();
  if (DxfSeek(*file, nullptr, 0)) {
    while (DxfRecordPtr record = DxfNextEntity(*file, nullptr)) {
      GeoCurvePtr curve = DxfEntityToCurve(*record);
      // Skipped before the layer lookup, so a record without a curve adds neither an entity nor a
      // layer.
      if (!curve) continue;
      int layer = 0;
      if (layers) {
        const std::string name(DxfEntityLayer(*record));
        layer = layers->FindByName(name);
        // A negative index means the name is new; later records with that name share the layer
        // added here.
        if (layer < 0) layer = layers->Add(Layer(name));
      }
      CQvxCurve* entity = shapes.AddNew(nullptr);
      // Lines and arcs are rebuilt from their numbers, while the other kinds take over the curve
      // itself, so curve must not be used after the switch.
      switch (record->kind) {
        case dxf::kLine: {
          const GeoLine* line = CurveLine(curve.get());
          entity->MakeSegment(CPoint2D(line->x0, line->y0), CPoint2D(line->x1, line->y1), drawing::kKindLine);
          break;
        }
        case dxf::kArc: {
          GeoPoint centre{};
          double radius = 0, start = 0, sweep = 0;
          int direction = 1;
          // An arc the kernel cannot query stays an entity without geometry.
          if (QueryArc(curve.get(), &centre, &radius, &start, &sweep, &direction))
            entity->MakeArcEntity(CPoint2D(centre.x, centre.y), radius, start, sweep, direction);
          break;
        }
        case dxf::kCircle:
          entity->SetKind(drawing::kKindCircle);
          entity->SetCurve(std::move(curve));
          break;
        default:
          entity->SetKind(drawing::kKindPolyline);
          entity->SetCurve(std::move(curve));
          break;
      }
      entity->InvalidateCaches();
      entity->SetLayer(static_cast<int16_t>(layer));
      entity->SetColor(DxfEntityColor(*record));
    }
  }
  // Read before the close below, which gives the file away.
  if (file->cutStrings > 0)
    platform::ShowWarning(platform::FormatText(platform::text_id::kDxfReadNotes, path) + "\n" +
                          platform::text::StrFormat(platform::LoadText(platform::text_id::kDxfCutTexts).c_str(),
                                                    file->cutStrings,
                                                    static_cast<unsigned long long>(file->firstCut)));
  DxfClose(std::move(file));
  shapes.RecomputeExtents(false);
  return 1;
}
