// The shell's configuration files: what is read, what is created, what is
// written back, and that a file which does not parse is never overwritten.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "Permissions.h"
#include "TempFolders.h"
#include "TestGame.h"
#include "core/Format.h"
#include "core/StringUtils.h"
#include "devtools/Console.h"
#include "io/TextEncoding.h"
#include "shell/Player.h"
#include "xml/XmlDoc.h"

namespace {

using QmTest::FileExists;
using QmTest::kUtf8Bom;
using QmTest::NamesStartingWith;
using QmTest::ReadBytes;
using QmTest::WriteBytes;

const std::string kDecl = kUtf8Bom + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

const std::string kDefaultConfig =
    kDecl +
    "<config >\r\n"
    "\t<info icon=\"images/game.ico\" />\r\n"
    "\t<video preferHardware=\"true\" windowed=\"true\" enableWidescreen=\"true\" vsync=\"true\" >\r\n"
    "\t\t<normal width=\"800\" height=\"600\" />\r\n"
    "\t\t<wide width=\"960\" height=\"600\" />\r\n"
    "\t</video>\r\n"
    "\t<audio preferHardware=\"true\" >\r\n"
    "\t\t<music volume=\"100\" />\r\n"
    "\t\t<sound volume=\"100\" />\r\n"
    "\t</audio>\r\n"
    "\t<game >\r\n"
    "\t\t<help showTips=\"true\" />\r\n"
    "\t\t<gameplay difficulty=\"0\" />\r\n"
    "\t\t<cursor useCustom=\"false\" assetFile=\"images.xml\" assetName=\"CURSORS\" />\r\n"
    "\t</game>\r\n"
    "</config>\r\n";

const std::string kCorrupt = "<config source=\"broken\"><info></config>";

enum class State { PRESENT, CORRUPT, ABSENT };

const char* StateName(State s) {
  return s == State::PRESENT ? "present" : s == State::CORRUPT ? "corrupt" : "absent";
}

// The configuration's source marker as the running game holds it.
std::wstring ConfigSource(QmTest::TestGame& game) {
  LLF::XmlElement* config = game.GetConfigDoc()->GetRoot()->FindChild(L"config");
  if (!config) {
    return L"(none)";
  }
  const LLF::XmlAttribute* source = config->GetAttribute(std::wstring(L"source"));
  if (source) {
    return source->GetValue();
  }
  return config->GetAttribute(L"info", L"icon", std::wstring()).GetValue() == L"images/game.ico" ? L"defaults"
                                                                                                 : L"(other)";
}

std::wstring ParsedSource(const std::string& path) {
  LLF::XmlDoc doc;
  if (!doc.LoadFromFile(LLF::FromOsPath(path))) {
    return L"(unreadable)";
  }
  LLF::XmlElement* config = doc.GetRoot()->FindChild(L"config");
  const LLF::XmlAttribute* source = config ? config->GetAttribute(std::wstring(L"source")) : nullptr;
  return source ? source->GetValue() : L"defaults";
}

struct Row {
  State user;
  State templ;
  State profiles;
  const wchar_t* configFrom;  // "user", "template" or "defaults"
  bool templateCreated;       // an absent template is written with the defaults
};

class ConfigFilesTable : public ::testing::TestWithParam<Row> {};

TEST_P(ConfigFilesTable, FilesWrittenAndBackupsMade) {
  const Row row = GetParam();
  QmTest::TempFolders folders;
  QmTest::TestGame game(folders);
  const std::string user = game.UserFolder();
  const std::string templatePath = folders.Program() + "/scripts/game.xml";
  const std::string userConfig = user + "game.xml";
  const std::string userProfiles = user + "profiles.xml";
  const std::string templateText = kDecl + "<config source=\"template\" />\r\n";
  const std::string profilesText = kDecl +
                                   "<profiles >\r\n\t<profile name=\"Ann\" >\r\n\t\t<stats score=\"5\" "
                                   "/>\r\n\t</profile>\r\n</profiles>\r\n";
  if (row.user != State::ABSENT) {
    WriteBytes(userConfig, row.user == State::PRESENT ? kDecl + "<config source=\"user\" />\r\n" : kCorrupt);
  }
  if (row.templ != State::ABSENT) {
    WriteBytes(templatePath, row.templ == State::PRESENT ? templateText : kCorrupt);
  }
  if (row.profiles != State::ABSENT) {
    WriteBytes(userProfiles, row.profiles == State::PRESENT ? profilesText : kCorrupt);
  }
  SCOPED_TRACE(std::string("user ") + StateName(row.user) + ", template " + StateName(row.templ) +
               ", profiles " + StateName(row.profiles));

  ASSERT_TRUE(game.Start());
  EXPECT_EQ(ConfigSource(game), row.configFrom);

  // The template: never rewritten when there, created only when the
  // configuration fell back to the defaults.
  if (row.templ == State::PRESENT) {
    EXPECT_EQ(ReadBytes(templatePath), templateText);
  } else if (row.templ == State::CORRUPT) {
    EXPECT_EQ(ReadBytes(templatePath), kCorrupt);
  } else if (row.templateCreated) {
    EXPECT_EQ(ReadBytes(templatePath), kDefaultConfig);
  } else {
    EXPECT_FALSE(FileExists(templatePath));
  }

  // An unreadable user file is moved aside with its bytes, never lost.
  const auto configBackups = NamesStartingWith(user, "game.xml.bad-");
  const auto profileBackups = NamesStartingWith(user, "profiles.xml.bad-");
  ASSERT_EQ(configBackups.size(), row.user == State::CORRUPT ? 1u : 0u);
  ASSERT_EQ(profileBackups.size(), row.profiles == State::CORRUPT ? 1u : 0u);
  if (!configBackups.empty()) {
    EXPECT_EQ(ReadBytes(user + configBackups[0]), kCorrupt);
  }
  if (!profileBackups.empty()) {
    EXPECT_EQ(ReadBytes(user + profileBackups[0]), kCorrupt);
  }
  // "profiles.xml" exists from the start: read, or created empty.
  if (row.profiles == State::PRESENT) {
    EXPECT_EQ(ReadBytes(userProfiles), profilesText);
    EXPECT_NE(game.FindProfile(L"Ann"), nullptr);
  } else {
    EXPECT_EQ(ReadBytes(userProfiles), kDecl + "<profiles />\r\n");
  }

  game.Stop();
  // Shutdown writes the user's configuration as it was used, and the
  // profiles unchanged.
  EXPECT_EQ(ParsedSource(userConfig), row.configFrom);
  EXPECT_EQ(ReadBytes(userProfiles),
            row.profiles == State::PRESENT ? profilesText : kDecl + "<profiles />\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigFilesTable,
    ::testing::Values(Row{State::PRESENT, State::ABSENT, State::PRESENT, L"user", false},
                      Row{State::PRESENT, State::CORRUPT, State::ABSENT, L"user", false},
                      Row{State::CORRUPT, State::PRESENT, State::CORRUPT, L"template", false},
                      Row{State::CORRUPT, State::ABSENT, State::ABSENT, L"defaults", true},
                      Row{State::CORRUPT, State::CORRUPT, State::CORRUPT, L"defaults", false},
                      Row{State::ABSENT, State::CORRUPT, State::PRESENT, L"defaults", false},
                      Row{State::ABSENT, State::PRESENT, State::CORRUPT, L"template", false},
                      Row{State::ABSENT, State::ABSENT, State::ABSENT, L"defaults", true}),
    [](const ::testing::TestParamInfo<Row>& info) {
      return std::string("user_") + StateName(info.param.user) + "_template_" + StateName(info.param.templ) +
             "_profiles_" + StateName(info.param.profiles);
    });

// How many console lines (the log's echo) hold the text.
int LinesHolding(const std::wstring& text) {
  int count = 0;
  for (const std::wstring& line : HLF::Console::GetInstance().GetLines()) {
    count += line.find(text) != std::wstring::npos ? 1 : 0;
  }
  return count;
}

// The names of a file's top elements; "(unreadable)" when it does not parse.
std::vector<std::wstring> TopElements(const std::string& path) {
  LLF::XmlDoc doc;
  if (!doc.LoadFromFile(LLF::FromOsPath(path))) {
    return {L"(unreadable)"};
  }
  std::vector<std::wstring> names;
  for (int i = 0; i < doc.GetRoot()->GetChildsCount(); ++i) {
    if (!doc.GetRoot()->GetChild(i)->IsComment()) names.push_back(doc.GetRoot()->GetChild(i)->GetName());
  }
  return names;
}

// A user file that parses but is of another kind, or is larger than any
// real one, is set aside as one that does not parse: moved to a dated
// backup with its bytes and one log line saying why; the game starts on
// the defaults and saves a file of the right kind.
TEST(ConfigFilesTest, UserFileOfAnotherKindOrTooLargeIsSetAside) {
  std::string manyProfiles = kDecl + "<profiles >\r\n";
  for (int i = 0; manyProfiles.size() <= (4u << 20); ++i) {
    manyProfiles +=
        "\t<profile name=\"P" + std::to_string(i) + "\" >\r\n\t\t<stats score=\"5\" />\r\n\t</profile>\r\n";
  }
  manyProfiles += "</profiles>\r\n";
  const std::string bigConfig = kDecl + "<config >\r\n<!--" + std::string(4u << 20, 'x') +
                                "-->\r\n\t<info icon=\"big.png\" />\r\n</config>\r\n";
  const std::string html = kDecl + "<html >\r\n\t<body >\r\n\t\t<p />\r\n\t</body>\r\n</html>\r\n";
  struct Case {
    const char* file;
    std::string bytes;
    std::wstring why;
  } const cases[] = {
      {"profiles.xml", html, L"its top element is \"html\", not \"profiles\""},
      {"profiles.xml", kDecl + "<profiles >\r\n\t<profile name=\"Ann\" />\r\n</profiles>\r\n<profiles />\r\n",
       L"it holds 2 top elements, not one \"profiles\""},
      {"profiles.xml", manyProfiles, L"it is larger than 4 MB"},
      {"game.xml", html, L"its top element is \"html\", not \"config\""},
      {"game.xml", bigConfig, L"it is larger than 4 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + LLF::Utf8Encode(c.why));
    QmTest::TempFolders folders;
    QmTest::TestGame game(folders);
    const std::string user = game.UserFolder();
    const std::string path = user + c.file;
    WriteBytes(path, c.bytes);
    ASSERT_TRUE(game.Start());

    const auto backups = NamesStartingWith(user, std::string(c.file) + ".bad-");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(ReadBytes(user + backups[0]) == c.bytes) << "the backup holds the file's bytes";
    EXPECT_EQ(LinesHolding(L"Error: LoadConfigs - " + LLF::FromOsPath(path) + L" can't be read (" + c.why +
                           L"); it is kept as "),
              1);
    // The defaults serve: no text read from the wrong file stands in for a
    // file name or a list.
    EXPECT_EQ(ConfigSource(game), L"defaults");
    EXPECT_EQ(game.FindProfile(L"Ann"), nullptr);
    EXPECT_EQ(game.FindProfile(L"P0"), nullptr);
    EXPECT_EQ(LinesHolding(L"Filename: true") + LinesHolding(L"list true"), 0);
    game.SetCurrentProfile(L"Bob");
    game.Stop();
    EXPECT_EQ(TopElements(user + "profiles.xml"), std::vector<std::wstring>{L"profiles"});
    EXPECT_EQ(TopElements(user + "game.xml"), std::vector<std::wstring>{L"config"});
  }
}

// A user file the system refuses to hand over (no read permission) is set
// aside like any unreadable file, and the line names the system's reason.
TEST(ConfigFilesTest, UserFileThatCantBeTakenIsSetAsideWithItsReason) {
  namespace fs = std::filesystem;
  const std::string profiles = kDecl + "<profiles >\r\n\t<profile name=\"Ann\" />\r\n</profiles>\r\n";
  const std::string config = kDecl + "<config source=\"mine\" />\r\n";
  for (const auto& [file, bytes] : {std::pair{"profiles.xml", profiles}, std::pair{"game.xml", config}}) {
    SCOPED_TRACE(file);
    QmTest::TempFolders folders;
    QmTest::TestGame game(folders);
    const std::string user = game.UserFolder();
    const std::string path = user + file;
    WriteBytes(path, bytes);
    fs::permissions(path, fs::perms::none);
    {
      QmTest::RootObeysPermissions bind;
      const int fd = ::open(path.c_str(), O_RDONLY);
      const int error = errno;
      if (fd >= 0) ::close(fd);
      ASSERT_TRUE(fd < 0 && error == EACCES) << "the file must be refused for this test to mean anything";
      ASSERT_TRUE(game.Start());
    }
    const auto backups = NamesStartingWith(user, std::string(file) + ".bad-");
    ASSERT_EQ(backups.size(), 1u);
    fs::permissions(user + backups[0], fs::perms::owner_read);
    EXPECT_TRUE(ReadBytes(user + backups[0]) == bytes) << "the backup is the file itself";
    EXPECT_EQ(LinesHolding(L"Error: LoadConfigs - " + LLF::FromOsPath(path) +
                           L" can't be read (Permission denied); it is kept as "),
              1);
    EXPECT_EQ(game.FindProfile(L"Ann"), nullptr);
    EXPECT_EQ(ConfigSource(game), L"defaults");
    game.SetCurrentProfile(L"Bob");
    EXPECT_NE(ReadBytes(path).find("Bob"), std::string::npos) << "a readable file is written in its place";
  }
}

// What the game writes it reads back: the list at its most players, each
// record filling its room, is saved within the read limit and read back
// whole at the next start. A player more is refused, and a save that would
// pass the limit keeps the file there.
TEST(ConfigFilesTest, TheLargestProfilesFileTheGameWritesIsReadBackWhole) {
  QmTest::TempFolders folders;
  std::vector<std::wstring> names;
  // A record's own text, up to its room less the element around it.
  const auto progress = [](int i) {
    std::wstring value = LLF::ToString(i) + L":";
    while (value.size() < HLF::Game::kProfileRoomBytes - 256) value += L"1023,";
    return value;
  };
  const std::string user = [&] {
    QmTest::TestGame game(folders);
    EXPECT_TRUE(game.Start());
    // Names at the length the name edit allows.
    for (int i = 0; i < HLF::Game::kMaxProfiles; ++i) {
      names.push_back(LLF::Format(L"Player%010d", i));
      game.SetCurrentProfile(names.back());
    }
    for (int i = 0; i < HLF::Game::kMaxProfiles; ++i) {
      HLF::Player player(names[i]);
      player.SetVar(L"stats", L"score", L"2147483647");
      player.SetVar(L"levels/day_3/d4_jigsaw", L"positions", progress(i));
    }
    EXPECT_FALSE(game.HasRoomForProfile());
    game.SetCurrentProfile(L"OneTooMany");
    EXPECT_EQ(game.FindProfile(L"OneTooMany"), nullptr);
    EXPECT_EQ(game.GetCurrentProfileName(), names.back());
    EXPECT_EQ(LinesHolding(L"Error: SetCurrentProfile - no room for the player \"OneTooMany\""), 1);
    game.SaveConfigs();
    const std::string path = game.UserFolder() + "profiles.xml";
    const auto bytes = std::filesystem::file_size(path);
    EXPECT_LE(bytes, HLF::Game::kMaxUserFileBytes);
    EXPECT_GT(bytes, HLF::Game::kMaxProfiles * (HLF::Game::kProfileRoomBytes - 512))
        << "each record near its room";

    // One record grown past every room: the save is refused, the file kept.
    const std::string before = ReadBytes(path);
    HLF::Player(names[0]).SetVar(L"notes", L"text", std::wstring(HLF::Game::kMaxUserFileBytes / 8, L'n'));
    game.SaveConfigs();
    EXPECT_EQ(LinesHolding(L"Error: SaveConfigs - " + LLF::FromOsPath(path) + L" is not saved: it would be "),
              1);
    EXPECT_TRUE(ReadBytes(path) == before);
    LLF::XmlElement* first = game.FindProfile(names[0]);
    first->RemoveChild(first->GetChildsCount() - 1);
    game.Stop();
    return game.UserFolder();
  }();

  QmTest::TestGame again(folders);
  ASSERT_TRUE(again.Start());
  EXPECT_TRUE(NamesStartingWith(user, "profiles.xml.bad-").empty());
  ASSERT_EQ(again.GetProfileNames(), names);
  for (int i = 0; i < HLF::Game::kMaxProfiles; ++i) {
    std::wstring value;
    ASSERT_TRUE(HLF::Player(names[i]).GetVar(L"levels/day_3/d4_jigsaw", L"positions", value)) << i;
    EXPECT_TRUE(value == progress(i)) << i;
  }
}

// Program-folder files: created when missing, read when there, and left
// alone with their defaults in memory when they do not parse.
TEST(ConfigFilesTest, ProgramFilesCreatedOnlyWhenMissing) {
  QmTest::TempFolders folders;
  const std::string fonts = kDecl + "<game >\r\n\t<assets >\r\n\t\t<GUI />\r\n\t</assets>\r\n</game>\r\n";
  folders.WriteProgramFile("scripts/images.xml", kCorrupt);
  folders.WriteProgramFile("scripts/fonts.xml", fonts);
  folders.WriteProgramFile("scripts/strings.xml", kCorrupt);
  QmTest::TestGame game(folders);
  ASSERT_TRUE(game.Start());
  const std::string scripts = folders.Program() + "/scripts/";

  EXPECT_EQ(ReadBytes(scripts + "images.xml"), kCorrupt);
  EXPECT_EQ(game.GetDocOrigin(game.GetImagesDoc()), HLF::DocOrigin::DEFAULTS);
  EXPECT_FALSE(game.CanSaveDoc(game.GetImagesDoc()));
  EXPECT_NE(game.GetImagesDoc()->GetRoot()->GetChildByPath(L"game/assets"), nullptr);
  EXPECT_EQ(ReadBytes(scripts + "strings.xml"), kCorrupt);
  EXPECT_EQ(game.GetDocOrigin(game.GetStringsDoc()), HLF::DocOrigin::DEFAULTS);

  EXPECT_EQ(ReadBytes(scripts + "fonts.xml"), fonts);
  EXPECT_EQ(game.GetDocOrigin(game.GetFontsDoc()), HLF::DocOrigin::FILE);
  EXPECT_TRUE(game.CanSaveDoc(game.GetFontsDoc()));

  EXPECT_EQ(game.GetDocOrigin(game.GetSoundsDoc()), HLF::DocOrigin::CREATED);
  EXPECT_EQ(ReadBytes(scripts + "sounds.xml"),
            kDecl +
                "<game >\r\n\t<assets />\r\n\t<!--How to add a sound: <sound name=\"soundID\" "
                "src=\"sound/mysound.ogg\" volume=\"100\" looped=\"false\" />-->\r\n</game>\r\n");
  EXPECT_EQ(NamesStartingWith(scripts, "images.xml.").size(), 0u) << "program files get no backup";
  EXPECT_EQ(ReadBytes(scripts + "styles.xml"),
            kDecl +
                "<game >\r\n\t<styles />\r\n\t<!--How to add a style: <style styleName=\"ButtonStyle\" "
                "styleAttributesGoHere />-->\r\n</game>\r\n");
  EXPECT_EQ(
      ReadBytes(scripts + "splash.xml"),
      kDecl +
          "<splash fadeInTime=\"1.0\" fadeOutTime=\"1.0\" fadeColor=\"0,0,0\" noLastFadeIn=\"false\" >\r\n"
          "\t<!--How to add a splash screen: <vendor id=\"BVK\" image=\"splash/bvk.png\" "
          "sound=\"splash/bvk.ogg\" showTime=\"2.0\" bgColor=\"255,255,255\" />-->\r\n</splash>\r\n");
  EXPECT_EQ(game.GetDocOrigin(game.GetSplashDoc()), HLF::DocOrigin::CREATED);
}

// Two corrupt files met within the same second get two backups.
TEST(ConfigFilesTest, BackupNeverReplacesAnEarlierOne) {
  QmTest::TempFolders folders;
  std::string profiles;
  for (const char* text : {"<profiles><first", "<profiles><second"}) {
    QmTest::TestGame game(folders);
    profiles = game.UserFolder() + "profiles.xml";
    WriteBytes(profiles, text);
    ASSERT_TRUE(game.Start());
  }
  const std::string user = std::filesystem::path(profiles).parent_path().string() + "/";
  const auto backups = NamesStartingWith(user, "profiles.xml.bad-");
  ASSERT_EQ(backups.size(), 2u);
  std::string contents = ReadBytes(user + backups[0]) + "|" + ReadBytes(user + backups[1]);
  EXPECT_NE(contents.find("<profiles><first"), std::string::npos);
  EXPECT_NE(contents.find("<profiles><second"), std::string::npos);
}

// Every backup name of the seconds from..to is taken, each stamp with its
// "-2" to "-100", so a file read then has nowhere to go.
void TakeBackupNames(const std::string& user, time_t from, time_t to) {
  for (time_t t = from; t <= to; ++t) {
    tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string name = user + "profiles.xml.bad-" + stamp;
    WriteBytes(name, "taken");
    for (int suffix = 2; suffix <= 100; ++suffix) {
      WriteBytes(name + "-" + std::to_string(suffix), "taken");
    }
  }
}

// A corrupt file that cannot be moved aside is neither overwritten at the
// start nor by the saves that follow. The names are taken for the seconds
// the start reads its clock in: a start that ends after them and has moved
// the file (a starved machine) shows nothing, and is made again with names
// taken for longer.
TEST(ConfigFilesTest, UnmovableCorruptFileIsNeverSavedOver) {
  for (const time_t seconds : {5, 60, 300}) {
    QmTest::TempFolders folders;
    QmTest::TestGame game(folders);
    const std::string user = game.UserFolder();
    WriteBytes(user + "profiles.xml", kCorrupt);
    const time_t from = time(nullptr) - 1;
    const time_t to = from + 1 + seconds;
    TakeBackupNames(user, from, to);
    ASSERT_TRUE(game.Start());
    if (time(nullptr) > to && ReadBytes(user + "profiles.xml") != kCorrupt) {
      continue;
    }
    EXPECT_EQ(game.GetDocOrigin(game.GetProfilesDoc()), HLF::DocOrigin::DEFAULTS);
    EXPECT_EQ(LinesHolding(LLF::FromOsPath(user + "profiles.xml") + L": "), 1)
        << "the reader's own line names the file it could not parse";
    game.SetCurrentProfile(L"Ann");  // saves
    EXPECT_NE(game.FindProfile(L"Ann"), nullptr) << "the game goes on with the profile in memory";
    game.Stop();  // saves again
    EXPECT_EQ(ReadBytes(user + "profiles.xml"), kCorrupt);
    EXPECT_NE(ReadBytes(user + "game.xml").find("currentProfile=\"Ann\""), std::string::npos);
    return;
  }
  FAIL() << "each start ended after the names taken for it, the last 300 s on";
}

// A save that cannot be written keeps the old file and says so.
TEST(ConfigFilesTest, FailedSaveKeepsTheOldFile) {
  QmTest::TempFolders folders;
  QmTest::TestGame game(folders);
  ASSERT_TRUE(game.Start());
  game.SetCurrentProfile(L"Ann");
  const std::string profiles = game.UserFolder() + "profiles.xml";
  const std::string before = ReadBytes(profiles);
  ASSERT_NE(before.find("Ann"), std::string::npos);

  // A read-only folder; root writes there all the same, so for root a file
  // size limit makes the write fail instead.
  const std::filesystem::path folder(game.UserFolder());
  std::filesystem::permissions(folder,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  {
    std::optional<QmTest::FileSizeLimit> full;
    if (geteuid() == 0) full.emplace(16);
    HLF::Console::GetInstance().ClearLines();
    game.SetCurrentProfile(L"Bob");
  }
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);

  EXPECT_EQ(ReadBytes(profiles), before);
  int failures = 0;
  for (const std::wstring& line : HLF::Console::GetInstance().GetLines()) {
    failures += line.find(L"Error: SaveToFile failed") != std::wstring::npos ? 1 : 0;
  }
  EXPECT_EQ(failures, 2) << "game.xml and profiles.xml each report their failed write";
  EXPECT_TRUE(NamesStartingWith(game.UserFolder(), "profiles.xml.").empty()) << "no temporary file is left";
}

// A user file that is a link to itself can't be read or written through:
// it is set aside like any other unreadable file, so the saves after it
// succeed. A link to a file not made yet is no such file: saves write
// through it.
TEST(ConfigFilesTest, UserFileLinkedToItselfIsSetAside) {
  namespace fs = std::filesystem;
  struct Case {
    const char* file;
    const char* target;
    bool setAside;
  } const cases[] = {
      {"profiles.xml", "profiles.xml", true},
      {"game.xml", "game.xml", true},
      {"profiles.xml", "kept/profiles.xml", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " -> " + c.target);
    QmTest::TempFolders folders;
    QmTest::TestGame game(folders);
    const std::string user = game.UserFolder();
    fs::create_directories(user);
    fs::create_symlink(c.target, user + c.file);
    ASSERT_TRUE(game.Start());
    const auto backups = NamesStartingWith(user, std::string(c.file) + ".bad-");
    ASSERT_EQ(backups.size(), c.setAside ? 1u : 0u);
    if (c.setAside) {
      EXPECT_EQ(fs::read_symlink(user + backups[0]), fs::path(c.target)) << "the link itself is kept";
      EXPECT_EQ(LinesHolding(L"Error: LoadConfigs - " + LLF::FromOsPath(user + c.file) +
                             L" can't be read (Too many levels of symbolic links); it is kept as "),
                1);
    }
    game.SetCurrentProfile(L"Ann");
    EXPECT_EQ(LinesHolding(L"Error: SaveToFile failed"), 0);
    EXPECT_EQ(fs::is_symlink(user + c.file), !c.setAside);
    EXPECT_NE(ReadBytes(user + c.file).find("Ann"), std::string::npos);
    game.Stop();
  }
}

// What could not be saved by the end is not lost without a word: the
// shutdown tells it in the log and on standard error, with the reason.
TEST(ConfigFilesTest, SaveThatFailsAtExitIsTold) {
  QmTest::TempFolders folders;
  QmTest::TestGame game(folders);
  ASSERT_TRUE(game.Start());
  game.SetCurrentProfile(L"Ann");
  // Notes that make profiles.xml larger than the limit below, which leaves
  // room for game.xml and for what standard error gets (gtest keeps it in a
  // file).
  HLF::Player(L"Ann").SetVar(L"notes", L"text", std::wstring(6000, L'n'));
  const std::string user = game.UserFolder();
  std::string told;
  {
    QmTest::FileSizeLimit limit(4096);
    ::testing::internal::CaptureStderr();
    game.SetCurrentProfile(L"Wren");
    game.Stop();
    told = ::testing::internal::GetCapturedStderr();
  }
  const std::string line = "Error: " + user +
                           "profiles.xml is not saved at exit (File too large); what changed since its last "
                           "save is lost.\n";
  EXPECT_NE(told.find(line), std::string::npos) << told;
  EXPECT_EQ(told.find("game.xml is not saved"), std::string::npos) << told;
  EXPECT_EQ(LinesHolding(LLF::Utf8Decode(line.substr(0, line.size() - 1))), 1);
  EXPECT_EQ(ReadBytes(user + "profiles.xml").find("Wren"), std::string::npos);
  EXPECT_NE(ReadBytes(user + "game.xml").find("currentProfile=\"Wren\""), std::string::npos);
}

// Text that would not read back never replaces a readable file.
TEST(ConfigFilesTest, SaveRefusesTextThatDoesNotReadBack) {
  QmTest::TempFolders folders;
  QmTest::TestGame game(folders);
  ASSERT_TRUE(game.Start());
  game.SetCurrentProfile(L"Ann");
  const std::string profiles = game.UserFolder() + "profiles.xml";
  const std::string before = ReadBytes(profiles);
  game.FindProfile(L"Ann")->AddChild(L"not a name")->AddAttribute(L"x", L"1");
  HLF::Console::GetInstance().ClearLines();
  game.SaveConfigs();
  EXPECT_EQ(ReadBytes(profiles), before);
  int refusals = 0;
  for (const std::wstring& line : HLF::Console::GetInstance().GetLines()) {
    refusals += line.find(L"Error: SaveConfigs - ") != std::wstring::npos &&
                line.find(L"profiles.xml is not saved: its text does not read back.") != std::wstring::npos;
  }
  EXPECT_EQ(refusals, 1);
}

// The language of the string table chooses the thousands separator; any
// other language leaves it as it was.
TEST(ConfigFilesTest, LanguageChoosesTheSeparator) {
  struct Case {
    const char* strings;  // null: no string table
    wchar_t separator;
  };
  const Case cases[] = {
      {"<var name=\"language\" value=\"French\" />", L' '},
      {"<var name=\"language\" value=\"fRENCH\" />", L' '},
      {"<var name=\"language\" value=\"german\" />", L','},
      {"<var name=\"language\" value=\"SPANISH\" />", L','},
      {"<var name=\"language\" value=\"italian\" />", L';'},
      {"<var name=\"gamename\" value=\"Quill\" />", L';'},
      {nullptr, L';'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strings ? c.strings : "(no table)");
    QmTest::TempFolders folders;
    if (c.strings) {
      folders.WriteProgramFile("scripts/strings.xml",
                               std::string("<game><vars>") + c.strings + "</vars></game>");
    }
    QmTest::TestGame game(folders);
    game.SetSeparator(L';');
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.GetSeparator(), c.separator);
  }
}

TEST(ConfigFilesTest, StringVariables) {
  QmTest::TempFolders folders;
  folders.WriteProgramFile("scripts/strings.xml",
                           "<game><vars><var name=\"title\" value=\"first\" /><other name=\"title\" "
                           "value=\"second\" /><var name=\"Title\" value=\"third\" />"
                           "<var name=\"gamename\" value=\"Quill\" /></vars></game>");
  QmTest::TestGame game(folders);
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.GetStringVar(L"title"), L"first");
  EXPECT_EQ(game.GetStringVar(L"Title"), L"third");
  HLF::Console::GetInstance().ClearLines();
  EXPECT_EQ(game.GetStringVar(L"missing"), L"");
  const auto lines = HLF::Console::GetInstance().GetLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(L"Error: Can't find string var with name \"missing\""), std::wstring::npos);
  EXPECT_EQ(game.GetSettings().title, L"HLF Game");

