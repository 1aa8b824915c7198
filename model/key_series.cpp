/*
 * Moves key records between callers and a series file by way of the current point in the series'
 * Curve: a read loads that point and copies it out, a write sets it and then stores it. Writes and
 * fills get a second attempt after a reopening, reads do not.
 */
#include "model/key_series.h"

#include <algorithm>

// ---- ArgKeySeries ------------------------------------------------------------------------

template <class Op>
bool ArgKeySeries::Retry(Op op) {
  if (op()) return true;
  // A file that failed to open (or was closed under the window) is opened afresh once.
  ArgRecOpen(store_, series_, SeriesReopen);
  // Whether the reopening worked shows only in the result of this second attempt.
  return op();
}

bool ArgKeySeries::Read(int i, int32_t& flag, double& value) {
  if (!ArgRecRead(store_, series_, i)) return false;
  flag = series_.Curve.CurDefined;
  value = series_.Curve.CurY;
  return true;
}

bool ArgKeySeries::Write(int i, int32_t flag, double value) {
  return Retry([&] {
    // Set inside the lambda so that the second attempt stores the caller's record, whatever the
    // reopening left in Curve.
    series_.Curve.CurDefined = flag;
    series_.Curve.CurY = value;
    return ArgRecWrite(store_, series_, SeriesOpPut, i, 0);
  });
}

bool ArgKeySeries::WriteFlag(int i, int32_t flag) {
  return Retry([&] {
    series_.Curve.CurDefined = flag;
    return ArgRecWrite(store_, series_, SeriesOpPutFlag, i, 0);
  });
}

bool ArgKeySeries::Fill(int n) {
  return Retry([&] { return ArgRecFill(store_, series_, n); });
}

std::string ArgKeySeries::FileName() const {
  return store_.PathOf(SeriesPathFromField(series_.FileName, sizeof series_.FileName)).string();
}

// ---- WriteLog ----------------------------------------------------------------------------

void WriteLog::Failed(const std::string& file) {
  if (std::find(failed_.begin(), failed_.end(), file) == failed_.end()) failed_.push_back(file);
}

bool WriteLog::Check(bool ok, const KeySeries& series) {
  if (!ok) Failed(series.FileName());
  return ok;
}
