// The generator against what goes wrong around it: a run stopped at any
// step of putting its files in place (a full disk, a kill), a disk with room
// for little more than the data folder, a disk that fills while pictures are
// made, two runs into one folder at once, folder and file names that are not
// UTF-8, and the reason a write failed.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "DatagenRun.h"
#include "Staging.h"
#include "TestEnv.h"
#include "draw/Raster.h"
#include "draw/Rng.h"
#include "synth/Waveform.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

std::vector<std::unique_ptr<Datagen::AssetFamily>> Family(const Files& files) {
  std::vector<std::unique_ptr<Datagen::AssetFamily>> families;
  families.push_back(std::make_unique<FixedFiles>(files));
  return families;
}

// The folder's files without the generator's own (manifest, lock, what a
// killed run left in its staging folder).
Files Generated(const std::string& folder) {
  Files files;
  for (const auto& [name, bytes] : ReadTree(folder)) {
    if (name != "datagen-manifest.xml" && name != ".datagen-lock" &&
        name.rfind(".datagen-staging/", 0) != 0) {
      files[name] = bytes;
    }
  }
  return files;
}

// Three versions of a small data folder: the second changes two files,
// keeps one, drops one and adds one; the third changes them all. A designer
// edits keep.txt after the first run.
const Files kFirst{{"scripts/strings.xml", "one"},
                   {"images/a.png", "A1"},
                   {"sounds/b.wav", "B"},
                   {"old.txt", "O"},
                   {"keep.txt", "K1"}};
const Files kSecond{{"scripts/strings.xml", "two"},
                    {"images/a.png", "A2"},
                    {"sounds/b.wav", "B"},
                    {"new/n.txt", "N"},
                    {"keep.txt", "K2"}};
const Files kThird{{"scripts/strings.xml", "three"},
                   {"images/a.png", "A3"},
                   {"sounds/b.wav", "B3"},
                   {"new/n.txt", "N3"},
                   {"keep.txt", "K3"}};

// The first version written and keep.txt edited by hand.
std::string FirstVersionEdited() {
  const std::string out = NewTempFolder("out");
  Datagen::Disk& disk = Datagen::Disk::System();
  const DatagenRun first = RunFamilies(out, Family(kFirst), disk);
  EXPECT_EQ(first.exitCode, 0) << first.err;
  WriteFile(out + "/keep.txt", "mine");
  return out;
}

// After a run of the second version stopped anywhere, each file is whole
// (the first or second version, or the designer's), and a complete run of
// the third version rewrites every file of the generator's without a
// warning, leaving only the designer's file in place.
void ExpectTheNextRunTakesItsFilesBack(const std::string& out, const std::string& where) {
  SCOPED_TRACE(where);
  for (const auto& [name, bytes] : Generated(out)) {
    const bool first = kFirst.count(name) && kFirst.at(name) == bytes;
    const bool second = kSecond.count(name) && kSecond.at(name) == bytes;
    EXPECT_TRUE(first || second || (name == "keep.txt" && bytes == "mine")) << name << ": " << bytes;
  }
  const DatagenRun third = RunFamilies(out, Family(kThird), Datagen::Disk::System());
  EXPECT_EQ(third.exitCode, 0) << third.err;
  EXPECT_EQ(third.Lines("Warning: ", "keep.txt was changed since"), 1) << third.err;
  EXPECT_EQ(third.Lines("", ""), 1) << third.err;
  Files expected = kThird;
  expected["keep.txt"] = "mine";
  EXPECT_EQ(Generated(out), expected);
  EXPECT_FALSE(fs::exists(out + "/.datagen-staging"));
}

