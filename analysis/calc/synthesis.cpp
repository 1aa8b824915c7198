/*
 * Searches for values of the varied parameters at which the mechanism meets its criteria, by
 * enumeration, scanning or golden section. RunSynthesis goes through the combinations, solves the
 * model at its positions and has the results judged by CheckCriteria, ScanStep or GoldenSection.
 * The search changes the document it is given: the starting values are kept first and come back
 * unless a result is found and kept. Criteria are read from the solved model, so SolveCurrent has
 * to run before CriterionOf. KeepSynthesisValues carries the values from the run's model into
 * another document and solves that one.
 */
#include "analysis/calc/synthesis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "analysis/calc/analyz_par.h"
#include "engine/dynamics.h"
#include "engine/mass_centre.h"
#include "engine/pin_forces.h"
#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/calc/curve_points.h"
#include "graphs/calc/graph_kind.h"
#include "model/clamp_count.h"
#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/graph_records.h"
#include "model/model_document.h"
#include "model/units.h"
#include "model/vector_record.h"
#include "modules/calc/chamber_force.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

std::string FixedText(double v) { return DisplayFixedText(v, 6); }

}  // namespace

// ---- The search ---------------------------------------------------------------------------

namespace {

// Model quantity of kinds 1-9 (shared by parameters and criteria) and the link coefficients
// of parameter kinds 10-12; out-of-range numbers read 0 and write nothing.
double QuantityGet(const ModelDocument& doc, int kind, int vectorNo, int element) {
  const MODEL& m = doc.Model;
  if (kind == 8 || kind == 9) {
    if (element < 0 || element > 3) return 0;
    return kind == 8 ? m.Loads.Forces[element].Curve.CurY : m.Loads.Moments[element].Curve.CurY;
  }
  if (!IsModelVector(vectorNo)) return 0;
  const Vector& v = doc.VectorTable()[vectorNo];
  // From here on only kinds 4-6 use the element. Reading takes a number outside 0-1 to the nearer
  // of the two, while QuantitySet writes nothing for it.
  const int e = std::clamp(element, 0, 1);
  switch (kind) {
    case 1:
    case 2:
    case 3:
      return v.Value[kind - 1];
    case 4:
      return v.MassProps.Masses[e];
    case 5:
      return v.MassProps.Radius[e];
    case 6:
      return v.MassProps.Angle1[e];
    case 7:
      return v.MassProps.Inertia[2];
    case 10:
    case 11:
    case 12:
      // Kinds 10-12 give indexes 0-2. The same coefficients are kinds 11-13 in AnalysisKind, so
      // the two numberings must not be mixed.
      return v.LinkCoef[kind - 10];
    default:
      return 0;
  }
}

void QuantitySet(ModelDocument& doc, int kind, int vectorNo, int element, double value) {
  MODEL& m = doc.Model;
  if (kind == 8 || kind == 9) {
    if (element < 0 || element > 3) return;
    if (kind == 8)
      m.Loads.Forces[element].Curve.CurY = value;
    else
      m.Loads.Moments[element].Curve.CurY = value;
    return;
  }
  if (!IsModelVector(vectorNo)) return;
  if (kind >= 4 && kind <= 6 && (element < 0 || element > 1)) return;
  Vector& v = doc.VectorTable()[vectorNo];
  switch (kind) {
    case 1:
    case 2:
    case 3:
      v.Value[kind - 1] = value;
      break;
    case 4:
      v.MassProps.Masses[element] = value;
      break;
    case 5:
      v.MassProps.Radius[element] = value;
      break;
    case 6:
      v.MassProps.Angle1[element] = value;
      break;
    case 7:
      v.MassProps.Inertia[2] = value;
      break;
    case 10:
    case 11:
    case 12:
      v.LinkCoef[kind - 10] = value;
      break;
    default:
      break;
  }
}

}  // namespace

SynthesisSearch::SynthesisSearch(ModelDocument& doc, SolveContext& ctx, SynthesisTask& task, SynthesisRunState& state,
                                 const SynthesisHooks& hooks)
    : doc_(doc), ctx_(ctx), task_(task), st_(state), hooks_(hooks) {}

