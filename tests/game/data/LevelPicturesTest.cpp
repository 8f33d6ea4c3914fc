// The levels' pictures in the generated data folder beside the test program,
// as a player would judge them: the object list holds enough named objects
// whose drawings render; no level's picture is another's (nor a board's
// piece another piece of it); each Seek scene hides enough objects, a third
// of them at least partly behind what stands in front of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HeadlessVoyage.h"
#include "clipart/ClipArt.h"
#include "clipart/ObjectCatalog.h"
#include "core/StringUtils.h"
#include "families/SeekPictures.h"
#include "image/CodecJpg.h"
#include "image/CodecPng.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;

class LevelPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = GeneratedDataFolder();
    ASSERT_TRUE(fs::is_directory(folder + "levels")) << "no generated data folder in " << folder;
    LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();
    png = images.RegisterCodec(&LLF::CodecPng::GetInstance());
    jpg = images.RegisterCodec(&LLF::CodecJpg::GetInstance());
  }
  void TearDown() override {
    LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();
    if (png) images.UnregisterCodec(&LLF::CodecPng::GetInstance());
    if (jpg) images.UnregisterCodec(&LLF::CodecJpg::GetInstance());
  }

  std::unique_ptr<LLF::Image> Load(const std::string& relative) const {
    return std::unique_ptr<LLF::Image>(
        LLF::ImagesManager::GetInstance().LoadImage(LLF::FromOsPath(folder + relative), L"", true, true));
  }
  std::unique_ptr<LLF::XmlDoc> Xml(const std::string& relative) const {
    auto doc = std::make_unique<LLF::XmlDoc>();
    return doc->LoadFromFile(LLF::FromOsPath(folder + relative)) ? std::move(doc) : nullptr;
  }
  // The src of an image of a level's "LEVOBJECTS" list.
  std::string Source(const std::string& levelFolder, const std::wstring& id) const {
    const auto assets = Xml(levelFolder + "asset.xml");
    LLF::XmlElement* list = assets ? assets->GetRoot()->GetChildByPath(L"game/assets/LEVOBJECTS") : nullptr;
    for (int i = 0; list && i < list->GetChildsCount(); ++i) {
      LLF::XmlElement* image = list->GetChild(i);
      if (image->GetAttribute(L"name", std::wstring()).GetValue() == id) {
        return LLF::WideToAnsi(image->GetAttribute(L"src", std::wstring()).GetValue());
      }
    }
    return std::string();
  }
  // Every level of the level list: (folder, type).
  std::vector<std::pair<std::string, std::wstring>> Levels() const {
    std::vector<std::pair<std::string, std::wstring>> levels;
    const auto list = Xml("scripts/game/levels.xml");
    LLF::XmlElement* days = list ? list->GetRoot()->FindChild(L"gamelevels") : nullptr;
    for (int d = 0; days && d < days->GetChildsCount(); ++d) {
      LLF::XmlElement* day = days->GetChild(d);
      for (int l = 0; !day->IsComment() && l < day->GetChildsCount(); ++l) {
        LLF::XmlElement* level = day->GetChild(l);
        if (level->IsComment()) continue;
        levels.emplace_back(LLF::WideToAnsi(level->GetAttribute(L"folder", std::wstring()).GetValue()),
                            level->GetAttribute(L"type", std::wstring()).GetValue());
      }
    }
    return levels;
  }

  std::string folder;
  bool png = false;
  bool jpg = false;
};

// The colours of a box of the picture sampled on a cols x rows grid of cell
// means (0 to 255 a channel): what a glance at it takes in.
std::vector<double> Glance(const LLF::Image& picture, int x0, int y0, int w, int h, int cols, int rows) {
  std::vector<double> cells(size_t(cols) * rows * 3, 0.0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      double sum[3] = {0.0, 0.0, 0.0};
      int n = 0;
      for (int y = y0 + r * h / rows; y < y0 + (r + 1) * h / rows; ++y) {
        for (int x = x0 + c * w / cols; x < x0 + (c + 1) * w / cols; ++x) {
          LLF::Color p;
          picture.GetPixel(&p, x, y);
          sum[0] += p.r;
          sum[1] += p.g;
          sum[2] += p.b;
          ++n;
        }
      }
      for (int k = 0; k < 3; ++k) cells[(size_t(r) * cols + c) * 3 + k] = n ? sum[k] / n : 0.0;
    }
  }
  return cells;
}