TEST(DatagenFaultsTest, ARunStoppedAtAnyStepLeavesItsFilesKnownAsItsOwn) {
  // The steps of a whole run of the second version.
  FaultyDisk counter;
  {
    const std::string out = FirstVersionEdited();
    const DatagenRun second = RunFamilies(out, Family(kSecond), counter);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ASSERT_NE(second.out.find("3 written, 1 unchanged, 1 removed, 1 left in place, 0 failed"),
              std::string::npos)
        << second.out;
  }
  ASSERT_GE(counter.steps, 8) << "three files staged and moved, the manifest twice";

  for (int step = 1; step <= counter.steps; ++step) {
    // A full disk at this step: the run fails and says so.
    {
      const std::string out = FirstVersionEdited();
      FaultyDisk disk;
      disk.stopAt = step;
      const DatagenRun second = RunFamilies(out, Family(kSecond), disk);
      EXPECT_EQ(second.exitCode, 1) << "full disk at step " << step;
      EXPECT_GE(second.Lines("Error: ", "No space left on device"), 1) << second.err;
      ExpectTheNextRunTakesItsFilesBack(out, "full disk at step " + std::to_string(step));
    }
    // A kill at this step, in a process of its own.
    {
      const std::string out = FirstVersionEdited();
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        FaultyDisk disk;
        disk.stopAt = step;
        disk.kill = true;
        RunFamilies(out, Family(kSecond), disk);
        _exit(3);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << step << ": " << status;
      ExpectTheNextRunTakesItsFilesBack(out, "kill at step " + std::to_string(step));
    }
  }
}

TEST(DatagenFaultsTest, ARerunWithNothingToChangeNeedsNoRoomForASecondCopy) {
  const std::string data = NewTempFolder("data");
  fs::copy(SourceDataFolder(), data, fs::copy_options::recursive);
  const std::string out = NewTempFolder("out");
  const DatagenRun first = RunDatagen(out, data);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const Files before = ReadTree(out);

  // Room for a few small files, far less than the folder (megabytes).
  FaultyDisk small;
  small.room = 256 * 1024;
  const DatagenRun same = RunDatagen(out, data, "", &small);
  ASSERT_EQ(same.exitCode, 0) << same.err;
  EXPECT_EQ(same.err, "");
  EXPECT_EQ(small.written, 0);
  EXPECT_EQ(ReadTree(out), before);

  // A changed script is all that is written (with the manifest).
  std::string strings = ReadFile(data + "/scripts/strings.xml");
  strings.replace(strings.find("english"), 7, "french");
  WriteFile(data + "/scripts/strings.xml", strings);
  small.written = 0;
  const DatagenRun changed = RunDatagen(out, data, "", &small);
  ASSERT_EQ(changed.exitCode, 0) << changed.err;
  EXPECT_NE(changed.out.find("1 written, "), std::string::npos) << changed.out;
  EXPECT_EQ(ReadFile(out + "/scripts/strings.xml"), strings);
  EXPECT_LT(small.written, 3 * (long long)(strings.size() + before.at("datagen-manifest.xml").size()));
}

TEST(DatagenFaultsTest, TwoRunsIntoOneFolderAtOnceBothSucceed) {
  const std::string out = NewTempFolder("out");
  const std::vector<std::string> arguments{"--data", SourceDataFolder(), out};
  DatagenProcess one(arguments);
  DatagenProcess two(arguments);
  const DatagenRun first = one.Wait();
  const DatagenRun second = two.Wait();
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(first.err + second.err, "");
  const std::string waited = "another run is writing " + out + "; waiting for it to finish";
  EXPECT_EQ(
      int(first.out.find(waited) != std::string::npos) + int(second.out.find(waited) != std::string::npos), 1)
      << first.out << second.out;

  // Every file there and recorded: a third run finds nothing to do.
  const DatagenRun third = RunDatagen(out, SourceDataFolder());
  ASSERT_EQ(third.exitCode, 0) << third.err;
  EXPECT_EQ(third.err, "");
  EXPECT_NE(third.out.find("0 written, " + std::to_string(Generated(out).size()) +
                           " unchanged, 0 removed, 0 left in place, 0 failed"),
            std::string::npos)
      << third.out;
}

TEST(DatagenFaultsTest, FolderNamesThatAreNotUtf8AreRefusedBeforeAnythingIsWritten) {
  const std::string root = NewTempFolder("root");
  struct Case {
    std::string output;
    std::string data;
    const char* named;
  };
  for (const Case& c : {Case{root + "/out\xFF", SourceDataFolder(), "output"},
                        Case{root + "/out", root + "/d\xC3(", "data"}}) {
    const DatagenRun run = RunDatagen(c.output, c.data);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.Lines("Error: the " + std::string(c.named) + " folder's name", "is not valid UTF-8"), 1)
        << run.err;
    EXPECT_EQ(run.Lines("", ""), 1) << run.err;
    EXPECT_TRUE(fs::is_empty(root)) << "nothing made beside " << c.output;
  }
}

