// Whole runs of a small program built on the application object
// (tests/app/LlfTestApp.cpp), started as processes of their own: the log
// header, the choice of drivers, the main loop ended by a close request, the
// shutdown, and a second copy that brings the first forward.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestEnv.h"
#include "app/Application.h"
#include "app/InstanceLock.h"
#include "app/MonitorFormat.h"
#include "core/CPU.h"
#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "io/TextEncoding.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using QmTest::kPatience;

std::string AppProgram() {
  return LLF::ToOsPath(LLF::ExtractFolder(LLF::OS_GetExePath())) + "llf_test_app";
}

// What a copy of the test program is started with besides its arguments:
// variables that replace the environment's, a file for its standard error.
struct Launch {
  std::vector<std::string> environment;  // "NAME=value"
  std::string standardError;             // "": this process's
  std::vector<std::string> unset = {};   // names left out of the environment
};

// A started copy of the test program, with every signal's default action
// (this test program ignores some), under a file-size limit when one is
// given.
class AppProcess {
 public:
  explicit AppProcess(const std::vector<std::string>& args, rlim_t fileSizeLimit = RLIM_INFINITY,
                      const Launch& launch = Launch()) {
    std::vector<std::string> all = {AppProgram()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = launch.environment;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('=') + 1);
      if (std::find(launch.unset.begin(), launch.unset.end(), name.substr(0, name.size() - 1)) !=
          launch.unset.end()) {
        continue;
      }
      if (std::none_of(variables.begin(), variables.end(),
                       [&](const std::string& v) { return v.rfind(name, 0) == 0; })) {
        variables.push_back(entry);
      }
    }
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!launch.standardError.empty()) {
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, launch.standardError.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t everySignal;
    sigfillset(&everySignal);
    posix_spawnattr_setsigdefault(&attributes, &everySignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // The child takes the limit over from this process, which has it only
    // while it starts the child.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = std::min(fileSizeLimit, old.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limited);
    _started = posix_spawn(&_pid, all[0].c_str(), &actions, &attributes, argv.data(), envp.data()) == 0;
    setrlimit(RLIMIT_FSIZE, &old);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~AppProcess() {
    if (_started && !_ended) {
      ::kill(_pid, SIGKILL);
      ::waitpid(_pid, nullptr, 0);
    }
  }
  bool Started() const { return _started; }
  pid_t Pid() const { return _pid; }
  // The exit status, or -1 when the program has not ended in time (it is
  // then killed) or ended by a signal.
  int Wait(std::chrono::milliseconds limit = kPatience) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(_pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) return -1;
      std::this_thread::sleep_for(5ms);
    }
    _ended = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t _pid = 0;
  bool _started = false;
  bool _ended = false;
};

