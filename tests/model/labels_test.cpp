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

// A sum or a difference with a negative value reads with the opposite sign and the value's
// magnitude; a value shown as zero keeps its plain sign; other links keep their name and value.
TEST(Labels, LinkTermsReadWithTheSignOfTheirValue) {
  struct Case {
    int type;
    const char* value;
    const char* op;
    const char* shown;
  };
  const Case cases[] = {
      {0, "20.00", "+", "20.00"},  {0, "-20.00", "−", "20.00"}, {1, "20.00", "−", "20.00"},
      {1, "-20.00", "+", "20.00"}, {0, "-0.00", "+", "0.00"},   {1, "-0.00", "−", "0.00"},
      {2, "-2.0", "*", "-2.0"},    {5, "-3", "i=", "-3"},       {0, "-1.5e-05", "−", "1.5e-05"},
  };
  for (const Case& c : cases) {
    const LinkTerm term = LinkTermOf(c.type, c.value);
    EXPECT_EQ(term.op, c.op) << c.type << " " << c.value;
    EXPECT_EQ(term.value, c.shown) << c.type << " " << c.value;
  }
  EXPECT_EQ(LinkTermOf(0, "-20.00", "-").op, "-");
}

TEST(Labels, VectorParameterNames) {
  const char* names[] = {"r", "α", "β", "V", "ωα", "ωβ", "W", "Ɛα", "Ɛβ"};
  for (int code = 0; code < 9; ++code) EXPECT_EQ(VectorParamName(code), names[code]) << code;
  EXPECT_EQ(VectorParamName(-1), "");
  EXPECT_EQ(VectorParamName(9), "");
}

}  // namespace
