/*
 * Builds the Pair levels' pictures and files: a shop background, every item at one common size,
 * and for each level its items at their own sizes, its shop and its level.xml and asset.xml.
 * DrawShop paints floorboards and lays one pane from DrawPane at each of the two pane positions,
 * so the panes differ only by their items. For each scene of a level, Generate drops one item from
 * each pane and has Arrange place the rest on the pegboard Hooks and the shelf and counter Ledges.
 * One Rng per level, seeded from the level, feeds every shuffle and Arrange call in a fixed order,
 * so a level's layout repeats exactly while its scenes and items stay the same.
 */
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

// Base of the noise seed: DrawShop adds the shop's index times 17, so each shop gets its own
// grain.
constexpr unsigned kGroundSeed = 0x2104;
// Where the game-wide item pictures, each fitted to kItemSize, and their asset.xml are staged.
constexpr const char* kItemFolder = "images/levels/pair/items/";

// The shelving unit's shelves (their top rows) and sides, the counter's
// top, the window's frame and the rail, in pane coordinates.
constexpr int kShelves[3] = {150, 250, 350};
// Thickness of every shelf plank and of the counter top. The painting and the ceilings in Ledges
// both use it, so changing it moves the wood and the room above each ledge together.
constexpr int kPlank = 9;
// The unit's sides are 6 px wide at each end of this span, and Ledges keeps items 10 px inside it.
constexpr int kUnitLeft = 32;
constexpr int kUnitRight = 206;
constexpr int kUnitTop = 52;
constexpr int kCounter = 452;
// Boxes are {x, y, w, h}: the sign spans x 30 to 350 and y 8 to 42, and the window x 228 to 356
// and y 54 to 138.
constexpr PairPictures::Box kSign{30, 8, 320, 34};
constexpr PairPictures::Box kWindow{228, 54, 128, 84};

// What an item asks of its place: hung from a hook whenever one is free
// (a guitar, a shirt), hung or stood as chance has it (tools, a bag, a
// pan), on the counter only (it would fill a shelf: a cat, a harp), or on a
// shelf or the counter.
enum class Place { Any, Hang, MayHang, Counter };

// The sets are checked in the order Hang, MayHang, Counter, and none of them shares an id. Any id
// that is not listed gets Any.
Place PlaceOf(const std::string& id) {
  static const std::set<std::string> hang = {"guitar", "t_shirt", "saw", "lantern"};
  static const std::set<std::string> mayHang = {"scissors", "key",    "glove",   "cap",        "handbag",
                                                "bow_tie",  "trowel", "spanner", "hammer",     "paintbrush",
                                                "shears",   "magnet", "padlock", "binoculars", "socks"};
  static const std::set<std::string> counter = {"cat", "harp", "drum", "suitcase"};
  if (hang.count(id)) return Place::Hang;
  if (mayHang.count(id)) return Place::MayHang;
  if (counter.count(id)) return Place::Counter;
  return Place::Any;
}

// A shop's look: the name on its sign, its wall and its pattern, its wood,
// the sign's board and letters and the view from its window.
enum class Pattern { Stripes, Sprigs, Boards, Diamonds };
enum class View { Roofs, Street, Hills, Harbour };
struct Shop {
  const wchar_t* name;
  Rgba wall;
  Rgba wallMark;
  Pattern pattern;
  Rgba wood;
  Rgba board;
  Rgba letters;
  View view;
};

// Indexed by a level's shop number and by DrawShop's argument. The game-wide background uses entry
// 0, and .at throws for an index past the four entries.
const std::vector<Shop>& Shops() {
  static const std::vector<Shop> shops = {
      {L"VILLAGE SHOP", Rgba::Bytes(238, 228, 196), Rgba::Bytes(228, 214, 178), Pattern::Stripes,
       Rgba::Bytes(150, 104, 60), Rgba::Bytes(40, 76, 56), Rgba::Bytes(236, 200, 110), View::Roofs},
      {L"CORNER SHOP", Rgba::Bytes(246, 234, 202), Rgba::Bytes(228, 190, 150), Pattern::Sprigs,
       Rgba::Bytes(176, 128, 84), Rgba::Bytes(132, 36, 32), Rgba::Bytes(248, 234, 200), View::Street},
      {L"GENERAL STORE", Rgba::Bytes(240, 222, 190), Rgba::Bytes(214, 190, 150), Pattern::Boards,
       Rgba::Bytes(112, 74, 44), Rgba::Bytes(30, 46, 80), Rgba::Bytes(232, 198, 108), View::Hills},
      {L"THE EMPORIUM", Rgba::Bytes(246, 230, 206), Rgba::Bytes(222, 196, 166), Pattern::Diamonds,
       Rgba::Bytes(124, 62, 40), Rgba::Bytes(92, 26, 42), Rgba::Bytes(236, 204, 120), View::Harbour},
  };
  return shops;
}

