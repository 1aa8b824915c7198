#pragma once
// The compressor machinery that the compressor window and the dynamics-analysis window both
// carry, each over a diagram set of its own: the diagram file "%s.cmp" (read from and
// written back to the folder it was chosen in; the model folder until one is chosen), its
// printout "%s.rep" in the model folder, the resulting force kept in step with the bore,
// the ratio and the pressure, and the transfer of the gas forces into the model.
#include <filesystem>
#include <string>

#include "modules/calc/compressor.h"

class DocumentHost;
class Edit;
class Label;
class ModelDocument;

struct CompressorWindowFile {
  std::string baseName;          // empty until a file is opened
  std::filesystem::path folder;  // where the file was chosen; empty: the model folder
};

// "Открыть файл": the dialog, then the file read or, when missing and the user agrees,
// created. False when the dialog was cancelled (nothing changed).
bool OpenCompressorFile(ModelDocument& doc, DocumentHost* host, CompressorSet& set, CompressorWindowFile& file,
                        Label* status);
// "Записать в файл".
void SaveCompressorFile(ModelDocument& doc, DocumentHost* host, const CompressorSet& set,
                        const CompressorWindowFile& file, Label* status);
// "Распечатать".
void PrintCompressorSet(ModelDocument& doc, DocumentHost* host, const CompressorSet& set,
                        const CompressorWindowFile& file);
// The transfer: the gas force of every diagram in use into the model's force records.
void TransferCompressorForces(ModelDocument& doc, DocumentHost* host, const CompressorSet& set, Label* status);

// The edits of the bore, the ratio, the pressure and the resulting force of a diagram, in
// the display units of the model; leaving one of them keeps the others in step.
struct CompressorEdits {
  Edit* diameter;
  Edit* ratio;
  Edit* pressure;
  Edit* force;
  int language;  // of the message of a text without a number
};
// Leaving the bore, the ratio or the pressure: the value is stored and the force shown.
// Leaving the force: the ratio that gives it is stored and shown (kept when no ratio gives
// a force on a zero area). A text without a number throws ConversionError.
void CompressorDiameterExit(COMPR& d, const ED_IZM& units, const CompressorEdits& e);
void CompressorRatioExit(COMPR& d, const ED_IZM& units, const CompressorEdits& e);
void CompressorPressureExit(COMPR& d, const ED_IZM& units, const CompressorEdits& e);
void CompressorForceExit(COMPR& d, const ED_IZM& units, const CompressorEdits& e);
// The force text of a diagram in the display force unit.
std::string CompressorForceText(const COMPR& d, const ED_IZM& units);
