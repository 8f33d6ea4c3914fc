/*
 * Builds and runs the main menu scene and its wallpaper gallery as a state machine: DoState takes
 * the actions of each state entered, and OnMessage moves between states as loaders, effects,
 * faders, buttons and dialogs report. Loading starts in MM_STATE_INIT; the loader's end builds the
 * scene, and the end of the scroll's show effect opens MM_STATE_MENU. Play fades out to
 * ZENTAMM_STATE_LOADMAP, which sends MENU_MSG_PLAY, and Quit fades out and then sends an empty
 * message. The gallery button goes through loading, building, page turns and a zoomed large view.
 * screenFader, pageFlipEffect and the dialog pointers are handles matched against message senders
 * and cleared once used, so only the newest one drives the state.
 */
#include "flow/ZentaMainMenu.h"

#include "core/Exception.h"
#include "core/Log.h"
#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "dialogs/Dialog.h"
#include "flow/TheZentaScript.h"
#include "flow/TheZentaVoyage.h"
#include "image/ImagesManager.h"
#include "map/WallpaperMask.h"
#include "map/ZentaLevelMap.h"
#include "math/Color.h"
#include "model/ControlFactory.h"
#include "modifiers/AudioFader.h"
#include "modifiers/Effect.h"
#include "modifiers/Fader.h"
#include "modifiers/Mover.h"
#include "modifiers/MoverTo.h"
#include "modifiers/Scaler.h"
#include "modifiers/TimeWarpAccelerate.h"
#include "modifiers/TimeWarpDecelerate.h"
#include "shell/Game.h"
#include "sound/ISoundDriver.h"
#include "sound/SoundSystem.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/StaticImage.h"

namespace {

// RunEffect looks up every effect it starts by name in this file.
const wchar_t kEffectsFile[] = L"scripts/effects.xml";
const wchar_t kEasyModeSection[] = L"dialog";
// The length of each menu screen fade and of the menu music's fade-out; the gallery's zoom fades
// use their own lengths.
constexpr unsigned kFadeMs = 1000;
// One pass of the top background's band from kBandStart to 0 takes this long. Its end makes
// RestartBackgroundScroll start another pass, so the band loops.
constexpr unsigned kBandLoopMs = 50000;
// The band starts 1024 pixels to the left and moves right until its x is 0.
constexpr float kBandStart = -1024.0f;
// Where the scene's parts stand (the scroll and the logo within the lower
// background, centred on the 800-pixel screen).
constexpr float kBottomTop = 88.0f;
// The left column starts 64 pixels past the left edge and the right one at x 800, the right edge;
// their show and hide effects decide where they go after that.
constexpr float kColumnLeftX = -64.0f;
constexpr float kColumnRightX = 800.0f;
constexpr float kScreenCentre = 400.0f;
// The screen's size in pixels. It gives a holder its size when its picture is missing and bounds
// the large view.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// The scroll's top within the lower background; its x is set so that it is centred.
constexpr float kScrollTop = 100.0f;
// The logo is placed in the lower background's coordinates, 50 pixels above that background's top.
constexpr float kLogoTop = -50.0f;

// The gallery.
const wchar_t kImagesFile[] = L"scripts/images.xml";
// The dialogs the gallery opens: no wallpaper unlocked, a wallpaper set, and a wallpaper that
// could not be set.
const wchar_t kBlockedDialogFile[] = L"scripts/dialogs/dlg_galleryblocked.xml";
const wchar_t kWallpaperSetFile[] = L"scripts/dialogs/dlg_wallpaperset.xml";
const wchar_t kWallpaperFailedFile[] = L"scripts/dialogs/dlg_wallpaperfailed.xml";
const wchar_t kDialogSection[] = L"dialog";
// A preview frame's picture; "_over" is appended while the mouse is on the frame.
const wchar_t kFrameImage[] = L"gallery_thumb_frame";
// The previews show their number after this prefix of their name.
const wchar_t kPreviewPrefix[] = L"preview";
// The first page's previews come in once the screen has cleared.
constexpr unsigned kGalleryShowDelayMs = 1000;
// The delay given to ChangeState once a new page has been shown. The gallery state, which turns
// the ribbon back on, follows after it.
constexpr unsigned kPageTurnMs = 500;
// The delay given to ChangeState when the large view opens and when it is taken down, before its
// ribbon takes input.
constexpr unsigned kBigPreviewMs = 1000;
// The large view is never taller than this many pixels, whatever the picture's size.
constexpr float kBigPreviewHeight = 600.0f;
// The time the thumbnail takes to fly to the large view and to fly back.
constexpr unsigned kZoomMs = 1000;
// The zoom's fader starts when the kZoomMs flight ends. Its end, after the thumbnail has landed,
// opens the large view.
constexpr unsigned kZoomFadeMs = 300;
// Shrinking back waits this long. It is also the length of the fader whose end takes the view
// down.
constexpr unsigned kUnzoomDelayMs = 150;
// Turning back, the new previews drop in from above.
constexpr float kShowDownRise = 64.0f;
// The desktop's "fit, keeping the aspect".
constexpr int kWallpaperStyleFit = 3;

// Pads 1 to 9 with a zero: 7 gives "07", and 12 stays "12".
std::wstring TwoDigits(int number) {
  return (number < 10 ? L"0" : L"") + LLF::ToString(number);
}

// The names are indexed by the state's number, and the two page-turn states share one name. Any
// other number gives null, and DoState then neither logs nor acts.
const wchar_t* StateName(int state) {
  static const wchar_t* const kNames[] = {
      L"MM_STATE_INIT",
      L"MM_STATE_MENU",
      L"MM_STATE_QUITING",
      L"ZENTAMM_STATE_MENUTOGALLERY",
      L"ZENTAMM_STATE_GALLERY_LOADRESOURCES",
      L"ZENTAMM_STATE_GALLERY_FADEOUT",
      L"ZENTAMM_STATE_GALLERY",
      L"ZENTAMM_STATE_GALLERY_SHOWNEXT/PREV",
      L"ZENTAMM_STATE_GALLERY_SHOWNEXT/PREV",
      L"ZENTAMM_STATE_GALLERY_BIGPREVIEW",
      L"ZENTAMM_STATE_GALLERY_FADEIN",
      L"ZENTAMM_STATE_GALLERYTOMENU",
      L"ZENTAMM_STATE_MENUTOMAP",
      L"ZENTAMM_STATE_LOADMAP",
  };
  return state >= 0 && state < int(std::size(kNames)) ? kNames[state] : nullptr;
}

// Null when no game exists; PlayMenuMusic then starts no fade-in.
HLF::Control* GameLayer() {
  HLF::Game* game = HLF::Game::GetInstance();
  return game ? game->GetGameLayer() : nullptr;
}

LLF::ISoundDriver* SoundDriver() {
  return LLF::SoundSystem::GetInstance().GetCurrentDriver();
}

}  // namespace

// The menu is built hidden, because the script makes it while the splash is still on screen.
ZentaMainMenu::ZentaMainMenu(LLF::MessageReceiver* receiver) : HLF::MainMenu(receiver) {
  SetRenderable(false);
  SetName(L"MainMenu");
}

ZentaMainMenu::~ZentaMainMenu() {
  // Before the menu's sounds are unloaded: the options dialog stops its
  // test sound as it goes.
  CloseDialogs();
  // The loaders stop reporting to a menu that is being destroyed before their assets are unloaded.
  menuLoader.RemoveReceiver(this);
  menuLoader.UnloadAssets();
  galleryLoader.RemoveReceiver(this);
  // A game that ends on the gallery frees its pictures here, as leaving it
  // would have.
  if (galleryAssetsHeld) {
    galleryLoader.UnloadAssets();
  }
  // A wallpaper loaded for the large view belongs to no loader list, so it is freed here.
  if (bigPreviewImage) {
    LLF::ImagesManager::GetInstance().FreeImage(bigPreviewImage);
  }
}

