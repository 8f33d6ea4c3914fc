/*
 * Builds one picture in layers and remembers how much the foreground hides. A Scene holds the
 * picture, a front mask, value noise and a random sequence both made from the seed, and a light.
 * The backdrop painters (sky, hills, ground, pond) and Stand/Bake write only to the picture. Every
 * foreground painter goes through Front, which paints and also adds its cover to the mask.
 * CoveredShare, CutOut and CutShare read that mask, so they only see foreground painted before
 * they are called.
 */
#include "clipart/Scene.h"

#include <algorithm>
#include <cmath>

#include "draw/Reed.h"
#include "draw/Shape.h"

namespace Datagen {

// The noise and the random sequence are both derived from seed, so one seed fixes every textured
// and scattered detail. The sequence uses a different seed from the noise.
Scene::Scene(int width, int height, unsigned seed, const SceneLight& light)
    : _picture(width, height),
      _front(width, height),
      _noise(seed, 64),
      _rng(seed * 7u + 1u),
      _light(light),
      _seed(seed) {}

void Scene::PaintSky(float horizon, const Rgba& top, const Rgba& low, bool cloudy) {
  // Rows from the top down to just past the horizon are painted fully opaque; coverage is 1
  // everywhere in the box.
  _picture.PaintIn(
      0, 0, Width(), int(std::ceil(horizon)) + 1, [](float, float) { return 1.0f; },
      [&](float x, float y) {
        const float t = Clamp01(y / horizon);
        // Squaring t keeps the colour near top for longer before it bends to low: halfway down, t
        // is 0.5 and the mix is 0.25.
        Rgba c = top.Mix(low, t * t);
        if (cloudy) {
          const float n = _noise.Fractal(x / 70.0f + 13.0f, y / 26.0f, 5);
          // Clouds begin where the noise passes 0.52 and are full a third above that. They fade
          // with (1 - t), so none reach the horizon. For example, n 0.7 at t 0.2 gives 0.54 x 0.8
          // x 0.9 = 0.39.
          c = c.Mix(Rgba::Bytes(255, 252, 246), Clamp01((n - 0.52f) * 3.0f) * (1.0f - t) * 0.9f);
        }
        return c.WithAlpha(1.0f);
      });
}

void Scene::PaintHills(float base, float amplitude, const Rgba& colour, float period, float texture) {
  // The offset taken from the seed shifts which stretch of noise shapes the ridge, so different
  // seeds give different hills.
  const float offset = float(_seed % 97u);
  const auto ridge = [=, this](float x) {
    // The ridge rises above base where the noise is over 0.3 and dips below it where the noise is
    // under 0.3, by amplitude per unit.
    return base - amplitude * (_noise.Fractal(x / period + offset, offset, 4) - 0.3f);
  };
  // Coverage y - ridge + 0.5 gives a one-pixel soft edge: a pixel centre half a pixel below the
  // ridge is fully covered. The box starts 0.8 amplitude above base.
  _picture.PaintIn(
      0, int(base - amplitude * 0.8f) - 2, Width(), Height(),
      [=, this](float x, float y) { return Clamp01(y - ridge(x) + 0.5f); },
      [=, this](float x, float y) {
        const float n = _noise.Fractal(x / 9.0f, y / 9.0f + offset, 3) - 0.5f;
        // The hills darken by up to 0.15 over the 300 pixels below base.
        return colour.Shade(n * texture - Clamp01((y - base) / 300.0f) * 0.15f);
      });
}

void Scene::PaintGround(float top, const Rgba& far, const Rgba& nearer, float texture) {
  const float h = float(Height());
  // The ground's edge waves 4 pixels up and down around top; the box starts 8 pixels above top to
  // hold the crests.
  _picture.PaintIn(
      0, int(top) - 8, Width(), Height(),
      [=, this](float x, float y) { return Clamp01(y - (top + 4.0f * std::sin(x / 45.0f)) + 0.5f); },
      [=, this](float x, float y) {
        // depth goes from 0 at top to 1 at the bottom, so top must lie above the bottom. Nearer
        // ground gets coarser noise, with horizontal scale growing from 5 to 11 pixels.
        const float depth = Clamp01((y - top) / (h - top));
        const float n = _noise.Fractal(x / (5.0f + 6.0f * depth), y / (4.0f + 3.0f * depth), 4) - 0.5f;
        return far.Mix(nearer, depth).Shade(n * texture);
      });
}

void Scene::PaintPond(float cx, float cy, float rx, float ry, const Rgba& deep, const Rgba& shallow) {
  _picture.PaintIn(int(cx - rx) - 2, int(cy - ry) - 2, int(cx + rx) + 3, int(cy + ry) + 3,
                   Shape::Ellipse(cx, cy, rx, ry), [=, this](float x, float y) {
                     const float ripple = 0.08f * std::sin(y * 1.3f + _noise.At(x / 20.0f, y / 5.0f) * 6.0f);
                     // The water is shallow at the ellipse's top edge and deep at its bottom, with
                     // ripples shading by up to 0.08 either way along the rows.
                     return shallow.Mix(deep, Clamp01((y - cy + ry) / (2.0f * ry))).Shade(ripple);
                   });
  // A bright rim where the bank meets the water.
  _picture.PaintIn(
      int(cx - rx) - 3, int(cy - ry) - 3, int(cx + rx) + 4, int(cy + ry) + 4,
      [=, this](float x, float y) {
        // d is 1 on the ellipse's edge. The rim band is about 1.5 pixels either side of the edge
        // where the radius is smaller and wider where it is larger, at most 0.6 opaque, in a dark
        // brown.
        const float d = std::hypot((x - cx) / rx, (y - cy) / ry);
        return Clamp01(1.0f - std::fabs(d - 1.0f) * std::min(rx, ry) / 1.5f) * 0.6f;
      },
      Rgba::Bytes(70, 60, 40));
}

Raster Scene::Lit(const Raster& drawing, float extraShade) const {
  Raster lit(drawing.Width(), drawing.Height());
  // Clamping to 1 keeps one-pixel-wide or one-pixel-high drawings from dividing by zero.
  const float w = float(std::max(1, drawing.Width() - 1));
  const float h = float(std::max(1, drawing.Height() - 1));
  for (int y = 0; y < drawing.Height(); ++y) {
    for (int x = 0; x < drawing.Width(); ++x) {
      Rgba c = drawing.At(x, y);
      if (c.a <= 0.0f) continue;
      c = Rgba{c.r * _light.ambient.r, c.g * _light.ambient.g, c.b * _light.ambient.b, c.a};
      // Lit from one side and from above: the far side and the foot darker.
      const float across = (float(x) / w - 0.5f) * -_light.fromLeft;
      const float down = float(y) / h - 0.5f;
      c = c.Shade(across * _light.contrast - down * _light.contrast * 0.5f - extraShade);
      // Haze pulls the colour towards a darkened ambient while keeping the pixel's alpha.
      c = c.Mix(_light.ambient.Shade(-0.6f).WithAlpha(c.a), _light.haze);
      lit.Blend(x, y, c);
    }
  }
  return lit;
}

void Scene::Bake(const Raster& drawing, int x, int y) {
  _picture.Draw(drawing, x, y);
}

Corner Scene::Stand(const Raster& drawing, float cx, float foot, float shadow) {
  // The shadow is painted first so the drawing covers it; it is 80% as wide as the drawing.
  if (shadow > 0.0f) Shadow(cx, foot, float(drawing.Width()) * 0.8f, shadow);
  // The drawing is centred on cx with its bottom row ending at foot. For example, cx 100.4 with
  // width 41 gives a left edge of 79.9, rounded to 80.
  const Corner corner{int(std::lround(cx - drawing.Width() * 0.5f)),
                      int(std::lround(foot)) - drawing.Height()};
  Bake(drawing, corner.x, corner.y);
  return corner;
}

void Scene::Shadow(float cx, float foot, float width, float strength) {
  const float rx = width * 0.5f;
  // The shadow is at least 2 pixels high: width 48 gives half-axes 24 and 4.8.
  const float ry = std::max(2.0f, width * 0.1f);
  _picture.PaintIn(
      int(cx - rx) - 2, int(foot - ry) - 2, int(cx + rx) + 3, int(foot + ry) + 3,
      [=, this](float x, float y) {
        const float d = std::hypot((x - cx) / rx, (y - foot) / ry);
        return Clamp01(1.0f - d) * strength;
      },
      Rgba::Bytes(20, 24, 10));
}

void Scene::Front(int left, int top, int right, int bottom, const Raster::Coverage& coverage,
                  const Raster::Shader& shade) {
  // Callers' boxes may run past the picture; clamping keeps both picture and mask reads in range.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, Width());
  bottom = std::min(bottom, Height());
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const float cx = float(x) + 0.5f;
      const float cy = float(y) + 0.5f;
      const float c = std::min(1.0f, coverage(cx, cy));
      if (c <= 0.0f) continue;
      _picture.Blend(x, y, shade(cx, cy), c);
      // The mask holds what hides the pixel: the foreground's own
      // coverage, combined as layers over each other.
      const float before = _front.At(x, y);
      // Cover stacks like layers of alpha. For example, 0.5 under a fully covering shade of alpha
      // 0.6 becomes 0.5 + 0.5 x 0.6 = 0.8, and never passes 1.
      _front.Set(x, y, before + (1.0f - before) * c * shade(cx, cy).a);
    }
  }
}

