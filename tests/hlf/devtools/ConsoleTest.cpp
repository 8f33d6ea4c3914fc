// The console: word splitting, the registry and Execute, aliases, the input
// line's keys (history, completion, scrolling), showing it and drawing it.
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FixedFont.h"
#include "LogRecorder.h"
#include "RecordingRenderSystem.h"
#include "TempFolders.h"
#include "TestEditor.h"
#include "TestGame.h"
#include "app/InputCodes.h"
#include "core/Log.h"
#include "devtools/Console.h"
#include "math/Color.h"
#include "math/Point.h"
#include "math/Vector2.h"
#include "xml/XmlElement.h"

namespace {

using HLF::Console;
using HLF::ConsoleCommand;

TEST(ConsoleTest, SplitsWordsAtBlanksOnly) {
  struct Case {
    const wchar_t* line;
    int count;
    const wchar_t* second;
  };
  const Case cases[] = {
      {L"", 0, L""},
      {L"    ", 0, L""},
      {L"help", 1, L""},
      {L"buildlevel  data/levels   seek", 3, L"data/levels"},
      {L"   alias q exit", 3, L"q"},
      {L"a\tb c", 2, L"c"},
      {L"a b ", 2, L"b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Console::GetParamCount(c.line), c.count);
    EXPECT_EQ(Console::GetParam(c.line, 2), c.second);
    EXPECT_EQ(Console::GetParam(c.line, c.count + 1), L"");
  }
  EXPECT_EQ(Console::GetParam(L"   alias q exit", 1), L"alias");
  EXPECT_EQ(Console::GetParam(L"a\tb c", 1), L"a\tb");
  EXPECT_EQ(Console::GetParam(L"a b", 0), L"");
}

std::vector<std::wstring> g_ran;
// Keeps each whole line given to the handler, command name included, so a test can see what a
// command or an alias really ran; tests clear it before use.
void Record(const std::wstring& line) {
  g_ran.push_back(line);
}
// A second, different handler, so the refused re-registrations below can be told apart from the
// one kept, which GetCommand still reports as Record.
void Other(const std::wstring&) {}

// Registers the entries for the test's life and takes them away again.
class Registered {
 public:
  // Removes every name this object added, commands included, through DeleteVariable, so the
  // singleton console holds no test entries after the test.
  ~Registered() {
    for (const std::wstring& name : _names) Console::GetInstance().DeleteVariable(name);
  }
  void Variable(const std::wstring& name, int type, void* storage) {
    // On failure the ASSERT returns from this helper before the push, so the destructor never
    // tries to delete a name that was not added.
    ASSERT_TRUE(Console::GetInstance().AddVariable(name, type, storage));
    _names.push_back(name);
  }
  void Command(const std::wstring& name, Console::CommandHandler handler) {
    ASSERT_TRUE(Console::GetInstance().AddCommand(name, handler));
    _names.push_back(name);
  }

 private:
  // Names in the order they were registered.
  std::vector<std::wstring> _names;
};

TEST(ConsoleTest, KeepsCommandsAndEchoedLines) {
  Console& console = Console::GetInstance();
  Registered registered;
  registered.Command(L"t_winlevel", &Record);
  // Started after the successful registration, so only the warnings of the refused calls below are
  // counted.
  QmTest::LogRecorder log;
  EXPECT_FALSE(console.AddCommand(L"t_winlevel", &Other));
  EXPECT_FALSE(console.AddCommand(L"con_ColorBackground", &Other));  // a variable's name is taken too
  // A null handler is refused; GetCommand below confirms nothing was stored under the name.
  EXPECT_FALSE(console.AddCommand(L"t_nothing", nullptr));
  // help is a built-in command, so a variable of that name is refused and the warning calls it a
  // variable.
  EXPECT_FALSE(console.AddVariable(L"help", ConsoleCommand::TYPE_INT, nullptr));
  EXPECT_EQ(log.Count(L"Warning: Console procedure t_winlevel already exists."), 1);
  EXPECT_EQ(log.Count(L"Warning: Console variable help already exists."), 1);
  EXPECT_EQ(console.GetCommand(L"t_winlevel"), &Record);
  EXPECT_EQ(console.GetCommand(L"t_nothing"), nullptr);
  // GetCommand answers only for commands: a registered variable's name gives null.
  EXPECT_EQ(console.GetCommand(L"con_ColorBackground"), nullptr);
  EXPECT_FALSE(console.DeleteVariable(L"t_nothing"));
  EXPECT_EQ(
      log.Count(L"Warning: Console: Can't delete variable t_nothing. Does not exist in the variables list."),
      1);
}

TEST(ConsoleTest, EchoesFinishedLogLines) {
  Console& console = Console::GetInstance();
  // Emptied first so the echoed line is the only one.
  console.ClearLines();
  LLF::Log::SetEcho(&Console::EchoLogLine);
  LLF::Log::GetInstance().Write(L"Hello console");
  // Unhooked straight away so the log writes of later tests do not land in the console.
  LLF::Log::SetEcho(nullptr);
  const auto lines = console.GetLines();
  ASSERT_EQ(lines.size(), 1u);
  // The stored line carries more than the written text, so only containment is checked; it keeps
  // its line end.
  EXPECT_NE(lines[0].find(L"Hello console\r\n"), std::wstring::npos);
  console.ClearLines();
}

// Iteration over the registry follows its key order, which is why the built-in command names must
// come out exactly in this sequence.
TEST(ConsoleTest, RegistersItsBuiltInsInUtf16Order) {
  const Console& console = Console::GetInstance();
  std::vector<std::wstring> commands;
  int colors = 0;
  for (const auto& entry : console.GetRegistry()) {
    if (entry.second.type == ConsoleCommand::TYPE_COMMAND) commands.push_back(entry.first);
    if (entry.second.type == ConsoleCommand::TYPE_COLOR) ++colors;
  }
  // Six built-in colour variables; the tab test below lists the same six for "col".
  EXPECT_EQ(colors, 6);
  const std::vector<std::wstring> expected = {
      L"alias", L"create",  L"dumptree", L"editor",  L"enableinputlogging", L"exit", L"getuniquesymbols",
      L"help",  L"imgutil", L"load",     L"openurl", L"videomode"};
  EXPECT_EQ(commands, expected);
  ASSERT_EQ(console.GetAliases().count(L"quit"), 1u);
  EXPECT_EQ(console.GetAliases().at(L"quit"), L"exit");

  // Capitals before small letters; beyond U+FFFF before U+E000 (surrogates).
  const HLF::Utf16Less less;
  // Compared as UTF-16 code units: Z is 0x5A and a is 0x61.
  EXPECT_TRUE(less(L"Zeta", L"alpha"));
  // U+1F600 is written in UTF-16 with the high surrogate 0xD83D, which sorts below 0xE000, even
  // where wchar_t holds the whole code point.
  EXPECT_TRUE(less(L"a\U0001F600", L"a\uE000"));
  EXPECT_FALSE(less(L"a\uE000", L"a\U0001F600"));
  // A proper prefix sorts first.
  EXPECT_TRUE(less(L"ab", L"abc"));
}

TEST(ConsoleTest, ExecuteReadsAndSetsEachType) {
  // Starts at 7 so the first case, which must yield 0, shows a write happened.
  uint8_t c = 7;
  int32_t i = 0;
  float f = 0.0f;
  uint8_t b = 0;
  std::wstring s;
  LLF::Point p;
  LLF::Vector2 v;
  // Non-zero so the one-value case shows the missing parts being set to 0.
  LLF::Color color(1, 2, 3, 4);
  Registered registered;
  registered.Variable(L"t_char", ConsoleCommand::TYPE_CHAR, &c);
  registered.Variable(L"t_int", ConsoleCommand::TYPE_INT, &i);
  registered.Variable(L"t_float", ConsoleCommand::TYPE_FLOAT, &f);
  registered.Variable(L"t_bool", ConsoleCommand::TYPE_BOOL, &b);
  registered.Variable(L"t_string", ConsoleCommand::TYPE_STRING, &s);
  registered.Variable(L"t_pointi", ConsoleCommand::TYPE_POINTI, &p);
  registered.Variable(L"t_pointf", ConsoleCommand::TYPE_POINTF, &v);
  registered.Variable(L"t_color", ConsoleCommand::TYPE_COLOR, &color);
  Console& console = Console::GetInstance();

  struct Case {
    const wchar_t* line;
    // Checks the variable right after its line ran.
    std::function<bool()> holds;
  };
  // Char and int values clamp to their range (-5 gives 0, 300 gives 255); colour parts wrap
  // instead, 300 becoming 44 (300 - 256), -1 becoming 255 and 256 becoming 0. A bool is 1 for "1"
  // or "true" in any case, 0 otherwise, and extra words are ignored. A missing point or colour
  // part becomes 0.
  const Case cases[] = {
      {L"t_char -5", [&] { return c == 0; }},
      {L"t_char 300", [&] { return c == 255; }},
      {L"t_char 65", [&] { return c == 65; }},
      {L"t_int -12", [&] { return i == -12; }},
      {L"t_int 99999999999", [&] { return i == INT32_MAX; }},
      {L"t_float 2.5", [&] { return f == 2.5f; }},
      {L"t_bool 1", [&] { return b == 1; }},
      {L"t_bool yes", [&] { return b == 0; }},
      {L"t_bool True", [&] { return b == 1; }},
      {L"t_bool TRUE x", [&] { return b == 1; }},
      {L"t_bool 0", [&] { return b == 0; }},
      // The text after the name and one blank, inner blanks kept; leading
      // blanks before the name do not shift it.
      {L"t_string   a  b", [&] { return s == L"  a  b"; }},
      {L"   t_string hello world", [&] { return s == L"hello world"; }},
      {L"t_pointi 3 -4", [&] { return p.x == 3 && p.y == -4; }},
      {L"t_pointi 9", [&] { return p.x == 9 && p.y == 0; }},
      {L"t_pointf 1.5 -0.25", [&] { return v.x == 1.5f && v.y == -0.25f; }},
      {L"t_color 300 -1 7 256", [&] { return color == LLF::Color(44, 255, 7, 0); }},
      {L"t_color 10", [&] { return color == LLF::Color(10, 0, 0, 0); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.line);
    // With true the line is not logged before it runs; the false call further down shows the other
    // case.
    EXPECT_TRUE(console.Execute(test.line, true));
    EXPECT_TRUE(test.holds());
  }

  // The name alone logs the value; nothing changes.
  QmTest::LogRecorder log;
  // Known values so the logged forms can be matched exactly; c still holds 65 from the last char
  // case.
  color = LLF::Color(96, 96, 96, 240);
  b = 1;
  s = L"  x";
  EXPECT_TRUE(console.Execute(L"t_color", false));
  EXPECT_TRUE(console.Execute(L"t_bool", true));
  EXPECT_TRUE(console.Execute(L"t_string", true));
  EXPECT_TRUE(console.Execute(L"t_char", true));
  EXPECT_EQ(log.Count(L"t_color 96 96 96 240\r\n"), 1);
  EXPECT_EQ(log.Count(L"t_bool true\r\n"), 1);
  // The string is logged after one blank with its own two leading blanks kept.
  EXPECT_EQ(log.Count(L"t_string   x\r\n"), 1);
  // A char is logged as its number, not as a letter.
  EXPECT_EQ(log.Count(L"t_char 65\r\n"), 1);
  // Not quiet: the line itself went first.
  EXPECT_EQ(log.Count(L" t_color\r\n"), 1);
  EXPECT_EQ(color, LLF::Color(96, 96, 96, 240));

  // Blank and unknown lines fail.
  EXPECT_FALSE(console.Execute(L"", false));
  EXPECT_FALSE(console.Execute(L"    ", false));
  EXPECT_FALSE(console.Execute(L"t_unknown 1 2", false));
  // The error quotes the whole line, arguments included.
  EXPECT_EQ(log.Count(L"Error: Unknown command \"t_unknown 1 2\""), 1);
}

TEST(ConsoleTest, AliasesRunTheirLineAndStayBounded) {
  Console& console = Console::GetInstance();
  Registered registered;
  registered.Command(L"t_rec", &Record);
  g_ran.clear();
  QmTest::LogRecorder log;

  // The alias's line runs alone; the rest of the typed line is dropped.
  EXPECT_TRUE(console.Execute(L"alias t_q t_rec  one two", true));
  EXPECT_TRUE(console.Execute(L"t_q x", true));
  ASSERT_EQ(g_ran.size(), 1u);
  EXPECT_EQ(g_ran[0], L"t_rec one two");
  // A second alias of the name replaces the first.
  EXPECT_TRUE(console.Execute(L"alias t_q t_rec", true));
  EXPECT_TRUE(console.Execute(L"t_q", true));
  EXPECT_EQ(g_ran.back(), L"t_rec");

  // An alias of itself is refused; a ring is cut at the depth limit.
  EXPECT_TRUE(console.Execute(L"alias t_x t_x", true));
  EXPECT_EQ(console.GetAliases().count(L"t_x"), 0u);
  EXPECT_EQ(log.Count(L"Error: Infinite loop alias detected. Command \"alias t_x t_x\" ignored."), 1);
  EXPECT_TRUE(console.Execute(L"alias t_a t_b", true));
  EXPECT_TRUE(console.Execute(L"alias t_b t_a", true));
  // t_a expands to t_b, which expands to t_a again, until the depth limit stops it and Execute
  // fails.
  EXPECT_FALSE(console.Execute(L"t_a", true));
  EXPECT_EQ(log.Count(L"Error: Alias expansion deeper than 16 levels"), 1);
  // Sixteen levels still run.
  for (int n = 0; n < 16; ++n) {
    const std::wstring next = n == 15 ? L"t_rec deep" : L"t_d" + std::to_wstring(n + 1);
    EXPECT_TRUE(console.Execute(L"alias t_d" + std::to_wstring(n) + L" " + next, true));
  }
  EXPECT_TRUE(console.Execute(L"t_d0", true));
  EXPECT_EQ(g_ran.back(), L"t_rec deep");

  // Aliases are removed with DeleteCommand; t_x was never stored, so it is not in the list.
  for (const wchar_t* alias : {L"t_q", L"t_a", L"t_b"}) EXPECT_TRUE(console.DeleteCommand(alias));
  for (int n = 0; n < 16; ++n) EXPECT_TRUE(console.DeleteCommand(L"t_d" + std::to_wstring(n)));
  // An alias went first; the command itself is still there.
  EXPECT_NE(console.GetCommand(L"t_rec"), nullptr);
}

// A started game whose configuration turns the console on, an editor with a
// fixed-width font, and the console shown. Everything is put back at the
// end.
class ShownConsole : public ::testing::Test {
 protected:
  // The console is a singleton, so its lines, history and input line are reset here and again in
  // TearDown to keep tests apart.
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    // After the start, which installs the real editor.
    editor = std::make_unique<QmTest::TestEditor>();
    // Marked ready and given the font, so Show does not need to load the editor.
    editor->initialized = true;
    editor->font = font.Get();
    EnableConsole(L"true");
    console.ClearLines();
    console.ClearHistory();
    console.SetInputLine(L"");
    console.Show();
    ASSERT_TRUE(console.IsVisible());
  }
  void TearDown() override {
    console.Hide();
    console.ClearLines();
    console.ClearHistory();
    console.SetInputLine(L"");
  }

  void EnableConsole(const wchar_t* value) {
    // The console reads this attribute when it is toggled, so tests change it in place on the
    // loaded configuration.
    LLF::XmlElement* config = game.GetConfigDoc()->GetRoot()->GetChildByPath(L"config/game");
    ASSERT_NE(config, nullptr);
    // Removed first so a new value replaces the old one; a null value leaves it absent.
    config->RemoveAttribute(L"enableConsole");
    if (value) config->AddAttribute(L"enableConsole", value);
  }
  void KeyDown(int key, const std::wstring& text = std::wstring()) {
    LLF::Message msg = QmTest::TestShell::WindowMessage(LLF::WMSG_KEY_DOWN, key, 0, 0, text);
    // Each key message sent through these helpers is expected to count as handled, also while the
    // console is hidden.
    EXPECT_TRUE(console.OnMessage(&msg));
  }
  void KeyUp(int key) {
    LLF::Message msg = QmTest::TestShell::WindowMessage(LLF::WMSG_KEY_UP, key, 0, 0);
    EXPECT_TRUE(console.OnMessage(&msg));
  }
  void Type(const std::wstring& text) {
    for (wchar_t c : text) {
      // Only the space has its own key; every other character goes as KEY_A, so the text alone
      // decides what is typed.
      KeyDown(c == L' ' ? LLF::KEY_SPACE : LLF::KEY_A, std::wstring(1, c));
    }
  }
  void Wheel(int notches) {
    LLF::Message msg = QmTest::TestShell::WindowMessage(LLF::WMSG_WHEEL, notches, 0, 0);
    // The count of notches travels as the key parameter; negative values move towards the newest
    // line, positive ones towards the oldest.
    console.OnMessage(&msg);
  }

  QmTest::TempFolders folders;
  // Declared after folders so it is built after them, as it is constructed from them.
  QmTest::TestGame game{folders};
  QmTest::FixedFont font{L"fixed", L"*/"};
  // Declared after font, so it is destroyed first while its font pointer still refers to a live
  // object.
  std::unique_ptr<QmTest::TestEditor> editor;
  Console& console = Console::GetInstance();
};

TEST_F(ShownConsole, ShowsOnlyWhenTheConfigurationSaysExactlyTrue) {
  console.Hide();
  struct Case {
    const wchar_t* value;
    bool shown;
  };
  // Only the exact text "true" lets the grave key's release show the console; a second release
  // hides it in every case.
  for (const Case& c : {Case{L"true", true}, Case{L"True", false}, Case{L"1", false}, Case{nullptr, false}}) {
    SCOPED_TRACE(c.value ? c.value : L"(none)");
    EnableConsole(c.value);
    KeyUp(LLF::KEY_GRAVE);
    EXPECT_EQ(console.IsVisible(), c.shown);
    KeyUp(LLF::KEY_GRAVE);
    EXPECT_FALSE(console.IsVisible());
  }
  // The editor loads first; when it cannot, the console stays hidden.
  EnableConsole(L"true");
  // Not loaded and unable to load: Show tries once and stays hidden, then shows once loading can
  // succeed.
  editor->initialized = false;
  editor->canInit = false;
  console.Show();
  EXPECT_FALSE(console.IsVisible());
  EXPECT_EQ(editor->initCalls, 1);
  editor->canInit = true;
  console.Show();
  EXPECT_TRUE(console.IsVisible());
}

TEST_F(ShownConsole, HiddenItTakesNoKeysAndTheToggleIsNeverTyped) {
  KeyUp(LLF::KEY_GRAVE);
  ASSERT_FALSE(console.IsVisible());
  // Hidden, so these keys leave no trace in the input line.
  Type(L"ab");
  KeyDown(LLF::KEY_GRAVE, L"`");
  KeyUp(LLF::KEY_GRAVE);
  ASSERT_TRUE(console.IsVisible());
  KeyDown(LLF::KEY_GRAVE, L"`");
  KeyDown(LLF::KEY_NUMPAD_0 + 1, L"1");
  KeyDown(LLF::KEY_NUMPAD_ADD, L"+");
  KeyDown(LLF::KEY_NUMPAD_MULTIPLY, L"*");
  KeyDown(LLF::KEY_SLASH, L"/");
  KeyDown(LLF::KEY_0 + 7, L"7");
  EXPECT_EQ(console.GetInputLine(), L"*/7");
  KeyDown(LLF::KEY_BACKSPACE);
  EXPECT_EQ(console.GetInputLine(), L"*/");
  // Only the window's own messages count.
  LLF::Message foreign(nullptr, LLF::WMSG_KEY_DOWN, LLF::KEY_A, 0, 0, L"q");
  console.OnMessage(&foreign);
  EXPECT_EQ(console.GetInputLine(), L"*/");
}

// What the font cannot draw would not show in the line, so it is not
// typed; a key that types several characters keeps those it can.
TEST_F(ShownConsole, TypesOnlyWhatItsFontDraws) {
  // Of the texts below, a, b, c, the blank and the slash are kept; the two characters with accents
  // are dropped, giving "abc /".
  KeyDown(LLF::KEY_A, L"a");
  KeyDown(LLF::KEY_SEMICOLON, L"\u00FC");
  KeyDown(LLF::KEY_APOSTROPHE, L"\u00B4b");
  KeyDown(LLF::KEY_TEXT, L"c\u00FC");  // text that came without a key of its own
  KeyDown(LLF::KEY_SPACE, L" ");
  KeyDown(LLF::KEY_SLASH, L"/");
  EXPECT_EQ(console.GetInputLine(), L"abc /");
}

// Enter runs the line on key release and empties the input; only the two lines that ran reach the
// history, not the unknown one or the blank one.
TEST_F(ShownConsole, EnterKeepsLinesThatRanAndUpDownBrowseThem) {
  Registered registered;
  registered.Command(L"a", &Record);
  registered.Command(L"b", &Record);
  for (const wchar_t* line : {L"a", L"nonsense", L"b", L""}) {
    Type(line);
    KeyUp(LLF::KEY_ENTER);
    EXPECT_EQ(console.GetInputLine(), L"");
  }
  ASSERT_EQ(console.GetHistory(), (std::vector<std::wstring>{L"a", L"b"}));
  // Up walks from the newest entry to the oldest and stays there; Down walks back and, past the
  // newest, gives an empty line that stays empty.
  const std::pair<int, const wchar_t*> steps[] = {
      {LLF::KEY_UP, L"b"},   {LLF::KEY_UP, L"a"},  {LLF::KEY_UP, L"a"},
      {LLF::KEY_DOWN, L"b"}, {LLF::KEY_DOWN, L""}, {LLF::KEY_DOWN, L""},
  };
  for (const auto& [key, expected] : steps) {
    KeyDown(key);
    EXPECT_EQ(console.GetInputLine(), expected);
  }
}

// A single match replaces the input with the name and a blank; several matches are listed and the
// input is left alone.
TEST_F(ShownConsole, TabCompletesOneNameAndListsSeveral) {
  Type(L"dumpt");
  KeyUp(LLF::KEY_TAB);
  EXPECT_EQ(console.GetInputLine(), L"dumptree ");

  console.SetInputLine(L"col");
  console.ClearLines();
  KeyUp(LLF::KEY_TAB);
  EXPECT_EQ(console.GetInputLine(), L"col");
  const std::vector<std::wstring> lines = console.GetLines();
  // A heading and six names; "col" finds the capitalised Color in the variable names, so the match
  // ignores case, and the list follows registry order.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_NE(lines[0].find(L"List of variables or commands that include \"col\":"), std::wstring::npos);
  EXPECT_NE(lines[1].find(L"con_ColorBackground"), std::wstring::npos);
  EXPECT_NE(lines[6].find(L"con_ColorWarningText"), std::wstring::npos);

  console.SetInputLine(L"zzz");
  KeyUp(LLF::KEY_TAB);
  EXPECT_NE(console.GetLines().back().find(L"No commands or variables found that include \"zzz\"."),
            std::wstring::npos);
  console.SetInputLine(L"");
  KeyUp(LLF::KEY_TAB);
  EXPECT_EQ(console.GetInputLine(), L"");
}

// The scroll position is the index of the line at the bottom of the view: five lines put it at 4.
TEST_F(ShownConsole, TheViewFollowsNewLinesOnlyFromTheNewest) {
  Wheel(-3);  // no lines: the view stays at 0
  EXPECT_EQ(console.GetScrollPosition(), 0);
  for (int n = 0; n < 5; ++n) console.Print(L"line " + std::to_wstring(n));
  EXPECT_EQ(console.GetScrollPosition(), 4);
  // Two Page Up presses take it from 4 to 2.
  KeyDown(LLF::KEY_PAGE_UP);
  KeyDown(LLF::KEY_PAGE_UP);
  console.Print(L"line 5");
  EXPECT_EQ(console.GetScrollPosition(), 2);  // scrolled back: it stays
  Wheel(-10);
  EXPECT_EQ(console.GetScrollPosition(), 5);  // clamped to the newest
  console.Print(L"line 6");
  EXPECT_EQ(console.GetScrollPosition(), 6);  // at the newest: it follows
  Wheel(100);
  EXPECT_EQ(console.GetScrollPosition(), 0);
  KeyDown(LLF::KEY_PAGE_UP);
  EXPECT_EQ(console.GetScrollPosition(), 0);
  // End and Home act on key release; Page Up at 0 and Page Down at the newest line do not move it.
  KeyUp(LLF::KEY_END);
  EXPECT_EQ(console.GetScrollPosition(), 6);
  KeyDown(LLF::KEY_PAGE_DOWN);
  EXPECT_EQ(console.GetScrollPosition(), 6);
  KeyUp(LLF::KEY_HOME);
  EXPECT_EQ(console.GetScrollPosition(), 0);
  // A wheel message of any size moves the view to an end.
  Wheel(std::numeric_limits<int>::min());
  EXPECT_EQ(console.GetScrollPosition(), 6);
  Wheel(std::numeric_limits<int>::max());
  EXPECT_EQ(console.GetScrollPosition(), 0);
}

TEST_F(ShownConsole, DrawsTheTopHalfWithTheNewestLineLowest) {
  QmTest::RecordingRenderSystem rs(true);
  // The font's width is used as the line height here.
  const int h = QmTest::FixedFont::kWidth;
  console.Print(L"01.01.2024 / 10:00:00 plain\r\n");
  console.Print(L"01.01.2024 / 10:00:00 a Warning here\r\n");
  console.Print(L"01.01.2024 / 10:00:00 Error: broken\r\n");
  console.SetInputLine(L"help");
  console.Draw();

  const auto fills = rs.Fills();
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].rect.x, 0.0f);
  EXPECT_EQ(fills[0].rect.width, 800.0f);
  EXPECT_EQ(fills[0].rect.height, 300.0f);
  EXPECT_EQ(fills[0].color, LLF::Color(96, 96, 96, 240));
  // The input box ends 2 pixels above the bottom of the 300 high area: its top is at 300 - h - 8
  // and its height is h + 6.
  const int boxY = 300 - h - 8;
  EXPECT_EQ(fills[1].rect.y, static_cast<float>(boxY));
  EXPECT_EQ(fills[1].rect.height, static_cast<float>(h + 6));
  EXPECT_EQ(fills[1].color, LLF::Color(32, 32, 32, 255));

