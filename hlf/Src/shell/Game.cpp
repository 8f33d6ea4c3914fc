/*
 * Runs the game shell: it owns the root control with its GAME and EDITOR layers, loads the
 * program's XML files and the user's configuration and profiles, routes window messages through
 * mouse, drag, hover and focus tracking into the control tree, and draws each frame. The calls
 * come in order: the constructor, OnStartup (sets the current folder, so the relative
 * "scripts/..." paths resolve), Init (loads the files), PostInit (applies the configuration), then
 * OnUpdate and OnMessage each frame, and OnShutdown. _docOrigins, one slot per DocIndex, records
 * where each document came from, and only documents read from a file, a template or freshly
 * created are written back. _unsaved keeps the reason each user file last failed to save, for the
 * notices and the exit message.
 */
#include "shell/Game.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "FrameworkPrototypes.h"
#include "app/AppWindow.h"
#include "app/InputCodes.h"
#include "app/MonitorFormat.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/OSUtils.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "devtools/Console.h"
#include "devtools/Editor.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "io/TextEncoding.h"
#include "io/TextFile.h"
#include "model/ControlFactory.h"
#include "model/StateMachine.h"
#include "properties/ElementAttributes.h"
#include "render/IRenderSystem.h"
#include "render/ImageDrawParams.h"
#include "render/RendersManager.h"
#include "sound/SoundSystem.h"
#include "xml/XmlText.h"

namespace HLF {

namespace {

// Set by the constructor and cleared by the destructor, so GetInstance returns null before the
// Game exists and after it is gone.
Game* g_game = nullptr;

const wchar_t* const kSplashFile = L"scripts/splash.xml";
const wchar_t* const kStringsFile = L"scripts/strings.xml";
// Read when the user has no settings of their own.
const wchar_t* const kConfigTemplate = L"scripts/game.xml";

// Example lines placed as a comment in a newly built file of each kind, through BuildRegistry or
// BuildSplash and BuildStrings, for whoever edits it by hand.
const wchar_t* const kImagesComment =
    L"How to add an image: <image name=\"imageID\" src=\"images/myimage.jpg\" cells=\"1\" loops=\"1\" /> ";
const wchar_t* const kSoundsComment =
    L"How to add a sound: <sound name=\"soundID\" src=\"sound/mysound.ogg\" volume=\"100\" looped=\"false\" "
    L"/>";
const wchar_t* const kMusicsComment =
    L"How to add a music: <music name=\"musicID\" src=\"music/mymusic.ogg\" volume=\"100\" looped=\"false\" "
    L"/>";
const wchar_t* const kFontsComment =
    L"How to add a font: <font name=\"VeraBD\" src=\"fonts/veraBd.xml\" charset=\"#english_base;\" />";
const wchar_t* const kStylesComment =
    L"How to add a style: <style styleName=\"ButtonStyle\" styleAttributesGoHere />";
const wchar_t* const kSplashComment =
    L"How to add a splash screen: <vendor id=\"BVK\" image=\"splash/bvk.png\" sound=\"splash/bvk.ogg\" "
    L"showTime=\"2.0\" bgColor=\"255,255,255\" />";
const wchar_t* const kStringsComment =
    L"Example string: <var name=\"sample_string\" value=\"This is sample string!\" />";

// The error_code overload reports false on any error, so a path that can't be examined counts as
// absent here.
bool FileExists(const std::wstring& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(LLF::ToOsPath(path)), ec);
}

// Whether anything at all stands under the name: a file that can't be
// read, a dangling link or a name that can't be looked at is not free
// either.
bool NameTaken(const std::wstring& path) {
  // symlink_status does not follow links, so a dangling link reports a symlink and counts as
  // taken. An error other than "not there" reports file_type::none, which also counts as taken.
  std::error_code ec;
  return std::filesystem::symlink_status(std::filesystem::path(LLF::ToOsPath(path)), ec).type() !=
         std::filesystem::file_type::not_found;
}

// Only for the input log line in TrackMouse; other codes give an empty name.
const wchar_t* MouseEventName(int code) {
  switch (code) {
    case LLF::WMSG_BUTTON_DOWN:
      return L"MouseDown";
    case LLF::WMSG_MOUSE_MOVE:
      return L"MouseMove";
    case LLF::WMSG_BUTTON_UP:
      return L"MouseUp";
    case LLF::WMSG_WHEEL:
      return L"MouseWheel";
    case LLF::WMSG_DOUBLE_CLICK:
      return L"MouseDblClick";
    default:
      return L"";
  }
}

// The names tried are shot_0000.png up to shot_9999.png, since %04d pads n from 0 to 9999.
const int kScreenshotNames = 10000;

// A comment is stored as a child element named COMMENT that holds the comment text. ElementChild
// and ShapeProblem skip such children through IsComment.
LLF::XmlElement* AddComment(LLF::XmlElement* parent, const std::wstring& text) {
  LLF::XmlElement* comment = parent->AddChild(L"COMMENT");
  comment->SetComment(text);
  return comment;
}

// The registry shape is root, then game, then an empty childName element (assets or styles in
// kRegistries), then the example comment when one is given.
void BuildRegistry(XmlDocEx& doc, const std::wstring& comment, const std::wstring& childName) {
  LLF::XmlElement* game = doc.GetRoot()->AddChild(L"game");
  game->AddChild(childName);
  if (!comment.empty()) {
    AddComment(game, comment);
  }
}

// Fade settings only, with no vendor entries: the comment shows how to add one.
void BuildSplash(XmlDocEx& doc) {
  LLF::XmlElement* splash = doc.GetRoot()->AddChild(L"splash");
  splash->AddAttribute(L"fadeInTime", L"1.0");
  splash->AddAttribute(L"fadeOutTime", L"1.0");
  splash->AddAttribute(L"fadeColor", L"0,0,0");
  splash->AddAttribute(L"noLastFadeIn", L"false");
  AddComment(splash, kSplashComment);
}

// Used when neither the user's game.xml nor the template can be read, and written as the template
// when that is missing and _writeMissingProgramFiles allows. ApplyConfig reads video windowed,
// SetWindowed reads normal width/height, ReadVolume reads the audio volumes, LoadCursorConfig
// reads the cursor assets and LoadConfigs reads the info icon.
void BuildConfig(XmlDocEx& doc) {
  LLF::XmlElement* config = doc.GetRoot()->AddChild(L"config");
  config->AddChild(L"info")->AddAttribute(L"icon", L"images/game.ico");
  LLF::XmlElement* video = config->AddChild(L"video");
  video->AddAttribute(L"preferHardware", L"true");
  video->AddAttribute(L"windowed", L"true");
  video->AddAttribute(L"enableWidescreen", L"true");
  video->AddAttribute(L"vsync", L"true");
  LLF::XmlElement* normal = video->AddChild(L"normal");
  normal->AddAttribute(L"width", L"800");
  normal->AddAttribute(L"height", L"600");
  LLF::XmlElement* wide = video->AddChild(L"wide");
  wide->AddAttribute(L"width", L"960");
  wide->AddAttribute(L"height", L"600");
  LLF::XmlElement* audio = config->AddChild(L"audio");
  audio->AddAttribute(L"preferHardware", L"true");
  audio->AddChild(L"music")->AddAttribute(L"volume", L"100");
  audio->AddChild(L"sound")->AddAttribute(L"volume", L"100");
  LLF::XmlElement* game = config->AddChild(L"game");
  game->AddChild(L"help")->AddAttribute(L"showTips", L"true");
  game->AddChild(L"gameplay")->AddAttribute(L"difficulty", L"0");
  LLF::XmlElement* cursor = game->AddChild(L"cursor");
  cursor->AddAttribute(L"useCustom", L"false");
  cursor->AddAttribute(L"assetFile", L"images.xml");
  cursor->AddAttribute(L"assetName", L"CURSORS");
}

// Holds only the language var, so GetStringVar finds no notice texts, and NoticeText then falls
// back to the wording its callers pass.
void BuildStrings(XmlDocEx& doc) {
  LLF::XmlElement* vars = doc.GetRoot()->AddChild(L"game")->AddChild(L"vars");
  LLF::XmlElement* language = vars->AddChild(L"var");
  language->AddAttribute(L"name", L"language");
  language->AddAttribute(L"value", L"english");
  AddComment(vars, kStringsComment);
}

// The first child of parent with the name that is not a comment.
LLF::XmlElement* ElementChild(LLF::XmlElement* parent, const std::wstring& name) {
  // Linear and first match wins. A COMMENT child never matches, even one whose name equals name.
  // Returns null when nothing matches.
  for (int i = 0; i < parent->GetChildsCount(); ++i) {
    LLF::XmlElement* child = parent->GetChild(i);
    if (!child->IsComment() && child->GetName() == name) {
      return child;
    }
  }
  return nullptr;
}

LLF::XmlElement* ElementChildMade(LLF::XmlElement* parent, const std::wstring& name) {
  LLF::XmlElement* child = ElementChild(parent, name);
  // Find-or-add, so building a path twice does not duplicate an element that is already there.
  return child ? child : parent->AddChild(name);
}

// Why the document read is not one of the expected kind (comments aside,
// a single top element of that name); "" when it is.
std::wstring ShapeProblem(const LLF::XmlDoc& doc, const wchar_t* top) {
  // Only non-comment top children count. For top "config": a root holding <config/> and <extra/>
  // gives "it holds 2 top elements, not one \"config\"", an empty document gives "holds 0", and a
  // lone <profiles/> gives "its top element is \"profiles\", not \"config\"".
  std::vector<std::wstring> names;
  const LLF::XmlElement* root = doc.GetRoot();
  for (int i = 0; i < root->GetChildsCount(); ++i) {
    if (!root->GetChild(i)->IsComment()) {
      names.push_back(root->GetChild(i)->GetName());
    }
  }
  if (names.size() == 1 && names[0] == top) {
    return std::wstring();
  }
  if (names.size() != 1) {
    return L"it holds " + LLF::ToString(unsigned(names.size())) + L" top elements, not one \"" + top + L"\"";
  }
  return L"its top element is \"" + names[0] + L"\", not \"" + top + L"\"";
}

// Reads a configuration file whose top element must be top, at most
// maxBytes long when that is not 0. False when the file is missing, can't
// be looked at as a file, is too large, can't be read, does not parse or is
// of another kind; why then tells which, for the log ("" when it does not
// parse: the reader's own line, naming the file, has said why).
bool LoadShaped(XmlDocEx& doc, const std::wstring& path, const wchar_t* top, std::uintmax_t maxBytes,
                std::wstring& why) {
  why.clear();
  std::error_code ec;
  // With an error_code, file_size reports uintmax_t(-1) on failure. Hence the !ec guard on the
  // size check below, or every failure would read as too large.
  const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(LLF::ToOsPath(path)), ec);
  // A missing file is let through on purpose: ReadAll below then fails and words the reason.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    // There, but not to be read as a file (a link that loops, a folder).
    doc.Clear();
    why = LLF::OS_ErrorText(ec.value());
    return false;
  }
  // With maxBytes 0 there is no limit (the template is read that way). The message rounds down to
  // whole megabytes: a limit of 1572864 bytes reads "1 MB".
  if (maxBytes != 0 && !ec && size > maxBytes) {
    doc.Clear();
    why = L"it is larger than " + LLF::ToString(unsigned(maxBytes >> 20)) + L" MB";
    return false;
  }
  // Read here rather than through LoadFromFile, so a file the system won't
  // hand over (no permission) is set aside with the system's reason.
  LLF::TextFile file;
  std::wstring text;
  if (!file.ReadAll(path, text)) {
    doc.Clear();
    why = file.GetErrorText();
    return false;
  }
  // Kept alive across Parse, so the parser's own log line names path. A parse failure therefore
  // returns false with why empty and doc not cleared; every caller clears doc on false.
  const LLF::XmlFileInLog reading(path);
  if (!doc.Parse(text)) {
    return false;
  }
  why = ShapeProblem(doc, top);
  return why.empty();
}

