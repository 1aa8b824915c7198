#pragma once
// Engine-chamber diagram: the force record that receives the chamber's gas force, the crank
// and piston vectors, the valve and ignition timing, the bore and the thermodynamic
// constants. It is written and read as one raw block, so the struct bytes are the file layout.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#pragma pack(push, 4)

struct DVS {
  int32_t EngineType;  // 0 two-stroke, 1 four-stroke
  int32_t ForceNo;     // model force record 1-4 that receives the gas force
  int32_t CrankVector;
  int32_t PistonVector;
  int32_t DiagramBasis;   // 0 by piston stroke, 1 by working-chamber height
  int32_t OpposedVector;  // opposed piston or cylinder sleeve, with basis 1
  int32_t TwoForces;      // 1: the force is also written, reversed, into the next record
  int32_t Reserved28;
  double Displacement;  // working volume, cm^3
  double Power;         // kW
  double Speed;         // rev/min
  double IntakeBefore;  // crank angles, rad
  double IntakeAfter;
  double ExhaustBefore;
  double ExhaustAfter;
  double Reserved88;
  double IgnitionAdvance;  // before top dead centre, rad
  double CombustionPhase;  // full combustion phase, rad
  double PistonDiameter;   // m
  double CompressionRatio;
  double PressureGrowth;   // pressure growth coefficient of combustion
  double InitialPressure;  // Pa
  double CompressionExponent;
  double ExpansionExponent;
  double BoostRatio;           // turbocharge compression ratio
  double CombustionExpansion;  // 1.0: account for expansion during combustion
  double Reserved176;

  DVS();
};

#pragma pack(pop)

static_assert(sizeof(DVS) == 184);
static_assert(offsetof(DVS, EngineType) == 0);
static_assert(offsetof(DVS, ForceNo) == 4);
static_assert(offsetof(DVS, CrankVector) == 8);
static_assert(offsetof(DVS, PistonVector) == 12);
static_assert(offsetof(DVS, DiagramBasis) == 16);
static_assert(offsetof(DVS, OpposedVector) == 20);
static_assert(offsetof(DVS, TwoForces) == 24);
static_assert(offsetof(DVS, Reserved28) == 28);
static_assert(offsetof(DVS, Displacement) == 32);
static_assert(offsetof(DVS, Power) == 40);
static_assert(offsetof(DVS, Speed) == 48);
static_assert(offsetof(DVS, IntakeBefore) == 56);
static_assert(offsetof(DVS, IntakeAfter) == 64);
static_assert(offsetof(DVS, ExhaustBefore) == 72);
static_assert(offsetof(DVS, ExhaustAfter) == 80);
static_assert(offsetof(DVS, Reserved88) == 88);
static_assert(offsetof(DVS, IgnitionAdvance) == 96);
static_assert(offsetof(DVS, CombustionPhase) == 104);
static_assert(offsetof(DVS, PistonDiameter) == 112);
static_assert(offsetof(DVS, CompressionRatio) == 120);
static_assert(offsetof(DVS, PressureGrowth) == 128);
static_assert(offsetof(DVS, InitialPressure) == 136);
static_assert(offsetof(DVS, CompressionExponent) == 144);
static_assert(offsetof(DVS, ExpansionExponent) == 152);
static_assert(offsetof(DVS, BoostRatio) == 160);
static_assert(offsetof(DVS, CombustionExpansion) == 168);
static_assert(offsetof(DVS, Reserved176) == 176);
static_assert(std::is_trivially_copyable_v<DVS>, "DVS is written and read as raw bytes");
