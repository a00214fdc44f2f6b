#include <gtest/gtest.h>

#include "drawing/tests/drawing_test_support.h"

namespace {
using namespace drawing;
using namespace drawing::testing;

std::vector<uint8_t> Bytes(const ShapeSymbol& s) {
  platform::ByteWriter out;
  s.Write(out, true);
  return out.TakeBuffer();
}

TEST(ShapeSymbolTest, Dbg) {
  ShapeSymbol s = MakeStarSymbol();
  const auto a = Bytes(s);
  platform::ByteReader in(a);
  ShapeSymbol r;
  ASSERT_TRUE(r.Read(in, true));
  const auto b = Bytes(r);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) if (a[i] != b[i]) { for (size_t j = i - 30; j < i + 20; ++j) printf("%zu %02x %02x\n", j, a[j], b[j]); FAIL(); }
}
}  // namespace
