/*
 * Checks each XML file of the data folder on its own. The game's program files are required first,
 * then every XML file is read once through the folder's cache, so missing-file and parse faults
 * are told there and in that order. Each file is then checked for "#name;" references it neither
 * defines nor includes, and for attributes that name a file not found in that exact case or lying
 * outside the folder. A file that did not parse gives a null document, and both checks skip it
 * without a further fault.
 */
#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <set>

#include "builder/LevelRules.h"
#include "core/StringUtils.h"
#include "datalint/DataRules.h"
#include "model/XmlDocEx.h"
#include "shell/Game.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace DataLint {

namespace {

namespace fs = std::filesystem;

// The names of the "#name;" references in the text ("##" is a plain '#').
std::vector<std::wstring> VariableReferences(const std::wstring& text) {
  std::vector<std::wstring> names;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'#') continue;
    // A doubled '#' is skipped whole, so its second '#' never starts a reference: "##a;" yields no
    // name.
    if (text[i + 1] == L'#') {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() &&
           (std::iswalnum(text[end]) || text[end] == L'_' || text[end] == L'-' || text[end] == L'.')) {
      ++end;
    }
    // A name needs at least one character and a closing ';'. "#;" and a trailing "#ab" yield
    // nothing. For "x#ab;y", i=1 and end stops at 4, giving "ab", and the scan resumes after the
    // ';'.
    if (end > i + 1 && end < text.size() && text[end] == L';') {
      names.push_back(text.substr(i + 1, end - i - 1));
      i = end;
    }
  }
  return names;
}

// Whether the value reads as a file name: one word with a data file's
// extension.
bool NamesAFile(const std::string& value) {
  static const std::set<std::string> kExtensions = {".xml", ".png", ".jpg", ".jpeg", ".gif", ".mng", ".bmp",
                                                    ".ico", ".ttf", ".otf", ".wav",  ".ogg", ".mp3", ".flac"};
  // Text holding whitespace reads as a sentence, not a file name.
  if (value.empty() || value.find_first_of(" \t\r\n") != std::string::npos) return false;
  std::string extension = fs::path(value).extension().string();
  // The extension is compared in lower case, so "Title.PNG" counts as a file name.
  std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
  return kExtensions.count(extension) != 0;
}

void CheckVariables(DataFolder& data, const std::string& file) {
  HLF::XmlDocEx* doc = data.Xml(file);
  LLF::XmlDoc* raw = data.RawXml(file);
  // Both views are needed. The defined names come from the read document's vars, while the
  // references are only still visible in the raw text, before substitution.
  if (!doc || !raw) return;
  std::set<std::wstring> defined;
  const LLF::XmlElement& vars = doc->GetVars();
  for (int i = 0; i < vars.GetChildsCount(); ++i) {
    const LLF::XmlElement* var = vars.GetChild(i);
    if (!var->IsComment() && var->GetName() == L"var") {
      defined.insert(var->GetAttribute(L"name", std::wstring()).GetValue());
    }
  }
  // Only what stands beside the variables' section is substituted.
  const std::vector<LLF::XmlElement*> top = Elements(*raw->GetRoot());
  if (top.empty()) {
    data.Fault(file, "it holds no element; give it its root element");
    return;
  }
  std::set<std::wstring> told;
  for (LLF::XmlElement* child : Elements(*top[0])) {
    if (child->GetName() == L"vars") continue;
    ForEachElement(*child, [&](LLF::XmlElement& element) {
      for (int a = 0; a < element.GetAttributesCount(); ++a) {
        for (const std::wstring& name : VariableReferences(element.GetAttribute(a)->GetValue())) {
          // The told set reports each undefined name once per file, however often it is used.
          if (defined.count(name) || !told.insert(name).second) continue;
          data.Fault(file, Describe(element) + " uses #" + Narrow(name) +
                               "; which the file neither defines nor includes; add <var name=\"" +
                               Narrow(name) + "\" value=\"...\" /> to its vars or to the file they include");
        }
      }
    });
  }
}

void CheckFilesNamed(DataFolder& data, const std::string& file) {
  HLF::XmlDocEx* doc = data.Xml(file);
  if (!doc) return;
  // This is the XML file's own folder with the data folder's path in front, for the second lookup.
  const std::string own = fs::path(data.Path() + file).parent_path().string();
  ForEachElement(*doc->GetRoot(), [&](LLF::XmlElement& element) {
    for (int a = 0; a < element.GetAttributesCount(); ++a) {
      const LLF::XmlAttribute* attribute = element.GetAttribute(a);
      const std::string value = LLF::ToOsPath(attribute->GetValue());
      if (!NamesAFile(value)) continue;
      const std::string where = Describe(element) + " " + Narrow(attribute->GetName()) + "=\"" + value + "\"";
      if (fs::path(value).is_absolute()) {
        data.Fault(file, where +
                             " is an absolute path; name the file relative to the game's folder (as "
                             "images/picture.png), so it is found wherever the game is installed");
        continue;
      }
      // Named from the game's folder, or else from this file's.
      std::string named = value;
      // The game's folder is tried first. On a hit beside this file, named becomes that
      // data-relative path, so the outside check below sees where the file really is.
      if (!LevelRules::ExistsInThatCase(data.Path(), named)) {
        const std::string beside = (fs::path(file).parent_path() / value).string();
        if (LevelRules::ExistsInThatCase(own, value)) {
          named = beside;
        } else {
          // One there that can't be read is told with the system's reason.
          if (data.State(named) != DataFolder::FileState::BROKEN &&
              data.State(beside) != DataFolder::FileState::BROKEN) {
            data.Fault(file, where +
                                 " names no file in that exact case (beside the game's folder or this file); "
                                 "correct the name or add the file");
          }
          continue;
        }
      }
      // The check runs on the resolved name, so a value such as "../x.png" that exists is still a
      // fault.
      if (const std::string outside = LevelRules::LeadsOutside(data.Path(), named); !outside.empty()) {
        data.Fault(file, where + " lies outside the data folder (" + outside +
                             "): the game reads it from there, but a copy of the data folder lacks it; "
                             "put the file into the data folder and name it from there");
      }
    }
  });
}

}  // namespace

void FileRules(DataFolder& data) {
  // Those the game's start writes with its built-in defaults when missing:
  // the check writes nothing, so it names them.
  for (const std::wstring& file : HLF::Game::ProgramFiles()) {
    // The last argument is the text that follows "the file is missing" in its fault.
    data.Xml(Narrow(file), true,
             "(at its start the game would write its built-in defaults there, not what the data hold; put "
             "it back in its place)");
  }
  // Every file is read before any rule runs, so all parse faults come before the rules' own
  // faults.
  for (const std::string& file : data.XmlFiles()) data.Xml(file);
  for (const std::string& file : data.XmlFiles()) {
    CheckVariables(data, file);
    CheckFilesNamed(data, file);
  }
}

}  // namespace DataLint
