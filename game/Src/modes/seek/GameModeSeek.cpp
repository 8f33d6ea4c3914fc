/*
 * Runs a Seek level around its SeekModeManager board. LoadLevel comes first: it loads the assets
 * and level.xml, picks the left or right UI section, loads the board and applies the display mode.
 * It then places the board and the levui.xml controls in the game layer, restores saved progress
 * and builds the list of names. During play, OnFind, OnMiss, UseHint and FadeLine react to events,
 * and SaveProgress stores the list and its finds as player variables. Win and DoState lead through
 * results, quit and finished, and the destructor unhooks the silhouette images and the board
 * before the members they point at go.
 */
#include "modes/seek/GameModeSeek.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Message.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "font/Font.h"
#include "font/TextDrawParams.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "map/ZentaLevelMap.h"
#include "model/ControlFactory.h"
#include "modes/LevelNumbers.h"
#include "modes/LevelWords.h"
#include "modifiers/Effect.h"
#include "modifiers/Fader.h"
#include "modifiers/Scaler.h"
#include "modifiers/TimeWarpAccelerate.h"
#include "particles/Emitter.h"
#include "properties/NumberRange.h"
#include "shell/Game.h"
#include "shell/Player.h"
#include "sound/SoundSystem.h"
#include "widgets/Label.h"
#include "widgets/StaticImage.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace {

const wchar_t kLevUiFile[] = L"scripts/game/levui.xml";
const wchar_t kEffectsFile[] = L"scripts/effects.xml";

void WriteLog(const std::wstring& line) {
  LLF::Log::GetInstance().Write(line);
}

std::wstring LineName(int i) {
  // The "item_0" prefix is fixed: 3 gives "item_03" and 12 gives "item_012".
  return L"item_0" + LLF::ToString(i);
}

}  // namespace

GameModeSeek::GameModeSeek() {
  uiSection = L"levui/level_seek";
  clockEffectPrefix = L"LevelSeek";
  scoreEffectPrefix = L"LevelSeek";
  particlePrefix = L"SeekLevel";
  board.SetOwnerMode(this);
  manager = &board;
  keepClock = true;
}

GameModeSeek::~GameModeSeek() {
  animation.Unload();
  // The hint's particles live on the board.
  RemoveHintEmitter();
  DetachManager();
  // The list pictures show images owned by silhouettes, so their pointers are cleared before those
  // images are destroyed with the members.
  for (HLF::StaticImage* picture : listPictures) {
    if (picture) {
      picture->SetImageObject(nullptr);
    }
  }
  HLF::Control* layer = GameLayer();
  // The UI is removed through the layer while it sits there and deleted here otherwise; the
  // pointer is nulled either way.
  if (layer && levelUi && levelUi->GetParent() == layer) {
    layer->RemoveChild(levelUi, true);
  } else {
    delete levelUi;
  }
  levelUi = nullptr;
  board.SetPanelBackdrop(nullptr);
  Dispose(panelBackdrop);
  Dispose(frame);
}

int GameModeSeek::DisplayModeOf(const std::wstring& fileMode, const std::wstring& levelInfoMode) {
  // The words list the display modes in their order.
  const int found =
      LevelWords::Find(LevelWords::SeekDisplayModes(), levelInfoMode.empty() ? fileMode : levelInfoMode);
  // A non-empty level-list mode wins even when it is unknown: list mode "x" gives DISPLAY_PLAIN
  // whatever the file says.
  return found < 0 ? DISPLAY_PLAIN : found;
}

bool GameModeSeek::IsListOnRightFor(const std::wstring& uiPos) {
  // Only the first side word, compared without case, puts the list on the left; an empty or
  // unknown value puts it on the right.
  return LLF::StrCompareNoCase(uiPos, LevelWords::SeekListSides()[0]) != 0;
}

