#include "model/file_set.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporarySuffix = ".~tmp";
// A writer takes the first free of "<file>.~tmp", "<file>.1.~tmp", ... "<file>.99.~tmp".
constexpr int kTemporaryNames = 100;
// Links followed from one name at most, as the system does before it gives up with ELOOP.
constexpr int kLinkLimit = 40;
constexpr const char* kJournalHead = "VELT save journal 1";
constexpr const char* kJournalEnd = "end";
// Up to this many files each is flushed on its own; a larger set (a save as copying a whole
// folder) flushes the file system once, which costs less than hundreds of single flushes.
constexpr std::size_t kFlushEachLimit = 32;

std::string NotWritten(int language, const std::string& name, const std::string& why) {
  return LangText(language, ProgramMessage::FileNotWrittenBecause, {name, why});
}

// Flushes a file's data to the disk.
bool SyncFile(std::FILE* f) { return std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0; }

// Flushes the whole file system that holds `folder`.
bool SyncFileSystem(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::syncfs(fd) == 0;
  ::close(fd);
  return ok;
}

// The temporary name a writer tries at `attempt` (0 gives TemporaryName(file)).
fs::path TemporaryNameAt(const fs::path& file, int attempt) {
  fs::path temp = file;
  temp += attempt == 0 ? std::string(kTemporarySuffix) : "." + std::to_string(attempt) + kTemporarySuffix;
  return temp;
}

// The file name whose temporary file `name` is by the names TemporaryNameAt gives, or empty.
// "a.2.~tmp" may also be the first temporary file of "a.2": both are returned in turn by
// `second` (empty when there is no other reading).
std::string_view TemporaryOf(std::string_view name, std::string_view* second) {
  const std::string_view suffix(kTemporarySuffix);
  *second = {};
  if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix) return {};
  const std::string_view first = name.substr(0, name.size() - suffix.size());
  const std::size_t dot = first.rfind('.');
  if (dot != std::string_view::npos && dot > 0) {
    const std::string_view number = first.substr(dot + 1);
    const bool digits = !number.empty() && number.size() <= 2 && number[0] != '0' &&
                        number.find_first_not_of("0123456789") == std::string_view::npos;
    if (digits) *second = first.substr(0, dot);
  }
  return first;
}

// Where a write of `file` goes and what lies there now.
struct WriteTarget {
  fs::path path;         // `file`, or the file its link (or chain of links) leads to, there or not
  bool exists = false;   // something of that name is there
  bool regular = false;  // and it is a regular file
  mode_t mode = 0;       // its read, write and execute bits
  int error = 0;         // why it may not be written: a loop of links, no write permission; 0 when it may
};

// Follows the links of `file` to the file they name (a link's text is read beside the link)
// and looks at what is there. Write permission is asked as the process's user (its
// effective, file-system identity): a file that user may not write is not replaced,
// although the rename over it would succeed in a folder the user may write.
WriteTarget FindTarget(const fs::path& file) {
  WriteTarget t;
  t.path = file;
  struct stat st {};
  for (int links = 0;; ++links) {
    if (::lstat(t.path.c_str(), &st) != 0) return t;  // not there (or not reachable: the write tells why)
    if (!S_ISLNK(st.st_mode)) break;
    if (links == kLinkLimit) {
      t.error = ELOOP;
      return t;
    }
    std::error_code ec;
    const fs::path to = fs::read_symlink(t.path, ec);
    if (ec) {
      t.error = ec.value();
      return t;
    }
    t.path = to.is_absolute() ? to : t.path.parent_path() / to;
  }
  t.exists = true;
  t.regular = S_ISREG(st.st_mode);
  t.mode = st.st_mode & 0777;
  if (::faccessat(AT_FDCWD, t.path.c_str(), W_OK, AT_EACCESS) != 0) t.error = errno;
  return t;
}