double SynthesisSearch::ParamValue(int i) const {
  const SynParam& p = task_.Params[i];
  return QuantityGet(doc_, p.Kind, p.VectorNo, p.ElementNo);
}

void SynthesisSearch::SetParamValue(int i, double v) {
  const SynParam& p = task_.Params[i];
  if (p.Kind == 0) return;
  QuantitySet(doc_, p.Kind, p.VectorNo, p.ElementNo, v);
}

// Moves one parameter between the model and three stores. Saved (0 in, 4 out) holds the values
// from before the run, Best (3 in, 5 out) the ones to offer, and Candidate (6 in, 7 on to Best)
// those still to be confirmed. Ops 1 and 2 set the start value and advance it by a step. A slot of
// kind 0 is left alone, so callers may run an op over every slot.
void SynthesisSearch::SynParamOp(int op, int i) {
  if (i < 0 || i >= kSynParamCount || task_.Params[i].Kind == 0) return;
  const SynParam& p = task_.Params[i];
  switch (op) {
    case 0:
      st_.Saved[i] = ParamValue(i);
      break;
    case 1:
      SetParamValue(i, p.Start);
      break;
    case 2:
      SetParamValue(i, ParamValue(i) + p.Step);
      break;
    case 3:
      st_.Best[i] = ParamValue(i);
      break;
    case 4:
      SetParamValue(i, st_.Saved[i]);
      break;
    case 5:
      SetParamValue(i, st_.Best[i]);
      break;
    case 6:
      st_.Candidate[i] = ParamValue(i);
      break;
    case 7:
      st_.Best[i] = st_.Candidate[i];
      break;
    case 8:
      // Step holds a value here, not an increment: GoldenSection puts its trial point there.
      SetParamValue(i, p.Step);
      break;
    default:
      break;
  }
}

double SynthesisSearch::CriterionOf(int j) const {
  const SynCriterion& c = task_.Criteria[j];
  const MODEL& m = doc_.Model;
  // Only kinds 1-9 mean the same for criteria and parameters; from 10 on a criterion has its own
  // numbers, so they must not reach QuantityGet.
  if (c.Kind >= 1 && c.Kind <= 9) return QuantityGet(doc_, c.Kind, c.VectorNo, c.ElementNo);
  switch (c.Kind) {
    case 10:
      if (c.ElementNo < 1 || c.ElementNo > kGraphSetCurveMax) return 0;
      return m.Loads.ReducedLoads.Curves[c.ElementNo - 1].CurY;
    case 11:
      if (!IsModelVector(c.VectorNo) || c.ElementNo < 0 || c.ElementNo > 1) return 0;
      return doc_.VectorTable()[c.VectorNo].LoadMag[c.ElementNo];
    case 12:
      return m.Loads.MassCentre[0];
    case 13:
      return m.Loads.MassCentre[1];
    default:
      return 0;
  }
}

int SynthesisSearch::CheckCriteria(int count) {
  for (int j = 0; j < kSynCriterionCount; ++j) {
    const SynCriterion& c = task_.Criteria[j];
    if (c.Kind == 0) continue;
    double v = CriterionOf(j);
    if (task_.ByModulus) v = std::fabs(v);
    if (c.Low <= v && v <= c.High) {
      ++count;
      if (!task_.FastMode) st_.CriterionText = " " + std::to_string(j + 1) + "-й критерий =" + DisplayGeneralText(v);
    } else {
      // One miss drops all that was counted, so the sum RunSynthesis asks for is reached only when
      // each criterion holds at each position.
      count = 0;
    }
  }
  return count;
}

