/*
 * The worker and the bookkeeping of the asset loader. Lists are copied in, either from a file's
 * game / assets element or as an element. Run walks every item of every list in order on the
 * loader's own thread, hands each one by its element name to the images, fonts or sound manager,
 * and queues a progress message after each item and a closing one at the end. Each loader keeps
 * its messages in a deque under its own mutex. A process-wide registry maps serial numbers to
 * living loaders, so main-thread delivery looks the loader up again before every message. The
 * lists must stay untouched while the thread runs.
 */
#include "shell/AssetsLoader.h"

#include <exception>
#include <map>

#include "core/Exception.h"
#include "core/Log.h"
#include "core/StringUtils.h"
#include "font/FontsManager.h"
#include "image/ImagesManager.h"
#include "math/Point.h"
#include "model/XmlDocEx.h"
#include "properties/ElementAttributes.h"
#include "sound/SoundSystem.h"

namespace HLF {

namespace {

// The charset a font item gets when it has no "charset" attribute.
const wchar_t* const kDefaultCharset = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.!";

// The living loaders by serial number, so the main thread's delivery can
// tell a loader a receiver destroyed from a new one at the same address.
struct Registry {
  // Guards both the map and nextSerial; the constructor, the destructor and delivery all take it.
  LLF::Mutex lock;
  std::map<uint64_t, AssetsLoader*> loaders;
  // Serials only grow, so none is reused: a later loader built at a freed address still gets a
  // different key.
  uint64_t nextSerial = 1;
};

// A function-local static, so the registry exists on first use, whatever the order of static
// initialisation.
Registry& Loaders() {
  static Registry registry;
  return registry;
}

// The attribute's text, or def when the element has no such attribute.
std::wstring Text(const LLF::XmlElement& item, const wchar_t* name, const wchar_t* def) {
  return item.GetAttribute(name, std::wstring(def)).GetValue();
}

// cells and loops divide the picture: each at least a pixel wide and high.
unsigned CellCount(const LLF::XmlElement& item, const wchar_t* attribute, unsigned pixels) {
  // The upper bound is the picture's size in pixels, but at least 1. A 64-pixel-wide image gets
  // the range 1 to 64; a 0-pixel one still gets 1 to 1. The default is 1.
  const NumberRange range{1.0, static_cast<double>(pixels > 1 ? pixels : 1)};
  return ReadNumber(item, attribute, range, 1u);
}

// Volumes in percent; the factor applied to them in percent as well.
constexpr NumberRange kVolumeRange{0.0, 100.0};
// volumeKoeff may go up to ten times full volume.
constexpr NumberRange kVolumeFactorRange{0.0, 1000.0};

}  // namespace

AssetsLoader::AssetsLoader() {
  Registry& registry = Loaders();
  LLF::MutexLock lock(registry.lock);
  // Registered under the lock from construction on, so DeliverAllQueued can see the loader as soon
  // as it exists.
  _serial = registry.nextSerial++;
  registry.loaders[_serial] = this;
}

AssetsLoader::~AssetsLoader() {
  // Terminate comes first, so the worker can post nothing more into this object. Once the entry is
  // erased, DeliverQueuedOf finds no loader under the serial and stops.
  Terminate();
  Registry& registry = Loaders();
  LLF::MutexLock lock(registry.lock);
  registry.loaders.erase(_serial);
}

std::wstring AssetsLoader::Dump() const {
  return L"AssetsLoader";
}

std::vector<LLF::XmlElement>& AssetsLoader::GetLists() {
  return _lists;
}

bool AssetsLoader::CanChangeLists(const wchar_t* operation) const {
  // Run reads _lists and _listFiles without a lock, so they may change only while the thread is
  // not running.
  if (!IsRunning()) {
    return true;
  }
  LLF::Log::GetInstance().Write(std::wstring(L"Error: AssetsLoader::") + operation +
                                L" - the lists can't change while they are loading.");
  return false;
}

bool AssetsLoader::SetListFromFile(const std::wstring& file, const std::wstring& listName) {
  if (!CanChangeLists(L"SetListFromFile")) {
    return false;
  }
  // _listFiles stays index-aligned with _lists, one entry per list, so both are cleared together.
  _lists.clear();
  _listFiles.clear();
  return AddListFromFile(file, listName);
}

bool AssetsLoader::SetList(const LLF::XmlElement* list) {
  if (!CanChangeLists(L"SetList")) {
    return false;
  }
  _lists.clear();
  _listFiles.clear();
  return AddList(list);
}

bool AssetsLoader::AddList(const LLF::XmlElement* list) {
  if (!list || !CanChangeLists(L"AddList")) {
    return false;
  }
  _lists.push_back(*list);
  // An element handed over directly has no file, so its entry is empty.
  _listFiles.emplace_back();
  return true;
}

bool AssetsLoader::AddListFromFile(const std::wstring& file, const std::wstring& listName) {
  XmlDocEx doc;
  if (!doc.LoadFromFile(file)) {
    return false;
  }
  LLF::XmlElement* game = doc.GetRoot()->FindChild(L"game");
  if (!game) {
    return false;
  }
  LLF::XmlElement* assets = game->FindChild(L"assets");
  if (!assets) {
    LLF::Log::GetInstance().Write(L"Error: Can't find assets child in file \"" + file + L"\"");
    return false;
  }
  LLF::XmlElement* list = assets->FindChild(listName);
  if (!list) {
    LLF::Log::GetInstance().Write(L"Error: Can't find asset \"" + listName + L"\" in file \"" + file + L"\"");
    return false;
  }
  // AddList refuses while the thread runs and pushes an empty file name, which is replaced only
  // once the copy has been appended.
  if (!AddList(list)) {
    return false;
  }
  _listFiles.back() = file;
  return true;
}

int AssetsLoader::Run(int /*argument*/) {
  // No lists means no messages at all, not even a closing one.
  if (_lists.empty()) {
    return 0;
  }
  // Every child counts, comments and unknown kinds too, so done reaches total exactly at the last
  // item. Lists of 3 and 5 children give progress 1/8 up to 8/8, then a closing message with 8, 8
  // and the text "2".
  int total = 0;
  for (const LLF::XmlElement& list : _lists) {
    total += list.GetChildsCount();
  }
  int done = 0;
  // Reset on each run, so IsLoadFailed reports only the last run.
  _loadFailed.store(false);
  for (size_t index = 0; index < _lists.size(); ++index) {
    const LLF::XmlElement& list = _lists[index];
    // Holds this list's file while its items load, so lines about its numbers can name the file
    // (empty for element lists).
    const ReadingFile reading(_listFiles[index]);
    for (int i = 0; i < list.GetChildsCount(); ++i) {
      // Checked before each item: a stop returns without the closing message.
      if (StopRequested()) {
        return 0;
      }
      const LLF::XmlElement& item = *list.GetChild(i);
      const std::wstring& kind = item.GetName();
      try {
        if (item.IsComment()) {
          // counted, nothing to load
        } else if (kind == L"image") {
          LoadImageAsset(item);
        } else if (kind == L"font") {
          LoadFontAsset(item);
        } else if (kind == L"music") {
          LoadMusicAsset(item);
        } else if (kind == L"sound") {
          LoadSoundAsset(item);
        }
      } catch (const LLF::Exception&) {
        _loadFailed.store(true);  // the exception has logged itself
      } catch (const std::exception& e) {
        _loadFailed.store(true);
        LLF::Log::GetInstance().Write(L"Error: AssetsLoader - loading \"" + Text(item, L"src", L"") +
                                      L"\" failed: " + LLF::AnsiToWide(e.what()));
      }
      ++done;
      // The text is the index of the list being loaded, e.g. "1" for the second list.
      Post(ASSETS_MSG_PROGRESS, done, total, LLF::ToString(static_cast<unsigned>(index)));
    }
  }
  Post(_loadFailed.load() ? ASSETS_MSG_DONE_FAILED : ASSETS_MSG_DONE, total, total,
       LLF::ToString(static_cast<unsigned>(_lists.size())));
  return 0;
}

void AssetsLoader::LoadImageAsset(const LLF::XmlElement& item) {
  LLF::Image* image = LLF::ImagesManager::GetInstance().LoadImage(Text(item, L"src", L""),
                                                                  Text(item, L"name", L""), false, true);
  if (!image) {
    _loadFailed.store(true);
    return;
  }
  // Cells and loops are each bounded by the image's own width and height.
  image->SetCellsCount(CellCount(item, L"cells", image->GetWidth()), true);
  image->SetLoopsCount(CellCount(item, L"loops", image->GetHeight()), true);
}

void AssetsLoader::LoadFontAsset(const LLF::XmlElement& item) {
  LLF::Font* font = LLF::FontsManager::GetInstance().LoadFont(
      Text(item, L"src", L""), ReadNumber(item, L"height", NumberRange{1.0, 1024.0}, 14),
      Text(item, L"charset", kDefaultCharset), Text(item, L"name", L""), false, true, LLF::Point(2, 2));
  if (!font) {
    _loadFailed.store(true);
  }
}

void AssetsLoader::LoadSoundAsset(const LLF::XmlElement& item) {
  if (!LLF::SoundSystem::GetInstance().LoadSound(
          Text(item, L"src", L""), item.GetAttribute(L"looped", false).AsBool() ? 1 : 0,
          ReadNumber(item, L"volume", kVolumeRange, 100.0f),
          ReadNumber(item, L"volumeKoeff", kVolumeFactorRange, 100.0f), Text(item, L"name", L""), false)) {
    _loadFailed.store(true);
  }
}

void AssetsLoader::LoadMusicAsset(const LLF::XmlElement& item) {
  if (!LLF::SoundSystem::GetInstance().LoadMusic(
          Text(item, L"src", L""), item.GetAttribute(L"looped", false).AsBool() ? 1 : 0,
          ReadNumber(item, L"volume", kVolumeRange, 100.0f),
          ReadNumber(item, L"volumeKoeff", kVolumeFactorRange, 100.0f), Text(item, L"name", L""), false)) {
    _loadFailed.store(true);
  }
}

void AssetsLoader::UnloadAssets() {
  // Stopping the run first means no item gets loaded after the loop below has already passed it.
  Terminate();
  LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();
  LLF::FontsManager& fonts = LLF::FontsManager::GetInstance();
  LLF::SoundSystem& sound = LLF::SoundSystem::GetInstance();
  for (const LLF::XmlElement& list : _lists) {
    for (int i = 0; i < list.GetChildsCount(); ++i) {
      const LLF::XmlElement& item = *list.GetChild(i);
      if (item.IsComment()) {
        continue;
      }
      // A name the manager cannot find (never loaded, or freed already) is skipped, so a second
      // call frees nothing.
      const std::wstring name = Text(item, L"name", L"");
      const std::wstring& kind = item.GetName();
      if (kind == L"image") {
        if (LLF::Image* image = images.FindResource(name)) {
          images.FreeImage(image);
        }
      } else if (kind == L"font") {
        if (LLF::Font* font = fonts.FindResource(name)) {
          fonts.FreeFont(font);
        }
      } else if (kind == L"music") {
        if (LLF::Music* music = sound.GetMusic(name)) {
          sound.FreeMusic(music);
        }
      } else if (kind == L"sound") {
        if (LLF::Sound* soundObject = sound.GetSound(name)) {
          sound.FreeSound(soundObject);
        }
      }
    }
  }
}

void AssetsLoader::Post(int code, int primary, int secondary, const std::wstring& text) {
  // Called from the worker thread. It only queues the message; receivers are reached later by
  // DeliverQueuedOf on the main thread.
  LLF::MutexLock lock(_queueLock);
  _queue.emplace_back(this, code, 0, primary, secondary, text);
}

size_t AssetsLoader::GetQueuedCount() const {
  LLF::MutexLock lock(_queueLock);
  return _queue.size();
}

size_t AssetsLoader::DeliverQueued() {
  return DeliverQueuedOf(_serial);
}

size_t AssetsLoader::DeliverAllQueued() {
  std::vector<uint64_t> serials;
  {
    Registry& registry = Loaders();
    // The serials are copied under the lock and delivered after the lock is released, because
    // receivers may make or destroy loaders. The map is ordered by serial, so loaders are served
    // in the order they were made.
    LLF::MutexLock lock(registry.lock);
    for (const auto& [serial, loader] : registry.loaders) {
      serials.push_back(serial);
    }
  }
  size_t delivered = 0;
  for (uint64_t serial : serials) {
    delivered += DeliverQueuedOf(serial);
  }
  return delivered;
}

size_t AssetsLoader::DeliverQueuedOf(uint64_t serial) {
  Registry& registry = Loaders();
  size_t delivered = 0;
  for (;;) {
    AssetsLoader* loader = nullptr;
    LLF::Message msg;
    {
      // Asked afresh before each message: the last one's receiver may have
      // destroyed the loader.
      LLF::MutexLock lock(registry.lock);
      // A serial whose loader has been destroyed in the meantime ends its delivery here.
      const auto it = registry.loaders.find(serial);
      if (it == registry.loaders.end()) {
        break;
      }
      loader = it->second;
      // The registry lock is always taken before the queue lock, and both are released before
      // Send.
      LLF::MutexLock queueLock(loader->_queueLock);
      if (loader->_queue.empty()) {
        break;
      }
      msg = loader->_queue.front();
      loader->_queue.pop_front();
    }
    // msg is a copy taken off the queue, so it outlives a loader that its receiver destroys.
    loader->Send(&msg);
    ++delivered;
  }
  return delivered;
}

}  // namespace HLF
