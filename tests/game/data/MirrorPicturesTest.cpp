// The Mirror levels' pictures as a player meets them: the picture the
// halves join into at the end of a level is one place, its sides no copy of
// its middle, no drawing in it twice, none cut by its edges or the halves';
// every difference changes clearly what its half shows; and every
// difference is one a player can name, no level's the same thing as
// another's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GeneratedPictures.h"
#include "HeadlessVoyage.h"
#include "clipart/ObjectCatalog.h"
#include "core/StringUtils.h"
#include "families/MirrorPictures.h"
#include "image/CodecPng.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;
using Datagen::MirrorPictures;

// A Mirror level as its files give it.
struct MirrorFiles {
  std::string folder;
  std::unique_ptr<LLF::Image> half;
  std::unique_ptr<LLF::Image> wide;
  struct Difference {
    int x = 0, y = 0, w = 0, h = 0;
    std::string image;
    std::unique_ptr<LLF::Image> picture;
  };
  std::vector<Difference> differences;
};

class MirrorPicturesTest : public GeneratedPicturesTest {
 protected:
  static std::string Text(LLF::XmlElement& element, const wchar_t* key) {
    return LLF::WideToAnsi(element.GetAttribute(key, std::wstring()).GetValue());
  }

  // Every Mirror level of the level list, read whole; a failure is recorded.
  std::vector<MirrorFiles> Levels() const {
    std::vector<MirrorFiles> levels;
    const auto list = Xml("scripts/game/levels.xml");
    LLF::XmlElement* days = list ? list->GetRoot()->FindChild(L"gamelevels") : nullptr;
    EXPECT_NE(days, nullptr);
    for (int d = 0; days && d < days->GetChildsCount(); ++d) {
      LLF::XmlElement* day = days->GetChild(d);
      for (int l = 0; !day->IsComment() && l < day->GetChildsCount(); ++l) {
        LLF::XmlElement* level = day->GetChild(l);
        if (level->IsComment() || Text(*level, L"type") != "mirror") continue;
        levels.push_back(Read(Text(*level, L"folder")));
      }
    }
    EXPECT_EQ(levels.size(), 4u);
    return levels;
  }

  MirrorFiles Read(const std::string& levelFolder) const {
    SCOPED_TRACE(levelFolder);
    MirrorFiles level;
    level.folder = levelFolder;
    std::map<std::string, std::string> sources;
    const auto assets = Xml(levelFolder + "asset.xml");
    LLF::XmlElement* list = assets ? assets->GetRoot()->GetChildByPath(L"game/assets/LEVOBJECTS") : nullptr;
    EXPECT_NE(list, nullptr);
    for (int i = 0; list && i < list->GetChildsCount(); ++i) {
      if (!list->GetChild(i)->IsComment())
        sources[Text(*list->GetChild(i), L"name")] = Text(*list->GetChild(i), L"src");
    }
    const auto file = Xml(levelFolder + "level.xml");
    LLF::XmlElement* root = file ? file->GetRoot()->FindChild(L"level") : nullptr;
    EXPECT_NE(root, nullptr);
    for (int i = 0; root && i < root->GetChildsCount(); ++i) {
      LLF::XmlElement* element = root->GetChild(i);
      if (element->IsComment()) continue;
      if (element->GetName() == L"background") {
        level.half = Load(sources[Text(*element, L"imgName")]);
        level.wide = Load(sources[Text(*element, L"wideImgName")]);
      } else {
        MirrorFiles::Difference d;
        d.image = Text(*element, L"imgName");
        EXPECT_EQ(std::sscanf(Text(*element, L"pos").c_str(), "%d,%d", &d.x, &d.y), 2);
        EXPECT_EQ(std::sscanf(Text(*element, L"dims").c_str(), "%d,%d", &d.w, &d.h), 2);
        d.picture = Load(sources[d.image]);
        EXPECT_TRUE(d.picture) << d.image;
        level.differences.push_back(std::move(d));
      }
    }
    EXPECT_TRUE(level.half && level.wide) << "the picture or the wide picture does not load";
    return level;
  }
};

LLF::Color Pixel(const LLF::Image& picture, int x, int y) {
  LLF::Color c;
  picture.GetPixel(&c, x, y);
  return c;
}