// Makes `temp` anew (never opening what lies there, nor following a link of that name), with
// the read, write and execute bits of the file it replaces when that file exists (`target`),
// so the new bytes are never readable by more users than the old ones, even while written;
// a new file gets what the process's umask lets a created file have. A descriptor, or -1
// with errno.
int CreateTemporary(const fs::path& temp, const WriteTarget& target) {
  const int fd =
      ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, target.exists ? 0600 : 0666);
  if (fd < 0 || !target.exists) return fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || ((st.st_mode & 0777) != target.mode && ::fchmod(fd, target.mode) != 0)) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = err;
    return -1;
  }
  return fd;
}

// Removes a temporary file that a killed write left: a regular file (not a link) that no
// living writer holds (a writer keeps a lock on its temporary file until it is renamed, and
// the system drops the lock of a process that ends). True when it was removed.
bool RemoveIfStale(const fs::path& temp) {
  const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat held {};
  struct stat named {};
  const bool stale = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                     ::lstat(temp.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
  const bool removed = stale && ::unlink(temp.c_str()) == 0;
  ::close(fd);
  return removed;
}

// Removes the temporary files that killed writes of the files named `names` left in `folder`:
// only names TemporaryNameAt gives for those files, and only stale ones (RemoveIfStale).
void RemoveStaleTemporaries(const fs::path& folder, const std::set<std::string, std::less<>>& names) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder.empty() ? fs::path(".") : folder, ec);
       !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::string_view second;
    const std::string_view first = TemporaryOf(name, &second);
    if ((!first.empty() && names.count(first) != 0) || (!second.empty() && names.count(second) != 0))
      found.push_back(it->path());
  }
  for (const fs::path& p : found) RemoveIfStale(p);
}

// Writes `data` (or, when `source` is not empty, a copy of that file) as `temp`, a new file
// in place of `target` (CreateTemporary), flushed to the disk when `flush` is set. A stale
// temporary file of that name is removed first; anything else there fails the write. False
// with the system's reason.
bool WriteTemporary(const fs::path& temp, const WriteTarget& target, const void* data, std::size_t size,
                    const fs::path& source, bool flush, int language, std::string& why) {
  int fd = CreateTemporary(temp, target);
  if (fd < 0 && errno == EEXIST && RemoveIfStale(temp)) fd = CreateTemporary(temp, target);
  std::FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (!out) {
    why = SystemReason(language, errno);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(temp.c_str());
    }
    return false;
  }
  bool ok = true;
  errno = 0;
  if (source.empty()) {
    ok = size == 0 || std::fwrite(data, 1, size, out) == size;
  } else {
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) {
      ok = false;
    } else {
      char buffer[1 << 16];
      std::size_t got;
      while (ok && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0) ok = std::fwrite(buffer, 1, got, out) == got;
      ok = ok && !std::ferror(in);
      std::fclose(in);
    }
  }
  if (ok) ok = flush ? SyncFile(out) : std::fflush(out) == 0;
  const int err = errno;
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    why = SystemReason(language, err ? err : errno ? errno : EIO);
    std::error_code ec;
    fs::remove(temp, ec);
  }
  return ok;
}

// Whether the file holds exactly `bytes`.
bool HoldsBytes(const fs::path& file, const std::string& bytes) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec || size != bytes.size()) return false;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  std::string held(bytes.size(), '\0');
  const bool same = std::fread(held.data(), 1, held.size(), f) == held.size() && held == bytes;
  std::fclose(f);
  return same;
}

// Whether two files hold the same bytes.
bool SameContent(const fs::path& a, const fs::path& b) {
  std::error_code ec1, ec2;
  const auto sa = fs::file_size(a, ec1);
  const auto sb = fs::file_size(b, ec2);
  if (ec1 || ec2 || sa != sb) return false;
  std::FILE* fa = std::fopen(a.c_str(), "rb");
  std::FILE* fb = fa ? std::fopen(b.c_str(), "rb") : nullptr;
  bool same = fa && fb;
  char ba[1 << 14], bb[1 << 14];
  while (same) {
    const std::size_t na = std::fread(ba, 1, sizeof ba, fa);
    const std::size_t nb = std::fread(bb, 1, sizeof bb, fb);
    if (na != nb || std::memcmp(ba, bb, na) != 0) same = false;
    if (na == 0) break;
  }
  if (fa) std::fclose(fa);
  if (fb) std::fclose(fb);
  return same;
}

