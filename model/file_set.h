#pragma once
// Files written so that a failure or a killed process never leaves a half-written model.
//
// One file: WriteFileReplacing writes the bytes under a temporary name beside the file,
// flushes them to the disk and only then renames the temporary file over the file, so the
// file holds either its old bytes or the new ones.
//
// A set of files (the files of a model that one save writes): FileSet writes every file of
// the set under its temporary name first. Only when all of them are written and flushed is
// a small journal written into the folder (under a temporary name and renamed, so it is
// whole or absent); then each file takes its own name and the journal is removed last. A
// process stopped before the journal leaves temporary files that the next open removes (the
// old files were never touched); one stopped after it leaves a journal that the next open
// follows to the end (RecoverFolder). Either way the folder holds the old set or the new
// one, whole.
//
// Temporary files are named after their file with ".~tmp" added.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The name a file is written under before it takes its own.
std::filesystem::path TemporaryName(const std::filesystem::path& file);
// True for a temporary name (one that ends in ".~tmp").
bool IsTemporaryName(const std::filesystem::path& file);

// Writes `size` bytes as the whole file: under its temporary name, flushed to the disk, then
// renamed over the file. False with the reason when any step fails; the file is then as it
// was and the temporary file is gone. The second form gives the reason in `language`.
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
