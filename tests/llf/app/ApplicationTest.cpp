// The application object in this process: its rules (monitor format,
// desktop fallback, frames per second, command line) and runs of the run
// function that need no window. Runs with a window are started as a
// process of their own (ApplicationRunTest.cpp).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FontTestUtil.h"
#include "ImageTestUtil.h"
#include "LogCapture.h"
#include "Permissions.h"
#include "RecordingGfx.h"
#include "TestEnv.h"
#include "app/AppWindow.h"
#include "app/Application.h"
#include "app/InstanceLock.h"
#include "app/MonitorFormat.h"
#include "core/Log.h"
#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "font/FontCodecTTF.h"
#include "font/FontCodecXML.h"
#include "font/FontsManager.h"
#include "image/CodecPng.h"
#include "image/ImagesManager.h"
#include "io/TextEncoding.h"
#include "render/RenderSystemHardware.h"
#include "render/RendersManager.h"
#include "sound/SoundCodecSilent.h"
#include "sound/SoundSystem.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A name no other test process uses: the lock and the raise channel are
// shared by every process of the user.
std::wstring UniqueName(const std::wstring& hint) {
  static int counter = 0;
  return L"QmApp" + hint + std::to_wstring(::getpid()) + L"-" + std::to_wstring(++counter);
}

TEST(ApplicationTest, MonitorFormatTable) {
  struct Case {
    double width, height;
    int format;
  } const cases[] = {
      {340, 270, LLF::MONITOR_FORMAT_NORMAL_4_3},                                              // 1.2592592
      {510, 290, LLF::MONITOR_FORMAT_WIDE_16_9},  {470, 300, LLF::MONITOR_FORMAT_WIDE_16_10},  // 1.5666667
      {400, 300, LLF::MONITOR_FORMAT_NORMAL_4_3}, {160, 100, LLF::MONITOR_FORMAT_WIDE_16_10},
      {0, 0, LLF::MONITOR_FORMAT_UNKNOWN},  // a screen that reports no size
      {400, 0, LLF::MONITOR_FORMAT_UNKNOWN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LLF::MonitorFormatOf(c.width, c.height), c.format) << c.width << " x " << c.height;
  }
  // Half-way between 16:10 and 16:9 in single precision is a tie.
  const float middle = (1.6f + 16.0f / 9.0f) / 2.0f;
  EXPECT_EQ(std::fabs(middle - 1.6f), std::fabs(middle - 16.0f / 9.0f));
  EXPECT_EQ(LLF::MonitorFormatOf(middle, 1.0), LLF::MONITOR_FORMAT_UNKNOWN);

  EXPECT_STREQ(LLF::MonitorFormatName(0), L"MONITOR_FORMAT_NORMAL_4_3");
  EXPECT_STREQ(LLF::MonitorFormatName(1), L"MONITOR_FORMAT_WIDE_16_10");
  EXPECT_STREQ(LLF::MonitorFormatName(2), L"MONITOR_FORMAT_WIDE_16_9");
  EXPECT_STREQ(LLF::MonitorFormatName(3), L"MONITOR_FORMAT_UNKNOWN");
  EXPECT_STREQ(LLF::MonitorFormatName(-1), L"MONITOR_FORMAT_UNKNOWN");
}

TEST(ApplicationTest, WindowSizeFallsBackOnlyWhenItCoversTheDesktop) {
  struct Case {
    unsigned width, height, desktopWidth, desktopHeight;
    bool windowed;
    unsigned resultWidth, resultHeight;
  } const cases[] = {
      {1920, 1000, 1920, 1080, true, 1920, 1000},  // only the width reaches
      {1000, 1080, 1920, 1080, true, 1000, 1080},  // only the height reaches
      {1920, 1080, 1920, 1080, false, 800, 600},
      {2048, 1536, 1920, 1080, false, 800, 600},
      {800, 600, 1920, 1080, true, 800, 600},
      // Sizes beyond the signed range still compare as sizes.
      {0x80000000u, 1080, 1920, 1080, false, 800, 600},
  };
  for (const Case& c : cases) {
    LLF::AppSettings settings;
    settings.width = c.width;
    settings.height = c.height;
    settings.title = L"kept";
    EXPECT_EQ(LLF::Application::FitToDesktop(settings, c.desktopWidth, c.desktopHeight), c.windowed)
        << c.width << " x " << c.height;
    EXPECT_EQ(settings.width, c.resultWidth);
    EXPECT_EQ(settings.height, c.resultHeight);
    EXPECT_EQ(settings.title, L"kept");
  }
}

unsigned g_now = 0;
unsigned FakeClock() {
  return g_now;
}

class FrameCounter : public LLF::Application {
 public:
  FrameCounter() { SetFrameClock(&FakeClock); }
  void StartCounting() {
    _frameTimer.Start(false);
    _frames = 0;
  }
  void Frame(unsigned now) {
    g_now = now;
    CountFrame();
  }
  unsigned Frames() const { return _frames; }
  using LLF::Application::SetFpsLogging;
};

TEST(ApplicationTest, FramesPerSecondRecomputedAfterMoreThanASecond) {
  FrameCounter app;
  g_now = 5000;
  app.StartCounting();
  for (int i = 0; i < 59; ++i) {
    app.Frame(5000 + 1000);  // exactly 1000 ms: not yet
  }
  EXPECT_EQ(app.GetFPS(), 0.0f);
  EXPECT_EQ(app.Frames(), 59u);
  app.Frame(5000 + 1001);
  EXPECT_FLOAT_EQ(app.GetFPS(), 59.94006f);
  EXPECT_EQ(app.GetFPS(), static_cast<float>(60000.0 / 1001.0));
  EXPECT_EQ(app.Frames(), 0u);
  // Counting starts afresh from the recomputation.
  app.Frame(6001 + 1000);
  EXPECT_FLOAT_EQ(app.GetFPS(), 59.94006f);
  app.Frame(6001 + 2000);
  EXPECT_FLOAT_EQ(app.GetFPS(), 1.0f);
  // Across the wrap of the millisecond clock.
  g_now = 0xFFFFFF00u;
  app.StartCounting();
  for (int i = 0; i < 29; ++i) app.Frame(0xFFFFFF00u + 10);
  app.Frame(0xFFFFFF00u + 1250);
  EXPECT_FLOAT_EQ(app.GetFPS(), 24.0f);
}