void Scene::Stroke(Point2 a, Point2 b, float ra, float rb, const Raster::Shader& shade) {
  // The box reaches 2 pixels past the larger half-width on every side.
  const float r = std::max(ra, rb) + 2.0f;
  Front(int(std::min(a.x, b.x) - r), int(std::min(a.y, b.y) - r), int(std::max(a.x, b.x) + r) + 1,
        int(std::max(a.y, b.y) + r) + 1, Shape::Tapered(a, b, ra, rb), shade);
}

void Scene::GrassTuft(float cx, float foot, float width, float height, const Rgba& colour) {
  // There is at least 5 blades, one per 3 pixels of width. Each blade takes four numbers from the
  // sequence in a fixed order.
  const int blades = std::max(5, int(width / 3.0f));
  for (int i = 0; i < blades; ++i) {
    const float bx = cx + _rng.Range(-width * 0.5f, width * 0.5f);
    const float tall = height * _rng.Range(0.55f, 1.0f);
    const float lean = _rng.Range(-0.35f, 0.35f) * tall;
    const Rgba blade = colour.Shade(_rng.Range(-0.18f, 0.18f));
    // Each blade starts 2 pixels below foot so it meets the ground without a gap. It tapers from
    // 1.4 to 0.3 and runs from 0.1 darker at the foot to 0.1 lighter at the tip.
    Stroke({bx, foot + 2.0f}, {bx + lean, foot - tall}, 1.4f, 0.3f,
           [=](float, float y) { return blade.Shade(Clamp01((foot - y) / tall) * 0.2f - 0.1f); });
  }
}

