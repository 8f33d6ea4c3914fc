/*
 * Reads a game data folder for the lint rules and reports problems through Fault. State checks a
 * path with lstat, stat and open and caches the result under its normalized path, so a missing,
 * broken-link or unreadable file is reported once per path. Read builds on State and parses each
 * XML file once, into a raw document and into one with variables and includes. During parsing,
 * LogLines redirects the log echo so that the reader's error lines can become messages with line
 * numbers. XmlFiles lists the readable .xml files under the folder, Picture caches decoded images,
 * and the free helpers format elements, attributes and range messages for the rules.
 */
#include "datalint/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "core/Log.h"
#include "core/StringUtils.h"
#include "image/CodecJpg.h"
#include "image/CodecPng.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "io/TextFile.h"
#include "model/XmlDocEx.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace DataLint {

namespace {

namespace fs = std::filesystem;

// "line N" (from 1, as editors count) of the reader's "... Line: M" (from 0);
// the last line of the file at path when the reader met its end.
std::string WhereItStops(const std::vector<std::wstring>& lines, const std::string& path) {
  for (const std::wstring& line : lines) {
    const size_t at = line.rfind(L"Line: ");
    if (at == std::wstring::npos) continue;
    int number = 0;
    if (!ReadInteger(line.substr(at + 6), number)) continue;
    std::wstring what = line.substr(0, at);
    while (!what.empty() && (what.back() == L' ' || what.back() == L'.')) what.pop_back();
    // Trailing spaces and dots before "Line: " are dropped, and any text before "Expected " is
    // cut, so only the expectation remains.
    const size_t colon = what.find(L"Expected ");
    if (colon != std::wstring::npos) what.erase(0, colon);
    // A message ending in " found" is completed with " the end of the file".
    if (what.size() >= 6 && what.compare(what.size() - 6, 6, L" found") == 0) what += L" the end of the file";
    return "line " + std::to_string(number + 1) + " (" + Narrow(what) +
           "; the game's log counts it as Line: " + std::to_string(number) + ")";
  }
  for (const std::wstring& line : lines) {
    if (line.find(L"end of file") == std::wstring::npos) continue;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto last = std::count(text.begin(), text.end(), '\n');
    return "line " + std::to_string(last + 1) + ", its end (" + Narrow(line) +
           " An element is left open: close it, or put back what is cut off)";
  }
  // Otherwise the first log line is quoted whole, and with no log line at all the start of the
  // file is named.
  if (!lines.empty()) return "\"" + Narrow(lines.front()) + "\"";
  return "its start (it is empty, or not in one of the text encodings)";
}

}  // namespace

// Saves the current echo, clears the shared lines under the mutex and routes the echo to Collect,
// so Taken returns only what was logged since the newest LogLines was made.
LogLines::LogLines() : _previous(LLF::Log::GetEcho()) {
  std::lock_guard<std::mutex> lock(Mutex());
  Lines().clear();
  LLF::Log::SetEcho(&Collect);
}

LogLines::~LogLines() {
  // Restores the echo saved at construction; instances that overlap must end in reverse order of
  // creation for the earlier echo to come back.
  LLF::Log::SetEcho(_previous);
}

std::vector<std::wstring> LogLines::Taken() {
  std::lock_guard<std::mutex> lock(Mutex());
  // Returns a copy, so later log lines do not change what the caller holds.
  return Lines();
}

std::mutex& LogLines::Mutex() {
  // Function-local statics give one mutex and one list of lines, shared by all LogLines and
  // reachable from Collect, a plain function without an instance.
  static std::mutex mutex;
  return mutex;
}

std::vector<std::wstring>& LogLines::Lines() {
  static std::vector<std::wstring> lines;
  return lines;
}

void LogLines::Collect(const std::wstring& line) {
  std::wstring text = line;
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
  // The stamp: "MM.DD.YYYY / hh:mm:ss ".
  const size_t slash = text.find(L" / ");
  // With the stamp "MM.DD.YYYY / hh:mm:ss ", " / " is at 10 and the next space at 21, so the text
  // from 22 on stays; a " / " at 12 or later counts as part of the message, and nothing is cut.
  const size_t end =
      slash != std::wstring::npos && slash < 12 ? text.find(L' ', slash + 3) : std::wstring::npos;
  if (end != std::wstring::npos) text.erase(0, end + 1);
  std::lock_guard<std::mutex> lock(Mutex());
  Lines().push_back(text);
}

struct DataFolder::Parsed {
  bool tried = false;
  bool exists = false;
  bool parses = false;
  bool toldMissing = false;
  LLF::XmlDoc raw;
  HLF::XmlDocEx doc;
};