// Uses the criterion's bounds as working values: High is the best value met so far, Low the one
// last confirmed. A better value only marks the parameters as candidates, and the last position
// confirms them. Seeking a minimum in mode 1 with both at 5, the values 4, 6, 3 take High to 4 and
// then 3; at the end 3 < 5, so Low becomes 3 and the candidates become the best.
int SynthesisSearch::ScanStep(int mode, int position, int positionCount, int count, int seekMaximum) {
  const int entry = count;
  auto allOps = [&](int op) {
    for (int i = 0; i < kSynParamCount; ++i) SynParamOp(op, i);
  };
  for (int j = 0; j < kSynCriterionCount; ++j) {
    SynCriterion& c = task_.Criteria[j];
    if (c.Kind == 0) continue;
    double v = CriterionOf(j);
    if (task_.ByModulus) v = std::fabs(v);
    std::string tag;
    bool candidateShown = false;
    if (position == 0 && mode == 0) {
      c.High = v;
      ++count;
      c.Low = v;
      allOps(3);
      tag = " 0.- abs=";
    } else {
      // Mode 2 measures each combination against the extreme reached before it, so that extreme
      // becomes the reference at position 0.
      if (position == 0 && mode == 2) {
        c.Low = c.High;
        tag = " 0.+ abs=";
        candidateShown = true;
      }
      // Every position is compared, position 0 of later combinations too.
      if (seekMaximum == 0 ? v < c.High : v > c.High) {
        c.High = v;
        allOps(6);
      }
    }
    auto text = [&](const std::string& t, bool candidate) {
      if (task_.FastMode || t.empty()) return;
      st_.CriterionText = t + FixedText(c.Low) + " otn=" + FixedText(c.High) +
                          " dr=" + FixedText(candidate ? st_.Candidate[0] : st_.Best[0]) + " dp =" + FixedText(v) + " ";
    };
    text(tag, candidateShown);
    if (position == positionCount - 1 && mode != 0) {
      std::string rtag;
      if (mode == 1) {
        if (seekMaximum == 0 && c.High < c.Low) rtag = " 1.- abs=";
        if (seekMaximum != 0 && c.High > c.Low) rtag = " 1.+ abs=";
      } else {
        const bool lower = task_.ExtremeOfMaximum == 0;
        if (lower ? c.High < c.Low : c.High > c.Low)
          rtag = seekMaximum == 0 ? (lower ? " 2.-- abs=" : " 2.-+ abs=") : (lower ? "2.+- abs=" : " 2.++ abs=");
      }
      if (!rtag.empty()) {
        c.Low = c.High;
        ++count;
        allOps(7);
        text(rtag, false);
      }
    }
  }
  if (count == entry) st_.CriterionText = " ";
  return count;
}

double SynthesisSearch::ReadCriterion() {
  for (int j = kSynCriterionCount - 1; j >= 0; --j) {
    // The search runs from the last criterion down, so the last one in use decides; with none the
    // previous value stays.
    const int k = task_.Criteria[j].Kind;
    if (k >= 1 && k < kSynCriterionKindCount) {
      st_.CriterionValue = CriterionOf(j);
      break;
    }
  }
  return st_.CriterionValue;
}

bool SynthesisSearch::AskStop() {
  // Once set the stop stays set and the hook is not asked again, so all the loops above see the
  // same answer.
  if (!stopped_ && hooks_.StopRequested && hooks_.StopRequested()) stopped_ = true;
  return stopped_;
}

void SynthesisSearch::SolveCurrent() {
  MODEL& m = doc_.Model;
  Vector* table = doc_.VectorTable();
  const int pos = m.CurrentPosition;
  ++solves_;
  (void)SolvePosition(ctx_, m, table);  // a contour that does not close is a problem of the run
  if (task_.DynamicCriteria <= 0) return;
  ComputeReducedLoads(ctx_, m.Loads, m.Tip_Mod, pos, m.ContourCount, m.ContourOrder, m.Contours, m.Units, table);
  bool curves = false, reactions = false, centre = false;
  for (const SynCriterion& c : task_.Criteria) {
    curves = curves || c.Kind == 10;
    reactions = reactions || c.Kind == 11;
    centre = centre || c.Kind == 12 || c.Kind == 13;
  }
  if (curves) {
    GraphPassState pass;
    (void)ComputeGraphSetCurves(m.Loads.ReducedLoads, pos, m.TimeArg.Curve.CurY, m.Units,
                                DocumentCurveSources(doc_, ctx_), pass);
  }
  // The reactions and the common centre of mass are computed only when a criterion reads them.
  if (reactions)
    ComputeReactions(ctx_, m.Loads, m.Tip_Mod, pos, m.ContourCount, m.ContourOrder, m.Contours, m.Units, table);
  if (centre)
    ComputeMassCentreKinematics(ctx_, m.Loads, 1, m.Tip_Mod, pos, m.ContourCount, m.ContourOrder, m.ActiveVectorCount,
                                doc_.ActiveVectors, m.Contours, m.Units, table);
}