std::string UniqueName(const char* hint) {
  static int counter = 0;
  return std::string("QmRun") + hint + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

std::string UserFolder(const std::string& name) {
  return std::string(std::getenv("XDG_DATA_HOME")) + "/QmTest/" + name + "/";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// What a second copy said on standard error when the first did not answer:
// its line naming the first copy is checked, and the run time it reported
// after it is returned (-1 when it reported none).
long NoAnswerThenRunTime(const std::string& said, const std::string& name, pid_t first) {
  const std::string line = "A copy of " + name + " is already running on the user folder " +
                           UserFolder(name) + " (process " + std::to_string(first) +
                           ") and does not answer; this copy ends.\n";
  EXPECT_EQ(said.substr(0, line.size()), line);
  const size_t ran = said.find("Test application: ran ", line.size());
  return ran == std::string::npos ? -1 : std::stol(said.substr(ran + 22));
}

// The log's entries without their time stamps; the BOM checked and dropped.
std::vector<std::wstring> ReadLog(const std::string& name) {
  std::ifstream in(UserFolder(name) + "log.txt", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::wstring> lines;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") != 0) return lines;
  const std::wstring text = LLF::Utf8Decode(bytes.substr(3));
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring line = text.substr(start, end - start);
    lines.push_back(line.size() >= 22 ? line.substr(22) : line);
    start = end + 2;
  }
  return lines;
}

// Index of the first entry at or after from that starts with text; -1 when
// there is none.
int Find(const std::vector<std::wstring>& lines, const std::wstring& text, int from = 0) {
  for (size_t i = static_cast<size_t>(std::max(from, 0)); i < lines.size(); ++i) {
    if (lines[i].rfind(text, 0) == 0) return static_cast<int>(i);
  }
  return -1;
}

int Count(const std::vector<std::wstring>& lines, const std::wstring& text) {
  int n = 0;
  for (const std::wstring& line : lines) n += line.rfind(text, 0) == 0;
  return n;
}

bool WaitForLogLine(const std::string& name, const std::wstring& text,
                    std::chrono::milliseconds limit = kPatience) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (Find(ReadLog(name), text) < 0) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(ApplicationRunTest, HeadlessRunWithoutAudioDevice) {
  // An audio driver that cannot open: no real sound driver starts.
  QmTest::ScopedEnv audio("SDL_AUDIODRIVER", "no-such-audio-driver");
  const std::string name = UniqueName("Run");
  AppProcess app({"-name", name, "-frames", "120", "two words"});
  ASSERT_TRUE(app.Started());
  ASSERT_EQ(app.Wait(), 0);

  const std::vector<std::wstring> log = ReadLog(name);
  ASSERT_GE(log.size(), 16u);
  const std::wstring separator(62, L'=');
  const std::wstring wname = LLF::Utf8Decode(name);
  const std::wstring folder = LLF::Utf8Decode(UserFolder(name));
  unsigned totalMB = 0;
  unsigned freeMB = 0;
  LLF::OS_GetMemoryStatus(totalMB, freeMB);
  const std::vector<std::wstring> header = {
      separator,
      L"LLF library. v1.0 build 1.628 date Fri Dec 14 18:46:03 2007",
      wname + L" v1.0",
      L"VarOzivaDididivov Application",
      separator,
      LLF::CPU::GetInstance().Dump(),
      L"OS: " + LLF::OS_GetVersionName(),
      L"Computer name: " + LLF::OS_GetComputerName(),
      L"Memory state: Size: " + std::to_wstring(totalMB) + L" MB Free: ",
      L"Video card: " + LLF::OS_GetVideoCardName(),
      L"Folder: user application data: " + folder,
      L"Folder: global application data: " + folder,
      L"Folder: temporary: " + LLF::Utf8Decode(std::string(std::getenv("TMPDIR")) + "/QmTest/" + name + "/"),
      separator,
  };
  for (size_t i = 0; i < header.size(); ++i) {
    EXPECT_EQ(log[i].rfind(header[i], 0), 0u) << "line " << i << ": " << LLF::Utf8Encode(log[i]);
  }
  EXPECT_NE(header[9], L"Video card: ");
  EXPECT_TRUE(fs::is_directory(std::string(std::getenv("TMPDIR")) + "/QmTest/" + name));

  // Init: the program's banner with the command line as the entry passed it
  // on, the window, the sound choice falling back to the silent driver, the
  // hardware render system on OpenGL, then the screen and the last hook.
  const int banner =
      Find(log, L"Test application. Command line: [-name " + wname + L" -frames 120 \"two words\"]");
  EXPECT_EQ(banner, static_cast<int>(header.size()));
  int width = 0;
  int height = 0;
  ASSERT_TRUE(LLF::OS_GetDesktopResolution(width, height));
  const std::vector<std::wstring> init = {
      L"Window created successfully.",
      L"Warning: Preferred sound driver is not found. Looking for other available drivers.",
      L"SoundDriverSilent initialized successfully.",
      L"Initializing RenderSystemHardware...",
      L"D3D8 driver: ",
      L"RenderSystemHardware initialized successfully.",
      std::wstring(L"Monitor format: ") + LLF::MonitorFormatName(LLF::OS_GetMonitorFormat()),
      L"Desktop resolution: " + std::to_wstring(width) + L"x" + std::to_wstring(height),
      L"Test application: window 800x600, full screen no, windowed possible yes.",
      // The loop ran until the close request, then everything was released
      // in order. The request made in pass 120 is handled by that pass's
      // pump, and the loop ends at the next pump.
      L"Main application loop started...",
      L"Test application: close requested.",
      L"... main application loop finished.",
      L"Test application: 121 passes.",
      L"RenderSystemHardware destroyed successfully.",
      L"SoundDriverSilent destroyed successfully.",
      L"Window destroyed successfully.",
  };
  int at = banner;
  for (const std::wstring& line : init) {
    const int next = Find(log, line, at + 1);
    EXPECT_GT(next, at) << LLF::Utf8Encode(line);
    if (next > at) at = next;
  }
  EXPECT_EQ(Count(log, L"Warning: Preferred render"), 0);
  EXPECT_EQ(Count(log, L"Error: "), 0);
}

TEST(ApplicationRunTest, SecondCopyBringsTheFirstForwardAndEnds) {
  const std::string name = UniqueName("Single");
  AppProcess first({"-name", name, "-wait-raise"});
  ASSERT_TRUE(first.Started());
  // The first copy has lost the focus and waits for input.
  ASSERT_TRUE(WaitForLogLine(name, L"Test application: deactivated."));
  const std::vector<std::wstring> before = ReadLog(name);

  // The same user folder, nothing else shared: the second copy's temporary
  // and runtime folders are its own.
  const std::string own = QmTest::NewTempFolder("second");
  fs::create_directories(own + "/tmp");
  fs::create_directories(own + "/run");
  AppProcess second({"-name", name, "-frames", "1"}, RLIM_INFINITY,
                    {{"TMPDIR=" + own + "/tmp", "XDG_RUNTIME_DIR=" + own + "/run"}, own + "/stderr"});
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_EQ(ReadFile(own + "/stderr"), name + " is already running on the user folder " + UserFolder(name) +
                                           "; its window was brought forward. This copy ends.\n");
  // The first copy came forward and, as this program does then, closed.
  EXPECT_EQ(first.Wait(), 0);

  const std::vector<std::wstring> after = ReadLog(name);
  ASSERT_GE(after.size(), before.size());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
  EXPECT_EQ(Count(after, L"LLF library."), 1);
  EXPECT_EQ(Count(after, L"Test application. Command line"), 1);
  const int raised = Find(after, L"Test application: brought forward.");
  EXPECT_GE(raised, static_cast<int>(before.size()));
  EXPECT_GT(Find(after, L"... main application loop finished.", raised), raised);

  // No stale lock: a new copy starts as the only one.
  AppProcess third({"-name", name, "-frames", "3"});
  ASSERT_TRUE(third.Started());
  EXPECT_EQ(third.Wait(), 0);
  const std::vector<std::wstring> log = ReadLog(name);
  EXPECT_EQ(Count(log, L"LLF library."), 1);
  EXPECT_GE(Find(log, L"Test application: 4 passes."), 0);
  EXPECT_EQ(Find(log, L"Test application: brought forward."), -1);
}

// A second copy on a user folder whose holder does not listen (here this
// test, holding the lock) leaves with one line on standard error and a
// failure, before it writes anything there.
TEST(ApplicationRunTest, SecondCopyThatCanNotRaiseTheFirstSaysSoAndFails) {
  const std::string name = UniqueName("Held");
  LLF::InstanceLock holder;
  ASSERT_EQ(holder.Acquire(LLF::Utf8Decode(UserFolder(name)), L"LLFAppLock_" + LLF::Utf8Decode(name)),
            LLF::InstanceLock::Result::OBTAINED);
  const std::string own = QmTest::NewTempFolder("second");
  AppProcess second({"-name", name, "-frames", "1"}, RLIM_INFINITY, {{"TMPDIR=" + own}, own + "/stderr"});
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.Wait(), 1);
  EXPECT_EQ(ReadFile(own + "/stderr"), "A copy of " + name + " is already running on the user folder " +
                                           UserFolder(name) + " (process " + std::to_string(::getpid()) +
                                           ") and does not answer; this copy ends.\n");
  EXPECT_FALSE(fs::exists(UserFolder(name) + "log.txt"));
  EXPECT_FALSE(fs::exists(own + "/QmTest"));
}

// The kernel takes the second copies' connections for a first copy that is
// stopped, but nothing answers: eight copies started at once each wait
// their full time for the answer, connecting included, then say so and
// fail; none hangs however full the first's queue. Each wait is judged by
// the copy's own clock (the program's time from its start to its end,
// which it reports), so a slow start on a loaded machine neither shortens
// nor lengthens it.
TEST(ApplicationRunTest, SecondCopiesAgainstAStoppedFirstSaySoAndFail) {
  const std::string name = UniqueName("Stopped");
  AppProcess first({"-name", name, "-seconds", "600"});
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(WaitForLogLine(name, L"Main application loop started..."));
  ASSERT_EQ(::kill(first.Pid(), SIGSTOP), 0);

  const std::string own = QmTest::NewTempFolder("second");
  constexpr int kCopies = 8;
  std::vector<std::unique_ptr<AppProcess>> copies;
  for (int i = 0; i < kCopies; ++i) {
    copies.push_back(
        std::make_unique<AppProcess>(std::vector<std::string>{"-name", name, "-report-time"}, RLIM_INFINITY,
                                     Launch{{"TMPDIR=" + own}, own + "/stderr" + std::to_string(i)}));
    ASSERT_TRUE(copies.back()->Started());
  }
  for (int i = 0; i < kCopies; ++i) {
    SCOPED_TRACE("copy " + std::to_string(i));
    EXPECT_EQ(copies[i]->Wait(), 1);
    const std::string said = ReadFile(own + "/stderr" + std::to_string(i));
    const long ms = NoAnswerThenRunTime(said, name, first.Pid());
    ASSERT_GE(ms, 0) << said;
    EXPECT_GE(ms, static_cast<long>(LLF::Application::kRaiseAnswerMs)) << "gave up before its answer time";
  }
  ::kill(first.Pid(), SIGCONT);
}

// A hang-up (a closed terminal, a logout) ends the program as a termination
// request does: the window is asked to close, so what the program saves on
// closing is saved, and the program shuts down in order with status 0.
TEST(ApplicationRunTest, HangUpAndTerminationEndTheProgramInOrder) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string name = UniqueName("Signal");
    AppProcess app({"-name", name, "-seconds", "600"});
    ASSERT_TRUE(app.Started());
    ASSERT_TRUE(WaitForLogLine(name, L"Main application loop started..."));
    ASSERT_EQ(::kill(app.Pid(), signal), 0);
    EXPECT_EQ(app.Wait(), 0);
    const std::vector<std::wstring> log = ReadLog(name);
    const int closing = Find(log, L"Test application: close requested.");
    EXPECT_GE(closing, 0);
    EXPECT_GT(Find(log, L"Window destroyed successfully.", closing), closing);
  }
}