DataFolder::DataFolder(std::string folder) : _folder(WithSlash(std::move(folder))) {}

DataFolder::~DataFolder() = default;

DataFolder::Parsed& DataFolder::Read(const std::string& relative, bool required, const char* missing) {
  // One Parsed per relative path string is made on first use and kept for the DataFolder's life,
  // so the returned reference stays valid.
  std::unique_ptr<Parsed>& slot = _xml[relative];
  if (!slot) slot = std::make_unique<Parsed>();
  Parsed& parsed = *slot;
  const auto tellMissing = [&] {
    parsed.toldMissing = true;
    Fault(relative, std::string("the file is missing ") +
                        (missing ? missing : "(the game reads it; put it back in its place)"));
  };
  // A missing or broken file is told once, by the first rule that needs it.
  if (parsed.tried && (parsed.exists || !required || parsed.toldMissing)) return parsed;
  // For example, a file first read with required false and found missing is not reported; a later
  // required read gets here and reports it, once.
  if (parsed.tried) {
    tellMissing();
    return parsed;
  }
  parsed.tried = true;
  const std::string path = _folder + relative;
  const FileState state = State(relative);
  // A BROKEN file counts as already told, because State reported it, so tellMissing does not
  // report it again.
  parsed.exists = state == FileState::READABLE;
  // One that can't be read is told by State, with the system's reason.
  parsed.toldMissing = state == FileState::BROKEN;
  if (!parsed.exists) {
    if (required && !parsed.toldMissing) tellMissing();
    return parsed;
  }
  // The text is read once: the raw document and the one with variables
  // are both parsed from it.
  std::wstring text;
  {
    // This first LogLines ends with the block, so the second one below is made after the echo is
    // restored and does not save Collect as its previous echo.
    LogLines log;
    LLF::TextFile file;
    // parses reflects only the read and the raw parse; errors from the parse with variables below
    // are reported but leave it true.
    parsed.parses = file.ReadAll(LLF::FromOsPath(path), text) && parsed.raw.Parse(text);
    if (!parsed.parses) {
      Fault(relative, "it does not parse as XML at " + WhereItStops(LogLines::Taken(), path) +
                          "; correct the markup there (the game drops whatever this file holds)");
      return parsed;
    }
  }
  // doc is parsed from the same text as raw, so both documents come from one read.
  LogLines log;
  parsed.doc.Parse(text);
  for (const std::wstring& line : LogLines::Taken()) {
    // An unknown variable is named with the element that uses it by the
    // file rules (CheckVariables), which see every reference the reader
    // substitutes; told here too, it would be told twice.
    if (line.find(L"Error: Unknown variable ") != std::wstring::npos) continue;
    if (line.find(L"Error:") != std::wstring::npos) {
      Fault(relative, "reading it with its variables and includes gives \"" + Narrow(line) +
                          "\"; correct the include or variable it names");
    }
  }
  return parsed;
}

HLF::XmlDocEx* DataFolder::Xml(const std::string& relative, bool required, const char* missing) {
  Parsed& parsed = Read(relative, required, missing);
  // Returns null both for a missing file and for one that does not parse; only the faults already
  // reported tell the two apart.
  return parsed.parses ? &parsed.doc : nullptr;
}

LLF::XmlDoc* DataFolder::RawXml(const std::string& relative) {
  // Always read as required, so asking for the raw document reports a missing file.
  Parsed& parsed = Read(relative, true);
  return parsed.parses ? &parsed.raw : nullptr;
}

LLF::XmlElement* DataFolder::Document(const std::string& relative, bool required) {
  HLF::XmlDocEx* doc = Xml(relative, required);
  return doc ? doc->GetDocumentElement() : nullptr;
}

bool DataFolder::Parses(const std::string& relative) {
  // Read as not required, so this question never reports a missing file by itself.
  return Read(relative, false).parses;
}

const std::vector<std::string>& DataFolder::XmlFiles() {
  // The listing is made once, so files added to the folder later are not seen by this object.
  if (_listed) return _xmlFiles;
  _listed = true;
  List("");
  // Sorting gives the rules a fixed order of paths, whatever order the directory yields.
  std::sort(_xmlFiles.begin(), _xmlFiles.end());
  return _xmlFiles;
}

