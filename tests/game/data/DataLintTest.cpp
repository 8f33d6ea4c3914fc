// The data rules (the library "datalint" runs, game/Src/datalint and
// builder/LevelRules) on the shipped data, through the program as a
// designer runs it, and on copies of the data broken one rule at a time:
// each break gives a fault that names the file, the place and the rule.
// QM_DATA_FOLDER names another folder to check than the generated one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DatalintRun.h"
#include "FileBytes.h"
#include "HeadlessVoyage.h"
#include "TestEnv.h"
#include "builder/LevelRules.h"
#include "core/StringUtils.h"
#include "datalint/DataRules.h"
#include "image/CodecPng.h"
#include "image/Image.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;

std::string FolderUnderTest() {
  const char* chosen = std::getenv("QM_DATA_FOLDER");
  std::string folder = chosen && *chosen ? fs::absolute(chosen).string() : GeneratedDataFolder();
  if (folder.back() != '/') folder += '/';
  return folder;
}

// Replaces every "from" in the file; false when there is none.
bool Replace(const std::string& file, const std::string& from, const std::string& to) {
  std::string text = ReadBytes(file);
  if (text.find(from) == std::string::npos) return false;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  WriteBytes(file, text);
  return true;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A copy of the data folder to break, the current folder while it lives, as
// the game's is.
class DataLintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    copy = NewTempFolder("datalint") + "/data/";
    fs::create_directories(copy);
    for (const char* part : {"scripts", "levels", "images", "fonts", "sounds", "music", "editor"}) {
      fs::copy(GeneratedDataFolder() + part, copy + part, fs::copy_options::recursive);
    }
    previous = fs::current_path().string();
    fs::current_path(copy);
  }
  void TearDown() override {
    std::error_code ec;
    fs::current_path(previous, ec);
  }

  // The faults of the rules on the copy.
  std::vector<std::string> Faults(const std::function<void(DataLint::DataFolder&)>& rules) const {
    DataLint::DataFolder data(copy);
    rules(data);
    return data.Faults();
  }
  // Every rule that needs no game.
  static void FileRules(DataLint::DataFolder& data) {
    DataLint::FileRules(data);
    DataLint::EveryLevel(data);
    DataLint::ScreenRules(data);
  }
  // Each case: a text replaced in a file of the copy, the fault that must
  // then be told, and the rules that tell it; the copy is put back after.
  struct Break {
    std::string file;
    std::string from;
    std::string to;
    std::string named;
  };
  void ExpectNamed(const std::vector<Break>& breaks,
                   const std::function<void(DataLint::DataFolder&)>& rules = &FileRules) {
    for (const Break& b : breaks) {
      SCOPED_TRACE(b.named);
      const std::string before = ReadBytes(copy + b.file);
      ASSERT_TRUE(Replace(copy + b.file, b.from, b.to)) << b.from << " in " << b.file;
      const std::vector<std::string> faults = Faults(rules);
      EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const std::string& line) {
        return line.find(b.named) != std::string::npos;
      })) << Joined(faults);
      WriteBytes(copy + b.file, before);
    }
  }

  std::string copy;
  std::string previous;
};