// True only for a message sent by object. A null object matches nothing, so a cleared handle (a
// finished fader, a closed dialog) never claims a message.
bool ZentaMainMenu::From(const LLF::Message& msg, const LLF::Object* object) const {
  return object && msg.GetSender() == object;
}

HLF::Control* ZentaMainMenu::GetGalleryButton() const {
  return galleryButton;
}

// Takes the actions of entering _current; the states that wait for something are left again
// through OnMessage.
void ZentaMainMenu::DoState() {
  const wchar_t* name = StateName(_current);
  if (!name) {
    return;
  }
  LLF::Log::GetInstance().Write(std::wstring(L"ZentaMainMenu::DoState() - ") + name);
  switch (_current) {
    case MM_STATE_INIT:
      // Removed before it is added, so a second pass through INIT does not register the menu
      // twice.
      menuLoader.RemoveReceiver(this);
      menuLoader.AddReceiver(this);
      LoadMenuResources();
      if (HLF::Game* game = HLF::Game::GetInstance()) {
        // The screen clears to white while the assets load. Build, or the end of its scroll
        // effect, turns the clearing off again.
        game->SetClearSettings(true, LLF::Color(255, 255, 255, 255));
      }
      break;
    case MM_STATE_MENU:
      SetControlsEnabled(true);
      break;
    case MM_STATE_QUITING:
      // The screen and the music fade together. In OnMessage, the end of this fader sends the
      // empty message that ends the menu.
      StartScreenFade(HLF::Fader::FADE_RISE);
      StartMusicFadeOut();
      SetControlsEnabled(false);
      break;
    case ZENTAMM_STATE_MENUTOGALLERY:
      // The end of this fader moves the menu to loading the gallery, in OnGalleryMessage.
      ShowColumns(false);
      StartScreenFade(HLF::Fader::FADE_RISE);
      SetControlsEnabled(false);
      break;
    case ZENTAMM_STATE_GALLERY_LOADRESOURCES:
      StartGalleryLoad();
      break;
    case ZENTAMM_STATE_GALLERY_FADEOUT:
      if (!BuildGallery()) {
        // The screen is black: it clears over the menu again.
        ChangeState(ZENTAMM_STATE_GALLERYTOMENU, 0);
      }
      break;
    case ZENTAMM_STATE_GALLERY:
      if (ribbon) {
        ribbon->SetEnabled(true);
      }
      break;
    case ZENTAMM_STATE_GALLERY_SHOWNEXT:
    case ZENTAMM_STATE_GALLERY_SHOWPREV:
      // Both page-turn states share one handler; the state entered gives the direction.
      ShowGalleryPage(_current == ZENTAMM_STATE_GALLERY_SHOWNEXT);
      break;
    case ZENTAMM_STATE_GALLERY_BIGPREVIEW:
      // The wide ribbon's buttons come on only after the delay set in OpenBigPreview.
      if (ribbonWide) {
        ribbonWide->SetEnabled(true);
      }
      break;
    case ZENTAMM_STATE_GALLERY_FADEIN:
      if (ribbon) {
        // The ribbon hides while the screen fades. The fader's end leads to
        // ZENTAMM_STATE_GALLERYTOMENU.
        RunEffect(L"GalleryRibbonHide", ribbon, this);
        ribbon->SetEnabled(false);
      }
      StartScreenFade(HLF::Fader::FADE_RISE);
      break;
    case ZENTAMM_STATE_GALLERYTOMENU:
      LeaveGallery();
      break;
    case ZENTAMM_STATE_MENUTOMAP:
      ShowColumns(false);
      StartScreenFade(HLF::Fader::FADE_RISE);
      SetControlsEnabled(false);
      break;
    case ZENTAMM_STATE_LOADMAP:
      // Hands Play to the menu's receivers; the menu does nothing more here.
      SendCode(MENU_MSG_PLAY);
      break;
    default:
      break;
  }
}

// LoadMenuResources reads the lists in this order: the first one replaces the loader's lists, and
// the others are added to it.
const std::vector<ZentaMainMenu::ResourceList>& ZentaMainMenu::ResourceLists() {
  static const std::vector<ResourceList> kLists = {
      {L"scripts/fonts.xml", L"GUI"},       {L"scripts/images.xml", L"GUI"},
      {L"scripts/images.xml", L"MAINMENU"}, {L"scripts/images.xml", L"AWARDS"},
      {L"scripts/sounds.xml", L"MAIN"},
  };
  return kLists;
}

void ZentaMainMenu::LoadMenuResources() {
  bool first = true;
  // The first list resets the loader and the others append. A list that cannot be read is logged
  // and skipped; it does not stop the menu.
  for (const ResourceList& list : ResourceLists()) {
    const bool added = first ? menuLoader.SetListFromFile(list.file, list.name)
                             : menuLoader.AddListFromFile(list.file, list.name);
    first = false;
    if (!added) {
      LLF::Log::GetInstance().Write(std::wstring(L"Warning: ZentaMainMenu - the list \"") + list.name +
                                    L"\" of " + list.file + L" can't be read; the menu goes without it.");
    }
  }
  // A loader without lists reports nothing, and one that cannot start
  // never will: the menu is then built at once from what there is.
  if (menuLoader.GetLists().empty() || !menuLoader.Start(0)) {
    LLF::Log::GetInstance().Write(
        L"Warning: ZentaMainMenu - the menu's assets are not loading; it is built "
        L"without them.");
    // Build runs here at once instead of from OnMenuAssetsLoaded. The backgroundTop check there
    // keeps it from running a second time.
    Build();
  }
}

// Returns null and logs an error when the layout has no such control; kind is used only in the
// log.
HLF::Control* ZentaMainMenu::CreateLayoutObject(const wchar_t* name, const wchar_t* kind) {
  HLF::Control* control =
      HLF::ControlFactory::GetInstance().LoadNamedObjectFromXml(kLayoutFile, kLayoutSection, name);
  if (!control) {
    LLF::Log::GetInstance().Write(std::wstring(L"Error: Can't create ") + kind + L" from file " +
                                  kLayoutFile + L", section " + kLayoutSection + L", control name " + name);
  }
  return control;
}

HLF::StaticImage* ZentaMainMenu::AddImage(const wchar_t* name, const wchar_t* image, float x, float y,
                                          LLF::Point sizeWithout) {
  auto* picture = new HLF::StaticImage(name);
  // Without its picture a holder of controls keeps the picture's size: its
  // controls take clicks only inside it.
  if (!picture->SetImage(image) && sizeWithout.x > 0) {
    picture->SetSize(sizeWithout);
  }
  picture->SetAlpha(255);
  picture->SetPosition(x, y);
  AddChild(picture);
  return picture;
}

// Returns null, and deletes the effect, when the control does not accept it. A caller that waits
// for the effect's end has to move on at once in that case, as Build and TurnGalleryPage do.
HLF::Effect* ZentaMainMenu::RunEffect(const wchar_t* name, HLF::Control* control,
                                      LLF::MessageReceiver* receiver, unsigned startDelay) {
  auto* effect = new HLF::Effect(kEffectsFile, name, receiver, startDelay);
  if (!control->AddAndStartEffect(effect)) {
    delete effect;
    return nullptr;
  }
  return effect;
}

// Builds the fault from what watch recorded, kLayoutFile and the reason, and reports it as below.
bool ZentaMainMenu::ReportDamaged(const LLF::FileFaultWatch& watch, const std::wstring& reason) {
  return ReportDamaged(HLF::DamagedScreenNotice::Blame(watch, kLayoutFile, reason));
}

