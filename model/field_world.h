#pragma once
// The elements of the elements window and their file "<model name>.f_w": 200 raw 512-byte
// records, one per element, no header, record i at byte 512*i, little-endian. A record is
// the memory image of the element: the series state of its value law (`Arg`, bytes 0-463)
// followed by its definition (bytes 464-511), laid out as a force record. Only the
// definition carries meaning in the file; the reader ignores the stored file handle and
// rebuilds the series file name ("%d.fw" with the element number).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "model/loads.h"

class SeriesStore;

constexpr int kElementCountMax = 200;
constexpr int kElementRecordSize = 512;
constexpr int kElementFileSize = kElementCountMax * kElementRecordSize;  // 102,400 bytes

// An element: a value law over the cycle, the vector it is bound to with the point given by
// a radius vector, and the direction vector with two angles (vector 0: the global frame).
using Field_World = Force_1;

// The record is written whole: pin every offset of the file layout.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(Field_World) == kElementRecordSize);
static_assert(offsetof(Field_World, FileHandle) == 0);
static_assert(offsetof(Field_World, VectorNo) == 4);
static_assert(offsetof(Field_World, ParamKind) == 8);
static_assert(offsetof(Field_World, SpareWord) == 12);
static_assert(offsetof(Field_World, PointStyle) == 16);
static_assert(offsetof(Field_World, TextLines) == 20);
static_assert(offsetof(Field_World, DisplayOption) == 24);
static_assert(offsetof(Field_World, GridAxes) == 28);
static_assert(offsetof(Field_World, SeparateRanges) == 32);
static_assert(offsetof(Field_World, EqualScale) == 36);
static_assert(offsetof(Field_World, ChartRect) == 40);
static_assert(offsetof(Field_World, FileName) == 56);
static_assert(offsetof(Field_World, Curve) == 312);
static_assert(offsetof(Field_World, Curve) + offsetof(Graf, PrevDefined) == 340);
static_assert(offsetof(Field_World, Curve) + offsetof(Graf, CurDefined) == 344);
static_assert(offsetof(Field_World, Curve) + offsetof(Graf, PrevY) == 400);
static_assert(offsetof(Field_World, Curve) + offsetof(Graf, CurY) == 408);
static_assert(offsetof(Field_World, ApplVector) == 464);
static_assert(offsetof(Field_World, DirVector) == 468);
static_assert(offsetof(Field_World, AngleA) == 472);
static_assert(offsetof(Field_World, AngleB) == 480);
static_assert(offsetof(Field_World, PointR) == 488);
static_assert(offsetof(Field_World, PointA) == 496);
static_assert(offsetof(Field_World, PointB) == 504);
#pragma GCC diagnostic pop

// The 200 elements as the window builds them.
struct ElementTable {
  Field_World Elements[kElementCountMax];
  ElementTable();
};

// "<model name>.f_w" and "<i>.fw".
std::string ElementFileName(const std::string& modelName);
std::string ElementSeriesName(int element);

// Puts the series name of every element and clears the handles and the curve fields that
// index tables, as the window takes them.
void PrepareElements(ElementTable& table);

enum class ElementFileRead { Read, Missing, Refused };

// Reads the element file into `table`. A file of whole records up to 200 fills that many
// elements in order and leaves the others as they were; a file that is larger or not whole
// records is refused with the reason in `error`, the table untouched. Missing: the file is
// not there (nothing changed).
ElementFileRead ReadElementFile(const std::filesystem::path& path, ElementTable& table, std::string& error);

// The same, of the file `name` of the store's folder: its memory when the store holds the
// folder in memory (a model opened read-only).
ElementFileRead ReadElementFile(const SeriesStore& store, const std::string& name, ElementTable& table,
                                std::string& error);
// Writes the 200 records (handles written as 0) as the file `name` of the store's folder (into
// memory when the store holds the folder in memory), on disk in place of the file through a
// temporary name; false with the reason (in `language`) when the file could not be written
// whole.
bool WriteElementFile(SeriesStore& store, const std::string& name, const ElementTable& table, int language,
                      std::string& error);
