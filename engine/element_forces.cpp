/*
 * Computes one force law per spring or damper by walking the whole cycle and turning each solved
 * position into a force value. For each active vector the entry point checks the table and the
 * force number, points the force along the vector, solves the positions while collecting values in
 * memory, and only then writes the series. The two refusal helpers return their reason as text, so
 * a refused element adds a message and the loop goes on to the next one. The solves share the
 * model's current position and the vector table, so both are brought back at the end.
 */
#include "engine/element_forces.h"

#include <cmath>
#include <cstdint>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/clamp_count.h"
#include "model/key_series.h"
#include "model/model_document.h"
#include "model/solved_table.h"
#include "model/text_utils.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

// ---- Refusals ----------------------------------------------------------------------------

std::optional<int> ElementForceNumber(double typed, int vector, int language, std::string& message) {
  // The fraction is dropped before the range test: 4.7 gives force 4, while 0.9 becomes 0 and is
  // refused. NaN fails both comparisons and infinity the upper or lower one, so neither reaches
  // the cast; the message shows them as "?".
  const double f = std::trunc(typed);
  if (f >= 1 && f <= kElementForceMax) return static_cast<int>(f);
  message = LangText(language, ProgramMessage::ElementForceOutside,
                     {std::to_string(vector), std::isfinite(f) ? FormatG(f) : std::string("?")});
  return std::nullopt;
}

bool ElementHasTable(int vector, int language, std::string& message) {
  if (vector >= 0 && vector < kElementTableCount) return true;
  message = LangText(language, ProgramMessage::ElementTableMissing, {std::to_string(vector)});
  return false;
}

// ---- Forces ------------------------------------------------------------------------------

namespace {

struct ElasticCharacteristic {
  std::vector<double> x, k;
  // -(stiffness of the first record not shorter than r) x (r - free length); false beyond.
  bool Force(double r, double& force) const {
    for (std::size_t i = 0; i < x.size(); ++i)
      if (x[i] >= r) {
        force = -k[i] * (r - x.front());
        return true;
      }
    // Also reached with no records at all; the caller's force is left untouched.
    return false;
  }
};

// Stops at the first record that cannot be read, so records after a gap are not used and x and k
// stay equally long.
ElasticCharacteristic ReadCharacteristic(SeriesStore& store, Arg2& table) {
  ElasticCharacteristic c;
  for (int i = 0; i < kElasticityRecordCount; ++i) {
    if (!ArgRec3Read(store, table, i)) break;
    c.x.push_back(table.Curves[0].CurX);
    c.k.push_back(table.Curves[0].CurY);
  }
  return c;
}

// The force of an element at a position solved, written once the cycle is solved.
struct ForceAt {
  int position = 0;
  int32_t flag = 1;
  double value = 0;
};

}  // namespace

