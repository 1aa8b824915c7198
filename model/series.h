#pragma once
// Per-position series files. A series (`Arg`, and its three- and nine-channel twins) keeps
// its values in a binary file of fixed-size records in the model folder, one record per
// position, and stays open between operations.
//
// Open files. The record's `FileHandle` field is a 4-byte field of the model file: it stays
// 0 in memory and on disk. The real open file lives in a SeriesStore, the open series of
// one model folder (each open model has its own), keyed by the address of the series
// record inside that model, so a record copied or read back from a file is always seen as
// closed. A record must be closed (mode 1) before it is destroyed or overwritten;
// `SeriesCloseAllIn` closes every series lying inside a block of memory (a whole model
// before it is replaced by one read from disk), and a store that goes closes all it holds.
//
// A record's file name is relative to the store's folder; every file is opened by joining
// the two, never through the process's working folder.
//
// Each series is in one of four states: closed, failed (the last open or create failed),
// open read-only, open read-write. Writes never vanish silently: a write or fill on a
// closed series opens it read-write first, on a read-only series it reopens it read-write,
// and every operation returns false when nothing (or not everything) was written.
//
// An open series keeps the bytes of its file in memory, read once when the file is
// opened: reads come from memory and cost no file operation. Every write changes the bytes
// in memory and goes to the file at once, so the file on disk is always what the
// operations wrote; only a write asked not to flush (a run of record writes ended by a
// flush) waits, and its range goes to the file at the next flush or close. Series of one
// store open on the same file share its bytes, so each sees what the others wrote.
//
// A store can hold the files of one folder in memory (a model opened from a folder it
// cannot write, see SeriesStore::HoldInMemory): their series behave as above, in every
// state, but what they write stays in memory and never goes to the disk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/arg.h"
#include "model/text_utils.h"

struct MODEL;

// Open modes of every series kind.
enum SeriesOpenMode : int {
  SeriesCreate = 0,     // create a new file read-write; fails when the file exists
  SeriesClose = 1,      // close; the series becomes closed (also from the failed state)
  SeriesReopen = 2,     // close when open, then open read-write
  SeriesReadWrite = 3,  // open read-write when not open
  SeriesReadOnly = 4,   // open read-only when not open
};

// Write operations of every series kind.
enum SeriesWriteOp : int {
  SeriesOpBlank = 0,      // n blank records from the start of the file
  SeriesOpAppend = 1,     // append the current point, then close
  SeriesOpPut = 20,       // write the current point as record i
  SeriesOpPutFlag = 21,   // rewrite the key flag of record i
  SeriesOpPutValue = 22,  // rewrite the value(s) of record i
  SeriesOpPutFlags = 23,  // rewrite the key flags of records i .. n-1
};

enum class SeriesState { Closed, Failed, ReadOnly, ReadWrite };

// The open series files of one model folder. Not copyable; destroying it closes every file
// it holds. Used by one thread at a time (each open model, and each run, has its own).
class SeriesStore {
 public:
  SeriesStore() = default;
  explicit SeriesStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~SeriesStore();
  SeriesStore(const SeriesStore&) = delete;
  SeriesStore& operator=(const SeriesStore&) = delete;

