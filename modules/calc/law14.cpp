/*
 * Evaluates a cosine motion law and stores it as model series, a raw record file or a text
 * printout. ApplyLaw14 makes its checks before it touches the model, then sets the position count,
 * since the series are written with that count, and after it the time series and the three
 * argument series sampled from Law14At. From then on a failed step does not stop the rest: one
 * flag gathers the results and decides the outcome at the end.
 */
#include "modules/calc/law14.h"

#include <cmath>

#include "model/model_record.h"
#include "model/pi.h"
#include "model/series.h"

namespace {

// Makes a series writable from its first record: reopened read-write, or created when its
// file does not exist yet.
bool OpenForRewrite(SeriesStore& store, Arg& series) {
  // Reopening is tried first so that an existing file is kept in use; creation is only the
  // fallback.
  if (ArgRecOpen(store, series, SeriesReopen)) return true;
  return ArgRecOpen(store, series, SeriesCreate);
}

}  // namespace

// Velocity and acceleration are the exact first and second derivatives of the length, not
// differences between positions. At t = a the length is L0 and the velocity 0; at t = a + to/2 the
// length is L0 + So/2 and the velocity peaks at So/2 * pi/to; at t = a + to the length is L0 + So.
// The working time must not be zero, as it divides.
Law14Point Law14At(const Law_14& law, double t) {
  const double to = law.WorkingTime;
  const double phi = kPi * (t - law.Offset) / to;
  const double half = 0.5 * law.Stroke;
  return {law.InitialLength + half * (1 - std::cos(phi)), half * (kPi / to) * std::sin(phi),
          half * (kPi / to) * (kPi / to) * std::cos(phi)};
}

ModuleOutcome ApplyLaw14(ModelDocument& doc, const Law_14& law) {
  MODEL& model = doc.Model;
  SeriesStore& store = doc.Series();
  const double to = law.WorkingTime;
  // Written as a negated comparison so that a NaN working time is turned away too.
  if (!(std::fabs(to) > 0.00001)) return {ModuleOutcome::Unchanged, ModuleText(ModuleMessage::Law14NoWorkingTime)};
  // Summed in 64 bits, so the extra position cannot overflow a large count from a file. With N =
  // 721 and no zero position the count is 722 and is refused.
  const long long count = static_cast<long long>(law.PositionCount) + (model.WithoutZeroPosition != 0 ? 1 : 0);
  if (law.PositionCount < 1 || count > kMaxPositionCount)
    return ModuleOutcome::Refuse(ModuleText(ModuleMessage::Law14PositionCount, law.PositionCount, kMaxPositionCount));
  if (!IsModelVector(law.LeadingVector))
    return ModuleOutcome::Refuse(ModuleText(ModuleMessage::Law14LeadingVector, law.LeadingVector, kMaxVectorNumber));

  const int n = static_cast<int>(count);
  bool ok = doc.SetPositionCount(model, n);
  // Both ends are positions, so n positions make n - 1 intervals: to = 0.2 with n = 5 gives 0.05.
  // A single position has no interval; the 1.0 avoids dividing by zero and is only multiplied by
  // 0.
  const double dt = n >= 2 ? to / (n - 1) : 1.0;

  model.ArgCount = 3;
  const int kinds[3] = {0, 3, 6};  // r, its velocity, its acceleration
  for (int k = 0; k < 3; ++k) {
    model.Args[k].ParamKind = kinds[k];
    model.Args[k].VectorNo = law.LeadingVector;
  }

  auto put = [&ok, &store, n](Arg& series, int i, int flag, double value) {
    series.Curve.CurDefined = flag;
    series.Curve.CurY = value;
    // The write stands to the left of `&& ok` so that it runs even after an earlier failure; the
    // opens and closes below follow the same order.
    ok = ArgRecWrite(store, series, SeriesOpPut, i, n) && ok;
  };

  // The time: keys 0 and `to` at the ends, filled between.
  Arg& time = model.TimeArg;
  ok = OpenForRewrite(store, time) && ok;
  // Every record is first put with flag 0, which clears old keys; the end keys must follow, or
  // this pass would overwrite them.
  for (int i = 0; i < n; ++i) put(time, i, 0, 0.0);
  put(time, 0, 1, 0.0);
  put(time, n - 1, 1, to);
  ok = ArgRecOpen(store, time, SeriesClose) && ok;

  for (int k = 0; k < 3; ++k) ok = OpenForRewrite(store, model.Args[k]) && ok;
  // The samples start at t = 0 and not at the offset, so with a nonzero offset position 0
  // generally does not hold the initial length.
  for (int i = 0; i < n; ++i) {
    const Law14Point p = Law14At(law, i * dt);
    put(model.Args[0], i, 1, p.length);
    put(model.Args[1], i, 1, p.velocity);
    put(model.Args[2], i, 1, p.acceleration);
  }
  for (int k = 0; k < 3; ++k) ok = ArgRecOpen(store, model.Args[k], SeriesClose) && ok;

  // By now the model's count and arguments have changed, so a Failed outcome does not mean an
  // untouched model.
  if (!ok) return ModuleOutcome::Fail(ModuleText(ModuleMessage::Law14FilesNotWritten));
  return ModuleOutcome::Success();
}

std::string Law14FileName(std::string_view baseName) { return std::string(baseName) + ".l14"; }

RecordFileRead ReadLaw14File(const SeriesStore& store, const std::string& name, Law_14& law, std::string& error) {
  return ReadModuleRecordFile(store, name, &law, sizeof law, error);
}

ModuleOutcome WriteLaw14File(SeriesStore& store, const std::string& name, const Law_14& law) {
  std::string error;
  if (!WriteModuleRecordFile(store, name, &law, sizeof law, error)) return ModuleOutcome::Fail(error);
  return ModuleOutcome::Success();
}

std::string Law14PrintoutText(const Law_14& law, const ED_IZM& units) {
  const std::string lengthText = LengthUnitText(units);
  const std::string timeText = TimeUnitText(units);
  const double lf = LengthUnitFactor(units);
  const double tf = TimeUnitFactor(units);
  std::string t;
  t += " Ход поршня в момент времени(t) равен \n";
  t += "                          (t-a)       \n";
  t += "     S=0,5•So•(1-cos(3,14•------)     \n";
  t += "                            to        \n";
  t += CFormat(" Число расчетных положений:   %-2d  \n", law.PositionCount);
  t += CFormat(" Номер ведущего звена(поршня) %-2d  \n", law.LeadingVector);
  t += CFormat(" Ход поршня (So), %-s       %-10.4g \n", lengthText, law.Stroke * lf);
  t += CFormat(" Начальная длина, %-s       %-10.4g \n", lengthText, law.InitialLength * lf);
  t += CFormat(" Время работы (to), %-s    %-10.4g \n", timeText, law.WorkingTime * tf);
  t += CFormat(" Смещение     (а) , %-s    %-10.4g \n", timeText, law.Offset * tf);
  return t;
}

ModuleOutcome WriteLaw14Printout(const std::filesystem::path& path, const Law_14& law, const ED_IZM& units) {
  std::string error;
  if (!WriteModuleTextFile(path, Law14PrintoutText(law, units), error)) return ModuleOutcome::Fail(error);
  return ModuleOutcome::Success();
}
