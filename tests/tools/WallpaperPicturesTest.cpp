// The twenty wallpapers as composed pictures: each a scene of its own, at
// the size the gallery shows, with no drawing twice and every drawing whole
// inside the frame (a thumbnail zoomed to the large view lands on it, so
// nothing may lean out of the edge a painter would keep).
#include <gtest/gtest.h>

#include <set>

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

}  // namespace
}  // namespace QmTest
