#pragma once
// The search for a program to view and print reports with: word processors and document
// viewers found by their executable names, in the folders of PATH and, a few levels deep,
// in the folders where programs are usually installed. Names are compared exactly (case
// included); below the folders it was given, the search enters no folder through a symbolic
// link, so a link can neither lead it in a circle nor out of those folders; it stops after a
// bounded number of entries and results, and whenever its stop token is set.
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

struct ViewerSearchOptions {
  std::vector<std::string> names;                  // executable names, exact case
  std::vector<std::filesystem::path> flatFolders;  // searched without their subfolders
  std::vector<std::filesystem::path> deepFolders;  // searched down to maxDepth levels
  int maxDepth = 4;
  long maxEntries = 200000;  // directory entries looked at, over the whole search
  std::size_t maxResults = 50;
};

// The names of the word processors and viewers looked for.
const std::vector<std::string>& ViewerProgramNames();

// The search the directories window runs: every folder of pathList (a PATH value, folders
// separated by ':') flat, then the usual program folders (/opt, /usr/lib/libreoffice,
// /usr/local, /snap/bin, the flatpak exports and home's .local/bin) to their depth.
ViewerSearchOptions DefaultViewerSearch(const std::string& pathList, const std::filesystem::path& home);

struct ViewerSearchResult {
  std::vector<std::string> found;  // full file names, in the order found, each once
  bool stopped = false;            // the stop token ended the search
  bool limited = false;            // a bound ended the search
};

// Runs the search. An executable is a regular file (or a link to one) with a name of the
// list that the user may run.
ViewerSearchResult FindViewerPrograms(const ViewerSearchOptions& options, std::stop_token stop = {});
