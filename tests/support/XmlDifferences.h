#pragma once
// What differs between two XML files in meaning: each element's name, its
// attributes (in any order), its text and comments (spaces at the ends
// left out) and its children in order, from the document element down; the
// XML declaration, line breaks and indentation do not count. Each
// difference is one line naming where it lies, e.g.
// "game/dialog[box]/button[ok]: textColor="1,2,3,255" added". Empty when
// both files mean the same; a file that does not read gives one line.
#include <string>
#include <vector>

namespace QmTest {

std::vector<std::string> XmlDifferences(const std::string& before, const std::string& after);

}  // namespace QmTest