ElementForceOutcome ComputeElementForces(ModelDocument& doc, SolveContext& ctx, ElementKind kind) {
  ElementForceOutcome out;
  MODEL& model = doc.Model;
  SeriesStore& store = doc.Series();
  const int n = ClampCount(model.PositionCount, kMaxPositionCount);
  const int count = ClampCount(model.ActiveVectorCount, kActiveVectorsSize);
  Arg2* tables = kind == ElementKind::Elastic ? doc.ElasticityTables : doc.DampingTables;
  const int saved = model.CurrentPosition;

  std::vector<std::string> unfilled;
  if (ctx.FillSeries && !ctx.FillSeries(model, unfilled))
    for (const std::string& name : unfilled)
      out.messages.push_back(LangText(ctx.Settings.Language, ProgramMessage::TableValuesNotWritten, {name}));

  for (int a = 0; a < count; ++a) {
    const int v = doc.ActiveVectors[a];
    std::string why;
    if (!ElementHasTable(v, ctx.Settings.Language, why)) {
      out.messages.push_back(why);
      continue;
    }
    Arg2& table = tables[v];
    ArgRec3Open(store, table, SeriesReopen);
    const bool included = kind == ElementKind::Elastic ? table.ForceOn != 0 : table.InCalc != 0;
    if (!included) continue;
    const auto f = ElementForceNumber(table.ForceNo, v, ctx.Settings.Language, why);
    if (!f) {
      out.messages.push_back(why);
      continue;
    }
    // The count only grows here, so forces with higher numbers stay in the model.
    if (model.Loads.ForceCount <= 0 || model.Loads.ForceCount < *f) model.Loads.ForceCount = *f;
    Force_1& force = model.Loads.Forces[*f - 1];
    const std::string forceFile = SeriesPathFromField(force.FileName, sizeof force.FileName);
    if (kind == ElementKind::Elastic && !forceFile.empty() && !store.FileExists(forceFile))
      ArgRecOpen(store, force, SeriesCreate);
    // Zero angles added to the direction vector's own make the force act along the element.
    force.ApplVector = force.DirVector = v;
    force.AngleA = force.AngleB = 0;
    force.PointR = force.PointA = force.PointB = 0;
    ArgRecOpen(store, force, SeriesReopen);

    const ElasticCharacteristic characteristic =
        kind == ElementKind::Elastic ? ReadCharacteristic(store, table) : ElasticCharacteristic{};
    ArgKeySeries series(store, force);
    bool written = true;
    std::string failed;
    // Declared outside the loop because an elastic length beyond the table repeats the last
    // computed pair; before any has been computed, that is flag 1 and value 0.
    int32_t flag = 1;
    double value = 0;
    // The cycle is solved first and the forces written after it: every write of a series
    // moves the store's generation, which a solve goes by, so a write between two solves
    // would have each solve walk the cycle again from position 0.
    std::vector<ForceAt> forces;
    forces.reserve(std::size_t(n));
    {
      const UninterruptedWalk walk;
      for (int p = 0; p < n; ++p) {
        model.CurrentPosition = p;
        // Read before the solve, so that a missing record skips the position; the solved branch
        // below uses the record left in the table.
        if (kind == ElementKind::Damping) {
          if (!ArgRec3Read(store, table, p)) {
            written = false;
            continue;
          }
        }
        if (!SolvePosition(ctx, model, doc.VectorTable())) {
          // Nothing is queued for a failed position, and the failure alone does not mark the force
          // as unwritten.
          failed += (failed.empty() ? "" : ", ") + std::to_string(p);
          continue;
        }
        const Vector& vec = doc.VectorTable()[v];
        if (kind == ElementKind::Damping) {
          flag = table.Curves[0].CurDefined;
          value = -vec.Rate[1] * table.Curves[0].CurY;
        } else {
          double computed = 0;
          if (characteristic.Force(vec.Value[0], computed)) {
            flag = 1;
            value = computed;
          }
        }
        forces.push_back({p, flag, value});
      }
    }
    store.HoldWrites();  // the force's file is written once, with all its records
    for (const ForceAt& at : forces) {
      // The write stands first in the condition so that one failure does not stop the later
      // records from being written.
      written = series.Write(at.position, at.flag, at.value) && written;
      force.Curve.PrevDefined = force.Curve.CurDefined;
      force.Curve.PrevY = force.Curve.CurY;
    }
    // Released first for the same reason: an earlier failure must not leave the writes held.
    written = store.ReleaseWrites() && written;
    if (!failed.empty())
      out.messages.push_back(
          LangText(ctx.Settings.Language, ProgramMessage::ElementPositionsFailed, {std::to_string(v), failed}));
    if (written)
      out.forcesWritten.push_back(*f);
    else
      out.messages.push_back(LangText(ctx.Settings.Language, ProgramMessage::ElementForcesNotWritten,
                                      {std::to_string(v), series.FileName()}));
  }
  model.CurrentPosition = saved;
  // The walk leaves the vector table at the last position it solved, so the restored position is
  // solved again to make the table match it.
  if (n > 0) (void)SolvePosition(ctx, model, doc.VectorTable());
  return out;
}