// A first copy that makes no window (it runs with the create-window flag
// off, and is busy well past the second's answer time) has nothing to bring
// forward: the second copy hears so at once, ends with its line and fails,
// rather than waiting out its time for an answer that never comes. Its wait
// is judged by its own clock, as above.
TEST(ApplicationRunTest, SecondCopyAgainstAWindowlessFirstEndsAtOnce) {
  const std::string name = UniqueName("Windowless");
  const std::string own = QmTest::NewTempFolder("second");
  const std::string release = own + "/release";
  AppProcess first({"-name", name, "-no-window", "-hold", release});
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(WaitForLogLine(name, L"Test application: holding."));

  AppProcess second({"-name", name, "-no-window", "-report-time"}, RLIM_INFINITY,
                    {{"TMPDIR=" + own}, own + "/stderr"});
  ASSERT_TRUE(second.Started());
  const int status = second.Wait();
  std::ofstream(release).put('\n');
  EXPECT_EQ(status, 1);
  const std::string said = ReadFile(own + "/stderr");
  const long ms = NoAnswerThenRunTime(said, name, first.Pid());
  ASSERT_GE(ms, 0) << said;
  EXPECT_LT(ms, static_cast<long>(LLF::Application::kRaiseAnswerMs)) << "waited out its answer time";
  EXPECT_EQ(first.Wait(), 0);
}

