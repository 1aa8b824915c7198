#pragma once
// Files written so that a failure or a killed process never leaves a half-written model.
//
// One file: WholeFileWriter writes the new bytes (at once or piece by piece) under a
// temporary name beside the file, flushes them to the disk and only then renames the
// temporary file over the file, so the file holds either its old bytes or the new ones.
// Every writer of a whole file goes through it (WriteFileReplacing for bytes at hand,
// TextFileWriter for text lines, the reports, the exports, the pictures).
//
// A set of files (the files of a model that one save writes): FileSet writes every file of
// the set under its temporary name first. Only when all of them are written and flushed is
// a small journal written into the folder (under a temporary name and renamed, so it is
// whole or absent); then each file takes its own name and the journal is removed last. A
// process stopped before the journal leaves temporary files that the next open removes (the
// old files were never touched; one beside a link's target outside the folder goes with the
// next save of that file); one stopped after it leaves a journal that the next open follows
// to the end (RecoverFolder). Either way the folder holds the old set or the new
// one, whole.
//
// A file that is a link is written where the link leads (the link stays, and a link that
// leads nowhere yet makes its file there); the new file keeps the read, write and execute
// bits of the old one (a new file gets what the umask gives), and a file the user may not
// write is refused with the system's reason, as it would be by a write in place.
//
// Temporary files are named after their file with ".~tmp" added ("<file>.<n>.~tmp" when a
// writer finds that name taken). A writer holds a lock on its temporary file; one that a
// killed write left holds none, and the next successful write of its file removes it.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The name a file is written under before it takes its own.
std::filesystem::path TemporaryName(const std::filesystem::path& file);
// True for a temporary name (one that ends in ".~tmp").
bool IsTemporaryName(const std::filesystem::path& file);

// A file written whole or not at all, piece by piece. The new bytes go to a temporary file
// created anew beside the file, or beside the file its link leads to (never one that lay
// there: a link of that name is neither written through nor removed, the next free name is
// taken), with the old file's read, write and execute bits; a file the user may not write
// fails at the start. Commit flushes the bytes to the disk, renames the temporary file over
// the file and removes the temporary files that killed writes of the file left. Until then
// the file keeps its old bytes, and a writer that stops (Abandon, or destroyed without a
// Commit, also by an exception) removes its temporary file and leaves the file as it was.
// Every step is checked: the first failure is kept with the system's error number, and
// Commit then abandons the new bytes and answers false.
class WholeFileWriter {
 public:
  // The step that failed first.
  enum class Step { None, Create, Write, Close, Replace };

  // Starts the new bytes of `file`: none, or when `keepOld` the bytes the file holds now (a
  // report appended to an earlier one; a file not there starts empty).
  explicit WholeFileWriter(std::filesystem::path file, bool keepOld = false);
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // Whether the temporary file is open for the new bytes (neither committed nor abandoned).
  bool IsOpen() const { return out_ != nullptr; }
  // The temporary file as a stdio stream, for writers that print into one; null when not
  // open. A failed write into it is found by Commit.
  std::FILE* Stream() const { return out_; }
  // Appends bytes; false once anything failed.
  bool Write(std::string_view bytes);
  // Flushes the new bytes to the disk and puts them in place of the file. True when every
  // step succeeded (also when asked again after that); false after a failure or Abandon.
  bool Commit();
  // Drops the new bytes: the file stays as it was.
  void Abandon();

  bool Failed() const { return failed_ != Step::None; }
  Step FailedStep() const { return failed_; }
  // The system's error number of the first failure (0 when none).
  int FailureError() const { return error_; }
  // The system's reason for the first failure, in `language`; empty when none.
  std::string Reason(int language) const;
  const std::filesystem::path& File() const { return file_; }

 private:
  void Fail(Step step, int error);

  std::filesystem::path file_;
  std::filesystem::path target_;  // file_, or where its link leads
  std::filesystem::path temp_;
  std::FILE* out_ = nullptr;
  bool committed_ = false;
  Step failed_ = Step::None;
  int error_ = 0;
};

