/*
 * Compares two XML files element by element and returns one line per difference. XmlDifferences
 * loads both files, then CompareChildren pairs the children of the two roots by position and hands
 * each pair to Compare. Compare checks the comment kind and name, the trimmed text and the
 * attributes, then recurses through CompareChildren, extending the path with Step. Because
 * children pair by position, one inserted child can surface as changes to later siblings plus an
 * "added" line at the end.
 */
#include "XmlDifferences.h"

#include <algorithm>
#include <map>

#include "core/StringUtils.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace QmTest {
namespace {

std::string Narrow(const std::wstring& text) {
  return LLF::WideToAnsi(text);
}

std::wstring Trimmed(const std::wstring& text) {
  // Empty or whitespace-only text becomes empty, so "" and " \n" compare equal; L"  ok\n" gives
  // first=2, last=3 and L"ok".
  const size_t first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) {
    return std::wstring();
  }
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

// The element's place: its name, with its "name" attribute when it has one.
std::string Step(LLF::XmlElement& element) {
  // A comment is labelled by its trimmed text, so a dropped or added comment can be told apart.
  if (element.IsComment()) {
    return "<!--" + Narrow(Trimmed(element.GetText())) + "-->";
  }
  const LLF::XmlAttribute* name = element.GetAttribute(std::wstring(L"name"));
  return Narrow(element.GetName()) + (name ? "[" + Narrow(name->GetValue()) + "]" : "");
}

// A map keyed by name makes attribute order irrelevant; if a name repeats, emplace keeps its first
// value.
std::map<std::wstring, std::wstring> Attributes(LLF::XmlElement& element) {
  std::map<std::wstring, std::wstring> attributes;
  for (int i = 0; i < element.GetAttributesCount(); ++i) {
    attributes.emplace(element.GetAttribute(i)->GetName(), element.GetAttribute(i)->GetValue());
  }
  return attributes;
}

void Compare(LLF::XmlElement& before, LLF::XmlElement& after, const std::string& path,
             std::vector<std::string>& out);

// The children of two elements, pair by pair in order.
void CompareChildren(LLF::XmlElement& before, LLF::XmlElement& after, const std::string& here,
                     std::vector<std::string>& out) {
  const int common = std::min(before.GetChildsCount(), after.GetChildsCount());
  for (int i = 0; i < common; ++i) {
    Compare(*before.GetChild(i), *after.GetChild(i), here, out);
  }
  // At the top level `here` is empty, so those lines carry no prefix.
  const std::string at = here.empty() ? std::string() : here + ": ";
  for (int i = common; i < before.GetChildsCount(); ++i) {
    out.push_back(at + "child " + Step(*before.GetChild(i)) + " dropped");
  }
  for (int i = common; i < after.GetChildsCount(); ++i) {
    out.push_back(at + "child " + Step(*after.GetChild(i)) + " added");
  }
}

void Compare(LLF::XmlElement& before, LLF::XmlElement& after, const std::string& path,
             std::vector<std::string>& out) {
  const std::string here = path.empty() ? Step(before) : path + "/" + Step(before);
  // On a name or kind mismatch, text, attributes and children go unchecked: one line covers the
  // whole subtree.
  if (before.IsComment() != after.IsComment() || before.GetName() != after.GetName()) {
    out.push_back(here + ": became " + Step(after));
    return;
  }
  if (Trimmed(before.GetText()) != Trimmed(after.GetText())) {
    out.push_back(here + ": text \"" + Narrow(Trimmed(before.GetText())) + "\" became \"" +
                  Narrow(Trimmed(after.GetText())) + "\"");
  }
  const auto was = Attributes(before);
  const auto is = Attributes(after);
  for (const auto& [name, value] : was) {
    const auto found = is.find(name);
    if (found == is.end()) {
      out.push_back(here + ": " + Narrow(name) + "=\"" + Narrow(value) + "\" dropped");
    } else if (found->second != value) {
      out.push_back(here + ": " + Narrow(name) + "=\"" + Narrow(value) + "\" became \"" +
                    Narrow(found->second) + "\"");
    }
  }
  // Only names missing from `was` are reported here; shared names were handled above.
  for (const auto& [name, value] : is) {
    if (was.count(name) == 0) {
      out.push_back(here + ": " + Narrow(name) + "=\"" + Narrow(value) + "\" added");
    }
  }
  CompareChildren(before, after, here, out);
}

}  // namespace

std::vector<std::string> XmlDifferences(const std::string& before, const std::string& after) {
  LLF::XmlDoc was;
  LLF::XmlDoc is;
  // If the first load fails the second is skipped; either failure yields the single line.
  if (!was.LoadFromFile(LLF::FromOsPath(before)) || !is.LoadFromFile(LLF::FromOsPath(after))) {
    return {before + " or " + after + " does not read as XML"};
  }
  std::vector<std::string> out;
  CompareChildren(*was.GetRoot(), *is.GetRoot(), std::string(), out);
  return out;
}

}  // namespace QmTest
