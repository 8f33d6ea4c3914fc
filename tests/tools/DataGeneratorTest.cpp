// The generator's runs: the same folder every time, the manifest's rules
// for what it may rewrite or remove, and failures that leave the output as
// it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DataGenerator.h"
#include "DatagenRun.h"
#include "Manifest.h"
#include "Report.h"
#include "Staging.h"
#include "TestEnv.h"
#include "core/Random.h"
#include "families/ClockSounds.h"
#include "families/FontFiles.h"
#include "families/GallerySounds.h"
#include "families/InterfaceSounds.h"
#include "families/JigsawSounds.h"
#include "families/MainMenuPictures.h"
#include "families/MainMenuSounds.h"
#include "families/MenuPictures.h"
#include "families/PuzzleSounds.h"
#include "families/ShowcaseBackdrop.h"
#include "families/TutorialPicture.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;

// A copy of the repository's data folder that a test may change.
std::string CopyOfData() {
  const std::string folder = NewTempFolder("data");
  fs::copy(SourceDataFolder(), folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return folder;
}

TEST(DatagenRunTest, TwoRunsWriteIdenticalFoldersAndARerunChangesNothing) {
  const std::string a = NewTempFolder("out");
  const std::string b = NewTempFolder("out");
  // Every family draws from sequences of its own: a run neither seeds nor
  // draws from the framework's shared generator.
  LLF::SeedRandom(4242u);
  const int next = LLF::RandomInt();
  LLF::SeedRandom(4242u);
  const DatagenRun first = RunDatagen(a, SourceDataFolder());
  EXPECT_EQ(LLF::RandomInt(), next) << "a family used the shared generator";
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.err, "");
  ASSERT_EQ(RunDatagen(b, SourceDataFolder()).exitCode, 0);

  const auto treeA = ReadTree(a);
  EXPECT_EQ(treeA, ReadTree(b));
  for (const char* file :
       {"images/title.png", "images/particle.png", "images/game.ico", "images/showcase_bg.png",
        "sounds/button_click.wav", "fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf", "scripts/game.xml",
        "scripts/dialogs/mainmenu.xml", "datagen-manifest.xml"}) {
    EXPECT_EQ(treeA.count(file), 1u) << file;
  }
  EXPECT_FALSE(fs::exists(a + "/.datagen-staging"));
  // The run tells what it left: every file but the lock, their bytes, its time.
  size_t bytes = 0;
  for (const auto& [name, content] : treeA) bytes += name == ".datagen-lock" ? 0 : content.size();
  char megabytes[32];
  std::snprintf(megabytes, sizeof megabytes, "%.1f MB; made in ", bytes / (1024.0 * 1024.0));
  EXPECT_NE(
      first.out.find("the data folder holds " + std::to_string(treeA.size() - 1) + " files, " + megabytes),
      std::string::npos)
      << first.out;

  const auto before = fs::last_write_time(a + "/images/title.png");
  const DatagenRun again = RunDatagen(a, SourceDataFolder());
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.out.find("0 written, " + std::to_string(treeA.size() - 2) +
                           " unchanged, 0 removed, 0 left in place, 0 failed, in " + a),
            std::string::npos)
      << again.out;
  EXPECT_EQ(ReadTree(a), treeA);
  EXPECT_EQ(fs::last_write_time(a + "/images/title.png"), before);
}

// The program itself, twice at once in processes of their own: nothing a
// run leaves in the process (the random generator, a cache) shapes a file.
TEST(DatagenRunTest, TwoProcessesWriteIdenticalFolders) {
  const std::string a = NewTempFolder("out");
  const std::string b = NewTempFolder("out");
  DatagenProcess one({"--data", SourceDataFolder(), a});
  DatagenProcess two({"--data", SourceDataFolder(), b});
  const DatagenRun first = one.Wait();
  const DatagenRun second = two.Wait();
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  const auto treeA = ReadTree(a);
  const auto treeB = ReadTree(b);
  EXPECT_GT(treeA.size(), 200u);
  ASSERT_EQ(treeA.size(), treeB.size());
  for (const auto& [name, bytes] : treeA) {
    EXPECT_TRUE(treeB.count(name) && treeB.at(name) == bytes) << name;
  }
}

