// The level builder on small layer folders written by the tests: the
// command's words, the cut sizes, the Seek names and flags, the Mirror
// regions in both modes, the Pair names and item export, and the file
// safety of every branch (nothing replaced, layers kept on failure).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BuilderTestSupport.h"
#include "FileBytes.h"
#include "LogRecorder.h"
#include "Permissions.h"
#include "TempFolders.h"
#include "builder/LayerCrop.h"
#include "builder/LevelBuilder.h"
#include "builder/MirrorLevelBuilder.h"
#include "builder/PairLevelBuilder.h"
#include "builder/SeekLevelBuilder.h"
#include "core/StringUtils.h"
#include "image/CodecJpg.h"
#include "image/CodecPng.h"
#include "image/ImagesManager.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;

// Red marks every object or difference painted into a layer and blue fills backgrounds, so a cut's
// pixel can be told apart by its red channel alone.
const LLF::Color kRed(200, 0, 0, 255);
const LLF::Color kBlue(0, 0, 200, 255);

// Each test gets fresh temporary folders and a log recorder, and judges the builder only by the
// log lines and the files it leaves behind.
class LevelBuilderTest : public ::testing::Test {
 protected:
  // The PNG and JPEG codecs are registered with the shared images manager before any layer is
  // written or loaded, since builds write PNG cuts and a JPEG background.
  LevelBuilderTest() {
    LLF::ImagesManager::GetInstance().RegisterCodec(&LLF::CodecPng::GetInstance());
    LLF::ImagesManager::GetInstance().RegisterCodec(&LLF::CodecJpg::GetInstance());
  }
  // The codecs are unregistered in the reverse order of registration, so the singleton holds no
  // codec of this fixture once a test ends.
  ~LevelBuilderTest() override {
    LLF::ImagesManager::GetInstance().UnregisterCodec(&LLF::CodecJpg::GetInstance());
    LLF::ImagesManager::GetInstance().UnregisterCodec(&LLF::CodecPng::GetInstance());
  }
  // The whole command line goes to BuildLevel, with its leading "buildlevel" word.
  static void Run(const std::wstring& line) { LevelBuilder::BuildLevel(line); }
  // Names in the folder, sorted.
  static std::vector<std::string> Names(const std::string& folder) {
    // The folder's bytes are read and dropped here; tests call this when only which files are left
    // matters.
    std::vector<std::string> names;
    for (const auto& [name, bytes] : FolderBytes(folder)) names.push_back(name);
    return names;
  }

  // Folder words in commands are relative, and they resolve under folders.Program(): "lv/seek" in
  // a command is Program() + "/lv/seek/" on disk.
  TempFolders folders;
  // Count matches fragments of lines, so one expected text can be the start, middle or end of a
  // logged line.
  LogRecorder log;
};

TEST_F(LevelBuilderTest, TheWordsGiveTypeFolderAndOption) {
  // miscased stays empty unless the type word names a known type in other letter case; such a word
  // then counts as unknown, so the type falls back to seek, as the Mirror and PAIR rows show.
  const struct {
    const wchar_t* line;
    bool usage;
    const wchar_t* type;
    const wchar_t* folder;
    const wchar_t* option;
    // Defaults to empty so that the five-field rows need not spell it out.
    const wchar_t* miscased = L"";
  } cases[] = {
      {L"buildlevel", true, L"", L"", L""},
      {L"buildlevel levels/s1", false, L"seek", L"levels/s1/", L""},
      {L"buildlevel foo levels/s1", false, L"seek", L"levels/s1/", L""},
      {L"buildlevel Mirror levels/s1", false, L"seek", L"levels/s1/", L"", L"mirror"},
      {L"buildlevel PAIR levels/s1", false, L"seek", L"levels/s1/", L"", L"pair"},
      {L"buildlevel Seek levels/s1", false, L"seek", L"levels/s1/", L"", L"seek"},
      {L"buildlevel mirror levels\\m1\\ 35", false, L"mirror", L"levels\\m1\\", L"35"},
      {L"buildlevel pair items/ exportImages", false, L"pair", L"items/", L"exportImages"},
  };
  // A lone "buildlevel" asks for usage; with two words the second is the folder and the type is
  // seek; a slash is appended unless the folder already ends in one, even a backslash; a fourth
  // word is the option.
  for (const auto& c : cases) {
    const LevelBuilder::Words w = LevelBuilder::ReadWords(c.line);
    EXPECT_EQ(w.usage, c.usage) << c.line;
    EXPECT_EQ(w.type, c.type) << c.line;
    EXPECT_EQ(w.folder, c.folder) << c.line;
    EXPECT_EQ(w.option, c.option) << c.line;
    EXPECT_EQ(w.miscased, c.miscased) << c.line;
  }
  // MergeDistance defaults to 20 on an empty option, reads leading digits ("12px" gives 12), keeps
  // a minus sign ("-4" gives -4) and gives 0 for text with no number.
  const struct {
    const wchar_t* option;
    int distance;
  } distances[] = {{L"", 20}, {L"35", 35}, {L"1", 1}, {L"abc", 0}, {L"12px", 12}, {L"-4", -4}};
  for (const auto& d : distances) EXPECT_EQ(LevelBuilder::MergeDistance(d.option), d.distance) << d.option;

  // With no words after the command, exactly one usage line is logged.
  Run(L"buildlevel");
  EXPECT_EQ(log.Count(L"Command buildlevel use: buildlevel level_type layers_folder_path"), 1);
  // A folder that is not there is not made.
  Run(L"buildlevel seek lv/typo");
  // The message shows the folder with the slash the words appended, and the check below proves the
  // missing folder is not created as a side effect.
  EXPECT_EQ(log.Count(L"Error: Folder \"lv/typo/\" holds no files."), 1);
  EXPECT_FALSE(fs::exists(folders.Program() + "/lv/typo"));
}

