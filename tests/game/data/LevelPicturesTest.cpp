// The levels' pictures in the generated data folder beside the test program,
// as a player would judge them: the object list holds enough named objects
// whose drawings render, each with its real size; no level's picture is
// another's (nor a board's piece another piece of it, turned or not); a
// board's grid cuts its picture whole, every piece holds something that
// places it and a Jigsaw's picture does not run on across its side edges;
// each Seek scene holds no drawing twice, shows at least half of every
// object to find, draws each at its real size for its depth, and its dark
// level's light finds every object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GeneratedPictures.h"
#include "HeadlessVoyage.h"
#include "clipart/ClipArt.h"
#include "clipart/ObjectCatalog.h"
#include "core/StringUtils.h"
#include "families/BoardPictures.h"
#include "families/PairPictures.h"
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

class LevelPicturesTest : public GeneratedPicturesTest {
 protected:
  // The src of an image of a level's "LEVOBJECTS" list.
  std::string Source(const std::string& levelFolder, const std::wstring& id) const {
    return GeneratedPicturesTest::Source(levelFolder + "asset.xml", L"LEVOBJECTS", id);
  }
  // Every level of the level list: its folder, type and mode.
  struct ListedLevel {
    std::string folder;
    std::wstring type;
    std::wstring mode;
  };
  std::vector<ListedLevel> Levels() const {
    std::vector<ListedLevel> levels;
    const auto list = Xml("scripts/game/levels.xml");
    LLF::XmlElement* days = list ? list->GetRoot()->FindChild(L"gamelevels") : nullptr;
    for (int d = 0; days && d < days->GetChildsCount(); ++d) {
      LLF::XmlElement* day = days->GetChild(d);
      for (int l = 0; !day->IsComment() && l < day->GetChildsCount(); ++l) {
        LLF::XmlElement* level = day->GetChild(l);
        if (level->IsComment()) continue;
        levels.push_back({LLF::WideToAnsi(level->GetAttribute(L"folder", std::wstring()).GetValue()),
                          level->GetAttribute(L"type", std::wstring()).GetValue(),
                          level->GetAttribute(L"mode", std::wstring()).GetValue()});
      }
    }
    return levels;
  }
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

double Distance(const std::vector<double>& a, size_t i, const std::vector<double>& b, size_t j) {
  return std::sqrt(std::pow(a[i * 3] - b[j * 3], 2.0) + std::pow(a[i * 3 + 1] - b[j * 3 + 1], 2.0) +
                   std::pow(a[i * 3 + 2] - b[j * 3 + 2], 2.0));
}

// A glance of n x n cells turned a quarter clockwise.
std::vector<double> Turned(const std::vector<double>& cells, int n) {
  std::vector<double> turned(cells.size());
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      for (int k = 0; k < 3; ++k)
        turned[(size_t(c) * n + (n - 1 - r)) * 3 + k] = cells[(size_t(r) * n + c) * 3 + k];
    }
  }
  return turned;
}