// What a family's files hold follows from the family alone: the
// framework's shared generator, which a family before it may have drawn
// from, moves no number of theirs.
TEST(DatagenRunTest, AFamilysFilesDoNotDependOnWhatRanBeforeIt) {
  // Families drawing from sequences of their own, made with the shared
  // generator left in two different states.
  std::vector<std::unique_ptr<Datagen::AssetFamily>> own;
  own.push_back(std::make_unique<Datagen::ShowcaseBackdrop>());
  own.push_back(std::make_unique<Datagen::MenuPictures>());
  own.push_back(std::make_unique<Datagen::MainMenuPictures>());
  own.push_back(std::make_unique<Datagen::TutorialPicture>());
  own.push_back(std::make_unique<Datagen::GallerySounds>());
  own.push_back(std::make_unique<Datagen::ClockSounds>());
  own.push_back(std::make_unique<Datagen::JigsawSounds>());
  own.push_back(std::make_unique<Datagen::InterfaceSounds>());
  own.push_back(std::make_unique<Datagen::PuzzleSounds>());
  own.push_back(std::make_unique<Datagen::MainMenuSounds>());
  Datagen::GeneratorSettings settings;
  settings.fontFolder = Datagen::DataGenerator::kDefaultFontFolder;
  for (const auto& family : own) {
    std::vector<std::map<std::string, std::string>> runs;
    for (const unsigned seed : {1u, 4242u}) {
      std::ostringstream out;
      std::ostringstream err;
      Datagen::Report report(out, err);
      Datagen::Staging staging(NewTempFolder("staging"), Datagen::Disk::System());
      ASSERT_TRUE(staging.Create(report)) << err.str();
      LLF::SeedRandom(seed);
      ASSERT_TRUE(family->Generate(settings, staging, report)) << family->Name() << ": " << err.str();
      std::map<std::string, std::string>& hashes = runs.emplace_back();
      for (const auto& [name, file] : staging.Files()) hashes[name] = file.hash;
      ASSERT_FALSE(hashes.empty()) << family->Name() << " wrote nothing";
    }
    EXPECT_EQ(runs[0], runs[1]) << family->Name();
  }
}

// The build runs the generator again when a font it reads changes: it
// reads only those the build watches, and refuses another that lies beside
// them with a line that says where to name it.
TEST(DatagenRunTest, OnlyTheFontsTheBuildWatchesAreRead) {
  Datagen::GeneratorSettings settings;
  settings.fontFolder = Datagen::DataGenerator::kDefaultFontFolder;
  ASSERT_TRUE(fs::exists(settings.fontFolder / "DejaVuSansMono.ttf"));
  std::ostringstream out;
  std::ostringstream err;
  Datagen::Report report(out, err);
  std::string path;
  for (const char* name :
       {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif.ttf"}) {
    EXPECT_TRUE(Datagen::FontFiles::Locate(settings, name, path, report)) << name;
  }
  EXPECT_EQ(err.str(), "");
  EXPECT_FALSE(Datagen::FontFiles::Locate(settings, "DejaVuSansMono.ttf", path, report));
  EXPECT_EQ(err.str(),
            "Error: font file DejaVuSansMono.ttf is not an input of the build; name it in "
            "QM_DATAGEN_FONT_NAMES (tools/CMakeLists.txt)\n");
}

TEST(DatagenRunTest, OwnFilesFollowTheirSourcesAndDeletedOnesComeBack) {
  const std::string data = CopyOfData();
  const std::string out = NewTempFolder("out");
  ASSERT_EQ(RunDatagen(out, data).exitCode, 0);

  std::string strings = ReadFile(data + "/scripts/strings.xml");
  strings.replace(strings.find("english"), 7, "french");
  WriteFile(data + "/scripts/strings.xml", strings);
  fs::remove(out + "/images/particle.png");

  const DatagenRun run = RunDatagen(out, data);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(out + "/scripts/strings.xml"), strings);
  EXPECT_TRUE(fs::exists(out + "/images/particle.png"));
}

