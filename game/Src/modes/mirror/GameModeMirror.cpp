/*
 * Runs the Mirror mode over StripGameMode. It holds the MirrorModeManager board by value, points
 * the base's manager at it and answers the board's calls: a find scores, updates the
 * differences-left label and adds particles, and a miss counts a fast click. Progress is one
 * "true"/"false" profile variable per difference. SaveProgress writes it, and RestoreProgress
 * replays each stored find through the board. The win is a chain of states in DoState, each
 * scheduling the next with ChangeState and a delay: highlights fade, the halves dim, the joined
 * picture rises, an optional zoom runs, then the results and the quit.
 */
#include "modes/mirror/GameModeMirror.h"

#include "core/Log.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "map/ZentaLevelMap.h"
#include "math/Color.h"
#include "model/ControlFactory.h"
#include "model/GameServices.h"
#include "model/XmlDocEx.h"
#include "modifiers/Effect.h"
#include "modifiers/Fader.h"
#include "modifiers/MoverTo.h"
#include "modifiers/Scaler.h"
#include "modifiers/TimeWarpAccelerate.h"
#include "particles/Emitter.h"
#include "shell/Game.h"
#include "shell/Player.h"
#include "sound/ISoundDriver.h"
#include "sound/SoundSystem.h"
#include "ui/StatsDialog.h"
#include "widgets/Label.h"
#include "widgets/StaticImage.h"

namespace {

const wchar_t kEffectsFile[] = L"scripts/effects.xml";
const wchar_t kParticlesFile[] = L"scripts/psystems.xml";
const wchar_t kSection[] = L"levui/level_mirror";
const wchar_t kDiffLeftVar[] = L"lm_diff_left";
const wchar_t kLabelHide[] = L"LevelMirrorDiffLabelHide";
const wchar_t kLabelShow[] = L"LevelMirrorDiffLabelShow";
const wchar_t kTimerBlockShow[] = L"LevelMirrorTimerBlockShow";
const wchar_t kComplete[] = L"MirrorLevelComplete";

constexpr unsigned kHighlightStepMs = 200;
constexpr unsigned kHighlightFadeMs = 300;
// The halves dim to black, then the joined picture comes up from it.
constexpr unsigned kHalvesOutMs = 500;
constexpr unsigned kJoinedInMs = 700;
constexpr unsigned kUnionMs = 2000;
constexpr unsigned kZoomMs = 4000;
constexpr unsigned kZoomFadeDelayMs = 3500;
constexpr unsigned kZoomFadeMs = 1000;
constexpr unsigned kZoomStateMs = 4500;
constexpr unsigned kQuitMs = 250;

// Returns null when the named effect fails to load, deleting the half-built one, so every caller
// tests the result. Only a non-null receiver is registered, and OnMessage matches messages from it
// by sender.
HLF::Effect* NewEffect(const std::wstring& name, LLF::MessageReceiver* receiver) {
  auto* effect = new HLF::Effect();
  if (!effect->LoadFromFile(kEffectsFile, name)) {
    delete effect;
    return nullptr;
  }
  if (receiver) {
    effect->AddReceiver(receiver);
  }
  return effect;
}

// Null controls are ignored, so callers pass overlays or the frame without testing them. The fade
// starts after delay ms and lasts ms. By default it falls (fades out).
void Fade(HLF::Control* control, unsigned ms, unsigned delay, bool accelerate,
          int type = HLF::Fader::FADE_FALL) {
  if (control) {
    control->AddAndStartModifier(new HLF::Fader(control, accelerate ? new HLF::TimeWarpAccelerate() : nullptr,
                                                nullptr, type, ms, delay));
  }
}

}  // namespace

// The board is a member, so manager points into this object; SetOwnerMode lets the board report
// finds and misses and read the mode's state.
GameModeMirror::GameModeMirror()
    : StripGameMode({L"GameModeMirror", L"LEVEL_MIRROR", L"diff_left_count_label", kTimerBlockShow}) {
  uiSection = kSection;
  clockEffectPrefix = L"LevelMirror";
  scoreEffectPrefix = L"LevelMirror";
  particlePrefix = L"MirrorLevel";
  manager = &board;
  board.SetOwnerMode(this);
}

