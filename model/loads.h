#pragma once
// Loads of a model: the force and moment records (per-position series with the geometry of
// their application), the spring record of a force, and the loads block `Dinam` that lies
// inside the model record. All of them are file layouts: the struct bytes are the bytes
// written to the model file or to "force%d.spr".
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "model/arg.h"
#include "model/graph_records.h"

#pragma pack(push, 4)

// A force: its magnitude per position (the series, N) and where and along what it acts.
struct Force_1 : Arg {
  int32_t ApplVector;  // vector the force acts on
  int32_t DirVector;   // vector giving the direction; 0: the angles alone give it
  double AngleA;       // added to the direction vector's alpha, rad
  double AngleB;       // added to the direction vector's beta, rad
  double PointR;       // distance of the application point from the start of ApplVector, m
  double PointA;       // angles of that point relative to ApplVector, rad
  double PointB;

  Force_1();
};

constexpr int kMomentPlaneLetterSize = 8;

// A moment: its value per position (the series, N*m), the vector it acts on and its plane.
struct Moment : Arg {
  int32_t ApplVector;                         // vector the moment acts on
  int32_t Plane;                              // 0 XY, 1 ZY, 2 XZ
  char PlaneLetters[kMomentPlaneLetterSize];  // "XYZYXZ": plane p is letters 2p and 2p+1

  Moment();
};

constexpr int kSpringFileNameSize = 256;

// The spring that may produce force i, stored on its own as "force%d.spr".
struct Spring {
  char FileName[kSpringFileNameSize];  // "force%d.spr"
  int32_t On;                          // 1: the force is produced by the spring
  int32_t SpringVector;                // vector whose length stretches the spring
  int32_t Reserved264[5];
  double Reserved284;
  double Stiffness;   // N/mm, as entered
  double FreeLength;  // length of the unstretched spring, m
  double Reserved308[8];

  Spring();
};

constexpr int kLoadRecordCount = 4;  // force and moment records of a loads block

// The loads block of a model.
struct Dinam {
  int32_t Spare;         // stored and restored as it stands
  int32_t ForceCount;    // forces in use, 0-4
  int32_t MomentCount;   // moments in use, 0-4
  double TotalMass;      // kg
  double MassCentre[3];  // x, y, z of the total centre of mass, m
  double ReducedSum1;    // accumulators of the reduced loads
  double ReducedSum2;
  double ReducedSum3;
  Force_1 Forces[kLoadRecordCount];
  Moment Moments[kLoadRecordCount];
  Pr_n_i ReducedLoads;  // graph set of the reduced loads and inertia
  Dinam_2 DynParams;    // graph set of the dynamic indicators

  Dinam();
};

#pragma pack(pop)

// The two letters that name a moment's plane ("XY", "ZY" or "XZ"), taken from the record's
// own letter table; a plane outside 0-2 gives an empty text.
std::string MomentPlaneName(const Moment& moment);

// Force_1 and Moment extend Arg (and Dinam holds them), so they are not standard-layout for the language; the
// compiler still gives exact offsets, so the offsetof warning is silenced for the checks.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(Force_1) == 512);
static_assert(offsetof(Force_1, ApplVector) == 464);
static_assert(offsetof(Force_1, DirVector) == 468);
static_assert(offsetof(Force_1, AngleA) == 472);
static_assert(offsetof(Force_1, AngleB) == 480);
static_assert(offsetof(Force_1, PointR) == 488);
static_assert(offsetof(Force_1, PointA) == 496);
static_assert(offsetof(Force_1, PointB) == 504);

static_assert(sizeof(Moment) == 480);
static_assert(offsetof(Moment, ApplVector) == 464);
static_assert(offsetof(Moment, Plane) == 468);
static_assert(offsetof(Moment, PlaneLetters) == 472);

static_assert(sizeof(Spring) == 372);
static_assert(offsetof(Spring, FileName) == 0);
static_assert(offsetof(Spring, On) == 256);
static_assert(offsetof(Spring, SpringVector) == 260);
static_assert(offsetof(Spring, Reserved264) == 264);
static_assert(offsetof(Spring, Reserved284) == 284);
static_assert(offsetof(Spring, Stiffness) == 292);
static_assert(offsetof(Spring, FreeLength) == 300);
static_assert(offsetof(Spring, Reserved308) == 308);

static_assert(sizeof(Dinam) == 7796);
static_assert(offsetof(Dinam, Spare) == 0);
static_assert(offsetof(Dinam, ForceCount) == 4);
static_assert(offsetof(Dinam, MomentCount) == 8);
static_assert(offsetof(Dinam, TotalMass) == 12);
static_assert(offsetof(Dinam, MassCentre) == 20);
static_assert(offsetof(Dinam, ReducedSum1) == 44);
static_assert(offsetof(Dinam, ReducedSum2) == 52);
static_assert(offsetof(Dinam, ReducedSum3) == 60);
static_assert(offsetof(Dinam, Forces) == 68);
static_assert(offsetof(Dinam, Moments) == 2116);
static_assert(offsetof(Dinam, ReducedLoads) == 4036);
static_assert(offsetof(Dinam, DynParams) == 5856);
#pragma GCC diagnostic pop
static_assert(std::is_trivially_copyable_v<Force_1> && std::is_trivially_copyable_v<Moment> &&
                  std::is_trivially_copyable_v<Spring> && std::is_trivially_copyable_v<Dinam>,
              "load records are written and read as raw bytes");
