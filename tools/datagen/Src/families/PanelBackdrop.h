#pragma once
// "images/seek/panel_backdrop.png" (170 x 600, opaque): what stands under a
// Seek level's list panel, seen when the panel fades away under the
// results: a tall view of the marsh at dusk (its sky, a moon, the hills, a
// pool with a swan, a fir and reeds at the front), so the side of the
// screen shows a picture instead of black.
#include "AssetFamily.h"
#include "draw/Raster.h"

namespace Datagen {

class PanelBackdrop : public AssetFamily {
 public:
  static constexpr int kWidth = 170;
  static constexpr int kHeight = 600;

  std::string Name() const override { return "the Seek panel's backdrop"; }
  bool Generate(const GeneratorSettings& settings, Staging& staging, Report& report) override;

  static Raster Draw();
};

}  // namespace Datagen
