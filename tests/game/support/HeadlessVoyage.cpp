/*
 * A windowless application object on a manual clock, with helpers that copy the generated data and
 * edit its level list. Start runs start-up, Init and the first activation; after that each Frame
 * advances ManualClock and runs one update, and FramesUntil repeats frames until a condition
 * holds. SkipToMenu, PlayToMap, FromMenu, Click and CloseDamagedNotice steer the script through
 * these frames with the messages the window or the menu would send. Stop shuts down once, and the
 * destructor calls it before emptying the factories and restoring the working folder saved at
 * construction.
 */
#include "HeadlessVoyage.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FrameDriver.h"
#include "FrameworkFactories.h"
#include "app/AppWindow.h"
#include "app/InputCodes.h"
#include "core/Log.h"
#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "devtools/Console.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageDialog.h"
#include "flow/TheZentaScript.h"
#include "flow/ZentaMainMenu.h"
#include "model/Control.h"
#include "shell/DamagedScreen.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

namespace QmTest {

namespace fs = std::filesystem;

// The folder gets a trailing '/' when it lacks one, so "bin" and "bin/" both become "bin/"; the
// current folder is saved so the destructor can put it back.
HeadlessVoyage::HeadlessVoyage(const std::string& programFolder)
    : _programFolder(LLF::FromOsPath(programFolder.back() == '/' ? programFolder : programFolder + "/")),
      _previousDir(fs::current_path().string()) {
  _appSettings.createWindow = false;
  // Game time then moves only when Frame advances ManualClock.
  SetGameClock(&ManualClock::Now);
}

// Stop comes first so Shutdown runs while the factories still exist; the working folder is
// restored through an error code, so a failure there does not throw out of the destructor.
HeadlessVoyage::~HeadlessVoyage() {
  Stop();
  FrameworkFactories::ClearAll();
  LLF::Log::SetEcho(nullptr);
  HLF::Console::GetInstance().ClearLines();
  std::error_code ec;
  fs::current_path(_previousDir, ec);
}

bool HeadlessVoyage::Start(bool withSound) {
  // Cleared so that LogCount sees only the lines logged since this start.
  HLF::Console::GetInstance().ClearLines();
  if (!OnStartup(std::wstring())) {
    return false;
  }
  LLF::OS_CreateDirectories(GetUserDataFolder());
  // _started is set before Init so that Stop shuts down even after a failed Init; _soundWanted is
  // set before it too, because PostInit reads it.
  _started = true;
  _soundWanted = withSound;
  if (!Init(std::wstring())) {
    return false;
  }
  OnActivate();
  return true;
}

bool HeadlessVoyage::PostInit(const std::wstring& commandLine) {
  // The window's start chooses the driver just before this call, so the
  // script's loader never meets a sound system without one.
  if (_soundWanted) {
    _withSound = true;
    // _withSound is set before the choice, so Stop releases the driver even when ChooseSoundDriver
    // fails.
    if (!ChooseSoundDriver()) {
      return false;
    }
  }
  return TheZentaVoyage::PostInit(commandLine);
}

bool HeadlessVoyage::SkipToMenu() {
  TheZentaScript& script = GetScript();
  // One Space key-up, built once and handed to the script every frame; the wait ends only when the
  // splash is done and the menu is in its working state.
  LLF::Message key(&LLF::AppWindow::GetInstance(), LLF::WMSG_KEY_UP, LLF::KEY_SPACE, 0, 0, L"Space");
  return FramesUntil([&] {
    script.OnMessage(&key);
    ZentaMainMenu* menu = script.GetMainMenu();
    return script.GetState() == TheZentaScript::CS_STATE_SPLASHDONE && menu &&
           menu->GetState() == HLF::MainMenu::MM_STATE_MENU;
  });
}

bool HeadlessVoyage::PlayToMap(const std::wstring& player) {
  SetCurrentProfile(player);
  TheZentaScript& script = GetScript();
  ZentaMainMenu* menu = script.GetMainMenu();
  // Null when there is no menu or its play control is not a Button, and then nothing is clicked.
  auto* play = dynamic_cast<HLF::Button*>(menu ? menu->GetPlayButton() : nullptr);
  if (!play) {
    return false;
  }
  play->OnClick(LLF::Message());
  if (HLF::Dialog* easy = menu->GetEasyModeDialog()) {
    easy->OnOk();
  }
  return FramesUntil([&] { return script.GetState() == TheZentaScript::CS_STATE_MENU_SHOWMAP; });
}

void HeadlessVoyage::FromMenu(int code) {
  TheZentaScript& script = GetScript();
  LLF::Message msg(script.GetMainMenu(), code, 0, 0, 0, L"");
  script.OnMessage(&msg);
  Frame(16);
}

void HeadlessVoyage::Frame(unsigned ms) {
  ManualClock::Advance(ms);
  OnUpdate();
}

bool HeadlessVoyage::FramesUntil(const std::function<bool()>& done, unsigned ms) {
  return QmTest::FramesUntil([&] { Frame(ms); }, done);
}

void HeadlessVoyage::Stop() {
  // Makes a second call, such as the destructor's after a test's own Stop, do nothing.
  if (!_started) {
    return;
  }
  _started = false;
  Shutdown();
  if (_withSound) {
    _withSound = false;
    ReleaseSoundDriver();
  }
}

void HeadlessVoyage::Click(int x, int y) {
  LLF::AppWindow& window = LLF::AppWindow::GetInstance();
  for (const int code : {LLF::WMSG_MOUSE_MOVE, LLF::WMSG_BUTTON_DOWN, LLF::WMSG_BUTTON_UP}) {
    // Parameter 1 on the press and release, 0 on the move; the move comes first so the press lands
    // where the pointer already is.
    LLF::Message msg(&window, code, code == LLF::WMSG_MOUSE_MOVE ? 0 : 1, x, y, L"");
    OnMessage(&msg);
  }
}

void HeadlessVoyage::Click(const HLF::Control* control) {
  if (!control) {
    return;
  }
  const LLF::Rect r = control->GetAbsoluteRect();
  // Integer halves: a rectangle at x 100 with width 41 is clicked at x 120.
  Click(r.x + r.width / 2, r.y + r.height / 2);
}

std::string HeadlessVoyage::CloseDamagedNotice(const std::wstring& file) {
  const HLF::DamagedScreenNotice& notice = GetScript().GetDamagedNotice();
  if (!FramesUntil([&] { return notice.IsOpen(); })) {
    return "no damaged-file message";
  }
  const HLF::Label* text = notice.GetDialog()->GetTextLabel();
  const std::wstring said = text ? text->GetText() : std::wstring();
  // The whole phrase with the file's name must appear; any other wording is reported together with
  // the label's text.
  if (said.find(L"The game's file " + file + L" is damaged") == std::wstring::npos) {
    return "the message does not name " + LLF::WideToAnsi(file) + ": " + LLF::WideToAnsi(said);
  }
  // The OK button takes clicks once the dialog's opening has ended.
  HLF::Button* ok = notice.GetDialog()->GetOkButton();
  // Asked before each click: once the result is sent, the button may be
  // gone.
  const bool closed = ok && FramesUntil([&] {
                        if (!notice.IsOpen()) return true;
                        Click(ok);
                        return false;
                      });
  return closed ? std::string() : "the message did not close on OK";
}

int HeadlessVoyage::LogCount(const std::wstring& text) {
  int count = 0;
  for (const std::wstring& line : HLF::Console::GetInstance().GetLines()) {
    // A line counts once, however many times it holds the text.
    count += line.find(text) != std::wstring::npos ? 1 : 0;
  }
  return count;
}

// Matches the first name="LEVEL" type=" written exactly so, with one space between the two
// attributes, and replaces the value up to the next quote: type="seek" retyped to probe becomes
// type="probe". The file is read and rewritten whole, in binary, so its line ends stay as they
// were.
bool RetypeLevel(const std::string& folder, const std::string& level, const std::string& type) {
  const std::string path = folder + "/scripts/game/levels.xml";
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  std::string xml = text.str();
  const std::string key = "name=\"" + level + "\" type=\"";
  const size_t at = xml.find(key);
  if (at == std::string::npos) {
    return false;
  }
  const size_t from = at + key.size();
  xml.replace(from, xml.find('"', from) - from, type);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << xml;
  return static_cast<bool>(out);
}

std::string GeneratedDataFolder() {
  // The folder of the running test program, in the OS's path form.
  return LLF::ToOsPath(LLF::ExtractFolder(LLF::OS_GetExePath()));
}

void CopyGeneratedData(const std::string& folder) {
  const std::string from = GeneratedDataFolder();
  // from + part relies on the data folder's trailing '/'; fs::copy throws filesystem_error when a
  // part is missing or cannot be copied, and files already present are overwritten.
  for (const char* part : {"scripts", "images", "fonts", "sounds", "music"}) {
    fs::copy(from + part, folder + "/" + part,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
}

void CopyGeneratedLevels(const std::string& folder) {
  fs::copy(GeneratedDataFolder() + "levels", folder + "/levels",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace QmTest
