// The search for viewer programs: exact names of executables, folders entered to their depth
// and never through a link (a link in a circle, a link out of the tree), the bound on the
// entries looked at, and the stop token.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "shell/calc/viewer_search.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

void Program(const fs::path& p, bool executable = true) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "#!/bin/sh\n";
  ::chmod(p.c_str(), executable ? 0755 : 0644);
}

// A tree: programs at several depths, names in the wrong case, a file that is not
// executable, a link back to the top and a link to a folder outside the tree.
struct Tree {
  velt_test::TempFolder root{"velt_viewer_search"};
  velt_test::TempFolder outside{"velt_viewer_outside"};
  fs::path Top() const { return root.path() / "opt"; }
  Tree() {
    Program(root.path() / "bin" / "soffice");
    Program(root.path() / "bin" / "Soffice");
    Program(root.path() / "bin" / "evince", false);
    Program(root.path() / "bin" / "sub" / "okular");           // below a flat folder: not looked at
    Program(Top() / "office" / "program" / "swriter");         // depth 2
    Program(Top() / "a" / "b" / "c" / "d" / "e" / "abiword");  // depth 5: too deep
    Program(outside.path() / "zathura");
    fs::create_directory_symlink(Top(), Top() / "office" / "loop");
    fs::create_directory_symlink(outside.path(), Top() / "elsewhere");
    fs::create_symlink(root.path() / "bin" / "soffice", Top() / "libreoffice");  // a link to a program
  }
  ViewerSearchOptions Options() const {
    ViewerSearchOptions o;
    o.names = ViewerProgramNames();
    o.flatFolders = {root.path() / "bin", root.path() / "missing"};
    o.deepFolders = {Top()};
    o.maxDepth = 4;
    return o;
  }
};

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

TEST(ViewerSearch, FindsExactNamesOfExecutablesWithoutFollowingFolderLinks) {
  Tree t;
  const ViewerSearchResult r = FindViewerPrograms(t.Options());
  EXPECT_FALSE(r.stopped);
  EXPECT_FALSE(r.limited);
  EXPECT_EQ(Sorted(r.found), Sorted({(t.root.path() / "bin" / "soffice").string(), (t.Top() / "libreoffice").string(),
                                     (t.Top() / "office" / "program" / "swriter").string()}));
}

TEST(ViewerSearch, StopsAtItsBounds) {
  Tree t;
  ViewerSearchOptions o = t.Options();
  o.maxEntries = 3;
  EXPECT_TRUE(FindViewerPrograms(o).limited);
  o = t.Options();
  o.maxResults = 1;
  const ViewerSearchResult r = FindViewerPrograms(o);
  EXPECT_TRUE(r.limited);
  EXPECT_EQ(r.found.size(), 1u);
}

TEST(ViewerSearch, StopTokenEndsTheSearch) {
  Tree t;
  std::stop_source stop;
  stop.request_stop();
  const ViewerSearchResult r = FindViewerPrograms(t.Options(), stop.get_token());
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(r.found.empty());
}

TEST(ViewerSearch, PathFoldersAreTheAbsoluteEntriesOfPath) {
  const ViewerSearchOptions o = DefaultViewerSearch("/usr/bin::relative:/opt/x/bin", "/home/u");
  EXPECT_EQ(o.flatFolders, (std::vector<fs::path>{"/usr/bin", "/opt/x/bin"}));
  EXPECT_NE(std::find(o.deepFolders.begin(), o.deepFolders.end(), fs::path("/home/u/.local/bin")), o.deepFolders.end());
}