  game.GetStringsDoc()->Clear();
  HLF::Console::GetInstance().ClearLines();
  EXPECT_EQ(game.GetStringVar(L"title"), L"");
  EXPECT_NE(HLF::Console::GetInstance().GetLines().at(0).find(
                L"Error: Can't find appropriate path to vars in strings.xml file."),
            std::wstring::npos);
}

// A configuration naming a profile that "profiles.xml" lacks adds it and
// writes both files during the start.
TEST(ConfigFilesTest, CurrentProfileFromTheConfiguration) {
  QmTest::TempFolders folders;
  folders.WriteProgramFile("scripts/game.xml", "<config><game currentProfile=\"Zoe\" /></config>");
  QmTest::TestGame game(folders);
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.GetCurrentProfileName(), L"Zoe");
  EXPECT_NE(ReadBytes(game.UserFolder() + "profiles.xml").find("<profile name=\"Zoe\" />"),
            std::string::npos);
  EXPECT_NE(ReadBytes(game.UserFolder() + "game.xml").find("currentProfile=\"Zoe\""), std::string::npos);
}

// The words the player reads, as a game's strings give them.
const char kNoticeStrings[] =
    "<game><vars>"
    "<var name=\"notice_players_set_aside\" value=\"Players kept as {file} in {folder}\" />"
    "<var name=\"notice_options_set_aside\" value=\"Options kept as {file} in {folder}\" />"
    "<var name=\"notice_progress_not_saved\" value=\"Progress not saved in {file}: {reason}; {folder}\" />"
    "<var name=\"notice_options_not_saved\" value=\"Options not saved in {file}: {reason}\" />"
    "<var name=\"notice_no_lock\" value=\"No lock ({reason}) on {folder}\" />"
    "<var name=\"save_reason_disk_full\" value=\"disk full\" />"
    "<var name=\"save_reason_read_only\" value=\"read-only folder\" />"
    "<var name=\"save_reason_too_large\" value=\"too large\" />"
    "<var name=\"save_reason_other\" value=\"the system says {reason}\" />"
    "</vars></game>";