// The picture's brightness, row by row.
std::vector<float> Brightness(const LLF::Image& picture) {
  const int w = int(picture.GetWidth());
  const int h = int(picture.GetHeight());
  std::vector<float> light(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const LLF::Color c = Pixel(picture, x, y);
      light[size_t(y) * w + x] = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    }
  }
  return light;
}

// The share of the blocks of a side of the joined picture (x from left,
// 200 wide) that are the blocks of its middle a mapping of columns gives,
// darker or lighter as a whole: their brightness, scaled by the factor that
// fits best, within 3 of 255 on average. Blocks with little to tell along
// their rows (sky, snow) are not judged.
double SideCopiedBy(const std::vector<float>& light, int width, int left, int (*map)(int x, int left)) {
  constexpr int kBlock = 16;
  const auto at = [&](int x, int y) { return light[size_t(y) * width + x]; };
  const int height = int(light.size()) / width;
  int judged = 0;
  int copied = 0;
  for (int y = 0; y + kBlock <= height; y += kBlock) {
    for (int x = left; x + kBlock <= left + MirrorPictures::kHalfLeft; x += kBlock) {
      float detail = 0.0f;
      float ab = 0.0f;
      float bb = 0.0f;
      for (int j = 0; j < kBlock; ++j) {
        for (int i = 0; i < kBlock; ++i) {
          if (i > 0) detail += std::fabs(at(x + i, y + j) - at(x + i - 1, y + j));
          const float a = at(x + i, y + j);
          const float b = at(map(x + i, left), y + j);
          ab += a * b;
          bb += b * b;
        }
      }
      if (detail / float(kBlock * (kBlock - 1)) < 4.0f) continue;
      ++judged;
      const float k = bb > 0.0f ? ab / bb : 0.0f;
      float apart = 0.0f;
      for (int j = 0; j < kBlock; ++j) {
        for (int i = 0; i < kBlock; ++i)
          apart += std::fabs(at(x + i, y + j) - k * at(map(x + i, left), y + j));
      }
      copied += k > 0.4f && k < 1.6f && apart / float(kBlock * kBlock) < 3.0f ? 1 : 0;
    }
  }
  return judged > 0 ? double(copied) / judged : 0.0;
}

// What the halves join into at the end of a level is the level's wide
// picture: its middle is the halves' picture, and its sides go on from it
// as more of the place, not as the middle again (reflected about the edges
// where they meet it, things show doubled and face to face).
TEST_F(MirrorPicturesTest, TheJoinedPictureIsOnePlaceWhoseSidesAreNoCopyOfItsMiddle) {
  for (const MirrorFiles& level : Levels()) {
    SCOPED_TRACE(level.folder);
    ASSERT_TRUE(level.half && level.wide);
    ASSERT_EQ(level.wide->GetWidth(), 800u);
    ASSERT_EQ(level.wide->GetHeight(), 600u);
    ASSERT_EQ(level.half->GetWidth(), 400u);
    ASSERT_EQ(level.half->GetHeight(), 600u);
    int apart = 0;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 400; ++x) {
        const LLF::Color p = Pixel(*level.half, x, y);
        const LLF::Color q = Pixel(*level.wide, x + MirrorPictures::kHalfLeft, y);
        apart += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 1 ? 1 : 0;
      }
    }
    EXPECT_EQ(apart, 0) << "the halves' picture is not the middle of the wide picture";
    // Its sides are no copy of its middle: not reflected about the edges
    // where they meet it, not repeated beside it.
    const std::vector<float> light = Brightness(*level.wide);
    struct Mapping {
      const char* name;
      int (*map)(int x, int left);
    };
    const Mapping mappings[] = {
        {"reflected about the edge it meets", [](int x, int left) { return left == 0 ? 399 - x : 1199 - x; }},
        {"repeated beside it", [](int x, int left) { return left == 0 ? x + 200 : x - 200; }},
        {"repeated from the far half", [](int x, int left) { return left == 0 ? x + 400 : x - 400; }},
    };
    for (const int left : {0, MirrorPictures::kHalfLeft + MirrorPictures::kHalfWidth}) {
      for (const Mapping& mapping : mappings) {
        EXPECT_LT(SideCopiedBy(light, 800, left, mapping.map), 0.2)
            << "the side from x " << left << " is the middle " << mapping.name;
      }
    }
  }
}