// The size of a document's file as SaveToFile writes it in UTF-8: the
// byte-order mark, then the text.
std::uintmax_t Utf8FileBytes(const std::wstring& text) {
  // For example, text that encodes to 4 bytes makes a 7-byte file. HasRoomForProfile and
  // SaveUserDoc compare this figure with kMaxUserFileBytes.
  return 3 + LLF::Utf8Encode(text).size();
}

// " (why)" after "can't be read" in a log line, or nothing.
std::wstring Because(const std::wstring& why) {
  // Because(L"no space left") gives " (no space left)"; an empty reason adds nothing, so the line
  // still reads as a sentence.
  return why.empty() ? std::wstring() : L" (" + why + L")";
}

// "NAME.bad-YYYYMMDD-HHMMSS", then "-2", "-3"... when taken.
std::wstring BackupName(const std::wstring& path, int attempt) {
  // The clock is read on each call, so the attempts made in one MoveAsideUnreadable call may
  // straddle a second. Attempt 1 has no suffix and attempt 3 ends in "-3".
  int year, month, day, hour, minute, second;
  LLF::OS_GetLocalTime(year, month, day, hour, minute, second);
  std::wstring name =
      path + LLF::Format(L".bad-%04d%02d%02d-%02d%02d%02d", year, month, day, hour, minute, second);
  if (attempt > 1) {
    name += L"-" + LLF::ToString(attempt);
  }
  return name;
}

}  // namespace

// Copies the base settings so that LoadConfigs, ApplyConfig and SetWindowed change the Game's own
// copies. The root draws nothing itself and owns both layers by name, and OnShutdown removes them
// by those names. EDITOR starts hidden, and Draw clears the screen while it is visible.
Game::Game() {
  g_game = this;
  LLF::SeedRandom(static_cast<unsigned>(std::time(nullptr)));
  _appSettings = Application::GetSettings();
  _renderSettings = Application::GetRenderSettings();
  _rootCOntrol.SetRenderable(false);
  Control* game = new Control(L"GAME");
  _rootCOntrol.AddChild(game);
  game->SetRenderable(false);
  Control* editor = new Control(L"EDITOR");
  _rootCOntrol.AddChild(editor);
  editor->SetVisible(false);
  editor->SetRenderable(false);
}

// The provider is reset only while it is still the editor's, so a provider installed by other code
// stays in place.
Game::~Game() {
  g_game = nullptr;
  Unregister();
  // The console outlives the game; a line logged later must not reach it
  // (at exit it would re-create a console already destroyed).
  LLF::Log::ClearEcho(&Console::Echo);
  if (EditorServices::GetProvider() == &Editor::Provide) {
    EditorServices::SetProvider(nullptr);
  }
}

Game* Game::GetInstance() {
  return g_game;
}

std::wstring Game::GetName() const {
  return L"HLF Game";
}

std::wstring Game::GetVersion() const {
  return L"v1.000";
}

std::wstring Game::GetDescription() const {
  return L"Game based on HLF library.";
}

std::wstring Game::GetVendor() const {
  return L"HLF";
}

LLF::AppSettings Game::GetSettings() const {
  return _appSettings;
}

LLF::RenderSettings Game::GetRenderSettings() const {
  return _renderSettings;
}

bool Game::OnStartup(const std::wstring& commandLine) {
  return RegisterFactories(commandLine);
}

std::wstring Game::GetProgramFolder() const {
  return LLF::ExtractFolder(LLF::OS_GetExePath());
}

