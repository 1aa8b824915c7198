/*
 * Carries out the compressor commands for any window that passes in its diagram set, file record
 * and edits; nothing is kept here between calls. The file commands build the name from the base
 * name and run the shared open and save routines through a pair of read and write callbacks. The
 * exit functions convert an edited value to the stored units, update the diagram and then refresh
 * the dependent edit.
 */
#include "modules/windows/compressor_commands.h"

#include "engine/solve_context.h"
#include "model/document_host.h"
#include "model/model_document.h"
#include "model/units.h"
#include "modules/windows/module_form_support.h"
#include "platform/input_controls.h"
#include "platform/text_controls.h"

using modwin::ChooseModuleFile;
using modwin::ModuleFileAccess;
using modwin::OpenOrCreateModuleFile;
using modwin::RealOf;
using modwin::RealText;
using modwin::SaveModuleFile;
using modwin::ShowModuleOutcome;

namespace {

constexpr const char* kCompressorFilter = "Параметры компрессора (*.cmp)|*.cmp|Все файлы (*.*)|*.*";

std::filesystem::path FileFolder(const ModelDocument& doc, const CompressorWindowFile& file) {
  return file.folder.empty() ? doc.Folder() : file.folder;
}

// Both callbacks hold a reference to set, so the set must outlive the returned object.
ModuleFileAccess CompressorFileAccess(CompressorSet& set) {
  return {[&set](const SeriesStore& store, const std::string& name, std::string& error) {
            return ReadCompressorFile(store, name, set, error);
          },
          [&set](SeriesStore& store, const std::string& name) { return WriteCompressorFile(store, name, set); }};
}

}  // namespace

bool OpenCompressorFile(ModelDocument& doc, DocumentHost* host, CompressorSet& set, CompressorWindowFile& file,
                        Label* status) {
  const std::optional<std::string> chosen = ChooseModuleFile(kCompressorFilter, doc);
  if (!chosen) return false;
  const std::filesystem::path chosenPath(*chosen);
  file.baseName = ChosenFileBaseName(*chosen, 299);
  // A bare file name has no parent path and leaves the folder empty, which FileFolder replaces
  // with the model folder. Both fields of file must be set before the path is built below.
  file.folder = chosenPath.has_parent_path() ? chosenPath.parent_path() : std::filesystem::path();
  const std::string name = CompressorFileName(file.baseName);
  OpenOrCreateModuleFile(doc.Series(), (FileFolder(doc, file) / name).string(), name, host, CompressorFileAccess(set));
  if (status) status->SetCaption("Открыт файл с параметрами: " + name);
  return true;
}

void SaveCompressorFile(ModelDocument& doc, DocumentHost* host, const CompressorSet& set,
                        const CompressorWindowFile& file, Label* status) {
  const std::string name = CompressorFileName(file.baseName);
  // CompressorFileAccess takes a non-const set because its first callback reads into it, so saving
  // works on a local copy and the caller's set stays const.
  CompressorSet copy = set;
  // The save stands first in the condition, so it runs even when status is null; only the caption
  // is then skipped.
  if (SaveModuleFile(doc.Series(), (FileFolder(doc, file) / name).string(), name, host, CompressorFileAccess(copy)) &&
      status)
    status->SetCaption("Записан файл с параметрами: " + name);
}

void PrintCompressorSet(ModelDocument& doc, DocumentHost* host, const CompressorSet& set,
                        const CompressorWindowFile& file) {
  const ModuleOutcome written =
      WriteCompressorPrintout(doc.PathOf(CompressorPrintoutName(file.baseName)), set, doc.Model.Units);
  if (!written.ok() && host) host->Message(written.message);
}

void TransferCompressorForces(ModelDocument& doc, DocumentHost* host, const CompressorSet& set, Label* status) {
  // Must live until the last line: ShowModuleOutcome receives a pointer to its Problems.
  SolveContext ctx(doc);
  const ModuleOutcome outcome = ApplyCompressorForces(doc, ctx, set);
  modwin::NoteTransfer(doc, outcome);
  ShowModuleOutcome(outcome, status, " Произведена переброска данных в ВЕЛТ ", host, &ctx.Problems);
}

std::string CompressorForceText(const COMPR& d, const ED_IZM& units) {
  return FormatByQuantity(units, 6, d.ResultForce * ForceUnitFactor(units));
}

namespace {

// Recomputes the force from the three stored values, so the caller must store its changed value
// first. The result is kept in stored units and only the text is converted.
void ShowForce(COMPR& d, const ED_IZM& units, const CompressorEdits& e) {
  d.ResultForce = CompressorForce(d.InitialPressure, d.CompressionRatio, d.PistonDiameter);
  e.force->SetText(CompressorForceText(d, units));
}

}  // namespace

void CompressorDiameterExit(COMPR& d, const ED_IZM& units, const CompressorEdits& e) {
  // The edit shows stored value times unit factor, so reading divides by it: with a factor of
  // 1000, a typed 80 is stored as 0.08.
  d.PistonDiameter = RealOf(e.diameter, e.language) / LengthUnitFactor(units);
  ShowForce(d, units, e);
}

void CompressorRatioExit(COMPR& d, const ED_IZM& units, const CompressorEdits& e) {
  d.CompressionRatio = RealOf(e.ratio, e.language);
  ShowForce(d, units, e);
}

void CompressorPressureExit(COMPR& d, const ED_IZM& units, const CompressorEdits& e) {
  d.InitialPressure = RealOf(e.pressure, e.language);
  ShowForce(d, units, e);
}

// Runs the relation backwards, from force to ratio. ShowForce is not called, as it would replace
// the force just typed with a recomputed one.
void CompressorForceExit(COMPR& d, const ED_IZM& units, const CompressorEdits& e) {
  d.ResultForce = RealOf(e.force, e.language) / ForceUnitFactor(units);
  double ratio = d.CompressionRatio;  // a packed field is never bound to a reference
  // ratio goes in holding the present value, which therefore survives when the function finds no
  // ratio to give.
  CompressorRatioForForce(d.ResultForce, d.InitialPressure, d.PistonDiameter, ratio);
  d.CompressionRatio = ratio;
  e.ratio->SetText(RealText(d.CompressionRatio));
}