// Strictly greater: an exact power still doubles, so 4 gives 8 and 64 gives 128, while 600 and 800
// both give 1024.
TEST_F(LevelBuilderTest, NextPowerOfTwoIsStrictlyGreater) {
  const unsigned cases[][2] = {{0, 1}, {1, 2}, {3, 4}, {4, 8}, {64, 128}, {600, 1024}, {800, 1024}};
  for (const auto& c : cases) EXPECT_EQ(LayerCrop::NextPowerOfTwo(c[0]), c[1]) << c[0];
  // No unsigned power of two exceeds 0x80000000, so the result wraps to 0.
  EXPECT_EQ(LayerCrop::NextPowerOfTwo(0x80000000u), 0u);
}

// The name is the text after the last underscore with its first letter upper-cased; a "--N" tail
// sets the flag only after a non-empty name, and a single dash stays part of the name.
TEST_F(LevelBuilderTest, SeekLayerNamesAndFlags) {
  const struct {
    const wchar_t* file;
    const wchar_t* name;
    int flag;
    const wchar_t* word;
  } cases[] = {
      {L"L_lamp--5.png", L"Lamp", 5, L"priority"},
      {L"L_lamp--7.png", L"Lamp", 7, L""},
      {L"L_lamp-5.png", L"Lamp-5", 1, L"unknown"},
      {L"Layer_base.png", L"Base", 1, L"unknown"},
      {L"a_b_Baker's hat--2.png", L"Baker's hat", 2, L"easy"},
      {L"x--4.png", L"X", 4, L"difficult"},
      {L"A_--3.png", L"--3", 1, L"unknown"},
  };
  for (const auto& c : cases) {
    std::wstring name;
    // Starting at -1 proves LayerName sets the flag in every case; with no "--N" tail it becomes
    // 1.
    int flag = -1;
    SeekLevelBuilder::LayerName(c.file, name, flag);
    EXPECT_EQ(name, c.name) << c.file;
    EXPECT_EQ(flag, c.flag) << c.file;
    EXPECT_EQ(SeekLevelBuilder::FlagWord(flag), c.word) << c.file;
  }
}

