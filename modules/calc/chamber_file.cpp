/*
 * Moves the chamber diagrams between memory, a fixed-size binary file and a text printout, and
 * derives a diagram's volume, bore and crank speed from the model. Reading and writing both pass
 * through a ChamberFileImage, so the file layout is that struct's layout. SetDisplacementFromModel
 * and SetDiameterFromModel both rest on ScanPistonStroke, which solves the whole cycle, and they
 * change the diagram only after it succeeds. ChamberCycleTime gives a divisor above zero that
 * suits ChamberCrankSpeed.
 */
#include "modules/calc/chamber_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/tracks.h"
#include "model/clamp_count.h"
#include "model/pi.h"
#include "model/series.h"
#include "modules/calc/cycle_solve.h"

std::string ChamberFileName(std::string_view baseName) { return std::string(baseName) + ".dvs"; }

std::string ChamberPrintoutName(std::string_view baseName) { return "dvs" + std::string(baseName) + ".rep"; }

RecordFileRead ReadChamberFile(const SeriesStore& store, const std::string& name, int32_t& count,
                               DVS (&diagrams)[kChamberCapacity], std::string& error) {
  ChamberFileImage image;
  const RecordFileRead r = ReadDiagramFile(store, name, image, kChamberCapacity, error);
  if (r != RecordFileRead::Ok) return r;
  count = image.Count;
  // All four records are copied, so the caller's slots past the count are overwritten too.
  std::memcpy(diagrams, image.Diagrams, sizeof image.Diagrams);
  return r;
}

ModuleOutcome WriteChamberFile(SeriesStore& store, const std::string& name, int32_t count,
                               const DVS (&diagrams)[kChamberCapacity]) {
  ChamberFileImage image;
  // The count is stored as given; only ReadChamberFile brings it into range.
  image.Count = count;
  std::memcpy(image.Diagrams, diagrams, sizeof image.Diagrams);
  std::string error;
  if (!WriteModuleRecordFile(store, name, &image, sizeof image, error)) return ModuleOutcome::Fail(error);
  return ModuleOutcome::Success();
}

std::string ChamberPrintoutText(int32_t count, const DVS (&diagrams)[kChamberCapacity], const ED_IZM& units) {
  const std::string lengthText = LengthUnitText(units);
  const std::string angleText = AngleUnitText(units);
  // Lengths and angles are multiplied by these factors on output. Volume, power, speed and
  // pressure are printed as stored, since their labels name fixed units.
  const double lf = LengthUnitFactor(units);
  const double af = AngleUnitFactor(units);
  std::string t = CFormat(" Число диаграмм                     %-4d \n", count);
  // The clamp keeps a count outside the array's range from indexing past the last diagram.
  for (int i = 0; i < ClampCount(count, kChamberCapacity); ++i) {
    const DVS& d = diagrams[i];
    const bool twoStroke = d.EngineType == 0;
    t += CFormat("             %4d-я диаграмма             \n", i + 1);
    t += twoStroke ? " Тип:  2-х тактный \n" : " Тип:  4-х тактный \n";
    t += d.DiagramBasis == 0 ? " Формирование диаграммы по ходу поршня \n"
                             : "  Формирование диаграммы по высоте рабочей камеры \n";
    t += CFormat(" Требования задания:  Рабочий объем, куб.см        V= %-10.4g \n", d.Displacement);
    t += CFormat("                      Мощность двигателя, кВт      Р= %-10.4g \n", d.Power);
    t += CFormat("                      Частота вращения, об/мин     n= %-10.4g \n", d.Speed);
    t += CFormat(" Номер силы                         %-4d \n", d.ForceNo);
    t += CFormat(" Номер вектора - кривошипа          %-4d \n", d.CrankVector);
    t += CFormat(" Номер вектора - поршня             %-4d \n", d.PistonVector);
    if (d.DiagramBasis == 1) t += CFormat(" Номер вектора - высоты рабочей камеры %-4d \n", d.OpposedVector);
    t += CFormat(" Диаметр  поршня, %-s            %-10.4g \n", lengthText, d.PistonDiameter * lf);
    t += CFormat(" Степень сжатия:                %-10.4g \n", d.CompressionRatio);
    // Both branches print the same four fields. Only the dead centre named for the intake's start
    // and the exhaust's end differs: bottom for a two-stroke, top for a four-stroke.
    if (twoStroke) {
      t += CFormat(" Фаза впуска,%-s   угол до НМТ %-10.4g \n", angleText, d.IntakeBefore * af);
      t += CFormat("                 угол после НМТ %-10.4g \n", d.IntakeAfter * af);
      t += CFormat(" Фаза выпуска,%-s  угол до НМТ %-10.4g \n", angleText, d.ExhaustBefore * af);
      t += CFormat("                 угол после НМТ %-10.4g \n", d.ExhaustAfter * af);
    } else {
      t += CFormat(" Фаза впуска,%-s   угол до ВМТ %-10.4g \n", angleText, d.IntakeBefore * af);
      t += CFormat("                 угол после НМТ %-10.4g \n", d.IntakeAfter * af);
      t += CFormat(" Фаза выпуска,%-s  угол до НМТ %-10.4g \n", angleText, d.ExhaustBefore * af);
      t += CFormat("                 угол после ВМТ %-10.4g \n", d.ExhaustAfter * af);
    }
    t += CFormat(" Фаза опережения зажигания,%-s %-10.4g \n", angleText, d.IgnitionAdvance * af);
    t += CFormat(" Фаза сгорания,%-s              %-10.4g \n", angleText, d.CombustionPhase * af);
    t += CFormat(" Учёт сжатия/расширения в момент горения %-10.4g \n", d.CombustionExpansion);
    t += CFormat(" Коэффициент прироста давления  %-10.4g \n", d.PressureGrowth);
    t += CFormat(" Степень сжатия турбонадува     %-10.4g \n", d.BoostRatio);
    t += CFormat(" Давление рабочей среды,Па      %-10.4g \n", d.InitialPressure);
    t += " по умолчанию =101000 Па(Н/(м*м) или 1атм)\n";
    t += CFormat(" Коэффициент адиабаты повыш.    %-10.4g \n", d.CompressionExponent);
    t += CFormat(" Коэффициент адиабаты пониж.    %-10.4g \n", d.ExpansionExponent);
  }
  return t;
}

