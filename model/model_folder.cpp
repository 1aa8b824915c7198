#include "model/model_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "model/color_table.h"
#include "model/config_ini.h"
#include "model/cp1251.h"
#include "model/model_data.h"
#include "model/series.h"
#include "model/series3.h"
#include "model/tracks.h"
#include "texts/lang_text.h"

namespace fs = std::filesystem;

std::string SavedDir;

namespace {

ModelFolderUi g_headlessUi;
ModelFolderUi* g_ui = &g_headlessUi;

bool Refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// The bytes of a zero-terminated record text as stored (Windows-1251).
template <std::size_t N>
std::string RawFixedText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

bool InRange(int32_t value, int32_t lo, int32_t hi) { return value >= lo && value <= hi; }

// Checks one value; `what` names it in the message.
bool CheckRange(int32_t value, int32_t lo, int32_t hi, const std::string& what, std::string* why) {
    if (InRange(value, lo, hi)) return true;
    return Refuse(why, what + " is " + std::to_string(value) + ", outside " + std::to_string(lo) +
                           ".." + std::to_string(hi));
}

bool CheckUnits(const ED_IZM& u, std::string* why) {
    const int32_t units[] = {u.LengthUnit, u.AngleUnit, u.MassUnit, u.ForceUnit,
                             u.InertiaUnit, u.MomentUnit, u.VelocityUnit,
                             u.AngularVelocityUnit, u.AccelerationUnit,
                             u.AngularAccelerationUnit};
    for (int i = 0; i < 10; ++i) {
        if (!CheckRange(units[i], 0, 2, "unit index " + std::to_string(i), why)) return false;
    }
    return CheckRange(u.TimeUnit, 0, 4, "time unit index", why);
}

bool CheckGraphSet(const ZAV& set, const std::string& what, std::string* why) {
    return CheckRange(set.CurveCount, 0, ZavCurveMax, what + " curve count", why);
}

// A series file name read from a file is opened read-write in the working folder, so it
// must name a file of that folder: no path separator and not the parent folder.
bool CheckSeriesFileName(const Arg& series, const std::string& what, std::string* why) {
    const std::string name = RawFixedText(series.FileName);
    if (name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name != "..")
        return true;
    return Refuse(why, what + " file name \"" + Cp1251ToUtf8(name) + "\" lies outside the model folder");
}

std::string SeriesPath(const char* field, std::size_t capacity) {
    return SeriesPathFromField(field, capacity);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

// Runs the three steps that create a missing series file with n blank records; an existing
// file makes the create fail and is left untouched.
template <class Series, class OpenFn, class WriteFn>
bool CreateOneSeries(Series& series, const std::string& path, int n, OpenFn open, WriteFn write,
                     std::vector<std::string>& errors) {
    if (path.empty()) return true;  // a series without a file name has no file to create
    bool ok = true;
    if (open(series, SeriesCreate)) {
        if (!write(series, SeriesOpBlank, 0, n)) {
            errors.push_back(path + ": the blank records could not be written");
            ok = false;
        }
        if (!open(series, SeriesClose)) {
            errors.push_back(path + ": could not be closed");
            ok = false;
        }
        return ok;
    }
    open(series, SeriesClose);
    if (!FileExists(path)) {
        errors.push_back(path + ": could not be created");
        return false;
    }
    return true;
}

int PositionsOf(const MODEL& model) {
    // Counts are checked when a record is read; keep the files sane for a record built in memory.
    const int n = model.PositionCount;
    return n < 1 ? 1 : (n > MaxPositionCount ? MaxPositionCount : n);
}

bool CreateSeriesFilesImpl(MODEL& model, std::vector<std::string>& errors) {
    const int n = PositionsOf(model);
    auto argOpen = [](Arg& s, int m) { return ArgRecOpen(s, m); };
    auto argWrite = [](Arg& s, int op, int i, int c) { return ArgRecWrite(s, op, i, c); };
    auto a2Open = [](Arg2& s, int m) { return ArgRec3Open(s, m); };
    auto a2Write = [](Arg2& s, int op, int i, int c) { return ArgRec3Write(s, op, i, c); };
    auto ptOpen = [](Point_K& s, int m) { return PointRecOpen(s, m); };
    auto ptWrite = [](Point_K& s, int op, int i, int c) { return PointRecWrite(s, op, i, c); };
    bool ok = true;
    for (Arg& a : model.Args)
        ok = CreateOneSeries(a, SeriesPath(a.FileName, sizeof a.FileName), n, argOpen, argWrite, errors) && ok;
    ok = CreateOneSeries(model.TimeArg, SeriesPath(model.TimeArg.FileName, sizeof model.TimeArg.FileName),
                         n, argOpen, argWrite, errors) && ok;
    // The intermediate model has no load series of its own: its force and moment records
    // carry no names of this model, so no files are made for them.
    const bool withLoads = &model != &Model_dop;
    for (Force_1& f : model.Loads.Forces) {
        if (!withLoads) break;
        Arg& a = f;
        ok = CreateOneSeries(a, SeriesPath(a.FileName, sizeof a.FileName), n, argOpen, argWrite, errors) && ok;
    }
    for (Moment& m : model.Loads.Moments) {
        if (!withLoads) break;
        Arg& a = m;
        ok = CreateOneSeries(a, SeriesPath(a.FileName, sizeof a.FileName), n, argOpen, argWrite, errors) && ok;
    }
    for (Arg2& t : ElasticityTables)
        ok = CreateOneSeries(t, SeriesPath(t.FileName, sizeof t.FileName), n, a2Open, a2Write, errors) && ok;
    for (Arg2& t : DampingTables)
        ok = CreateOneSeries(t, SeriesPath(t.FileName, sizeof t.FileName), n, a2Open, a2Write, errors) && ok;
    for (int i = 0; i < UserPointCount; ++i) {
        ReadPointDef(Points[i], i, "ptt");
        ok = CreateOneSeries(Points[i], SeriesPath(Points[i].FileName, sizeof Points[i].FileName), n,
                             ptOpen, ptWrite, errors) && ok;
    }
    return ok;
}

template <std::size_t N>
void SetNumberedName(char (&field)[N], const char* format, int number) {
    std::memset(field, 0, N);
    std::snprintf(field, N, format, number);
}

bool FileInNameImpl(int flag, const MODEL& source, MODEL& target, std::vector<std::string>& errors) {
    SetSeriesFileNames(flag, source, target);
    for (int i = 0; i < ElementTableCount; ++i) {
        SetNumberedName(ElasticityTables[i].FileName, "%d.el", i);
        SetNumberedName(DampingTables[i].FileName, "%d.dm", i);
    }
    for (int i = 0; i < UserPointCount; ++i) SetNumberedName(Points[i].FileName, "%d.pt", i);
    for (int i = 0; i < SpringCount; ++i) SetNumberedName(Springs[i].FileName, "force%d.spr", i);

    // Vector tracks: default definitions, rewritten each time, and a blank track file when missing.
    const int n = PositionsOf(target);
    auto ptOpen = [](Point_K& s, int m) { return PointRecOpen(s, m); };
    auto ptWrite = [](Point_K& s, int op, int i, int c) { return PointRecWrite(s, op, i, c); };
    bool ok = true;
    for (int i = 0; i < VectorTrackCount; ++i) {
        Point_K& t = VectorTracks[i];
        SetNumberedName(t.FileName, "%d.vc", i);
        t.Vector = i;
        t.CoordSystem = 0;
        t.ShownQuantity = 0;
        t.CoordType = 0;
        t.RelatedNo = 0;
        t.FixedEnd = 0;
        t.Offset[0] = t.Offset[1] = t.Offset[2] = 0.0;
        if (!WritePointDef(t, i, "vcr")) {
            errors.push_back(PointDefFileName(i, "vcr") + ": could not be written");
            ok = false;
        }
        ok = CreateOneSeries(t, SeriesPath(t.FileName, sizeof t.FileName), n, ptOpen, ptWrite, errors) && ok;
    }
    return ok;
}

std::string JoinErrorsImpl(const std::vector<std::string>& errors) {
    std::string text;
    for (const std::string& e : errors) {
        if (!text.empty()) text += "\n";
        text += e;
    }
    return text;
}

}  // namespace

void SetModelFolderUi(ModelFolderUi* ui) { g_ui = ui ? ui : &g_headlessUi; }
ModelFolderUi& GetModelFolderUi() { return *g_ui; }

// ---- Names -------------------------------------------------------------------------------

bool CheckModelName(const std::string& name, std::string* why) {
    if (name.empty()) return Refuse(why, "The model name is empty");
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F)
            return Refuse(why, "The model name \"" + name + "\" holds a control character");
        if (c == '/' || c == '\\')
            return Refuse(why, "The model name \"" + name + "\" holds a path separator");
        if (c == '*' || c == '?')
            return Refuse(why, "The model name \"" + name + "\" holds a wildcard");
    }
    const std::string cp = Utf8ToCp1251(name);
    if (Cp1251ToUtf8(cp) != name)
        return Refuse(why, "The model name \"" + name + "\" holds characters outside Windows-1251");
    // The longest file of the model is "%sdop.a19"; a record file is written through "%s.vlt.~tmp".
    if (cp.size() > MaxModelNameBytes || name.size() + 9 > 255)
        return Refuse(why, "The model name \"" + name + "\" is too long");
    return true;
}

