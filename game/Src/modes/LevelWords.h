#pragma once
// The words a level file gives where its reader knows only a few (a Seek
// scene's mode, the side of its list, an object's class, a Pair item's
// pane): each list is the reader's own, in the one case it takes, and the
// data lint checks the files against the same lists. A word outside its
// list is taken as the reader's fallback, with one warning line naming the
// file, the element, the attribute, the value and the words.
#include <string>
#include <string_view>
#include <vector>

namespace LLF {
class XmlElement;
}

namespace LevelWords {

using List = std::vector<std::wstring>;

// A Seek scene's display modes, by GameModeSeek::DisplayMode.
const List& SeekDisplayModes();
// The sides a Seek list stands on.
const List& SeekListSides();
// A Seek object's classes, by SeekModeManager's class.
const List& SeekObjectClasses();
// The panes of a Pair scene.
const List& PairPanes();

// The attributes a Jigsaw and a Puzzle level's element is read by.
const List& JigsawLevelAttributes();
const List& PuzzleLevelAttributes();

// "left, right".
std::wstring Text(const List& words);
// The word's place in words; -1 when it is none of them.
int Find(const List& words, std::wstring_view word);

// Whether the element's attribute, when it is there, is one of words; when
// it is not, one warning line (file: the one being read, or the one given)
// ending in what is done instead.
bool Check(const LLF::XmlElement& element, const wchar_t* attribute, const List& words,
           const std::wstring& instead, std::wstring_view file = {});

// "which is none of left, right (in that case)", the clause of the lines.
std::wstring NoneOf(const List& words);

// Each attribute of the element that is none of known (a misspelt "colz")
// has one warning line naming the nearest known name when one is close;
// it is left out. False when there is one.
bool CheckAttributes(LLF::XmlElement& element, const List& known);

}  // namespace LevelWords
