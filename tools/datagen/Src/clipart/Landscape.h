#pragma once
// The painter's landscape: a scene seen through one eye, so that nearer
// things stand lower, larger and clearer and far ones fade into the air;
// its sky, clouds, sun and moon, ranges of hills, woods, water, ground,
// paths and fences, trees and plants, and the drawings of the clip-art
// library standing in it at the size their depth gives them. The wallpapers
// and the boards' pictures are painted with it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "clipart/Scene.h"
#include "draw/Raster.h"

namespace Datagen::Land {

// Pixels a metre spans one metre away: the lens every landscape is seen
// through, which ties a thing's size on the picture to its depth.
constexpr float kFocal = 900.0f;
constexpr float kPi = 3.14159265f;

// What a drawing stands on: the ground (or a jetty, a quay, a rock), the
// water (a boat, a swan), or nothing (a bird, a balloon).
enum class Stand { Ground, Water, Air };
// Where a drawing landed, in pixels of the picture.
struct Box {
  std::string drawing;  // its file in the library
  int x, y, width, height;
  Stand stand;
  // Where the ground at its distance lies on the picture, in pixels from
  // the top: its foot, or below a hilltop, a table or a post it stands on.
  float depth;
  float metres;  // its height in the scene, from its size and depth; 0 in the air
};

// A landscape being painted: its scene, and the eye that looks at it. The
// ground is a plane seen from camera metres up with the horizon at eye
// pixels, so a thing of m metres whose foot is at y stands m * Scale(y)
// pixels tall, and the air between fades it towards haze.
class Canvas {
 public:
  Canvas(int width, int height, unsigned seed, float eye, float camera, const SceneLight& light,
         const Rgba& haze, std::vector<Box>* boxes)
      : scene(width, height, seed, light),
        width(float(width)),
        height(float(height)),
        eye(eye),
        camera(camera),
        haze(haze),
        boxes(boxes) {}

  Rng& Random() { return scene.Random(); }
  const ValueNoise& Noise() const { return scene.Noise(); }
  Raster& Picture() { return scene.Picture(); }
  // Pixels per metre for a thing standing at y.
  float Scale(float foot) const { return std::max(0.0f, foot - eye) / camera; }
  // Metres from the eye to the ground at y.
  float Distance(float foot) const { return camera * kFocal / std::max(0.5f, foot - eye); }
  // How much of the haze lies between the eye and the ground at y.
  float HazeAt(float foot) const { return 1.0f - std::exp(-Distance(foot) / visibility); }
  Rgba Far(const Rgba& colour, float foot) const {
    return colour.Mix(haze.WithAlpha(colour.a), HazeAt(foot));
  }
  // A random number in a..b.
  float R(float a, float b) { return Random().Range(a, b); }