void Scene::Reeds(float cx, float foot, float width, float height, const Rgba& colour) {
  // Routing PaintReed's painting through Front puts the reeds into the mask like any other
  // foreground.
  const ReedBrush front = [this](int left, int top, int right, int bottom, const Raster::Coverage& coverage,
                                 const Rgba& c) {
    Front(left, top, right, bottom, coverage, [c](float, float) { return c; });
  };
  const Rgba head = Rgba::Bytes(104, 66, 34).Shade(-0.1f);
  // There are at least 3 stems, one per 6 pixels; every even-numbered stem carries a head.
  const int stems = std::max(3, int(width / 6.0f));
  for (int i = 0; i < stems; ++i) {
    Reed reed;
    reed.foot = {cx + _rng.Range(-width * 0.5f, width * 0.5f), foot + 2.0f};
    reed.height = height * _rng.Range(0.7f, 1.0f) + 2.0f;
    reed.lean = _rng.Range(-0.15f, 0.15f) * reed.height;
    reed.width = 1.6f;
    reed.tip = 0.6f;
    if (i % 2 == 0) {
      // A brown head near the top.
      reed.head = reed.height * 0.16f;
      reed.headAt = 0.86f;
      reed.headWidth = 2.8f;
    }
    PaintReed(front, reed, colour.Shade(_rng.Range(-0.15f, 0.1f)), head);
  }
}

