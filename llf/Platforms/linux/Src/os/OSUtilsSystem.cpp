// Operating-system services, system facts: the display, memory, host,
// adapter and system names for the start-up report, the program's command
// line, its process number, the file-size signal and the local time.
#include "core/OSUtils.h"

#include <SDL.h>
#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/MonitorFormat.h"
#include "core/Format.h"
#include "core/StringUtils.h"
#include "os/OSUtilsInternal.h"

namespace LLF {

using OSInternal::Trim;

// The number comes straight from getpid, which is always positive, so this never returns 0.
unsigned OS_GetProcessId() {
  return static_cast<unsigned>(::getpid());
}

bool OS_IsProcessRunning(unsigned processId) {
  // Zero and anything above INT_MAX are refused before the cast, since kill with 0 would address
  // the whole process group. Signal 0 delivers nothing and only checks that the process exists and
  // may be signalled.
  if (processId == 0 || processId > static_cast<unsigned>(INT_MAX)) return false;
  // A process of another user answers "not permitted": it runs all the same.
  return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

void OS_IgnoreFileSizeLimitSignal() {
  // SIGXFSZ ends a process by default; ignored, the write fails with EFBIG.
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGXFSZ, &action, nullptr);
}

namespace {

// Asks, at the moment of the hang-up, what a termination request would do.
void OnHangUp(int) {
  // A handler must leave errno as it found it, because the interrupted code may read it next; both
  // sigaction and raise can change it.
  const int savedErrno = errno;
  struct sigaction terminate {};
  ::sigaction(SIGTERM, nullptr, &terminate);
  // With SIGTERM at its default, the hang-up is re-raised at its own default and ends the process
  // as a hang-up. A handled SIGTERM is raised so its handler runs, and an ignored SIGTERM leaves
  // the hang-up ignored.
  if (terminate.sa_handler == SIG_DFL) {
    ::signal(SIGHUP, SIG_DFL);
    ::raise(SIGHUP);
  } else if (terminate.sa_handler != SIG_IGN) {
    ::raise(SIGTERM);
  }
  errno = savedErrno;
}

}  // namespace

void OS_TakeHangUpAsTermination() {
  struct sigaction current {};
  // Only a SIGHUP still at its default is taken over; a handler or an ignore installed earlier is
  // kept as it is.
  if (::sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = &OnHangUp;
  // SA_RESTART lets system calls interrupted by the hang-up resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGHUP, &action, nullptr);
}

void OS_GetLocalTime(int& year, int& month, int& day, int& hour, int& minute, int& second) {
  // localtime_r reads the time zone only once it is known.
  static const bool zoneRead = (tzset(), true);
  (void)zoneRead;
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // tm counts years from 1900 and months from 0, so tm_mon 0 becomes month 1.
  year = t.tm_year + 1900;
  month = t.tm_mon + 1;
  day = t.tm_mday;
  hour = t.tm_hour;
  minute = t.tm_min;
  second = t.tm_sec;
}

bool OS_GetDesktopResolution(int& width, int& height) {
  // Both sizes are zeroed first, so any failure reports 0 x 0 rather than the caller's old values.
  width = height = 0;
  // The video subsystem is started and quit around the query, so this works with or without a
  // window; SDL counts these starts, so a subsystem already running stays up.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return false;
  }
  SDL_DisplayMode mode;
  const bool ok = SDL_GetDesktopDisplayMode(0, &mode) == 0;
  if (ok) {
    width = mode.w;
    height = mode.h;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

void OS_GetScreenSizeMM(int& widthMM, int& heightMM) {
  widthMM = heightMM = 0;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return;
  }
  SDL_DisplayMode mode;
  float horizontalDpi = 0.0f;
  float verticalDpi = 0.0f;
  // Both DPI values must be positive before they divide; otherwise the sizes stay 0.
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 &&
      SDL_GetDisplayDPI(0, nullptr, &horizontalDpi, &verticalDpi) == 0 && horizontalDpi > 0.0f &&
      verticalDpi > 0.0f) {
    // Dots per inch at 25.4 mm per inch: 1920 pixels at 96 DPI give 1920 * 25.4 / 96 = 508 mm.
    widthMM = static_cast<int>(std::lround(mode.w * 25.4 / horizontalDpi));
    heightMM = static_cast<int>(std::lround(mode.h * 25.4 / verticalDpi));
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int OS_GetMonitorFormat() {
  int widthMM = 0;
  int heightMM = 0;
  OS_GetScreenSizeMM(widthMM, heightMM);
  // A 0 x 0 size from a failed query is handed on unchanged.
  return MonitorFormatOf(widthMM, heightMM);
}

void OS_GetMemoryStatus(unsigned& totalMB, unsigned& freeMB) {
  totalMB = freeMB = 0;
  unsigned long long totalKB = 0, availableKB = 0;
  bool haveTotal = false, haveAvailable = false;
  if (std::FILE* f = std::fopen("/proc/meminfo", "re")) {
    char line[256];
    while (std::fgets(line, sizeof(line), f)) {
      // Every line is tried against both patterns, and a flag is set only by a line that matches
      // its pattern.
      haveTotal |= std::sscanf(line, "MemTotal: %llu kB", &totalKB) == 1;
      haveAvailable |= std::sscanf(line, "MemAvailable: %llu kB", &availableKB) == 1;
    }
    std::fclose(f);
  }
  // If either field is missing, both values come from sysinfo instead, counted in units of
  // mem_unit bytes, with free plus buffer memory as the available amount.
  if (!haveTotal || !haveAvailable) {
    struct sysinfo info;
    if (::sysinfo(&info) != 0) return;
    // For example, totalram 4194304 with mem_unit 4096 gives 16777216 kB.
    totalKB = static_cast<unsigned long long>(info.totalram) * info.mem_unit / 1024;
    availableKB = static_cast<unsigned long long>(info.freeram + info.bufferram) * info.mem_unit / 1024;
  }
  // Shifting by 10 divides by 1024, so 16777216 kB becomes 16384 MB.
  totalMB = static_cast<unsigned>(totalKB >> 10);
  freeMB = static_cast<unsigned>(availableKB >> 10);
}

bool OS_IsWinNT() {
  return false;
}

std::wstring OS_GetComputerName() {
  // gethostname may leave a truncated name unterminated, so the zeroed buffer's last byte is kept
  // out of the call and stays '\0'.
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof(name) - 1) != 0) return {};
  return FromOsPath(name);
}

namespace {

// Reading stops once the text reaches 1 MiB, so the result exceeds that by less than one 4096-byte
// chunk. A missing or unreadable file gives "".
std::string ReadSmallFile(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "re")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0 && text.size() < (1u << 20))
      text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// Vendor and device names for two hexadecimal IDs from a pci.ids list.
std::string PciName(const std::string& idsFile, const std::string& vendor, const std::string& device) {
  std::FILE* f = std::fopen(idsFile.c_str(), "re");
  // A missing list gives "", and the caller then reports the raw IDs.
  if (!f) return {};
  std::string vendorName, deviceName;
  char line[512];
  bool inVendor = false;
  while (std::fgets(line, sizeof(line), f)) {
    const std::string l = line;
    // Vendor lines begin at column 0 as "abcd  Name"; device lines under them start with one tab,
    // and subsystem lines with two.
    if (l.empty() || l[0] == '#') continue;
    if (l[0] != '\t') {
      // A vendor's devices end at the next unindented line, so the search stops there.
      if (inVendor) break;
      // The ID is compared as given, letter case included. The length check asks for more than the
      // four digits and the separator.
      if (l.compare(0, 4, vendor) == 0 && l.size() > 6) {
        inVendor = true;
        vendorName = Trim(l.substr(4));
      }
    } else if (inVendor && l.size() > 7 && l[1] != '\t' && l.compare(1, 4, device) == 0) {
      deviceName = Trim(l.substr(5));
      break;
    }
  }
  std::fclose(f);
  if (vendorName.empty()) return {};
  // A known vendor with an unknown device still names the adapter.
  return deviceName.empty() ? vendorName : vendorName + " " + deviceName;
}

}  // namespace

