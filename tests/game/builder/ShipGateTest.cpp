// A designer's new levels through the ship gate: in a copy of the data
// folder, a Seek and a Mirror level built with "buildlevel" from the
// generated input folders (the builder warns that no level of the list
// names them yet; a Seek level short of objects is told at once), listed in
// levels.xml with their map thumbnails, and the data lint run on that
// folder as a designer runs it (QM_DATA_FOLDER) passes; each broken
// variant fails it with the message of the rule it breaks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BuilderInputs.h"
#include "BuilderTestSupport.h"
#include "FileBytes.h"
#include "HeadlessVoyage.h"
#include "TestEnv.h"
#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "devtools/Console.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;

// Replaces the first "from" in the file; false when it is not there.
bool Replace(const std::string& file, const std::string& from, const std::string& to) {
  std::string text = ReadBytes(file);
  const size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  WriteBytes(file, text);
  return true;
}

// The data lint of this program run on the folder; its output, and
// whether it passed.
bool RunLint(const std::string& folder, std::string& output) {
  const std::string log = folder + "/../lint.txt";
  const std::string command = "QM_DATA_FOLDER='" + folder + "' '" + LLF::ToOsPath(LLF::OS_GetExePath()) +
                              "' --gtest_filter='DataLintTest.*' >'" + log + "' 2>&1";
  const int status = std::system(command.c_str());
  output = ReadBytes(log);
  return status == 0;
}