// The current folder is moved to the executable's folder so that every relative "scripts/..." path
// in this file resolves there. A failure is only warned about, and startup goes on.
bool Game::RegisterFactories(const std::wstring& /*commandLine*/) {
  LLF::Log::SetEchoCallback(&Console::Echo);
  const std::wstring folder = GetProgramFolder();
  if (!folder.empty() && !LLF::OS_SetCurrentDir(folder)) {
    LLF::Log::GetInstance().Write(L"Warning: Can't make the program's folder the current folder: " + folder);
  }
  RegisterFrameworkPrototypes();
  return true;
}

// The monitor format is read once per Game, and later Init calls reuse it. LoadConfigs must run
// before the lock notice, because NoticeText reads its wording from the strings document.
bool Game::Init(const std::wstring& commandLine) {
  // Asked here, not at construction: the display is open by now and stays
  // so, whereas a connection opened and closed before the window can make
  // an X server reset under the window's own connection.
  if (!_monitorFormatSet) {
    _monitorFormat = LLF::OS_GetMonitorFormat();
    _monitorFormatSet = true;
  }
  LLF::AppWindow& window = LLF::AppWindow::GetInstance();
  window.AddReceiver(this);
  window.AddReceiver(&Console::GetInstance());
  if (!LoadConfigs()) {
    return false;
  }
  // A second copy could run on the same folder, and one copy's saves
  // overwrite the other's: the player should know before playing.
  std::wstring why;
  // why carries the reason for the notice. The player is told through TellPlayer and startup
  // continues either way.
  if (RunsWithoutLock(&why)) {
    const std::wstring folder = GetUserDataFolder();
    TellPlayer(NoticeText(L"notice_no_lock", {{L"reason", why}, {L"folder", folder}},
                          L"The game could not lock its folder " + folder + L" (" + why +
                              L"): a second copy of the game could run on it, and one copy's saves would "
                              L"overwrite the other's."));
  }
  return Application::Init(commandLine);
}

void Game::LogLibraryInfo(const std::wstring& commandLine) {
  Application::LogLibraryInfo(commandLine);
  LLF::Log& log = LLF::Log::GetInstance();
  log.WriteFormat(L"HLF library. v%02.1f build %s date %s", 1.0, L"4.005", L"Thu Oct 15 18:56:08 2009");
  log.WriteSeparator();
}

// Order matters: the title needs the strings loaded by Init, the cursor images must be loaded
// before ApplyConfig may switch the custom cursor on, and the frame timer starts just before the
// first frame.
bool Game::PostInit(const std::wstring& commandLine) {
  // The editor loads its font on first use: only from here on, once the
  // font codecs and the render system are there.
  EditorServices::SetProvider(&Editor::Provide);
  const std::wstring title = GetStringVar(L"gamename");
  if (_appSettings.createWindow) {
    LLF::AppWindow::GetInstance().SetTitle(title.empty() ? GetName() : title);
  }
  if (!Application::PostInit(commandLine)) {
    return false;
  }
  // The cursor's images first: ApplyConfig may turn the custom cursor on.
  LoadCursorConfig();
  _frameTimer.Start(false);
  return ApplyConfig();
}

void Game::OnUpdate() {
  // Fires once per hover: stopping the timer keeps it from firing again until TrackMouse or
  // TrackHover restarts it on real activity.
  if (_hoveredControl && _hoverTimer.GetElapsed() >= 2500) {
    Control::DispatchScope scope;
    _hoveredControl->OnHoverHold();
    _hoverTimer.Stop();
  }
  // After ResetFrameTime the next frame advances by 0 rather than by the whole gap since the last
  // frame.
  unsigned dt = static_cast<unsigned>(_frameTimer.GetDelta());
  if (_resetFrameTime) {
    dt = 0;
    _resetFrameTime = false;
  }
  {
    // Receivers of the loaders' messages may close controls (their own
    // included): those deletions wait for the safe point below.
    Control::DispatchScope scope;
    AssetsLoader::DeliverAllQueued();
    Update(dt);
    // A waiting notice is shown only while the game runs and no other notice is open, so notices
    // come one at a time.
    if (IsActive() && !IsPaused() && _notices.HasWaiting() && !_notices.IsOpen()) {
      ShowWaitingNotice();
    }
  }
  Draw();
  DeleteDeferred();
}

// PreUpdate runs first, then the state machine, then the tree. Each step catches everything and
// logs it, so one throwing frame does not stop the loop or skip the tree's update.
void Game::Update(unsigned dt) {
  if (!IsActive() || IsPaused()) {
    return;
  }
  _rootCOntrol.PreUpdate();
  if (_currentStateMachine) {
    try {
      _currentStateMachine->Update(dt);
    } catch (...) {
      LLF::Log::GetInstance().Write(L"Error: Unhandled exception in _currentStateMachine->Update()");
    }
  }
  try {
    _rootCOntrol.Update(dt);
  } catch (...) {
    LLF::Log::GetInstance().Write(L"Error: Unhandled exception in _rootCOntrol.Update()");
  }
}

void Game::Draw() {
  LLF::IRenderSystem* rs = LLF::RendersManager::GetInstance().GetCurrentRender();
  // A frame that can't begin draws nothing, and EndFrame is then not called either.
  if (!rs || !rs->BeginFrame()) {
    return;
  }
  const Control* editor = GetEditorLayer();
  // The editor layer does not cover the whole screen with its own drawing, so while it is visible
  // the screen is cleared even when _clearScreen is off.
  if (_clearScreen || (editor && editor->IsVisible())) {
    rs->Clear(_clearColor, true, false);
  }
  _rootCOntrol.Render(rs, nullptr);
  OnRender(rs);
  Console::GetInstance().Draw();
  // The cursor image is drawn last, above the tree and the console. A position of -1 on either
  // axis means no known mouse position, and nothing is drawn.
  if (_cursorImage && _mousePos.x != -1.0f && _mousePos.y != -1.0f) {
    const ImageDrawParams params(_mousePos, 0, 0, 255, 0.0f, LLF::Vector2(1.0f, 1.0f), LLF::Point(-1, -1),
                                 true, LLF::Vector2(), LLF::Vector2());
    rs->DrawImage(_cursorImage, params);
  }
  rs->EndFrame();
}

void Game::OnRender(LLF::IRenderSystem* /*rs*/) {}

void Game::ShowWaitingNotice() {}

bool Game::TellPlayer(const std::wstring& text) {
  return _notices.Tell(text);
}

std::wstring Game::NoticeText(const std::wstring& var,
                              const std::vector<std::pair<std::wstring, std::wstring>>& fields,
                              const std::wstring& fallback) {
  const std::wstring text = GetStringVar(var);
  // A missing var also comes back empty from GetStringVar, which logs it, so both cases use
  // fallback unfilled. Only text found in the strings document has its fields filled.
  return text.empty() ? fallback : PlayerNotices::Fill(text, fields);
}

bool Game::OnMessage(LLF::Message* msg) {
  if (msg) {
    Control::DispatchScope scope;
    // Only messages sent by the window drive the mouse tracking and the F8 and Print Screen keys.
    // Messages from any sender still reach the tree.
    const bool fromWindow = msg->GetSender() == &LLF::AppWindow::GetInstance();
    if (fromWindow && Control::IsMouseMessage(msg->GetCode())) {
      TrackMouse(*msg);
    }
    // On release only, so a held key's repeats do nothing.
    if (fromWindow && msg->GetCode() == LLF::WMSG_KEY_UP) {
      if (msg->GetParam() == LLF::KEY_F8) {
        ToggleWindowed();
      } else if (msg->GetParam() == LLF::KEY_PRINT_SCREEN) {
        TakeScreenshot();
      }
    }
    GetRootControl().ProcessMessage(*msg);
    // After the tree: a press inside the focus dialog has reached it first.
    if (msg->GetCode() == LLF::WMSG_BUTTON_DOWN) {
      CheckFocus();
    }
  }
  // Runs even for a null message. Deletions queued by handlers take effect only here, after
  // dispatch has left every control. Always reports the message as handled.
  DeleteDeferred();
  return true;
}