  // The folder the series' file names are relative to; empty: names are taken as given.
  const std::filesystem::path& Folder() const { return folder_; }
  void SetFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    TrackFilesChanged();
    SeriesFilesChanged();
  }
  // The file of a series name: the folder joined with the name (an absolute name stays).
  std::filesystem::path PathOf(const std::string& name) const;

  // Series this store holds open (or failed), and how many of them are open (their file
  // open, or held in memory).
  std::size_t Count() const { return open_.size(); }
  int OpenFileCount() const;
  // Closes every series and drops every CSV export still under way; false when a close
  // reported an error.
  bool CloseAll();

  // While the store holds its writes, what its series write stays in memory (their reads
  // see it) and goes to the files when the hold ends or the series closes: a cycle that
  // writes a record of many files at every position writes each file once. Holds nest.
  void HoldWrites() { ++holds_; }
  // Ends a hold; the last one writes every held change to its file. False when a write
  // failed; the failed files' paths are added to `failed`.
  bool ReleaseWrites(std::vector<std::string>* failed = nullptr);

  // Files held in memory. The store holds the files of `folder` in memory (a model opened
  // from a folder the program cannot write): each file is read from the disk once, when a
  // series first opens it, and from then on lives in memory for as long as the hold
  // lasts. Writes, fills and whole rewrites of its series change the memory and never the
  // disk; a file the folder lacks is created in memory; every read sees the memory, also
  // after its series was closed and opened again (closing all keeps it). Files of other
  // folders go to the disk as always. An empty folder ends the hold; a new folder closes
  // the series held before and forgets their memory.
  void HoldInMemory(const std::filesystem::path& folder);
  const std::filesystem::path& MemoryFolder() const { return memoryFolder_; }
  // Whether the file of a series name (or a path) lies in the folder held in memory.
  bool InMemory(const std::string& name) const;
  // Makes `bytes` the whole of a file held in memory (a series open on it sees them at
  // once); false when the file does not lie in the folder held in memory.
  bool PutMemoryFile(const std::string& name, std::string bytes);
  // The whole of a file as the store's reads see it: its memory when held, else the disk.
  // False when there is no such file or it cannot be read.
  bool FileBytes(const std::string& name, std::string& bytes) const;
  // Reads a file of the folder held in memory (a name in it, or a path) from the disk into
  // memory now, as the first open of a series on it would, unless the memory holds it
  // already; what the store's reads see does not change. False when the file does not lie in
  // that folder or cannot be read.
  bool TakeIntoMemory(const std::string& name);
  // Whether there is such a file for the store: in memory, or on the disk.
  bool FileExists(const std::string& name) const;
  // The files of the folder held in memory that the store has in memory, by their names
  // in that folder.
  std::vector<std::string> MemoryFileNames() const;
  // Notes the files held in memory as they stand now: what the folder holds for the model
  // opened from it (its files and what the open put there in memory). A new hold forgets it.
  void NoteMemoryAsFolder();
  // The files held in memory whose bytes are no longer what the folder holds for the model,
  // by their names in that folder: a noted file whose bytes changed since the note, and a
  // file taken into memory after it whose bytes differ from the disk's (or that the disk
  // lacks).
  std::vector<std::string> ChangedMemoryFiles() const;
  // What the folder holds for the model as a file of it (a name in the folder, or a path):
  // the bytes noted for it, or for a file not noted the disk's. False when there are none (a
  // file created in memory after the note that the disk lacks).
  bool FolderBytes(const std::string& name, std::string& bytes) const;

  // Text exports kept open from one position to the next (PointRecExportCsv), by the
  // address of the record exported. Each file is written whole or not at all: it takes its
  // new text only at EndExport. Starting an export drops one of the record left unfinished,
  // and so do AbandonExport and CloseAll: the file keeps its old text.
  TextFileWriter& StartExport(const void* key, const std::string& name);
  TextFileWriter* Export(const void* key);
  // Puts the export's text in place of its file and forgets the export; false when that
  // failed.
  bool EndExport(const void* key);
  // Forgets the export without putting its text in place.
  void AbandonExport(const void* key);

  // Counts every open, close and write of a track file of this store (and every change of
  // the whole store: closing all, a new folder), so that a reader keeping track records in
  // memory knows when they may have changed.
  uint64_t TrackFilesGeneration() const { return trackGeneration_; }
  void TrackFilesChanged() { ++trackGeneration_; }
  // Moves at every write of a series other than a track (arguments, times, loads, a whole
  // file put in place) and every change of the whole store, so that a solve knows whether the
  // series it read from may have changed since (model/solved_table.h). Each value is one no
  // store of the process had before: a store made later at the address of another is never
  // taken for it.
  uint64_t SeriesFilesGeneration() const { return seriesGeneration_; }
  void SeriesFilesChanged() { seriesGeneration_ = NewSeriesGeneration(); }

 private:
  friend struct SeriesStoreAccess;
  // Bytes that a resize leaves unset: the file's bytes are read straight over them.
  struct RawByte {
    unsigned char b;
    RawByte() {}  // NOLINT: no value on purpose
  };
  static_assert(sizeof(RawByte) == 1);
  // The bytes of an open file, shared by the series open on it.
  struct FileImage {
    std::vector<RawByte> bytes;
    std::size_t dirtyBegin = 0, dirtyEnd = 0;  // changed in memory, not yet in the file
    bool stale = false;                        // a write failed: read the file again
  };
  struct OpenSeries {
    std::FILE* file = nullptr;  // the file on disk; null when failed or held in memory
    bool readOnly = false;
    std::shared_ptr<FileImage> image;  // null in the failed state
    std::string imageKey;              // the file's path, the key of images_ / memory_
    bool held = false;                 // has writes held for the end of the hold
  };
  std::filesystem::path folder_;
  std::unordered_map<const void*, OpenSeries> open_;                    // a series absent from the map is closed
  std::unordered_map<std::string, std::weak_ptr<FileImage>> images_;    // by file path
  std::filesystem::path memoryFolder_;                                  // the folder held in memory; empty: none
  std::unordered_map<std::string, std::shared_ptr<FileImage>> memory_;  // its files, by path
  // The bytes of each file held in memory when NoteMemoryAsFolder ran, by path.
  std::unordered_map<std::string, std::string> memoryNoted_;
  int holds_ = 0;
  std::vector<const void*> held_;  // series with held writes
  // Track exports under way (PointRecExportCsv), by track address.
  std::unordered_map<const void*, std::unique_ptr<TextFileWriter>> exports_;
  uint64_t trackGeneration_ = 0;
  static uint64_t NewSeriesGeneration();
  uint64_t seriesGeneration_ = NewSeriesGeneration();
};

