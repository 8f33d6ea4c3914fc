/*
 * Tests the OS utility layer against the real file system and environment: folders taken from
 * environment variables, creating, moving and deleting paths, wildcard matching and listing,
 * system facts, the video card name read from device folders, and shell commands. ScopedEnv
 * changes an environment variable only for one scope, so each loop case starts from the values the
 * test began with. The OSShellTest fixture swaps the command runner for a recorder that stores
 * each argument list and returns chosen exit statuses and output. It also points the log at a
 * temporary folder, so what a failure logs can be compared line by line.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "TestEnv.h"
#include "core/Log.h"
#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "io/TextEncoding.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::wstring>;
using Args = std::vector<std::string>;

// A missing file gives an empty string, because the failed stream's iterator already equals the
// end iterator.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates or truncates the file; the default content keeps it non-empty.
void Touch(const std::string& path, const std::string& content = "x") {
  std::ofstream(path, std::ios::binary) << content;
}

// Sets an environment variable for the life of a scope.
class ScopedEnv {
 public:
  // Records whether the variable existed and its old value before changing it; a null value unsets
  // the variable for the scope.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old, _had = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Puts back the old value, or unsets the variable if it was absent before, so no scope leaves a
  // trace.
  ~ScopedEnv() {
    if (_had)
      setenv(_name.c_str(), _old.c_str(), 1);
    else
      unsetenv(_name.c_str());
  }

 private:
  // _old is meaningful only when _had is true.
  std::string _name, _old;
  bool _had = false;
};

TEST(OSUtilsTest, Folders) {
  // Building a std::string from getenv needs XDG_DATA_HOME to be set in the test environment;
  // folder results end with a slash.
  const std::string data = std::getenv("XDG_DATA_HOME");
  EXPECT_EQ(LLF::OS_GetAppDataDir(true), LLF::FromOsPath(data) + L"/");
  EXPECT_EQ(LLF::OS_GetAppDataDir(false), LLF::OS_GetAppDataDir(true));
  {
    // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
    const std::string home = QmTest::NewTempFolder("home");
    // A relative XDG_DATA_HOME makes OS_GetAppDataDir fall back to HOME plus "/.local/share/".
    ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
    ScopedEnv h("HOME", home.c_str());
    EXPECT_EQ(LLF::OS_GetAppDataDir(true), LLF::FromOsPath(home) + L"/.local/share/");
  }
  // TMPDIR must be set as well; a TMPDIR naming no existing folder falls back to "/tmp/" below.
  EXPECT_EQ(LLF::OS_GetTempDir(), LLF::FromOsPath(std::getenv("TMPDIR")) + L"/");
  {
    ScopedEnv tmp("TMPDIR", "/no/such/folder");
    EXPECT_EQ(LLF::OS_GetTempDir(), L"/tmp/");
  }
  const std::wstring cwd = LLF::OS_GetCurrentDir();
  EXPECT_EQ(cwd, LLF::FromOsPath(fs::current_path().string()) + L"/");
  const std::string other = QmTest::NewTempFolder("cwd");
  ASSERT_TRUE(LLF::OS_SetCurrentDir(LLF::FromOsPath(other)));
  // Compared against the canonical path, so a temporary folder reached through a link still
  // matches what the system reports.
  EXPECT_EQ(LLF::OS_GetCurrentDir(), LLF::FromOsPath(fs::canonical(other).string()) + L"/");
  // Goes back to the saved folder, which ends with a slash, so later tests see the original
  // current directory.
  ASSERT_TRUE(LLF::OS_SetCurrentDir(cwd));
  EXPECT_FALSE(LLF::OS_SetCurrentDir(L"/no/such/folder"));

  const std::wstring exe = LLF::OS_GetExePath();
  EXPECT_EQ(LLF::ExtractFileName(exe), L"llf_platform_tests");
  EXPECT_EQ(exe[0], L'/');
  // Only the trailing slash is checked for the Windows folder.
  EXPECT_EQ(LLF::OS_GetWindowsDir().back(), L'/');
}

TEST(OSUtilsTest, CreatingFolders) {
  const std::string root = QmTest::NewTempFolder("dirs");
  // The backslash is expected to act as a separator, so this creates a, b and c as nested folders.
  const std::wstring path = LLF::FromOsPath(root) + L"/a\\b/c";
  LLF::OS_CreateDirectories(path);
  EXPECT_TRUE(fs::is_directory(root + "/a/b/c"));
  LLF::OS_CreateDirectories(path + L"/");  // again: nothing changes, nothing fails
  EXPECT_TRUE(fs::is_directory(root + "/a/b/c"));
  // OS_CreateDir makes one level only: it fails for an existing folder and for a missing parent.
  EXPECT_FALSE(LLF::OS_CreateDir(LLF::FromOsPath(root) + L"/a"));
  EXPECT_TRUE(LLF::OS_CreateDir(LLF::FromOsPath(root) + L"/d"));
  EXPECT_FALSE(LLF::OS_CreateDir(LLF::FromOsPath(root) + L"/x/y"));
}

TEST(OSUtilsTest, MoveNeverReplaces) {
  const std::string root = QmTest::NewTempFolder("move");
  const std::wstring w = LLF::FromOsPath(root);
  Touch(root + "/a.txt", "A");
  Touch(root + "/b.txt", "B");
  fs::create_directories(root + "/dir/inner");
  // Moving onto an existing file fails and leaves both files untouched.
  EXPECT_FALSE(LLF::OS_MoveFile(w + L"/a.txt", w + L"/b.txt"));
  EXPECT_EQ(ReadBytes(root + "/a.txt"), "A");
  EXPECT_EQ(ReadBytes(root + "/b.txt"), "B");
  // A folder as the target is refused too, not used as a place to move into.
  EXPECT_FALSE(LLF::OS_MoveFile(w + L"/a.txt", w + L"/dir"));
  EXPECT_TRUE(LLF::OS_MoveFile(w + L"/a.txt", w + L"\\dir/moved.txt"));
  EXPECT_FALSE(fs::exists(root + "/a.txt"));
  EXPECT_EQ(ReadBytes(root + "/dir/moved.txt"), "A");
  // Folders move with their contents.
  EXPECT_TRUE(LLF::OS_MoveFile(w + L"/dir", w + L"/renamed"));
  EXPECT_TRUE(fs::is_directory(root + "/renamed/inner"));
  EXPECT_FALSE(LLF::OS_MoveFile(w + L"/missing", w + L"/other"));

  EXPECT_TRUE(LLF::OS_DeleteFile(w + L"/b.txt"));
  EXPECT_FALSE(fs::exists(root + "/b.txt"));
  // Deleting fails for a missing path and for a folder, which stays.
  EXPECT_FALSE(LLF::OS_DeleteFile(w + L"/b.txt"));
  EXPECT_FALSE(LLF::OS_DeleteFile(w + L"/renamed"));
  EXPECT_TRUE(fs::is_directory(root + "/renamed"));
}

// Between file systems the file is copied and the original removed, still
// without replacing anything.
TEST(OSUtilsTest, MoveAcrossFileSystems) {
  const std::string root = QmTest::NewTempFolder("move");
  struct stat a, b;
  // Runs only when /dev/shm is writable and on a different device from the temporary folder, so
  // the move really crosses file systems.
  if (::stat(root.c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev ||
      ::access("/dev/shm", W_OK) != 0) {
    GTEST_SKIP() << "no second writable file system at /dev/shm";
  }
  // The process id keeps folders from parallel runs apart.
  const std::string other = "/dev/shm/qm-move-" + std::to_string(::getpid());
  fs::create_directories(other);
  Touch(root + "/f.bin", std::string(100000, 'q'));
  Touch(other + "/taken.bin", "T");
  // Even when copying across file systems, an existing target is never replaced.
  EXPECT_FALSE(LLF::OS_MoveFile(LLF::FromOsPath(root + "/f.bin"), LLF::FromOsPath(other + "/taken.bin")));
  EXPECT_EQ(ReadBytes(other + "/taken.bin"), "T");
  EXPECT_TRUE(LLF::OS_MoveFile(LLF::FromOsPath(root + "/f.bin"), LLF::FromOsPath(other + "/f.bin")));
  EXPECT_FALSE(fs::exists(root + "/f.bin"));
  EXPECT_EQ(ReadBytes(other + "/f.bin"), std::string(100000, 'q'));
  // The folder in /dev/shm lies outside the temporary root, so it is removed here.
  fs::remove_all(other);
}

TEST(OSUtilsTest, WildcardRules) {
  struct Case {
    const wchar_t* pattern;
    const wchar_t* name;
    bool match;
  } cases[] = {
      {L"*", L"anything.at.all", true},
      {L"*.*", L"noext", true},
      {L"*.*", L"..", true},
      {L"*.txt", L"A.TXT", true},
      {L"*.txt", L"a.txt.bak", false},
      {L"*.png", L".png", true},
      {L"a?c", L"abc", true},
      {L"a?c", L"ac", false},
      {L"a??.txt", L"a.txt", true},
      {L"a??.txt", L"ab.txt", true},
      {L"a??.txt", L"abcd.txt", false},
      {L"x?", L"x", true},
      {L"file.*", L"file", true},
      {L"file.*", L"FILE.png", true},
      {L"file.*", L"filex", false},
      {L"*.", L"README", true},
      {L"*.", L"a.b", false},
      {L"\u00C4*", L"\u00E4pfel", true},
      {L"*a*b*c*", L"xxaxxbxxcxx", true},
      {L"*a*b*c*", L"xxcxxbxxaxx", false},
      {L"data.xml", L"DATA.XML", true},
      {L"", L"a", false},
      {L"[ab]", L"a", false},
      {L"[ab]", L"[ab]", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LLF::OS_MatchWildcard(c.pattern, c.name), c.match)
        << LLF::WideToAnsi(c.pattern) << " ~ " << LLF::WideToAnsi(c.name);
  }
}

TEST(OSUtilsTest, FindFilesAndFolders) {
  const std::string root = QmTest::NewTempFolder("find");
  // The last name is written as UTF-8 bytes and must come back as the wide "äx.txt".
  for (const char* f : {"b.txt", "A.txt", "Readme", "c.PNG",
                        "\xC3\xA4"
                        "x.txt"})
    Touch(root + "/" + f);
  fs::create_directories(root + "/Sub");
  fs::create_directories(root + "/sub2.d");
  // A link to a folder is listed among the folders.
  fs::create_directory_symlink(root + "/Sub", root + "/link");
  const std::wstring w = LLF::FromOsPath(root);
  // Only files are returned, ordered without regard to case, with the non-ASCII name last.
  EXPECT_EQ(LLF::OS_FindFiles(w + L"/*"), (Strings{L"A.txt", L"b.txt", L"c.PNG", L"Readme", L"\u00E4x.txt"}));
  // "*.*" equals "*", and a backslash before the pattern works like a slash.
  EXPECT_EQ(LLF::OS_FindFiles(w + L"\\*.*"), LLF::OS_FindFiles(w + L"/*"));
  EXPECT_EQ(LLF::OS_FindFiles(w + L"/*.TXT"), (Strings{L"A.txt", L"b.txt", L"\u00E4x.txt"}));
  EXPECT_EQ(LLF::OS_FindFiles(w + L"/*.png"), Strings{L"c.PNG"});
  EXPECT_EQ(LLF::OS_FindFiles(w + L"/*."), Strings{L"Readme"});
  // Folder lists include ".." but not ".", so an empty folder yields just "..".
  EXPECT_EQ(LLF::OS_FindDirs(w + L"/*"), (Strings{L"..", L"link", L"Sub", L"sub2.d"}));
  EXPECT_EQ(LLF::OS_FindDirs(w + L"/s*"), (Strings{L"Sub", L"sub2.d"}));
  EXPECT_EQ(LLF::OS_FindFiles(w + L"/Sub/*"), Strings{});
  EXPECT_EQ(LLF::OS_FindDirs(w + L"/Sub/*"), Strings{L".."});
  // A missing folder, or a pattern with no name part, gives an empty list.
  EXPECT_TRUE(LLF::OS_FindFiles(w + L"/missing/*").empty());
  EXPECT_TRUE(LLF::OS_FindFiles(w + L"/").empty());
}

TEST(OSUtilsTest, SystemFacts) {
  EXPECT_FALSE(LLF::OS_IsWinNT());
  EXPECT_FALSE(LLF::OS_GetComputerName().empty());
  unsigned total = 0, available = 0;
  LLF::OS_GetMemoryStatus(total, available);
  EXPECT_GT(total, 0u);
  EXPECT_LE(available, total);
  const std::wstring version = LLF::OS_GetVersionName();
  // The version name must end in a space and three dotted numbers inside parentheses with spaces.
  EXPECT_TRUE(std::regex_match(version, std::wregex(L".+\\( \\d+\\.\\d+\\.\\d+ \\)")))
      << LLF::WideToAnsi(version);
  int width = 0, height = 0;
  // Needs a display; tests run with an offscreen one.
  ASSERT_TRUE(LLF::OS_GetDesktopResolution(width, height));  // the offscreen display in tests
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
}

TEST(OSUtilsTest, VideoCardFromDeviceFolders) {
  const std::string root = QmTest::NewTempFolder("drm");
  // Builds a fake device tree: card0 with hexadecimal vendor and device files and a driver link,
  // plus a connector folder beside it.
  fs::create_directories(root + "/drm/card0/device");
  fs::create_directories(root + "/drm/card0-HDMI-A-1");
  fs::create_directories(root + "/bus/drivers/i915");
  Touch(root + "/drm/card0/device/vendor", "0x8086\n");
  Touch(root + "/drm/card0/device/device", "0x5917\n");
  fs::create_directory_symlink(root + "/bus/drivers/i915", root + "/drm/card0/device/driver");
  // Vendor lines start unindented, device lines with one tab and subsystem lines with two. A 5917
  // under the wrong vendor comes first, so the device must be looked up only within the matching
  // vendor's lines.
  Touch(root + "/pci.ids",
        "# list\n10de  NVIDIA Corporation\n\t5917  Not this one\n8086  Intel Corporation\n"
        "\t1234  Other\n\t5917  UHD Graphics 620\n\t\t1028 0001  Subsystem\n");
  // The name is the vendor's name followed by the device's name.
  EXPECT_EQ(LLF::OS_GetVideoCardName(root + "/drm", root + "/pci.ids"),
            L"Intel Corporation UHD Graphics 620");
  // Without the ids file, the driver link's last part and the hex ids without "0x" are used.
  EXPECT_EQ(LLF::OS_GetVideoCardName(root + "/drm", root + "/missing.ids"), L"i915 [8086:5917]");
  // With no device folder the result is empty.
  EXPECT_EQ(LLF::OS_GetVideoCardName(root + "/none", root + "/pci.ids"), L"");
}

// Records every command instead of starting it.
class OSShellTest : public ::testing::Test {
 protected:
  struct Call {
    Args args;
    bool wait;
  };
  void SetUp() override {
    _savedFolder = LLF::Log::GetInstance().GetFolder();
    _folder = QmTest::NewTempFolder("shell");
    LLF::Log::GetInstance().SetFolder(LLF::FromOsPath(_folder + "/log"));
    // Stores every call and answers from _listing and _status instead of starting a process.
    LLF::OS_SetCommandRunner([this](const Args& args, bool wait, std::string* output) {
      _calls.push_back({args, wait});
      // Output is filled only for xfconf-query, the one program whose listing is read back.
      if (output && !args.empty() && args[0] == "xfconf-query") *output = _listing;
      // A status is given for a program or for the settings key a command sets.
      for (const auto& [key, status] : _status) {
        // In "gsettings set schema key value" the key is args[3]; the first matching entry wins,
        // and everything else exits with 0.
        if (args[0] == key || (args.size() > 3 && args[3] == key)) return status;
      }
      return 0;
    });
  }
  // Restores the default runner and the log folder so later tests are unaffected.
  void TearDown() override {
    LLF::OS_SetCommandRunner(nullptr);
    LLF::Log::GetInstance().SetFolder(_savedFolder);
  }
  // Drops the wait flags so only argument lists are compared.
  std::vector<Args> Commands() const {
    std::vector<Args> out;
    for (const Call& c : _calls) out.push_back(c.args);
    return out;
  }
  // Drops the file's first three bytes; a file of three bytes or fewer reads as empty.
  std::string LogText() const {
    const std::string bytes = ReadBytes(_folder + "/log/log.txt");
    return bytes.size() > 3 ? bytes.substr(3) : std::string();
  }

  std::vector<Call> _calls;
  // Status -1 stands for a program that cannot be started.
  std::vector<std::pair<std::string, int>> _status;  // program or gsettings key -> exit status
  std::string _listing;
  std::wstring _savedFolder;
  std::string _folder;
};

// A target is one argument, whatever it holds; nothing is waited for.
TEST_F(OSShellTest, OpenDocumentPassesOneArgument) {
  // Shell characters reach xdg-open unchanged as one argument. Backslashes become slashes, and a
  // leading "-" gets "./" in front so it cannot be read as an option.
  struct Case {
    std::wstring target;
    std::string arg;
  } cases[] = {
      {L"https://example.com/a b?x=1&y=$(id);`ls`", "https://example.com/a b?x=1&y=$(id);`ls`"},
      {L"mailto:someone@example.com", "mailto:someone@example.com"},
      {L"docs\\my \"file\"; rm -rf ~.pdf", "docs/my \"file\"; rm -rf ~.pdf"},
      {L"-n", "./-n"},
      {L"C:\\games\\readme.txt", "C:/games/readme.txt"},
      {L"\u00FCber.html",
       "\xC3\xBC"
       "ber.html"},
  };
  for (const auto& c : cases) {
    _calls.clear();
    // Above 32 means success and 32 or below failure.
    EXPECT_GT(LLF::OS_OpenDocument(c.target), 32);
    ASSERT_EQ(_calls.size(), 1u);
    EXPECT_EQ(_calls[0].args, (Args{"xdg-open", c.arg}));
    EXPECT_FALSE(_calls[0].wait);
  }
  _status = {{"xdg-open", -1}};
  EXPECT_LE(LLF::OS_OpenDocument(L"https://example.com"), 32);
  _calls.clear();
  // An empty target fails before any command is run.
  EXPECT_LE(LLF::OS_OpenDocument(L""), 32);
  EXPECT_TRUE(_calls.empty());
}

TEST_F(OSShellTest, WallpaperCommandPerDesktop) {
  const std::string image = _folder + "/my 'wall' #1.png";
  Touch(image);
  // GNOME and Cinnamon take a single-quoted file URI with the space, quote and "#"
  // percent-encoded. MATE takes a single-quoted path with backslash-escaped quotes.
  const std::string uri = "'file://" + _folder + "/my%20%27wall%27%20%231.png'";
  const std::string quotedPath = "'" + _folder + "/my \\'wall\\' #1.png'";
  // Only the keys ending in last-image name monitors; each listed monitor gets the image and
  // image-style 4 for style 3.
  _listing =
      "/backdrop/screen0/monitor0/workspace0/color-style\n/backdrop/screen0/monitor0/workspace0/last-image\n"
      "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n";
  const std::string xfce = "/backdrop/screen0/monitor";
  struct Case {
    const char* desktop;
    int style;
    std::vector<Args> commands;
  } cases[] = {
      {"GNOME",
       3,
       {{"gsettings", "set", "org.gnome.desktop.background", "picture-uri", uri},
        {"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark", uri},
        {"gsettings", "set", "org.gnome.desktop.background", "picture-options", "'scaled'"}}},
      {"ubuntu:GNOME",
       0,
       {{"gsettings", "set", "org.gnome.desktop.background", "picture-uri", uri},
        {"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark", uri},
        {"gsettings", "set", "org.gnome.desktop.background", "picture-options", "'wallpaper'"}}},
      {"X-Cinnamon",
       1,
       {{"gsettings", "set", "org.cinnamon.desktop.background", "picture-uri", uri},
        {"gsettings", "set", "org.cinnamon.desktop.background", "picture-options", "'stretched'"}}},
      {"mate",
       2,
       {{"gsettings", "set", "org.mate.background", "picture-filename", quotedPath},
        {"gsettings", "set", "org.mate.background", "picture-options", "'centered'"}}},
      {"XFCE",
       3,
       {{"xfconf-query", "-c", "xfce4-desktop", "-l"},
        {"xfconf-query", "-c", "xfce4-desktop", "-p", xfce + "0/workspace0/last-image", "-s", image},
        {"xfconf-query", "-c", "xfce4-desktop", "-p", xfce + "0/workspace0/image-style", "-n", "-t", "int",
         "-s", "4"},
        {"xfconf-query", "-c", "xfce4-desktop", "-p", xfce + "HDMI-1/workspace0/last-image", "-s", image},
        {"xfconf-query", "-c", "xfce4-desktop", "-p", xfce + "HDMI-1/workspace0/image-style", "-n", "-t",
         "int", "-s", "4"}}},
      {"KDE", 1, {{"plasma-apply-wallpaperimage", image}}},
      {"LXQt", 0, {{"pcmanfm-qt", "--set-wallpaper=" + image, "--wallpaper-mode=tile"}}},
      {"LXDE", 3, {{"pcmanfm", "--set-wallpaper=" + image, "--wallpaper-mode=fit"}}},
      {"", 2, {{"feh", "--bg-center", image}}},
      {"Openbox", 1, {{"feh", "--bg-scale", image}}},
  };
  for (const auto& c : cases) {
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", c.desktop);
    _calls.clear();
    EXPECT_TRUE(LLF::OS_SetWallpaper(LLF::FromOsPath(image), c.style)) << c.desktop;
    EXPECT_EQ(Commands(), c.commands) << c.desktop;
    // Every wallpaper command is waited for, unlike opening a document.
    for (const Call& call : _calls) EXPECT_TRUE(call.wait);
  }
  EXPECT_EQ(LogText(), "") << "success logs nothing";
}

// Each failure is one line: the step's own, with what failed here (the
// desktop's command and how it ended, or that no known desktop was found).
TEST_F(OSShellTest, WallpaperFailuresLogOneLine) {
  const std::string image = _folder + "/wall.png";
  Touch(image);
  const std::wstring path = LLF::FromOsPath(image);
  // When a step fails, its own line comes first, and the detail of the failing command is appended
  // after it.
  const std::string step2 = "Error: Can't set wallpaper from file " + image + ". SetWallpaper failed.";
  const std::string step3 = "Error: Can't set wallpaper options. SetWallpaperOptions failed.";
  const std::string uri = "'file://" + image + "'";
  struct Case {
    const char* desktop;
    std::wstring image;
    int style;
    std::vector<std::pair<std::string, int>> status;
    bool result;
    std::string line;
  } cases[] = {
      {"GNOME",
       LLF::FromOsPath(_folder) + L"/100% missing.png",
       1,
       {},
       false,
       "Error: Can't set wallpaper from file " + _folder + "/100% missing.png. SetWallpaper failed."},
      {"GNOME",
       LLF::FromOsPath(_folder),
       1,
       {},
       false,
       "Error: Can't set wallpaper from file " + _folder + ". SetWallpaper failed."},
      {"GNOME", path, 4, {}, false, step3},
      {"GNOME", path, -1, {}, false, step3},
      {"GNOME",
       path,
       1,
       {{"gsettings", -1}},
       false,
       "Error: Can't set wallpaper: the command \"gsettings set org.gnome.desktop.background picture-uri " +
           uri + "\" can't be started."},
      {"GNOME",
       path,
       1,
       {{"picture-uri", 1}},
       false,
       step2 + " The command \"gsettings set org.gnome.desktop.background picture-uri " + uri +
           "\" ended with status 1."},
      {"GNOME",
       path,
       1,
       {{"picture-options", 1}},
       false,
       step3 +
           " The command \"gsettings set org.gnome.desktop.background picture-options 'stretched'\" ended "
           "with status 1."},
      {"GNOME", path, 1, {{"picture-uri-dark", 1}}, true, ""},
      {"XFCE",
       path,
       1,
       {{"xfconf-query", -1}},
       false,
       "Error: Can't set wallpaper: the command \"xfconf-query -c xfce4-desktop -l\" can't be started."},
      {"XFCE",
       path,
       1,
       {},
       false,
       step2 + " The desktop lists no monitor's image (xfconf-query -c xfce4-desktop -l)."},
      {"KDE",
       path,
       1,
       {{"plasma-apply-wallpaperimage", 2}},
       false,
       step2 + " The command \"plasma-apply-wallpaperimage " + image + "\" ended with status 2."},
      {"",
       path,
       1,
       {{"feh", -1}},
       false,
       "Error: Can't set wallpaper: no known desktop was found (XDG_CURRENT_DESKTOP is \"\"); the command "
       "\"feh "
       "--bg-scale " +
           image + "\" can't be started."},
      {"Openbox",
       path,
       3,
       {{"feh", 2}},
       false,
       step2 +
           " No known desktop was found (XDG_CURRENT_DESKTOP is \"Openbox\"); the command \"feh --bg-max " +
           image + "\" ended with status 2."},
  };
  for (const auto& c : cases) {
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", c.desktop);
    _status = c.status;
    _listing.clear();
    // Closing the log and removing its file makes each case read only its own line.
    LLF::Log::GetInstance().Close();
    fs::remove(_folder + "/log/log.txt");
    EXPECT_EQ(LLF::OS_SetWallpaper(c.image, c.style), c.result) << c.line;
    const std::string log = LogText();
    if (c.line.empty()) {
      EXPECT_EQ(log, "");
    } else {
      ASSERT_GE(log.size(), 24u) << c.line;
      // Skips a 22-character prefix before the message, and each line ends with CRLF; the 24-byte
      // minimum is that prefix plus the line end.
      EXPECT_EQ(log.substr(22), c.line + "\r\n");
    }
  }
}

// The real runner: arguments arrive unsplit, output and exit status come
// back, a missing program is reported.
TEST(OSUtilsTest, RealCommandRunner) {
  std::string output;
  // printf shows that the arguments are not split or expanded by a shell: "a b;c" stays one
  // argument and "$HOME" stays literal.
  EXPECT_EQ(LLF::OS_RunCommand({"printf", "[%s]", "a b;c", "$HOME"}, true, &output), 0);
  EXPECT_EQ(output, "[a b;c][$HOME]");
  EXPECT_EQ(LLF::OS_RunCommand({"false"}, true), 1);
  // A missing program gives -1 whether or not the call waits, and so does an empty argument list.
  EXPECT_EQ(LLF::OS_RunCommand({"no-such-program-qm"}, true), -1);
  EXPECT_EQ(LLF::OS_RunCommand({"no-such-program-qm"}, false), -1);
  EXPECT_EQ(LLF::OS_RunCommand({}, true), -1);
  const std::string marker = QmTest::NewTempFolder("run") + "/started";
  // Without waiting, 0 comes back at once, so the marker is polled for up to 500 × 10 ms, five
  // seconds.
  EXPECT_EQ(LLF::OS_RunCommand({"touch", marker}, false), 0);
  for (int i = 0; i < 500 && !fs::exists(marker); ++i) usleep(10000);
  EXPECT_TRUE(fs::exists(marker));
}

}  // namespace
