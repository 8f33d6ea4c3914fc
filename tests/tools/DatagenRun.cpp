/*
 * Test helpers that run the data generator and keep its exit code, stdout and stderr as a
 * DatagenRun. RunDatagen goes through the same argument parsing as the command line, while
 * RunFamilies skips parsing and runs only the families it is given. DatagenProcess instead spawns
 * the separate datagen program with its streams sent to files, which Wait reads back after the
 * child ends. FaultyDisk sits under a generator as its Disk and counts steps and written bytes
 * over the whole run, so a test can fail or kill it at a chosen point.
 */
#include "DatagenRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "DataGenerator.h"
#include "Report.h"
#include "Staging.h"
#include "TestEnv.h"
#include "core/OSUtils.h"
#include "core/StringUtils.h"

extern char** environ;

namespace QmTest {

namespace fs = std::filesystem;

// A line counts when prefix sits at position 0 and text appears anywhere in it: with prefix
// "warning" and text "x.png", "warning: x.png is missing" counts once; an empty prefix matches
// every line.
int DatagenRun::Lines(const std::string& prefix, const std::string& text) const {
  std::istringstream lines(err);
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0 && line.find(text) != std::string::npos) ++count;
  }
  return count;
}

namespace {

std::vector<std::string> Arguments(const std::string& output, const std::string& dataFolder,
                                   const std::string& fontFolder) {
  // Options come before the output folder, so output "out" with data "d" and no fonts gives
  // {"--data", "d", "out"}.
  std::vector<std::string> arguments;
  if (!dataFolder.empty()) arguments.insert(arguments.end(), {"--data", dataFolder});
  if (!fontFolder.empty()) arguments.insert(arguments.end(), {"--fonts", fontFolder});
  arguments.push_back(output);
  return arguments;
}

}  // namespace

DatagenRun RunDatagen(const std::string& output, const std::string& dataFolder, const std::string& fontFolder,
                      Datagen::Disk* disk) {
  const std::vector<std::string> arguments = Arguments(output, dataFolder, fontFolder);
  std::ostringstream out;
  std::ostringstream err;
  DatagenRun run;
  // Without a disk the generator's own Main does everything, parsing included, the same path the
  // program takes.
  if (!disk) {
    run.exitCode = Datagen::DataGenerator::Main(arguments, out, err);
  } else {
    Datagen::Report report(out, err);
    Datagen::GeneratorSettings settings;
    // When parsing fails, exitCode keeps its default of -1 and only the report's messages are
    // kept.
    if (Datagen::DataGenerator::ParseArguments(arguments, settings, report)) {
      Datagen::DataGenerator generator(settings, report, *disk);
      generator.AddStandardFamilies();
      run.exitCode = generator.Run() ? 0 : 1;
    }
  }
  run.out = out.str();
  run.err = err.str();
  return run;
}

DatagenRun RunFamilies(const std::string& output, std::vector<std::unique_ptr<Datagen::AssetFamily>> families,
                       Datagen::Disk& disk) {
  std::ostringstream out;
  std::ostringstream err;
  Datagen::Report report(out, err);
  Datagen::GeneratorSettings settings;
  // The output folder is set directly instead of parsed, and no standard families are added, so
  // only the given families write.
  settings.outputFolder = output;
  Datagen::DataGenerator generator(settings, report, disk);
  for (std::unique_ptr<Datagen::AssetFamily>& family : families) generator.AddFamily(std::move(family));
  DatagenRun run;
  run.exitCode = generator.Run() ? 0 : 1;
  run.out = out.str();
  run.err = err.str();
  return run;
}

DatagenProcess::DatagenProcess(const std::vector<std::string>& arguments) {
  const std::string folder = NewTempFolder("process");
  _outFile = folder + "/out";
  _errFile = folder + "/err";
  // argv[0] is the full path of datagen in the test program's own folder.
  std::vector<std::string> all{LLF::ToOsPath(LLF::ExtractFolder(LLF::OS_GetExePath())) + "datagen"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of all, which stay unchanged until the spawn is done; the list
  // ends with nullptr as exec requires.
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors 1 and 2 are opened in the child before it runs, so its stdout and stderr go
  // straight to the two files.
  posix_spawn_file_actions_addopen(&actions, 1, _outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, _errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A failed spawn leaves _pid at -1, which Wait reports and the destructor skips.
  if (posix_spawn(&_pid, all[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
  posix_spawn_file_actions_destroy(&actions);
}

DatagenProcess::~DatagenProcess() {
  // A child still running gets SIGKILL, which it cannot catch, and waitpid then reaps it so no
  // zombie remains.
  if (_pid > 0) {
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, nullptr, 0);
  }
}

DatagenRun DatagenProcess::Wait() {
  DatagenRun run;
  if (_pid <= 0) {
    run.err = "the program did not start";
    return run;
  }
  int status = 0;
  // waitpid is retried whenever a signal interrupts it.
  while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Clearing _pid after reaping keeps the destructor from signalling a pid that may already belong
  // to another process.
  _pid = -1;
  // A normal exit gives its status; a death by signal gives 128 plus the signal number, so SIGKILL
  // (9) reads as 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadFile(_outFile);
  run.err = ReadFile(_errFile);
  return run;
}

bool FixedFiles::Generate(const Datagen::GeneratorSettings&, Datagen::Staging& staging,
                          Datagen::Report& report) {
  // Files are written in the map's key order and the first failed write stops the family; settings
  // go unused.
  for (const auto& [name, bytes] : _files) {
    if (!staging.Write(name, bytes, report)) return false;
  }
  return true;
}

bool FaultyDisk::Stops(std::string& error) {
  // steps grows on every call, so with stopAt 3 only the third step fails and earlier and later
  // steps go through; stopAt 0 is never reached because the first step is already 1.
  if (++steps != stopAt) return false;
  if (kill) ::raise(SIGKILL);
  error = std::strerror(ENOSPC);
  return true;
}

bool FaultyDisk::Write(const fs::path& file, std::string_view bytes, std::string& error) {
  // The step check comes first, so a stopped write neither counts bytes nor touches the file.
  if (Stops(error)) return false;
  // With room 100 and 60 already written, a 50-byte write fails (110 > 100) and written stays 60;
  // a negative room turns the limit off.
  if (room >= 0 && written + (long long)bytes.size() > room) {
    error = std::strerror(ENOSPC);
    return false;
  }
  written += (long long)bytes.size();
  return Disk::Write(file, bytes, error);
}

bool FaultyDisk::Move(const fs::path& from, const fs::path& to, std::string& error) {
  // The short circuit keeps the real move from happening on the stopped step.
  return !Stops(error) && Disk::Move(from, to, error);
}

bool FaultyDisk::SyncFolder(const fs::path& folder, std::string& error) {
  return !Stops(error) && Disk::SyncFolder(folder, error);
}

std::string SourceDataFolder() {
  return SourceDir() + "/data";
}

std::map<std::string, std::string> ReadTree(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      // Keys are relative with forward slashes, so folder/images/a.png becomes "images/a.png";
      // folders themselves are left out.
      files[entry.path().lexically_relative(folder).generic_string()] = ReadFile(entry.path().string());
    }
  }
  return files;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the bytes unchanged; a file that does not open yields an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // Missing parent folders are made first, and an existing file is truncated.
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace QmTest
