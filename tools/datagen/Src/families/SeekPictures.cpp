#include "families/SeekPictures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Report.h"
#include "Staging.h"
#include "clipart/ClipArt.h"
#include "clipart/ObjectCatalog.h"
#include "clipart/Scene.h"
#include "clipart/XmlText.h"
#include "draw/Raster.h"
#include "draw/Shape.h"
#include "draw/ValueNoise.h"

namespace Datagen {

namespace {

constexpr unsigned kSeed = 0x5EE4;

// The animations of the grey level: its sky, falling leaves and a bird.
const char kGreyAnimations[] =
    "<animations >\n"
    "\t<sky backgroundAlpha=\"levels/d3_seek_grey/alpha.png\" skyTexture=\"levels/d3_seek_grey/sky.png\" "
    "skyEffect=\"SeekSkyScroll\" />\n"
    "\t<emitter name=\"leaves\" imageName=\"particle\" pos=\"0,0\" size=\"630,600\" lifeTime=\"100000\" "
    "emitRate=\"3\" actionsInvisible=\"true\" >\n"
    "\t\t<emitRegion shape=\"rectangle\" data=\"0,150,630,40\" />\n"
    "\t\t<particle life=\"9\" lifeFluct=\"2\" speed=\"-18,26\" speedFluct=\"10,8\" acceleration=\"0,2\" "
    "accelerationFluct=\"4,1\" autoDetach=\"false\" >\n"
    "\t\t\t<color >\n"
    "\t\t\t\t<range time=\"0\" data=\"210,170,60,0\" />\n"
    "\t\t\t\t<range time=\"0.1\" data=\"214,150,50,230\" />\n"
    "\t\t\t\t<range time=\"0.85\" data=\"170,110,40,220\" />\n"
    "\t\t\t\t<range time=\"1\" data=\"150,90,30,0\" />\n"
    "\t\t\t</color>\n"
    "\t\t\t<size >\n"
    "\t\t\t\t<range time=\"0\" data=\"9,6\" />\n"
    "\t\t\t\t<range time=\"1\" data=\"7,5\" />\n"
    "\t\t\t</size>\n"
    "\t\t</particle>\n"
    "\t</emitter>\n"
    "\t<objtransform >\n"
    "\t\t<staticimage name=\"objtransform\" size=\"48,24\" imageName=\"seek_bird\" pos=\"660,40\" "
    "actionsInvisible=\"true\" />\n"
    "\t\t<effect name=\"transformeffect\" infiniteLoop=\"true\" >\n"
    "\t\t\t<mover startPosition=\"660,40\" endPosition=\"-80,70\" duration=\"18\" />\n"
    "\t\t</effect>\n"
    "\t</objtransform>\n"
    "</animations>";

void SaveGreyCopy(const Raster& source, Raster& grey) {
  for (int y = 0; y < source.Height(); ++y) {
    for (int x = 0; x < source.Width(); ++x) {
      const Rgba c = source.At(x, y);
      const float v = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
      grey.Blend(x, y, Rgba{v, v, v, c.a});
    }
  }
}

Raster DrawSky() {
  Raster sky(1824, 160);
  const ValueNoise noise(kSeed + 7, 16);
  // One noise cell is 64 px and the noise repeats every 16 cells, so the
  // texture repeats every 1024 px: its loop from -1024 to 0 has no seam.
  sky.Paint([](float, float) { return 1.0f; },
            [&](float x, float y) {
              const float t = y / 160.0f;
              const Rgba blue = Rgba::Bytes(92, 150, 214).Mix(Rgba::Bytes(196, 222, 240), t);
              const float n = noise.Fractal(x / 64.0f, y / 64.0f + 3.0f, 4);
              const float cloud = Clamp01((n - 0.48f) * 3.2f) * (0.35f + 0.65f * std::sin(t * 3.14159f));
              return blue.Mix(Rgba::Bytes(252, 252, 255), cloud);
            });
  return sky;
}

Raster DrawBird() {
  Raster bird(48, 24);
  const Rgba ink = Rgba::Bytes(36, 30, 40);
  bird.Paint(Shape::Tapered({4, 6}, {24, 15}, 1.2f, 2.6f), ink);
  bird.Paint(Shape::Tapered({44, 6}, {24, 15}, 1.2f, 2.6f), ink);
  bird.Paint(Shape::Ellipse(24, 15, 4.0f, 3.0f), ink);
  return bird;
}

Raster DrawAlpha() {
  Raster alpha(630, 600);
  // Red carries the alpha too, for readers that take the mask's red byte.
  alpha.Paint([](float, float) { return 1.0f; },
              [](float, float y) {
                const float v = Clamp01((y - 120.0f) / 36.0f);
                return Rgba{v, v, v, v};
              });
  return alpha;
}

Raster DrawLight() {
  Raster light(512, 512);
  light.Paint([](float, float) { return 1.0f; },
              [](float x, float y) {
                const float r = std::hypot(x - 256.0f, y - 256.0f);
                const float t = Clamp01((r - 30.0f) / 40.0f);
                // Dark enough that what the light is not on stays hidden.
                return Rgba{0.01f, 0.01f, 0.03f, 0.97f * t * t * (3.0f - 2.0f * t)};
              });
  return light;
}

Raster DrawPanel() {
  Raster panel(170, 600);
  const ValueNoise noise(kSeed + 11, 64);
  panel.Paint([](float, float) { return 1.0f; },
              [&](float x, float y) {
                const float n = noise.Fractal(x / 24.0f, y / 24.0f, 4);
                const float edge = std::min({x, 169.0f - x}) / 14.0f;
                const Rgba paper = Rgba::Bytes(232, 214, 172).Shade((n - 0.5f) * 0.25f);
                return paper.Shade(-0.35f * (1.0f - Clamp01(edge)));
              });
  panel.Paint(Shape::RoundedRect(6, 6, 164, 594, 8.0f), Rgba::Bytes(96, 64, 30, 70));
  panel.Paint(Shape::RoundedRect(10, 10, 160, 590, 6.0f), Rgba::Bytes(238, 222, 184, 255));
  panel.Paint(Shape::RoundedRect(12, 60, 158, 62, 1.0f), Rgba::Bytes(120, 84, 44, 200));
  return panel;
}

Raster DrawFrame() {
  Raster frame(630, 600);
  const Rgba wood = Rgba::Bytes(92, 60, 32);
  frame.Paint(
      [](float x, float y) {
        const float inside = std::min({x, 629.0f - x, y, 599.0f - y});
        return inside < 7.0f ? 1.0f : 0.0f;
      },
      [&](float x, float y) {
        const float inside = std::min({x, 629.0f - x, y, 599.0f - y});
        return wood.Shade(inside < 2.0f ? -0.4f : (inside > 5.0f ? 0.25f : 0.0f));
      });
  return frame;
}

struct Box {
  int x, y, w, h;
  bool Meets(const Box& o, int margin) const {
    return x < o.x + o.w + margin && o.x < x + w + margin && y < o.y + o.h + margin && o.y < y + h + margin;
  }
};

// Where a scene's objects may stand: the feet between groundTop and the
// bottom margin; nothing in the boxes kept clear (the pond, big scenery).
struct Stage {
  float groundTop;
  std::vector<Box> clear;
};

// A free place for a w x h drawing whose foot stands on the ground; false
// when none is found.
bool FindPlace(Rng& rng, const Stage& stage, const std::vector<Box>& taken, int w, int h, int margin,
               Box& place) {
  for (int attempt = 0; attempt < 400; ++attempt) {
    const int x = int(rng.Range(6.0f, float(SeekPictures::kSceneWidth - w - 6)));
    const int foot = int(rng.Range(stage.groundTop + 12.0f, float(SeekPictures::kSceneHeight - 14)));
    const Box box{x, foot - h, w, h};
    if (box.y < 4) continue;
    const auto meets = [&](const Box& other) { return box.Meets(other, margin); };
    if (std::any_of(taken.begin(), taken.end(), meets)) continue;
    if (std::any_of(stage.clear.begin(), stage.clear.end(), meets)) continue;
    place = box;
    return true;
  }
  return false;
}

Rgba GrassColour(SeekPictures::Theme theme) {
  switch (theme) {
    case SeekPictures::Theme::Farm:
      return Rgba::Bytes(74, 130, 44);
    case SeekPictures::Theme::Lake:
      return Rgba::Bytes(150, 136, 60);
    case SeekPictures::Theme::Meadow:
      return Rgba::Bytes(112, 128, 46);
    default:
      return Rgba::Bytes(36, 62, 44);
  }
}

// The painted part of a scene and its big scenery; returns where objects
// may stand.
Stage PaintBackdrop(Scene& scene, SeekPictures::Theme theme) {
  Stage stage{};
  const auto scenery = [&](const char* id, int size, float cx, float foot) {
    scene.Stand(scene.Lit(ClipArt::Fit(ObjectCatalog::Get(id).file, size, size)), cx, foot);
  };
  switch (theme) {
    case SeekPictures::Theme::Farm: {
      scene.PaintSky(150.0f, Rgba::Bytes(86, 140, 210), Rgba::Bytes(214, 230, 240), true);
      scene.PaintHills(105.0f, 40.0f, Rgba::Bytes(126, 150, 176), 110.0f, 0.15f);
      scene.PaintHills(140.0f, 24.0f, Rgba::Bytes(96, 140, 70), 80.0f, 0.25f);
      scene.PaintGround(156.0f, Rgba::Bytes(132, 170, 76), Rgba::Bytes(82, 126, 48), 0.35f);
      scenery("balloon", 50, 470.0f, 80.0f);
      for (float x : {30.0f, 200.0f, 420.0f, 610.0f}) scenery("fir", 64, x, 166.0f);
      scenery("house_red", 170, 110.0f, 220.0f);
      scenery("cabin", 120, 520.0f, 206.0f);
      scenery("fruit_tree", 130, 320.0f, 214.0f);
      // A path and a pond.
      scene.Picture().PaintIn(200, 210, 420, 600,
                              Shape::Polygon({{305, 214}, {335, 214}, {410, 600}, {240, 600}}),
                              [&](float x, float y) {
                                const float n = scene.Noise().Fractal(x / 5.0f, y / 5.0f + 9.0f, 3) - 0.5f;
                                return Rgba::Bytes(188, 160, 112).Shade(n * 0.3f);
                              });
      scene.PaintPond(505.0f, 480.0f, 100.0f, 38.0f, Rgba::Bytes(50, 96, 130), Rgba::Bytes(130, 180, 200));
      stage.groundTop = 190.0f;
      stage.clear = {{410, 446, 190, 70}};
      break;
    }
    case SeekPictures::Theme::Lake: {
      // The top band is the moving sky of the level's animation.
      scene.PaintSky(240.0f, Rgba::Bytes(92, 150, 214), Rgba::Bytes(236, 214, 180), false);
      scene.PaintHills(180.0f, 40.0f, Rgba::Bytes(130, 120, 150), 120.0f, 0.12f);
      scene.PaintPond(315.0f, 268.0f, 380.0f, 50.0f, Rgba::Bytes(60, 90, 130), Rgba::Bytes(170, 190, 210));
      scene.PaintGround(300.0f, Rgba::Bytes(176, 150, 84), Rgba::Bytes(120, 100, 52), 0.35f);
      scenery("lighthouse", 150, 560.0f, 262.0f);
      scenery("sailing_boat", 60, 250.0f, 270.0f);
      scenery("hut", 96, 80.0f, 318.0f);
      scenery("fir", 110, 200.0f, 318.0f);
      for (float x : {380.0f, 460.0f}) scenery("fir", 80, x, 316.0f);
      stage.groundTop = 322.0f;
      break;
    }
    case SeekPictures::Theme::Meadow: {
      scene.PaintSky(170.0f, Rgba::Bytes(120, 120, 190), Rgba::Bytes(250, 214, 170), true);
      scene.PaintHills(120.0f, 36.0f, Rgba::Bytes(150, 130, 160), 100.0f, 0.15f);
      scene.PaintHills(158.0f, 20.0f, Rgba::Bytes(120, 150, 80), 70.0f, 0.25f);
      scene.PaintGround(172.0f, Rgba::Bytes(196, 190, 96), Rgba::Bytes(130, 136, 56), 0.35f);
      scene.PaintPond(130.0f, 470.0f, 110.0f, 40.0f, Rgba::Bytes(70, 90, 140), Rgba::Bytes(200, 180, 190));
      for (float x : {60.0f, 250.0f, 590.0f}) scenery("oak", 90, x, 190.0f);
      scenery("house_green", 160, 440.0f, 232.0f);
      scenery("fir", 100, 150.0f, 226.0f);
      stage.groundTop = 206.0f;
      stage.clear = {{30, 440, 210, 70}};
      break;
    }
    case SeekPictures::Theme::Night: {
      scene.PaintSky(220.0f, Rgba::Bytes(10, 16, 44), Rgba::Bytes(44, 54, 96), false);
      scene.Picture().PaintIn(470, 30, 540, 100, Shape::Circle(505, 65, 26), Rgba::Bytes(240, 236, 200));
      scene.PaintHills(190.0f, 40.0f, Rgba::Bytes(30, 40, 70), 110.0f, 0.12f);
      scene.PaintGround(230.0f, Rgba::Bytes(40, 62, 50), Rgba::Bytes(26, 42, 32), 0.3f);
      scenery("house_yellow", 170, 150.0f, 270.0f);
      scenery("fruit_tree", 150, 420.0f, 262.0f);
      scenery("tent", 100, 560.0f, 290.0f);
      scenery("fir", 90, 300.0f, 250.0f);
      stage.groundTop = 262.0f;
      break;
    }
  }
  return stage;
}

void CoverObject(Scene& scene, SeekPictures::Cover cover, const Box& box, const Rgba& grass) {
  const float cx = float(box.x) + box.w * 0.5f;
  const float foot = float(box.y + box.h);
  switch (cover) {
    case SeekPictures::Cover::Grass:
      scene.GrassTuft(cx + scene.Random().Range(-4.0f, 4.0f), foot + 2.0f, box.w * 1.1f, box.h * 0.6f, grass);
      break;
    case SeekPictures::Cover::Reeds:
      scene.Reeds(cx + box.w * 0.2f, foot + 3.0f, box.w * 0.8f, box.h * 1.3f, Rgba::Bytes(96, 120, 50));
      break;
    case SeekPictures::Cover::Stone:
      scene.Stone(float(box.x) + box.w * 0.15f, foot - box.h * 0.1f, box.w * 0.42f, box.h * 0.34f,
                  Rgba::Bytes(136, 130, 118));
      break;
    case SeekPictures::Cover::Plank: {
      // A stretch of fence: pickets and a rail in front of it.
      const float top = float(box.y) + box.h * 0.35f;
      const Rgba wood = Rgba::Bytes(150, 108, 66);
      for (float x = float(box.x) - 10.0f; x < float(box.x + box.w) + 10.0f; x += 17.0f) {
        scene.Plank(x, top + scene.Random().Range(-3.0f, 3.0f), x + 7.0f, foot + 6.0f, wood);
      }
      scene.Plank(float(box.x) - 14.0f, top + 10.0f, float(box.x + box.w) + 14.0f, top + 16.0f,
                  wood.Shade(-0.1f));
      break;
    }
    case SeekPictures::Cover::Bush:
      scene.Bush(float(box.x + box.w) - box.w * 0.1f, foot + 3.0f, box.w * 0.9f, box.h * 0.8f,
                 grass.Shade(-0.15f));
      break;
    case SeekPictures::Cover::None:
      break;
  }
}

SceneLight LightOf(SeekPictures::Theme theme) {
  switch (theme) {
    case SeekPictures::Theme::Farm:
      return SceneLight{Rgba::Bytes(255, 250, 236), 0.7f, 0.3f, 0.05f};
    case SeekPictures::Theme::Lake:
      return SceneLight{Rgba::Bytes(255, 226, 190), -0.7f, 0.35f, 0.08f};
    case SeekPictures::Theme::Meadow:
      return SceneLight{Rgba::Bytes(255, 232, 204), 0.6f, 0.3f, 0.07f};
    default:
      return SceneLight{Rgba::Bytes(96, 110, 168), 0.5f, 0.3f, 0.1f};
  }
}

}  // namespace

const std::vector<SeekPictures::Level>& SeekPictures::Levels() {
  using C = Cover;
  static const std::vector<Level> levels = {
      {"levels/d1_seek",
       kSeed + 4,
       Theme::Meadow,
       false,
       "normal",
       {{"sailing_boat", "priority", 60, 0, C::None},
        {"basket", "easy", 62, 0, C::Grass},
        {"umbrella", "easy", 64, -20, C::None},
        {"teapot", "easy", 58, 0, C::None},
        {"wagon", "easy", 62, 0, C::Grass},
        {"key", "normal", 46, 60, C::None},
        {"apple", "normal", 44, 0, C::Grass},
        {"cap", "normal", 48, 0, C::None},
        {"candle", "normal", 50, 0, C::Stone},
        {"lemon", "normal", 42, 0, C::None},
        {"binoculars", "normal", 46, 15, C::None},
        {"ladybird", "difficult", 34, 0, C::Grass},
        {"snail", "difficult", 38, 0, C::None},
        {"envelope", "difficult", 40, 25, C::Reeds},
        {"spanner", "unknown", 50, -30, C::None},
        {"glove", "unknown", 50, 0, C::Grass}},
       {"swan",   "frog",       "chair",  "flower_pot", "tulips", "dog",      "cat",
        "rabbit", "watermelon", "boot",   "shovel",     "rake",   "daffodil", "corn",
        "bread",  "toadstool",  "clover", "bucket",     "horse",  "pumpkin",  "rooster"}},
      {"levels/d2_seek",
       kSeed + 1,
       Theme::Farm,
       false,
       "silhouette",
       {{"apple", "priority", 54, 0, C::None},
        {"teapot", "easy", 62, 0, C::Grass},
        {"guitar", "easy", 64, -20, C::None},
        {"boot", "easy", 58, 0, C::Grass},
        {"umbrella", "easy", 62, 25, C::None},
        {"key", "normal", 46, 70, C::Grass},
        {"scissors", "normal", 50, 0, C::None},
        {"pear", "normal", 48, 0, C::Stone},
        {"bicycle", "normal", 56, 0, C::Grass},
        {"football", "normal", 46, 0, C::Bush},
        {"rubber_duck", "normal", 48, 0, C::None},
        {"snail", "difficult", 38, 0, C::Grass},
        {"ladybird", "difficult", 34, 30, C::None},
        {"acorn", "difficult", 36, 0, C::Stone},
        {"trumpet", "unknown", 52, -15, C::Grass},
        {"bucket", "unknown", 50, 0, C::None}},
       {"sheep",   "pig",    "rooster", "wheelbarrow", "flower_pot", "tulips", "basket",
        "tractor", "chair",  "dog",     "cat",         "watermelon", "carrot", "pumpkin",
        "horse",   "rabbit", "shovel",  "rake",        "daffodil",   "corn",   "cap",
        "cheese",  "milk",   "bread",   "toadstool",   "wagon",      "clover", "turkey"}},
      {"levels/d3_seek_grey",
       kSeed + 2,
       Theme::Lake,
       true,
       "grey",
       {{"anchor", "priority", 56, 0, C::None},
        {"lantern", "easy", 60, 0, C::Grass},
        {"top_hat", "easy", 56, 15, C::None},
        {"drum", "easy", 58, 0, C::Stone},
        {"violin", "easy", 62, -35, C::None},
        {"binoculars", "normal", 48, 0, C::Grass},
        {"camera", "normal", 46, 0, C::None},
        {"horn", "normal", 52, 0, C::Reeds},
        {"saw", "normal", 56, 20, C::None},
        {"seagull", "normal", 50, 0, C::Grass},
        {"teddy_bear", "normal", 50, 0, C::Bush},
        {"frog", "difficult", 38, 0, C::Reeds},
        {"butterfly", "difficult", 36, -20, C::None},
        {"pretzel", "difficult", 36, 0, C::Grass},
        {"rubber_duck", "unknown", 44, 0, C::Reeds},
        {"magnifier", "unknown", 48, 40, C::None}},
       {"swan",       "suitcase", "wagon",    "chair",     "bucket",    "basket",     "cap",
        "boot",       "shovel",   "umbrella", "football",  "fried_egg", "walrus",     "sailing_boat",
        "sunglasses", "t_shirt",  "shorts",   "ice_cream", "can",       "beach_ball", "socks",
        "goldfish",   "cactus",   "hot_dog",  "sombrero"}},
      {"levels/d3_seek_dark",
       kSeed + 3,
       Theme::Night,
       false,
       "normal",
       {{"owl", "priority", 60, 0, C::None},
        {"cat", "easy", 62, 0, C::Grass},
        {"alarm_clock", "easy", 56, 0, C::None},
        {"teddy_bear", "easy", 58, 0, C::Bush},
        {"guitar", "easy", 64, 25, C::None},
        {"rabbit", "normal", 50, 0, C::Grass},
        {"shovel", "normal", 56, -30, C::None},
        {"mug", "normal", 44, 0, C::Stone},
        {"pumpkin", "normal", 50, 0, C::Grass},
        {"harp", "normal", 54, 0, C::Plank},
        {"lantern", "normal", 50, 0, C::None},
        {"spider", "difficult", 36, 0, C::Grass},
        {"toadstool", "difficult", 36, 0, C::Stone},
        {"bee", "difficult", 34, 20, C::None},
        {"hammer", "unknown", 48, 45, C::Bush},
        {"trowel", "unknown", 48, 0, C::Grass}},
       {"flower_pot", "wheelbarrow", "chair",  "bucket", "watermelon", "boot",
        "basket",     "broom",       "rake",   "tulips", "candle",     "suitcase",
        "frog",       "snail",       "dog",    "wool",   "bells",      "mailbox",
        "umbrella",   "waste_bin",   "teacup", "acorn",  "daffodil",   "toy_train"}},
  };
  return levels;
}

bool SeekPictures::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  bool ok = true;
  try {
    for (const Level& level : Levels()) {
      const std::string folder = std::string(level.folder) + "/";
      Scene scene(kSceneWidth, kSceneHeight, level.seed, LightOf(level.theme));
      const Stage stage = PaintBackdrop(scene, level.theme);
      const Rgba grass = GrassColour(level.theme);
      // Where the objects to find stand, then the clutter among them.
      std::vector<Box> taken;
      std::vector<Raster> drawings;
      for (const Hidden& hidden : level.hidden) {
        drawings.push_back(scene.Lit(
            ClipArt::Fit(ObjectCatalog::Get(hidden.id).file, hidden.box, hidden.box, hidden.degrees),
            std::string(hidden.flag) == "difficult" ? 0.12f : 0.0f));
        Box box{};
        if (!FindPlace(scene.Random(), stage, taken, drawings.back().Width(), drawings.back().Height(), 14,
                       box)) {
          report.Error(folder + ": no room in the scene for " + hidden.id);
          return false;
        }
        taken.push_back(box);
      }
      // The clutter: every drawing of the list twice, at two sizes, close
      // to each other but never over an object to find.
      std::vector<Box> clutter;
      for (int round = 0; round < 2; ++round) {
        for (const char* id : level.clutter) {
          const int size = int(scene.Random().Range(round == 0 ? 46.0f : 30.0f, round == 0 ? 66.0f : 48.0f));
          const Raster drawing = scene.Lit(
              ClipArt::Fit(ObjectCatalog::Get(id).file, size, size, scene.Random().Range(-12.0f, 12.0f)),
              0.05f);
          Box box{};
          std::vector<Box> avoid = taken;
          for (const Box& other : clutter)
            avoid.push_back(Box{other.x + 8, other.y + 8, other.w - 16, other.h - 16});
          if (!FindPlace(scene.Random(), stage, avoid, drawing.Width(), drawing.Height(), 3, box)) continue;
          clutter.push_back(box);
          scene.Shadow(box.x + box.w * 0.5f, float(box.y + box.h), box.w * 0.8f);
          scene.Bake(drawing, box.x, box.y);
        }
      }
      for (size_t i = 0; i < level.hidden.size(); ++i) {
        scene.Shadow(taken[i].x + taken[i].w * 0.5f, float(taken[i].y + taken[i].h), taken[i].w * 0.8f,
                     0.25f);
      }
      // What stands in front of them, and grass all over the ground.
      for (size_t i = 0; i < level.hidden.size(); ++i)
        CoverObject(scene, level.hidden[i].cover, taken[i], grass);
      for (int i = 0; i < 70; ++i) {
        const float x = scene.Random().Range(0.0f, float(kSceneWidth));
        const float foot = scene.Random().Range(stage.groundTop + 10.0f, float(kSceneHeight) + 4.0f);
        const float depth = (foot - stage.groundTop) / (float(kSceneHeight) - stage.groundTop);
        scene.GrassTuft(x, foot, scene.Random().Range(10.0f, 26.0f) * (0.6f + depth),
                        scene.Random().Range(8.0f, 16.0f) * (0.6f + depth),
                        grass.Shade(scene.Random().Range(-0.1f, 0.1f)));
      }

      XmlText levelFile;
      levelFile.Open("level", {{"type", "seek"},
                               {"uiPos", level.listLeft ? "left" : "right"},
                               {"mode", level.mode},
                               {"seekEasy", "3"},
                               {"seekNormal", "4"},
                               {"seekDifficult", "2"}});
      levelFile.Empty(
          "background",
          {{"name", "seek_scene"}, {"imgName", "seek_bg"}, {"pos", level.listLeft ? "170,0" : "0,0"}});
      XmlText assets;
      assets.Open("game");
      assets.Open("assets");
      assets.Open("LEVOBJECTS");
      assets.Empty("image",
                   {{"name", "seek_bg"}, {"src", folder + "scene.png"}, {"cells", "1"}, {"loops", "1"}});
      for (size_t i = 0; i < level.hidden.size(); ++i) {
        const Hidden& hidden = level.hidden[i];
        const Box& box = taken[i];
        const Raster cut = scene.CutOut(drawings[i], box.x, box.y);
        const std::string file = folder + "obj_" + hidden.id + ".png";
        ok = staging.SavePng(file, cut, report) && ok;
        levelFile.Empty("object", {{"name", ObjectCatalog::Get(hidden.id).name},
                                   {"imgName", std::string("seek_") + hidden.id},
                                   {"pos", XmlText::Pair(box.x, box.y)},
                                   {"dims", XmlText::Pair(box.w, box.h)},
                                   {"flag", hidden.flag}});
        assets.Empty(
            "image",
            {{"name", std::string("seek_") + hidden.id}, {"src", file}, {"cells", "1"}, {"loops", "1"}});
      }
      if (level.theme == Theme::Lake) {
        levelFile.Raw(kGreyAnimations);
        assets.Empty("image",
                     {{"name", "seek_bird"}, {"src", folder + "bird.png"}, {"cells", "1"}, {"loops", "1"}});
      }
      ok = staging.SavePng(folder + "scene.png", scene.Picture(), report, true) && ok;
      ok = staging.Write(folder + "level.xml", levelFile.Text(), report) && ok;
      ok = staging.Write(folder + "asset.xml", assets.Text(), report) && ok;
    }
  } catch (const std::exception& e) {
    report.Error(std::string("the Seek scenes: ") + e.what());
    return false;
  }
  const Raster sky = DrawSky();
  Raster skyGrey(sky.Width(), sky.Height());
  SaveGreyCopy(sky, skyGrey);
  ok = ok && staging.SavePng("levels/d3_seek_grey/sky.png", sky, report, true);
  ok = ok && staging.SavePng("levels/d3_seek_grey/sky_grey.png", skyGrey, report, true);
  ok = ok && staging.SavePng("levels/d3_seek_grey/alpha.png", DrawAlpha(), report);
  ok = ok && staging.SavePng("levels/d3_seek_grey/bird.png", DrawBird(), report);
  ok = ok && staging.SavePng("images/seek/light.png", DrawLight(), report);
  ok = ok && staging.SavePng("images/seek/list_panel.png", DrawPanel(), report, true);
  ok = ok && staging.SavePng("images/seek/frame.png", DrawFrame(), report);
  return ok;
}

}  // namespace Datagen