// ---- Generic series-file layer (shared by the series kinds) --------------------------

// State of the series whose record lies at `key` in the store.
SeriesState SeriesFileState(const SeriesStore& store, const void* key);

// Applies open mode 0-4 to the series at `key` with the file `name` of the store's folder. Returns true when the
// series ends in the state the mode asks for (open, or closed for mode 1); an unknown mode
// does nothing and returns false.
bool SeriesFileOpen(SeriesStore& store, const void* key, const std::string& name, int mode);

// Reads `size` bytes at `offset`; opens the file read-only first when it is closed. Returns
// false (and leaves `out` unchanged) when the series failed or the bytes are not all there.
bool SeriesFileRead(SeriesStore& store, const void* key, const std::string& name, int64_t offset, void* out,
                    std::size_t size);

// SeriesFileRead of a series that is open, failed or closed, without opening it; `open`
// tells whether it was open or failed (false: closed, nothing was read).
bool SeriesFileReadOpen(SeriesStore& store, const void* key, int64_t offset, void* out, std::size_t size, bool& open);

// Makes the series writable: closed -> open read-write, read-only -> reopened read-write.
// A failed series stays failed and gives false; when the open fails the state is kept.
bool SeriesFileMakeWritable(SeriesStore& store, const void* key, const std::string& name);

// Writes at `offset` (or at the end when offset < 0) on a writable series: into its bytes in
// memory and, when `flush` is set, through to the file at once with the writes still
// pending; otherwise they wait for the next flush or close. Returns false when the series
// is not open read-write or the write to the file fails.
bool SeriesFileWrite(SeriesStore& store, const void* key, int64_t offset, const void* data, std::size_t size,
                     bool flush = true);

// Writes the pending writes to the file and flushes it; false when that fails or the
// series is not open.
bool SeriesFileFlush(SeriesStore& store, const void* key);

// ---- Records of a series file (shared by the series kinds) ---------------------------
// A series file is an array of fixed-size records: record i lies at byte recordSize * i
// and starts with its 4-byte key flag.

// Whether write operation `op` (see SeriesWriteOp) may run with record i and count n:
// a known operation, n >= 1 for blank records, i >= 0 for the operations on one record.
bool SeriesWriteOpAccepted(int op, int i, int n);

// Reads record i into `out` (recordSize bytes); opens the file read-only first when it is
// closed. False (out unchanged) when i < 0, the series failed or the record is missing.
bool SeriesRecordRead(SeriesStore& store, const void* key, const std::string& name, int i, void* out,
                      std::size_t recordSize);

// Writes record i from `data`, flushing when `flush` is set (see SeriesFileWrite).
bool SeriesRecordWrite(SeriesStore& store, const void* key, int i, const void* data, std::size_t recordSize,
                       bool flush = true);