TEST(DatagenRunTest, ChangedAndForeignFilesAreLeftInPlaceWithAWarning) {
  const std::string out = NewTempFolder("out");
  ASSERT_EQ(RunDatagen(out, SourceDataFolder()).exitCode, 0);
  // An editor's save over a generated file, a file of the user's own, and a
  // foreign file standing where a generated one goes after a lost manifest.
  const std::string edited = ReadFile(out + "/scripts/styles.xml") + "<!-- edited -->";
  WriteFile(out + "/scripts/styles.xml", edited);
  WriteFile(out + "/scripts/mine.xml", "mine");
  WriteFile(out + "/profiles.xml", "not the generator's");

  for (int pass = 0; pass < 2; ++pass) {
    const DatagenRun run = RunDatagen(out, SourceDataFolder());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Lines("Warning: ", "scripts/styles.xml was changed"), 1) << run.err;
    EXPECT_EQ(run.Lines("Warning: ", "mine.xml"), 0) << run.err;
    EXPECT_EQ(ReadFile(out + "/scripts/styles.xml"), edited);
    EXPECT_EQ(ReadFile(out + "/scripts/mine.xml"), "mine");
    EXPECT_EQ(ReadFile(out + "/profiles.xml"), "not the generator's");
  }

  // Without a manifest every generated file is a stranger: the ones that
  // hold the generated bytes are taken back silently, the edited one stays.
  fs::remove(out + "/datagen-manifest.xml");
  const DatagenRun run = RunDatagen(out, SourceDataFolder());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.Lines("Warning: ", "scripts/styles.xml is not one of the generator's files"), 1) << run.err;
  EXPECT_EQ(run.Lines("Warning: ", ""), 1) << run.err;
  EXPECT_EQ(ReadFile(out + "/scripts/styles.xml"), edited);
}

TEST(DatagenRunTest, FilesNoLongerGeneratedAreRemovedUnlessChanged) {
  const std::string data = CopyOfData();
  WriteFile(data + "/scripts/extra/one.xml", "\xEF\xBB\xBF<one />");
  WriteFile(data + "/scripts/extra/two.xml", "\xEF\xBB\xBF<two />");
  WriteFile(data + "/scripts/three.xml", "\xEF\xBB\xBF<three />");
  const std::string out = NewTempFolder("out");
  ASSERT_EQ(RunDatagen(out, data).exitCode, 0);
  ASSERT_TRUE(fs::exists(out + "/scripts/extra/one.xml"));

  WriteFile(out + "/scripts/three.xml", "changed by hand");
  fs::remove_all(data + "/scripts/extra");
  fs::remove(data + "/scripts/three.xml");
  const DatagenRun run = RunDatagen(out, data);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(fs::exists(out + "/scripts/extra/one.xml"));
  EXPECT_FALSE(fs::exists(out + "/scripts/extra")) << "the folder it emptied goes too";
  EXPECT_EQ(ReadFile(out + "/scripts/three.xml"), "changed by hand");
  EXPECT_EQ(run.Lines("Warning: ", "scripts/three.xml is no longer generated"), 1) << run.err;
  EXPECT_NE(run.out.find("2 removed"), std::string::npos) << run.out;

  // The changed file is no longer the generator's: no warning the next time.
  const DatagenRun next = RunDatagen(out, data);
  EXPECT_EQ(next.err, "");
  EXPECT_TRUE(fs::exists(out + "/scripts/three.xml"));
}

