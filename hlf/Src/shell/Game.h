#pragma once
// The game shell: the one application object of a game built on the
// framework. It owns the root of the control tree with its layers "GAME"
// and "EDITOR", the nine documents of configuration, profiles, strings and
// asset registries, its own asset loader and the running scene (the current
// state machine). The framework's run function drives it through the
// application's hooks; everything else reaches it through GetInstance.
//
// A frame (OnUpdate): the hover-hold call, the loaders' queued messages
// delivered, the update of the scene and the tree with the frame time (only
// while active and not paused), drawing (always, when a render system
// runs), then the safe point of the deferred deletions.
//
// Window input (OnMessage): the shell keeps what no single control can keep
// (the control under the cursor, the one being dragged, the dialog holding
// the focus), takes F8 (windowed or full screen) and Print Screen (a
// screenshot) on key release, and hands every message to the root control.
//
// Configuration files: a file is created with its defaults only when it is
// missing. A program-folder file that does not parse is left untouched and
// its defaults are used in memory; the user's "game.xml" and "profiles.xml"
// are moved aside to a dated backup first, and so are they when their top
// element is not "config" or "profiles" or when they are larger than a few
// megabytes. Every document remembers where
// it came from (GetDocOrigin), so defaults standing in for an unreadable
// file are never saved over it. Writes go to a temporary file that replaces
// the old one only when complete; a failure is logged and the old file
// stays.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/Application.h"
#include "core/MessageSender.h"
#include "core/Timer.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "model/Control.h"
#include "model/GameServices.h"
#include "model/XmlDocEx.h"
#include "render/RenderSettings.h"
#include "shell/AssetsLoader.h"
#include "shell/PlayerNotices.h"

namespace LLF {
class IRenderSystem;
class Image;
struct Point;
}  // namespace LLF

namespace HLF {

class StateMachine;

// Where a document's content came from.
enum class DocOrigin {
  NOT_LOADED,  // LoadConfigs has not run
  FILE,        // read from its own file
  TEMPLATE,    // the configuration only: read from the template "scripts/game.xml"
  CREATED,     // its file was missing (or was moved aside): the defaults, written where due
  DEFAULTS,    // its file is there but does not parse: the defaults, in memory only
};

class Game : public LLF::Application, public LLF::MessageSender, public GameServices {
 public:
  Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  LLF_KIND_OF(Game, LLF::Application)
  // Forgets the instance first, so controls destroyed with the game make no
  // call back into it.
  ~Game() override;

  // Window input: the mouse bookkeeping (hover, drag) for the window's
  // mouse messages, F8 and Print Screen on key release, every message to the
  // root control, the focus, then the deferred deletions. True.
  bool OnMessage(LLF::Message* msg) override;
  std::wstring GetName() const override;         // "HLF Game"
  std::wstring GetVersion() const override;      // "v1.000"
  std::wstring GetDescription() const override;  // "Game based on HLF library."
  std::wstring GetVendor() const override;       // "HLF"
  LLF::AppSettings GetSettings() const override;
  LLF::RenderSettings GetRenderSettings() const override;
  // RegisterFactories.
  bool OnStartup(const std::wstring& commandLine) override;
  // The HLF banner after the framework's.
  void LogLibraryInfo(const std::wstring& commandLine) override;
  // The developer editor installed (EditorServices), the window title from
  // the string "gamename" (else the name), the
  // cursor's images, the frame timer; then the configured video mode,
  // cursor and volumes.
  bool PostInit(const std::wstring& commandLine) override;
  // The per-frame step.
  void OnUpdate() override;
  // Deletes the scene, saves, deletes the layers and the control
  // prototypes, leaves the window and unloads the shell's assets.
  void OnShutdown() override;
  // Saves the configuration and the profiles as OnShutdown does, and says
  // what could not be saved.
  void OnDisplayLost() override;
  void OnActivate() override;
  // Drops the hovered and dragged controls and pauses the sound.
  void OnDeactivate(bool* windowInactive) override;
  // The game and then the console become receivers of the window; the
  // configuration is loaded; then the framework's Init.
  bool Init(const std::wstring& commandLine) override;

