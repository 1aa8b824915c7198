#pragma once
// The refined working cycle of a single-cylinder crank and connecting-rod engine, computed
// from its own geometry, masses and thermodynamic data, independently of the vector model:
// piston displacement, velocity and acceleration, the gas force on the piston and the gas
// torque on the crank, the excess torque, the inertia term and the steady speed and power.
// A diagram `DVS1` lies raw in the file "%s.dv1" (the count and four diagrams, 32,772
// bytes); the printout is "%s.re1".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

#include "modules/calc/chamber_force.h"
#include "modules/calc/module_io.h"

constexpr int kEngineCyclePositionMax = 100;  // positions per revolution a diagram holds

#pragma pack(push, 4)
struct DVS1 {
  int32_t PositionCount;       // Nr, calculated positions per crank revolution, 1-100
  int32_t Design;              // 0 classic, 1 rotary (stored and printed only)
  int32_t ForceNo;             // stored and printed only
  int32_t CrankVector;         // stored and printed only
  int32_t RodVector;           // stored and printed only
  int32_t PistonVector;        // stored and printed only
  double Displacement;         // V, working volume, cm^3
  double Power;                // P, required power, kW
  double Speed;                // n, rotation speed, rev/min
  double CrankLength;          // r, m
  double RodLength;            // l, m
  double RodMass;              // kg
  double RodCentre;            // l1, crank pin to the rod's centre of mass, m
  double RodInertia;           // Js, about the rod's centre of mass, kg*m^2
  double PistonMass;           // kg
  double CompressionRatio;     // e, theoretical
  double CompressionExponent;  // k1
  double ExpansionExponent;    // k2
  double PressureIncrease;     // k3
  double GasExchangePhase;     // fi1, degrees
  double IgnitionAdvance;      // fi2, degrees
  double InjectionDuration;    // fi3, degrees
  double InitialPressure;      // Pa0, relative to 101325 Pa
  double SteadyPower;          // result, kW
  double MeanTorque;           // result: the mean gas torque with its sign reversed, M
  double RequiredTorque;       // result: P * 1000 / omega
  double SteadySpeed;          // result, rev/min
  // Per calculated position (crank angle 2 pi i / Nr from bottom dead centre):
  double Travel[kEngineCyclePositionMax];        // s, piston displacement from bottom dead centre, m
  double DxDa[kEngineCyclePositionMax];          // ds/da, m/rad
  double D2xDa2[kEngineCyclePositionMax];        // d2s/da2, m/rad^2
  double DiDa[kEngineCyclePositionMax];          // dI/da of the reduced moment of inertia, kg*m^2/rad
  double GasForce[kEngineCyclePositionMax];      // F on the piston, N
  double ExcessTorque[kEngineCyclePositionMax];  // Mn = T + M
  double Velocity[kEngineCyclePositionMax];      // piston velocity, m/s
  double Acceleration[kEngineCyclePositionMax];  // piston acceleration, m/s^2
  double InertiaTerm[kEngineCyclePositionMax];   // My = 0.5 omega^2 dI/da - Mn
  double GasTorque[kEngineCyclePositionMax];     // T on the crank

  DVS1();
};

// The bytes of a diagram file: the count, then all four diagrams whatever the count.
struct EngineCycleFileImage {
  int32_t Count;
  DVS1 Diagrams[kChamberCapacity];
};
#pragma pack(pop)