bool SynthesisSearch::SolveAllPositions() {
  MODEL& m = doc_.Model;
  const int n = ClampCount(m.PositionCount, kMaxPositionCount);
  // The model's own position is the counter because the solving steps read it. A full pass leaves
  // it at n, one past the last position.
  for (m.CurrentPosition = 0; m.CurrentPosition < n; ++m.CurrentPosition) {
    if (AskStop()) return false;
    SolveCurrent();
  }
  return true;
}

// Gives the reason for the first criterion whose value the engine does not compute on this model,
// or an empty string. Only reduced-load curves and reactions are examined.
std::string SynthesisCriteriaNotComputed(SolveContext& ctx, const MODEL& model, const Vector* table,
                                         const SynthesisTask& task, int lang) {
  const auto refuse = [&](int j, const std::string& why) {
    return LangText(lang, ProgramMessage::SynCriterionNotComputed, {std::to_string(j + 1), why});
  };
  for (int j = 0; j < kSynCriterionCount; ++j) {
    const SynCriterion& c = task.Criteria[j];
    if (c.Kind == 10) {
      const std::vector<int> uncomputed =
          ReducedLoadsUncomputedBy(model.ContourCount, model.ContourOrder, model.Contours, table, model.Loads);
      if (!uncomputed.empty()) return refuse(j, ReducedLoadsCoverNote(lang, uncomputed));
    }
    if (c.Kind != 11 || !IsModelVector(c.VectorNo)) continue;
    const ReactionCover cover =
        VectorReactionCover(model.ContourCount, model.ContourOrder, model.Contours, table, c.VectorNo);
    if (cover != ReactionCover::Computed) return refuse(j, VectorReactionCoverNote(lang, {c.VectorNo}, cover));
    const MechanismReading* reading = ReadingAt(ctx, model, table);
    if (reading && WeldEnd(*reading, c.VectorNo, c.ElementNo)) {
      const int across =
          ReactionNeighbour(model.ContourCount, model.ContourOrder, model.Contours, c.VectorNo, c.ElementNo);
      return refuse(j, "R" + std::to_string(c.VectorNo) + "-" + std::to_string(across) + ": " + LangText(lang, 3814));
    }
  }
  return {};
}

double GoldenNarrow(const std::function<double(double)>& g, double a, double b, double tolerance,
                    const std::function<bool()>& stop) {
  // The golden fraction keeps the inner point of the kept part where the next step needs
  // it, so the minimum never leaves the bracket.
  const double c = (3.0 - std::sqrt(5.0)) / 2.0;
  double x1 = a + c * (b - a), g1 = g(x1);
  double x2 = b - c * (b - a), g2 = g(x2);
  double last = x2;
  for (int it = 0; it < kGoldenIterationCap; ++it) {
    // Tested before the values are compared, as g has no real result to return once stopped.
    if (stop && stop()) break;
    if (g1 <= g2) {
      b = x2;
      x2 = x1;
      g2 = g1;
      x1 = last = a + c * (b - a);
      g1 = g(x1);
    } else {
      a = x1;
      x1 = x2;
      g1 = g2;
      x2 = last = b - c * (b - a);
      g2 = g(x2);
    }
    // Written as a negation so that a bracket that is not a number also ends the loop. Each step
    // leaves about 0.618 of the width: from 10 to below 0.1 takes 10 steps.
    if (!(std::fabs(a - b) > tolerance)) break;
  }
  return last;
}

