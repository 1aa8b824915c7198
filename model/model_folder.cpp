#include "model/model_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "model/cp1251.h"
#include "model/series.h"
#include "model/series3.h"
#include "model/tracks.h"

namespace fs = std::filesystem;
using model_folder_detail::Message;
using M = ProgramMessage;

namespace {

bool Refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

std::string Num(long long value) { return std::to_string(value); }

// The bytes of a zero-terminated record text as stored (Windows-1251).
template <std::size_t N>
std::string RawFixedText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

bool InRange(int32_t value, int32_t lo, int32_t hi) { return value >= lo && value <= hi; }

// Checks one value; `what` names it in the message.
bool CheckRange(int32_t value, int32_t lo, int32_t hi, const std::string& what, std::string* why) {
    if (InRange(value, lo, hi)) return true;
    return Refuse(why, Message(M::ValueOutside, {what, Num(value), Num(lo), Num(hi)}));
}

bool CheckUnits(const ED_IZM& u, std::string* why) {
    const int32_t units[] = {u.LengthUnit, u.AngleUnit, u.MassUnit, u.ForceUnit,
                             u.InertiaUnit, u.MomentUnit, u.VelocityUnit,
                             u.AngularVelocityUnit, u.AccelerationUnit,
                             u.AngularAccelerationUnit};
    for (int i = 0; i < 10; ++i) {
        if (!CheckRange(units[i], 0, 2, Message(M::WhatUnitIndex, {Num(i)}), why)) return false;
    }
    return CheckRange(u.TimeUnit, 0, 4, Message(M::WhatTimeUnitIndex), why);
}

bool CheckGraphSet(const ZAV& set, M what, std::string* why) {
    return CheckRange(set.CurveCount, 0, ZavCurveMax, Message(what), why);
}

// A series file name read from a file is opened read-write in the model folder, so it
// must name a file of that folder: no path separator and not the parent folder.
bool CheckSeriesFileName(const Arg& series, const std::string& what, std::string* why) {
    const std::string name = RawFixedText(series.FileName);
    if (name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name != "..")
        return true;
    return Refuse(why, Message(M::FileNameOutsideFolder, {what, Cp1251ToUtf8(name)}));
}

std::string SeriesName(const char* field, std::size_t capacity) { return SeriesPathFromField(field, capacity); }

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Runs the three steps that create a missing series file with n blank records; an existing
// file makes the create fail and is left untouched.
template <class Series, class OpenFn, class WriteFn>
bool CreateOneSeries(ModelDocument& doc, Series& series, const std::string& name, int n, OpenFn open,
                     WriteFn write, std::vector<std::string>& errors) {
    if (name.empty()) return true;  // a series without a file name has no file to create
    SeriesStore& store = doc.Series();
    bool ok = true;
    if (open(store, series, SeriesCreate)) {
        if (!write(store, series, SeriesOpBlank, 0, n)) {
            errors.push_back(Message(M::BlankRecordsNotWritten, {name}));
            ok = false;
        }
        if (!open(store, series, SeriesClose)) {
            errors.push_back(Message(M::FileNotClosed, {name}));
            ok = false;
        }
        return ok;
    }
    open(store, series, SeriesClose);
    if (!FileExists(doc.PathOf(name))) {
        errors.push_back(Message(M::FileNotCreated, {name}));
        return false;
    }
    return true;
}

int PositionsOf(const MODEL& model) {
    // Counts are checked when a record is read; keep the files sane for a record built in memory.
    const int n = model.PositionCount;
    return n < 1 ? 1 : (n > MaxPositionCount ? MaxPositionCount : n);
}

constexpr auto kArgOpen = [](SeriesStore& st, Arg& s, int m) { return ArgRecOpen(st, s, m); };
constexpr auto kArgWrite = [](SeriesStore& st, Arg& s, int op, int i, int c) { return ArgRecWrite(st, s, op, i, c); };
constexpr auto kArg2Open = [](SeriesStore& st, Arg2& s, int m) { return ArgRec3Open(st, s, m); };
constexpr auto kArg2Write = [](SeriesStore& st, Arg2& s, int op, int i, int c) {
    return ArgRec3Write(st, s, op, i, c);
};
constexpr auto kPointOpen = [](SeriesStore& st, Point_K& s, int m) { return PointRecOpen(st, s, m); };
constexpr auto kPointWrite = [](SeriesStore& st, Point_K& s, int op, int i, int c) {
    return PointRecWrite(st, s, op, i, c);
};

template <class Record>
bool CreateArgSeries(ModelDocument& doc, Record& a, int n, std::vector<std::string>& errors) {
    Arg& s = a;
    return CreateOneSeries(doc, s, SeriesName(s.FileName, sizeof s.FileName), n, kArgOpen, kArgWrite, errors);
}

bool CreateSeriesFilesImpl(ModelDocument& doc, MODEL& model, std::vector<std::string>& errors) {
    const int n = PositionsOf(model);
    bool ok = true;
    for (Arg& a : model.Args) ok = CreateArgSeries(doc, a, n, errors) && ok;
    ok = CreateArgSeries(doc, model.TimeArg, n, errors) && ok;
    // The intermediate model has no load series of its own: its force and moment records
    // carry no names of this model, so no files are made for them.
    if (&model != &doc.Model_dop) {
        for (Force_1& f : model.Loads.Forces) ok = CreateArgSeries(doc, f, n, errors) && ok;
        for (Moment& m : model.Loads.Moments) ok = CreateArgSeries(doc, m, n, errors) && ok;
    }
    for (Arg2& t : doc.ElasticityTables)
        ok = CreateOneSeries(doc, t, SeriesName(t.FileName, sizeof t.FileName), n, kArg2Open, kArg2Write, errors) && ok;
    for (Arg2& t : doc.DampingTables)
        ok = CreateOneSeries(doc, t, SeriesName(t.FileName, sizeof t.FileName), n, kArg2Open, kArg2Write, errors) && ok;
    for (int i = 0; i < UserPointCount; ++i) {
        Point_K& p = doc.Points[i];
        ReadPointDef(p, doc.Folder(), i, "ptt");
        ok = CreateOneSeries(doc, p, SeriesName(p.FileName, sizeof p.FileName), n, kPointOpen, kPointWrite,
                             errors) && ok;
    }
    return ok;
}

template <std::size_t N>
void SetNumberedName(char (&field)[N], const char* format, int number) {
    std::memset(field, 0, N);
    std::snprintf(field, N, format, number);
}

bool FileInNameImpl(ModelDocument& doc, int flag, const MODEL& source, MODEL& target,
                    std::vector<std::string>& errors) {
    SetSeriesFileNames(flag, source, target);
    for (int i = 0; i < ElementTableCount; ++i) {
        SetNumberedName(doc.ElasticityTables[i].FileName, "%d.el", i);
        SetNumberedName(doc.DampingTables[i].FileName, "%d.dm", i);
    }
    for (int i = 0; i < UserPointCount; ++i) SetNumberedName(doc.Points[i].FileName, "%d.pt", i);
    for (int i = 0; i < SpringCount; ++i) SetNumberedName(doc.Springs[i].FileName, "force%d.spr", i);

    // Vector tracks: default definitions, rewritten each time, and a blank track file when missing.
    const int n = PositionsOf(target);
    bool ok = true;
    for (int i = 0; i < VectorTrackCount; ++i) {
        Point_K& t = doc.VectorTracks[i];
        SetNumberedName(t.FileName, "%d.vc", i);
        t.Vector = i;
        t.CoordSystem = 0;
        t.ShownQuantity = 0;
        t.CoordType = 0;
        t.RelatedNo = 0;
        t.FixedEnd = 0;
        t.Offset[0] = t.Offset[1] = t.Offset[2] = 0.0;
        if (!WritePointDef(t, doc.Folder(), i, "vcr")) {
            errors.push_back(Message(M::FileNotWritten, {PointDefFileName(i, "vcr")}));
            ok = false;
        }
        ok = CreateOneSeries(doc, t, SeriesName(t.FileName, sizeof t.FileName), n, kPointOpen, kPointWrite,
                             errors) && ok;
    }
    return ok;
}

std::string SpringFileName(int d) { return "force" + std::to_string(d) + ".spr"; }

}  // namespace

