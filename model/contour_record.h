#pragma once
// Contour record: one closed vector contour (its vectors sum to zero at every position),
// its unknown parameters, the solver type code, the assembly variant, the start point on
// the plan and the result of the last closure attempt. Fifty of them lie inside the model
// record and so in the model file: the struct bytes are the file layout.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#pragma pack(push, 4)

// Close_Contur.Broken: the last solve failed to close the contour; or it did not solve it at
// all, because the contour starts at the end of a vector that no contour solved before it
// places (model/contour_start.h), so nothing fixes it in the plane.
constexpr int32_t kContourNotClosed = 1;
constexpr int32_t kContourStartNotPlaced = 2;

// Result of the last attempt to close a contour.
struct Close_Contur {
  int32_t Broken;       // 0 closed, kContourNotClosed or kContourStartNotPlaced
  int32_t Vector;       // the vector whose length must change
  double LengthChange;  // length change needed, m (positive: lengthen)

  Close_Contur();
};

constexpr int kContourVectorMax = 20;  // vectors of one contour
constexpr int kUnknownSlotCount = 3;
constexpr int kUnknownKindNone = 3;  // an unknown slot without a parameter

struct CONTUR {
  int32_t VectorCount;                       // 1-20
  int32_t Vectors[kContourVectorMax];        // vector numbers 1-500 in contour order
  int32_t TypeCode;                          // solver type code (0 not classified)
  int32_t VariantCode;                       // configured assembly variant 1-6
  int32_t VariantNow;                        // effective branch 1 or 2 at the last solved position
  int32_t Reserved96[2];                     // kept for the file layout
  int32_t SwitchPos1;                        // position after which the branch changes
  int32_t SwitchPos2;                        // position after which it changes back
  int32_t Reserved112[2];                    // kept for the file layout
  int32_t UnknownVector[kUnknownSlotCount];  // vector of each unknown slot
  int32_t UnknownKind[kUnknownSlotCount];    // 0 r, 1 alpha, 2 beta, 3 none
  int32_t StartMode;                         // 0 absolute start point, 1 at the end of StartVector
  int32_t StartVector;
  double Start[3];       // X0, Y0, Z0, or offsets from the end of StartVector
  Close_Contur Failure;  // result of the last closure attempt

  CONTUR();
};

#pragma pack(pop)

// The vector of the contour's n-th unknown slot that has a parameter (0 the first), or 0.
int UnknownVectorAt(const CONTUR& c, int n);
// The vector of the contour's first unknown slot of parameter `kind` (0 r, 1 alpha, 2 beta),
// or 0.
int UnknownVectorOfKind(const CONTUR& c, int kind);

static_assert(sizeof(Close_Contur) == 16);
static_assert(offsetof(Close_Contur, Broken) == 0);
static_assert(offsetof(Close_Contur, Vector) == 4);
static_assert(offsetof(Close_Contur, LengthChange) == 8);

static_assert(sizeof(CONTUR) == 192);
static_assert(offsetof(CONTUR, VectorCount) == 0);
static_assert(offsetof(CONTUR, Vectors) == 4);
static_assert(offsetof(CONTUR, TypeCode) == 84);
static_assert(offsetof(CONTUR, VariantCode) == 88);
static_assert(offsetof(CONTUR, VariantNow) == 92);
static_assert(offsetof(CONTUR, Reserved96) == 96);
static_assert(offsetof(CONTUR, SwitchPos1) == 104);
static_assert(offsetof(CONTUR, SwitchPos2) == 108);
static_assert(offsetof(CONTUR, Reserved112) == 112);
static_assert(offsetof(CONTUR, UnknownVector) == 120);
static_assert(offsetof(CONTUR, UnknownKind) == 132);
static_assert(offsetof(CONTUR, StartMode) == 144);
static_assert(offsetof(CONTUR, StartVector) == 148);
static_assert(offsetof(CONTUR, Start) == 152);
static_assert(offsetof(CONTUR, Failure) == 176);
static_assert(std::is_trivially_copyable_v<Close_Contur> && std::is_trivially_copyable_v<CONTUR>,
              "contour records are written and read as raw bytes");