// The wall's pattern at a point of the pane: 0 the wall, 1 its mark.
float PatternAt(Pattern pattern, float x, float y) {
  switch (pattern) {
    case Pattern::Stripes:
      // Bands 14 px wide every 28 px, mixed 0.35 of the way to the mark colour.
      return std::fmod(x, 28.0f) < 14.0f ? 0.35f : 0.0f;
    case Pattern::Sprigs: {
      // Small flowers in a half-drop repeat.
      const float row = std::floor(y / 34.0f);
      // Odd rows shift the 34 px grid by half a cell, 17 px, and cx is the centre of the nearest
      // flower in this row. Example: x 20, y 40 gives row 1, floor(37/34) = 1, so cx = 1.5 * 34 -
      // 17 = 34 and cy = 51.
      const float cx =
          (std::floor((x + (std::fmod(row, 2.0f) == 0.0f ? 0.0f : 17.0f)) / 34.0f) + 0.5f) * 34.0f -
          (std::fmod(row, 2.0f) == 0.0f ? 0.0f : 17.0f);
      const float cy = (row + 0.5f) * 34.0f;
      const float d = std::hypot(x - cx, y - cy);
      // Full strength within 1.6 px of the centre, fading to nothing at 2.6 px, and at most 0.8 of
      // the mark.
      return Clamp01(2.6f - d) * 0.8f;
    }
    case Pattern::Boards: {
      const float u = std::fmod(x, 30.0f);
      return u < 1.5f ? 0.9f : (u < 3.0f ? 0.25f : 0.0f);
    }
    case Pattern::Diamonds: {
      // The +1000 keeps fmod's argument positive for x above -1000, since fmod keeps the sign of
      // its dividend. u and v are distances from the middle of a 40 px cell.
      const float u = std::fabs(std::fmod(x + 1000.0f, 40.0f) - 20.0f);
      const float v = std::fabs(std::fmod(y + 1000.0f, 40.0f) - 20.0f);
      // Lines lie where u + v = 20. For example, x 20 and y 0 give u 0 and v 20, a line at full
      // strength 0.7. A 40 px grid point (x 0, y 0) gives u + v = 40 and nothing.
      return Clamp01(1.2f - std::fabs(u + v - 20.0f)) * 0.7f;
    }
  }
  return 0.0f;
}

// The view from the window's glass (left, top, right, bottom).
Rgba ViewAt(View view, float x, float y, float left, float top, float right, float bottom) {
  // t and u run from 0 to 1 down and across the glass. DrawPane passes glass 116 px wide and 72 px
  // high.
  const float t = (y - top) / (bottom - top);
  const float u = (x - left) / (right - left);
  const Rgba sky = Rgba::Bytes(176, 208, 236).Mix(Rgba::Bytes(232, 242, 248), t);
  switch (view) {
    case View::Roofs: {
      // A sawtooth roofline repeating 2.6 times across the glass, between t 0.46 at the ridges and
      // 0.62 in the valleys. Walls fill the 0.2 below it.
      const float roofs = 0.62f - 0.16f * std::fabs(std::fmod(u * 2.6f, 1.0f) - 0.5f) * 2.0f;
      if (t > roofs + 0.2f) return Rgba::Bytes(206, 190, 164);
      if (t > roofs) return Rgba::Bytes(176, 104, 80);
      return sky;
    }
    case View::Street: {
      // Shop fronts across the street and a tree.
      const float tree = std::hypot((u - 0.72f) * 1.4f, t - 0.38f);
      if (tree < 0.2f) return Rgba::Bytes(96, 140, 76).Shade((0.2f - tree) * 0.8f);
      // The trunk is tested before the fronts, so it stands over them below t 0.5.
      if (std::fabs(u - 0.72f) < 0.025f && t > 0.5f) return Rgba::Bytes(110, 80, 52);
      if (t > 0.48f) {
        // Three fronts across the glass; the middle one (front 1) gets the paler colour.
        const float front = std::floor(u * 3.0f);
        const Rgba wall = front == 1.0f ? Rgba::Bytes(222, 196, 150) : Rgba::Bytes(200, 170, 160);
        // A window in each ninth of the width, from 0.35 to 0.75 of it, between t 0.6 and 0.82.
        const bool pane =
            std::fmod(u * 9.0f, 1.0f) > 0.35f && std::fmod(u * 9.0f, 1.0f) < 0.75f && t > 0.6f && t < 0.82f;
        return pane ? Rgba::Bytes(120, 150, 170) : wall;
      }
      return sky;
    }
    case View::Hills: {
      // Two sine ridgelines. The near one is tested first, so it covers the far one where they
      // cross.
      const float far = 0.55f + 0.08f * std::sin(u * 5.0f);
      const float near = 0.7f + 0.06f * std::sin(u * 9.0f + 1.0f);
      if (t > near) return Rgba::Bytes(120, 164, 84);
      if (t > far) return Rgba::Bytes(150, 182, 120);
      return sky;
    }
    case View::Harbour: {
      if (t > 0.78f) return Rgba::Bytes(190, 170, 140);  // the quay
      if (t > 0.5f) {
        // A sail on the water.
        const bool sail = u > 0.3f && u < 0.42f && t < 0.66f && t > 0.5f + (0.42f - u) * 1.2f;
        if (sail) return Rgba::Bytes(250, 248, 240);
        return Rgba::Bytes(92, 150, 190).Shade((t - 0.5f) * 0.5f);
      }
      return sky;
    }
  }
  // Reached only by a View value outside the four cases.
  return sky;
}