TEST(DatagenRunTest, AManifestNeverReachesOutsideItsFolder) {
  const std::string root = NewTempFolder("root");
  const std::string out = root + "/out";
  ASSERT_EQ(RunDatagen(out, SourceDataFolder()).exitCode, 0);
  WriteFile(root + "/victim.txt", "keep me");
  const std::string hash = Datagen::Manifest::HashBytes("keep me");
  std::string manifest = ReadFile(out + "/datagen-manifest.xml");
  manifest.insert(manifest.find("</manifest>"), "\t<file path=\"../victim.txt\" hash=\"" + hash +
                                                    "\" />\r\n\t<file path=\"/tmp/x\" hash=\"" + hash +
                                                    "\" />\r\n");
  WriteFile(out + "/datagen-manifest.xml", manifest);

  const DatagenRun run = RunDatagen(out, SourceDataFolder());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(root + "/victim.txt"), "keep me");
  EXPECT_EQ(run.Lines("Warning: ", "manifest entry"), 2) << run.err;
}

TEST(DatagenRunTest, PathsOfAManifestEntry) {
  struct Case {
    const char* path;
    bool safe;
  };
  for (const Case& c :
       {Case{"images/title.png", true}, Case{"a", true}, Case{"a..b/c", true}, Case{"", false},
        Case{"/etc/passwd", false}, Case{"../x", false}, Case{"a/../../x", false}, Case{"a//b", false},
        Case{"a/./b", false}, Case{"a/", false}, Case{"a\\b", false}}) {
    EXPECT_EQ(Datagen::Manifest::IsSafePath(c.path), c.safe) << c.path;
  }
}

// Failures: an error line, a non-zero exit, and the output as it was.
TEST(DatagenRunTest, FailuresLeaveTheOutputAsItWas) {
  const std::string out = NewTempFolder("out");
  ASSERT_EQ(RunDatagen(out, SourceDataFolder()).exitCode, 0);
  const auto before = ReadTree(out);

  const std::string noFonts = NewTempFolder("nofonts");
  DatagenRun run = RunDatagen(out, SourceDataFolder(), noFonts);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.Lines("Error: ", "font file DejaVuSans.ttf not found in " + noFonts), 1) << run.err;
  EXPECT_EQ(ReadTree(out), before);
  EXPECT_FALSE(fs::exists(out + "/.datagen-staging"));

  WriteFile(noFonts + "/DejaVuSans.ttf", "not a font");
  run = RunDatagen(out, SourceDataFolder(), noFonts);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.Lines("Error: ", "DejaVuSans.ttf cannot be used"), 1) << run.err;

  const std::string data = CopyOfData();
  WriteFile(data + "/scripts/broken.xml", "\xEF\xBB\xBF<game><vars></game>");
  WriteFile(data + "/scripts/nomark.xml", "<game />");
  run = RunDatagen(out, data);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.Lines("Error: ", "scripts/broken.xml in the data folder does not parse"), 1) << run.err;
  EXPECT_EQ(run.Lines("Error: ", "scripts/nomark.xml in the data folder must be saved as UTF-8"), 1)
      << run.err;
  EXPECT_EQ(ReadTree(out), before);

  WriteFile(out + "/datagen-manifest.xml", "\xEF\xBB\xBF<manifest>");
  const auto broken = ReadTree(out);
  run = RunDatagen(out, SourceDataFolder());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.Lines("Error: ", "the manifest"), 1) << run.err;
  EXPECT_EQ(ReadTree(out), broken);

  EXPECT_EQ(RunDatagen(out, NewTempFolder("nodata") + "/missing").exitCode, 1);
}

TEST(DatagenRunTest, BadUsageGivesTheUsageLine) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"--fonts"}, {"--colour", "x", "out"}, {"a", "b"}}) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(Datagen::DataGenerator::Main(arguments, out, err), 2);
    EXPECT_EQ(err.str().rfind("Error: ", 0), 0u) << err.str();
  }
}

}  // namespace
}  // namespace QmTest
