// The NASR subscription as the FAA ships it: the cycle's CSV zip (the CSV files at its
// top) or the whole subscription (that zip nested as CSV_Data/DD_Mon_YYYY_CSV.zip).
//
// Contract: `nasr_zip_unpack` writes the top-level .csv files of the CSV zip into `dir`
// (which must exist) under their own names, and nothing else: an entry in a folder or
// with a name that is no plain file name is not written. False with `error` set when the
// file is no zip, holds no CSV files at its top nor a nested CSV zip, or an entry cannot
// be read or written (the files written so far stay in `dir`, which the caller drops).
// `nasr_zip_check` is the same test without writing: true when the zip holds APT_BASE.csv.
#pragma once

#include <string>

bool nasr_zip_unpack(const std::string& zip_path, const std::string& dir, std::string& error);
bool nasr_zip_check(const std::string& zip_path, std::string& error);

// A fresh directory for the unpacked files (under TMPDIR, else /tmp), removed with its
// contents when the object goes.
class nasr_unpack_dir {
  public:
    nasr_unpack_dir();
    ~nasr_unpack_dir();
    nasr_unpack_dir(const nasr_unpack_dir&) = delete;
    nasr_unpack_dir& operator=(const nasr_unpack_dir&) = delete;
    const std::string& path() const { return path_; }
    bool ok() const { return !path_.empty(); }

  private:
    std::string path_;
};

// The folder to read a --nasr source from: `source` itself when it is a folder, else the
// zip unpacked into `unpacked`. Throws std::runtime_error when the zip cannot be read.
std::string nasr_source_dir(const std::string& source, nasr_unpack_dir& unpacked);