static_assert(sizeof(DVS1) == 8192);
static_assert(offsetof(DVS1, PositionCount) == 0);
static_assert(offsetof(DVS1, Design) == 4);
static_assert(offsetof(DVS1, ForceNo) == 8);
static_assert(offsetof(DVS1, CrankVector) == 12);
static_assert(offsetof(DVS1, RodVector) == 16);
static_assert(offsetof(DVS1, PistonVector) == 20);
static_assert(offsetof(DVS1, Displacement) == 24);
static_assert(offsetof(DVS1, Power) == 32);
static_assert(offsetof(DVS1, Speed) == 40);
static_assert(offsetof(DVS1, CrankLength) == 48);
static_assert(offsetof(DVS1, RodLength) == 56);
static_assert(offsetof(DVS1, RodMass) == 64);
static_assert(offsetof(DVS1, RodCentre) == 72);
static_assert(offsetof(DVS1, RodInertia) == 80);
static_assert(offsetof(DVS1, PistonMass) == 88);
static_assert(offsetof(DVS1, CompressionRatio) == 96);
static_assert(offsetof(DVS1, CompressionExponent) == 104);
static_assert(offsetof(DVS1, ExpansionExponent) == 112);
static_assert(offsetof(DVS1, PressureIncrease) == 120);
static_assert(offsetof(DVS1, GasExchangePhase) == 128);
static_assert(offsetof(DVS1, IgnitionAdvance) == 136);
static_assert(offsetof(DVS1, InjectionDuration) == 144);
static_assert(offsetof(DVS1, InitialPressure) == 152);
static_assert(offsetof(DVS1, SteadyPower) == 160);
static_assert(offsetof(DVS1, MeanTorque) == 168);
static_assert(offsetof(DVS1, RequiredTorque) == 176);
static_assert(offsetof(DVS1, SteadySpeed) == 184);
static_assert(offsetof(DVS1, Travel) == 192);
static_assert(offsetof(DVS1, DxDa) == 992);
static_assert(offsetof(DVS1, D2xDa2) == 1792);
static_assert(offsetof(DVS1, DiDa) == 2592);
static_assert(offsetof(DVS1, GasForce) == 3392);
static_assert(offsetof(DVS1, ExcessTorque) == 4192);
static_assert(offsetof(DVS1, Velocity) == 4992);
static_assert(offsetof(DVS1, Acceleration) == 5792);
static_assert(offsetof(DVS1, InertiaTerm) == 6592);
static_assert(offsetof(DVS1, GasTorque) == 7392);
static_assert(sizeof(EngineCycleFileImage) == 32772);
static_assert(offsetof(EngineCycleFileImage, Diagrams) == 4);
static_assert(std::is_trivially_copyable_v<DVS1>, "DVS1 is written and read as raw bytes");

// What makes the cycle of a diagram incomputable, in Russian; empty when it can be
// computed: Nr outside 1-100, a compression ratio not above 1, a crank length not above 0,
// a rod not longer than the crank, a rotation speed not above 0, a negative working volume.
std::string CheckEngineCycle(const DVS1& diagram);

// Computes the results and the per-position arrays of the diagram (positions Nr and on are
// left as they were). A diagram that CheckEngineCycle refuses is left as it was. When the
// reduced moment of inertia does not change over the revolution (no masses) the steady
// speed and power cannot be found: they become 0 and the outcome says so.
ModuleOutcome EngineCycle(DVS1& diagram);

// "%s.dv1" and "%s.re1" of a base name.
std::string EngineCycleFileName(std::string_view baseName);
std::string EngineCyclePrintoutName(std::string_view baseName);

// Reads a diagram file of exactly 32,772 bytes; the count becomes 1-4. On anything but Ok
// the count and the diagrams are left as they were.
RecordFileRead ReadEngineCycleFile(const SeriesStore& store, const std::string& name, int32_t& count,
                                   DVS1 (&diagrams)[kChamberCapacity], std::string& error);
ModuleOutcome WriteEngineCycleFile(SeriesStore& store, const std::string& name, int32_t count,
                                   const DVS1 (&diagrams)[kChamberCapacity]);

// The printout: EngineCycle for each diagram below the count (taken within 0-4), then its
// table and inputs. Refused, with nothing written, when a diagram cannot be computed.
ModuleOutcome EngineCyclePrintoutText(int32_t count, DVS1 (&diagrams)[kChamberCapacity], std::string& text);
ModuleOutcome WriteEngineCyclePrintout(const std::filesystem::path& path, int32_t count,
                                       DVS1 (&diagrams)[kChamberCapacity]);