// The journal: a head line, the count, one line per file (its length, ":", the name
// relative to the folder) and an end line, so a cut journal is never taken for a whole one.
std::string JournalText(const std::vector<std::string>& names) {
  std::string text = std::string(kJournalHead) + "\n" + std::to_string(names.size()) + "\n";
  for (const std::string& n : names) text += std::to_string(n.size()) + ":" + n + "\n";
  return text + kJournalEnd + "\n";
}

bool ParseJournal(const std::string& text, std::vector<std::string>& names) {
  std::size_t at = 0;
  auto line = [&](std::string& out) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    out = text.substr(at, end - at);
    at = end + 1;
    return true;
  };
  std::string head, count;
  if (!line(head) || head != kJournalHead || !line(count)) return false;
  std::size_t n = 0;
  for (char c : count) {
    if (c < '0' || c > '9' || n > 1000000) return false;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t colon = text.find(':', at);
    if (colon == std::string::npos || colon == at || colon - at > 6) return false;
    std::size_t len = 0;
    for (std::size_t k = at; k < colon; ++k) {
      if (text[k] < '0' || text[k] > '9') return false;
      len = len * 10 + static_cast<std::size_t>(text[k] - '0');
    }
    if (len == 0 || colon + 1 + len >= text.size() || text[colon + 1 + len] != '\n') return false;
    std::string name = text.substr(colon + 1, len);
    // A name leads to a file inside the folder only.
    const fs::path p(name);
    if (p.is_absolute() || name.find('\0') != std::string::npos || name.back() == '/') return false;
    for (const auto& part : p)
      if (part == "..") return false;
    names.push_back(std::move(name));
    at = colon + 2 + len;
  }
  std::string end;
  return line(end) && end == kJournalEnd && at == text.size();
}

bool ReadWhole(const fs::path& file, std::string& text) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Removes the temporary files of the folder and its subfolders (all but those of writers that
// are still writing) and the links of a temporary name (the link alone, never where it
// leads); true when any was removed.
bool RemoveTemporaries(const fs::path& folder) {
  std::vector<std::pair<fs::path, bool>> found;  // with whether it is a link
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code e2, e3;
    if (it->is_regular_file(e2) && IsTemporaryName(it->path())) found.emplace_back(it->path(), it->is_symlink(e3));
  }
  bool any = false;
  for (const auto& [p, link] : found) {
    std::error_code e4;
    any = (link ? fs::remove(p, e4) : RemoveIfStale(p)) || any;
  }
  return any;
}

// The folders whose entries a set changed: the folder and the folders its files (or the
// files their links lead to) are in.
std::set<fs::path> FoldersOf(const fs::path& folder, const std::vector<fs::path>& files) {
  std::set<fs::path> folders{folder};
  for (const fs::path& f : files) folders.insert(f.parent_path());
  return folders;
}

}  // namespace

fs::path TemporaryName(const fs::path& file) { return TemporaryNameAt(file, 0); }

bool IsTemporaryName(const fs::path& file) {
  const std::string name = file.filename().string();
  const std::size_t n = std::strlen(kTemporarySuffix);
  return name.size() > n && name.compare(name.size() - n, n, kTemporarySuffix) == 0;
}

bool SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool WriteFileReplacing(const fs::path& file, const void* data, std::size_t size) {
  return WriteFileReplacing(file, data, size, 0, nullptr);
}

bool WriteFileReplacing(const fs::path& file, const void* data, std::size_t size, int language, std::string* error) {
  WholeFileWriter out(file);
  out.Write(std::string_view(static_cast<const char*>(data), size));
  if (out.Commit()) return true;
  if (error) *error = NotWritten(language, file.filename().string(), out.Reason(language));
  return false;
}

// ---- WholeFileWriter -------------------------------------------------------------------------

