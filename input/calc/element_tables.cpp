/*
 * Lets the single-value key rules of the value tables work on records that hold several values. An
 * adapter presents one column of a record as a key series, and the row functions run the shared
 * store, load and add rules once per column through it. All columns share the caller's table
 * buffer and the one key flag of the record, so each write first reads the record back. A write
 * that fails is tried once more after the file is reopened.
 */
#include "input/calc/element_tables.h"

#include <algorithm>

// ---- Arg2ColumnSeries --------------------------------------------------------------------

template <class Op>
bool Arg2ColumnSeries::Retry(Op op) {
  // The operation may run twice, so it has to set up the record fields itself on each run.
  if (op()) return true;
  ArgRec3Open(store_, table_, SeriesReopen);
  return op();
}

namespace {

// x is kept in the first curve only; columns 1 to 3 map to CurY of curves 0 to 2.
double& ValueOf(Arg2& t, int column) { return column == 0 ? t.Curves[0].CurX : t.Curves[column - 1].CurY; }

}  // namespace

bool Arg2ColumnSeries::Read(int i, int32_t& flag, double& value) {
  if (!ArgRec3Read(store_, table_, i)) return false;
  flag = table_.Curves[0].CurDefined;
  value = ValueOf(table_, column_);
  return true;
}

bool Arg2ColumnSeries::Write(int i, int32_t flag, double value) {
  return Retry([&] {
    // A record the file does not hold yet starts from zeros.
    if (!ArgRec3Read(store_, table_, i)) {
      table_.Curves[0].CurX = 0;
      for (Graf& g : table_.Curves) g.CurY = 0;
    }
    // The flag belongs to the whole record, so writing it through one column changes it for the
    // others too.
    table_.Curves[0].CurDefined = flag;
    ValueOf(table_, column_) = value;
    return ArgRec3Write(store_, table_, SeriesOpPut, i, 0);
  });
}

bool Arg2ColumnSeries::WriteFlag(int i, int32_t flag) {
  return Retry([&] {
    table_.Curves[0].CurDefined = flag;
    return ArgRec3Write(store_, table_, SeriesOpPutFlag, i, 0);
  });
}

bool Arg2ColumnSeries::Fill(int n) {
  return Retry([&] { return ArgRec3Fill(store_, table_, n); });
}

std::string Arg2ColumnSeries::FileName() const {
  return store_.PathOf(SeriesPathFromField(table_.FileName, sizeof table_.FileName)).string();
}

// ---- Rows --------------------------------------------------------------------------------

void StoreElementRows(SeriesStore& store, Arg2& table, const std::vector<ElementColumn>& columns, int n,
                      const ElementRows& rows, WriteLog& log) {
  // This pass only provokes the conversion errors. StoreRows checks just its own column, so
  // without it a bad text in the second column would throw after the first had been written.
  for (std::size_t c = 0; c < columns.size() && c < rows.size(); ++c)
    for (const TableRow& row : rows[c]) {
      (void)ParsePosition(row.position, PositionRule::Lenient, columns[c].scale.language);
      (void)RowValue(row, columns[c].scale);
    }
  for (std::size_t c = 0; c < columns.size() && c < rows.size(); ++c) {
    Arg2ColumnSeries series(store, table, columns[c].value);
    StoreRows(series, n, rows[c], columns[c].scale, PositionRule::Lenient, log);
  }
}

std::optional<ElementRows> LoadElementRows(SeriesStore& store, Arg2& table, const std::vector<ElementColumn>& columns,
                                           int n, WriteLog& log) {
  ElementRows rows;
  for (const ElementColumn& column : columns) {
    Arg2ColumnSeries series(store, table, column.value);
    // With Keep, loading writes nothing to the table; one column without key records ends the
    // whole load.
    auto loaded = LoadRows(series, n, column.scale, FewKeys::Keep, log);
    if (!loaded) return std::nullopt;
    rows.push_back(std::move(*loaded));
  }
  return rows;
}

bool AddElementRow(ElementRows& rows, const std::vector<ElementColumn>& columns, int s, int n) {
  // Collected apart first, so a refusal or a conversion error in a later column leaves all the
  // lists at equal length.
  std::vector<TableRow> added;
  for (std::size_t c = 0; c < columns.size() && c < rows.size(); ++c) {
    auto row = RowToAdd(rows[c], s, n, columns[c].scale, PositionRule::Lenient);
    if (!row) return false;
    added.push_back(*row);
  }
  for (std::size_t c = 0; c < added.size(); ++c) rows[c].push_back(added[c]);
  return !added.empty();
}
