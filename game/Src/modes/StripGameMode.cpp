/*
 * Loads and tears down the level screen of the strip modes. LoadLevel reads the level and has the
 * derived mode build its board while level.xml is the file being read. It then puts the board into
 * the game layer, lets the mode add what lies over it, builds the strip, restores the progress and
 * fades the screen in; any failure returns false. BuildStrip loads the strip's parts from the
 * mode's section and hangs them on the frame, and ReleaseStrip drops them all together with the
 * frame. Win, the clock label and the results helpers serve the derived modes' ends.
 */
#include "modes/StripGameMode.h"

#include "core/Log.h"
#include "model/ControlFactory.h"
#include "model/XmlDocEx.h"
#include "modifiers/Effect.h"
#include "properties/NumberRange.h"
#include "widgets/Label.h"

namespace {

const wchar_t kLevUiFile[] = L"scripts/game/levui.xml";
const wchar_t kEffectsFile[] = L"scripts/effects.xml";

}  // namespace

StripGameMode::StripGameMode(const Names& modeNames) : names(modeNames) {
  clockOnce = true;
}

bool StripGameMode::LoadLevel(const LevelInfo& info) {
  HLF::XmlDocEx doc;
  LLF::XmlElement* level = BeginLevelLoad(info, names.imagesList, names.logName, doc);
  if (!level) {
    return false;
  }
  {
    const HLF::ReadingFile reading(info.folder + L"level.xml");
    if (!BuildBoard(*level)) {
      return false;
    }
  }
  HLF::Control* layer = GameLayer();
  if (!layer) {
    return false;
  }
  // The board goes in first and the strip last, so the strip stands over both the board and what
  // the mode lays on it.
  layer->AddChild(manager);
  AddOverBoard(*layer);
  if (!BuildStrip(names.labelName, names.timerEffect, names.logName)) {
    return false;
  }
  // This runs after the strip is built, because what the restored progress shows can use the
  // strip's label.
  RestoreProgress();
  FadeInLevel();
  return true;
}

StripGameMode::~StripGameMode() {
  // The hint's particles live on the board, which is gone or going.
  RemoveHintEmitter();
  ReleaseStrip();
}

void StripGameMode::ReleaseStrip() {
  // The label and the timer block are children of the frame and go with it.
  stripLabel = nullptr;
  timerBlock = nullptr;
  // The buttons are the frame's.
  if (frame) {
    menuButton = nullptr;
    mapButton = nullptr;
    hintButton = nullptr;
  }
  Dispose(frame);
}

bool StripGameMode::BuildStrip(const std::wstring& labelName, const std::wstring& timerEffect,
                               const std::wstring& modeName) {
  HLF::Control* layer = GameLayer();
  HLF::ControlFactory& factory = HLF::ControlFactory::GetInstance();
  frame = factory.LoadNamedObjectFromXml(kLevUiFile, uiSection, L"frame");
  HLF::Control* label = factory.LoadNamedObjectFromXml(kLevUiFile, uiSection, labelName);
  timerBlock = factory.LoadNamedObjectFromXml(kLevUiFile, uiSection, L"timer_block");
  menuButton = factory.LoadNamedObjectFromXml(kLevUiFile, uiSection, L"menu_button");
  mapButton = factory.LoadNamedObjectFromXml(kLevUiFile, uiSection, L"map_button");
  hintButton = factory.LoadNamedObjectFromXml(kLevUiFile, uiSection, L"hint_button");
  // A control that loads but is not a Label leaves stripLabel null, and the check below then
  // fails.
  stripLabel = dynamic_cast<HLF::Label*>(label);
  HLF::Control* parts[] = {label, timerBlock, menuButton, mapButton, hintButton};
  // With both a frame and a layer, every part found goes onto the frame, so disposing of the frame
  // takes the parts with it.
  if (frame && layer) {
    layer->AddChild(frame);
    for (HLF::Control* part : parts) {
      if (part) {
        frame->AddChild(part);
      }
    }
  } else {
    // Without a frame nothing would hold the parts, so each one is deleted here; deleting a null
    // part does nothing.
    for (HLF::Control* part : parts) {
      delete part;
    }
    delete frame;
    frame = nullptr;
    // The check below then fails, and ReleaseStrip clears timerBlock and stripLabel.
    menuButton = mapButton = hintButton = nullptr;
  }
  if (!frame || !stripLabel || !timerBlock || !menuButton || !mapButton || !hintButton) {
    LLF::Log::GetInstance().Write(L"Error: " + modeName + L" - the section " + uiSection + L" of " +
                                  kLevUiFile + L" lacks one of \"frame\", \"" + labelName +
                                  L"\" (a label), \"timer_block\", \"menu_button\", \"map_button\", "
                                  L"\"hint_button\".");
    ReleaseStrip();
    return false;
  }
  auto* effect = new HLF::Effect();
  // A timer effect that does not load is dropped, and the strip still plays without it.
  if (effect->LoadFromFile(kEffectsFile, timerEffect)) {
    timerBlock->AddAndStartEffect(effect);
  } else {
    delete effect;
  }
  ConnectButtons();
  UpdateClockLabel();
  return true;
}

void StripGameMode::Win() {
  // From kFirstEndState on, a second win does nothing.
  if (GetState() >= kFirstEndState) {
    return;
  }
  FinishWin(kFirstEndState, 1500, 500);
}

std::wstring StripGameMode::UpdateClockLabel() {
  const std::wstring text = GameMode::UpdateClockLabel();
  // The timer block's label is looked up on each call; without one, only the base's label changes.
  if (auto* label = dynamic_cast<HLF::Label*>(timerBlock ? timerBlock->FindChild(L"time_label") : nullptr)) {
    label->SetText(text);
  }
  return text;
}

void StripGameMode::SaveAndFadeClock() {
  SaveWonLevel();
  FadeClockOut();
}

void StripGameMode::ShowResultsOverBoard(bool hideFrame, bool duckMusic) {
  if (manager) {
    // Hidden, it takes no clicks; it stays drawn under the results.
    manager->SetVisible(false);
  }
  // The frame is hidden only when asked, while the clock's ribbon and sand are always hidden.
  for (HLF::Control* control : {hideFrame ? frame : nullptr, clockRibbon, clockSand}) {
    if (control) {
      control->SetVisible(false);
    }
  }
  OpenResults(duckMusic);
}