// The wall of one pane of the shop.
Raster DrawPane(const Shop& shop, const Lettering& face, const ValueNoise& noise) {
  // Painted in its own coordinates; DrawShop copies the finished pane to each pane position.
  Raster pane(PairPictures::kPaneWidth, PairPictures::kPaneHeight);
  const float w = float(PairPictures::kPaneWidth);
  const float h = float(PairPictures::kPaneHeight);
  // The darker wood shows as the 4 px border left round the wall's inset rectangle.
  const Rgba frame = shop.wood.Shade(-0.35f);
  pane.Paint(Shape::RoundedRect(0, 0, w, h, 10.0f), frame);
  // The wall, its pattern quiet so that the items read over it.
  pane.Paint(Shape::RoundedRect(4, 4, w - 4, h - 4, 8.0f), [&](float x, float y) {
    const float texture = noise.Fractal(x / 18.0f, y / 18.0f + 30.0f, 3) - 0.5f;
    return shop.wall.Mix(shop.wallMark, PatternAt(shop.pattern, x, y)).Shade(texture * 0.06f);
  });
  // The sign across the top, lettered in gold or cream, a moulding under it.
  pane.Paint(Shape::RoundedRect(4, 48, w - 4, 52, 1.0f), shop.wood.Shade(0.1f));
  // The sign is layered: a translucent shadow offset 2 right and 3 down, a rim in darkened letter
  // colour, then the board inset 3 px.
  pane.Paint(Shape::RoundedRect(float(kSign.x) + 2, float(kSign.y) + 3, float(kSign.x + kSign.w) + 2,
                                float(kSign.y + kSign.h) + 3, 4.0f),
             Rgba::Bytes(40, 24, 10, 90));
  pane.Paint(Shape::RoundedRect(float(kSign.x), float(kSign.y), float(kSign.x + kSign.w),
                                float(kSign.y + kSign.h), 4.0f),
             shop.letters.Shade(-0.25f));
  pane.Paint(Shape::RoundedRect(float(kSign.x) + 3, float(kSign.y) + 3, float(kSign.x + kSign.w) - 3,
                                float(kSign.y + kSign.h) - 3, 2.5f),
             shop.board);
  const Lettering::Line line = face.Set(shop.name, 17, 2, 4);
  // Centred on the sign's middle, with the baseline 25 px below the sign's top, at y 33.
  pane.Paint(line.mask, int(kSign.x + kSign.w / 2) - line.mask.Width() / 2, kSign.y + 25 - line.baseline,
             shop.letters);
  // The window onto the street: its frame, the view, the bars.
  const float wl = float(kWindow.x);
  const float wt = float(kWindow.y);
  const float wr = float(kWindow.x + kWindow.w);
  const float wb = float(kWindow.y + kWindow.h);
  const Rgba white = Rgba::Bytes(246, 244, 236);
  pane.Paint(Shape::RoundedRect(wl + 2, wt + 3, wr + 2, wb + 4, 2.0f), Rgba::Bytes(40, 24, 10, 70));
  pane.Paint(Shape::RoundedRect(wl, wt, wr, wb, 2.0f), white);
  // The view is inset 6 px inside the white frame, and ViewAt is normalised over exactly that
  // glass.
  pane.Paint(Shape::RoundedRect(wl + 6, wt + 6, wr - 6, wb - 6, 1.0f),
             [&](float x, float y) { return ViewAt(shop.view, x, y, wl + 6, wt + 6, wr - 6, wb - 6); });
  // Glazing bars: one upright at the window's middle and one across at half its height.
  const float bar = (wl + wr) * 0.5f;
  pane.Paint(Shape::Tapered({bar, wt + 6}, {bar, wb - 6}, 2.0f, 2.0f), white);
  pane.Paint(Shape::Tapered({wl + 6, (wt + wb) * 0.5f}, {wr - 6, (wt + wb) * 0.5f}, 2.0f, 2.0f), white);
  // The sill reaches 4 px past the window on each side.
  pane.Paint(Shape::RoundedRect(wl - 4, wb - 2, wr + 4, wb + 4, 1.5f), white.Shade(-0.08f));
  // The pegboard under the window: a framed board with rows of holes, and
  // a hook at each place things hang from.
  const float bl = float(PairPictures::kBoardLeft);
  const float br = float(PairPictures::kBoardRight);
  const float bt = float(PairPictures::kBoardTop);
  const float bb = float(PairPictures::kBoardBottom);
  pane.Paint(Shape::RoundedRect(bl + 2, bt + 3, br + 2, bb + 3, 2.0f), Rgba::Bytes(40, 24, 10, 60));
  pane.Paint(Shape::RoundedRect(bl, bt, br, bb, 2.0f), shop.wood.Shade(-0.1f));
  pane.Paint(Shape::RoundedRect(bl + 4, bt + 4, br - 4, bb - 4, 1.0f), [&](float x, float y) {
    // Holes every 18 px, counted from the board's own corner, each with a radius of √3 ≈ 1.7 px.
    const float u = std::fmod(x - bl, 18.0f) - 9.0f;
    const float v = std::fmod(y - bt, 18.0f) - 9.0f;
    const Rgba panel =
        shop.wall.Mix(shop.wood, 0.35f).Shade((noise.Fractal(x / 20.0f, y / 5.0f, 3) - 0.5f) * 0.1f);
    return u * u + v * v < 3.0f ? panel.Shade(-0.5f) : panel;
  });
  // Each hook runs from hy - 8 down to hy + 1 with its head at the top. Arrange hangs a drawing
  // with its top at hook.y + 1, just under the tip.
  for (const PairPictures::Hook& hook : PairPictures::Hooks()) {
    const float hx = float(hook.x);
    const float hy = float(hook.y);
    pane.Paint(Shape::Tapered({hx + 1.5f, hy - 7.0f}, {hx + 1.5f, hy + 2.0f}, 1.3f, 1.3f),
               Rgba::Bytes(40, 24, 10, 80));
    pane.Paint(Shape::Tapered({hx, hy - 8.0f}, {hx, hy + 1.0f}, 1.2f, 1.2f), Rgba::Bytes(150, 150, 156));
    pane.Paint(Shape::Circle(hx, hy - 8.0f, 2.0f), Rgba::Bytes(120, 120, 128));
  }
  // The shelving unit: its sides, its top and three shelves, each shelf's
  // shadow on the wall under it.
  const float ul = float(kUnitLeft);
  const float ur = float(kUnitRight);
  // The seed shifts the noise sideways so that the sides, the top, each shelf (seeded by its own
  // y) and the counter get different grain.
  const auto wood = [&](float x, float y, float seed) {
    const float grain = noise.Fractal(x / 40.0f + seed, y / 3.0f, 3) - 0.5f;
    return shop.wood.Shade(grain * 0.3f);
  };
  // Shelf shadows go down before the unit, so that only their parts below each plank, a 12 px
  // band, stay visible.
  for (const int shelf : kShelves) {
    const float y = float(shelf);
    pane.Paint(Shape::RoundedRect(ul + 4, y + float(kPlank), ur - 4, y + float(kPlank) + 12.0f, 3.0f),
               Rgba::Bytes(40, 24, 10, 60));
  }
  // A faint darkening of the wall between the unit's sides, down to the counter.
  pane.Paint(Shape::RoundedRect(ul + 6, float(kUnitTop) + 6.0f, ur - 6, float(kCounter), 0.0f),
             Rgba::Bytes(40, 24, 10, 26));
  // The two 6 px sides at each end of the span, each lit along its left 2 px.
  for (const float side : {ul, ur - 6.0f}) {
    pane.Paint(Shape::RoundedRect(side, float(kUnitTop), side + 6.0f, float(kCounter), 1.0f),
               [&](float x, float y) { return wood(x, y, 3.0f).Shade(x < side + 2.0f ? 0.12f : -0.12f); });
  }
  // The top overhangs the sides by 3 px and is lit along its upper 2 rows.
  pane.Paint(
      Shape::RoundedRect(ul - 3, float(kUnitTop), ur + 3, float(kUnitTop) + 7.0f, 1.5f),
      [&](float x, float y) { return wood(x, y, 5.0f).Shade(y < float(kUnitTop) + 2.0f ? 0.2f : -0.05f); });
  for (const int shelf : kShelves) {
    const float y = float(shelf);
    // Each plank is lit along its top 3 rows and darkened along its bottom 2.
    pane.Paint(Shape::RoundedRect(ul, y, ur, y + float(kPlank), 1.5f), [&](float x, float py) {
      const float top = py < y + 3.0f ? 0.22f : (py > y + float(kPlank) - 2.0f ? -0.2f : 0.0f);
      return wood(x, py, y).Shade(top);
    });
  }
  // The counter along the foot: its top, where things stand, and its
  // panelled front.
  const float c = float(kCounter);
  // The counter front, with a panel seam every 62 px and darkened for 5 px under the top. It is
  // painted before the top, which overlaps it.
  pane.Paint(Shape::RoundedRect(4, c + float(kPlank), w - 4, h - 4, 2.0f), [&](float x, float y) {
    const float panel = std::fmod(x - 4.0f, 62.0f) < 3.0f ? -0.25f : 0.0f;
    return wood(x, y, 11.0f).Shade(-0.08f + panel + (y < c + float(kPlank) + 5.0f ? -0.2f : 0.0f));
  });
  pane.Paint(Shape::RoundedRect(4, c, w - 4, c + float(kPlank), 1.5f),
             [&](float x, float y) { return wood(x, y, 7.0f).Shade(y < c + 3.0f ? 0.25f : 0.05f); });
  return pane;
}