bool ModelNameFromFolder(const std::string& folder, std::string& name, std::string* why) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.rfind('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = last.rfind('.');
    if (dot != std::string::npos) last.resize(dot + 1);
    if (!CheckModelName(last, why)) return false;
    name = last;
    return true;
}

std::string ModelNameOf(const MODEL& model) { return GetFixedText(model.ModelName); }

std::string ModelFileName(const MODEL& model, const char* suffix) { return ModelNameOf(model) + suffix; }

// ---- Checks ------------------------------------------------------------------------------

bool CheckModelRecord(const MODEL& m, int maxPositions, std::string* why, int minPositions) {
    if (!CheckRange(m.ContourCount, 0, ModelContourCount, "contour count", why)) return false;
    for (int i = 0; i < m.ContourCount; ++i) {
        if (!CheckRange(m.ContourOrder[i], 1, MaxContourNumber,
                        "contour number " + std::to_string(i + 1) + " of the solving order", why))
            return false;
    }
    for (int c = 0; c < ModelContourCount; ++c) {
        const CONTUR& k = m.Contours[c];
        const std::string what = "contour " + std::to_string(c);
        if (!CheckRange(k.VectorCount, 0, ContourVectorMax, what + " vector count", why)) return false;
        for (int v = 0; v < k.VectorCount; ++v) {
            if (!CheckRange(k.Vectors[v], 0, MaxVectorNumber, what + " vector", why)) return false;
        }
        for (int s = 0; s < UnknownSlotCount; ++s) {
            if (!CheckRange(k.UnknownVector[s], 0, MaxVectorNumber, what + " unknown vector", why) ||
                !CheckRange(k.UnknownKind[s], 0, UnknownKindNone, what + " unknown kind", why))
                return false;
        }
        if (!CheckRange(k.StartVector, 0, MaxVectorNumber, what + " start vector", why) ||
            !CheckRange(k.Failure.Vector, 0, MaxVectorNumber, what + " failure vector", why))
            return false;
    }
    if (!CheckRange(m.ActiveVectorCount, 0, ActiveVectorsSize, "vector count", why) ||
        !CheckRange(m.PositionCount, minPositions, maxPositions, "position count", why) ||
        !CheckRange(m.ArgCount, 0, ModelArgCount, "argument count", why) ||
        !CheckUnits(m.Units, why))
        return false;
    for (int i = 0; i < ModelArgCount; ++i) {
        const std::string what = "argument " + std::to_string(i + 1);
        if (!CheckRange(m.Args[i].VectorNo, 0, MaxVectorNumber, what + " vector", why)) return false;
        if (i < m.ArgCount && !CheckRange(m.Args[i].ParamKind, 0, 11, what + " kind", why)) return false;
        if (!CheckSeriesFileName(m.Args[i], what, why)) return false;
    }
    if (!CheckSeriesFileName(m.TimeArg, "working time", why)) return false;
    const Dinam& d = m.Loads;
    if (!CheckRange(d.ForceCount, 0, LoadRecordCount, "force count", why) ||
        !CheckRange(d.MomentCount, 0, LoadRecordCount, "moment count", why))
        return false;
    for (int i = 0; i < LoadRecordCount; ++i) {
        const Force_1& f = d.Forces[i];
        const std::string what = "force " + std::to_string(i + 1);
        if (!CheckRange(f.VectorNo, 0, MaxVectorNumber, what + " vector", why) ||
            !CheckRange(f.ApplVector, 0, MaxVectorNumber, what + " application vector", why) ||
            !CheckRange(f.DirVector, 0, MaxVectorNumber, what + " direction vector", why))
            return false;
        const Moment& mo = d.Moments[i];
        const std::string mwhat = "moment " + std::to_string(i + 1);
        if (!CheckRange(mo.VectorNo, 0, MaxVectorNumber, mwhat + " vector", why) ||
            !CheckRange(mo.ApplVector, 0, MaxVectorNumber, mwhat + " application vector", why))
            return false;
        if (!CheckSeriesFileName(f, what, why) || !CheckSeriesFileName(mo, mwhat, why)) return false;
    }
    return CheckGraphSet(d.ReducedLoads, "reduced loads", why) &&
           CheckGraphSet(d.DynParams, "dynamic parameters", why) &&
           CheckRange(d.DynParams.Indicators.VectorNo, 0, MaxVectorNumber, "dynamic parameters vector", why) &&
           CheckGraphSet(m.KinDiagramSet, "kinematic diagrams", why) &&
           CheckRange(m.KinDiagramSet.ParamVector, 0, MaxVectorNumber, "kinematic diagram vector", why) &&
           CheckGraphSet(m.DependencySet, "dependencies", why) &&
           CheckGraphSet(m.SumSet, "sums", why) && CheckGraphSet(m.AngleSet, "angle differences", why);
}