void Game::TrackMouse(const LLF::Message& msg) {
  const int code = msg.GetCode();
  // The primary parameter is x and the secondary is y. The control under that point is looked up
  // once and used for the log and for hover.
  _mousePos = LLF::Vector2(static_cast<float>(msg.GetPrimary()), static_cast<float>(msg.GetSecondary()));
  Control* target = GetControlAt(_mousePos);
  if (target && Console::GetInstance().IsInputLogging()) {
    LLF::Log::GetInstance().Write(std::wstring(L"Event: ") + MouseEventName(code) + L" Object under mouse: " +
                                  target->GetName());
  }
  switch (code) {
    case LLF::WMSG_MOUSE_MOVE:
      TrackDrag();
      TrackHover(target);
      break;
    // The press picks from the control hovered so far, set by the last move, not from target.
    case LLF::WMSG_BUTTON_DOWN:
      PickDragged();
      break;
    case LLF::WMSG_BUTTON_UP:
      if (Control* dragged = _draggedControl) {
        // Cleared before OnDragEnd, so the handler runs with no drag current, and a throw still
        // leaves no drag behind.
        _draggedControl = nullptr;
        try {
          dragged->OnDragEnd();
        } catch (...) {
          LLF::Log::GetInstance().Write(
              L"Error: Exception in bool Game::ReceiveMsg( const Message& msg ) Drag event.");
        }
      }
      break;
    default:
      break;
  }
  // Real activity restarts the hover timer; a move that goes nowhere does
  // not.
  if (code != LLF::WMSG_MOUSE_MOVE || _mousePos != _lastMousePos) {
    _lastMousePos = _mousePos;
    if (_hoveredControl) {
      _hoverTimer.Start(false);
    }
  }
}

void Game::TrackDrag() {
  if (!_draggedControl) {
    return;
  }
  const LLF::Point mouse(static_cast<int>(_mousePos.x), static_cast<int>(_mousePos.y));
  try {
    if (!_draggedControl->IsDragging()) {
      // With no movement since the press, or a disabled control, the drag does not start yet:
      // _draggedControl stays, and a later move can still start it.
      if (_lastDragPos == _mousePos || !_draggedControl->IsEnabled()) {
        return;
      }
      // The drag starts where the button went down, so the control keeps
      // the point the player grabbed under the mouse; and this first move
      // drags it too, or a quick drag (one move, coalesced, then the
      // release) would move nothing.
      const LLF::Point press(static_cast<int>(_lastDragPos.x), static_cast<int>(_lastDragPos.y));
      _draggedControl->OnDragStart(press);
      // OnDragStart may end the drag or close the control, and ForgetControl then clears
      // _draggedControl, so both are checked again before OnDrag.
      if (!_draggedControl || !_draggedControl->IsDragging()) {
        return;
      }
    }
    // For a press at (100,50) and a first move to (110,55): OnDragStart((100,50)), then
    // OnDrag((110,55), delta (10,5)), and (110,55) becomes the base for the next delta.
    _draggedControl->OnDrag(mouse, _mousePos - _lastDragPos);
    _lastDragPos = _mousePos;
  } catch (...) {
    LLF::Log::GetInstance().Write(
        L"Error: Exception in bool Game::ReceiveMsg( const Message& msg ) Drag event.");
    _draggedControl = nullptr;
  }
}

void Game::TrackHover(Control* target) {
  if (target == _hoveredControl) {
    return;
  }
  // Leave runs on the old control before enter runs on the new one. A throw from either clears the
  // hover, so the next move's enter runs again on whatever lies under the mouse.
  try {
    if (_hoveredControl) {
      _hoveredControl->OnMouseLeave();
    }
    _hoveredControl = target;
    if (_hoveredControl) {
      _hoveredControl->OnMouseEnter();
      _hoverTimer.Start(false);
    } else {
      _hoverTimer.Stop();
    }
  } catch (...) {
    LLF::Log::GetInstance().Write(
        L"Error: Exception in bool Game::ReceiveMsg( const Message& msg ) Enter\\Leave events.");
    _hoveredControl = nullptr;
  }
}

void Game::PickDragged() {
  Control* hovered = _hoveredControl;
  if (!hovered || _draggedControl || !(hovered->IsDraggable() || hovered->IsPassDragToParent())) {
    return;
  }
  Control* c = hovered;
  // A control that passes drag to its parent hands it up while the parent is draggable. For
  // example, a button passing drag inside a draggable panel drags the panel, and this holds even
  // when the button itself is draggable.
  while (c->IsPassDragToParent() && c->GetParent() && c->GetParent()->IsDraggable()) {
    c = c->GetParent();
  }
  // A chain that ends at the hovered control itself, not draggable, drags
  // nothing.
  if (c == hovered && !hovered->IsDraggable()) {
    return;
  }
  _draggedControl = c;
  // The drag starts with the first move away from the press, whatever an
  // earlier drag left behind.
  _lastDragPos = _mousePos;
}

void Game::CheckFocus() {
  if (!_focusControl || _focusControl == _hoveredControl) {
    return;
  }
  // A press on the focus control or on any control inside it keeps the focus. A press on nothing
  // hovered, or outside it, closes it.
  for (Control* c = _hoveredControl ? _hoveredControl->GetParent() : nullptr; c; c = c->GetParent()) {
    if (c == _focusControl) {
      return;
    }
  }
  CloseFocus();
}

void Game::CloseFocus() {
  Control* dialog = _focusControl;
  // Copied before clearing, so the closer can call SetFocusControl for another dialog without that
  // one being closed at once.
  const FocusCloser close = _focusCloser;
  // Cleared first: closing may hand the focus on.
  _focusControl = nullptr;
  _focusCloser = nullptr;
  if (dialog && close) {
    Control::DispatchScope scope;
    close(dialog);
  }
}

void Game::SetFocusControl(Control* dialog, FocusCloser close) {
  // Giving the focus again to the dialog that holds it does not close it.
  if (dialog && dialog == _focusControl) {
    return;
  }
  CloseFocus();
  // A null closer means nothing is held: the old focus is closed and none replaces it.
  _focusControl = close ? dialog : nullptr;
  _focusCloser = _focusControl ? close : nullptr;
}

void Game::TakeScreenshot() {
  const std::wstring folder = GetGlobalDataFolder();
  std::wstring name;
  bool free = false;
  // Takes the first free name from shot_0000.png up. When all are taken, name is left at
  // shot_9999.png, the one the warning says will be overwritten.
  for (int n = 0; n < kScreenshotNames && !free; ++n) {
    name = LLF::Format(L"shot_%04d.png", n);
    free = !NameTaken(folder + name);
  }
  LLF::Log& log = LLF::Log::GetInstance();
  if (!free) {
    log.Write(L"Warning: TakeScreenshot - shot_0000.png to shot_9999.png all exist; " + name +
              L" is overwritten.");
  }
  LLF::IRenderSystem* rs = LLF::RendersManager::GetInstance().GetCurrentRender();
  if (!rs) {
    log.Write(L"Warning: TakeScreenshot - no render system; " + name + L" is not saved.");
    return;
  }
  // A false result is logged as the render system refusing while an earlier screenshot waits;
  // nothing is retried.
  if (!rs->RequestScreenshot(folder + name)) {
    log.Write(L"Warning: TakeScreenshot - the render system refused " + name +
              L" while an earlier screenshot waits.");
  }
}

void Game::SetClientSize(const LLF::Point& size) {
  LLF::AppWindow::GetInstance().SetClientSize(size);
}

void Game::SetSystemCursorVisible(bool visible) {
  LLF::AppWindow::SetCursorVisible(visible);
}