// Places the items of one pane: each that hangs from a peg of the rail
// while one is free, the others shared out over the shelves and the
// counter where they fit under what is above, spread along each with
// room between them, clear of what hangs; false with an item that finds
// no place. The boxes are in pane coordinates.
bool Arrange(const std::vector<std::string>& ids, const std::map<std::string, Raster>& drawings, Rng& rng,
             std::vector<PairPictures::Box>& boxes, std::string& homeless) {
  // The least gap between items: Meets takes it as a margin, and each item already on a ledge
  // costs this much of the ledge's room.
  constexpr int kApart = 8;
  const std::vector<PairPictures::Ledge>& ledges = PairPictures::Ledges();
  // Each attempt starts over with fresh random choices. The Rng carries on between attempts, so
  // the result depends on the seed and on every earlier draw.
  for (int attempt = 0; attempt < 400; ++attempt) {
    boxes.assign(ids.size(), PairPictures::Box{});
    std::vector<bool> done(ids.size(), false);
    std::vector<PairPictures::Box> hung;
    std::vector<PairPictures::Hook> hooks = PairPictures::Hooks();
    // The hooks are shuffled, so each hanger tries them in a random order and takes the first that
    // fits.
    rng.Shuffle(hooks.begin(), hooks.end());
    // What must hang first, then what may, each at even odds.
    std::vector<size_t> hangers;
    // All Hang items come first, so they get first pick of the hooks; each MayHang item joins with
    // odds of 0.5. A hanger that fits no hook falls through to the ledges with the rest.
    for (const Place wanted : {Place::Hang, Place::MayHang}) {
      for (size_t i = 0; i < ids.size(); ++i) {
        if (PlaceOf(ids[i]) == wanted && (wanted == Place::Hang || rng.Chance(0.5f))) hangers.push_back(i);
      }
    }
    for (const size_t i : hangers) {
      const Raster& drawing = drawings.at(ids[i]);
      const int hook = ClipArt::HangingColumn(drawing);
      for (const PairPictures::Hook& at : hooks) {
        // The drawing's HangingColumn sits under the hook's x, and its top lies 1 px below the
        // hook's tip.
        const PairPictures::Box box{at.x - hook, at.y + 1, drawing.Width(), drawing.Height()};
        // The box must stay 4 px inside the board's left, right and bottom, and at least kApart
        // from everything already hung. The top is not tested because the hook itself lies on the
        // board.
        const bool fits =
            box.x >= PairPictures::kBoardLeft + 4 && box.x + box.w <= PairPictures::kBoardRight - 4 &&
            box.y + box.h <= PairPictures::kBoardBottom - 4 &&
            std::none_of(hung.begin(), hung.end(),
                         [&](const PairPictures::Box& other) { return box.Meets(other, kApart); });
        if (!fits) continue;
        boxes[i] = box;
        hung.push_back(box);
        done[i] = true;
        break;
      }
    }
    // The rest shared out over the ledges, the widest first, each to a
    // ledge with room chosen by chance (the more room, the likelier).
    std::vector<size_t> rest;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (!done[i]) rest.push_back(i);
    }
    rng.Shuffle(rest.begin(), rest.end());
    // The shuffle before the stable sort places the widest items first and breaks ties between
    // equal widths at random.
    std::stable_sort(rest.begin(), rest.end(), [&](size_t a, size_t b) {
      return drawings.at(ids[a]).Width() > drawings.at(ids[b]).Width();
    });
    std::vector<std::vector<size_t>> on(ledges.size());
    std::vector<int> used(ledges.size(), 0);
    bool shared = true;
    for (const size_t i : rest) {
      const Raster& drawing = drawings.at(ids[i]);
      std::vector<size_t> fits;
      int room = 0;
      for (size_t l = 0; l < ledges.size(); ++l) {
        const PairPictures::Ledge& ledge = ledges[l];
        // Counter items may go only to ledges level with the last one. Ledges lists both counter
        // ledges at kCounter and keeps a counter ledge last.
        if (PlaceOf(ids[i]) == Place::Counter && ledge.top != ledges.back().top) continue;
        // The item's top, ledge.top + kSink - height, must not rise above the ceiling. On the
        // middle shelf (top 250, ceiling 163), an item can be at most 87 + kSink tall.
        if (ledge.top + PairPictures::kSink - drawing.Height() < ledge.ceiling) continue;
        // With n items already on the ledge, adding one more needs n gaps between them, so this is
        // exactly the width still free for it.
        const int free = ledge.right - ledge.left - used[l] - kApart * int(on[l].size());
        if (free < drawing.Width()) continue;
        fits.push_back(l);
        room += free;
      }
      if (fits.empty()) {
        homeless = ids[i];
        shared = false;
        break;
      }
      // The ledge is picked with odds in proportion to its free room. Example: frees of 100 and 50
      // give room 150; a pick of 120 passes the first, becomes 20 and lands on the second.
      // fits.back() covers a pick equal to room.
      int pick = int(rng.Range(0.0f, float(room)));
      size_t chosen = fits.back();
      for (const size_t l : fits) {
        const int free = ledges[l].right - ledges[l].left - used[l] - kApart * int(on[l].size());
        if (pick < free) {
          chosen = l;
          break;
        }
        pick -= free;
      }
      on[chosen].push_back(i);
      used[chosen] += drawing.Width();
    }
    // An item with no ledge abandons this attempt; homeless keeps its name.
    if (!shared) continue;
    // Along each ledge in a chance order, the room left spread between
    // them in chance shares.
    bool clear = true;
    for (size_t l = 0; l < ledges.size() && clear; ++l) {
      std::vector<size_t>& row = on[l];
      if (row.empty()) continue;
      rng.Shuffle(row.begin(), row.end());
      const PairPictures::Ledge& ledge = ledges[l];
      // The slack left after the items and the kApart gaps between them. Example: on a shelf 154
      // px wide (42 to 196), items of 60 and 40 leave 154 - 100 - 8 = 46 px, dealt out in shares
      // of 0.4 to 1.6. The last share is the space after the last item.
      const float free = float(ledge.right - ledge.left - used[l] - kApart * int(row.size() - 1));
      std::vector<float> shares(row.size() + 1);
      float sum = 0.0f;
      for (float& share : shares) sum += (share = rng.Range(0.4f, 1.6f));
      float x = float(ledge.left);
      for (size_t k = 0; k < row.size(); ++k) {
        x += free * shares[k] / sum;
        const Raster& drawing = drawings.at(ids[row[k]]);
        // Each item's foot sinks kSink below the ledge's top line.
        const PairPictures::Box box{int(x), ledge.top + PairPictures::kSink - drawing.Height(),
                                    drawing.Width(), drawing.Height()};
        // Items on the same ledge are spaced apart by construction, so only what hangs is tested
        // here. A clash after this ledge's items are placed ends the loop and the attempt.
        clear = clear && std::none_of(hung.begin(), hung.end(), [&](const PairPictures::Box& other) {
                  return box.Meets(other, kApart);
                });
        boxes[row[k]] = box;
        x += float(drawing.Width() + kApart);
      }
    }
    if (clear) return true;
  }
  // homeless is never cleared between attempts. It names the last item any attempt failed to
  // shelve, and stays empty only when every failure was a clash with hung items.
  if (homeless.empty()) homeless = "everything at once";
  return false;
}

}  // namespace