bool CheckVectorRecords(const Vector* table, int count, std::string* why) {
    for (int i = 0; i < count; ++i) {
        const Vector& v = table[i];
        const std::string what = "vector " + std::to_string(i);
        for (int k = 0; k < 3; ++k) {
            if (!CheckRange(v.LinkSource[k], 0, MaxVectorNumber, what + " link source", why) ||
                !CheckRange(v.LinkSourceParam[k], 0, LinkParamNone, what + " link parameter", why) ||
                !CheckRange(v.LinkType[k], 0, 9, what + " link type", why))
                return false;
        }
        if (!CheckRange(v.MassProps.CentreCount, 0, 2, what + " centre count", why)) return false;
    }
    return true;
}

bool CheckPowerUnits(const ED_IZM_E& u, std::string* why) {
    return CheckRange(u.PowerUnit, 0, 6, "power unit index", why) &&
           CheckRange(u.SpecificPowerForm, 0, 1, "specific power form", why) &&
           CheckRange(u.EfficiencyForm, 0, 1, "efficiency form", why);
}

bool CheckSpring(const Spring& s, std::string* why) {
    return CheckRange(s.SpringVector, 0, MaxVectorNumber, "spring vector", why);
}

bool ParseModelRecord(const void* data, std::size_t size, int maxPositions, MODEL& out, std::string* why,
                      int minPositions) {
    if (size != ModelRecordBytes)
        return Refuse(why, "holds " + std::to_string(size) + " bytes, a model record " +
                               std::to_string(ModelRecordBytes));
    auto m = std::make_unique<MODEL>();
    std::memcpy(static_cast<void*>(m.get()), data, size);
    ClearRunTimeFields(*m);
    if (!CheckModelRecord(*m, maxPositions, why, minPositions)) return false;
    std::string nameWhy;
    if (!CheckModelName(ModelNameOf(*m), &nameWhy)) return Refuse(why, nameWhy);
    model_folder_detail::ClampCurrentPosition(*m);
    out = *m;
    return true;
}

