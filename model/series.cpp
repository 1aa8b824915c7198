#include "model/series.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "model/clamp_count.h"
#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/model_record.h"
#include "model/text_utils.h"

// The store's maps, reached by the functions of this file only.
struct SeriesStoreAccess {
  using Entry = SeriesStore::OpenSeries;
  using Image = SeriesStore::FileImage;
  static auto& Map(SeriesStore& s) { return s.open_; }
  static const auto& Map(const SeriesStore& s) { return s.open_; }
  static auto& Images(SeriesStore& s) { return s.images_; }
  static auto& Memory(SeriesStore& s) { return s.memory_; }
  static int Holds(const SeriesStore& s) { return s.holds_; }
  static auto& Held(SeriesStore& s) { return s.held_; }
};

namespace {

using OpenSeries = SeriesStoreAccess::Entry;
using FileImage = SeriesStoreAccess::Image;

OpenSeries* Find(SeriesStore& store, const void* key) {
  auto& map = SeriesStoreAccess::Map(store);
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

bool Seek(std::FILE* f, int64_t offset) {
  if (offset < 0) return std::fseek(f, 0, SEEK_END) == 0;
  if (offset > static_cast<int64_t>(std::numeric_limits<long>::max())) return false;
  return std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0;
}

// Reads the whole file into the image (a file that cannot be sized, a device, a folder, reads
// as empty). The image then holds nothing that the file lacks.
void LoadImage(std::FILE* f, FileImage& image) {
  image.bytes.clear();
  image.dirtyBegin = image.dirtyEnd = 0;
  image.stale = false;
  long size = -1;
  // A folder opens for reading too, and its end lies at the largest offset there is.
  struct stat st {};
  const bool regular = ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode);
  if (regular && std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  if (size > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
    image.bytes.resize(static_cast<std::size_t>(size));
    image.bytes.resize(std::fread(image.bytes.data(), 1, image.bytes.size(), f));
  }
  std::clearerr(f);
}

std::string ImageKey(const std::filesystem::path& path) { return path.lexically_normal().string(); }

// Gives the series just opened on `path` the image of its file: the one the store's other
// series open on the file share, read again from the file unless it holds writes that are
// not in the file yet.
void AttachImage(SeriesStore& store, OpenSeries& e, const std::filesystem::path& path) {
  e.imageKey = ImageKey(path);
  std::weak_ptr<FileImage>& slot = SeriesStoreAccess::Images(store)[e.imageKey];
  std::shared_ptr<FileImage> image = slot.lock();
  if (!image) {
    image = std::make_shared<FileImage>();
    slot = image;
    LoadImage(e.file, *image);
  } else if (image->dirtyBegin == image->dirtyEnd) {
    LoadImage(e.file, *image);
  }
  e.image = std::move(image);
}

// The image of a file held in memory: the one kept since the file was first opened or
// created, else the file's bytes read from the disk now (null when it cannot be read).
std::shared_ptr<FileImage> MemoryImage(SeriesStore& store, const std::string& key) {
  auto& memory = SeriesStoreAccess::Memory(store);
  const auto it = memory.find(key);
  if (it != memory.end()) return it->second;
  std::FILE* f = std::fopen(key.c_str(), "rb");
  if (!f) return nullptr;
  auto image = std::make_shared<FileImage>();
  LoadImage(f, *image);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return nullptr;
  memory.emplace(key, image);
  return image;
}

// Whether the series lives in memory only (its folder is held in memory).
bool InMemoryOnly(const OpenSeries& e) { return e.image && !e.file; }

// Writes the image's bytes changed in memory through the series' file and flushes it.
// When that fails the image is read from the file again before its next use, so that it
// never shows what the file does not hold.
bool WriteBack(OpenSeries& e) {
  FileImage& image = *e.image;
  bool ok = true;
  if (image.dirtyEnd > image.dirtyBegin) {
    const std::size_t n = image.dirtyEnd - image.dirtyBegin;
    ok = Seek(e.file, static_cast<int64_t>(image.dirtyBegin)) &&
         std::fwrite(image.bytes.data() + image.dirtyBegin, 1, n, e.file) == n;
    image.dirtyBegin = image.dirtyEnd = 0;
  }
  ok = std::fflush(e.file) == 0 && ok;
  if (!ok) {
    std::clearerr(e.file);
    image.stale = true;
  }
  return ok;
}

// Writes the series' changes through to its file now, or notes them for the end of the
// store's hold.
bool Commit(SeriesStore& store, const void* key, OpenSeries& e) {
  if (InMemoryOnly(e)) return true;
  if (SeriesStoreAccess::Holds(store) == 0) return WriteBack(e);
  if (!e.held) {
    e.held = true;
    SeriesStoreAccess::Held(store).push_back(key);
  }
  return true;
}

// The image of an open series, read again from its file when a write to it failed.
FileImage& CurrentImage(OpenSeries& e) {
  if (e.image->stale && e.file) LoadImage(e.file, *e.image);
  return *e.image;
}

// Lets go of the series' image; the last series open on a file takes it out of the store
// (an image held in memory stays in the store's memory).
void ReleaseImage(SeriesStore& store, OpenSeries& e) {
  if (!e.image) return;
  const bool last = e.image.use_count() == 1;
  e.image.reset();
  if (last) SeriesStoreAccess::Images(store).erase(e.imageKey);
}

// Closes the file of an open series, its changes written first; false when a write or the
// close failed. A series held in memory lets go of its image, which the memory keeps.
bool CloseFile(SeriesStore& store, OpenSeries& e) {
  bool ok = true;
  if (e.file) {
    if (!e.readOnly) ok = WriteBack(e);
    ok = std::fclose(e.file) == 0 && ok;
    e.file = nullptr;
  }
  ReleaseImage(store, e);
  return ok;
}

// Closes and forgets the series; false when the close reported an error.
bool CloseEntry(SeriesStore& store, const void* key) {
  auto& map = SeriesStoreAccess::Map(store);
  auto it = map.find(key);
  if (it == map.end()) return true;
  const bool ok = CloseFile(store, it->second);
  map.erase(it);
  return ok;
}

// Records the open (or failed) file of the series at `key`; true when it opened.
bool PutEntry(SeriesStore& store, const void* key, const std::string& name, std::FILE* f, bool readOnly) {
  OpenSeries& e = SeriesStoreAccess::Map(store)[key];
  e = OpenSeries{f, readOnly, nullptr, std::string(), false};
  if (!f) return false;
  AttachImage(store, e, store.PathOf(name));
  return true;
}

// Records the series at `key` open on its file held in memory (failed when there is no such
// file); `create` makes the file in memory, and fails when there is one already.
bool PutMemoryEntry(SeriesStore& store, const void* key, const std::string& name, bool readOnly, bool create) {
  OpenSeries& e = SeriesStoreAccess::Map(store)[key];
  e = OpenSeries{nullptr, readOnly, nullptr, ImageKey(store.PathOf(name)), false};
  if (create) {
    if (store.FileExists(name)) return false;
    e.image = std::make_shared<FileImage>();
    SeriesStoreAccess::Memory(store).emplace(e.imageKey, e.image);
    return true;
  }
  e.image = MemoryImage(store, e.imageKey);
  return e.image != nullptr;
}

// Opens the series at `key` on the file `name`, on disk with the fopen mode `how` or in
// memory when the store holds the file there.
bool OpenEntry(SeriesStore& store, const void* key, const std::string& name, const char* how, bool readOnly) {
  if (name.empty()) return PutEntry(store, key, name, nullptr, readOnly);
  if (store.InMemory(name)) return PutMemoryEntry(store, key, name, readOnly, how[0] == 'w');
  return PutEntry(store, key, name, std::fopen(store.PathOf(name).c_str(), how), readOnly);
}

// Little-endian packing of a 12-byte series record (the host is little-endian, as the
// record layouts assume; memcpy keeps the packed double untouched by references).
void PackRecord(unsigned char (&buf)[kSeriesRecordSize], int32_t flag, double value) {
  std::memcpy(buf, &flag, 4);
  std::memcpy(buf + 4, &value, 8);
}

void UnpackRecord(const unsigned char (&buf)[kSeriesRecordSize], int32_t& flag, double& value) {
  std::memcpy(&flag, buf, 4);
  std::memcpy(&value, buf + 4, 8);
}

}  // namespace

// ---- Store -----------------------------------------------------------------------------

SeriesStore::~SeriesStore() { CloseAll(); }

uint64_t SeriesStore::NewSeriesGeneration() {
  // A counter of the process (beside the walk's numbers of model/solved_table.cpp): a
  // generation no store of the process had, whichever thread writes.
  static std::atomic<uint64_t> last{0};
  return ++last;
}

std::filesystem::path SeriesStore::PathOf(const std::string& name) const {
  return folder_.empty() ? std::filesystem::path(name) : folder_ / name;
}

int SeriesStore::OpenFileCount() const {
  int n = 0;
  for (const auto& [key, entry] : open_) n += entry.image != nullptr;
  return n;
}

bool SeriesStore::CloseAll() {
  TrackFilesChanged();
  SeriesFilesChanged();
  bool ok = true;
  for (auto& [key, entry] : open_) ok = CloseFile(*this, entry) && ok;
  open_.clear();
  images_.clear();
  // An export still under way was never finished: its file keeps its old text.
  exports_.clear();
  return ok;
}

void SeriesStore::HoldInMemory(const std::filesystem::path& folder) {
  const std::filesystem::path normal = folder.empty() ? folder : folder.lexically_normal();
  if (normal == memoryFolder_) return;
  // Every series closes (each opens again on its file as the new hold has it when next
  // used); the memory of the old hold goes with it.
  for (auto& [key, entry] : open_) CloseFile(*this, entry);
  open_.clear();
  images_.clear();
  held_.clear();
  memory_.clear();
  memoryNoted_.clear();
  memoryFolder_ = normal;
  TrackFilesChanged();
  SeriesFilesChanged();
}

bool SeriesStore::InMemory(const std::string& name) const {
  if (memoryFolder_.empty() || name.empty()) return false;
  const std::filesystem::path file = PathOf(name).lexically_normal();
  const std::filesystem::path rel = file.lexically_relative(memoryFolder_);
  return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

bool SeriesStore::PutMemoryFile(const std::string& name, std::string bytes) {
  if (!InMemory(name)) return false;
  std::shared_ptr<FileImage>& image = memory_[ImageKey(PathOf(name))];
  if (!image) image = std::make_shared<FileImage>();
  image->bytes.resize(bytes.size());
  if (!bytes.empty()) std::memcpy(static_cast<void*>(image->bytes.data()), bytes.data(), bytes.size());
  image->dirtyBegin = image->dirtyEnd = 0;
  TrackFilesChanged();
  SeriesFilesChanged();
  return true;
}

bool SeriesStore::FileBytes(const std::string& name, std::string& bytes) const {
  if (name.empty()) return false;
  const std::string key = ImageKey(PathOf(name));
  if (InMemory(name)) {
    const auto it = memory_.find(key);
    if (it != memory_.end()) {
      const auto& b = it->second->bytes;
      bytes.assign(reinterpret_cast<const char*>(b.data()), b.size());
      return true;
    }
  }
  return LoadWholeFile(key, bytes);
}

bool SeriesStore::TakeIntoMemory(const std::string& name) {
  return InMemory(name) && MemoryImage(*this, ImageKey(PathOf(name))) != nullptr;
}

bool SeriesStore::FileExists(const std::string& name) const {
  if (name.empty()) return false;
  const std::filesystem::path path = PathOf(name);
  if (InMemory(name) && memory_.count(ImageKey(path)) != 0) return true;
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::vector<std::string> SeriesStore::MemoryFileNames() const {
  std::vector<std::string> names;
  for (const auto& [key, image] : memory_)
    names.push_back(std::filesystem::path(key).lexically_relative(memoryFolder_).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// The bytes of a file held in memory.
std::string_view ImageBytes(const FileImage& image) {
  return {reinterpret_cast<const char*>(image.bytes.data()), image.bytes.size()};
}

}  // namespace

void SeriesStore::NoteMemoryAsFolder() {
  memoryNoted_.clear();
  for (const auto& [key, image] : memory_) memoryNoted_.emplace(key, ImageBytes(*image));
}

std::vector<std::string> SeriesStore::ChangedMemoryFiles() const {
  std::vector<std::string> names;
  std::string folder;
  for (const auto& [key, image] : memory_) {
    const auto noted = memoryNoted_.find(key);
    const bool same = noted != memoryNoted_.end() ? noted->second == ImageBytes(*image)
                                                  : LoadWholeFile(key, folder) && folder == ImageBytes(*image);
    if (!same) names.push_back(std::filesystem::path(key).lexically_relative(memoryFolder_).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool SeriesStore::FolderBytes(const std::string& name, std::string& bytes) const {
  if (name.empty()) return false;
  const std::string key = ImageKey(PathOf(name));
  const auto noted = memoryNoted_.find(key);
  if (noted != memoryNoted_.end()) {
    bytes = noted->second;
    return true;
  }
  return LoadWholeFile(key, bytes);
}

TextFileWriter& SeriesStore::StartExport(const void* key, const std::string& name) {
  // An export of the record left unfinished (its run stopped) is dropped: its file keeps
  // its old text.
  AbandonExport(key);
  // The writer's own language is never shown: the caller asks for its failure in the
  // language of the run (TextFileWriter::Error(language)), the system's reason with it.
  auto writer = std::make_unique<TextFileWriter>(PathOf(name), 0);
  TextFileWriter& w = *writer;
  exports_[key] = std::move(writer);
  return w;
}

TextFileWriter* SeriesStore::Export(const void* key) {
  auto it = exports_.find(key);
  return it == exports_.end() ? nullptr : it->second.get();
}

bool SeriesStore::EndExport(const void* key) {
  auto it = exports_.find(key);
  if (it == exports_.end()) return true;
  const bool ok = it->second->Close();
  exports_.erase(it);
  return ok;
}

void SeriesStore::AbandonExport(const void* key) { exports_.erase(key); }

// ---- Generic layer ---------------------------------------------------------------------

SeriesState SeriesFileState(const SeriesStore& store, const void* key) {
  const auto& map = SeriesStoreAccess::Map(store);
  const auto it = map.find(key);
  if (it == map.end()) return SeriesState::Closed;
  if (!it->second.image) return SeriesState::Failed;
  return it->second.readOnly ? SeriesState::ReadOnly : SeriesState::ReadWrite;
}

bool SeriesFileOpen(SeriesStore& store, const void* key, const std::string& name, int mode) {
  switch (mode) {
    case SeriesCreate:
      // Used on a closed series; an open file is closed first so it never leaks.
      CloseEntry(store, key);
      // Exclusive: fails when the file exists.
      return OpenEntry(store, key, name, "w+bx", false);
    case SeriesClose:
      return CloseEntry(store, key);
    case SeriesReopen:
      CloseEntry(store, key);
      return OpenEntry(store, key, name, "r+b", false);
    case SeriesReadWrite:
    case SeriesReadOnly: {
      const OpenSeries* e = Find(store, key);
      if (e && e->image) return true;  // an open file is left as it is
      const bool readOnly = mode == SeriesReadOnly;
      return OpenEntry(store, key, name, readOnly ? "rb" : "r+b", readOnly);
    }
    default:
      return false;
  }
}

bool SeriesFileReadOpen(SeriesStore& store, const void* key, int64_t offset, void* out, std::size_t size, bool& open) {
  OpenSeries* e = Find(store, key);
  open = e != nullptr;
  if (!e || !e->image || offset < 0) return false;
  const FileImage& image = CurrentImage(*e);
  const auto at = static_cast<uint64_t>(offset);
  if (at > image.bytes.size() || size > image.bytes.size() - at) return false;
  std::memcpy(out, image.bytes.data() + at, size);
  return true;
}

bool SeriesFileRead(SeriesStore& store, const void* key, const std::string& name, int64_t offset, void* out,
                    std::size_t size) {
  if (offset < 0) return false;
  bool open;
  if (SeriesFileReadOpen(store, key, offset, out, size, open)) return true;
  if (open || !SeriesFileOpen(store, key, name, SeriesReadOnly)) return false;
  return SeriesFileReadOpen(store, key, offset, out, size, open);
}

bool SeriesFileMakeWritable(SeriesStore& store, const void* key, const std::string& name) {
  switch (SeriesFileState(store, key)) {
    case SeriesState::ReadWrite:
      return true;
    case SeriesState::Failed:
      return false;
    case SeriesState::Closed:
      if (SeriesFileOpen(store, key, name, SeriesReadWrite)) return true;
      SeriesStoreAccess::Map(store).erase(key);  // the open attempt does not change the state
      return false;
    case SeriesState::ReadOnly: {
      OpenSeries* e = Find(store, key);
      if (InMemoryOnly(*e)) {
        e->readOnly = false;  // the memory takes the writes
        return true;
      }
      std::FILE* f = name.empty() ? nullptr : std::fopen(store.PathOf(name).c_str(), "r+b");
      if (!f) return false;  // stays open read-only
      std::fclose(e->file);  // nothing was written through a read-only file
      e->file = f;           // the same file: its image stays
      e->readOnly = false;
      return true;
    }
  }
  return false;
}

bool SeriesFileWrite(SeriesStore& store, const void* key, int64_t offset, const void* data, std::size_t size,
                     bool flush) {
  OpenSeries* e = Find(store, key);
  if (!e || !e->image || e->readOnly) return false;
  if (offset > static_cast<int64_t>(std::numeric_limits<long>::max())) return false;
  FileImage& image = CurrentImage(*e);
  const std::size_t at = offset < 0 ? image.bytes.size() : static_cast<std::size_t>(offset);
  const std::size_t end = at + size;
  if (end > image.bytes.size()) {
    // A gap past the end reads as zeros, as in the file.
    const std::size_t old = image.bytes.size();
    image.bytes.resize(end);
    if (at > old) std::memset(static_cast<void*>(image.bytes.data() + old), 0, at - old);
  }
  if (size > 0) std::memcpy(image.bytes.data() + at, data, size);
  if (InMemoryOnly(*e)) return true;  // the memory is the file
  if (image.dirtyEnd > image.dirtyBegin) {
    image.dirtyBegin = std::min(image.dirtyBegin, at);
    image.dirtyEnd = std::max(image.dirtyEnd, end);
  } else {
    image.dirtyBegin = at;
    image.dirtyEnd = end;
  }
  return !flush || Commit(store, key, *e);
}

bool SeriesFileFlush(SeriesStore& store, const void* key) {
  OpenSeries* e = Find(store, key);
  if (!e || !e->image) return false;
  if (InMemoryOnly(*e)) return true;
  if (e->readOnly) {
    if (std::fflush(e->file) == 0) return true;
    std::clearerr(e->file);
    return false;
  }
  return Commit(store, key, *e);
}

bool SeriesStore::ReleaseWrites(std::vector<std::string>* failed) {
  if (holds_ > 0) --holds_;
  if (holds_ > 0) return true;
  bool ok = true;
  for (const void* key : held_) {
    OpenSeries* e = Find(*this, key);
    if (!e || !e->held) continue;  // closed meanwhile: written then
    e->held = false;
    if (!e->file || e->readOnly || WriteBack(*e)) continue;
    ok = false;
    if (failed) failed->push_back(e->imageKey);
  }
  held_.clear();
  return ok;
}

bool SeriesFileReadWhole(SeriesStore& store, const void* key, const std::string& name, std::string& bytes) {
  const SeriesState state = SeriesFileState(store, key);
  if (state == SeriesState::Failed || name.empty()) return false;
  if (state == SeriesState::ReadWrite && !SeriesFileFlush(store, key)) return false;
  return store.FileBytes(name, bytes);
}

bool SeriesFileReplace(SeriesStore& store, const void* key, const std::string& name, const std::string& bytes) {
  if (!SeriesFileMakeWritable(store, key, name)) return false;
  store.SeriesFilesChanged();
  if (InMemoryOnly(*Find(store, key))) return store.PutMemoryFile(name, bytes);
  if (!SeriesFileOpen(store, key, name, SeriesClose)) return false;  // flushed and closed
  const bool written = WriteFileReplacing(store.PathOf(name), bytes.data(), bytes.size());
  // Open again on the new file (or on the old one, untouched, when the write failed).
  const bool reopened = SeriesFileOpen(store, key, name, SeriesReadWrite);
  return written && reopened;
}

bool SeriesFillRecordBytes(std::string& bytes, int n, int valueCount, bool* filled) {
  const std::size_t size = 4 + 8 * static_cast<std::size_t>(valueCount);
  const int m = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), bytes.size() / size));
  auto flagOf = [&](int i) {
    int32_t f;
    std::memcpy(&f, bytes.data() + static_cast<std::size_t>(i) * size, 4);
    return f;
  };
  auto valueOf = [&](int i, int c) {
    double v;
    std::memcpy(&v, bytes.data() + static_cast<std::size_t>(i) * size + 4 + 8 * static_cast<std::size_t>(c), 8);
    return v;
  };
  bool changed = false;
  bool any = false;
  std::vector<double> v(static_cast<std::size_t>(valueCount));
  // Record i becomes a filled record {0, v}.
  auto put = [&](int i) {
    any = true;
    unsigned char rec[4 + 8 * 9];
    const int32_t zero = 0;
    std::memcpy(rec, &zero, 4);
    std::memcpy(rec + 4, v.data(), 8 * v.size());
    char* at = bytes.data() + static_cast<std::size_t>(i) * size;
    if (std::memcmp(at, rec, size) != 0) {
      std::memcpy(at, rec, size);
      changed = true;
    }
  };
  // Key flags and values are taken before any record changes.
  std::vector<int32_t> flag(static_cast<std::size_t>(m));
  std::vector<double> value(static_cast<std::size_t>(m) * static_cast<std::size_t>(valueCount));
  for (int i = 0; i < m; ++i) {
    flag[i] = flagOf(i);
    for (int c = 0; c < valueCount; ++c) value[static_cast<std::size_t>(i * valueCount + c)] = valueOf(i, c);
  }
  auto val = [&](int i, int c) { return value[static_cast<std::size_t>(i * valueCount + c)]; };
  SeriesFillPlan(
      m, [&](int i) { return flag[i] != 0; },
      [&](int a, int b) {
        std::vector<double> d(static_cast<std::size_t>(valueCount));
        for (int c = 0; c < valueCount; ++c) {
          d[c] = (val(b, c) - val(a, c)) / (b - a);
          v[c] = val(a, c);
        }
        for (int k = a + 1; k < b; ++k) {
          for (int c = 0; c < valueCount; ++c) v[c] += d[c];  // accumulated, as the stored series expects
          put(k);
        }
      },
      [&](int i, int from) {
        for (int c = 0; c < valueCount; ++c) v[c] = val(from, c);
        put(i);
      });
  if (filled) *filled = any;
  return changed;
}

bool SeriesCloseAllIn(SeriesStore& store, const void* begin, std::size_t size) {
  const auto* lo = static_cast<const unsigned char*>(begin);
  const auto* hi = lo + size;
  std::vector<const void*> keys;
  bool pending = false;
  for (const auto& [key, entry] : SeriesStoreAccess::Map(store)) {
    const auto* p = static_cast<const unsigned char*>(key);
    if (std::less_equal<const unsigned char*>()(lo, p) && std::less<const unsigned char*>()(p, hi)) {
      keys.push_back(key);
      pending = pending || (entry.image && (entry.image->dirtyEnd > entry.image->dirtyBegin || entry.image->stale));
    }
  }
  // Closing files that hold no write still to be made changes none of their bytes: readers
  // that keep track records (the plans, at every position of a play) keep them.
  if (pending) store.TrackFilesChanged();
  bool ok = true;
  for (const void* k : keys) ok = CloseEntry(store, k) && ok;
  return ok;
}

std::string SeriesPathFromField(const char* field, std::size_t capacity) { return GetFixedText(field, capacity); }

void SeriesWidenCurveRange(Graf& curve, int position) {
  const double x = curve.CurX;
  const double y = curve.CurY;
  if (position == 0) {
    curve.XMin = curve.XMax = x;
    curve.YMin = curve.YMax = y;
  }
  // Packed members are copied, never bound to references.
  const double xmin = curve.XMin, xmax = curve.XMax, ymin = curve.YMin, ymax = curve.YMax;
  curve.XMin = std::min(xmin, x);
  curve.XMax = std::max(xmax, x);
  curve.YMin = std::min(ymin, y);
  curve.YMax = std::max(ymax, y);
}

// ---- Records ---------------------------------------------------------------------------

bool SeriesWriteOpAccepted(int op, int i, int n) {
  switch (op) {
    case SeriesOpBlank:
      return n >= 1;
    case SeriesOpAppend:
      return true;
    case SeriesOpPut:
    case SeriesOpPutFlag:
    case SeriesOpPutValue:
    case SeriesOpPutFlags:
      return i >= 0;
    default:
      return false;
  }
}

bool SeriesRecordRead(SeriesStore& store, const void* key, const std::string& name, int i, void* out,
                      std::size_t recordSize) {
  if (i < 0) return false;
  return SeriesFileRead(store, key, name, int64_t{i} * static_cast<int64_t>(recordSize), out, recordSize);
}

bool SeriesRecordWrite(SeriesStore& store, const void* key, int i, const void* data, std::size_t recordSize,
                       bool flush) {
  return SeriesFileWrite(store, key, int64_t{i} * static_cast<int64_t>(recordSize), data, recordSize, flush);
}

bool SeriesRecordWriteBlank(SeriesStore& store, const void* key, int n, std::size_t recordSize) {
  if (n < 1) return false;
  std::vector<unsigned char> block(static_cast<std::size_t>(n) * recordSize, 0);
  const int32_t one = 1;
  std::memcpy(block.data(), &one, 4);
  std::memcpy(block.data() + static_cast<std::size_t>(n - 1) * recordSize, &one, 4);
  return SeriesFileWrite(store, key, 0, block.data(), block.size());
}

bool SeriesRecordAppendAndClose(SeriesStore& store, const void* key, const void* data, std::size_t recordSize) {
  const bool written = SeriesFileWrite(store, key, -1, data, recordSize);
  const bool closed = SeriesFileOpen(store, key, std::string(), SeriesClose);
  return written && closed;
}

bool SeriesRecordWriteFlags(SeriesStore& store, const void* key, int i, int n, std::size_t recordSize, int32_t flag) {
  bool ok = true;
  for (int k = i; k < n; ++k)
    ok = SeriesFileWrite(store, key, int64_t{k} * static_cast<int64_t>(recordSize), &flag, 4, false) && ok;
  return SeriesFileFlush(store, key) && ok;
}

// ---- Arg -------------------------------------------------------------------------------

bool ArgRecOpen(SeriesStore& store, Arg& series, int mode) {
  return SeriesFileOpen(store, &series, SeriesPathOf(series), mode);
}

SeriesState ArgRecState(const SeriesStore& store, const Arg& series) { return SeriesFileState(store, &series); }

bool ArgRecRead(SeriesStore& store, Arg& series, int i) {
  if (i < 0) return false;
  unsigned char buf[kSeriesRecordSize];
  // An open series is read from memory without its name.
  bool open;
  if (!SeriesFileReadOpen(store, &series, int64_t{i} * kSeriesRecordSize, buf, sizeof buf, open) &&
      (open || !SeriesRecordRead(store, &series, SeriesPathOf(series), i, buf, sizeof buf)))
    return false;
  int32_t flag;
  double value;
  UnpackRecord(buf, flag, value);
  series.Curve.CurDefined = flag;
  series.Curve.CurY = value;
  return true;
}

bool ArgRecReadScaled(SeriesStore& store, Arg& series, int i, double factor) {
  if (!ArgRecRead(store, series, i)) return false;
  series.Curve.CurX = i;
  series.Curve.CurY = series.Curve.CurY * factor;
  SeriesWidenCurveRange(series.Curve, i);
  return true;
}

bool ArgRecShiftRead(SeriesStore& store, Arg& series, int i) {
  series.Curve.PrevDefined = series.Curve.CurDefined;
  series.Curve.PrevY = series.Curve.CurY;
  return ArgRecRead(store, series, i);
}

bool ArgRecShiftReadClose(SeriesStore& store, Arg& series, int i) {
  series.Curve.PrevDefined = series.Curve.CurDefined;
  series.Curve.PrevY = series.Curve.CurY;
  // Only a file opened here is closed here: a window may be writing through it.
  const bool wasClosed = ArgRecState(store, series) == SeriesState::Closed;
  if (wasClosed) ArgRecOpen(store, series, SeriesReadOnly);
  const bool ok = ArgRecRead(store, series, i);
  if (wasClosed) ArgRecOpen(store, series, SeriesClose);
  return ok;
}

namespace {

bool WriteArgRecord(SeriesStore& store, Arg& s, int i, int32_t flag, double value, bool flush) {
  unsigned char buf[kSeriesRecordSize];
  PackRecord(buf, flag, value);
  return SeriesRecordWrite(store, &s, i, buf, sizeof buf, flush);
}

}  // namespace

bool ArgRecWrite(SeriesStore& store, Arg& series, int op, int i, int n) {
  if (!SeriesWriteOpAccepted(op, i, n)) return false;
  if (!SeriesFileMakeWritable(store, &series, SeriesPathOf(series))) return false;
  store.SeriesFilesChanged();

  const int32_t flag = series.Curve.CurDefined;
  const double value = series.Curve.CurY;
  switch (op) {
    case SeriesOpBlank:
      return SeriesRecordWriteBlank(store, &series, n, kSeriesRecordSize);
    case SeriesOpAppend: {
      unsigned char buf[kSeriesRecordSize];
      PackRecord(buf, flag, value);
      return SeriesRecordAppendAndClose(store, &series, buf, sizeof buf);
    }
    case SeriesOpPut:
      return WriteArgRecord(store, series, i, flag, value, true);
    case SeriesOpPutFlag:
      return SeriesFileWrite(store, &series, int64_t{i} * kSeriesRecordSize, &flag, 4);
    case SeriesOpPutValue: {
      unsigned char buf[8];
      std::memcpy(buf, &value, 8);
      return SeriesFileWrite(store, &series, int64_t{i} * kSeriesRecordSize + 4, buf, 8);
    }
    case SeriesOpPutFlags:
      return SeriesRecordWriteFlags(store, &series, i, n, kSeriesRecordSize, flag);
  }
  return false;
}

bool ArgRecFill(SeriesStore& store, Arg& series, int n) {
  if (n < 1) return false;
  const std::string path = SeriesPathOf(series);
  std::string bytes;
  if (!SeriesFileReadWhole(store, &series, path, bytes)) return false;
  if (!SeriesFillRecordBytes(bytes, n, 1)) return true;  // nothing to change
  return SeriesFileReplace(store, &series, path, bytes);
}

namespace {

// Where a move from oldN to newN positions places each old record: its new position, or -1
// for a record placed nowhere. Growing, record i goes to the integer part of i r (r the ratio
// of the steps); shrinking, a record is placed only when its proportional position lands
// within 0.4 r of the next new position, so a target never reached that way stays empty and
// no later record is placed. The ends are the resample's own business.
std::vector<int> ResamplePlaces(int newN, int oldN) {
  std::vector<int> place(static_cast<std::size_t>(std::max(oldN, 0)), -1);
  const double r = oldN <= 1 ? 1.0 : static_cast<double>(newN - 1) / (oldN - 1);
  const bool growing = newN > oldN;
  const double lo = 1 - 0.4 * r;
  const double hi = 1 + 0.4 * r;
  int j = 0;
  bool taken = false;
  double p = 0.0;
  for (int i = 0; i < oldN; ++i) {
    if (j >= newN) break;
    if (!taken) {
      place[i] = j;
      taken = true;
    }
    p += r;
    if (growing) {
      // The integer part of (i + 1) r, worked out exactly: a sum of the rounded r can fall
      // short of a whole number it reaches (719 steps of 720 / 719 gave 719.99...), and the
      // last key then stood a position before the end as well as at it.
      j = oldN <= 1 ? i + 1 : static_cast<int>(int64_t{i + 1} * (newN - 1) / (oldN - 1));
      taken = false;
    } else if (lo < p - j && p - j < hi) {
      ++j;
      taken = false;
    }
  }
  return place;
}

}  // namespace

bool ArgRecResample(SeriesStore& store, Arg& series, int newN, int oldN) {
  if (newN < 1 || oldN < 1) return false;
  if (newN == oldN) return true;
  const std::string path = SeriesPathOf(series);
  std::string bytes;
  if (!SeriesFileReadWhole(store, &series, path, bytes)) {
    ArgRecOpen(store, series, SeriesClose);
    return false;
  }
  // The old records filled first; records the file lacks count as {0, 0}.
  SeriesFillRecordBytes(bytes, oldN, 1);
  std::vector<int32_t> oldFlag(oldN, 0);
  std::vector<double> oldValue(oldN, 0.0);
  for (int i = 0; i < oldN && static_cast<std::size_t>(i + 1) * kSeriesRecordSize <= bytes.size(); ++i) {
    unsigned char buf[kSeriesRecordSize];
    std::memcpy(buf, bytes.data() + static_cast<std::size_t>(i) * kSeriesRecordSize, sizeof buf);
    UnpackRecord(buf, oldFlag[i], oldValue[i]);
  }

  std::vector<int32_t> newFlag(newN, 0);
  std::vector<double> newValue(newN, 0.0);
  const std::vector<int> place = ResamplePlaces(newN, oldN);
  for (int i = 0; i < oldN; ++i) {
    if (place[i] < 0) continue;
    newFlag[place[i]] = oldFlag[i];
    newValue[place[i]] = oldValue[i];
  }
  newFlag[0] = oldFlag[0];
  newValue[0] = oldValue[0];
  newFlag[newN - 1] = oldFlag[oldN - 1];
  newValue[newN - 1] = oldValue[oldN - 1];

  // The file holds the new records and no more: what lay past them belonged to the old count
  // and would be taken for the law of a later, larger count. Its size tells its count.
  const std::size_t newSize = static_cast<std::size_t>(newN) * kSeriesRecordSize;
  bytes.resize(newSize, '\0');
  for (int k = 0; k < newN; ++k) {
    unsigned char buf[kSeriesRecordSize];
    PackRecord(buf, newFlag[k], newValue[k]);
    std::memcpy(bytes.data() + static_cast<std::size_t>(k) * kSeriesRecordSize, buf, sizeof buf);
  }
  SeriesFillRecordBytes(bytes, newN, 1);
  bool ok = SeriesFileReplace(store, &series, path, bytes);
  ok = ArgRecOpen(store, series, SeriesClose) && ok;
  return ok;
}

// ---- Whole model -----------------------------------------------------------------------

namespace {

template <class F>
bool ForEachModelSeries(MODEL& model, F f) {
  bool ok = true;
  const int args = ClampCount(model.ArgCount, kModelArgCount);
  for (int a = 0; a < args; ++a) ok = f(static_cast<Arg&>(model.Args[a])) && ok;
  ok = f(model.TimeArg) && ok;
  const int forces = ClampCount(model.Loads.ForceCount, kLoadRecordCount);
  for (int k = 0; k < forces; ++k) ok = f(static_cast<Arg&>(model.Loads.Forces[k])) && ok;
  const int moments = ClampCount(model.Loads.MomentCount, kLoadRecordCount);
  for (int k = 0; k < moments; ++k) ok = f(static_cast<Arg&>(model.Loads.Moments[k])) && ok;
  return ok;
}

}  // namespace

bool FillModelSeries(SeriesStore& store, MODEL& model, std::vector<std::string>* failed) {
  const int n = model.PositionCount;
  return ForEachModelSeries(model, [&store, n, failed](Arg& s) {
    const bool ok = ArgRecFill(store, s, n);
    if (!ok && failed) failed->push_back(SeriesPathOf(s));
    return ok;
  });
}

bool ResampleModelSeries(SeriesStore& store, MODEL& model, int oldCount) {
  const int n = model.PositionCount;
  return ForEachModelSeries(model, [&store, n, oldCount](Arg& s) { return ArgRecResample(store, s, n, oldCount); });
}

namespace {

// The count a series file moves from: a file of fewer whole records (two at least) was made for
// a smaller count than the model's, and moves from its own.
int CountToMoveFrom(const std::string& bytes, int oldN) {
  const auto records = static_cast<int>(bytes.size() / kSeriesRecordSize);
  return records >= 2 ? std::min(oldN, records) : oldN;
}

}  // namespace

bool MoveSeriesToCount(SeriesStore& store, Arg& series, int newN, int oldN, std::vector<std::string>* failed) {
  const std::string name = SeriesPathOf(series);
  if (name.empty() || !store.FileExists(name)) return true;
  std::string bytes;
  if (!store.FileBytes(name, bytes)) {
    if (failed) failed->push_back(name);
    return false;
  }
  const int from = CountToMoveFrom(bytes, oldN);
  if (from == newN) return true;  // made for the new count already
  const bool ok = ArgRecResample(store, series, newN, from);
  if (!ok && failed) failed->push_back(name);
  return ok;
}

std::vector<int> KeysLostByMove(const SeriesStore& store, const Arg& series, int newN, int oldN) {
  std::vector<int> lost;
  const std::string name = SeriesPathOf(series);
  std::string bytes;
  if (name.empty() || newN < 1 || !store.FileBytes(name, bytes)) return lost;
  const int from = CountToMoveFrom(bytes, oldN);
  if (from <= newN) return lost;  // a growing series places every record
  const std::vector<int> place = ResamplePlaces(newN, from);
  // The first and last records stay at the ends; a record placed at the last position gives
  // way to the last one.
  for (int i = 1; i + 1 < from && static_cast<std::size_t>(i + 1) * kSeriesRecordSize <= bytes.size(); ++i) {
    int32_t flag = 0;
    std::memcpy(&flag, bytes.data() + static_cast<std::size_t>(i) * kSeriesRecordSize, sizeof flag);
    if (flag != 0 && (place[i] < 0 || place[i] == newN - 1)) lost.push_back(i);
  }
  return lost;
}

// ---- Whole files of the store's folder -----------------------------------------------------

TextLineReader ReadStoreText(const SeriesStore& store, const std::string& name) {
  std::string bytes;
  if (store.InMemory(name)) {
    if (!store.FileBytes(name, bytes)) return TextLineReader();
    return TextLineReader(TextLineReader::InMemory{}, std::move(bytes));
  }
  return TextLineReader(store.PathOf(name));
}

bool WriteStoreFile(SeriesStore& store, const std::string& name, const std::string& bytes) {
  store.SeriesFilesChanged();
  if (store.PutMemoryFile(name, bytes)) return true;
  return WriteFileReplacing(store.PathOf(name), bytes.data(), bytes.size());
}

bool WriteStoreFile(SeriesStore& store, const std::string& name, const std::string& bytes, int language,
                    std::string* error) {
  store.SeriesFilesChanged();
  if (store.PutMemoryFile(name, bytes)) return true;
  return WriteFileReplacing(store.PathOf(name), bytes.data(), bytes.size(), language, error);
}
