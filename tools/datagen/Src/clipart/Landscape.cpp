/*
 * Paints a landscape straight into the Canvas's picture, from sky to foreground, mostly through
 * Raster::PaintIn with one function giving coverage per pixel and another giving colour. Depth
 * comes from the canvas: Scale(y) turns metres into pixels at a ground row, Far and HazeAt fade
 * colours towards c.haze, and the scene's light decides which side of each form is brighter.
 * Random choices come from the canvas's R and Random and textures from its ValueNoise, so the
 * result depends on that state and on the order of calls. Later calls paint over earlier ones, and
 * PaintWater reflects whatever is already painted. Library drawings enter through Place and Fly,
 * which fit, light, tint and bake them and record their boxes when c.boxes is set.
 */
#include "clipart/Landscape.h"

#include <algorithm>
#include <cmath>

#include "clipart/ClipArt.h"
#include "clipart/ObjectCatalog.h"
#include "draw/Reed.h"
#include "draw/Shape.h"

namespace Datagen::Land {

// Covers every pixel above bottom fully: top to middle over the upper 55% of the height, middle to
// low below, with a glow round the sun.
void PaintSky(Canvas& c, const Sky& sky, float bottom) {
  const float kW = c.width;
  c.Picture().PaintIn(
      0, 0, int(kW), int(bottom) + 1, [](float, float) { return 1.0f; },
      [=](float x, float y) {
        const float t = Clamp01(y / bottom);
        Rgba colour = t < 0.55f ? sky.top.Mix(sky.middle, SmoothStep(0.0f, 0.55f, t))
                                : sky.middle.Mix(sky.low, SmoothStep(0.55f, 1.0f, t));
        // Vertical distance counts 1.4 times, so the glow is flatter than round.
        const float d = std::hypot(x - sky.sun.x, (y - sky.sun.y) * 1.4f);
        // Two falloffs: a tight one at glowSize and a faint wide one at four times glowSize with
        // 0.35 of the weight.
        const float glow =
            sky.glow.a * (std::exp(-d / sky.glowSize) + 0.35f * std::exp(-d / (sky.glowSize * 4.0f)));
        return colour.Mix(sky.glow.WithAlpha(1.0f), Clamp01(glow)).WithAlpha(1.0f);
      });
}

void PaintClouds(Canvas& c, const Clouds& k) {
  const float kW = c.width;
  const ValueNoise& noise = c.Noise();
  // depth runs from 0 at k.top to 1 at k.bottom. Dividing fy by squash samples the noise up to
  // about three times (1/0.35) more finely in y near the bottom, so low clouds come out as thinner
  // bands. edge fades density in over the top 15% and out over the bottom 20%.
  const auto density = [&noise, k](float x, float y) {
    const float depth = Clamp01((y - k.top) / (k.bottom - k.top));
    const float squash = 1.0f - 0.65f * depth;
    const float fx = x / (150.0f * k.size) + k.seed;
    const float fy = (y / (150.0f * k.size) * k.stretch) / squash + k.seed * 0.7f;
    const float n = noise.Fractal(fx, fy, 5);
    const float edge = SmoothStep(0.0f, 0.15f, depth) * SmoothStep(1.0f, 0.8f, depth);
    // cover sets the threshold. At cover 1 any noise above 0 shows; at cover 0 only noise above
    // 0.75 does. The 3.2 gain sharpens the edges: noise 0.6 at cover 0.5 gives (0.6 - 0.375) * 3.2
    // = 0.72.
    return Clamp01((n - (1.0f - k.cover) * 0.75f) * 3.2f) * edge;
  };
  c.Picture().PaintIn(
      0, int(k.top), int(kW), int(k.bottom) + 1, [=](float x, float y) { return density(x, y) * k.alpha; },
      [=](float x, float y) {
        const float dx = k.light.x - x;
        const float dy = k.light.y - y;
        const float len = std::max(1.0f, std::hypot(dx, dy));
        // Compares density 9 pixels towards the light with density here. Where the cloud thins
        // towards the light the pixel is on its lit edge; where it thickens, it is in shade.
        const float toward = density(x + dx / len * 9.0f, y + dy / len * 9.0f);
        const float lit = Clamp01(0.55f + (density(x, y) - toward) * 2.2f);
        return k.shade.Mix(k.lit, lit);
      });
}

void PaintSun(Canvas& c, float x, float y, float r, const Rgba& core) {
  // The region is padded by 2 pixels before and 3 after so the antialiased rim of the circle stays
  // inside it; the other painters pad the same way.
  c.Picture().PaintIn(int(x - r) - 2, int(y - r) - 2, int(x + r) + 3, int(y + r) + 3, Shape::Circle(x, y, r),
                      core);
}

// A halo reaching six radii, then the disc, with seas up to 22% darker where the noise rises above
// 0.5.
void PaintMoon(Canvas& c, float x, float y, float r) {
  Raster& p = c.Picture();
  p.PaintIn(
      int(x - r * 6), int(y - r * 6), int(x + r * 6), int(y + r * 6),
      [=](float px, float py) { return 0.35f * std::exp(-std::hypot(px - x, py - y) / (r * 1.6f)); },
      Rgba::Bytes(190, 200, 230));
  const ValueNoise& noise = c.Noise();
  p.PaintIn(int(x - r) - 2, int(y - r) - 2, int(x + r) + 3, int(y + r) + 3, Shape::Circle(x, y, r),
            [=, &noise](float px, float py) {
              const float seas = noise.Fractal(px / (r * 0.5f) + 40.0f, py / (r * 0.5f), 3);
              return Rgba::Bytes(250, 248, 232).Shade(-Clamp01((seas - 0.5f) * 2.0f) * 0.22f);
            });
}

void PaintStars(Canvas& c, float bottom, int count, float milkyWay) {
  const float kW = c.width;
  const float kH = c.height;
  Raster& p = c.Picture();
  const ValueNoise& noise = c.Noise();
  if (milkyWay > 0.0f) {
    // A faint band of light across the sky, thick with small stars.
    p.PaintIn(
        0, 0, int(kW), int(bottom),
        [=, &noise](float x, float y) {
          // The band's centre line runs diagonally at y = 5% of the height + 0.32 x. It fades to
          // nothing 70 pixels either side.
          const float band = std::fabs((y - (kH * 0.05f + x * 0.32f)) / 70.0f);
          const float n = noise.Fractal(x / 40.0f + 7.0f, y / 40.0f, 4);
          return Clamp01(1.0f - band) * milkyWay * (0.3f + 0.7f * n) * Clamp01(1.0f - y / bottom * 0.9f);
        },
        Rgba::Bytes(170, 180, 220));
  }
  for (int i = 0; i < count; ++i) {
    const float x = c.R(0.0f, kW);
    // The product of two uniforms draws stars towards the top. Brightness also falls with y, so
    // stars thin and dim towards bottom.
    const float y = c.R(0.0f, bottom) * c.R(0.3f, 1.0f);
    // About one star in twelve is large.
    const float r = c.R(0.0f, 1.0f) < 0.08f ? c.R(1.2f, 1.8f) : c.R(0.45f, 1.0f);
    const float bright = Clamp01(1.0f - y / bottom) * c.R(0.5f, 1.0f);
    p.PaintIn(int(x) - 3, int(y) - 3, int(x) + 4, int(y) + 4, Shape::Circle(x, y, r),
              Rgba::Bytes(255, 250, 230).WithAlpha(bright));
  }
}

// The ridge's y at column x: base minus up to height.
float Ridge(const ValueNoise& noise, const Range& r, float x) {
  const float u = x / r.period + r.seed;
  const float n = noise.Fractal(u, r.seed * 3.0f, 5);
  // 1 - |2n - 1| peaks where the noise crosses 0.5; squared and weighted by sharp, it gives
  // pointed summits over the rolling term.
  const float peak = 1.0f - std::fabs(noise.Fractal(u * 0.7f + 9.0f, r.seed, 4) * 2.0f - 1.0f);
  const float shape = (1.0f - r.sharp) * n + r.sharp * (0.35f * n + 0.75f * peak * peak);
  // Stretched so shape 0.12 or less sits on base and 0.92 or more reaches base - height.
  return r.base - r.height * Clamp01(shape * 1.25f - 0.15f);
}

void PaintRange(Canvas& c, const Range& r) {
  const float kW = c.width;
  const float kH = c.height;
  const ValueNoise& noise = c.Noise();
  const SceneLight light = c.scene.Light();
  const Rgba haze = c.haze;
  // The ridge at every column's middle, and a few columns beyond either
  // side for its slope; the range reaches down as far as land or water will
  // cover it.
  constexpr int kPad = 4;
  // Computed once per column, because the painting lambdas look the ridge up several times per
  // pixel (at x, x - 3 and x + 3).
  std::vector<float> ridges(size_t(kW) + 2 * kPad);
  // Entry i holds column i - kPad, so floor(x) + kPad finds x. The pad serves the ±3 slope lookups
  // at the sides, and the clamp covers anything beyond.
  for (size_t i = 0; i < ridges.size(); ++i) ridges[i] = Ridge(noise, r, float(int(i) - kPad) + 0.5f);
  const auto ridgeAt = [ridges = std::move(ridges), kW](float x) {
    return ridges[size_t(std::clamp(int(std::floor(x)) + kPad, 0, int(kW) + 2 * kPad - 1))];
  };
  // The range is painted down to 90 pixels below base, or to the picture's foot if that is nearer.
  c.Picture().PaintIn(
      0, int(r.base - r.height) - 2, int(kW), int(std::min(kH, r.base + 90.0f)),
      [=](float x, float y) { return Clamp01(y - ridgeAt(x) + 0.5f); },
      [=, &noise](float x, float y) {
        const float ridge = ridgeAt(x);
        // Faces turned to the light are brighter: the ridge's slope near
        // the top, the folds of the rock below it.
        const float wander = (noise.Fractal(x / 30.0f, y / 18.0f + r.seed, 3) - 0.5f) * 24.0f;
        // The ridge's rise per pixel over six columns.
        const float slope = (ridgeAt(x + 3.0f) - ridgeAt(x - 3.0f)) / 6.0f;
        const float fold = (noise.Fractal((x + 3.0f) / 26.0f, y / 40.0f + r.seed, 4) -
                            noise.Fractal((x - 3.0f) / 26.0f, y / 40.0f + r.seed, 4)) *
                           8.0f;
        const float below = std::exp(-(y - ridge) / 30.0f);
        // Slope counts near the ridge through below, e^(-d/30), about 0.37 at 30 pixels down. The
        // folds count in proportion to sharp, and the sign of fromLeft picks the lit side. The
        // clamp holds shading to ±0.25.
        const float lit =
            std::clamp((slope * below * 1.4f - fold * r.sharp * 0.5f) * light.fromLeft, -0.25f, 0.25f);
        const float grain = noise.Fractal(x / 7.0f, y / 5.0f + r.seed * 5.0f, 3) - 0.5f;
        Rgba colour = r.colour.Shade(lit + grain * 0.12f);
        if (r.snow > 0.0f) {
          // Snow covers the top snow fraction of the range's height (at 0.3, the upper 30%),
          // ragged by up to about 18 pixels of noise. It thins on shaded faces and is gone where
          // lit falls to -0.2.
          const float line = r.base - r.height * (1.0f - r.snow) + (grain + wander / 24.0f) * 18.0f;
          const float snow = Clamp01((line - y) / 4.0f) * Clamp01(0.6f + lit * 3.0f);
          colour = colour.Mix(Rgba::Bytes(244, 246, 252).Shade(lit * 0.5f), snow);
        }
        // foot grows from 0 at the ridge downwards, so mist, squared, gathers low on the range
        // while r.haze tints all of it.
        const float foot = Clamp01((y - ridge) / std::max(8.0f, r.base - ridge + 30.0f));
        return colour.Mix(haze.WithAlpha(1.0f), Clamp01(r.haze + r.mist * foot * foot));
      });
}

// Walks from x0 to x1, a tree at each step, moving on by 0.32 of its size for firs and 0.6 for
// round crowns so they overlap into a mass.
void PaintWood(Canvas& c, const Wood& w) {
  const SceneLight light = c.scene.Light();
  const ValueNoise& noise = c.Noise();
  for (float x = w.x0; x < w.x1;) {
    const float size = w.crown * c.R(0.7f, 1.3f);
    const float foot = w.base(x) + c.R(-0.1f, 0.15f) * w.crown;
    const Rgba leaf = w.colour.Shade(c.R(-0.12f, 0.1f));
    // Size, foot and colour are drawn before this test, so each step takes the same four random
    // draws, and gaps changes which trees show, not the sequence. A fraction of about gaps is
    // skipped but still moves x on.
    if (c.R(0.0f, 1.0f) >= w.gaps) {
      if (w.firs) {
        // A triangle up to 12% darker on the side away from the light.
        const float half = size * 0.28f;
        c.Picture().PaintIn(
            int(x - half) - 2, int(foot - size) - 2, int(x + half) + 3, int(foot) + 3,
            Shape::Polygon({{x, foot - size}, {x + half, foot}, {x - half, foot}}),
            [=](float px, float) { return leaf.Shade((x - px) / half * light.fromLeft * 0.12f); });
      } else {
        const float r = size * 0.5f;
        const float cy = foot - r;
        c.Picture().PaintIn(
            int(x - r) - 2, int(cy - r) - 2, int(x + r) + 3, int(foot) + 3,
            Shape::Ellipse(x, cy, r * 0.9f, r), [=, &noise](float px, float py) {
              const float n = noise.Fractal(px / 2.5f, py / 2.5f, 2) - 0.5f;
              // Lit towards the light and up, with fine noise for leaves.
              return leaf.Shade(((x - px) * light.fromLeft - (py - cy)) / r * 0.14f + n * 0.2f);
            });
      }
    }
    x += size * (w.firs ? 0.32f : 0.6f);
  }
}

// Water reflecting what was painted above it, rippled, taking more of its
// own colour where it is near.
void PaintWater(Canvas& c, const Water& w) {
  const float kW = c.width;
  // A copy taken before painting, so the reflection reads the scene above and never rows this pass
  // has already painted.
  const Raster above = c.Picture();
  const ValueNoise& noise = c.Noise();
  const float top = w.top;
  // Without a given coverage, water fills from top down with a half-pixel antialiased edge.
  const auto inside = w.inside ? w.inside : [top](float, float y) { return Clamp01(y - top + 0.5f); };
  c.Picture().PaintIn(
      0, int(w.top), int(kW), int(std::ceil(w.bottom)) + 1, inside, [=, &above, &noise](float x, float y) {
        // near runs from 0 at the waterline to 1 at bottom. Waves grow longer and ripples wider
        // with it.
        const float near = Clamp01((y - w.top) / std::max(1.0f, w.bottom - w.top));
        const float wave = noise.Fractal(x / (60.0f + 80.0f * near), y / (1.2f + 5.0f * near), 3) - 0.5f;
        const float dx = wave * (6.0f + 30.0f * near) * w.ripple;
        // Mirrors about top: a row d below it reads the row 1.05 d above. With top 300, row 320
        // reads about row 279, moved by the wave.
        const float my = w.top - (y - w.top) * 1.05f + wave * 3.0f * w.ripple;
        // Clamped so the lookup stays inside the picture.
        const Rgba seen = above.At(std::clamp(int(x + dx), 0, int(kW) - 1), std::max(0, int(my)));
        // mirror sets how much reflection shows over the tint, down to 55% of it at the foot.
        Rgba colour = w.tint.Mix(seen.WithAlpha(1.0f), w.mirror * (1.0f - 0.45f * near));
        colour = colour.Shade(wave * 0.35f * w.ripple - near * 0.1f);
        return colour.WithAlpha(1.0f);
      });
}

// A path of broken light on water under the sun or moon.
void PaintGlitter(Canvas& c, float x, float top, float bottom, const Rgba& colour, float spread) {
  const float kW = c.width;
  const ValueNoise& noise = c.Noise();
  c.Picture().PaintIn(
      0, int(top), int(kW), int(bottom),
      [=, &noise](float px, float py) {
        // near goes from 0 at top to 1 at bottom.
        const float near = Clamp01((py - top) / (bottom - top));
        const float half = spread * (0.15f + near);
        // A Gaussian across x centred on the light's column, its width growing from 0.15 to 1.15
        // times spread towards the foot.
        const float across = std::exp(-std::pow((px - x) / half, 2.0f));
        const float n = noise.Fractal(px / (8.0f + 20.0f * near) + 5.0f, py / (0.8f + 2.0f * near), 3);
        // Only noise above 0.52 glints, with a steep threshold so the path breaks into flecks,
        // dimmed by half at the foot.
        return across * Clamp01((n - 0.52f) * 5.0f) * (1.0f - 0.5f * near);
      },
      colour);
}

// Lines of foam along a shore whose line is y(x), and a few out at sea.
void PaintSurf(Canvas& c, const std::function<float(float)>& shore, int lines, float spacing, float alpha) {
  const float kW = c.width;
  const ValueNoise& noise = c.Noise();
  for (int i = 0; i < lines; ++i) {
    // Each line lies further up from the shore, the gaps growing: at spacing 10, lines at 0, -12,
    // -28 and -48 pixels.
    const float offset = -spacing * float(i) * (1.0f + 0.2f * float(i));
    const float seed = float(i) * 11.0f;
    // Further lines are thinner, never below 0.8 pixel.
    const float thick = std::max(0.8f, 2.2f - 0.4f * float(i));
    c.Picture().PaintIn(
        0, int(shore(0.0f) + offset) - 40, int(kW), int(shore(kW) + offset) + 40,
        [=, &noise](float x, float y) {
          const float line = shore(x) + offset + (noise.Fractal(x / 35.0f + seed, seed, 3) - 0.5f) * 8.0f;
          const float broken = Clamp01((noise.Fractal(x / 22.0f + seed, 3.0f + seed, 3) - 0.38f) * 4.0f);
          return Clamp01(thick - std::fabs(y - line)) * broken * alpha;
        },
        Rgba::Bytes(250, 252, 255));
  }
}

// ---- ground --------------------------------------------------------------

// Ground from the line top(x) down to the picture's foot: its colour
// from far to near with a grain that grows nearer.
void PaintGround(Canvas& c, const std::function<float(float)>& top, float highest, const Rgba& far,
                 const Rgba& nearer, float texture, float hazeFrom) {
  const float kW = c.width;
  const float kH = c.height;
  const ValueNoise& noise = c.Noise();
  const float eye = c.eye;
  const Canvas* canvas = &c;
  c.Picture().PaintIn(
      0, int(highest) - 2, int(kW), int(kH), [=](float x, float y) { return Clamp01(y - top(x) + 0.5f); },
      [=, &noise](float x, float y) {
        // depth blends far to nearer from the highest point down to the picture's foot.
        const float depth = Clamp01((y - highest) / (kH - highest));
        // The grain's scale grows with distance below the eye line, so texture is finer towards
        // the horizon; it never goes below 0.3.
        const float s = std::max(0.3f, (y - eye) / 60.0f);
        const float n = noise.Fractal(x / (4.0f * s) + 3.0f, y / (2.0f * s), 4) - 0.5f;
        const float patch = noise.Fractal(x / 140.0f, y / 40.0f + 20.0f, 3) - 0.5f;
        // Rows above hazeFrom take Far's result for row hazeFrom.
        return canvas->Far(far.Mix(nearer, depth).Shade(n * texture + patch * 0.12f), std::max(y, hazeFrom));
      });
}

// Rows of a field on the ground, running towards the vanishing point
// (vx on the horizon), inside coverage.
void PaintRows(Canvas& c, const Raster::Coverage& inside, float top, float bottom, float vx, float spacing,
               const Rgba& a, const Rgba& b) {
  const float kW = c.width;
  const float eye = c.eye;
  const Canvas* canvas = &c;
  const ValueNoise& noise = c.Noise();
  c.Picture().PaintIn(0, int(top), int(kW), int(bottom), inside, [=, &noise](float x, float y) {
    // u counts rows across. Dividing the offset from vx by the rows below the eye makes rows meet
    // at vx on the horizon. With spacing 40, a pixel 100 rows below the eye and 50 right of vx has
    // u 0.5, half a row.
    const float u = (x - vx) / std::max(1.0f, y - eye) * 40.0f / spacing;
    const float wave = 0.5f + 0.5f * std::sin(u * 2.0f * kPi);
    const float n = noise.Fractal(x / 5.0f, y / 3.0f + 40.0f, 3) - 0.5f;
    return canvas->Far(a.Mix(b, SmoothStep(0.3f, 0.7f, wave)).Shade(n * 0.2f), y);
  });
}

// A path or road along points (from near to far, pixels), its width given
// in metres so that it narrows with its depth.
void PaintPath(Canvas& c, const std::vector<Point2>& points, float metres, const Rgba& colour, float edge,
               float narrowest) {
  const float kW = c.width;
  const float kH = c.height;
  const ValueNoise& noise = c.Noise();
  const Canvas* canvas = &c;
  // The middle at y, between the points (ordered from the foot upwards).
  const auto middle = [points](float y) {
    for (size_t i = 1; i < points.size(); ++i) {
      // Takes the first segment whose far end is at or above y and eases between its ends; above
      // the farthest point the last x holds.
      if (y >= points[i].y) {
        const float t = SmoothStep(points[i - 1].y, points[i].y, y);
        return points[i - 1].x + (points[i].x - points[i - 1].x) * t;
      }
    }
    return points.back().x;
  };
  // points.back() is the farthest point, the path's top.
  const float top = points.back().y;
  c.Picture().PaintIn(
      0, int(top) - 1, int(kW), int(kH),
      [=](float x, float y) {
        // Half width in pixels from metres at the row's scale, never below narrowest, so a far
        // path stays visible.
        const float half = std::max(narrowest, metres * 0.5f * canvas->Scale(y));
        const float ragged = (noise.Fractal(x / 6.0f, y / 6.0f, 2) - 0.5f) * half * 0.3f;
        // The last factor fades the far end in over about three rows.
        return Clamp01(half + ragged - std::fabs(x - middle(y)) + 0.5f) * Clamp01((y - top) * 0.3f);
      },
      [=, &noise](float x, float y) {
        const float half = std::max({1.0f, narrowest, metres * 0.5f * canvas->Scale(y)});
        const float s = std::max(0.4f, canvas->Scale(y) / 14.0f);
        const float n = noise.Fractal(x / (3.0f * s), y / (2.0f * s) + 9.0f, 3) - 0.5f;
        // rut is 0 at 45% of the half width out from the middle, darkening two wheel tracks by up
        // to 8%; past 80% of it, edge darkens the verge.
        const float rut = std::fabs(std::fabs(x - middle(y)) / half - 0.45f);
        return canvas->Far(colour.Shade(n * 0.3f - Clamp01(1.0f - rut * 6.0f) * 0.08f -
                                        Clamp01(std::fabs(x - middle(y)) / half - 0.8f) * edge),
                           y);
      });
}

// A wooden fence from a to b (its feet, pixels), posts and two rails of
// metres height, sized by its depth.
void PaintFence(Canvas& c, Point2 a, Point2 b, float metres, int posts, const Rgba& wood) {
  const SceneLight light = c.scene.Light();
  std::vector<Point2> tops;
  std::vector<Point2> feet;
  for (int i = 0; i < posts; ++i) {
    // Expects at least two posts, since t divides by posts - 1.
    const float t = float(i) / float(posts - 1);
    const Point2 foot{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    feet.push_back(foot);
    // Each post's height follows the scale at its own foot, so posts shrink towards the far end.
    tops.push_back({foot.x, foot.y - metres * c.Scale(foot.y)});
  }
  for (int rail = 0; rail < 2; ++rail) {
    // Rails at 85% and 45% of the way down from top to foot. They are painted before the posts, so
    // the posts cover the joints.
    const float at = rail == 0 ? 0.85f : 0.45f;
    for (int i = 0; i + 1 < posts; ++i) {
      const Point2 p0{feet[i].x, feet[i].y + (tops[i].y - feet[i].y) * at};
      const Point2 p1{feet[i + 1].x, feet[i + 1].y + (tops[i + 1].y - feet[i + 1].y) * at};
      const float r0 = std::max(0.6f, 0.05f * c.Scale(feet[i].y));
      const float r1 = std::max(0.6f, 0.05f * c.Scale(feet[i + 1].y));
      // Each rail segment is hazed by the depth of its near end.
      const Rgba colour = c.Far(wood.Shade(-0.05f), p0.y);
      c.Picture().PaintIn(int(std::min(p0.x, p1.x) - r0) - 3, int(std::min(p0.y, p1.y) - r0) - 3,
                          int(std::max(p0.x, p1.x) + r0) + 4, int(std::max(p0.y, p1.y) + r0) + 4,
                          Shape::Tapered(p0, p1, r0, r1), colour);
    }
  }
  for (int i = 0; i < posts; ++i) {
    const float r = std::max(0.8f, 0.07f * c.Scale(feet[i].y));
    const Rgba colour = c.Far(wood, feet[i].y);
    c.Picture().PaintIn(
        int(feet[i].x - r) - 3, int(tops[i].y - r) - 3, int(feet[i].x + r) + 4, int(feet[i].y) + 3,
        Shape::Tapered(feet[i], tops[i], r, r * 0.9f),
        [=](float x, float) { return colour.Shade((feet[i].x - x) / r * light.fromLeft * 0.2f); });
  }
}

void Crown(Canvas& c, float cx, float cy, float rx, float ry, float cluster, const TreeLook& look) {
  const SceneLight light = c.scene.Light();
  const ValueNoise& noise = c.Noise();
  const Rgba shadeLeaf = look.leaf.Shade(-0.3f).Mix(c.haze, look.haze);
  const Rgba litLeaf = look.leaf.Shade(0.12f).Mix(c.haze, look.haze);
  // Cluster count follows the crown's area in cluster-sized cells, clamped to 10..150, then cut by
  // up to 60% for bare trees: rx 30, ry 24 and cluster 6 give 720/36 * 2.2 = 44.
  const int count =
      int(std::clamp(rx * ry / (cluster * cluster) * 2.2f, 10.0f, 150.0f) * (1.0f - look.bare * 0.6f));
  // The first pass spreads clusters over the whole crown, mostly in shade. The second lays smaller
  // ones, shifted towards the light and up and more strongly lit, over it.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count; ++i) {
      const float a = c.R(0.0f, 2.0f * kPi);
      // The square root of a uniform spreads points evenly over the ellipse's area rather than
      // crowding its middle.
      const float d = std::sqrt(c.R(0.0f, 1.0f)) * (pass == 0 ? 1.0f : 0.8f);
      float x = cx + std::cos(a) * rx * d;
      float y = cy + std::sin(a) * ry * d;
      if (pass == 1) {
        x -= light.fromLeft * rx * 0.15f;
        y -= ry * 0.12f;
      }
      const float r = cluster * c.R(0.7f, 1.25f) * (pass == 0 ? 1.0f : 0.75f);
      // Lit by how far the cluster sits towards the light and up.
      const float towards = Clamp01(0.5f + ((cx - x) / rx * light.fromLeft - (y - cy) / ry) * 0.4f);
      const Rgba base = shadeLeaf.Mix(litLeaf, Clamp01(towards * (pass == 0 ? 0.7f : 1.1f)));
      c.Picture().PaintIn(int(x - r) - 2, int(y - r) - 2, int(x + r) + 3, int(y + r) + 3,
                          Shape::Circle(x, y, r), [=, &noise](float px, float py) {
                            const float n = noise.Fractal(px / 2.2f, py / 2.2f + 30.0f, 2) - 0.5f;
                            const float rim = ((x - px) * light.fromLeft - (py - y)) / r * 0.1f;
                            return base.Shade(n * 0.3f + rim);
                          });
      // Snow and fruit go only on second-pass clusters, so they sit on top. Snow appears on a
      // share of about look.snow of them, fruit on about 45%.
      if (look.snow > 0.0f && pass == 1 && c.R(0.0f, 1.0f) < look.snow) {
        c.Picture().PaintIn(int(x - r) - 2, int(y - r) - 2, int(x + r) + 3, int(y) + 3,
                            Shape::Ellipse(x, y - r * 0.55f, r * 0.8f, r * 0.35f),
                            Rgba::Bytes(244, 248, 255).Mix(c.haze, look.haze));
      }
      if (look.fruit.a > 0.0f && pass == 1 && c.R(0.0f, 1.0f) < 0.45f) {
        const float fr = std::max(1.2f, cluster * 0.22f);
        const float fx = x + c.R(-r, r) * 0.6f;
        const float fy = y + c.R(-r, r) * 0.6f;
        const Rgba fruit = look.fruit.Mix(c.haze, look.haze);
        c.Picture().PaintIn(int(fx - fr) - 2, int(fy - fr) - 2, int(fx + fr) + 3, int(fy + fr) + 3,
                            Shape::Circle(fx, fy, fr), [=](float px, float py) {
                              return fruit.Shade(((fx - px) * light.fromLeft - (py - fy)) / fr * 0.25f);
                            });
      }
    }
  }
}

