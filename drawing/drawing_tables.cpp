#include "drawing/drawing_tables.h"

#include "drawing/record_version.h"

namespace drawing {

void CDimensionStyleTable::Write(platform::ByteWriter& out) const {
  out.WriteString(kRecordVersion100);
  out.WriteI32(0);
}

bool CDimensionStyleTable::Read(platform::ByteReader& in, std::string_view sourcePath) {
  std::string version;
  int32_t count = 0;
  if (!ReadRecordVersion(in, kRecordVersion100, sourcePath, version) || !in.ReadI32(count)) return false;
  if (count != 0) {
    in.Fail();
    return false;
  }
  return true;
}

}  // namespace drawing
