#include "model/series.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

#include "model/cp1251.h"
#include "model/model_record.h"

namespace {

struct OpenSeries {
    std::FILE* file = nullptr;  // null in the failed state
    bool readOnly = false;
};

// Open series by record address. A series absent from the map is closed.
std::unordered_map<const void*, OpenSeries>& Registry() {
    static std::unordered_map<const void*, OpenSeries> registry;
    return registry;
}

OpenSeries* Find(const void* key) {
    auto& reg = Registry();
    auto it = reg.find(key);
    return it == reg.end() ? nullptr : &it->second;
}

// Closes and forgets the series; false when the close reported an error.
bool CloseEntry(const void* key) {
    auto& reg = Registry();
    auto it = reg.find(key);
    if (it == reg.end()) return true;
    bool ok = true;
    if (it->second.file) ok = std::fclose(it->second.file) == 0;
    reg.erase(it);
    return ok;
}

std::FILE* OpenFile(const std::string& path, const char* how) {
    if (path.empty()) return nullptr;
    return std::fopen(path.c_str(), how);
}

bool Seek(std::FILE* f, int64_t offset) {
    if (offset < 0) return std::fseek(f, 0, SEEK_END) == 0;
    if (offset > static_cast<int64_t>(std::numeric_limits<long>::max())) return false;
    return std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0;
}

// Little-endian packing of a 12-byte series record (the host is little-endian, as the
// record layouts assume; memcpy keeps the packed double untouched by references).
void PackRecord(unsigned char (&buf)[SeriesRecordSize], int32_t flag, double value) {
    std::memcpy(buf, &flag, 4);
    std::memcpy(buf + 4, &value, 8);
}

void UnpackRecord(const unsigned char (&buf)[SeriesRecordSize], int32_t& flag, double& value) {
    std::memcpy(&flag, buf, 4);
    std::memcpy(&value, buf + 4, 8);
}

std::string ArgPath(const Arg& s) { return SeriesPathFromField(s.FileName, sizeof s.FileName); }

}  // namespace

// ---- Generic layer ---------------------------------------------------------------------

SeriesState SeriesFileState(const void* key) {
    const OpenSeries* e = Find(key);
    if (!e) return SeriesState::Closed;
    if (!e->file) return SeriesState::Failed;
    return e->readOnly ? SeriesState::ReadOnly : SeriesState::ReadWrite;
}

bool SeriesFileOpen(const void* key, const std::string& path, int mode) {
    auto& reg = Registry();
    switch (mode) {
        case SeriesCreate: {
            // Used on a closed series; an open file is closed first so it never leaks.
            CloseEntry(key);
            std::FILE* f = OpenFile(path, "w+bx");  // exclusive: fails when the file exists
            reg[key] = OpenSeries{f, false};
            return f != nullptr;
        }
        case SeriesClose:
            return CloseEntry(key);
        case SeriesReopen: {
            CloseEntry(key);
            std::FILE* f = OpenFile(path, "r+b");
            reg[key] = OpenSeries{f, false};
            return f != nullptr;
        }
        case SeriesReadWrite:
        case SeriesReadOnly: {
            const OpenSeries* e = Find(key);
            if (e && e->file) return true;  // an open file is left as it is
            std::FILE* f = OpenFile(path, mode == SeriesReadWrite ? "r+b" : "rb");
            reg[key] = OpenSeries{f, mode == SeriesReadOnly};
            return f != nullptr;
        }
        default:
            return false;
    }
}

bool SeriesFileRead(const void* key, const std::string& path, int64_t offset, void* out,
                    std::size_t size) {
    if (offset < 0) return false;
    if (SeriesFileState(key) == SeriesState::Closed && !SeriesFileOpen(key, path, SeriesReadOnly))
        return false;
    OpenSeries* e = Find(key);
    if (!e || !e->file) return false;
    if (!Seek(e->file, offset)) return false;
    std::vector<unsigned char> tmp(size);
    if (std::fread(tmp.data(), 1, size, e->file) != size) {
        std::clearerr(e->file);
        return false;
    }
    std::memcpy(out, tmp.data(), size);
    return true;
}

bool SeriesFileMakeWritable(const void* key, const std::string& path) {
    switch (SeriesFileState(key)) {
        case SeriesState::ReadWrite:
            return true;
        case SeriesState::Failed:
            return false;
        case SeriesState::Closed:
            if (SeriesFileOpen(key, path, SeriesReadWrite)) return true;
            Registry().erase(key);  // the open attempt does not change the state
            return false;
        case SeriesState::ReadOnly: {
            std::FILE* f = OpenFile(path, "r+b");
            if (!f) return false;  // stays open read-only
            OpenSeries* e = Find(key);
            std::fclose(e->file);  // nothing was written through a read-only file
            e->file = f;
            e->readOnly = false;
            return true;
        }
    }
    return false;
}

bool SeriesFileWrite(const void* key, int64_t offset, const void* data, std::size_t size,
                     bool flush) {
    OpenSeries* e = Find(key);
    if (!e || !e->file || e->readOnly) return false;
    if (!Seek(e->file, offset)) return false;
    if (std::fwrite(data, 1, size, e->file) != size) {
        std::clearerr(e->file);
        return false;
    }
    if (flush && std::fflush(e->file) != 0) {
        std::clearerr(e->file);
        return false;
    }
    return true;
}