void Limb(Canvas& c, Point2 a, Point2 b, float ra, float rb, const Rgba& colour) {
  const SceneLight light = c.scene.Light();
  const float r = std::max(ra, rb) + 2.0f;
  const float len = std::max(1.0f, std::hypot(b.x - a.x, b.y - a.y));
  // The normal of the limb's axis, (-dy, dx)/len.
  const float nx = -(b.y - a.y) / len;
  c.Picture().PaintIn(
      int(std::min(a.x, b.x) - r) - 1, int(std::min(a.y, b.y) - r) - 1, int(std::max(a.x, b.x) + r) + 2,
      int(std::max(a.y, b.y) + r) + 2, Shape::Tapered(a, b, ra, rb), [=](float x, float y) {
        // Across the limb: the side towards the light brighter.
        const float across = ((x - a.x) * nx + (y - a.y) * (b.x - a.x) / len) / std::max(1.0f, ra);
        // across is the signed distance from the axis in units of the base radius. fromLeft's sign
        // chooses the brighter side, about 20% at the edge.
        return colour.Shade(-across * light.fromLeft * 0.2f);
      });
}

// A tree painted in the scene, height pixels tall from its foot.
void PaintTree(Canvas& c, TreeKind kind, float x, float foot, float height, const TreeLook& look) {
  const float kW = c.width;
  const Rgba trunk = look.trunk.Mix(c.haze, look.haze);
  const float h = height;
  switch (kind) {
    case TreeKind::Broad:
    case TreeKind::Birch: {
      const bool birch = kind == TreeKind::Birch;
      const Rgba bark = birch ? Rgba::Bytes(226, 224, 214).Mix(c.haze, look.haze) : trunk;
      // A lean of up to 4% of the height, shared by trunk, branches and crown.
      const float lean = c.R(-0.04f, 0.04f) * h;
      const float r0 = h * (birch ? 0.025f : 0.045f);
      // The trunk starts 2 pixels below the foot and reaches 55% of the height.
      Limb(c, {x, foot + 2.0f}, {x + lean, foot - h * 0.55f}, r0, r0 * 0.55f, bark);
      // Four branches from 30% to 55% up, alternating left and right.
      for (int i = 0; i < 4; ++i) {
        const float at = c.R(0.3f, 0.55f);
        const float side = (i % 2 == 0 ? -1.0f : 1.0f);
        const Point2 from{x + lean * at, foot - h * at};
        const Point2 to{from.x + side * h * c.R(0.12f, 0.24f), from.y - h * c.R(0.12f, 0.22f)};
        Limb(c, from, to, r0 * 0.45f, r0 * 0.18f, bark);
      }
      if (birch) {
        // Eight dark dashes across the lower half of a birch trunk.
        for (int i = 0; i < 8; ++i) {
          const float at = c.R(0.05f, 0.5f);
          const float bx = x + lean * at;
          const float by = foot - h * at;
          c.Picture().PaintIn(
              int(bx - r0) - 2, int(by) - 2, int(bx + r0) + 3, int(by) + 3,
              Shape::Tapered({bx - r0 * 0.8f, by}, {bx + r0 * c.R(-0.2f, 0.6f), by}, 0.8f, 0.5f),
              Rgba::Bytes(40, 36, 32).Mix(c.haze, look.haze));
        }
      }
      // Birch crowns are narrower and taller than broad ones; both are centred at 66% of the
      // height.
      const float rx = h * (birch ? 0.26f : 0.36f);
      const float ry = h * (birch ? 0.32f : 0.3f);
      Crown(c, x + lean, foot - h * 0.66f, rx, ry, std::max(2.0f, h * 0.075f), look);
      break;
    }
    case TreeKind::Poplar:
      Limb(c, {x, foot + 2.0f}, {x, foot - h * 0.3f}, h * 0.025f, h * 0.015f, trunk);
      // A poplar's crown is 0.12 h wide and 0.42 h tall, a narrow column.
      Crown(c, x, foot - h * 0.56f, h * 0.12f, h * 0.42f, std::max(1.6f, h * 0.05f), look);
      break;
    case TreeKind::Fir: {
      const SceneLight light = c.scene.Light();
      Limb(c, {x, foot + 2.0f}, {x, foot - h * 0.2f}, h * 0.03f, h * 0.025f, trunk);
      // Six skirts from the bottom up, each narrower and shorter than the one below and painted
      // over it. Their leaf tone steps from 12% darker to 8% lighter.
      const int layers = 6;
      for (int i = 0; i < layers; ++i) {
        const float t = float(i) / float(layers);
        const float bottom = foot - h * (0.12f + 0.82f * t * 0.95f);
        const float top = bottom - h * (0.3f - 0.12f * t);
        const float half = h * 0.25f * (1.0f - t * 0.8f);
        // The apex is clamped to the tree's top, foot - h.
        std::vector<Point2> points{{x, std::max(top, foot - h)}};
        const int jags = 5;
        for (int j = 0; j <= jags; ++j) {
          const float u = float(j) / float(jags);
          // Six points along the hem from right to left, every other one raised by 3% of h, which
          // gives a sawtooth edge.
          points.push_back({x + half * (1.0f - 2.0f * u), bottom + (j % 2 == 0 ? 0.0f : -h * 0.03f)});
        }
        const Rgba leaf = look.leaf.Mix(c.haze, look.haze).Shade(-0.12f + 0.04f * float(i));
        c.Picture().PaintIn(int(x - half) - 2, int(std::max(top, foot - h)) - 2, int(x + half) + 3,
                            int(bottom) + 3, Shape::Polygon(points), [=, &c](float px, float py) {
                              const float n = c.Noise().Fractal(px / 2.0f, py / 1.5f, 2) - 0.5f;
                              return leaf.Shade((x - px) / half * light.fromLeft * 0.22f + n * 0.25f);
                            });
        // Each layer's snow is painted right after it, so the next layer up covers its upper part.
        if (look.snow > 0.0f) {
          // Snow lying along the layer's skirt, broken where branches show.
          const Rgba snow = Rgba::Bytes(246, 248, 255).Mix(c.haze, look.haze);
          const float seed = float(i) * 7.0f;
          c.Picture().PaintIn(
              int(x - half) - 2, int(bottom - h * 0.08f) - 2, int(x + half) + 3, int(bottom) + 3,
              [=, &c](float px, float py) {
                const float u = (px - x) / half;
                const float line = bottom - h * 0.035f - std::fabs(u) * h * 0.01f;
                const float broken =
                    SmoothStep(0.4f, 0.6f, c.Noise().Fractal(px / 5.0f + seed, py / 3.0f, 2));
                return Clamp01(1.0f - std::fabs(py - line) / (h * 0.014f)) *
                       Clamp01((1.0f - std::fabs(u)) * 4.0f) * broken * look.snow;
              },
              snow);
        }
      }
      break;
    }
    case TreeKind::Palm: {
      // A curving trunk of rings and fronds hanging from its top.
      const float bend = h * 0.22f * (x < kW * 0.5f ? 1.0f : -1.0f);
      // The trunk bends towards the picture's middle: rightwards from the left half, leftwards
      // from the right.
      Point2 from{x, foot + 2.0f};
      const int rings = 14;
      for (int i = 1; i <= rings; ++i) {
        const float t = float(i) / float(rings);
        // The offset grows with t squared, so the curve steepens near the top.
        const Point2 to{x + bend * t * t, foot - h * t * 0.9f};
        const float r = h * (0.03f - 0.012f * t);
        Limb(c, from, to, r, r * 0.92f, trunk.Shade(i % 2 == 0 ? 0.0f : -0.12f));
        from = to;
      }
      const Rgba leaf = look.leaf.Mix(c.haze, look.haze);
      for (int f = 0; f < 9; ++f) {
        // Nine fronds fanned from straight up, -pi/2, by up to 0.62 pi, about 112 degrees, either
        // side.
        const float angle = -kPi * 0.5f + (float(f) - 4.0f) / 4.0f * kPi * 0.62f;
        Point2 p = from;
        float dir = angle;
        const float len = h * c.R(0.33f, 0.42f);
        // Each frond is ten segments of len/10, narrowing as they go; from is the trunk's top
        // ring.
        for (int s = 0; s < 10; ++s) {
          const Point2 q{p.x + std::cos(dir) * len / 10.0f, p.y + std::sin(dir) * len / 10.0f};
          const float w = h * 0.012f * (1.0f - float(s) / 12.0f);
          Limb(c, p, q, w, w * 0.9f, leaf.Shade(-0.1f));
          // Leaflets either side, hanging.
          for (int side = -1; side <= 1; side += 2) {
            // Leaflets leave at 1.2 radians either side of the frond, turned 0.35 further, and sag
            // by 40% of their length.
            const float la = dir + float(side) * 1.2f + 0.35f;
            const float ll = h * 0.07f * (1.0f - float(s) / 12.0f);
            const Point2 tip{q.x + std::cos(la) * ll, q.y + std::sin(la) * ll + ll * 0.4f};
            Limb(c, q, tip, w * 0.8f, 0.4f, leaf.Shade(side < 0 ? 0.05f : -0.15f));
          }
          p = q;
          dir += (std::cos(dir) >= 0.0f ? 1.0f : -1.0f) * 0.09f;  // drooping as it goes
        }
      }
      break;
    }
  }
}

