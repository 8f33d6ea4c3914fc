// The game shell's video mode, volumes and custom cursor, as "game.xml"
// sets them at start-up and F8 and the options change them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ExtremeNumbers.h"
#include "LogRecorder.h"
#include "RecordingRenderSystem.h"
#include "SoundTestDoubles.h"
#include "TempFolders.h"
#include "TestGame.h"
#include "app/InputCodes.h"
#include "app/MonitorFormat.h"
#include "core/StringUtils.h"
#include "devtools/Console.h"
#include "image/CodecPng.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "sound/SoundSystem.h"
#include "xml/XmlElement.h"

namespace {

// Lines the started game's log echoed into the console.
int ConsoleCount(const std::wstring& text) {
  // Counts lines containing the text as a substring, one per line.
  int count = 0;
  for (const std::wstring& line : HLF::Console::GetInstance().GetLines()) {
    count += line.find(text) != std::wstring::npos ? 1 : 0;
  }
  return count;
}

// Gives the value of each mode-switch call in order. With SetWindowed(false) then
// SetWindowed(true), the test expects {0, 1}.
std::vector<int> Switches(const QmTest::RecordingRenderSystem& rs) {
  std::vector<int> modes;
  for (const QmTest::DrawCall& call : rs.Calls(QmTest::DrawCall::kSwitchMode)) modes.push_back(call.value);
  return modes;
}

// On a wide monitor the client size follows the mode: the settings' size in
// a window, config/video/normal's in full screen (never the wide size); on
// any other monitor it is left alone. The render system switches every time.
TEST(VideoModeTest, SetWindowedSizesTheWindowOnlyOnAWideMonitor) {
  const LLF::Point settings(800, 600);
  const LLF::Point normal(640, 480);
  struct Case {
    std::string what;
    int format;
    std::string normalElement;
    std::vector<LLF::Point> fullScreen, windowed;
    bool warned;
  };
  // 4:3 and unknown monitors get no client size. Wide ones get normal's 640x480 in full screen and
  // 800x600 in a window. A normal element that is missing, lacks a side, or has a zero side gives
  // no full-screen size and one warning.
  std::vector<Case> cases = {
      {"4:3", LLF::MONITOR_FORMAT_NORMAL_4_3, "<normal width=\"640\" height=\"480\" />", {}, {}, false},
      {"unknown", LLF::MONITOR_FORMAT_UNKNOWN, "<normal width=\"640\" height=\"480\" />", {}, {}, false},
      {"16:10",
       LLF::MONITOR_FORMAT_WIDE_16_10,
       "<normal width=\"640\" height=\"480\" />",
       {normal},
       {settings},
       false},
      {"16:9",
       LLF::MONITOR_FORMAT_WIDE_16_9,
       "<normal width=\"640\" height=\"480\" />",
       {normal},
       {settings},
       false},
      {"16:9 without a normal height",
       LLF::MONITOR_FORMAT_WIDE_16_9,
       "<normal width=\"640\" />",
       {},
       {settings},
       true},
      {"16:9 with a normal width of 0",
       LLF::MONITOR_FORMAT_WIDE_16_9,
       "<normal width=\"0\" height=\"480\" />",
       {},
       {settings},
       true},
      {"16:9 without normal", LLF::MONITOR_FORMAT_WIDE_16_9, "", {}, {settings}, true},
  };
  // A side past any screen, or no number, is no size either.
  for (const wchar_t* extreme : QmTest::kExtremeNumbers) {
    const std::string value = LLF::WideToAnsi(extreme);
    cases.push_back({"16:9 with a normal size of " + value,
                     LLF::MONITOR_FORMAT_WIDE_16_9,
                     "<normal width=\"" + value + "\" height=\"" + value + "\" />",
                     {},
                     {settings},
                     true});
    cases.push_back({"16:9 with a normal height of " + value,
                     LLF::MONITOR_FORMAT_WIDE_16_9,
                     "<normal width=\"640\" height=\"" + value + "\" />",
                     {},
                     {settings},
                     true});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QmTest::TempFolders folders;
    // The wide element's 960x600 must never appear in clientSizes, even with enableWidescreen on.
    folders.WriteProgramFile("scripts/game.xml",
                             std::string("<config><video windowed=\"true\" "
                                         "enableWidescreen=\"true\">") +
                                 c.normalElement + "<wide width=\"960\" height=\"600\" /></video></config>");
    QmTest::TestGame game(folders);
    // A 1920x1080 desktop leaves room for the window, unlike the next test.
    game.SetDesktop(1920, 1080);
    game.SetMonitorFormat(c.format);
    ASSERT_TRUE(game.Start());
    // The recorder and the cleared clientSizes come after Start, so they hold only what the two
    // SetWindowed calls cause.
    QmTest::RecordingRenderSystem rs(true);
    game.clientSizes.clear();
    QmTest::LogRecorder log;

    game.SetWindowed(false);
    EXPECT_EQ(game.clientSizes, c.fullScreen);
    EXPECT_FALSE(game.GetRenderSettings().windowed);
    game.clientSizes.clear();
    game.SetWindowed(true);
    EXPECT_EQ(game.clientSizes, c.windowed);
    EXPECT_TRUE(game.GetRenderSettings().windowed);
    EXPECT_EQ(Switches(rs), (std::vector<int>{0, 1}));
    EXPECT_EQ(
        log.Count(L"Warning: SetWindowed - config/video/normal holds no valid size; the window keeps its "
                  L"size."),
        c.warned ? 1 : 0);
  }
}

// A window as large as the desktop: the game starts full screen, and
// neither F8 nor a call brings it back to a window.
TEST(VideoModeTest, AWindowThatDoesNotFitKeepsTheGameFullScreen) {
  QmTest::TempFolders folders;
  QmTest::RecordingRenderSystem rs(true);
  QmTest::TestGame game(folders);
  // The window is as large as this desktop, so Start falls back to full screen and records a
  // single switch, 0.
  game.SetDesktop(800, 600);
  ASSERT_TRUE(game.Start());
  EXPECT_FALSE(game.GetRenderSettings().windowed) << "windowed=\"true\" in the configuration";
  EXPECT_EQ(Switches(rs), std::vector<int>{0});

  QmTest::LogRecorder log;
  // Both the F8 key and the direct call refuse the window: each logs a warning (two in all) and
  // neither adds a switch.
  game.KeyUp(LLF::KEY_F8);
  game.SetWindowed(true);
  EXPECT_FALSE(game.GetRenderSettings().windowed);
  EXPECT_EQ(Switches(rs), std::vector<int>{0});
  EXPECT_EQ(log.Count(L"Warning: SetWindowed - the window does not fit on the desktop"), 2);
}

// F8 switches the mode and keeps it as the player's choice: "game.xml"
// saves the mode the game was left in, and the next start opens in it.
TEST(VideoModeTest, TheModeF8LeavesIsSavedAndStartedIn) {
  QmTest::TempFolders folders;
  // Reads the saved file raw and reports which windowed value it holds, or "(none)" when it holds
  // neither.
  auto savedWindowed = [](const std::string& userFolder) {
    std::ifstream file(userFolder + "game.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return text.find("windowed=\"true\"") != std::string::npos    ? "true"
           : text.find("windowed=\"false\"") != std::string::npos ? "false"
                                                                  : "(none)";
  };
  // The first start expects a window, from the default configuration. Each later start expects the
  // opposite of the one before, since F8 flipped the mode and Stop saved it into the shared
  // folders.
  for (const bool windowed : {true, false, true}) {
    SCOPED_TRACE(windowed ? "started in a window" : "started full screen");
    QmTest::TestGame game(folders);
    game.SetDesktop(1920, 1080);
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.GetRenderSettings().windowed, windowed);
    game.KeyUp(LLF::KEY_F8);
    EXPECT_EQ(game.GetRenderSettings().windowed, !windowed);
    EXPECT_EQ(game.GetConfigDoc()->GetRoot()->GetAttribute(L"config/video", L"windowed", true).GetBool(),
              !windowed);
    game.Stop();
    EXPECT_STREQ(savedWindowed(game.UserFolder()), windowed ? "false" : "true");
  }
}