std::wstring OS_GetVideoCardName(const std::string& drmFolder, const std::string& pciIdsFile) {
  std::vector<std::string> cards;
  if (DIR* dir = ::opendir(drmFolder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      // "card0" is an adapter; "card0-HDMI-A-1" one of its outputs.
      if (name.compare(0, 4, "card") == 0 && name.size() > 4 && name.find('-') == std::string::npos) {
        cards.push_back(name);
      }
    }
    ::closedir(dir);
  }
  // The sort compares names as text, so card10 comes before card2; the first card with an ID or a
  // driver is the only one reported.
  std::sort(cards.begin(), cards.end());
  for (const std::string& card : cards) {
    const std::string device = drmFolder + "/" + card + "/device";
    std::string vendorId = Trim(ReadSmallFile(device + "/vendor"));
    std::string deviceId = Trim(ReadSmallFile(device + "/device"));
    // The "0x" prefix is dropped so the bare hex digits match the form pci.ids uses.
    if (vendorId.compare(0, 2, "0x") == 0) vendorId.erase(0, 2);
    if (deviceId.compare(0, 2, "0x") == 0) deviceId.erase(0, 2);
    std::string driver;
    char target[PATH_MAX];
    // readlink does not terminate its result, so one byte is kept for the '\0'. The text after the
    // link's last '/' is taken as the driver name.
    const ssize_t n = ::readlink((device + "/driver").c_str(), target, sizeof(target) - 1);
    if (n > 0) {
      target[n] = '\0';
      driver = target;
      driver = driver.substr(driver.find_last_of('/') + 1);
    }
    // A card with neither a vendor ID nor a driver is skipped, and the next one is tried.
    if (vendorId.empty() && driver.empty()) continue;
    const std::string named = PciName(pciIdsFile, vendorId, deviceId);
    if (!named.empty()) return FromOsPath(named);
    // For example, driver "xyz" with IDs abcd and 1234 gives "xyz [abcd:1234]".
    return FromOsPath((driver.empty() ? std::string("display adapter") : driver) + " [" + vendorId + ":" +
                      deviceId + "]");
  }
  return {};
}