const std::vector<PairPictures::Ledge>& PairPictures::Ledges() {
  // Entries are {top, left, right, ceiling}. Each ceiling is 4 px under the plank above, and the
  // counter ledge beside the unit is capped 8 px under the pegboard's top. The last entry must be
  // a counter ledge (see Arrange).
  static const std::vector<Ledge> ledges = {
      // The three shelves, between the unit's sides, under the sign and
      // each under the one above.
      {kShelves[0], kUnitLeft + 10, kUnitRight - 10, kUnitTop + 10},
      {kShelves[1], kUnitLeft + 10, kUnitRight - 10, kShelves[0] + kPlank + 4},
      {kShelves[2], kUnitLeft + 10, kUnitRight - 10, kShelves[1] + kPlank + 4},
      // The counter: under the unit, and beside it before the pegboard.
      {kCounter, kUnitLeft + 10, kUnitRight - 10, kShelves[2] + kPlank + 4},
      {kCounter, kBoardLeft + 2, kBoardRight - 6, kBoardTop + 8},
  };
  return ledges;
}

const std::vector<PairPictures::Hook>& PairPictures::Hooks() {
  // 12 hooks: 3 rows 90 px apart, each with 4 hooks 36 px apart. Built once and copied by each
  // Arrange attempt.
  static const std::vector<Hook> hooks = [] {
    std::vector<Hook> all;
    for (const int y : {166, 256, 346}) {
      for (const int x : {239, 275, 311, 347}) all.push_back({x, y});
    }
    return all;
  }();
  return hooks;
}

