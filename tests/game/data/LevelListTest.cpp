// The level list of the generated data as a player meets it: every wallpaper
// is won once over the game, each award on a gallery page the gallery can
// turn to when it is won (whatever level of an open group is won first),
// every level starts in its mode, and the map's opening keeps its title off
// the compass rose and its boat on the river.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameAtMenu.h"
#include "HeadlessVoyage.h"
#include "ModeDriver.h"
#include "core/StringUtils.h"
#include "families/MapPictures.h"
#include "image/CodecPng.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "map/ZentaLevelMap.h"
#include "math/Vector2.h"
#include "model/XmlDocEx.h"
#include "modes/GameMode.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace QmTest {
namespace {

constexpr int kWallpapers = 20;
constexpr int kPerPage = 4;

struct Listed {
  int day;
  int group;
  int wallpaper;
  std::string name;
};

// The levels of the list in file order; false when it does not read.
bool ReadList(const std::string& folder, std::vector<Listed>& levels) {
  LLF::XmlDoc doc;
  if (!doc.LoadFromFile(LLF::FromOsPath(folder + "scripts/game/levels.xml"))) return false;
  LLF::XmlElement* root = doc.GetRoot()->FindChild(L"gamelevels");
  int day = 0;
  for (int d = 0; root && d < root->GetChildsCount(); ++d) {
    LLF::XmlElement* dayElement = root->GetChild(d);
    if (dayElement->IsComment()) continue;
    for (int l = 0; l < dayElement->GetChildsCount(); ++l) {
      LLF::XmlElement* level = dayElement->GetChild(l);
      if (level->IsComment()) continue;
      levels.push_back({day, level->GetAttribute(L"group", -1).AsInt(),
                        level->GetAttribute(L"wallpaper", -1).AsInt(),
                        LLF::WideToAnsi(level->GetAttribute(L"name", std::wstring()).GetValue())});
    }
    ++day;
  }
  return root != nullptr;
}

// Each wallpaper is won by exactly one level. The gallery turns forward
// only to a page holding a won wallpaper, so an award on page p can be seen
// only when every page from the second to p holds one: days and their
// groups open in turn and the levels of an open group in any order, so
// each award must find those pages filled by the groups before its own.
TEST(LevelListTest, EveryWallpaperIsWonOnceAndEachAwardCanBeSeenWhenWon) {
  std::vector<Listed> levels;
  ASSERT_TRUE(ReadList(GeneratedDataFolder(), levels));
  std::map<int, std::vector<std::string>> awardedBy;
  for (const Listed& level : levels) awardedBy[level.wallpaper].push_back(level.name);
  for (int w = 0; w < kWallpapers; ++w) {
    EXPECT_EQ(awardedBy[w].size(), 1u)
        << "wallpaper " << w << " is won by " << testing::PrintToString(awardedBy[w]);
  }
  EXPECT_EQ(awardedBy.count(-1), 0u) << "levels without an award: " << testing::PrintToString(awardedBy[-1]);

  std::set<int> pagesBefore;  // pages holding an award of the groups played before
  std::map<std::pair<int, int>, std::vector<const Listed*>> groups;
  for (const Listed& level : levels) groups[{level.day, level.group}].push_back(&level);
  for (const auto& [key, members] : groups) {
    for (const Listed* level : members) {
      if (level->wallpaper < 0) continue;
      for (int page = 1; page < level->wallpaper / kPerPage; ++page) {
        EXPECT_TRUE(pagesBefore.count(page))
            << level->name << " (day " << key.first + 1 << ", group " << key.second << ") awards wallpaper "
            << level->wallpaper << ", but gallery page " << page + 1 << " may still be empty then";
      }
    }
    for (const Listed* level : members) {
      if (level->wallpaper >= 0) pagesBefore.insert(level->wallpaper / kPerPage);
    }
  }
}

// Every level of the list starts in the play mode its type names, from its
// folder of the generated data.
TEST(LevelListTest, EveryLevelOfTheListStartsInItsMode) {
  GameAtMenu game{true};
  ASSERT_TRUE(game.Start());
  ModeDriver driver;
  game->SetStateMachine(&driver);
  const int days = ZentaLevelMap::GetDaysCount();
  EXPECT_EQ(days, 4);
  int started = 0;
  for (int day = 0; day < days; ++day) {
    ZentaLevelMap::SetCurrentDay(day);
    for (int level = 0; level < ZentaLevelMap::GetLevelsCount(day); ++level) {
      const LevelInfo info = ZentaLevelMap::GetLevelInfo(day, level);
      SCOPED_TRACE(LLF::WideToAnsi(info.name));
      GameMode* mode = driver.Restart(info);
      ASSERT_NE(mode, nullptr) << "the level did not load";
      EXPECT_EQ(mode->GetLevelInfo().name, info.name);
      // The board plays once the screen's opening fade is over.
      for (int i = 0; i < 200 && !(driver.host.GetMode() == mode && mode->IsPlaying()); ++i) game->Frame(50);
      EXPECT_TRUE(driver.host.GetMode() == mode && mode->IsPlaying()) << "the level plays";
      ++started;
    }
  }
  driver.Release();
  game->Stop();
  EXPECT_EQ(started, 20);
}

class MapOpeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    png = LLF::ImagesManager::GetInstance().RegisterCodec(&LLF::CodecPng::GetInstance());
    folder = GeneratedDataFolder();
    ASSERT_TRUE(effects.LoadFromFile(LLF::FromOsPath(folder + "scripts/effects.xml")));
    ASSERT_TRUE(layout.LoadFromFile(LLF::FromOsPath(folder + "scripts/dialogs/levelsmap.xml")));
    page = Png("images/levelsmap/page.png");
    ASSERT_TRUE(page);
  }
  void TearDown() override {
    if (png) LLF::ImagesManager::GetInstance().UnregisterCodec(&LLF::CodecPng::GetInstance());
  }

  std::unique_ptr<LLF::Image> Png(const std::string& relative) {
    return std::unique_ptr<LLF::Image>(
        LLF::CodecPng::GetInstance().LoadFromFile(LLF::FromOsPath(folder + relative)));
  }

  // Where a drawing of the opening stands over its way: its place in the
  // layout, then every tenth of each mover of its effect.
  std::vector<LLF::Vector2> Path(const std::wstring& control, const std::wstring& effectName) {
    std::vector<LLF::Vector2> path;
    LLF::XmlElement* section = layout.GetSection(L"levelsmap");
    LLF::XmlElement* animation = section ? HLF::XmlDocEx::FindNamedChild(*section, L"mapanimation") : nullptr;
    LLF::XmlElement* drawing = animation ? HLF::XmlDocEx::FindNamedChild(*animation, control) : nullptr;
    LLF::XmlElement* effect = HLF::XmlDocEx::FindNamedChild(*effects.GetDocumentElement(), effectName);
    if (!drawing || !effect) return path;
    path.push_back(drawing->GetAttribute(L"pos", LLF::Vector2()).GetFloatPair());
    for (int i = 0; i < effect->GetChildsCount(); ++i) {
      LLF::XmlElement* mover = effect->GetChild(i);
      if (mover->GetName() != L"mover") continue;
      const LLF::Vector2 from = mover->GetAttribute(L"startPosition", LLF::Vector2()).GetFloatPair();
      const LLF::Vector2 to = mover->GetAttribute(L"endPosition", LLF::Vector2()).GetFloatPair();
      for (int k = 0; k <= 10; ++k) {
        const float t = float(k) / 10.0f;
        path.push_back(LLF::Vector2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
      }
    }
    return path;
  }

  // The page's river and pools: the water's blue-green over the parchment.
  bool WaterAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= int(page->GetWidth()) || y >= int(page->GetHeight())) return false;
    LLF::Color c;
    page->GetPixel(&c, x, y);
    return c.g > c.r + 6;
  }

  bool png = false;
  std::string folder;
  HLF::XmlDocEx effects;
  HLF::XmlDocEx layout;
  std::unique_ptr<LLF::Image> page;
};

