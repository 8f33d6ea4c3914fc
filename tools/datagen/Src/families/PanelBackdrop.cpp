/*
 * Draws the Seek panel's tall backdrop by layering one Scene from back to front: the sky, a moon
 * disc, two bands of hills, the ground and a pond. It then adds a fir and a swan fitted from the
 * object catalog, and rows of reeds and grass tufts across the whole width. Generate saves the
 * drawing as a PNG, and any exception from drawing or saving becomes a report error and a false
 * result.
 */
#include "families/PanelBackdrop.h"

#include <stdexcept>
#include <string>

#include "Report.h"
#include "Staging.h"
#include "clipart/ClipArt.h"
#include "clipart/ObjectCatalog.h"
#include "clipart/Scene.h"
#include "draw/Shape.h"

namespace Datagen {

namespace {

// Passed to the Scene as its seed; being a constant, it is the same on every run.
constexpr unsigned kSeed = 0x5EB0;

}  // namespace

Raster PanelBackdrop::Draw() {
  Scene scene(kWidth, kHeight, kSeed, SceneLight{Rgba::Bytes(255, 222, 196), 0.4f, 0.3f, 0.08f});
  const float w = float(kWidth);
  scene.PaintSky(330.0f, Rgba::Bytes(54, 62, 132), Rgba::Bytes(250, 186, 128), true);
  scene.Picture().PaintIn(90, 50, 140, 100, Shape::Circle(116, 76, 17), Rgba::Bytes(250, 240, 206));
  scene.PaintHills(270.0f, 30.0f, Rgba::Bytes(112, 92, 130), 60.0f, 0.15f);
  scene.PaintHills(310.0f, 16.0f, Rgba::Bytes(82, 98, 70), 46.0f, 0.25f);
  scene.PaintGround(322.0f, Rgba::Bytes(118, 130, 66), Rgba::Bytes(64, 80, 36), 0.35f);
  scene.PaintPond(w * 0.5f, 430.0f, w * 0.8f, 70.0f, Rgba::Bytes(52, 64, 120), Rgba::Bytes(230, 170, 140));
  // Fits the catalog object's file into a size by size square, lights it with the scene's light,
  // and stands it at cx with its foot on row foot.
  const auto stand = [&](const char* id, int size, float cx, float foot) {
    scene.Stand(scene.Lit(ClipArt::Fit(ObjectCatalog::Get(id).file, size, size)), cx, foot);
  };
  stand("fir", 110, 40.0f, 352.0f);
  stand("swan", 54, 104.0f, 444.0f);
  const Rgba reeds = Rgba::Bytes(80, 96, 40);
  for (float x = 8.0f; x < w; x += 30.0f)
    scene.Reeds(x, 540.0f + float(int(x) % 3) * 8.0f, 22.0f, 80.0f, reeds);
  // A tuft every 44 pixels along row 600, which is the picture's bottom edge (kHeight).
  for (float x = 20.0f; x < w; x += 44.0f) scene.GrassTuft(x, 600.0f, 50.0f, 36.0f, Rgba::Bytes(70, 90, 36));
  return scene.Picture();
}

bool PanelBackdrop::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  try {
    return staging.SavePng("images/seek/panel_backdrop.png", Draw(), report, true);
  } catch (const std::exception& e) {
    report.Error(std::string("the Seek panel's backdrop: ") + e.what());
    return false;
  }
}

}  // namespace Datagen
