/*
 * Drives a framework program from start to end: RunMain settles the display, then the
 * single-instance lock, and only then writes the log header and data folders. It then calls Init,
 * calls Run when Init succeeded, and calls Shutdown in any case that got past the lock. Init
 * registers the image, font and sound codecs, the render systems and the sound drivers with their
 * managers. It then sizes and creates the window and picks a sound driver before a render system.
 * Run repeats sound update, the OnUpdate hook and the frame count until the window's pump reports
 * the end. The instance pointer and the COM flag are file-wide state, and the window reaches the
 * object as its host and receiver between Init and Shutdown.
 */
#include "app/Application.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/AppWindow.h"
#include "app/DriverChoice.h"
#include "app/InstanceLock.h"
#include "app/MonitorFormat.h"
#include "app/VideoDisplay.h"
#include "core/CPU.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "font/FontCodecTTF.h"
#include "font/FontCodecXML.h"
#include "font/FontsManager.h"
#include "image/CodecBmp.h"
#include "image/CodecGif.h"
#include "image/CodecJpg.h"
#include "image/CodecMng.h"
#include "image/CodecPng.h"
#include "image/ImagesManager.h"
#include "io/TextEncoding.h"
#include "render/RenderSystemHardware.h"
#include "render/RenderSystemSoftware.h"
#include "render/RendersManager.h"
#include "sound/SoundCodecAudiere.h"
#include "sound/SoundCodecBASS.h"
#include "sound/SoundCodecSilent.h"
#include "sound/SoundCodecSquall.h"
#include "sound/SoundDriverAudiere.h"
#include "sound/SoundDriverBASS.h"
#include "sound/SoundDriverSilent.h"
#include "sound/SoundDriverSquall.h"
#include "sound/SoundSystem.h"