TEST(ApplicationTest, RecomputedFramesPerSecondLoggedOnlyWhenAsked) {
  FrameCounter app;
  QmTest::LogCapture capture;
  g_now = 1000;
  app.StartCounting();
  for (int i = 0; i < 59; ++i) app.Frame(1500);
  app.Frame(2001);
  EXPECT_FLOAT_EQ(app.GetFPS(), 59.94006f);
  EXPECT_TRUE(capture.Lines().empty());
  app.SetFpsLogging(true);
  for (int i = 0; i < 30; ++i) app.Frame(2500);
  EXPECT_TRUE(capture.Lines().empty());
  app.Frame(3002);
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0], L"Frames per second: 31.0");
}

TEST(ApplicationTest, EntryStripsTheProgramPath) {
  struct Case {
    std::wstring line, rest;
  } const cases[] = {
      {L"\"C:\\Games\\zenta.exe\" -window", L"-window"},
      {L"\"C:\\Games\\zenta.exe\"", L""},
      {L"\"C:\\Games\\zenta.exe\" ", L""},
      {L"zenta.exe -window", L"enta.exe -window"},  // unquoted: only the first character goes
      {L"x", L""},
      {L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LLF::Application::StripProgramPath(c.line), c.rest) << LLF::Utf8Encode(c.line);
  }
}

TEST(ApplicationTest, CommandLineQuotesWhatTheDesktopWouldSplit) {
  EXPECT_EQ(LLF::OS_MakeCommandLine({L"/opt/game/zenta", L"-window"}), L"\"/opt/game/zenta\" -window");
  EXPECT_EQ(LLF::OS_MakeCommandLine({L"/my games/zenta", L"a b", L"", L"tab\there"}),
            L"\"/my games/zenta\" \"a b\" \"\" \"tab\there\"");
  // Quotes are escaped; backslashes only count before a quote or the end.
  EXPECT_EQ(LLF::OS_MakeCommandLine(
                {L"/z", L"say \"hi\"", L"c:\\my dir\\", L"c:\\dir\\", L"a\\\\\"b", L"plain\\path"}),
            L"\"/z\" \"say \\\"hi\\\"\" \"c:\\my dir\\\\\" c:\\dir\\ \"a\\\\\\\\\\\"b\" plain\\path");
  EXPECT_EQ(LLF::OS_MakeCommandLine({}), L"");
  // The entry's stripping leaves exactly the arguments.
  EXPECT_EQ(
      LLF::Application::StripProgramPath(LLF::OS_MakeCommandLine({L"/opt/game/zenta", L"-window", L"x y"})),
      L"-window \"x y\"");
  // This process: its own program, quoted, and gtest's arguments after it.
  const std::wstring own = LLF::OS_GetCommandLine();
  EXPECT_EQ(own.rfind(L"\"" + LLF::OS_GetExePath() + L"\"", 0), 0u) << LLF::Utf8Encode(own);
}

// Counts what the run function calls.
class ProbeApp : public LLF::Application {
 public:
  explicit ProbeApp(std::wstring name) : _name(std::move(name)) {}
  std::wstring GetName() const override { return _name; }
  std::wstring GetVendor() const override { return vendor; }
  LLF::AppSettings GetSettings() const override {
    LLF::AppSettings settings;
    settings.createWindow = createWindow;
    settings.width = width;
    settings.height = height;
    return settings;
  }
  LLF::RenderSettings GetRenderSettings() const override {
    LLF::RenderSettings settings;
    settings.preferHardware = preferHardware;
    return settings;
  }
  bool OnStartup(const std::wstring& commandLine) override {
    ++startups;
    startupLine = commandLine;
    return startupResult;
  }
  bool Init(const std::wstring& commandLine) override {
    ++inits;
    return Application::Init(commandLine);
  }
  bool PostInit(const std::wstring&) override {
    ++postInits;
    windowDuringInit = LLF::AppWindow::GetInstance().GetHandle() != nullptr;
    soundDriverDuringInit = LLF::SoundSystem::GetInstance().GetCurrentDriver() != nullptr;
    LLF::IRenderSystem* render = LLF::RendersManager::GetInstance().GetCurrentRender();
    renderDuringInit = render != nullptr;
    renderWindowed = render && render->GetSettings().windowed;
    windowSize = LLF::AppWindow::GetInstance().GetSettings()->width;
    return postInitResult;
  }
  void OnUpdate() override {
    ++updates;
    LLF::AppWindow& window = LLF::AppWindow::GetInstance();
    if (resizeTo.x > 0) {
      window.WindowProc(
          LLF::OsMessage(LLF::WM_SIZE, LLF::SIZE_RESTORED, LLF::MakeLong(resizeTo.x, resizeTo.y)));
    }
    window.Quit();
  }
  void Shutdown() override {
    ++shutdowns;
    Application::Shutdown();
  }

  std::wstring vendor = L"QmTest";
  bool createWindow = false;
  bool startupResult = true;
  bool postInitResult = true;
  bool preferHardware = true;
  unsigned width = 800, height = 600;
  LLF::Point resizeTo{0, 0};
  int startups = 0, inits = 0, postInits = 0, updates = 0, shutdowns = 0;
  std::wstring startupLine;
  bool windowDuringInit = true, soundDriverDuringInit = true, renderDuringInit = true;
  bool renderWindowed = false;
  unsigned windowSize = 0;

 private:
  std::wstring _name;
};

std::string DataFolder() {
  return std::getenv("XDG_DATA_HOME");
}

