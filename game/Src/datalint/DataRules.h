#pragma once
// The rules a data folder keeps for the game to play it as designed, in one
// place: "datalint" runs them on a folder (a designer's ship gate), the
// suite's lint test runs them on the shipped data and on its broken
// fixtures, and "buildlevel" checks each level it builds by the level
// rules (builder/LevelRules). Every fault is one sentence in the folder's
// faults.
#include <string>
#include <vector>

#include "datalint/DataFolder.h"

namespace DataLint {

// Every XML file parses; every "#name;" it uses is a variable it defines or
// includes; every attribute that names a file names a relative path that
// exists, in that exact case, beside the folder's root or the XML file.
void FileRules(DataFolder& data);
// The level list and each listed level by the rules of its type.
void EveryLevel(DataFolder& data);
// What the screens name: the play modes' layouts, particles and effects,
// the map and story pages against the level list, the gallery, and the
// boards inside their frames.
void ScreenRules(DataFolder& data);
// Every list of every asset registry loads, and every control element
// builds through the control factory with its captions inside it and its
// pictures at their stated size. Needs the game started on the folder (its
// classes registered, its styles and fonts loaded, the folder current).
void GameRules(DataFolder& data);

// Each listed level loaded by the play mode of its type, as the game loads
// it: every error or warning line of the loading is a fault, unless the
// level rules have named the same attribute and value already. Needs the
// game started on the folder, and no other level's pictures loaded.
void LevelLoads(DataFolder& data);

// Every rule above on the folder, the game started for the last ones; the
// faults in order.
std::vector<std::string> CheckFolder(const std::string& folder);

}  // namespace DataLint