bool ParseVectorTable(const void* data, std::size_t size, Vector* table, std::string* why) {
    if (size != VectorTableBytes)
        return Refuse(why, "holds " + std::to_string(size) + " bytes, a vector table " +
                               std::to_string(VectorTableBytes));
    std::vector<Vector> loaded(VectorTableSize);
    std::memcpy(static_cast<void*>(loaded.data()), data, size);
    if (!CheckVectorRecords(loaded.data(), VectorTableSize, why)) return false;
    std::copy(loaded.begin(), loaded.end(), table);
    return true;
}

// ---- Series files --------------------------------------------------------------------------

void SetSeriesFileNames(int flag, const MODEL& source, MODEL& target) {
    // Built from the stored Windows-1251 bytes, so the fields hold the name as the record does.
    const std::string name = RawFixedText(source.ModelName);
    const std::string base = flag == 0 ? name : name + "dop";
    auto set = [&](char (&field)[ArgFileNameSize], const std::string& suffix) {
        std::memset(field, 0, ArgFileNameSize);
        const std::string text = base + suffix;
        std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), ArgFileNameSize - 1));
    };
    for (int i = 0; i < ModelArgCount; ++i) set(target.Args[i].FileName, ".a" + std::to_string(i));
    set(target.TimeArg.FileName, ".twr");
    if (flag != 0) {
        model_folder_detail::ClearLoadSeriesFileNames(target);
        return;
    }
    for (int i = 0; i < LoadRecordCount; ++i) {
        set(target.Loads.Forces[i].FileName, ".f" + std::to_string(i));
        set(target.Loads.Moments[i].FileName, ".m" + std::to_string(i));
    }
}

bool file_in_name_id(int flag, const MODEL& source, MODEL& target) {
    std::vector<std::string> errors;
    const bool ok = FileInNameImpl(flag, source, target, errors);
    if (!ok) GetModelFolderUi().Message(JoinErrorsImpl(errors));
    return ok;
}

bool CreateModelSeriesFiles(MODEL& model) {
    std::vector<std::string> errors;
    const bool ok = CreateSeriesFilesImpl(model, errors);
    if (!ok) GetModelFolderUi().Message(JoinErrorsImpl(errors));
    return ok;
}

bool ReopenModelSeriesFiles(MODEL& model, int mode) {
    const int m = mode == 5 ? SeriesReadWrite : mode;
    bool ok = true;
    const int args = std::clamp<int>(model.ArgCount, 0, ModelArgCount);
    for (int i = 0; i < args; ++i) ok = ArgRecOpen(model.Args[i], m) && ok;
    ok = ArgRecOpen(model.TimeArg, m) && ok;
    const int forces = std::clamp<int>(model.Loads.ForceCount, 0, LoadRecordCount);
    const int moments = std::clamp<int>(model.Loads.MomentCount, 0, LoadRecordCount);
    for (int i = 0; i < forces; ++i) ok = ArgRecOpen(model.Loads.Forces[i], m) && ok;
    for (int i = 0; i < moments; ++i) ok = ArgRecOpen(model.Loads.Moments[i], m) && ok;
    if (mode == 5) return ok;
    for (Arg2& t : ElasticityTables) ok = ArgRec3Open(t, m) && ok;
    for (Arg2& t : DampingTables) ok = ArgRec3Open(t, m) && ok;
    for (int i = 0; i < UserPointCount; ++i) {
        ReadPointDef(Points[i], i, "ptt");
        SetNumberedName(Points[i].FileName, "%d.pt", i);
        ok = PointRecOpen(Points[i], SeriesReopen) && ok;
    }
    return ok;
}

bool CloseAllModelSeries() {
    bool ok = SeriesCloseAllIn(&Model, sizeof Model);
    ok = SeriesCloseAllIn(&Model_dop, sizeof Model_dop) && ok;
    ok = SeriesCloseAllIn(ElasticityTables, sizeof ElasticityTables) && ok;
    ok = SeriesCloseAllIn(DampingTables, sizeof DampingTables) && ok;
    ok = SeriesCloseAllIn(Points, sizeof Points) && ok;
    ok = SeriesCloseAllIn(VectorTracks, sizeof VectorTracks) && ok;
    return ok;
}

// ---- Helpers shared with the import ------------------------------------------------------------