ModuleOutcome WriteChamberPrintout(const std::filesystem::path& path, int32_t count,
                                   const DVS (&diagrams)[kChamberCapacity], const ED_IZM& units) {
  std::string error;
  if (!WriteModuleTextFile(path, ChamberPrintoutText(count, diagrams, units), error)) return ModuleOutcome::Fail(error);
  return ModuleOutcome::Success();
}

ModuleOutcome ScanPistonStroke(ModelDocument& doc, SolveContext& ctx, const DVS& diagram, double& stroke) {
  MODEL& model = doc.Model;
  const int piston = diagram.PistonVector;
  // The number indexes the vector table below, so it is checked before anything is computed. At
  // least one position is also required, or the range would have no sample.
  std::string refusal = CheckVectorNumbers({piston});
  if (refusal.empty()) refusal = CheckPositionCount(model.PositionCount, 1);
  if (!refusal.empty()) return ModuleOutcome::Refuse(refusal);
  const int saved = model.CurrentPosition;
  model.CurrentPosition = 0;
  // The tracks' own problems are the run's; the stroke rests on the positions solved below.
  (void)ComputeTracks(doc, ctx, 1);
  // Put back before the cycle is solved, so no later return can leave the position at 0.
  model.CurrentPosition = saved;
  const Vector* table = doc.VectorTable();
  double lo = 0, hi = 0;
  // The first sample seeds both limits. Starting from 0 instead, lengths running from 0.30 to 0.38
  // would give a stroke of 0.38, not 0.08.
  bool first = true;
  const std::vector<int> missed = SolveCycle(doc, ctx, [&](int) {
    const double r = table[piston].Value[0];
    if (first || r < lo) lo = r;
    if (first || r > hi) hi = r;
    first = false;
  });
  // Positions left out could hide an extreme and shorten the range, so no stroke is handed back.
  if (!missed.empty()) return NotComputedOutcome(missed);
  stroke = hi - lo;
  return ModuleOutcome::Success();
}

ModuleOutcome SetDisplacementFromModel(ModelDocument& doc, SolveContext& ctx, DVS& diagram) {
  double stroke = 0;
  ModuleOutcome r = ScanPistonStroke(doc, ctx, diagram, stroke);
  if (!r.ok()) return r;
  // The volume is pi d^2 / 4 times the stroke in m^3, and 1e6 / 4 = 250000 turns it into cm^3. A
  // bore and stroke of 0.08 m give about 402.1.
  diagram.Displacement = kPi * diagram.PistonDiameter * diagram.PistonDiameter * stroke * 250000;
  return r;
}

ModuleOutcome SetDiameterFromModel(ModelDocument& doc, SolveContext& ctx, DVS& diagram) {
  double stroke = 0;
  ModuleOutcome r = ScanPistonStroke(doc, ctx, diagram, stroke);
  if (!r.ok()) return r;
  // Written as a negation so that a NaN stroke is refused along with zero, before the division
  // below.
  if (!(stroke > 0)) return ModuleOutcome::Refuse(ModuleText(ModuleMessage::StrokeZero));
  if (diagram.Displacement < 0) return ModuleOutcome::Refuse(ModuleText(ModuleMessage::DisplacementNegative));
  // The inverse of SetDisplacementFromModel: 402.1 cm^3 over 0.08 m gives back a bore of 0.08 m. A
  // volume of 0 is accepted and gives a bore of 0.
  diagram.PistonDiameter = std::sqrt(diagram.Displacement * 4e-6 / (stroke * kPi));
  return r;
}

double ChamberCycleTime(ModelDocument& doc) {
  MODEL& model = doc.Model;
  SeriesStore& store = doc.Series();
  Arg& time = model.TimeArg;
  double t0 = 0, t1 = 0;
  if (model.PositionCount >= 1) {
    // Both reads land in the same time.Curve, so the first value is copied out before the second
    // read.
    if (ArgRecShiftReadClose(store, time, 0)) t0 = time.Curve.CurY;
    if (ArgRecShiftReadClose(store, time, model.PositionCount - 1))
      t1 = time.Curve.CurY;
    else
      t1 = t0;
  }
  const double T = t1 - t0;
  return T > 1e-8 ? T : 1.0;
}

double ChamberCrankSpeed(const DVS& diagram, double cycleTime) {
  // A four-stroke cycle of 0.04 s gives 60 * 2 / 0.04 = 3000 rev/min, a two-stroke one 1500. Types
  // other than 1 count as one turn.
  const double turns = diagram.EngineType == 1 ? 2.0 : 1.0;
  return 60.0 * turns / cycleTime;
}
