#pragma once
// The record of what the generator wrote into an output folder: each file's
// path (relative, '/' between folders) and the hash of the bytes written.
// A file whose bytes still hash the same is the generator's to rewrite or
// remove; anything else in the folder is left alone.
//
// Kept as "datagen-manifest.xml" in the output folder:
//   <manifest><file path="images/title.png" hash="0123456789abcdef" /></manifest>
// While files are being put in place, each one being replaced also carries
// the hash of the bytes it held ("previous"): until the run records that it
// finished, the file holds either, and both are the generator's own.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace Datagen {

class Report;

class Manifest {
 public:
  static constexpr const char* kFileName = "datagen-manifest.xml";

  struct Record {
    std::string hash;      // the bytes the generator put (or is putting) there
    std::string previous;  // the bytes being replaced; empty when none
  };

  // A missing file gives an empty manifest. A file that cannot be read or
  // is not a manifest gives false: the run must not guess what is its own.
  // Entries with a bad path or hash are dropped with a warning.
  bool Load(const std::filesystem::path& file, Report& report);
  // The file's bytes, as the XML writer writes a document (UTF-8 with its
  // mark).
  std::string Bytes() const;

  const std::map<std::string, Record>& Entries() const { return _entries; }
  // The record of path, or null.
  const Record* Find(const std::string& path) const;
  // True when bytes hashing as hash at path are the generator's own.
  bool Owns(const std::string& path, const std::string& hash) const;
  // path holds the bytes hashing as hash.
  void Set(const std::string& path, const std::string& hash) { _entries[path] = Record{hash, {}}; }
  // path is about to go from the bytes hashing as previous (empty: no file)
  // to those hashing as hash.
  void SetPlacing(const std::string& path, const std::string& hash, const std::string& previous) {
    _entries[path] = Record{hash, previous};
  }
  void Erase(const std::string& path) { _entries.erase(path); }

  // 64-bit FNV-1a as 16 lower-case hex digits: enough to tell an edited
  // file from the one written.
  static std::string HashBytes(std::string_view bytes);
  // False when the file cannot be read.
  static bool HashFile(const std::filesystem::path& file, std::string& hash);
  // Relative, '/'-separated, no empty, "." or ".." part, no backslash: a
  // manifest can never point outside its folder.
  static bool IsSafePath(const std::string& path);
  static bool IsHash(const std::string& text);

 private:
  std::map<std::string, Record> _entries;
};

}  // namespace Datagen