TEST(ApplicationTest, RefusedStartupLeavesNoTrace) {
  const std::wstring name = UniqueName(L"Refuse");
  ProbeApp app(name);
  app.startupResult = false;
  QmTest::LogCapture capture;
  LLF::Application::Start(L"-some -words", &app);
  EXPECT_EQ(app.startups, 1);
  EXPECT_EQ(app.startupLine, L"-some -words");
  EXPECT_EQ(app.inits, 0);
  EXPECT_EQ(app.shutdowns, 0);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_FALSE(fs::exists(DataFolder() + "/QmTest/" + LLF::Utf8Encode(name)));
  EXPECT_FALSE(fs::exists(std::string(std::getenv("TMPDIR")) + "/QmTest/" + LLF::Utf8Encode(name)));
  // The lock was never asked for: another copy could take it.
  LLF::InstanceLock lock;
  EXPECT_EQ(lock.Acquire(app.GetUserDataFolder(), L"LLFAppLock_" + name),
            LLF::InstanceLock::Result::OBTAINED);
}

TEST(ApplicationTest, WithoutWindowNothingIsStarted) {
  const std::wstring name = UniqueName(L"NoWindow");
  ProbeApp app(name);
  QmTest::LogCapture capture;
  LLF::Application::Start(nullptr, &app);
  EXPECT_EQ(app.startupLine, L"");
  EXPECT_EQ(app.inits, 1);
  EXPECT_FALSE(app.windowDuringInit);
  EXPECT_FALSE(app.soundDriverDuringInit);
  EXPECT_FALSE(app.renderDuringInit);
  // The loop runs once: the pump finds no window.
  EXPECT_EQ(app.updates, 1);
  EXPECT_EQ(app.shutdowns, 1);
  EXPECT_EQ(capture.Count(L"Window created"), 0);
  EXPECT_EQ(capture.Count(L"Monitor format"), 0);
  EXPECT_EQ(capture.Count(L"Desktop resolution"), 0);
  EXPECT_EQ(capture.Count(L"Main application loop started..."), 1);
  EXPECT_EQ(capture.Count(L"... main application loop finished."), 1);

  const std::string user = DataFolder() + "/QmTest/" + LLF::Utf8Encode(name) + "/";
  const std::string temp = std::string(std::getenv("TMPDIR")) + "/QmTest/" + LLF::Utf8Encode(name) + "/";
  EXPECT_EQ(LLF::Utf8Encode(app.GetUserDataFolder()), user);
  EXPECT_EQ(app.GetGlobalDataFolder(), app.GetUserDataFolder());
  EXPECT_EQ(LLF::Utf8Encode(app.GetTempFolder()), temp);
  EXPECT_TRUE(fs::is_directory(user));
  EXPECT_TRUE(fs::is_directory(temp));
  EXPECT_TRUE(fs::exists(user + "log.txt"));
  // Only the header's three separators and the loop's two.
  EXPECT_EQ(capture.Count(std::wstring(62, L'=')), 5);

  // Everything was registered all the same, in the order the choices try.
  LLF::SoundSystem& sound = LLF::SoundSystem::GetInstance();
  ASSERT_EQ(sound.GetDriversCount(), 4u);
  EXPECT_TRUE(sound.GetDriver(0)->IsKindOf("SoundDriverAudiere"));
  EXPECT_TRUE(sound.GetDriver(1)->IsKindOf("SoundDriverBASS"));
  EXPECT_TRUE(sound.GetDriver(2)->IsKindOf("SoundDriverSquall"));
  EXPECT_TRUE(sound.GetDriver(3)->IsKindOf("SoundDriverSilent"));
  EXPECT_FALSE(LLF::ImagesManager::GetInstance().RegisterCodec(&LLF::CodecPng::GetInstance()));
  EXPECT_FALSE(LLF::FontsManager::GetInstance().RegisterCodec(&LLF::FontCodecTTF::GetInstance()));
  EXPECT_FALSE(LLF::FontsManager::GetInstance().RegisterCodec(&LLF::FontCodecXML::GetInstance()));
  EXPECT_FALSE(sound.RegisterCodec(&LLF::SoundCodecSilent::GetInstance()));
  // The lock was taken in the user folder and is given back at the end.
  EXPECT_TRUE(fs::exists(user + "LLFAppLock_" + LLF::Utf8Encode(name)));
  EXPECT_FALSE(app.RunsWithoutLock());
  LLF::InstanceLock lock;
  EXPECT_EQ(lock.Acquire(app.GetUserDataFolder(), L"LLFAppLock_" + name),
            LLF::InstanceLock::Result::OBTAINED);
}

// Leaves an image and a font loaded, loaded through the codecs Init
// registered, for the shutdown to free.
class LeavingApp : public ProbeApp {
 public:
  using ProbeApp::ProbeApp;
  bool PostInit(const std::wstring&) override {
    image = LLF::ImagesManager::GetInstance().LoadImage(imagePath, L"left image", false, true);
    font = LLF::FontsManager::GetInstance().LoadFont(LLF::AnsiToWide(QmTest::kDejaVuSans), 12, L"AB",
                                                     L"left font", false, true, LLF::Point(1, 1));
    return true;
  }
  void OnShutdown() override { LLF::Log::GetInstance().Write(L"shutdown hook"); }
  std::wstring imagePath;
  LLF::Image* image = nullptr;
  LLF::Font* font = nullptr;
};