// Without a display the program would run where nobody sees it and hold
// the user folder against every later start: it ends first, says why on
// standard error and in its log, and leaves the lock free.
TEST(ApplicationRunTest, WithoutADisplayTheProgramSaysSoFailsAndLeavesTheLockFree) {
  // Without a runtime folder too, or with one whose path is too long for a
  // socket's: the Wayland client SDL tries then has lines of its own to
  // say, which the program's one line stands without.
  const struct {
    const char* what;
    std::string runtime;  // under the test's own folder; "" for none
  } cases[] = {
      {"with XDG_RUNTIME_DIR", "run"},
      {"with an XDG_RUNTIME_DIR too long for a socket", "run/" + std::string(110, 'r')},
      {"without XDG_RUNTIME_DIR", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = UniqueName("NoDisplay");
    const std::string own = QmTest::NewTempFolder("nodisplay");
    const std::string runtime = own + "/" + c.runtime;
    if (!c.runtime.empty()) {
      fs::create_directories(runtime);
      fs::permissions(runtime, fs::perms::owner_all);
    }
    Launch launch;
    launch.standardError = own + "/stderr";
    launch.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // SDL's attempt at a display opens D-Bus, whose library keeps its state
    // to the end: a sanitizer build's leak check stays off for this start.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    launch.environment = {std::string("ASAN_OPTIONS=") + (sanitizer ? std::string(sanitizer) + ":" : "") +
                          "detect_leaks=0"};
    if (!c.runtime.empty()) {
      launch.environment.push_back("XDG_RUNTIME_DIR=" + runtime);
    } else {
      launch.unset.push_back("XDG_RUNTIME_DIR");
    }
    AppProcess app({"-name", name, "-seconds", "600"}, RLIM_INFINITY, launch);
    ASSERT_TRUE(app.Started());
    EXPECT_EQ(app.Wait(), 1);
    const std::string line = "Error: " + name + " can't show its window: no display given. This copy ends.";
    EXPECT_EQ(ReadFile(own + "/stderr"), line + "\n");
    const std::vector<std::wstring> log = ReadLog(name);
    EXPECT_GE(Find(log, LLF::Utf8Decode(line)), 0);
    EXPECT_EQ(Find(log, L"Window created"), -1);

    // The next start, with a display (here the offscreen one, asked for),
    // takes the lock and runs.
    AppProcess next({"-name", name, "-frames", "3"});
    ASSERT_TRUE(next.Started());
    EXPECT_EQ(next.Wait(), 0);
    EXPECT_GE(Find(ReadLog(name), L"Test application: 4 passes."), 0);
  }
}

