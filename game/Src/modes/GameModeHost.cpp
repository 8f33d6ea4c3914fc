/*
 * Keeps at most one play mode, made from a process-wide table of factories keyed by level type
 * that starts as BuiltInTypes. StartLevel drops any previous mode, then makes and loads the new
 * one. Only a mode that loaded is kept and given the receiver; any failure is logged, clears the
 * resume position and leaves no mode. Update and Win pass straight to the running mode. When the
 * mode reports code 0 or 2, OnModeMessage queues it for later deletion, because it is still inside
 * its own send; Release and the destructor delete it at once, unsaved.
 */
#include "modes/GameModeHost.h"

#include <map>

#include "core/FileFaults.h"
#include "core/Log.h"
#include "core/Message.h"
#include "core/MessageReceiver.h"
#include "map/MapFlow.h"
#include "map/ZentaLevelMap.h"
#include "math/Color.h"
#include "model/GameServices.h"
#include "modes/GameMode.h"
#include "render/IRenderSystem.h"
#include "render/RendersManager.h"

namespace {

// A function-local static, so the table is built from BuiltInTypes on the first call of any of the
// static members below.
std::map<std::wstring, GameModeHost::Factory>& Types() {
  static std::map<std::wstring, GameModeHost::Factory> types = GameModeHost::BuiltInTypes();
  return types;
}

}  // namespace

GameModeHost::~GameModeHost() {
  Release();
}

void GameModeHost::RegisterType(const std::wstring& type, Factory factory) {
  Types()[type] = std::move(factory);
}

void GameModeHost::UnregisterType(const std::wstring& type) {
  Types().erase(type);
}

bool GameModeHost::IsTypeRegistered(const std::wstring& type) {
  return Types().count(type) > 0;
}

std::vector<std::wstring> GameModeHost::TypeNames() {
  std::vector<std::wstring> names;
  for (const auto& [type, factory] : Types()) names.push_back(type);
  return names;
}

bool GameModeHost::StartLevel(const LevelInfo& info, LLF::MessageReceiver* receiver) {
  Release();
  LLF::Log& log = LLF::Log::GetInstance();
  const auto it = Types().find(info.type);
  // A type whose registered factory is an empty std::function counts as unknown, as does a factory
  // that returns null.
  GameMode* made = it != Types().end() && it->second ? it->second() : nullptr;
  if (!made) {
    log.Write(L"Error: Unknown level type \"" + info.type + L"\" of level \"" + info.name +
              L"\"; back to the map.");
    LLF::FileFaultWatch::Report(
        ZentaLevelMap::kLevelsFile,
        L"the level \"" + info.name + L"\" has the type \"" + info.type + L"\", which no play mode takes");
    // Clearing the level position keeps the main menu from resuming a level that cannot start.
    MapFlow::SaveLevelPos(-1, -1);
    return false;
  }
  if (!made->LoadLevel(info)) {
    // Nothing is saved for a level that did not load: its progress would
    // be made up.
    log.Write(L"Error: Can't load level \"" + info.name + L"\" from " + info.folder + L"; back to the map.");
    // The mode never became mode and has no receiver yet, so it is deleted at once rather than
    // later.
    delete made;
    MapFlow::SaveLevelPos(-1, -1);
    return false;
  }
  mode = made;
  if (receiver) {
    mode->AddReceiver(receiver);
  }
  return true;
}

void GameModeHost::Update(unsigned dt) {
  if (mode) {
    mode->Update(dt);
  }
}

int GameModeHost::OnModeMessage(const LLF::Message& msg, LLF::MessageReceiver* receiver) {
  // Only messages whose sender is the running mode count; anything else gives -1 and changes
  // nothing.
  if (!mode || msg.GetSender() != mode) {
    return -1;
  }
  const int code = msg.GetCode();
  if (code != GameMode::GM_MSG_TO_MENU && code != GameMode::GM_MSG_TO_MAP) {
    return -1;
  }
  if (LLF::IRenderSystem* rs = LLF::RendersManager::GetInstance().GetCurrentRender()) {
    rs->SetFadeColor(LLF::Color(0, 0, 0, 255));
  }
  if (receiver) {
    mode->RemoveReceiver(receiver);
  }
  // Forgetting the pointer right away means Update, Win and SaveRunningLevel no longer reach a
  // mode that is waiting to be deleted.
  HLF::GameServices::DeleteLater(mode);
  mode = nullptr;
  return code;
}

bool GameModeHost::SaveRunningLevel() {
  if (!mode) {
    return true;
  }
  mode->SaveOnClose();
  return true;
}

void GameModeHost::Win() {
  if (mode) {
    mode->Win();
  }
}

void GameModeHost::Release() {
  delete mode;
  mode = nullptr;
}