// Objects are numbered by their place among all sorted files, the XML file included, which is why
// the image numbers skip 0002 and 0003.
TEST_F(LevelBuilderTest, SeekBuildsCutsAndLevelAndKeepsTheSkippedDuplicate) {
  const std::string dir = folders.Program() + "/lv/seek/";
  // The base layer fills the whole 800x600 screen, so it becomes the background at its full size.
  WriteLayer(dir + "M_base.png", {{{0, 0, 800, 600}, kBlue}});
  WriteLayer(dir + "L_lamp--5.png", {{{100, 50, 64, 64}, kRed}});
  // B_Lamp gives the name Lamp too; the level keeps the Lamp from L_lamp--5, and B_Lamp is the one
  // skipped and left in place.
  WriteLayer(dir + "B_Lamp.png", {{{10, 10, 5, 5}, kRed}});
  // A single pixel: its cut goes on a 2x2 canvas, because the next power of two after 1 is 2.
  WriteLayer(dir + "X_Baker's hat.png", {{{300, 310, 1, 1}, kRed}});
  // Flag 7 has an empty word, and the level writes it as "(none)".
  WriteLayer(dir + "Y_pin--7.png", {{{20, 500, 30, 3}, kRed}});
  // The copy sits outside the level folder, so after the run B_Lamp.png can be compared byte for
  // byte with what it was.
  fs::copy_file(dir + "B_Lamp.png", folders.Program() + "/lamp_copy.png");
  // The XML file is not a layer, yet it still takes place 3 in the numbering.
  QmTest::WriteBytes(dir + "notes.xml", "<notes />");

  Run(L"buildlevel seek lv/seek");

  // Sorted: B_Lamp 0, L_lamp--5 1, M_base 2, notes.xml 3, X_Baker's hat 4, Y_pin--7 5.
  const std::vector<Element> level = ReadChildren(dir + "level.xml");
  // Three objects plus the background, listed from the last sorted file to the first; the skipped
  // duplicate adds nothing.
  ASSERT_EQ(level.size(), 4u);
  const struct {
    const wchar_t* tag;
    const wchar_t* img;
    const wchar_t* name;
    const wchar_t* pos;
    const wchar_t* dims;
    const wchar_t* flag;
  } expected[] = {
      {L"object", L"levobj_image_0005", L"Pin", L"20,500", L"30,3", L"(none)"},
      {L"object", L"levobj_image_0004", L"Baker's hat", L"300,310", L"1,1", L"unknown"},
      {L"background", L"background", L"Base", L"0,0", L"800,600", L"unknown"},
      {L"object", L"levobj_image_0001", L"Lamp", L"100,50", L"64,64", L"priority"},
  };
  for (size_t i = 0; i < level.size(); ++i) {
    EXPECT_EQ(level[i].tag, expected[i].tag) << i;
    EXPECT_EQ(level[i].Get(L"imgName"), expected[i].img) << i;
    EXPECT_EQ(level[i].Get(L"name"), expected[i].name) << i;
    EXPECT_EQ(level[i].Get(L"pos"), expected[i].pos) << i;
    EXPECT_EQ(level[i].Get(L"dims"), expected[i].dims) << i;
    EXPECT_EQ(level[i].Get(L"flag"), expected[i].flag) << i;
  }
  // Escaped once, by the writer.
  const std::string text = ReadBytes(dir + "level.xml");
  // The file must start with the UTF-8 byte-order mark; the apostrophe must appear as &apos;, and
  // no "&amp;" may appear, which would mean it had been escaped twice.
  EXPECT_EQ(text.rfind(kUtf8Bom, 0), 0u);
  EXPECT_NE(text.find("name=\"Baker&apos;s hat\""), std::string::npos) << text;
  EXPECT_EQ(text.find("&amp;"), std::string::npos) << text;

  // Five assets: the three object cuts, the background and the panel backdrop. The background is
  // listed by its JPEG, not its PNG.
  const std::vector<Element> assets = ReadChildren(dir + "asset.xml", L"assets/LEVOBJECTS");
  ASSERT_EQ(assets.size(), 5u);
  EXPECT_EQ(assets[2].Get(L"name"), L"background");
  EXPECT_EQ(assets[2].Get(L"src"), L"lv/seek/background.jpg");
  EXPECT_EQ(assets[3].Get(L"src"), L"lv/seek/object_0001.png");
  // Each Seek object is a single-cell image.
  EXPECT_EQ(assets[3].Get(L"cells"), L"1");
  // What stands under the list panel, which the level screen names.
  EXPECT_EQ(assets[4].Get(L"name"), L"seek_panel_backdrop");
  EXPECT_EQ(assets[4].Get(L"src"), L"lv/seek/panel_backdrop.png");

  // Power-of-two canvases; the background at its visible size, and as JPEG.
  EXPECT_EQ(ImageSize(dir + "object_0001.png"), LLF::Rect(0, 0, 128, 128));
  EXPECT_EQ(ImageSize(dir + "object_0004.png"), LLF::Rect(0, 0, 2, 2));
  EXPECT_EQ(ImageSize(dir + "background.png"), LLF::Rect(0, 0, 800, 600));
  EXPECT_EQ(ImageSize(dir + "background.jpg"), LLF::Rect(0, 0, 800, 600));
  // The backdrop is 170 pixels wide and the full 600 screen rows high.
  EXPECT_EQ(ImageSize(dir + "panel_backdrop.png"), LLF::Rect(0, 0, 170, 600));

  // The warning comes once, and the second line names both files that give the name.
  EXPECT_EQ(log.Count(L"Warning: Name \"Lamp\" already exists in level. Skipped."), 1);
  EXPECT_EQ(log.Count(L"(\"B_Lamp.png\" and \"L_lamp--5.png\" give it;"), 1);
  // Four objects in a folder without the game's screens: written, with the
  // rules it breaks told.
  EXPECT_EQ(log.Count(L"Error: lv/seek/level.xml: not enough seekable objects"), 1);
  EXPECT_EQ(log.Count(L"Error: Level has been written, but it breaks"), 1);
  // When the written level breaks the rules, the success line is never logged.
  EXPECT_EQ(log.Count(L"Level has been created!"), 0);
  // The four cut layers are gone; the skipped B_Lamp.png and notes.xml stay beside the outputs.
  const std::vector<std::string> left = Names(dir);
  const std::vector<std::string> want = {
      "B_Lamp.png", "asset.xml",       "background.jpg",  "background.png",  "level.xml",
      "notes.xml",  "object_0001.png", "object_0004.png", "object_0005.png", "panel_backdrop.png"};
  EXPECT_EQ(left, want);
  EXPECT_EQ(ReadBytes(dir + "B_Lamp.png"), ReadBytes(folders.Program() + "/lamp_copy.png"));

  // A second run finds its own outputs and changes nothing.
  const auto before = FolderBytes(dir);
  // No type word here, so seek is assumed; the run meets its own outputs and writes nothing.
  Run(L"buildlevel lv/seek");
  EXPECT_EQ(log.Count(L"already exists. Nothing has been built."), 1);
  EXPECT_TRUE(FolderBytes(dir) == before);
}

// An output name already taken by a layer stops the whole build before anything is written, so
// level.xml is not written either.
TEST_F(LevelBuilderTest, NoOutputReplacesALayerNamedLikeOne) {
  const std::string dir = folders.Program() + "/lv/clash/";
  // A_cup, first in the list, would be cut to object_0000.png.
  WriteLayer(dir + "A_cup.png", {{{5, 5, 4, 4}, kRed}});
  WriteLayer(dir + "Layer_base.png", {{{0, 0, 10, 10}, kBlue}});
  WriteLayer(dir + "object_0000.png", {{{5, 5, 4, 4}, kRed}});
  const auto before = FolderBytes(dir);
  // The folder already ends in a slash here, and the message shows it only once.
  Run(L"buildlevel seek lv/clash/");
  EXPECT_EQ(log.Count(L"Error: File \"lv/clash/object_0000.png\" already exists. Nothing has been built."),
            1);
  EXPECT_TRUE(FolderBytes(dir) == before);
}