// How many cells of an n x n glance stand out, by more than 48 of 255, from
// the smooth wash that best fits it (a plane in each channel: a sky's or a
// sea's gradient). An object, an edge or a line running through shows as
// such cells; plain sky, sea, grass or sand as next to none.
int StandingOut(const std::vector<double>& cells, int n) {
  const double mid = (n - 1) / 2.0;
  double across = 0.0;
  for (int c = 0; c < n; ++c) across += (c - mid) * (c - mid) * n;
  std::vector<double> fit(cells.size());
  for (int k = 0; k < 3; ++k) {
    double mean = 0.0, dx = 0.0, dy = 0.0;
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        const double v = cells[(size_t(r) * n + c) * 3 + k];
        mean += v;
        dx += v * (c - mid);
        dy += v * (r - mid);
      }
    }
    mean /= double(n * n);
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c)
        fit[(size_t(r) * n + c) * 3 + k] = mean + dx / across * (c - mid) + dy / across * (r - mid);
    }
  }
  int out = 0;
  for (size_t i = 0; i < size_t(n * n); ++i) out += Distance(cells, i, fit, i) > 48.0 ? 1 : 0;
  return out;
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
  for (const std::vector<Datagen::CatalogObject>* list : {&objects, &Datagen::ObjectCatalog::Scenery()}) {
    for (const Datagen::CatalogObject& object : *list) {
      // From a ladybird to an aeroplane.
      EXPECT_GE(object.metres, 0.005f) << object.id;
      EXPECT_LE(object.metres, 40.0f) << object.id;
    }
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
  for (const ListedLevel& listed : Levels()) {
    const std::string& levelFolder = listed.folder;
    const std::wstring& type = listed.type;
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
    // A board's pieces, each at a glance of 8 x 8: none is another's twin,
    // nor, in a Puzzle, whose square tiles turn, another's turned.
    std::vector<std::vector<double>> pieces;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        pieces.push_back(Glance(*picture, c * w / cols, r * h / rows, w / cols, h / rows, 8, 8));
      }
    }
    const int turns = type == L"puzzle" ? 4 : 1;
    for (size_t i = 0; i < pieces.size(); ++i) {
      for (size_t j = i + 1; j < pieces.size(); ++j) {
        std::vector<double> other = pieces[j];
        for (int turn = 0; turn < turns; ++turn, other = Turned(other, 8)) {
          EXPECT_GT(Apart(pieces[i], other), 12.0)
              << "pieces " << i << " and " << j << " (turned " << turn << " quarters) look alike";
        }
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

// A board as the player gets it, cut by its level's grid: the grid is the
// one the generator painted the picture for and cuts it into whole pixels
// (a fraction leaves lines between the pieces); each piece holds something
// that places it (an object, an edge, a line running through: at least ten
// of its 16 x 16 cells stand out), none is plain sky, sea, grass or sand;
// and a Jigsaw's picture does not run on across its left and right edges:
// in every row of pieces, a board whose columns are shifted round shows its
// seam along at least half of it (8 x 8 blocks either side of it differing
// by 40 of 255), so it never looks whole before every piece is home.
TEST_F(LevelPicturesTest, EveryBoardIsCutWholeAndEveryPiecePlacesItself) {
  int boards = 0;
  for (const ListedLevel& listed : Levels()) {
    if (listed.type != L"jigsaw" && listed.type != L"puzzle") continue;
    SCOPED_TRACE(listed.folder);
    ++boards;
    const bool jigsaw = listed.type == L"jigsaw";
    const auto level = Xml(listed.folder + "level.xml");
    ASSERT_TRUE(level);
    LLF::XmlElement* root = level->GetRoot()->FindChild(L"level");
    ASSERT_NE(root, nullptr);
    const std::string file = LLF::WideToAnsi(root->GetAttribute(L"imageFile", std::wstring()).GetValue());
    const int cols = root->GetAttribute(jigsaw ? L"cols" : L"colsRows", 0).AsInt();
    const int rows = jigsaw ? root->GetAttribute(L"rows", 0).AsInt() : cols;
    const std::vector<Datagen::BoardPicture>& made = Datagen::BoardPictures::All();
    const auto board = std::find_if(made.begin(), made.end(), [&](const Datagen::BoardPicture& b) {
      return listed.folder == std::string("levels/") + b.level + "/";
    });
    ASSERT_NE(board, made.end()) << "the generator paints no picture for the level";
    EXPECT_EQ(file, board->file);
    EXPECT_EQ(cols, board->cols);
    EXPECT_EQ(rows, board->rows);
    const std::unique_ptr<LLF::Image> picture = Load(file);
    ASSERT_TRUE(picture) << file;
    const int w = static_cast<int>(picture->GetWidth());
    const int h = static_cast<int>(picture->GetHeight());
    ASSERT_GT(cols, 0);
    ASSERT_GT(rows, 0);
    EXPECT_EQ(w % cols, 0) << w << " px across do not make " << cols << " whole columns";
    EXPECT_EQ(h % rows, 0) << h << " px down do not make " << rows << " whole rows";
    const int pw = w / cols;
    const int ph = h / rows;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const int out = StandingOut(Glance(*picture, c * pw, r * ph, pw, ph, 16, 16), 16);
        EXPECT_GE(out, 10) << "the piece in row " << r << ", column " << c << " is plain (" << out
                           << " of 256 cells stand out)";
      }
    }
    if (!jigsaw) continue;
    for (int r = 0; r < rows; ++r) {
      const int blocks = ph / 8;
      const std::vector<double> left = Glance(*picture, 0, r * ph, 8, blocks * 8, 1, blocks);
      const std::vector<double> right = Glance(*picture, w - 8, r * ph, 8, blocks * 8, 1, blocks);
      int seen = 0;
      for (int b = 0; b < blocks; ++b) seen += Distance(left, size_t(b), right, size_t(b)) > 40.0 ? 1 : 0;
      EXPECT_GE(seen * 2, blocks) << "in row " << r << " the right edge runs on into the left: a seam along "
                                  << seen << " of " << blocks << " blocks";
    }
  }
  EXPECT_EQ(boards, int(Datagen::BoardPictures::All().size()));
}

