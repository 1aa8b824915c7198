/*
 * Turns a compressor diagram into a force series along the piston vector, and moves the diagram
 * set to and from its file and printout. CompressorGasForce goes by stages that depend on one
 * another: check the diagram, open the series, turn the crank to find the stroke limits, solve the
 * whole cycle, then fill the force record and write and close the series. The stroke limits and
 * the sampled piston motion together choose the phase at each position. The stages share the
 * document's model and vector table, so the piston motion is copied out as it is solved.
 */
#include "modules/calc/compressor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/solve_position.h"
#include "engine/tracks.h"
#include "model/clamp_count.h"
#include "model/pi.h"
#include "model/series.h"
#include "modules/calc/cycle_solve.h"

// Every field gets a value, the reserved ones too, since they all go to the file. Bore and ratio
// start at 0, so a new diagram yields zero force until they are filled in.
COMPR::COMPR()
    : Reserved0(0),
      ForceNo(1),
      CrankVector(1),
      PistonVector(3),
      CompressionPhase(0),
      RarefactionPhase(0),
      Reserved32{},
      PistonDiameter(0),
      CompressionRatio(0),
      ResultForce(0),
      InitialPressure(101000),
      Exponent1(1.4),
      Exponent2(1.33) {}

CompressorSet::CompressorSet() : Count(1), Diagrams() {}

void SetCompressorBindDefaults(CompressorSet& set) {
  // The other three diagrams keep what they hold; with a phase of 0 the force jumps right after
  // the dead centre instead of ramping.
  set.Diagrams[0].CompressionPhase = 66;
  set.Diagrams[0].RarefactionPhase = 25;
}

double CompressorForce(double pressure, double ratio, double diameter) {
  return pressure * ratio * kPi * diameter * diameter / 4;
}

bool CompressorRatioForForce(double force, double pressure, double diameter, double& ratio) {
  // Inverse of CompressorForce. At 101000 Pa and a bore of 0.1 m one unit of ratio is worth about
  // 793 N, so 5553 N gives a ratio of 7. An overflow or NaN is turned away along with zero.
  const double perRatio = pressure * kPi * diameter * diameter / 4;
  if (perRatio == 0 || !std::isfinite(perRatio)) return false;
  ratio = force / perRatio;
  return true;
}

// The first refusal wins. CompressorGasForce indexes the force records and the vector table with
// these numbers untested, so this check must come first.
std::string CheckCompressorDiagram(const COMPR& d, const MODEL& model) {
  std::string refusal = CheckForceNumber(d.ForceNo, false);
  if (refusal.empty()) refusal = CheckVectorNumbers({d.CrankVector, d.PistonVector});
  if (refusal.empty()) refusal = CheckPositionCount(model.PositionCount, 1);
  return refusal;
}

ModuleOutcome CompressorGasForce(ModelDocument& doc, SolveContext& ctx, const COMPR& d) {
  MODEL& model = doc.Model;
  const std::string refusal = CheckCompressorDiagram(d, model);
  if (!refusal.empty()) return ModuleOutcome::Refuse(refusal);
  const int n = d.ForceNo;
  const int N = model.PositionCount;
  Force_1& force = model.Loads.Forces[n - 1];
  SeriesStore& store = ctx.Series();
  if (!ArgRecOpen(store, force, SeriesReadWrite)) {
    ArgRecOpen(store, force, SeriesClose);
    return ModuleOutcome::Fail(
        ModuleText(ModuleMessage::ForceFileNotOpened, n, SeriesPathFromField(force.FileName, sizeof force.FileName)));
  }
  Vector* table = doc.VectorTable();
  const int piston = d.PistonVector;

  // 3-4. The stroke: the crank turned through a revolution in steps of one degree from the
  // solved position 0. The tracks' own problems are the run's, and so is a contour that
  // does not close at some crank angle of the turn (noted at position 0, where it starts).
  const int saved = model.CurrentPosition;
  model.CurrentPosition = 0;
  (void)ComputeTracks(doc, ctx, 1);
  // The stroke limits rest on this solution, so a failure here counts as position 0 missed even if
  // the cycle later solves it.
  const bool startSolved = SolvePosition(ctx, model, table);
  double sMin = table[piston].Value[0], sMax = sMin;
  double crank = 0.0;
  for (int k = 0; k < 360; ++k) {
    // Just the crank's angle is set between solves, so each step continues from the table the last
    // one left. The limits come from one-degree samples and can fall slightly short of the true
    // dead centres.
    table[d.CrankVector].Value[1] = crank;
    SolveContoursOnly(ctx, model, table);
    ReportBrokenContours(ctx, model, 0);
    const double s = table[piston].Value[0];
    sMin = std::min(sMin, s);
    sMax = std::max(sMax, s);
    crank += kDegree;
  }
  (void)ComputeTracks(doc, ctx, 1);
  model.CurrentPosition = saved;

  // The piston's length and rate at every position, solved once in order; a force over
  // positions that could not be computed is not written.
  struct Sample {
    double s = 0, v = 0;
  };
  std::vector<Sample> samples(N);
  std::vector<int> missed = SolveCycle(doc, ctx, [&](int i) {
    samples[i] = {table[piston].Value[0], table[piston].Rate[0]};
  });
  // Position 0 goes in front, and only if absent, which keeps the list ascending and free of
  // duplicates.
  if (!startSolved && (missed.empty() || missed.front() != 0)) missed.insert(missed.begin(), 0);
  if (!missed.empty()) {
    ArgRecOpen(store, force, SeriesClose);
    return NotComputedOutcome(missed);
  }

  // 1-2. Working pressure and the force record.
  const double p = d.InitialPressure;
  const double pw = p >= 0.0001 ? p : 101000.0;
  if (model.Loads.ForceCount < n) model.Loads.ForceCount = n;
  force.ApplVector = d.PistonVector;
  force.DirVector = d.PistonVector;
  force.AngleA = force.AngleB = 0.0;
  force.PointR = force.PointA = force.PointB = 0.0;

  // 5. Forces (newtons, the unit of the series) and phase boundaries.
  const double area = kPi * d.PistonDiameter * d.PistonDiameter / 4;
  const double fMax = pw * d.CompressionRatio * area;
  const double fMin = p * area;
  // The phases are shares of the stroke measured from opposite ends. For lengths of 0.1 to 0.2 m
  // and phases of 66 and 25 %, the force rises from 0.1 up to s1 = 0.166 and falls from 0.2 down
  // to s2 = 0.175.
  const double s1 = sMin + 0.01 * d.CompressionPhase * (sMax - sMin);
  const double s2 = sMax - 0.01 * d.RarefactionPhase * (sMax - sMin);

  // 6-7. Every position is a key position.
  force.Curve.CurY = force.Curve.PrevY = fMin;
  bool ok = true;
  // Carried from one position to the next: where no branch below applies, as at s = sMax with a
  // rate of 0, the previous force stays. A phase of 0 leaves its ramp interval empty, so neither
  // division meets a zero span.
  double value = fMin;
  for (int i = 0; i < N; ++i) {
    const double s = samples[i].s;
    if (samples[i].v > 0) {  // towards top dead centre
      if (sMin < s && s < s1)
        value = fMin + (fMax - fMin) * (s - sMin) / (s1 - sMin);
      else if (s1 <= s && s <= sMax)
        value = fMax;
    } else {
      if (s2 <= s && s < sMax)
        value = fMin + (fMax - fMin) * (s - s2) / (sMax - s2);
      else if (sMin <= s && s < s2)
        value = fMin;
    }
    force.Curve.CurDefined = 1;
    force.Curve.CurY = value;
    // The write stands before ok so that it still runs after an earlier failure; the close below
    // is ordered the same way.
    ok = ArgRecWrite(store, force, SeriesOpPut, i, N) && ok;
    force.Curve.PrevY = value;
  }

  // 8. Close.
  ok = ArgRecOpen(store, force, SeriesClose) && ok;
  if (!ok)
    return ModuleOutcome::Fail(
        ModuleText(ModuleMessage::ForceFileNotWritten, n, SeriesPathFromField(force.FileName, sizeof force.FileName)));
  return ModuleOutcome::Success();
}

