// Short texts of vector-link operations and vector parameters.
#include <gtest/gtest.h>

#include "model/labels.h"

namespace {

TEST(Labels, LinkOperationNames) {
  const char* names[] = {"+", "-", "*", "/", "^", "i=", "add ", "rem ", "sim "};
  for (int code = 0; code < 9; ++code) EXPECT_EQ(LinkOpName(code), names[code]) << code;
  EXPECT_EQ(LinkOpName(9), "");
  EXPECT_EQ(LinkOpName(-1), "");
}

TEST(Labels, VectorParameterNames) {
  const char* names[] = {"r", "α", "β", "V", "ωα", "ωβ", "W", "Ɛα", "Ɛβ"};
  for (int code = 0; code < 9; ++code) EXPECT_EQ(VectorParamName(code), names[code]) << code;
  EXPECT_EQ(VectorParamName(-1), "");
  EXPECT_EQ(VectorParamName(9), "");
}

}  // namespace
