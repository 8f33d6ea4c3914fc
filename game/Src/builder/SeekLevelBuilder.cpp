#include "builder/SeekLevelBuilder.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>

#include "builder/BuildOutputs.h"
#include "builder/LayerCrop.h"
#include "builder/LevelRules.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/StringUtils.h"
#include "image/ImagesManager.h"
#include "pictures/PanelBackdrop.h"
#include "xml/XmlDoc.h"

namespace {

void Log(const std::wstring& line) {
  LLF::Log::GetInstance().Write(line);
}

// The picture under the list panel, and its name in the level's assets,
// which the level screen shows there.
const wchar_t kPanelBackdrop[] = L"panel_backdrop.png";
const wchar_t kPanelBackdropAsset[] = L"seek_panel_backdrop";

struct Layer {
  std::wstring file;
  std::wstring name;
  int flag = 1;
  bool background = false;
  std::wstring output;  // the cut image's file
  std::wstring assetId;
  std::wstring assetFile;
};

// What stands under the list panel (on the right, where the level file
// puts it) of the background layer, the whole screen: the layer's own
// picture there, and where the layer is clear the scene beside the panel
// going on. Null, with the error line, when the layer does not read.
std::unique_ptr<LLF::Image> PanelBackdropOf(const std::wstring& layerFile) {
  // Read once more, quietly: cutting it has told what there is to tell.
  std::unique_ptr<LLF::Image> layer(LLF::ImagesManager::GetInstance().LoadImage(layerFile, L"", true, true));
  if (!layer) {
    Log(L"Error: Can't open image file \"" + layerFile + L"\"");
    return nullptr;
  }
  PanelBackdrop::Pixels screen;
  screen.width = int(layer->GetWidth());
  screen.height = int(layer->GetHeight());
  screen.rgba.resize(size_t(screen.width) * size_t(screen.height) * 4);
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      LLF::Color c;
      layer->GetPixel(&c, x, y);
      uint8_t* p = &screen.rgba[(size_t(y) * size_t(screen.width) + size_t(x)) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = layer->GetFormat() == LLF::IMGFORMAT_R8G8B8A8 ? c.a : 255;
    }
  }
  const PanelBackdrop::Pixels strip = PanelBackdrop::UnderPanel(screen, false);
  if (strip.width <= 0) {
    Log(L"Error: Can't make the panel's backdrop of \"" + layerFile + L"\"");
    return nullptr;
  }
  auto backdrop =
      std::make_unique<LLF::Image>(unsigned(strip.width), unsigned(strip.height), LLF::IMGFORMAT_R8G8B8A8);
  for (int y = 0; y < strip.height; ++y) {
    std::copy_n(&strip.rgba[size_t(y) * size_t(strip.width) * 4], size_t(strip.width) * 4,
                backdrop->GetRow(unsigned(y)));
  }
  return backdrop;
}

}  // namespace

void SeekLevelBuilder::LayerName(const std::wstring& fileName, std::wstring& name, int& flag) {
  name = LLF::ExtractFileName(fileName);
  const size_t underscore = name.rfind(L'_');
  if (underscore != std::wstring::npos) name.erase(0, underscore + 1);
  const size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos) name.erase(dot);
  if (!name.empty()) name[0] = wchar_t(std::towupper(std::wint_t(name[0])));
  flag = 1;
  const size_t n = name.size();
  if (n > 3 && name[n - 1] >= L'0' && name[n - 1] <= L'9' && name[n - 2] == L'-' && name[n - 3] == L'-') {
    flag = name[n - 1] - L'0';
    name.erase(n - 3);
  }
}

std::wstring SeekLevelBuilder::FlagWord(int flag) {
  static const wchar_t* const kWords[] = {L"unplayable", L"unknown",   L"easy",
                                          L"normal",     L"difficult", L"priority"};
  return flag >= 0 && flag < int(std::size(kWords)) ? kWords[flag] : L"";
}

