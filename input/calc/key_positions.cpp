/*
 * Moves rows of text between a table and a series in which some positions are keys and the rest
 * are filled in. Loading turns key records into rows that remember their stored value; storing
 * reads all rows into one slot per position, writes every record and then calls Fill. The row
 * edits work on the same row type, so values the user did not retype pass through without
 * rounding. Conversion errors are thrown before any write, while failed writes are collected in
 * the log.
 */
#include "input/calc/key_positions.h"

#include <algorithm>
#include <cmath>

#include "model/text_utils.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// A cell left blank (or holding blanks only).
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

// ---- Values and positions ----------------------------------------------------------------

std::string ValueScale::Show(double stored) const { return FormatByQuantity(units, quantity, stored * factor); }

// The reverse of Show: with factor 1000, a typed "250" is stored as 0.25.
double ValueScale::Parse(std::string_view text) const { return ParseNumber(text, language) / factor; }

int ParsePosition(std::string_view text, PositionRule rule, int language) {
  if (rule == PositionRule::Whole) {
    // A whole number: at least one digit, and a value without a fraction ("2,0" passes).
    const bool digit = std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // 0.5 fails the test below, so a text without a digit gets the same message as a number with a
    // fraction.
    const double p = digit ? ParseNumber(text, language) : 0.5;
    if (p != std::trunc(p) || std::fabs(p) > 2147483647.0)
      throw ConversionError(LangText(language, ProgramMessage::NotAnInteger, {text}));
    return static_cast<int>(p);
  }
  const double p = ParseNumber(text, language);
  // Written as a negation so that NaN is caught as well. Both results lie outside every cycle, so
  // StoreRows passes such a row over; casting the number itself would be undefined.
  if (!(std::fabs(p) < 2147483647.0)) return p < 0 ? -1 : 2147483647;
  return static_cast<int>(p);
}

TableRow TableRow::Shown(int position, double stored, const ValueScale& scale) {
  TableRow r;
  r.position = std::to_string(position);
  r.value = r.shown = scale.Show(stored);
  r.stored = stored;
  r.fromTable = true;
  return r;
}

TableRow TableRow::Typed(std::string position, std::string value) {
  TableRow r;
  r.position = std::move(position);
  r.value = std::move(value);
  return r;
}

double RowValue(const TableRow& row, const ValueScale& scale) {
  // A stored 0.123456 shown as "0.12" comes back as 0.123456 while the text is unchanged; parsing
  // it would store 0.12.
  if (row.fromTable && row.value == row.shown) return row.stored;
  return scale.Parse(row.value);
}

// ---- Grid <-> series ---------------------------------------------------------------------

void StoreRows(KeySeries& series, int n, const std::vector<TableRow>& rows, const ValueScale& scale, PositionRule rule,
               WriteLog& log) {
  if (n < 1) return;
  // Read every row first: a row that cannot be read stops the write before it starts.
  std::vector<std::optional<double>> keys(static_cast<std::size_t>(n));
  for (const TableRow& row : rows) {
    // A row left blank lists no position.
    if (IsBlank(row.position) && IsBlank(row.value)) continue;
    const int p = ParsePosition(row.position, rule, scale.language);
    const double v = RowValue(row, scale);
    // keys[p] tests whether the slot is taken, not its value, so a key of 0 also blocks later
    // rows. With rows 3 = 10 and 3 = 20, position 3 keeps 10.
    if (p < 0 || p >= n || keys[p]) continue;
    keys[p] = v;
  }
  bool ok = true;
  // The call stands before "&& ok" so that one failed record does not stop the others from being
  // written. Positions without a row lose only their flag here; Fill then works from the keys.
  for (int i = 0; i < n; ++i) ok = (keys[i] ? series.Write(i, 1, *keys[i]) : series.WriteFlag(i, 0)) && ok;
  ok = series.Fill(n) && ok;
  log.Check(ok, series);
}

std::vector<TableRow> RowsKeepingShown(const std::vector<TableRow>& rows, const std::vector<TableRow>& origins,
                                       const ValueScale& scale, PositionRule rule,
                                       const std::function<bool(const ConversionError&)>& drop) {
  // True when `read` reads; false when it refuses a text that may be dropped.
  auto reads = [&drop](const auto& read) {
    // Turns a refusal into false only if drop accepts it; otherwise the exception goes on to the
    // caller.
    try {
      read();
      return true;
    } catch (const ConversionError& e) {
      if (!drop(e)) throw;
      return false;
    }
  };
  std::vector<TableRow> kept;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    TableRow row = rows[r];
    const TableRow* origin = r < origins.size() ? &origins[r] : nullptr;
    if (IsBlank(row.position) && IsBlank(row.value)) {
      kept.push_back(std::move(row));
      continue;
    }
    // Each cell is repaired separately, so a bad position does not discard a good value typed in
    // the same row.
    if (!reads([&] { ParsePosition(row.position, rule, scale.language); })) {
      if (!origin) continue;
      row.position = origin->position;
    }
    if (!reads([&] { RowValue(row, scale); })) {
      if (!origin) continue;
      // The four fields go back together: RowValue returns the stored number only if text, shown
      // text and flag agree.
      row.value = origin->value;
      row.shown = origin->shown;
      row.stored = origin->stored;
      row.fromTable = origin->fromTable;
    }
    // What the table showed is put back only when it reads itself: a row of texts typed or
    // pasted (never shown for a stored value) and refused has nothing to go back to.
    try {
      ParsePosition(row.position, rule, scale.language);
      RowValue(row, scale);
    } catch (const ConversionError&) {
      continue;
    }
    kept.push_back(std::move(row));
  }
  return kept;
}