namespace model_folder_detail {

FileReadResult ReadExactFile(const std::string& path, void* data, std::size_t size, std::string* why) {
    std::error_code ec;
    const fs::file_status st = fs::status(fs::path(path), ec);
    if (st.type() == fs::file_type::not_found) {
        Refuse(why, path + ": missing");
        return FileReadResult::Missing;
    }
    if (ec || st.type() != fs::file_type::regular) {
        Refuse(why, path + ": cannot be read (not a regular file)");
        return FileReadResult::Unreadable;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        Refuse(why, path + ": cannot be opened (" + std::strerror(errno) + ")");
        return FileReadResult::Unreadable;
    }
    std::vector<unsigned char> buffer(size + 1);
    const std::size_t got = std::fread(buffer.data(), 1, size + 1, f);
    const bool error = std::ferror(f) != 0;
    std::fclose(f);
    if (error) {
        Refuse(why, path + ": read error");
        return FileReadResult::Unreadable;
    }
    if (got != size) {
        Refuse(why, path + ": " + (got > size ? "longer" : "shorter") + " than its record (" +
                        std::to_string(size) + " bytes)");
        return FileReadResult::WrongSize;
    }
    std::memcpy(data, buffer.data(), size);
    return FileReadResult::Read;
}

ConfigSnapshot::ConfigSnapshot() {
#define VELT_TAKE(name) name##_ = name;
    VELT_CONFIG_SETTINGS(VELT_TAKE)
#undef VELT_TAKE
}

void ConfigSnapshot::Restore() const {
#define VELT_RESTORE(name) name = name##_;
    VELT_CONFIG_SETTINGS(VELT_RESTORE)
#undef VELT_RESTORE
}

std::string DerivText() { return LangText(LangEnglish, Model.DerivMethod != 0 ? 202 : 203); }

void ShowCaption() {
    GetModelFolderUi().Caption(TitlePrefix + CfgModelAuthor + " - " + CfgModelTitle + ". " + ModelFolder);
}

bool EnterFolder(const std::string& folder, bool& created, std::string* why) {
    created = false;
    std::error_code ec;
    const fs::path p(folder);
    const fs::file_status st = fs::status(p, ec);
    if (st.type() == fs::file_type::not_found) {
        if (!fs::create_directories(p, ec) || ec)
            return Refuse(why, "The folder " + folder + " cannot be created (" + ec.message() + ")");
        created = true;
    } else if (st.type() != fs::file_type::directory) {
        return Refuse(why, folder + " is not a folder");
    }
    fs::current_path(p, ec);
    if (ec) return Refuse(why, "The folder " + folder + " cannot be entered (" + ec.message() + ")");
    return true;
}

std::string AbsoluteFolder(const std::string& folder) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(folder), ec);
    if (ec) p = folder;
    std::string text = p.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

bool WriteModelFiles(bool fillActiveVectors, std::vector<std::string>& errors) {
    // Names first, so the records are written with the series names of this model.
    FileInNameImpl(0, Model, Model, errors);
    FileInNameImpl(1, Model, Model_dop, errors);
    const std::string raw = RawFixedText(Model.ModelName);
    std::memset(Model_dop.ModelName, 0, sizeof Model_dop.ModelName);
    std::memcpy(Model_dop.ModelName, raw.data(), std::min<std::size_t>(raw.size(), sizeof Model_dop.ModelName - 5));
    std::strcat(Model_dop.ModelName, ".dop");

    const std::string name = ModelNameOf(Model);
    if (!WriteModelRecord(name + ".vlt", Model)) errors.push_back(name + ".vlt: could not be written");
    if (!WriteModelRecord(name + ".dop", Model_dop)) errors.push_back(name + ".dop: could not be written");
    if (!WriteVectorTable(name + ".vct", ModelVectorTable()))
        errors.push_back(name + ".vct: could not be written");
    if (fillActiveVectors) FillActiveVectors(Model);
    if (!WriteRawBlock(name + ".eie", &PowerUnits, sizeof PowerUnits))
        errors.push_back(name + ".eie: could not be written");
    for (int d = 0; d < SpringCount; ++d) {
        const std::string spr = "force" + std::to_string(d) + ".spr";
        if (!WriteRawBlock(spr, &Springs[d], sizeof(Spring))) errors.push_back(spr + ": could not be written");
    }
    const fs::path here = fs::current_path();
    std::string err;
    if (!Config_ini_wt(here, &err)) errors.push_back("config.ini: " + err);
    err.clear();
    if (!WriteColorTable(here, 1, ColorTableRows, ColorTable, &err)) errors.push_back("ColorVC.ini: " + err);
    return errors.empty();
}

void ClampCurrentPosition(MODEL& model) {
    const int32_t last = model.PositionCount - 1;
    if (model.CurrentPosition > last) model.CurrentPosition = last;
    if (model.CurrentPosition < 0) model.CurrentPosition = 0;
}

void ClearLoadSeriesFileNames(MODEL& model) {
    for (int i = 0; i < LoadRecordCount; ++i) {
        std::memset(model.Loads.Forces[i].FileName, 0, sizeof model.Loads.Forces[i].FileName);
        std::memset(model.Loads.Moments[i].FileName, 0, sizeof model.Loads.Moments[i].FileName);
    }
}

bool Fail(std::string* error, const std::string& text) {
    GetModelFolderUi().Message(text);
    if (error) *error = text;
    return false;
}

CwdGuard::CwdGuard() {
    std::error_code ec;
    saved_ = fs::current_path(ec);
}

CwdGuard::~CwdGuard() {
    if (!commit_ && !saved_.empty()) {
        std::error_code ec;
        fs::current_path(saved_, ec);
    }
}

bool NameSeriesFiles(int flag, const MODEL& source, MODEL& target, std::vector<std::string>& errors) {
    return FileInNameImpl(flag, source, target, errors);
}

bool CreateSeriesFiles(MODEL& model, std::vector<std::string>& errors) {
    return CreateSeriesFilesImpl(model, errors);
}

std::string JoinErrors(const std::vector<std::string>& errors) { return JoinErrorsImpl(errors); }

}  // namespace model_folder_detail

using namespace model_folder_detail;

// ---- Opening -----------------------------------------------------------------------------------