GameModeMirror::~GameModeMirror() {
  // The hint's particles live on the board, which goes with this object.
  RemoveHintEmitter();
  labelHideEffect = nullptr;
  Dispose(overlayLayer);
  Dispose(keptPicture);
  DetachManager();
}

// For example, difference 3 is stored under "diff_collected_3"; the index follows the order of the
// differences in the level, so reordering them there shifts stored progress.
std::wstring GameModeMirror::CollectedKey(int i) {
  return L"diff_collected_" + LLF::ToString(i);
}

bool GameModeMirror::BuildBoard(LLF::XmlElement& level) {
  return board.LoadBoard(level);
}

// The layer itself is not rendered; only its children draw, the highlights from ShowFound and the
// find and wrong-move particles.
void GameModeMirror::AddOverBoard(HLF::Control& layer) {
  overlayLayer = new HLF::Control(L"mirror_overlays");
  overlayLayer->SetPosition(0.0f, 0.0f);
  overlayLayer->SetSize(800, 600);
  overlayLayer->SetRenderable(false);
  layer.AddChild(overlayLayer);
}

// A missing variable keeps the default "false"; only the exact text "true" counts. ShowFound marks
// the difference found before the label reads LeftCount.
void GameModeMirror::RestoreProgress() {
  HLF::Player player;
  const std::wstring path = LevelProgressPath();
  std::vector<MirrorDifference>& differences = board.GetDifferences();
  for (size_t i = 0; i < differences.size(); ++i) {
    std::wstring value = L"false";
    player.GetVar(path, CollectedKey(static_cast<int>(i)), value);
    if (value == L"true") {
      board.ShowFound(differences[i]);
    }
  }
  UpdateDiffLeftLabel();
  ShowLevelNumber();
}

// Every difference is written, found or not, so an earlier "true" is overwritten when the
// difference is no longer found.
void GameModeMirror::SaveProgress() {
  HLF::Player player;
  const std::wstring path = LevelProgressPath();
  const std::vector<MirrorDifference>& differences = board.GetDifferences();
  for (size_t i = 0; i < differences.size(); ++i) {
    player.SetVar(path, CollectedKey(static_cast<int>(i)), differences[i].found ? L"true" : L"false");
  }
  GameMode::SaveProgress();
}

// The text is the game's string variable followed by the count of unfound differences; without a
// Game the prefix is empty.
void GameModeMirror::UpdateDiffLeftLabel() {
  HLF::Label* diffLeftLabel = StripLabel();
  if (!diffLeftLabel) {
    return;
  }
  HLF::Game* game = HLF::Game::GetInstance();
  const std::wstring prefix = game ? game->GetStringVar(kDiffLeftVar) : std::wstring();
  diffLeftLabel->SetText(prefix + LLF::ToString(board.LeftCount()));
}

// Only one hint runs at a time. k picks among the unfound differences in list order: with 4 left
// and RandomInt() % 4 == 2, the third unfound one is chosen and the particles go to the centre of
// its rectangle. With none left, centre stays at (0, 0).
void GameModeMirror::UseHint() {
  if (hintEmitter) {
    return;
  }
  std::vector<MirrorDifference>& differences = board.GetDifferences();
  const int n = board.LeftCount();
  const int k = n > 1 ? LLF::RandomInt() % n : 0;
  LLF::Vector2 centre(0.0f, 0.0f);
  int seen = 0;
  for (size_t i = 0; i < differences.size(); ++i) {
    const MirrorDifference& d = differences[i];
    if (d.found) {
      continue;
    }
    if (seen++ == k) {
      centre = LLF::Vector2(d.x + static_cast<float>(d.w) * 0.5f, d.y + static_cast<float>(d.h) * 0.5f);
      LLF::Log::GetInstance().Write(L"Hint used. Hint object num: " + LLF::ToString(static_cast<int>(i)));
      break;
    }
  }
  // The base UseHint runs before the particles start.
  GameMode::UseHint();
  ShowHintParticles(centre, &board);
}