// The ship gate on the shipped data: nothing but the closing count, and
// success.
TEST(DataLintProgramTest, TheShippedDataKeepsEveryRule) {
  const std::string folder = FolderUnderTest();
  std::string output;
  EXPECT_EQ(RunDatalint(folder, output), 0) << output;
  EXPECT_EQ(output.rfind("datalint: 0 faults in ", 0), 0u) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

TEST_F(DataLintTest, TheCopyKeepsTheRulesThatNeedNoGame) {
  EXPECT_EQ(Joined(Faults(&FileRules)), "");
}

// A file that does not parse is one fault with its line, not a cascade
// through every rule that reads it.
TEST_F(DataLintTest, AFileThatDoesNotParseIsOneFaultNamingItsLine) {
  std::string levels = ReadBytes(copy + "scripts/game/levels.xml");
  const size_t third = levels.find('\n', levels.find('\n', levels.find('\n') + 1) + 1);
  ASSERT_NE(third, std::string::npos);
  levels.insert(third + 1, "\t<day1 time=\"900\" <oops/>\n");
  WriteBytes(copy + "scripts/game/levels.xml", levels);
  const std::string level = "levels/d2_pair/level.xml";
  WriteBytes(copy + level, ReadBytes(copy + level).substr(0, 300));

  const std::vector<std::string> faults = Faults(&FileRules);
  ASSERT_EQ(faults.size(), 2u) << Joined(faults);
  EXPECT_EQ(faults[0].rfind("levels/d2_pair/level.xml: it does not parse as XML at line ", 0), 0u)
      << faults[0];
  EXPECT_EQ(faults[1].rfind("scripts/game/levels.xml: it does not parse as XML at line 4 (", 0), 0u)
      << faults[1];
  EXPECT_NE(faults[1].find("the game's log counts it as Line: 3"), std::string::npos) << faults[1];
}

TEST_F(DataLintTest, TheLevelListRulesAreNamed) {
  const std::string list = "scripts/game/levels.xml";
  ExpectNamed({
      {list, "name=\"d1_jigsaw\"", "name=\"Level 1\"",
       "day1/level1: the name \"Level 1\" is not a valid level name"},
      // The players' progress keys take no '-' or '.' either.
      {list, "name=\"d1_jigsaw\"", "name=\"my-seek.2\"", "the name \"my-seek.2\" is not a valid level name"},
      {list, "name=\"d1_puzzle\"", "name=\"d1_jigsaw\"",
       "day1/level2: the name \"d1_jigsaw\" repeats a name of its day, that of day1/level1"},
      {list, "<level3 folder=\"levels/d1_mirror/\"", "<level9 folder=\"levels/d1_mirror/\"",
       "day1/level9: level3 belongs here"},
      {list, "day3", "day9", "day9: day3 belongs here"},
      {list, "musicAsset=\"LEVMUSIC_A\" wallpaper=\"0\"", "musicAsset=\"NO_SUCH\" wallpaper=\"0\"",
       "musicAsset \"NO_SUCH\" names no list of scripts/game/levmusic.xml"},
      {list, "wallpaper=\"0\" group=\"0\"", "wallpaper=\"0\" group=\"7\"", "group 7 follows no group 6"},
      {list, "wallpaper=\"0\" group=\"0\"", "wallpaper=\"0\"", "missing required attribute group"},
      {list, "wallpaper=\"0\"", "wallpaper=\"20\"", "wallpaper \"20\" is not in -1..19"},
      {list, "wallpaper=\"4\"", "wallpaper=\"0\"", "wallpaper 0 is awarded twice, also by day1/level1"},
      {list, "folder=\"levels/d1_jigsaw/\"", "folder=\"LEVELS/D1_JIGSAW/\"",
       "the folder \"LEVELS/D1_JIGSAW/\" lacks level.xml"},
      {list, "folder=\"levels/d1_jigsaw/\"", "folder=\"/home/me/d1_jigsaw/\"",
       "the folder \"/home/me/d1_jigsaw/\" is absolute"},
  });
}

TEST_F(DataLintTest, TheMirrorRulesAreNamed) {
  const std::string level = "levels/d1_mirror/level.xml";
  const std::string text = ReadBytes(copy + level);
  const size_t at = text.find("<object ");
  ASSERT_NE(at, std::string::npos);
  const std::string first = text.substr(at, text.find("/>", at) + 2 - at);
  const std::string pos = first.substr(first.find("pos=\""),
                                       first.find('"', first.find("pos=\"") + 5) + 1 - first.find("pos=\""));
  ExpectNamed({
      {level, pos, "pos=\"20,590\"", "under the button bar at y"},
      {level, pos, "pos=\"1e308,-1e308\"", "pos=\"1e308,-1e308\" lies outside 0..799, 0..599"},
      {level, first, "", "differences (a Mirror level has at least 5)"},
  });
}

// A difference is seen only where it changes its half against the other:
// one painted into the level's picture as well, or one that differs only
// faintly, is named. d1_mirror's first difference, diff_0, is the one
// changed; its place is read from the level.
TEST_F(DataLintTest, AMirrorDifferenceIsSeenAgainstTheOtherHalf) {
  const std::string level = "levels/d1_mirror/level.xml";
  const std::string text = ReadBytes(copy + level);
  const size_t at = text.find("imgName=\"diff_0\"");
  ASSERT_NE(at, std::string::npos);
  int px = 0;
  int py = 0;
  ASSERT_EQ(std::sscanf(text.c_str() + text.find("pos=\"", at), "pos=\"%d,%d\"", &px, &py), 2);
  // The place within the picture: both halves show it, the right from x 400.
  const int x0 = px % 400;
  const int y0 = py;
  const std::string place = std::to_string(px) + "," + std::to_string(py);
  const auto named = [&](const std::string& what) {
    const std::string faults = Joined(Faults(&FileRules));
    return faults.find(level + ": difference 1 (diff_0) at " + place + ": drawn over its half, it changes " +
                       what) != std::string::npos;
  };
  EXPECT_FALSE(named("")) << Joined(Faults(&FileRules));
  LLF::CodecPng& png = LLF::CodecPng::GetInstance();
  const std::string pictureFile = copy + "levels/d1_mirror/original.png";
  const std::string differenceFile = copy + "levels/d1_mirror/diff_0.png";
  const std::string pictureBytes = ReadBytes(pictureFile);
  const std::string differenceBytes = ReadBytes(differenceFile);
  std::unique_ptr<LLF::Image> picture(png.LoadFromFile(LLF::FromOsPath(pictureFile)));
  std::unique_ptr<LLF::Image> difference(png.LoadFromFile(LLF::FromOsPath(differenceFile)));
  ASSERT_TRUE(picture && difference);
  const int w = static_cast<int>(difference->GetWidth());
  const int h = static_cast<int>(difference->GetHeight());

  // Painted into the picture too: both halves show it.
  std::unique_ptr<LLF::Image> both(png.LoadFromFile(LLF::FromOsPath(pictureFile)));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      LLF::Color over;
      LLF::Color under;
      difference->GetPixel(&over, x, y);
      both->GetPixel(&under, x0 + x, y0 + y);
      const auto mix = [&](int o, int u) {
        return static_cast<uint8_t>((o * over.a + u * (255 - over.a)) / 255);
      };
      const LLF::Color drawn(mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), under.a);
      both->SetPixel(x0 + x, y0 + y, &drawn);
    }
  }
  ASSERT_TRUE(png.Save(both.get(), LLF::FromOsPath(pictureFile)));
  EXPECT_TRUE(named("0 pixels")) << Joined(Faults(&FileRules));
  WriteBytes(pictureFile, pictureBytes);

  // Drawn faintly: the picture's own pixels, 30 brighter.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      LLF::Color under;
      picture->GetPixel(&under, x0 + x, y0 + y);
      const auto up = [](int c) { return static_cast<uint8_t>(std::min(255, c + 30)); };
      const LLF::Color faint(up(under.r), up(under.g), up(under.b), 255);
      difference->SetPixel(x, y, &faint);
    }
  }
  ASSERT_TRUE(png.Save(difference.get(), LLF::FromOsPath(differenceFile)));
  EXPECT_TRUE(named("0 pixels")) << Joined(Faults(&FileRules));
  WriteBytes(differenceFile, differenceBytes);
  EXPECT_FALSE(named(""));
}