TEST(ApplicationTest, ShutdownFreesImagesAndFontsAfterItsHook) {
  const std::string folder = QmTest::NewTempFolder("left");
  {
    const QmTest::Bytes bmp = QmTest::MakeBmp(QmTest::Pattern(2, 2, false));
    std::ofstream(folder + "/left.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  }
  LeavingApp app(UniqueName(L"Leave"));
  app.imagePath = LLF::FromOsPath(folder + "/left.bmp");
  QmTest::LogCapture capture;
  LLF::Application::Start(L"", &app);
  ASSERT_NE(app.image, nullptr);
  ASSERT_NE(app.font, nullptr);
  EXPECT_EQ(LLF::ImagesManager::GetInstance().FindResource(L"left image"), nullptr);
  EXPECT_EQ(LLF::FontsManager::GetInstance().FindResource(L"left font"), nullptr);
  const auto& lines = capture.Lines();
  const auto at = [&](const std::wstring& text) {
    return std::find_if(lines.begin(), lines.end(),
                        [&](const std::wstring& line) { return line.find(text) != std::wstring::npos; }) -
           lines.begin();
  };
  const auto hook = at(L"shutdown hook");
  const auto images = at(L"WARNING: Some images are not freed.");
  const auto fonts = at(L"WARNING: Some fonts are not freed.");
  ASSERT_LT(fonts, static_cast<std::ptrdiff_t>(lines.size()));
  EXPECT_LT(hook, images);
  EXPECT_LT(images, fonts);
}

// Runs with a window over a recording graphics library, so the render
// choice can be steered.
class RenderChoiceTest : public testing::Test {
 protected:
  void SetUp() override { LLF::RenderSystemHardware::SetGfxLibrary(&gfx); }
  void TearDown() override { LLF::RenderSystemHardware::SetGfxLibrary(nullptr); }

  // Index of the first captured line at or after from that holds text; the
  // line count when none does.
  size_t Find(const std::wstring& text, size_t from = 0) const {
    const auto& lines = capture.Lines();
    for (size_t i = from; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::wstring::npos) return i;
    }
    return lines.size();
  }

  QmTest::RecordingGfx gfx;
  QmTest::LogCapture capture;
};

const wchar_t kRenderWarning[] =
    L"Warning: Preferred render is not found. Looking for other available renders.";
const wchar_t kRenderError[] = L"Error: Can't find appropriate render, or it can't be initialized.";

TEST_F(RenderChoiceTest, PreferredKindFirstThenTheOther) {
  struct Case {
    bool preferHardware;
    bool hardwareStarts;
  } const cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "prefer hardware " << c.preferHardware << ", hardware starts "
                                    << c.hardwareStarts);
    capture.Clear();
    gfx.Script().loadFails = !c.hardwareStarts;
    ProbeApp app(UniqueName(L"Render"));
    app.createWindow = true;
    app.preferHardware = c.preferHardware;
    LLF::Application::Start(L"", &app);

    EXPECT_EQ(app.inits, 1);
    EXPECT_EQ(app.shutdowns, 1);
    // Without a render system Init ends before its last hook.
    EXPECT_EQ(app.postInits, c.hardwareStarts ? 1 : 0);
    EXPECT_EQ(app.updates, c.hardwareStarts ? 1 : 0);
    // The hardware system was tried exactly once.
    EXPECT_EQ(capture.Count(L"Initializing RenderSystemHardware..."), 1);
    const size_t sound = Find(L"SoundDriver");
    const size_t tried = Find(L"Initializing RenderSystemHardware...");
    const size_t warning = Find(kRenderWarning);
    EXPECT_LT(sound, tried);
    if (c.hardwareStarts) {
      EXPECT_TRUE(app.renderDuringInit);
      // Warned only when the software system was preferred, before the
      // hardware one was tried.
      EXPECT_EQ(warning < tried, !c.preferHardware);
      EXPECT_EQ(capture.Count(kRenderWarning), c.preferHardware ? 0 : 1);
      EXPECT_EQ(capture.Count(kRenderError), 0);
      EXPECT_LT(Find(L"RenderSystemHardware initialized successfully."), Find(L"Monitor format: "));
      EXPECT_LT(Find(L"RenderSystemHardware destroyed successfully."),
                Find(L"Window destroyed successfully."));
    } else {
      // The error between star lines closes the choice; Init stops there.
      EXPECT_EQ(capture.Count(kRenderWarning), 1);
      const size_t error = Find(kRenderError);
      ASSERT_LT(error + 1, capture.Lines().size());
      EXPECT_EQ(capture.Lines()[error - 1], std::wstring(62, L'*'));
      EXPECT_EQ(capture.Lines()[error + 1], std::wstring(62, L'*'));
      EXPECT_LT(warning, error);
      EXPECT_EQ(capture.Count(L"Monitor format: "), 0);
      EXPECT_EQ(capture.Count(L"Main application loop started..."), 0);
      EXPECT_LT(error, Find(L"Window destroyed successfully."));
    }
    EXPECT_EQ(LLF::RendersManager::GetInstance().GetCurrentRender(), nullptr);
    EXPECT_EQ(LLF::SoundSystem::GetInstance().GetCurrentDriver(), nullptr);
    EXPECT_EQ(LLF::AppWindow::GetInstance().GetHandle(), nullptr);
  }
  LLF::RendersManager& renders = LLF::RendersManager::GetInstance();
  ASSERT_EQ(renders.GetRendersCount(), 2u);
  EXPECT_TRUE(renders.GetRender(0)->IsKindOf("RenderSystemSoftware"));
  EXPECT_TRUE(renders.GetRender(1)->IsKindOf("RenderSystemHardware"));
}

TEST_F(RenderChoiceTest, WindowCoveringTheDesktopStartsFullScreen) {
  int desktopWidth = 0;
  int desktopHeight = 0;
  ASSERT_TRUE(LLF::OS_GetDesktopResolution(desktopWidth, desktopHeight));
  ProbeApp app(UniqueName(L"Full"));
  app.createWindow = true;
  app.width = static_cast<unsigned>(desktopWidth);
  app.height = static_cast<unsigned>(desktopHeight);
  LLF::Application::Start(L"", &app);
  EXPECT_FALSE(app.IsWindowedPossible());
  EXPECT_TRUE(app.renderDuringInit);
  EXPECT_FALSE(app.renderWindowed);
  EXPECT_EQ(app.windowSize, 800u);

  ProbeApp narrower(UniqueName(L"Narrow"));
  narrower.createWindow = true;
  narrower.width = static_cast<unsigned>(desktopWidth) - 1;
  narrower.height = static_cast<unsigned>(desktopHeight);
  LLF::Application::Start(L"", &narrower);
  EXPECT_TRUE(narrower.IsWindowedPossible());
  EXPECT_TRUE(narrower.renderWindowed);
  EXPECT_EQ(narrower.windowSize, static_cast<unsigned>(desktopWidth) - 1);
}

