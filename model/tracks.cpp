#include "model/tracks.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>
#include <system_error>
#include <vector>

#include "model/cp1251.h"
#include "model/document_host.h"
#include "model/text_utils.h"
#include "model/vector_record.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// Catalogue texts of the status messages.
constexpr int kTextFilesNotFound = 7;  // "Не найдены файлы:"
constexpr int kTextFilesRead = 9;      // "Считаны файлы: "
constexpr int kTextSaved = 201;        // "Сохранены"

void Report(DocumentHost* host, int textId, const std::string& fileName) {
  if (!host) return;
  host->Status(0, LangText(host->Language(), textId));
  host->Status(1, fileName);
}

void SetChannelDefaults(Graf& c) {
  c = Graf();
  c.Operation = 0;
  c.XVector = 1;
  c.YVector = 1;
  c.XCode = CurveCodeNone;
  c.YCode = CurveCodeNone;
  c.XComponent = 0;
  c.YComponent = 0;
  c.PrevDefined = 1;
  c.CurDefined = 1;
}

struct Rec9 {
  int32_t flag = 1;
  double x[kTrackChannelCount] = {};
  double y[kTrackChannelCount] = {};
};

void PackTrackRecord(unsigned char (&buf)[kTrackRecordSize], const Rec9& r) {
  std::memcpy(buf, &r.flag, 4);
  std::memcpy(buf + 4, r.x, sizeof r.x);
  std::memcpy(buf + 76, r.y, sizeof r.y);
}

void UnpackTrackRecord(const unsigned char (&buf)[kTrackRecordSize], Rec9& r) {
  std::memcpy(&r.flag, buf, 4);
  std::memcpy(r.x, buf + 4, sizeof r.x);
  std::memcpy(r.y, buf + 76, sizeof r.y);
}

Rec9 CurrentTrackRecord(const Arg9& t) {
  Rec9 r;
  r.flag = 1;
  for (int i = 0; i < kTrackChannelCount; ++i) {
    r.x[i] = t.Channels[i].CurX;
    r.y[i] = t.Channels[i].CurY;
  }
  return r;
}

bool StoreTrackRecord(SeriesStore& store, Arg9& t, int k, const Rec9& r, bool flush) {
  unsigned char buf[kTrackRecordSize];
  PackTrackRecord(buf, r);
  return SeriesRecordWrite(store, &t, k, buf, sizeof buf, flush);
}

std::string CsvDataLine(int k, const Arg9& t) {
  std::string line = FormatInt(k);
  for (int i = 0; i < kTrackChannelCount; ++i) {
    line += ';';
    line += FormatG(t.Channels[i].CurY);
  }
  return line;
}

}  // namespace

Arg9::Arg9()
    : FileHandle(0),
      VectorNo(1),
      ParamKind(1),
      SpareWord(0),
      PointStyle(1),
      TextLines(1),
      DisplayOption(1),
      GridAxes(1),
      SeparateRanges(0),
      EqualScale(0) {
  std::fill(std::begin(ChartRect), std::end(ChartRect), 0);
  std::memset(FileName, 0, sizeof FileName);
  ResetPointChannels(*this);
}

Point_K::Point_K() = default;

void ResetPointChannels(Arg9& track) {
  for (Graf& c : track.Channels) SetChannelDefaults(c);
}

bool PointRecOpen(SeriesStore& store, Arg9& track, int mode) {
  store.TrackFilesChanged();
  return SeriesFileOpen(store, &track, SeriesPathOf(track), mode);
}

SeriesState PointRecState(const SeriesStore& store, const Arg9& track) { return SeriesFileState(store, &track); }

bool PointRecRead(SeriesStore& store, Arg9& track, int k) {
  if (k < 0) return false;
  unsigned char buf[kTrackRecordSize];
  // An open track is read from memory without its name.
  bool open;
  if (!SeriesFileReadOpen(store, &track, int64_t{k} * kTrackRecordSize, buf, sizeof buf, open) &&
      (open || !SeriesRecordRead(store, &track, SeriesPathOf(track), k, buf, sizeof buf)))
    return false;
  Rec9 r;
  UnpackTrackRecord(buf, r);
  for (int i = 0; i < kTrackChannelCount; ++i) {
    Graf& c = track.Channels[i];
    c.PrevDefined = 1;
    c.CurDefined = 1;
    c.CurX = r.x[i];
    c.CurY = r.y[i];
  }
  return true;
}

