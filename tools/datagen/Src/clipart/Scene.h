#pragma once
// A picture built like the levels' scenes: a painted backdrop (sky, hills,
// water, ground), clip-art drawings standing in it lit by the scene's light,
// and a foreground (grass, reeds, stones, planks) painted over what stands
// behind it. What the foreground covers is kept in a mask, so a drawing
// placed behind it (a hidden object of its own picture) can be cut where
// the foreground hides it.
#include <string>
#include <vector>

#include "draw/Mask.h"
#include "draw/Raster.h"
#include "draw/Rng.h"
#include "draw/Shape.h"
#include "draw/ValueNoise.h"

namespace Datagen {

struct SceneLight {
  Rgba ambient = Rgba::Bytes(255, 255, 255);  // multiplies every colour
  float fromLeft = 0.6f;                      // -1 light from the right .. 1 from the left
  float contrast = 0.25f;                     // how much brighter the lit side is than the other
  float haze = 0.06f;                         // mixed in towards the ambient colour (no pure black)
};

struct Corner {
  int x = 0;
  int y = 0;
};

class Scene {
 public:
  Scene(int width, int height, unsigned seed, const SceneLight& light);

  int Width() const { return _picture.Width(); }
  int Height() const { return _picture.Height(); }
  Raster& Picture() { return _picture; }
  const Raster& Picture() const { return _picture; }
  const SceneLight& Light() const { return _light; }
  const ValueNoise& Noise() const { return _noise; }
  // The scene's own random sequence, seeded from its seed: everything
  // scattered in this picture draws from it.
  Rng& Random() { return _rng; }

  // Sky from top to low, down to the horizon, with soft clouds when cloudy.
  void PaintSky(float horizon, const Rgba& top, const Rgba& low, bool cloudy);
  // A range of hills whose ridge lies around base (amplitude up and down),
  // down to the bottom of the picture.
  void PaintHills(float base, float amplitude, const Rgba& colour, float period, float texture);
  // Ground from top down, its colour from far to near, textured.
  void PaintGround(float top, const Rgba& far, const Rgba& nearer, float texture);
  // Water filling an ellipse, mirrored sky colour with ripples.
  void PaintPond(float cx, float cy, float rx, float ry, const Rgba& deep, const Rgba& shallow);

  // The drawing lit by the scene's light: colours multiplied by the
  // ambient, the side towards the light brighter, and a little haze.
  Raster Lit(const Raster& drawing, float extraShade = 0.0f) const;
  // Bakes a (lit) drawing into the picture with its corner at (x, y).
  void Bake(const Raster& drawing, int x, int y);
  // A drawing standing on the ground: its middle at cx, its foot at foot,
  // over its shadow (none with shadow 0); returns its corner.
  Corner Stand(const Raster& drawing, float cx, float foot, float shadow = 0.3f);
  // A drawing's soft shadow on the ground under its foot.
  void Shadow(float cx, float foot, float width, float strength = 0.35f);

  // Foreground: painted into the picture and recorded in the front mask.
  void Front(int left, int top, int right, int bottom, const Raster::Coverage& coverage,
             const Raster::Shader& shade);
  void GrassTuft(float cx, float foot, float width, float height, const Rgba& colour);
  void Reeds(float cx, float foot, float width, float height, const Rgba& colour);
  void Stone(float cx, float cy, float rx, float ry, const Rgba& colour);
  void Plank(float left, float top, float right, float bottom, const Rgba& colour);
  void Bush(float cx, float foot, float width, float height, const Rgba& colour);
  // A (lit) drawing standing in front: baked with its corner at (x, y) and
  // recorded in the front mask by its alpha.
  void FrontDrawing(const Raster& drawing, int x, int y);

  // How much of the front mask lies over the drawing at (x, y), weighted by
  // the drawing's alpha (0 none to 1 all).
  float CoveredShare(const Raster& drawing, int x, int y) const;
  // The drawing with its alpha cut where the foreground covers it.
  Raster CutOut(const Raster& drawing, int x, int y) const;
  // The share of the drawing's own pixels (alpha from one half) that
  // CutOut takes away.
  float CutShare(const Raster& drawing, int x, int y) const {
    return HiddenShare(drawing, x, y, [this](int px, int py) { return _front.At(px, py); });
  }
  // The share of the drawing at (x, y) that a cover would hide, counted as
  // CutOut counts it: own pixels from alpha one half, hidden where the
  // cover (cover(x, y), 0 to 1) passes one quarter.
  template <class Cover>
  static float HiddenShare(const Raster& drawing, int x, int y, Cover cover) {
    int own = 0;
    int hidden = 0;
    for (int j = 0; j < drawing.Height(); ++j) {
      for (int i = 0; i < drawing.Width(); ++i) {
        if (drawing.At(i, j).a < 0.5f) continue;
        ++own;
        hidden += cover(x + i, y + j) > kHides ? 1 : 0;
      }
    }
    return own > 0 ? float(hidden) / float(own) : 0.0f;
  }

 private:
  // From this much cover on a pixel of a drawing behind is cut.
  static constexpr float kHides = 0.25f;
  bool Hides(int x, int y) const { return _front.At(x, y) > kHides; }
  // A foreground stroke from a to b, its half-width from ra to rb.
  void Stroke(Point2 a, Point2 b, float ra, float rb, const Raster::Shader& shade);

  Raster _picture;
  Mask _front;
  ValueNoise _noise;
  Rng _rng;
  SceneLight _light;
  unsigned _seed;
};

}  // namespace Datagen
