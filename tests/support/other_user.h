#pragma once
// File operations as a user without write rights to the test's folders. Root may write
// anywhere whatever the file modes say, so when the tests run as root the file-system
// identity of the calling thread becomes the unprivileged user "nobody" while the object
// lives (the thread's other rights are kept, and nothing else of the process changes).
// A folder made read-only with chmod is then read-only for the code under test as it is
// for a user.
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace velt_test {

class AsUserWithoutWriteRights {
 public:
  static constexpr uid_t kNobody = 65534;

  AsUserWithoutWriteRights() {
    if (::geteuid() != 0) {
      active_ = true;  // an ordinary user already obeys the file modes
      return;
    }
    ::setfsgid(kNobody);
    ::setfsuid(kNobody);
    switched_ = true;
    // setfsuid answers with the identity in force; -1 changes nothing.
    if (static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) != kNobody) {
      why_ = "the file-system user could not be changed";
      return;
    }
    // The switch must take away root's right to write into a folder it does not own.
    if (std::FILE* f = std::fopen("/.velt_write_probe_of_nobody", "wb")) {
      std::fclose(f);
      std::remove("/.velt_write_probe_of_nobody");
      why_ = "the changed user still writes into /";
      return;
    }
    active_ = true;
  }
  ~AsUserWithoutWriteRights() {
    if (!switched_) return;
    ::setfsuid(0);
    ::setfsgid(0);
  }
  AsUserWithoutWriteRights(const AsUserWithoutWriteRights&) = delete;
  AsUserWithoutWriteRights& operator=(const AsUserWithoutWriteRights&) = delete;

  // False when no user without write rights could be had (then why() says so).
  bool Active() const { return active_; }
  const std::string& why() const { return why_; }

 private:
  bool active_ = false;
  bool switched_ = false;
  std::string why_;
};

// Makes a folder and everything in it read-only (folders r-x, files r--), and every folder
// from `readableFrom` down to it readable and enterable by all, so that another user can read
// it but change nothing.
inline void MakeReadOnlyForOthers(const std::filesystem::path& folder, const std::filesystem::path& readableFrom) {
  namespace fs = std::filesystem;
  using p = fs::perms;
  for (fs::path d = folder.parent_path(); !d.empty(); d = d.parent_path()) {
    fs::permissions(d, p::others_read | p::others_exec | p::group_read | p::group_exec, fs::perm_options::add);
    if (d == readableFrom || d == d.root_path()) break;
  }
  const p dirMode = p::owner_read | p::owner_exec | p::group_read | p::group_exec | p::others_read | p::others_exec;
  const p fileMode = p::owner_read | p::group_read | p::others_read;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    fs::permissions(e.path(), e.is_directory() ? dirMode : fileMode);
  fs::permissions(folder, dirMode);
}

}  // namespace velt_test