// Grass blades in tufts over the ground between y0 and y1, larger nearer.
void PaintGrass(Canvas& c, float y0, float y1, int tufts, const Rgba& colour, float x0, float x1) {
  // A negative x1 means the picture's full width.
  if (x1 < 0.0f) x1 = c.width;
  for (int i = 0; i < tufts; ++i) {
    // The square root biases y towards y1: half the tufts land in the last 29% of the band.
    const float y = y0 + (y1 - y0) * std::sqrt(c.R(0.0f, 1.0f));
    const float x = c.R(x0, x1);
    // No tuft where the canvas's water test says water.
    if (c.water && c.water(x, y)) continue;
    const float s = c.Scale(y);
    c.scene.GrassTuft(x, y, s * c.R(0.25f, 0.5f), s * c.R(0.25f, 0.45f),
                      c.Far(colour.Shade(c.R(-0.15f, 0.12f)), y));
  }
}

// Flowers scattered in drifts between y0 and y1, larger nearer.
void PaintFlowers(Canvas& c, float y0, float y1, int count, const std::vector<Rgba>& colours, float x0,
                  float x1) {
  if (x1 < 0.0f) x1 = c.width;
  const ValueNoise& noise = c.Noise();
  const SceneLight light = c.scene.Light();
  for (int i = 0; i < count; ++i) {
    const float y = y0 + (y1 - y0) * std::sqrt(c.R(0.0f, 1.0f));
    const float x = c.R(x0, x1);
    if (c.water && c.water(x, y)) continue;
    // Drifts: flowers thin out where the noise is low.
    if (noise.Fractal(x / 90.0f + 17.0f, y / 30.0f, 2) < 0.45f && c.R(0.0f, 1.0f) < 0.8f) continue;
    const float r = std::max(0.7f, c.Scale(y) * 0.035f * c.R(0.7f, 1.3f));
    const Rgba petal = c.Far(colours[c.Random().Index(colours.size())], y);
    // Flowers over 2.5 pixels get a tuft, five petals and a yellow centre; smaller ones are a
    // single dot.
    if (r > 2.5f) {
      c.scene.GrassTuft(x, y + r, r * 1.2f, r * 2.5f, c.Far(Rgba::Bytes(70, 120, 50), y));
      for (int k = 0; k < 5; ++k) {
        const float a = float(k) / 5.0f * 2.0f * kPi;
        const float px = x + std::cos(a) * r * 0.6f;
        // Petals sit round a centre 1.8 r above the foot, flattened vertically to 0.45 r.
        const float py = y - r * 1.8f + std::sin(a) * r * 0.45f;
        c.Picture().PaintIn(int(px - r) - 2, int(py - r) - 2, int(px + r) + 3, int(py + r) + 3,
                            Shape::Ellipse(px, py, r * 0.55f, r * 0.42f),
                            petal.Shade(std::cos(a) * light.fromLeft * -0.1f));
      }
      c.Picture().PaintIn(int(x - r) - 1, int(y - r * 2.6f) - 1, int(x + r) + 2, int(y - r) + 2,
                          Shape::Circle(x, y - r * 1.8f, r * 0.3f), Rgba::Bytes(250, 200, 60));
    } else {
      c.Picture().PaintIn(int(x - r) - 2, int(y - r) - 2, int(x + r) + 3, int(y + r) + 3,
                          Shape::Circle(x, y - r, r), petal);
    }
  }
}