void Scene::Stone(float cx, float cy, float rx, float ry, const Rgba& colour) {
  Front(int(cx - rx) - 2, int(cy - ry) - 2, int(cx + rx) + 3, int(cy + ry) + 3,
        Shape::Ellipse(cx, cy, rx, ry), [=, this](float x, float y) {
          const float n = _noise.Fractal(x / 4.0f, y / 4.0f + 50.0f, 3) - 0.5f;
          // The side towards the light and the top are brighter, by up to 0.18 at the edges.
          const float lit = ((cx - x) / rx * _light.fromLeft - (y - cy) / ry) * 0.18f;
          return colour.Shade(n * 0.3f + lit);
        });
}

void Scene::Plank(float left, float top, float right, float bottom, const Rgba& colour) {
  Front(int(left) - 2, int(top) - 2, int(right) + 3, int(bottom) + 3,
        Shape::RoundedRect(left, top, right, bottom, 1.5f), [=, this](float x, float y) {
          const float grain = _noise.Fractal(x / 3.0f, y / 30.0f + 20.0f, 3) - 0.5f;
          // The plank darkens by up to 0.3 within 2.5 pixels of its left and right sides.
          const float edge = Clamp01(std::min(x - left, right - x) / 2.5f);
          return colour.Shade(grain * 0.3f - (1.0f - edge) * 0.3f);
        });
}

void Scene::Bush(float cx, float foot, float width, float height, const Rgba& colour) {
  // There are at least 6 leaves, one per 5 pixels. Their radii are 18 to 32% of the height, and
  // their centres are kept a radius inside the bush's width and height.
  const int leaves = std::max(6, int(width / 5.0f));
  for (int i = 0; i < leaves; ++i) {
    const float r = _rng.Range(height * 0.18f, height * 0.32f);
    const float x = cx + _rng.Range(-width * 0.5f + r, width * 0.5f - r);
    const float y = foot - _rng.Range(r, height - r);
    const Rgba leaf = colour.Shade(_rng.Range(-0.2f, 0.15f));
    Front(int(x - r) - 2, int(y - r) - 2, int(x + r) + 3, int(y + r) + 3, Shape::Circle(x, y, r),
          [=, this](float px, float py) {
            const float n = _noise.Fractal(px / 3.0f, py / 3.0f, 3) - 0.5f;
            return leaf.Shade(n * 0.35f + ((x - px) * _light.fromLeft - (py - y)) / r * 0.12f);
          });
  }
}

void Scene::FrontDrawing(const Raster& drawing, int x, int y) {
  // The drawing's alpha is the coverage and its colour is drawn opaque, so the mask gains exactly
  // the drawing's alpha.
  Front(
      x, y, x + drawing.Width(), y + drawing.Height(),
      [&](float px, float py) { return drawing.At(int(px) - x, int(py) - y).a; },
      [&](float px, float py) { return drawing.At(int(px) - x, int(py) - y).WithAlpha(1.0f); });
}

// This weights the cover by the drawing's alpha, unlike CutShare's counting against thresholds. A
// drawing with no alpha gives 0.
float Scene::CoveredShare(const Raster& drawing, int x, int y) const {
  float total = 0.0f;
  float hidden = 0.0f;
  for (int j = 0; j < drawing.Height(); ++j) {
    for (int i = 0; i < drawing.Width(); ++i) {
      const float a = drawing.At(i, j).a;
      total += a;
      hidden += a * _front.At(x + i, y + j);
    }
  }
  return total > 0.0f ? hidden / total : 0.0f;
}

Raster Scene::CutOut(const Raster& drawing, int x, int y) const {
  Raster cut(drawing.Width(), drawing.Height());
  for (int j = 0; j < drawing.Height(); ++j) {
    for (int i = 0; i < drawing.Width(); ++i) {
      const Rgba c = drawing.At(i, j);
      // What the foreground hides even partly is cut whole: a click there
      // lands on the grass, not on the object.
      if (c.a <= 0.0f || Hides(x + i, y + j)) continue;
      cut.Blend(i, j, c);
    }
  }
  return cut;
}

}  // namespace Datagen