// Pictures of noise (which no codec can shrink), larger and larger, and a
// sound, each file tried whatever became of the one before, as a family of
// many files does.
class NoisePictures : public Datagen::AssetFamily {
 public:
  std::string Name() const override { return "the noise pictures"; }
  bool Generate(const Datagen::GeneratorSettings&, Datagen::Staging& staging,
                Datagen::Report& report) override {
    Datagen::Rng rng(7);
    bool ok = true;
    for (int i = 0; i < 6; ++i) {
      // From one that fits to one larger than the whole disk.
      const int side = 160 + 110 * i;
      Datagen::Raster picture(side, side);
      for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
          picture.Blend(x, y, Datagen::Rgba{rng.Upto(1.0f), rng.Upto(1.0f), rng.Upto(1.0f), rng.Upto(1.0f)});
        }
      }
      const std::string name = "images/noise_" + std::to_string(i);
      ok = (i % 2 ? staging.SaveJpg(name + ".jpg", picture, report)
                  : staging.SavePng(name + ".png", picture, report)) &&
           ok;
    }
    Datagen::Waveform hiss(4.0, 9);
    hiss.AddNoise(0.0, 4.0, 0.0, 1.0);
    return staging.SaveWav("sounds/hiss.wav", hiss, report) && ok;
  }
};

// A disk that fills while the pictures are made (a small file system of
// its own, mounted in a mount namespace of a child process): the run fails
// and says once that the disk is full, without a codec's exception for
// each picture.
TEST(DatagenFaultsTest, ADiskThatFillsWhilePicturesAreMadeIsToldOnceAsFull) {
  const std::string out = NewTempFolder("small");
  const std::string errFile = NewTempFolder("report") + "/err.txt";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", out.c_str(), "tmpfs", 0, "size=1m") != 0) {
      _exit(77);
    }
    std::vector<std::unique_ptr<Datagen::AssetFamily>> families;
    families.push_back(std::make_unique<NoisePictures>());
    const DatagenRun run = RunFamilies(out, std::move(families), Datagen::Disk::System());
    WriteFile(errFile, run.err);
    _exit(run.exitCode);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no file system of its own can be mounted here";
  DatagenRun run;
  run.exitCode = WEXITSTATUS(status);
  run.err = ReadFile(errFile);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.Lines("Error: the disk of " + out + " is full (No space left on device): images/noise_", ""),
            1)
      << run.err;
  EXPECT_EQ(run.Lines("Error: generating the noise pictures failed", ""), 1) << run.err;
  EXPECT_EQ(run.Lines("", ""), 2) << run.err;
  EXPECT_TRUE(fs::is_empty(out)) << "the mount is gone with the child's namespace";
}

// A file under the data folder whose name is not UTF-8 (or lies in a folder
// whose name is not) is refused with a line naming it, and the run fails
// before the output folder holds it under a name the game never reads.
TEST(DatagenFaultsTest, DataFilesWhoseNamesAreNotUtf8AreRefused) {
  for (const auto& [file, shown] :
       {std::pair{std::string("images/caf\xE9.png"), "images/caf\\xE9.png"},
        std::pair{std::string("levels/d\xFF/level.xml"), "levels/d\\xFF/level.xml"}}) {
    const std::string data = NewTempFolder("data");
    fs::copy(SourceDataFolder(), data, fs::copy_options::recursive);
    fs::create_directories(fs::path(data + "/" + file).parent_path());
    WriteFile(data + "/" + file, "\xEF\xBB\xBF<level />");
    const std::string out = NewTempFolder("out");
    const DatagenRun run = RunDatagen(out, data);
    EXPECT_EQ(run.exitCode, 1) << shown;
    EXPECT_EQ(run.Lines(std::string("Error: ") + shown, "in the data folder: its name is not UTF-8"), 1)
        << run.err;
    EXPECT_EQ(run.Lines("Error: ", ""), 2) << run.err;
    EXPECT_FALSE(fs::exists(out + "/" + file)) << shown;
  }
}