namespace {

// The OpenGL renderer's name, from a short-lived hidden window; "" when
// OpenGL cannot be started.
std::wstring OpenGlRendererName() {
  // This must run before SDL starts video, so the Wayland library SDL loads already has its log
  // handler set.
  OSInternal::QuietUnreachableWayland();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return {};
  }
  std::wstring name;
  if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
      using GetString = const unsigned char* (*)(unsigned);
      // The value glGetString takes for the renderer string, given by hand because no OpenGL
      // header is included.
      constexpr unsigned kRenderer = 0x1F01;
      // The pointer is fetched through SDL after the context has been created and made current.
      const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
      if (const unsigned char* text = getString ? getString(kRenderer) : nullptr) {
        name = AnsiToWide(reinterpret_cast<const char*>(text));
      }
      // The context, the window and the subsystem are released in reverse order of creation on
      // every path that made them.
      SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return name;
}

}  // namespace

namespace OSInternal {

namespace {
// Receives Wayland's log lines and discards them.
void DropLine(const char* /*format*/, va_list /*arguments*/) {}
}  // namespace

void QuietUnreachableWayland() {
  // Only the first call does anything; every later call returns at once.
  static bool done = false;
  if (done) return;
  done = true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* display = std::getenv("WAYLAND_DISPLAY");
  // An absolute runtime directory or an absolute display path leaves the log untouched; only when
  // neither is present are the client's messages dropped.
  if ((runtime && runtime[0] == '/') || (display && display[0] == '/')) return;
  // Loaded here and kept, so the library SDL loads later is this one, its
  // log handler set.
  void* library = ::dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (!library) return;
  using LogHandler = void (*)(const char*, va_list);
  using SetLogHandler = void (*)(LogHandler);
  if (const auto set = reinterpret_cast<SetLogHandler>(::dlsym(library, "wl_log_set_handler_client"))) {
    set(&DropLine);
  }
}

}  // namespace OSInternal

