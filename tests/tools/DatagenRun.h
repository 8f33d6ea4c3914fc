#pragma once
// Runs the data generator in-process as its command line would, or as a
// process of its own, keeping its exit code and what it printed; a disk that
// fills up or stops a run at a chosen step; helpers over the folders it
// writes.
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AssetFamily.h"
#include "Disk.h"

namespace QmTest {

struct DatagenRun {
  int exitCode = -1;
  std::string out;
  std::string err;

  // Counts the lines of err that start with the prefix and hold the text.
  int Lines(const std::string& prefix, const std::string& text) const;
};

// datagen [--data dataFolder] [--fonts fontFolder] output; an empty
// dataFolder or fontFolder leaves the option out. Every file goes through
// disk when one is given.
DatagenRun RunDatagen(const std::string& output, const std::string& dataFolder,
                      const std::string& fontFolder = "", Datagen::Disk* disk = nullptr);
// A run of the given families alone into output, through disk.
DatagenRun RunFamilies(const std::string& output, std::vector<std::unique_ptr<Datagen::AssetFamily>> families,
                       Datagen::Disk& disk);

// The datagen program beside the test program, started with arguments; its
// output goes to files until Wait collects it. A process still running
// when the object goes is killed.
class DatagenProcess {
 public:
  explicit DatagenProcess(const std::vector<std::string>& arguments);
  ~DatagenProcess();
  DatagenProcess(const DatagenProcess&) = delete;
  DatagenProcess& operator=(const DatagenProcess&) = delete;

  DatagenRun Wait();

 private:
  pid_t _pid = -1;
  std::string _outFile;
  std::string _errFile;
};

// A family that writes the given files as they are.
class FixedFiles : public Datagen::AssetFamily {
 public:
  explicit FixedFiles(std::map<std::string, std::string> files) : _files(std::move(files)) {}
  std::string Name() const override { return "the fixed files"; }
  bool Generate(const Datagen::GeneratorSettings& settings, Datagen::Staging& staging,
                Datagen::Report& report) override;

 private:
  std::map<std::string, std::string> _files;
};

// The system's disk with faults: it counts its steps (each write, move and
// folder flush) and at step stopAt (from 1; 0 never) fails as a full disk
// would or, with kill set, ends the process there without another step.
// With room set, writes fail as on a full disk once that many bytes have
// been written.
class FaultyDisk : public Datagen::Disk {
 public:
  int stopAt = 0;
  bool kill = false;
  long long room = -1;  // no limit
  int steps = 0;
  long long written = 0;

  bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& error) override;
  bool Move(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) override;
  bool SyncFolder(const std::filesystem::path& folder, std::string& error) override;

 private:
  // True (with the full disk's reason) when this step is the one to fail.
  bool Stops(std::string& error);
};

// The repository's data/ folder.
std::string SourceDataFolder();
// Every regular file below folder: relative path -> bytes.
std::map<std::string, std::string> ReadTree(const std::string& folder);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace QmTest