WholeFileWriter::WholeFileWriter(fs::path file, bool keepOld) : file_(std::move(file)) {
  const WriteTarget target = FindTarget(file_);
  target_ = target.path;
  if (target.error != 0) {
    Fail(Step::Create, target.error);
    return;
  }
  // The temporary file is made anew beside the file the bytes are for: O_EXCL neither opens
  // a file left there nor follows a link. The lock tells a cleaner that it is in use.
  for (int attempt = 0; attempt < kTemporaryNames && !out_; ++attempt) {
    fs::path temp = TemporaryNameAt(target_, attempt);
    const int fd = CreateTemporary(temp, target);
    if (fd < 0) {
      if (errno == EEXIST && attempt + 1 < kTemporaryNames) continue;
      Fail(Step::Create, errno);
      return;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);  // a file system without locks leaves its stale files to the next open
    out_ = ::fdopen(fd, "wb");
    if (!out_) {
      Fail(Step::Create, errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return;
    }
    // Reports write many short pieces: a larger buffer makes fewer, larger writes.
    std::setvbuf(out_, nullptr, _IOFBF, std::size_t{1} << 18);
    temp_ = std::move(temp);
  }
  if (!keepOld) return;
  std::FILE* in = std::fopen(target_.c_str(), "rb");
  if (!in) {
    if (errno != ENOENT) {
      Fail(Step::Create, errno);
      Abandon();
    }
    return;
  }
  char buffer[1 << 16];
  std::size_t got;
  errno = 0;
  while (!Failed() && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0) Write(std::string_view(buffer, got));
  if (!Failed() && std::ferror(in)) Fail(Step::Create, errno ? errno : EIO);
  std::fclose(in);
  if (Failed()) Abandon();
}

WholeFileWriter::~WholeFileWriter() { Abandon(); }

void WholeFileWriter::Fail(Step step, int error) {
  if (Failed()) return;
  failed_ = step;
  error_ = error ? error : EIO;
}

std::string WholeFileWriter::Reason(int language) const { return Failed() ? SystemReason(language, error_) : ""; }

bool WholeFileWriter::Write(std::string_view bytes) {
  if (!out_ || Failed()) return false;
  errno = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) Fail(Step::Write, errno);
  return !Failed();
}

bool WholeFileWriter::Commit() {
  if (!out_) return committed_;
  // A write that failed in the stream's buffer fails again here and leaves its reason.
  errno = 0;
  const bool flushed = std::fflush(out_) == 0;
  if (!flushed || std::ferror(out_)) Fail(Step::Write, errno);
  errno = 0;
  if (!Failed() && ::fsync(::fileno(out_)) != 0) Fail(Step::Write, errno);
  if (Failed()) {
    Abandon();
    return false;
  }
  // A second descriptor keeps the temporary file locked until it has its name.
  const int lock = ::fcntl(::fileno(out_), F_DUPFD_CLOEXEC, 0);
  errno = 0;
  const bool closed = std::fclose(out_) == 0;
  out_ = nullptr;
  if (!closed) Fail(Step::Close, errno);
  std::error_code ec;
  if (!Failed()) {
    fs::rename(temp_, target_, ec);
    if (ec) Fail(Step::Replace, ec.value());
  }
  if (Failed()) fs::remove(temp_, ec);
  if (lock >= 0) ::close(lock);
  if (Failed()) return false;
  temp_.clear();
  committed_ = true;
  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  SyncFolder(folder);
  RemoveStaleTemporaries(folder, {target_.filename().string()});
  return true;
}

void WholeFileWriter::Abandon() {
  if (!out_) return;
  std::fclose(out_);
  out_ = nullptr;
  std::error_code ec;
  fs::remove(temp_, ec);
  temp_.clear();
}

// ---- FileSet ---------------------------------------------------------------------------------

FileSet::FileSet(fs::path folder) : folder_(std::move(folder)) {}

FileSet::~FileSet() = default;

void FileSet::Add(const std::string& name, std::string bytes) {
  Entry& e = entries_[name];
  e = Entry{};
  e.bytes = std::move(bytes);
}

void FileSet::AddIfMissing(const std::string& name, std::string bytes) {
  AddIfMissing(name, std::make_shared<const std::string>(std::move(bytes)));
}

void FileSet::AddIfMissing(const std::string& name, std::shared_ptr<const std::string> bytes) {
  if (entries_.count(name) != 0) return;
  Entry& e = entries_[name];
  e = Entry{};
  e.kind = Entry::IfMissing;
  e.sharedBytes = std::move(bytes);
}