namespace LLF {

namespace {

// Each constructor sets this, but a destructor clears it only while it still points at that
// object, so destroying an older object leaves a newer one in place.
Application* g_instance = nullptr;
// Only SetCOMInitialized changes it; nothing in this file sets it to true.
bool g_comInitialized = false;

}  // namespace

Application::Application() {
  g_instance = this;
}

Application::~Application() {
  // Init attached it to the window and Shutdown did not run: the window
  // must not keep calling a dead host.
  if (_windowAttached) {
    AppWindow& window = AppWindow::GetInstance();
    window.RemoveReceiver(this);
    window.SetHost(nullptr);
  }
  if (g_instance == this) {
    g_instance = nullptr;
  }
}

std::wstring Application::Dump() const {
  return L"Application: " + GetName() + L" Vendor: " + GetVendor();
}

std::wstring Application::GetName() const {
  return L"LLF Application";
}

std::wstring Application::GetVersion() const {
  return L"1.0";
}

std::wstring Application::GetDescription() const {
  return L"VarOzivaDididivov Application";
}

std::wstring Application::GetVendor() const {
  return L"LLF";
}

bool Application::IsSingleInstance() const {
  return true;
}

bool Application::IsWindowedPossible() const {
  return _windowedPossible;
}

// Example: base "D/" with vendor "LLF" and name "LLF Application" gives "D/LLF/LLF Application/",
// and an empty vendor gives "D/LLF Application/". An empty base gives an empty result rather than
// a relative folder.
std::wstring Application::AppFolder(const std::wstring& base) const {
  if (base.empty()) {
    return std::wstring();
  }
  const std::wstring vendor = GetVendor();
  return base + (vendor.empty() ? std::wstring() : vendor + L"/") + GetName() + L"/";
}

std::wstring Application::GetUserDataFolder() const {
  return AppFolder(OS_GetAppDataDir(true));
}

std::wstring Application::GetGlobalDataFolder() const {
  return GetUserDataFolder();
}

// If OS_GetTempDir throws Exception, the caller gets an empty string instead of the exception.
std::wstring Application::GetTempFolder() const {
  try {
    return AppFolder(OS_GetTempDir());
  } catch (const Exception&) {
    return std::wstring();  // the exception has logged itself
  }
}

float Application::GetFPS() const {
  return _fps;
}

AppSettings Application::GetSettings() const {
  return AppSettings();
}

RenderSettings Application::GetRenderSettings() const {
  return RenderSettings();
}

SoundSettings Application::GetSoundSettings() const {
  return SoundSettings();
}

bool Application::OnStartup(const std::wstring& /*commandLine*/) {
  return true;
}

void Application::LogLibraryInfo(const std::wstring& /*commandLine*/) {}

bool Application::PostInit(const std::wstring& /*commandLine*/) {
  return true;
}

void Application::OnUpdate() {}

void Application::OnShutdown() {}

void Application::OnDisplayLost() {}

bool Application::RunsWithoutLock(std::wstring* why) const {
  // A null why is allowed; a nonempty recorded reason is what makes the result true.
  if (why) *why = _unlockedReason;
  return !_unlockedReason.empty();
}

bool Application::CanClose() {
  return true;
}

// With null settings or no current render system, for instance before ChooseRender has run, the
// resize does nothing.
void Application::OnResize(AppSettings* windowSettings) {
  IRenderSystem* render = RendersManager::GetInstance().GetCurrentRender();
  if (render && windowSettings) {
    render->Resize(windowSettings->width, windowSettings->height);
  }
}

void Application::OnActivate() {
  _active = true;
}

void Application::OnDeactivate(bool* windowInactive) {
  if (windowInactive) {
    *windowInactive = true;
  }
  _active = false;
}

void Application::Pause() {
  _paused = true;
}

void Application::Resume() {
  _paused = false;
}

// Either pointer may be null; each one given is reset to false or 0.
void Application::QueryFlagAndValue(bool* flag, unsigned* value) {
  if (flag) {
    *flag = false;
  }
  if (value) {
    *value = 0;
  }
}

bool Application::ChooseRender() {
  RenderSettings settings = GetRenderSettings();
  // A desktop-sized configuration (see FitToDesktop) forces full screen, whatever the render
  // settings ask.
  if (!_windowedPossible) {
    settings.windowed = false;
  }
  RendersManager& renders = RendersManager::GetInstance();
  // ChooseRegistered gets the manager's count, getter and setter and the IsHardware test as member
  // pointers. It also gets the preferred kind and two log lines: a warning when the preferred
  // render is missing and an error when none fits.
  return ChooseRegistered(renders, &RendersManager::GetRendersCount, &RendersManager::GetRender,
                          &RendersManager::SetCurrentRender, &IRenderSystem::IsHardware, settings,
                          settings.preferHardware,
                          L"Warning: Preferred render is not found. Looking for other available renders.",
                          L"Error: Can't find appropriate render, or it can't be initialized.");
}

void Application::ReleaseRender() {
  RendersManager::GetInstance().ReleaseCurrentRender();
}

bool Application::ChooseSoundDriver() {
  return LLF::ChooseSoundDriver(GetSoundSettings());
}

void Application::ReleaseSoundDriver() {
  SoundSystem& sound = SoundSystem::GetInstance();
  // Sounds and music are cleaned up before the driver is released, while that driver is still
  // current.
  sound.CleanupEverything(false);
  sound.ReleaseCurrentDriver();
}

// Both sides must reach the desktop's for the fallback. Example: 1920 x 1080 on a 1920 x 1080
// desktop becomes 800 x 600 with false. 1920 x 1000 on the same desktop keeps its size and gives
// true.
bool Application::FitToDesktop(AppSettings& settings, unsigned desktopWidth, unsigned desktopHeight) {
  if (settings.width >= desktopWidth && settings.height >= desktopHeight) {
    settings.width = 800;
    settings.height = 600;
    return false;
  }
  return true;
}

bool Application::Init(const std::wstring& commandLine) {
  // The order of registration is the order the choices try them in.
  ImagesManager& images = ImagesManager::GetInstance();
  images.RegisterCodec(&CodecBmp::GetInstance());
  images.RegisterCodec(&CodecJpg::GetInstance());
  images.RegisterCodec(&CodecPng::GetInstance());
  images.RegisterCodec(&CodecGif::GetInstance());
  images.RegisterCodec(&CodecMng::GetInstance());
  FontsManager& fonts = FontsManager::GetInstance();
  fonts.RegisterCodec(&FontCodecTTF::GetInstance());
  fonts.RegisterCodec(&FontCodecXML::GetInstance());
  SoundSystem& sound = SoundSystem::GetInstance();
  sound.RegisterCodec(&SoundCodecAudiere::GetInstance());
  sound.RegisterCodec(&SoundCodecBASS::GetInstance());
  sound.RegisterCodec(&SoundCodecSquall::GetInstance());
  sound.RegisterCodec(&SoundCodecSilent::GetInstance());
  RendersManager& renders = RendersManager::GetInstance();
  renders.RegisterRender(&RenderSystemSoftware::GetInstance());
  renders.RegisterRender(&RenderSystemHardware::GetInstance());
  sound.RegisterDriver(&SoundDriverAudiere::GetInstance());
  sound.RegisterDriver(&SoundDriverBASS::GetInstance());
  sound.RegisterDriver(&SoundDriverSquall::GetInstance());
  sound.RegisterDriver(&SoundDriverSilent::GetInstance());

  // Runs once every manager knows its codecs, before any window exists.
  LogLibraryInfo(commandLine);

  // Reset on each Init, so an earlier full-screen decision does not carry over; it stays true when
  // the desktop size cannot be read.
  _windowedPossible = true;
  AppSettings settings = GetSettings();
  int desktopWidth = 0;
  int desktopHeight = 0;
  // A desktop that cannot be asked says nothing about the window's size.
  if (OS_GetDesktopResolution(desktopWidth, desktopHeight)) {
    _windowedPossible =
        FitToDesktop(settings, static_cast<unsigned>(desktopWidth), static_cast<unsigned>(desktopHeight));
  }
  // Without a window, Init only registers and sizes: no sound driver or render system is chosen,
  // and PostInit alone decides the result.
  if (settings.createWindow) {
    AppWindow& window = AppWindow::GetInstance();
    // The window activates itself while it is created and reports that to
    // its host.
    window.SetHost(this);
    // Set before Create, so a failed Create that ends Init still gets the host detached later.
    _windowAttached = true;
    if (!window.Create(settings)) {
      return false;
    }
    window.AddReceiver(this);
    // The sound driver is chosen before the render system. A failure of either ends Init with
    // false, and RunMain then skips Run but still calls Shutdown.
    if (!ChooseSoundDriver() || !ChooseRender()) {
      return false;
    }
    Log& log = Log::GetInstance();
    log.Write(std::wstring(L"Monitor format: ") + MonitorFormatName(OS_GetMonitorFormat()));
    // Asked again only for the log line; its result is not checked, so the earlier values, or
    // zeros, stay if it fails.
    OS_GetDesktopResolution(desktopWidth, desktopHeight);
    log.WriteFormat(L"Desktop resolution: %dx%d", desktopWidth, desktopHeight);
  }
  return PostInit(commandLine);
}

// Example: 61 frames when the timer reads 1016 ms give 61 * 1000 / 1016, about 60.0 fps. The test
// is strictly greater than 1000, so at exactly 1000 ms counting goes on.
void Application::CountFrame() {
  ++_frames;
  if (_frameTimer.GetElapsed() > 1000) {
    _fps = static_cast<float>(static_cast<double>(_frames) * 1000.0 /
                              static_cast<double>(_frameTimer.GetElapsed()));
    // Restarting the timer and zeroing the count together open the next window; _fps keeps its
    // value until that window closes.
    _frameTimer.Start(false);
    _frames = 0;
    if (_logFps) {
      Log::GetInstance().WriteFormat(L"Frames per second: %.1f", static_cast<double>(_fps));
    }
  }
}

void Application::SetFrameClock(Timer::Clock clock) {
  // Replaces the whole timer, dropping any running measurement; Run starts it again.
  _frameTimer = Timer(clock);
}

void Application::Run() {
  Log& log = Log::GetInstance();
  log.WriteSeparator();
  log.Write(L"Main application loop started...");
  // Any nonempty value other than exactly "0" turns logging on ("1", "yes", even "00"). An unset,
  // empty or "0" value leaves whatever SetFpsLogging already set.
  if (const char* asked = std::getenv("LLF_LOG_FPS"); asked && *asked && std::strcmp(asked, "0") != 0) {
    _logFps = true;
  }
  // The measure starts with the loop, so time spent in Init does not count toward the first
  // second.
  _frameTimer.Start(false);
  _frames = 0;
  AppWindow& window = AppWindow::GetInstance();
  SoundSystem& sound = SoundSystem::GetInstance();
  for (;;) {
    // The driver is looked up on each pass, and a pass with no current driver skips the update.
    if (ISoundDriver* driver = sound.GetCurrentDriver()) {
      driver->Update();
    }
    OnUpdate();
    CountFrame();
    // There is no sleep, so the loop runs as fast as the pump returns; a false ends it after the
    // frame just counted.
    if (!window.ProcessMessages()) {
      break;
    }
  }
  _frameTimer.Stop();
  log.Write(L"... main application loop finished.");
  log.WriteSeparator();
}

// Also runs after a failed Init, so a null current render system is skipped.
void Application::Shutdown() {
  OnShutdown();
  ImagesManager::GetInstance().CleanupEverything(false);
  FontsManager::GetInstance().CleanupEverything(false);
  // Follows the settings, not whether a window was made. GetSettings is asked again, so an
  // override should answer as it did during Init.
  if (GetSettings().createWindow) {
    if (IRenderSystem* render = RendersManager::GetInstance().GetCurrentRender()) {
      render->SwitchMode(true, 1);
    }
    ReleaseRender();
    ReleaseSoundDriver();
    AppWindow& window = AppWindow::GetInstance();
    window.RemoveReceiver(this);
    // The receiver goes before the window is destroyed and the host is detached last. Clearing
    // _windowAttached keeps the destructor from detaching a second time.
    window.Destroy();
    window.SetHost(nullptr);
    _windowAttached = false;
  }
}

// RunMain calls it once the log folder is set. In the no-display path it runs only when this copy
// took the probe lock or needs none.
void Application::WriteLogHeader() const {
  Log& log = Log::GetInstance();
  log.WriteSeparator();
  log.WriteFormat(L"LLF library. v%02.1f build %s date %s", 1.0, L"1.628", L"Fri Dec 14 18:46:03 2007");
  log.WriteFormat(L"%s v%s", GetName(), GetVersion());
  log.Write(GetDescription());
  log.WriteSeparator();
  log.Write(CPU::GetInstance().Dump());
  log.Write(L"OS: " + OS_GetVersionName());
  log.Write(L"Computer name: " + OS_GetComputerName());
  unsigned totalMB = 0;
  unsigned freeMB = 0;
  OS_GetMemoryStatus(totalMB, freeMB);
  log.WriteFormat(L"Memory state: Size: %u MB Free: %u MB", totalMB, freeMB);
  log.Write(L"Video card: " + OS_GetVideoCardName());
  log.Write(L"Folder: user application data: " + GetUserDataFolder());
  log.Write(L"Folder: global application data: " + GetGlobalDataFolder());
  log.Write(L"Folder: temporary: " + GetTempFolder());
  log.WriteSeparator();
}

int Application::Start(const wchar_t* commandLine, Application* application) {
  OS_IgnoreFileSizeLimitSignal();
  OS_TakeHangUpAsTermination();
  // Both OS calls run before the application's first hook; a null command line becomes empty.
  return RunMain(commandLine ? std::wstring(commandLine) : std::wstring(), application);
}

namespace {

void TellStandardError(const std::wstring& line) {
  // The line is UTF-8 encoded and flushed at once, because the callers return an exit status right
  // after writing it.
  std::fprintf(stderr, "%s\n", Utf8Encode(line).c_str());
  std::fflush(stderr);
}

// The display went away under the running program: it saves as it would
// for a logout's close, then the display ends it.
void EndOnLostDisplay(const std::wstring& display, bool canSave) {
  Application* application = Application::GetInstance();
  // A missing application object is allowed: the message then names "The program" and nothing is
  // saved.
  const std::wstring name = application ? application->GetName() : L"The program";
  Log::GetInstance().WriteAndTell(L"Error: " + name + L" lost its display " + display +
                                  L" (the connection to it broke); " +
                                  (canSave ? L"it saves its files and ends." : L"it ends without saving."));
  if (application && canSave) {
    // Its answer is not used; saving goes ahead either way.
    application->CanClose();
    application->OnDisplayLost();
  }
}

}  // namespace

int Application::RunMain(const std::wstring& commandLine, Application* application) {
  // A null application or a false from OnStartup ends with status 0 before any lock, log or folder
  // is touched.
  if (!application || !application->OnStartup(commandLine)) {
    return 0;
  }
  const std::wstring name = application->GetName();
  const std::wstring folder = application->GetUserDataFolder();
  const std::wstring lockName = L"LLFAppLock_" + name;
  // Cleared so that a reason from an earlier run does not carry into this one.
  application->_unlockedReason.clear();

  // A window nobody can see must not hold the lock: the display is settled
  // first, and the video system stays up from here to the window's end.
  std::wstring noDisplay;
  // Registered before the display opens, so a loss at any later point reaches EndOnLostDisplay
  // along with kExitDisplayLost.
  VideoDisplay::SetLostHandler(&EndOnLostDisplay, kExitDisplayLost);
  if (application->GetSettings().createWindow && !VideoDisplay::Open(noDisplay)) {
    const std::wstring line =
        L"Error: " + name + L" can't show its window: " + noDisplay + L". This copy ends.";
    TellStandardError(line);
    // The log says it too, unless it is a running copy's log.
    InstanceLock probe;
    // A HELD or FAILED answer from the probe keeps the line out of the log, so a running copy's
    // log is left alone.
    if (!application->IsSingleInstance() ||
        probe.Acquire(folder, lockName) == InstanceLock::Result::OBTAINED) {
      Log& log = Log::GetInstance();
      log.SetFolder(folder);
      application->WriteLogHeader();
      log.Write(line);
    }
    return kExitNoDisplay;
  }

  // The lock is settled before anything is written to the user folder, so
  // a second copy leaves the first one's log and files alone.
  InstanceLock lock;
  std::wstring lockFailure;
  if (application->IsSingleInstance()) {
    // The window class name and the callback let a second copy reach the first copy's window;
    // requests go on to AppWindow::RequestRaise.
    switch (lock.Acquire(folder, lockName, AppWindow::ClassName(name),
                         [](InstanceLock::Request request) { AppWindow::RequestRaise(request); })) {
      case InstanceLock::Result::HELD: {
        // This copy will show no window, so the display opened above is closed before the wait.
        VideoDisplay::Close();
        // Waits up to kRaiseAnswerMs for the first copy to answer.
        const bool raised = AppWindow::ActivateExistingInstance(lock, kRaiseAnswerMs);
        if (raised) {
          TellStandardError(name + L" is already running on the user folder " + folder +
                            L"; its window was brought forward. This copy ends.");
          return 0;
        }
        // Zero when the holder is unknown; the process part of the message is then left out.
        const unsigned holder = lock.GetHolderProcess();
        TellStandardError(L"A copy of " + name + L" is already running on the user folder " + folder +
                          (holder ? L" (process " + std::to_wstring(holder) + L")" : std::wstring()) +
                          L" and does not answer; this copy ends.");
        return kExitNotAnswered;
      }
      case InstanceLock::Result::FAILED:
        // No lock is no reason to refuse to run, but a reason to say so,
        // and for the program to tell its player.
        application->SetRunsWithoutLock(OS_ErrorText(lock.GetError()));
        lockFailure = L"Warning: Can't take the single-instance lock " + lockName + L" in " +
                      (folder.empty() ? std::wstring(L"the user folder") : folder) + L" (" +
                      application->_unlockedReason + L"). Running without it.";
        break;
      case InstanceLock::Result::OBTAINED:
        break;
    }
  }

  Log& log = Log::GetInstance();
  // The log folder is set only after the lock, so a second copy that found it HELD has already
  // returned without writing here.
  log.SetFolder(application->GetUserDataFolder());
  application->WriteLogHeader();
  if (!lockFailure.empty()) {
    log.WriteAndTell(lockFailure);
  }
  // A nonempty answer names a TMPDIR that is not a folder; GetTempFolder then shows where
  // temporary files go instead.
  if (const std::wstring asked = OS_GetUnusableTempDir(); !asked.empty()) {
    log.WriteAndTell(L"Warning: TMPDIR " + asked + L" is not a folder; temporary files go to " +
                     application->GetTempFolder() + L".");
  }
  // All three folders are created before Init runs.
  OS_CreateDirectories(application->GetUserDataFolder());
  OS_CreateDirectories(application->GetGlobalDataFolder());
  OS_CreateDirectories(application->GetTempFolder());

  const bool started = application->Init(commandLine);
  // A copy asking for a window that will never come hears so now, not when
  // this one ends.
  if (!AppWindow::GetInstance().GetHandle()) {
    AppWindow::GetInstance().RefuseRaises();
  }
  if (started) {
    application->Run();
  }
  // Shutdown runs whether or not Init succeeded. The display closes after it and the lock is
  // released last, so a second copy cannot take the lock while this one is still shutting down.
  application->Shutdown();
  VideoDisplay::Close();
  lock.Release();
  return 0;
}

Application* Application::GetInstance() {
  return g_instance;
}

void Application::SetCOMInitialized(bool initialized) {
  g_comInitialized = initialized;
}

bool Application::IsCOMInitialized() {
  return g_comInitialized;
}

// Example: for "D/app" -x the search from index 1 finds the closing quote at 6. Erasing through it
// leaves " -x", and the one-character erase leaves "-x". With no quote after the first character,
// only that character goes, and an empty or one-character line becomes empty.
std::wstring Application::StripProgramPath(const std::wstring& commandLine) {
  std::wstring rest = commandLine;
  if (rest.size() > 1) {
    const size_t quote = rest.find(L'"', 1);
    if (quote != std::wstring::npos) {
      rest.erase(0, quote + 1);
    }
  }
  if (!rest.empty()) {
    rest.erase(0, 1);
  }
  return rest;
}

}  // namespace LLF