// With only read and execute rights the layers can be read but nothing can be created, so every
// save fails partway through a Seek and a Mirror build.
TEST_F(LevelBuilderTest, AFailedSaveKeepsEveryLayer) {
  const std::string dir = folders.Program() + "/lv/ro/";
  WriteLayer(dir + "Layer_base.png", {{{0, 0, 800, 600}, kBlue}});
  WriteLayer(dir + "Layer_cup--2.png", {{{5, 5, 4, 4}, kRed}});
  const std::string mirror = folders.Program() + "/lv/ro_mirror/";
  // The mirror layers differ by one 5x5 red square, on the left half in one and on the right half
  // in the other.
  WriteLayer(mirror + "original.png", {{{0, 0, 800, 600}, kBlue}});
  WriteLayer(mirror + "left.png", {{{0, 0, 800, 600}, kBlue}, {{10, 10, 5, 5}, kRed}});
  WriteLayer(mirror + "right.png", {{{0, 0, 800, 600}, kBlue}, {{410, 10, 5, 5}, kRed}});
  for (const std::string& d : {dir, mirror}) {
    const auto before = FolderBytes(d);
    // The permission guard lives in its own block, so it covers the run alone.
    fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
    {
      QmTest::RootObeysPermissions asAnyUser;
      Run(d == dir ? L"buildlevel seek lv/ro" : L"buildlevel mirror lv/ro_mirror");
    }
    // Write rights come back before the comparison, so the temporary folders can be removed after
    // the test.
    fs::permissions(d, fs::perms::owner_all);
    EXPECT_TRUE(FolderBytes(d) == before) << d;
  }
  // At least one save error for each of the two folders; other lines may repeat the text.
  EXPECT_GE(log.Count(L"Error: Can't save image file"), 2);
  // The images manager's line before it names the system's reason.
  EXPECT_GE(log.Count(L"(Permission denied)"), 2);
}

TEST_F(LevelBuilderTest, MirrorThreeLayersFindsEachDifferenceOnItsSide) {
  // The folder's own name holds "left": only file names decide the kind.
  const std::string dir = folders.Program() + "/lv/left_side/";
  // The second left rectangle ends at column 400 and at row 600, touching both the middle line and
  // the bottom edge.
  const std::vector<LLF::Rect> left = {{30, 40, 20, 10}, {380, 590, 20, 10}};
  // A one-pixel difference right at the middle line.
  const std::vector<LLF::Rect> right = {{400, 0, 1, 1}, {600, 300, 50, 40}};
  WriteMirror(dir, left, right);
  Run(L"buildlevel mirror lv/left_side");

  // The background comes first, then the left differences and the right ones, each side numbered
  // from 0.
  const std::vector<Element> level = ReadChildren(dir + "level.xml");
  ASSERT_EQ(level.size(), 5u);
  EXPECT_EQ(level[0].tag, L"background");
  EXPECT_EQ(level[0].Get(L"imgName"), L"original");
  // The background is one half of the 800-wide original, 400x600.
  EXPECT_EQ(level[0].Get(L"dims"), L"400,600");
  const struct {
    const wchar_t* img;
    LLF::Rect rect;
  } objects[] = {{L"left_diff_image_0", left[0]},
                 {L"left_diff_image_1", left[1]},
                 {L"right_diff_image_0", right[0]},
                 {L"right_diff_image_1", right[1]}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(level[i + 1].Get(L"imgName"), objects[i].img);
    // Positions stay in screen coordinates: the right differences keep x values of 400 and over.
    EXPECT_EQ(level[i + 1].Get(L"pos"), Pos(objects[i].rect)) << i;
    EXPECT_EQ(level[i + 1].Get(L"dims"), Dims(objects[i].rect)) << i;
  }
  const std::vector<Element> assets = ReadChildren(dir + "asset.xml", L"assets/LEVOBJECTS");
  ASSERT_EQ(assets.size(), 5u);
  EXPECT_EQ(assets[0].Get(L"src"), L"lv/left_side/background.jpg");
  EXPECT_EQ(assets[4].Get(L"name"), L"right_diff_image_1");
  EXPECT_EQ(assets[4].Get(L"src"), L"lv/left_side/right_diff_1.png");
  // Unlike Seek cuts, Mirror cuts are not padded: the 1x1 difference stays 1x1, and the 20x10 one
  // stays 20x10.
  EXPECT_EQ(ImageSize(dir + "right_diff_0.png"), LLF::Rect(0, 0, 1, 1));
  EXPECT_EQ(ImageSize(dir + "left_diff_1.png"), LLF::Rect(0, 0, 20, 10));
  EXPECT_EQ(ImageSize(dir + "background.png"), LLF::Rect(0, 0, 400, 600));
  EXPECT_EQ(ImageSize(dir + "background.jpg"), LLF::Rect(0, 0, 400, 600));
  // The cut shows the changed picture, opaque.
  std::unique_ptr<LLF::Image> cut(LLF::ImagesManager::GetInstance().LoadImage(
      LLF::FromOsPath(dir + "right_diff_1.png"), L"", true, true));
  ASSERT_NE(cut, nullptr);
  LLF::Color c;
  cut->GetPixel(&c, 10, 10);
  EXPECT_EQ(c.r, kRed.r);
  EXPECT_EQ(c.g, kRed.g);
  // The three layers the helper wrote are removed once they are cut.
  for (const char* layer : {"Pic_Original.png", "Pic_Left.png", "Pic_Right.png"})
    EXPECT_FALSE(FileExists(dir + layer)) << layer;

  const auto before = FolderBytes(dir);
  // The second run finds the outputs and leaves every byte as it was.
  Run(L"buildlevel mirror lv/left_side");
  EXPECT_TRUE(FolderBytes(dir) == before);
}