// Volumes read from the configuration, clamped to 0-100; a missing or
// unreadable one is 100. ApplyConfig hands them to the sound driver.
TEST(VideoModeTest, VolumesAreClampedAndMissingOnesAreFull) {
  QmTest::TempFolders folders;
  QmTest::TestGame game(folders);
  ASSERT_TRUE(game.Start());
  // The fake driver is registered after Start and made current as the last driver, so ApplyConfig
  // hands it the volumes.
  LLF::SoundSystem& sound = LLF::SoundSystem::GetInstance();
  SoundTestDoubles::FakeDriver driver(false, true);
  ASSERT_TRUE(sound.RegisterDriver(&driver));
  ASSERT_TRUE(sound.SetCurrentDriver(sound.GetDriversCount() - 1));
  LLF::XmlElement* audio = game.GetConfigDoc()->GetRoot()->GetChildByPath(L"config/audio");
  ASSERT_NE(audio, nullptr);

  // Values are clamped: 150 gives 100 and -5 gives 0. Text, an empty string, nan and inf give 100,
  // and so do 1e308 and 99999999999 after clamping.
  struct Case {
    const wchar_t* music;  // null: no attribute
    const wchar_t* sound;
    float expectedMusic, expectedSound;
  } cases[] = {
      {L"100", L"100", 100, 100},
      {L"42.5", L"7", 42.5f, 7},
      {L"150", L"-5", 100, 0},
      {nullptr, nullptr, 100, 100},
      {L"loud", L"", 100, 100},
      {L"0", L"nan", 0, 100},
      {L"1e308", L"-1e308", 100, 0},
      {L"inf", L"99999999999", 100, 100},
      {L"-2147483648", L"2147483647", 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music ? LLF::WideToAnsi(c.music) : "none");
    for (auto [name, value] : {std::pair{L"music", c.music}, std::pair{L"sound", c.sound}}) {
      LLF::XmlElement* element = audio->FindChild(name);
      ASSERT_NE(element, nullptr);
      element->RemoveAttribute(L"volume");
      if (value) element->AddAttribute(L"volume", std::wstring(value));
    }
    // -1 on the driver makes the checks at 594 and 595 show that this ApplyConfig set the volumes.
    driver.SetMusicMasterVolume(-1);
    driver.SetSoundMasterVolume(-1);
    EXPECT_TRUE(game.ApplyConfig());
    EXPECT_EQ(game.GetMusicVolume(), c.expectedMusic);
    EXPECT_EQ(game.GetSoundVolume(), c.expectedSound);
    EXPECT_EQ(driver.GetMusicMasterVolume(), c.expectedMusic);
    EXPECT_EQ(driver.GetSoundMasterVolume(), c.expectedSound);
  }
  // Without the audio element at all.
  game.GetConfigDoc()->GetRoot()->FindChild(L"config")->RemoveChild(L"audio");
  EXPECT_EQ(game.GetMusicVolume(), 100);
  EXPECT_EQ(game.GetSoundVolume(), 100);
  // Releasing and unregistering the fake driver keeps it out of later tests.
  sound.ReleaseCurrentDriver();
  sound.UnregisterDriver(&driver);
}

