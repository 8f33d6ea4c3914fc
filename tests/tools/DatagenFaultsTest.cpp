// The generator against what goes wrong around it: the reason a write
// failed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "DatagenRun.h"
#include "TestEnv.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;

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