// A Jigsaw grid cuts its picture (d1_jigsaw's, 640 x 480) into whole
// pieces, or the board shows lines between them.
TEST_F(DataLintTest, AJigsawGridCutsItsPictureIntoWholePieces) {
  const std::string level = "levels/d1_jigsaw/level.xml";
  ExpectNamed({
      {level, "cols=\"4\"", "cols=\"7\"",
       level +
           ": its picture levels/d1_jigsaw/picture.jpg (640 x 480 pixels) is not cut into whole pieces by "
           "cols=\"7\" and rows=\"3\" (91.43 x 160 pixels each)"},
      {level, "rows=\"3\"", "rows=\"7\"", "by cols=\"4\" and rows=\"7\" (160 x 68.57 pixels each)"},
  });
  ASSERT_TRUE(Replace(copy + level, "cols=\"4\"", "cols=\"5\""));
  EXPECT_EQ(Joined(Faults(&FileRules)).find(level), std::string::npos) << Joined(Faults(&FileRules));
}

// A Seek level's rules, each broken on the shipped list-on-the-right level;
// the list panel covers x 630 and on, the clock x 16 to 235 and y 8 to 63.
// The objects broken are the level's first two, as its file lists them.
TEST_F(DataLintTest, TheSeekRulesAreNamed) {
  const std::string level = "levels/d2_seek/level.xml";
  struct Object {
    std::string element;  // the whole element as the file has it
    std::string name, image, pos, dims;
    int w = 0, h = 0;
  };
  const std::string text = ReadBytes(copy + level);
  const auto attribute = [](const std::string& element, const std::string& key) {
    const size_t at = element.find(" " + key + "=\"");
    if (at == std::string::npos) return std::string();
    const size_t from = at + key.size() + 3;
    return element.substr(from, element.find('"', from) - from);
  };
  std::vector<Object> objects;
  for (size_t at = text.find("<object "); at != std::string::npos && objects.size() < 2;
       at = text.find("<object ", at + 1)) {
    Object o;
    o.element = text.substr(at, text.find("/>", at) + 2 - at);
    o.name = attribute(o.element, "name");
    o.image = attribute(o.element, "imgName");
    o.pos = "pos=\"" + attribute(o.element, "pos") + "\"";
    o.dims = "dims=\"" + attribute(o.element, "dims") + "\"";
    ASSERT_EQ(std::sscanf(attribute(o.element, "dims").c_str(), "%d,%d", &o.w, &o.h), 2) << o.element;
    objects.push_back(o);
  }
  ASSERT_EQ(objects.size(), 2u);
  const Object& a = objects[0];
  const Object& b = objects[1];
  // An element with one attribute text replaced.
  const auto with = [](std::string e, const std::string& from, const std::string& to) {
    e.replace(e.find(from), from.size(), to);
    return e;
  };
  const std::string bAt = "object \"" + b.name + "\" (";
  ExpectNamed({
      {level, "seekEasy=\"3\"", "seekEasy=\"4\"", "the list comes to 11 names, not 10"},
      {level, a.dims, "dims=\"5000,5000\"", "dims=\"5000,5000\" lies outside 1..800, 1..600"},
      {level, a.dims, "dims=\"799,599\"", "dims 799,599 are not within its picture"},
      {level, "seekDifficult=\"2\"", "seekDifficult=\"99\"",
       "not enough seekable objects: the counts ask for"},
      // Taken as the list's length, as the game takes it, not summed past an int.
      {level, "seekDifficult=\"2\"", "seekDifficult=\"2147483647\"", "not enough seekable objects"},
      {level, "name=\"" + b.name + "\"", "name=\"" + a.name + "\"",
       "the name \"" + a.name + "\" repeats: objects levels/d2_seek/"},
      {level, "name=\"" + b.name + "\"", "name=\"Tea&#9;pot\"", "holds a control character"},
      {level, "name=\"" + b.name + "\"", "name=\"\"", "the name is empty"},
      // A name the list's font has no glyph for would show as an empty row.
      {level, "name=\"" + b.name + "\"", "name=\"茶碗\"",
       "the name \"茶碗\" holds 茶 (U+8336), which the font Main16 (fonts/DejaVuSans.ttf) that draws it "
       "cannot draw"},
      {level, b.element, with(b.element, b.pos, "pos=\"640,315\""),
       ") at x 640 to " + std::to_string(640 + b.w - 1) + ", y 315 to " + std::to_string(315 + b.h - 1) +
           " lies under the list panel (x 630 to 799, y 0 to 599)"},
      {level, b.element, with(b.element, b.pos, "pos=\"610,315\""), bAt},
      {level, b.element, with(b.element, b.pos, "pos=\"610,315\""), "lies under the list panel"},
      {level, b.element, with(b.element, b.pos, "pos=\"40,20\""), "lies under the clock"},
      {level, b.element, with(b.element, b.pos, "pos=\"799,315\""), "reaches off the 800 x 600 screen"},
      // The second object drawn over the first, with the first's picture:
      // the first shows nothing of itself.
      {level, b.element,
       with(with(with(b.element, "imgName=\"" + b.image + "\"", "imgName=\"" + a.image + "\""), b.pos, a.pos),
            b.dims, a.dims),
       "object \"" + a.name + "\" (levels/d2_seek/"},
      {level, b.element,
       with(with(with(b.element, "imgName=\"" + b.image + "\"", "imgName=\"" + a.image + "\""), b.pos, a.pos),
            b.dims, a.dims),
       "shows 0% of its own pixels, the rest covered by object \"" + b.name + "\""},
      {level, "<background name=\"seek_scene\" imgName=\"seek_bg\" pos=\"0,0\" />", "",
       "levels/d2_seek/level.xml: it has no background: buildlevel makes it from the layer whose name ends "
       "in "
       "\"_base\""},
      {level, "imgName=\"seek_bg\" pos=\"0,0\"", "imgName=\"seek_bg\" pos=\"0,40\"",
       "its background levels/d2_seek/scene.png (630 x 600 at 0,40) leaves part of the play area (x 0 to "
       "629, "
       "y 0 to 599 with uiPos=\"right\") uncovered"},
  });
}