void Game::SetWindowed(bool windowed) {
  LLF::Log& log = LLF::Log::GetInstance();
  // Only going windowed can be refused. Going full screen always goes ahead.
  if (windowed && !IsWindowedPossible()) {
    log.Write(L"Warning: SetWindowed - the window does not fit on the desktop; the game stays full screen.");
    return;
  }
  // The client size is set here only on 16:10 and 16:9 monitors. Windowed uses the settings' size,
  // and full screen uses config/video/normal.
  if (_monitorFormat == LLF::MONITOR_FORMAT_WIDE_16_10 || _monitorFormat == LLF::MONITOR_FORMAT_WIDE_16_9) {
    if (windowed) {
      SetClientSize(LLF::Point(static_cast<int>(_appSettings.width), static_cast<int>(_appSettings.height)));
    } else {
      const LLF::XmlElement* normal = _configDoc.GetRoot()->GetChildByPath(L"config/video/normal");
      const LLF::XmlAttribute* width = normal ? normal->GetAttribute(std::wstring(L"width")) : nullptr;
      const LLF::XmlAttribute* height = normal ? normal->GetAttribute(std::wstring(L"height")) : nullptr;
      // A window side of a pixel up to what any screen has.
      constexpr double kLargestSide = 16384.0;
      double w = 0.0;
      double h = 0.0;
      // ParseDecimal accepts fractions and the cast drops them: "1024.6" by "768" sets 1024x768. A
      // missing attribute, or a value of 0 or above 16384, keeps the current size.
      if (width && height && ParseDecimal(width->GetValueView(), w) &&
          ParseDecimal(height->GetValueView(), h) && w >= 1.0 && w <= kLargestSide && h >= 1.0 &&
          h <= kLargestSide) {
        SetClientSize(LLF::Point(static_cast<int>(w), static_cast<int>(h)));
      } else {
        log.Write(
            L"Warning: SetWindowed - config/video/normal holds no valid size; the window keeps its size.");
      }
    }
  }
  if (LLF::IRenderSystem* rs = LLF::RendersManager::GetInstance().GetCurrentRender()) {
    rs->SwitchMode(windowed, 0);
  }
  // Recorded after SwitchMode, and also on monitors where the client size was left alone.
  // ToggleWindowed reads this value back to see whether the switch was refused.
  _renderSettings.windowed = windowed;
}

void Game::ToggleWindowed() {
  const bool windowed = !GetRenderSettings().windowed;
  SetWindowed(windowed);
  if (GetRenderSettings().windowed != windowed) {
    return;  // refused: the window does not fit on the desktop
  }
  // The choice is kept in config/video, creating the elements when absent, and written with the
  // next SaveConfigs.
  LLF::XmlElement* video = MakeConfigElement(L"video");
  if (LLF::XmlAttribute* attribute = video->GetAttribute(std::wstring(L"windowed"))) {
    attribute->SetBool(windowed);
  } else {
    video->AddAttribute(L"windowed", windowed);
  }
}

bool Game::ApplyConfig() {
  LLF::XmlElement* root = _configDoc.GetRoot();
  // A missing attribute reads as windowed, and a desktop too small for the window forces full
  // screen instead of being refused inside SetWindowed.
  bool windowed = root->GetPathAttribute(L"config/video", L"windowed", std::wstring(L"true")).GetBool();
  if (!IsWindowedPossible()) {
    windowed = false;
  }
  SetWindowed(windowed);
  SetCustomCursor(
      root->GetPathAttribute(L"config/game/cursor", L"useCustom", std::wstring(L"true")).GetBool());
  // Headless runs choose no sound driver.
  if (LLF::ISoundDriver* driver = LLF::SoundSystem::GetInstance().GetCurrentDriver()) {
    driver->SetMusicMasterVolume(GetMusicVolume());
    driver->SetSoundMasterVolume(GetSoundVolume());
  }
  // Always true: a setting that can't be applied is logged by the calls above, and it does not
  // stop PostInit.
  return true;
}

float Game::ReadVolume(const wchar_t* path) {
  const LLF::XmlElement* element = _configDoc.GetRoot()->GetChildByPath(path);
  // A missing element gives 100. Otherwise ReadNumber is asked for a value between 0 and 100, with
  // 100 as its default, and names game.xml in what it reports.
  return element ? ReadNumber(*element, L"volume", NumberRange{0.0, 100.0}, 100.0f, L"game.xml") : 100.0f;
}

float Game::GetMusicVolume() {
  return ReadVolume(L"config/audio/music");
}

float Game::GetSoundVolume() {
  return ReadVolume(L"config/audio/sound");
}

void Game::LoadCursorConfig() {
  LLF::XmlElement* root = _configDoc.GetRoot();
  const std::wstring file =
      root->GetPathAttribute(L"config/game/cursor", L"assetFile", std::wstring(L"true")).GetValue();
  const std::wstring list =
      root->GetPathAttribute(L"config/game/cursor", L"assetName", std::wstring(L"true")).GetValue();
  if (!file.empty() && !list.empty()) {
    // The list is loaded with Start(0) and then Wait, so its images are in ImagesManager before
    // SetCustomCursor looks up _cursorName.
    if (!_assetsLoader.SetListFromFile(file, list)) {
      LLF::Log::GetInstance().Write(L"Warning: LoadCursorConfig - the cursor list " + list + L" of " + file +
                                    L" can't be read.");
    } else if (_assetsLoader.Start(0)) {
      _assetsLoader.Wait();
    }
  }
  // Set even when nothing loaded; SetCustomCursor then finds no image and keeps the system cursor.
  _cursorName = L"cursor_default";
}

void Game::SetCustomCursor(bool on) {
  // A repeat call with the same value does nothing, so after a failed lookup a second
  // SetCustomCursor(true) does not look for the image again.
  if (on == _useCustomCursor) {
    return;
  }
  _useCustomCursor = on;
  _cursorImage = on ? LLF::ImagesManager::GetInstance().FindResource(_cursorName) : nullptr;
  if (on && !_cursorImage) {
    LLF::Log::GetInstance().Write(L"Warning: SetCustomCursor - there is no image " + _cursorName +
                                  L"; the system cursor stays.");
  }
  // The system cursor shows exactly when no image will be drawn by Draw.
  SetSystemCursorVisible(_cursorImage == nullptr);
}

void Game::OnShutdown() {
  // The state machine goes before the save, so what it holds is not written to the documents after
  // this point.
  delete _currentStateMachine;
  _currentStateMachine = nullptr;
  SaveConfigs();
  TellUnsaved();
  _frameTimer.Stop();
  // The editor shows and hides the layers as it closes: it closes while they
  // are still there.
  if (EditorServices::GetProvider() == &Editor::Provide) {
    Editor::GetInstance().Close();
  }
  // Whatever waits for deletion may belong to the layers: it goes first.
  DeleteDeferred();
  // The second DeleteDeferred takes what the removal of the layers queued.
  _rootCOntrol.RemoveChild(L"GAME", true);
  _rootCOntrol.RemoveChild(L"EDITOR", true);
  DeleteDeferred();
  // The editor's font may hold the render system's texture, which goes
  // after this.
  if (EditorServices::GetProvider() == &Editor::Provide) {
    Editor::GetInstance().Shutdown();
  }
  ControlFactory::GetInstance().Clear();
  LLF::AppWindow& window = LLF::AppWindow::GetInstance();
  window.RemoveReceiver(&Console::GetInstance());
  window.RemoveReceiver(this);
  // The cursor image goes with the shell's assets.
  _cursorImage = nullptr;
  _assetsLoader.UnloadAssets();
}

void Game::OnDisplayLost() {
  // The same saving as at shutdown: a lost display may not come back, so this save may be the last
  // one.
  SaveConfigs();
  TellUnsaved();
}

void Game::OnActivate() {
  Application::OnActivate();
  if (LLF::ISoundDriver* driver = LLF::SoundSystem::GetInstance().GetCurrentDriver()) {
    driver->StartAll();
  }
  LLF::Log::GetInstance().Write(L"Game window has been activated.");
}