// A Seek level's objects as its files give them, with what the generator
// meant for each (its surface, its turn) and its whole drawing rendered
// again, uncut, at the size whose turn gives the written picture's size.
struct SeekObject {
  std::string id;
  const Datagen::SeekPictures::Hidden* made = nullptr;
  int x = 0, y = 0, w = 0, h = 0;
  Datagen::Raster whole{1, 1};
  std::unique_ptr<LLF::Image> shown;
};

class SeekScenesTest : public LevelPicturesTest {
 protected:
  static float Area(const Datagen::Raster& drawing) {
    float sum = 0.0f;
    for (int y = 0; y < drawing.Height(); ++y) {
      for (int x = 0; x < drawing.Width(); ++x) sum += drawing.At(x, y).a;
    }
    return sum;
  }
  struct SeekLevel {
    std::string folder;
    const Datagen::SeekPictures::Level* made = nullptr;
    std::wstring mode;  // the level list's mode, else the level file's
    std::vector<SeekObject> objects;
  };

  // Every Seek level the generator makes, read whole, with the level
  // list's mode where the list holds it; a failure is recorded and ends the
  // test. Every Seek level of the list is one of them.
  std::vector<SeekLevel> SeekLevels() const {
    const std::vector<ListedLevel> listed = Levels();
    for (const ListedLevel& row : listed) {
      if (row.type != L"seek") continue;
      const auto& made = Datagen::SeekPictures::Levels();
      EXPECT_TRUE(std::any_of(made.begin(), made.end(),
                              [&](const Datagen::SeekPictures::Level& level) {
                                return row.folder == std::string(level.folder) + "/";
                              }))
          << row.folder << " is not made by the generator";
    }
    std::vector<SeekLevel> levels;
    for (const Datagen::SeekPictures::Level& made : Datagen::SeekPictures::Levels()) {
      SeekLevel level;
      level.folder = std::string(made.folder) + "/";
      for (const ListedLevel& row : listed) {
        if (row.folder == level.folder) level.mode = row.mode;
      }
      Read(level);
      levels.push_back(std::move(level));
    }
    return levels;
  }