int SynthesisSearch::GoldenSection(int i) {
  SynParam& p = task_.Params[i];
  auto g = [&](double x) {
    // Overwrites the task's Step with the trial value, which op 8 then writes into the model.
    p.Step = x;
    SynParamOp(8, i);
    if (!SolveAllPositions()) return 0.0;
    const double f = ReadCriterion();
    return task_.SeekMaximum == 0 ? f : -f;
  };
  (void)GoldenNarrow(g, p.Start, p.End, task_.GoldenTolerance, [this] { return stopped_; });
  if (stopped_) return 0;
  // The model still holds the point of the last call of g, and that is what becomes the best.
  for (int k = 0; k < kSynParamCount; ++k) SynParamOp(3, k);
  return 1;
}

SynthesisOutcome RunSynthesis(ModelDocument& doc, SolveContext& ctx, SynthesisTask& task, SynthesisRunState& st,
                              const SynthesisHooks& hooks) {
  SynthesisOutcome out;
  const int lang = hooks.Language;
  MODEL& m = doc.Model;
  const int entryPosition = m.CurrentPosition;
  if (task.Method != SynEnumeration && task.Method != SynScanning && task.Method != SynGolden) {
    out.Label = LangText(lang, 39214);
    return out;
  }
  // What the run changes beyond the varied quantities (the solved values of every vector)
  // comes back whenever the model is to be as it was.
  const std::vector<Vector> before(doc.VectorTable(), doc.VectorTable() + kVectorTableSize);
  SynthesisSearch s(doc, ctx, task, st, hooks);
  auto allOps = [&](int op) {
    for (int i = 0; i < kSynParamCount; ++i) s.SynParamOp(op, i);
  };
  // The table brings back the vectors, solved values included; op 4 is still needed for the forces
  // and moments, which lie outside the table.
  auto restore = [&] {
    std::copy(before.begin(), before.end(), doc.VectorTable());
    allOps(4);
  };
  auto draw = [&](int y, const std::string& text) {
    if (!task.FastMode && hooks.Draw) hooks.Draw(y, text);
  };

  // Scanning uses Low and High as working values and starts them afresh; enumeration reads them as
  // the given bounds.
  if (task.Method != SynEnumeration)
    for (SynCriterion& c : task.Criteria) c.Low = c.High = 0;
  st.IterationCount = 0;
  st.Acceptance = 0;
  st.CriterionText = std::string(62, '_');
  // Must precede the first write of a start value, or the values to return to would be lost.
  allOps(0);
  s.SynParamOp(1, 0);

  const int64_t total = SynthesisCombinationCount(task);
  const int n = ClampCount(m.PositionCount, kMaxPositionCount);
  std::string levelText[kSynParamCount];

  // One combination; true when it ends the run (accepted, or stopped).
  auto evaluate = [&]() -> bool {
    // Enumeration judges each combination alone. Scanning lets the count run on, so that it is
    // nonzero at the end if anything was taken as best.
    if (task.Method == SynEnumeration) st.Acceptance = 0;
    m.CurrentPosition = 0;
    if (doc.Config.CfgEngineForIntermediate == 1) (void)ApplyChamberForces(doc, ctx);
    m.CurrentPosition = 0;
    while (m.CurrentPosition < n) {
      if (task.Method == SynGolden) {
        // GoldenSection passes through all positions itself and leaves the position at n, so the
        // loop around it runs once.
        st.Acceptance = s.GoldenSection(0);
        if (s.Stopped()) return true;
      } else {
        if (s.AskStop()) return true;
        s.SolveCurrent();
        if (task.Method == SynEnumeration)
          st.Acceptance = s.CheckCriteria(st.Acceptance);
        else
          st.Acceptance = s.ScanStep(st.IterationCount == 0 ? 0 : (task.Absolute ? 1 : 2), m.CurrentPosition, n,
                                     st.Acceptance, task.SeekMaximum);
      }
      if (m.CurrentPosition >= n - 1)
        draw(367,
             LangText(lang, 39217) + std::to_string(st.IterationCount) + " Pos -" + std::to_string(m.CurrentPosition));
      draw(384, st.CriterionText);
      ++m.CurrentPosition;
    }
    // With 36 positions and 2 criteria counted, a combination is accepted at 72.
    return task.Method == SynEnumeration && st.Acceptance == n * task.CountedCriteria;
  };

  bool stopped = false, accepted = false;
  // One loop per parameter, nested by recursion: counts of 3 and 2, with 1 in the other slots,
  // give 6 combinations. A slot with Count 0 would keep everything below it from running, so an
  // unused one needs 1.
  std::function<bool(int)> level = [&](int k) -> bool {
    for (st.LoopIndex[k] = 0; st.LoopIndex[k] < task.Params[k].Count; ++st.LoopIndex[k]) {
      if (!task.FastMode) {
        const std::string head = k == 0 ? LangText(lang, 39215) + "1" : levelText[k - 1] + ", " + std::to_string(k + 1);
        levelText[k] = head + LangText(lang, 39216) + std::to_string(st.LoopIndex[k]);
      }
      if (k < kSynParamCount - 1) {
        s.SynParamOp(1, k + 1);
        if (level(k + 1)) return true;
      } else {
        draw(350, levelText[k] + "    ");
        if (evaluate()) {
          stopped = s.Stopped();
          accepted = !stopped;
          return true;
        }
        ++st.IterationCount;
        if (hooks.Progress) hooks.Progress(st.IterationCount, total);
      }
      // Also runs after the last pass, so the model ends one step beyond the last value tried.
      s.SynParamOp(2, k);
    }
    return false;
  };
  (void)level(0);
  out.Solves = s.Solves();

  auto askKeep = [&] { return !hooks.AskKeep || hooks.AskKeep(); };
  if (stopped) {
    restore();
    out.End = SynthesisEnd::Stopped;
  } else if (accepted) {
    allOps(3);
    out.End = SynthesisEnd::Accepted;
    out.ShownIterations = st.IterationCount;
    out.Label = LangText(lang, 39212) + std::to_string(st.IterationCount);
    out.Kept = askKeep();
    if (!out.Kept) restore();
  } else if (task.Method != SynEnumeration && st.Acceptance != 0) {
    // The loops have moved the model on, so the best values are written back.
    allOps(5);
    out.End = SynthesisEnd::Found;
    // The counter has gone past the last combination here, while an accepted one returns before it
    // is raised.
    out.ShownIterations = st.IterationCount - 1;
    out.Label = LangText(lang, 39212) + std::to_string(st.IterationCount - 1);
    out.Kept = askKeep();
    if (!out.Kept) restore();
  } else {
    restore();
    out.End = SynthesisEnd::NotFound;
    out.Label = LangText(lang, 39214);
  }
  // The position served as loop counter, so each ending puts it back.
  m.CurrentPosition = entryPosition;
  return out;
}

std::string KeepSynthesisValues(ModelDocument& doc, SolveContext& ctx, const ModelDocument& run,
                                const SynthesisTask& task) {
  for (const SynParam& p : task.Params)
    if (p.Kind != 0)
      QuantitySet(doc, p.Kind, p.VectorNo, p.ElementNo, QuantityGet(run, p.Kind, p.VectorNo, p.ElementNo));
  std::string reason;
  if (doc.Config.CfgEngineForIntermediate == 1) {
    const ModuleOutcome forces = ApplyChamberForces(doc, ctx);
    // A refused or failed module gives the reason to return, but the values stay written and the
    // solve still follows.
    if (forces.kind == ModuleOutcome::Refused || forces.kind == ModuleOutcome::Failed) reason = forces.message;
  }
  MODEL& m = doc.Model;
  (void)SolvePosition(ctx, m, doc.VectorTable());  // a contour that does not close is a problem of the context
  return reason;
}
