/*
 * Tests the log singleton by pointing it at a fresh temporary folder for each test and reading the
 * file back as bytes. Entries and Texts split that file into stamped entries and then strip each
 * stamp. The fixture keeps the log's folder from before the test and restores it afterwards, and
 * it clears any echo callback. The tests cover the default folder, truncation, echoing, fallback
 * to standard error when the file can't be written, whole lines under threads, kind checks and
 * exception records.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FileSizeLimit.h"
#include "TestEnv.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/StringUtils.h"
#include "io/TextEncoding.h"

namespace logtest {
// LLF_THROW sits two lines below, so the exception record's Line field must equal this value;
// moving the throw breaks ExceptionIsLoggedOnceBetweenStarLines.
constexpr int kThrowLine = __LINE__ + 2;
void Fail(int code) {
  LLF_THROW(code, L"Something broke.", L"");
}
}  // namespace logtest

namespace {

using LLF::Log;

// A stamp is 22 characters: "dd.dd.dddd" (10), " / " (3), "hh:mm:ss" (8) and a trailing space (1).
// With CR LF, the shortest entry is therefore 24 characters.
const std::wregex kStamp(L"\\d{2}\\.\\d{2}\\.\\d{4} / \\d{2}:\\d{2}:\\d{2} ");

// Opening in binary mode keeps CR LF and the leading mark exactly as written, so callers see the
// file's raw bytes.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The log's text after its mark, split into entries at CR LF before a stamp.
std::vector<std::wstring> Entries(const std::string& path) {
  const std::string bytes = ReadBytes(path);
  // Every log file must begin with these three bytes; the decoding below skips them.
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  const std::wstring text = LLF::Utf8Decode(bytes.substr(3));
  std::vector<std::wstring> entries;
  size_t start = 0;
  while (start < text.size()) {
    // A CR LF ends an entry only when a stamp follows it. CR LFs inside one entry, such as an
    // exception dump's lines, keep that entry whole.
    size_t end = text.find(L"\r\n", start);
    // A CR LF in the last two characters stops the search. The entry then ends at the end of the
    // file, with its CR LF included.
    while (end != std::wstring::npos && end + 2 < text.size() &&
           !std::regex_search(text.substr(end + 2, 22), kStamp, std::regex_constants::match_continuous)) {
      end = text.find(L"\r\n", end + 2);
    }
    // Text after the last CR LF has no terminator and becomes the final entry as is, so Texts' CR
    // LF check reports it.
    if (end == std::wstring::npos) {
      entries.push_back(text.substr(start));
      break;
    }
    entries.push_back(text.substr(start, end + 2 - start));
    start = end + 2;
  }
  return entries;
}

// Each entry without its stamp and CR LF, after checking both.
std::vector<std::wstring> Texts(const std::string& path) {
  std::vector<std::wstring> texts;
  for (const std::wstring& e : Entries(path)) {
    EXPECT_TRUE(e.size() >= 24 &&
                std::regex_search(e.substr(0, 22), kStamp, std::regex_constants::match_continuous))
        << LLF::WideToAnsi(e);
    EXPECT_EQ(e.substr(e.size() - 2), L"\r\n");
    // substr(22, size - 24) drops the 22-character stamp and the closing CR LF. A malformed entry
    // is kept whole after its failed expectations.
    texts.push_back(e.size() >= 24 ? e.substr(22, e.size() - 24) : e);
  }
  return texts;
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder in use before the test is stored, so TearDown can put it back and
    // DefaultFolderIsTheUserDataFolder can return to it.
    _saved = Log::GetInstance().GetFolder();
    _folder = QmTest::NewTempFolder("log");
    Log::GetInstance().SetFolder(LLF::FromOsPath(_folder));
  }
  void TearDown() override {
    Log::SetEcho(nullptr);
    Log::GetInstance().SetFolder(_saved);
  }
  std::string LogFile() const { return _folder + "/log.txt"; }

  std::wstring _saved;
  std::string _folder;
};

TEST_F(LogTest, DefaultFolderIsTheUserDataFolder) {
  Log& log = Log::GetInstance();
  // Going back to the saved folder should give the user data folder taken from XDG_DATA_HOME. The
  // file there may hold earlier entries, so only the last one is checked.
  log.SetFolder(_saved);
  const char* data = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(log.GetPath(), LLF::FromOsPath(data) + L"/log.txt");
  log.Write(L"first");
  EXPECT_EQ(Texts(std::string(data) + "/log.txt").back(), L"first");
}

TEST_F(LogTest, EntriesAndARunStartingAfresh) {
  Log& log = Log::GetInstance();
  EXPECT_FALSE(std::filesystem::exists(LogFile())) << "the file comes with the first entry";
  log.Write(L"one 100% plain");
  log.Write(L"");
  log.WriteSeparator();
  log.WriteStarLine();
  // One format mixes a wide string, an int and a narrow string. The non-ASCII ö must survive the
  // UTF-8 round trip.
  log.WriteFormat(L"%s has %d %s", std::wstring(L"L\u00F6g"), 3, "items");
  EXPECT_EQ(Texts(LogFile()), (std::vector<std::wstring>{L"one 100% plain", L"", std::wstring(62, L'='),
                                                         std::wstring(62, L'*'), L"L\u00F6g has 3 items"}));
  // The empty entry is the stamp and CR LF alone.
  EXPECT_EQ(Entries(LogFile())[1].size(), 24u);

  // The first Close reports that it closed an open file; the second finds nothing open. The next
  // Write reopens the file and truncates it, so only "second run" remains.
  EXPECT_TRUE(log.Close());
  EXPECT_FALSE(log.Close());
  log.Write(L"second run");
  EXPECT_EQ(Texts(LogFile()), std::vector<std::wstring>{L"second run"});
}

TEST_F(LogTest, FormattedEntriesAreCut) {
  // Formatted text is cut at 2047 characters. The 3000 x's come out as 2047, and 2046 y's plus "|"
  // reach exactly 2047 and stay whole.
  Log::GetInstance().WriteFormat(L"%s", std::wstring(3000, L'x'));
  Log::GetInstance().WriteFormat(L"%s|", std::wstring(2046, L'y'));
  const auto texts = Texts(LogFile());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], std::wstring(2047, L'x'));
  EXPECT_EQ(texts[1], std::wstring(2046, L'y') + L"|");
}

// Collect appends each echoed line to the string this points at; the test sets it before
// installing the callback.
std::wstring* g_echoed = nullptr;
void Collect(const std::wstring& line) {
  *g_echoed += line;
}

TEST_F(LogTest, EchoReceivesTheSameCharacters) {
  std::wstring echoed;
  g_echoed = &echoed;
  Log::SetEcho(Collect);
  Log::GetInstance().Write(L"\u00E9cho \U0001F600");
  Log::GetInstance().WriteFormat(L"n=%d", 5);
  Log::SetEchoCallback(nullptr);
  Log::GetInstance().Write(L"not echoed");
  const std::string bytes = ReadBytes(LogFile());
  // The echo must carry the same characters as the first two entries, stamps included, so its
  // UTF-8 encoding equals the file bytes right after the mark. After the callback is cleared, the
  // third entry isn't echoed.
  EXPECT_EQ(LLF::Utf8Encode(echoed), bytes.substr(3, LLF::Utf8Encode(echoed).size()));
  EXPECT_EQ(std::count(echoed.begin(), echoed.end(), L'\n'), 2);
}

// A log that can't be opened (its folder can't be made), or stops taking
// entries (a full disk), says so on standard error once, with the folder
// or the system's reason; its error lines (errors, warnings, exception
// records) go there instead, other entries are dropped, other threads can
// still log, and logging to the file works again once a folder can be used.
TEST_F(LogTest, UnwritableLogSendsErrorLinesToStandardError) {
  // A plain file named "blocker" stands where the log's folder would have to be created, so
  // opening the log fails with "Not a directory".
  std::ofstream(_folder + "/blocker") << "a file where a folder should be";
  Log& log = Log::GetInstance();
  log.SetFolder(LLF::FromOsPath(_folder + "/blocker/sub"));
  ::testing::internal::CaptureStderr();
  log.Write(L"lost");
  log.Write(L"Error: Can't write profiles.xml (No space left on device).");
  // The write from another thread must return within the patience. If the failure path kept the
  // log's lock, this wait would time out.
  auto other = std::async(std::launch::async, [&log] { log.Write(L"WARNING: two\r\nlines"); });
  ASSERT_EQ(other.wait_for(QmTest::kPatience), std::future_status::ready) << "the lock was kept";
  log.Write(L"errors of another kind are not error lines");
  try {
    logtest::Fail(3);
  } catch (const LLF::Exception&) {
  }
  std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(log.IsOpen());
  const std::string record = "An exception has been thrown!\n";
  const size_t at = told.find(record);
  ASSERT_NE(at, std::string::npos) << told;
  EXPECT_NE(told.find("Description: Something broke.\n", at), std::string::npos) << told;
  // The exception record is checked separately, then cut out. The 9 is the length of "Source: \n",
  // so the erase runs through that line.
  told.erase(at, told.find("Source: \n", at) + 9 - at);
  EXPECT_EQ(told, "Error: log.txt is not written: it can't be opened in " + _folder +
                      "/blocker/sub/ (Not a directory).\n"
                      "Error: Can't write profiles.xml (No space left on device).\n"
                      "WARNING: two\nlines\n");

  // Moving to a usable folder starts the file afresh, so "kept" becomes its first entry.
  log.SetFolder(LLF::FromOsPath(_folder));
  log.Write(L"kept");
  // Long enough that what standard error gets stays below the limit (gtest
  // captures it in a file).
  const std::wstring padding(400, L'k');
  log.Write(padding);
  {
    // Capping file size at the current length makes the next write fail with "File too large". The
    // notice is printed once, later error lines follow it, and "lost at the limit" is dropped.
    QmTest::FileSizeLimit full(ReadBytes(LogFile()).size());
    ::testing::internal::CaptureStderr();
    log.Write(L"lost at the limit");
    log.Write(L"Error: past the limit");
    log.Write(L"Error: still past it");
    told = ::testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(told,
            "Error: log.txt is not written further (File too large); error lines go to standard error.\n"
            "Error: past the limit\n"
            "Error: still past it\n");
  // Told whether or not the file takes it.
  ::testing::internal::CaptureStderr();
  log.WriteAndTell(L"told and kept");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "told and kept\n");
  EXPECT_EQ(Texts(LogFile()), (std::vector<std::wstring>{L"kept", padding, L"told and kept"}));
}

// Entries from several threads never mix within a line.
TEST_F(LogTest, ThreadsWriteWholeLines) {
  constexpr int kThreads = 4;
  constexpr int kEntries = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread writes 300 entries ending in 40 copies of its own letter, so any mixing within a
    // line shows up as a wrong tail.
    threads.emplace_back([t] {
      for (int i = 0; i < kEntries; ++i) {
        Log::GetInstance().WriteFormat(L"thread %d entry %d %s", t, i,
                                       std::wstring(40, static_cast<wchar_t>(L'a' + t)));
      }
    });
  }
  for (auto& th : threads) th.join();
  const auto texts = Texts(LogFile());
  ASSERT_EQ(texts.size(), static_cast<size_t>(kThreads * kEntries));
  std::map<int, int> next;
  for (const std::wstring& text : texts) {
    int t = -1, i = -1;
    wchar_t tail[64] = {};
    // The format %63ls reads the letter run into the 64-element buffer. A count other than 3 means
    // the line's shape was broken.
    ASSERT_EQ(swscanf(text.c_str(), L"thread %d entry %d %63ls", &t, &i, tail), 3) << LLF::WideToAnsi(text);
    EXPECT_EQ(std::wstring(tail), std::wstring(40, static_cast<wchar_t>(L'a' + t)));
    // next[t] starts at 0 for each thread; each of that thread's entries must carry the next
    // index, in file order.
    EXPECT_EQ(i, next[t]++) << "each thread's entries keep their order";
  }
}

TEST_F(LogTest, KindTest) {
  Log& log = Log::GetInstance();
  // Log must report each ancestor kind through Object, but not Singleton.
  for (const char* name : {"Log", "TextFile", "File", "Object"}) EXPECT_TRUE(log.IsKindOf(name)) << name;
  EXPECT_FALSE(log.IsKindOf("Singleton"));
}

// An exception records itself once, as a star line, its eight-line dump and
// a star line, whether it is caught or copied.
TEST_F(LogTest, ExceptionIsLoggedOnceBetweenStarLines) {
  try {
    logtest::Fail(6);
  } catch (const LLF::Exception& e) {
    // Copying the caught exception must not record it again, which the three-entry count below
    // confirms.
    LLF::Exception copy = e;
    EXPECT_EQ(copy.GetCode(), 6);
  }
  const auto texts = Texts(LogFile());
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], std::wstring(62, L'*'));
  EXPECT_EQ(texts[1],
            L"An exception has been thrown!\r\nDetails:\r\nFile: tests/llf/core/LogTest.cpp\r\nLine: " +
                LLF::ToString(logtest::kThrowLine) +
                L"\r\nFunction: logtest::Fail\r\nCode: 6\r\n"
                L"Description: Something broke.\r\nSource: \r\n");
  EXPECT_EQ(texts[2], std::wstring(62, L'*'));
}

TEST_F(LogTest, ExceptionFields) {
  const LLF::Exception e(3, L"d", L"s", "f.cpp", 12, "LLF::X::Y");
  EXPECT_EQ(e.GetCode(), 3);
  EXPECT_EQ(e.Dump(),
            L"An exception has been thrown!\r\nDetails:\r\nFile: f.cpp\r\nLine: 12\r\nFunction: "
            L"LLF::X::Y\r\nCode: 3\r\n"
            L"Description: d\r\nSource: s\r\n");
  EXPECT_TRUE(e.IsKindOf("Exception") && e.IsKindOf("Object"));
  EXPECT_NE(e.what(), nullptr);
  struct Case {
    const char* signature;
    const char* name;
  } cases[] = {
      {"std::wstring LLF::OS_GetTempDir()", "LLF::OS_GetTempDir"},
      {"LLF::Mutex::Mutex()", "LLF::Mutex::Mutex"},
      {"void LLF::A<T>::f(int) [with T = std::map<int, int>]", "LLF::A<T>::f"},
      {"const std::vector<std::pair<int, int> >& LLF::X::Get() const", "LLF::X::Get"},
      {"int (anonymous namespace)::Foo(int (*)(int))", "(anonymous namespace)::Foo"},
      {"static char* LLF::Y::Make(const char*)", "LLF::Y::Make"},
      {"void {anonymous}::Bar()", "{anonymous}::Bar"},
      {"main", "main"},
  };
  // FunctionName drops the return type, static, parameters, const and a template's "with" clause.
  // It keeps the qualified name, including either form of anonymous namespace.
  for (const auto& c : cases) EXPECT_EQ(LLF::Exception::FunctionName(c.signature), c.name);
}

}  // namespace
