#pragma once
// A data folder as the data rules read it. Each XML file is parsed once: one
// that does not parse is one fault naming its line, and the rules that need
// it pass over it in silence, so a broken file never shows as a cascade. A
// file that is missing is told once, by the first rule that needs it.
// Pictures are read once, without a game.
//
// Paths are OS paths relative to the folder; the folder ends with '/' (empty:
// the current folder, as the game and the level builder run).
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "properties/NumberRange.h"

namespace LLF {
class Image;
class XmlElement;
class XmlDoc;
}  // namespace LLF
namespace HLF {
class XmlDocEx;
}

namespace DataLint {

// The text of the log lines written while it lives (stamp and line end
// removed): where the readers tell what they met. One at a time; the echo
// there was before comes back at its end.
class LogLines {
 public:
  LogLines();
  ~LogLines();
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  static std::vector<std::wstring> Taken();

 private:
  static std::mutex& Mutex();
  static std::vector<std::wstring>& Lines();
  static void Collect(const std::wstring& line);

  void (*_previous)(const std::wstring&);
};

class DataFolder {
 public:
  explicit DataFolder(std::string folder);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::string& Path() const { return _folder; }

  // The file read with variables and includes, or null when it is missing
  // (a fault, once, when required), can't be read (State) or does not
  // parse (a fault, once). missing: what the fault of a missing file says
  // after "the file is missing".
  HLF::XmlDocEx* Xml(const std::string& relative, bool required = true, const char* missing = nullptr);
  // The same file as written, before its variables apply.
  LLF::XmlDoc* RawXml(const std::string& relative);
  // The document element of Xml, or null.
  LLF::XmlElement* Document(const std::string& relative, bool required = true);
  // Whether the file reads as XML (false also for a missing one).
  bool Parses(const std::string& relative);

  // What stands at the relative name, read through links: a file to read;
  // nothing (a missing file is the rules' to tell, as they need it); or
  // something the game can't read as a file: a link that loops or leads
  // nowhere, a folder, a file the system refuses. That is one fault naming
  // the file and the system's reason, told once, the first time asked.
  enum class FileState { READABLE, MISSING, BROKEN };
  FileState State(const std::string& relative);
  // Every XML file below the folder, relative, sorted; links to folders
  // are not followed, and a folder that can't be listed is a fault.
  const std::vector<std::string>& XmlFiles();

  // The picture, or null when it cannot be read (nothing is told).
  const LLF::Image* Picture(const std::string& relative);
  // Its width and height; (0, 0) when it cannot be read.
  std::pair<int, int> PictureSize(const std::string& relative);

  // A fault: one sentence that names the file, the level or control, and
  // what to change.
  void Fault(const std::string& line);
  // A fault "<file>: <what>".
  void Fault(const std::string& file, const std::string& what) { Fault(file + ": " + what); }
  const std::vector<std::string>& Faults() const { return _faults; }
  // The faults told since the count was at, in order.
  std::vector<std::string> FaultsSince(size_t count) const;

 private:
  struct Parsed;
  Parsed& Read(const std::string& relative, bool required, const char* missing = nullptr);
  // The XML files of the folder and the folders below it into _xmlFiles.
  void List(const std::string& relativeFolder);

  std::string _folder;
  std::map<std::string, std::unique_ptr<Parsed>> _xml;
  std::map<std::string, std::unique_ptr<LLF::Image>> _pictures;
  std::vector<std::string> _xmlFiles;
  bool _listed = false;
  std::map<std::string, FileState> _states;
  std::vector<std::string> _faults;
};

// Small helpers the rules share.
std::string Narrow(const std::wstring& text);
std::wstring Attribute(LLF::XmlElement& element, const wchar_t* name);
// The element's children that are no comments.
std::vector<LLF::XmlElement*> Elements(LLF::XmlElement& parent);
// The element and every element below it, depth first; comments passed over.
void ForEachElement(LLF::XmlElement& element, const std::function<void(LLF::XmlElement&)>& visit);
// "<tag name="...">" of a control element, for the messages.
std::string Describe(LLF::XmlElement& element);
// A decimal integer of at most nine digits, optionally negative.
bool ReadInteger(const std::wstring& text, int& value);

// The attribute's numbers as a T within range, into out; a missing
// attribute gives def. A value that holds no such numbers, or one outside
// the range (a NaN, an infinity, 1e10 for a pixel), is one fault naming the
// file, where (the element), the attribute, its value and the range, and
// false: no number outside what the rules can compute with reaches them.
// exact: read as the game's exact readers read a level's numbers, so a
// fraction for a whole number is a fault too.
template <HLF::NumberValue T>
bool ReadBounded(DataFolder& data, const std::string& file, const std::string& where,
                 const LLF::XmlElement& element, const wchar_t* attribute, const HLF::ValueRange& range,
                 const T& def, T& out, bool exact = false);
// The folder with a '/' at its end (an empty one stays empty).
std::string WithSlash(std::string folder);

// The fault of ReadBounded.
void BoundsFault(DataFolder& data, const std::string& file, const std::string& where,
                 const wchar_t* attribute, const std::wstring& value, const HLF::ValueRange& range,
                 const HLF::PartsForm& form, HLF::ValueCheck check);
// The attribute's text, or null when it is missing.
const std::wstring* AttributeText(const LLF::XmlElement& element, const wchar_t* attribute);

template <HLF::NumberValue T>
bool ReadBounded(DataFolder& data, const std::string& file, const std::string& where,
                 const LLF::XmlElement& element, const wchar_t* attribute, const HLF::ValueRange& range,
                 const T& def, T& out, bool exact) {
  const std::wstring* text = AttributeText(element, attribute);
  if (!text) {
    out = def;
    return true;
  }
  double parts[4] = {};
  HLF::NumberParts<T>::Split(def, parts);
  const HLF::ValueCheck check = HLF::ReadParts(*text, range, HLF::NumberParts<T>::kForm, parts, exact);
  if (check != HLF::ValueCheck::FITS) {
    BoundsFault(data, file, where, attribute, *text, range, HLF::NumberParts<T>::kForm, check);
    return false;
  }
  out = HLF::NumberParts<T>::Join(parts);
  return true;
}

}  // namespace DataLint