std::optional<std::vector<TableRow>> LoadRows(KeySeries& series, int n, const ValueScale& scale, FewKeys few,
                                              WriteLog& log) {
  std::vector<TableRow> rows;
  // Holds the values of non-key records too, since the end rows below may need them. A record that
  // cannot be read counts as 0.
  std::vector<double> values(static_cast<std::size_t>(std::max(n, 0)), 0.0);
  for (int j = 0; j < n; ++j) {
    int32_t flag = 0;
    double value = 0;
    if (!series.Read(j, flag, value)) continue;
    values[j] = value;
    if (flag != 0) rows.push_back(TableRow::Shown(j, value, scale));
  }
  const std::size_t enough = few == FewKeys::EndRowsBelowTwo ? 2 : 1;
  // A series without positions gives an empty list, not nullopt, whatever the rule.
  if (rows.size() >= enough || n < 1) return rows;
  if (few == FewKeys::Keep) return std::nullopt;
  // With EndRowsBelowTwo, a lone key is dropped: for n = 10 and a key at 4, the rows become 0 and
  // 9, and the store below makes 4 a filled position.
  rows.clear();
  rows.push_back(TableRow::Shown(0, values[0], scale));
  if (n > 1) rows.push_back(TableRow::Shown(n - 1, values[n - 1], scale));
  StoreRows(series, n, rows, scale, PositionRule::Lenient, log);
  return rows;
}

// ---- Row edits ---------------------------------------------------------------------------

std::optional<TableRow> RowToAdd(const std::vector<TableRow>& rows, int s, int n, const ValueScale& scale,
                                 PositionRule rule) {
  if (s < 0 || s >= static_cast<int>(rows.size())) return std::nullopt;
  const int p = ParsePosition(rows[s].position, rule, scale.language);
  const double v = RowValue(rows[s], scale);
  int position;
  double value;
  // Tested before the last-row case, because the row holding the final position is often the last
  // row too, and one step on would leave the cycle. With n = 12, position 11 gives 10.
  if (p == n - 1) {
    position = p - 1;
    value = v;
  } else if (s == static_cast<int>(rows.size()) - 1) {
    position = p + 1;
    value = v;
  } else {
    const int q = ParsePosition(rows[s + 1].position, rule, scale.language);
    // Middle position truncated toward zero, computed without overflow.
    const int64_t sum = int64_t{p} + q;
    // Positions 3 and 8 give 11 / 2 = 5, with the mean of the two values.
    position = static_cast<int>(sum / 2);
    value = (v + RowValue(rows[s + 1], scale)) * 0.5;
  }
  // Built as a shown row, so the exact value is stored later rather than its rounded text.
  return TableRow::Shown(position, value, scale);
}

bool DeleteKey(KeySeries& series, const std::vector<TableRow>& rows, int s, int n, PositionRule rule, int language,
               WriteLog& log) {
  if (rows.size() < 2 || s < 0 || s >= static_cast<int>(rows.size())) return false;
  const int p = ParsePosition(rows[s].position, rule, language);
  if (p < 0 || p >= n) return true;  // not a position of the cycle: nothing to unmark
  // Clears the flag only; Fill is not called here, so the record keeps its value for now.
  log.Check(series.WriteFlag(p, 0), series);
  return true;
}

bool SwapValues(std::vector<TableRow>& rows, int a, int b) {
  const int count = static_cast<int>(rows.size());
  if (a < 0 || b < 0 || a >= count || b >= count || a == b) return false;
  // The remembered fields travel with the text. If the text moved alone, it would no longer match
  // its shown text and would be parsed again, losing digits.
  std::swap(rows[a].value, rows[b].value);
  std::swap(rows[a].shown, rows[b].shown);
  std::swap(rows[a].stored, rows[b].stored);
  std::swap(rows[a].fromTable, rows[b].fromTable);
  return true;
}

void ShiftCycle(KeySeries& series, int n, bool left, WriteLog& log) {
  if (n < 1) return;
  // All values are read before the first write, so a failed read leaves the series as it was.
  std::vector<double> values(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    int32_t flag = 0;
    if (!series.Read(i, flag, values[i])) {
      log.Failed(series.FileName());
      return;
    }
  }
  // Values 1, 2, 3 become 2, 3, 1 to the left and 3, 1, 2 to the right.
  if (left)
    std::rotate(values.begin(), values.begin() + 1, values.end());
  else
    std::rotate(values.rbegin(), values.rbegin() + 1, values.rend());
  bool ok = true;
  for (int i = 0; i < n; ++i) ok = series.Write(i, 1, values[i]) && ok;
  ok = series.Fill(n) && ok;
  log.Check(ok, series);
}