void Game::OnDeactivate(bool* windowInactive) {
  // Both are dropped without OnMouseLeave or OnDragEnd, so after reactivation the next move enters
  // afresh and no drag carries over.
  _hoveredControl = nullptr;
  _draggedControl = nullptr;
  Application::OnDeactivate(windowInactive);
  if (LLF::ISoundDriver* driver = LLF::SoundSystem::GetInstance().GetCurrentDriver()) {
    driver->PauseAll();
  }
  LLF::Log::GetInstance().Write(L"Game window has been deactivated.");
}

void Game::GetClearSettings(bool& clear, LLF::Color& color) const {
  clear = _clearScreen;
  color = _clearColor;
}

void Game::SetClearSettings(bool clear, const LLF::Color& color) {
  _clearScreen = clear;
  _clearColor = color;
}

Control& Game::GetRootControl() {
  return _rootCOntrol;
}

Control* Game::GetGameLayer() {
  return _rootCOntrol.GetChildByName(L"GAME");
}

Control* Game::GetEditorLayer() {
  return _rootCOntrol.GetChildByName(L"EDITOR");
}

Control* Game::GetControlAt(const LLF::Vector2& point) {
  return GetRootControl().GetChildAtPoint(point);
}

Control* Game::GetHoveredControl() const {
  return _hoveredControl;
}

LLF::Vector2 Game::GetMousePosition() const {
  return _mousePos;
}

std::wstring Game::GetCursorName() const {
  return _cursorName;
}

void Game::SetCursorName(const std::wstring& name) {
  _cursorName = name;
}

XmlDocEx* Game::GetImagesDoc() {
  return &_imagesDoc;
}

XmlDocEx* Game::GetSoundsDoc() {
  return &_soundsDoc;
}

XmlDocEx* Game::GetMusicsDoc() {
  return &_musicsDoc;
}

XmlDocEx* Game::GetSplashDoc() {
  return &_splashDoc;
}

XmlDocEx* Game::GetFontsDoc() {
  return &_fontsDoc;
}

XmlDocEx* Game::GetConfigDoc() {
  return &_configDoc;
}

XmlDocEx* Game::GetStylesDoc() {
  return &_stylesDoc;
}

XmlDocEx* Game::GetStringsDoc() {
  return &_stringsDoc;
}

XmlDocEx* Game::GetProfilesDoc() {
  return &_profilesDoc;
}

XmlDocEx& Game::Doc(DocIndex index) {
  // Indexed by DocIndex, without a bounds check. This list and the one in GetDocOrigin must keep
  // the order of the DocIndex values, with _docOrigins alongside.
  XmlDocEx* const docs[DOC_COUNT] = {&_imagesDoc, &_soundsDoc,  &_musicsDoc,   &_splashDoc, &_fontsDoc,
                                     &_configDoc, &_stringsDoc, &_profilesDoc, &_stylesDoc};
  return *docs[index];
}

DocOrigin Game::GetDocOrigin(const LLF::XmlDoc* doc) const {
  const LLF::XmlDoc* const docs[DOC_COUNT] = {&_imagesDoc,  &_soundsDoc,   &_musicsDoc,
                                              &_splashDoc,  &_fontsDoc,    &_configDoc,
                                              &_stringsDoc, &_profilesDoc, &_stylesDoc};
  for (int i = 0; i < DOC_COUNT; ++i) {
    if (docs[i] == doc) {
      return _docOrigins[i];
    }
  }
  // A document that is not one of the nine counts as never loaded, so CanSaveDoc refuses it.
  return DocOrigin::NOT_LOADED;
}

bool Game::CanSaveDoc(const LLF::XmlDoc* doc) const {
  const DocOrigin origin = GetDocOrigin(doc);
  // DEFAULTS means a file stands there that could not be read (or could not be moved aside) and
  // must not be overwritten; NOT_LOADED means nothing was read at all.
  return origin != DocOrigin::NOT_LOADED && origin != DocOrigin::DEFAULTS;
}

wchar_t Game::GetSeparator() const {
  return _separator;
}

void Game::SetSeparator(wchar_t separator) {
  _separator = separator;
}

void Game::SetStateMachine(StateMachine* machine) {
  _currentStateMachine = machine;
}

void Game::ResetFrameTime() {
  _resetFrameTime = true;
}

void Game::SetGameClock(LLF::Timer::Clock clock) {
  // Both timers are replaced by new ones running on clock, so the frame delta and the hover hold
  // are both measured by it from here on.
  _frameTimer = LLF::Timer(clock);
  _hoverTimer = LLF::Timer(clock);
}

void Game::ForgetControl(Control* control) {
  // Called for a control that is going away: each of the three pointers that refers to it is
  // cleared, and none of its callbacks runs, the focus closer included.
  if (_focusControl == control) {
    _focusControl = nullptr;
    _focusCloser = nullptr;
  }
  if (_hoveredControl == control) {
    _hoveredControl = nullptr;
  }
  if (_draggedControl == control) {
    _draggedControl = nullptr;
  }
}

std::wstring Game::GetConfigPath() const {
  // The configuration is kept per user, while the profiles live in the global data folder shared
  // by all users.
  return GetUserDataFolder() + L"game.xml";
}

std::wstring Game::GetProfilesPath() const {
  return GetGlobalDataFolder() + L"profiles.xml";
}

// Configuration files

void Game::CreateConfigFile(XmlDocEx& doc, const std::wstring& file, const std::wstring& comment,
                            const std::wstring& childName) {
  BuildRegistry(doc, comment, childName);
  doc.SaveToFile(file);
}

void Game::LoadProgramFile(DocIndex index, const std::wstring& file,
                           const std::function<void(XmlDocEx&)>& defaults) {
  XmlDocEx& doc = Doc(index);
  // Outcomes: read means FILE. Unreadable but present means DEFAULTS, and the file is left
  // untouched and never saved over. Missing means CREATED when the defaults may be written, else
  // DEFAULTS.
  if (doc.LoadFromFile(file)) {
    _docOrigins[index] = DocOrigin::FILE;
    return;
  }
  doc.Clear();
  defaults(doc);
  if (FileExists(file)) {
    LLF::Log::GetInstance().Write(L"Error: LoadConfigs - " + file +
                                  L" can't be read; it is left as it is and its defaults are used.");
    _docOrigins[index] = DocOrigin::DEFAULTS;
    return;
  }
  if (!_writeMissingProgramFiles) {
    _docOrigins[index] = DocOrigin::DEFAULTS;
    return;
  }
  doc.SaveToFile(file);
  _docOrigins[index] = DocOrigin::CREATED;
}

bool Game::MoveAsideUnreadable(const std::wstring& path, const std::wstring& why, const wchar_t* notice) {
  // Nothing there, or a link to a file not made yet, which a save writes
  // through; a link that loops or can't be followed is set aside like any
  // other unreadable file, as no save could go through it.
  if (!NameTaken(path) || (!FileExists(path) && !LLF::OS_ResolveLinks(path).empty())) {
    return true;
  }
  LLF::Log& log = LLF::Log::GetInstance();
  // Up to 100 backup names are tried, skipping taken ones. The first failed move gives up at once,
  // since another name would not make the move succeed.
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::wstring backup = BackupName(path, attempt);
    if (NameTaken(backup)) {
      continue;
    }
    if (LLF::OS_MoveFile(path, backup)) {
      const std::wstring line = path + L" can't be read" + Because(why) + L"; it is kept as " + backup +
                                L" and the defaults are used.";
      log.Write(L"Error: LoadConfigs - " + line);
      // What the player had is out of sight now: they learn where it is.
      TellPlayer(NoticeText(
          notice, {{L"file", LLF::ExtractFileName(backup)}, {L"folder", LLF::ExtractFolder(backup)}}, line));
      return true;
    }
    break;
  }
  log.Write(L"Error: LoadConfigs - " + path + L" can't be read" + Because(why) +
            L" and can't be moved aside; the defaults are used and it won't be saved over.");
  return false;
}

