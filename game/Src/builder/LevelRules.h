#pragma once
// The rules a level keeps for the game to play it as designed: the data
// lint checks every level of a data folder by them (the ship gate), and
// "buildlevel" checks the level it has just built, so the designer reads
// then what the player would meet. Each fault is one sentence in the data
// folder's faults (DataLint::DataFolder) that names the file, the level or
// object, the rule it breaks and what to change.
//
// A level folder is as levels.xml names it ("levels/d2_seek/"), relative to
// the data folder, OS path.
#include <functional>
#include <string>
#include <vector>

#include "datalint/DataFolder.h"
#include "math/Rect.h"

namespace LLF {
class XmlElement;
}

namespace LevelRules {

// The least number of differences of a Mirror level.
constexpr int kMirrorLeastDifferences = 5;
// A Mirror difference is seen when, drawn over its half, it changes at
// least kSeenPixels pixels by more than kSeenStep (of 255) in a colour
// against the other half.
constexpr int kSeenStep = 48;
constexpr int kSeenPixels = 40;
// The names a Seek level lists to find.
constexpr int kSeekListLength = 10;
// The size of the screen every level is drawn on, and of the layers a
// designer exports for it.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// Whether base/relative is a file, every part of relative in that exact
// case (the game's folder may lie on a case-sensitive file system). A link
// that can't be followed is none.
bool ExistsInThatCase(const std::string& base, const std::string& relative);

// Why relative, named from the folder base, leads out of it (an absolute
// name, a ".." past its root, a link on the way to somewhere else), so
// that a copy of the folder lacks what it names; empty when it stays inside
// (a name not there counts by its text and the links it passes).
std::string LeadsOutside(const std::string& base, const std::string& relative);

// Each level element of scripts/game/levels.xml in order, with its day
// ("day1"), but for a level whose folder leads out of the data folder,
// which the list's rule tells of; false when the list does not read.
bool ForEachListedLevel(DataLint::DataFolder& data,
                        const std::function<void(const std::string& day, LLF::XmlElement& level)>& visit);

// The level list: days and levels numbered without gaps, the required
// attributes, names the profiles can hold and once per day, known types,
// wallpapers in range with no gallery page left empty before the last
// award, music lists that exist and a relative folder with its two files.
void LevelList(DataLint::DataFolder& data);

// One Seek level: its files read; it has its background, which covers the
// play area beside the list; its object names are kept by the progress and
// differ; each object's dims lie within its picture; every object to find
// lies in the play area, clear of the list panel, its buttons and the clock
// of the level's own uiPos, and shows at least half of its own pixels; its
// counts give exactly the list's ten names from the objects it has.
void SeekLevel(DataLint::DataFolder& data, const std::string& levelFolder);

// The top of the Mirror screen's button bar (the frame strip at the bottom
// of scripts/game/levui.xml's "level_mirror"), or -1 when it cannot be read.
int MirrorButtonBarTop(DataLint::DataFolder& data);

// One Mirror level: its picture and each difference listed in asset.xml and
// drawn at its region's size, each inside its half, above the button bar
// and apart from the others, each seen (kSeenPixels), and enough of them.
void MirrorLevel(DataLint::DataFolder& data, const std::string& levelFolder);

// One Pair level: the item library its assetFile names lists every item's
// picture; each item complete, with a name the progress keeps, inside its
// pane and above the frame strip; every scene has an odd item to find.
void PairLevel(DataLint::DataFolder& data, const std::string& levelFolder);

// The rules of the level's type ("seek", "mirror", "pair"; others have
// none here).
void Level(DataLint::DataFolder& data, const std::string& levelFolder, const std::string& type);

// Whether a name can be kept in the players' progress: not empty, and no
// control character (an XML attribute cannot hold one).
bool IsKeptName(const std::wstring& name);

// The first character of text that the game's font fontName (a font of
// scripts/fonts.xml) has no glyph for, told as "WHAT "X" holds C (U+XXXX),
// which the font F (FILE) that draws it cannot draw ..."; empty when it
// draws them all, or when the font or its charset cannot be read (that is
// told where it is read). The game draws a character outside a font's
// charset as nothing.
std::string UndrawnCharacter(DataLint::DataFolder& data, const std::wstring& text,
                             const std::wstring& fontName, const std::string& what);

// Whether a level of scripts/game/levels.xml names the folder.
bool IsListed(DataLint::DataFolder& data, const std::string& levelFolder);

}  // namespace LevelRules
