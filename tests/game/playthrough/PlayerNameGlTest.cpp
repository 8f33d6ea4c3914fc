// Player names in Latin scripts beyond ASCII, on the game's real window and
// OpenGL render system with its generated data: a name typed into the
// new-player dialog through the window procedure's key messages shows as
// typed in the players' list and in the menu's welcome line, and a stored
// name with characters beyond the game's fonts shows the rest and stays in
// the files. "As typed" is measured on screen: the control's pixels are
// compared with those it draws once its font is swapped for DejaVu Sans
// made afresh from the game's font file, at the same height, with exactly
// the characters of the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "FileBytes.h"
#include "HeadlessVoyage.h"
#include "TempFolders.h"
#include "WindowedVoyage.h"
#include "app/AppWindow.h"
#include "app/InputCodes.h"
#include "app/OsMessage.h"
#include "core/StringUtils.h"
#include "dialogs/Dialog.h"
#include "dialogs/EnterNameDialog.h"
#include "dialogs/ProfilesDialog.h"
#include "flow/ZentaMainMenu.h"
#include "font/Font.h"
#include "font/FontsManager.h"
#include "image/Image.h"
#include "math/Point.h"
#include "properties/TextProperty.h"
#include "widgets/Button.h"
#include "widgets/Edit.h"
#include "widgets/Label.h"
#include "widgets/Listbox.h"

namespace QmTest {
namespace {

// The pixels of a control's rectangle in a frame.
struct Patch {
  int width = 0;
  int height = 0;
  std::vector<LLF::Color> pixels;

  static Patch Of(const LLF::Image& frame, const HLF::Control& control) {
    const LLF::Vector2 at = control.GetAbsolutePosition();
    Patch patch;
    patch.width = control.GetSize().x;
    patch.height = control.GetSize().y;
    for (int y = 0; y < patch.height; ++y) {
      for (int x = 0; x < patch.width; ++x) {
        LLF::Color c;
        frame.GetPixel(&c, int(at.x) + x, int(at.y) + y);
        patch.pixels.push_back(c);
      }
    }
    return patch;
  }
  // Pixels whose colour differs by more than a rounding step in a channel.
  int Differing(const Patch& other) const {
    int count = 0;
    for (size_t i = 0; i < pixels.size() && i < other.pixels.size(); ++i) {
      const LLF::Color& a = pixels[i];
      const LLF::Color& b = other.pixels[i];
      count += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 2 ? 1 : 0;
    }
    return count;
  }
};

class PlayerNameGlTest : public ::testing::Test {
 protected:
  void SetUp() override { CopyGeneratedData(folders.Program()); }

  void TearDown() override { Stop(); }

  void Stop() {
    // The reference font's texture goes while the render system lives.
    reference.reset();
    if (game) game->Stop();
  }

  // The game started past its splash to a working menu.
  void Start() {
    game = std::make_unique<WindowedVoyage>(folders.Program());
    ASSERT_TRUE(game->Start()) << "the window, its sound or its render system did not start";
    ASSERT_TRUE(game->FramesUntil([&] {
      game->Key(LLF::KEY_SPACE);
      ZentaMainMenu* menu = game->GetScript().GetMainMenu();
      return menu && menu->GetState() == HLF::MainMenu::MM_STATE_MENU;
    })) << "the menu never came";
  }
  ZentaMainMenu& Menu() { return *game->GetScript().GetMainMenu(); }

  // One key pressed and released through the window procedure, with the
  // text the keyboard layout gave it; the window's pump delivers them, as
  // the main loop's pass does before its frame.
  void Press(unsigned virtualKey, const std::wstring& text) {
    LLF::AppWindow& window = LLF::AppWindow::GetInstance();
    window.WindowProc(LLF::OsMessage(LLF::WM_KEYDOWN, virtualKey, 1, text));
    window.WindowProc(LLF::OsMessage(LLF::WM_KEYUP, virtualKey, 0xC0000001u, text));
    window.ProcessMessages();
    game->Frame();
  }
  // Each character on the key a German, Polish, French or Russian layout
  // types it with.
  void Type(const std::wstring& text) {
    for (const wchar_t c : text) {
      unsigned key = LLF::VK_OEM_1;  // ü, ж
      if (c == L' ') {
        key = LLF::VK_SPACE;
      } else if (c < 0x80) {
        key = unsigned(LLF::CharToUpper(c));
      } else if (c == L'\u00E9') {
        key = LLF::VK_0 + 2;  // é on the 2 of a French layout
      } else if (c == L'\u0141') {
        key = LLF::VK_A + 11;  // Ł: AltGr and Shift with L
      }
      Press(key, std::wstring(1, c));
    }
  }

