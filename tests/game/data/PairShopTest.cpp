// The Pair levels' shops as the generated data folder holds them: every
// item of every scene stands on a shelf or the counter (its foot on the
// ledge's top face, under what is above) or hangs from a hook of the
// pegboard (the hook through its top pixels), clear of the sign and the
// window and of the other items of its pane; and each level has a shop of
// its own, which its panes show in the game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../modes/pair/PairLevelFixture.h"
#include "GeneratedPictures.h"
#include "HeadlessVoyage.h"
#include "core/StringUtils.h"
#include "families/PairPictures.h"
#include "image/CodecPng.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "modes/pair/PairModeScene.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace QmTest {
namespace {

using Datagen::PairPictures;

std::string Attribute(LLF::XmlElement& element, const wchar_t* name) {
  return LLF::WideToAnsi(element.GetAttribute(name, std::wstring()).GetValue());
}

class PairShopTest : public GeneratedPicturesTest {
 protected:
  std::string Source(const std::string& file, const wchar_t* list, const std::string& name) const {
    return GeneratedPicturesTest::Source(file, list, LLF::AnsiToWide(name));
  }
};

// The mean channel difference (0 to 255) of two pictures of one size, on
// every step-th pixel of every step-th row.
double Apart(const LLF::Image& a, const LLF::Image& b, int step) {
  double sum = 0.0;
  int n = 0;
  for (int y = 0; y < int(a.GetHeight()); y += step) {
    for (int x = 0; x < int(a.GetWidth()); x += step) {
      LLF::Color p;
      LLF::Color q;
      a.GetPixel(&p, x, y);
      b.GetPixel(&q, x, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      n += 3;
    }
  }
  return n ? sum / n : 0.0;
}

// Whether the picture is opaque within its top three rows and two columns
// of x: where a hook through its top pixels holds it.
bool TopOpaqueNear(const LLF::Image& picture, int x) {
  for (int y = 0; y < 3 && y < int(picture.GetHeight()); ++y) {
    for (int dx = -2; dx <= 2; ++dx) {
      LLF::Color c;
      if (x + dx < 0 || x + dx >= int(picture.GetWidth())) continue;
      picture.GetPixel(&c, x + dx, y);
      if (c.a >= 128) return true;
    }
  }
  return false;
}

TEST_F(PairShopTest, EveryItemStandsOnALedgeOrHangsFromAHookClearOfTheSignAndWindow) {
  int items = 0;
  for (const PairPictures::Level& made : PairPictures::Levels()) {
    const std::string levelFolder = std::string(made.folder) + "/";
    SCOPED_TRACE(levelFolder);
    const auto file = Xml(levelFolder + "level.xml");
    ASSERT_TRUE(file);
    LLF::XmlElement* root = file->GetRoot()->FindChild(L"level");
    ASSERT_NE(root, nullptr);
    const std::string library = Attribute(*root, L"assetFile");
    for (int s = 0; s < root->GetChildsCount(); ++s) {
      LLF::XmlElement* scene = root->GetChild(s);
      if (scene->IsComment()) continue;
      SCOPED_TRACE(LLF::WideToAnsi(scene->GetName()));
      std::vector<PairPictures::Box> panes[2];
      for (int i = 0; i < scene->GetChildsCount(); ++i) {
        LLF::XmlElement* object = scene->GetChild(i);
        if (object->IsComment()) continue;
        const std::string name = Attribute(*object, L"name");
        SCOPED_TRACE(name);
        const int side = Attribute(*object, L"pane") == "left" ? 0 : 1;
        int x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(std::sscanf(Attribute(*object, L"pos").c_str(), "%d,%d", &x, &y), 2);
        ASSERT_EQ(std::sscanf(Attribute(*object, L"dims").c_str(), "%d,%d", &w, &h), 2);
        const PairPictures::Box box{x - PairPictures::kPaneLeft[side], y - PairPictures::kPaneTop, w, h};
        ++items;
        for (const PairPictures::Box& clear : PairPictures::KeepClear()) {
          EXPECT_FALSE(box.Meets(clear, 0)) << "over the sign or the window, at " << box.x << "," << box.y;
        }
        for (const PairPictures::Box& other : panes[side]) {
          EXPECT_FALSE(box.Meets(other, 0)) << "over another item of its pane";
        }
        panes[side].push_back(box);
        bool stands = false;
        for (const PairPictures::Ledge& ledge : PairPictures::Ledges()) {
          stands = stands || (box.y + box.h == ledge.top + PairPictures::kSink && box.x >= ledge.left &&
                              box.x + box.w <= ledge.right && box.y >= ledge.ceiling);
        }
        bool hangs = false;
        const std::unique_ptr<LLF::Image> picture = Load(Source(library, L"pairImages", "pair_" + name));
        ASSERT_TRUE(picture);
        for (const PairPictures::Hook& hook : PairPictures::Hooks()) {
          hangs = hangs ||
                  (box.y == hook.y + 1 && hook.x >= box.x && hook.x < box.x + box.w &&
                   box.y + box.h <= PairPictures::kBoardBottom && TopOpaqueNear(*picture, hook.x - box.x));
        }
        EXPECT_TRUE(stands || hangs)
            << "neither standing on a shelf or the counter nor hanging from a hook, at " << box.x << ","
            << box.y << " (" << w << " x " << h << ")";
      }
    }
  }
  EXPECT_GE(items, 100);
}

// Each level names a shop picture of its own as the scenes' background,
// and no two levels' shops look alike; the panes of its scenes show it.
TEST_F(PairShopTest, EachLevelHasAShopOfItsOwnThatItsPanesShow) {
  std::vector<std::unique_ptr<LLF::Image>> shops;
  std::vector<std::string> names;
  for (const PairPictures::Level& made : PairPictures::Levels()) {
    const std::string levelFolder = std::string(made.folder) + "/";
    SCOPED_TRACE(levelFolder);
    const std::string src = Source(levelFolder + "asset.xml", L"LEVOBJECTS", "lp_background");
    ASSERT_EQ(src.rfind(levelFolder, 0), 0u) << "the level's assets name no shop of its own: " << src;
    std::unique_ptr<LLF::Image> shop = Load(src);
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->GetWidth(), 800u);
    ASSERT_EQ(shop->GetHeight(), 600u);
    for (size_t k = 0; k < shops.size(); ++k) {
      EXPECT_GT(Apart(*shop, *shops[k], 4), 8.0) << "the shop looks like " << names[k] << "'s";
    }
    shops.push_back(std::move(shop));
    names.push_back(levelFolder);
  }

  // In the game, the first scene of each level shows the level's own shop.
  PairLevelFixture fixture;
  ASSERT_TRUE(fixture.Ready());
  for (size_t k = 0; k < names.size(); ++k) {
    SCOPED_TRACE(names[k]);
    const std::string name = names[k].substr(std::string("levels/").size(), names[k].size() - 8);
    GameModePair* mode = fixture.Start(name);
    ASSERT_NE(mode, nullptr);
    PairModeScene* scene = mode->GetBoard().GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    LLF::Image* shown = scene->GetImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Apart(*shown, *shops[k], 7), 0.0) << "the panes do not show the level's own shop";
    fixture.Release();
  }
}

}  // namespace
}  // namespace QmTest