TEST(ShipGateTest, BuiltLevelsPassTheLintAndEachBrokenRuleIsNamed) {
  const std::string folder = NewTempFolder("shipgate") + "/data";
  fs::create_directories(folder);
  CopyGeneratedData(folder);
  CopyGeneratedLevels(folder);
  std::string error;
  ASSERT_TRUE(Datagen::BuilderInputs::Write(folder + "/levels/new", "levels/new", error)) << error;
  // Five differences apart from each other on either half (the x of a
  // right one less 400 gives its place on the other half).
  fs::remove_all(folder + "/levels/new/mirror");
  WriteMirror(folder + "/levels/new/mirror/", {{40, 40, 30, 30}, {200, 200, 40, 30}, {300, 420, 30, 30}},
              {{500, 100, 30, 30}, {650, 300, 30, 30}});
  // A second Seek folder short of four objects.
  ASSERT_TRUE(Datagen::BuilderInputs::Write(folder + "/levels/few", "levels/few", error)) << error;
  int removed = 0;
  for (const auto& entry : fs::directory_iterator(folder + "/levels/few/seek")) {
    const std::string name = entry.path().filename().string();
    if (removed < 4 && name.find("--") != std::string::npos && name.find("--2") == std::string::npos) {
      fs::remove(entry.path());
      ++removed;
    }
  }
  ASSERT_EQ(removed, 4);
  {
    HeadlessVoyage game(folder);
    ASSERT_TRUE(game.Start());
    HLF::Console& console = HLF::Console::GetInstance();
    for (const wchar_t* line : {L"buildlevel seek levels/new/seek", L"buildlevel mirror levels/new/mirror",
                                L"buildlevel levels/few/seek"}) {
      ASSERT_TRUE(console.Execute(line, false));
    }
    EXPECT_EQ(HeadlessVoyage::LogCount(L"Level has been created!"), 2);  // the Seek ones say so
    for (const wchar_t* built : {L"levels/new/seek/", L"levels/new/mirror/", L"levels/few/seek/"}) {
      EXPECT_EQ(HeadlessVoyage::LogCount(std::wstring(L"Warning: ") + built +
                                         L": no level of scripts/game/levels.xml names this folder yet"),
                1)
          << LLF::WideToAnsi(built);
    }
    EXPECT_EQ(HeadlessVoyage::LogCount(L"Warning: levels/few/seek/level.xml: not enough seekable objects"),
              1);
    EXPECT_EQ(HeadlessVoyage::LogCount(L"Warning: levels/new/seek/level.xml"), 0);
    EXPECT_EQ(HeadlessVoyage::LogCount(L"Warning: levels/new/mirror/level.xml"), 0);
  }
  fs::remove_all(folder + "/levels/few");

  // Listed as the last day's next two levels, each with its thumbnail.
  const std::string levels = folder + "/scripts/game/levels.xml";
  const std::string map = folder + "/scripts/dialogs/levelsmap.xml";
  std::string list = ReadBytes(levels);
  const size_t dayEnd = list.rfind("</day");
  ASSERT_NE(dayEnd, std::string::npos);
  const std::string day = list.substr(dayEnd + 2, list.find('>', dayEnd) - dayEnd - 2);
  int count = 0;
  for (size_t at = list.find("<level", list.rfind("<" + day)); at < dayEnd;
       at = list.find("<level", at + 1)) {
    ++count;
  }
  const std::string seekLevel = "level" + std::to_string(count + 1);
  const std::string mirrorLevel = "level" + std::to_string(count + 2);
  list.insert(dayEnd,
              "\t<" + seekLevel +
                  " folder=\"levels/new/seek/\" name=\"new_seek\" type=\"seek\" musicAsset=\"LEVMUSIC_A\" "
                  "group=\"0\" />\r\n\t\t<" +
                  mirrorLevel +
                  " folder=\"levels/new/mirror/\" name=\"new_mirror\" type=\"mirror\" "
                  "musicAsset=\"LEVMUSIC_A\" group=\"0\" />\r\n\t");
  WriteBytes(levels, list);
  std::string thumbs;
  for (const std::string& level : {seekLevel, mirrorLevel}) {
    thumbs += "\t<control name=\"thumb_" + level +
              "\" pos=\"325,420\" size=\"150,110\" renderable=\"false\" >\r\n\t\t\t\t\t<button name=\"" +
              level +
              "\" size=\"150,110\" style=\"MapThumb\" imageName=\"levelsmap_d1_l1\" text=\"+\" "
              "/>\r\n\t\t\t\t</control>\r\n\t\t\t";
  }
  std::string layout = ReadBytes(map);
  const size_t section = layout.find("<" + day + " >");
  ASSERT_NE(section, std::string::npos);
  const size_t thumbsEnd = layout.find("</control>\r\n\t\t</" + day + ">", section);
  ASSERT_NE(thumbsEnd, std::string::npos);
  layout.insert(thumbsEnd, thumbs);
  WriteBytes(map, layout);

  std::string output;
  EXPECT_TRUE(RunLint(folder, output)) << output;

  // Each broken variant fails the gate with its rule.
  const struct {
    std::string file;
    std::string from;
    std::string to;
    std::string named;
  } broken[] = {
      {folder + "/levels/new/seek/level.xml", "seekDifficult=\"2\"", "seekDifficult=\"9\"",
       "not enough seekable objects: the counts ask for 17 names"},
      {folder + "/levels/new/mirror/level.xml", "pos=\"200,200\"", "pos=\"200,520\"",
       "under the button bar at y"},
      {folder + "/levels/new/mirror/level.xml", "<object imgName=\"left_diff_image_0\"", "<!-- gone --><gone",
       "(a Mirror level has at least 5)"},
      {levels, "name=\"new_mirror\"", "name=\"new_seek\"", "the name \"new_seek\" repeats a name of its day"},
  };
  for (const auto& b : broken) {
    SCOPED_TRACE(b.named);
    const std::string before = ReadBytes(b.file);
    ASSERT_TRUE(Replace(b.file, b.from, b.to)) << b.from << " in " << before;
    EXPECT_FALSE(RunLint(folder, output));
    EXPECT_NE(output.find(b.named), std::string::npos) << output;
    WriteBytes(b.file, before);
  }
}

}  // namespace
}  // namespace QmTest