// Wherever the title moves, none of its letters covers the compass rose.
TEST_F(MapOpeningTest, TheTitleStaysClearOfTheCompassRose) {
  const std::unique_ptr<LLF::Image> title = Png("images/levelsmap/anim_title.png");
  ASSERT_TRUE(title);
  const std::vector<LLF::Vector2> path = Path(L"anim_title", L"MapAnimTitleShow");
  ASSERT_GT(path.size(), 1u);
  const float reach = 40.0f + 4.0f;  // the star's points and a little air
  for (const LLF::Vector2& at : path) {
    int over = 0;
    for (int y = 0; y < int(title->GetHeight()); ++y) {
      for (int x = 0; x < int(title->GetWidth()); ++x) {
        LLF::Color c;
        title->GetPixel(&c, x, y);
        if (c.a < 64) continue;
        const float dx = at.x + float(x) - Datagen::MapPictures::kCompassX;
        const float dy = at.y + float(y) - Datagen::MapPictures::kCompassY;
        over += dx * dx + dy * dy < reach * reach ? 1 : 0;
      }
    }
    EXPECT_EQ(over, 0) << "the title at " << at.x << "," << at.y << " covers the compass";
  }
}

// Where the title comes to rest, its letters (the subtitle too) stand on
// the bare parchment, over none of the page's water.
TEST_F(MapOpeningTest, TheTitleRestsClearOfTheWater) {
  const std::unique_ptr<LLF::Image> title = Png("images/levelsmap/anim_title.png");
  ASSERT_TRUE(title);
  const std::vector<LLF::Vector2> path = Path(L"anim_title", L"MapAnimTitleShow");
  ASSERT_GT(path.size(), 1u);
  const LLF::Vector2 rest = path.back();
  int wet = 0;
  int letters = 0;
  for (int y = 0; y < int(title->GetHeight()); ++y) {
    for (int x = 0; x < int(title->GetWidth()); ++x) {
      LLF::Color c;
      title->GetPixel(&c, x, y);
      if (c.a < 64) continue;
      ++letters;
      // A few pixels round each letter, so a pool's rim does not touch it.
      bool water = false;
      for (int d = -4; d <= 4 && !water; d += 4) {
        for (int e = -4; e <= 4 && !water; e += 4) water = WaterAt(int(rest.x) + x + d, int(rest.y) + y + e);
      }
      wet += water ? 1 : 0;
    }
  }
  ASSERT_GT(letters, 1000);
  EXPECT_EQ(wet, 0) << "the title resting at " << rest.x << "," << rest.y << " has " << wet
                    << " pixels of its letters over the page's water";
}

