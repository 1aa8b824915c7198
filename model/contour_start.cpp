#include "model/contour_start.h"

#include "model/clamp_count.h"
#include "model/vector_record.h"
#include "texts/program_text.h"

ContourSet UnplacedStartContours(int contourCount, const int32_t* contourOrder, const CONTUR* contours) {
  ContourSet seen, unplaced;
  const int n = ClampCount(contourCount, kModelContourCount);
  // Contours started at given points are placed whatever the order: the solve asks this at
  // every position, and most models have no other.
  bool relative = false;
  for (int i = 0; i < n && !relative; ++i) {
    const int c = contourOrder[i];
    relative = c >= 1 && c <= kMaxContourNumber && contours[c].StartMode != 0;
  }
  if (!relative) return unplaced;
  std::bitset<kVectorTableSize> placed;  // vectors whose end a placed contour gave
  for (int i = 0; i < n; ++i) {
    const int c = contourOrder[i];
    if (c < 1 || c > kMaxContourNumber || seen.test(std::size_t(c))) continue;
    seen.set(std::size_t(c));
    const CONTUR& C = contours[c];
    // The contour's own vectors are placed only after its start: they cannot place it.
    // Vector 0 is no vector: a start relative to it is the point given, as a fixed start.
    if (C.StartMode != 0 && C.StartVector != 0 &&
        !(IsModelVector(C.StartVector) && placed.test(std::size_t(C.StartVector)))) {
      unplaced.set(std::size_t(c));
      continue;
    }
    for (int k = 0; k < ClampCount(C.VectorCount, kContourVectorMax); ++k)
      if (IsModelVector(C.Vectors[k])) placed.set(std::size_t(C.Vectors[k]));
  }
  return unplaced;
}

ContourSet UnplacedStartContours(const MODEL& model) {
  return UnplacedStartContours(model.ContourCount, model.ContourOrder, model.Contours);
}

std::string UnplacedStartText(int language, int contour, int vector) {
  return LangText(language, ProgramMessage::ContourStartNotPlaced, {std::to_string(contour), std::to_string(vector)});
}

std::string UnplacedStartNote(const MODEL& model, int language) {
  const ContourSet unplaced = UnplacedStartContours(model);
  std::string lines;
  for (int i = 0; i < ClampCount(model.ContourCount, kModelContourCount); ++i) {
    const int c = model.ContourOrder[i];
    if (c < 1 || c > kMaxContourNumber || !unplaced.test(std::size_t(c))) continue;
    bool listed = false;
    for (int j = 0; j < i; ++j) listed = listed || model.ContourOrder[j] == c;
    if (listed) continue;
    if (!lines.empty()) lines += "\n";
    lines += UnplacedStartText(language, c, model.Contours[c].StartVector);
  }
  return lines.empty() ? lines : LangText(language, ProgramMessage::OpenContourStartsNotPlaced, {lines});
}