// A type word in another case builds nothing and says the words are lower
// case; the same folder then builds as a Mirror level. (Its closing line,
// which needs the game's data, ShipGateTest shows.)
TEST_F(LevelBuilderTest, ATypeWordInAnotherCaseIsRefused) {
  const std::string dir = folders.Program() + "/lv/closing/";
  WriteMirror(dir, {{40, 100, 20, 20}}, {{500, 100, 20, 20}});
  const auto before = FolderBytes(dir);
  // The capitalised word is refused outright rather than read as seek, and the folder is left
  // unchanged.
  Run(L"buildlevel Mirror lv/closing");
  EXPECT_EQ(log.Count(L"Error: Level type words are lower case: mirror. Nothing has been built."), 1);
  EXPECT_TRUE(FolderBytes(dir) == before);
  // The same folder, with the word in lower case, builds.
  Run(L"buildlevel mirror lv/closing");
  EXPECT_TRUE(FileExists(dir + "level.xml"));
}

TEST_F(LevelBuilderTest, MirrorMergeDistanceJoinsNearbyBlobs) {
  // 30 pixels between the blobs.
  const std::vector<LLF::Rect> blobs = {{50, 100, 20, 20}, {100, 100, 20, 20}};
  const struct {
    const wchar_t* option;
    std::vector<std::wstring> dims;
  } cases[] = {
      {L"35", {L"70,20"}},
      {L"", {L"20,20", L"20,20"}},
      {L"1", {L"20,20", L"20,20"}},
      {L"0", {L"20,20", L"20,20"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case builds in its own folder, since a folder that already holds outputs builds nothing
    // a second time.
    const std::string name = "merge" + std::to_string(n++);
    WriteMirror(folders.Program() + "/lv/" + name + "/", blobs, {});
    // An empty option leaves a trailing space on the line, and MergeDistance then uses its default
    // of 20.
    Run(L"buildlevel mirror lv/" + LLF::FromOsPath(name) + L" " + c.option);
    const std::vector<Element> level = ReadChildren(folders.Program() + "/lv/" + name + "/level.xml");
    ASSERT_EQ(level.size(), c.dims.size() + 1) << c.option;
    for (size_t i = 0; i < c.dims.size(); ++i) EXPECT_EQ(level[i + 1].Get(L"dims"), c.dims[i]) << c.option;
  }
}

TEST_F(LevelBuilderTest, MirrorElevenBlobsAndAWholeHalf) {
  std::vector<LLF::Rect> eleven;
  // Four blobs per row, three rows (4, 4, 3), all in the left half; for example i=5 gives x=100,
  // y=170, width 15.
  for (int i = 0; i < 11; ++i) eleven.push_back({10 + (i % 4) * 90, 20 + (i / 4) * 150, 10 + i, 10});
  // The whole right half differs: one region of 240,000 pixels.
  WriteMirror(folders.Program() + "/lv/many/", eleven, {{400, 0, 400, 600}});
  Run(L"buildlevel mirror lv/many");
  const std::vector<Element> level = ReadChildren(folders.Program() + "/lv/many/level.xml");
  // Background, eleven left blobs and one right region.
  ASSERT_EQ(level.size(), 13u);
  for (int i = 0; i < 11; ++i) {
    // Row by row: blobs of one row are found left to right.
    EXPECT_EQ(level[size_t(i) + 1].Get(L"pos"), Pos(eleven[size_t(i)])) << i;
    EXPECT_EQ(level[size_t(i) + 1].Get(L"dims"), Dims(eleven[size_t(i)])) << i;
  }
  EXPECT_EQ(level[12].Get(L"imgName"), L"right_diff_image_0");
  EXPECT_EQ(level[12].Get(L"pos"), L"400,0");
  // The whole 400x600 right half comes back as a single region, not cut into pieces.
  EXPECT_EQ(level[12].Get(L"dims"), L"400,600");
}

TEST_F(LevelBuilderTest, MirrorRefusalsWriteNothing) {
  const struct {
    const char* folder;
    unsigned height;
    bool alpha;
    const wchar_t* error;
  } cases[] = {
      {"tall", 601, true, L"Error: Original mirror image must be 800x600."},
      {"formats", 600, false, L"Error: Mirror images must all have the same pixel format."},
  };
  for (const auto& c : cases) {
    const std::string dir = folders.Program() + "/lv/" + c.folder + "/";
    // The case's height and alpha go to WriteMirror; a 601-row original or a layer without alpha
    // must be refused before anything is written.
    WriteMirror(dir, {{10, 10, 5, 5}}, {{500, 10, 5, 5}}, c.height, c.alpha);
    const auto before = FolderBytes(dir);
    Run(L"buildlevel mirror lv/" + LLF::FromOsPath(c.folder));
    EXPECT_EQ(log.Count(c.error), 1) << c.folder;
    EXPECT_TRUE(FolderBytes(dir) == before) << c.folder;
  }
  // A missing kind: "left" twice.
  const std::string dir = folders.Program() + "/lv/twoleft/";
  WriteLayer(dir + "a_left.png", {});
  WriteLayer(dir + "b_left.png", {});
  WriteLayer(dir + "original.png", {});
  Run(L"buildlevel mirror lv/twoleft");
  EXPECT_EQ(log.Count(L"Error: Can't load right mirror image."), 1);
  // Only the three layers remain; nothing was written.
  EXPECT_EQ(Names(dir).size(), 3u);
}

TEST_F(LevelBuilderTest, MirrorPreCutKindsAndTargets) {
  const struct {
    const wchar_t* file;
    MirrorLevelBuilder::Kind kind;
  } kinds[] = {
      {L"lv/left_side/Original.png", MirrorLevelBuilder::KIND_ORIGINAL},
      {L"Right_3.png", MirrorLevelBuilder::KIND_RIGHT},
      {L"LEFTRIGHT.png", MirrorLevelBuilder::KIND_LEFT},
      {L"bg.png", MirrorLevelBuilder::KIND_NONE},
  };
  // Only the file name decides the kind, in any letter case: the "left_side" folder is ignored,
  // and a name holding both words counts as left.
  for (const auto& k : kinds) EXPECT_EQ(MirrorLevelBuilder::KindOf(k.file), k.kind) << k.file;

  const std::string dir = folders.Program() + "/lv/precut/";
  // The original is already a 400x600 half, and becomes the background at that size.
  WriteLayer(dir + "Layer_original.png", {{{0, 0, 400, 600}, kBlue}});
  WriteLayer(dir + "d_left_1.png", {{{20, 30, 10, 12}, kRed}});
  WriteLayer(dir + "d_left_2.png", {{{200, 300, 7, 5}, kRed}});
  WriteLayer(dir + "d_right_1.png", {{{500, 60, 11, 13}, kRed}});
  // stray.png has no kind, so it is neither cut nor removed.
  WriteLayer(dir + "stray.png", {{{1, 1, 1, 1}, kRed}});
  WriteBytes(dir + "notes.xml", "<n />");
  Run(L"buildlevel mirror lv/precut");

  // Last file first: d_right_1, then d_left_2, then d_left_1.
  const std::vector<Element> level = ReadChildren(dir + "level.xml");
  // Background plus the three pre-cut differences.
  ASSERT_EQ(level.size(), 4u);
  const struct {
    const wchar_t* img;
    const char* file;
    LLF::Rect rect;
  } objects[] = {
      {L"left_diff_image_0", "left_diff_0.png", {200, 300, 7, 5}},
      {L"left_diff_image_1", "left_diff_1.png", {20, 30, 10, 12}},
      {L"right_diff_image_0", "right_diff_0.png", {500, 60, 11, 13}},
  };
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(level[i + 1].Get(L"imgName"), objects[i].img);
    EXPECT_EQ(level[i + 1].Get(L"pos"), Pos(objects[i].rect));
    EXPECT_EQ(level[i + 1].Get(L"dims"), Dims(objects[i].rect));
    // Each cut is exactly the difference's size, with no padding.
    EXPECT_EQ(ImageSize(dir + objects[i].file),
              LLF::Rect(0, 0, objects[i].rect.width, objects[i].rect.height));
  }
  EXPECT_EQ(ImageSize(dir + "background.png"), LLF::Rect(0, 0, 400, 600));
  // The layers it cut are gone; the unclassified layer and the XML stay.
  const std::vector<std::string> want = {"asset.xml",       "background.jpg",   "background.png",
                                         "left_diff_0.png", "left_diff_1.png",  "level.xml",
                                         "notes.xml",       "right_diff_0.png", "stray.png"};
  // The cut layers are gone; the unclassified layer and the XML stay.
  EXPECT_EQ(Names(dir), want);
}

TEST_F(LevelBuilderTest, PairNamesGiveItemPaneAndTail) {
  const struct {
    const wchar_t* file;
    bool usable;
    bool left;
    int number;
    const wchar_t* tail;
    bool digitCut;
    bool paneNamed;
    // Set only for names whose item number has more than nine digits; such names are never usable.
    bool tooLong = false;
  } cases[] = {
      {L"Left_03a.png", true, true, 3, L"_03", false, true},
      {L"right_03b.png", true, false, 3, L"_03", false, false},
      {L"Right_12b.png", true, false, 12, L"_12", false, true},
      {L"Left_05.png", true, true, 0, L"_0", true, true},
      {L"Left05a.png", false, true, 0, L"", false, true},
      {L"Left_a.png", false, true, 0, L"", false, true},
      {L"Left_x7b.png", false, true, 0, L"", false, true},
      {L"Left_07a", false, true, 0, L"", false, true},
      // Nine digits are the most an item number holds; more are not cut.
      {L"Left_999999999a.png", true, true, 999999999, L"_999999999", false, true},
      {L"Left_2147483647a.png", false, true, 0, L"", false, true, true},
      {L"Left_00000000001a.png", false, true, 0, L"", false, true, true},
  };
  for (const auto& c : cases) {
    const PairLevelBuilder::ItemName n = PairLevelBuilder::ParseName(c.file);
    EXPECT_EQ(n.usable, c.usable) << c.file;
    EXPECT_EQ(n.numberTooLong, c.tooLong) << c.file;
    EXPECT_EQ(n.left, c.left) << c.file;
    // The number, tail and flags mean something only for usable names.
    if (!c.usable) continue;
    EXPECT_EQ(n.number, c.number) << c.file;
    EXPECT_EQ(n.tail, c.tail) << c.file;
    EXPECT_EQ(n.digitCut, c.digitCut) << c.file;
    EXPECT_EQ(n.paneNamed, c.paneNamed) << c.file;
  }
}

TEST_F(LevelBuilderTest, PairSceneWritesTheFirstSceneAndKeepsTheLayers) {
  const std::string dir = folders.Program() + "/lv/pair/";
  WriteLayer(dir + "Left_03a.png", {{{40, 50, 30, 20}, kRed}});
  WriteLayer(dir + "right_03b.png", {{{440, 60, 30, 20}, kRed}});
  WriteLayer(dir + "Left07.png", {{{1, 1, 3, 3}, kRed}});
  WriteLayer(dir + "Left_12345678901a.png", {{{1, 1, 3, 3}, kRed}});
  WriteBytes(dir + "asset.xml", "<game />");
  const auto layers = FolderBytes(dir);
  Run(L"buildlevel pair lv/pair");
  // The entries sit under scene_01, the right pane first.
  const std::vector<Element> scene = ReadChildren(dir + "level.xml", L"scene_01");
  ASSERT_EQ(scene.size(), 2u);
  // Item 3 is written with three digits, "003".
  EXPECT_EQ(scene[0].Get(L"imgName"), L"levobj_image_003");
  EXPECT_EQ(scene[0].Get(L"pane"), L"right");
  EXPECT_EQ(scene[0].Get(L"pos"), L"440,60");
  EXPECT_EQ(scene[1].Get(L"pane"), L"left");
  // The name is "levobj_" followed by the tail, giving a double underscore.
  EXPECT_EQ(scene[1].Get(L"name"), L"levobj__03");
  EXPECT_EQ(scene[1].Get(L"dims"), L"30,20");
  // A name without an underscore and a name with more than nine digits are each warned about and
  // skipped.
  EXPECT_EQ(log.Count(L"Warning: \"Left07.png\""), 1);
  EXPECT_EQ(log.Count(L"Warning: \"right_03b.png\" names neither"), 1);
  EXPECT_EQ(
      log.Count(L"Warning: \"Left_12345678901a.png\" has an item number of more than 9 digits. Skipped."), 1);
  // Pair scenes keep every layer, and the asset.xml already in the folder is not replaced.
  for (const auto& [name, bytes] : layers) EXPECT_EQ(ReadBytes(dir + name), bytes) << name;

  // A layer that cannot be loaded ends the run before anything is written.
  const std::string bad = folders.Program() + "/lv/pairbad/";
  WriteLayer(bad + "Left_01a.png", {{{1, 1, 3, 3}, kRed}});
  WriteBytes(bad + "Right_01b.png", "not a picture");
  const auto before = FolderBytes(bad);
  Run(L"buildlevel pair lv/pairbad");
  // The broken file is named, and the whole folder is left as it was.
  EXPECT_EQ(log.Count(L"Error: Can't open image file \"lv/pairbad/Right_01b.png\""), 1);
  EXPECT_TRUE(FolderBytes(bad) == before);
}

TEST_F(LevelBuilderTest, PairExportNumbersBySortedPlace) {
  const std::string dir = folders.Program() + "/lv/items/";
  // Sorted without regard to case, A_hat is 1, b_cup is 2 and c_jug is 3.
  WriteLayer(dir + "b_cup.png", {{{10, 10, 64, 20}, kRed}});
  WriteLayer(dir + "A_hat.png", {{{0, 0, 5, 9}, kRed}});
  WriteLayer(dir + "c_jug.png", {{{3, 4, 33, 17}, kRed}});
  Run(L"buildlevel pair lv/items exportImages");
  const std::vector<Element> assets = ReadChildren(dir + "asset.xml", L"assets/pairImages");
  ASSERT_EQ(assets.size(), 3u);
  // The assets run from the last number to the first.
  EXPECT_EQ(assets[0].Get(L"name"), L"levobj_image_003");
  EXPECT_EQ(assets[0].Get(L"src"), L"lv/items/object_003.png");
  EXPECT_EQ(assets[2].Get(L"name"), L"levobj_image_001");
  // Power-of-two canvases: 5x9 becomes 8x16, 64x20 becomes 128x32 (strictly greater), and 33x17
  // becomes 64x32.
  EXPECT_EQ(ImageSize(dir + "object_001.png"), LLF::Rect(0, 0, 8, 16));
  EXPECT_EQ(ImageSize(dir + "object_002.png"), LLF::Rect(0, 0, 128, 32));
  EXPECT_EQ(ImageSize(dir + "object_003.png"), LLF::Rect(0, 0, 64, 32));
  EXPECT_EQ(log.Count(L"Pair level assets have been created!"), 1);
  const std::vector<std::string> want = {"asset.xml", "object_001.png", "object_002.png", "object_003.png"};
  // After an export only the asset file and the cuts remain; the source layers are removed.
  EXPECT_EQ(Names(dir), want);

  // One layer that does not load: nothing is cut, every layer stays.
  const std::string bad = folders.Program() + "/lv/itemsbad/";
  WriteLayer(bad + "item_001.png", {{{1, 1, 3, 3}, kRed}});
  WriteBytes(bad + "item_002.png", "broken");
  WriteLayer(bad + "item_003.png", {{{1, 1, 3, 3}, kRed}});
  const auto before = FolderBytes(bad);
  Run(L"buildlevel pair lv/itemsbad exportImages");
  // The middle file is not a picture, so neither item 1 nor item 3 is cut.
  EXPECT_TRUE(FolderBytes(bad) == before);
}

TEST_F(LevelBuilderTest, ALayerWithoutAlphaIsKeptWholeAndOpaqueWithAWarning) {
  const std::string dir = folders.Program() + "/lv/rgb/";
  // An opaque RGB layer with the type word left out, so the level is a Seek level with one
  // background.
  WriteLayer(dir + "Layer_base.png", {{{0, 0, 30, 20}, kBlue}}, 800, 600, false);
  Run(L"buildlevel lv/rgb");
  EXPECT_EQ(log.Count(L"has no alpha; it is kept whole."), 1);
  const std::vector<Element> level = ReadChildren(dir + "level.xml");
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0].Get(L"dims"), L"800,600");
  std::unique_ptr<LLF::Image> cut(
      LLF::ImagesManager::GetInstance().LoadImage(LLF::FromOsPath(dir + "background.png"), L"", true, true));
  ASSERT_NE(cut, nullptr);
  LLF::Color c;
  // The last pixel of the blue square keeps full alpha once it is saved.
  cut->GetPixel(&c, 29, 19);
  EXPECT_EQ(c.a, 255);
}

