// Reads arbitrary bytes as a point definition file "%d.ptt", writes the definition back
// and reads it again: what was read must survive the round trip.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "model/tracks.h"

namespace fs = std::filesystem;

namespace {

void EnterFolder() {
  static const bool entered = [] {
    std::string tmpl = (fs::temp_directory_path() / "velt_fuzz_ptdef_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    fs::current_path(tmpl);
    static std::string folder = tmpl;
    std::atexit([] {
      std::error_code ec;
      fs::current_path(fs::temp_directory_path(), ec);
      fs::remove_all(folder, ec);
    });
    return true;
  }();
  (void)entered;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFolder();
  std::FILE* f = std::fopen("0.ptt", "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  if (std::fclose(f) != 0) return 0;

  Point_K t;
  const PointDefResult r = ReadPointDef(t, 0, "ptt");
  if (r == PointDefResult::Missing) std::abort();
  if (!WritePointDef(t, 1, "ptt")) return 0;
  Point_K back;
  if (ReadPointDef(back, 1, "ptt") != PointDefResult::Read) std::abort();
  // Whole numbers come back exactly; reals as "%g" gives them (six digits).
  if (back.Vector != t.Vector || back.CoordSystem != t.CoordSystem ||
      back.CoordType != t.CoordType || back.RelatedNo != t.RelatedNo ||
      back.ShownQuantity != t.ShownQuantity)
    std::abort();
  return 0;
}
