/*
 * Parses the names of pair-level layers and builds either the level's first scene or the item
 * library, depending on the option word given to Build. Scene mode reads each layer's item number
 * and pane from its name and places one object at its visible bounds. It writes level.xml, plus an
 * empty asset.xml only when the folder has none, and keeps the layers. Export mode cuts every
 * layer first, then writes the object_<n>.png images and asset.xml. It deletes only the layers
 * whose image was saved, and only after asset.xml is written.
 */
#include "builder/PairLevelBuilder.h"

#include <filesystem>
#include <memory>

#include "builder/BuildOutputs.h"
#include "builder/LayerCrop.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/StringUtils.h"
#include "xml/XmlDoc.h"

namespace {

// Nine decimal digits reach at most 999999999, which is below the int maximum, so std::stoi cannot
// overflow.
constexpr size_t kMaxNumberDigits = 9;

void Log(const std::wstring& line) {
  LLF::Log::GetInstance().Write(line);
}

}  // namespace

PairLevelBuilder::ItemName PairLevelBuilder::ParseName(const std::wstring& fileName) {
  ItemName item;
  const std::wstring name = LLF::ExtractFileName(fileName);
  // Both pane tests are case-sensitive; BuildScene places a name with neither word on the right.
  item.left = name.find(L"Left") != std::wstring::npos;
  item.paneNamed = item.left || name.find(L"Right") != std::wstring::npos;
  const size_t underscore = name.find(L'_');
  if (underscore == std::wstring::npos) return item;
  // tail starts at the first "_"; the first "." after it ends the item part, and the one character
  // before that "." is dropped.
  std::wstring tail = name.substr(underscore);
  const size_t dot = tail.find(L'.');
  // The "." must leave a character to cut after the "_".
  if (dot == std::wstring::npos || dot < 2) return item;
  // For "Left_12.png", tail is "_12.png" and dot is 3; tail[2] is '2', a digit, so digitCut is
  // set, and after the erase the tail is "_1" and the number is 1. With "Left_05a.png", the 'a' is
  // cut, leaving "_05" and the number 5.
  item.digitCut = tail[dot - 1] >= L'0' && tail[dot - 1] <= L'9';
  tail.erase(dot - 1);
  // Counts the digits right after "_"; characters after them stay in tail but not in number, so
  // "Right_07bc.png" gives tail "_07b" and number 7.
  size_t digits = 1;
  while (digits < tail.size() && tail[digits] >= L'0' && tail[digits] <= L'9') ++digits;
  // If digits is still 1, no digit follows "_"; for example, "Left_a3.png" leaves "_a" and is not
  // usable.
  if (digits == 1) return item;
  // Nine digits always fit an int; a longer number is not cut to fit.
  if (digits - 1 > kMaxNumberDigits) {
    item.numberTooLong = true;
    return item;
  }
  item.tail = tail;
  item.number = std::stoi(tail.substr(1, digits - 1));
  item.usable = true;
  return item;
}

bool PairLevelBuilder::Build(const std::wstring& folder, const std::vector<std::wstring>& files,
                             const std::wstring& option) {
  Log(L"Level pairs images list:");
  for (const std::wstring& f : files) Log(f);
  // Any option other than "exportImages", including an empty one, builds a scene.
  if (option == L"exportImages") return ExportItems(folder, files);
  return BuildScene(folder, files, LibraryOf(option));
}

// For example, "items.xml" is used as given, while ".xml" is only four characters and falls back
// to kDefaultLibrary.
std::wstring PairLevelBuilder::LibraryOf(const std::wstring& option) {
  // ".xml" alone names no file.
  return option.size() > 4 && LayerCrop::IsXml(option) ? option : std::wstring(kDefaultLibrary);
}