bool SeriesFileFlush(const void* key) {
    OpenSeries* e = Find(key);
    if (!e || !e->file) return false;
    if (std::fflush(e->file) != 0) {
        std::clearerr(e->file);
        return false;
    }
    return true;
}

bool SeriesCloseAllIn(const void* begin, std::size_t size) {
    const auto* lo = static_cast<const unsigned char*>(begin);
    const auto* hi = lo + size;
    std::vector<const void*> keys;
    for (const auto& [key, entry] : Registry()) {
        const auto* p = static_cast<const unsigned char*>(key);
        if (std::less_equal<const unsigned char*>()(lo, p) && std::less<const unsigned char*>()(p, hi))
            keys.push_back(key);
    }
    bool ok = true;
    for (const void* k : keys) ok = CloseEntry(k) && ok;
    return ok;
}

std::string SeriesPathFromField(const char* field, std::size_t capacity) {
    return GetFixedText(field, capacity);
}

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

bool SeriesRecordRead(const void* key, const std::string& path, int i, void* out,
                      std::size_t recordSize) {
    if (i < 0) return false;
    return SeriesFileRead(key, path, int64_t{i} * static_cast<int64_t>(recordSize), out, recordSize);
}

bool SeriesRecordWrite(const void* key, int i, const void* data, std::size_t recordSize, bool flush) {
    return SeriesFileWrite(key, int64_t{i} * static_cast<int64_t>(recordSize), data, recordSize, flush);
}

bool SeriesRecordWriteBlank(const void* key, int n, std::size_t recordSize) {
    if (n < 1) return false;
    std::vector<unsigned char> block(static_cast<std::size_t>(n) * recordSize, 0);
    const int32_t one = 1;
    std::memcpy(block.data(), &one, 4);
    std::memcpy(block.data() + static_cast<std::size_t>(n - 1) * recordSize, &one, 4);
    return SeriesFileWrite(key, 0, block.data(), block.size());
}

bool SeriesRecordAppendAndClose(const void* key, const void* data, std::size_t recordSize) {
    const bool written = SeriesFileWrite(key, -1, data, recordSize);
    const bool closed = SeriesFileOpen(key, std::string(), SeriesClose);
    return written && closed;
}

bool SeriesRecordWriteFlags(const void* key, int i, int n, std::size_t recordSize, int32_t flag) {
    bool ok = true;
    for (int k = i; k < n; ++k)
        ok = SeriesFileWrite(key, int64_t{k} * static_cast<int64_t>(recordSize), &flag, 4, false) && ok;
    return SeriesFileFlush(key) && ok;
}

// ---- Arg -------------------------------------------------------------------------------

bool ArgRecOpen(Arg& series, int mode) { return SeriesFileOpen(&series, ArgPath(series), mode); }

bool ArgRecIsOpen(const Arg& series) {
    const SeriesState s = SeriesFileState(&series);
    return s == SeriesState::ReadOnly || s == SeriesState::ReadWrite;
}

SeriesState ArgRecState(const Arg& series) { return SeriesFileState(&series); }

bool ArgRecRead(Arg& series, int i) {
    unsigned char buf[SeriesRecordSize];
    if (!SeriesRecordRead(&series, ArgPath(series), i, buf, sizeof buf)) return false;
    int32_t flag;
    double value;
    UnpackRecord(buf, flag, value);
    series.Curve.CurDefined = flag;
    series.Curve.CurY = value;
    return true;
}

bool ArgRecShiftRead(Arg& series, int i) {
    series.Curve.PrevDefined = series.Curve.CurDefined;
    series.Curve.PrevY = series.Curve.CurY;
    return ArgRecRead(series, i);
}

bool ArgRecShiftReadClose(Arg& series, int i) {
    series.Curve.PrevDefined = series.Curve.CurDefined;
    series.Curve.PrevY = series.Curve.CurY;
    ArgRecOpen(series, SeriesReadOnly);
    const bool ok = ArgRecRead(series, i);
    ArgRecOpen(series, SeriesClose);
    return ok;
}

namespace {

bool WriteArgRecord(Arg& s, int i, int32_t flag, double value, bool flush) {
    unsigned char buf[SeriesRecordSize];
    PackRecord(buf, flag, value);
    return SeriesRecordWrite(&s, i, buf, sizeof buf, flush);
}

}  // namespace

