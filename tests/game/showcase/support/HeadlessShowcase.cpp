/*
 * Runs the showcase application without a window for tests. The constructor turns window creation
 * off and puts the game clock on ManualClock. Start walks the start-up hook, Init and the first
 * activation. Frame moves the clock on before each main-loop pass. Stop and the destructor undo
 * Start, and they release a sound driver only when PostInit chose one. LogCount reads the console
 * that the log is echoed into.
 */
#include "HeadlessShowcase.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FrameDriver.h"
#include "FrameworkFactories.h"
#include "core/Log.h"
#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "demo/ShowcaseData.h"
#include "devtools/Console.h"

namespace QmTest {

namespace fs = std::filesystem;

// A slash is added when the folder lacks one, so "/tmp/p" becomes "/tmp/p/". The current folder is
// recorded here, before start-up can change it, so that the destructor can put it back.
HeadlessShowcase::HeadlessShowcase(const std::string& programFolder)
    : ShowcaseDemo(LLF::FromOsPath(programFolder.back() == '/' ? programFolder : programFolder + "/")),
      _previousDir(fs::current_path().string()) {
  _appSettings.createWindow = false;
  SetGameClock(&ManualClock::Now);
}

HeadlessShowcase::~HeadlessShowcase() {
  // Shutdown runs through Stop before the factories are emptied and the log's echo removed. The
  // working folder goes back last, and a failure to restore it is ignored through ec.
  Stop();
  FrameworkFactories::ClearAll();
  LLF::Log::SetEcho(nullptr);
  HLF::Console::GetInstance().ClearLines();
  std::error_code ec;
  fs::current_path(_previousDir, ec);
}

bool HeadlessShowcase::Start(bool withSound) {
  HLF::Console::GetInstance().ClearLines();
  if (!OnStartup(std::wstring())) {
    return false;
  }
  // _started is set only after OnStartup succeeds, so Stop does nothing after a failed start-up
  // hook. A failed Init leaves it set, so Stop still runs Shutdown.
  LLF::OS_CreateDirectories(GetUserDataFolder());
  _started = true;
  // Set before Init so that PostInit sees it when Init reaches it.
  _soundWanted = withSound;
  if (!Init(std::wstring())) {
    return false;
  }
  OnActivate();
  return true;
}

bool HeadlessShowcase::PostInit(const std::wstring& commandLine) {
  // The window's start chooses the driver just before this call, so the
  // showcase's loader never meets a sound system without one.
  if (_soundWanted) {
    // Set before the choice, so Stop releases the driver even when ChooseSoundDriver fails.
    _withSound = true;
    if (!ChooseSoundDriver()) {
      return false;
    }
  }
  return ShowcaseDemo::PostInit(commandLine);
}

void HeadlessShowcase::Frame(unsigned ms) {
  ManualClock::Advance(ms);
  OnUpdate();
}

bool HeadlessShowcase::FramesUntil(const std::function<bool()>& done, unsigned ms) {
  return QmTest::FramesUntil([&] { Frame(ms); }, done);
}

HLF::Control* HeadlessShowcase::Screen() {
  Showcase* showcase = GetScript().GetShowcase();
  return showcase ? showcase->GetScreen() : nullptr;
}

bool HeadlessShowcase::UntilShown() {
  return FramesUntil([&] { return Screen() != nullptr; });
}

void HeadlessShowcase::Stop() {
  if (!_started) {
    return;
  }
  _started = false;
  Shutdown();
  // The driver is released only after Shutdown has run.
  if (_withSound) {
    _withSound = false;
    ReleaseSoundDriver();
  }
}

// Lines are counted, not occurrences: a line holding the text twice adds one.
int HeadlessShowcase::LogCount(const std::wstring& text) {
  int count = 0;
  for (const std::wstring& line : HLF::Console::GetInstance().GetLines()) {
    count += line.find(text) != std::wstring::npos ? 1 : 0;
  }
  return count;
}

bool LayShowcaseData(const std::string& folder) {
  std::string error;
  if (!ShowcaseData::Lay(ShowcaseData::GeneratedFolder(), folder, &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  return true;
}

}  // namespace QmTest