void FileSet::AddCopy(const std::string& name, fs::path source) {
  Entry& e = entries_[name];
  e = Entry{};
  e.kind = Entry::Copy;
  e.source = std::move(source);
}

bool LoadWholeFile(const fs::path& file, std::string& bytes) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return false;
  bytes.clear();
  char buffer[1 << 14];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
  const bool ok = !std::ferror(in);
  std::fclose(in);
  return ok;
}

bool FileSet::ForEachFile(
    const std::function<void(const std::string& name, const std::string& bytes, bool onlyIfMissing)>& visit) const {
  bool ok = true;
  for (const auto& [name, e] : entries_) {
    if (e.kind != Entry::Copy) {
      visit(name, e.Content(), e.kind == Entry::IfMissing);
      continue;
    }
    std::string bytes;
    const bool read = LoadWholeFile(e.source, bytes);
    if (read) visit(name, bytes, false);
    ok = ok && read;
  }
  return ok;
}

bool FileSet::Write(std::vector<std::string>& errors, int language) {
  toWrite_ = 0;
  written_ = 0;
  pending_ = false;
  failureReason_.clear();
  // Each failure is one error naming its file; the first one's reason is kept alone too.
  const auto fail = [&](const std::string& name, const std::string& reason) {
    if (failureReason_.empty()) failureReason_ = reason;
    errors.push_back(NotWritten(language, name, reason));
  };
  // A set an earlier process left unfinished in this folder is finished (or undone) first.
  std::string why;
  if (RecoverFolder(folder_, language, &why) == RecoveryResult::Failed) {
    failureReason_ = why;
    errors.push_back(why);
    return false;
  }

  // Only what differs from the disk is written: into the file, or where its link leads.
  struct ToWrite {
    const std::string* name;
    const Entry* entry;
    WriteTarget target;
  };
  std::vector<ToWrite> todo;
  for (const auto& [name, e] : entries_) {
    WriteTarget target = FindTarget(folder_ / name);
    if (target.error == ELOOP) {
      fail(name, SystemReason(language, ELOOP));
      continue;
    }
    if (target.exists && !target.regular) {
      fail(name, SystemReason(language, EISDIR));
      continue;
    }
    if (target.exists) {
      if (e.kind == Entry::IfMissing) continue;
      if (e.kind == Entry::Bytes && HoldsBytes(target.path, e.Content())) continue;
      if (e.kind == Entry::Copy && SameContent(target.path, e.source)) continue;
    }
    if (target.error != 0) {  // a file the user may not write
      fail(name, SystemReason(language, target.error));
      continue;
    }
    todo.push_back({&name, &e, std::move(target)});
  }
  toWrite_ = todo.size();
  if (!errors.empty()) return false;
  if (todo.empty()) return true;

  // 1. Every file under its temporary name. A failure removes what was written.
  const bool flushEach = todo.size() <= kFlushEachLimit;
  std::vector<fs::path> temps;
  auto undo = [&temps] {
    for (const fs::path& t : temps) {
      std::error_code ec;
      fs::remove(t, ec);
    }
  };
  for (const ToWrite& t : todo) {
    const fs::path file = folder_ / *t.name;
    const Entry& e = *t.entry;
    std::error_code ec;
    if (file.parent_path() != folder_) fs::create_directories(file.parent_path(), ec);
    const fs::path temp = TemporaryName(t.target.path);
    if (ec || !WriteTemporary(temp, t.target, e.Content().data(), e.Content().size(),
                              e.kind == Entry::Copy ? e.source : fs::path(), flushEach, language, why)) {
      fail(*t.name, ec ? SystemReason(language, ec) : why);
      undo();
      return false;
    }
    temps.push_back(temp);
  }
  if (!flushEach && !SyncFileSystem(folder_)) {
    fail(*todo.front().name, SystemReason(language, errno));
    undo();
    return false;
  }

  // 2. The journal, written whole under its temporary name and renamed: from here on the
  // set is finished, by this process or by the next open.
  std::vector<std::string> names;
  std::vector<fs::path> targets;
  names.reserve(todo.size());
  targets.reserve(todo.size());
  for (const ToWrite& t : todo) {
    names.push_back(*t.name);
    targets.push_back(t.target.path);
  }
  const std::string journal = JournalText(names);
  const fs::path journalFile = folder_ / kSaveJournalName;
  const fs::path journalTemp = TemporaryName(journalFile);
  std::error_code ec;
  if (!WriteTemporary(journalTemp, WriteTarget{}, journal.data(), journal.size(), {}, true, language, why)) {
    fail(kSaveJournalName, why);
    undo();
    return false;
  }
  fs::rename(journalTemp, journalFile, ec);
  if (ec || !SyncFolder(folder_)) {
    fail(kSaveJournalName, ec ? SystemReason(language, ec) : SystemReason(language, errno));
    fs::remove(journalFile, ec);
    fs::remove(journalTemp, ec);
    undo();
    return false;
  }
  pending_ = true;

  // 3. Each file takes its name; one that cannot is left to the next open.
  bool all = true;
  for (std::size_t i = 0; i < todo.size(); ++i) {
    std::error_code e2;
    fs::rename(temps[i], targets[i], e2);
    if (e2) {
      fail(names[i], SystemReason(language, e2));
      all = false;
    } else {
      ++written_;
    }
  }
  for (const fs::path& f : FoldersOf(folder_, targets)) all = SyncFolder(f) && all;
  if (!all) {
    if (errors.empty()) fail(folder_.filename().string(), SystemReason(language, errno ? errno : EIO));
    return false;
  }

  // 4. The journal goes last.
  fs::remove(journalFile, ec);
  if (ec) {
    fail(kSaveJournalName, SystemReason(language, ec));
    return false;
  }
  SyncFolder(folder_);
  pending_ = false;
  // What killed writes of these files left beside them goes (in the folder the open's
  // recovery took it already; beside a link's target it did not).
  std::map<fs::path, std::set<std::string, std::less<>>> byFolder;
  for (const fs::path& target : targets) byFolder[target.parent_path()].insert(target.filename().string());
  for (const auto& [folder, files] : byFolder) RemoveStaleTemporaries(folder, files);
  return true;
}

