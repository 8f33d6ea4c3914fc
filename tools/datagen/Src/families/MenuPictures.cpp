/*
 * Draws the two splash pictures: a moonlit marsh with a heron, reeds and the name lettered below
 * it, and a title page laid over the showcase backdrop under a darkening veil. Each picture is
 * built by painting layers in order, so later layers cover earlier ones. Generate opens both fonts
 * first and then saves the two pictures as PNGs.
 */
#include "families/MenuPictures.h"

#include <algorithm>
#include <cmath>

#include "Report.h"
#include "Staging.h"
#include "draw/Lettering.h"
#include "draw/Raster.h"
#include "draw/Reed.h"
#include "draw/Rng.h"
#include "draw/Shape.h"
#include "draw/ValueNoise.h"
#include "families/FontFiles.h"
#include "families/ShowcaseBackdrop.h"

namespace Datagen {

namespace {

// The fixed seed feeds the value noise, and the two reed beds use it offset by one and by two.
constexpr unsigned kSeed = 0x5B1A54;
const Rgba kGold = Rgba::Bytes(236, 192, 104);
const Rgba kGoldDeep = Rgba::Bytes(176, 122, 48);
const Rgba kInk = Rgba::Bytes(6, 10, 26);

// Centred text with a dark outline, a soft shadow and a vertical gradient.
void PaintText(Raster& picture, const Lettering& face, const std::wstring& text, int size, int spacing,
               int baseline, const Rgba& upper, const Rgba& lower, int outline) {
  const int margin = 12;
  const Lettering::Line line = face.Set(text, size, spacing, margin);
  // The line is centred across kWidth. top puts the mask's own baseline on the requested baseline
  // row.
  const int left = (MenuPictures::kWidth - line.mask.Width()) / 2;
  const int top = baseline - line.baseline;
  // The shadow is the glyph mask widened by outline + 1, moved 2 px right and 3 px down, then
  // blurred. It is painted first at alpha 140, so the outline and the fill cover it.
  Mask shade = line.mask;
  shade.Dilate(outline + 1);
  shade = shade.Shifted(2, 3);
  shade.Blur(3);
  picture.Paint(shade, left, top, Rgba::Bytes(0, 0, 0, 140));
  // With outline 0 no ink edge is drawn, but the shadow is still widened by 1 px.
  if (outline > 0) {
    Mask edge = line.mask;
    edge.Dilate(outline);
    picture.Paint(edge, left, top, kInk);
  }
  const float textTop = float(top);
  // The max with 1 keeps the gradient from dividing by zero on an empty mask.
  const float textHeight = float(std::max(1, line.mask.Height()));
  picture.Paint(line.mask, left, top, [&](float, float y) {
    // t runs from 0 on the mask's top row to 1 on its bottom row, fading upper into lower.
    const float t = std::clamp((y - textTop) / textHeight, 0.0f, 1.0f);
    return upper.Mix(lower, t);
  });
}

// Covers the whole picture in dark blue. Alpha is strength at the centre and rises to strength +
// (1 - strength) * 0.5 where the normalised distance reaches 1. For 0.55 that is 0.55 in the
// middle and 0.775 at the corners.
void Veil(Raster& picture, float strength) {
  picture.Paint([](float, float) { return 1.0f; },
                [strength](float x, float y) {
                  const float dx = (x - 400.0f) / 400.0f;
                  const float dy = (y - 300.0f) / 300.0f;
                  const float edge = std::min(1.0f, dx * dx + dy * dy);
                  return Rgba::Bytes(4, 6, 20).WithAlpha(strength + (1.0f - strength) * edge * 0.5f);
                });
}

// A heron in silhouette, standing on its right leg, facing left.
void PaintHeron(Raster& picture, float cx, float feet, const Rgba& colour) {
  // The body's centre sits 150 px above the feet. The head is up and to the left of the body, so
  // the beak, running 52 px further left, points the bird left.
  const float body = feet - 150.0f;
  picture.Paint(Shape::Ellipse(cx + 8.0f, body, 46.0f, 24.0f), colour);
  // The tail feathers and the folded wing's lower edge.
  picture.Paint(Shape::Polygon(
                    {{cx + 40, body - 10}, {cx + 86, body + 22}, {cx + 70, body + 26}, {cx + 30, body + 18}}),
                colour);
  // The neck in an S, then the head and the long beak.
  const Point2 n0{cx - 26, body - 8};
  const Point2 n1{cx - 44, body - 52};
  const Point2 n2{cx - 22, body - 84};
  const Point2 head{cx - 34, body - 104};
  picture.Paint(Shape::Tapered(n0, n1, 11, 7), colour);
  picture.Paint(Shape::Tapered(n1, n2, 7, 6), colour);
  picture.Paint(Shape::Tapered(n2, head, 6, 8), colour);
  picture.Paint(Shape::Circle(head.x, head.y, 9), colour);
  picture.Paint(Shape::Tapered({head.x - 4, head.y + 1}, {head.x - 52, head.y + 10}, 3.2f, 0.5f), colour);
  // The crest.
  picture.Paint(Shape::Tapered({head.x + 4, head.y - 4}, {head.x + 30, head.y - 2}, 1.6f, 0.3f), colour);
  // The legs: one straight, one drawn up.
  picture.Paint(Shape::Tapered({cx + 4, body + 18}, {cx + 2, feet}, 2.6f, 2.0f), colour);
  // The raised leg goes down and back to a knee at body + 62, then returns forward toward cx + 6.
  picture.Paint(Shape::Tapered({cx + 14, body + 18}, {cx + 26, body + 62}, 2.4f, 2.0f), colour);
  picture.Paint(Shape::Tapered({cx + 26, body + 62}, {cx + 6, body + 78}, 2.0f, 1.6f), colour);
}

// A bed of reeds along the water's edge, from a sequence of its own.
void PaintReeds(Raster& picture, float ground, const Rgba& colour, int count, unsigned seed) {
  // Each reed's x spans the full width, its height is 60 to 210, its lean is up to 26 either way,
  // and its foot is up to 30 px below ground. About one in four, chosen by Int() % 4, gets 26 in
  // the last Reed field; the rest get 0.
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const float x = rng.Range(0.0f, float(MenuPictures::kWidth));
    const float height = 60.0f + rng.Upto(150.0f);
    const float lean = rng.Range(-26.0f, 26.0f);
    const float foot = ground + rng.Upto(30.0f);
    PaintReed(picture, Reed{{x, foot}, height, lean, 2.6f, rng.Int() % 4 == 0 ? 26.0f : 0.0f}, colour);
  }
}

Raster VendorSign(const Lettering& bold, const Lettering& regular) {
  const ValueNoise noise(kSeed);
  Raster picture(MenuPictures::kWidth, MenuPictures::kHeight);
  const float moonX = 400.0f;
  const float moonY = 236.0f;
  const float moonR = 132.0f;
  picture.Paint([](float, float) { return 1.0f; },
                [&](float x, float y) {
                  const Rgba sky = Rgba::Bytes(10, 14, 40).Mix(Rgba::Bytes(34, 40, 86), y / 600.0f);
                  const float d = std::hypot(x - moonX, y - moonY);
                  // The glow is 0.45 inside and at the moon's rim, and falls off exponentially
                  // beyond it with a 70 px scale.
                  const float glow = std::exp(-std::max(0.0f, d - moonR) / 70.0f) * 0.45f;
                  return sky.Mix(Rgba::Bytes(250, 226, 190), glow);
                });
  picture.Paint(Shape::Circle(moonX, moonY, moonR), [&](float x, float y) {
    const float spots = noise.Fractal(x / 30.0f, y / 30.0f, 4);
    const float rim = std::hypot(x - moonX, y - moonY) / moonR;
    // Fractal noise spots the surface, and the rim * rim term darkens it toward the edge by up to
    // 0.12.
    return Rgba::Bytes(255, 244, 218).Shade(-(spots - 0.4f) * 0.22f - rim * rim * 0.12f);
  });
  // Still water below the moon, with its reflection broken into lines.
  const float water = 372.0f;
  picture.PaintIn(
      0, int(water), MenuPictures::kWidth, MenuPictures::kHeight, [](float, float) { return 1.0f; },
      [&](float x, float y) {
        const float depth = (y - water) / (600.0f - water);
        const Rgba base = Rgba::Bytes(18, 22, 54).Mix(Rgba::Bytes(6, 8, 24), depth);
        // The reflection's column is a bell around moonX whose width grows from 70 px at the
        // surface to 130 px at the bottom. Dividing y by only 2.2 but x by 30 stretches the noise
        // sideways into lines, and only noise above 0.42 lights them.
        const float path = std::exp(-std::pow((x - moonX) / (70.0f + depth * 60.0f), 2.0f));
        const float ripple = std::max(0.0f, noise.At(x / 30.0f, y / 2.2f) - 0.42f) * 2.2f;
        return base.Mix(Rgba::Bytes(250, 226, 190), path * ripple * 0.55f);
      });
  const Rgba silhouette = Rgba::Bytes(6, 8, 20);
  // The far bed is painted in a lighter blue and first, then the heron, then the near bed in
  // silhouette colour so it stands in front.
  PaintReeds(picture, water + 6.0f, Rgba::Bytes(16, 20, 44), 70, kSeed + 1);
  PaintHeron(picture, moonX + 10.0f, water + 4.0f, silhouette);
  PaintReeds(picture, water + 20.0f, silhouette, 46, kSeed + 2);
  // This band fades from clear at row 382 to solid by row 412 and stays solid to row 432. It joins
  // the reed feet into one dark shore above the lettering.
  picture.PaintIn(
      0, int(water) + 10, MenuPictures::kWidth, int(water) + 60, [](float, float) { return 1.0f; },
      [&](float, float y) {
        return silhouette.WithAlpha(std::clamp((y - water - 10.0f) / 30.0f, 0.0f, 1.0f));
      });
  PaintText(picture, bold, L"BRENVIK", 46, 10, 484, Rgba::Bytes(255, 240, 200), kGold, 3);
  PaintText(picture, regular, L"games from the marsh", 16, 3, 526, Rgba::Bytes(214, 200, 170),
            Rgba::Bytes(180, 160, 120), 0);
  // Rules either side of the small line.
  for (const float side : {-1.0f, 1.0f}) {
    // The two rules run from 118 to 210 px either side of centre on row 520, flanking the small
    // line.
    picture.Paint(Shape::Tapered({400 + side * 118, 520}, {400 + side * 210, 520}, 1.2f, 0.3f), kGoldDeep);
  }
  return picture;
}

Raster Presents(const Lettering& bold, const Lettering& regular) {
  // The backdrop is dimmed by a 0.55 veil before the two lines are lettered at rows 268 and 330.
  // Under them sit a pair of rules 40 to 180 px out on row 364 and a 6 px diamond at the centre.
  Raster picture = ShowcaseBackdrop::Draw();
  Veil(picture, 0.55f);
  PaintText(picture, regular, L"Brenvik presents", 22, 3, 268, Rgba::Bytes(232, 220, 196),
            Rgba::Bytes(196, 176, 140), 0);
  PaintText(picture, bold, L"a voyage through the Quillmarsh", 28, 2, 330, Rgba::Bytes(255, 244, 214), kGold,
            2);
  for (const float side : {-1.0f, 1.0f}) {
    picture.Paint(Shape::Tapered({400 + side * 40, 364}, {400 + side * 180, 364}, 1.4f, 0.3f), kGoldDeep);
  }
  picture.Paint(Shape::Polygon({{400, 358}, {406, 364}, {400, 370}, {394, 364}}), kGold);
  return picture;
}

}  // namespace

bool MenuPictures::Generate(const GeneratorSettings& settings, Staging& staging, Report& report) {
  Lettering bold;
  Lettering regular;
  // The regular font is opened only if the bold one succeeds. Either failure returns false before
  // any picture is drawn or saved.
  if (!FontFiles::Open(settings, "DejaVuSans-Bold.ttf", bold, report) ||
      !FontFiles::Open(settings, "DejaVuSans.ttf", regular, report)) {
    return false;
  }
  return staging.SavePng("images/splash/brenvik.png", VendorSign(bold, regular), report, true) &&
         staging.SavePng("images/splash/presents.png", Presents(bold, regular), report, true);
}

}  // namespace Datagen
