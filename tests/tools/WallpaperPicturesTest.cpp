// The twenty wallpapers as composed pictures: each a scene of its own, at
// the size the gallery shows, with no drawing twice and every drawing whole
// inside the frame (a thumbnail zoomed to the large view lands on it, so
// nothing may lean out of the edge a painter would keep), and everything
// that stands in a scene standing on its ground at a size true to the world.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "draw/Raster.h"
#include "families/WallpaperPictures.h"

namespace QmTest {
namespace {

using Datagen::WallpaperPictures;

TEST(WallpaperPicturesTest, EachIsASceneOfItsOwnWithEveryDrawingOnceAndWhole) {
  constexpr int kMargin = 4;
  std::set<std::string> titles;
  for (int number = 1; number <= WallpaperPictures::kCount; ++number) {
    SCOPED_TRACE(number);
    EXPECT_TRUE(titles.insert(WallpaperPictures::Title(number)).second) << WallpaperPictures::Title(number);
    std::vector<WallpaperPictures::Box> boxes;
    const Datagen::Raster picture = WallpaperPictures::Picture(number, &boxes);
    ASSERT_EQ(picture.Width(), WallpaperPictures::kWideWidth);
    ASSERT_EQ(picture.Height(), WallpaperPictures::kWideHeight);
    EXPECT_GE(boxes.size(), 3u) << "a subject and things that belong with it";
    std::set<std::string> drawings;
    for (const WallpaperPictures::Box& box : boxes) {
      EXPECT_TRUE(drawings.insert(box.drawing).second) << box.drawing << " twice";
      EXPECT_GE(box.x, kMargin) << box.drawing;
      EXPECT_GE(box.y, kMargin) << box.drawing;
      EXPECT_LE(box.x + box.width, picture.Width() - kMargin) << box.drawing;
      EXPECT_LE(box.y + box.height, picture.Height() - kMargin) << box.drawing;
    }
  }
}

// How tall, in metres, each drawing that stands on the ground or floats on
// the water may be: a horse is not as tall as a castle, nor a guitar as a
// man. A drawing new to the wallpapers needs its line here.
const std::map<std::string, std::pair<float, float>>& TrueHeights() {
  static const std::map<std::string, std::pair<float, float>> heights = {
      {"animals/birds/cigni_bianchi_e_neri_arc_01.svg", {0.6f, 1.5f}},
      {"animals/birds/cigno_architetto_frances_01.svg", {0.5f, 1.2f}},
      {"animals/birds/crow_01.svg", {0.3f, 0.6f}},
      {"animals/birds/flamand_jean-victor_bali_01.svg", {0.9f, 1.5f}},
      {"animals/birds/gallo_di_profilo_archite_01.svg", {0.3f, 0.7f}},
      {"animals/birds/gull_marcelo_staudt_01.svg", {0.3f, 0.7f}},
      {"animals/mammals/coniglio_architetto_fran_01.svg", {0.2f, 0.5f}},
      {"animals/mammals/dog_06_drawn_with_strai_01.svg", {0.4f, 0.9f}},
      {"animals/mammals/horses/cavallo_architetto_franc_06.svg", {1.4f, 2.2f}},
      {"animals/mammals/housecats/gatto_cat_architetto_fra_03.svg", {0.25f, 0.6f}},
      {"animals/mammals/sheep-md-v0.1.svg", {0.7f, 1.3f}},
      {"animals/mammals/vacca_pezzata_rossa_val_01.svg", {1.2f, 1.9f}},
      {"buildings/ch_teau-fort_01.svg", {12.0f, 40.0f}},
      {"buildings/furniture/sedia_in_legno_architett_01.svg", {0.7f, 1.1f}},
      {"buildings/grain_elevator_ganson.svg", {10.0f, 30.0f}},
      {"buildings/homes/casa_verde_architetto_fr_01.svg", {4.0f, 10.0f}},
      {"buildings/homes/home0.svg", {4.0f, 10.0f}},
      {"buildings/homes/home11.svg", {1.8f, 4.0f}},
      {"buildings/homes/home12.svg", {3.5f, 8.0f}},
      {"buildings/homes/home3.svg", {4.0f, 10.0f}},
      {"buildings/homes/home4.svg", {3.5f, 8.0f}},
      {"buildings/homes/home6.svg", {3.5f, 8.0f}},
      {"buildings/homes/home9.svg", {3.5f, 8.0f}},
      {"buildings/homes/house.svg", {4.0f, 10.0f}},
      {"buildings/homes/house_christoph_brill_01.svg", {5.0f, 12.0f}},
      {"buildings/homes/lighthouse_matthew_gates_.svg", {12.0f, 40.0f}},
      {"buildings/perspectival_house_01.svg", {3.5f, 9.0f}},
      {"buildings/school_country__abiclipa_01.svg", {8.0f, 20.0f}},
      {"containers/cesto_architetto_frances_01.svg", {0.2f, 0.6f}},
      {"food/beverages/teapot_ganson.svg", {0.12f, 0.35f}},
      {"food/desserts/pie_cherry.svg", {0.05f, 0.2f}},
      // The box alone: the drawing has no post.
      {"office/mailbox2.svg", {0.3f, 0.6f}},
      {"plants/trees/christmas_tree_mo_01.svg", {2.0f, 8.0f}},
      {"recreation/holiday/snowman_01.svg", {0.9f, 2.2f}},
      {"recreation/music/guitar_jarno_vasamaa1.svg", {0.8f, 1.2f}},
      {"recreation/party/fire_valessio_soares_de_.svg", {0.4f, 1.5f}},
      {"recreation/toys/beach_ball_01.svg", {0.2f, 0.7f}},
      {"tools/hurricane_lamp_ganson.svg", {0.25f, 0.6f}},
      {"transportation/boating/boat_jarno_vasamaa1.svg", {12.0f, 40.0f}},
      {"transportation/boating/boat_jarno_vasamaa_.svg", {5.0f, 14.0f}},
      {"transportation/boating/sailboat_illustration.svg", {5.0f, 14.0f}},
      {"transportation/vehicles/bicycle_01.svg", {0.8f, 1.3f}},
      {"transportation/vehicles/sledge_01.svg", {0.25f, 0.8f}},
      {"transportation/vehicles/trattore_architetto_fran_01.svg", {2.0f, 3.5f}},
      {"unsorted/Anatra.svg", {0.3f, 0.7f}},
      {"unsorted/carretta_da_cantiere.svg", {0.5f, 1.1f}},
  };
  return heights;
}

TEST(WallpaperPicturesTest, WhatStandsInAScenePlantsItsFeetBelowTheHorizonAtItsTrueSize) {
  for (int number = 1; number <= WallpaperPictures::kCount; ++number) {
    SCOPED_TRACE(WallpaperPictures::Title(number));
    std::vector<WallpaperPictures::Box> boxes;
    WallpaperPictures::Picture(number, &boxes);
    for (const WallpaperPictures::Box& box : boxes) {
      if (box.stand == WallpaperPictures::Stand::Air) continue;
      EXPECT_GT(box.depth, WallpaperPictures::Horizon(number)) << box.drawing << " stands in the sky";
      const auto known = TrueHeights().find(box.drawing);
      if (known == TrueHeights().end()) {
        ADD_FAILURE() << box.drawing << " has no true height in this test";
        continue;
      }
      EXPECT_GE(box.metres, known->second.first) << box.drawing << " is too small for its place";
      EXPECT_LE(box.metres, known->second.second) << box.drawing << " is too large for its place";
    }
  }
}

}  // namespace
}  // namespace QmTest