// Numbers no rule can compute with (beyond an int, not numbers at all) are
// named with the file, the attribute, the value and the range the game
// takes, and go no further: under the sanitizers nothing overflows.
TEST_F(DataLintTest, NumbersOutsideTheirRangesAreNamedBeforeUse) {
  const std::string seek = "levels/d2_seek/level.xml";
  const std::string text = ReadBytes(copy + seek);
  const size_t at = text.find("<object ");
  ASSERT_NE(at, std::string::npos);
  const size_t from = text.find("pos=\"", at);
  const std::string pos = text.substr(from, text.find('"', from + 5) + 1 - from);
  std::vector<Break> breaks;
  for (const char* value : {"1e10,253", "-1e308,0", "3,nan", "inf,inf", "2147483648,5"}) {
    const std::string named = "pos=\"" + std::string(value) + "\"";
    const bool number = std::string(value).find('n') == std::string::npos;
    breaks.push_back({seek, pos, named,
                      named + (number ? " lies outside" : " is not 2 numbers separated by commas within") +
                          " 0..799, 0..599 (the range the game takes)"});
  }
  breaks.push_back({seek, "imgName=\"seek_bg\" pos=\"0,0\"", "imgName=\"seek_bg\" pos=\"1e10,0\"",
                    "levels/d2_seek/level.xml: its background: pos=\"1e10,0\" lies outside 0..799, 0..599"});
  breaks.push_back({"levels/d1_jigsaw/level.xml", "cols=\"4\" rows=\"3\"",
                    "cols=\"99999999999\" rows=\"99999999999\"",
                    "levels/d1_jigsaw/level.xml: <level>: cols=\"99999999999\" lies outside 1..1024"});
  breaks.push_back({"scripts/game/levui.xml", "pos=\"0,536\" size=\"800,64\" imageName=\"lp_frame_strip\"",
                    "pos=\"0,-1e10\" size=\"800,64\" imageName=\"lp_frame_strip\"",
                    "scripts/game/levui.xml: levui/level_pair/frame: pos=\"0,-1e10\" lies outside "
                    "-100000..100000"});
  ExpectNamed(breaks);
}

