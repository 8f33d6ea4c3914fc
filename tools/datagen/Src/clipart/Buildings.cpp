#include "clipart/Buildings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Datagen::Land {

namespace {

// A point of a face: u along the face, v up it, both in metres.
using FaceMap = std::function<Point2(float, float)>;

struct Painter {
  Canvas& c;
  float foot;  // the haze of the whole house is the one at its front

  Rgba Colour(const Rgba& colour, float shade) const {
    const Rgba& light = c.scene.Light().ambient;
    const Rgba lit{colour.r * light.r, colour.g * light.g, colour.b * light.b, colour.a};
    return c.Far(lit.Shade(shade), foot);
  }

  void Fill(const std::vector<Point2>& points, const Raster::Shader& shade) const {
    float left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (const Point2& p : points) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    c.Picture().PaintIn(int(left) - 1, int(top) - 1, int(right) + 2, int(bottom) + 2, Shape::Polygon(points),
                        shade);
  }
  void Fill(const std::vector<Point2>& points, const Rgba& colour) const {
    Fill(points, [colour](float, float) { return colour; });
  }
  // The quad u0..u1, v0..v1 of a face.
  std::vector<Point2> Quad(const FaceMap& face, float u0, float u1, float v0, float v1) const {
    return {face(u0, v0), face(u1, v0), face(u1, v1), face(u0, v1)};
  }
  void Line(Point2 a, Point2 b, float width, const Rgba& colour) const {
    Limb(c, a, b, std::max(0.35f, width), std::max(0.35f, width), colour);
  }

  // A window of a face: its frame, its glass (the sky's grey glinting in
  // it, or the warm light of a room) and its bars; px is pixels per metre.
  void Window(const FaceMap& face, float u0, float u1, float v0, float v1, float px, const House& h,
              float shade) const {
    const float frame = 0.09f;
    Fill(Quad(face, u0, u1, v0, v1), Colour(h.trim, shade));
    const Point2 top = face((u0 + u1) / 2, v1);
    const Point2 bottom = face((u0 + u1) / 2, v0);
    const Rgba dark = Colour(Rgba::Bytes(58, 68, 82), shade);
    const Rgba sky = Colour(Rgba::Bytes(150, 164, 180), shade);
    const Rgba warm = c.Far(Rgba::Bytes(255, 200, 112), foot);
    const Rgba deep = c.Far(Rgba::Bytes(196, 120, 52), foot);
    Fill(Quad(face, u0 + frame, u1 - frame, v0 + frame, v1 - frame), [=](float, float y) {
      const float t = Clamp01((y - top.y) / std::max(1.0f, bottom.y - top.y));
      return h.lit ? warm.Mix(deep, t * 0.7f) : sky.Mix(dark, 0.35f + t * 0.65f);
    });
    if (px * (u1 - u0) < 7.0f) return;
    const Rgba bar = Colour(h.trim, shade - 0.05f);
    const float um = (u0 + u1) / 2;
    const float vm = v0 + (v1 - v0) * 0.55f;
    Line(face(um, v0 + frame), face(um, v1 - frame), 0.03f * px, bar);
    Line(face(u0 + frame, vm), face(u1 - frame, vm), 0.03f * px, bar);
    // The sill, standing out under it.
    Line(face(u0 - 0.06f, v0 - 0.02f), face(u1 + 0.06f, v0 - 0.02f), 0.05f * px,
         Colour(h.trim, shade - 0.15f));
  }