void Game::LoadConfigDoc() {
  const std::wstring userFile = GetConfigPath();
  std::wstring why;
  // The user's file is limited to kMaxUserFileBytes, the same limit SaveUserDoc keeps, while the
  // template below is read with no limit.
  if (LoadShaped(_configDoc, userFile, L"config", kMaxUserFileBytes, why)) {
    _docOrigins[DOC_CONFIG] = DocOrigin::FILE;
    return;
  }
  _configDoc.Clear();
  const bool userFree = MoveAsideUnreadable(userFile, why, L"notice_options_set_aside");
  const std::wstring templateFile = kConfigTemplate;
  if (LoadShaped(_configDoc, templateFile, L"config", 0, why)) {
    // TEMPLATE only when the user's name is free, so the next save writes the user's file there.
    // An unreadable file still in place makes it DEFAULTS, which is never saved over.
    _docOrigins[DOC_CONFIG] = userFree ? DocOrigin::TEMPLATE : DocOrigin::DEFAULTS;
    return;
  }
  _configDoc.Clear();
  BuildConfig(_configDoc);
  // A template present but unreadable is left as is. Only a missing one is written, and only when
  // program files may be written.
  if (FileExists(templateFile)) {
    LLF::Log::GetInstance().Write(L"Error: LoadConfigs - " + templateFile + L" can't be read" + Because(why) +
                                  L"; it is left as it is and its defaults are used.");
  } else if (_writeMissingProgramFiles) {
    _configDoc.SaveToFile(templateFile);
  }
  _docOrigins[DOC_CONFIG] = userFree ? DocOrigin::CREATED : DocOrigin::DEFAULTS;
}

void Game::LoadProfilesDoc() {
  const std::wstring file = GetProfilesPath();
  std::wstring why;
  if (LoadShaped(_profilesDoc, file, L"profiles", kMaxUserFileBytes, why)) {
    _docOrigins[DOC_PROFILES] = DocOrigin::FILE;
    return;
  }
  _profilesDoc.Clear();
  // Starts empty with a profiles element. When the old file is out of the way, the empty document
  // is saved at once, so the file exists and reads back at the next start.
  _profilesDoc.GetRoot()->AddChild(L"profiles");
  if (!MoveAsideUnreadable(file, why, L"notice_players_set_aside")) {
    _docOrigins[DOC_PROFILES] = DocOrigin::DEFAULTS;
    return;
  }
  _profilesDoc.SaveToFile(file);
  _docOrigins[DOC_PROFILES] = DocOrigin::CREATED;
}

void Game::LoadStringsDoc() {
  LoadProgramFile(DOC_STRINGS, kStringsFile, BuildStrings);
  if (_docOrigins[DOC_STRINGS] != DocOrigin::FILE) {
    return;
  }
  const std::wstring language = GetStringVar(L"language");
  if (language.empty()) {
    return;
  }
  // The separator is set only for a known language read from the file: "French" in any case gives
  // a space and the others a comma. An unknown language, or strings from the defaults, leave it as
  // it was.
  static const wchar_t* const kLanguages[] = {L"english", L"french", L"german", L"japanese", L"spanish"};
  for (const wchar_t* known : kLanguages) {
    if (LLF::StrEqualNoCase(language, known)) {
      _separator = LLF::StrEqualNoCase(language, L"french") ? L' ' : L',';
      return;
    }
  }
}

// Each row gives the document slot, the file, its example comment and the child BuildRegistry
// makes. LoadConfigs loads the rows in this order and ProgramFiles lists them.
const Game::Registry Game::kRegistries[] = {
    {DOC_IMAGES, L"scripts/images.xml", kImagesComment, L"assets"},
    {DOC_SOUNDS, L"scripts/sounds.xml", kSoundsComment, L"assets"},
    {DOC_MUSICS, L"scripts/musics.xml", kMusicsComment, L"assets"},
    {DOC_FONTS, L"scripts/fonts.xml", kFontsComment, L"assets"},
    {DOC_STYLES, L"scripts/styles.xml", kStylesComment, L"styles"},
};

std::vector<std::wstring> Game::ProgramFiles() {
  std::vector<std::wstring> files;
  for (const Registry& registry : kRegistries) files.push_back(registry.file);
  // Eight names in all: the five registries in table order, then splash, strings and the
  // configuration template.
  files.insert(files.end(), {kSplashFile, kStringsFile, kConfigTemplate});
  return files;
}

bool Game::LoadConfigs() {
  for (const Registry& registry : kRegistries) {
    LoadProgramFile(registry.index, registry.file,
                    [&registry](XmlDocEx& doc) { BuildRegistry(doc, registry.comment, registry.child); });
  }
  LoadProgramFile(DOC_SPLASH, kSplashFile, BuildSplash);
  // The strings first: what the user files' loading tells the player is
  // worded there.
  LoadStringsDoc();
  LoadConfigDoc();
  LoadProfilesDoc();

  LLF::XmlElement* config = ElementChild(_configDoc.GetRoot(), L"config");
  LLF::XmlElement* game = config ? ElementChild(config, L"game") : nullptr;
  // ElementChild skips comments at both levels. SetCurrentProfile may add the player when there is
  // room, and it saves both user files, so loading itself can write them.
  if (const LLF::XmlAttribute* current =
          game ? game->GetAttribute(std::wstring(L"currentProfile")) : nullptr) {
    SetCurrentProfile(current->GetValue());
  }

  _appSettings.iconFile =
      _configDoc.GetRoot()->GetPathAttribute(L"config/info", L"icon", std::wstring(L"true")).GetValue();
  _appSettings.title = GetName();
  // Always true: each file that can't be read falls back to defaults inside the calls above.
  return true;
}

// Returns null on success, otherwise a key (unreadable, other, too_large, disk_full, read_only)
// that SaveConfigs appends to "save_reason_" to pick the wording. _unsaved[index] is cleared on
// success and otherwise holds the reason.
const wchar_t* Game::SaveUserDoc(DocIndex index, const std::wstring& path) {
  LLF::Log& log = LLF::Log::GetInstance();
  std::wstring& unsaved = _unsaved[index];
  if (!CanSaveDoc(&Doc(index))) {
    unsaved = L"the file there can't be read";
    log.Write(L"Error: SaveConfigs - " + path + L" is not saved: " + unsaved + L".");
    return L"unreadable";
  }
  // What would not read back is never put in place of a readable file.
  const std::wstring text = Doc(index).Serialize(L"UTF-8");
  // The text is parsed back before anything is written, so a document that serializes to something
  // unreadable leaves the old file in place.
  LLF::XmlDoc check;
  if (!check.Parse(text)) {
    unsaved = L"its text does not read back";
    log.Write(L"Error: SaveConfigs - " + path + L" is not saved: " + unsaved + L".");
    return L"other";
  }
  // Nor is a file written that the next start would refuse as too large.
  if (const std::uintmax_t bytes = Utf8FileBytes(text); bytes > kMaxUserFileBytes) {
    unsaved = L"it would be " + LLF::ToString(unsigned(bytes)) + L" bytes, more than the " +
              LLF::ToString(unsigned(kMaxUserFileBytes >> 20)) + L" MB the game reads back";
    log.Write(L"Error: SaveConfigs - " + path + L" is not saved: " + unsaved + L"; the file there is kept.");
    return L"too_large";
  }
  std::wstring why;
  // The text checked above is the text written.
  if (Doc(index).SaveToFile(path, LLF::TextFile::ENCODING_UTF8, &why, &text)) {
    unsaved.clear();
    return nullptr;
  }
  unsaved = why.empty() ? L"it can't be written" : why;
  // The system's reason, as the file layer words it.
  const auto is = [&why](int error) { return why == LLF::OS_ErrorText(error); };
  if (is(ENOSPC) || is(EFBIG)
#ifdef EDQUOT
      || is(EDQUOT)
#endif
  ) {
    return L"disk_full";
  }
  if (is(EROFS) || is(EACCES) || is(EPERM)) {
    return L"read_only";
  }
  return L"other";
}

