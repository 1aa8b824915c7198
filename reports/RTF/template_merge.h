#pragma once
// The RTF template merge: builds a report document from a template, in which fields
// written between field markers stand for data, and a tagged data file whose lines name
// a block of the template, a key and a value. Blocks of the template are repeated once
// per data line, each value goes where its key stands, and what no data filled is
// removed. It works on any 8-bit text (Windows-1251 here), on plain text templates as
// well as on RTF ones, and knows nothing of the model.
//
// Standard library only; the program supplies the clock and makes a template's font
// available through the callbacks of MergeEnvironment.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace RepoRTF_interface {

// What went wrong; each failure has one fixed message.
enum class MergeFailure {
  SamePath,           // template and report are the same file
  TemplateNotOpened,  // the template cannot be read
  ReportNotOpened,    // the report file cannot be created
  DataNotOpened,      // the data file cannot be read
  BadStructure,       // a field without its closing marker, a block number outside 0-999,
                      // or bytes 2 and 3 (the merge's own marks) in the template or a value
  Stopped,            // the progress callback asked to stop
  WriteFailed,        // the report could not be written completely
};

// The merge's error: only its message, a constant UTF-8 text shown to the user as it is.
class RepoRTF_Error : public std::exception {
 public:
  explicit RepoRTF_Error(MergeFailure failure);
  const char* what() const noexcept override { return message_; }
  MergeFailure failure() const noexcept { return failure_; }

 private:
  MergeFailure failure_;
  const char* message_;
};

// The message of a failure.
const char* MergeFailureMessage(MergeFailure failure);

}  // namespace RepoRTF_interface

// Local date and time as the DATE ("dd.mm.yyyy") and TIME ("hh:mm") fields print it.
struct MergeDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
};

// The local date and time of the machine.
MergeDateTime LocalMergeDateTime();

// What the merge needs from outside.
struct MergeEnvironment {
  // DATE and TIME fields; empty: the local time.
  std::function<MergeDateTime()> clock;
  // Called with the current line count for every data line read; nonzero stops the merge.
  std::function<int32_t(int32_t)> progress;
  // The folder of the template. A "FONT=" field names a font file by a bare name in this
  // folder; when that file exists, fontToUse receives its path so the program can make
  // the font available to itself. Any other name (a folder part, a drive, "..", a file
  // that is not there) is passed over. The merge itself installs nothing.
  std::filesystem::path fontFolder;
  std::function<void(const std::filesystem::path&)> fontToUse;
  // The pictures of an RTF report. When set, every INCLUDEPICTURE field of the merged report
  // that names a picture by a bare file name is replaced by the picture whose bytes this gives
  // for the name (as the template spells it), embedded in the report, or removed when it gives
  // nothing, with the caption and heading of the figure that the template marks around it
  // (EmbedReportPictures, report_pictures.h). Empty: the fields stay as they are.
  std::function<std::optional<std::string>(const std::string& name)> pictureFile;
};

// Merges the template and the data as they lie on disk (CR LF or LF line ends) and
// returns the report's bytes (CR LF line ends). lineCounter is set to 0 and then counts
// the data lines read, empty and comment lines included. Throws RepoRTF_Error
// (BadStructure or Stopped).
std::string MergeTemplateBytes(std::string_view templateBytes, std::string_view dataBytes, int32_t& lineCounter,
                               const MergeEnvironment& env = {});

// Where a merge puts the report: `put` receives it in pieces, in order, as it is merged; when
// the report must be made again from its start, `restart` is called first, and what `put` had
// received is void.
struct MergeOutput {
  std::function<void(std::string_view)> put;
  std::function<void()> restart;
};

// MergeTemplateBytes, handing the report to `output` as it is merged, never held whole.
void MergeTemplateInto(std::string_view templateBytes, std::string_view dataBytes, int32_t& lineCounter,
                       const MergeEnvironment& env, const MergeOutput& output);

// The merge over files: reads the template and the data file, and writes the report
// through a temporary file in the report's folder that replaces the report only when it
// is complete, so a failed merge leaves an earlier report as it was. Template and report
// must not be the same file under any name. The template's folder is the font folder
// (env.fontFolder is ignored). Throws RepoRTF_Error with the failure's message.
void RtfTemplateMerge(const std::filesystem::path& dataPath, const std::filesystem::path& templatePath,
                      const std::filesystem::path& reportPath, int32_t& lineCounter, const MergeEnvironment& env = {});

// The same with the data at hand: the text that was just written into the data file.
void RtfTemplateMergeBytes(std::string_view dataBytes, const std::filesystem::path& templatePath,
                           const std::filesystem::path& reportPath, int32_t& lineCounter, const MergeEnvironment& env);