std::wstring OS_GetVideoCardName() {
  const char* lists[] = {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids"};
  // The first list is used when it is readable; otherwise the second, which PciName treats as
  // empty if it is missing too.
  const char* list = ::access(lists[0], R_OK) == 0 ? lists[0] : lists[1];
  const std::wstring adapter = OS_GetVideoCardName("/sys/class/drm", list);
  // Without an adapter listed (a virtual machine, a container), the OpenGL
  // renderer names what draws.
  return adapter.empty() ? OpenGlRendererName() : adapter;
}

std::wstring OS_MakeCommandLine(const std::vector<std::wstring>& args) {
  std::wstring line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::wstring& arg = args[i];
    if (i > 0) line += L' ';
    // The first argument is always quoted; any other argument is quoted only when it is empty or
    // holds a space, a tab or a quote.
    if (i > 0 && !arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
      line += arg;
      continue;
    }
    // Backslashes count only before a quote: there they are doubled, and
    // the quote gets one of its own.
    line += L'"';
    size_t backslashes = 0;
    for (wchar_t c : arg) {
      if (c == L'\\') {
        ++backslashes;
        continue;
      }
      // For example, a\"b becomes "a\\\"b": the one backslash is doubled, and a third is added to
      // escape the quote.
      line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
      backslashes = 0;
      line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
  }
  return line;
}

std::wstring OS_GetCommandLine() {
  std::vector<std::wstring> args;
  // Each argument in the file is ended by '\0'.
  const std::string all = ReadSmallFile("/proc/self/cmdline");
  for (size_t start = 0; start < all.size();) {
    // min turns npos into the text's end, for a last argument with no '\0' after it.
    const size_t end = std::min(all.find('\0', start), all.size());
    args.push_back(AnsiToWide(all.substr(start, end - start)));
    // Two '\0' in a row yield an empty argument; the final '\0' ends the loop, since start then
    // equals the size.
    start = end + 1;
  }
  // The program path as the desktop gives it: whole.
  const std::wstring program = OS_GetExePath();
  if (args.empty()) {
    args.push_back(program);
  } else if (!program.empty()) {
    args[0] = program;
  }
  return OS_MakeCommandLine(args);
}

std::wstring OS_GetVersionName() {
  struct utsname u;
  if (::uname(&u) != 0) {
    // This text is returned as the name whenever uname fails.
    return L"uname failed.";
  }
  std::string name;
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    const std::string text = ReadSmallFile(path);
    // PRETTY_NAME= is matched only at the start of the text or of a line, never inside another key
    // or value.
    const size_t at = text.rfind("PRETTY_NAME=", 0) == 0 ? 0 : text.find("\nPRETTY_NAME=");
    if (at == std::string::npos) continue;
    const size_t start = text.find('=', at) + 1;
    // A last line without '\n' makes find return npos, and substr then takes the rest of the text.
    name = Trim(text.substr(start, text.find('\n', start) - start));
    // Quotes are removed only when both ends carry the same one, so "Name 1" becomes Name 1.
    if (name.size() >= 2 && (name[0] == '"' || name[0] == '\'') && name.back() == name[0]) {
      name = name.substr(1, name.size() - 2);
    }
    break;
  }
  // With neither file giving a name, the kernel's system name from uname is used.
  if (name.empty()) name = u.sysname;
  unsigned v[3] = {0, 0, 0};
  // Fields sscanf cannot read stay 0: "1.2.3-x" gives 1.2.3, and "4.5" gives 4.5.0.
  std::sscanf(u.release, "%u.%u.%u", &v[0], &v[1], &v[2]);
  return FromOsPath(name) + Format(L"( %u.%u.%u )", v[0], v[1], v[2]);
}

}  // namespace LLF
