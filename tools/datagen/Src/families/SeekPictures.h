#pragma once
// The Seek levels, pictures and files:
// - per level ("levels/d1_seek", "levels/d2_seek", "levels/d3_seek_grey",
//   "levels/d3_seek_dark"): "scene.png" (630 x 600), one setting (a
//   kitchen, a garden shed, a beach, an attic) painted in perspective, with
//   the clip art standing, lying and hanging in it at its real size for
//   where it stands; one "obj_<id>.png" per object to find, drawn the same
//   way and cut where something of the scene stands in front of it (so a
//   click there is no find); one "shadow_<id>.png" per object standing
//   on a floor or a table, its shadow, which goes with it when found;
//   "panel_backdrop.png" (170 x 600), the scene going on under the list
//   panel; and the level's "level.xml" and "asset.xml";
// - "levels/d3_seek_grey/alpha.png" (630 x 600; clear over the sky band,
//   its red byte carrying the same alpha), "sky.png" (1824 x 160 clouds)
//   and "sky_grey.png", and "bird.png" (the bird that crosses the sky);
// - "images/seek/light.png" (512 x 512, dark enough to hide the scene, with
//   a clear centre), "images/seek/list_panel.png" (170 x 600) and
//   "images/seek/frame.png" (630 x 600, a border clear inside).
#include <string>
#include <vector>

#include "AssetFamily.h"
#include "draw/PixelBox.h"

namespace Datagen {

class SeekPictures : public AssetFamily {
 public:
  // A box of scene pixels.
  using Box = PixelBox;
  // The eye that sees a scene: a level view, the eye eye metres above the
  // floor, its level at picture row horizon, focal pixels from the picture.
  // A thing depth metres away is drawn at focal / depth pixels per metre.
  struct Camera {
    float horizon;
    float focal;
    float eye;
    float PixelsPerMetre(float depth) const { return focal / depth; }
    // The picture row of a point height metres above the floor.
    float Row(float height, float depth) const { return horizon + focal * (eye - height) / depth; }
    // How far away a point height metres up is when drawn at row.
    float DepthAt(float row, float height) const { return focal * (eye - height) / (row - horizon); }
  };
  // Where things stand or hang: the floor or the ground (height 0, depths
  // from nearDepth to farDepth), a shelf, table or sill (one depth), or a
  // wall they hang on (their tops between height and hangTop, or, on a peg
  // rail, each from a peg of the rail at hangTop, down to height at the
  // most); left to right in pixels.
  struct Surface {
    float height;
    float nearDepth;
    float farDepth;
    int left;
    int right;
    float hangTop = 0.0f;
    int ceiling = 0;  // the highest row a thing on it may reach (under a bench)
    bool rail = false;
    bool Hangs() const { return hangTop > height; }
  };
  // A peg rail's pegs, left to right (pixels), and the row of the pegs'
  // lower edge, from which things hang.
  static std::vector<int> Pegs(const Surface& surface);
  static int PegRow(const Surface& surface, const Camera& camera);
  // What stands in front of an object: nothing, a thing of the scene (the
  // hidden object's coverId) beside it, or a drift of the ground (sand,
  // sawdust) over its foot.
  enum class Cover { None, Prop, Drift };
  struct Hidden {
    const char* id;    // in the object list
    const char* flag;  // its class in the level file
    int surface;
    float degrees = 0.0f;  // turned by
    Cover cover = Cover::None;
    const char* coverId = nullptr;
    float shade = 0.0f;  // darker by, to melt into its place
  };
  // A thing of the scene, never asked for: at x (its middle, in pixels) and
  // depth (metres) when they are given, else wherever its surface has room.
  struct Prop {
    const char* id;
    int surface;
    float x = -1.0f;
    float depth = 0.0f;
    float degrees = 0.0f;
    bool flip = false;
  };
  // Something painted that nothing may overlap but what stands on it (its
  // surface).
  struct Solid {
    Box box;
    int surface;
    bool hut = false;  // the beach's hut on stilts standing in the box, else a windbreak
  };
  enum class Setting { Kitchen, Shed, Beach, Attic };
  struct Level {
    const char* folder;  // "levels/d2_seek"
    unsigned seed;
    Setting setting;
    bool listLeft;
    const char* mode;  // the level file's display mode
    Camera camera;
    std::vector<Surface> surfaces;
    std::vector<Hidden> hidden;
    std::vector<Prop> props;
    std::vector<Solid> solids = {};
  };

  static constexpr int kSceneWidth = 630;
  static constexpr int kSceneHeight = 600;
  // The most of an object's own pixels that a scene may cover: under half,
  // so at least half of every object shows, and less in a level whose list
  // shows silhouettes (the silhouette is the object's picture as cut).
  static constexpr float kMostCovered = 0.4f;
  static constexpr float kMostCoveredSilhouette = 0.08f;
  // How much an object's size may differ from its real size at its depth.
  static constexpr float kSizeSpread = 0.05f;

  static const std::vector<Level>& Levels();
  // Where no object may stand in a level's scene: under the clock and its
  // ribbon.
  static std::vector<Box> KeepClear(const Level& level);
  static bool InsideFrame(const Box& box);

  std::string Name() const override { return "the Seek level pictures"; }
  bool Generate(const GeneratorSettings& settings, Staging& staging, Report& report) override;
};

}  // namespace Datagen