// The sign and the window, in pane coordinates.
const std::vector<PairPictures::Box>& PairPictures::KeepClear() {
  static const std::vector<Box> boxes = {kSign, kWindow};
  return boxes;
}

int PairPictures::ItemSize(const std::string& id) {
  // Scales by metres to the power 0.7, so ten times the size gives about five times the pixels.
  // Example: 1 m gives 160 px, and 0.1 m gives 160 * 0.1995 ≈ 32 px.
  return int(std::lround(160.0f * std::pow(ObjectCatalog::Get(id).metres, 0.7f)));
}

// A map, so an id named more than once is sized only once, and callers walk the ids in sorted
// order.
std::map<std::string, int> PairPictures::ItemSizes(const Level& level) {
  std::map<std::string, int> sizes;
  for (const auto& scene : level.scenes) {
    for (const char* id : scene) sizes[id] = ItemSize(id);
  }
  return sizes;
}

// Each entry is {folder, seed, shop index, scenes}. In each scene, the first two ids are the ones
// the left and the right pane respectively lack.
const std::vector<PairPictures::Level>& PairPictures::Levels() {
  static const std::vector<Level> levels = {
      {"levels/d1_pair",
       0x1D1u,
       0,
       {{"teapot", "apple", "cupcake", "mug", "banana", "cheese", "bread", "teacup", "pear", "milk"},
        {"teddy_bear", "football", "rubber_duck", "toy_train", "puzzle_cube", "drum", "boomerang",
         "beach_ball", "maracas", "paper_plane"}}},
      {"levels/d2_pair",
       0x2D2u,
       1,
       {{"teapot", "violin", "apple", "key", "rubber_duck", "alarm_clock", "boot", "cupcake", "candle",
         "pear", "scissors"},
        {"lantern", "glove", "banana", "camera", "teddy_bear", "top_hat", "drum", "mug", "paintbrush",
         "binoculars", "football", "lemon"},
        {"trumpet", "cheese", "puzzle_cube", "sunglasses", "orange", "toy_train", "guitar", "pretzel", "iron",
         "cat", "hammer", "cherries"}}},
      {"levels/d3_pair",
       0x3D3u,
       2,
       {{"horn", "croissant", "binoculars", "lantern", "padlock", "lemon", "football", "envelope", "teacup",
         "candle", "tulips"},
        {"pan", "grapes", "magnifier", "bow_tie", "pencil", "hammer", "toadstool", "milk", "maracas",
         "shears", "orange", "can"},
        {"pineapple", "glove", "iron", "pumpkin", "beach_ball", "quill", "cap", "ice_cream", "stapler",
         "boot", "carrot", "record"},
        {"harp", "sombrero", "pretzel", "lollipop", "sweet", "bucket", "candy_cane", "alarm_clock", "cactus",
         "socks", "wool", "hot_dog", "juice"}}},
      {"levels/d4_pair",
       0x4D4u,
       3,
       {{"lantern", "trowel", "bucket", "shears", "hammer", "spanner", "flower_pot", "glove", "padlock",
         "key", "paintbrush", "saw", "magnet"},
        {"guitar", "violin", "trumpet", "horn", "drum", "maracas", "record", "megaphone", "bells"},
        {"top_hat", "cap", "sombrero", "boot", "socks", "t_shirt", "sunglasses", "handbag", "ice_skate",
         "suitcase"},
        {"pizza", "burger", "fries", "hot_dog", "pancakes", "pie", "croissant", "pretzel", "ice_lolly",
         "candy_cane", "sweet", "juice", "orange", "grapes"}}},
  };
  return levels;
}

