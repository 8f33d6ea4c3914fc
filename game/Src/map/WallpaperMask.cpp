/*
 * Reads and writes the unlocked-wallpaper string stats/wallpapers of the current profile through a
 * new HLF::Player on each call; a missing string is created as all "0" on the first read.
 */
#include "map/WallpaperMask.h"

#include "map/ProfileNumbers.h"
#include "shell/Player.h"

namespace {
const wchar_t kStats[] = L"stats";
const wchar_t kWallpapers[] = L"wallpapers";
}  // namespace

std::wstring ReadWallpaperMask() {
  HLF::Player player;
  bool found = false;
  std::wstring mask = ReadProfileMask(player, kStats, kWallpapers, kWallpaperCount, found);
  if (!found) {
    mask.assign(kWallpaperCount, L'0');
    WriteWallpaperMask(mask);
  }
  return mask;
}

void WriteWallpaperMask(const std::wstring& mask) {
  HLF::Player player;
  player.SetVar(kStats, kWallpapers, mask);
}