  Scene scene;
  float width, height;
  float eye;
  float camera;
  Rgba haze;
  float visibility = 700.0f;  // metres at which the haze has taken 63%
  // Where water lies on the ground, when a scene has some there: no grass
  // or flower grows in it.
  std::function<bool(float, float)> water;
  std::vector<Box>* boxes;
};

// ---- sky -----------------------------------------------------------------

struct Sky {
  Rgba top, middle, low;  // the gradient from the top of the picture to the horizon
  Point2 sun{-1000.0f, -1000.0f};
  Rgba glow{};  // light round the sun, mixed in by its alpha
  float glowSize = 160.0f;
};

void PaintSky(Canvas& c, const Sky& sky, float bottom);

// Clouds between top and bottom, flattening towards the horizon, lit on
// the side towards light (a point in the sky) and shaded away from it.
struct Clouds {
  float top, bottom;
  float cover = 0.45f;  // 0 clear .. 1 overcast
  float size = 1.0f;    // larger billows
  Rgba lit, shade;
  Point2 light{480.0f, -400.0f};
  float seed = 0.0f;
  float alpha = 1.0f;
  float stretch = 3.0f;  // wider than high
};

void PaintClouds(Canvas& c, const Clouds& k);

void PaintSun(Canvas& c, float x, float y, float r, const Rgba& core);

void PaintMoon(Canvas& c, float x, float y, float r);

void PaintStars(Canvas& c, float bottom, int count, float milkyWay);

// ---- land far away -------------------------------------------------------

struct Range {
  float base;    // where the range's foot lies (it reaches down to the picture's foot)
  float height;  // how far its peaks rise above the foot
  float period = 240.0f;
  float sharp = 1.0f;  // 0 rolling hills .. 1 peaks
  Rgba colour;
  float haze = 0.4f;  // mixed towards the canvas' haze
  float mist = 0.5f;  // haze gathering at the foot
  float snow = 0.0f;  // share of the height under snow, from the top
  float seed = 0.0f;
};

float Ridge(const ValueNoise& noise, const Range& r, float x);

void PaintRange(Canvas& c, const Range& r);

// Tree tops along a line, as a wood seen from afar: rounded crowns or
// pointed firs, lit from the light's side.
struct Wood {
  float x0, x1;
  std::function<float(float)> base;  // where the trunks stand at x
  float crown;                       // a crown's height in pixels
  Rgba colour;
  bool firs = false;
  float gaps = 0.0f;  // chance of a gap between trees
};

void PaintWood(Canvas& c, const Wood& w);

// ---- water ---------------------------------------------------------------

struct Water {
  float top, bottom;     // the far edge (the horizon of a sea) and where it ends near
  Rgba tint;             // the water's own colour, more of it near
  float mirror = 0.75f;  // how much of what stands above the water it reflects
  float ripple = 1.0f;
  std::function<float(float, float)> inside;  // coverage; the band top..bottom when empty
};

// Water reflecting what was painted above it, rippled, taking more of its
// own colour where it is near.
void PaintWater(Canvas& c, const Water& w);

// A path of broken light on water under the sun or moon.
void PaintGlitter(Canvas& c, float x, float top, float bottom, const Rgba& colour, float spread);

// Lines of foam along a shore whose line is y(x), and a few out at sea.
void PaintSurf(Canvas& c, const std::function<float(float)>& shore, int lines, float spacing, float alpha);

// ---- ground --------------------------------------------------------------

// Ground from the line top(x) down to the picture's foot: its colour
// from far to near with a grain that grows nearer.
void PaintGround(Canvas& c, const std::function<float(float)>& top, float highest, const Rgba& far,
                 const Rgba& nearer, float texture, float hazeFrom = 0.0f);

// Rows of a field on the ground, running towards the vanishing point
// (vx on the horizon), inside coverage.
void PaintRows(Canvas& c, const Raster::Coverage& inside, float top, float bottom, float vx, float spacing,
               const Rgba& a, const Rgba& b);

// A path or road along points (from near to far, pixels), its width given
// in metres so that it narrows with its depth.
void PaintPath(Canvas& c, const std::vector<Point2>& points, float metres, const Rgba& colour,
               float edge = 0.25f, float narrowest = 0.0f);

// A wooden fence from a to b (its feet, pixels), posts and two rails of
// metres height, sized by its depth.
void PaintFence(Canvas& c, Point2 a, Point2 b, float metres, int posts, const Rgba& wood);

// ---- trees and plants ----------------------------------------------------

enum class TreeKind { Broad, Fir, Poplar, Birch, Palm };

struct TreeLook {
  Rgba leaf;
  Rgba trunk = Rgba::Bytes(92, 66, 44);
  Rgba fruit{};       // dots among the leaves when its alpha is above 0
  float snow = 0.0f;  // snow lying on the branches
  float haze = 0.0f;
  float bare = 0.0f;  // 0 full crown .. 1 few leaves
};

void Crown(Canvas& c, float cx, float cy, float rx, float ry, float cluster, const TreeLook& look);

void Limb(Canvas& c, Point2 a, Point2 b, float ra, float rb, const Rgba& colour);

// A tree painted in the scene, height pixels tall from its foot.
void PaintTree(Canvas& c, TreeKind kind, float x, float foot, float height, const TreeLook& look);

// Grass blades in tufts over the ground between y0 and y1, larger nearer.
void PaintGrass(Canvas& c, float y0, float y1, int tufts, const Rgba& colour, float x0 = 0.0f,
                float x1 = -1.0f);

// Flowers scattered in drifts between y0 and y1, larger nearer.
void PaintFlowers(Canvas& c, float y0, float y1, int count, const std::vector<Rgba>& colours, float x0 = 0.0f,
                  float x1 = -1.0f);

void PaintReeds(Canvas& c, float x0, float x1, float foot, float height, int count, const Rgba& colour);

void PaintRocks(Canvas& c, float x, float foot, float width, int count, const Rgba& colour);

// Light fading out towards the corners, as a painter darkens the edges to
// hold the eye inside.
void PaintVignette(Canvas& c, float strength, const Rgba& colour = Rgba::Bytes(10, 10, 20));

// A band of mist lying at y, height pixels thick.
void PaintMist(Canvas& c, float y, float height, const Rgba& colour, float alpha);

void PaintRain(Canvas& c, int drops, float slant, const Rgba& colour);

void PaintSnowfall(Canvas& c, int flakes);

// Soft light pooled round a point (a window, a lamp, a fire).
void PaintGlow(Canvas& c, float x, float y, float radius, const Rgba& colour, float alpha);

// A beach hut of palm thatch on stilts, metres tall, its foot at (x, foot):
// reads as a hut on a shore where the library's drawings of small houses
// read as garden sheds.
void PaintStiltHut(Canvas& c, float x, float foot, float metres);

// ---- drawings of the library ---------------------------------------------

std::string FileOf(const char* drawing);

Raster Tinted(const Raster& drawing, const Rgba& colour, float amount);

// The drawing upside down, faded and tinted like the water it lies on,
// down to rows below its foot (where the water ends).
Raster Reflection(const Raster& drawing, const Rgba& water, int rows);

struct Put {
  const char* drawing;
  float metres;  // its height in the world
  float x;       // its middle
  float foot;    // where it stands (pixels)
  Stand stand = Stand::Ground;
  bool flip = false;
  float degrees = 0.0f;
  float wide = 3.0f;     // the widest it may be, in heights
  float reflect = 0.0f;  // rows of its reflection in water below its foot
  float sink = 0.0f;     // pixels of its foot hidden under the waterline
  float depth = 0.0f;    // the ground's y at its depth, when it stands above the ground (a hilltop, a table)
  float crop = 0.0f;     // share of its height cut from its foot (a patch of ground drawn under it)
};

// Puts a drawing into the picture at the size its depth gives it, lit by the
// scene's light and faded by the air between, over its shadow on the
// ground; returns its corner.
Corner Place(Canvas& c, const Put& put);

// A drawing in the air, size pixels tall at (x, y), faded by haze.
Corner Fly(Canvas& c, const char* file, float size, float x, float y, float haze, bool flip = false,
           float degrees = 0.0f);

inline const Rgba kGrass = Rgba::Bytes(96, 140, 60);
inline const Rgba kWood = Rgba::Bytes(120, 88, 58);
inline const Rgba kRock = Rgba::Bytes(112, 106, 100);
inline const std::vector<Rgba> kMeadowFlowers = {Rgba::Bytes(250, 250, 245), Rgba::Bytes(250, 220, 70),
                                                 Rgba::Bytes(220, 80, 90), Rgba::Bytes(170, 120, 220)};

std::function<float(float)> Flat(float y);

// A jetty of planks on posts from the picture's foot out into the water.
void PaintJetty(Canvas& c, float nearLeft, float nearRight, float farLeft, float farRight, float farY);

// Small things scattered on the ground between y0 and y1 (leaves, shells,
// apples), larger nearer.
void PaintLitter(Canvas& c, float y0, float y1, int count, const std::vector<Rgba>& colours, float size,
                 float x0 = 0.0f, float x1 = -1.0f);

// Snow heaped round a foot, so a drawing stands in the snow and not on it,
// banked up to side pixels at its ends; the snow takes the colour the
// ground has beside the foot.
void PaintDrift(Canvas& c, float x, float foot, float width, float side = 0.0f);

// A round bale of hay lying in a mown field, its end towards the eye.
void PaintBale(Canvas& c, float x, float foot, float metres);

// Fields seen from high up: plots of crops, meadow and ploughland laid
// out on the ground in perspective, each with its own rows.
void PaintPatchwork(Canvas& c, float top);

}  // namespace Datagen::Land