  void Read(SeekLevel& level) const {
    SCOPED_TRACE(level.folder);
    for (const Datagen::SeekPictures::Level& made : Datagen::SeekPictures::Levels()) {
      if (level.folder == std::string(made.folder) + "/") level.made = &made;
    }
    ASSERT_NE(level.made, nullptr) << "the generator makes no such level";
    const auto file = Xml(level.folder + "level.xml");
    ASSERT_TRUE(file);
    LLF::XmlElement* root = file->GetRoot()->FindChild(L"level");
    ASSERT_NE(root, nullptr);
    if (level.mode.empty()) level.mode = root->GetAttribute(L"mode", std::wstring()).GetValue();
    for (int i = 0; i < root->GetChildsCount(); ++i) {
      LLF::XmlElement* element = root->GetChild(i);
      if (element->IsComment() || element->GetName() != L"object") continue;
      SeekObject object;
      const std::wstring imgName = element->GetAttribute(L"imgName", std::wstring()).GetValue();
      object.id = LLF::WideToAnsi(imgName.substr(5));
      SCOPED_TRACE(object.id);
      for (const Datagen::SeekPictures::Hidden& hidden : level.made->hidden) {
        if (object.id == hidden.id) object.made = &hidden;
      }
      ASSERT_NE(object.made, nullptr) << "the level lists an object the generator does not hide";
      const std::wstring pos = element->GetAttribute(L"pos", std::wstring()).GetValue();
      const std::wstring dims = element->GetAttribute(L"dims", std::wstring()).GetValue();
      ASSERT_EQ(swscanf(pos.c_str(), L"%d,%d", &object.x, &object.y), 2);
      ASSERT_EQ(swscanf(dims.c_str(), L"%d,%d", &object.w, &object.h), 2);
      object.shown = Load(Source(level.folder, imgName));
      ASSERT_TRUE(object.shown);
      ASSERT_EQ(static_cast<int>(object.shown->GetWidth()), object.w);
      ASSERT_EQ(static_cast<int>(object.shown->GetHeight()), object.h);
      const std::string file = Datagen::ObjectCatalog::Get(object.id).file;
      bool found = false;
      // A turned drawing is trimmed to its pixels, so its box may be a few
      // pixels larger than the picture.
      for (int box = std::max(object.w, object.h) - 1;
           box <= std::max(object.w, object.h) * 13 / 10 + 2 && !found; ++box) {
        const Datagen::Raster whole = Datagen::ClipArt::Fit(file, box, box, object.made->degrees);
        found = whole.Width() == object.w && whole.Height() == object.h;
        if (found) object.whole = whole;
      }
      ASSERT_TRUE(found) << "no rendering of the drawing has the picture's size";
      level.objects.push_back(std::move(object));
    }
  }
};

// No drawing stands twice in a Seek scene: not two of the objects to find,
// nor an object and a prop, nor two props; and each level names each object
// once.
TEST_F(SeekScenesTest, NoThingStandsTwiceInAScene) {
  for (const Datagen::SeekPictures::Level& level : Datagen::SeekPictures::Levels()) {
    SCOPED_TRACE(level.folder);
    std::multiset<std::string> ids;
    for (const auto& hidden : level.hidden) {
      ids.insert(hidden.id);
      if (hidden.coverId) ids.insert(hidden.coverId);
    }
    for (const auto& prop : level.props) ids.insert(prop.id);
    for (const std::string& id : ids) EXPECT_EQ(ids.count(id), 1u) << id;
  }
  const std::vector<SeekLevel> levels = SeekLevels();
  EXPECT_EQ(levels.size(), 4u);
  for (const SeekLevel& level : levels) {
    std::set<std::string> names;
    for (const SeekObject& object : level.objects) {
      EXPECT_TRUE(names.insert(object.id).second) << level.folder << ": " << object.id << " listed twice";
    }
    EXPECT_GE(level.objects.size(), 12u) << level.folder;
  }
}

// Every object to find shows at least half of its own pixels: those its
// picture keeps where the scene stands in front, less those the objects
// after it in the file (drawn over it) cover. A level whose list shows
// silhouettes cuts its objects little, since the silhouette is the picture
// as cut. And each stands clear of the clock's ribbon, inside the frame.
TEST_F(SeekScenesTest, EveryObjectShowsAtLeastHalfOfItselfAndSilhouettesAreWhole) {
  for (const SeekLevel& level : SeekLevels()) {
    SCOPED_TRACE(level.folder);
    const bool silhouettes = level.mode == L"silhouette";
    for (size_t i = 0; i < level.objects.size(); ++i) {
      const SeekObject& object = level.objects[i];
      SCOPED_TRACE(object.id);
      int own = 0;
      int cut = 0;
      int hidden = 0;
      for (int y = 0; y < object.h; ++y) {
        for (int x = 0; x < object.w; ++x) {
          if (object.whole.At(x, y).a < 0.5f) continue;
          ++own;
          LLF::Color c;
          object.shown->GetPixel(&c, x, y);
          bool covered = c.a == 0;
          cut += covered ? 1 : 0;
          for (size_t j = i + 1; j < level.objects.size() && !covered; ++j) {
            const SeekObject& above = level.objects[j];
            const int ax = object.x + x - above.x;
            const int ay = object.y + y - above.y;
            if (ax < 0 || ay < 0 || ax >= above.w || ay >= above.h) continue;
            above.shown->GetPixel(&c, ax, ay);
            covered = c.a != 0;
          }
          hidden += covered ? 1 : 0;
        }
      }
      ASSERT_GT(own, 0);
      EXPECT_LE(double(hidden) / own, 0.5) << hidden << " of " << own << " pixels hidden";
      if (silhouettes) {
        EXPECT_LE(double(cut) / own, 0.1) << cut << " of " << own << " pixels cut";
      }
      const Datagen::SeekPictures::Box box{object.x, object.y, object.w, object.h};
      EXPECT_TRUE(Datagen::SeekPictures::InsideFrame(box));
      for (const Datagen::SeekPictures::Box& clear : Datagen::SeekPictures::KeepClear(*level.made)) {
        EXPECT_FALSE(box.Meets(clear, 0)) << "under the clock";
      }
    }
  }
}

