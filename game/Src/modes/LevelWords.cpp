/*
 * Holds the fixed word lists that attributes of the level files may take, and checks elements
 * against them. CheckAttributes flags each attribute whose name is outside a known list and
 * suggests the nearest name. Check flags a value that is outside a word list. Both write their
 * line through HLF::WriteWordLine and answer false on any mismatch; neither removes or changes
 * anything itself.
 */
#include "modes/LevelWords.h"

#include <set>

#include "properties/AttributeLookups.h"
#include "properties/NumberRange.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlElement.h"

namespace LevelWords {

// Each list is a function-local static, built on first use and returned by reference. A word's
// position in its list is what Find returns.
const List& SeekDisplayModes() {
  static const List words = {L"normal", L"grey", L"dark", L"silhouette"};
  return words;
}

const List& SeekListSides() {
  static const List words = {L"left", L"right"};
  return words;
}

const List& SeekObjectClasses() {
  static const List words = {L"unplayable", L"unknown", L"easy", L"normal", L"difficult", L"priority"};
  return words;
}

const List& PairPanes() {
  static const List words = {L"left", L"right"};
  return words;
}

const List& JigsawLevelAttributes() {
  static const List names = {L"imageFile", L"cols", L"rows"};
  return names;
}

const List& PuzzleLevelAttributes() {
  static const List names = {L"imageFile", L"colsRows"};
  return names;
}

// For SeekListSides this gives "which is none of left, right (in that case)".
std::wstring NoneOf(const List& words) {
  return L"which is none of " + Text(words) + L" (in that case)";
}

// Null attributes are skipped. With an empty known list, every attribute is flagged. The scan goes
// on after a mismatch, so one call writes a line for each unknown name.
bool CheckAttributes(LLF::XmlElement& element, const List& known) {
  bool all = true;
  const std::set<std::wstring> names(known.begin(), known.end());
  for (int i = 0; i < element.GetAttributesCount(); ++i) {
    const LLF::XmlAttribute* attribute = element.GetAttribute(i);
    if (!attribute || names.count(attribute->GetName())) continue;
    all = false;
    // An empty nearest name leaves the "did you mean" part out.
    const std::wstring nearest = HLF::NearestName(attribute->GetName(), names);
    const std::wstring name = attribute->GetName();
    HLF::WriteWordLine(HLF::NumberSource{{}, &element, {}, name}, attribute->GetValueView(),
                       L"which nothing reads" +
                           (nearest.empty() ? std::wstring() : L" (did you mean " + nearest + L"?)") +
                           L"; the element takes " + Text(known),
                       L"it is left out.");
  }
  return all;
}

// {"left", "right"} gives "left, right"; an empty list gives an empty string.
std::wstring Text(const List& words) {
  std::wstring text;
  for (const std::wstring& word : words) text += (text.empty() ? L"" : L", ") + word;
  return text;
}

// An exact, case-sensitive match; the first one found wins, and -1 means the word is absent.
int Find(const List& words, std::wstring_view word) {
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == word) return static_cast<int>(i);
  }
  return -1;
}

bool Check(const LLF::XmlElement& element, const wchar_t* attribute, const List& words,
           const std::wstring& instead, std::wstring_view file) {
  const LLF::XmlAttribute* found = element.GetAttribute(std::wstring(attribute));
  // A missing attribute passes, since only a present value is checked. Unlike CheckAttributes, the
  // line names the file.
  if (!found || Find(words, found->GetValueView()) >= 0) return true;
  HLF::WriteWordLine(HLF::NumberSource{file, &element, {}, attribute}, found->GetValueView(), NoneOf(words),
                     instead);
  return false;
}

}  // namespace LevelWords