// The Pair rules, on the first scene of a shipped level (every item named
// twice but one on each pane).
TEST_F(DataLintTest, ThePairRulesAreNamed) {
  const std::string level = "levels/d2_pair/level.xml";
  ExpectNamed({
      {level, "imgName=\"pair_key\"", "imgName=\"levobj_image_005\"",
       "scene_01: item 5 on the left pane (\"key\"): its picture \"levobj_image_005\" is not in the item "
       "library levels/d2_pair/items/asset.xml that assetFile names"},
      {level, "assetFile=\"levels/d2_pair/items/asset.xml\"", "assetFile=\"levels/mine/items/asset.xml\"",
       "assetFile \"levels/mine/items/asset.xml\" names no file"},
      {level, "name=\"key\"", "name=\"k&#1;ey\"", "holds a control character"},
      {level, "pos=\"56,101\"", "pos=\"386,101\"", "it reaches past its pane"},
  });
  // The odd ones of the first scene given their partners: nothing to find.
  std::string text = ReadBytes(copy + level);
  const std::string scene = text.substr(0, text.find("</scene_01>"));
  ASSERT_NE(scene.find("name=\"violin\""), std::string::npos);
  ASSERT_NE(scene.find("name=\"teapot\""), std::string::npos);
  ASSERT_TRUE(Replace(copy + level, "name=\"violin\"", "name=\"teapot\""));
  const std::vector<std::string> faults = Faults(&FileRules);
  EXPECT_NE(Joined(faults).find("scene_01: every item has its partner on the other pane"), std::string::npos)
      << Joined(faults);
}

TEST_F(DataLintTest, TheStoryPageRulesAreNamed) {
  const std::string story = "scripts/dialogs/story.xml";
  ExpectNamed({
      {story, "<staticimage name=\"prestory\"", "<staticimage name=\"opening\"", "day1/prestory: no page"},
      {story, "<image name=\"story_parchment\"", "<image name=\"story_parch\"",
       "day2/poststory: the picture story_parchment is not in assets/day2"},
      {story, "text=\"The Second Evening\"", "text=\"\"", "day2/poststory: no title and line of text"},
  });
}

