/*
 * Carries out the application object's hooks: it returns its fixed name, version, description and
 * vendor texts, takes the shell's render settings, and forwards the lifecycle hooks to the
 * embedded script. Initialising runs the script's Init before the shell's PostInit. Shutting down
 * detaches the script from the shell before releasing it. Activation resumes the menu's band and
 * music, deactivation pauses and saves a running level, and closing and waiting notices go to the
 * script.
 */
#include "flow/TheZentaVoyage.h"

#include "core/Format.h"
#include "core/StringUtils.h"
#include "flow/ZentaMainMenu.h"
#include "modes/GameMode.h"
#include "sound/ISoundDriver.h"
#include "sound/SoundSystem.h"

namespace {

const char kVersion[] = "1.454";
const char kBuildDate[] = "Thu Oct 15 18:56:26 2009";
// The version text fills a buffer of this many characters, its end included.
const size_t kVersionBuffer = 255;

}  // namespace

std::wstring TheZentaVoyage::GetName() const {
  return L"The Quillmarsh - Zenta";
}

std::wstring TheZentaVoyage::GetVersion() const {
  // A text of kVersionBuffer characters or more is cut to kVersionBuffer - 1, which leaves room in
  // the buffer for its end.
  std::wstring version = LLF::Format(L"%s date %s", LLF::AnsiToWide(kVersion), LLF::AnsiToWide(kBuildDate));
  if (version.size() >= kVersionBuffer) {
    version.resize(kVersionBuffer - 1);
  }
  return version;
}

std::wstring TheZentaVoyage::GetDescription() const {
  return L"A casual puzzle game: a voyage through the days of the Quillmarsh, one picture puzzle at a time.";
}

std::wstring TheZentaVoyage::GetVendor() const {
  return L"Brenvik";
}

LLF::RenderSettings TheZentaVoyage::GetRenderSettings() const {
  return HLF::Game::GetRenderSettings();
}

bool TheZentaVoyage::PostInit(const std::wstring& commandLine) {
  if (!script.Init(commandLine)) {
    return false;
  }
  return HLF::Game::PostInit(commandLine);
}

void TheZentaVoyage::OnShutdown() {
  SetStateMachine(nullptr);
  script.Release();
  HLF::Game::OnShutdown();
}

void TheZentaVoyage::OnActivate() {
  HLF::Game::OnActivate();
  // States 0 (the splash), 3 (a level starting) and 7 (quit) return here, and the other five go on
  // to the menu.
  switch (script.GetState()) {
    case TheZentaScript::CS_STATE_SPLASHDONE:
    case TheZentaScript::CS_STATE_MENU_SHOWMAP:
    case TheZentaScript::CS_STATE_MAP_SHOWMENU:
    case TheZentaScript::CS_STATE_AFTERGAME_SHOWMAP:
    case TheZentaScript::CS_STATE_AFTERGAME_SHOWMENU:
      break;
    default:
      return;
  }
  ZentaMainMenu* menu = script.GetMainMenu();
  if (!menu) {
    return;
  }
  menu->RestartBackgroundScroll();
  LLF::Music* music = menu->GetMusic();
  LLF::ISoundDriver* driver = LLF::SoundSystem::GetInstance().GetCurrentDriver();
  // Either can be missing: menu music that never loaded, or no sound driver. Then nothing resumes.
  if (music && driver) {
    driver->ResumeMusic(music);
  }
}

void TheZentaVoyage::OnDeactivate(bool* windowInactive) {
  HLF::Game::OnDeactivate(windowInactive);
  // This runs only while a play mode is running; with no level there is nothing to pause or save.
  if (GameMode* mode = script.GetGameMode()) {
    mode->ShowGameMenu();
    script.SaveRunningLevel();
  }
}

bool TheZentaVoyage::CanClose() {
  return script.SaveRunningLevel();
}

void TheZentaVoyage::ShowWaitingNotice() {
  // Whether a notice opened is ignored: a notice that cannot show now waits for a later call.
  script.ShowNotice(GetNotices());
}

void TheZentaVoyage::OnRender(LLF::IRenderSystem* rs) {
  script.Render(rs);
}