  virtual void GetClearSettings(bool& clear, LLF::Color& color) const;
  virtual Control& GetRootControl();
  virtual Control* GetGameLayer();
  virtual Control* GetEditorLayer();
  // The deepest visible control under the point, or null.
  virtual Control* GetControlAt(const LLF::Vector2& point);
  Control* GetHoveredControl() const override;
  // The volumes of "game.xml" (config/audio/music and config/audio/sound),
  // 0 to 100; a volume that is missing or no number reads as 100, one
  // outside as the nearest end (with a warning line). Whatever shows a
  // volume reads it here.
  virtual float GetMusicVolume();
  virtual float GetSoundVolume();
  // (-1, -1) until the first mouse message.
  virtual LLF::Vector2 GetMousePosition() const;
  virtual std::wstring GetCursorName() const;
  virtual XmlDocEx* GetImagesDoc();
  virtual XmlDocEx* GetSoundsDoc();
  virtual XmlDocEx* GetMusicsDoc();
  virtual XmlDocEx* GetSplashDoc();
  virtual XmlDocEx* GetFontsDoc();
  virtual XmlDocEx* GetConfigDoc();
  XmlDocEx* GetStylesDoc() override;
  virtual XmlDocEx* GetStringsDoc();
  // The value of the string variable of "scripts/strings.xml"; empty, with
  // an error line, when there is none.
  virtual std::wstring GetStringVar(const std::wstring& name);
  virtual XmlDocEx* GetProfilesDoc();
  // The first profile with the name (case-sensitive), or null.
  virtual LLF::XmlElement* FindProfile(const std::wstring& name);
  virtual LLF::XmlElement* GetCurrentProfile();
  virtual std::wstring GetCurrentProfileName() const;
  // Every named profile, in document order.
  virtual std::vector<std::wstring> GetProfileNames();
  virtual wchar_t GetSeparator() const;
  virtual void SetClearSettings(bool clear, const LLF::Color& color);
  // Takes the machine over; the previous one is not deleted here.
  virtual void SetStateMachine(StateMachine* machine);
  virtual void SetCursorName(const std::wstring& name);
  // Draws the image named by the cursor name at the mouse position in place
  // of the system cursor, or stops. Without that image the system cursor
  // stays.
  virtual void SetCustomCursor(bool on);
  // Makes the profile current, adding it when missing (empty: none), notes
  // it in the configuration and saves. A missing profile there is no room
  // for (HasRoomForProfile) is not added: an error line, and nothing
  // changes.
  virtual void SetCurrentProfile(const std::wstring& name);
  // Whether one more player fits: fewer than kMaxProfiles, and the profiles
  // file with kProfileRoomBytes more still within kMaxUserFileBytes.
  virtual bool HasRoomForProfile();
  virtual void SetSeparator(wchar_t separator);
  // The next frame runs with a frame time of 0.
  virtual void ResetFrameTime();
  // While active and not paused: the tree's per-frame flags, the scene's
  // update and the tree's update, each guarded so a throw is logged and
  // the frame goes on.
  virtual void Update(unsigned dt);
  // Called after the tree is drawn; nothing here.
  virtual void OnRender(LLF::IRenderSystem* rs);
  // Removes the first profile with the name; neither saves nor changes the
  // current profile.
  virtual bool DeleteProfile(const std::wstring& name);
  // Asks the render system to save the next presented frame as the first
  // free "shot_NNNN.png" of the global folder. A name is free when nothing
  // of that name exists; when none of the 10000 is, shot_9999.png is
  // overwritten, with a warning.
  virtual void TakeScreenshot();
  // Writes "game.xml" and "profiles.xml" into the user folder, each only
  // when its text reads back and its file may be written. The first call
  // of the run where one fails tells the player (TellPlayer) what was not
  // saved and why.
  virtual void SaveConfigs();
  // Windowed (refused while the window cannot run windowed) or full screen.
  // On a wide monitor the client size becomes the settings' size in a
  // window and config/video/normal's in full screen (kept when that is no
  // valid size); the render system switches, and the flag is kept in the
  // render settings whether it could or not. "game.xml" is not written.
  virtual void SetWindowed(bool windowed);
  // The configured video mode, custom cursor and volumes. True.
  virtual bool ApplyConfig();
  // F8: the other of windowed and full screen. A switch that is made is the
  // player's choice of mode, kept in config/video's "windowed" as the
  // options dialog keeps its own, so the dialog shows it, "game.xml" saves
  // it and the next start opens in it.
  virtual void ToggleWindowed();
  // The element at the slash-separated path below the configuration's
  // "config", each missing step made.
  LLF::XmlElement* MakeConfigElement(const std::wstring& path);
  // The focus dialog's part of SetFocus: the dialog that had the focus is
  // closed through close, then dialog (null: none) holds it.
  using FocusCloser = void (*)(Control* dialog);
  virtual void SetFocusControl(Control* dialog, FocusCloser close);
  // Drops the shell's pointers to a dying control (the focus included, so a
  // dead dialog is never closed).
  void ForgetControl(Control* control) override;
  // Loads every configuration file, creating the missing ones. True.
  virtual bool LoadConfigs();
  // Fills the empty document with the registry form (game, one empty child,
  // the comment after it when there is one) and writes it to the file.
  virtual void CreateConfigFile(XmlDocEx& doc, const std::wstring& file, const std::wstring& comment,
                                const std::wstring& childName);
  // Loads the cursor's asset list of config/game/cursor (assetFile,
  // assetName) and waits for it; the cursor image is "cursor_default".
  virtual void LoadCursorConfig();