void PaintReeds(Canvas& c, float x0, float x1, float foot, float height, int count, const Rgba& colour) {
  for (int i = 0; i < count; ++i) {
    Reed reed;
    reed.foot = {c.R(x0, x1), foot + c.R(-4.0f, 6.0f)};
    reed.height = height * c.R(0.55f, 1.0f);
    reed.lean = c.R(-0.2f, 0.2f) * reed.height;
    reed.width = std::max(1.2f, height / 90.0f);
    // Every third reed carries a head a tenth of the height long.
    reed.head = i % 3 == 0 ? height * 0.1f : 0.0f;
    PaintReed(c.Picture(), reed, c.Far(colour.Shade(c.R(-0.2f, 0.1f)), foot),
              c.Far(Rgba::Bytes(100, 62, 34), foot));
  }
}

void PaintRocks(Canvas& c, float x, float foot, float width, int count, const Rgba& colour) {
  for (int i = 0; i < count; ++i) {
    // t spreads rocks evenly from -1 to 1 across the width, and is 0 for a single rock.
    const float t = count == 1 ? 0.0f : float(i) / float(count - 1) * 2.0f - 1.0f;
    // Middle rocks are up to twice the size of the end ones.
    const float rx = width * 0.5f * (0.5f - 0.25f * std::fabs(t)) * c.R(0.7f, 1.2f);
    const float ry = rx * c.R(0.5f, 0.75f);
    const float cx = x + t * width * 0.4f + c.R(-0.05f, 0.05f) * width;
    // Middle rocks stand higher; outer ones sink towards the foot.
    c.scene.Stone(cx, foot - ry * 0.6f + std::fabs(t) * ry * 0.4f, rx, ry,
                  c.Far(colour.Shade(c.R(-0.15f, 0.1f)), foot));
  }
}

