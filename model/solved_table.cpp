#include "model/solved_table.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "model/clamp_count.h"
#include "model/user_work.h"

namespace {

constexpr std::size_t kSolvedBytes = SolvedTableMark::kSolvedBytes;

// The part of a contour record a solve goes by: its bytes up to its closure result, but for
// the branch the solve took, which counts as 0. In words of 8 bytes, the branch in the upper
// half of one (the record is little-endian, as the file).
constexpr std::size_t kContourWords = offsetof(CONTUR, Failure) / 8;
constexpr std::size_t kBranchWord = offsetof(CONTUR, VariantNow) / 8;
static_assert(offsetof(CONTUR, Failure) % 8 == 0 && offsetof(CONTUR, VariantNow) == kBranchWord * 8 + 4);
constexpr uint64_t kBranchMask = 0x00000000ffffffffull;

constexpr char kNameWithoutEnd = 1;

// Visits the inputs of a model as pieces of bytes, in one order: sink(data, size),
// sink.Value(v) and sink.Contour(record) return false to stop. The pieces are as large as the
// record's layout allows (a walk compares them at every step), so a few settings that lie
// among them count too (the zero-position setting, the file mode): a change of those only
// makes the next solve take the walk's state anew.

template <class Sink>
bool VisitModel(const MODEL& m, Sink& sink) {
  const auto* record = reinterpret_cast<const unsigned char*>(&m);
  const auto span = [&](const unsigned char* base, std::size_t from, std::size_t to) {
    return sink(base + from, to - from);
  };
  // The derivative method, the kind of model and the contours in solving order; the
  // arguments in use, the file mode and the units.
  constexpr std::size_t kHead = offsetof(MODEL, DerivMethod);
  constexpr std::size_t kHeadEnd = offsetof(MODEL, ContourOrder) + sizeof(MODEL::ContourOrder);
  constexpr std::size_t kArgs = offsetof(MODEL, ArgCount), kArgsEnd = offsetof(MODEL, Units) + sizeof(ED_IZM);
  if (!span(record, kHead, kHeadEnd) || !sink.Value(m.PositionCount) || !span(record, kArgs, kArgsEnd)) return false;
  const int contours = ClampCount(m.ContourCount, kModelContourCount);
  for (int i = 0; i < contours; ++i) {
    const int c = m.ContourOrder[i];
    if (c < 1 || c > kMaxContourNumber) continue;
    // The angle sweep closes the next contour with its own, so both records count.
    const int last = m.Contours[c].TypeCode == 5 ? std::min(c + 1, kMaxContourNumber) : c;
    for (int k = c; k <= last; ++k)
      if (!sink.Contour(m.Contours[k])) return false;
  }
  // A series: the vector and the kind it drives and its file name up to its end (a name of
  // the whole field, which has none, with a byte no name ends with after it).
  const auto series = [&](const Arg& a) {
    const std::size_t length = strnlen(a.FileName, sizeof a.FileName);
    if (!sink.Value(a.VectorNo) || !sink.Value(a.ParamKind)) return false;
    return length < sizeof a.FileName ? sink(a.FileName, length + 1)
                                      : sink(a.FileName, length) && sink.Value(kNameWithoutEnd);
  };
  const int args = ClampCount(m.ArgCount, kModelArgCount);
  for (int i = 0; i < args; ++i)
    if (!series(m.Args[i])) return false;
  return series(m.TimeArg);
}

uint64_t Word(const void* at) {
  uint64_t w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

// The solved parts of `count` records of a table, kept one after another: compared and copied
// word by word in one loop (a call of the library's memcmp or memcpy for each record of a few
// hundred bytes cost a walk more than the bytes themselves).
constexpr std::size_t kSolvedWords = kSolvedBytes / 8;
static_assert(kSolvedBytes % 8 == 0);

bool SameSolvedParts(const unsigned char* kept, const Vector* table, int count) {
  for (int v = 0; v < count; ++v) {
    const auto* a = kept + std::size_t(v) * kSolvedBytes;
    const auto* b = reinterpret_cast<const unsigned char*>(&table[v]);
    uint64_t diff = 0;
    for (std::size_t w = 0; w < kSolvedWords; ++w) diff |= Word(a + 8 * w) ^ Word(b + 8 * w);
    if (diff != 0) return false;
  }
  return true;
}

void KeepSolvedParts(unsigned char* kept, const Vector* table, int count) {
  for (int v = 0; v < count; ++v) {
    unsigned char* to = kept + std::size_t(v) * kSolvedBytes;
    const auto* from = reinterpret_cast<const unsigned char*>(&table[v]);
    for (std::size_t w = 0; w < kSolvedWords; ++w) {
      const uint64_t word = Word(from + 8 * w);
      std::memcpy(to + 8 * w, &word, sizeof word);
    }
  }
}

// Compares pieces of bytes in order with the bytes kept, from the start.
class InputsCursor {
 public:
  explicit InputsCursor(const std::string& kept) : at_(kept.data()), end_(kept.data() + kept.size()) {}
  bool operator()(const void* data, std::size_t size) {
    if (size > std::size_t(end_ - at_) || std::memcmp(at_, data, size) != 0) return false;
    at_ += size;
    return true;
  }
  template <class T>
  bool Value(const T& v) {
    if constexpr (sizeof(T) <= 8 && std::is_integral_v<T>) {
      if (sizeof(T) > std::size_t(end_ - at_)) return false;
      T kept;
      std::memcpy(&kept, at_, sizeof kept);
      at_ += sizeof kept;
      return kept == v;
    } else {
      return (*this)(&v, sizeof v);
    }
  }
  bool Contour(const CONTUR& record) {
    if (kContourWords * 8 > std::size_t(end_ - at_)) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    static constexpr auto kMask = [] {
      std::array<uint64_t, kContourWords> mask{};
      for (std::size_t w = 0; w < kContourWords; ++w) mask[w] = w == kBranchWord ? kBranchMask : ~0ull;
      return mask;
    }();
    uint64_t diff = 0;
    for (std::size_t w = 0; w < kContourWords; ++w) diff |= (Word(bytes + 8 * w) & kMask[w]) ^ Word(at_ + 8 * w);
    at_ += kContourWords * 8;
    return diff == 0;
  }
  bool AtEnd() const { return at_ == end_; }

 private:
  const char* at_;
  const char* end_;
};

// Appends the pieces to the bytes kept.
struct InputsAppender {
  std::string& bytes;
  bool operator()(const void* data, std::size_t size) {
    bytes.append(static_cast<const char*>(data), size);
    return true;
  }
  template <class T>
  bool Value(const T& v) {
    return (*this)(&v, sizeof v);
  }
  bool Contour(const CONTUR& record) {
    const std::size_t at = bytes.size();
    bytes.append(reinterpret_cast<const char*>(&record), kContourWords * 8);
    std::memset(bytes.data() + at + kBranchWord * 8 + 4, 0, 4);
    return true;
  }
};

template <class Sink>
bool VisitInputs(const MODEL& model, const MODEL* intermediate, Sink& sink) {
  const bool stepping = intermediate != nullptr;
  if (!sink.Value(stepping) || !VisitModel(model, sink)) return false;
  return !intermediate || VisitModel(*intermediate, sink);
}

// One of the process's two counters (the other numbers the series stores' generations,
// SeriesStore::NewSeriesGeneration): every mark, history, walk and solve chain of every
// document takes its number here, so no two ever compare equal by chance, whichever thread
// (a window's, an analysis run's) takes it.
std::atomic<uint64_t> gLastNumber{0};

// A number no mark or history of the process had.
uint64_t NewNumber() { return ++gLastNumber; }

// The walk's history keeps the state after every kHistoryStride-th step (more apart where the
// states would take more than kHistoryBudget): a walk writes a state to memory that no cache
// holds once in so many steps, and a jump solves at most that many steps.
constexpr int kHistoryStride = 8;
constexpr std::size_t kHistoryBudget = std::size_t(64) << 20;

// What the walk works out, taken into `origin` (the solved parts of the first `count` records
// of `table`) from `before` (an origin of as many records or fewer; empty: nothing is taken).
// A record `before` does not cover keeps what the table holds.
// Which bytes those are: the fields a solve may work out (the link coefficients, the gear
// links' source angles, the values, rates and accelerations) filled with ones in a probe,
// then cleared as the given part clears them; the scratch record 0 is worked out whole.
void TakeWorkedOut(const std::vector<unsigned char>& before, const MODEL& model, const MODEL* applied,
                   const Vector* table, int count, unsigned char* origin) {
  if (before.empty()) return;
  constexpr std::size_t kFrom = offsetof(Vector, LinkCoef), kTo = offsetof(Vector, LocalFrame);
  thread_local std::vector<Vector> probe(kVectorTableSize);
  std::copy(table, table + count, probe.begin());
  for (int v = 0; v < count; ++v) std::memset(reinterpret_cast<unsigned char*>(&probe[v]) + kFrom, 0xff, kTo - kFrom);
  ClearWorkedOutFields(probe.data(), count, model, applied);
  const std::size_t covered = std::min(std::size_t(count) * kSolvedBytes, before.size());
  for (int v = 0; v < count; ++v) {
    const auto* cleared = reinterpret_cast<const unsigned char*>(&probe[v]);
    for (std::size_t b = 0; b < kSolvedBytes; ++b) {
      const std::size_t at = v * kSolvedBytes + b;
      const bool workedOut = v == 0 || (b >= kFrom && b < kTo && cleared[b] == 0);
      if (workedOut && at < covered) origin[at] = before[at];
    }
  }
}

}  // namespace

uint64_t NewSolveChain() { return NewNumber(); }

// ---- The uninterrupted walk --------------------------------------------------------------

// The walk accounting is the thread's, not the document's: a walk is a loop of one thread,
// and a run on a thread of its own (the analysis, the synthesis) keeps its walks and solves
// apart from the windows' on the GUI thread.
using solved_table_detail::tCurrentWalk;
using solved_table_detail::tLastSolve;

namespace {
// How many times something other than a solve wrote into a table on the thread.
thread_local uint64_t tTableWrites = 0;
}  // namespace

UninterruptedWalk::UninterruptedWalk() : outer_(tCurrentWalk) { tCurrentWalk = NewNumber(); }
UninterruptedWalk::~UninterruptedWalk() { tCurrentWalk = outer_; }
void UninterruptedWalk::NoteTableWritten() {
  tLastSolve = 0;
  ++tTableWrites;
}

SolvesApart::SolvesApart() : lastSolve_(tLastSolve), writes_(tTableWrites) {}
SolvesApart::~SolvesApart() {
  if (tTableWrites == writes_) tLastSolve = lastSolve_;
}

bool SolveInputs::Same(const MODEL& model, const MODEL* intermediate) const {
  InputsCursor cursor(bytes_);
  return !bytes_.empty() && VisitInputs(model, intermediate, cursor) && cursor.AtEnd();
}

void SolveInputs::Take(const MODEL& model, const MODEL* intermediate) {
  bytes_.clear();
  InputsAppender append{bytes_};
  VisitInputs(model, intermediate, append);
}

// ---- The mark ----------------------------------------------------------------------------

const unsigned char* SolvedTableMark::Bytes(const WalkHistory& history, bool ownCopy) const {
  if (!inHistory_) return ownCopy ? own_.data() : nullptr;
  return history.Epoch() == epoch_ ? history.Kept(step_.index) : nullptr;
}

bool SolvedTableMark::SameAsLeft(const MODEL& model, const MODEL* intermediate, const WalkHistory& history,
                                 const Vector* table, bool ownCopy) const {
  if (!inputs_.Same(model, intermediate)) return false;
  const unsigned char* bytes = Bytes(history, ownCopy);
  return bytes && SameSolvedParts(bytes, table, count_);
}

bool SolvedTableMark::Holds(const SolveSource& source, const MODEL& model, const MODEL* intermediate, int index,
                            const WalkHistory& history, const Vector* table) const {
  return Names(source, index, history) && SameAsLeft(model, intermediate, history, table, ownKept_);
}

void SolvedTableMark::CheckLeftInWalk(const MODEL& model, const MODEL* intermediate, int index,
                                      const WalkHistory& history, const Vector* table) const {
  // The copy the build with the checks keeps within a walk too, for this comparison only.
  if (!SameAsLeft(model, intermediate, history, table, true)) {
    std::fprintf(stderr,
                 "velt: the table or the model's inputs changed within an uninterrupted walk after its step %d\n",
                 index);
    std::abort();
  }
}

void SolvedTableMark::KeepOwnCopy(const Vector* table) {
  // The copy's buffer stays from step to step (nothing allocated or cleared).
  const std::size_t size = static_cast<std::size_t>(count_) * kSolvedBytes;
  if (own_.size() != size) own_.resize(size);
  KeepSolvedParts(own_.data(), table, count_);
  ownKept_ = walk_ == 0;
}

// ---- The walk's history ------------------------------------------------------------------

void GivenPart(const Vector* table, int count, const MODEL& model, const MODEL* intermediate,
               std::vector<unsigned char>& out) {
  count = ClampCount(count, kVectorTableSize);
  // Scratch of the thread: the records past `count` hold whatever they held, and only the
  // first `count` are read back.
  thread_local std::vector<Vector> copy(kVectorTableSize);
  std::copy(table, table + count, copy.begin());
  ClearWorkedOutFields(copy.data(), count, model, intermediate);
  out.resize(static_cast<std::size_t>(count) * kSolvedBytes);
  KeepSolvedParts(out.data(), copy.data(), count);
}

bool WalkHistory::MadeFor(const SolveSource& source, const MODEL& model, const MODEL* stepping, const MODEL* applied,
                          const Vector* table, int count, std::vector<unsigned char>& given) const {
  GivenPart(table, count, model, applied, given);
  return epoch_ != 0 && count_ == count && source_ == source && inputs_.Same(model, stepping) && given_ == given;
}

void WalkHistory::Start(const SolveSource& source, const MODEL& model, const MODEL* stepping, const MODEL* applied,
                        const Vector* table, int count, int steps, std::vector<unsigned char> given) {
  count = ClampCount(count, kVectorTableSize);
  const std::size_t size = static_cast<std::size_t>(count) * kSolvedBytes;
  std::vector<unsigned char> origin(size);
  KeepSolvedParts(origin.data(), table, count);
  // What the walk works out comes from the origin before: the table as the model was opened,
  // whatever position the table stands at now.
  TakeWorkedOut(origin_, model, applied, table, count, origin.data());
  source_ = source;
  inputs_.Take(model, stepping);
  epoch_ = NewNumber();
  count_ = count;
  steps_ = std::max(steps, 1);
  const std::size_t all = size * std::size_t(steps_);
  // A power of two: a walk's step asks whether it is one to keep with a mask, not a division.
  const std::size_t stride = std::max<std::size_t>(kHistoryStride, (all + kHistoryBudget - 1) / kHistoryBudget);
  strideShift_ = 0;
  while ((std::size_t(1) << strideShift_) < stride) ++strideShift_;
  stride_ = 1 << strideShift_;
  given_ = std::move(given);
  origin_ = std::move(origin);
  // The states' memory stays from one start to the next; none is read before it is kept.
  states_.resize(size * std::size_t((steps_ + stride_ - 1) / stride_));
  kept_.assign(std::size_t((steps_ + stride_ - 1) / stride_), false);
}

void WalkHistory::OriginInto(const MODEL& model, const MODEL* applied, Vector* table) const {
  if (origin_.empty()) return;
  std::vector<unsigned char> origin(std::size_t(kVectorTableSize) * kSolvedBytes);
  KeepSolvedParts(origin.data(), table, kVectorTableSize);
  TakeWorkedOut(origin_, model, applied, table, kVectorTableSize, origin.data());
  for (int v = 0; v < kVectorTableSize; ++v)
    std::memcpy(static_cast<void*>(&table[v]), origin.data() + v * kSolvedBytes, kSolvedBytes);
}

int WalkHistory::KeptBefore(int index) const {
  for (int i = std::min(index, steps_) - 1; i >= 0; --i)
    if ((i & (stride_ - 1)) == stride_ - 1 && kept_[std::size_t(i >> strideShift_)]) return i;
  return -1;
}

const unsigned char* WalkHistory::Kept(int index) const {
  if (epoch_ == 0 || index < 0 || index >= steps_ || (index & (stride_ - 1)) != stride_ - 1 ||
      !kept_[std::size_t(index >> strideShift_)])
    return nullptr;
  return states_.data() + std::size_t(index >> strideShift_) * std::size_t(count_) * kSolvedBytes;
}

void WalkHistory::Restore(int index, Vector* table) const {
  const unsigned char* state = index < 0 ? origin_.data() : Kept(index);
  if (!state || epoch_ == 0) return;
  for (int v = 0; v < count_; ++v) std::memcpy(static_cast<void*>(&table[v]), state + v * kSolvedBytes, kSolvedBytes);
}

const unsigned char* WalkHistory::KeepState(int index, const Vector* table) {
  unsigned char* state = states_.data() + std::size_t(index >> strideShift_) * std::size_t(count_) * kSolvedBytes;
  KeepSolvedParts(state, table, count_);
  kept_[std::size_t(index >> strideShift_)] = true;
  return state;
}

void WalkHistory::Clear() { *this = WalkHistory(); }

void WalkHistory::MoveTo(const SolveSource& from, const SolveSource& to) {
  if (epoch_ == 0) return;
  if (source_ == from) source_ = to;
  // No mark of the other table names a state of this one.
  epoch_ = NewNumber();
}

// ---- The records a solve uses ---------------------------------------------------------------

namespace {

void NoteVector(int v, int& highest) {
  if (InVectorTable(v) && v > highest) highest = v;
}

void NoteModelVectors(const MODEL& m, int& highest) {
  const int contours = ClampCount(m.ContourCount, kModelContourCount);
  for (int i = 0; i < contours; ++i) {
    const int c = m.ContourOrder[i];
    if (c < 1 || c > kMaxContourNumber) continue;
    for (int k = c; k <= c + 1 && k <= kMaxContourNumber; ++k) {
      const CONTUR& record = m.Contours[k];
      const int count = ClampCount(record.VectorCount, kContourVectorMax);
      for (int j = 0; j < count; ++j) NoteVector(record.Vectors[j], highest);
      for (int j = 0; j < kUnknownSlotCount; ++j) NoteVector(record.UnknownVector[j], highest);
      NoteVector(record.StartVector, highest);
    }
  }
  const int args = ClampCount(m.ArgCount, kModelArgCount);
  for (int i = 0; i < args; ++i) NoteVector(m.Args[i].VectorNo, highest);
}

}  // namespace

int SolvedVectorCount(const MODEL& model, const MODEL* intermediate, const Vector* table) {
  int highest = 0;
  NoteModelVectors(model, highest);
  if (intermediate) NoteModelVectors(*intermediate, highest);
  // The links of the vectors met name their sources, which may lie higher; each pass over the
  // records found so far takes in the sources they name, until none is new.
  for (int done = 0; done < highest;) {
    const int upTo = highest;
    for (int v = done + 1; v <= upTo; ++v)
      for (int k = 0; k < 3; ++k)
        if (IsVectorParam(table[v].LinkSourceParam[k])) NoteVector(table[v].LinkSource[k], highest);
    done = upTo;
  }
  return highest + 1;
}