void GameModeMirror::OnFound(MirrorDifference& difference, const LLF::Vector2& p) {
  foundOnce = true;
  ScoreFind(p);
  if (HLF::Label* diffLeftLabel = StripLabel()) {
    // With this as receiver, the number changes in OnMessage when the hide effect reports.
    labelHideEffect = NewEffect(kLabelHide, this);
    if (labelHideEffect) {
      diffLeftLabel->AddAndStartEffect(labelHideEffect);
    } else {
      // No effect to wait for: the number changes now.
      UpdateDiffLeftLabel();
    }
    if (HLF::Effect* show = NewEffect(kLabelShow, nullptr)) {
      diffLeftLabel->AddAndStartEffect(show);
    }
  }
  board.ShowFound(difference);
  PlaySound(L"mirror_difference_found");
  // Any find stops the hint's particles, not only a find of the hinted difference.
  if (hintEmitter) {
    hintEmitter->Stop();
  }
  ShowFoundParticles(p, overlayLayer);
}

void GameModeMirror::OnMiss(const LLF::Vector2& p) {
  CountFastClick();
  ShowWrongMoveParticles(p, overlayLayer);
}

bool GameModeMirror::OnMessage(LLF::Message* msg) {
  if (TakeResultsOk(msg, GMM_STATE_QUIT)) {
    return true;
  }
  // The pointer is cleared first so that only one message from the hide effect updates the label.
  if (msg && labelHideEffect && msg->GetSender() == static_cast<LLF::MessageSender*>(labelHideEffect)) {
    labelHideEffect = nullptr;
    UpdateDiffLeftLabel();
    return true;
  }
  return GameMode::OnMessage(msg);
}