// ---- Recovery --------------------------------------------------------------------------------

RecoveryResult RecoverFolder(const fs::path& folder, int language, std::string* error) {
  const fs::path journalFile = folder / kSaveJournalName;
  std::error_code ec;
  bool finished = false;
  if (fs::exists(fs::symlink_status(journalFile, ec))) {
    std::string text;
    std::vector<std::string> names;
    // A journal is renamed into place whole, so one that does not parse was never a
    // finished journal: it is dropped with the temporary files.
    if (ReadWhole(journalFile, text) && ParseJournal(text, names)) {
      std::vector<fs::path> targets;
      for (const std::string& name : names) {
        // The save wrote where the file's link leads, as the recovery does.
        const fs::path file = FindTarget(folder / name).path;
        targets.push_back(file);
        const fs::path temp = TemporaryName(file);
        if (!fs::exists(fs::symlink_status(temp, ec))) continue;  // already in place
        fs::rename(temp, file, ec);
        if (ec) {
          if (error)
            *error = LangText(language, ProgramMessage::SaveNotFinished,
                              {folder.string(), NotWritten(language, name, SystemReason(language, ec))});
          return RecoveryResult::Failed;
        }
      }
      for (const fs::path& f : FoldersOf(folder, targets)) SyncFolder(f);
      finished = true;
    }
    fs::remove(journalFile, ec);
    if (ec && finished) {
      if (error)
        *error = LangText(language, ProgramMessage::SaveNotFinished, {folder.string(), SystemReason(language, ec)});
      return RecoveryResult::Failed;
    }
    SyncFolder(folder);
  }
  const bool removed = RemoveTemporaries(folder);
  if (finished) return RecoveryResult::Finished;
  return removed ? RecoveryResult::Cleaned : RecoveryResult::Nothing;
}

bool IsExistingFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

bool IsReadableFile(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}