  void Door(const FaceMap& face, float u0, float u1, float px, const House& h, float shade) const {
    Fill(Quad(face, u0 - 0.08f, u1 + 0.08f, 0.0f, 2.1f), Colour(h.trim, shade - 0.05f));
    Fill(Quad(face, u0, u1, 0.0f, 2.0f), Colour(h.door, shade));
    if (px * (u1 - u0) < 8.0f) return;
    const float um = (u0 + u1) / 2;
    Line(face(um, 0.1f), face(um, 1.9f), 0.02f * px, Colour(h.door, shade - 0.25f));
    const Point2 knob = face(u1 - 0.12f, 1.0f);
    c.Picture().PaintIn(int(knob.x) - 3, int(knob.y) - 3, int(knob.x) + 4, int(knob.y) + 4,
                        Shape::Circle(knob.x, knob.y, std::max(0.6f, 0.04f * px)),
                        c.Far(Rgba::Bytes(200, 170, 90), foot));
  }

  // Windows along a wall of length metres (u from 0), on one storey or
  // two; the door at the middle when the wall has it.
  void Openings(const FaceMap& face, float length, float px, const House& h, bool door, float shade) const {
    const int storeys = h.walls > 4.6f ? 2 : 1;
    const int across = std::max(1, int(length / 2.6f));
    const float step = length / float(across + (door ? 1 : 0));
    const float half = std::min(0.45f, step * 0.28f);
    int doorAt = door ? across / 2 : -1;
    for (int s = 0; s < storeys; ++s) {
      const float sill = s == 0 ? 0.95f : h.walls - 1.75f;
      int window = 0;
      for (int i = 0; i < across + (door ? 1 : 0); ++i) {
        const float u = step * (float(i) + 0.5f);
        if (s == 0 && i == doorAt) {
          Door(face, u - 0.5f, u + 0.5f, px, h, shade);
          continue;
        }
        Window(face, u - half, u + half, sill, sill + 1.15f, px, h, shade);
        ++window;
      }
    }
  }
};

// The stone foot of a wall, darker than its plaster.
void Plinth(const Painter& paint, const FaceMap& face, float length, const House& h, float shade) {
  paint.Fill(paint.Quad(face, 0.0f, length, 0.0f, 0.45f),
             paint.Colour(h.wall.Mix(Rgba::Bytes(120, 112, 104), 0.6f), shade - 0.1f));
}

}  // namespace