bool GameModeSeek::LoadLevel(const LevelInfo& info) {
  const std::wstring& folder = info.folder;
  assetsLoader.AddListFromFile(folder + L"asset.xml", L"LEVOBJECTS");
  assetsLoader.AddListFromFile(L"scripts/images.xml", L"LEVEL_SEEK");
  if (!info.musicAsset.empty()) {
    assetsLoader.AddListFromFile(L"scripts/game/levmusic.xml", info.musicAsset);
  }
  // Loading waits for every listed asset, so the music and images read below are present.
  assetsLoader.Start(0);
  assetsLoader.Wait();

  music = LLF::SoundSystem::GetInstance().GetMusic(L"level_music");
  StartMusic();
  SetAwardIndex(info.wallpaper);
  SetLevelKey(info.name);

  const std::wstring levelFile = folder + L"level.xml";
  const HLF::ReadingFile reading(levelFile);
  LLF::XmlDoc doc;
  if (!doc.LoadFromFile(levelFile)) {
    return false;
  }
  LLF::XmlElement* level = doc.GetRoot() ? doc.GetRoot()->FindChild(L"level") : nullptr;
  if (!level) {
    WriteLog(L"Error: GameModeSeek - " + folder + L"level.xml has no element level.");
    LevelNumbers::ReportRefusal(L"it holds no level");
    return false;
  }
  listOnRight = IsListOnRightFor(level->GetAttribute(L"uiPos", std::wstring()).GetValue());
  LevelWords::Check(*level, L"uiPos", LevelWords::SeekListSides(),
                    listOnRight ? L"the list stands on the right." : L"the list stands on the left.");
  // The side is settled before GameMode::LoadLevel runs and before any section below is read.
  uiSection = listOnRight ? L"levui/level_seek_right" : L"levui/level_seek_left";
  clockEffectPrefix = listOnRight ? L"LevelSeekRight" : L"LevelSeekLeft";
  scoreEffectPrefix = clockEffectPrefix;

  if (!GameMode::LoadLevel(info)) {
    return false;
  }
  if (!board.LoadBoard(*level)) {
    return false;
  }

  displayMode = DisplayModeOf(level->GetAttribute(L"mode", std::wstring()).GetValue(), info.mode);
  const LevelWords::List& modes = LevelWords::SeekDisplayModes();
  LevelWords::Check(*level, L"mode", modes,
                    info.mode.empty() ? L"the scene shows " + modes[DISPLAY_PLAIN] + L"."
                                      : L"the level list's mode stands.");
  // An unknown mode from the level list is also reported at its entry in the levels file. Day and
  // level are zero-based, so day 0, level 2 is written as "gamelevels/day1/level3".
  if (!info.mode.empty() && LevelWords::Find(modes, info.mode) < 0) {
    const std::wstring place =
        L"gamelevels/day" + LLF::ToString(info.day + 1) + L"/level" + LLF::ToString(info.level + 1);
    HLF::WriteWordLine(HLF::NumberSource{ZentaLevelMap::kLevelsFile, nullptr, place, L"mode"}, info.mode,
                       LevelWords::NoneOf(modes), L"the scene shows " + modes[DISPLAY_PLAIN] + L".");
  }

  HLF::Control* layer = GameLayer();
  if (!layer) {
    return false;
  }
  // The board joins the layer first, ahead of the UI, clock and frame in the layer's child order.
  layer->AddChild(&board);

  HLF::ControlFactory& factory = HLF::ControlFactory::GetInstance();
  // Optional: without it the side of the screen turns black while the
  // panel fades away under the results. A picture is part of the scene,
  // greyed and darkened with it.
  panelBackdrop = factory.LoadNamedObjectFromXml(kLevUiFile, uiSection, L"panel_backdrop");
  if (auto* picture = dynamic_cast<HLF::StaticImage*>(panelBackdrop)) {
    board.SetPanelBackdrop(picture);
  } else if (panelBackdrop) {
    layer->AddChild(panelBackdrop);
  }

  if (displayMode == DISPLAY_GREY) {
    board.TurnGrey();
  } else if (displayMode == DISPLAY_DARK) {
    board.SetLightImage(LLF::ImagesManager::GetInstance().FindResource(L"ls_light"));
  }
  levelUi = factory.LoadNamedObjectFromXml(kLevUiFile, uiSection, L"level_ui");
  if (!levelUi) {
    WriteLog(L"Error: GameModeSeek - the section " + uiSection + L" of " + kLevUiFile +
             L" has no \"level_ui\".");
    return false;
  }
  levelUi->SetName(L"seek_ui");
  menuButton = levelUi->GetChildByName(L"menu_button");
  mapButton = levelUi->GetChildByName(L"map_button");
  hintButton = levelUi->GetChildByName(L"hint_button");
  HLF::Control* itemsPanel = levelUi->GetChildByName(L"items_scroll");
  layer->AddChild(levelUi);
  layer->AddChild(clockRibbon);
  layer->AddChild(clockSand);
  ConnectButtons();
  frame = factory.LoadNamedObjectFromXml(kLevUiFile, uiSection, L"frame");
  if (frame) {
    layer->AddChild(frame);
  }
  // All three buttons, the list panel and the frame are required; the level fails if any is
  // missing.
  if (!menuButton || !mapButton || !hintButton || !itemsPanel || !frame) {
    WriteLog(L"Error: GameModeSeek - the section " + uiSection + L" of " + kLevUiFile +
             L" lacks a button, \"items_scroll\" or \"frame\".");
    return false;
  }

  std::wstring items;
  std::wstring itemsFound;
  HLF::Player player;
  player.GetVar(LevelProgressPath(), L"items", items);
  player.GetVar(LevelProgressPath(), L"itemsFound", itemsFound);
  // If the board refuses the stored pair of values, the mode forgets its saved finds.
  if (!board.Restore(items, itemsFound)) {
    ForgetFinds(L"the stored list of the Seek level is dropped");
  }

  // The list is built after the restore, so names already found open faded.
  BuildList();

  if (!animation.Load(*level, &board, displayMode)) {
    return false;
  }

  ShowLevelNumber();
  FadeInLevel();
  // A save made with every name found leaves nothing to click: the level
  // ends now.
  if (board.AllFound()) {
    WriteLog(L"GameModeSeek - every name of the stored list is found; the level is won.");
    MeetGoal();
  }
  return true;
}