void Game::SaveConfigs() {
  const wchar_t* config = SaveUserDoc(DOC_CONFIG, GetConfigPath());
  const wchar_t* profiles = SaveUserDoc(DOC_PROFILES, GetProfilesPath());
  // The first failure of the run is told, the players' progress first.
  if (_saveFailureTold || (!config && !profiles)) {
    return;
  }
  _saveFailureTold = true;
  const bool progress = profiles != nullptr;
  const std::wstring path = progress ? GetProfilesPath() : GetConfigPath();
  const std::wstring& systemWhy = _unsaved[progress ? DOC_PROFILES : DOC_CONFIG];
  // For example, a read_only failure looks up save_reason_read_only with the system's reason
  // filled in, and uses the bare system reason when that var is missing.
  const std::wstring words = NoticeText(std::wstring(L"save_reason_") + (progress ? profiles : config),
                                        {{L"reason", systemWhy}}, systemWhy);
  TellPlayer(NoticeText(
      progress ? L"notice_progress_not_saved" : L"notice_options_not_saved",
      {{L"file", LLF::ExtractFileName(path)}, {L"reason", words}, {L"folder", LLF::ExtractFolder(path)}},
      path + L" is not saved: " + systemWhy + L"."));
}

void Game::TellUnsaved() {
  // The last chance to save is gone: what the documents hold beyond their
  // files (a player made, a level won) is lost, so standard error says so
  // too, for whoever started the game from a terminal.
  const std::pair<DocIndex, std::wstring> documents[] = {{DOC_CONFIG, GetConfigPath()},
                                                         {DOC_PROFILES, GetProfilesPath()}};
  // Only files whose last save failed are named; each line goes to the log and also to standard
  // error.
  for (const auto& [index, path] : documents) {
    if (!_unsaved[index].empty()) {
      LLF::Log::GetInstance().WriteAndTell(L"Error: " + path + L" is not saved at exit (" + _unsaved[index] +
                                           L"); what changed since its last save is lost.");
    }
  }
}

std::wstring Game::GetStringVar(const std::wstring& name) {
  LLF::Log& log = LLF::Log::GetInstance();
  LLF::XmlElement* vars = _stringsDoc.GetRoot()->GetChildByPath(L"game/vars");
  if (!vars) {
    log.Write(L"Error: Can't find appropriate path to vars in strings.xml file.");
    return std::wstring();
  }
  // The first var with a matching name attribute wins. A var that exists with an empty value looks
  // to callers the same as a missing one, except that only a missing var is logged.
  for (int i = 0; i < vars->GetChildsCount(); ++i) {
    const LLF::XmlElement* var = vars->GetChild(i);
    if (var->GetAttribute(L"name", std::wstring()).GetValue() == name) {
      return var->GetAttribute(L"value", std::wstring()).GetValue();
    }
  }
  log.Write(L"Error: Can't find string var with name \"" + name + L"\"");
  return std::wstring();
}

// Profiles

LLF::XmlElement* Game::ProfilesElement(bool create) {
  LLF::XmlElement* root = _profilesDoc.GetRoot();
  return create ? ElementChildMade(root, L"profiles") : ElementChild(root, L"profiles");
}

// Walks path under config, creating missing elements: "game/cursor" gives config/game/cursor, ""
// gives config itself, and empty segments are skipped, so "a//b" gives config/a/b.
LLF::XmlElement* Game::MakeConfigElement(const std::wstring& path) {
  LLF::XmlElement* element = ElementChildMade(_configDoc.GetRoot(), L"config");
  size_t start = 0;
  while (start <= path.size()) {
    // A missing slash counts as the end of path, so the last segment is taken, and start then
    // passes path.size() and ends the loop.
    const size_t slash = std::min(path.find(L'/', start), path.size());
    if (slash > start) {
      element = ElementChildMade(element, path.substr(start, slash - start));
    }
    start = slash + 1;
  }
  return element;
}

LLF::XmlElement* Game::FindProfile(const std::wstring& name) {
  // Null when the document has no profiles element. Comment children and entries without a name
  // attribute are skipped, and the first entry with that name wins.
  LLF::XmlElement* profiles = ProfilesElement(false);
  if (!profiles) {
    return nullptr;
  }
  for (int i = 0; i < profiles->GetChildsCount(); ++i) {
    LLF::XmlElement* profile = profiles->GetChild(i);
    const LLF::XmlAttribute* profileName =
        profile->IsComment() ? nullptr : profile->GetAttribute(std::wstring(L"name"));
    if (profileName && profileName->GetValue() == name) {
      return profile;
    }
  }
  return nullptr;
}

LLF::XmlElement* Game::GetCurrentProfile() {
  return FindProfile(GetCurrentProfileName());
}

std::wstring Game::GetCurrentProfileName() const {
  return _currentProfileName;
}

std::vector<std::wstring> Game::GetProfileNames() {
  std::vector<std::wstring> names;
  // Names in document order, with duplicates kept; HasRoomForProfile counts them all.
  if (LLF::XmlElement* profiles = ProfilesElement(false)) {
    for (int i = 0; i < profiles->GetChildsCount(); ++i) {
      LLF::XmlElement* profile = profiles->GetChild(i);
      if (const LLF::XmlAttribute* name =
              profile->IsComment() ? nullptr : profile->GetAttribute(std::wstring(L"name"))) {
        names.push_back(name->GetValue());
      }
    }
  }
  return names;
}

std::uintmax_t Game::FileBytes(const LLF::XmlDoc& doc) {
  return Utf8FileBytes(doc.Serialize(L"UTF-8"));
}

bool Game::HasRoomForProfile() {
  // There must be fewer than kMaxProfiles names, and the file must stay within kMaxUserFileBytes
  // after a further kProfileRoomBytes, so a new player's entry can still be saved and read back.
  return GetProfileNames().size() < size_t(kMaxProfiles) &&
         FileBytes(_profilesDoc) + kProfileRoomBytes <= kMaxUserFileBytes;
}

void Game::SetCurrentProfile(const std::wstring& name) {
  // An empty name or a known player is simply made current. An unknown name is added first, and
  // refused when there is no room.
  if (!name.empty() && !FindProfile(name)) {
    if (!HasRoomForProfile()) {
      LLF::Log::GetInstance().Write(L"Error: SetCurrentProfile - no room for the player \"" + name +
                                    L"\" in " + GetProfilesPath() + L" (" +
                                    LLF::ToString(unsigned(GetProfileNames().size())) +
                                    L" players); the current player stays \"" + _currentProfileName + L"\".");
      return;
    }
    ProfilesElement(true)->AddChild(L"profile")->AddAttribute(L"name", name);
  }
  _currentProfileName = name;
  LLF::XmlElement* game = MakeConfigElement(L"game");
  if (LLF::XmlAttribute* current = game->GetAttribute(std::wstring(L"currentProfile"))) {
    current->SetValue(_currentProfileName);
  } else {
    game->AddAttribute(L"currentProfile", _currentProfileName);
  }
  // Every change of player writes both user files at once.
  SaveConfigs();
}

bool Game::DeleteProfile(const std::wstring& name) {
  LLF::XmlElement* profiles = ProfilesElement(false);
  if (!profiles) {
    return false;
  }
  // Removes the first entry with that name and returns RemoveChild's result. The current player
  // name and the configuration stay as they are, and nothing is saved here.
  for (int i = 0; i < profiles->GetChildsCount(); ++i) {
    LLF::XmlElement* profile = profiles->GetChild(i);
    const LLF::XmlAttribute* profileName =
        profile->IsComment() ? nullptr : profile->GetAttribute(std::wstring(L"name"));
    if (profileName && profileName->GetValue() == name) {
      return profiles->RemoveChild(i);
    }
  }
  return false;
}

}  // namespace HLF