// Writes `size` bytes as the whole file (WholeFileWriter). False with the reason when any
// step fails; the file is then as it was and the temporary file is gone. The second form
// gives the reason in `language`, as a message that names the file.
bool WriteFileReplacing(const std::filesystem::path& file, const void* data, std::size_t size);
bool WriteFileReplacing(const std::filesystem::path& file, const void* data, std::size_t size, int language,
                        std::string* error);

// The whole of a file into `bytes`; false when it cannot be opened or read.
bool LoadWholeFile(const std::filesystem::path& file, std::string& bytes);

// True when `path` names an existing folder (false for an empty text).
bool IsExistingFolder(const std::string& path);
// True when `path` names a regular file that can be opened for reading.
bool IsReadableFile(const std::string& path);

// Flushes the entries of a folder (new and renamed files) to the disk; false on failure.
bool SyncFolder(const std::filesystem::path& folder);

class FileSet {
 public:
  explicit FileSet(std::filesystem::path folder);
  ~FileSet();
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  // A file of the set (name relative to the folder, "gear.vlt" or "pictures/p.bmp") with
  // its whole content. A later entry of the same name replaces an earlier one. A file whose
  // bytes on disk are already these is not written again.
  void Add(const std::string& name, std::string bytes);
  // A file written only when the folder holds none of that name (a missing series file). An
  // entry of that name already in the set is kept.
  void AddIfMissing(const std::string& name, std::string bytes);
  // The same with bytes that several files share (the blank records of the hundreds of track
  // files a model folder holds are one text, kept once).
  void AddIfMissing(const std::string& name, std::shared_ptr<const std::string> bytes);
  // A copy of an existing file (anywhere), made when the set is written.
  void AddCopy(const std::string& name, std::filesystem::path source);

  // Each file of the set, in name order, with the bytes it is to have: `onlyIfMissing` for
  // a file written only when the folder holds none of that name; a copy gives its source's
  // bytes. False when a copy's source could not be read (that file is left out).
  bool ForEachFile(
      const std::function<void(const std::string& name, const std::string& bytes, bool onlyIfMissing)>& visit) const;

  // Whether the set holds an entry of that name.
  bool Has(const std::string& name) const { return entries_.count(name) != 0; }
  std::size_t Size() const { return entries_.size(); }

  // Writes the set as a whole (see the top of this file). True when every file that
  // differed from the disk now holds its new bytes. False with the reasons in `errors`
  // (one per file that failed; callers summarise them): when the failure came before the
  // journal, nothing in the folder changed and no temporary file is left; when it came
  // while the files took their names (Pending()), the journal stays and the next open
  // finishes the set.
  bool Write(std::vector<std::string>& errors, int language);

  // Files the last Write had to write (those that differed from the disk), and those that
  // took their new bytes.
  std::size_t ToWrite() const { return toWrite_; }
  std::size_t Written() const { return written_; }
  // The last Write stopped after its journal: the next open finishes it.
  bool Pending() const { return pending_; }
  // Why the first file of the last Write failed, without the file's name (the system's
  // reason, or the whole message of a save that could not be recovered); empty when none.
  const std::string& FailureReason() const { return failureReason_; }

 private:
  struct Entry {
    enum Kind { Bytes, IfMissing, Copy } kind = Bytes;
    std::string bytes;
    std::shared_ptr<const std::string> sharedBytes;  // in place of `bytes` when set
    std::filesystem::path source;
    const std::string& Content() const { return sharedBytes ? *sharedBytes : bytes; }
  };
  std::filesystem::path folder_;
  std::map<std::string, Entry> entries_;
  std::size_t toWrite_ = 0;
  std::size_t written_ = 0;
  bool pending_ = false;
  std::string failureReason_;
};

// What an open found of an interrupted save.
enum class RecoveryResult {
  Nothing,   // no journal and no temporary file
  Cleaned,   // temporary files of a save that never reached its journal were removed
  Finished,  // a save with its journal was finished
  Failed,    // a save with its journal could not be finished (error says why)
};

// Finishes or undoes what an interrupted save left in `folder` (see the top of this file)
// and removes every temporary file of the folder and its subfolders; a failure is told in
// `language`.
RecoveryResult RecoverFolder(const std::filesystem::path& folder, int language, std::string* error = nullptr);

// The journal's file name in a model folder (hidden, so a save as does not copy it).
inline constexpr const char* kSaveJournalName = ".velt_save_journal";