TEST_F(RenderChoiceTest, ResizeReachesTheRenderSystem) {
  ProbeApp app(UniqueName(L"Resize"));
  app.createWindow = true;
  app.resizeTo = LLF::Point(1000, 700);
  LLF::Application::Start(L"", &app);
  ASSERT_EQ(app.updates, 1);
  EXPECT_EQ(gfx.Script().deviceParams.backBufferWidth, 1000u);
  EXPECT_EQ(gfx.Script().deviceParams.backBufferHeight, 700u);
}

TEST(ApplicationTest, FailedInitSkipsTheLoopButShutsDown) {
  ProbeApp app(UniqueName(L"PostInit"));
  app.postInitResult = false;
  LLF::Application::Start(L"", &app);
  EXPECT_EQ(app.inits, 1);
  EXPECT_EQ(app.updates, 0);
  EXPECT_EQ(app.shutdowns, 1);
}

TEST(ApplicationTest, FoldersWithoutVendor) {
  ProbeApp app(L"Name");
  app.vendor = L"";
  EXPECT_EQ(LLF::Utf8Encode(app.GetUserDataFolder()), DataFolder() + "/Name/");
  EXPECT_EQ(app.Dump(), L"Application: Name Vendor: ");
}

TEST(ApplicationTest, InstanceAndHooks) {
  EXPECT_EQ(LLF::Application::GetInstance(), nullptr);
  {
    LLF::Application app;
    EXPECT_EQ(LLF::Application::GetInstance(), &app);
    EXPECT_TRUE(app.IsKindOf("Application"));
    EXPECT_TRUE(app.IsKindOf("MessageReceiver"));
    EXPECT_TRUE(app.IsKindOf("Object"));
    EXPECT_FALSE(app.IsKindOf("IWindowHost"));
    EXPECT_EQ(app.Dump(), L"Application: LLF Application Vendor: LLF");
    bool inactive = false;
    app.OnActivate();
    EXPECT_TRUE(app.IsActive());
    app.OnDeactivate(&inactive);
    EXPECT_TRUE(inactive);
    EXPECT_FALSE(app.IsActive());
    app.Pause();
    EXPECT_TRUE(app.IsPaused());
    app.Resume();
    EXPECT_FALSE(app.IsPaused());
    bool flag = true;
    unsigned value = 7;
    app.QueryFlagAndValue(&flag, &value);
    EXPECT_FALSE(flag);
    EXPECT_EQ(value, 0u);
  }
  EXPECT_EQ(LLF::Application::GetInstance(), nullptr);
  EXPECT_FALSE(LLF::Application::IsCOMInitialized());
  LLF::Application::SetCOMInitialized(true);
  EXPECT_TRUE(LLF::Application::IsCOMInitialized());
  LLF::Application::SetCOMInitialized(false);
}

// Waits for a raise request on the channel's thread; answers each at once
// unless told to keep them.
struct RaiseWaiter {
  std::mutex lock;
  std::condition_variable signal;
  int raised = 0;
  bool answer = true;
  std::vector<LLF::InstanceLock::Request> kept;
  std::function<void(LLF::InstanceLock::Request)> Callback() {
    return [this](LLF::InstanceLock::Request request) {
      std::lock_guard<std::mutex> guard(lock);
      ++raised;
      if (answer) {
        LLF::InstanceLock::Answer(request);
      } else {
        kept.push_back(request);
      }
      signal.notify_all();
    };
  }
  ~RaiseWaiter() {
    for (LLF::InstanceLock::Request request : kept) LLF::InstanceLock::Drop(request);
  }
  bool WaitFor(int count) {
    std::unique_lock<std::mutex> guard(lock);
    return signal.wait_for(guard, QmTest::kPatience, [&] { return raised >= count; });
  }
};

// One holder per folder: a second lock on the same folder, by any spelling,
// is refused and reaches the holder; a lock of the same name on another
// folder is a lock of its own, and raises reach only their own holder.
TEST(InstanceLockTest, OneHolderPerFolderAndRaisesReachOnlyIt) {
  const std::wstring name = UniqueName(L"Lock");
  const std::wstring lockName = L"LLFAppLock_" + name;
  const std::wstring channel = L"LLFAppWindowClass" + name;
  const std::string folder = QmTest::NewTempFolder("user");
  const std::string otherFolder = QmTest::NewTempFolder("user");
  RaiseWaiter waiter, otherWaiter;
  LLF::InstanceLock first;
  ASSERT_EQ(first.Acquire(LLF::FromOsPath(folder), lockName, channel, waiter.Callback()),
            LLF::InstanceLock::Result::OBTAINED);
  EXPECT_TRUE(first.IsHeld());
  EXPECT_EQ(first.GetPath(), folder + "/LLFAppLock_" + LLF::Utf8Encode(name));
  LLF::InstanceLock other;
  ASSERT_EQ(other.Acquire(LLF::FromOsPath(otherFolder + "/"), lockName, channel, otherWaiter.Callback()),
            LLF::InstanceLock::Result::OBTAINED);

  LLF::InstanceLock second;
  EXPECT_EQ(second.Acquire(LLF::FromOsPath(folder), lockName, channel), LLF::InstanceLock::Result::HELD);
  EXPECT_FALSE(second.IsHeld());
  EXPECT_TRUE(second.RaiseHolder());
  EXPECT_TRUE(second.RaiseHolder());
  EXPECT_TRUE(waiter.WaitFor(2));
  const std::string link = QmTest::NewTempFolder("link") + "/user";
  fs::create_directory_symlink(folder, link);
  LLF::InstanceLock viaLink;
  EXPECT_EQ(viaLink.Acquire(LLF::FromOsPath(link), lockName, channel), LLF::InstanceLock::Result::HELD);
  EXPECT_TRUE(viaLink.RaiseHolder());
  EXPECT_TRUE(waiter.WaitFor(3));
  LLF::InstanceLock secondOther;
  EXPECT_EQ(secondOther.Acquire(LLF::FromOsPath(otherFolder), lockName, channel),
            LLF::InstanceLock::Result::HELD);
  EXPECT_TRUE(secondOther.RaiseHolder());
  EXPECT_TRUE(otherWaiter.WaitFor(1));
  {
    std::lock_guard<std::mutex> guard(waiter.lock);
    EXPECT_EQ(waiter.raised, 3);
  }

  first.Release();
  EXPECT_FALSE(first.IsHeld());
  EXPECT_FALSE(second.RaiseHolder(200));
  EXPECT_EQ(second.Acquire(LLF::FromOsPath(folder), lockName, channel), LLF::InstanceLock::Result::OBTAINED);
  EXPECT_FALSE(second.RaiseHolder()) << "a holder raises nobody";
  // Names with separators stay one file in the folder, which is made when
  // missing.
  LLF::InstanceLock slashed;
  EXPECT_EQ(slashed.Acquire(LLF::FromOsPath(folder + "/made/deeper"), L"LLFAppLock_a/b" + name),
            LLF::InstanceLock::Result::OBTAINED);
  EXPECT_EQ(fs::path(slashed.GetPath()).parent_path(), fs::path(folder + "/made/deeper"));
}

