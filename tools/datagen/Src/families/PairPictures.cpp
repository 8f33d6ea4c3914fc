#include "families/PairPictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "Report.h"
#include "Staging.h"
#include "clipart/ClipArt.h"
#include "clipart/ObjectCatalog.h"
#include "clipart/XmlText.h"
#include "draw/Rng.h"
#include "draw/Shape.h"
#include "draw/ValueNoise.h"
#include "families/FontFiles.h"

namespace Datagen {

namespace {

constexpr unsigned kGroundSeed = 0x2104;
constexpr const char* kItemFolder = "images/levels/pair/items/";

struct Spot {
  int x, y, w, h;
};

// Places the drawings on the shelves of the pane from left: each on a
// shelf with room, apart from its neighbours; false when one finds none.
bool Arrange(const std::vector<const Raster*>& drawings, float left, Rng& rng, std::vector<Spot>& spots) {
  std::vector<std::vector<std::pair<int, int>>> used(std::size(PairPictures::kShelves));
  spots.clear();
  for (const Raster* drawing : drawings) {
    bool placed = false;
    for (int attempt = 0; attempt < 2000 && !placed; ++attempt) {
      const size_t shelf = rng.Index(used.size());
      const int x = int(rng.Range(left + 12.0f, left + 368.0f - float(drawing->Width())));
      const int right = x + drawing->Width();
      const bool free = std::none_of(
          used[shelf].begin(), used[shelf].end(),
          [&](const std::pair<int, int>& span) { return x < span.second + 8 && span.first < right + 8; });
      if (!free) continue;
      used[shelf].emplace_back(x, right);
      spots.push_back(
          Spot{x, PairPictures::kShelves[shelf] - drawing->Height(), drawing->Width(), drawing->Height()});
      placed = true;
    }
    if (!placed) return false;
  }
  return true;
}

}  // namespace

std::map<std::string, int> PairPictures::ItemSizes(const Level& level) {
  std::map<std::string, int> sizes;
  for (const auto& scene : level.scenes) {
    float least = 1e9f;
    float most = 0.0f;
    for (const char* id : scene) {
      least = std::min(least, ObjectCatalog::Get(id).metres);
      most = std::max(most, ObjectCatalog::Get(id).metres);
    }
    // Sizes in true proportion where the shelves allow it; otherwise the
    // proportions are evened out by one power for the whole scene, so a
    // bigger thing always stays the bigger.
    const float power =
        most > least
            ? std::min(1.0f, std::log(float(kLargestItem) / float(kSmallestItem)) / std::log(most / least))
            : 1.0f;
    for (const char* id : scene) {
      const float metres = ObjectCatalog::Get(id).metres;
      sizes[id] = int(std::lround(float(kSmallestItem) * std::pow(metres / least, power)));
    }
  }
  return sizes;
}

const std::vector<PairPictures::Level>& PairPictures::Levels() {
  static const std::vector<Level> levels = {
      {"levels/d1_pair",
       0x1D1u,
       {{"teapot", "apple", "cupcake", "mug", "banana", "cheese", "bread", "teacup", "pear", "milk"},
        {"teddy_bear", "football", "rubber_duck", "toy_train", "puzzle_cube", "drum", "boomerang",
         "beach_ball", "wagon", "paper_plane"}}},
      {"levels/d2_pair",
       0x2D2u,
       {{"teapot", "violin", "apple", "key", "rubber_duck", "alarm_clock", "boot", "cupcake", "candle",
         "pear", "scissors"},
        {"owl", "lantern", "banana", "camera", "teddy_bear", "top_hat", "drum", "mug", "paintbrush", "snail",
         "football", "lemon"},
        {"trumpet", "cheese", "puzzle_cube", "sunglasses", "strawberry", "toy_train", "guitar", "pretzel",
         "iron", "cat", "hammer", "cherries"}}},
      {"levels/d3_pair",
       0x3D3u,
       {{"horn", "croissant", "binoculars", "cat", "padlock", "lemon", "football", "envelope", "teacup",
         "butterfly", "tulips"},
        {"pan", "grapes", "magnifier", "bow_tie", "penguin", "hammer", "toadstool", "milk", "maracas",
         "shears", "acorn", "can"},
        {"pineapple", "glove", "iron", "frog", "beach_ball", "quill", "cap", "ice_cream", "stapler", "boot",
         "carrot", "record"},
        {"harp", "sombrero", "pretzel", "lollipop", "ladybird", "bucket", "rocket", "alarm_clock", "cactus",
         "socks", "wool", "hot_dog", "saw"}}},
      {"levels/d4_pair",
       0x4D4u,
       {{"shovel", "rake", "trowel", "bucket", "shears", "hammer", "spanner", "broom", "flower_pot", "glove",
         "padlock", "snail", "wheelbarrow"},
        {"guitar", "violin", "trumpet", "horn", "harp", "maracas", "drum", "record", "paintbrush", "pencil",
         "quill", "camera", "megaphone"},
        {"top_hat", "cap", "sombrero", "boot", "socks", "t_shirt", "shorts", "bow_tie", "sunglasses",
         "handbag", "ice_skate", "umbrella", "suitcase", "wool"},
        {"pizza", "burger", "fries", "hot_dog", "pancakes", "pie", "croissant", "pretzel", "ice_lolly",
         "candy_cane", "sweet", "juice", "orange", "grapes"}}},
  };
  return levels;
}

Raster PairPictures::DrawBackground(const Lettering& face) {
  const ValueNoise noise(kGroundSeed, 64);
  Raster ground(800, 600);
  // The shop's floorboards round the two panes.
  ground.Paint([](float, float) { return 1.0f; },
               [&](float x, float y) {
                 const float plank = std::floor(y / 60.0f);
                 const float grain = noise.Fractal(x / 40.0f + plank * 7.0f, y / 4.0f, 4) - 0.5f;
                 const float seam = Clamp01(1.0f - std::fabs(std::fmod(y, 60.0f) - 0.5f));
                 return Rgba::Bytes(138, 94, 56).Shade(grain * 0.35f).Shade(-seam * 0.4f);
               });
  // One pane of the shop, painted once and laid twice, so the panes differ
  // only by their items: the sign over the wall, a window onto the village
  // street, the shelves of goods on their brackets and the counter at the
  // foot. The wall stays pale and quiet, so the items read over it.
  constexpr int kPaneW = 380;
  constexpr int kPaneH = 516;
  Raster pane(kPaneW, kPaneH);
  const float w = float(kPaneW);
  const Rgba wood = Rgba::Bytes(120, 80, 44);
  pane.Paint(Shape::RoundedRect(0, 0, w, float(kPaneH), 10.0f), Rgba::Bytes(92, 58, 28));
  // The wall: striped paper above a panelled dado.
  pane.Paint(Shape::RoundedRect(4, 4, w - 4, float(kPaneH) - 4, 8.0f), [&](float x, float y) {
    const float texture = noise.Fractal(x / 18.0f, y / 18.0f + 30.0f, 3) - 0.5f;
    const float stripe = std::fmod(x, 28.0f) < 14.0f ? 0.04f : -0.02f;
    return Rgba::Bytes(236, 226, 194).Shade(texture * 0.08f + stripe);
  });
  // The window onto the street: sky, the roofs across the way, white bars.
  const float wl = 118.0f;
  const float wr = 262.0f;
  const float wt = 52.0f;
  const float wb = 118.0f;
  pane.Paint(Shape::RoundedRect(wl - 5, wt - 5, wr + 5, wb + 7, 2.0f), Rgba::Bytes(246, 244, 236));
  pane.Paint(Shape::RoundedRect(wl, wt, wr, wb, 1.0f), [&](float x, float y) {
    const float roofs = wb - 22.0f - 10.0f * std::fabs(std::fmod(x - wl, 48.0f) - 24.0f) / 24.0f;
    if (y > roofs + 14.0f) return Rgba::Bytes(200, 186, 160);  // the house fronts
    if (y > roofs) return Rgba::Bytes(178, 108, 84);           // their tiled roofs
    return Rgba::Bytes(196, 222, 240).Mix(Rgba::Bytes(236, 244, 248), (y - wt) / (wb - wt));
  });
  const float bar = (wl + wr) * 0.5f;
  pane.Paint(Shape::Tapered({bar, wt}, {bar, wb}, 2.0f, 2.0f), Rgba::Bytes(246, 244, 236));
  pane.Paint(Shape::Tapered({wl, (wt + wb) * 0.5f}, {wr, (wt + wb) * 0.5f}, 2.0f, 2.0f),
             Rgba::Bytes(246, 244, 236));
  // The sign board over the wall, lettered in gold.
  pane.Paint(Shape::RoundedRect(40, 10, w - 40, 44, 4.0f), Rgba::Bytes(40, 76, 56));
  const Lettering::Line line = face.Set(L"VILLAGE SHOP", 18, 2, 4);
  pane.Paint(line.mask, int(w * 0.5f) - line.mask.Width() / 2, 35 - line.baseline,
             Rgba::Bytes(236, 200, 110));
  // The shelves above the counter, each a plank on two brackets, its
  // shadow on the wall.
  for (size_t shelf = 0; shelf + 1 < std::size(PairPictures::kShelves); ++shelf) {
    const float y = float(PairPictures::kShelves[shelf] - 10);  // the pane lies 10 pixels down the picture
    for (const float bx : {40.0f, w - 40.0f}) {
      const float side = bx < w * 0.5f ? 1.0f : -1.0f;  // the brace runs in towards the middle
      pane.Paint(
          Shape::Polygon({{bx, y + 9}, {bx + side * 18.0f, y + 9}, {bx + side * 3.0f, y + 30}, {bx, y + 30}}),
          wood.Shade(-0.15f));
    }
    pane.Paint(Shape::RoundedRect(6, y + 9, w - 6, y + 16, 3.0f), Rgba::Bytes(90, 60, 30, 70));
    pane.Paint(Shape::RoundedRect(4, y, w - 4, y + 9, 1.5f), [&](float x, float py) {
      const float grain = noise.Fractal(x / 40.0f, py / 3.0f + y, 3) - 0.5f;
      return Rgba::Bytes(150, 104, 60).Shade(grain * 0.3f + (py < y + 2.5f ? 0.2f : -0.05f));
    });
  }
  // The counter: its top the last shelf, its panelled front to the foot.
  const float counter = float(PairPictures::kShelves[3] - 10);
  pane.Paint(Shape::RoundedRect(4, counter, w - 4, float(kPaneH) - 4, 2.0f), [&](float x, float y) {
    const float grain = noise.Fractal(x / 50.0f, y / 3.0f, 3) - 0.5f;
    const float panel = std::fmod(x - 4.0f, 62.0f) < 3.0f ? -0.25f : 0.0f;
    return Rgba::Bytes(150, 100, 58).Shade(grain * 0.25f + panel + (y < counter + 4.0f ? 0.22f : 0.0f));
  });
  for (float left : {10.0f, 410.0f}) {
    ground.Paint(Shape::RoundedRect(left + 4, 14, left + 384, 530, 10.0f), Rgba::Bytes(40, 24, 10, 110));
    ground.Draw(pane, int(left), 10);
  }
  // The strip under the frame.
  ground.Paint(Shape::RoundedRect(-10, 536, 810, 610, 0.0f), Rgba::Bytes(70, 44, 22));
  return ground;
}

bool PairPictures::Generate(const GeneratorSettings& settings, Staging& staging, Report& report) {
  Lettering sign;
  if (!FontFiles::Open(settings, "DejaVuSerif-Bold.ttf", sign, report)) return false;
  bool ok = staging.SavePng("images/levels/pair/background.png", DrawBackground(sign), report, true);
  try {
    // Every item once, in the order the levels first name it.
    std::map<std::string, Raster> items;
    XmlText list;
    list.Open("game");
    list.Open("assets");
    list.Open("pairImages");
    for (const Level& level : Levels()) {
      for (const auto& scene : level.scenes) {
        for (const char* id : scene) {
          if (items.count(id)) continue;
          items.emplace(id, ClipArt::Fit(ObjectCatalog::Get(id).file, kItemSize, kItemSize));
          const std::string file = std::string(kItemFolder) + id + ".png";
          ok = staging.SavePng(file, items.at(id), report) && ok;
          list.Empty("image",
                     {{"name", std::string("pair_") + id}, {"src", file}, {"cells", "1"}, {"loops", "1"}});
        }
      }
    }
    ok = staging.Write(std::string(kItemFolder) + "asset.xml", list.Text(), report) && ok;

    for (const Level& level : Levels()) {
      const std::string folder = std::string(level.folder) + "/";
      // The level's own items, each at its size among the others of its
      // scene: one picture an item, so an item stands in one scene only.
      std::set<std::string> seen;
      for (const auto& scene : level.scenes) {
        for (const char* id : scene) {
          if (!seen.insert(id).second) {
            report.Error(folder + ": " + id + " stands in two scenes");
            return false;
          }
        }
      }
      std::map<std::string, Raster> sized;
      XmlText library;
      library.Open("game");
      library.Open("assets");
      library.Open("pairImages");
      for (const auto& [id, size] : ItemSizes(level)) {
        sized.emplace(id, ClipArt::Fit(ObjectCatalog::Get(id).file, size, size));
        const std::string file = folder + "items/" + id + ".png";
        ok = staging.SavePng(file, sized.at(id), report) && ok;
        library.Empty("image", {{"name", "pair_" + id}, {"src", file}, {"cells", "1"}, {"loops", "1"}});
      }
      ok = staging.Write(folder + "items/asset.xml", library.Text(), report) && ok;
      // The level's own sequence: where its items stand moves with nothing else.
      Rng rng(level.seed);
      XmlText levelFile;
      levelFile.Open("level", {{"type", "pair"}, {"assetFile", folder + "items/asset.xml"}});
      for (size_t s = 0; s < level.scenes.size(); ++s) {
        const auto& names = level.scenes[s];
        char sceneName[16];
        std::snprintf(sceneName, sizeof sceneName, "scene_%02d", int(s + 1));
        levelFile.Open(sceneName);
        for (const bool left : {true, false}) {
          // The left pane lacks the first object, the right the second.
          std::vector<const char*> pane;
          for (size_t i = 0; i < names.size(); ++i) {
            if (i != (left ? 0u : 1u)) pane.push_back(names[i]);
          }
          rng.Shuffle(pane.begin(), pane.end());
          // The largest find their places first.
          std::stable_sort(pane.begin(), pane.end(), [&](const char* a, const char* b) {
            return sized.at(a).Width() > sized.at(b).Width();
          });
          std::vector<const Raster*> drawings;
          for (const char* id : pane) drawings.push_back(&sized.at(id));
          std::vector<Spot> spots;
          if (!Arrange(drawings, left ? 10.0f : 410.0f, rng, spots)) {
            report.Error(folder + sceneName + ": the shelves have no room for every item");
            return false;
          }
          for (size_t i = 0; i < pane.size(); ++i) {
            levelFile.Empty("object", {{"name", pane[i]},
                                       {"dims", XmlText::Pair(spots[i].w, spots[i].h)},
                                       {"pane", left ? "left" : "right"},
                                       {"imgName", std::string("pair_") + pane[i]},
                                       {"pos", XmlText::Pair(spots[i].x, spots[i].y)}});
          }
        }
        levelFile.Close();
      }
      XmlText assets;
      assets.Open("game");
      assets.Open("assets");
      assets.Open("LEVOBJECTS");
      ok = staging.Write(folder + "level.xml", levelFile.Text(), report) && ok;
      ok = staging.Write(folder + "asset.xml", assets.Text(), report) && ok;
    }
  } catch (const std::exception& e) {
    report.Error(std::string("the Pair scenes: ") + e.what());
    return false;
  }
  return ok;
}

}  // namespace Datagen
