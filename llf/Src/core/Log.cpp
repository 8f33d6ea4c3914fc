/*
 * Writes the program's log entries. Put opens the file when an entry arrives and it is closed,
 * stamps the line with the local time, hands it to the echo and writes it, all under the log's
 * mutex. Two flags make an open or write failure reach standard error only once, until the file
 * opens again or the folder changes. Error lines that reach no file go to standard error instead.
 */
#include "core/Log.h"

#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "io/TextEncoding.h"

namespace LLF {

// The echo is atomic so it can be set, read or cleared from any thread without the log's lock.
std::atomic<Log::EchoFunction> Log::s_echo{nullptr};

Log::Log() : _folder(OS_GetAppDataDir(true)) {}

Log::~Log() {
  Close();
}

void Log::SetEcho(EchoFunction echo) {
  s_echo.store(echo);
}

void Log::ClearEcho(EchoFunction echo) {
  EchoFunction expected = echo;
  // Fails and leaves the echo in place when another one has replaced it; expected then receives
  // the current echo and is dropped.
  s_echo.compare_exchange_strong(expected, nullptr);
}

void Log::SetFolder(const std::wstring& folder) {
  MutexLock lock(_mutex);
  std::wstring normalised = folder;
  // An empty folder stays empty, so no file is opened and GetPath gives an empty path;
  // "/data/logs" becomes "/data/logs/".
  if (!normalised.empty() && normalised.back() != L'/' && normalised.back() != L'\\') normalised += L'/';
  // Setting the same folder again keeps the open file, so the log is not restarted.
  if (normalised != _folder) {
    Close();
    _folder = normalised;
    _openFailureTold = false;
    _writeFailureTold = false;
  }
}

std::wstring Log::GetFolder() {
  MutexLock lock(_mutex);
  return _folder;
}

std::wstring Log::GetPath() {
  MutexLock lock(_mutex);
  return _folder.empty() ? std::wstring() : _folder + L"log.txt";
}

bool Log::Close() {
  MutexLock lock(_mutex);
  return TextFile::Close();
}

void Log::Write(const std::wstring& text) {
  Put(text, false);
}

void Log::WriteAndTell(const std::wstring& text) {
  Put(text, true);
}

namespace {

// Whether text begins with the word, in any case ("Error:", "ERROR ", not
// "Errors").
bool StartsWithWord(const std::wstring& text, const wchar_t* word) {
  const size_t n = std::wcslen(word);
  return text.size() >= n && StrEqualNoCase(text.substr(0, n), word) &&
         (text.size() == n || !std::iswalpha(static_cast<wint_t>(text[n])));
}

// Lines a person must not lose when the file is gone: errors, warnings and
// exception records.
bool IsErrorLine(const std::wstring& text) {
  return StartsWithWord(text, L"error") || StartsWithWord(text, L"warning") ||
         text.rfind(L"An exception has been thrown!", 0) == 0;
}

void ToStandardError(const std::wstring& text) {
  std::string bytes = Utf8Encode(text);
  // Each CR LF loses its CR. The next search starts at the LF that now stands at the same index.
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at)) {
    bytes.erase(at, 1);
  }
  // One line end, whether or not the text brings its own.
  if (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
  std::fprintf(stderr, "%s\n", bytes.c_str());
  std::fflush(stderr);
}

}  // namespace

void Log::Put(const std::wstring& text, bool tell) {
  MutexLock lock(_mutex);
  bool written = false;
  if (!IsOpen() &&
      (_folder.empty() || !Open(_folder + L"log.txt", ENCODING_UTF8, FILEOPS_READ_WRITE, FILEOPEN_NEW))) {
    TellOpenFailure();
  } else {
    if (_openFailureTold) {
      // Opened after all: a later failure is told again.
      _openFailureTold = false;
      _writeFailureTold = false;
    }
    int year, month, day, hour, minute, second;
    OS_GetLocalTime(year, month, day, hour, minute, second);
    const std::wstring line =
        Format(L"%02d.%02d.%4d / %02d:%02d:%02d ", month, day, year, hour, minute, second) + text + L"\r\n";
    // The echo gets the line before the file write, so it sees the entry even when the write
    // fails.
    if (const EchoFunction echo = s_echo.load()) {
      echo(line);
    }
    written = WriteText(line);
    if (!written) TellWriteFailure();
  }
  // Standard error gets told entries whatever the file did, and error lines only when no file took
  // them.
  if (tell || (!written && IsErrorLine(text))) ToStandardError(text);
}

void Log::TellOpenFailure() {
  // The log is where failures are told, so its own goes to standard error,
  // once: the entries after it fail the same way.
  if (_openFailureTold) return;
  _openFailureTold = true;
  const std::string where = _folder.empty()
                                ? std::string("there is no user folder to put it in")
                                : "it can't be opened in " + ToOsPath(_folder) + Utf8Encode(GetErrorNote());
  std::fprintf(stderr, "Error: log.txt is not written: %s.\n", where.c_str());
  std::fflush(stderr);
}

void Log::TellWriteFailure() {
  if (_writeFailureTold) return;
  _writeFailureTold = true;
  std::fprintf(stderr, "Error: log.txt is not written further%s; error lines go to standard error.\n",
               Utf8Encode(GetErrorNote()).c_str());
  std::fflush(stderr);
}

void Log::WriteSeparator() {
  WriteFormat(L"==============================================================");
}

void Log::WriteStarLine() {
  WriteFormat(L"**************************************************************");
}

}  // namespace LLF