// ---- Names -------------------------------------------------------------------------------

bool CheckModelName(const std::string& name, std::string* why) {
    if (name.empty()) return Refuse(why, Message(M::NameEmpty));
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return Refuse(why, Message(M::NameControlCharacter, {name}));
        if (c == '/' || c == '\\') return Refuse(why, Message(M::NameSeparator, {name}));
        if (c == '*' || c == '?') return Refuse(why, Message(M::NameWildcard, {name}));
    }
    const std::string cp = Utf8ToCp1251(name);
    if (Cp1251ToUtf8(cp) != name) return Refuse(why, Message(M::NameNotCp1251, {name}));
    // The longest file of the model is "%sdop.a19"; a record file is written through "%s.vlt.~tmp".
    if (cp.size() > MaxModelNameBytes || name.size() + 9 > 255) return Refuse(why, Message(M::NameTooLong, {name}));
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
    if (!CheckRange(m.ContourCount, 0, ModelContourCount, Message(M::WhatContourCount), why)) return false;
    for (int i = 0; i < m.ContourCount; ++i) {
        if (!CheckRange(m.ContourOrder[i], 1, MaxContourNumber, Message(M::WhatOrderContour, {Num(i + 1)}), why))
            return false;
    }
    for (int c = 0; c < ModelContourCount; ++c) {
        const CONTUR& k = m.Contours[c];
        const std::string n = Num(c);
        if (!CheckRange(k.VectorCount, 0, ContourVectorMax, Message(M::WhatContourVectorCount, {n}), why))
            return false;
        for (int v = 0; v < k.VectorCount; ++v) {
            if (!CheckRange(k.Vectors[v], 0, MaxVectorNumber, Message(M::WhatContourVector, {n}), why)) return false;
        }
        for (int s = 0; s < UnknownSlotCount; ++s) {
            if (!CheckRange(k.UnknownVector[s], 0, MaxVectorNumber, Message(M::WhatContourUnknownVector, {n}), why) ||
                !CheckRange(k.UnknownKind[s], 0, UnknownKindNone, Message(M::WhatContourUnknownKind, {n}), why))
                return false;
        }
        if (!CheckRange(k.StartVector, 0, MaxVectorNumber, Message(M::WhatContourStartVector, {n}), why) ||
            !CheckRange(k.Failure.Vector, 0, MaxVectorNumber, Message(M::WhatContourFailureVector, {n}), why))
            return false;
    }
    if (!CheckRange(m.ActiveVectorCount, 0, ActiveVectorsSize, Message(M::WhatVectorCount), why) ||
        !CheckRange(m.PositionCount, minPositions, maxPositions, Message(M::WhatPositionCount), why) ||
        !CheckRange(m.ArgCount, 0, ModelArgCount, Message(M::WhatArgumentCount), why) || !CheckUnits(m.Units, why))
        return false;
    for (int i = 0; i < ModelArgCount; ++i) {
        const std::string n = Num(i + 1);
        if (!CheckRange(m.Args[i].VectorNo, 0, MaxVectorNumber, Message(M::WhatArgumentVector, {n}), why))
            return false;
        if (i < m.ArgCount && !CheckRange(m.Args[i].ParamKind, 0, 11, Message(M::WhatArgumentKind, {n}), why))
            return false;
        if (!CheckSeriesFileName(m.Args[i], Message(M::WhatArgument, {n}), why)) return false;
    }
    if (!CheckSeriesFileName(m.TimeArg, Message(M::WhatWorkingTime), why)) return false;
    const Dinam& d = m.Loads;
    if (!CheckRange(d.ForceCount, 0, LoadRecordCount, Message(M::WhatForceCount), why) ||
        !CheckRange(d.MomentCount, 0, LoadRecordCount, Message(M::WhatMomentCount), why))
        return false;
    for (int i = 0; i < LoadRecordCount; ++i) {
        const Force_1& f = d.Forces[i];
        const std::string n = Num(i + 1);
        if (!CheckRange(f.VectorNo, 0, MaxVectorNumber, Message(M::WhatForceVector, {n}), why) ||
            !CheckRange(f.ApplVector, 0, MaxVectorNumber, Message(M::WhatForceApplication, {n}), why) ||
            !CheckRange(f.DirVector, 0, MaxVectorNumber, Message(M::WhatForceDirection, {n}), why))
            return false;
        const Moment& mo = d.Moments[i];
        if (!CheckRange(mo.VectorNo, 0, MaxVectorNumber, Message(M::WhatMomentVector, {n}), why) ||
            !CheckRange(mo.ApplVector, 0, MaxVectorNumber, Message(M::WhatMomentApplication, {n}), why))
            return false;
        if (!CheckSeriesFileName(f, Message(M::WhatForce, {n}), why) ||
            !CheckSeriesFileName(mo, Message(M::WhatMoment, {n}), why))
            return false;
    }
    return CheckGraphSet(d.ReducedLoads, M::WhatCurveCountReducedLoads, why) &&
           CheckGraphSet(d.DynParams, M::WhatCurveCountDynParams, why) &&
           CheckRange(d.DynParams.Indicators.VectorNo, 0, MaxVectorNumber, Message(M::WhatDynParamsVector), why) &&
           CheckGraphSet(m.KinDiagramSet, M::WhatCurveCountKinDiagrams, why) &&
           CheckRange(m.KinDiagramSet.ParamVector, 0, MaxVectorNumber, Message(M::WhatKinDiagramVector), why) &&
           CheckGraphSet(m.DependencySet, M::WhatCurveCountDependencies, why) &&
           CheckGraphSet(m.SumSet, M::WhatCurveCountSums, why) &&
           CheckGraphSet(m.AngleSet, M::WhatCurveCountAngles, why);
}