// Writes n zero records from the start of the file with key flag 1 in the first and last.
bool SeriesRecordWriteBlank(SeriesStore& store, const void* key, int n, std::size_t recordSize);

// Appends one record at the end of the file, then closes the series; false when either
// the write or the close failed.
bool SeriesRecordAppendAndClose(SeriesStore& store, const void* key, const void* data, std::size_t recordSize);

// Writes `flag` as the key flag of records i .. n-1 and flushes once at the end.
bool SeriesRecordWriteFlags(SeriesStore& store, const void* key, int i, int n, std::size_t recordSize, int32_t flag);

// Linear fill plan over n records (the fill of every series kind): `isKey(i)` tells
// whether record i is a key; `between(a, b)` fills the records strictly between keys a and
// b; `copy(i, from)` gives record i the values of record `from`. Records before the first
// key take its values, records after the last key take the last key's; with no key at all
// every record takes the values of record 0.
template <class IsKey, class Between, class Copy>
void SeriesFillPlan(int n, IsKey isKey, Between between, Copy copy) {
  int first = -1;
  for (int i = 0; i < n; ++i)
    if (isKey(i)) {
      first = i;
      break;
    }
  const int f = first < 0 ? 0 : first;
  for (int i = 0; i < f; ++i) copy(i, f);
  int last = f;
  if (first >= 0) {
    int a = first;
    for (int b = first + 1; b < n; ++b) {
      if (!isKey(b)) continue;
      if (b - a > 1) between(a, b);
      a = b;
    }
    last = a;
  }
  for (int i = last + 1; i < n; ++i) copy(i, last);
}

// ---- Whole-file rewrites (fill, resample) ---------------------------------------------
// A series rewritten as a whole is never rewritten in place: its new bytes go to a
// temporary file that replaces the old one only when written whole (model/file_set.h), so a
// full disk or a stopped program leaves the old records.

// The whole file of the series as it is on disk (pending writes flushed first), or its
// memory when the store holds it in memory. False when the series failed or the file cannot
// be read.
bool SeriesFileReadWhole(SeriesStore& store, const void* key, const std::string& name, std::string& bytes);

// Makes `bytes` the whole file of the series: the series must be writable (a read-only file
// is never replaced); it is closed, the new file takes the old one's place, and the series
// is open read-write again (a file held in memory takes the bytes in memory). False when the
// series is not writable or the file could not be written; the old file is then untouched.
bool SeriesFileReplace(SeriesStore& store, const void* key, const std::string& name, const std::string& bytes);

// The fill of every series kind (SeriesFillPlan) on records held in `bytes`: each record is
// a 4-byte key flag and `valueCount` f64 values, each value interpolated with its own
// accumulated step. Only the whole records present among the first n are filled: a record
// the file lacks stays missing. `filled` tells whether any record was given values;
// returns whether any byte changed.
bool SeriesFillRecordBytes(std::string& bytes, int n, int valueCount, bool* filled = nullptr);

// Closes every series whose record lies in [begin, begin + size). Returns false when some
// close failed (data may be lost); those series are closed all the same.
bool SeriesCloseAllIn(SeriesStore& store, const void* begin, std::size_t size);

// Text of a record's file-name field (Windows-1251) as a path in UTF-8.
std::string SeriesPathFromField(const char* field, std::size_t capacity);
// The path of a series record's file (any record with a `FileName` field).
template <class SeriesRecordType>
std::string SeriesPathOf(const SeriesRecordType& series) {
  return SeriesPathFromField(series.FileName, sizeof series.FileName);
}

// Widens a curve's x and y ranges with its current point; at position 0 the ranges start
// at the point.
void SeriesWidenCurveRange(Graf& curve, int position);

// ---- Per-position series `Arg` -------------------------------------------------------
// Series file: record i at byte 12*i, {i32 key flag, f64 value}, little-endian.
constexpr int kSeriesRecordSize = 12;

#pragma pack(push, 4)
struct SeriesRecord {
  int32_t KeyFlag;  // 1 entered (key position), 0 filled
  double Value;     // in the internal unit of the series' quantity
};
#pragma pack(pop)
static_assert(sizeof(SeriesRecord) == 12);
static_assert(offsetof(SeriesRecord, KeyFlag) == 0);
static_assert(offsetof(SeriesRecord, Value) == 4);

