/*
 * Walks folders for files with known program names and collects their paths within set limits.
 * DefaultViewerSearch prepares the options, and FindViewerPrograms feeds the flat folders and then
 * the deep ones to one Search, so hits from the flat folders come first. The entry count, the
 * results and the list of visited folders are shared by the whole run, and once a limit or the
 * stop token takes effect the remaining calls return early.
 */
#include "shell/calc/viewer_search.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

const std::vector<std::string>& ViewerProgramNames() {
  static const std::vector<std::string> names = {
      "libreoffice", "soffice", "lowriter", "swriter", "oowriter", "abiword",  "wps",   "calligrawords",
      "evince",      "okular",  "atril",    "xreader", "zathura",  "qpdfview", "mupdf",
  };
  return names;
}

ViewerSearchOptions DefaultViewerSearch(const std::string& pathList, const fs::path& home) {
  ViewerSearchOptions o;
  o.names = ViewerProgramNames();
  std::size_t start = 0;
  while (start <= pathList.size()) {
    // A missing ':' gives npos, which min turns into the end of the text. For "/usr/bin:/bin" the
    // pieces end at 8 and 13; start then becomes 14, past the size of 13, and the loop ends.
    const std::size_t end = std::min(pathList.find(':', start), pathList.size());
    const std::string folder = pathList.substr(start, end - start);
    // An empty or relative entry names the working folder: not a place to look for programs.
    if (!folder.empty() && folder.front() == '/') o.flatFolders.emplace_back(folder);
    start = end + 1;
  }
  o.deepFolders = {"/opt", "/usr/lib/libreoffice", "/usr/local", "/snap/bin", "/var/lib/flatpak/exports/bin"};
  if (!home.empty()) {
    o.deepFolders.push_back(home / ".local" / "bin");
    o.deepFolders.push_back(home / ".local" / "share" / "flatpak" / "exports" / "bin");
  }
  return o;
}

namespace {

class Search {
 public:
  Search(const ViewerSearchOptions& o, std::stop_token stop) : o_(o), stop_(std::move(stop)) {}

  // A folder the search was given; it may itself be a link (/bin on many systems), and the
  // same folder reached twice is searched once.
  void Given(const fs::path& folder, int depth) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    const fs::path real = fs::canonical(folder, ec);
    if (ec || std::find(given_.begin(), given_.end(), real) != given_.end()) return;
    // The canonical path serves only for comparison; the walk uses the folder as given, so results
    // show that spelling.
    given_.push_back(real);
    Folder(folder, depth);
  }

  void Folder(const fs::path& folder, int depthLeft) {
    if (Done()) return;
    std::error_code ec;
    // An unreadable folder yields no entries instead of an error. Any other error ends the loop
    // for this folder alone, and the search goes on elsewhere.
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    std::vector<fs::path> subfolders;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      if (Done()) return;
      // Counts over all folders: with a limit of 200000, entry 200001 ends the search.
      if (++entries_ > o_.maxEntries) {
        result_.limited = true;
        return;
      }
      const fs::directory_entry& e = *it;
      std::error_code tec;
      const bool link = e.is_symlink(tec);
      // A link to a folder is not entered; it goes on to the name test and would then fail as no
      // regular file.
      if (!link && e.is_directory(tec)) {
        if (depthLeft > 0) subfolders.push_back(e.path());
        continue;
      }
      const std::string name = e.path().filename().string();
      if (std::find(o_.names.begin(), o_.names.end(), name) == o_.names.end()) continue;
      // The entry itself may be a link to the program; only its target's kind is asked.
      if (!fs::is_regular_file(e.path(), tec) || ::access(e.path().c_str(), X_OK) != 0) continue;
      Add(e.path().string());
    }
    // Directory order is unspecified, so sorting makes the order of the subfolders repeatable.
    // They are visited after the loop, which puts a folder's own hits before those from below it.
    std::sort(subfolders.begin(), subfolders.end());
    for (const fs::path& sub : subfolders) Folder(sub, depthLeft - 1);
  }

  ViewerSearchResult Take() {
    // To be called last and once, as the result is moved out.
    result_.stopped = stop_.stop_requested();
    return std::move(result_);
  }

 private:
  // Besides answering, this marks the result as limited when the list is full; that flag, also set
  // by the entry count, then unwinds the recursion.
  bool Done() {
    if (stop_.stop_requested()) return true;
    if (result_.found.size() >= o_.maxResults) {
      result_.limited = true;
      return true;
    }
    return result_.limited;
  }

  void Add(const std::string& file) {
    if (std::find(result_.found.begin(), result_.found.end(), file) == result_.found.end())
      result_.found.push_back(file);
  }

  // Held by reference, so the options must outlive the search.
  const ViewerSearchOptions& o_;
  std::stop_token stop_;
  long entries_ = 0;
  std::vector<fs::path> given_;
  ViewerSearchResult result_;
};

}  // namespace

ViewerSearchResult FindViewerPrograms(const ViewerSearchOptions& options, std::stop_token stop) {
  Search s(options, std::move(stop));
  for (const fs::path& f : options.flatFolders) s.Given(f, 0);
  // A negative depth is treated as 0, which searches the folder itself and nothing below.
  for (const fs::path& f : options.deepFolders) s.Given(f, std::max(0, options.maxDepth));
  return s.Take();
}