// Every object to find is drawn at its real size for where it stands: its
// foot on its surface (on a floor, the row gives its depth), and its
// upright longest side the catalogue's metres times the scene's pixels per
// metre at that depth.
TEST_F(SeekScenesTest, EveryObjectIsDrawnAtItsRealSizeForItsDepth) {
  for (const SeekLevel& level : SeekLevels()) {
    SCOPED_TRACE(level.folder);
    const Datagen::SeekPictures::Camera& camera = level.made->camera;
    for (const SeekObject& object : level.objects) {
      SCOPED_TRACE(object.id);
      const Datagen::SeekPictures::Surface& surface = level.made->surfaces.at(size_t(object.made->surface));
      const float foot = float(object.y + object.h);
      float depth = surface.nearDepth;
      if (surface.Hangs()) {
        EXPECT_GE(float(object.y), camera.Row(surface.hangTop, depth) - 1.0f) << "hung above its wall";
        EXPECT_LE(foot, camera.Row(surface.height, depth) + 1.0f) << "hung below its wall";
      } else if (surface.farDepth > surface.nearDepth) {
        depth = camera.DepthAt(foot, surface.height);
        EXPECT_GE(depth, surface.nearDepth - 0.05f) << "nearer than its floor";
        EXPECT_LE(depth, surface.farDepth + 0.05f) << "further than its floor";
      } else {
        EXPECT_NEAR(foot, camera.Row(surface.height, depth), 1.5f) << "not standing on its surface";
      }
      // A turn keeps a drawing's area: the upright drawing's longest side
      // follows from the written one's area and the upright one's at 200 px.
      const Datagen::Raster upright =
          Datagen::ClipArt::Fit(Datagen::ObjectCatalog::Get(object.id).file, 200, 200);
      const float longest =
          float(std::max(upright.Width(), upright.Height())) * std::sqrt(Area(object.whole) / Area(upright));
      const float expected = Datagen::ObjectCatalog::Get(object.id).metres * camera.PixelsPerMetre(depth);
      EXPECT_NEAR(longest, expected, expected * Datagen::SeekPictures::kSizeSpread + 2.5f);
    }
  }
}