bool OpenModelFolder(const std::string& folderText, std::string* error) {
    ModelFolderUi& ui = GetModelFolderUi();
    std::string why;
    const std::string folder = AbsoluteFolder(folderText);
    std::string folderName;
    if (!ModelNameFromFolder(folder, folderName, &why)) return Fail(error, why);

    CwdGuard cwd;
    bool created = false;
    if (!EnterFolder(folder, created, &why)) return Fail(error, why);
    if (created) ui.Status(0, LangText(LangEnglish, 6));
    ui.Status(1, folder);
    ui.Status(2, DerivText());

    std::vector<std::string> errors;
    const std::string vlt = folderName + ".vlt";
    auto staged = std::make_unique<MODEL>();
    const FileReadResult vltRead = ReadExactFile(vlt, staged.get(), sizeof(MODEL), &why);
    if (vltRead == FileReadResult::Unreadable || vltRead == FileReadResult::WrongSize)
        return Fail(error, why);

    if (vltRead == FileReadResult::Read) {
        // Everything is read and checked before the model in memory changes.
        ClearRunTimeFields(*staged);
        if (!CheckModelRecord(*staged, MaxPositionCount, &why)) return Fail(error, vlt + ": " + why);
        ClampCurrentPosition(*staged);
        const std::string name = ModelNameOf(*staged);
        if (!CheckModelName(name, &why)) return Fail(error, vlt + ": " + why);

        auto stagedDop = std::make_unique<MODEL>();
        std::string dopPath = name + ".dop";
        FileReadResult dopRead = ReadExactFile(dopPath, stagedDop.get(), sizeof(MODEL), &why);
        if (dopRead == FileReadResult::Missing) {
            dopPath = name + "dop.vlt";
            dopRead = ReadExactFile(dopPath, stagedDop.get(), sizeof(MODEL), &why);
        }
        if (dopRead == FileReadResult::Unreadable || dopRead == FileReadResult::WrongSize)
            return Fail(error, why);
        if (dopRead == FileReadResult::Read) {
            ClearRunTimeFields(*stagedDop);
            if (!CheckModelRecord(*stagedDop, MaxDopPositionCount, &why, 0))
                return Fail(error, dopPath + ": " + why);
            ClampCurrentPosition(*stagedDop);
            ClearLoadSeriesFileNames(*stagedDop);
        }

        std::vector<Vector> table(VectorTableSize);
        const FileReadResult vctRead = ReadExactFile(name + ".vct", table.data(), VectorTableBytes, &why);
        if (vctRead == FileReadResult::Unreadable || vctRead == FileReadResult::WrongSize)
            return Fail(error, why);
        if (vctRead == FileReadResult::Read && !CheckVectorRecords(table.data(), VectorTableSize, &why))
            return Fail(error, name + ".vct: " + why);
        if (vctRead == FileReadResult::Missing) table.assign(VectorTableSize, Vector());

        ED_IZM_E units = PowerUnits;
        const FileReadResult eieRead = ReadExactFile(name + ".eie", &units, sizeof units, &why);
        if (eieRead == FileReadResult::Unreadable || eieRead == FileReadResult::WrongSize)
            return Fail(error, why);
        if (eieRead == FileReadResult::Read && !CheckPowerUnits(units, &why))
            return Fail(error, name + ".eie: " + why);

        Spring springs[SpringCount];
        bool springRead[SpringCount];
        for (int d = 0; d < SpringCount; ++d) {
            springs[d] = Springs[d];
            const std::string spr = "force" + std::to_string(d) + ".spr";
            const FileReadResult r = ReadExactFile(spr, &springs[d], sizeof(Spring), &why);
            if (r == FileReadResult::Unreadable || r == FileReadResult::WrongSize) return Fail(error, why);
            if (r == FileReadResult::Read && !CheckSpring(springs[d], &why)) return Fail(error, spr + ": " + why);
            springRead[d] = r == FileReadResult::Read;
        }

        // The settings files change the program-wide settings as they are read; a bad line
        // puts every setting back.
        const ConfigSnapshot settings;
        const ConfigReadResult cfg = Config_ini_rt(fs::current_path());
        if (!cfg.error.empty()) {
            settings.Restore();
            return Fail(error, cfg.error);
        }
        auto colours = std::make_unique<ColorTableData>(ColorTable);
        std::string colourError;
        const int32_t rows = ReadColorTable(fs::current_path(), 1, kColorTableCapacity, *colours, &colourError);
        if (!colourError.empty()) {
            settings.Restore();
            return Fail(error, colourError);
        }

        // Commit: the previous model's series are closed before their records are replaced.
        if (!CloseAllModelSeries()) errors.push_back("a series file of the previous model could not be closed");
        Model = *staged;
        if (dopRead == FileReadResult::Read) Model_dop = *stagedDop;
        ModelVectors = table;
        PowerUnits = units;
        for (int d = 0; d < SpringCount; ++d) Springs[d] = springs[d];
        ColorTable = *colours;
        ColorTableRows = rows;
        cwd.Commit();
        if (cfg.placePanels) ui.PlaceToolPanels();

        // Companion files that are missing are written from memory.
        if (vctRead == FileReadResult::Missing && !WriteVectorTable(name + ".vct", ModelVectorTable()))
            errors.push_back(name + ".vct: could not be written");
        if (eieRead == FileReadResult::Missing && !WriteRawBlock(name + ".eie", &PowerUnits, sizeof PowerUnits))
            errors.push_back(name + ".eie: could not be written");
        for (int d = 0; d < SpringCount; ++d) {
            const std::string spr = "force" + std::to_string(d) + ".spr";
            if (!springRead[d] && !WriteRawBlock(spr, &Springs[d], sizeof(Spring)))
                errors.push_back(spr + ": could not be written");
        }
        ui.Status(0, LangText(LangEnglish, 9));
        ui.Status(2, DerivText());
    } else {
        // No model here: the model in memory becomes this folder's model under its name.
        ui.Status(0, LangText(LangEnglish, 7));
        ui.Status(1, folderName);
        ui.Status(2, DerivText());
        auto oldModel = std::make_unique<MODEL>(Model);
        auto oldDop = std::make_unique<MODEL>(Model_dop);
        const std::string oldFolder = ModelFolder;
        if (!CloseAllModelSeries()) errors.push_back("a series file of the previous model could not be closed");
        SetFixedText(Model.ModelName, folderName);
        ModelFolder = folder;
        WriteModelFiles(false, errors);
        CreateSeriesFilesImpl(Model, errors);
        CreateSeriesFilesImpl(Model_dop, errors);
        if (!errors.empty()) {
            // Nothing of this folder becomes the open model: names and folder go back.
            CloseAllModelSeries();
            Model = *oldModel;
            Model_dop = *oldDop;
            ModelFolder = oldFolder;
            return Fail(error, "The model could not be written into " + folder + ":\n" + JoinErrorsImpl(errors));
        }
        cwd.Commit();
        ui.Status(0, LangText(LangEnglish, 8));
        ui.Status(2, DerivText());
    }

    ModelFolder = folder;
    if (vltRead == FileReadResult::Read) {
        FileInNameImpl(0, Model, Model, errors);
        FileInNameImpl(1, Model, Model_dop, errors);
        CreateSeriesFilesImpl(Model, errors);
        CreateSeriesFilesImpl(Model_dop, errors);
    }
    ui.Status(1, ModelFolder + " " + CfgModelTitle);
    ShowCaption();
    ui.Status(2, DerivText());
    if (!errors.empty()) return Fail(error, "The model of " + folder + " was read, but:\n" + JoinErrorsImpl(errors));
    return true;
}