// Open modes 0-4 (see SeriesOpenMode).
bool ArgRecOpen(SeriesStore& store, Arg& series, int mode);
SeriesState ArgRecState(const SeriesStore& store, const Arg& series);

// Reads record i into the curve's current point (CurDefined, CurY); opens the file
// read-only when closed and leaves it open. False (point unchanged) when the record is
// missing, i < 0, or the series failed.
[[nodiscard]] bool ArgRecRead(SeriesStore& store, Arg& series, int i);
// Reads record i into the curve (ArgRecRead), sets the current x to i, multiplies the
// current y by factor and widens the curve's ranges with the point. False when the record
// could not be read: the point is then left as it was (not scaled a second time).
bool ArgRecReadScaled(SeriesStore& store, Arg& series, int i, double factor);
// Copies the current point into the previous point, then ArgRecRead.
[[nodiscard]] bool ArgRecShiftRead(SeriesStore& store, Arg& series, int i);
// As ArgRecShiftRead; a file that was closed is opened read-only for the read and closed
// again, a file that was open stays open as it was.
[[nodiscard]] bool ArgRecShiftReadClose(SeriesStore& store, Arg& series, int i);

// Write operations (see SeriesWriteOp) with the current point (CurDefined, CurY). Returns
// false when nothing was written: a failed series, a failed open, an unknown operation,
// i < 0, or n < 1 for operation 0.
bool ArgRecWrite(SeriesStore& store, Arg& series, int op, int i, int n);

// Fills the non-key records of positions 0 .. n-1 by linear interpolation between key
// records (constant before the first and after the last key). Key records are kept. Only
// the whole records the file holds are filled: positions the file lacks stay missing (a run
// reports them), never take a neighbour's value. The file is rewritten as a whole, and only
// when a record changes (the series is then open read-write). n < 1 is refused.
bool ArgRecFill(SeriesStore& store, Arg& series, int n);

// Moves the series from oldN to newN positions: first and last records stay at the ends,
// key records move to the proportional position, the rest is filled again. The file is
// rewritten as a whole, newN records long: when that fails it keeps its old records. The
// series is closed afterwards. A count below 1 is refused.
bool ArgRecResample(SeriesStore& store, Arg& series, int newN, int oldN);

// ---- Whole model ---------------------------------------------------------------------

// Fills every series of the model in use (arguments, time, forces, moments) over
// PositionCount positions. Counts outside their arrays are clamped. True when every fill
// succeeded; the file names of the series that were not filled are added to `failed`.
[[nodiscard]] bool FillModelSeries(SeriesStore& store, MODEL& model, std::vector<std::string>* failed = nullptr);

// Resamples the same series, in the same order, from oldCount to model.PositionCount.
bool ResampleModelSeries(SeriesStore& store, MODEL& model, int oldCount);

// Moves a series whose file exists from oldN to newN positions (ArgRecResample); a file of
// fewer whole records (two at least) was made for a smaller count and moves from its own. A
// series without a name or a file has nothing to move. The name of a file that could not be
// moved is added to `failed`.
bool MoveSeriesToCount(SeriesStore& store, Arg& series, int newN, int oldN, std::vector<std::string>* failed);

// The key positions (of the old count) that a move from oldN to newN positions places
// nowhere: a shrink places a record only where its proportional position lands near a new
// position. Empty for a series without a file, or one that grows.
std::vector<int> KeysLostByMove(const SeriesStore& store, const Arg& series, int newN, int oldN);

// ---- Whole files of the store's folder --------------------------------------------------

// A text file of the store's folder read line by line: its memory when the store holds it
// in memory, else the file on disk.
TextLineReader ReadStoreText(const SeriesStore& store, const std::string& name);

// Writes `bytes` as the whole file `name` of the store's folder: into memory when the store
// holds the folder in memory, else on disk in place of the old file (WriteFileReplacing).
// False (the second form with the reason, in `language`) when the file could not be written.
bool WriteStoreFile(SeriesStore& store, const std::string& name, const std::string& bytes);
bool WriteStoreFile(SeriesStore& store, const std::string& name, const std::string& bytes, int language,
                    std::string* error);
