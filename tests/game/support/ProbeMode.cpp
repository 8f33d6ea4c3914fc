/*
 * A game mode registered under the type "probe". It takes keepClock, clockOnce and uiSection from
 * NextSettings when built, and when its level loads it puts an 800 by 600 board with a target and
 * three buttons on the game layer. It records the sounds it plays and the help messages it asks
 * for so that tests can count them, and each such override records first and then passes on to
 * GameMode.
 */
#include "ProbeMode.h"

#include <algorithm>

#include "map/ZentaLevelMap.h"
#include "model/Control.h"
#include "model/ControlFactory.h"
#include "modes/GameModeHost.h"
#include "shell/Game.h"
#include "shell/Player.h"
#include "widgets/Button.h"

namespace QmTest {

ProbeMode::Settings& ProbeMode::NextSettings() {
  // One shared copy: a test sets it before the mode is built, and Unregister puts it back to
  // defaults.
  static Settings settings;
  return settings;
}

void ProbeMode::Register() {
  GameModeHost::RegisterType(L"probe", [] { return new ProbeMode(); });
}

void ProbeMode::Unregister() {
  GameModeHost::UnregisterType(L"probe");
  NextSettings() = Settings();
}

ProbeMode::ProbeMode() {
  const Settings& settings = NextSettings();
  keepClock = settings.keepClock;
  clockOnce = settings.clockOnce;
  uiSection = settings.uiSection;
  particlePrefix = L"ProbeLevel";
  manager = new HLF::Control(L"probe_board");
  manager->SetSize(800, 600);
  manager->SetRenderable(false);
}

ProbeMode::~ProbeMode() {
  // The hint's particles live on the board.
  RemoveHintEmitter();
  // A board placed on a layer is removed through its parent; one never placed is deleted here.
  if (HLF::Control* parent = manager->GetParent()) {
    parent->RemoveChild(manager, true);
  } else {
    delete manager;
  }
}

bool ProbeMode::LoadLevel(const LevelInfo& info) {
  if (!GameMode::LoadLevel(info)) {
    return false;
  }
  SetLevelKey(info.name);
  target = new HLF::Control(L"target");
  // A 40 by 40 target at 380,280 is centred on 400,300, the point where UseHint shows its
  // particles.
  target->SetPosition(380, 280);
  target->SetSize(40, 40);
  manager->AddChild(target);
  const wchar_t* names[] = {L"menu_button", L"hint_button", L"map_button"};
  const wchar_t* texts[] = {L"Menu", L"Hint", L"Map"};
  HLF::Control** slots[] = {&menuButton, &hintButton, &mapButton};
  for (int i = 0; i < 3; ++i) {
    HLF::Control* button = HLF::ControlFactory::GetInstance().LoadObjectFromXmlText(
        std::wstring(L"<button name=\"") + names[i] + L"\" style=\"DialogButton\" size=\"120,36\" text=\"" +
        texts[i] + L"\" />");
    if (!button) {
      // Returns false when a button fails to build; the controls already added stay on the board,
      // which the destructor disposes of.
      return false;
    }
    // Buttons sit at x 20, 150 and 280 and y 552, so at 36 pixels tall they end at 588, inside the
    // board's 600.
    button->SetPosition(20.0f + 130.0f * i, 552.0f);
    manager->AddChild(button);
    *slots[i] = button;
  }
  // Called only once all three slots are filled.
  ConnectButtons();
  HLF::Control* layer = HLF::Game::GetInstance()->GetGameLayer();
  layer->AddChild(manager);
  layer->AddChild(clockRibbon);
  layer->AddChild(clockSand);
  return true;
}

void ProbeMode::SaveProgress() {
  HLF::Player player;
  player.SetVar(ZentaLevelMap::DayProgressPath(ZentaLevelMap::GetCurrentDay()) + L"/" + levelKey, L"probed",
                L"1");
  GameMode::SaveProgress();
}

bool ProbeMode::ShowHelpMessage(int index) {
  helpAsked.push_back(index);
  return GameMode::ShowHelpMessage(index);
}

void ProbeMode::Win() {
  Hold(HOLD_GOAL);
  ChangeState(GM_STATE_QUIT, 0);
}

void ProbeMode::UseHint() {
  ShowHintParticles(LLF::Vector2(400, 300), manager);
  GameMode::UseHint();
}

HLF::Button* ProbeMode::GetMenuButton() const {
  return static_cast<HLF::Button*>(menuButton);
}
HLF::Button* ProbeMode::GetHintButton() const {
  return static_cast<HLF::Button*>(hintButton);
}
HLF::Button* ProbeMode::GetMapButton() const {
  return static_cast<HLF::Button*>(mapButton);
}

int ProbeMode::SoundCount(const std::wstring& id) const {
  return static_cast<int>(std::count(sounds.begin(), sounds.end(), id));
}

int ProbeMode::HelpAsked(int index) const {
  return static_cast<int>(std::count(helpAsked.begin(), helpAsked.end(), index));
}

void ProbeMode::PlaySound(const std::wstring& id) {
  sounds.push_back(id);
  GameMode::PlaySound(id);
}

}  // namespace QmTest