bool OpenModelFolderCommand() {
    ModelFolderUi& ui = GetModelFolderUi();
    const std::string folder = ui.PickFolder(LangText(LangEnglish, 1));
    if (folder.empty()) return false;
    if (!OpenModelFolder(folder)) return false;
    ui.Status(0, LangText(LangEnglish, 2));
    ui.Status(1, folder);
    ui.Status(2, DerivText());
    return true;
}

// ---- Saving -------------------------------------------------------------------------------------

bool SaveModelFolder(int mode, std::string* error) {
    switch (mode) {
        case 0: {
            std::vector<std::string> errors;
            if (!WriteModelFiles(true, errors))
                return Fail(error, "The model was not saved completely:\n" + JoinErrorsImpl(errors));
            return true;
        }
        case 1: {
            const std::string folder = GetModelFolderUi().PickSavePath(LangText(LangEnglish, 11));
            if (folder.empty()) return false;
            return CreateModelFolder(folder, CfgModelAuthor, CfgModelTitle, error);
        }
        case 2: {
            const std::string folder = GetModelFolderUi().PickSavePath("");
            if (folder.empty()) return false;
            return SaveModelFolderAs(folder, error);
        }
        default:
            return Fail(error, "Unknown save mode " + std::to_string(mode));
    }
}

bool CreateModelFolder(const std::string& folderText, const std::string& author, const std::string& title,
                       std::string* error) {
    ModelFolderUi& ui = GetModelFolderUi();
    std::string why;
    const std::string folder = AbsoluteFolder(folderText);
    std::string name;
    if (!ModelNameFromFolder(folder, name, &why)) return Fail(error, why);
    CwdGuard cwd;
    bool created = false;
    if (!EnterFolder(folder, created, &why)) return Fail(error, why);
    cwd.Commit();

    std::vector<std::string> errors;
    if (!CloseAllModelSeries()) errors.push_back("a series file of the previous model could not be closed");
    CfgModelAuthor = author;
    CfgModelTitle = title;
    ui.Status(0, LangText(LangEnglish, 8));
    ui.Status(1, folder);
    ui.Status(2, CfgModelTitle);
    SetFixedText(Model.ModelName, name);
    ModelFolder = folder + "/";
    WriteModelFiles(true, errors);
    CreateSeriesFilesImpl(Model, errors);
    CreateSeriesFilesImpl(Model_dop, errors);
    if (!errors.empty()) return Fail(error, "The new model was not written completely:\n" + JoinErrorsImpl(errors));
    return true;
}