void DataFolder::List(const std::string& relativeFolder) {
  std::error_code ec;
  const std::string at = _folder + relativeFolder;
  // An empty folder means the working directory, matching WithSlash, which leaves "" empty.
  fs::directory_iterator it(at.empty() ? "." : at, ec);
  if (ec) {
    Fault(relativeFolder.empty() ? "the data folder" : relativeFolder,
          "the folder can't be listed (" + ec.message() +
              "), so no file in it is checked; give it read and search permission");
    return;
  }
  // increment with ec ends the loop on an error instead of throwing, and the check after the loop
  // reports it.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string relative = relativeFolder + name;
    // The entry itself: a link to a folder is not gone into.
    std::error_code unseen;
    const fs::file_type type = it->symlink_status(unseen).type();
    if (type == fs::file_type::directory) {
      List(relative + "/");
      continue;
    }
    std::string extension = fs::path(name).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    // The extension is compared in lower case, so "A.XML" is listed too.
    if (extension != ".xml") continue;
    // A link that can't be followed, or a file that can't be read, is told
    // here; the rules then pass over it.
    if (State(relative) == FileState::READABLE) _xmlFiles.push_back(relative);
  }
  if (ec) {
    Fault(relativeFolder.empty() ? "the data folder" : relativeFolder,
          "the folder can't be listed to its end (" + ec.message() + "), so the files past " +
              "that point are not checked");
  }
}

DataFolder::FileState DataFolder::State(const std::string& relative) {
  // Normalizing the key makes "a/./b.xml" and "a/b.xml" one entry, so that file is checked and
  // reported once.
  const std::string key = fs::path(relative).lexically_normal().generic_string();
  const auto known = _states.find(key);
  if (known != _states.end()) return known->second;
  // The entry is made before the checks and filled through this reference, so every return below
  // leaves the final state in the map.
  FileState& state = _states[key];
  const std::string path = _folder + relative;
  const char* name = path.empty() ? "." : path.c_str();
  struct stat entry {};
  if (::lstat(name, &entry) != 0) {
    // Nothing of that name: a folder on the way missing, or not a folder.
    state = errno == ENOENT || errno == ENOTDIR ? FileState::MISSING : FileState::BROKEN;
    if (state == FileState::BROKEN) {
      Fault(relative,
            "it can't be read (" + std::string(std::strerror(errno)) + "); correct its folder's permissions");
    }
    return state;
  }
  std::string link;
  // lstat sees the link itself, so the messages below describe a link by the text of its target.
  if (S_ISLNK(entry.st_mode)) {
    std::error_code ec;
    link = "a link to \"" + fs::read_symlink(name, ec).string() + "\"";
  }
  struct stat target {};
  std::string reason;
  std::string remedy = "put the file itself there";
  // stat follows the link, and its errno tells a loop, a link to nothing or another error apart.
  if (::stat(name, &target) != 0) {
    const int error = errno;
    reason = std::strerror(error);
    if (error == ELOOP) {
      reason += ": " + link + " that leads back to itself";
    } else if (error == ENOENT || error == ENOTDIR) {
      reason += ": " + link + ", which leads to nothing";
    } else if (!link.empty()) {
      reason += ": " + link;
    }
  } else if (S_ISDIR(target.st_mode)) {
    reason = std::string(std::strerror(EISDIR)) + ": " + (link.empty() ? "a folder" : link + ", a folder,") +
             " stands where the file belongs";
  } else if (!S_ISREG(target.st_mode)) {
    reason = (link.empty() ? "it" : link) + " is no file but a device, pipe or socket";
  } else {
    // The game opens it to read it; so does the check (which reads nothing).
    const int descriptor = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor >= 0) {
      ::close(descriptor);
      state = FileState::READABLE;
      return state;
    }
    reason = std::strerror(errno);
    if (!link.empty()) reason += ": " + link;
    remedy = "give it read permission";
  }
  // Every path that is neither READABLE nor MISSING ends here as BROKEN, with one message naming
  // the reason and the remedy.
  state = FileState::BROKEN;
  Fault(relative, "the game can't read it (" + reason + "); " + remedy);
  return state;
}

const LLF::Image* DataFolder::Picture(const std::string& relative) {
  // Each path is decoded at most once; a failed decode is kept as null, so later calls return null
  // without trying again.
  auto found = _pictures.find(relative);
  if (found != _pictures.end()) return found->second.get();
  std::unique_ptr<LLF::Image>& picture = _pictures[relative];
  const std::wstring path = LLF::FromOsPath(_folder + relative);
  std::string extension = fs::path(relative).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
  // The map entry already exists, empty, so an unreadable path is cached as null too.
  if (State(relative) != FileState::READABLE) return nullptr;
  // The decoder follows the lower-cased extension: PNG and JPEG go to their own codecs, and
  // anything else to ImagesManager.
  if (extension == ".png") {
    picture.reset(LLF::CodecPng::GetInstance().LoadFromFile(path));
  } else if (extension == ".jpg" || extension == ".jpeg") {
    picture.reset(LLF::CodecJpg::GetInstance().LoadFromFile(path));
  } else {
    picture.reset(LLF::ImagesManager::GetInstance().LoadImage(path, L"", true, true));
  }
  return picture.get();
}