// Light fading out towards the corners, as a painter darkens the edges to
// hold the eye inside.
void PaintVignette(Canvas& c, float strength, const Rgba& colour) {
  const float kW = c.width;
  const float kH = c.height;
  c.Picture().PaintIn(
      0, 0, int(kW), int(kH),
      [=](float x, float y) {
        const float dx = (x / kW - 0.5f) * 2.0f;
        const float dy = (y / kH - 0.5f) * 2.0f;
        // Distance from the centre with dx weighted 0.8, so the fade is weaker at the sides. A
        // corner sits at sqrt(1.8), about 1.34, short of 1.5, so even corners take less than full
        // strength.
        return strength * SmoothStep(0.55f, 1.5f, std::sqrt(dx * dx * 0.8f + dy * dy));
      },
      colour);
}

// A band of mist lying at y, height pixels thick.
void PaintMist(Canvas& c, float y, float height, const Rgba& colour, float alpha) {
  const float kW = c.width;
  const ValueNoise& noise = c.Noise();
  c.Picture().PaintIn(
      0, int(y - height), int(kW), int(y + height),
      [=, &noise](float x, float py) {
        const float n = noise.Fractal(x / 120.0f + 31.0f, py / 14.0f, 3);
        // A Gaussian in y on half the band's height, e^-4, about 0.02, at its edges, scaled by 0.5
        // + n.
        return alpha * std::exp(-std::pow((py - y) / (height * 0.5f), 2.0f)) * (0.5f + n);
      },
      colour);
}

