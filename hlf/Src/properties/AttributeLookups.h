#pragma once
// What a control element's attributes are checked against once its class
// has read it: the names its readers looked up (every property table asks
// for each of its attributes, present or not), and the names the layout
// format itself gives meaning to on any control. An attribute outside both
// is one nothing reads (a misspelt name), told with the nearest known
// name when one is close.
#include <set>
#include <string>
#include <vector>

namespace HLF {

// Names that mean something on every control element without a property
// reading them: the style reference.
const std::set<std::wstring>& FormatAttributes();

// Of the attribute names given, those neither read nor the format's own,
// in the order given.
std::vector<std::wstring> UnreadAttributes(const std::vector<std::wstring>& present,
                                           const std::set<std::wstring>& read);

// The known name closest to name by edit distance (a swap of two
// neighbouring letters counts as one edit), when it is close enough to be a
// slip of the hand: at most two edits, and fewer than half the letters.
// Empty when none is.
std::wstring NearestName(const std::wstring& name, const std::set<std::wstring>& known);

}  // namespace HLF