// Each case runs once on entering its state; the base DoState runs after every case.
void GameModeMirror::DoState() {
  LLF::Log& log = LLF::Log::GetInstance();
  switch (_current) {
    case GM_STATE_HIDECLOCK:
      ShowHelpMessage(HELP_MIRROR_GOAL);
      break;
    case GMM_STATE_STARTANIM: {
      log.Write(L"GameModeMirror::DoState() - GMM_STATE_STARTANIM");
      SaveAndFadeClock();
      const std::vector<MirrorFoundPair>& found = board.GetFoundList();
      for (size_t j = 0; j < found.size(); ++j) {
        // Pairs light in turn: the pair with j = 2 starts at 400 ms and fades over 300 ms.
        const unsigned delay = kHighlightStepMs * static_cast<unsigned>(j);
        Fade(found[j].firstOverlay, kHighlightFadeMs, delay, false);
        Fade(found[j].secondOverlay, kHighlightFadeMs, delay, false);
      }
      // Then the halves and the strip dim to black: no frame shows the
      // halves moving over each other or over the joined picture, which
      // would double every object between them. The wide picture behind
      // them would show through as they dim.
      if (HLF::StaticImage* wide = board.GetWideBackdrop()) {
        wide->SetVisible(false);
      }
      // The screen clears to black, so the dimming halves go to black.
      if (HLF::Game* game = HLF::Game::GetInstance()) {
        game->SetClearSettings(true, LLF::Color(0, 0, 0, 255));
      }
      // With 5 finds this is 200 * 5 + 300 = 1300 ms. The last pair starts at 800 ms and ends at
      // 1100 ms, the halves dim from 1300 ms, and the next state comes at 1800 ms.
      const unsigned highlightsMs = kHighlightStepMs * static_cast<unsigned>(found.size()) + kHighlightFadeMs;
      Fade(&board, kHalvesOutMs, highlightsMs, false);
      Fade(GetFrame(), kHalvesOutMs, highlightsMs, false);
      ChangeState(GMM_STATE_UNIONSIDES, highlightsMs + kHalvesOutMs);
      PlaySound(L"mirror_sides_anim");
      break;
    }
    case GMM_STATE_UNIONSIDES: {
      log.Write(L"GameModeMirror::DoState() - GMM_STATE_UNIONSIDES");
      // The highlights and particles go with the halves.
      if (overlayLayer) {
        overlayLayer->SetVisible(false);
      }
      // On the dark board the halves give way to the joined picture: the
      // level's wide picture, or the left half alone in the middle.
      if (HLF::StaticImage* right = board.GetRightSide()) {
        right->SetVisible(false);
      }
      HLF::StaticImage* wide = board.GetWideBackdrop();
      if (wide) {
        wide->SetVisible(true);
      }
      if (HLF::StaticImage* left = board.GetLeftSide()) {
        if (wide) {
          left->SetVisible(false);
        } else {
          // Shifted right by half of kHalfWidth so the lone half stands in the middle.
          left->SetPosition(MirrorModeManager::kHalfWidth * 0.5f, 0.0f);
        }
      }
      // The board comes back up from black over 700 ms, now showing the joined picture.
      Fade(&board, kJoinedInMs, 0, false, HLF::Fader::FADE_RISE);
      HLF::Control* control = HLF::ControlFactory::GetInstance().LoadNamedObjectFromXml(
          kParticlesFile, L"particlesystems", kComplete);
      // The loaded object may be null or not an emitter; then it is deleted and a warning logged,
      // and the win goes on without particles.
      if (auto* emitter = dynamic_cast<HLF::Emitter*>(control)) {
        board.AddChild(emitter);
        emitter->Start(0);
      } else {
        delete control;
        log.Write(std::wstring(L"Warning: GameModeMirror - no emitter \"") + kComplete + L"\" in " +
                  kParticlesFile + L".");
      }
      ChangeState(GMM_STATE_ZOOMIMG, kUnionMs);
      break;
    }
    case GMM_STATE_ZOOMIMG:
      log.Write(L"GameModeMirror::DoState() - GMM_STATE_ZOOMIMG");
      // The level's wide picture already fills the screen, sharp: a zoom
      // would only blur and crop it. The half alone zooms out of view.
      if (HLF::StaticImage* left = board.GetWideBackdrop() ? nullptr : board.GetLeftSide()) {
        left->AddAndStartModifier(
            new HLF::Scaler(left, nullptr, LLF::Vector2(1.0f, 1.0f), LLF::Vector2(2.0f, 2.0f), kZoomMs, 0));
        left->AddAndStartModifier(new HLF::MoverTo(left, nullptr, LLF::Vector2(0.0f, -300.0f), kZoomMs, 0));
        Fade(left, kZoomFadeMs, kZoomFadeDelayMs, true);
      }
      ChangeState(GMM_STATE_SHOWRESULTS, kZoomStateMs);
      break;
    case GMM_STATE_SHOWRESULTS:
      log.Write(L"GameModeMirror::DoState() - GMM_STATE_SHOWRESULTS");
      // The hidden board is not drawn: its wide picture goes under the level
      // so that the results stand over the level's picture.
      if (HLF::StaticImage* wide = board.TakeWideBackdrop()) {
        HLF::Control* layer = GameLayer();
        if (layer && layer->AddChildFront(wide)) {
          keptPicture = wide;
        } else {
          delete wide;
        }
      }
      ShowResultsOverBoard(true, true);
      break;
    case GMM_STATE_QUIT:
      log.Write(L"GameModeMirror::DoState() - GMM_STATE_QUIT");
      // Music is stopped directly, then the fade and the quit share the same 250 ms.
      if (music) {
        if (LLF::ISoundDriver* driver = LLF::SoundSystem::GetInstance().GetCurrentDriver()) {
          driver->StopMusic(music);
        }
      }
      FadeMusic(kQuitMs);
      ChangeState(GM_STATE_QUIT, kQuitMs);
      break;
    default:
      break;
  }
  GameMode::DoState();
}
