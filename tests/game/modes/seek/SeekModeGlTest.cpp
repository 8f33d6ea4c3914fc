// The game's Seek levels drawn by the hardware render system on a real
// OpenGL context: the silhouette list, the text list, the grey scene under
// its scrolling sky, the dark scene with the light on the cursor, and a
// find on its flight. With QM_SHOT_DIR set, the frames are written there as
// PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GameAtMenu.h"
#include "GlScreen.h"
#include "HeadlessVoyage.h"
#include "SeekScreen.h"
#include "app/AppWindow.h"
#include "app/InputCodes.h"
#include "core/Message.h"
#include "core/StringUtils.h"
#include "image/Image.h"
#include "model/Control.h"
#include "model/GameServices.h"
#include "modes/seek/GameModeSeek.h"
#include "particles/Emitter.h"
#include "render/IRenderSystem.h"

namespace QmTest {
namespace {

struct Stats {
  int pixels = 0;
  int grey = 0;      // r, g and b within 2 of each other
  int dark = 0;      // sum below 90
  int bright = 0;    // sum above 360
  int coloured = 0;  // one channel 60 above another
  int white = 0;     // all above 235
  int ink = 0;       // sum below 300: writing on the parchment
};

Stats Measure(const LLF::Image& shot, int x, int y, int width, int height) {
  Stats s;
  for (int py = y; py < y + height; ++py) {
    for (int px = x; px < x + width; ++px) {
      LLF::Color c;
      shot.GetPixel(&c, px, py);
      const int hi = std::max({c.r, c.g, c.b});
      const int lo = std::min({c.r, c.g, c.b});
      ++s.pixels;
      s.grey += hi - lo <= 2 ? 1 : 0;
      s.dark += c.r + c.g + c.b < 90 ? 1 : 0;
      s.bright += c.r + c.g + c.b > 360 ? 1 : 0;
      s.coloured += hi - lo > 60 ? 1 : 0;
      s.white += lo > 235 ? 1 : 0;
      s.ink += c.r + c.g + c.b < 300 ? 1 : 0;
    }
  }
  return s;
}

using SeekModeGlTest = SeekGlTest;

TEST_F(SeekModeGlTest, TheSeekLevelsOnScreen) {
  // Silhouettes on the right of the plain scene.
  GameModeSeek* mode = seek.Open(L"d2_seek", L"");
  ASSERT_NE(mode, nullptr);
  std::unique_ptr<LLF::Image> shot = seek.Shot("seek_silhouettes.png");
  ASSERT_TRUE(shot);
  const Stats scene = Measure(*shot, 10, 200, 600, 390);
  EXPECT_GT(scene.coloured, scene.pixels / 20) << "the scene";
  const Stats list = Measure(*shot, 640, 70, 150, 400);
  EXPECT_GT(list.white, 1500) << "ten white silhouettes";
  EXPECT_GT(Measure(*shot, 655, 470, 120, 116).coloured, 1200) << "the buttons";

  // A find flies towards the middle of the play area: the level's first
  // priority object, always on the list.
  const SeekModeManager::SeekObject* found = nullptr;
  for (const SeekModeManager::SeekObject& object : mode->GetBoard().GetObjects()) {
    if (!found && object.objectClass == SeekModeManager::CLASS_PRIORITY) found = &object;
  }
  ASSERT_NE(found, nullptr);
  // An opaque point of its picture, the nearest to its middle.
  int fx = -1;
  int fy = -1;
  for (int y = 0; y < found->h; ++y) {
    for (int x = 0; x < found->w; ++x) {
      LLF::Color c;
      found->picture->GetPixel(&c, x, y);
      const auto off = [&](int px, int py) {
        return std::abs(px - found->w / 2) + std::abs(py - found->h / 2);
      };
      if (c.a != 0 && (fx < 0 || off(x, y) < off(fx, fy))) fx = x, fy = y;
    }
  }
  ASSERT_GE(fx, 0);
  mode->GetBoard().OnMouseUp(LLF::Message(nullptr, 0, 0, int(found->x) + fx, int(found->y) + fy, L""));
  ASSERT_EQ(mode->GetBoard().GetFoundRecords().size(), 1u);
  seek.Run(1500);
  std::unique_ptr<LLF::Image> flown = seek.Shot("seek_find.png");
  ASSERT_TRUE(flown);
  int changed = 0;
  for (int y = 230; y < 370; ++y) {
    for (int x = 230; x < 400; ++x) {
      LLF::Color a;
      LLF::Color b;
      shot->GetPixel(&a, x, y);
      flown->GetPixel(&b, x, y);
      changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90 ? 1 : 0;
    }
  }
  EXPECT_GT(changed, 300) << "the find in the middle of the play area";
  shot = std::move(flown);

  // Text on the right of the plain scene.
  mode = seek.Open(L"d3_seek_dark", L"");
  ASSERT_NE(mode, nullptr);
  shot = seek.Shot("seek_text.png");
  ASSERT_TRUE(shot);
  EXPECT_GT(Measure(*shot, 640, 70, 150, 400).ink, 600) << "the names written in the list";
  EXPECT_LT(Measure(*shot, 640, 70, 150, 400).white, 50) << "no silhouettes";

  // The dark scene: light only round the cursor.
  mode = seek.Open(L"d3_seek_dark", L"dark");
  ASSERT_NE(mode, nullptr);
  LLF::Message move(&LLF::AppWindow::GetInstance(), LLF::WMSG_MOUSE_MOVE, 0, 200, 380, L"");
  game.OnMessage(&move);
  shot = seek.Shot("seek_dark.png");
  ASSERT_TRUE(shot);
  const Stats lit = Measure(*shot, 180, 360, 40, 40);
  const Stats far = Measure(*shot, 480, 60, 100, 100);
  EXPECT_LT(lit.dark, lit.pixels / 10) << "clear under the cursor";
  EXPECT_GT(far.dark, far.pixels * 9 / 10) << "dark away from it";

  // A hint in the dark: its sparkles stand over the darkness, far from
  // the light.
  mode->UseHint();
  HLF::Emitter* hint = mode->GetHintEmitter();
  ASSERT_NE(hint, nullptr);
  const LLF::Vector2 at = mode->GetBoard().GetAbsolutePosition() + hint->GetPosition();
  const int hx = int(at.x);
  const int hy = int(at.y);
  // The light as far from the hint as the scene allows.
  LLF::Message away(&LLF::AppWindow::GetInstance(), LLF::WMSG_MOUSE_MOVE, 0, hx < 400 ? 600 : 200,
                    hy < 300 ? 520 : 60, L"");
  game.OnMessage(&away);
  std::unique_ptr<LLF::Image> unlit = seek.Shot();
  ASSERT_TRUE(unlit);
  seek.Run(400);
  shot = seek.Shot("seek_dark_hint.png");
  ASSERT_TRUE(shot);
  // Pixel by pixel round the hint: bright now where it was dark before.
  // The hinted thing is drawn at random, and the box round it may take in
  // the scene's frame (the teddy bear at its left edge), the list panel or
  // the clock, which the darkness leaves alone.
  int sparkled = 0;
  for (int y = hy - 40; y < hy + 40; ++y) {
    for (int x = hx - 40; x < hx + 40; ++x) {
      LLF::Color before;
      LLF::Color after;
      unlit->GetPixel(&before, x, y);
      shot->GetPixel(&after, x, y);
      sparkled += before.r + before.g + before.b < 90 && after.r + after.g + after.b > 360 ? 1 : 0;
    }
  }
  EXPECT_GT(sparkled, 60) << "the hint's sparkles over the darkness";

  // The grey scene on the right of the list, the clouds behind its sky.
  mode = seek.Open(L"d3_seek_grey", L"");
  ASSERT_NE(mode, nullptr);
  shot = seek.Shot("seek_grey.png");
  ASSERT_TRUE(shot);
  const Stats ground = Measure(*shot, 190, 300, 590, 280);
  EXPECT_GT(ground.grey, ground.pixels * 9 / 10) << "grey";
  const Stats sky = Measure(*shot, 190, 10, 590, 100);
  EXPECT_GT(sky.bright, sky.pixels / 3) << "the clouds";
  EXPECT_GT(Measure(*shot, 10, 70, 150, 400).ink, 600) << "the list on the left";
  seek.Run(3000);
  std::unique_ptr<LLF::Image> later = seek.Shot("seek_grey_later.png");
  ASSERT_TRUE(later);
  int moved = 0;
  for (int x = 190; x < 780; x += 3) {
    LLF::Color a;
    LLF::Color b;
    shot->GetPixel(&a, x, 60);
    later->GetPixel(&b, x, 60);
    moved += std::abs(a.r - b.r) > 3 ? 1 : 0;
  }
  EXPECT_GT(moved, 20) << "the clouds scroll";
}

// A found object takes its shadow along: before the find the screen under
// the kitchen's teapot's shadow (where its own picture is clear) is darker
// than the bare scene there; once it is found the screen shows the bare
// scene, with nothing of the shadow left on the worktop.
TEST_F(SeekModeGlTest, AFoundObjectTakesItsShadowAlong) {
  ASSERT_TRUE(SetTips(false));  // no goal message over the scene
  GameModeSeek* mode = seek.Open(L"d1_seek", L"");
  ASSERT_NE(mode, nullptr);
  SeekModeManager& board = mode->GetBoard();
  const SeekModeManager::SeekObject* teapot = board.FindObject(L"Teapot");
  ASSERT_NE(teapot, nullptr);
  ASSERT_NE(teapot->shadow, nullptr) << "the teapot stands on the worktop over a shadow";
  const LLF::Image* scene = board.GetImage();
  ASSERT_NE(scene, nullptr);
  const LLF::Vector2 corner = board.GetAbsolutePosition();
  // The shadow's darkest points that no object's picture covers.
  struct Point {
    int x, y;  // on the board
  };
  std::vector<Point> points;
  for (int y = 0; y < int(teapot->shadow->GetHeight()); ++y) {
    for (int x = 0; x < int(teapot->shadow->GetWidth()); ++x) {
      LLF::Color c;
      teapot->shadow->GetPixel(&c, x, y);
      const int bx = int(teapot->shadowX) + x;
      const int by = int(teapot->shadowY) + y;
      bool covered = false;
      for (const SeekModeManager::SeekObject& o : board.GetObjects()) {
        covered = covered || SeekModeManager::IsOpaqueAt(o, bx - int(o.x), by - int(o.y));
      }
      if (c.a >= 40 && !covered) points.push_back({bx, by});
    }
  }
  ASSERT_GE(points.size(), 10u);
  // The sum of the screen's channels less the bare scene's at the points.
  const auto darker = [&](const LLF::Image& shot) {
    double sum = 0.0;
    for (const Point& p : points) {
      LLF::Color s;
      LLF::Color b;
      shot.GetPixel(&s, p.x + int(corner.x), p.y + int(corner.y));
      scene->GetPixel(&b, p.x, p.y);
      sum += (b.r + b.g + b.b) - (s.r + s.g + s.b);
    }
    return sum / double(points.size());
  };
  std::unique_ptr<LLF::Image> before = seek.Shot("seek_shadow_before.png");
  ASSERT_TRUE(before);
  EXPECT_GT(darker(*before), 20.0) << "the shadow shows under the teapot";

  bool clicked = false;
  for (int y = int(teapot->y); y < int(teapot->y) + teapot->h && !clicked; ++y) {
    for (int x = int(teapot->x); x < int(teapot->x) + teapot->w && !clicked; ++x) {
      const int at = board.ObjectAt(x, y);
      if (at >= 0 && board.GetObjects()[size_t(at)].name == L"Teapot") {
        board.OnMouseUp(LLF::Message(nullptr, 0, 0, x + int(corner.x), y + int(corner.y), L""));
        clicked = true;
      }
    }
  }
  ASSERT_TRUE(clicked);
  ASSERT_TRUE(board.IsFound(L"Teapot"));
  seek.Run(3000);
  std::unique_ptr<LLF::Image> after = seek.Shot("seek_shadow_after.png");
  ASSERT_TRUE(after);
  ASSERT_EQ(mode->GetMessageDialog(), nullptr) << "a message covers the scene";
  EXPECT_LT(std::abs(darker(*after)), 4.0) << "the shadow stayed behind on the worktop";
}

// Under the results the list panel fades away; beside the results the side
// of the screen shows a picture, on either side the list stands, never the
// black behind the layer.
TEST_F(SeekModeGlTest, ThePanelFadesAwayOntoAPicture) {
  for (const wchar_t* level : {L"d2_seek", L"d3_seek_grey"}) {
    SCOPED_TRACE(LLF::WideToAnsi(level));
    GameModeSeek* mode = seek.Open(level, L"");
    ASSERT_NE(mode, nullptr);
    SeekModeManager& board = mode->GetBoard();
    // Clicks come in screen coordinates; the board stands beside the list.
    const LLF::Vector2 corner = board.GetAbsolutePosition();
    const std::vector<std::wstring> names = board.GetSearchList();
    for (const std::wstring& name : names) {
      const SeekModeManager::SeekObject* object = board.FindObject(name);
      ASSERT_NE(object, nullptr);
      bool clicked = false;
      for (int y = int(object->y); y < int(object->y) + object->h && !clicked; ++y) {
        for (int x = int(object->x); x < int(object->x) + object->w && !clicked; ++x) {
          const int at = board.ObjectAt(x, y);
          if (at >= 0 && board.GetObjects()[size_t(at)].name == name) {
            board.OnMouseUp(LLF::Message(nullptr, 0, 0, x + int(corner.x), y + int(corner.y), L""));
            clicked = true;
          }
        }
      }
      ASSERT_TRUE(clicked) << LLF::WideToAnsi(name);
      seek.Run(200);
    }
    ASSERT_TRUE(board.AllFound()) << LLF::WideToAnsi(board.ItemsFoundValue());
    seek.Run(9000);
    ASSERT_EQ(mode->GetState(), GameModeSeek::GMS_STATE_SHOWRESULTS);
    std::unique_ptr<LLF::Image> shot = seek.Shot(LLF::WideToAnsi(level) + "_results.png");
    ASSERT_TRUE(shot);
    const int left = mode->IsListOnRight() ? 640 : 10;
    for (const int top : {20, 500}) {
      const Stats side = Measure(*shot, left, top, 150, 80);
      EXPECT_LT(side.dark, side.pixels / 10) << "black beside the results at y " << top;
      // A picture, not a plain colour: its brightness spreads (over the
      // grey level's sand, dimmed by the results, by a few dozen levels; a
      // plain colour by a few at most).
      int lowest = 765;
      int highest = 0;
      for (int y = top; y < top + 80; ++y) {
        for (int x = left; x < left + 150; ++x) {
          LLF::Color c;
          shot->GetPixel(&c, x, y);
          lowest = std::min(lowest, c.r + c.g + c.b);
          highest = std::max(highest, c.r + c.g + c.b);
        }
      }
      EXPECT_GT(highest - lowest, 15) << "a picture beside the results at y " << top;
    }
  }
}

}  // namespace
}  // namespace QmTest
