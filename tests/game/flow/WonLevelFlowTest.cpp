// A level won through the game's own script, map and shell on the generated
// data, with the window losing the focus while the award screen is up: the
// first Jigsaw level of day 1, which awards the first wallpaper, on a day
// with 8 seconds left. Frames are stepped on the manual clock.
#include <gtest/gtest.h>

#include "HeadlessVoyage.h"
#include "ProfileVars.h"
#include "TempFolders.h"
#include "core/StringUtils.h"
#include "devtools/Console.h"
#include "dialogs/Dialog.h"
#include "map/ZentaLevelMap.h"
#include "modes/GameMode.h"
#include "shell/Player.h"
#include "widgets/Button.h"

namespace QmTest {
namespace {

void Press(HLF::Control* button) {
  ASSERT_NE(button, nullptr);
  static_cast<HLF::Button*>(button)->OnClick(LLF::Message());
}

TEST(WonLevelFlowTest, LosingTheFocusUnderTheAwardKeepsTheLevelWon) {
  TempFolders folders;
  CopyGeneratedData(folders.Program());
  CopyGeneratedLevels(folders.Program());
  HeadlessVoyage game(folders.Program());
  GameMode::ResetRunFlags();
  ASSERT_TRUE(game.Start(true));
  ASSERT_TRUE(game.SkipToMenu());
  game.SetCurrentProfile(L"Fox");
  ZentaLevelMap::SetEasyMode(false);
  SetProfileVar(L"stats", L"startAnimation", L"true");
  ZentaLevelMap::SetStoryShown(0, true, true);
  SetProfileVar(L"stats", L"timeLeft", L"8000");
  TheZentaScript& script = game.GetScript();

  ASSERT_TRUE(game.PlayToMap());
  ASSERT_TRUE(game.FramesUntil([&] {
    ZentaLevelMap* map = script.GetLevelMap();
    return map && map->GetState() == ZentaLevelMap::LM_STATE_ANIM_FINISHED && !map->GetLevelButtons().empty();
  }));
  Press(script.GetLevelMap()->GetLevelButtons()[0]);
  ASSERT_TRUE(game.FramesUntil([&] {
    GameMode* mode = script.GetGameMode();
    return mode && mode->GetState() == GameMode::GM_STATE_STARTTIMER;
  }));
  GameMode* mode = script.GetGameMode();
  ASSERT_EQ(mode->GetLevelInfo().name, L"d1_jigsaw");
  if (HLF::Dialog* message = mode->GetMessageDialog()) message->OnOk();

  HLF::Console::GetInstance().Execute(L"winlevel qxv", true);
  ASSERT_TRUE(game.FramesUntil([&] { return mode->GetAwardScreen() != nullptr; }));
  const int left = mode->GetRemainingMs();
  EXPECT_EQ(ProfileVar(L"levels/day_0", L"d1_jigsaw"), L"complete");

  // The window loses the focus and gets it back; a game menu, had it come,
  // is closed with its Continue.
  bool inactive = false;
  game.OnDeactivate(&inactive);
  game.OnActivate();
  if (HLF::Dialog* menu = mode->GetGameMenu()) menu->OnOk();
  for (int t = 0; t < 12000; t += 100) {
    game.Frame(100);
    if (!script.GetGameMode()) break;
    EXPECT_EQ(mode->GetRemainingMs(), left) << "the clock of a won level stands";
    HLF::Dialog* message = mode->GetMessageDialog();
    ASSERT_FALSE(message && message->GetName() == L"TimeOutDlg") << "a won level has no time-out";
  }
  EXPECT_EQ(ProfileVar(L"levels/day_0", L"d1_jigsaw"), L"complete");
  EXPECT_EQ(ProfileVar(L"stats", L"timeLeft"), LLF::ToString(left));
  EXPECT_EQ(ProfileVar(L"stats", L"wallpapers").substr(0, 1), L"1");
}

}  // namespace
}  // namespace QmTest