  // Gives the focus to a dialog (null: none); the one that had it is closed
  // with its OnOk, and so is the focused dialog when a button goes down
  // outside it. The shell keeps the dialog as a control: any control class
  // with OnOk can hold the focus. A dialog that dies loses the focus through
  // ForgetControl, unclosed; its destructor need not (and must not) call
  // SetFocus.
  template <class DialogType>
  void SetFocus(DialogType* dialog) {
    SetFocusControl(dialog, dialog ? &CloseWithOk<DialogType> : nullptr);
  }
  void SetFocus(std::nullptr_t) { SetFocusControl(nullptr, nullptr); }
  Control* GetFocusControl() const { return _focusControl; }
  Control* GetDraggedControl() const { return _draggedControl; }

  // The start-up hook: log echo into the console, the program's folder as
  // the current folder, every prototype registered. True.
  bool RegisterFactories(const std::wstring& commandLine);
  StateMachine* GetStateMachine() const { return _currentStateMachine; }
  AssetsLoader& GetAssetsLoader() { return _assetsLoader; }
  // Where the document (one of the nine) came from; NOT_LOADED for others.
  DocOrigin GetDocOrigin(const LLF::XmlDoc* doc) const;
  // Whether the document may be written to its file: false for defaults
  // standing in for a file that does not parse.
  bool CanSaveDoc(const LLF::XmlDoc* doc) const;
  // The user's files: "game.xml" and "profiles.xml".
  std::wstring GetConfigPath() const;
  std::wstring GetProfilesPath() const;

  // Tells the player text on screen, once: it waits for the first screen
  // that can show a dialog (see PlayerNotices and ShowWaitingNotice).
  // Callable from anywhere in the shell, at any time after construction;
  // false when the text is empty or was told before in this run. The shell
  // tells of a user file set aside and of the first save that fails.
  bool TellPlayer(const std::wstring& text);
  PlayerNotices& GetNotices() { return _notices; }
  // The string variable var of "scripts/strings.xml" with its "{name}"
  // fields filled; fallback (the log's own words) when the strings lack it.
  std::wstring NoticeText(const std::wstring& var,
                          const std::vector<std::pair<std::wstring, std::wstring>>& fields,
                          const std::wstring& fallback);

  // The largest user file that is read back (and so written): far beyond
  // any real list of players, small enough that reading it, and saving it
  // at every change, stay quick.
  static constexpr std::uintmax_t kMaxUserFileBytes = std::uintmax_t(4) << 20;
  // The room kept for each player's record: a player of the shipped game
  // who has played every level stays well inside it (a few kilobytes).
  static constexpr std::uintmax_t kProfileRoomBytes = std::uintmax_t(32) << 10;
  // The most players the list holds. With each in its room, the file (the
  // declaration and the "profiles" element besides) stays readable.
  static constexpr int kMaxProfiles = 120;
  static_assert(kMaxProfiles * kProfileRoomBytes + (64 << 10) <= kMaxUserFileBytes);
  // The size of the file SaveToFile would write for the document.
  static std::uintmax_t FileBytes(const LLF::XmlDoc& doc);

  // The game, or null before its construction and from the start of its
  // destruction.
  static Game* GetInstance();
  // The program folder's files the start reads (the registries, the
  // splash, the strings, the settings' template), each written there with
  // its built-in defaults when it is missing.
  static std::vector<std::wstring> ProgramFiles();

 protected:
  // The folder of the program file, made the current folder at start-up.
  virtual std::wstring GetProgramFolder() const;
  // The clock of the frame and hover timers (tests move it by hand).
  void SetGameClock(LLF::Timer::Clock clock);
  // The monitor's shape (LLF::MonitorFormat), read from the system in Init
  // unless set before.
  void SetMonitorFormat(int format) {
    _monitorFormat = format;
    _monitorFormatSet = true;
  }
  int GetMonitorFormat() const { return _monitorFormat; }
  // Called in a frame of an active, unpaused game while a notice waits and
  // none is open: the screen on now opens the next one if it can show a
  // dialog (GetNotices().ShowNext over the game layer). Nothing here: a
  // game without such a screen leaves its notices to the log.
  virtual void ShowWaitingNotice();
  // What the shell does to the window: its client size and the system
  // cursor's visibility.
  virtual void SetClientSize(const LLF::Point& size);
  virtual void SetSystemCursorVisible(bool visible);