// A user file set aside is told to the player once, in the strings' words,
// with the name it is kept under and its folder; without those words, in
// the log's.
TEST(ConfigFilesTest, AUserFileSetAsideIsToldToThePlayer) {
  struct Case {
    const char* file;
    bool words;
    const wchar_t* told;  // before the backup's name
  } const cases[] = {
      {"profiles.xml", true, L"Players kept as "},
      {"game.xml", true, L"Options kept as "},
      {"profiles.xml", false, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.words ? " in the strings' words" : " in the log's words"));
    QmTest::TempFolders folders;
    if (c.words) folders.WriteProgramFile("scripts/strings.xml", kNoticeStrings);
    QmTest::TestGame game(folders);
    const std::string user = game.UserFolder();
    WriteBytes(user + c.file, kCorrupt);
    ASSERT_TRUE(game.Start());
    const auto backups = NamesStartingWith(user, std::string(c.file) + ".bad-");
    ASSERT_EQ(backups.size(), 1u);
    const std::wstring backup = LLF::FromOsPath(backups[0]);
    const std::wstring folder = LLF::FromOsPath(user);
    const std::wstring told = c.words ? c.told + backup + L" in " + folder
                                      : folder + LLF::FromOsPath(c.file) + L" can't be read; it is kept as " +
                                            folder + backup + L" and the defaults are used.";
    EXPECT_EQ(game.GetNotices().GetWaiting(), std::deque<std::wstring>{told});
    game.Stop();
  }
}