void PaintRain(Canvas& c, int drops, float slant, const Rgba& colour) {
  const float kW = c.width;
  const float kH = c.height;
  for (int i = 0; i < drops; ++i) {
    // Drops start up to 60 pixels left of the picture and 20 above it, so streaks slanting
    // rightwards and downwards still reach the left and top edges.
    const float x = c.R(-60.0f, kW);
    const float y = c.R(-20.0f, kH);
    const float length = c.R(12.0f, 26.0f);
    c.Picture().PaintIn(int(x) - 2, int(y) - 2, int(x + length * slant) + 3, int(y + length) + 3,
                        Shape::Tapered({x, y}, {x + length * slant, y + length}, 0.45f, 0.7f), colour);
  }
}

void PaintSnowfall(Canvas& c, int flakes) {
  const float kW = c.width;
  const float kH = c.height;
  for (int i = 0; i < flakes; ++i) {
    const float x = c.R(0.0f, kW);
    const float y = c.R(0.0f, kH);
    // About one flake in ten is large.
    const float r = c.R(0.0f, 1.0f) < 0.1f ? c.R(2.0f, 3.2f) : c.R(0.7f, 1.8f);
    c.Picture().PaintIn(int(x - r) - 1, int(y - r) - 1, int(x + r) + 2, int(y + r) + 2,
                        Shape::Circle(x, y, r), Rgba::Bytes(255, 255, 255, 210));
  }
}

// Soft light pooled round a point (a window, a lamp, a fire).
void PaintGlow(Canvas& c, float x, float y, float radius, const Rgba& colour, float alpha) {
  // Exponential falloff, down to e^-3, about 5% of alpha, at the region's edge three radii out.
  c.Picture().PaintIn(
      int(x - radius * 3), int(y - radius * 3), int(x + radius * 3), int(y + radius * 3),
      [=](float px, float py) { return alpha * std::exp(-std::hypot(px - x, py - y) / radius); }, colour);
}

// ---- drawings of the library ---------------------------------------------

std::string FileOf(const char* drawing) {
  // A name containing a slash is taken as a path in the library; anything else is looked up in the
  // catalogue as an id.
  const std::string name = drawing;
  if (name.find('/') != std::string::npos) return name;
  return ObjectCatalog::Get(name).file;
}

// Moves each visible pixel towards colour by amount, keeping its alpha; transparent pixels stay
// empty.
Raster Tinted(const Raster& drawing, const Rgba& colour, float amount) {
  Raster tinted(drawing.Width(), drawing.Height());
  for (int y = 0; y < drawing.Height(); ++y) {
    for (int x = 0; x < drawing.Width(); ++x) {
      const Rgba c = drawing.At(x, y);
      if (c.a > 0.0f) tinted.Blend(x, y, c.Mix(colour.WithAlpha(c.a), amount));
    }
  }
  return tinted;
}

// The drawing upside down, faded and tinted like the water it lies on,
// down to rows below its foot (where the water ends).
Raster Reflection(const Raster& drawing, const Rgba& water, int rows) {
  // At least one row, and never more than the drawing's height.
  Raster mirrored(drawing.Width(), std::clamp(rows, 1, std::max(1, drawing.Height())));
  const float h = float(std::max(1, drawing.Height()));
  for (int y = 0; y < mirrored.Height(); ++y) {
    // Row y reads source row height - 1 - y, the drawing's bottom first. Opacity fades from half
    // at the waterline to nothing at the drawing's full height down.
    const float fade = 0.5f * (1.0f - float(y) / h);
    for (int x = 0; x < drawing.Width(); ++x) {
      Rgba c = drawing.At(x, drawing.Height() - 1 - y);
      if (c.a <= 0.0f) continue;
      // The reflection takes 45% of the water's colour.
      c = c.Mix(water.WithAlpha(c.a), 0.45f);
      mirrored.Blend(x, y, c.WithAlpha(c.a * fade));
    }
  }
  return mirrored;
}

// Puts a drawing into the picture at the size its depth gives it, lit by the
// scene's light and faded by the air between, over its shadow on the
// ground; returns its corner.
Corner Place(Canvas& c, const Put& put) {
  // Without a depth, the foot's row gives the scale and the haze.
  const float depth = put.depth > 0.0f ? put.depth : put.foot;
  // Height in pixels is metres at the scale of depth, at least 6. The box is wide times that
  // across: 2 m at scale 20 gives 40 pixels, and wide 1.5 gives 60.
  const float px = std::max(6.0f, put.metres * c.Scale(depth));
  Raster drawing = c.scene.Lit(ClipArt::Fit(FileOf(put.drawing), int(px * put.wide), int(px), put.degrees));
  if (put.flip) drawing = drawing.Flipped();
  // Faded towards the haze by how far off depth lies.
  drawing = Tinted(drawing, c.haze, c.HazeAt(depth));
  if (put.crop > 0.0f) {
    // crop takes a fraction off the bottom: crop 0.25 keeps the upper 75%. Drawing into the
    // shorter raster drops the rest.
    Raster cropped(drawing.Width(), std::max(1, int(float(drawing.Height()) * (1.0f - put.crop))));
    cropped.Draw(drawing, 0, 0);
    drawing = cropped;
  }
  // Baked before the drawing stands, its top at the waterline, so the drawing paints over its
  // upper edge.
  if (put.reflect > 0.0f) {
    const Raster reflection = Reflection(drawing, c.haze.Shade(-0.4f), int(put.reflect));
    c.scene.Bake(reflection, int(std::lround(put.x - drawing.Width() * 0.5f)),
                 int(std::lround(put.foot - put.sink)));
  }
  if (put.sink > 0.0f) {
    // The waterline: rows under it are under the water.
    Raster cut(drawing.Width(), std::max(1, drawing.Height() - int(put.sink)));
    // The sink rows are taken off the bottom, and the drawing stands at foot - sink, so it seems
    // to sit that deep in the water.
    cut.Draw(drawing, 0, 0);
    drawing = cut;
  }
  // Only drawings standing on the ground cast a shadow, of strength 0.3.
  const float shadow = put.stand == Stand::Ground ? 0.3f : 0.0f;
  const Corner corner = c.scene.Stand(drawing, put.x, put.foot - put.sink, shadow);
  if (c.boxes) {
    // The last field recovers the height in metres, counting the sunk rows and undoing the crop:
    // 30 pixels shown + 10 sunk at scale 20 and crop 0 give 2 m.
    c.boxes->push_back({FileOf(put.drawing), corner.x, corner.y, drawing.Width(), drawing.Height(), put.stand,
                        depth, float(drawing.Height() + int(put.sink)) / c.Scale(depth) / (1.0f - put.crop)});
  }
  return corner;
}