bool PairLevelBuilder::BuildScene(const std::wstring& folder, const std::vector<std::wstring>& files,
                                  const std::wstring& library) {
  BuildOutputs outputs(folder);
  outputs.Plan(L"level.xml");
  // Only level.xml is checked; an asset.xml already present does not stop the scene and is kept
  // below.
  if (!outputs.CheckNothingExists()) return false;
  if (!LayerCrop::LayersFitTheScreen(folder, files, L"Pair scene")) return false;

  LLF::XmlDoc level;
  LLF::XmlElement* root = level.GetRoot()->AddChild(L"level");
  root->AddAttribute(L"type", L"pair");
  root->AddAttribute(L"assetFile", library);
  LLF::XmlElement* scene = root->AddChild(L"scene_01");
  Log(L"Analyzing pairs...");
  // The listing is walked from its end, and objects are added to scene_01 in that order.
  for (size_t i = files.size(); i-- > 0;) {
    if (LayerCrop::IsXml(files[i])) continue;
    const ItemName item = ParseName(files[i]);
    if (item.numberTooLong) {
      Log(L"Warning: \"" + files[i] + L"\" has an item number of more than " +
          std::to_wstring(kMaxNumberDigits) + L" digits. Skipped.");
      continue;
    }
    if (!item.usable) {
      Log(L"Warning: \"" + files[i] + L"\" is not named <Pane>_<number><letter>.<ext>. Skipped.");
      continue;
    }
    if (item.digitCut) {
      Log(L"Warning: \"" + files[i] + L"\" has a digit before its \".\"; it gives item " +
          std::to_wstring(item.number) + L".");
    }
    if (!item.paneNamed) {
      Log(L"Warning: \"" + files[i] + L"\" names neither \"Left\" nor \"Right\"; it lies on the right pane.");
    }
    std::unique_ptr<LLF::Image> layer = LayerCrop::LoadLayer(folder + files[i]);
    // A layer that fails to load stops the build before level.xml is written, so the folder is
    // left unchanged.
    if (!layer) return false;
    const LLF::Rect rect = LayerCrop::VisibleBounds(*layer);
    LLF::XmlElement* object = scene->AddChild(L"object");
    // The image id comes from the parsed number, so item 5 gives levobj_image_005, the same id
    // export mode gives to the layer at place 5 of its listing.
    object->AddAttribute(L"imgName", LLF::Format(L"levobj_image_%03d", item.number));
    object->AddAttribute(L"pane", item.left ? L"left" : L"right");
    object->AddAttribute(L"name", L"levobj_" + item.tail);
    object->AddAttribute(L"pos", std::to_wstring(rect.x) + L"," + std::to_wstring(rect.y));
    object->AddAttribute(L"dims", std::to_wstring(rect.width) + L"," + std::to_wstring(rect.height));
  }
  if (!outputs.WriteXml(level, L"level.xml")) return false;
  // The level list needs an asset.xml in the folder and the game loads its
  // list LEVOBJECTS with the level; the scenes draw on the game's own
  // background, so an empty list does. One already there is kept.
  std::error_code ec;
  // If exists itself fails, ec is set and false is returned, so asset.xml is then written.
  if (std::filesystem::exists(LLF::ToOsPath(folder + L"asset.xml"), ec)) return true;
  LLF::XmlDoc assets;
  assets.GetRoot()->AddChild(L"game")->AddChild(L"assets")->AddChild(L"LEVOBJECTS");
  if (!outputs.WriteXml(assets, L"asset.xml")) {
    // Removes the level.xml written above, so a failed scene leaves no level file.
    outputs.RemoveWritten();
    return false;
  }
  Log(L"The level's asset.xml has been written (an empty LEVOBJECTS list, UTF-8 with its byte-order mark).");
  return true;
}

bool PairLevelBuilder::ExportItems(const std::wstring& folder, const std::vector<std::wstring>& files) {
  struct Item {
    std::wstring file;
    std::wstring output;
    std::wstring id;
    std::unique_ptr<LLF::Image> image;
  };
  // Every layer is cut before anything is written, so one that cannot be
  // loaded leaves the folder as it was.
  BuildOutputs outputs(folder);
  std::vector<Item> items;
  Log(L"Analyzing pairs...");
  // i counts every file, XML ones included, so numbers follow the place in the listing: with
  // [a.png, notes.xml, b.png], a gives object_001.png and b gives object_003.png.
  for (size_t i = files.size(); i-- > 0;) {
    if (LayerCrop::IsXml(files[i])) continue;
    std::unique_ptr<LLF::Image> layer = LayerCrop::LoadLayer(folder + files[i]);
    // Returning here, before anything is planned or written, leaves the folder as it was.
    if (!layer) return false;
    std::unique_ptr<LLF::Image> cut = LayerCrop::Cut(*layer, LayerCrop::VisibleBounds(*layer), true);
    if (!cut) {
      Log(L"Error: Can't save image file \"" + folder + LLF::Format(L"object_%03d.png", int(i + 1)));
      return false;
    }
    Item item{files[i], LLF::Format(L"object_%03d.png", int(i + 1)),
              LLF::Format(L"levobj_image_%03d", int(i + 1)), std::move(cut)};
    outputs.Plan(item.output);
    items.push_back(std::move(item));
  }
  outputs.Plan(L"asset.xml");
  // The outputs are checked only after all cuts succeed, so a name clash also stops the export
  // before any write.
  if (!outputs.CheckNothingExists()) return false;

  LLF::XmlDoc assets;
  LLF::XmlElement* group = assets.GetRoot()->AddChild(L"game")->AddChild(L"assets")->AddChild(L"pairImages");
  for (Item& item : items) {
    // The entry stands even when the save fails; that layer stays.
    BuildOutputs::AddImageAsset(*group, item.id, folder + item.output);
    // Only a layer whose image was saved is consumed, so DeleteConsumed never removes a layer
    // whose object image is missing.
    if (outputs.Save(*item.image, item.output)) outputs.Consume(item.file);
    // Each cut image is freed once its turn is over, so the memory held shrinks as the loop goes
    // on.
    item.image.reset();
  }
  if (!outputs.WriteXml(assets, L"asset.xml")) {
    // On failure, the object images written are removed and no layer is deleted, because
    // DeleteConsumed is not reached.
    outputs.RemoveWritten();
    return false;
  }
  outputs.DeleteConsumed();
  Log(L"Pair level assets have been created!");
  return true;
}