bool CheckVectorRecords(const Vector* table, int count, std::string* why) {
    for (int i = 0; i < count; ++i) {
        const Vector& v = table[i];
        const std::string n = Num(i);
        for (int k = 0; k < 3; ++k) {
            if (!CheckRange(v.LinkSource[k], 0, MaxVectorNumber, Message(M::WhatLinkSource, {n}), why) ||
                !CheckRange(v.LinkSourceParam[k], 0, LinkParamNone, Message(M::WhatLinkParameter, {n}), why) ||
                !CheckRange(v.LinkType[k], 0, 9, Message(M::WhatLinkType, {n}), why))
                return false;
        }
        if (!CheckRange(v.MassProps.CentreCount, 0, 2, Message(M::WhatCentreCount, {n}), why)) return false;
    }
    return true;
}

bool CheckPowerUnits(const ED_IZM_E& u, std::string* why) {
    return CheckRange(u.PowerUnit, 0, 6, Message(M::WhatPowerUnit), why) &&
           CheckRange(u.SpecificPowerForm, 0, 1, Message(M::WhatSpecificPowerForm), why) &&
           CheckRange(u.EfficiencyForm, 0, 1, Message(M::WhatEfficiencyForm), why);
}

bool CheckSpring(const Spring& s, std::string* why) {
    return CheckRange(s.SpringVector, 0, MaxVectorNumber, Message(M::WhatSpringVector), why);
}

