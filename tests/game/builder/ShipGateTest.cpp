// A designer's new levels through the ship gate: in a copy of the data
// folder, a Seek, a Mirror and a Pair level (its items exported into its
// own folder) built with "buildlevel" from the generated input folders
// (the builder warns that no level of the list names them yet), listed in
// levels.xml with their map thumbnails, and datalint run on that folder
// passes; each broken variant fails it with the rule it breaks. The traps
// a designer met are each told by the builder at once, and those it
// writes are named by datalint once listed.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BuilderInputs.h"
#include "BuilderTestSupport.h"
#include "DatalintRun.h"
#include "FileBytes.h"
#include "HeadlessVoyage.h"
#include "TestEnv.h"
#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "devtools/Console.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;

// Lists the levels (folder, name, type) as the last day's next ones, each
// with its thumbnail on the map: in the band below the day's five, inside
// its picture, side by side (four fit; a fifth leaves the frame).
void ListLevels(const std::string& folder, const std::vector<std::array<std::string, 3>>& added) {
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
  std::string entries;
  std::string thumbs;
  for (const auto& [levelFolder, name, type] : added) {
    const std::string level = "level" + std::to_string(++count);
    entries += "\t<" + level + " folder=\"" + levelFolder + "\" name=\"" + name + "\" type=\"" + type +
               "\" musicAsset=\"LEVMUSIC_A\" group=\"0\" />\r\n\t";
    const std::string pos = std::to_string(80 + 150 * (count - 6)) + ",410";
    thumbs += "\t<control name=\"thumb_" + level + "\" pos=\"" + pos +
              "\" size=\"150,110\" renderable=\"false\" >\r\n\t\t\t\t\t<button name=\"" + level +
              "\" size=\"150,110\" style=\"MapThumb\" imageName=\"levelsmap_d1_l1\" text=\"+\" "
              "/>\r\n\t\t\t\t</control>\r\n\t\t\t";
  }
  list.insert(dayEnd, entries);
  WriteBytes(levels, list);
  std::string layout = ReadBytes(map);
  const size_t section = layout.find("<" + day + " >");
  ASSERT_NE(section, std::string::npos);
  // Before the closing tag of the day's thumbnails, the last one in the day.
  const size_t dayClose = layout.find("</" + day + ">", section);
  ASSERT_NE(dayClose, std::string::npos);
  const size_t thumbsEnd = layout.rfind("</", dayClose - 1);
  ASSERT_GT(thumbsEnd, section);
  layout.insert(thumbsEnd, thumbs);
  WriteBytes(map, layout);
}