bool ArgRecWrite(Arg& series, int op, int i, int n) {
    if (!SeriesWriteOpAccepted(op, i, n)) return false;
    if (!SeriesFileMakeWritable(&series, ArgPath(series))) return false;

    const int32_t flag = series.Curve.CurDefined;
    const double value = series.Curve.CurY;
    switch (op) {
        case SeriesOpBlank:
            return SeriesRecordWriteBlank(&series, n, SeriesRecordSize);
        case SeriesOpAppend: {
            unsigned char buf[SeriesRecordSize];
            PackRecord(buf, flag, value);
            return SeriesRecordAppendAndClose(&series, buf, sizeof buf);
        }
        case SeriesOpPut:
            return WriteArgRecord(series, i, flag, value, true);
        case SeriesOpPutFlag:
            return SeriesFileWrite(&series, int64_t{i} * SeriesRecordSize, &flag, 4);
        case SeriesOpPutValue: {
            unsigned char buf[8];
            std::memcpy(buf, &value, 8);
            return SeriesFileWrite(&series, int64_t{i} * SeriesRecordSize + 4, buf, 8);
        }
        case SeriesOpPutFlags:
            return SeriesRecordWriteFlags(&series, i, n, SeriesRecordSize, flag);
    }
    return false;
}

bool ArgRecFill(Arg& series, int n) {
    if (n < 1) return false;
    const std::string path = ArgPath(series);
    if (!SeriesFileMakeWritable(&series, path)) return false;

    // Read the whole block; records past the end of the file count as {0, 0}.
    std::vector<int32_t> flag(n, 0);
    std::vector<double> value(n, 0.0);
    for (int i = 0; i < n; ++i) {
        unsigned char buf[SeriesRecordSize];
        if (SeriesRecordRead(&series, path, i, buf, sizeof buf)) UnpackRecord(buf, flag[i], value[i]);
    }

    bool ok = true;
    auto put = [&](int i, double v) {
        flag[i] = 0;
        value[i] = v;
        ok = WriteArgRecord(series, i, 0, v, false) && ok;
    };
    SeriesFillPlan(
        n, [&](int i) { return flag[i] != 0; },
        [&](int a, int b) {
            const double d = (value[b] - value[a]) / (b - a);
            double v = value[a];
            for (int k = a + 1; k < b; ++k) {
                v += d;  // accumulated, as the stored series expects
                put(k, v);
            }
        },
        [&](int i, int from) { put(i, value[from]); });
    return SeriesFileFlush(&series) && ok;
}

bool ArgRecResample(Arg& series, int newN, int oldN) {
    if (newN < 1 || oldN < 1) return false;
    if (newN == oldN) return true;
    bool ok = ArgRecFill(series, oldN);
    ok = ArgRecOpen(series, SeriesReopen) && ok;
    if (ArgRecState(series) != SeriesState::ReadWrite) {
        ArgRecOpen(series, SeriesClose);
        return false;
    }

    std::vector<int32_t> oldFlag(oldN, 0);
    std::vector<double> oldValue(oldN, 0.0);
    for (int i = 0; i < oldN; ++i) {
        unsigned char buf[SeriesRecordSize];
        if (SeriesRecordRead(&series, ArgPath(series), i, buf, sizeof buf))
            UnpackRecord(buf, oldFlag[i], oldValue[i]);
    }

    std::vector<int32_t> newFlag(newN, 0);
    std::vector<double> newValue(newN, 0.0);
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
            newFlag[j] = oldFlag[i];
            newValue[j] = oldValue[i];
            taken = true;
        }
        p += r;
        if (growing) {
            j = static_cast<int>(p);
            taken = false;
        } else if (lo < p - j && p - j < hi) {
            ++j;
            taken = false;
        }
    }
    newFlag[0] = oldFlag[0];
    newValue[0] = oldValue[0];
    newFlag[newN - 1] = oldFlag[oldN - 1];
    newValue[newN - 1] = oldValue[oldN - 1];

    for (int k = 0; k < newN; ++k) ok = WriteArgRecord(series, k, newFlag[k], newValue[k], false) && ok;
    ok = SeriesFileFlush(&series) && ok;
    ok = ArgRecFill(series, newN) && ok;
    ok = ArgRecOpen(series, SeriesClose) && ok;
    return ok;
}

// ---- Whole model -----------------------------------------------------------------------

namespace {

int Clamp(int count, int max) { return std::clamp(count, 0, max); }

template <class F>
bool ForEachModelSeries(MODEL& model, F f) {
    bool ok = true;
    const int args = Clamp(model.ArgCount, ModelArgCount);
    for (int a = 0; a < args; ++a) ok = f(static_cast<Arg&>(model.Args[a])) && ok;
    ok = f(model.TimeArg) && ok;
    const int forces = Clamp(model.Loads.ForceCount, LoadRecordCount);
    for (int k = 0; k < forces; ++k) ok = f(static_cast<Arg&>(model.Loads.Forces[k])) && ok;
    const int moments = Clamp(model.Loads.MomentCount, LoadRecordCount);
    for (int k = 0; k < moments; ++k) ok = f(static_cast<Arg&>(model.Loads.Moments[k])) && ok;
    return ok;
}

}  // namespace

bool FillModelSeries(MODEL& model) {
    const int n = model.PositionCount;
    return ForEachModelSeries(model, [n](Arg& s) { return ArgRecFill(s, n); });
}

bool ResampleModelSeries(MODEL& model, int oldCount) {
    const int n = model.PositionCount;
    return ForEachModelSeries(model, [n, oldCount](Arg& s) { return ArgRecResample(s, n, oldCount); });
}