// The generator's own record of what it drew: no drawing of the library
// stands twice in a level's wide picture, each lies whole inside it, and
// none is cut by the halves' edges (x 200 and 600).
TEST_F(MirrorPicturesTest, EveryDrawingStandsOnceAndWhole) {
  for (const MirrorPictures::Level& level : MirrorPictures::Levels()) {
    SCOPED_TRACE(level.folder);
    const MirrorPictures::Made made = MirrorPictures::Make(level);
    EXPECT_EQ(MirrorPictures::Fault(level, made), "");
    EXPECT_GE(made.boxes.size(), 5u) << "the record lacks the scene's drawings";
    std::set<std::string> drawings;
    for (const Datagen::Land::Box& box : made.boxes) {
      SCOPED_TRACE(box.drawing);
      EXPECT_TRUE(drawings.insert(box.drawing).second) << "drawn twice";
      EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= MirrorPictures::kWideWidth &&
                  box.y + box.height <= MirrorPictures::kHeight)
          << "cut by the picture's edge at " << box.x << "," << box.y;
      for (const int edge :
           {MirrorPictures::kHalfLeft, MirrorPictures::kHalfLeft + MirrorPictures::kHalfWidth}) {
        EXPECT_FALSE(box.x < edge && box.x + box.width > edge) << "cut by the halves' edge at x " << edge;
      }
    }
  }
}

// Drawn over its half, every difference changes a clear number of pixels
// clearly against the same place of the other half: a thing painted into
// the picture itself as well (today's sunglasses of d2 and snowman's hat of
// d4) changes nothing a player can see.
TEST_F(MirrorPicturesTest, EveryDifferenceIsSeen) {
  for (const MirrorFiles& level : Levels()) {
    SCOPED_TRACE(level.folder);
    ASSERT_TRUE(level.half);
    EXPECT_GE(level.differences.size(), 5u);
    for (const MirrorFiles::Difference& d : level.differences) {
      SCOPED_TRACE(d.image);
      ASSERT_TRUE(d.picture);
      const int x0 = d.x % 400;
      ASSERT_TRUE(x0 + d.w <= 400 && d.y + d.h <= 600);
      int seen = 0;
      for (int y = 0; y < d.h; ++y) {
        for (int x = 0; x < d.w; ++x) {
          const LLF::Color p = Pixel(*d.picture, x, y);
          const LLF::Color q = Pixel(*level.half, x0 + x, d.y + y);
          seen += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) >
                          MirrorPictures::kSeenStep
                      ? 1
                      : 0;
        }
      }
      EXPECT_GE(seen, MirrorPictures::kSeenPixels) << "at " << d.x << "," << d.y;
    }
  }
}

// Every difference is a thing added, taken away, in other colours or moved
// clear of where it stood (its place then and now apart by more than its
// width); no level's difference is a thing another level's is.
TEST_F(MirrorPicturesTest, EveryDifferenceIsOneAPlayerCanName) {
  std::map<std::string, std::string> things;
  for (const MirrorPictures::Level& level : MirrorPictures::Levels()) {
    SCOPED_TRACE(level.folder);
    const MirrorPictures::Made made = MirrorPictures::Make(level);
    for (size_t k = 0; k < level.differences.size(); ++k) {
      const MirrorPictures::Difference& d = level.differences[k];
      SCOPED_TRACE(d.thing.id);
      const auto [other, fresh] = things.emplace(d.thing.id, level.folder);
      EXPECT_TRUE(fresh) << "also a difference of " << other->second;
      if (d.change != MirrorPictures::Change::Move) continue;
      // The moved thing's drawing as the shared picture holds it.
      const std::string file = Datagen::ObjectCatalog::Get(d.thing.id).file;
      const auto box = std::find_if(made.boxes.begin(), made.boxes.end(),
                                    [&](const Datagen::Land::Box& b) { return b.drawing == file; });
      ASSERT_NE(box, made.boxes.end());
      EXPECT_GT(std::fabs(d.toX - d.thing.x), float(box->width) + 8.0f) << "moved only a little";
    }
  }
  EXPECT_GE(things.size(), 20u);
}

}  // namespace
}  // namespace QmTest