// The rules every XML file keeps (its variables defined, the files it names
// there in that case and relative), and those of the map's and the
// gallery's layouts, which the code finds by name.
TEST_F(DataLintTest, TheFileMapAndGalleryRulesAreNamed) {
  const std::string gallery = "scripts/dialogs/gallery.xml";
  const std::string map = "scripts/dialogs/levelsmap.xml";
  const std::string story = "scripts/dialogs/story.xml";
  ExpectNamed({
      {gallery, "text=\"#gallery_next;\"", "text=\"#gallery_nxt;\"",
       "<button name=\"NextButton\"> uses #gallery_nxt; which the file neither defines nor includes"},
      {story, "src=\"images/story/parchment.png\"", "src=\"images/story/Parchment.png\"",
       "src=\"images/story/Parchment.png\" names no file in that exact case"},
      {story, "src=\"images/story/parchment.png\"", "src=\"/images/story/parchment.png\"",
       "src=\"/images/story/parchment.png\" is an absolute path"},
      {map, "imageName=\"levelsmap_d2_map\"", "imageName=\"levelsmap_d1_map\"",
       "levelsmap/day2/maplevelthumbs shows levelsmap_d1_map, the picture of levelsmap/day1 too"},
      {map, "<control name=\"thumb1\" pos=\"90,120\"", "<control name=\"thumb1\" pos=\"20,120\"",
       "levelsmap/day1: <control name=\"thumb1\"> (x 20 to 169, y 120 to 229) leaves the frame"},
      {map,
       "<button name=\"level5\" size=\"150,110\" style=\"MapThumb\" imageName=\"levelsmap_d1_l5\" text=\"5\" "
       "/>",
       "", "levelsmap/day1: <control name=\"thumb5\"> holds no button first"},
      {gallery, "name=\"NextButton\" style=\"GalleryButton\"", "name=\"Next\" style=\"GalleryButton\"",
       "gallery has no element named \"NextButton\" (the gallery finds it by name)"},
      {gallery, "imageName=\"wall_01_thumb\"", "imageName=\"wall_05_thumb\"",
       "gallery/preview1 shows no wall_01_thumb"},
      {gallery, "name=\"frame1\" size=\"320,200\" pos=\"0,0\" imageName=\"gallery_thumb_frame\"",
       "name=\"frame1\" size=\"320,200\" pos=\"0,0\" imageName=\"gallery_frame\"",
       "gallery/preview1 holds no gallery_thumb_frame first"},
  });
}

// A file the data name must lie in the folder: named by a ".." past its
// root, or through a link that leads out, the game reads it from outside,
// and a copy of the folder lacks it.
TEST_F(DataLintTest, AFileNamedOutsideTheFolderIsNamed) {
  const std::string story = "scripts/dialogs/story.xml";
  fs::copy_file(copy + "images/story/parchment.png", copy + "../parchment.png");
  fs::create_symlink(copy + "../parchment.png", copy + "images/story/linked.png");
  ExpectNamed({
      {story, "src=\"images/story/parchment.png\"", "src=\"../parchment.png\"",
       "src=\"../parchment.png\" lies outside the data folder (its \"..\" leads out of the data folder)"},
      {story, "src=\"images/story/parchment.png\"", "src=\"images/story/linked.png\"",
       "src=\"images/story/linked.png\" lies outside the data folder (a link on the way leads out of the "
       "data folder, to "},
  });
  EXPECT_EQ(Joined(Faults(&FileRules)), "");
}

