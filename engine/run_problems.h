#pragma once
// What went wrong in a run of the engine: series that could not be read or written (with
// the series' file name and the positions), contours that did not close, contours not
// computed because nothing places their start (with the positions) and solves the user
// stopped. A run collects them over the whole cycle; the window shows them once, in one short
// message, never per position. A position whose series could not be read is not computed: its values are not
// shown as if it were.
#include <string>
#include <vector>

class DocumentHost;

enum class ProblemKind { SeriesNotRead, SeriesNotWritten, ContourNotClosed, ContourStartNotPlaced, SolveStopped };

struct RunProblem {
  ProblemKind kind;
  std::string subject;         // the series' file name, or the contour number
  std::vector<int> positions;  // ascending, without repeats; empty when tied to none
};

class RunProblems {
 public:
  // A series record that could not be read at `position`; the position is not computed.
  void SeriesNotRead(const std::string& file, int position);
  // A series or track record that could not be written (position -1: not one position).
  void SeriesNotWritten(const std::string& file, int position);
  // A contour that did not close at `position`.
  void ContourNotClosed(int contour, int position);
  // A contour not computed at `position`: no contour solved before it places its start.
  void ContourStartNotPlaced(int contour, int position);
  // The user stopped the walk to `position`, which is not computed; the model is as it was.
  // The summary names it first.
  void SolveStopped(int position);
  // The problems of a part of this run that was computed with a context of its own.
  void Add(const RunProblems& part);

  bool Empty() const { return items_.empty(); }
  const std::vector<RunProblem>& Items() const { return items_; }
  // Positions not computed, ascending.
  const std::vector<int>& NotComputed() const { return notComputed_; }

  // One short message: how many problems and how many positions they touched (any problem
  // at a position, a contour that did not close too), then the first problem named with its
  // positions, and how many more there are.
  std::string Summary(int language) const;

 private:
  void Add(ProblemKind kind, const std::string& subject, int position);
  std::vector<RunProblem> items_;
  std::vector<int> notComputed_;
};

// Positions as a short list of ranges: "3, 5-9, 12".
std::string PositionRanges(const std::vector<int>& positions);

// Shows the problems of a run once through the host (a message); nothing when there are none.
void ShowRunProblems(const RunProblems& problems, DocumentHost& host, int language);