// A drawing in the air, size pixels tall at (x, y), faded by haze.
Corner Fly(Canvas& c, const char* file, float size, float x, float y, float haze, bool flip, float degrees) {
  // The box is three times as wide as it is tall, so the height usually decides the size.
  Raster drawing = c.scene.Lit(ClipArt::Fit(FileOf(file), int(size * 3.0f), int(size), degrees));
  if (flip) drawing = drawing.Flipped();
  drawing = Tinted(drawing, c.haze, haze);
  // Centred on (x, y).
  const Corner corner{int(std::lround(x - drawing.Width() * 0.5f)),
                      int(std::lround(y - drawing.Height() * 0.5f))};
  c.scene.Bake(drawing, corner.x, corner.y);
  if (c.boxes) {
    c.boxes->push_back({FileOf(file), corner.x, corner.y, drawing.Width(), drawing.Height(), Stand::Air,
                        float(corner.y + drawing.Height()), 0.0f});
  }
  return corner;
}

// A ground line at one height across the picture.
std::function<float(float)> Flat(float y) {
  return [y](float) { return y; };
}

// A jetty of planks on posts from the picture's foot out into the water.
void PaintJetty(Canvas& c, float nearLeft, float nearRight, float farLeft, float farRight, float farY) {
  const float kW = c.width;
  const float kH = c.height;
  // The near end lies 10 pixels below the picture, so the deck runs out of its foot.
  const float nearY = kH + 10.0f;
  const SceneLight light = c.scene.Light();
  // Posts standing in the water under the deck's edges.
  for (int i = 0; i <= 6; ++i) {
    const float t = float(i) / 6.0f;
    // Post rows follow t squared from near to far: close together near the eye, wider apart far
    // off.
    const float y = nearY + (farY - nearY) * t * t;
    for (const float side : {0.0f, 1.0f}) {
      const float x = (side == 0.0f ? nearLeft + (farLeft - nearLeft) * t * t
                                    : nearRight + (farRight - nearRight) * t * t);
      const float s = c.Scale(y);
      Limb(c, {x, y - 0.3f * s}, {x, y + 1.2f * s}, 0.14f * s, 0.14f * s, c.Far(kWood.Shade(-0.35f), y));
    }
  }
  const ValueNoise& noise = c.Noise();
  const Canvas* canvas = &c;
  const auto edges = [=](float y, float& left, float& right) {
    // The square root and then the square give back the straight fraction of the way from nearY to
    // farY. That is the same fraction the posts use, so each post stands under the deck's edge at
    // its row.
    const float t = std::sqrt(Clamp01((nearY - y) / (nearY - farY)));
    left = nearLeft + (farLeft - nearLeft) * t * t;
    right = nearRight + (farRight - nearRight) * t * t;
  };
  c.Picture().PaintIn(
      0, int(farY) - 1, int(kW), int(kH),
      [=](float x, float y) {
        float left = 0.0f, right = 0.0f;
        edges(y, left, right);
        // Inside both edges and below farY, each with a half-pixel antialiased boundary.
        return Clamp01(std::min(x - left, right - x) + 0.5f) * Clamp01(y - farY + 0.5f);
      },
      [=, &noise](float x, float y) {
        float left = 0.0f, right = 0.0f;
        edges(y, left, right);
        const float u = (x - left) / std::max(1.0f, right - left);
        // Planks across the jetty: their seams run evenly in depth.
        const float depth = canvas->Distance(y);
        // A seam every third of a unit of Distance, where the fraction of depth * 3 nears 0 or 1.
        // Planks keep an even spacing in depth and crowd together on the screen far off.
        const float seam = std::fabs(std::fmod(depth * 3.0f, 1.0f) - 0.5f);
        const float grain = noise.Fractal(u * 40.0f, depth * 3.0f, 3) - 0.5f;
        return canvas->Far(kWood.Shade(grain * 0.25f - SmoothStep(0.4f, 0.49f, seam) * 0.35f +
                                       (0.5f - u) * light.fromLeft * 0.1f),
                           y);
      });
}

// Small things scattered on the ground between y0 and y1 (leaves, shells,
// apples), larger nearer.
void PaintLitter(Canvas& c, float y0, float y1, int count, const std::vector<Rgba>& colours, float size,
                 float x0, float x1) {
  if (x1 < 0.0f) x1 = c.width;
  for (int i = 0; i < count; ++i) {
    const float y = y0 + (y1 - y0) * std::sqrt(c.R(0.0f, 1.0f));
    const float x = c.R(x0, x1);
    // size is in metres at the row's scale, at least 0.6 pixel.
    const float r = std::max(0.6f, c.Scale(y) * size * c.R(0.6f, 1.3f));
    const Rgba colour = c.Far(colours[c.Random().Index(colours.size())].Shade(c.R(-0.15f, 0.1f)), y);
    // Flattened to 0.55 of the width, lying on the ground.
    c.Picture().PaintIn(int(x - r) - 2, int(y - r) - 2, int(x + r) + 3, int(y + r) + 3,
                        Shape::Ellipse(x, y, r, r * 0.55f), colour);
  }
}

// Snow heaped round a foot, so a drawing stands in the snow and not on it,
// banked up to side pixels at its ends; the snow takes the colour the
// ground has beside the foot.
void PaintDrift(Canvas& c, float x, float foot, float width, float side) {
  const float kW = c.width;
  const SceneLight light = c.scene.Light();
  // The colour is taken three quarters of the width left of x and two rows below the foot, with x
  // clamped into the picture.
  const Rgba snow =
      c.Picture().At(std::clamp(int(x - width * 0.75f), 0, int(kW) - 1), int(foot) + 2).WithAlpha(1.0f);
  for (int i = 0; i < 11; ++i) {
    const float t = float(i) / 10.0f * 2.0f - 1.0f;
    const float rx = width * c.R(0.12f, 0.18f);
    // Eleven heaps across 1.1 times the width. Those at the ends are banked up towards side * 0.6
    // tall, as t squared reaches 1 at both ends.
    const float ry = std::max(rx * c.R(0.4f, 0.55f), side * 0.6f * t * t);
    const float cx = x + t * width * 0.55f;
    const float cy = foot - ry * 0.3f;
    c.Picture().PaintIn(int(cx - rx) - 2, int(cy - ry) - 2, int(cx + rx) + 3, int(cy + ry) + 3,
                        Shape::Ellipse(cx, cy, rx, ry), [=](float px, float py) {
                          return snow.Shade(((cx - px) / rx * light.fromLeft - (py - cy) / ry) * 0.05f);
                        });
  }
}