std::pair<int, int> DataFolder::PictureSize(const std::string& relative) {
  const LLF::Image* picture = Picture(relative);
  // {0, 0} stands for no picture.
  if (!picture) return {0, 0};
  return {static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight())};
}

void DataFolder::Fault(const std::string& line) {
  _faults.push_back(line);
}

std::vector<std::string> DataFolder::FaultsSince(size_t count) const {
  // Returns the faults added after the first count; a count past the end gives an empty list, so 5
  // faults and a count of 3 give the last 2.
  return std::vector<std::string>(
      _faults.begin() + static_cast<std::ptrdiff_t>(std::min(count, _faults.size())), _faults.end());
}

std::string Narrow(const std::wstring& text) {
  return LLF::WideToAnsi(text);
}

std::wstring Attribute(LLF::XmlElement& element, const wchar_t* name) {
  // The empty default makes a missing attribute read as "".
  return element.GetAttribute(name, std::wstring()).GetValue();
}

std::vector<LLF::XmlElement*> Elements(LLF::XmlElement& parent) {
  std::vector<LLF::XmlElement*> children;
  for (int i = 0; i < parent.GetChildsCount(); ++i) {
    // Comment nodes are left out, and the other children keep their order.
    if (!parent.GetChild(i)->IsComment()) children.push_back(parent.GetChild(i));
  }
  return children;
}

void ForEachElement(LLF::XmlElement& element, const std::function<void(LLF::XmlElement&)>& visit) {
  // Visits in pre-order, each element before its children; a comment node ends the descent at that
  // point.
  if (element.IsComment()) return;
  visit(element);
  for (int i = 0; i < element.GetChildsCount(); ++i) ForEachElement(*element.GetChild(i), visit);
}

std::string Describe(LLF::XmlElement& element) {
  // An element without a name (a level file's <level>) is told by its tag.
  const std::wstring* name = AttributeText(element, L"name");
  // Gives, for example, <object name="Key">, or <level> for an element without a name.
  return "<" + Narrow(element.GetName()) + (name ? " name=\"" + Narrow(*name) + "\"" : "") + ">";
}

const std::wstring* AttributeText(const LLF::XmlElement& element, const wchar_t* attribute) {
  const LLF::XmlAttribute* found = element.GetAttribute(std::wstring(attribute));
  // The pointer refers into the element, so it stays valid only as long as that attribute does.
  return found ? &found->GetValue() : nullptr;
}

void BoundsFault(DataFolder& data, const std::string& file, const std::string& where,
                 const wchar_t* attribute, const std::wstring& value, const HLF::ValueRange& range,
                 const HLF::PartsForm& form, HLF::ValueCheck check) {
  // For example, maxParts 1 with NOT_WHOLE gives "is not a whole number within ..."; with minParts
  // 2 and maxParts above 1, it gives "is not 2 numbers separated by commas within ...".
  const std::string kind = check == HLF::ValueCheck::NOT_WHOLE ? "whole number" : "number";
  const std::string expected =
      form.maxParts == 1 ? "a " + kind : std::to_string(form.minParts) + " " + kind + "s separated by commas";
  // An OUTSIDE value is said to lie outside the range; any other check says the value lacks the
  // expected form within it.
  data.Fault(
      file, where + ": " + Narrow(attribute) + "=\"" + Narrow(value) + "\" " +
                (check == HLF::ValueCheck::OUTSIDE ? "lies outside " : "is not " + expected + " within ") +
                Narrow(HLF::RangesText(range, form)) + " (the range the game takes); give a value within it");
}

bool ReadInteger(const std::wstring& text, int& value) {
  // Accepts an optional leading '-' and then digits only; the limit of 9 characters counts the
  // sign, so "-12345678" passes, and any text accepted fits an int.
  const size_t start = !text.empty() && text[0] == L'-' ? 1 : 0;
  // "" and "-" fail, and value is set only on success.
  if (text.size() <= start || text.size() > 9) return false;
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
  }
  value = std::stoi(Narrow(text));
  return true;
}

std::string WithSlash(std::string folder) {
  // "data" becomes "data/", while an empty folder stays empty, so its paths stay relative to the
  // working directory.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace DataLint
