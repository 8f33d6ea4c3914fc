/*
 * Draws the pictures of the dialog widgets and saves each one as a PNG through the staging area.
 * Each Draw method lays out a strip of cells, one per button state or one per loop (empty or
 * filled). It paints raised parts with PaintPlate and sunken ones with PaintGroove, then adds a
 * tick, arrow or grip, moved down by the state's drop. Both painters stack shapes given as
 * distance fields; each later layer is shrunk by a larger inset, so it covers the middle of the
 * layer before and leaves a ring showing. Generate draws and saves the pictures in a fixed order.
 */
#include "families/WidgetPictures.h"

#include <algorithm>
#include <cmath>

#include "Staging.h"
#include "draw/Raster.h"
#include "draw/Shape.h"

namespace Datagen {

namespace {

// One state of a raised part (thumb, arrow, box), as the buttons have them.
struct Look {
  Rgba top, bottom;        // the plate's gradient
  Rgba rimLight, rimDark;  // the rim, lit from above
  Rgba mark;               // arrows, ticks and grips
  float gloss;             // the light band over the upper half
  float drop;              // how far the plate sits down when pressed
};

// Indexed by cell number, so this order (normal, pressed, under the mouse, disabled) fixes the
// order of the cells in every state strip; it must hold kStates entries.
const Look kLooks[WidgetPictures::kStates] = {
    // Normal.
    {Rgba::Bytes(40, 108, 112), Rgba::Bytes(10, 44, 54), Rgba::Bytes(246, 210, 128),
     Rgba::Bytes(166, 112, 44), Rgba::Bytes(246, 210, 128), 0.22f, 0.0f},
    // Pressed.
    {Rgba::Bytes(8, 34, 42), Rgba::Bytes(26, 84, 90), Rgba::Bytes(176, 122, 48), Rgba::Bytes(214, 164, 82),
     Rgba::Bytes(214, 164, 82), 0.06f, 1.0f},
    // Under the mouse.
    {Rgba::Bytes(62, 144, 146), Rgba::Bytes(18, 66, 76), Rgba::Bytes(255, 236, 170),
     Rgba::Bytes(196, 140, 60), Rgba::Bytes(255, 236, 170), 0.3f, 0.0f},
    // Disabled.
    {Rgba::Bytes(84, 92, 100), Rgba::Bytes(50, 56, 64), Rgba::Bytes(150, 148, 144), Rgba::Bytes(96, 96, 100),
     Rgba::Bytes(150, 150, 152), 0.1f, 0.0f},
};

const Rgba kSeam = Rgba::Bytes(6, 22, 28);
const Rgba kNight = Rgba::Bytes(18, 24, 56);
const Rgba kNightDeep = Rgba::Bytes(6, 10, 28);
const Rgba kFillTop = Rgba::Bytes(70, 168, 162);
const Rgba kFillBottom = Rgba::Bytes(16, 74, 84);

// Edges in pixel coordinates; right and bottom are edges, not a width and a height.
struct Box {
  float left, top, right, bottom;
};

// Signed distance to a rounded box shrunk by inset.
float BoxDistance(const Box& b, float radius, float x, float y, float inset) {
  // The radius shrinks with the inset so that inner corners stay concentric with outer ones. The
  // floor of 0.5 keeps it positive: radius 4 at inset 2.2 gives 1.8, but radius 2 at inset 2.2
  // would give -0.2 and becomes 0.5.
  return Shape::RoundedRectDistance(x, y, b.left + inset, b.top + inset, b.right - inset, b.bottom - inset,
                                    std::max(0.5f, radius - inset));
}

// A raised plate: a soft shadow, a gold rim, a dark seam and a teal face with
// a light band, drawn inside the pixel box [x0, x1) x [y0, y1).
void PaintPlate(Raster& r, Box b, float radius, const Look& look, int x0, int y0, int x1, int y1) {
  // The box is taken by value, so moving it here by the pressed look's drop of 1 moves the shadow,
  // rim and face together without touching the caller's box.
  b.top += look.drop;
  b.bottom += look.drop;
  // Each layer is clipped to the cell, so a shadow or rim spilling over the cell's edge stays out
  // of its neighbour. The shadow samples the box 1.2 pixels higher, which draws the shape 1.2
  // pixels lower.
  r.PaintIn(
      x0, y0, x1, y1,
      [&](float x, float y) { return Shape::FromDistance(BoxDistance(b, radius, x, y - 1.2f, 0.0f)); },
      Rgba::Bytes(0, 0, 8).WithAlpha(0.45f));
  // The rim's gradient runs from rimLight at the box's top edge to rimDark at its bottom, with t =
  // (y - top) / height.
  r.PaintIn(
      x0, y0, x1, y1,
      [&](float x, float y) { return Shape::FromDistance(BoxDistance(b, radius, x, y, 0.0f)); },
      [&](float, float y) { return look.rimLight.Mix(look.rimDark, (y - b.top) / (b.bottom - b.top)); });
  // The seam is inset 1.5, so a 1.5-pixel band of rim stays visible around it.
  r.PaintIn(
      x0, y0, x1, y1,
      [&](float x, float y) { return Shape::FromDistance(BoxDistance(b, radius, x, y, 1.5f)); },
      kSeam.WithAlpha(0.85f));
  // The face is inset 2.2, which leaves about 0.7 pixels of seam between the face and the rim.
  r.PaintIn(
      x0, y0, x1, y1,
      [&](float x, float y) { return Shape::FromDistance(BoxDistance(b, radius, x, y, 2.2f)); },
      [&](float x, float y) {
        // t runs from 0 to 1 over the face, starting 2 pixels below the box's top and ending 2
        // pixels above its bottom; the clamp holds antialiased edge pixels at the end colours.
        const float t = std::clamp((y - b.top - 2.0f) / (b.bottom - b.top - 4.0f), 0.0f, 1.0f);
        Rgba c = look.top.Mix(look.bottom, t);
        // The gloss band fades linearly from the full gloss at t = 0 to nothing at t = 0.5; for
        // the normal look at t = 0.25 this gives 0.22 × 0.5 = 0.11.
        c = c.Shade(t < 0.5f ? look.gloss * (1.0f - t * 2.0f) : 0.0f);
        // edge is the depth inside the face. Within 2 pixels of its border the face is shaded with
        // the opposite sign to the gloss, up to 0.12 at the border; a depth of 1 gives -0.06.
        const float edge = -BoxDistance(b, radius, x, y, 2.2f);
        return edge < 2.0f ? c.Shade(-(2.0f - edge) * 0.06f) : c;
      });
}

// A sunken groove: a gold rim around a night-blue well, darker at its top
// edge; filled, the well holds a glossy teal bar instead. The fill is cut
// to the columns [fillLeft, fillRight).
void PaintGroove(Raster& r, const Box& b, float radius, bool filled, float fillLeft, float fillRight) {
  // The groove's rim blends between two fixed colours over the box's height, in the same way as
  // the plate's rim.
  r.Paint(
      [&](float x, float y) { return Shape::FromDistance(BoxDistance(b, radius, x, y, 0.0f)); },
      [&](float, float y) {
        return Rgba::Bytes(176, 122, 48).Mix(Rgba::Bytes(255, 226, 150), (y - b.top) / (b.bottom - b.top));
      });
  r.Paint([&](float x, float y) { return Shape::FromDistance(BoxDistance(b, radius, x, y, 1.2f)); },
          kNightDeep);
  // The well's gradient covers only the 3 pixels below top + 2; for example y = top + 3.5 gives t
  // = 0.5, and everything lower is plain kNight.
  r.Paint([&](float x, float y) { return Shape::FromDistance(BoxDistance(b, radius, x, y, 2.0f)); },
          [&](float, float y) {
            const float t = std::clamp((y - b.top - 2.0f) / 3.0f, 0.0f, 1.0f);
            return kNightDeep.Mix(kNight, t);
          });
  // An empty groove stops here, so fillLeft and fillRight are ignored; DrawScrollBack passes zeros
  // for them.
  if (!filled) {
    return;
  }
  r.Paint(
      [&](float x, float y) {
        // Coverage is forced to zero outside the fill's columns, so the bar's ends are straight,
        // unsmoothed cuts.
        return x < fillLeft || x > fillRight ? 0.0f : Shape::FromDistance(BoxDistance(b, radius, x, y, 2.0f));
      },
      [&](float, float y) {
        const float t = std::clamp((y - b.top - 2.0f) / (b.bottom - b.top - 4.0f), 0.0f, 1.0f);
        Rgba c = kFillTop.Mix(kFillBottom, t);
        // The top 45% of the bar is shaded by up to 0.25, falling to zero at t = 0.45; t = 0.225
        // gives 0.125.
        return t < 0.45f ? c.Shade(0.25f * (1.0f - t / 0.45f)) : c;
      });
  // A gold glint along the fill's top.
  r.Paint(
      [&](float x, float y) {
        // The glint stops 1 pixel short of each end of the fill.
        if (x < fillLeft + 1.0f || x > fillRight - 1.0f) return 0.0f;
        return Shape::FromDistance(std::fabs(y - (b.top + 3.5f)) - 0.5f) * 0.55f;
      },
      Rgba::Bytes(255, 236, 170));
}

// Three parallel strokes 3 pixels apart, each 9 pixels long and centred on (cx, cy): vertical for
// the slider thumb, horizontal for the scroll thumb.
void PaintGrip(Raster& r, float cx, float cy, bool vertical, const Rgba& colour) {
  for (const float offset : {-3.0f, 0.0f, 3.0f}) {
    const Point2 a = vertical ? Point2{cx + offset, cy - 4.5f} : Point2{cx - 4.5f, cy + offset};
    const Point2 b = vertical ? Point2{cx + offset, cy + 4.5f} : Point2{cx + 4.5f, cy + offset};
    r.Paint(Shape::Tapered(a, b, 0.7f, 0.7f), colour.WithAlpha(0.85f));
  }
}

}  // namespace

Raster WidgetPictures::DrawCheckbox() {
  const int s = kCheckboxCell;
  // One column per state and two rows: row 0 is the empty box, row 1 the ticked one.
  Raster r(s * kStates, s * 2);
  for (int loop = 0; loop < 2; ++loop) {
    for (int cell = 0; cell < kStates; ++cell) {
      const Look& look = kLooks[cell];
      const float x = float(cell * s);
      const float y = float(loop * s);
      // The plate is inset 1 pixel on three sides and 2 at the bottom, which leaves room inside
      // the cell for the shadow drawn 1.2 pixels lower.
      PaintPlate(r, {x + 1.0f, y + 1.0f, x + s - 1.0f, y + s - 2.0f}, 5.0f, look, cell * s, loop * s,
                 (cell + 1) * s, (loop + 1) * s);
      const float drop = look.drop;
      // The well the tick sits in.
      const Box well{x + 5.0f, y + 5.0f + drop, x + s - 5.0f, y + s - 6.0f + drop};
      r.PaintIn(
          cell * s, loop * s, (cell + 1) * s, (loop + 1) * s,
          [&](float px, float py) { return Shape::FromDistance(BoxDistance(well, 2.5f, px, py, 0.0f)); },
          [&](float, float py) {
            return kNightDeep.Mix(kNight, std::clamp((py - well.top) / 6.0f, 0.0f, 1.0f));
          });
      if (loop == 1) {
        // The tick is two tapered strokes that meet at m, thickest (1.7) at that corner. Its
        // offsets are fixed numbers suited to a 24-pixel cell and do not follow kCheckboxCell.
        const Point2 a{x + 7.0f, y + 11.5f + drop};
        const Point2 m{x + 10.5f, y + 15.5f + drop};
        const Point2 b{x + 17.5f, y + 6.0f + drop};
        r.PaintIn(cell * s, loop * s, (cell + 1) * s, (loop + 1) * s, Shape::Tapered(a, m, 1.3f, 1.7f),
                  look.mark);
        r.PaintIn(cell * s, loop * s, (cell + 1) * s, (loop + 1) * s, Shape::Tapered(m, b, 1.7f, 1.2f),
                  look.mark);
      }
    }
  }
  return r;
}

Raster WidgetPictures::DrawSliderTrack() {
  Raster r(kTrackWidth, kTrackHeight * 2);
  for (int loop = 0; loop < 2; ++loop) {
    // The groove spans y + 7 to y + 17, a 10-pixel groove centred in its 24-pixel row. The fill
    // runs from x = 9 to x = 251 (half of 18 in from each end).
    const float y = float(loop * kTrackHeight);
    // The fill reaches from the first thumb centre to the last.
    PaintGroove(r, {2.0f, y + 7.0f, kTrackWidth - 2.0f, y + 17.0f}, 4.0f, loop == 1, kThumbWidth / 2.0f,
                kTrackWidth - kThumbWidth / 2.0f);
  }
  return r;
}

Raster WidgetPictures::DrawSliderThumb() {
  const int w = kThumbWidth;
  const int h = kTrackHeight;
  Raster r(w * kStates, h);
  for (int cell = 0; cell < kStates; ++cell) {
    const float x = float(cell * w);
    PaintPlate(r, {x + 1.0f, 1.0f, x + w - 1.0f, h - 2.0f}, 4.0f, kLooks[cell], cell * w, 0, (cell + 1) * w,
               h);
    // The grip sits at the thumb's centre and follows drop, so it sinks with the pressed plate.
    PaintGrip(r, x + w / 2.0f, h / 2.0f - 0.5f + kLooks[cell].drop, true, kLooks[cell].mark);
  }
  return r;
}

Raster WidgetPictures::DrawProgress() {
  Raster r(kProgressWidth, kProgressHeight * 2);
  for (int loop = 0; loop < 2; ++loop) {
    const float y = float(loop * kProgressHeight);
    // The fill columns are 4 to 256: kProgressMargin in from each end of the 260-pixel bar.
    PaintGroove(r, {0.5f, y + 0.5f, kProgressWidth - 0.5f, y + kProgressHeight - 0.5f}, 6.0f, loop == 1,
                float(kProgressMargin), float(kProgressWidth - kProgressMargin));
  }
  return r;
}

Raster WidgetPictures::DrawScrollArrow(bool up) {
  const int s = kScrollArrow;
  Raster r(s * kStates, s);
  for (int cell = 0; cell < kStates; ++cell) {
    const Look& look = kLooks[cell];
    const float x = float(cell * s);
    PaintPlate(r, {x + 1.0f, 1.0f, x + s - 1.0f, s - 2.0f}, 4.0f, look, cell * s, 0, (cell + 1) * s, s);
    const float cx = x + s / 2.0f;
    const float cy = s / 2.0f - 0.5f + look.drop;
    // d flips the triangle. For up (d = -1) the apex is 3.5 pixels above cy and the 10-pixel base
    // is 2.5 below; for down, the reverse.
    const float d = up ? -1.0f : 1.0f;
    r.PaintIn(cell * s, 0, (cell + 1) * s, s,
              Shape::Polygon({{cx, cy + 3.5f * d}, {cx - 5.0f, cy - 2.5f * d}, {cx + 5.0f, cy - 2.5f * d}}),
              look.mark);
  }
  return r;
}

Raster WidgetPictures::DrawScrollThumb() {
  const int w = kScrollWidth;
  const int h = kScrollThumb;
  Raster r(w * kStates, h);
  // The disabled cell stays clear: a bar is disabled when there is nothing
  // to scroll, and then it shows no thumb.
  for (int cell = 0; cell < kStates - 1; ++cell) {
    const float x = float(cell * w);
    PaintPlate(r, {x + 1.0f, 1.0f, x + w - 1.0f, h - 2.0f}, 5.0f, kLooks[cell], cell * w, 0, (cell + 1) * w,
               h);
    PaintGrip(r, x + w / 2.0f, h / 2.0f - 0.5f + kLooks[cell].drop, false, kLooks[cell].mark);
  }
  return r;
}

Raster WidgetPictures::DrawScrollBack() {
  Raster r(kScrollWidth, kScrollTrack);
  // The track is never filled, so the fill bounds are unused. The 3-pixel margins leave a groove
  // 14 pixels wide.
  PaintGroove(r, {3.0f, 0.5f, kScrollWidth - 3.0f, kScrollTrack - 0.5f}, 6.0f, false, 0.0f, 0.0f);
  return r;
}

bool WidgetPictures::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  // The && chain stops at the first save that fails, so later pictures are neither drawn nor
  // saved. The settings are not used.
  return staging.SavePng("images/gui/checkbox.png", DrawCheckbox(), report) &&
         staging.SavePng("images/gui/slider_track.png", DrawSliderTrack(), report) &&
         staging.SavePng("images/gui/slider_thumb.png", DrawSliderThumb(), report) &&
         staging.SavePng("images/gui/progress.png", DrawProgress(), report) &&
         staging.SavePng("images/gui/scroll_up.png", DrawScrollArrow(true), report) &&
         staging.SavePng("images/gui/scroll_down.png", DrawScrollArrow(false), report) &&
         staging.SavePng("images/gui/scroll_thumb.png", DrawScrollThumb(), report) &&
         staging.SavePng("images/gui/scroll_back.png", DrawScrollBack(), report);
}

}  // namespace Datagen