void GameModeSeek::BuildList() {
  HLF::Control* itemsPanel = levelUi ? levelUi->GetChildByName(L"items_scroll") : nullptr;
  if (!itemsPanel) {
    return;
  }
  // Silhouette mode fills the "silhouetteMode" lines with pictures; every other mode fills
  // "textMode" with labels.
  const bool silhouettes = displayMode == DISPLAY_SILHOUETTE;
  HLF::Control* lines = itemsPanel->GetChildByName(silhouettes ? L"silhouetteMode" : L"textMode");
  if (!lines) {
    WriteLog(L"Error: GameModeSeek - \"items_scroll\" has no " +
             std::wstring(silhouettes ? L"\"silhouetteMode\"." : L"\"textMode\"."));
    return;
  }
  lines->SetVisible(true);
  const int count = static_cast<int>(board.GetSearchList().size());
  // A list of another length is logged. Lines past its end are hidden, and names past kListLines
  // get no line.
  if (count != kListLines) {
    WriteLog(L"Error: GameModeSeek - the list holds " + LLF::ToString(count) + L" names instead of " +
             LLF::ToString(kListLines) + L"; the lines beyond it stay hidden.");
  }
  for (int i = 0; i < kListLines; ++i) {
    HLF::Control* line = lines->GetChildByName(LineName(i));
    if (!line) {
      continue;
    }
    if (i >= count) {
      line->SetVisible(false);
      continue;
    }
    if (silhouettes) {
      if (auto* picture = dynamic_cast<HLF::StaticImage*>(line)) {
        // Lines are kept by index so FadeLine can find them.
        listPictures[i] = picture;
        BuildSilhouetteLine(i, *picture);
      }
    } else if (auto* label = dynamic_cast<HLF::Label*>(line)) {
      listLabels[i] = label;
      BuildTextLine(i, *label);
    }
  }
}