// The kernel takes a connection for a holder that never handles it (one
// stopped or hung): only the holder's answer makes a raise count. The
// second copy learns the holder's process id from the channel.
TEST(InstanceLockTest, ARaiseCountsOnlyWhenTheHolderAnswers) {
  const std::wstring name = UniqueName(L"Answer");
  const std::wstring lockName = L"LLFAppLock_" + name;
  const std::wstring channel = L"LLFAppWindowClass" + name;
  const std::wstring folder = LLF::FromOsPath(QmTest::NewTempFolder("user"));
  RaiseWaiter waiter;
  waiter.answer = false;
  LLF::InstanceLock holder;
  ASSERT_EQ(holder.Acquire(folder, lockName, channel, waiter.Callback()),
            LLF::InstanceLock::Result::OBTAINED);
  LLF::InstanceLock second;
  ASSERT_EQ(second.Acquire(folder, lockName, channel), LLF::InstanceLock::Result::HELD);
  EXPECT_EQ(second.GetHolderProcess(), static_cast<unsigned>(::getpid())) << "from the lock file";

  // Kept unanswered: the wait runs out.
  EXPECT_FALSE(second.RaiseHolder(200));
  ASSERT_TRUE(waiter.WaitFor(1));
  // Answered while the second copy waits: it counts.
  std::thread answering([&] {
    ASSERT_TRUE(waiter.WaitFor(2));
    std::lock_guard<std::mutex> guard(waiter.lock);
    LLF::InstanceLock::Answer(waiter.kept.back());
    waiter.kept.pop_back();
  });
  EXPECT_TRUE(second.RaiseHolder(60000));
  answering.join();
  // Dropped unanswered: no raise, and no wait for the time to run out.
  std::thread dropping([&] {
    ASSERT_TRUE(waiter.WaitFor(3));
    std::lock_guard<std::mutex> guard(waiter.lock);
    LLF::InstanceLock::Drop(waiter.kept.back());
    waiter.kept.pop_back();
  });
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(second.RaiseHolder(600000));
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(300));
  dropping.join();
}