// The cursor's asset list beside the program: "cursors.xml", list "CURSORS",
// an 8 x 8 arrow.
void WriteCursorFiles(const QmTest::TempFolders& folders) {
  folders.WriteProgramFile(
      "cursors.xml",
      "<game><assets><CURSORS><image name=\"cursor_default\" src=\"arrow.png\" /></CURSORS></assets></game>");
  LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();
  // The PNG codec is registered only to save the arrow and is removed again at 619.
  images.RegisterCodec(&LLF::CodecPng::GetInstance());
  LLF::Image arrow(8, 8, LLF::IMGFORMAT_R8G8B8A8);
  const LLF::Color white(255, 255, 255, 255);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) arrow.SetPixel(x, y, &white);
  }
  EXPECT_TRUE(images.SaveImage(&arrow, LLF::FromOsPath(folders.Program() + "/arrow.png")));
  images.UnregisterCodec(&LLF::CodecPng::GetInstance());
}

void WriteCursorConfig(const QmTest::TempFolders& folders, const std::string& cursorAttributes) {
  folders.WriteProgramFile("scripts/game.xml",
                           "<config><game><cursor " + cursorAttributes + " /></game></config>");
}

// The cursor image as loaded under its asset name; null when start-up did not load it.
LLF::Image* Arrow() {
  return LLF::ImagesManager::GetInstance().FindResource(L"cursor_default");
}