void GameModeSeek::BuildSilhouetteLine(int i, HLF::StaticImage& picture) {
  const std::wstring& name = board.GetSearchList()[size_t(i)];
  const SeekModeManager::SeekObject* object = board.FindObject(name);
  if (!object || !object->picture || object->w <= 0 || object->h <= 0) {
    WriteLog(L"Error: GameModeSeek - no picture for the list name \"" + name + L"\"; its line stays empty.");
    picture.SetVisible(false);
    return;
  }
  // The copy keeps each pixel's alpha and turns its colour white, leaving the object's shape.
  // silhouettes owns it for as long as the picture shows it.
  auto silhouette = std::make_unique<LLF::Image>(*object->picture);
  for (unsigned x = 0; x < silhouette->GetWidth(); ++x) {
    for (unsigned y = 0; y < silhouette->GetHeight(); ++y) {
      LLF::Color pixel;
      silhouette->GetPixel(&pixel, int(x), int(y));
      pixel.r = pixel.g = pixel.b = 255;
      silhouette->SetPixel(int(x), int(y), &pixel);
    }
  }
  picture.SetImageObject(silhouette.get());
  silhouettes.push_back(std::move(silhouette));
  const float w = float(object->w);
  const float h = float(object->h);
  // The longer side is fitted into a 50-pixel box and the shorter one centred in it. For example,
  // w = 100 and h = 40 give s = 0.5, a 50 x 20 shape moved down by 25 - 10 = 15.
  const float s = std::min(50.0f / w, 50.0f / h);
  picture.SetScale(LLF::Vector2(s, s));
  LLF::Vector2 position = picture.GetPosition();
  if (w > h) {
    position.y += 25.0f - (50.0f / w) * h * 0.5f;
  } else if (h > w) {
    position.x += 25.0f - (50.0f / h) * w * 0.5f;
  }
  picture.SetPosition(position);
  if (board.IsFound(name)) {
    // Alpha 64 marks a found name, the same level FadeLine fades to.
    picture.SetAlpha(64);
  }
}

void GameModeSeek::BuildTextLine(int i, HLF::Label& label) {
  const std::wstring& name = board.GetSearchList()[size_t(i)];
  label.SetText(name);
  if (board.IsFound(name)) {
    label.SetAlpha(64);
  }
  const float width = float(label.GetSize().x);
  const float height = float(label.GetSize().y);
  float textWidth = 0.0f;
  if (LLF::Font* font = label.GetFont()) {
    LLF::TextDrawParams params;
    params.text = name;
    params.color = LLF::Color(255, 255, 255, 255);
    textWidth = float(font->GetTextWidth(params));
  }
  LLF::Vector2 offset;
  // Text wider than the label shrinks it about its middle. For example, width 200 and text 250
  // give s = 0.8 and an x shift of (200 - 160) / 2 = 20.
  if (textWidth > width && textWidth > 0.0f) {
    const float s = width / textWidth;
    label.SetScale(LLF::Vector2(s, s));
    offset = LLF::Vector2((width - width * s) * 0.5f, (height - height * s) * 0.5f);
    label.SetPosition(label.GetPosition().x + offset.x, label.GetPosition().y + offset.y);
  }
  label.SetTransformCenter(LLF::Vector2(width * 0.5f, height * 0.5f));

  const std::wstring effectName =
      L"LevelSeekLine" + LLF::ToString(i + 1) + L"Show" + (label.GetAlpha() == 64 ? L"Found" : L"");
  auto* effect = new HLF::Effect();
  // Without an effect of that name the label stays as built, with no entry animation.
  if (!effect->LoadFromFile(kEffectsFile, effectName)) {
    delete effect;
    return;
  }
  const LLF::Vector2 scale = label.GetScale();
  if (scale.x != 1.0f || scale.y != 1.0f) {
    bool moved = false;
    for (int m = 0; m < effect->GetModifiersCount(); ++m) {
      auto* scaler = dynamic_cast<HLF::Scaler*>(effect->GetModifier(m));
      if (!scaler) {
        continue;
      }
      LLF::Vector2 start;
      LLF::Vector2 end;
      scaler->GetScales(start, end);
      // Scalers keep their start but end at the fitted scale, so the entry animation finishes at
      // the size the text needs.
      scaler->SetScales(start, scale);
      // The scaler shrinks about the transform centre itself, so the
      // centring shift is taken back, once however many scalers there are.
      if (!moved) {
        label.SetPosition(label.GetPosition().x - offset.x, label.GetPosition().y - offset.y);
        moved = true;
      }
    }
  }
  label.AddAndStartEffect(effect);
}

void GameModeSeek::SaveProgress() {
  HLF::Player player;
  player.SetVar(LevelProgressPath(), L"items", board.ItemsValue());
  player.SetVar(LevelProgressPath(), L"itemsFound", board.ItemsFoundValue());
  GameMode::SaveProgress();
}

void GameModeSeek::OnFind(const SeekModeManager::SeekObject& object, const LLF::Vector2& at) {
  ScoreFind(at, &board);
  // Priority objects have their own find sound.
  PlaySound(object.objectClass == SeekModeManager::CLASS_PRIORITY ? L"seek_item_priorityfound"
                                                                  : L"seek_item_found");
  if (hintEmitter) {
    hintEmitter->StopEmitting();
  }
  ShowFoundParticles(at, &board);
  foundOnce = true;
  // The goal is met on the find that completes the list.
  if (board.AllFound()) {
    MeetGoal();
  }
}

