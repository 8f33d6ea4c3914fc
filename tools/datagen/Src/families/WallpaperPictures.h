#pragma once
// The twenty wallpapers the players earn, each in three sizes from one
// picture:
// - "images/wallpapers/wallpaper_NN_wide.jpg" 960 x 600, the large view
//   and the desktop's picture;
// - "images/wallpapers/wall_NN_thumb.jpg" 320 x 200, the gallery's
//   thumbnail (list "WALLPAPERS_THUMBS", id "wall_NN_thumb");
// - "images/wallpapers/thumb_wlp_NN_wide.jpg" 240 x 150, the award
//   screen's thumbnail.
// All three are 16:10 and the small ones are box-filtered from the wide
// one (by 3 and by 4), so a thumbnail zoomed to 600 pixels high lands on
// the wide picture. Each is a scene composed on its own (a harbour at dusk,
// a village street, a lighthouse in a storm ...) as a painter would: a
// painted sky, distance, water and ground seen through one eye, so that
// nearer things stand lower, larger and clearer and far ones fade into the
// air; painted trees, fences, reeds and rocks framing it, cut by the edge
// where a painter would cut them; and drawings of the clip-art library
// standing where they belong, each at the size its depth gives it, lit by
// the scene's light, none twice and none cut by the picture's edge.
#include <string>
#include <vector>

#include "AssetFamily.h"
#include "clipart/Landscape.h"

namespace Datagen {

class WallpaperPictures : public AssetFamily {
 public:
  static constexpr int kCount = 20;
  static constexpr int kWideWidth = 960;
  static constexpr int kWideHeight = 600;
  static constexpr int kThumbFactor = 3;
  static constexpr int kAwardFactor = 4;

  std::string Name() const override { return "the wallpapers"; }
  bool Generate(const GeneratorSettings& settings, Staging& staging, Report& report) override;

  // What a drawing stands on, and where a drawing of a wallpaper landed,
  // in pixels of the wide picture.
  using Stand = Land::Stand;
  using Box = Land::Box;
  // The horizon of wallpaper 1 to 20 in pixels from the top: the ground and
  // the water lie below it.
  static float Horizon(int number);
  // Wallpaper 1 to 20; the boxes of its drawings, back to front, when asked.
  static Raster Picture(int number, std::vector<Box>* boxes = nullptr);
  // What wallpaper 1 to 20 shows ("A village street").
  static std::string Title(int number);
  // "01" to "20".
  static std::string TwoDigits(int number);
};

}  // namespace Datagen
