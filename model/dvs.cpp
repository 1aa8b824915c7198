#include "model/dvs.h"

// A two-stroke chamber feeding force 1: 250 cm^3, 10 kW at 5000 rev/min, starting at
// atmospheric pressure with the usual polytropic exponents and no turbocharge.
DVS::DVS()
    : EngineType(0),
      ForceNo(1),
      CrankVector(0),
      PistonVector(0),
      DiagramBasis(0),
      OpposedVector(0),
      TwoForces(0),
      Reserved28(0),
      Displacement(250.0),
      Power(10.0),
      Speed(5000.0),
      IntakeBefore(0.0),
      IntakeAfter(0.0),
      ExhaustBefore(0.0),
      ExhaustAfter(0.0),
      Reserved88(0.0),
      IgnitionAdvance(0.0),
      CombustionPhase(0.0),
      PistonDiameter(0.0),
      CompressionRatio(0.0),
      PressureGrowth(0.0),
      InitialPressure(101000.0),
      CompressionExponent(1.4),
      ExpansionExponent(1.33),
      BoostRatio(1.0),
      CombustionExpansion(0.0),
      Reserved176(0.0) {}