// Always false, so Build can return the result directly. The menu stays disabled and the screen
// clears to black behind the notice.
bool ZentaMainMenu::ReportDamaged(const LLF::FileFaultWatch::Fault& fault) {
  SetControlsEnabled(false);
  if (HLF::Game* game = HLF::Game::GetInstance()) {
    game->SetClearSettings(true, LLF::Color(0, 0, 0, 255));
  }
  // Nothing else of the menu can be pressed: closing the message ends the
  // game in the orderly way Quit does.
  damagedNotice.Show(fault.file, fault.reason, [this] { Close(); });
  return false;
}

bool ZentaMainMenu::Build() {
  // Records file faults during the build, so that a failure can name the damaged file.
  LLF::FileFaultWatch watch;
  backgroundTop = new HLF::StaticImage(L"background_top");
  backgroundTop->SetImage(L"menu_bg_top");
  backgroundTop->SetAlpha(255);
  // The band's mover is set up before the picture joins the menu.
  RestartBackgroundScroll();
  AddChild(backgroundTop);
  // It starts invisible, and BackgroundShow brings it in.
  backgroundTop->SetAlpha(0);
  RunEffect(L"BackgroundShow", backgroundTop);

  // It holds the scroll and the buttons and covers the screen below its top.
  backgroundBottom = AddImage(L"background_bottom", L"menu_bg_bottom", 0.0f, kBottomTop,
                              LLF::Point(kScreenWidth, kScreenHeight - int(kBottomTop)));
  // The holder's fallback size above is 800 by 512 (600 less 88), the screen below its top. Like
  // the top background, it starts invisible until BackgroundShow.
  backgroundBottom->SetAlpha(0);
  RunEffect(L"BackgroundShow", backgroundBottom);

  columnLeft = AddImage(L"columnLeft", L"menu_column_left", kColumnLeftX, 0.0f);
  columnRight = AddImage(L"columnRight", L"menu_column_right", kColumnRightX, 0.0f);
  ShowColumns(true);

  if (!CreateControls()) {
    // Nothing more is built; the parts already added stay as they are.
    return ReportDamaged(watch, L"a control the menu needs is missing or cannot be built");
  }
  HLF::Control* gallery = CreateLayoutObject(L"gallery_button", L"Button");
  // A control of another type under this name is deleted and reported as damaged, the same as a
  // missing one.
  galleryButton = dynamic_cast<HLF::Button*>(gallery);
  if (!galleryButton) {
    if (gallery) {
      delete gallery;
      LLF::Log::GetInstance().Write(std::wstring(L"Error: Can't create Button from file ") + kLayoutFile +
                                    L", section " + kLayoutSection + L", control name gallery_button");
    }
    return ReportDamaged(watch, L"a control the menu needs is missing or cannot be built");
  }
  galleryButton->AddReceiver(this);

  // Without the scroll the buttons stand on the lower background and the
  // menu opens at once: the player never faces controls that stay off.
  scroll = CreateLayoutObject(L"scroll", L"StaticImage");
  // The four buttons go into the scroll when there is one, and into the lower background
  // otherwise.
  HLF::Control* holder = scroll ? scroll : backgroundBottom;
  if (scroll) {
    RunEffect(L"ScrollShow", scroll, this);
  }
  for (HLF::Control* button :
       {playButton, static_cast<HLF::Control*>(galleryButton), optionsButton, quitButton}) {
    holder->AddChild(button);
  }
  if (scroll) {
    const LLF::Point size = scroll->GetSize();
    // Centred on the 800-pixel screen: a scroll 400 wide goes to x 200. Its transform centre is
    // its middle, so its effects scale it about its centre.
    scroll->SetPosition(kScreenCentre - size.x * 0.5f, kScrollTop);
    scroll->SetTransformCenter(LLF::Vector2(size.x * 0.5f, size.y * 0.5f));
    backgroundBottom->AddChild(scroll);
  }
  backgroundBottom->AddChild(welcomeLabel);
  // Buttons without their font show no words: a damaged font is a damaged
  // menu.
  if (LLF::FileFaultWatch::Fault font; HLF::DamagedScreenNotice::FontFault(
          {welcomeLabel, playButton, galleryButton, optionsButton, quitButton}, font)) {
    return ReportDamaged(font);
  }
  // The controls stay off until the scroll's menu effect ends, or are turned on at once below when
  // there is no such effect.
  SetControlsEnabled(false);
  if (scroll) {
    // Kept so that its EFFECT_MSG_END in OnMenuAssetsLoaded can open the menu. It is null when
    // there is no scroll or the effect did not start.
    menuScrollShowEffect = RunEffect(L"MenuScrollShow", scroll, this);
  }

  logo = CreateLayoutObject(L"game_logo", L"StaticImage");
  if (logo) {
    const LLF::Point size = logo->GetSize();
    logo->SetTransformCenter(LLF::Vector2(size.x * 0.5f, size.y * 0.5f));
    RunEffect(L"LogoShow", logo, this);
    // A logo 300 wide lands at x 250, y -50 in the lower background's coordinates.
    logo->SetPosition(kScreenCentre - size.x * 0.5f, kLogoTop);
    backgroundBottom->AddChild(logo);
  }
  if (!HLF::DamagedScreenNotice::AnyOnScreen({playButton, galleryButton, optionsButton, quitButton})) {
    return ReportDamaged(watch, L"every button of the menu lies off the screen");
  }
  if (HLF::Game* game = HLF::Game::GetInstance()) {
    game->ResetFrameTime();
  }
  // With no effect to wait for, the menu opens now and the white clearing stops.
  if (!menuScrollShowEffect) {
    ChangeState(MM_STATE_MENU, 0);
    if (HLF::Game* game = HLF::Game::GetInstance()) {
      game->SetClearSettings(false, LLF::Color(0, 0, 0, 255));
    }
  }
  return true;
}

// Acts only in MM_STATE_INIT: the loader's end builds the menu, and the end of the scroll's menu
// effect opens it. Any other message, or any other state, returns false and goes on to the base
// class.
bool ZentaMainMenu::OnMenuAssetsLoaded(LLF::Message* msg) {
  if (_current != MM_STATE_INIT) {
    return false;
  }
  const int code = msg->GetCode();
  if (From(*msg, &menuLoader) && (code == HLF::ASSETS_MSG_DONE || code == HLF::ASSETS_MSG_DONE_FAILED)) {
    if (code == HLF::ASSETS_MSG_DONE_FAILED) {
      LLF::Log::GetInstance().Write(
          L"Warning: ZentaMainMenu - some of the menu's assets did not load; the menu is built without "
          L"them.");
    }
    // Build has already run if the loader had no lists or could not start; a late report does not
    // build the menu twice.
    if (!backgroundTop) {
      Build();
    }
    return true;
  }
  if (From(*msg, menuScrollShowEffect) && code == HLF::EFFECT_MSG_END) {
    // Cleared before the state changes, so the ended effect no longer matches any sender.
    menuScrollShowEffect = nullptr;
    ChangeState(MM_STATE_MENU, 0);
    if (HLF::Game* game = HLF::Game::GetInstance()) {
      game->SetClearSettings(false, LLF::Color(0, 0, 0, 255));
    }
    return true;
  }
  return false;
}

// The columns' sound plays even when both columns are missing.
void ZentaMainMenu::ShowColumns(bool show) {
  if (columnLeft) {
    RunEffect(show ? L"ColumnLeftShow" : L"ColumnLeftHide", columnLeft);
  }
  if (columnRight) {
    RunEffect(show ? L"ColumnRightShow" : L"ColumnRightHide", columnRight);
  }
  PlaySound(L"stone_columns");
}

