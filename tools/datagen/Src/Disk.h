#pragma once
// The file operations a run changes the disk with: a file written whole and
// flushed, a file moved into place, a folder's names flushed. Every staged
// file and every manifest goes through one object of this kind, so a test
// can put a disk in its place that fills up or stops the run at any step.
#include <filesystem>
#include <string>
#include <string_view>

namespace Datagen {

class Disk {
 public:
  virtual ~Disk() = default;

  // The operating system's disk.
  static Disk& System();

  // Creates or replaces file with bytes and flushes them to the device;
  // false with the system's reason in error ("No space left on device"),
  // and no partial file left behind.
  virtual bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& error);
  // Renames from to to, replacing what is there (one file system).
  virtual bool Move(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);
  // Flushes the folder's names (files moved into or out of it) to the
  // device, so a move is kept through a power cut.
  virtual bool SyncFolder(const std::filesystem::path& folder, std::string& error);
};

// The whole of a file; false with the system's reason in error.
bool ReadBytes(const std::filesystem::path& file, std::string& bytes, std::string& error);

}  // namespace Datagen