TEST(ApplicationRunTest, SizeCoveringTheDesktopRunsFullScreen) {
  int width = 0;
  int height = 0;
  ASSERT_TRUE(LLF::OS_GetDesktopResolution(width, height));
  struct Case {
    int width, height;
    std::wstring window;
    bool switchedBack;
  } const cases[] = {
      {width, height, L"window 800x600, full screen yes, windowed possible no.", true},
      {width - 1, height,
       L"window " + std::to_wstring(width - 1) + L"x" + std::to_wstring(height) +
           L", full screen no, windowed possible yes.",
       false},
  };
  for (const Case& c : cases) {
    const std::string name = UniqueName("Size");
    AppProcess app(
        {"-name", name, "-size", std::to_string(c.width) + "x" + std::to_string(c.height), "-frames", "2"});
    ASSERT_TRUE(app.Started());
    ASSERT_EQ(app.Wait(), 0);
    const std::vector<std::wstring> log = ReadLog(name);
    EXPECT_GE(Find(log, L"Test application: " + c.window), 0) << LLF::Utf8Encode(c.window);
    // Shutdown brings the render system back to a window before releasing it.
    const int switched = Find(log, L"SwitchMode successull. Switched to windowed.");
    EXPECT_EQ(switched >= 0, c.switchedBack);
    if (c.switchedBack) {
      EXPECT_GT(Find(log, L"RenderSystemHardware destroyed successfully."), switched);
    }
  }
}

// A write past the file-size limit fails as on a full disk; the signal the
// system sends for it does not end the program.
TEST(ApplicationRunTest, WritePastTheFileSizeLimitFailsAndTheProgramGoesOn) {
  const std::string name = UniqueName("Limit");
  const rlim_t limit = 512;
  AppProcess app({"-name", name, "-no-window", "-frames", "3"}, limit);
  ASSERT_TRUE(app.Started());
  EXPECT_EQ(app.Wait(), 0) << "the program ends by itself, with status 0";
  // The log's header alone is longer than the limit: the file stops there.
  const std::string log = UserFolder(name) + "log.txt";
  ASSERT_TRUE(fs::exists(log));
  EXPECT_EQ(fs::file_size(log), limit);
}

TEST(ApplicationRunTest, RefusedStartupEndsTheProcessWithoutTrace) {
  const std::string name = UniqueName("Refused");
  AppProcess app({"-name", name, "-refuse"});
  ASSERT_TRUE(app.Started());
  EXPECT_EQ(app.Wait(), 0);
  EXPECT_FALSE(fs::exists(UserFolder(name)));
}

}  // namespace