void GameModeSeek::OnMiss(const LLF::Vector2& at) {
  CountFastClick();
  ShowWrongMoveParticles(at, &board);
}

void GameModeSeek::FadeLine(int index) {
  HLF::Control* line = displayMode == DISPLAY_SILHOUETTE ? static_cast<HLF::Control*>(GetListPicture(index))
                                                         : static_cast<HLF::Control*>(GetListLabel(index));
  if (!line) {
    return;
  }
  // The line fades from 255 to 64 over 1000, matching the alpha given at build time to lines
  // already found.
  auto* fader = new HLF::Fader(line, new HLF::TimeWarpAccelerate(), nullptr, HLF::Fader::FADE_RANGE, 1000, 0);
  fader->SetFadeRange(255, 64);
  line->AddAndStartModifier(fader);
}

void GameModeSeek::UseHint() {
  if (hintEmitter) {
    // Only one hint runs at a time: while its emitter exists, the request is ignored and no hint
    // is spent.
    return;
  }
  std::vector<const SeekModeManager::SeekObject*> candidates;
  for (const SeekModeManager::SeekObject& object : board.GetObjects()) {
    // Candidates are unfound objects whose names stand in the list; objects off the list are never
    // pointed at.
    if (!object.found && board.IsInSearchList(object.name)) {
      candidates.push_back(&object);
    }
  }
  LLF::Vector2 point;
  if (!candidates.empty()) {
    const size_t n = candidates.size();
    // With a single candidate RandomInt is not called; otherwise the remainder picks one of the n.
    const size_t k = n >= 2 ? size_t(LLF::RandomInt()) % n : 0;
    const SeekModeManager::SeekObject& object = *candidates[k];
    // The hint points at the middle of the object's box: x = 100 with w = 40 gives 120.
    point = LLF::Vector2(object.x + float(object.w) * 0.5f, object.y + float(object.h) * 0.5f);
    WriteLog(L"Hint used. Hint object: " + object.name);
  }
  // GameMode::UseHint runs even with no candidate, and the particles then use the
  // default-constructed point.
  GameMode::UseHint();
  ShowHintParticles(point, &board);
}

void GameModeSeek::Win() {
  // Once results, quit or finished is reached, a second win is ignored.
  if (_current == GMS_STATE_SHOWRESULTS || _current == GMS_STATE_QUIT || _current == GMS_STATE_FINISHED) {
    return;
  }
  FinishWin(GMS_STATE_SHOWRESULTS, 4500, 500);
}

bool GameModeSeek::OnMessage(LLF::Message* msg) {
  // The results' OK leads to the quit state; every other message goes to GameMode.
  if (TakeResultsOk(msg, GMS_STATE_QUIT)) {
    return true;
  }
  return GameMode::OnMessage(msg);
}

void GameModeSeek::DoState() {
  LLF::Log& log = LLF::Log::GetInstance();
  switch (_current) {
    case GM_STATE_HIDECLOCK:
      // Hiding the clock at the start shows the Seek goal help.
      ShowHelpMessage(HELP_SEEK_GOAL);
      break;
    case GMS_STATE_SHOWRESULTS:
      log.Write(L"GameModeSeek::DoState() - GMS_STATE_SHOWRESULTS");
      FadeClockOut();
      // The panel and the scene's frame fade away together: the scene and
      // what goes on from it under the panel stand as one picture.
      for (HLF::Control* over : {menuButton ? menuButton->GetParent() : nullptr, frame}) {
        if (over) {
          over->AddAndStartModifier(new HLF::Fader(over, nullptr, nullptr, HLF::Fader::FADE_FALL, 1500, 0));
        }
      }
      OpenResults(true);
      SaveWonLevel();
      break;
    case GMS_STATE_QUIT:
      log.Write(L"GameModeSeek::DoState() - GMS_STATE_QUIT");
      StartLeavingFade(GMS_STATE_FINISHED);
      break;
    case GMS_STATE_FINISHED:
      log.Write(L"GameModeSeek::DoState() - GMS_STATE_FINISHED");
      // The finished state ends the level and skips GameMode::DoState, which every other state
      // runs afterwards.
      FinishLevel();
      return;
    default:
      break;
  }
  GameMode::DoState();
}
