#pragma once
// The rules the game's data must keep for a level to play, in one place:
// the data lint checks a whole data folder against them (the ship gate),
// and "buildlevel" checks the level it has just built, so the designer
// reads then what the game would say in play. Each fault is one line that
// names where it is and states the rule it breaks.
//
// Folders are OS paths; the data folder ends with '/' (empty: the current
// folder, as the game runs); a level folder is as levels.xml names it
// ("levels/d2_seek/"), relative to the data folder.
#include <functional>
#include <string>
#include <vector>

namespace LLF {
class XmlElement;
}

namespace LevelRules {

// The least number of differences of a Mirror level.
constexpr int kMirrorLeastDifferences = 5;
// The names a Seek level lists to find.
constexpr int kSeekListLength = 10;

// Whether base/relative is a file, every part of relative in that exact
// case (the game's folder may lie on a case-sensitive file system).
bool ExistsInThatCase(const std::string& base, const std::string& relative);

// Each level element of scripts/game/levels.xml in order, with its day
// ("day1") and its own element name ("level2"); false when the list does
// not read.
bool ForEachListedLevel(const std::string& dataFolder,
                        const std::function<void(const std::string& day, LLF::XmlElement& level)>& visit);

// The level list: days and levels numbered without gaps, the required
// attributes, names the profiles can hold and once per day, known types,
// wallpapers in range with no gallery page left empty before the last
// award, music lists that exist and a folder with its two files.
std::vector<std::string> LevelListFaults(const std::string& dataFolder);

// One Seek level: its files read, its object names differ, each object's
// dims lie within its picture, and its counts give exactly the list's ten
// names from the objects it has.
std::vector<std::string> SeekLevelFaults(const std::string& dataFolder, const std::string& levelFolder);

// The top of the Mirror screen's button bar (the frame strip at the bottom
// of scripts/game/levui.xml's "level_mirror"), or -1 when it cannot be read.
int MirrorButtonBarTop(const std::string& dataFolder);

// One Mirror level: its picture and each difference listed in asset.xml and
// drawn at its region's size, each inside its half, above the button bar
// and apart from the others, and enough of them.
std::vector<std::string> MirrorLevelFaults(const std::string& dataFolder, const std::string& levelFolder);

// What "buildlevel" tells after building a level of the type ("seek",
// "mirror", "pair") in the folder: the faults of the level by the rules
// above, and a line when levels.xml does not list it yet.
std::vector<std::string> BuiltLevelWarnings(const std::string& dataFolder, const std::string& levelFolder,
                                            const std::string& type);

}  // namespace LevelRules
