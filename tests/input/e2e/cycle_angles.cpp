// Solves every position of a model folder's cycle, as a replay does, and prints for each
// position its number and the alpha angles (radians) of the vectors named on the command
// line. The end-to-end test of the value tables checks the printed angles against a closed
// form after the real program has written the model's series.
//   cycle_angles <model folder> <vector>...
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/document_host.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/series.h"
#include "tests/support/model_state.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: cycle_angles <model folder> <vector>...\n");
    return 2;
  }
  std::vector<int> vectors;
  for (int i = 2; i < argc; ++i) vectors.push_back(std::atoi(argv[i]));
  ModelDocument doc;
  std::string error;
  if (!velt_test::OpenModel(doc, argv[1], &error)) {
    std::fprintf(stderr, "cannot open %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!FillModelSeries(doc.Series(), doc.Model)) {
    std::fprintf(stderr, "the series of %s cannot be filled\n", argv[1]);
    return 1;
  }
  SolveContext ctx(doc);
  const Vector* table = doc.VectorTable();
  for (int k = 0; k < doc.Model.PositionCount; ++k) {
    doc.Model.CurrentPosition = k;
    const bool solved = SolvePosition(ctx, doc.Model, doc.VectorTable());
    std::printf("%d %s", k, solved ? "solved" : "failed");
    for (int v : vectors) std::printf(" %.17g", table[v].Value[1]);
    std::printf("\n");
  }
  return ctx.Problems.Empty() ? 0 : 1;
}