TEST(ShipGateTest, BuiltLevelsPassTheGateAndEachTrapIsNamed) {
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
  // The traps a designer met, each in a Seek folder of its own: four
  // objects too few; the lamp under the list panel (x 630 and on); the
  // background layer named "_background"; layers of 640 x 480.
  const std::vector<std::string> traps = {"few", "panel", "named", "small"};
  for (const std::string& trap : traps) {
    ASSERT_TRUE(Datagen::BuilderInputs::Write(folder + "/levels/" + trap, "levels/" + trap, error)) << error;
  }
  int removed = 0;
  for (const auto& entry : fs::directory_iterator(folder + "/levels/few/seek")) {
    const std::string name = entry.path().filename().string();
    if (removed < 4 && name.find("--") != std::string::npos && name.find("--2") == std::string::npos) {
      fs::remove(entry.path());
      ++removed;
    }
  }
  ASSERT_EQ(removed, 4);
  WriteLayer(folder + "/levels/panel/seek/Obj_Lamp--2.png",
             {{{660, 300, 40, 30}, LLF::Color(200, 0, 0, 255)}});
  fs::rename(folder + "/levels/named/seek/Layer_base.png",
             folder + "/levels/named/seek/Layer_background.png");
  for (const auto& entry : fs::directory_iterator(folder + "/levels/small/seek")) {
    WriteLayer(entry.path().string(), {{{10, 10, 40, 30}, LLF::Color(0, 0, 200, 255)}}, 640, 480);
  }
  {
    HeadlessVoyage game(folder);
    ASSERT_TRUE(game.Start());
    HLF::Console& console = HLF::Console::GetInstance();
    const auto told = [](const std::wstring& text) { return HeadlessVoyage::LogCount(text); };
    // Without a sound driver the start tells of the music it cannot load.
    const int errorsAtStart = told(L"Error:");
    ASSERT_TRUE(console.Execute(L"buildlevel seek levels/new/seek", false));
    ASSERT_TRUE(console.Execute(L"buildlevel mirror levels/new/mirror", false));
    EXPECT_EQ(told(L"Level has been created!"), 2);  // each says so, the Mirror one too
    EXPECT_EQ(told(L"Error:"), errorsAtStart);
    for (const wchar_t* built : {L"levels/new/seek/", L"levels/new/mirror/"}) {
      EXPECT_EQ(told(std::wstring(L"Warning: ") + built +
                     L": no level of scripts/game/levels.xml names this folder yet"),
                1)
          << LLF::WideToAnsi(built);
    }
    // The Pair items exported into the level's own folder, and two scenes:
    // one that names that library, one that names the game's (which lacks
    // these items).
    ASSERT_TRUE(console.Execute(L"buildlevel pair levels/new/pair_items exportImages", false));
    EXPECT_EQ(told(L"Pair level assets have been created!"), 1);
    fs::create_directories(folder + "/levels/other");
    fs::copy(folder + "/levels/new/pair_scene", folder + "/levels/other/pair_scene",
             fs::copy_options::recursive);
    ASSERT_TRUE(
        console.Execute(L"buildlevel pair levels/new/pair_scene levels/new/pair_items/asset.xml", false));
    EXPECT_EQ(told(L"Level has been created!"), 3);
    ASSERT_TRUE(console.Execute(L"buildlevel pair levels/other/pair_scene", false));
    EXPECT_EQ(told(L"Error: levels/other/pair_scene/level.xml: scene_01: item 6 on the right pane "
                   L"(\"levobj__06\"): its picture "
                   L"\"levobj_image_006\" is not in the item library images/levels/pair/items/asset.xml"),
              1);

    for (const wchar_t* line : {L"buildlevel levels/few/seek", L"buildlevel levels/panel/seek",
                                L"buildlevel levels/named/seek", L"buildlevel levels/small/seek"}) {
      ASSERT_TRUE(console.Execute(line, false));
    }
    EXPECT_EQ(told(L"Level has been created!"), 3);
    EXPECT_EQ(told(L"Error: levels/few/seek/level.xml: not enough seekable objects"), 1);
    EXPECT_EQ(
        told(L"Error: levels/panel/seek/level.xml: object \"Lamp\" (levels/panel/seek/object_0008.png) at "
             L"x 660 to 699, y 300 to 329 lies under the list panel (x 630 to 799, y 0 to 599)"),
        1);
    EXPECT_EQ(told(L"Error: Level has been written, but it breaks"), 3);
    EXPECT_EQ(told(L"Error: No layer is the background: a Seek level needs one whose name ends in \"_base\""),
              1);
    EXPECT_EQ(told(L"The layer names found: "), 1);
    EXPECT_FALSE(fs::exists(folder + "/levels/named/seek/level.xml"));
    EXPECT_EQ(told(L"Seek layers must be 800x600"), 13);
    EXPECT_FALSE(fs::exists(folder + "/levels/small/seek/level.xml"));
  }
  fs::remove_all(folder + "/levels/few");

  ListLevels(folder, {{"levels/new/seek/", "new_seek", "seek"},
                      {"levels/new/mirror/", "new_mirror", "mirror"},
                      {"levels/new/pair_scene/", "new_pair", "pair"}});
  std::string output;
  EXPECT_EQ(RunDatalint(folder, output), 0) << output;

  // Each broken variant fails the gate with its rule.
  const std::string levels = folder + "/scripts/game/levels.xml";
  const struct {
    std::string file;
    std::string from;
    std::string to;
    std::string named;
  } broken[] = {
      {folder + "/levels/new/seek/level.xml", "seekDifficult=\"2\"", "seekDifficult=\"9\"",
       "levels/new/seek/level.xml: not enough seekable objects: the counts ask for 17 names"},
      {folder + "/levels/new/mirror/level.xml", "pos=\"200,200\"", "pos=\"200,520\"",
       "under the button bar at y"},
      {folder + "/levels/new/mirror/level.xml", "<object imgName=\"left_diff_image_0\"", "<!-- gone --><gone",
       "(a Mirror level has at least 5)"},
      {levels, "name=\"new_mirror\"", "name=\"new_seek\"", "the name \"new_seek\" repeats a name of its day"},
      {levels, "<gamelevels >", "<gamelevels", "scripts/game/levels.xml: it does not parse as XML at line 3"},
  };
  for (const auto& b : broken) {
    SCOPED_TRACE(b.named);
    const std::string before = ReadBytes(b.file);
    ASSERT_TRUE(ReplaceFirst(b.file, b.from, b.to)) << b.from << " in " << before;
    EXPECT_EQ(RunDatalint(folder, output), 1);
    EXPECT_NE(output.find(b.named), std::string::npos) << output;
    WriteBytes(b.file, before);
  }
  // The traps the builder wrote, listed: the gate names each.
  ListLevels(folder, {{"levels/panel/seek/", "panel_seek", "seek"},
                      {"levels/other/pair_scene/", "other_pair", "pair"}});
  EXPECT_EQ(RunDatalint(folder, output), 1);
  for (const char* named :
       {"levels/panel/seek/level.xml: object \"Lamp\" (levels/panel/seek/object_0008.png) at x 660 to 699, y "
        "300 "
        "to 329 lies under the list panel",
        "levels/other/pair_scene/level.xml: scene_01: item 6 on the right pane (\"levobj__06\"): its picture "
        "\"levobj_image_006\" "
        "is not in the item library images/levels/pair/items/asset.xml that assetFile names"}) {
    EXPECT_NE(output.find(named), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace QmTest