namespace {

bool IsInside(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // the empty element of a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

bool SkipInCopy(const fs::path& p) {
    const std::string name = p.filename().string();
    if (!name.empty() && name[0] == '.') return true;  // hidden files
    return name.size() > 5 && name.compare(name.size() - 5, 5, ".~tmp") == 0;  // a write under way
}

// Copies the files and non-empty subfolders of `from` into `to`, replacing files of the
// same name. A file that fails is listed and the copy goes on.
void CopyFolder(const fs::path& from, const fs::path& to, std::vector<std::string>& errors) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(from, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path src = it->path();
        if (SkipInCopy(src)) continue;
        const fs::path dst = to / src.filename();
        std::error_code e2;
        if (it->is_directory(e2)) {
            if (fs::is_empty(src, e2)) continue;
            fs::create_directories(dst, e2);
            if (e2) {
                errors.push_back(dst.string() + ": " + e2.message());
                continue;
            }
            CopyFolder(src, dst, errors);
        } else if (it->is_regular_file(e2)) {
            fs::copy_file(src, dst, fs::copy_options::overwrite_existing, e2);
            if (e2) errors.push_back(src.string() + ": " + e2.message());
        }
    }
    if (ec) errors.push_back(from.string() + ": " + ec.message());
}

// A name in the working folder that no file holds yet, for a file on its way to its new name.
fs::path FreeTemporaryName(std::size_t index) {
    std::error_code ec;
    for (int attempt = 0;; ++attempt) {
        const fs::path name = ".rename" + std::to_string(index) + "_" + std::to_string(attempt) + ".~tmp";
        if (!fs::exists(fs::symlink_status(name, ec))) return name;
    }
}

// Gives every file of `moves` its new name in the working folder (in the model's own folder
// a copy, so the old file stays). An old name of one file can be the new name of another
// ("geardop.a0" is the main series of the model "geardop" and the intermediate series of the
// model "gear"), so every file first goes to a temporary name and only then to its new one.
// When a file cannot be taken to its temporary name the others go back and nothing is
// renamed; a file that cannot take its new name goes back to its old one.
void MoveInTwoPhases(const std::vector<std::pair<fs::path, fs::path>>& moves, bool copy,
                     std::vector<std::string>& errors) {
    std::vector<fs::path> temps;
    temps.reserve(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const auto& [from, to] = moves[i];
        const fs::path temp = FreeTemporaryName(i);
        std::error_code ec;
        if (copy)
            fs::copy_file(from, temp, fs::copy_options::none, ec);
        else
            fs::rename(from, temp, ec);
        if (ec) {
            errors.push_back(from.string() + " -> " + to.string() + ": " + ec.message());
            // Undo: every file taken so far goes back to its old name.
            for (std::size_t j = temps.size(); j-- > 0;) {
                std::error_code e2;
                if (copy)
                    fs::remove(temps[j], e2);
                else
                    fs::rename(temps[j], moves[j].first, e2);
                if (e2) errors.push_back(temps[j].string() + " -> " + moves[j].first.string() + ": " + e2.message());
            }
            std::error_code e3;
            if (copy) fs::remove(temp, e3);
            return;
        }
        temps.push_back(temp);
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const auto& [from, to] = moves[i];
        std::error_code ec;
        fs::rename(temps[i], to, ec);
        if (!ec) continue;
        errors.push_back(from.string() + " -> " + to.string() + ": " + ec.message());
        std::error_code e2;
        if (copy)
            fs::remove(temps[i], e2);
        else
            fs::rename(temps[i], from, e2);
        if (e2) errors.push_back(temps[i].string() + " -> " + from.string() + ": " + e2.message());
    }
}

}  // namespace

bool SaveModelFolderAs(const std::string& folderText, std::string* error) {
    ModelFolderUi& ui = GetModelFolderUi();
    std::string why;
    const std::string folder = AbsoluteFolder(folderText);
    std::string newName;
    if (!ModelNameFromFolder(folder, newName, &why)) return Fail(error, why);
    std::error_code ec;
    const fs::path source = fs::weakly_canonical(SavedDir.empty() ? fs::current_path() : fs::path(SavedDir), ec);
    const fs::path target = fs::weakly_canonical(fs::path(folder), ec);
    const bool sameFolder = target == source;
    if (!sameFolder && IsInside(target, source))
        return Fail(error, "The new folder " + folder + " lies inside the model folder " + source.string());

    // The series are closed (their data flushed) before the files are copied and renamed.
    std::vector<std::string> errors;
    if (!CloseAllModelSeries()) errors.push_back("a series file could not be closed");

    CwdGuard cwd;
    bool created = false;
    if (!EnterFolder(folder, created, &why)) return Fail(error, why);
    cwd.Commit();
    if (!sameFolder) CopyFolder(source, fs::current_path(), errors);

    // The old model's files (those of the intermediate model too) take the new name. In the
    // model's own folder they are copied, so the old model stays whole.
    const std::string oldName = ModelNameOf(Model);
    if (oldName != newName) {
        const std::string prefixes[2] = {oldName + ".", oldName + "dop."};
        const std::string newPrefixes[2] = {newName + ".", newName + "dop."};
        std::vector<std::pair<fs::path, fs::path>> moves;
        for (auto it = fs::directory_iterator(fs::current_path(), ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            std::error_code e2;
            if (!it->is_regular_file(e2)) continue;
            const std::string file = it->path().filename().string();
            if (SkipInCopy(it->path())) continue;
            for (int k = 0; k < 2; ++k) {
                if (file.compare(0, prefixes[k].size(), prefixes[k]) == 0) {
                    moves.emplace_back(file, newPrefixes[k] + file.substr(prefixes[k].size()));
                    break;
                }
            }
        }
        MoveInTwoPhases(moves, sameFolder, errors);
    }

    SetFixedText(Model.ModelName, newName);
    ModelFolder = folder;
    WriteModelFiles(true, errors);
    ui.Status(0, LangText(LangEnglish, 4));
    ui.Status(1, folder + " " + source.string());
    ui.Status(2, DerivText());
    ShowCaption();
    if (!errors.empty()) return Fail(error, "The model was not saved completely in " + folder + ":\n" + JoinErrorsImpl(errors));
    return true;
}

bool SaveAsCommand() {
    std::error_code ec;
    SavedDir = fs::current_path(ec).string();
    const int32_t previousMode = Model.FileOpMode;
    Model.FileOpMode = 2;
    const std::string folder = GetModelFolderUi().PickSavePath("");
    bool ok = false;
    if (folder.empty()) {
        Model.FileOpMode = previousMode;
    } else {
        ok = SaveModelFolderAs(folder);
    }
    SavedDir.clear();
    return ok;
}
