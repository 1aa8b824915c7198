#pragma once
// Point and vector-end tracks. A track keeps per position nine values: the coordinates
// X, Y, Z, the velocity Vx, Vy, Vz and the acceleration Wx, Wy, Wz of a point. `Arg9` is
// the nine-channel twin of `Arg` (model/series.h) with a track file of 148-byte records;
// `Point_K` adds the definition of the point, kept in a small text file "%d.ptt" (user
// points) or "%d.vcr" (vector tracks). The open track file lives in the series store of
// its model, like every series.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "model/graph_records.h"
#include "model/series.h"

constexpr int kArg9FileNameSize = 12;
constexpr int kTrackChannelCount = 9;
constexpr int kTrackRecordSize = 148;

enum TrackChannel : int {
  ChannelX = 0,
  ChannelY,
  ChannelZ,
  ChannelVx,
  ChannelVy,
  ChannelVz,
  ChannelWx,
  ChannelWy,
  ChannelWz,
};

// Lives only in memory.
struct Arg9 {
  int32_t FileHandle;  // always 0: the open file is kept in the series store
  int32_t VectorNo;
  int32_t ParamKind;
  int32_t SpareWord;
  int32_t PointStyle;
  int32_t TextLines;
  int32_t DisplayOption;
  int32_t GridAxes;
  int32_t SeparateRanges;
  int32_t EqualScale;
  int32_t ChartRect[4];
  char FileName[kArg9FileNameSize];              // "%d.pt" or "%d.vc"
  alignas(8) Graf Channels[kTrackChannelCount];  // 8-aligned (memory only): the reals are aligned

  Arg9();
};

struct Point_K : Arg9 {
  int32_t CoordSystem = 0;         // 0 Cartesian, 1 polar display
  int32_t ShownQuantity = 0;       // 0 trajectory, 1 velocity, 2 acceleration (windows store 0/3/6)
  int32_t Vector = 0;              // vector the point belongs to
  int32_t CoordType = 0;           // 0 absolute, 1 relative to another vector or point
  int32_t RelatedNo = 0;           // user point: the related vector or point; vector track: motion kind
  int32_t FixedEnd = 0;            // vector track: 0 none, 1 start fixed, 2 end fixed
  double Offset[3] = {0, 0, 0};    // length d and angle offsets of the point's offset vector
  double LengthRange[2] = {0, 0};  // vector track: min and max of the vector's length

  Point_K();
};

// Track file record: record k at byte 148*k, little-endian.
#pragma pack(push, 4)
struct TrackRecord {
  int32_t Flag;                  // written as 1
  double X[kTrackChannelCount];  // each channel's current x (the position number)
  double Y[kTrackChannelCount];  // X, Y, Z, Vx, Vy, Vz, Wx, Wy, Wz
};
#pragma pack(pop)
static_assert(sizeof(TrackRecord) == kTrackRecordSize);
static_assert(offsetof(TrackRecord, X) == 4);
static_assert(offsetof(TrackRecord, Y) == 76);

// Puts the nine channels back to their construction defaults.
void ResetPointChannels(Arg9& track);

// Modes 0-4 as ArgRecOpen.
bool PointRecOpen(SeriesStore& store, Arg9& track, int mode);
SeriesState PointRecState(const SeriesStore& store, const Arg9& track);

// Reads record k: for each channel both point flags 1, CurX = x[i], CurY = y[i]. Opens the
// file read-only when closed and leaves it open. False (channels unchanged) when missing.
[[nodiscard]] bool PointRecRead(SeriesStore& store, Arg9& track, int k);

// Write operations: 0 creates the file when closed and writes n records {1, 0...}; 1
// appends the current point and closes; 20 writes record k from the current point; 21
// sets the flag of record k to 1; 22 reads record k and writes it back with flag 1; 23
// sets the flags of records k .. n-1. A closed file is opened read-write first (at the
// record's position), a read-only one reopened read-write. False when nothing was written.
bool PointRecWrite(SeriesStore& store, Arg9& track, int op, int k, int n);

// Appends position k of the point's channels (their current values, read by the caller)
// to "pt%d.csv" with pointIndex + 1, in the store's folder: k = 0 creates the file with
// its header, k = n - 1 closes it; the store keeps the export open in between. With
// hodographStep N > 0 (config.ini line 55), every position that is a multiple of N adds a
// row of zeros and the values again. False on any failed create, write or close, or when
// k > 0 finds no export under way; `error` then gets the message in `language` that names the
// file and the system's reason.
bool PointRecExportCsv(SeriesStore& store, Arg9& track, int pointIndex, int k, int n, int hodographStep,
                       int language = 0, std::string* error = nullptr);

// Outcome of reading a definition file.
enum class PointDefResult { Read, Missing, Partial };

class DocumentHost;

// Reads "%d.%s" (number, extension) of the store's folder (the file's memory when the store
// holds it in memory) into the point's definition, line by line: Vector, Offset d, δα, δβ,
// CoordSystem, CoordType, RelatedNo, ShownQuantity. Sets FixedEnd to 0 first. A missing line, a line that is not a
// number or an integer outside its range (Vector 0-500, CoordSystem and CoordType 0-1, ShownQuantity 0-6, RelatedNo
// 0-500, or 0-2 for a vector track's "vcr") stops the reading with Partial, keeping the fields read so far. CR LF and
// LF files read alike; a last line without a line end counts. The host, when given, shows in status panels 0 and 1 what
// was read, or a file that is there and cannot be opened; a missing file is a point not defined yet and shows nothing
// (result Missing).
PointDefResult ReadPointDef(Point_K& track, const SeriesStore& store, int number, const std::string& extension,
                            DocumentHost* host = nullptr);

// The eight lines of a definition file (CR LF).
std::string PointDefText(const Point_K& track);

// Writes the eight lines of "%d.%s" of the store's folder (PointDefText), replacing the old
// file only when the new one is written whole (into memory when the store holds the folder in
// memory), and shows it in the host's status panels. False when the file cannot be written.
bool WritePointDef(const Point_K& track, SeriesStore& store, int number, const std::string& extension,
                   DocumentHost* host = nullptr);

// Name of the definition file "%d.%s".
std::string PointDefFileName(int number, const std::string& extension);