TEST(CustomCursorTest, StartUpAppliesTheConfiguredCursor) {
  struct Case {
    const char* what;
    const char* attributes;
    bool files;
    bool loaded;
    std::vector<bool> systemCursor;  // what the shell did to the system cursor
    // systemCursor lists each show (true) or hide (false) the shell made. {false} means the custom
    // cursor took over, {} means the system cursor was never touched, and {true} means it was
    // shown again after two warnings.
    int warnings;
  } cases[] = {
      {"on", "useCustom=\"true\" assetFile=\"cursors.xml\" assetName=\"CURSORS\"", true, true, {false}, 0},
      {"off, the image loaded all the same",
       "useCustom=\"false\" assetFile=\"cursors.xml\" assetName=\"CURSORS\"",
       true,
       true,
       {},
       0},
      {"on, the list missing",
       "useCustom=\"true\" assetFile=\"cursors.xml\" assetName=\"CURSORS\"",
       false,
       false,
       {true},
       2},
      {"on, the list not named: the file \"true\"", "useCustom=\"true\"", true, false, {true}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QmTest::TempFolders folders;
    if (c.files) WriteCursorFiles(folders);
    WriteCursorConfig(folders, c.attributes);
    QmTest::TestGame game(folders);
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.GetCursorName(), L"cursor_default");
    EXPECT_EQ(Arrow() != nullptr, c.loaded);
    EXPECT_EQ(game.systemCursorShown, c.systemCursor);
    EXPECT_EQ(ConsoleCount(L"Warning: LoadCursorConfig") + ConsoleCount(L"Warning: SetCustomCursor"),
              c.warnings);
    // Recorded only after Start. One image draw per frame is expected exactly when the system
    // cursor was hidden.
    QmTest::RecordingRenderSystem rs(true);
    game.MouseMove(30, 40);
    game.Frame(10);
    EXPECT_EQ(rs.Calls(QmTest::DrawCall::kImage).size(),
              c.systemCursor == std::vector<bool>{false} ? 1u : 0u);
  }
}

TEST(CustomCursorTest, DrawnAtTheMouseLastAndOnlyOnceTheMouseIsKnown) {
  QmTest::TempFolders folders;
  WriteCursorFiles(folders);
  WriteCursorConfig(folders, "useCustom=\"true\" assetFile=\"cursors.xml\" assetName=\"CURSORS\"");
  QmTest::TestGame game(folders);
  ASSERT_TRUE(game.Start());
  ASSERT_NE(Arrow(), nullptr);
  QmTest::RecordingRenderSystem rs(true);
  // Clears earlier calls and runs one frame, so it returns only that frame's image draws.
  auto cursorDraws = [&] {
    rs.ClearCalls();
    game.Frame(10);
    return rs.Calls(QmTest::DrawCall::kImage);
  };

  // Before any mouse message the position is unknown, so nothing is drawn.
  EXPECT_TRUE(cursorDraws().empty()) << "no mouse message yet";
  game.MouseMove(30, 40);
  const auto draws = cursorDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].image, Arrow());
  EXPECT_EQ(draws[0].imageParams.position, LLF::Vector2(30, 40));
  EXPECT_EQ(draws[0].imageParams.alpha, 255);
  // The draw uses full alpha and unit scale at the mouse position.
  EXPECT_EQ(draws[0].imageParams.size, LLF::Point(-1, -1));
  EXPECT_EQ(draws[0].imageParams.scale, LLF::Vector2(1, 1));
  const auto& calls = rs.Calls();
  ASSERT_GE(calls.size(), 2u);
  // The cursor is the second-to-last call, just before the end of the frame, so it lies over
  // everything drawn that frame.
  EXPECT_EQ(calls[calls.size() - 2].kind, QmTest::DrawCall::kImage) << "over everything else";
  EXPECT_EQ(calls.back().kind, QmTest::DrawCall::kEndFrame);

  // -1,-1 stops the drawing until the mouse reports a position again.
  game.MouseMove(-1, -1);  // the pointer went onto the window's frame
  EXPECT_TRUE(cursorDraws().empty());

  // Turning on a cursor that is already on records nothing new.
  game.SetCustomCursor(true);  // already on
  EXPECT_EQ(game.systemCursorShown, std::vector<bool>{false});
  game.MouseMove(30, 40);
  // Turning it off shows the system cursor and stops the draw; turning it on again hides it and
  // draws once more.
  game.SetCustomCursor(false);
  EXPECT_EQ(game.systemCursorShown, (std::vector<bool>{false, true}));
  EXPECT_TRUE(cursorDraws().empty());
  game.SetCustomCursor(true);
  EXPECT_EQ(game.systemCursorShown, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(cursorDraws().size(), 1u);
}

}  // namespace