Raster PairPictures::DrawShop(int shop, const Lettering& face) {
  const Shop& look = Shops().at(size_t(shop));
  // The noise is shared by the floor and the pane, and it is seeded per shop.
  const ValueNoise noise(kGroundSeed + unsigned(shop) * 17u, 64);
  Raster ground(800, 600);
  // The shop's floorboards round the two panes.
  ground.Paint([](float, float) { return 1.0f; },
               [&](float x, float y) {
                 // Planks 60 px tall. The plank index shifts the noise so that neighbouring planks
                 // differ, and the seam darkens the rows where y mod 60 lies between -0.5 and 1.5.
                 const float plank = std::floor(y / 60.0f);
                 const float grain = noise.Fractal(x / 40.0f + plank * 7.0f, y / 4.0f, 4) - 0.5f;
                 const float seam = Clamp01(1.0f - std::fabs(std::fmod(y, 60.0f) - 0.5f));
                 return look.wood.Shade(-0.1f).Shade(grain * 0.35f).Shade(-seam * 0.4f);
               });
  // One pane, painted once and laid twice, so the panes differ only by
  // their items.
  const Raster pane = DrawPane(look, face, noise);
  for (const int left : kPaneLeft) {
    // A shadow offset 4 px, 380 px wide and ending at y 530, painted before each pane.
    ground.Paint(Shape::RoundedRect(float(left) + 4, float(kPaneTop) + 4, float(left) + 384, 530, 10.0f),
                 Rgba::Bytes(40, 24, 10, 110));
    ground.Draw(pane, left, kPaneTop);
  }
  // The strip under the frame.
  ground.Paint(Shape::RoundedRect(-10, 536, 810, 610, 0.0f), Rgba::Bytes(70, 44, 22));
  return ground;
}