  const auto texts = rs.Calls(QmTest::DrawCall::kText);
  ASSERT_EQ(texts.size(), 4u);
  // Newest first, just above the input box; no line end is drawn.
  EXPECT_EQ(texts[0].textParams.text, L"01.01.2024 / 10:00:00 Error: broken");
  EXPECT_EQ(texts[0].textParams.position.y, static_cast<float>(boxY - 4 - h));
  // The colour follows the text: a line with "Error:" is red, one with "Warning" yellow, any other
  // white.
  EXPECT_EQ(texts[0].textParams.color, LLF::Color(255, 96, 96, 255));
  EXPECT_EQ(texts[1].textParams.color, LLF::Color(255, 255, 0, 255));
  EXPECT_EQ(texts[1].textParams.position.y, static_cast<float>(boxY - 4 - h - (h + 4)));
  EXPECT_EQ(texts[2].textParams.color, LLF::Color(255, 255, 255, 255));
  EXPECT_EQ(texts[3].textParams.text, L"help");
  EXPECT_EQ(texts[3].textParams.position, LLF::Vector2(4.0f, static_cast<float>(boxY + 4)));
  EXPECT_EQ(texts[3].textParams.color, LLF::Color(200, 255, 200, 255));

  // A line longer than the window shows its end; the colours are variables.
  rs.ClearCalls();
  console.SetInputLine(std::wstring(100, L'A'));
  EXPECT_TRUE(console.Execute(L"con_ColorBackground 1 2 3 4", true));
  console.Draw();
  EXPECT_EQ(rs.Fills()[0].color, LLF::Color(1, 2, 3, 4));
  // The 100 characters measure 1000 wide, so the input starts at 4 - (1000 + 2 - 800) = -198 and
  // its end stays inside the 800 wide area.
  EXPECT_EQ(rs.Calls(QmTest::DrawCall::kText).back().textParams.position.x, 4.0f - (1000 + 2 - 800));
  // Put back, as the console and its variable outlive the test.
  EXPECT_TRUE(console.Execute(L"con_ColorBackground 96 96 96 240", true));

