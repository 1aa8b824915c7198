/*
 * Collects what went wrong during a run and condenses it into one message for the user. Reports of
 * the same kind and subject share a record that gathers their positions, while a separate list
 * holds the positions left without a solution by an unread series or a stopped solve. Partial
 * collections can be merged into one, and the summary names a single problem in full and counts
 * the rest.
 */
#include "engine/run_problems.h"

#include <algorithm>

#include "model/document_host.h"
#include "texts/program_text.h"

namespace {

// Keeps the list ascending and free of duplicates, which PositionRanges relies on. A negative
// position stands for none and is dropped.
void Insert(std::vector<int>& positions, int position) {
  if (position < 0) return;
  const auto it = std::lower_bound(positions.begin(), positions.end(), position);
  if (it == positions.end() || *it != position) positions.insert(it, position);
}

}  // namespace

// The record is made even when the position is negative, so a problem tied to no position still
// shows up with an empty list.
void RunProblems::Add(ProblemKind kind, const std::string& subject, int position) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [&](const RunProblem& p) { return p.kind == kind && p.subject == subject; });
  if (it == items_.end()) {
    items_.push_back(RunProblem{kind, subject, {}});
    // Taken again because push_back may reallocate and invalidate the old iterator.
    it = items_.end() - 1;
  }
  Insert(it->positions, position);
}

void RunProblems::SeriesNotRead(const std::string& file, int position) {
  Add(ProblemKind::SeriesNotRead, file, position);
  Insert(notComputed_, position);
}

void RunProblems::SeriesNotWritten(const std::string& file, int position) {
  Add(ProblemKind::SeriesNotWritten, file, position);
}

void RunProblems::ContourNotClosed(int contour, int position) {
  Add(ProblemKind::ContourNotClosed, std::to_string(contour), position);
}

void RunProblems::ContourStartNotPlaced(int contour, int position) {
  Add(ProblemKind::ContourStartNotPlaced, std::to_string(contour), position);
}

void RunProblems::SolveStopped(int position) {
  Add(ProblemKind::SolveStopped, std::string(), position);
  Insert(notComputed_, position);
}

// Replays each record of the part through the other Add, so matching kinds and subjects join and
// new ones go to the end in the part's order. The -1 carries over a record without positions,
// which the inner loop would lose. That Add does not touch notComputed_, so it is merged
// separately.
void RunProblems::Add(const RunProblems& part) {
  for (const RunProblem& p : part.items_) {
    if (p.positions.empty()) Add(p.kind, p.subject, -1);
    for (int position : p.positions) Add(p.kind, p.subject, position);
  }
  for (int position : part.notComputed_) Insert(notComputed_, position);
}

// Each pass takes the longest run of consecutive numbers from i to j: 1, 2, 3, 5, 7, 8 gives "1-3,
// 5, 7-8". The input must be ascending without repeats.
std::string PositionRanges(const std::vector<int>& positions) {
  std::string text;
  for (std::size_t i = 0; i < positions.size();) {
    std::size_t j = i;
    while (j + 1 < positions.size() && positions[j + 1] == positions[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += std::to_string(positions[i]);
    if (j > i) text += "-" + std::to_string(positions[j]);
    i = j + 1;
  }
  return text;
}

std::string RunProblems::Summary(int language) const {
  if (items_.empty()) return {};
  // A solve the user stopped is named first: the model stayed as it was.
  const auto stopped = std::find_if(items_.begin(), items_.end(),
                                    [](const RunProblem& p) { return p.kind == ProblemKind::SolveStopped; });
  // Without a stopped solve, the problem recorded first is the one named.
  const RunProblem& first = stopped != items_.end() ? *stopped : items_.front();
  // A problem tied to no position (a series that could not be written at all) is said
  // without a list of positions.
  const bool anywhere = first.positions.empty();
  ProgramMessage what;
  switch (first.kind) {
    case ProblemKind::SeriesNotRead:
      what = anywhere ? ProgramMessage::RunSeriesNotReadWhole : ProgramMessage::RunSeriesNotRead;
      break;
    case ProblemKind::SeriesNotWritten:
      what = anywhere ? ProgramMessage::RunSeriesNotWrittenWhole : ProgramMessage::RunSeriesNotWritten;
      break;
    case ProblemKind::ContourStartNotPlaced:
      what = anywhere ? ProgramMessage::RunContourStartNotPlacedWhole : ProgramMessage::RunContourStartNotPlaced;
      break;
    case ProblemKind::SolveStopped:
      what = ProgramMessage::RunSolveStopped;
      break;
    default:
      what = anywhere ? ProgramMessage::RunContourNotClosedWhole : ProgramMessage::RunContourNotClosed;
      break;
  }
  const std::string where =
      anywhere ? std::string() : LangText(language, ProgramMessage::RunPositions, {PositionRanges(first.positions)});
  // The count is of every position a problem touched: a contour that did not close leaves
  // its position without a solution, as a series not read does.
  std::vector<int> touched;
  // Insert drops repeats, so a position hit by two problems counts once: lists 3, 4 and 4, 5 give
  // 3 touched positions.
  for (const RunProblem& p : items_)
    for (int position : p.positions) Insert(touched, position);
  const std::string count = std::to_string(items_.size()), named = LangText(language, what, {first.subject, where});
  std::string text =
      touched.empty() ? LangText(language, ProgramMessage::RunSummaryNoPosition, {count, named})
                      : LangText(language, ProgramMessage::RunSummary, {count, std::to_string(touched.size()), named});
  // One problem is already named, so three records add a remark about 2 more.
  if (items_.size() > 1) text += LangText(language, ProgramMessage::RunMore, {std::to_string(items_.size() - 1)});
  return text;
}

void ShowRunProblems(const RunProblems& problems, DocumentHost& host, int language) {
  if (!problems.Empty()) host.Message(problems.Summary(language));
}