bool PairPictures::Generate(const GeneratorSettings& settings, Staging& staging, Report& report) {
  Lettering sign;
  // Without the font, nothing is staged.
  if (!FontFiles::Open(settings, "DejaVuSerif-Bold.ttf", sign, report)) return false;
  // ok collects failures. Each save or write is reported and later files still go out; the call
  // sits before && ok, so it always runs.
  bool ok = staging.SavePng("images/levels/pair/background.png", DrawShop(0, sign), report, true);
  // Catalogue lookups, fitting and the map .at lookups may throw; any such exception ends
  // generation here with a report.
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
          // The first level to name an item supplies its picture; later mentions are skipped.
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
      // The level's own items, each at its size: one picture an item, so an
      // item stands in one scene only.
      std::set<std::string> seen;
      for (const auto& scene : level.scenes) {
        for (const char* id : scene) {
          // A repeat within one scene or across scenes stops the whole run, after earlier levels
          // have already been staged.
          if (!seen.insert(id).second) {
            report.Error(folder + ": " + id + " stands in two scenes");
            return false;
          }
        }
      }
      // Arrange looks drawings up with .at, so every id in the level's scenes must be sized here;
      // ItemSizes covers them all.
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
        // Scenes are numbered from 1, e.g. "scene_03", which fits the buffer with room to spare.
        std::snprintf(sceneName, sizeof sceneName, "scene_%02d", int(s + 1));
        levelFile.Open(sceneName);
        for (const bool left : {true, false}) {
          // The left pane lacks the first object, the right the second.
          std::vector<std::string> pane;
          for (size_t i = 0; i < names.size(); ++i) {
            // Each pane shows the item that the other lacks, so a scene needs at least two ids.
            if (i != (left ? 0u : 1u)) pane.push_back(names[i]);
          }
          rng.Shuffle(pane.begin(), pane.end());
          std::vector<Box> boxes;
          std::string homeless;
          // One pane without room stops the whole run.
          if (!Arrange(pane, sized, rng, boxes, homeless)) {
            report.Error(folder + sceneName + ": the shop has no room for " + homeless);
            return false;
          }
          const int paneLeft = kPaneLeft[left ? 0 : 1];
          for (size_t i = 0; i < pane.size(); ++i) {
            // pos converts the pane box to screen coordinates; dims is the drawing's own size.
            levelFile.Empty("object", {{"name", pane[i]},
                                       {"dims", XmlText::Pair(boxes[i].w, boxes[i].h)},
                                       {"pane", left ? "left" : "right"},
                                       {"imgName", "pair_" + pane[i]},
                                       {"pos", XmlText::Pair(paneLeft + boxes[i].x, kPaneTop + boxes[i].y)}});
          }
        }
        levelFile.Close();
      }
      // The level's own shop, loaded with the level before the game's.
      ok = staging.SavePng(folder + "shop.png", DrawShop(level.shop, sign), report, true) && ok;
      XmlText assets;
      assets.Open("game");
      assets.Open("assets");
      assets.Open("LEVOBJECTS");
      assets.Empty("image",
                   {{"name", "lp_background"}, {"src", folder + "shop.png"}, {"cells", "1"}, {"loops", "1"}});
      ok = staging.Write(folder + "level.xml", levelFile.Text(), report) && ok;
      ok = staging.Write(folder + "asset.xml", assets.Text(), report) && ok;
    }
  } catch (const std::exception& e) {
    // The exception's message, prefixed with the Pair scenes, is the only report of what failed.
    report.Error(std::string("the Pair scenes: ") + e.what());
    return false;
  }
  return ok;
}

}  // namespace Datagen