ModuleOutcome ApplyCompressorForces(ModelDocument& doc, SolveContext& ctx, const CompressorSet& set) {
  return RunEachDiagram(set.Count, kChamberCapacity,
                        [&](int i) { return CompressorGasForce(doc, ctx, set.Diagrams[i]); });
}

std::string CompressorFileName(std::string_view baseName) { return std::string(baseName) + ".cmp"; }

std::string CompressorPrintoutName(std::string_view baseName) { return std::string(baseName) + ".rep"; }

RecordFileRead ReadCompressorFile(const SeriesStore& store, const std::string& name, CompressorSet& set,
                                  std::string& error) {
  return ReadDiagramFile(store, name, set, kChamberCapacity, error);
}

ModuleOutcome WriteCompressorFile(SeriesStore& store, const std::string& name, const CompressorSet& set) {
  std::string error;
  if (!WriteModuleRecordFile(store, name, &set, sizeof set, error)) return ModuleOutcome::Fail(error);
  return ModuleOutcome::Success();
}

std::string CompressorPrintoutText(const CompressorSet& set, const ED_IZM& units) {
  const std::string lengthText = LengthUnitText(units);
  const double lf = LengthUnitFactor(units);
  std::string t = CFormat(" Число диаграмм                     %-4d \n", set.Count);
  // The heading shows the stored count, while the list stops at the capacity. ResultForce is
  // printed as stored, not worked out here.
  for (int i = 0; i < ClampCount(set.Count, kChamberCapacity); ++i) {
    const COMPR& d = set.Diagrams[i];
    t += CFormat("             %4d-я диаграмма             \n", i + 1);
    t += CFormat(" Номер силы                         %-4d \n", d.ForceNo);
    t += CFormat(" Номер вектора - кривошипа          %-4d \n", d.CrankVector);
    t += CFormat(" Номер вектора - поршня             %-4d \n", d.PistonVector);
    t += CFormat(" Диаметр  поршня, %-s            %-10.4g \n", lengthText, d.PistonDiameter * lf);
    t += CFormat(" Степень сжатия:                %-10.4g \n", d.CompressionRatio);
    t += CFormat(" Давление рабочей среды,Па      %-10.4g \n", d.InitialPressure);
    t += " по умолчанию =101000 Па(Н/(м*м) или 1атм)\n";
    t += CFormat(" Коэффициент прироста давления  %-10.4g \n", d.ResultForce);
    t += CFormat(" Фаза сжатия от НМТ до ВМТ, %% от хода поршня %-10.4g \n", d.CompressionPhase);
    t += CFormat(" Фаза разряжения от  ВМТ до НМТ, %% от хода поршня %-10.4g \n", d.RarefactionPhase);
  }
  return t;
}

ModuleOutcome WriteCompressorPrintout(const std::filesystem::path& path, const CompressorSet& set,
                                      const ED_IZM& units) {
  std::string error;
  if (!WriteModuleTextFile(path, CompressorPrintoutText(set, units), error)) return ModuleOutcome::Fail(error);
  return ModuleOutcome::Success();
}