bool SeekLevelBuilder::Build(const std::wstring& folder, const std::vector<std::wstring>& files) {
  Log(L"Level pieces images list:");
  for (const std::wstring& f : files) Log(f);
  Log(L"Analyzing pieces...");

  BuildOutputs outputs(folder);
  std::vector<Layer> layers;
  std::map<std::wstring, std::wstring> fileOfName;  // lower-case name -> its layer
  bool hasBackground = false;
  for (size_t i = files.size(); i-- > 0;) {
    if (LayerCrop::IsXml(files[i])) continue;
    Layer layer;
    layer.file = files[i];
    LayerName(files[i], layer.name, layer.flag);
    if (!LevelRules::IsKeptName(layer.name)) {
      Log(L"Error: Layer \"" + files[i] +
          L"\" gives an empty name or one with a control character, which the players' progress cannot keep; "
          L"name it ANYTHING_Name.png. Nothing has been built.");
      return false;
    }
    const auto [first, unique] = fileOfName.emplace(LLF::StrToLower(layer.name), files[i]);
    if (!unique) {
      // The layer stays in the folder: it was not used.
      Log(L"Warning: Name \"" + layer.name + L"\" already exists in level. Skipped. (\"" + files[i] +
          L"\" and \"" + first->second + L"\" give it; names differ whatever their case.)");
      continue;
    }
    layer.background = layer.name == L"Base";
    if (layer.background) {
      layer.output = L"background.png";
      layer.assetId = L"background";
      layer.assetFile = L"background.jpg";
      hasBackground = true;
    } else {
      layer.output = LLF::Format(L"object_%04d.png", int(i));
      layer.assetId = LLF::Format(L"levobj_image_%04d", int(i));
      layer.assetFile = layer.output;
    }
    outputs.Plan(layer.output);
    layers.push_back(layer);
  }
  if (hasBackground) {
    outputs.Plan(L"background.jpg");
    outputs.Plan(kPanelBackdrop);
  }
  outputs.Plan(L"level.xml");
  outputs.Plan(L"asset.xml");
  if (!outputs.CheckNothingExists()) return false;
  if (!hasBackground) {
    // Another layer would become an object as large as the scene, drawn
    // over the others, and the level would have no background.
    std::wstring found;
    for (const Layer& layer : layers) found += (found.empty() ? L"" : L", ") + layer.name;
    Log(L"Error: No layer is the background: a Seek level needs one whose name ends in \"_base\" (as "
        L"scene_base.png). The layer names found: " +
        found + L". Nothing has been built.");
    return false;
  }
  if (!LayerCrop::LayersFitTheScreen(folder, files, L"Seek")) return false;

  LLF::XmlDoc level;
  LLF::XmlElement* root = level.GetRoot()->AddChild(L"level");
  for (const auto& [attribute, value] : {std::pair{L"type", L"seek"},
                                         {L"uiPos", L"right"},
                                         {L"mode", L"normal"},
                                         {L"seekEasy", L"3"},
                                         {L"seekNormal", L"5"},
                                         {L"seekDifficult", L"2"}}) {
    root->AddAttribute(attribute, value);
  }
  LLF::XmlDoc assets;
  LLF::XmlElement* group = assets.GetRoot()->AddChild(L"game")->AddChild(L"assets")->AddChild(L"LEVOBJECTS");

  bool ok = true;
  bool backdropWritten = false;
  for (const Layer& layer : layers) {
    LLF::Rect rect;
    if (!LayerCrop::CropLayerImage(folder + layer.file, folder + layer.output, rect, !layer.background)) {
      continue;
    }
    outputs.Wrote(layer.output);
    outputs.Consume(layer.file);
    if (layer.background) {
      // The asset names the JPEG, so a built level plays at once.
      std::unique_ptr<LLF::Image> cut(
          LLF::ImagesManager::GetInstance().LoadImage(folder + layer.output, L"", true, true));
      ok = ok && cut && outputs.Save(*cut, L"background.jpg");
      std::unique_ptr<LLF::Image> backdrop = ok ? PanelBackdropOf(folder + layer.file) : nullptr;
      ok = ok && backdrop && outputs.Save(*backdrop, kPanelBackdrop);
      backdropWritten = ok;
    }
    LLF::XmlElement* child = root->AddChild(layer.background ? L"background" : L"object");
    BuildOutputs::AddImageAsset(*group, layer.assetId, folder + layer.assetFile);
    child->AddAttribute(L"imgName", layer.assetId);
    // Raw: the writer escapes it.
    child->AddAttribute(L"name", layer.name);
    child->AddAttribute(L"pos", std::to_wstring(rect.x) + L"," + std::to_wstring(rect.y));
    child->AddAttribute(L"dims", std::to_wstring(rect.width) + L"," + std::to_wstring(rect.height));
    const std::wstring flag = FlagWord(layer.flag);
    if (!flag.empty()) child->AddAttribute(L"flag", flag);
  }
  if (backdropWritten) BuildOutputs::AddImageAsset(*group, kPanelBackdropAsset, folder + kPanelBackdrop);
  // The level file last: a folder that holds one holds the whole level.
  ok = ok && outputs.WriteXml(assets, L"asset.xml") && outputs.WriteXml(level, L"level.xml");
  if (!ok) {
    outputs.RemoveWritten();
    Log(L"Error: The seek level could not be written. Nothing has been built.");
    return false;
  }
  outputs.DeleteConsumed();
  return true;
}