bool PointRecWrite(SeriesStore& store, Arg9& track, int op, int k, int n) {
  store.TrackFilesChanged();
  // A track open for writing needs no name: a cycle writes every track at every position.
  auto writable = [&] {
    return PointRecState(store, track) == SeriesState::ReadWrite ||
           SeriesFileMakeWritable(store, &track, SeriesPathOf(track));
  };
  switch (op) {
    case SeriesOpBlank: {
      if (n < 1) return false;
      // A closed track creates its file; a failed one (the file existed) writes nothing.
      if (PointRecState(store, track) == SeriesState::Closed && !PointRecOpen(store, track, SeriesCreate)) return false;
      if (!writable()) return false;
      const Rec9 blank;
      std::vector<unsigned char> block(static_cast<std::size_t>(n) * kTrackRecordSize);
      unsigned char buf[kTrackRecordSize];
      PackTrackRecord(buf, blank);
      for (int i = 0; i < n; ++i) std::memcpy(block.data() + i * kTrackRecordSize, buf, sizeof buf);
      return SeriesFileWrite(store, &track, 0, block.data(), block.size());
    }
    case SeriesOpAppend: {
      if (!writable()) return false;
      unsigned char buf[kTrackRecordSize];
      PackTrackRecord(buf, CurrentTrackRecord(track));
      return SeriesRecordAppendAndClose(store, &track, buf, sizeof buf);
    }
    case SeriesOpPut:
    case SeriesOpPutFlag:
    case SeriesOpPutValue:
    case SeriesOpPutFlags:
      break;
    default:
      return false;
  }
  if (k < 0) return false;
  if (!writable()) return false;
  const int32_t one = 1;
  switch (op) {
    case SeriesOpPut:
      return StoreTrackRecord(store, track, k, CurrentTrackRecord(track), true);
    case SeriesOpPutFlag:
      track.Channels[0].CurDefined = 1;
      return SeriesFileWrite(store, &track, int64_t{k} * kTrackRecordSize, &one, 4);
    case SeriesOpPutValue:
      // A record not there yet is written from the current point.
      (void)PointRecRead(store, track, k);
      return StoreTrackRecord(store, track, k, CurrentTrackRecord(track), true);
    case SeriesOpPutFlags: {
      track.Channels[0].CurDefined = 1;
      return SeriesRecordWriteFlags(store, &track, k, n, kTrackRecordSize, one);
    }
  }
  return false;
}

bool PointRecExportCsv(SeriesStore& store, Arg9& track, int pointIndex, int k, int n, int hodographStep, int language,
                       std::string* error) {
  const std::string name = "pt" + FormatInt(int64_t{pointIndex} + 1) + ".csv";
  if (k == 0 && n >= 1) {
    TextFileWriter& w = store.StartExport(&track, name);
    w.WriteLine(" N ; X ; Y ; Z; Vx ; Vy ; Vz; Wx ; Wy ; Wz");
  }
  TextFileWriter* w = n >= 1 && k >= 0 ? store.Export(&track) : nullptr;
  if (!w) {
    if (error) *error = LangText(language, ProgramMessage::TextFileNotWritten, {store.PathOf(name).string(), ""});
    return false;
  }
  const std::string data = CsvDataLine(k, track);
  w->WriteLine(data);
  if (hodographStep > 0 && k % hodographStep == 0) {
    w->WriteLine(FormatInt(k) + ";0;0;0;0;0;0;0;0;0");
    w->WriteLine(data);
  }
  // The last position puts the file in place: its failure is told before the export ends.
  if (k >= n - 1) (void)w->Close();
  const bool ok = !w->Failed();
  if (!ok && error) *error = w->Error(language);
  if (k >= n - 1) (void)store.EndExport(&track);
  return ok;
}

std::string PointDefFileName(int number, const std::string& extension) { return FormatInt(number) + "." + extension; }

PointDefResult ReadPointDef(Point_K& track, const SeriesStore& store, int number, const std::string& extension,
                            DocumentHost* host) {
  track.FixedEnd = 0;
  const std::string name = PointDefFileName(number, extension);
  TextLineReader in = ReadStoreText(store, name);
  if (!in.IsOpen()) {
    // A point that was never defined has no file: nothing is missing. Only a file that
    // is there and cannot be read is reported.
    if (store.FileExists(name)) Report(host, kTextFilesNotFound, name);
    return PointDefResult::Missing;
  }
  int32_t* const ints[] = {&track.Vector,      nullptr,          nullptr,          nullptr,
                           &track.CoordSystem, &track.CoordType, &track.RelatedNo, &track.ShownQuantity};
  // Ranges of the integer lines: a vector number; Cartesian or polar; absolute or relative;
  // the related vector of a user point, the motion kind (0-2) of a vector track; the first
  // of the three channels shown (0 trajectory, 3 velocity, 6 acceleration; the window
  // reads channels ShownQuantity to ShownQuantity + 2, so at most 6).
  const int32_t relatedMax = extension == "vcr" ? 2 : kMaxVectorNumber;
  const int32_t lo[] = {0, 0, 0, 0, 0, 0, 0, 0};
  const int32_t hi[] = {kMaxVectorNumber, 0, 0, 0, 1, 1, relatedMax, kTrackChannelCount - 3};
  std::string line;
  // The reason a line is refused is not shown: it only ends the reading.
  const int language = host ? host->Language() : 0;
  for (int i = 0; i < 8; ++i) {
    if (!in.ReadTextLine(line)) return PointDefResult::Partial;
    try {
      if (ints[i]) {
        const int32_t value = ParseStrictInt(line, language);
        // A value outside its range ends the reading like a line that is not a number.
        if (value < lo[i] || value > hi[i]) return PointDefResult::Partial;
        *ints[i] = value;
      } else {
        track.Offset[i - 1] = ParseNumber(line, language);
      }
    } catch (const std::exception&) {
      // A line that is not a number ends the reading like a missing line.
      return PointDefResult::Partial;
    }
  }
  Report(host, kTextFilesRead, name);
  return PointDefResult::Read;
}

std::string PointDefText(const Point_K& track) {
  std::string text = FormatInt(track.Vector) + "\r\n";
  for (double v : track.Offset) text += FormatG(v) + "\r\n";
  for (int32_t v : {track.CoordSystem, track.CoordType, track.RelatedNo, track.ShownQuantity})
    text += FormatInt(v) + "\r\n";
  return text;
}

bool WritePointDef(const Point_K& track, SeriesStore& store, int number, const std::string& extension,
                   DocumentHost* host) {
  const std::string name = PointDefFileName(number, extension);
  const bool ok = WriteStoreFile(store, name, PointDefText(track));
  Report(host, ok ? kTextSaved : kTextFilesNotFound, name);
  return ok;
}
