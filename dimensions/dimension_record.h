#pragma once
// Small pieces the payload records of the dimension kinds share: points as
// their x and y only, doubles that must be finite, and a refusal that keeps
// its reason.

#include <cmath>
#include <string>
#include <string_view>

#include "geometry/point2d.h"
#include "platform/byte_stream.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace dimensions::record {

inline void WritePoint(platform::ByteWriter& out, const CPoint2D& p) {
  out.WriteF64(p.x);
  out.WriteF64(p.y);
}

// Fails the reader (with the reason in error, when asked) and returns false.
inline bool Refuse(platform::ByteReader& in, std::string* error, std::string_view reason) {
  in.Fail();
  if (error && error->empty()) *error = reason;
  return false;
}

inline bool ReadFinite(platform::ByteReader& in, double& v, std::string* error) {
  if (!in.ReadF64(v)) return Refuse(in, error, platform::LoadText(platform::text_id::kDimRecordEndsEarly));
  if (!std::isfinite(v)) return Refuse(in, error, platform::LoadText(platform::text_id::kDimNumberNotFinite));
  return true;
}

inline bool ReadPoint(platform::ByteReader& in, CPoint2D& p, std::string* error) {
  double x = 0.0, y = 0.0;
  if (!ReadFinite(in, x, error) || !ReadFinite(in, y, error)) return false;
  p = CPoint2D(x, y);
  return true;
}

// A reason naming the file when it is known.
inline std::string NamingFile(std::string_view what, std::string_view sourcePath) {
  std::string out(what);
  if (!sourcePath.empty()) out += " (" + std::string(sourcePath) + ")";
  return out;
}

// Any failure of a plain read is a short record.
inline bool Check(platform::ByteReader& in, bool ok, std::string* error) {
  return ok || Refuse(in, error, platform::LoadText(platform::text_id::kDimRecordEndsEarly));
}

}  // namespace dimensions::record