// posix_spawnp returns once the child has left this program's memory, a
// moment before the kernel closes the child's close-on-exec descriptors, so
// the lock is checked only after a byte has made the round trip through the
// child (cat): by then it runs its own program, and still runs.
TEST(InstanceLockTest, ChildProcessesDoNotKeepTheLock) {
  const std::wstring name = UniqueName(L"Child");
  const std::wstring folder = LLF::FromOsPath(QmTest::NewTempFolder("user"));
  LLF::InstanceLock lock;
  ASSERT_EQ(lock.Acquire(folder, L"LLFAppLock_" + name, L"LLFAppWindowClass" + name,
                         [](LLF::InstanceLock::Request request) { LLF::InstanceLock::Answer(request); }),
            LLF::InstanceLock::Result::OBTAINED);
  int toChild[2];
  int fromChild[2];
  ASSERT_EQ(::pipe2(toChild, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(fromChild, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  pid_t child = 0;
  char catName[] = "cat";
  char* argv[] = {catName, nullptr};
  const int spawned = posix_spawnp(&child, "cat", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toChild[0]);
  ::close(fromChild[1]);
  ASSERT_EQ(spawned, 0);
  char byte = 'x';
  ASSERT_EQ(::write(toChild[1], &byte, 1), 1);
  pollfd echo{fromChild[0], POLLIN, 0};
  ASSERT_EQ(::poll(&echo, 1, 10000), 1) << "no echo from the child";
  ASSERT_EQ(::read(fromChild[0], &byte, 1), 1);

  lock.Release();
  LLF::InstanceLock again;
  EXPECT_EQ(again.Acquire(folder, L"LLFAppLock_" + name), LLF::InstanceLock::Result::OBTAINED);
  // Nobody listens: the child kept no copy of the channel either.
  LLF::InstanceLock probe;
  EXPECT_EQ(probe.Acquire(folder, L"LLFAppLock_" + name, L"LLFAppWindowClass" + name),
            LLF::InstanceLock::Result::HELD);
  EXPECT_FALSE(probe.RaiseHolder(200));
  // End of input ends the child.
  ::close(toChild[1]);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  ::close(fromChild[0]);
}

// A lock file that can't be opened, whatever put it there, lets no second
// copy in: the folder's own lock holds, and the spare file records the
// holder. One that may only be read still takes the lock, but the process
// it names from an earlier run is not taken for the holder; a pipe that may
// only be read is never waited on.
TEST(InstanceLockTest, ADamagedOrForeignLockFileLetsNoSecondCopyIn) {
  const std::wstring lockName = L"LLFAppLock_" + UniqueName(L"Damaged");
  const std::string file = LLF::Utf8Encode(lockName);
  const std::string nowhere = QmTest::NewTempFolder("nowhere") + "/made";
  const unsigned self = static_cast<unsigned>(::getpid());
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    bool usable;      // the lock file itself still takes the lock
    unsigned holder;  // the process a second copy names before it asks
  } const cases[] = {
      {"a link to itself", [&](const std::string& path) { fs::create_symlink(file, path); }, false, self},
      {"a link to a file that is not there",
       [&](const std::string& path) { fs::create_symlink(nowhere, path); }, false, self},
      {"a folder", [](const std::string& path) { fs::create_directory(path); }, false, self},
      {"a file nobody may read (another user's, for root)",
       [](const std::string& path) {
         std::ofstream(path) << "4242\n";
         fs::permissions(path, fs::perms::none);
         if (::geteuid() == 0) {
           EXPECT_EQ(::chown(path.c_str(), 65534, 65534), 0);
         }
       },
       false, self},
      {"a file that may only be read, naming a process long gone",
       [](const std::string& path) {
         std::ofstream(path) << "2147483646\n";
         fs::permissions(path, fs::perms::owner_read);
       },
       true, 0},
      {"a pipe that may only be read",
       [](const std::string& path) {
         ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         fs::permissions(path, fs::perms::owner_read);
       },
       true, 0},
  };
  QmTest::RootObeysPermissions asAnyone;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = QmTest::NewTempFolder("user");
    c.make(folder + "/" + file);
    LLF::InstanceLock first;
    ASSERT_EQ(first.Acquire(LLF::FromOsPath(folder), lockName), LLF::InstanceLock::Result::OBTAINED);
    EXPECT_EQ(first.GetPath(), folder + "/" + file + (c.usable ? "" : ".spare"));
    LLF::InstanceLock second;
    EXPECT_EQ(second.Acquire(LLF::FromOsPath(folder), lockName), LLF::InstanceLock::Result::HELD);
    EXPECT_EQ(second.GetHolderProcess(), c.holder);
    first.Release();
    EXPECT_EQ(second.Acquire(LLF::FromOsPath(folder), lockName), LLF::InstanceLock::Result::OBTAINED);
  }
  EXPECT_FALSE(fs::exists(nowhere));
}

// A folder that can't be locked itself (here one that may not be read)
// leaves the lock to the files: the lock file, and the spare where the lock
// file can't be opened. Only where neither can be had is there no lock.
TEST(InstanceLockTest, WithoutTheFolderLockTheFilesHoldIt) {
  const std::wstring lockName = L"LLFAppLock_" + UniqueName(L"Unread");
  const std::string file = LLF::Utf8Encode(lockName);
  QmTest::RootObeysPermissions asAnyone;
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "the lock file a link to itself" : "the lock file whole");
    const std::string folder = QmTest::NewTempFolder("user");
    if (damaged) fs::create_symlink(file, folder + "/" + file);
    fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec);
    LLF::InstanceLock first;
    ASSERT_EQ(first.Acquire(LLF::FromOsPath(folder), lockName), LLF::InstanceLock::Result::OBTAINED);
    EXPECT_EQ(first.GetPath(), folder + "/" + file + (damaged ? ".spare" : ""));
    LLF::InstanceLock second;
    EXPECT_EQ(second.Acquire(LLF::FromOsPath(folder), lockName), LLF::InstanceLock::Result::HELD);
    EXPECT_EQ(second.GetHolderProcess(), static_cast<unsigned>(::getpid()));
    if (!damaged) {
      // The lock file spoilt under a running holder still keeps a copy out:
      // the holder took the spare too.
      fs::rename(folder + "/" + file, folder + "/old");
      fs::create_symlink(file, folder + "/" + file);
      EXPECT_EQ(second.Acquire(LLF::FromOsPath(folder), lockName), LLF::InstanceLock::Result::HELD);
    }
    first.Release();
    fs::permissions(folder, fs::perms::owner_all);
  }
  const std::string folder = QmTest::NewTempFolder("user");
  fs::create_symlink(file, folder + "/" + file);
  fs::create_symlink(file + ".spare", folder + "/" + file + ".spare");
  fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec);
  LLF::InstanceLock lock;
  EXPECT_EQ(lock.Acquire(LLF::FromOsPath(folder), lockName), LLF::InstanceLock::Result::FAILED);
  EXPECT_EQ(lock.GetError(), ELOOP);
  fs::permissions(folder, fs::perms::owner_all);
}