// Every modifier of the top background is finished first, so only one band mover runs. The new
// mover reports to the menu, and OnMessage calls this again at its MOD_MSG_END, which makes the
// loop.
void ZentaMainMenu::RestartBackgroundScroll() {
  if (!backgroundTop) {
    return;
  }
  for (int i = 0; i < backgroundTop->GetModifiersCount(); ++i) {
    backgroundTop->GetModifier(i)->Finish(true);
  }
  scrollMover = new HLF::Mover(nullptr, nullptr, LLF::Vector2(kBandStart, 0.0f), LLF::Vector2(0.0f, 0.0f),
                               kBandLoopMs, 0, false);
  scrollMover->AddReceiver(this);
  backgroundTop->AddAndStartModifier(scrollMover, false);
}

// The music is stored even when it is null, so the fade-out and the application's resume then find
// no music. With a driver it plays, and an AudioFader on the game layer brings it in over
// fadeInMs.
void ZentaMainMenu::PlayMenuMusic(int fadeInMs) {
  LLF::Music* menuMusic = LLF::SoundSystem::GetInstance().GetMusic(L"menu_music");
  SetMusic(menuMusic);
  if (!menuMusic) {
    LLF::Log::GetInstance().Write(L"Warning: ZentaMainMenu - the music \"menu_music\" is not loaded.");
    return;
  }
  if (LLF::ISoundDriver* driver = SoundDriver()) {
    driver->PlayMusic(menuMusic);
  }
  if (HLF::Control* layer = GameLayer()) {
    layer->AddAndStartModifier(new HLF::AudioFader(menuMusic, nullptr, nullptr, 1, unsigned(fadeInMs), 0),
                               true);
  }
}

// Each call replaces screenFader. An earlier fader still runs, but its end no longer matches From,
// so only the newest fader moves the state.
void ZentaMainMenu::StartScreenFade(int type) {
  screenFader = new HLF::Fader(nullptr, nullptr, this, type, kFadeMs, 0);
  AddAndStartModifier(screenFader, true);
}

// Fades the menu music over kFadeMs; does nothing when no music is set.
void ZentaMainMenu::StartMusicFadeOut() {
  if (LLF::Music* menuMusic = GetMusic()) {
    AddAndStartModifier(new HLF::AudioFader(menuMusic, nullptr, nullptr, 0, kFadeMs, 0), true);
  }
}

void ZentaMainMenu::PlaySound(const wchar_t* id) {
  LLF::Sound* sound = LLF::SoundSystem::GetInstance().GetSound(id);
  LLF::ISoundDriver* driver = SoundDriver();
  if (sound && driver) {
    driver->PlaySound(sound);
  }
}

// False when the dialog cannot be made or added; the menu then stays enabled and nothing plays.
// OnMessage handles the dialog's result.
bool ZentaMainMenu::OpenEasyModeDialog() {
  HLF::Control* control =
      HLF::ControlFactory::GetInstance().LoadObjectFromXml(kEasyModeFile, kEasyModeSection);
  auto* dialog = dynamic_cast<HLF::Dialog*>(control);
  if (!dialog) {
    delete control;
    LLF::Log::GetInstance().Write(std::wstring(L"Error: Can't create Dialog from file ") + kEasyModeFile +
                                  L", section easymodedlg.");
    return false;
  }
  dialog->AddReceiver(this);
  // A dialog the menu does not accept is deleted and reports nothing.
  if (!AddChild(dialog)) {
    dialog->RemoveReceiver(this);
    delete dialog;
    return false;
  }
  easyModeDialog = dialog;
  SetControlsEnabled(false);
  return true;
}

// Always true. The music fades out only when a resume position exists in both its parts; otherwise
// it keeps playing on the way to the map.
bool ZentaMainMenu::Play() {
  int day = -1;
  int level = -1;
  if (auto* voyage = dynamic_cast<TheZentaVoyage*>(HLF::Game::GetInstance())) {
    voyage->GetScript().LoadLevelPos(day, level);
  }
  if (day != -1 && level != -1) {
    StartMusicFadeOut();
  }
  ChangeState(ZENTAMM_STATE_MENUTOMAP, 0);
  return true;
}

// The state comes first, so its fader starts, and then the columns close.
bool ZentaMainMenu::Quit() {
  ChangeState(MM_STATE_QUITING, 0);
  ShowColumns(false);
  return true;
}

// The gallery button belongs to this menu alone; the base class handles the other controls.
void ZentaMainMenu::SetControlsEnabled(bool enabled) {
  if (galleryButton) {
    galleryButton->SetEnabled(enabled);
  }
  HLF::MainMenu::SetControlsEnabled(enabled);
}

// A stored easy-mode choice skips the question. Otherwise the dialog asks, and its result stores
// the choice and plays.
bool ZentaMainMenu::PlayOrAskEasyMode() {
  bool found = false;
  ZentaLevelMap::GetEasyMode(found);
  return found ? Play() : OpenEasyModeDialog();
}

// The order is: gallery messages, then the band's loop, then the menu's own buttons and dialogs
// (only in MM_STATE_MENU), then the base menu's handling, then the quit and play fader ends, then
// the INIT-state load reports.
bool ZentaMainMenu::OnMessage(LLF::Message* msg) {
  if (!msg) {
    return true;
  }
  if (OnGalleryMessage(msg)) {
    return true;
  }
  const int code = msg->GetCode();
  if (From(*msg, scrollMover) && code == HLF::MOD_MSG_END) {
    RestartBackgroundScroll();
    return true;
  }
  HLF::Game* game = HLF::Game::GetInstance();
  if (_current == MM_STATE_MENU) {
    if (From(*msg, playButton) && code == HLF::BUTTON_MSG_CLICKED) {
      if (game && game->GetCurrentProfile()) {
        return PlayOrAskEasyMode();
      }
      // Without a profile the player makes one first, and that dialog's result comes back below.
      return OpenProfileNewDialog();
    }
    if (From(*msg, easyModeDialog) && code == HLF::DIALOG_MSG_RESULT) {
      // A result of 0 chooses easy mode; any other value chooses normal mode.
      ZentaLevelMap::SetEasyMode(msg->GetParam() == 0);
      easyModeDialog = nullptr;
      SetControlsEnabled(true);
      Play();
      return true;
    }
    if (From(*msg, profileNewDialog) && code == HLF::DIALOG_MSG_RESULT) {
      profileNewDialog = nullptr;
      SetControlsEnabled(true);
      // If the dialog closed without leaving a current profile, nothing starts and the menu stays.
      if (game && game->GetCurrentProfile()) {
        UpdateWelcomeLabel();
        PlayOrAskEasyMode();
      }
      return true;
    }
  }
  if (HandleMessage(msg)) {
    return true;
  }
  if (_current == MM_STATE_QUITING && From(*msg, screenFader) && code == HLF::MOD_MSG_END) {
    screenFader = nullptr;
    SendEmptyMessage();
    return true;
  }
  // The play fade has ended; LOADMAP then sends the Play code.
  if (_current == ZENTAMM_STATE_MENUTOMAP && From(*msg, screenFader) && code == HLF::MOD_MSG_END) {
    screenFader = nullptr;
    ChangeState(ZENTAMM_STATE_LOADMAP, 0);
    return true;
  }
  if (OnMenuAssetsLoaded(msg)) {
    return true;
  }
  return HLF::Control::OnMessage(msg);
}

// ---- The wallpaper gallery ----

std::wstring ZentaMainMenu::ThumbnailId(int wallpaper) {
  // Wallpaper 7 gives "wall_07_thumb".
  return L"wall_" + TwoDigits(wallpaper) + L"_thumb";
}

std::wstring ZentaMainMenu::WideImageFile(int wallpaper) {
  // Wallpaper 12 gives images/wallpapers/wallpaper_12_wide.jpg, a relative path; ShowBigPreview
  // puts the current folder in front of it.
  return L"images/wallpapers/wallpaper_" + TwoDigits(wallpaper) + L"_wide.jpg";
}