// A folder under the data folder whose name is not UTF-8 and holds no file
// to name it by fails the run the same, named once (the deepest).
TEST(DatagenFaultsTest, EmptyDataFoldersWhoseNamesAreNotUtf8AreRefused) {
  for (const auto& [made, shown] : {std::pair{std::string("levels/e\xFF"), "levels/e\\xFF/"},
                                    std::pair{std::string("d\xC3(/inner"), "d\\xC3(/inner/"},
                                    std::pair{std::string("h\xE9"), "h\\xE9/"}}) {
    const std::string data = NewTempFolder("data");
    fs::copy(SourceDataFolder(), data, fs::copy_options::recursive);
    fs::create_directories(data + "/" + made);
    if (made == "h\xE9") WriteFile(data + "/" + made + "/.hidden", "x");
    const DatagenRun run = RunDatagen(NewTempFolder("out"), data);
    EXPECT_EQ(run.exitCode, 1) << shown;
    EXPECT_EQ(run.Lines(std::string("Error: ") + shown, "in the data folder: its name is not UTF-8"), 1)
        << run.err;
    EXPECT_EQ(run.Lines("Error: ", ""), 2) << run.err;
  }
}

// The output inside the data folder would be copied into itself on every
// run (out/out/out...); the data inside the output would be written over.
// Both are refused before anything is made, however the names are spelt.
TEST(DatagenFaultsTest, FoldersInsideEachOtherAreRefused) {
  const std::string root = NewTempFolder("nest");
  const std::string data = root + "/data";
  fs::copy(SourceDataFolder(), data, fs::copy_options::recursive);
  fs::create_directories(root + "/out");
  fs::copy(SourceDataFolder(), root + "/out/data", fs::copy_options::recursive);
  fs::create_symlink(data, root + "/link");
  const Files dataBefore = ReadTree(data);
  const Files outBefore = ReadTree(root + "/out");
  struct Case {
    std::string data;
    std::string output;
    const char* says;
  };
  for (const Case& c : {Case{data, data + "/out", "the output lies inside the data folder"},
                        Case{data, root + "/link/deeper/out", "the output lies inside the data folder"},
                        Case{data + "/", root + "/out/../data/x", "the output lies inside the data folder"},
                        Case{root + "/out/data", root + "/out", "the data folder lies inside the output"},
                        Case{data, root + "/link/", "are one folder"}}) {
    for (int run = 1; run <= 2; ++run) {
      const DatagenRun result = RunDatagen(c.output, c.data);
      EXPECT_EQ(result.exitCode, 1) << c.output;
      EXPECT_EQ(
          result.Lines("Error: the output folder " + c.output + " and the data folder " + c.data, c.says), 1)
          << result.err;
      EXPECT_EQ(result.Lines("", ""), 1) << result.err;
    }
  }
  EXPECT_EQ(ReadTree(data), dataBefore);
  EXPECT_EQ(ReadTree(root + "/out"), outBefore);
  EXPECT_FALSE(fs::exists(data + "/out"));
  EXPECT_FALSE(fs::exists(data + "/x"));
}

// The closing summary counts what the run answers for (its manifest's
// files and the manifest), not what else lies in the folder (the programs
// beside the data in build/bin, a designer's levels).
TEST(DatagenFaultsTest, TheSummaryCountsOnlyTheGeneratorsFiles) {
  const std::string out = NewTempFolder("out");
  WriteFile(out + "/quillmarsh", std::string(3 << 20, 'P'));
  WriteFile(out + "/levels/mine/level.xml", "L");
  const Files files{{"scripts/strings.xml", "strings"}, {"images/a.png", std::string(1 << 20, 'A')}};
  const DatagenRun run = RunFamilies(out, Family(files), Datagen::Disk::System());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const uintmax_t bytes = fs::file_size(out + "/datagen-manifest.xml") + (1 << 20) + 7;
  char megabytes[32];
  std::snprintf(megabytes, sizeof megabytes, "%.1f MB; made in ", bytes / (1024.0 * 1024.0));
  EXPECT_NE(run.out.find(std::string("the data folder holds 3 files, ") + megabytes), std::string::npos)
      << run.out;
}

TEST(DatagenFaultsTest, AFailedWriteGivesTheSystemsReason) {
  // A link to /dev/full: every write there finds the disk full.
  const std::string folder = NewTempFolder("full");
  const fs::path link = folder + "/fonts.ttf";
  fs::create_symlink("/dev/full", link);
  std::string error;
  EXPECT_FALSE(Datagen::Disk::System().Write(link, std::string(1 << 16, 'x'), error));
  EXPECT_EQ(error, std::strerror(ENOSPC));
  EXPECT_TRUE(fs::exists("/dev/full"));

  EXPECT_FALSE(Datagen::Disk::System().Write(folder + "/missing/x", "x", error));
  EXPECT_EQ(error, std::strerror(ENOENT));
}

}  // namespace
}  // namespace QmTest
