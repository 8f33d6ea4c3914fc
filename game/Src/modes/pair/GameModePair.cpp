#include "modes/pair/GameModePair.h"

#include <algorithm>
#include <cwchar>

#include "core/Log.h"
#include "core/StringUtils.h"
#include "map/ProfileNumbers.h"
#include "map/ZentaLevelMap.h"
#include "model/ControlFactory.h"
#include "model/XmlDocEx.h"
#include "modes/pair/PairModeScene.h"
#include "modifiers/Effect.h"
#include "modifiers/Fader.h"
#include "particles/Emitter.h"
#include "shell/Game.h"
#include "shell/Player.h"
#include "sound/SoundSystem.h"
#include "ui/StatsDialog.h"
#include "widgets/Label.h"
#include "xml/XmlElement.h"

namespace {

const wchar_t kEffectsFile[] = L"scripts/effects.xml";
const wchar_t kSection[] = L"levui/level_pair";
const wchar_t kSceneNumberVar[] = L"lp_scene_num";
const wchar_t kTimerBlockShow[] = L"LevelPairTimerBlockShow";

const wchar_t kCurrentScene[] = L"current_scene";
const wchar_t kSceneLeft[] = L"scene_left";
const wchar_t kSceneRight[] = L"scene_right";
const wchar_t kSceneLeftName[] = L"scene_left_name";
const wchar_t kSceneRightName[] = L"scene_right_name";
// Each value of the scene's start is kept under its statistic's name after
// this prefix.
const wchar_t kStartPrefix[] = L"scene_start_";

}  // namespace

GameModePair::GameModePair()
    : StripGameMode({L"GameModePair", L"LEVEL_PAIR", L"scene_number", kTimerBlockShow}) {
  uiSection = kSection;
  clockEffectPrefix = L"LevelPair";
  scoreEffectPrefix = L"LevelPair";
  particlePrefix = L"PairLevel";
  board.SetOwnerMode(this);
  manager = &board;
}

GameModePair::~GameModePair() {
  // The hint's particles live on the board, which goes with this object.
  RemoveHintEmitter();
  DetachManager();
}

HLF::Effect* GameModePair::StartPairEffect(HLF::Control* control, const std::wstring& name,
                                           LLF::MessageReceiver* receiver) {
  if (!control) {
    return nullptr;
  }
  auto* effect = new HLF::Effect();
  if (!effect->LoadFromFile(kEffectsFile, name)) {
    delete effect;
    return nullptr;
  }
  if (receiver) {
    effect->AddReceiver(receiver);
  }
  control->AddAndStartEffect(effect);
  return effect;
}

int GameModePair::PairFindPoints(int ms) {
  const long long points = (static_cast<long long>(kFindWindowMs) - ms) * 20 / 1000;
  return points > 0 ? static_cast<int>(points) : 0;
}

bool GameModePair::BuildBoard(LLF::XmlElement& level) {
  return board.LoadScenes(level);
}

void GameModePair::RestoreProgress() {
  HLF::Player player;
  const std::wstring path = LevelProgressPath();
  std::wstring left;
  std::wstring right;
  std::wstring leftName;
  std::wstring rightName;
  // One of the level's scenes; another is none, and the level starts at
  // its first scene with nothing found (the names were another scene's).
  const double last = static_cast<double>(board.GetScenes().size()) - 1.0;
  int index = 0;
  bool asStored = true;
  // Until a stored mark says otherwise, the scene begins with the
  // statistics as they stand.
  MarkSceneStart();
  if (ReadProfileNumber(player, path, kCurrentScene, HLF::NumberRange{0.0, last, false}, 0, index,
                        &asStored)) {
    if (asStored) {
      player.GetVar(path, kSceneLeft, left);
      player.GetVar(path, kSceneRight, right);
      player.GetVar(path, kSceneLeftName, leftName);
      player.GetVar(path, kSceneRightName, rightName);
      if (!ReadSceneMark()) {
        // Stored without its mark: the first scene began with the level;
        // where a later one began is not known.
        sceneStart = SceneMark{};
        sceneStartKnown = index == 0;
      }
    } else {
      // The level starts over from its first scene.
      ForgetFinds(L"the stored scene of the Pair level is none of its scenes");
      MarkSceneStart();
    }
  }
  board.RestoreProgress(index, left, leftName, right, rightName);
  UpdateSceneNumberLabel();
}

void GameModePair::SaveProgress() {
  HLF::Player player;
  const std::wstring path = LevelProgressPath();
  player.SetVar(path, kCurrentScene, LLF::ToString(board.GetCurrentIndex()));
  // No scene takes clicks during a slide or after the win: its names would
  // be the old scene's, so empty ones are written.
  const PairModeScene* scene = board.GetCurrentScene();
  player.SetVar(path, kSceneLeft, scene ? scene->GetMissingLeft() : std::wstring());
  player.SetVar(path, kSceneRight, scene ? scene->GetMissingRight() : std::wstring());
  player.SetVar(path, kSceneLeftName, scene ? scene->GetSavedMissingLeft() : std::wstring());
  player.SetVar(path, kSceneRightName, scene ? scene->GetSavedMissingRight() : std::wstring());
  // Without a known start, an older save's mark belongs to another moment:
  // what is left of it must not be read as this scene's start.
  for (const auto& [statistic, value] : sceneStart.Values()) {
    const std::wstring key = kStartPrefix + std::wstring(statistic);
    if (sceneStartKnown) {
      player.SetVar(path, key, LLF::ToString(*value));
    } else {
      player.RemoveVar(path, key);
    }
  }
  GameMode::SaveProgress();
}