HLF::Control* ZentaMainMenu::GetPreview(int number) const {
  // Previews are numbered from 1. A number of 0 or one past kPreviewsPerPage gives null.
  return number >= 1 && number <= kPreviewsPerPage ? previews[size_t(number - 1)] : nullptr;
}

void ZentaMainMenu::ResetFrameTime() {
  if (HLF::Game* game = HLF::Game::GetInstance()) {
    game->ResetFrameTime();
  }
}

// Wallpaper 1 reads wallpaperMask[0]. A mask of "10" unlocks wallpaper 1 alone, because every
// higher wallpaper is a '0' or lies past the mask's end.
bool ZentaMainMenu::IsUnlocked(int wallpaper) const {
  // A stored string may be short or long: only its first twenty
  // characters count, and a missing one is locked.
  const size_t index = size_t(wallpaper - 1);
  return wallpaper >= 1 && wallpaper <= kGalleryPages * kPreviewsPerPage && index < wallpaperMask.size() &&
         wallpaperMask[index] == L'1';
}

// number is the preview's place on the current page, from 1: on page 1 (the second page), place 3
// is wallpaper kPreviewsPerPage + 3.
bool ZentaMainMenu::IsPreviewLocked(int number) const {
  return !IsUnlocked(page * kPreviewsPerPage + number);
}

// Page 0 shows as 1, after the text of the string variable gallery_page_num; without a game only
// the number is shown.
std::wstring ZentaMainMenu::PageLabelText() const {
  HLF::Game* game = HLF::Game::GetInstance();
  return (game ? game->GetStringVar(L"gallery_page_num") : std::wstring()) + LLF::ToString(page + 1);
}

template <class T>
T* ZentaMainMenu::CreateGalleryObject(const wchar_t* name, const wchar_t* kind) {
  HLF::Control* control =
      HLF::ControlFactory::GetInstance().LoadNamedObjectFromXml(kGalleryFile, kGallerySection, name);
  T* object = dynamic_cast<T*>(control);
  if (!object) {
    delete control;
    LLF::Log::GetInstance().Write(std::wstring(L"Error: Can't create ") + kind + L" from file " +
                                  kGalleryFile + L", section " + kGallerySection + L", control name " + name);
  }
  return object;
}

// Returns null, with no log, when the file gives no dialog or the menu does not accept it; the
// callers then change nothing.
HLF::Dialog* ZentaMainMenu::OpenGalleryDialog(const wchar_t* file) {
  HLF::Control* control = HLF::ControlFactory::GetInstance().LoadObjectFromXml(file, kDialogSection);
  auto* dialog = dynamic_cast<HLF::Dialog*>(control);
  if (!dialog) {
    delete control;
    return nullptr;
  }
  dialog->AddReceiver(this);
  if (!AddChild(dialog)) {
    dialog->RemoveReceiver(this);
    delete dialog;
    return nullptr;
  }
  return dialog;
}

// The effect's name comes from the number, the motion and the lock: preview 2 hiding upward while
// locked runs "GalleryPreview2HideUpHidden".
HLF::Effect* ZentaMainMenu::RunPreviewEffect(int number, const wchar_t* motion, bool locked,
                                             unsigned startDelay) {
  HLF::Control* preview = GetPreview(number);
  if (!preview) {
    return nullptr;
  }
  const std::wstring name = L"GalleryPreview" + LLF::ToString(number) + motion + (locked ? L"Hidden" : L"");
  return RunEffect(name.c_str(), preview, this, startDelay);
}

// Preview frames send their own messages. This finds the preview that is the sender's parent, or
// gives 0 when there is none.
int ZentaMainMenu::PreviewOfFrame(const LLF::Object* sender) const {
  const auto* control = dynamic_cast<const HLF::Control*>(sender);
  if (!control) {
    return 0;
  }
  for (int i = 1; i <= kPreviewsPerPage; ++i) {
    if (control->GetParent() && control->GetParent() == GetPreview(i)) {
      return i;
    }
  }
  return 0;
}

// galleryAssetsHeld is set before loading, so LeaveGallery or the destructor unloads even a
// partial load.
void ZentaMainMenu::StartGalleryLoad() {
  galleryLoader.RemoveReceiver(this);
  galleryLoader.AddReceiver(this);
  galleryAssetsHeld = true;
  // The thumbnails list is read only if the GALLERY list was.
  const bool listed = galleryLoader.SetListFromFile(kImagesFile, L"GALLERY") &&
                      galleryLoader.AddListFromFile(kImagesFile, L"WALLPAPERS_THUMBS");
  if (!listed || !galleryLoader.Start(0)) {
    // Nothing will report: the gallery is built from what there is.
    LLF::Log::GetInstance().Write(
        L"Warning: ZentaMainMenu - the gallery's pictures are not loading; it opens without them.");
    ChangeState(ZENTAMM_STATE_GALLERY_FADEOUT, 0);
  }
}

// On false nothing has been added and the menu's backgrounds stay hidden. DoState then enters
// GALLERYTOMENU, whose LeaveGallery shows them again.
bool ZentaMainMenu::BuildGallery() {
  // The gallery always opens on its first page.
  page = 0;
  if (backgroundTop) backgroundTop->SetVisible(false);
  if (backgroundBottom) backgroundBottom->SetVisible(false);

  // Every control of the layout first, so a missing one leaves nothing
  // half built.
  pageLabel = CreateGalleryObject<HLF::Label>(L"page_num_label", L"Label");
  for (int i = 1; i <= kPreviewsPerPage; ++i) {
    const std::wstring name = kPreviewPrefix + LLF::ToString(i);
    previews[size_t(i - 1)] = CreateGalleryObject<HLF::Control>(name.c_str(), L"StaticImage");
  }
  ribbon = CreateGalleryObject<HLF::Control>(L"ribbon", L"StaticImage");
  nextButton = CreateGalleryObject<HLF::Button>(L"NextButton", L"Button");
  prevButton = CreateGalleryObject<HLF::Button>(L"PrevButton", L"Button");
  closeButton = CreateGalleryObject<HLF::Button>(L"CloseButton", L"Button");
  bool complete = pageLabel && ribbon && nextButton && prevButton && closeButton;
  for (HLF::Control* preview : previews) complete = complete && preview;
  if (!complete) {
    for (HLF::Control* control :
         {static_cast<HLF::Control*>(pageLabel), ribbon, static_cast<HLF::Control*>(nextButton),
          static_cast<HLF::Control*>(prevButton), static_cast<HLF::Control*>(closeButton)}) {
      delete control;
    }
    for (HLF::Control*& preview : previews) {
      delete preview;
      preview = nullptr;
    }
    pageLabel = nullptr;
    ribbon = nullptr;
    nextButton = prevButton = closeButton = nullptr;
    return false;
  }

  galleryBackground = AddImage(L"gallery_background", L"gallery_background", 0.0f, 0.0f,
                               LLF::Point(kScreenWidth, kScreenHeight));
  // Each frame reports to the menu, which turns the frame's messages into hover and click on its
  // preview. The layout's positions are kept as the homes that page turns return to.
  for (size_t i = 0; i < previews.size(); ++i) {
    if (HLF::Control* frame = previews[i]->GetChild(0)) {
      frame->AddReceiver(this);
    }
    previewHomes[i] = previews[i]->GetPosition();
  }
  // Every preview waits kGalleryShowDelayMs, until the screen has cleared; locked previews use the
  // Hidden form of the effect.
  for (int i = 1; i <= kPreviewsPerPage; ++i) {
    RunPreviewEffect(i, L"ShowUp", IsPreviewLocked(i), kGalleryShowDelayMs);
  }
  pageLabel->SetText(PageLabelText());
  RunEffect(L"GalleryPageNumShow", pageLabel, this, kGalleryShowDelayMs);

  for (HLF::Button* button : {nextButton, prevButton, closeButton}) {
    button->AddReceiver(this);
  }
  // The buttons travel on the ribbon. The ribbon stays disabled until entering GALLERY turns it
  // on.
  ribbon->AddChild(nextButton);
  ribbon->AddChild(closeButton);
  ribbon->AddChild(prevButton);
  RunEffect(L"GalleryRibbonShow", ribbon, this);
  ribbon->SetEnabled(false);

  galleryBackground->AddChild(pageLabel);
  galleryBackground->AddChild(ribbon);
  for (HLF::Control* preview : previews) {
    galleryBackground->AddChild(preview);
  }
  // The gallery fades in. The fader's end, in the FADEOUT state, plays the show sound and enters
  // GALLERY.
  StartScreenFade(HLF::Fader::FADE_FALL);
  UpdateGalleryPageButtons();
  ResetFrameTime();
  return true;
}