// A round bale of hay lying in a mown field, its end towards the eye.
void PaintBale(Canvas& c, float x, float foot, float metres) {
  // r is half the bale's size in pixels at its foot.
  const float r = metres * 0.5f * c.Scale(foot);
  const SceneLight light = c.scene.Light();
  const Rgba hay = c.Far(Rgba::Bytes(214, 180, 96), foot);
  c.scene.Shadow(x + r * 0.6f, foot, r * 3.0f, 0.3f);
  // The bale's rounded side, reaching 1.6 r to the right, is painted first so the end disc covers
  // its left part.
  c.Picture().PaintIn(int(x - r) - 2, int(foot - 2 * r) - 2, int(x + r * 1.8f) + 3, int(foot) + 3,
                      Shape::RoundedRect(x, foot - 2.0f * r, x + r * 1.6f, foot, r * 0.3f),
                      hay.Shade(-0.12f));
  c.Picture().PaintIn(int(x - r) - 2, int(foot - 2 * r) - 2, int(x + r) + 3, int(foot) + 3,
                      Shape::Circle(x, foot - r, r), [=](float px, float py) {
                        const float d = std::hypot(px - x, py - (foot - r)) / r;
                        // Rings every 18th of the radius, their phase turned by the angle, so they
                        // wind into a spiral.
                        const float spiral =
                            0.5f + 0.5f * std::sin(d * 18.0f + std::atan2(py - foot + r, px - x));
                        return hay.Shade(spiral * 0.12f - 0.06f + (x - px) / r * light.fromLeft * 0.08f);
                      });
}

// Fields seen from high up: plots of crops, meadow and ploughland laid
// out on the ground in perspective, each with its own rows.
void PaintPatchwork(Canvas& c, float top) {
  const float kW = c.width;
  const float kH = c.height;
  const ValueNoise& noise = c.Noise();
  const Canvas* canvas = &c;
  const std::vector<Rgba> crops = {Rgba::Bytes(150, 176, 80), Rgba::Bytes(214, 192, 100),
                                   Rgba::Bytes(110, 150, 62), Rgba::Bytes(170, 130, 90),
                                   Rgba::Bytes(190, 200, 96), Rgba::Bytes(96, 136, 60)};
  c.Picture().PaintIn(
      0, int(top), int(kW), int(kH), [=](float, float y) { return Clamp01(y - top + 0.5f); },
      [=, &noise](float x, float y) {
        // Maps each pixel back onto the ground: z is its depth, and lateral its offset from the
        // middle, through kFocal. Plots are 90 units wide and 110 deep, their borders wobbled by
        // noise.
        const float z = canvas->Distance(y);
        const float lateral = (x - kW * 0.5f) / kFocal * z;
        const float u = lateral / 90.0f + (noise.Fractal(z / 300.0f, 3.0f, 2) - 0.5f) * 1.2f;
        const float v = z / 110.0f + (noise.Fractal(lateral / 300.0f, 5.0f, 2) - 0.5f) * 1.2f;
        // Mixes the plot's two indices into one number. The double modulo keeps the crop index in
        // 0..5 when cell is negative.
        const int cell = int(std::floor(u)) * 7 + int(std::floor(v)) * 13;
        const Rgba crop = crops[size_t(((cell % 6) + 6) % 6)];
        // Rows along the plot, a hedge along its edges.
        const float rows = 0.5f + 0.5f * std::sin((cell % 2 == 0 ? lateral : z) * 1.4f);
        // Distance to the nearest border in ground units. Within 3 of it, the colour turns hedge
        // green, up to 80%.
        const float edge = std::min(std::min(u - std::floor(u), std::ceil(u) - u) * 90.0f,
                                    std::min(v - std::floor(v), std::ceil(v) - v) * 110.0f);
        Rgba colour = crop.Shade((rows - 0.5f) * 0.12f);
        colour = colour.Mix(Rgba::Bytes(60, 90, 44), Clamp01(1.0f - edge / 3.0f) * 0.8f);
        return canvas->Far(colour, y);
      });
}

// A beach hut of palm thatch on stilts, its foot at (x, foot): bamboo
// walls, a dark doorway, a ladder down to the sand, and a steep roof of
// thatch hanging over the walls, lit from the scene's side.
void PaintStiltHut(Canvas& c, float x, float foot, float metres) {
  const float s = c.Scale(foot);
  const float u = metres * s / 4.0f;  // the hut is 4 units tall
  const float fromLeft = c.scene.Light().fromLeft;
  const Rgba pole = c.Far(Rgba::Bytes(120, 92, 60), foot);
  const Rgba bamboo = c.Far(Rgba::Bytes(206, 176, 112), foot);
  const Rgba thatch = c.Far(Rgba::Bytes(176, 140, 80), foot);
  // half is 1.1 units either side of x. The deck is 1.1 units up, and the eaves 1.5 units above
  // the deck.
  const float half = 1.1f * u, deck = foot - 1.1f * u, eaves = deck - 1.5f * u;
  Raster& p = c.Picture();
  // Its shadow on the sand, then the stilts.
  p.PaintIn(int(x - half * 1.6f), int(foot - u * 0.3f), int(x + half * 1.8f), int(foot + u * 0.3f),
            Shape::Ellipse(x + fromLeft * half * 0.4f, foot, half * 1.5f, u * 0.18f),
            Rgba::Bytes(60, 50, 40, 90));
  // Four stilts across the width, each a little lighter or darker by its side towards the light.
  for (const float t : {-0.9f, -0.3f, 0.3f, 0.9f}) {
    Limb(c, {x + t * half, foot}, {x + t * half, deck}, u * 0.07f, u * 0.06f,
         pole.Shade(t * fromLeft * 0.1f));
  }
  // A beam under the deck, reaching past the walls on both sides.
  Limb(c, {x - half * 1.15f, deck}, {x + half * 1.15f, deck}, u * 0.09f, u * 0.09f, pole);
  // The walls: upright canes, a doorway on the sunny side.
  p.PaintIn(int(x - half) - 1, int(eaves) - 1, int(x + half) + 2, int(deck) + 1,
            Shape::Polygon({{x - half, deck}, {x + half, deck}, {x + half, eaves}, {x - half, eaves}}),
            [=](float px, float) {
              // Canes are light and dark stripes 0.24 units apart.
              const float cane = 0.5f + 0.5f * std::sin((px - x) / std::max(1.0f, u * 0.12f) * kPi);
              return bamboo.Shade(cane * 0.14f - 0.07f + (x - px) / half * fromLeft * 0.1f);
            });
  // The doorway sits 35% of half off the middle, on the side fromLeft chooses.
  const float door = x - fromLeft * half * 0.35f;
  p.PaintIn(int(door - u * 0.3f) - 1, int(deck - u * 1.1f) - 1, int(door + u * 0.3f) + 2, int(deck) + 1,
            Shape::RoundedRect(door - u * 0.28f, deck - u * 1.05f, door + u * 0.28f, deck, u * 0.05f),
            Rgba::Bytes(50, 36, 26));
  // A ladder from the doorway to the sand.
  for (const float t : {-0.22f, 0.22f})
    Limb(c, {door + t * u, deck}, {door + t * u * 1.4f - fromLeft * u * 0.3f, foot + u * 0.05f}, u * 0.04f,
         u * 0.04f, pole);
  // Three rungs at the quarters between deck and sand, following the ladder's slope.
  for (int i = 1; i < 4; ++i) {
    const float y = deck + (foot - deck) * float(i) / 4.0f;
    const float dx = door - fromLeft * u * 0.3f * float(i) / 4.0f;
    Limb(c, {dx - u * 0.24f, y}, {dx + u * 0.24f, y}, u * 0.03f, u * 0.03f, pole);
  }
  // The roof: a steep hood of thatch, its straws drawn downwards.
  const float ridge = eaves - 1.4f * u;
  // The roof overhangs to 1.45 times half and hangs 0.25 units below the eaves, its ridge flat
  // over 0.3 of half.
  const std::vector<Point2> roof = {{x - half * 1.45f, eaves + u * 0.25f},
                                    {x - half * 0.15f, ridge},
                                    {x + half * 0.15f, ridge},
                                    {x + half * 1.45f, eaves + u * 0.25f}};
  const ValueNoise& noise = c.Noise();
  p.PaintIn(int(x - half * 1.5f) - 1, int(ridge) - 1, int(x + half * 1.5f) + 2, int(eaves + u * 0.3f) + 2,
            Shape::Polygon(roof), [=, &noise](float px, float py) {
              const float straw = noise.Fractal(px / std::max(0.6f, u * 0.05f), py / (u * 0.6f), 2) - 0.5f;
              // Courses of thatch every 0.45 units down from the ridge, each darker towards its
              // lower edge.
              const float rows = std::fmod(std::max(0.0f, py - ridge), u * 0.45f) / (u * 0.45f);
              return thatch.Shade(straw * 0.35f - rows * 0.12f + (x - px) / half * fromLeft * 0.12f);
            });
}

}  // namespace Datagen::Land
