#pragma once
// Vector record of the vector model: three parameters (r, alpha, beta) with their rates and
// accelerations, the parameter links, the local frame, the mass properties of the link, the
// joint friction inputs and the reactions at both ends. The model's vector table holds 501
// of them (entry 0 is scratch space of the solver) and is stored raw in "%s.vct", so the
// struct bytes are the file layout.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#pragma pack(push, 4)

// Local coordinate system of a vector.
struct LOCAL {
  int32_t Reserved;  // kept for the file layout
  double Angles[3];  // alpha, beta, gamma of the local system, rad

  LOCAL();
};

// Mass properties of the link a vector stands for (one or two centres of mass).
struct Mass {
  int32_t CentreCount;  // 1 or 2
  double Masses[2];     // kg, per centre
  double Inertia[6];    // Jx, Jy, Jz, Jxy, Jyz, Jxz, kg*m^2
  double Radius[2];     // length of the radius vector from the start of the vector to each centre, m
  double Angle1[2];     // first inclination of each radius vector to the vector, rad
  double Angle2[2];     // second inclination of each radius vector, rad

  Mass();
};

// Index k of the three-element arrays is the parameter: 0 r, 1 alpha, 2 beta.
struct Vector {
  int32_t LinkSource[3];       // source vector of each parameter's link
  int32_t LinkSourceParam[3];  // source parameter 0 r, 1 alpha, 2 beta; 3 = no link
  int32_t LinkType[3];         // link type 0-9
  double LinkCoef[3];          // link coefficient
  double LinkPrevSource[3];    // gear links: source angle at the last evaluation
  double Value[3];             // r (m), alpha (rad), beta (rad) at the current position
  double Rate[3];              // first time derivatives
  double Accel[3];             // second time derivatives
  LOCAL LocalFrame;
  Mass MassProps;
  double Friction;      // friction coefficient of the joint
  double JournalDiam;   // journal diameter of the joint, m
  double LoadMag[2];    // reaction magnitude at the first and second end, N
  double LoadAlpha[2];  // its angle alpha per end, rad
  double LoadBeta[2];   // its angle beta per end, rad

  Vector();
};

#pragma pack(pop)

constexpr int kLinkParamNone = 3;      // LinkSourceParam of an unlinked parameter
constexpr int kVectorTableSize = 501;  // entries 0-500; vector numbers run 1-500
constexpr int kMaxVectorNumber = 500;

// A number that indexes the vector table: 0-500, entry 0 being the solvers' scratch vector.
constexpr bool InVectorTable(long long v) { return v >= 0 && v <= kMaxVectorNumber; }
// The same of a whole number typed or read as a floating value, before it is converted (a
// NaN is not in the table).
constexpr bool InVectorTable(std::floating_point auto v) { return v >= 0 && v <= kMaxVectorNumber; }
// A vector of the model: 1-500.
constexpr bool IsModelVector(long long v) { return v >= 1 && v <= kMaxVectorNumber; }
// A parameter of a vector: 0 r, 1 alpha, 2 beta (the index into Value, Rate and Accel).
constexpr bool IsVectorParam(long long k) { return k >= 0 && k <= 2; }
// The letter of a vector's parameter in the interface language: 0 r, 1 α, 2 β; "" for any
// other value.
std::string ParamLetter(int param, int language);
constexpr std::size_t kVectorTableBytes = kVectorTableSize * 364;  // size of a "%s.vct" file

static_assert(sizeof(LOCAL) == 28);
static_assert(offsetof(LOCAL, Reserved) == 0);
static_assert(offsetof(LOCAL, Angles) == 4);

static_assert(sizeof(Mass) == 116);
static_assert(offsetof(Mass, CentreCount) == 0);
static_assert(offsetof(Mass, Masses) == 4);
static_assert(offsetof(Mass, Inertia) == 20);
static_assert(offsetof(Mass, Radius) == 68);
static_assert(offsetof(Mass, Angle1) == 84);
static_assert(offsetof(Mass, Angle2) == 100);

static_assert(sizeof(Vector) == 364);
static_assert(offsetof(Vector, LinkSource) == 0);
static_assert(offsetof(Vector, LinkSourceParam) == 12);
static_assert(offsetof(Vector, LinkType) == 24);
static_assert(offsetof(Vector, LinkCoef) == 36);
static_assert(offsetof(Vector, LinkPrevSource) == 60);
static_assert(offsetof(Vector, Value) == 84);
static_assert(offsetof(Vector, Rate) == 108);
static_assert(offsetof(Vector, Accel) == 132);
static_assert(offsetof(Vector, LocalFrame) == 156);
static_assert(offsetof(Vector, MassProps) == 184);
static_assert(offsetof(Vector, Friction) == 300);
static_assert(offsetof(Vector, JournalDiam) == 308);
static_assert(offsetof(Vector, LoadMag) == 316);
static_assert(offsetof(Vector, LoadAlpha) == 332);
static_assert(offsetof(Vector, LoadBeta) == 348);
static_assert(kVectorTableBytes == 182364);
static_assert(std::is_trivially_copyable_v<LOCAL> && std::is_trivially_copyable_v<Mass> &&
                  std::is_trivially_copyable_v<Vector>,
              "vector records are written and read as raw bytes");

// A raw block: a record or an array of records written whole, as the file layout, to a
// temporary file in the same folder and renamed over `path`, so a failed write never leaves
// a half file; false when the create, a write, the close or the rename fails.
bool WriteRawBlock(const std::string& path, const void* data, std::size_t size);