  // Hidden or disabled: nothing.
  rs.ClearCalls();
  // Neither disabled nor hidden draws anything.
  console.SetEnabled(false);
  console.Draw();
  console.SetEnabled(true);
  console.Hide();
  console.Draw();
  EXPECT_TRUE(rs.Calls().empty());
}

// Drawing walks back only from the scroll position until the top of the
// area is passed: a frame costs the same whether the view stands near the
// start of a long output or at its newest line (copying all the lines up to
// the view made it grow with the output).
TEST_F(ShownConsole, AFrameCostsTheSameHoweverLongTheOutputBeforeTheView) {
  QmTest::RecordingRenderSystem rs(true);
  // Enough lines that copying all of them up to the view would clearly slow a frame.
  constexpr int kLines = 200000;
  for (int n = 0; n < kLines; ++n) console.Print(L"line " + std::to_wstring(n));
  struct Frame {
    double seconds;
    std::vector<std::wstring> texts;
  };
  // Draws 15 frames and keeps the shortest time, plus the texts of the last frame.
  const auto fastest = [&] {
    // A huge start so the first measured frame replaces it.
    Frame frame{1e9, {}};
    for (int i = 0; i < 15; ++i) {
      rs.ClearCalls();
      const auto start = std::chrono::steady_clock::now();
      console.Draw();
      frame.seconds = std::min(
          frame.seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    for (const auto& call : rs.Calls(QmTest::DrawCall::kText)) frame.texts.push_back(call.textParams.text);
    // The input line is drawn last, as in the drawing test, so dropping it leaves only output
    // lines.
    frame.texts.pop_back();  // the input line
    return frame;
  };
  KeyUp(LLF::KEY_HOME);
  Wheel(-1000);
  ASSERT_EQ(console.GetScrollPosition(), 1000);
  const Frame early = fastest();
  KeyUp(LLF::KEY_END);
  const Frame newest = fastest();

  // The same number of lines, from the view's line upwards.
  ASSERT_GT(early.texts.size(), 1u);
  EXPECT_LT(early.texts.size(), 100u);
  EXPECT_EQ(newest.texts.size(), early.texts.size());
  EXPECT_EQ(early.texts.front(), L"line 1000");
  // The lines step back one at a time, so n lines drawn from 1000 end at 1000 - n + 1.
  EXPECT_EQ(early.texts.back(), L"line " + std::to_wstring(1000 - early.texts.size() + 1));
  EXPECT_EQ(newest.texts.front(), L"line " + std::to_wstring(kLines - 1));
  // The fastest of several frames each, so a busy machine does not decide.
  EXPECT_LT(newest.seconds, 5 * early.seconds + 0.002) << early.seconds << " s near the start";
}

}  // namespace
