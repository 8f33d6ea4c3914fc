/*
 * Finds attributes that nothing read and suggests a close known name. UnreadAttributes filters the
 * names present against those read and the format's own, and NearestName ranks candidates with a
 * case-blind edit distance that counts a swap of neighbours as one edit.
 */
#include "properties/AttributeLookups.h"

#include <algorithm>
#include <cwctype>

namespace HLF {

const std::set<std::wstring>& FormatAttributes() {
  static const std::set<std::wstring> names{L"style"};
  return names;
}

std::vector<std::wstring> UnreadAttributes(const std::vector<std::wstring>& present,
                                           const std::set<std::wstring>& read) {
  std::vector<std::wstring> unread;
  for (const std::wstring& name : present) {
    if (!read.count(name) && !FormatAttributes().count(name)) unread.push_back(name);
  }
  return unread;
}

namespace {

// Optimal string alignment distance, letters compared without case (a
// wrong capital is a slip too).
size_t EditDistance(const std::wstring& a, const std::wstring& b) {
  const size_t n = a.size();
  const size_t m = b.size();
  std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1));
  for (size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (size_t j = 0; j <= m; ++j) d[0][j] = j;
  const auto same = [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); };
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      const size_t cost = same(a[i - 1], b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // A swap of two neighbouring letters costs one edit: "spede" to "speed" is 1, not 2.
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1])) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

}  // namespace

std::wstring NearestName(const std::wstring& name, const std::set<std::wstring>& known) {
  std::wstring best;
  // Starting at 3 admits at most two edits. On ties the first name in the set's sorted order
  // stays, since only a strictly smaller distance replaces it. A two-letter name never matches, as
  // 1 * 2 is not under 2.
  size_t bestDistance = 3;
  for (const std::wstring& candidate : known) {
    const size_t distance = EditDistance(name, candidate);
    if (distance < bestDistance && distance * 2 < std::min(name.size(), candidate.size())) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace HLF
