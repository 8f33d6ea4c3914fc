// A save clears the temporary files an earlier process left beside the same
// file when it was killed mid-save, and nothing else: never the file of a
// process that still runs, which may be writing it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestEnv.h"
#include "core/StringUtils.h"
#include "io/TextFile.h"

extern char** environ;

namespace {

// Starts a program from the PATH; its process number.
pid_t Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

TEST(TextFileLeftoversTest, SaveClearsOnlyTemporariesOfProcessesThatAreGone) {
  namespace fs = std::filesystem;
  const std::string folder = QmTest::NewTempFolder("leftovers") + "/";
  // A process that has ended (and been waited for), and one that runs.
  const pid_t gone = Spawn({"true"});
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const pid_t running = Spawn({"sleep", "60"});
  ASSERT_GT(running, 0);
  const std::string goneTemp = "doc.xml." + std::to_string(gone) + ".0.tmp";
  const std::string runningTemp = "doc.xml." + std::to_string(running) + ".3.tmp";
  const std::string own = "doc.xml." + std::to_string(getpid()) + ".77.tmp";
  struct Entry {
    std::string name;
    bool cleared;
  } const entries[] = {
      {goneTemp, true},                   // killed while saving
      {"doc.xml.99999999.12.tmp", true},  // beyond any process number here
      {runningTemp, false},               // another program may be writing it
      {own, false},                       // this process's own (another thread may be writing it)
      {"doc.xml.tmp", false},             // not of the saver's form
      {"doc.xml.12.x.tmp", false},        //
      {"doc.xml.bak.1.tmp", false},       //
      {goneTemp + ".keep", false},
      {"other.xml." + std::to_string(gone) + ".0.tmp", false},  // beside another file
      {"DOC.XML." + std::to_string(gone) + ".0.tmp", false},    // names differ in case
  };
  for (const Entry& e : entries) {
    std::ofstream(folder + e.name) << "partial";
  }
  LLF::TextFile writer;
  const bool saved =
      writer.WriteAll(LLF::FromOsPath(folder + "doc.xml"), L"<a />", LLF::TextFile::ENCODING_UTF8);
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  ASSERT_TRUE(saved);
  for (const Entry& e : entries) {
    EXPECT_EQ(fs::exists(folder + e.name), !e.cleared) << e.name;
  }
  EXPECT_TRUE(fs::exists(folder + "doc.xml"));
}

}  // namespace
