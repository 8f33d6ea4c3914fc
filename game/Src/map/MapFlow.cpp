/*
 * Keeps the level map's resume position in the current profile (stats/playDay and stats/playLev)
 * and makes and removes ZentaLevelMap scenes for the top-level script. LoadLevelPos reads both
 * keys through ReadProfileNumber, checks them against the level list and its progress, and writes
 * -1/-1 back when the position is forgotten or was not stored as it was read. DisposeMap and
 * ReplaceMap share one order: the caller's pointer is cleared before the old map is torn down, and
 * ReplaceMap disposes before it creates.
 */
#include "map/MapFlow.h"

#include <string>

#include "core/Log.h"
#include "core/StringUtils.h"
#include "map/ProfileNumbers.h"
#include "map/ZentaLevelMap.h"
#include "shell/Player.h"

namespace {

const wchar_t kStats[] = L"stats";

const wchar_t kPlayDay[] = L"playDay";
const wchar_t kPlayLev[] = L"playLev";

// A day or level index, -1 for none (stored so when no level is to
// resume); past any list it names none either.
constexpr HLF::NumberRange kPositionRange{-1.0, 99999.0, false};

// The flag is only ever turned false, so after the two calls in LoadLevelPos it is false if either
// key held text that was not taken as it stands. A missing key leaves -1 and the flag as it was.
int ReadPosition(HLF::Player& player, const wchar_t* key, bool& asStored) {
  int position = -1;
  bool fits = true;
  ReadProfileNumber(player, kStats, key, kPositionRange, -1, position, &fits);
  asStored = asStored && fits;
  return position;
}

}  // namespace

void MapFlow::SaveLevelPos(int day, int level) {
  HLF::Player player;
  player.SetVar(kStats, kPlayDay, LLF::ToString(day));
  player.SetVar(kStats, kPlayLev, LLF::ToString(level));
}

void MapFlow::LoadLevelPos(int& day, int& level) {
  bool asStored = true;
  {
    HLF::Player player;
    day = ReadPosition(player, kPlayDay, asStored);
    level = ReadPosition(player, kPlayLev, asStored);
  }
  if (day == -1 || level == -1) {
    // A position that is none is stored as none, so it is told of once.
    if (!asStored) {
      SaveLevelPos(-1, -1);
    }
    day = level = -1;
    return;
  }
  // Example: with 3 days, a stored day 3 fails here because the indexes run 0 to 2; the warning
  // prints it as day 4, counted from 1.
  if (day >= ZentaLevelMap::GetDaysCount() || level >= ZentaLevelMap::GetLevelsCount(day)) {
    LLF::Log::GetInstance().Write(L"Warning: MapFlow - the resume position day " + std::to_wstring(day + 1) +
                                  L", level " + std::to_wstring(level + 1) +
                                  L" names no level of the list; it is forgotten.");
    SaveLevelPos(-1, -1);
    day = level = -1;
    return;
  }
  // A level finished since the position was stored is dropped, so ChooseLevel falls back to the
  // map's selection.
  if (ZentaLevelMap::IsLevelComplete(day, level)) {
    SaveLevelPos(-1, -1);
    day = level = -1;
  }
}

LevelInfo MapFlow::ChooseLevel(ZentaLevelMap* map) {
  int day = -1;
  int level = -1;
  LoadLevelPos(day, level);
  if (day == -1 || level == -1) {
    return map ? map->GetSelectedLevelInfo() : LevelInfo();
  }
  return ZentaLevelMap::GetLevelInfo(day, level);
}

void MapFlow::DisposeMap(ZentaLevelMap*& map) {
  ZentaLevelMap* old = map;
  // The caller's pointer is cleared before any teardown starts.
  map = nullptr;
  if (!old) {
    return;
  }
  // Now, even where the map itself is deleted later.
  old->ReleaseAssets();
  if (HLF::Control* parent = old->GetParent()) {
    parent->RemoveChild(old, true);
  } else {
    delete old;
  }
}

void MapFlow::ReplaceMap(ZentaLevelMap*& map, LLF::MessageReceiver* receiver, HLF::Control* layer) {
  DisposeMap(map);
  map = new ZentaLevelMap(receiver);
  if (layer) {
    layer->AddChild(map);
  }
  map->SetState(ZentaLevelMap::LM_STATE_INIT);
  map->SetVisible(true);
}

void MapFlow::LogUnknownType(const LevelInfo& level) {
  LLF::Log::GetInstance().Write(L"Error: TheZentaScript - the level \"" + level.name + L"\" (day " +
                                LLF::ToString(level.day + 1) + L", level " + LLF::ToString(level.level + 1) +
                                L") has the type \"" + level.type +
                                L"\", which names no play mode; back to the map.");
}