// The rules that need the game, through the program on a whole copy: each
// fault names the file and the control.
TEST_F(DataLintTest, TheProgramNamesTheControlsTheGameCannotShow) {
  const std::string message = "scripts/dialogs/dlg_message.xml";
  // What the unbroken copy gives; each break below adds one fault.
  std::string output;
  RunDatalint(copy, output);
  const size_t counted = output.rfind("datalint: ");
  ASSERT_NE(counted, std::string::npos) << output;
  const int baseline = std::atoi(output.c_str() + counted + 10);
  ASSERT_TRUE(Replace(copy + message, "text=\"#btn_ok;\"", "text=\"A caption far too long for it\""));
  ASSERT_TRUE(Replace(copy + message, "</messagedlg>", "<buton name=\"typo\" /></messagedlg>"));
  ASSERT_TRUE(Replace(copy + "scripts/dialogs/dlg_options.xml",
                      "<button name=\"OkButton\" style=", "<button name=\"OkButton\" styel="));
  // A wrong string reference, told once (with its element), not again as
  // the reader's line.
  ASSERT_TRUE(Replace(copy + "scripts/dialogs/dlg_options.xml", "#options_tips;", "#options_tipz;"));
  // A story line as long as the old small type allowed, now past its label.
  ASSERT_TRUE(Replace(copy + "scripts/dialogs/story.xml", "text=\"Set them right,\"",
                      "text=\"Set them right, and the water will show the way.\""));
  // Texts the fonts have no glyph for: a story line and a map card's title.
  ASSERT_TRUE(Replace(copy + "scripts/dialogs/story.xml", "text=\"Tomorrow the marsh grows deeper.\"",
                      "text=\"Tomorrow the 茶碗.\""));
  ASSERT_TRUE(Replace(copy + "scripts/dialogs/levelsmap.xml", "imageName=\"levelsmap_d1_l2\" text=\"2\"",
                      "imageName=\"levelsmap_d1_l2\" text=\"二\""));
  // A button clamped far off the screen, which nobody could press.
  const std::string menu = "scripts/dialogs/mainmenu.xml";
  ASSERT_TRUE(Replace(copy + menu, "name=\"quit_button\" style=\"ScrollButton\" pos=\"40,256\"",
                      "name=\"quit_button\" style=\"ScrollButton\" pos=\"-99999999,-1e308\""));
  EXPECT_EQ(RunDatalint(copy, output), 1) << output;
  EXPECT_NE(output.find("scripts/dialogs/dlg_message.xml: <messagedlg name=\"MessageDlg\"> \"OkButton\": the "
                        "caption \"A caption far too long for it\" runs over the diamonds"),
            std::string::npos)
      << output;
  EXPECT_NE(
      output.find("Warning: Unknown element <buton> in layout \"scripts/dialogs/dlg_message.xml\", inside "
                  "<messagedlg name=\"MessageDlg\">"),
      std::string::npos)
      << output;
  EXPECT_NE(output.find("Warning: Unknown attribute styel in layout \"scripts/dialogs/dlg_options.xml\", on "
                        "<button name=\"OkButton\">: nothing reads it (did you mean style?)"),
            std::string::npos)
      << output;
  for (const std::string named : {
           "\"line6\": the caption \"Tomorrow the 茶碗.\" holds 茶 (U+8336), which the font Story24 "
           "(fonts/DejaVuSerif.ttf) that draws it cannot draw",
           "\"line5\": the caption \"Set them right, and the water will show the way.\" runs past the "
           "control's width 660; widen the control or shorten the text",
           "\"level2\": the caption \"二\" holds 二 (U+4E8C), which the font Main16 "
           "(fonts/DejaVuSans.ttf) that draws it cannot draw",
       }) {
    EXPECT_NE(output.find(named), std::string::npos) << named << "\n" << output;
  }
  int linesOfTipz = 0;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    linesOfTipz += line.find("options_tipz") != std::string::npos;
  EXPECT_EQ(linesOfTipz, 1) << output;
  EXPECT_NE(
      output.find("scripts/dialogs/dlg_options.xml: <checkbox name=\"HelpCheckbox\"> uses #options_tipz; "
                  "which the file neither defines nor includes"),
      std::string::npos)
      << output;
  // Named with its rectangle, beside the reader's warning on the number.
  EXPECT_NE(
      output.find("scripts/dialogs/mainmenu.xml: <button name=\"quit_button\"> \"quit_button\": it lies "
                  "wholly outside the 800 x 600 screen (-100000,-100000 240 x 48)"),
      std::string::npos)
      << output;
  // The message file's two dialogs (the damaged-file message and the
  // player's notice) take each change to it: two faults each.
  EXPECT_NE(output.find("scripts/dialogs/dlg_message.xml: <messagedlg name=\"NoticeDlg\"> \"OkButton\": the "
                        "caption \"A caption far too long for it\" runs over the diamonds"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("datalint: " + std::to_string(baseline + 11) + " faults in "), std::string::npos)
      << output;
}

}  // namespace
}  // namespace QmTest