bool ParseModelRecord(const void* data, std::size_t size, int maxPositions, MODEL& out, std::string* why,
                      int minPositions) {
    if (size != ModelRecordBytes) return Refuse(why, Message(M::FileSizeModelRecord, {Num(size), Num(ModelRecordBytes)}));
    auto m = std::make_unique<MODEL>();
    std::memcpy(static_cast<void*>(m.get()), data, size);
    ClearRunTimeFields(*m);
    if (!CheckModelRecord(*m, maxPositions, why, minPositions)) return false;
    std::string nameWhy;
    if (!CheckModelName(ModelNameOf(*m), &nameWhy)) return Refuse(why, nameWhy);
    model_folder_detail::ClampCurrentPosition(*m);
    FitModelGraphCurves(*m);
    out = *m;
    return true;
}

bool ParseVectorTable(const void* data, std::size_t size, Vector* table, std::string* why) {
    if (size != VectorTableBytes) return Refuse(why, Message(M::FileSizeVectorTable, {Num(size), Num(VectorTableBytes)}));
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

bool file_in_name_id(ModelDocument& doc, int flag, const MODEL& source, MODEL& target) {
    std::vector<std::string> errors;
    const bool ok = FileInNameImpl(doc, flag, source, target, errors);
    if (!ok) doc.Host().Message(model_folder_detail::JoinErrors(errors));
    return ok;
}

bool CreateModelSeriesFiles(ModelDocument& doc, MODEL& model) {
    std::vector<std::string> errors;
    const bool ok = CreateSeriesFilesImpl(doc, model, errors);
    if (!ok) doc.Host().Message(model_folder_detail::JoinErrors(errors));
    return ok;
}

bool ReopenModelSeriesFiles(ModelDocument& doc, MODEL& model, int mode) {
    SeriesStore& store = doc.Series();
    const int m = mode == 5 ? SeriesReadWrite : mode;
    bool ok = true;
    const int args = std::clamp<int>(model.ArgCount, 0, ModelArgCount);
    for (int i = 0; i < args; ++i) ok = ArgRecOpen(store, model.Args[i], m) && ok;
    ok = ArgRecOpen(store, model.TimeArg, m) && ok;
    const int forces = std::clamp<int>(model.Loads.ForceCount, 0, LoadRecordCount);
    const int moments = std::clamp<int>(model.Loads.MomentCount, 0, LoadRecordCount);
    for (int i = 0; i < forces; ++i) ok = ArgRecOpen(store, model.Loads.Forces[i], m) && ok;
    for (int i = 0; i < moments; ++i) ok = ArgRecOpen(store, model.Loads.Moments[i], m) && ok;
    if (mode == 5) return ok;
    for (Arg2& t : doc.ElasticityTables) ok = ArgRec3Open(store, t, m) && ok;
    for (Arg2& t : doc.DampingTables) ok = ArgRec3Open(store, t, m) && ok;
    for (int i = 0; i < UserPointCount; ++i) {
        ReadPointDef(doc.Points[i], doc.Folder(), i, "ptt");
        SetNumberedName(doc.Points[i].FileName, "%d.pt", i);
        ok = PointRecOpen(store, doc.Points[i], SeriesReopen) && ok;
    }
    return ok;
}

// ---- Helpers shared with the import ------------------------------------------------------------

namespace model_folder_detail {

std::string Message(ProgramMessage id, std::initializer_list<std::string_view> args) {
    return LangText(LangEnglish, id, args);
}

FileReadResult ReadExactFile(const fs::path& path, void* data, std::size_t size, std::string* why) {
    const std::string shown = path.filename().string();
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) {
        Refuse(why, Message(M::FileMissing, {shown}));
        return FileReadResult::Missing;
    }
    if (ec || st.type() != fs::file_type::regular) {
        Refuse(why, Message(M::FileNotRegular, {shown}));
        return FileReadResult::Unreadable;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        Refuse(why, Message(M::FileNotOpened, {shown, std::strerror(errno)}));
        return FileReadResult::Unreadable;
    }
    std::vector<unsigned char> buffer(size + 1);
    const std::size_t got = std::fread(buffer.data(), 1, size + 1, f);
    const bool error = std::ferror(f) != 0;
    std::fclose(f);
    if (error) {
        Refuse(why, Message(M::FileReadError, {shown}));
        return FileReadResult::Unreadable;
    }
    if (got != size) {
        Refuse(why, Message(got > size ? M::FileLonger : M::FileShorter, {shown, Num(size)}));
        return FileReadResult::WrongSize;
    }
    std::memcpy(data, buffer.data(), size);
    return FileReadResult::Read;
}

bool StageSettings(const ModelDocument& doc, StagedModel& staged, std::string* why) {
    // A short file keeps the document's settings for the lines it lacks, and the language
    // line the language the program runs in.
    staged.config = doc.Config;
    staged.config->LangEnglish = LangEnglish;
    // The staged model's plan-view block is a new one: no vector is chosen for the
    // hodograph until its config.ini names one (a vector of the previous model means
    // nothing in this one).
    staged.config->CfgHodographVector = 0;
    const ConfigReadResult cfg = Config_ini_rt(*staged.config, staged.folder);
    if (!cfg.error.empty()) return Refuse(why, cfg.error);
    staged.placePanels = cfg.placePanels;
    staged.colours = std::make_unique<ColorTableData>(doc.ColorTable);
    std::string colourError;
    staged.colourRows = ReadColorTable(staged.folder, 1, kColorTableCapacity, *staged.colours, &colourError);
    if (!colourError.empty()) return Refuse(why, colourError);
    return true;
}

void CommitStagedModel(ModelDocument& doc, StagedModel& staged, std::vector<std::string>& errors) {
    // The previous model's files are closed before their records are replaced.
    if (!doc.CloseAllSeries()) errors.push_back(Message(M::PreviousSeriesNotClosed));
    doc.Model = *staged.model;
    if (staged.dop) doc.Model_dop = *staged.dop;
    if (staged.vectors) doc.SetVectorTable(*staged.vectors);
    if (staged.powerUnits) doc.PowerUnits = *staged.powerUnits;
    for (int d = 0; d < SpringCount; ++d)
        if (staged.springs[d]) doc.Springs[d] = *staged.springs[d];
    if (staged.colours) {
        doc.ColorTable = *staged.colours;
        doc.ColorTableRows = staged.colourRows;
    }
    if (staged.config) {
        doc.Config = *staged.config;
        LangEnglish = doc.Config.LangEnglish;  // the program speaks the model's language
    }
    doc.SetFolder(staged.folder);
    if (staged.placePanels) doc.Host().PlaceToolPanels();
}

std::string DerivText(const ModelDocument& doc) { return LangText(LangEnglish, doc.Model.DerivMethod != 0 ? 202 : 203); }

void ShowCaption(ModelDocument& doc) {
    doc.Host().Caption(doc.Config.CfgModelAuthor + " - " + doc.Config.CfgModelTitle + ". " + doc.Folder().string());
}

bool PrepareFolder(const fs::path& folder, bool& created, std::string* why) {
    created = false;
    std::error_code ec;
    const fs::file_status st = fs::status(folder, ec);
    if (st.type() == fs::file_type::not_found) {
        if (!fs::create_directories(folder, ec) || ec)
            return Refuse(why, Message(M::FolderNotCreated, {folder.string(), ec.message()}));
        created = true;
    } else if (st.type() != fs::file_type::directory) {
        return Refuse(why, Message(M::NotAFolder, {folder.string()}));
    }
    // A folder whose entries cannot be listed cannot hold a model.
    fs::directory_iterator probe(folder, ec);
    if (ec) return Refuse(why, Message(M::FolderNotReadable, {folder.string(), ec.message()}));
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

bool WriteModelFiles(ModelDocument& doc, bool fillActiveVectors, std::vector<std::string>& errors) {
    MODEL& model = doc.Model;
    MODEL& dop = doc.Model_dop;
    // Names first, so the records are written with the series names of this model.
    FileInNameImpl(doc, 0, model, model, errors);
    FileInNameImpl(doc, 1, model, dop, errors);
    const std::string raw = RawFixedText(model.ModelName);
    std::memset(dop.ModelName, 0, sizeof dop.ModelName);
    std::memcpy(dop.ModelName, raw.data(), std::min<std::size_t>(raw.size(), sizeof dop.ModelName - 5));
    std::strcat(dop.ModelName, ".dop");

    const std::string name = ModelNameOf(model);
    auto written = [&](bool ok, const std::string& file) {
        if (!ok) errors.push_back(Message(M::FileNotWritten, {file}));
    };
    written(WriteModelRecord(doc.PathOf(name + ".vlt"), model), name + ".vlt");
    written(WriteModelRecord(doc.PathOf(name + ".dop"), dop), name + ".dop");
    written(WriteVectorTable(doc.PathOf(name + ".vct"), doc.VectorTable()), name + ".vct");
    if (fillActiveVectors) FillActiveVectors(model, doc.ActiveVectors);
    written(WriteRawBlock(doc.PathOf(name + ".eie"), &doc.PowerUnits, sizeof doc.PowerUnits), name + ".eie");
    for (int d = 0; d < SpringCount; ++d)
        written(WriteRawBlock(doc.PathOf(SpringFileName(d)), &doc.Springs[d], sizeof(Spring)), SpringFileName(d));
    // The language line carries the language the program runs in.
    doc.Config.LangEnglish = LangEnglish;
    std::string err;
    if (!Config_ini_wt(doc.Config, doc.Folder(), &err)) errors.push_back("config.ini: " + err);
    err.clear();
    if (!WriteColorTable(doc.Folder(), 1, doc.ColorTableRows, doc.ColorTable, &err))
        errors.push_back("ColorVC.ini: " + err);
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

bool Fail(ModelDocument& doc, std::string* error, const std::string& text) {
    doc.Host().Message(text);
    if (error) *error = text;
    return false;
}

bool NameSeriesFiles(ModelDocument& doc, int flag, const MODEL& source, MODEL& target,
                     std::vector<std::string>& errors) {
    return FileInNameImpl(doc, flag, source, target, errors);
}

bool CreateSeriesFiles(ModelDocument& doc, MODEL& model, std::vector<std::string>& errors) {
    return CreateSeriesFilesImpl(doc, model, errors);
}

std::string JoinErrors(const std::vector<std::string>& errors) {
    std::string text;
    for (const std::string& e : errors) {
        if (!text.empty()) text += "\n";
        text += e;
    }
    return text;
}

}  // namespace model_folder_detail

using namespace model_folder_detail;

// ---- Opening -----------------------------------------------------------------------------------

namespace {

// Reads and checks the model of the folder into `staged`. Returns false with the reason.
bool StageReadModel(const ModelDocument& doc, const std::string& vltName, StagedModel& staged, std::string* why) {
    MODEL& model = *staged.model;
    ClearRunTimeFields(model);
    if (!CheckModelRecord(model, MaxPositionCount, why)) return Refuse(why, vltName + ": " + *why);
    ClampCurrentPosition(model);
    FitModelGraphCurves(model);
    const std::string name = ModelNameOf(model);
    if (!CheckModelName(name, why)) return Refuse(why, vltName + ": " + *why);
    const fs::path& folder = staged.folder;

    auto dop = std::make_unique<MODEL>();
    std::string dopName = name + ".dop";
    FileReadResult dopRead = ReadExactFile(folder / dopName, dop.get(), sizeof(MODEL), why);
    if (dopRead == FileReadResult::Missing) {
        dopName = name + "dop.vlt";
        dopRead = ReadExactFile(folder / dopName, dop.get(), sizeof(MODEL), why);
    }
    if (dopRead == FileReadResult::Unreadable || dopRead == FileReadResult::WrongSize) return false;
    if (dopRead == FileReadResult::Read) {
        ClearRunTimeFields(*dop);
        if (!CheckModelRecord(*dop, MaxDopPositionCount, why, 0)) return Refuse(why, dopName + ": " + *why);
        ClampCurrentPosition(*dop);
        FitModelGraphCurves(*dop);
        ClearLoadSeriesFileNames(*dop);
        staged.dop = std::move(dop);
    }

    std::vector<Vector> table(VectorTableSize);
    const FileReadResult vctRead = ReadExactFile(folder / (name + ".vct"), table.data(), VectorTableBytes, why);
    if (vctRead == FileReadResult::Unreadable || vctRead == FileReadResult::WrongSize) return false;
    if (vctRead == FileReadResult::Read && !CheckVectorRecords(table.data(), VectorTableSize, why))
        return Refuse(why, name + ".vct: " + *why);
    if (vctRead == FileReadResult::Missing) table.assign(VectorTableSize, Vector());
    staged.vectors = std::move(table);
    staged.vectorsRead = vctRead == FileReadResult::Read;

    ED_IZM_E units = doc.PowerUnits;
    const FileReadResult eieRead = ReadExactFile(folder / (name + ".eie"), &units, sizeof units, why);
    if (eieRead == FileReadResult::Unreadable || eieRead == FileReadResult::WrongSize) return false;
    if (eieRead == FileReadResult::Read && !CheckPowerUnits(units, why)) return Refuse(why, name + ".eie: " + *why);
    if (eieRead == FileReadResult::Read) staged.powerUnits = units;
    staged.powerUnitsMissing = eieRead == FileReadResult::Missing;

    for (int d = 0; d < SpringCount; ++d) {
        Spring spring = doc.Springs[d];
        const std::string spr = SpringFileName(d);
        const FileReadResult r = ReadExactFile(folder / spr, &spring, sizeof(Spring), why);
        if (r == FileReadResult::Unreadable || r == FileReadResult::WrongSize) return false;
        if (r == FileReadResult::Read && !CheckSpring(spring, why)) return Refuse(why, spr + ": " + *why);
        if (r == FileReadResult::Read) staged.springs[d] = spring;
        staged.springsMissing[d] = r == FileReadResult::Missing;
    }
    return StageSettings(doc, staged, why);
}

// The companion files the folder lacked, written from the document once it holds the model.
void WriteMissingCompanions(ModelDocument& doc, const StagedModel& staged, std::vector<std::string>& errors) {
    const std::string name = ModelNameOf(doc.Model);
    if (!staged.vectorsRead && !WriteVectorTable(doc.PathOf(name + ".vct"), doc.VectorTable()))
        errors.push_back(Message(M::FileNotWritten, {name + ".vct"}));
    if (staged.powerUnitsMissing && !WriteRawBlock(doc.PathOf(name + ".eie"), &doc.PowerUnits, sizeof doc.PowerUnits))
        errors.push_back(Message(M::FileNotWritten, {name + ".eie"}));
    for (int d = 0; d < SpringCount; ++d) {
        if (staged.springsMissing[d] && !WriteRawBlock(doc.PathOf(SpringFileName(d)), &doc.Springs[d], sizeof(Spring)))
            errors.push_back(Message(M::FileNotWritten, {SpringFileName(d)}));
    }
}

// A folder without "%s.vlt": the document's model becomes this folder's model under its
// name, with all its files. On a failure the document gets its name and folder back.
bool GiveModelToFolder(ModelDocument& doc, const fs::path& folder, const std::string& folderName,
                       std::string* error) {
    DocumentHost& host = doc.Host();
    host.Status(0, LangText(LangEnglish, 7));
    host.Status(1, folderName);
    host.Status(2, DerivText(doc));
    std::vector<std::string> errors;
    auto oldModel = std::make_unique<MODEL>(doc.Model);
    auto oldDop = std::make_unique<MODEL>(doc.Model_dop);
    const fs::path oldFolder = doc.Folder();
    if (!doc.CloseAllSeries()) errors.push_back(Message(M::PreviousSeriesNotClosed));
    SetFixedText(doc.Model.ModelName, folderName);
    doc.SetFolder(folder);
    WriteModelFiles(doc, false, errors);
    CreateSeriesFilesImpl(doc, doc.Model, errors);
    CreateSeriesFilesImpl(doc, doc.Model_dop, errors);
    if (!errors.empty()) {
        // Nothing of this folder becomes the open model: names and folder go back.
        doc.CloseAllSeries();
        doc.Model = *oldModel;
        doc.Model_dop = *oldDop;
        doc.SetFolder(oldFolder);
        return Fail(doc, error, Message(M::ModelNotWrittenInto, {folder.string(), JoinErrors(errors)}));
    }
    host.Status(0, LangText(LangEnglish, 8));
    host.Status(2, DerivText(doc));
    return true;
}

}  // namespace

bool OpenModelFolder(ModelDocument& doc, const std::string& folderText, std::string* error) {
    DocumentHost& host = doc.Host();
    std::string why;
    const std::string folder = AbsoluteFolder(folderText);
    std::string folderName;
    if (!ModelNameFromFolder(folder, folderName, &why)) return Fail(doc, error, why);

    bool created = false;
    if (!PrepareFolder(folder, created, &why)) return Fail(doc, error, why);
    if (created) host.Status(0, LangText(LangEnglish, 6));
    host.Status(1, folder);
    host.Status(2, DerivText(doc));

    StagedModel staged;
    staged.folder = folder;
    staged.model = std::make_unique<MODEL>();
    const std::string vlt = folderName + ".vlt";
    const FileReadResult vltRead = ReadExactFile(staged.folder / vlt, staged.model.get(), sizeof(MODEL), &why);
    if (vltRead == FileReadResult::Unreadable || vltRead == FileReadResult::WrongSize) return Fail(doc, error, why);

    std::vector<std::string> errors;
    if (vltRead == FileReadResult::Read) {
        // Everything is read and checked before the document changes.
        if (!StageReadModel(doc, vlt, staged, &why)) return Fail(doc, error, why);
        CommitStagedModel(doc, staged, errors);
        WriteMissingCompanions(doc, staged, errors);
        host.Status(0, LangText(LangEnglish, 9));
        host.Status(2, DerivText(doc));
        FileInNameImpl(doc, 0, doc.Model, doc.Model, errors);
        FileInNameImpl(doc, 1, doc.Model, doc.Model_dop, errors);
        CreateSeriesFilesImpl(doc, doc.Model, errors);
        CreateSeriesFilesImpl(doc, doc.Model_dop, errors);
    } else if (!GiveModelToFolder(doc, folder, folderName, error)) {
        return false;
    }

    host.Status(1, doc.Folder().string() + " " + doc.Config.CfgModelTitle);
    ShowCaption(doc);
    host.Status(2, DerivText(doc));
    if (!errors.empty()) return Fail(doc, error, Message(M::ModelReadBut, {folder, JoinErrors(errors)}));
    return true;
}

bool OpenModelFolderCommand(ModelDocument& doc) {
    DocumentHost& host = doc.Host();
    const std::string folder = host.PickFolder(LangText(LangEnglish, 1));
    if (folder.empty()) return false;
    if (!OpenModelFolder(doc, folder)) return false;
    host.Status(0, LangText(LangEnglish, 2));
    host.Status(1, folder);
    host.Status(2, DerivText(doc));
    return true;
}

// ---- Saving -------------------------------------------------------------------------------------

bool SaveModelFolder(ModelDocument& doc, int mode, std::string* error) {
    switch (mode) {
        case 0: {
            // A model without a folder has nowhere to go (nothing is written relative to the
            // working folder).
            if (doc.Folder().empty()) return Fail(doc, error, Message(M::FolderNotOpenedShort));
            std::vector<std::string> errors;
            if (!WriteModelFiles(doc, true, errors))
                return Fail(doc, error, Message(M::ModelNotSaved, {JoinErrors(errors)}));
            return true;
        }
        case 1: {
            const std::string folder = doc.Host().PickSavePath(LangText(LangEnglish, 11));
            if (folder.empty()) return false;
            return CreateModelFolder(doc, folder, doc.Config.CfgModelAuthor, doc.Config.CfgModelTitle, error);
        }
        case 2: {
            const std::string folder = doc.Host().PickSavePath("");
            if (folder.empty()) return false;
            return SaveModelFolderAs(doc, folder, error);
        }
        default:
            return Fail(doc, error, Message(M::UnknownSaveMode, {Num(mode)}));
    }
}

bool CreateModelFolder(ModelDocument& doc, const std::string& folderText, const std::string& author,
                       const std::string& title, std::string* error) {
    DocumentHost& host = doc.Host();
    std::string why;
    const std::string folder = AbsoluteFolder(folderText);
    std::string name;
    if (!ModelNameFromFolder(folder, name, &why)) return Fail(doc, error, why);
    bool created = false;
    if (!PrepareFolder(folder, created, &why)) return Fail(doc, error, why);

    std::vector<std::string> errors;
    if (!doc.CloseAllSeries()) errors.push_back(Message(M::PreviousSeriesNotClosed));
    doc.Config.CfgModelAuthor = author;
    doc.Config.CfgModelTitle = title;
    host.Status(0, LangText(LangEnglish, 8));
    host.Status(1, folder);
    host.Status(2, doc.Config.CfgModelTitle);
    SetFixedText(doc.Model.ModelName, name);
    doc.SetFolder(folder);
    WriteModelFiles(doc, true, errors);
    CreateSeriesFilesImpl(doc, doc.Model, errors);
    CreateSeriesFilesImpl(doc, doc.Model_dop, errors);
    if (!errors.empty()) return Fail(doc, error, Message(M::NewModelNotWritten, {JoinErrors(errors)}));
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

// A name in `folder` that no file holds yet, for a file on its way to its new name.
fs::path FreeTemporaryName(const fs::path& folder, std::size_t index) {
    std::error_code ec;
    for (int attempt = 0;; ++attempt) {
        const fs::path name = folder / (".rename" + std::to_string(index) + "_" + std::to_string(attempt) + ".~tmp");
        if (!fs::exists(fs::symlink_status(name, ec))) return name;
    }
}

// Gives every file of `moves` (names in `folder`) its new name (in the model's own folder
// a copy, so the old file stays). An old name of one file can be the new name of another
// ("geardop.a0" is the main series of the model "geardop" and the intermediate series of
// the model "gear"), so every file first goes to a temporary name and only then to its new
// one. When a file cannot be taken to its temporary name the others go back and nothing is
// renamed; a file that cannot take its new name goes back to its old one.
void MoveInTwoPhases(const fs::path& folder, const std::vector<std::pair<std::string, std::string>>& moves,
                     bool copy, std::vector<std::string>& errors) {
    std::vector<fs::path> temps;
    temps.reserve(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const fs::path from = folder / moves[i].first;
        const std::string& to = moves[i].second;
        const fs::path temp = FreeTemporaryName(folder, i);
        std::error_code ec;
        if (copy)
            fs::copy_file(from, temp, fs::copy_options::none, ec);
        else
            fs::rename(from, temp, ec);
        if (ec) {
            errors.push_back(moves[i].first + " -> " + to + ": " + ec.message());
            // Undo: every file taken so far goes back to its old name.
            for (std::size_t j = temps.size(); j-- > 0;) {
                std::error_code e2;
                if (copy)
                    fs::remove(temps[j], e2);
                else
                    fs::rename(temps[j], folder / moves[j].first, e2);
                if (e2)
                    errors.push_back(temps[j].filename().string() + " -> " + moves[j].first + ": " + e2.message());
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
        fs::rename(temps[i], folder / to, ec);
        if (!ec) continue;
        errors.push_back(from + " -> " + to + ": " + ec.message());
        std::error_code e2;
        if (copy)
            fs::remove(temps[i], e2);
        else
            fs::rename(temps[i], folder / from, e2);
        if (e2) errors.push_back(temps[i].filename().string() + " -> " + from + ": " + e2.message());
    }
}

}  // namespace

bool SaveModelFolderAs(ModelDocument& doc, const std::string& folderText, std::string* error) {
    DocumentHost& host = doc.Host();
    std::string why;
    const std::string folder = AbsoluteFolder(folderText);
    std::string newName;
    if (!ModelNameFromFolder(folder, newName, &why)) return Fail(doc, error, why);
    std::error_code ec;
    // A model without a folder yet has no files to take along.
    const bool hasSource = !doc.Folder().empty();
    const fs::path source = hasSource ? fs::weakly_canonical(doc.Folder(), ec) : fs::path();
    const fs::path target = fs::weakly_canonical(fs::path(folder), ec);
    const bool sameFolder = hasSource && target == source;
    if (hasSource && !sameFolder && IsInside(target, source))
        return Fail(doc, error, Message(M::FolderInsideModel, {folder, source.string()}));

    bool created = false;
    if (!PrepareFolder(folder, created, &why)) return Fail(doc, error, why);
    // The series are closed (their data flushed) before the files are copied and renamed.
    std::vector<std::string> errors;
    if (!doc.CloseAllSeries()) errors.push_back(Message(M::SeriesNotClosed));
    if (hasSource && !sameFolder) CopyFolder(source, folder, errors);

    // The old model's files (those of the intermediate model too) take the new name. In the
    // model's own folder they are copied, so the old model stays whole.
    const std::string oldName = ModelNameOf(doc.Model);
    if (oldName != newName) {
        const std::string prefixes[2] = {oldName + ".", oldName + "dop."};
        const std::string newPrefixes[2] = {newName + ".", newName + "dop."};
        std::vector<std::pair<std::string, std::string>> moves;
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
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
        MoveInTwoPhases(folder, moves, sameFolder, errors);
    }

    SetFixedText(doc.Model.ModelName, newName);
    doc.SetFolder(folder);
    WriteModelFiles(doc, true, errors);
    host.Status(0, LangText(LangEnglish, 4));
    host.Status(1, folder + " " + source.string());
    host.Status(2, DerivText(doc));
    ShowCaption(doc);
    if (!errors.empty()) return Fail(doc, error, Message(M::ModelNotSavedIn, {folder, JoinErrors(errors)}));
    return true;
}

bool SaveAsCommand(ModelDocument& doc) {
    const int32_t previousMode = doc.Model.FileOpMode;
    doc.Model.FileOpMode = 2;
    const std::string folder = doc.Host().PickSavePath("");
    if (folder.empty()) {
        doc.Model.FileOpMode = previousMode;
        return false;
    }
    return SaveModelFolderAs(doc, folder);
}
