// The generator against what goes wrong around it: a disk with room for
// little more than the data folder, and the reason a write failed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "DatagenRun.h"
#include "TestEnv.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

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