  // The control's rectangle in this frame and, drawn with the reference
  // font for its text, in the next: every pixel the same. The font is
  // restored afterwards; clear then takes the text away, to see that the
  // reference drew something.
  void ExpectDrawnAsTyped(HLF::Control& control, HLF::TextProperty& text, const std::wstring& shown,
                          const std::function<void()>& clear) {
    LLF::Font* own = text.GetFont();
    ASSERT_NE(own, nullptr);
    std::wstring characters;
    for (const wchar_t c : std::set<wchar_t>(shown.begin(), shown.end())) {
      if (c != L' ') characters += c;
    }
    reference.reset(LLF::FontsManager::GetInstance().LoadFont(
        LLF::FromOsPath(folders.Program() + "/fonts/DejaVuSans.ttf"), own->GetMetrics().fontHeight,
        characters, std::wstring(), true, true, LLF::Point(2, 2)));
    ASSERT_TRUE(reference);
    for (const wchar_t c : characters) {
      ASSERT_NE(reference->FindChar(c), nullptr) << "DejaVu Sans has no glyph for U+" << std::hex << int(c);
    }

    game->Frame();
    std::unique_ptr<LLF::Image> first = game->Grab();
    game->Frame();
    std::unique_ptr<LLF::Image> again = game->Grab();
    ASSERT_TRUE(text.SetFontObject(reference.get()));
    game->Frame();
    std::unique_ptr<LLF::Image> drawn = game->Grab();
    text.SetFontObject(own);
    game->Frame();
    ASSERT_TRUE(first && again && drawn);

    const Patch screen = Patch::Of(*first, control);
    ASSERT_EQ(screen.Differing(Patch::Of(*again, control)), 0) << "the control changes between frames";
    const Patch expected = Patch::Of(*drawn, control);
    EXPECT_EQ(screen.Differing(expected), 0) << "the text is not drawn as typed";
    clear();
    game->Frame();
    std::unique_ptr<LLF::Image> empty = game->Grab();
    ASSERT_TRUE(empty);
    EXPECT_GT(expected.Differing(Patch::Of(*empty, control)), 100);
  }

  TempFolders folders;
  std::unique_ptr<WindowedVoyage> game;
  std::unique_ptr<LLF::Font> reference;
};

// A new player makes a profile from the players' dialog: the name takes
// every letter typed, refuses one the font cannot draw, and shows as typed
// in the list and, upper-cased, in the welcome line.
TEST_F(PlayerNameGlTest, ANameTypedShowsAsTypedInTheListAndTheWelcome) {
  const std::wstring name = L"Zo\u00E9 \u0141ucja M\u00FCller";
  Start();
  ASSERT_TRUE(game->ClickControl(Menu().GetWelcomeLabel()));
  auto* players = dynamic_cast<HLF::ProfilesDialog*>(Menu().GetProfilesDialog());
  ASSERT_NE(players, nullptr);
  game->Run(1000);
  ASSERT_TRUE(game->ClickControl(players->GetCreateButton()));
  auto* newPlayer = dynamic_cast<HLF::EnterNameDialog*>(players->GetChildByName(L"ProfileNewDlg"));
  ASSERT_NE(newPlayer, nullptr);
  game->Run(1000);
  HLF::Edit* edit = newPlayer->GetNameEdit();
  ASSERT_NE(edit, nullptr);

  Type(L"Zo\u00E9 \u0416");  // Ж: beyond the game's fonts
  EXPECT_EQ(edit->GetText(), L"Zo\u00E9 ");
  EXPECT_EQ(edit->GetCaret(), 4u);
  Type(L"\u0141ucja M\u00FCller");
  EXPECT_EQ(edit->GetText(), name);
  Press(LLF::VK_RETURN, L"\r");
  ASSERT_TRUE(game->FramesUntil([&] { return players->GetChildByName(L"ProfileNewDlg") == nullptr; }));
  EXPECT_EQ(game->GetCurrentProfileName(), name);
  HLF::Listbox* list = players->GetProfilesListbox();
  ASSERT_EQ(list->GetItemsCount(), 1u);
  EXPECT_EQ(list->GetItem(0), name);
  game->Run(500);
  game->Shot("player_name_list");
  ExpectDrawnAsTyped(*list, *list, name, [&] { list->SetItems({}); });

  list->SetItems({name});
  ASSERT_TRUE(game->ClickControl(players->GetChildByName(L"OkButton")));
  ASSERT_TRUE(game->FramesUntil([&] { return Menu().GetProfilesDialog() == nullptr; }));
  game->Run(1000);
  auto* welcome = dynamic_cast<HLF::Label*>(Menu().GetWelcomeLabel());
  ASSERT_NE(welcome, nullptr);
  const std::wstring line = welcome->GetFullText();
  EXPECT_NE(line.find(L"ZO\u00C9 \u0141UCJA M\u00DCLLER"), std::wstring::npos) << LLF::WideToAnsi(line);
  game->Shot("player_name_welcome");
  ExpectDrawnAsTyped(*welcome, *welcome, line, [&] { welcome->SetText(L""); });
}

// A profile whose name holds a character no font of the game has (written
// by another program, or before the fonts changed): the menu shows the rest
// of the name, and saving keeps the name in the profiles and the settings.
TEST_F(PlayerNameGlTest, AStoredNameBeyondTheFontsShowsTheRestAndSurvivesASave) {
  const std::wstring name = L"Zo\u00E9 \u5317";  // 北
  {
    HeadlessVoyage first(folders.Program());
    ASSERT_TRUE(first.Start());
    first.SetCurrentProfile(name);
    first.Stop();
  }
  Start();
  EXPECT_EQ(game->GetCurrentProfileName(), name);
  auto* welcome = dynamic_cast<HLF::Label*>(Menu().GetWelcomeLabel());
  ASSERT_NE(welcome, nullptr);
  const std::wstring line = welcome->GetFullText();
  EXPECT_NE(line.find(L"ZO\u00C9 \u5317!"), std::wstring::npos) << LLF::WideToAnsi(line);
  // The reference font has no 北 either: the rest is drawn as it would be
  // without it.
  std::wstring rest = line;
  std::erase(rest, L'\u5317');
  ExpectDrawnAsTyped(*welcome, *welcome, rest, [&] { welcome->SetText(L""); });

  game->SaveConfigs();
  Stop();
  const std::string dir = LLF::ToOsPath(game->GetUserDataFolder());
  const std::string stored = LLF::WideToAnsi(L"\"" + name + L"\"");
  EXPECT_NE(ReadBytes(dir + "profiles.xml").find(stored), std::string::npos);
  EXPECT_NE(ReadBytes(dir + "game.xml").find(stored), std::string::npos);
}

}  // namespace
}  // namespace QmTest