  LLF::AppSettings _appSettings;
  LLF::RenderSettings _renderSettings;
  // Whether the start writes a missing program file with its defaults; a
  // check of the folder, which only reads, turns it off and the defaults
  // stand in memory.
  bool _writeMissingProgramFiles = true;

 private:
  // The nine documents, in the order of their fields.
  enum DocIndex {
    DOC_IMAGES,
    DOC_SOUNDS,
    DOC_MUSICS,
    DOC_SPLASH,
    DOC_FONTS,
    DOC_CONFIG,
    DOC_STRINGS,
    DOC_PROFILES,
    DOC_STYLES,
    DOC_COUNT
  };

  // A registry of the program folder: its file, the comment and the child
  // its defaults hold.
  struct Registry {
    DocIndex index;
    const wchar_t* file;
    const wchar_t* comment;
    const wchar_t* child;
  };
  static const Registry kRegistries[];

  template <class DialogType>
  static void CloseWithOk(Control* dialog) {
    static_cast<DialogType*>(dialog)->OnOk();
  }

  void Draw();
  // The mouse bookkeeping of one window mouse message.
  void TrackMouse(const LLF::Message& msg);
  void TrackDrag();
  void TrackHover(Control* target);
  void PickDragged();
  // A button went down: the focus dialog is closed unless the press is on
  // it or inside it.
  void CheckFocus();
  // The focus dialog, closed; the focus is free again.
  void CloseFocus();
  float ReadVolume(const wchar_t* path);
  // A program-folder file: read, or its defaults (written only when the
  // file is missing).
  void LoadProgramFile(DocIndex index, const std::wstring& file,
                       const std::function<void(XmlDocEx&)>& defaults);
  // A user file that exists and can't be taken (it does not parse, is of
  // another kind or too large; why says which when it is not the first) is
  // moved aside, and the player told with the string notice; true when it
  // is out of the way (or was not there).
  bool MoveAsideUnreadable(const std::wstring& path, const std::wstring& why, const wchar_t* notice);
  void LoadConfigDoc();
  void LoadProfilesDoc();
  void LoadStringsDoc();
  // Writes the document when its text reads back and it may be saved;
  // a failure's reason is kept in _unsaved for the shutdown to tell. Null
  // when saved; else why, as the strings "save_reason_..." name it:
  // "disk_full" (no room, or past the file-size limit), "read_only" (the
  // folder or the file may not be written), "too_large" (past what is read
  // back), "unreadable" (the file there can't be read and is kept),
  // "other" (the system's words).
  const wchar_t* SaveUserDoc(DocIndex index, const std::wstring& path);
  // At shutdown: one line, in the log and on standard error, for each user
  // document whose last save failed.
  void TellUnsaved();
  XmlDocEx& Doc(DocIndex index);
  // The top element "profiles", made when missing.
  LLF::XmlElement* ProfilesElement(bool create);

  Control* _hoveredControl = nullptr;
  LLF::Timer _hoverTimer;
  LLF::Vector2 _lastMousePos;
  // The dialog holding the focus, and how to close it.
  Control* _focusControl = nullptr;
  FocusCloser _focusCloser = nullptr;
  StateMachine* _currentStateMachine = nullptr;
  int _monitorFormat = 0;
  bool _monitorFormatSet = false;
  // The frame-time source (the application's own timer measures the frame
  // rate).
  LLF::Timer _frameTimer;
  bool _resetFrameTime = false;
  Control* _draggedControl = nullptr;
  LLF::Vector2 _lastDragPos;
  LLF::Vector2 _mousePos = LLF::Vector2(-1.0f, -1.0f);
  bool _useCustomCursor = false;
  std::wstring _cursorName;
  LLF::Image* _cursorImage = nullptr;
  AssetsLoader _assetsLoader;
  bool _clearScreen = true;
  LLF::Color _clearColor = LLF::Color(0, 0, 0, 255);
  Control _rootCOntrol;
  XmlDocEx _imagesDoc;
  XmlDocEx _soundsDoc;
  XmlDocEx _musicsDoc;
  XmlDocEx _splashDoc;
  XmlDocEx _fontsDoc;
  XmlDocEx _configDoc;
  XmlDocEx _stringsDoc;
  XmlDocEx _profilesDoc;
  XmlDocEx _stylesDoc;
  DocOrigin _docOrigins[DOC_COUNT] = {};
  // Why the last save of a user document failed; empty once one succeeds.
  std::wstring _unsaved[DOC_COUNT];
  PlayerNotices _notices;
  bool _saveFailureTold = false;
  std::wstring _currentProfileName;
  wchar_t _separator = L',';
};

}  // namespace HLF