void ZentaMainMenu::LeaveGallery() {
  // A large view still up goes with the gallery.
  if (ribbonWide) {
    RemoveChild(ribbonWide, true);
  }
  // The large view is a direct child of the menu only while it is open; otherwise it lies under
  // the gallery background and is removed with it.
  if (bigPreview && bigPreview->GetParent() == this) {
    RemoveChild(bigPreview, true);
  }
  if (galleryBackground) {
    RemoveChild(galleryBackground, true);
  }
  if (bigPreviewImage) {
    LLF::ImagesManager::GetInstance().FreeImage(bigPreviewImage);
    bigPreviewImage = nullptr;
  }
  galleryBackground = nullptr;
  ribbon = ribbonWide = nullptr;
  nextButton = prevButton = closeButton = setWallpaperButton = close2Button = nullptr;
  previews.fill(nullptr);
  zoomedPreview = nullptr;
  bigPreview = nullptr;
  pageLabel = nullptr;
  pageFlipEffect = nullptr;
  // Unloaded once only: the flag stops the destructor from unloading the pictures again.
  if (galleryAssetsHeld) {
    galleryLoader.UnloadAssets();
    galleryAssetsHeld = false;
  }
  if (backgroundTop) backgroundTop->SetVisible(true);
  if (backgroundBottom) backgroundBottom->SetVisible(true);
  ShowColumns(true);
  // This fades in over the menu. The fader's end in GALLERYTOMENU returns to MM_STATE_MENU.
  StartScreenFade(HLF::Fader::FADE_FALL);
}

// Next is on only when a following page exists and holds at least one unlocked wallpaper, checked
// from (page+1)*kPreviewsPerPage+1 to (page+2)*kPreviewsPerPage. The frames of locked previews are
// disabled so they take no clicks.
void ZentaMainMenu::UpdateGalleryPageButtons() {
  if (prevButton) {
    prevButton->SetEnabled(page > 0);
  }
  if (nextButton) {
    bool nextHasOne = false;
    for (int i = 1; i <= kPreviewsPerPage; ++i) {
      nextHasOne = nextHasOne || IsUnlocked((page + 1) * kPreviewsPerPage + i);
    }
    nextButton->SetEnabled(page < kGalleryPages - 1 && nextHasOne);
  }
  for (int i = 1; i <= kPreviewsPerPage; ++i) {
    HLF::Control* preview = GetPreview(i);
    if (HLF::Control* frame = preview ? preview->GetChild(0) : nullptr) {
      frame->SetEnabled(!IsPreviewLocked(i));
    }
  }
}

void ZentaMainMenu::ShowNextGalleryPage() {
  // The button is off on the last page; a direct call there does nothing
  // rather than turn to a page that does not exist.
  if (page >= kGalleryPages - 1) {
    return;
  }
  TurnGalleryPage(true);
}

void ZentaMainMenu::ShowPreviousGalleryPage() {
  TurnGalleryPage(false);
}

// Acts only in GALLERY. The locks are read before the page changes, so each preview hides looking
// as it did. The last preview's effect is kept, and its end turns the page.
void ZentaMainMenu::TurnGalleryPage(bool forward) {
  if (_current != ZENTAMM_STATE_GALLERY || !ribbon) {
    return;
  }
  std::array<bool, kPreviewsPerPage> locked{};
  for (int i = 1; i <= kPreviewsPerPage; ++i) {
    locked[size_t(i - 1)] = IsPreviewLocked(i);
  }
  if (forward) {
    ++page;
  } else if (page > 0) {
    --page;
  }
  UpdateGalleryPageButtons();
  // The ribbon is off during the turn; entering GALLERY turns it back on.
  ribbon->SetEnabled(false);
  RunEffect(L"GalleryPageNumHide", pageLabel, this);
  HLF::Effect* last = nullptr;
  for (int i = 1; i <= kPreviewsPerPage; ++i) {
    last = RunPreviewEffect(i, forward ? L"HideUp" : L"HideDown", locked[size_t(i - 1)]);
  }
  pageFlipForward = forward;
  pageFlipEffect = last;
  PlaySound(L"gallery_img_hide");
  ResetFrameTime();
  if (!pageFlipEffect) {
    // Without the effect whose end turns the page it turns at once.
    ChangeState(forward ? ZENTAMM_STATE_GALLERY_SHOWNEXT : ZENTAMM_STATE_GALLERY_SHOWPREV, 0);
  }
}

void ZentaMainMenu::ShowGalleryPage(bool forward) {
  // Each preview takes the new page's thumbnail and goes back to its home. Turning back, it starts
  // kShowDownRise pixels higher so that ShowDown can bring it down.
  for (int i = 1; i <= kPreviewsPerPage; ++i) {
    HLF::Control* preview = GetPreview(i);
    if (!preview) continue;
    if (auto* image = dynamic_cast<HLF::ImageProperty*>(preview)) {
      image->SetImage(ThumbnailId(page * kPreviewsPerPage + i));
    }
    LLF::Vector2 home = previewHomes[size_t(i - 1)];
    if (!forward) {
      home.y -= kShowDownRise;
    }
    preview->SetPosition(home);
    RunPreviewEffect(i, forward ? L"ShowUp" : L"ShowDown", IsPreviewLocked(i));
  }
  if (pageLabel) {
    pageLabel->SetText(PageLabelText());
    RunEffect(L"GalleryPageNumShow", pageLabel, this);
  }
  PlaySound(L"gallery_img_show");
  ResetFrameTime();
  // Input waits kPageTurnMs before the ribbon comes on again.
  ChangeState(ZENTAMM_STATE_GALLERY, kPageTurnMs);
}

