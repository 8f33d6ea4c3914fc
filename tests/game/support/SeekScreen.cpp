/*
 * Runs a Seek level beside the game at its menu. Open builds a GameModeSeek from a LevelInfo and
 * runs it for 6.5 seconds, Results wins it and waits for the results state, and Shot renders the
 * game's root control into the GL screen. Run advances both the mode and the game in 50 ms steps.
 */
#include "SeekScreen.h"

#include "GameAtMenu.h"
#include "GlScreen.h"
#include "app/AppWindow.h"
#include "app/InputCodes.h"
#include "core/Message.h"
#include "image/Image.h"
#include "map/LevelInfo.h"
#include "model/GameServices.h"
#include "modes/seek/GameModeSeek.h"
#include "render/IRenderSystem.h"

namespace QmTest {

SeekScreen::SeekScreen(GlScreen& screen, HeadlessVoyage& game) : _screen(screen), _game(game) {}

SeekScreen::~SeekScreen() {
  Close();
}

GameModeSeek* SeekScreen::Open(const wchar_t* level, const wchar_t* levelInfoMode) {
  Close();
  LevelInfo info;
  info.folder = L"levels/" + std::wstring(level) + L"/";
  info.name = level;
  info.type = L"seek";
  info.mode = levelInfoMode;
  info.musicAsset = L"LEVMUSIC_B";
  info.level = 0;
  info.day = 1;
  _mode = std::make_unique<GameModeSeek>();
  // On a failed load the mode is kept until Close or the next Open.
  if (!_mode->LoadLevel(info)) return nullptr;
  Run(6500);
  return _mode.get();
}

bool SeekScreen::Results() {
  if (!_mode) return false;
  _mode->Win();
  // At most 400 steps of 50 ms, 20 seconds, for the results to appear.
  for (unsigned t = 0; t < 20000 && _mode->GetState() != GameModeSeek::GMS_STATE_SHOWRESULTS; t += 50)
    Run(50);
  if (_mode->GetState() != GameModeSeek::GMS_STATE_SHOWRESULTS || !_mode->GetStatsDialog()) return false;
  // The panel's and the frame's fades.
  Run(2500);
  return true;
}

void SeekScreen::Run(unsigned total) {
  // Whole 50 ms steps, rounded up: a total of 120 runs three steps, 150 ms.
  for (unsigned t = 0; t < total; t += 50) {
    _mode->Update(50);
    _game.Frame(50);
  }
}

void SeekScreen::MoveMouse(int x, int y) {
  LLF::Message move(&LLF::AppWindow::GetInstance(), LLF::WMSG_MOUSE_MOVE, 0, x, y, L"");
  _game.OnMessage(&move);
  Run(100);
}

std::unique_ptr<LLF::Image> SeekScreen::Shot(const std::string& file) {
  std::unique_ptr<LLF::Image> shot =
      _screen.Frame([&](LLF::IRenderSystem* rs) { _game.GetRootControl().Render(rs, nullptr); });
  if (shot && !file.empty()) SaveShot(*shot, file.c_str());
  return shot;
}

void SeekScreen::Close() {
  _mode.reset();
  // Controls queued for later deletion are freed now, once the mode is gone.
  HLF::GameServices::DeleteDeferred();
}

}  // namespace QmTest
