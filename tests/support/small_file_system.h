#pragma once
// A small file system of its own for the tests of full disks: a memory file system (tmpfs)
// of a given size mounted on a folder while the object lives, and a filler file that leaves
// exactly a given number of free pages. Mounting needs root (as in CI); elsewhere the object
// says why it could not be had and the test is skipped.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace velt_test {

class SmallFileSystem {
 public:
  SmallFileSystem(const std::filesystem::path& where, std::size_t bytes) {
    if (::geteuid() != 0) {
      why_ = "mounting a small file system needs root";
      return;
    }
    std::filesystem::create_directories(where);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why_ = std::string("a tmpfs could not be mounted: ") + std::strerror(errno);
      return;
    }
    path_ = where;
  }
  ~SmallFileSystem() {
    if (!path_.empty()) ::umount2(path_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool Mounted() const { return !path_.empty(); }
  const std::string& why() const { return why_; }
  const std::filesystem::path& path() const { return path_; }

  static std::size_t PageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

  // Pages free for new data.
  std::size_t FreePages() const {
    struct statvfs st {};
    if (::statvfs(path_.c_str(), &st) != 0) return 0;
    return static_cast<std::size_t>(st.f_bavail) * st.f_frsize / PageSize();
  }

  // Makes the filler file take everything but `pages` free pages. False when that many are
  // not free without it.
  bool LeaveFree(std::size_t pages) {
    RemoveFiller();
    const std::size_t free = FreePages();
    if (free < pages) return false;
    if (free == pages) return true;
    const int fd = ::open(Filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    const bool ok = ::posix_fallocate(fd, 0, static_cast<off_t>((free - pages) * PageSize())) == 0;
    ::close(fd);
    return ok && FreePages() == pages;
  }

  void RemoveFiller() { ::unlink(Filler().c_str()); }

 private:
  std::filesystem::path Filler() const { return path_ / "filler"; }

  std::filesystem::path path_;
  std::string why_;
};

}  // namespace velt_test