void ZentaMainMenu::ShowBigPreview(HLF::Control* preview) {
  // One large view at a time: a second thumbnail clicked while the first
  // still zooms would lose the first.
  if (_current != ZENTAMM_STATE_GALLERY || pageFlipEffect || zoomedPreview || !preview ||
      !galleryBackground) {
    return;
  }
  // The number is read after the name's first seven characters ("preview" has seven), so
  // "preview3" gives 3. Only a single digit from 1 to 4 counts, and the preview in that place must
  // be this control.
  const std::wstring& name = preview->GetName();
  const std::wstring digits = name.size() > 7 ? name.substr(7) : std::wstring();
  const int number = digits.size() == 1 && digits[0] >= L'1' && digits[0] <= L'4' ? digits[0] - L'0' : 0;
  if (number == 0 || GetPreview(number) != preview) {
    return;
  }
  const int wallpaper = page * kPreviewsPerPage + number;
  std::wstring folder;
  try {
    folder = LLF::OS_GetCurrentDir();  // the program's folder, made current at start-up
  } catch (const LLF::Exception&) {
    folder.clear();
  }
  const std::wstring path = folder + WideImageFile(wallpaper);
  // The large view's size comes from the picture: without it there is
  // nothing to show.
  LLF::Image* image = LLF::ImagesManager::GetInstance().LoadImage(path, L"", false, true);
  if (!image || image->GetHeight() == 0) {
    if (image) LLF::ImagesManager::GetInstance().FreeImage(image);
    LLF::Log::GetInstance().Write(L"Error: ZentaMainMenu - can't load the wallpaper \"" + path +
                                  L"\"; the large view stays closed.");
    return;
  }
  // These are stored only once the picture has loaded. SetWallpaper uses the path, and
  // zoomedPreview blocks another zoom.
  wallpaperPath = path;
  zoomedPreview = preview;
  bigPreviewImage = image;
  // The whole wallpaper, as large as the screen above the ribbon lets it
  // be, in the middle of that room: a picture wider than the screen scaled
  // to its height alone would lose its right side.
  const float wideWidth = float(image->GetWidth());
  const float wideHeight = float(image->GetHeight());
  const float ribbonTop = ribbon ? ribbon->GetPosition().y : 0.0f;
  // With no ribbon, or with a ribbon top outside the screen, the room is the full 600 pixels.
  const float room = ribbonTop > 0.0f && ribbonTop < kScreenHeight ? ribbonTop : float(kScreenHeight);
  // A 1600 by 900 picture with the ribbon top at 500: min(600/900, 800/1600, 500/900) = 0.5, so
  // the view is 800 by 450, at (0, 25).
  const float bigScale =
      std::min(kBigPreviewHeight / wideHeight, std::min(kScreenWidth / wideWidth, room / wideHeight));
  const LLF::Vector2 corner(std::round((kScreenWidth - wideWidth * bigScale) * 0.5f),
                            std::round((room - wideHeight * bigScale) * 0.5f));
  bigPreview = new HLF::StaticImage(L"BigPreview");
  bigPreview->SetPosition(corner.x, corner.y);
  bigPreview->SetImageObject(image);
  // The view's fader has a length of 1 and waits kZoomMs, so the view appears at once when the
  // thumbnail lands; its alpha is 0 until then.
  bigPreview->AddAndStartModifier(
      new HLF::Fader(nullptr, nullptr, nullptr, HLF::Fader::FADE_RISE, 1, kZoomMs), false);
  bigPreview->SetAlpha(0);
  bigPreview->SetScale(LLF::Vector2(bigScale, bigScale));
  galleryBackground->AddChild(bigPreview);

  zoomedPreviewHome = preview->GetPosition();
  preview->BringToFront();
  const auto* thumbnail = dynamic_cast<HLF::ImageProperty*>(preview);
  const LLF::Image* thumb = thumbnail ? thumbnail->GetImage() : nullptr;
  // The thumbnail's cell height is used, then its control's height, then the picture's own height.
  float thumbHeight =
      thumb && thumb->GetCellHeight() > 0 ? float(thumb->GetCellHeight()) : float(preview->GetSize().y);
  if (thumbHeight <= 0.0f) thumbHeight = wideHeight;
  // The thumbnail lands on the large view.
  const float zoom = wideHeight * bigScale / thumbHeight;
  auto* mover = new HLF::MoverTo(nullptr, new HLF::TimeWarpAccelerate(), corner, kZoomMs, 0);
  // This fader starts when the kZoomMs flight ends. Its end, in GALLERY, opens the large view.
  screenFader = new HLF::Fader(nullptr, nullptr, this, HLF::Fader::FADE_FALL, kZoomFadeMs, kZoomMs);
  auto* scaler =
      new HLF::Scaler(nullptr, nullptr, LLF::Vector2(1.0f, 1.0f), LLF::Vector2(zoom, zoom), kZoomMs, 0);
  preview->AddAndStartModifier(mover, false);
  preview->AddAndStartModifier(screenFader, false);
  preview->AddAndStartModifier(scaler, false);

  if (ribbon) {
    RunEffect(L"GalleryRibbonHide", ribbon, this);
    ribbon->SetEnabled(false);
  }
  PlaySound(L"gallery_img_open_big");
  ResetFrameTime();
}

// Moves the view from the gallery background to the menu, hides the gallery and adds the wide
// ribbon. The clear settings are saved once and set to black, so nothing of the hidden gallery
// shows around the picture.
void ZentaMainMenu::OpenBigPreview() {
  if (!bigPreview || !galleryBackground) {
    return;
  }
  ribbonWide = CreateGalleryObject<HLF::Control>(L"ribbon_wide", L"StaticImage");
  setWallpaperButton = CreateGalleryObject<HLF::Button>(L"SetAsWallpaperButton", L"Button");
  close2Button = CreateGalleryObject<HLF::Button>(L"Close2Button", L"Button");
  if (!ribbonWide || !setWallpaperButton || !close2Button) {
    delete ribbonWide;
    delete setWallpaperButton;
    delete close2Button;
    ribbonWide = nullptr;
    setWallpaperButton = close2Button = nullptr;
    // Without a way to close the large view, the gallery closes.
    ChangeState(ZENTAMM_STATE_GALLERY_FADEIN, 0);
    return;
  }
  galleryBackground->RemoveChild(bigPreview, false);
  galleryBackground->SetVisible(false);
  AddChild(bigPreview);
  if (HLF::Game* game = HLF::Game::GetInstance(); game && !clearSaved) {
    game->GetClearSettings(savedClear, savedClearColor);
    clearSaved = true;
    game->SetClearSettings(true, LLF::Color(0, 0, 0, 255));
  }

  setWallpaperButton->AddReceiver(this);
  close2Button->AddReceiver(this);
  ribbonWide->AddChild(setWallpaperButton);
  ribbonWide->AddChild(close2Button);
  RunEffect(L"GalleryRibbonShow", ribbonWide, this);
  ribbonWide->SetEnabled(false);
  AddChild(ribbonWide);
  // The wide ribbon's buttons wait kBigPreviewMs, until BIGPREVIEW turns the ribbon on.
  ChangeState(ZENTAMM_STATE_GALLERY_BIGPREVIEW, kBigPreviewMs);
}

// The view goes back under the gallery background, with the thumbnail and the wide ribbon in front
// of it. The thumbnail flies and shrinks home after kUnzoomDelayMs, and the end of the short
// fader, in BIGPREVIEW, calls TakeDownBigPreview.
void ZentaMainMenu::CloseBigPreview() {
  if (!ribbonWide || !bigPreview || !zoomedPreview || !galleryBackground) {
    return;
  }
  RunEffect(L"GalleryRibbonHideFast", ribbonWide, this);
  ribbonWide->SetEnabled(false);
  RemoveChild(bigPreview, false);
  galleryBackground->SetVisible(true);
  galleryBackground->AddChild(bigPreview);
  RestoreClearSettings();
  bigPreview->BringToFront();
  zoomedPreview->BringToFront();
  ribbonWide->BringToFront();

  auto* mover =
      new HLF::MoverTo(nullptr, new HLF::TimeWarpDecelerate(), zoomedPreviewHome, kZoomMs, kUnzoomDelayMs);
  // Scales from whatever size the zoom reached back to 1.
  auto* scaler = new HLF::Scaler(nullptr, nullptr, zoomedPreview->GetScale(), LLF::Vector2(1.0f, 1.0f),
                                 kZoomMs, kUnzoomDelayMs);
  screenFader = new HLF::Fader(nullptr, nullptr, this, HLF::Fader::FADE_RISE, kUnzoomDelayMs, 0);
  zoomedPreview->AddAndStartModifier(screenFader, false);
  zoomedPreview->AddAndStartModifier(mover, false);
  zoomedPreview->AddAndStartModifier(scaler, false);
  ResetFrameTime();
}