double Apart(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
  return sum / double(a.size());
}

TEST(ObjectListTest, EightyObjectsAtLeastEachNamedOfAKindAndEveryDrawingRenders) {
  const std::vector<Datagen::CatalogObject>& objects = Datagen::ObjectCatalog::Objects();
  EXPECT_GE(objects.size(), 80u);
  std::set<std::string> ids;
  std::set<std::string> names;
  std::set<std::string> files;
  std::map<std::string, int> kinds;
  for (const Datagen::CatalogObject& object : objects) {
    SCOPED_TRACE(object.id);
    EXPECT_TRUE(ids.insert(object.id).second) << "the id repeats";
    const std::string name = object.name;
    EXPECT_FALSE(name.empty());
    // A list line is 146 px wide: a short name reads whole at the font's size.
    EXPECT_LE(name.size(), 13u) << name;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_TRUE(names.insert(lower).second) << "the name " << name << " repeats";
    EXPECT_TRUE(files.insert(object.file).second) << "the drawing repeats";
    ++kinds[Datagen::ObjectCatalog::KindName(object.kind)];
  }
  for (const char* kind :
       {"animal", "food", "tool", "toy", "instrument", "plant", "clothing", "vehicle", "household"}) {
    EXPECT_GE(kinds[kind], 4) << kind;
  }
  for (const std::vector<Datagen::CatalogObject>* list : {&objects, &Datagen::ObjectCatalog::Scenery()}) {
    for (const Datagen::CatalogObject& object : *list) {
      std::string reason;
      EXPECT_TRUE(Datagen::ClipArt::Check(object.file, reason)) << object.id << ": " << reason;
    }
  }
}

// Each level's picture (a board's, a Mirror half, a Seek scene) differs from
// every other at a glance, and no two pieces of a board look alike; no two
// Pair scenes hold the same items.
TEST_F(LevelPicturesTest, EveryLevelHasAPictureOfItsOwnAndEveryPieceIsTellable) {
  struct Picture {
    std::string level;
    std::vector<double> glance;
  };
  std::vector<Picture> pictures;
  std::set<std::set<std::string>> scenes;
  for (const auto& [levelFolder, type] : Levels()) {
    SCOPED_TRACE(levelFolder);
    const auto level = Xml(levelFolder + "level.xml");
    ASSERT_TRUE(level);
    LLF::XmlElement* root = level->GetRoot()->FindChild(L"level");
    ASSERT_NE(root, nullptr);
    if (type == L"pair") {
      for (int i = 0; i < root->GetChildsCount(); ++i) {
        LLF::XmlElement* scene = root->GetChild(i);
        if (scene->IsComment() || scene->GetName().find(L"scene_") == std::wstring::npos) continue;
        std::set<std::string> items;
        for (int j = 0; j < scene->GetChildsCount(); ++j) {
          items.insert(LLF::WideToAnsi(scene->GetChild(j)->GetAttribute(L"name", std::wstring()).GetValue()));
        }
        EXPECT_TRUE(scenes.insert(items).second) << "a scene's items repeat another's";
      }
      continue;
    }
    std::string file;
    int cols = 0;
    int rows = 0;
    if (type == L"jigsaw" || type == L"puzzle") {
      file = LLF::WideToAnsi(root->GetAttribute(L"imageFile", std::wstring()).GetValue());
      cols = type == L"jigsaw" ? root->GetAttribute(L"cols", 0).AsInt()
                               : root->GetAttribute(L"colsRows", 0).AsInt();
      rows = type == L"jigsaw" ? root->GetAttribute(L"rows", 0).AsInt() : cols;
    } else {
      LLF::XmlElement* background = root->FindChild(L"background");
      ASSERT_NE(background, nullptr);
      file = Source(levelFolder, background->GetAttribute(L"imgName", std::wstring()).GetValue());
    }
    const std::unique_ptr<LLF::Image> picture = Load(file);
    ASSERT_TRUE(picture) << file;
    const int w = static_cast<int>(picture->GetWidth());
    const int h = static_cast<int>(picture->GetHeight());
    pictures.push_back({levelFolder, Glance(*picture, 0, 0, w, h, 16, 16)});
    // A board's pieces, each at a glance of 8 x 8: none is another's twin.
    std::vector<std::vector<double>> pieces;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        pieces.push_back(Glance(*picture, c * w / cols, r * h / rows, w / cols, h / rows, 8, 8));
      }
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
      for (size_t j = i + 1; j < pieces.size(); ++j) {
        EXPECT_GT(Apart(pieces[i], pieces[j]), 6.0) << "pieces " << i << " and " << j << " look alike";
      }
    }
  }
  EXPECT_GE(pictures.size(), 9u);
  for (size_t i = 0; i < pictures.size(); ++i) {
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      EXPECT_GT(Apart(pictures[i].glance, pictures[j].glance), 12.0)
          << pictures[i].level << " and " << pictures[j].level << " look alike";
    }
  }
  EXPECT_GE(scenes.size(), 7u);
}