void GameModePair::MarkSceneStart() {
  sceneStart = {levelScore, fastestFindMs, longestFindMs, sinceLastFindMs, elapsedMs};
  sceneStartKnown = true;
}

bool GameModePair::ReadSceneMark() {
  HLF::Player player;
  const std::wstring path = LevelProgressPath();
  SceneMark mark;
  // Each value is read as its statistic is read (its range and its value
  // with nothing played).
  const auto statistics = Statistics();
  for (const auto& [name, value] : mark.Values()) {
    const auto statistic =
        std::find_if(statistics.begin(), statistics.end(),
                     [name = name](const Statistic& s) { return std::wcscmp(s.attribute, name) == 0; });
    if (statistic == statistics.end() ||
        !ReadProfileNumber(player, path, kStartPrefix + std::wstring(name),
                           HLF::NumberRange{0.0, static_cast<double>(statistic->most)}, statistic->fresh,
                           *value)) {
      return false;
    }
  }
  // A scene can't have begun later than the level's time now, nor with
  // more score than the level has.
  mark.elapsedMs = std::min(mark.elapsedMs, elapsedMs);
  mark.levelScore = std::min(mark.levelScore, levelScore);
  sceneStart = mark;
  return true;
}

void GameModePair::StartSceneOver() {
  if (!sceneStartKnown) {
    ForgetFinds(L"the stored scene of the Pair level starts over and where it began is not stored");
    MarkSceneStart();
    return;
  }
  LLF::Log::GetInstance().Write(L"Warning: GameModePair - the scene " +
                                LLF::ToString(board.GetCurrentIndex() + 1) + L" of \"" + levelKey +
                                L"\" starts over; its score and finds go back to its start.");
  levelScore = sceneStart.levelScore;
  fastestFindMs = sceneStart.fastestFindMs;
  longestFindMs = sceneStart.longestFindMs;
  sinceLastFindMs = AddScores(sceneStart.sinceLastFindMs, elapsedMs - sceneStart.elapsedMs);
}

void GameModePair::UpdateSceneNumberLabel() {
  HLF::Label* sceneNumberLabel = StripLabel();
  if (!sceneNumberLabel) {
    return;
  }
  HLF::Game* game = HLF::Game::GetInstance();
  const std::wstring prefix = game ? game->GetStringVar(kSceneNumberVar) : std::wstring();
  sceneNumberLabel->SetText(prefix + LLF::ToString(board.GetCurrentIndex() + 1) + L"/" +
                            LLF::ToString(static_cast<int>(board.GetScenes().size())));
}

void GameModePair::UseHint() {
  PairModeScene* scene = board.GetCurrentScene();
  if (hintEmitter || !scene) {
    return;
  }
  // The left pane's odd item first.
  const std::wstring& target =
      scene->GetMissingRight().empty() ? scene->GetMissingLeft() : scene->GetMissingRight();
  if (target.empty()) {
    return;
  }
  LLF::Vector2 point(0.0f, 0.0f);
  if (HLF::Control* item = scene->FirstItemNamed(target)) {
    point = PairModeScene::CentreOf(*item);
  }
  GameMode::UseHint();
  ShowHintParticles(point, &board);
}

void GameModePair::OnItemFound(const LLF::Vector2& centre) {
  ScoreFind(centre, nullptr, &PairFindPoints);
  PlaySound(L"mirror_difference_found");
  if (hintEmitter) {
    hintEmitter->Stop();
  }
}

void GameModePair::OnWrongItem() {
  ShowHelpMessage(HELP_PAIR_TIME_PENALTY);
  DecreaseTime(kWrongItemPriceMs, false);
}

bool GameModePair::OnMessage(LLF::Message* msg) {
  if (TakeResultsOk(msg, GMP_STATE_QUIT)) {
    return true;
  }
  return GameMode::OnMessage(msg);
}

void GameModePair::DoState() {
  LLF::Log& log = LLF::Log::GetInstance();
  switch (_current) {
    case GM_STATE_HIDECLOCK:
      ShowHelpMessage(HELP_PAIR_GOAL);
      break;
    case GMP_STATE_STARTANIM:
      log.Write(L"GameModePair::DoState() - GMP_STATE_STARTANIM");
      SaveAndFadeClock();
      ChangeState(GMP_STATE_SHOWRESULTS, 0);
      break;
    case GMP_STATE_SHOWRESULTS:
      log.Write(L"GameModePair::DoState() - GMP_STATE_SHOWRESULTS");
      // The results without a dip of the music.
      ShowResultsOverBoard(false, false);
      return;
    case GMP_STATE_QUIT:
      log.Write(L"GameModePair::DoState() - GMP_STATE_QUIT");
      StartLeavingFade(GMP_STATE_FINISHED);
      break;
    case GMP_STATE_FINISHED:
      log.Write(L"GameModePair::DoState() - GMP_STATE_FINISHED");
      FinishLevel();
      return;
    default:
      break;
  }
  GameMode::DoState();
}