// The boat's keel (the lowest drawn pixel of each of its columns) lies on
// the page's water wherever the boat is shown.
TEST_F(MapOpeningTest, TheBoatRowsOnTheWaterOnly) {
  const std::unique_ptr<LLF::Image> boat = Png("images/levelsmap/anim_boat.png");
  ASSERT_TRUE(boat);
  std::vector<std::pair<int, int>> keel;
  for (int x = 0; x < int(boat->GetWidth()); ++x) {
    for (int y = int(boat->GetHeight()) - 1; y >= 0; --y) {
      LLF::Color c;
      boat->GetPixel(&c, x, y);
      if (c.a >= 128) {
        keel.emplace_back(x, y);
        break;
      }
    }
  }
  ASSERT_GT(keel.size(), 20u);
  const std::vector<LLF::Vector2> path = Path(L"anim_boat", L"MapAnimBoatShow");
  ASSERT_GT(path.size(), 1u);
  for (const LLF::Vector2& at : path) {
    size_t wet = 0;
    for (const auto& [x, y] : keel) wet += WaterAt(int(at.x) + x, int(at.y) + y) ? 1 : 0;
    EXPECT_GE(wet * 10, keel.size() * 9)
        << "the boat at " << at.x << "," << at.y << " stands on land: " << wet << " of " << keel.size()
        << " keel points on water";
  }
}

}  // namespace
}  // namespace QmTest