// However many copies ask at once, each keeps to its time, connecting
// included: here the holder's thread is held in its first request, so the
// kernel's queue fills and later copies find no room; every copy gives up
// when its time is out, not before and not much after.
TEST(InstanceLockTest, EveryRaiseKeepsItsTimeWhileTheHolderTakesNone) {
  const std::wstring name = UniqueName(L"Full");
  const std::wstring lockName = L"LLFAppLock_" + name;
  const std::wstring channel = L"LLFAppWindowClass" + name;
  const std::wstring folder = LLF::FromOsPath(QmTest::NewTempFolder("user"));
  std::mutex gate;
  std::condition_variable opened;
  bool held = true;
  LLF::InstanceLock holder;
  ASSERT_EQ(holder.Acquire(folder, lockName, channel,
                           [&](LLF::InstanceLock::Request request) {
                             std::unique_lock<std::mutex> lock(gate);
                             opened.wait(lock, [&] { return !held; });
                             LLF::InstanceLock::Drop(request);
                           }),
            LLF::InstanceLock::Result::OBTAINED);

  // Far more copies than the holder's queue has room for.
  constexpr int kCopies = 48;
  constexpr unsigned kWaitMs = 1500;
  std::mutex doneLock;
  std::condition_variable doneSignal;
  int done = 0;
  std::vector<long long> tookMs(kCopies, -1);
  std::vector<int> raised(kCopies, -1);
  std::vector<std::thread> copies;
  for (int i = 0; i < kCopies; ++i) {
    copies.emplace_back([&, i] {
      LLF::InstanceLock copy;
      if (copy.Acquire(folder, lockName, channel) == LLF::InstanceLock::Result::HELD) {
        const auto start = std::chrono::steady_clock::now();
        raised[i] = copy.RaiseHolder(kWaitMs);
        tookMs[i] =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
      }
      std::lock_guard<std::mutex> lock(doneLock);
      ++done;
      doneSignal.notify_all();
    });
  }
  {
    // A copy stuck past its time is a fault however loaded the machine is;
    // the limit here only keeps a stuck test from hanging.
    std::unique_lock<std::mutex> lock(doneLock);
    EXPECT_TRUE(doneSignal.wait_for(lock, QmTest::kPatience, [&] { return done == kCopies; }))
        << done << " of " << kCopies << " copies ended";
  }
  {
    std::lock_guard<std::mutex> lock(gate);
    held = false;
  }
  opened.notify_all();
  holder.Release();
  for (std::thread& copy : copies) copy.join();
  for (int i = 0; i < kCopies; ++i) {
    EXPECT_EQ(raised[i], 0) << "copy " << i;
    EXPECT_GE(tookMs[i], static_cast<long long>(kWaitMs)) << "copy " << i << " gave up before its time";
    EXPECT_LT(tookMs[i], static_cast<long long>(kWaitMs) + 20000) << "copy " << i << " outlasted its time";
  }
}

// A holder still starting has the lock, but may not have written its
// process id, nor listen yet: a copy then waits for it within its time,
// names it once its lock file does, and reaches it once it listens.
TEST(InstanceLockTest, AHolderStillStartingIsWaitedForAndNamed) {
  const std::wstring name = UniqueName(L"Starting");
  const std::wstring lockName = L"LLFAppLock_" + name;
  const std::wstring channel = L"LLFAppWindowClass" + name;
  const std::string folder = QmTest::NewTempFolder("user");
  const std::string file = folder + "/" + LLF::Utf8Encode(lockName);
  LLF::InstanceLock holder;
  ASSERT_EQ(holder.Acquire(LLF::FromOsPath(folder), lockName), LLF::InstanceLock::Result::OBTAINED);
  fs::resize_file(file, 0);
  LLF::InstanceLock second;
  ASSERT_EQ(second.Acquire(LLF::FromOsPath(folder), lockName, channel), LLF::InstanceLock::Result::HELD);
  EXPECT_EQ(second.GetHolderProcess(), 0u);
  // The holder writes its id after its lock.
  std::ofstream(file) << ::getpid() << "\n";
  constexpr unsigned kWaitMs = 300;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(second.RaiseHolder(kWaitMs));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kWaitMs))
      << "gave up on a holder not yet listening before its time";
  EXPECT_EQ(second.GetHolderProcess(), static_cast<unsigned>(::getpid()));

  // The holder comes to listen while the copy waits.
  std::thread asking([&] { EXPECT_TRUE(second.RaiseHolder(60000)); });
  holder.Release();
  ASSERT_EQ(holder.Acquire(LLF::FromOsPath(folder), lockName, channel,
                           [](LLF::InstanceLock::Request request) { LLF::InstanceLock::Answer(request); }),
            LLF::InstanceLock::Result::OBTAINED);
  asking.join();
}

// A lock that can't be taken, and a TMPDIR that names no folder, are said
// in a line on standard error and in the log, and the program runs on.
TEST(InstanceLockTest, WithoutTheLockOrTheTemporaryFolderTheProgramSaysSoAndRuns) {
  const std::string base = QmTest::NewTempFolder("noplace");
  std::ofstream(base + "/file") << "a file where a folder should be";
  LLF::InstanceLock lock;
  EXPECT_EQ(lock.Acquire(LLF::FromOsPath(base + "/file/user"), L"LLFAppLock_x"),
            LLF::InstanceLock::Result::FAILED);
  EXPECT_EQ(lock.GetError(), ENOTDIR);

  const std::wstring name = UniqueName(L"NoPlace");
  {
    // The user folder can't be made: no lock, and no log either.
    QmTest::ScopedEnv data("XDG_DATA_HOME", (base + "/file").c_str());
    ProbeApp app(name);
    ::testing::internal::CaptureStderr();
    LLF::Application::Start(L"", &app);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.inits, 1);
    EXPECT_NE(told.find("Warning: Can't take the single-instance lock LLFAppLock_" + LLF::Utf8Encode(name) +
                        " in " + base + "/file/QmTest/" + LLF::Utf8Encode(name) +
                        "/ (Not a directory). Running without it.\n"),
              std::string::npos)
        << told;
    // The program can tell its player, and why.
    std::wstring why;
    EXPECT_TRUE(app.RunsWithoutLock(&why));
    EXPECT_EQ(why, L"Not a directory");
  }
  {
    const std::string missing = base + "/no-such-folder";
    QmTest::ScopedEnv tmp("TMPDIR", missing.c_str());
    ProbeApp app(name);
    QmTest::LogCapture capture;
    ::testing::internal::CaptureStderr();
    LLF::Application::Start(L"", &app);
    const std::string told = ::testing::internal::GetCapturedStderr();
    fs::remove_all("/tmp/QmTest/" + LLF::Utf8Encode(name));
    EXPECT_EQ(app.inits, 1);
    const std::string line = "Warning: TMPDIR " + missing +
                             " is not a folder; temporary files go to /tmp/QmTest/" + LLF::Utf8Encode(name) +
                             "/.";
    EXPECT_EQ(told, line + "\n");
    EXPECT_EQ(capture.Count(LLF::Utf8Decode(line)), 1);
    EXPECT_FALSE(fs::exists(missing));
  }
}

}  // namespace