// A copy that runs without any lock on its user folder tells its player so,
// with the system's reason; a copy that holds its lock says nothing.
TEST(ConfigFilesTest, ARunWithoutTheFoldersLockIsToldToThePlayer) {
  struct UnlockedGame : QmTest::TestGame {
    using LLF::Application::SetRunsWithoutLock;
    using TestGame::TestGame;
  };
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked" : "without a lock");
    QmTest::TempFolders folders;
    folders.WriteProgramFile("scripts/strings.xml", kNoticeStrings);
    UnlockedGame game(folders);
    if (!locked) game.SetRunsWithoutLock(L"Permission denied");
    ASSERT_TRUE(game.Start());
    const std::deque<std::wstring> told = locked
                                              ? std::deque<std::wstring>{}
                                              : std::deque<std::wstring>{L"No lock (Permission denied) on " +
                                                                         LLF::FromOsPath(game.UserFolder())};
    EXPECT_EQ(game.GetNotices().GetWaiting(), told);
    game.Stop();
  }
}

// The first save of the run that fails is told once, in the player's words
// for its reason: the players' progress before the options when both fail.
// Later failures, and failures after a save that worked, tell nothing more.
TEST(ConfigFilesTest, TheFirstSaveThatFailsIsToldOnce) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(QmTest::TestGame&)> fail;
    std::wstring told;  // after the file's name
  } const cases[] = {
      {"a full disk",
       [](QmTest::TestGame& game) {
         QmTest::FileSizeLimit full(16);
         game.SetCurrentProfile(L"Bob");
       },
       L"Progress not saved in profiles.xml: disk full; "},
      {"a read-only folder",
       [](QmTest::TestGame& game) {
         const fs::path folder(game.UserFolder());
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         {
           QmTest::RootObeysPermissions asAnyone;
           game.SetCurrentProfile(L"Bob");
         }
         fs::permissions(folder, fs::perms::owner_all);
       },
       L"Progress not saved in profiles.xml: read-only folder; "},
      {"a list past what is read back",
       [](QmTest::TestGame& game) {
         HLF::Player(L"Ann").SetVar(L"notes", L"text", std::wstring(HLF::Game::kMaxUserFileBytes, L'n'));
         game.SaveConfigs();
         HLF::Player(L"Ann").SetVar(L"notes", L"text", L"short");
       },
       L"Progress not saved in profiles.xml: too large; "},
      {"the options alone, for the system's reason",
       [](QmTest::TestGame& game) {
         const std::string config = game.UserFolder() + "game.xml";
         fs::remove(config);
         fs::create_directories(config + "/in-the-way");
         game.SetCurrentProfile(L"Bob");
         fs::remove_all(config);
       },
       L"Options not saved in game.xml: the system says Is a directory"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    QmTest::TempFolders folders;
    folders.WriteProgramFile("scripts/strings.xml", kNoticeStrings);
    QmTest::TestGame game(folders);
    ASSERT_TRUE(game.Start());
    game.SetCurrentProfile(L"Ann");
    ASSERT_TRUE(game.GetNotices().GetWaiting().empty());
    c.fail(game);
    const std::wstring folder = LLF::FromOsPath(game.UserFolder());
    const std::wstring told = c.told + (c.told.back() == L' ' ? folder : L"");
    EXPECT_EQ(game.GetNotices().GetWaiting(), std::deque<std::wstring>{told});
    // Another failure, for another reason.
    cases[(i + 1) % std::size(cases)].fail(game);
    game.SetCurrentProfile(L"Cid");
    EXPECT_NE(ReadBytes(game.UserFolder() + "profiles.xml").find("Cid"), std::string::npos);
    c.fail(game);
    EXPECT_EQ(game.GetNotices().GetWaiting().size(), 1u) << "told once";
    game.Stop();
  }
}

}  // namespace