// Does nothing unless OpenBigPreview saved the settings, so calling it a second time is harmless.
void ZentaMainMenu::RestoreClearSettings() {
  if (!clearSaved) {
    return;
  }
  clearSaved = false;
  if (HLF::Game* game = HLF::Game::GetInstance()) {
    game->SetClearSettings(savedClear, savedClearColor);
  }
}

// Removes and deletes the wide ribbon and the view, frees the view's picture and brings the
// gallery ribbon back; GALLERY follows after kBigPreviewMs.
void ZentaMainMenu::TakeDownBigPreview() {
  RestoreClearSettings();
  if (ribbonWide) {
    RemoveChild(ribbonWide, true);
  }
  ribbonWide = nullptr;
  setWallpaperButton = close2Button = nullptr;
  zoomedPreview = nullptr;
  if (bigPreview && galleryBackground) {
    galleryBackground->RemoveChild(bigPreview, true);
  }
  bigPreview = nullptr;
  if (bigPreviewImage) {
    LLF::ImagesManager::GetInstance().FreeImage(bigPreviewImage);
    bigPreviewImage = nullptr;
  }
  if (ribbon) {
    RunEffect(L"GalleryRibbonShow", ribbon, this);
  }
  ChangeState(ZENTAMM_STATE_GALLERY, kBigPreviewMs);
}

// Only one result dialog at a time, and the wide buttons stay off until its result. A failed set
// opens the failure dialog instead; if no dialog can be made, nothing changes.
void ZentaMainMenu::SetWallpaper() {
  if (resultDialog) {
    return;
  }
  const bool set = LLF::OS_SetWallpaper(wallpaperPath, kWallpaperStyleFit);
  HLF::Dialog* dialog = OpenGalleryDialog(set ? kWallpaperSetFile : kWallpaperFailedFile);
  if (!dialog) {
    return;
  }
  resultDialog = dialog;
  if (setWallpaperButton) setWallpaperButton->SetEnabled(false);
  if (close2Button) close2Button->SetEnabled(false);
}

// Runs before the menu's own handling, and true ends the message there. It handles the gallery
// button and its dialog in the menu, the end of the load, and the fader ends between fade states.
// After those, only GALLERY and BIGPREVIEW take buttons, page-turn and zoom ends, and preview
// messages.
bool ZentaMainMenu::OnGalleryMessage(LLF::Message* msg) {
  const int code = msg->GetCode();
  if (_current == MM_STATE_MENU) {
    if (From(*msg, blockedDialog) && code == HLF::DIALOG_MSG_RESULT) {
      blockedDialog = nullptr;
      SetControlsEnabled(true);
      return true;
    }
    if (From(*msg, galleryButton) && code == HLF::BUTTON_MSG_CLICKED) {
      // The mask is read again at each press, so wallpapers won since the last visit count.
      wallpaperMask = ReadWallpaperMask();
      bool any = false;
      for (int n = 1; n <= kGalleryPages * kPreviewsPerPage; ++n) any = any || IsUnlocked(n);
      if (!any) {
        // A second press while the dialog is open does nothing.
        if (!blockedDialog) {
          blockedDialog = OpenGalleryDialog(kBlockedDialogFile);
          if (blockedDialog) SetControlsEnabled(false);
        }
      } else {
        ChangeState(ZENTAMM_STATE_MENUTOGALLERY, 0);
      }
      return true;
    }
  }
  if (_current == ZENTAMM_STATE_GALLERY_LOADRESOURCES && From(*msg, &galleryLoader) &&
      (code == HLF::ASSETS_MSG_DONE || code == HLF::ASSETS_MSG_DONE_FAILED)) {
    if (code == HLF::ASSETS_MSG_DONE_FAILED) {
      LLF::Log::GetInstance().Write(
          L"Warning: ZentaMainMenu - some of the gallery's pictures did not load; it opens without them.");
    }
    ChangeState(ZENTAMM_STATE_GALLERY_FADEOUT, 0);
    return true;
  }
  // A fader end in any other state falls through to the zoom handling below.
  if (From(*msg, screenFader) && code == HLF::MOD_MSG_END) {
    int next = -1;
    switch (_current) {
      case ZENTAMM_STATE_MENUTOGALLERY:
        next = ZENTAMM_STATE_GALLERY_LOADRESOURCES;
        break;
      case ZENTAMM_STATE_GALLERY_FADEOUT:
        PlaySound(L"gallery_img_show");
        next = ZENTAMM_STATE_GALLERY;
        break;
      case ZENTAMM_STATE_GALLERY_FADEIN:
        next = ZENTAMM_STATE_GALLERYTOMENU;
        break;
      case ZENTAMM_STATE_GALLERYTOMENU:
        next = MM_STATE_MENU;
        break;
      default:
        break;
    }
    if (next >= 0) {
      screenFader = nullptr;
      ChangeState(next, 0);
      return true;
    }
  }
  if (_current != ZENTAMM_STATE_GALLERY && _current != ZENTAMM_STATE_GALLERY_BIGPREVIEW) {
    return false;
  }
  if (From(*msg, resultDialog) && code == HLF::DIALOG_MSG_RESULT) {
    resultDialog = nullptr;
    if (setWallpaperButton) setWallpaperButton->SetEnabled(true);
    if (close2Button) close2Button->SetEnabled(true);
    return true;
  }
  if (code == HLF::BUTTON_MSG_CLICKED) {
    if (From(*msg, closeButton)) {
      ChangeState(ZENTAMM_STATE_GALLERY_FADEIN, 0);
      return true;
    }
    if (From(*msg, nextButton)) {
      ShowNextGalleryPage();
      return true;
    }
    if (From(*msg, prevButton)) {
      ShowPreviousGalleryPage();
      return true;
    }
    if (From(*msg, close2Button)) {
      CloseBigPreview();
      return true;
    }
    if (From(*msg, setWallpaperButton)) {
      SetWallpaper();
      return true;
    }
  }
  if (From(*msg, pageFlipEffect) && code == HLF::EFFECT_MSG_END) {
    pageFlipEffect = nullptr;
    ChangeState(pageFlipForward ? ZENTAMM_STATE_GALLERY_SHOWNEXT : ZENTAMM_STATE_GALLERY_SHOWPREV, 0);
    return true;
  }
  // The zoom's fader: in GALLERY its end opens the large view, and in BIGPREVIEW its end takes the
  // view down.
  if (From(*msg, screenFader) && code == HLF::MOD_MSG_END) {
    screenFader = nullptr;
    if (_current == ZENTAMM_STATE_GALLERY) {
      OpenBigPreview();
    } else {
      TakeDownBigPreview();
    }
    return true;
  }
  // Each such message is consumed, even one whose sender is no preview frame.
  if (code == HLF::CTRL_MSG_MOUSE_ENTER || code == HLF::CTRL_MSG_MOUSE_LEAVE || code == HLF::CTRL_MSG_CLICK) {
    const int number = PreviewOfFrame(msg->GetSender());
    if (number == 0) {
      return true;
    }
    HLF::Control* preview = GetPreview(number);
    // A click counts only while the preview is still, with no modifier or effect running, so not
    // during a turn or a zoom.
    if (code == HLF::CTRL_MSG_CLICK && preview->GetModifiersCount() == 0 && preview->GetEffectsCount() == 0) {
      PlaySound(L"button_click");
      ShowBigPreview(preview);
      return true;
    }
    if (auto* frame = dynamic_cast<HLF::ImageProperty*>(msg->GetSender())) {
      // Entering swaps in the hover frame; leaving, or a click that does not open the view, puts
      // back the plain frame.
      frame->SetImage(std::wstring(kFrameImage) + (code == HLF::CTRL_MSG_MOUSE_ENTER ? L"_over" : L""));
    }
    return true;
  }
  return false;
}