// In the dark level the light follows the cursor: with the cursor on an
// object's middle its clear centre holds the whole object, and the scene it
// shows is not too dark to read; the objects do not all keep to the
// scene's edges.
TEST_F(SeekScenesTest, TheLightOfTheDarkLevelFindsEveryObject) {
  const std::unique_ptr<LLF::Image> light = Load("images/seek/light.png");
  ASSERT_TRUE(light);
  // The light is drawn at 3.2 times its size; its clear radius is where its
  // darkness passes a tenth.
  int clear = 0;
  for (int x = int(light->GetWidth()) / 2; x < int(light->GetWidth()); ++x) {
    LLF::Color c;
    light->GetPixel(&c, x, int(light->GetHeight()) / 2);
    if (c.a > 25) break;
    ++clear;
  }
  const double radius = clear * 3.2;
  int dark = 0;
  for (const SeekLevel& level : SeekLevels()) {
    if (level.mode != L"dark") continue;
    ++dark;
    SCOPED_TRACE(level.folder);
    // What the light shows is lit enough to read: the scene is painted as
    // by a lamp, not as by night (the darkness is the mode's).
    const auto levelFile = Xml(level.folder + "level.xml");
    ASSERT_TRUE(levelFile);
    LLF::XmlElement* background = levelFile->GetRoot()->FindChild(L"level")->FindChild(L"background");
    ASSERT_NE(background, nullptr);
    const std::unique_ptr<LLF::Image> scene =
        Load(Source(level.folder, background->GetAttribute(L"imgName", std::wstring()).GetValue()));
    ASSERT_TRUE(scene);
    double sum = 0.0;
    for (unsigned y = 0; y < scene->GetHeight(); ++y) {
      for (unsigned x = 0; x < scene->GetWidth(); ++x) {
        LLF::Color c;
        scene->GetPixel(&c, int(x), int(y));
        sum += 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
      }
    }
    EXPECT_GE(sum / (double(scene->GetWidth()) * scene->GetHeight()), 80.0)
        << "the scene is too dark to read";
    int central = 0;
    for (const SeekObject& object : level.objects) {
      SCOPED_TRACE(object.id);
      EXPECT_LE(std::hypot(object.w, object.h) * 0.5, radius) << "larger than the light";
      const int cx = object.x + object.w / 2;
      const int cy = object.y + object.h / 2;
      central += cx > 120 && cx < 510 && cy > 100 && cy < 500 ? 1 : 0;
    }
    EXPECT_GE(central * 2, int(level.objects.size())) << "most objects keep to the edges";
  }
  EXPECT_EQ(dark, 1);
}

// Under the list panel (seen when it fades away under the results) the
// level's own scene goes on: the backdrop the level's screen names is one
// of the level's own pictures, in the scene's colours (the game greys or
// darkens it with the scene), and next to the scene, block by block down
// its height, it has the colours of the scene's edge inside the frame;
// where the scene's sky is clear for the clouds behind it, so is the
// backdrop's.
TEST_F(SeekScenesTest, ThePanelsBackdropGoesOnFromTheScene) {
  const auto screens = Xml("scripts/game/levui.xml");
  ASSERT_TRUE(screens);
  for (const SeekLevel& level : SeekLevels()) {
    SCOPED_TRACE(level.folder);
    const bool left = level.made->listLeft;
    LLF::XmlElement* section = screens->GetRoot()->GetChildByPath(left ? L"game/levui/level_seek_left"
                                                                       : L"game/levui/level_seek_right");
    ASSERT_NE(section, nullptr);
    LLF::XmlElement* panel = nullptr;
    for (int i = 0; i < section->GetChildsCount() && !panel; ++i) {
      LLF::XmlElement* child = section->GetChild(i);
      if (!child->IsComment() && child->GetAttribute(L"name", std::wstring()).GetValue() == L"panel_backdrop")
        panel = child;
    }
    ASSERT_NE(panel, nullptr);
    const std::string src =
        Source(level.folder, panel->GetAttribute(L"imageName", std::wstring()).GetValue());
    ASSERT_FALSE(src.empty()) << "the backdrop is not a picture of the level's own";
    const std::unique_ptr<LLF::Image> backdrop = Load(src);
    const std::unique_ptr<LLF::Image> scene = Load(level.folder + "scene.png");
    ASSERT_TRUE(backdrop && scene);
    ASSERT_EQ(backdrop->GetHeight(), scene->GetHeight());
    // The rows the scene shows (the grey level's scene is clear over its
    // sky, by its alpha picture).
    const std::unique_ptr<LLF::Image> alpha = Load(level.folder + "alpha.png");
    const auto shown = [&](int y) {
      LLF::Color c;
      if (!alpha) return 255;
      alpha->GetPixel(&c, 0, y);
      return int(c.a);
    };
    // Twelve columns each side of the seam, the frame's border left out.
    constexpr int kBand = 12;
    constexpr int kFrame = 8;
    const int sceneX = left ? kFrame : int(scene->GetWidth()) - kFrame - kBand;
    const int backdropX = left ? int(backdrop->GetWidth()) - kBand : 0;
    int top = 0;
    while (top < int(scene->GetHeight()) && shown(top) < 255) ++top;
    const bool opaque = backdrop->GetFormat() != LLF::IMGFORMAT_R8G8B8A8;
    for (int y = 0; y < int(scene->GetHeight()); ++y) {
      LLF::Color c;
      backdrop->GetPixel(&c, backdropX, y);
      const int a = opaque ? 255 : int(c.a);
      EXPECT_NEAR(a, shown(y), 2) << "row " << y << ": the backdrop's alpha is not the scene's";
      if (std::abs(a - shown(y)) > 2) break;
    }
    const int rows = (int(scene->GetHeight()) - top) / 20;
    const std::vector<double> edge = Glance(*scene, sceneX, top, kBand, rows * 20, 1, rows);
    const std::vector<double> next = Glance(*backdrop, backdropX, top, kBand, rows * 20, 1, rows);
    EXPECT_LT(Apart(edge, next), 12.0) << "the backdrop does not go on from the scene's edge";
  }
}