// What the builder refuses before it writes anything, each time saying what
// to change: an absolute folder, layers of another size than the screen's,
// and a Seek folder without its "_base" layer (naming the layers it found).
TEST_F(LevelBuilderTest, ItRefusesAbsoluteFoldersWrongSizesAndASeekLevelWithoutItsBase) {
  const std::string root = folders.Program() + "/lv/";
  // 640x480 layers are refused before any cut is made.
  WriteLayer(root + "small/Layer_base.png", {{{0, 0, 640, 480}, kBlue}}, 640, 480);
  WriteLayer(root + "small/O_lamp.png", {{{10, 10, 20, 20}, kRed}}, 640, 480);
  WriteLayer(root + "nobase/O_lamp.png", {{{10, 10, 20, 20}, kRed}});
  // There is no "_base" layer here; the refusal lists the names it found, sorted: Background,
  // Lamp.
  WriteLayer(root + "nobase/S_background.png", {{{0, 0, 800, 600}, kBlue}});
  WriteLayer(root + "pairsmall/Left_01a.png", {{{10, 10, 20, 20}, kRed}}, 640, 480);
  const struct {
    std::wstring line;
    std::string folder;
    const wchar_t* told;
  } cases[] = {
      {L"buildlevel seek " + LLF::FromOsPath(root) + L"nobase", "nobase",
       L"is absolute; give it relative to the game's folder"},
      {L"buildlevel seek lv/small", "small",
       L"Error: Layer \"Layer_base.png\" is 640x480; Seek layers must be 800x600"},
      {L"buildlevel lv/nobase", "nobase",
       L"a Seek level needs one whose name ends in \"_base\" (as scene_base.png). The layer names found: "
       L"Background, Lamp. Nothing has been built."},
      {L"buildlevel pair lv/pairsmall", "pairsmall",
       L"Error: Layer \"Left_01a.png\" is 640x480; Pair scene layers must be 800x600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(LLF::WideToAnsi(c.line));
    // The nobase folder is used twice; each case takes its own before-copy, so both runs must
    // leave it unchanged.
    const auto before = FolderBytes(root + c.folder);
    Run(c.line);
    EXPECT_EQ(log.Count(c.told), 1);
    EXPECT_TRUE(FolderBytes(root + c.folder) == before);
  }
}

// A scene names the item library its command names (the asset.xml an
// export wrote); without one, the game's own.
TEST_F(LevelBuilderTest, APairSceneNamesTheLibraryItIsGiven) {
  const std::string root = folders.Program() + "/lv/";
  // Both scenes get identical layers, so only the library named in the command tells their level
  // files apart.
  for (const char* scene : {"mine", "default"}) {
    WriteLayer(root + scene + "/Left_01a.png", {{{10, 10, 20, 20}, kRed}});
    WriteLayer(root + scene + "/Right_02b.png", {{{500, 10, 20, 20}, kRed}});
  }
  // The library given here does not exist in this test, and that is what the error below reports.
  Run(L"buildlevel pair lv/mine lv/items/asset.xml");
  Run(L"buildlevel pair lv/default");
  EXPECT_NE(ReadBytes(root + "mine/level.xml").find("assetFile=\"lv/items/asset.xml\""), std::string::npos);
  EXPECT_NE(ReadBytes(root + "default/level.xml").find("assetFile=\"images/levels/pair/items/asset.xml\""),
            std::string::npos);
  // The library is not there: the rule says so, and the level is not
  // called created.
  EXPECT_EQ(log.Count(L"Error: lv/mine/level.xml: assetFile \"lv/items/asset.xml\" names no file"), 1);
  EXPECT_EQ(log.Count(L"Level has been created!"), 0);
  // A scene folder without an asset.xml gets the one the level list and the
  // game need: an empty LEVOBJECTS list, UTF-8 with its byte-order mark, as
  // the build takes it. (One already there is kept: the test above.)
  for (const char* scene : {"mine", "default"}) {
    SCOPED_TRACE(scene);
    const std::string asset = root + scene + "/asset.xml";
    // The created asset file starts with the UTF-8 byte-order mark.
    EXPECT_EQ(ReadBytes(asset).rfind("\xEF\xBB\xBF", 0), 0u);
    LLF::XmlDoc doc;
    ASSERT_TRUE(doc.LoadFromFile(LLF::FromOsPath(asset)));
    // The empty list sits at game/assets/LEVOBJECTS under the root.
    const LLF::XmlElement* list = doc.GetRoot()->GetChildByPath(L"game/assets/LEVOBJECTS");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetChildsCount(), 0);
  }
}

}  // namespace
}  // namespace QmTest