Box PaintHouse(Canvas& c, const House& h) {
  const float f = kFocal;
  const float vx = h.vanish >= 0.0f ? h.vanish : c.width / 2;
  const float eye = c.eye;
  const float camera = c.camera;
  const float z0 = c.Distance(h.foot);
  const float z1 = z0 + h.length;
  const float zm = (z0 + z1) / 2;
  const float xm = (h.x - vx) * z0 / f;
  const float x0 = xm - h.width / 2;
  const float x1 = xm + h.width / 2;
  const float eaves = 0.3f;  // the roof's overhang
  const auto P = [=](float x, float y, float z) {
    return Point2{vx + x * f / z, eye + (camera - y) * f / z};
  };
  const Painter paint{c, h.foot};
  const float px = f / z0;  // pixels per metre at its front
  const float fromLeft = c.scene.Light().fromLeft;
  // A face turned towards +x is lit when the light comes from the right.
  const auto sideShade = [&](float normal) { return -normal * fromLeft * 0.22f; };
  const ValueNoise& noise = c.Noise();
  const float seed = h.seed;
  const auto plaster = [&noise, seed, &paint](const Rgba& colour, float shade) {
    const Rgba base = paint.Colour(colour, shade);
    return [base, &noise, seed](float x, float y) {
      return base.Shade((noise.Fractal(x / 9.0f + seed, y / 9.0f, 3) - 0.5f) * 0.14f);
    };
  };

  // Its shadow on the ground, away from the light.
  const Point2 a = P(x0, 0, z0);
  const Point2 b = P(x1, 0, z0);
  c.scene.Shadow((a.x + b.x) / 2 - fromLeft * h.width * px * 0.15f, h.foot + 1.0f, (b.x - a.x) * 1.3f, 0.3f);

  // The side the eye sees: the one facing the line of sight.
  const float side = x1 < 0.0f ? x1 : (x0 > 0.0f ? x0 : 0.0f);
  const bool hasSide = x1 < 0.0f || x0 > 0.0f;
  const float sideNormal = x1 < 0.0f ? 1.0f : -1.0f;
  const FaceMap sideFace = [=](float u, float v) { return P(side, v, z0 + u); };
  const FaceMap front = [=](float u, float v) { return P(x0 + u, v, z0); };
  const float frontShade = 0.04f;
  const Rgba roofLight = h.roof;
  // Tiles in courses: rows along the eaves, darker at each course's foot.
  const auto tiles = [&noise, seed, &paint, roofLight](float shade,
                                                       std::function<float(float, float)> across) {
    const Rgba base = paint.Colour(roofLight, shade);
    return [=, &noise](float x, float y) {
      const float course = std::fmod(std::max(0.0f, across(x, y)) * 9.0f, 1.0f);
      const float grain = noise.Fractal(x / 5.0f + seed * 3.0f, y / 3.0f, 3) - 0.5f;
      return base.Shade(grain * 0.2f - SmoothStep(0.55f, 1.0f, course) * 0.26f);
    };
  };
  const Rgba verge = paint.Colour(h.roof, -0.3f);
  const float vergeWidth = std::max(0.6f, 0.07f * px);

  if (h.gableFront) {
    // The long wall the eye sees, then the roof's slopes, then the gable.
    if (hasSide) {
      paint.Fill({P(side, 0, z0), P(side, 0, z1), P(side, h.walls, z1), P(side, h.walls, z0)},
                 plaster(h.wall, sideShade(sideNormal) - 0.06f));
      Plinth(paint, sideFace, h.length, h, sideShade(sideNormal) - 0.06f);
      paint.Openings(sideFace, h.length, px * z0 / zm, h, !h.doorToEye, sideShade(sideNormal) - 0.06f);
    }
    // The slope facing away from the eye first, so the other covers it.
    for (const bool facing : {false, true}) {
      for (const float edge : {x0 - eaves, x1 + eaves}) {
        if (((edge < xm) == (xm > 0.0f)) != facing) continue;
        const Point2 e0 = P(edge, h.walls - 0.15f, z0 - eaves);
        const Point2 r0 = P(xm, h.ridge, z0 - eaves);
        // Courses run towards the vanishing point: a pixel's course is
        // its turn about that point from the eaves towards the ridge.
        const Point2 d0{e0.x - vx, e0.y - eye};
        const auto turn = [=](float x, float y) {
          const Point2 d{x - vx, y - eye};
          return std::atan2(d0.x * d.y - d0.y * d.x, d0.x * d.x + d0.y * d.y);
        };
        const float toRidge = turn(r0.x, r0.y);
        paint.Fill({e0, P(edge, h.walls - 0.15f, z1 + eaves), P(xm, h.ridge, z1 + eaves), r0},
                   tiles(sideShade(edge < xm ? -1.0f : 1.0f) * 0.6f + 0.04f,
                         [=](float x, float y) { return turn(x, y) / toRidge * 2.0f; }));
      }
    }
    paint.Fill({P(x0, 0, z0), P(x1, 0, z0), P(x1, h.walls, z0), P(xm, h.ridge, z0), P(x0, h.walls, z0)},
               plaster(h.wall, frontShade));
    Plinth(paint, front, h.width, h, frontShade);
    paint.Openings(front, h.width, px, h, h.doorToEye, frontShade);
    // A small window under the ridge, and the roof's edge over the gable.
    const float attic = h.walls + (h.ridge - h.walls) * 0.3f;
    if (h.ridge - h.walls > 1.8f) {
      paint.Window(front, h.width / 2 - 0.3f, h.width / 2 + 0.3f, attic, attic + 0.7f, px, h, frontShade);
    }
    paint.Line(P(x0 - eaves, h.walls - 0.15f, z0 - eaves), P(xm, h.ridge + 0.1f, z0 - eaves), vergeWidth,
               verge);
    paint.Line(P(xm, h.ridge + 0.1f, z0 - eaves), P(x1 + eaves, h.walls - 0.15f, z0 - eaves), vergeWidth,
               verge);
  } else {
    // The gable the eye sees, the front wall, then the roof over it.
    if (hasSide) {
      paint.Fill(
          {P(side, 0, z0), P(side, 0, z1), P(side, h.walls, z1), P(side, h.ridge, zm), P(side, h.walls, z0)},
          plaster(h.wall, sideShade(sideNormal) - 0.06f));
      Plinth(paint, sideFace, h.length, h, sideShade(sideNormal) - 0.06f);
      paint.Openings(sideFace, h.length, px * z0 / zm, h, false, sideShade(sideNormal) - 0.06f);
      const float out = side + sideNormal * eaves;
      paint.Line(P(out, h.walls - 0.15f, z0 - eaves), P(out, h.ridge + 0.1f, zm), vergeWidth, verge);
      paint.Line(P(out, h.ridge + 0.1f, zm), P(out, h.walls - 0.15f, z1 + eaves), vergeWidth, verge);
    }
    paint.Fill({P(x0, 0, z0), P(x1, 0, z0), P(x1, h.walls, z0), P(x0, h.walls, z0)},
               plaster(h.wall, frontShade));
    Plinth(paint, front, h.width, h, frontShade);
    paint.Openings(front, h.width, px, h, h.doorToEye, frontShade);
    const Point2 e0 = P(x0 - eaves, h.walls - 0.15f, z0 - eaves);
    const Point2 r0 = P(x0 - eaves, h.ridge + 0.1f, zm);
    paint.Fill({e0, P(x1 + eaves, h.walls - 0.15f, z0 - eaves), P(x1 + eaves, h.ridge + 0.1f, zm), r0},
               tiles(0.08f, [=](float, float y) { return (y - e0.y) / (r0.y - e0.y) * 1.5f; }));
    paint.Line(r0, P(x1 + eaves, h.ridge + 0.1f, zm), vergeWidth, verge);
    // The eaves' shadow on the wall under them.
    paint.Fill({P(x0, h.walls - 0.15f, z0), P(x1, h.walls - 0.15f, z0), P(x1, h.walls - 0.45f, z0),
                P(x0, h.walls - 0.45f, z0)},
               Rgba::Bytes(0, 0, 0, 40));
  }
  // A chimney on the roof, towards the back on the light's side.
  if (h.chimney) {
    const float cx = h.gableFront ? xm + (xm > 0 ? -1.0f : 1.0f) * h.width * 0.18f : x0 + h.width * 0.72f;
    const float cz = h.gableFront ? z0 + h.length * 0.7f : zm - 0.4f;
    const float top = h.ridge + 0.9f;
    const float base = h.gableFront ? h.ridge - 1.0f : h.ridge - 0.6f;
    const Rgba brick = Rgba::Bytes(150, 82, 62);
    paint.Fill(
        {P(cx - 0.35f, base, cz), P(cx + 0.35f, base, cz), P(cx + 0.35f, top, cz), P(cx - 0.35f, top, cz)},
        paint.Colour(brick, 0.0f));
    paint.Fill({P(cx - 0.42f, top, cz), P(cx + 0.42f, top, cz), P(cx + 0.42f, top - 0.18f, cz),
                P(cx - 0.42f, top - 0.18f, cz)},
               paint.Colour(brick, -0.3f));
  }
  const Point2 topLeft = P(x0 - eaves, h.ridge + 1.0f, z0);
  const Point2 bottomRight = P(x1 + eaves, 0, z0);
  return Box{"",
             int(topLeft.x),
             int(topLeft.y),
             int(bottomRight.x - topLeft.x),
             int(h.foot - topLeft.y),
             Stand::Ground,
             h.foot,
             h.ridge};
}

}  // namespace Datagen::Land