// In a Pair scene the items keep their real sizes among one another, as
// the catalogue gives them: of two items whose real sizes differ by more
// than a sixth, the bigger is drawn bigger (a guitar over a trumpet over a
// strawberry), and a scene whose things differ four times or more in real
// size does not draw them all alike.
class PairScenesTest : public LevelPicturesTest {};

TEST_F(PairScenesTest, ItemsKeepTheirRealSizesWithinAScene) {
  int scenes = 0;
  for (const Datagen::PairPictures::Level& made : Datagen::PairPictures::Levels()) {
    const std::string folder = std::string(made.folder) + "/";
    SCOPED_TRACE(folder);
    const auto file = Xml(folder + "level.xml");
    ASSERT_TRUE(file);
    LLF::XmlElement* root = file->GetRoot()->FindChild(L"level");
    ASSERT_NE(root, nullptr);
    const auto library = Xml(LLF::WideToAnsi(root->GetAttribute(L"assetFile", std::wstring()).GetValue()));
    ASSERT_TRUE(library);
    LLF::XmlElement* list = library->GetRoot()->GetChildByPath(L"game/assets/pairImages");
    ASSERT_NE(list, nullptr);
    for (int s = 0; s < root->GetChildsCount(); ++s) {
      LLF::XmlElement* scene = root->GetChild(s);
      if (scene->IsComment()) continue;
      SCOPED_TRACE(LLF::WideToAnsi(scene->GetName()));
      ++scenes;
      // Each item's catalogue metres and drawn longest side.
      std::map<std::string, std::pair<float, int>> items;
      for (int i = 0; i < scene->GetChildsCount(); ++i) {
        LLF::XmlElement* object = scene->GetChild(i);
        if (object->IsComment()) continue;
        const std::string id = LLF::WideToAnsi(object->GetAttribute(L"name", std::wstring()).GetValue());
        const std::wstring imgName = object->GetAttribute(L"imgName", std::wstring()).GetValue();
        std::string src;
        for (int k = 0; k < list->GetChildsCount(); ++k) {
          if (list->GetChild(k)->GetAttribute(L"name", std::wstring()).GetValue() == imgName)
            src = LLF::WideToAnsi(list->GetChild(k)->GetAttribute(L"src", std::wstring()).GetValue());
        }
        const std::unique_ptr<LLF::Image> picture = src.empty() ? nullptr : Load(src);
        ASSERT_TRUE(picture) << id;
        items[id] = {Datagen::ObjectCatalog::Get(id).metres,
                     int(std::max(picture->GetWidth(), picture->GetHeight()))};
      }
      float least = 1e9f, most = 0.0f;
      int smallest = 1 << 20, largest = 0;
      for (const auto& [a, sa] : items) {
        least = std::min(least, sa.first);
        most = std::max(most, sa.first);
        smallest = std::min(smallest, sa.second);
        largest = std::max(largest, sa.second);
        for (const auto& [b, sb] : items) {
          if (sa.first > sb.first * 1.17f) {
            EXPECT_GT(sa.second, sb.second) << a << " is bigger than " << b;
          }
        }
      }
      if (most >= least * 4.0f) {
        EXPECT_GE(largest, smallest * 2) << "every item drawn at one size";
      }
    }
  }
  EXPECT_GE(scenes, 4);
}

}  // namespace
}  // namespace QmTest