// Each Seek level hides twelve objects or more to find, and of those a third
// at least stand partly behind the scene's foreground: their pictures lack
// part of their drawing (where the grass, a stone or a fence is), yet show
// most of it. The whole drawing is rendered again, as the level has it, to
// see what of it is missing.
TEST_F(LevelPicturesTest, EachSeekSceneHidesTwelveObjectsAThirdOfThemPartlyCovered) {
  int seekLevels = 0;
  for (const auto& [levelFolder, type] : Levels()) {
    if (type != L"seek") continue;
    ++seekLevels;
    SCOPED_TRACE(levelFolder);
    const Datagen::SeekPictures::Level* made = nullptr;
    for (const Datagen::SeekPictures::Level& level : Datagen::SeekPictures::Levels()) {
      if (levelFolder == std::string(level.folder) + "/") made = &level;
    }
    ASSERT_NE(made, nullptr);
    const auto level = Xml(levelFolder + "level.xml");
    ASSERT_TRUE(level);
    LLF::XmlElement* root = level->GetRoot()->FindChild(L"level");
    ASSERT_NE(root, nullptr);
    int hidden = 0;
    int covered = 0;
    for (int i = 0; i < root->GetChildsCount(); ++i) {
      LLF::XmlElement* object = root->GetChild(i);
      if (object->IsComment() || object->GetName() != L"object") continue;
      if (object->GetAttribute(L"flag", std::wstring()).GetValue() == L"unplayable") continue;
      ++hidden;
      const std::wstring imgName = object->GetAttribute(L"imgName", std::wstring()).GetValue();
      SCOPED_TRACE(LLF::WideToAnsi(imgName));
      const auto placed = std::find_if(made->hidden.begin(), made->hidden.end(), [&](const auto& h) {
        return imgName == L"seek_" + LLF::AnsiToWide(h.id);
      });
      ASSERT_NE(placed, made->hidden.end());
      const Datagen::CatalogObject* entry = Datagen::ObjectCatalog::Find(placed->id);
      ASSERT_NE(entry, nullptr);
      const Datagen::Raster whole =
          Datagen::ClipArt::Fit(entry->file, placed->box, placed->box, placed->degrees);
      const std::unique_ptr<LLF::Image> shown = Load(Source(levelFolder, imgName));
      ASSERT_TRUE(shown);
      ASSERT_EQ(static_cast<int>(shown->GetWidth()), whole.Width());
      ASSERT_EQ(static_cast<int>(shown->GetHeight()), whole.Height());
      int drawn = 0;
      int missing = 0;
      for (int y = 0; y < whole.Height(); ++y) {
        for (int x = 0; x < whole.Width(); ++x) {
          if (whole.At(x, y).a < 0.5f) continue;
          LLF::Color c;
          shown->GetPixel(&c, x, y);
          ++drawn;
          missing += c.a == 0 ? 1 : 0;
        }
      }
      ASSERT_GT(drawn, 0);
      const double share = double(missing) / drawn;
      EXPECT_LT(share, 0.7) << "most of it shows";
      covered += share >= 0.1 ? 1 : 0;
    }
    EXPECT_GE(hidden, 12);
    EXPECT_GE(covered * 3, hidden) << covered << " of " << hidden << " partly covered";
  }
  EXPECT_EQ(seekLevels, 4);
}

}  // namespace
}  // namespace QmTest
