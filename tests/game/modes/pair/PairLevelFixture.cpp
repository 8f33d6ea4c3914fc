/*
 * Builds the Pair test level on disk and drives it through the shell for the tests. The
 * constructor starts the shell, attaches the mode driver, turns tips off, writes the item pictures
 * and their list, and then writes the standard level. It sets ready only when every step
 * succeeded, so tests check Ready before anything else. Start hands the host a LevelInfo for one
 * folder and steps a frame; StartRunning and Run then advance the manual clock. Var and SetVar
 * read and write profile attributes, by default under the level's path.
 */
#include "PairLevelFixture.h"

#include <filesystem>
#include <fstream>

#include "ProfileVars.h"
#include "core/StringUtils.h"
#include "image/Image.h"
#include "image/ImagesManager.h"

namespace QmTest {

namespace {

// When no image is given, the picture name is "pair_" plus the item name, which matches the names
// WriteItems lists; every item is 64 x 64.
std::string Item(const char* name, const char* pane, int x, int y, const char* image = nullptr) {
  return std::string("    <object name=\"") + name + "\" dims=\"64,64\" pane=\"" + pane + "\" imgName=\"" +
         (image ? std::string(image) : "pair_" + std::string(name)) + "\" pos=\"" + std::to_string(x) + "," +
         std::to_string(y) + "\" />\n";
}

// The level's own item pictures: 64 x 64 squares of one colour each, the
// ring's with a clear hole of 24 x 24 at its centre, so a test knows what is
// opaque where.
bool WriteItems(const std::string& programFolder) {
  const std::string folder = programFolder + "/" + PairLevelFixture::kItemFolder;
  std::filesystem::create_directories(folder);
  const struct {
    const char* name;
    LLF::Color colour;
  } items[] = {
      {"ball_red", LLF::Color(214, 48, 48, 255)},   {"star_blue", LLF::Color(44, 96, 214, 255)},
      {"ring_green", LLF::Color(40, 156, 64, 255)}, {"diamond_yellow", LLF::Color(240, 196, 30, 255)},
      {"ball_blue", LLF::Color(44, 96, 214, 255)},  {"triangle_green", LLF::Color(40, 156, 64, 255)}};
  std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<game><assets><pairImages>\n";
  const LLF::Color clear(0, 0, 0, 0);
  for (const auto& item : items) {
    LLF::Image image(64, 64, LLF::IMGFORMAT_R8G8B8A8);
    const bool holed = std::string(item.name) == "ring_green";
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // The hole spans 20..43 on both axes: 24 pixels, centred because (64 - 24) / 2 = 20. With
        // the ring at (100,300), the point (132,332) falls in the hole.
        const bool hole = holed && x >= 20 && x < 44 && y >= 20 && y < 44;
        image.SetPixel(x, y, hole ? &clear : &item.colour);
      }
    }
    // The path is relative to the program folder, so the same string serves both for saving the
    // file and as the list's src.
    const std::string file = std::string(PairLevelFixture::kItemFolder) + item.name + ".png";
    if (!LLF::ImagesManager::GetInstance().SaveImage(&image, LLF::FromOsPath(programFolder + "/" + file))) {
      return false;
    }
    list += std::string("<image name=\"pair_") + item.name + "\" src=\"" + file + "\" />\n";
  }
  std::ofstream out(folder + "asset.xml", std::ios::binary);
  out << list << "</pairImages></assets></game>\n";
  // A failed image save has already returned false, so this reports only whether the list was
  // written.
  return bool(out);
}

}  // namespace

const char* const PairLevelFixture::kItemFolder = "levels/t_items/";

const char* const PairLevelFixture::kStandardScenes = [] {
  // The string is static so the returned c_str stays valid for the whole run; a local string would
  // leave the pointer dangling.
  static const std::string scenes =
      "  <scene_01>\n" + Item("ball_red", "left", 100, 300) + Item("star_blue", "left", 250, 100) +
      Item("ring_green", "left", 100, 300) + Item("ghost", "left", 250, 300, "no_such_icon") +
      "    <!-- the right pane -->\n" + Item("ring_green", "right", 500, 300) +
      Item("diamond_yellow", "right", 600, 100) + Item("ghost", "right", 650, 300, "no_such_icon") +
      "  </scene_01>\n  <scene_02>\n" + Item("ball_blue", "left", 100, 100) +
      Item("triangle_green", "left", 200, 200) + Item("ball_blue", "right", 500, 100) +
      Item("diamond_yellow", "right", 600, 200) + "  </scene_02>\n";
  return scenes.c_str();
}();

// The demo levels come along, for the tests that draw them.
PairLevelFixture::PairLevelFixture() : start(true) {
  if (!start.Start()) {
    return;
  }
  start->SetStateMachine(&driver);
  // If either step fails, ready stays false and no level is written.
  if (!SetTips(false) || !WriteItems(start.Program())) {
    return;
  }
  WriteLevel("t_pair", kStandardScenes);
  ready = true;
}

PairLevelFixture::~PairLevelFixture() {
  // The driver is released while it is still the shell's state machine; only then is it detached
  // and the shell stopped.
  driver.Release();
  start->SetStateMachine(nullptr);
  start->Stop();
}

void PairLevelFixture::WriteLevel(const std::string& name, const std::string& scenes, bool assetFile) {
  const std::string folder = "levels/" + name + "/";
  start.Folders().WriteProgramFile(
      folder + "level.xml",
      std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<level type=\"pair\"") +
          (assetFile ? std::string(" assetFile=\"") + kItemFolder + "asset.xml\"" : std::string()) + ">\n" +
          scenes + "</level>\n");
  // Each level folder gets an empty LEVOBJECTS list; the items come from the shared list that
  // assetFile names.
  start.Folders().WriteProgramFile(folder + "asset.xml",
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<game><assets><LEVOBJECTS />"
                                   "</assets></game>\n");
}

GameModePair* PairLevelFixture::Start(const std::string& name) {
  LevelInfo info;
  info.folder = L"levels/" + LLF::FromOsPath(name) + L"/";
  // The name is t_pair for every folder, the same name that LevelPath uses.
  info.name = L"t_pair";
  info.type = L"pair";
  info.musicAsset = L"LEVMUSIC_A";
  info.level = 1;
  info.day = 0;
  if (!driver.host.StartLevel(info, &driver)) {
    return nullptr;
  }
  // One 16 ms frame is stepped after the host accepts the level, before the mode is looked up.
  start->Frame(16);
  return Mode();
}

GameModePair* PairLevelFixture::StartRunning(const std::string& name) {
  GameModePair* mode = Start(name);
  if (mode) {
    Run(4500);
  }
  return mode;
}

void PairLevelFixture::Run(unsigned total, unsigned step) {
  // Partial steps round up: a total of 150 with a step of 100 runs two frames, 200 ms in all.
  for (unsigned t = 0; t < total; t += step) {
    start->Frame(step);
  }
}

void PairLevelFixture::Click(int x, int y) {
  start.Click(x, y);
}

std::wstring PairLevelFixture::Var(const std::wstring& attribute, const std::wstring& path) {
  return ProfileVar(path, attribute);
}

void PairLevelFixture::SetVar(const std::wstring& attribute, const std::wstring& value,
                              const std::wstring& path) {
  SetProfileVar(path, attribute, value);
}

}  // namespace QmTest
