#pragma once
// A per-position series seen as key records: records 0 .. n-1 of (key flag, value), the key
// positions the user entered and the positions filled in between. The value tables edit them
// through it, and the passes that write a force over the cycle (the elements', the spring's)
// write them so. What could not be written is collected in a WriteLog for the caller to say.
#include <cstdint>
#include <string>
#include <vector>

#include "model/arg.h"
#include "model/series.h"

// A series the table edits: records 0 .. n-1 of (key flag, value).
class KeySeries {
 public:
  virtual ~KeySeries() = default;
  // Reads record i; false (and nothing changed) when it cannot be read.
  virtual bool Read(int i, int32_t& flag, double& value) = 0;
  // Writes record i whole, or only its key flag.
  virtual bool Write(int i, int32_t flag, double value) = 0;
  virtual bool WriteFlag(int i, int32_t flag) = 0;
  // Fills the non-key records of positions 0 .. n-1 between the key records.
  virtual bool Fill(int n) = 0;
  // The file of the series, for messages.
  virtual std::string FileName() const = 0;
};

// A model series `Arg` (an argument, the working time, a force or a moment) in the
// document's series store. A write that fails is tried once more on the file opened afresh,
// so that a series whose file failed to open earlier is written as soon as it can be.
class ArgKeySeries final : public KeySeries {
 public:
  ArgKeySeries(SeriesStore& store, Arg& series) : store_(store), series_(series) {}
  bool Read(int i, int32_t& flag, double& value) override;
  bool Write(int i, int32_t flag, double value) override;
  bool WriteFlag(int i, int32_t flag) override;
  bool Fill(int n) override;
  std::string FileName() const override;

 private:
  template <class Op>
  bool Retry(Op op);
  SeriesStore& store_;
  Arg& series_;
};

// The files a table operation could not write (each named once).
class WriteLog {
 public:
  void Failed(const std::string& file);
  // Records a failure of `series` when ok is false; returns ok.
  bool Check(bool ok, const KeySeries& series);
  bool Ok() const { return failed_.empty(); }
  const std::vector<std::string>& Files() const { return failed_; }
  void Clear() { failed_.clear(); }

 private:
  std::vector<std::string> failed_;
};
