#include <memory>
#include <set>

#include "builder/LevelRules.h"
#include "core/StringUtils.h"
#include "datalint/DataRules.h"
#include "font/Font.h"
#include "font/TextDrawParams.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "math/Rect.h"
#include "model/Control.h"
#include "model/ControlFactory.h"
#include "model/XmlDocEx.h"
#include "properties/NumberRange.h"
#include "shell/AssetsLoader.h"
#include "shell/Game.h"
#include "widgets/Button.h"
#include "widgets/CaptionedText.h"
#include "widgets/Label.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlElement.h"

namespace DataLint {

namespace {

// The lines of the readers that tell of a fault.
void TellLines(DataFolder& data, const std::string& where, const std::string& doing) {
  for (const std::wstring& line : LogLines::Taken()) {
    if (line.find(L"Error:") != std::wstring::npos || line.find(L"Warning:") != std::wstring::npos) {
      data.Fault(where + ": " + doing + " the game says \"" + Narrow(line) + "\"");
    }
  }
}

// Each multiline caption of the tree, as laid out and drawn, stays inside
// its control: no line of more than one word wider than the field, and the
// lines no taller than the control.
void WrappedCaptions(DataFolder& data, const HLF::Control& control, const std::string& where) {
  const auto* text = dynamic_cast<const HLF::CaptionedText*>(&control);
  const LLF::Font* font = text ? text->GetFont() : nullptr;
  if (font && text->IsMultiline() && !text->GetLines().empty()) {
    const std::string name = where + " \"" + Narrow(control.GetName()) + "\"";
    LLF::TextDrawParams params = text->GetDrawParams();
    const std::vector<std::wstring>& lines = text->GetLines();
    for (const std::wstring& line : lines) {
      params.text = line;
      if (line.find(L' ') != std::wstring::npos && font->GetTextWidth(params) > text->GetBoxWidth()) {
        data.Fault(name + ": the line \"" + Narrow(line) + "\" runs past the control's width " +
                   std::to_string(text->GetBoxWidth()) + "; widen the control or shorten the text");
      }
    }
    const int count = static_cast<int>(lines.size());
    const int height = count * (font->GetTextHeight(params) + text->GetInterval()) - text->GetInterval();
    if (height > control.GetSize().y) {
      data.Fault(name + ": its " + std::to_string(count) + " lines need " + std::to_string(height) +
                 " pixels, more than the control's height " +
                 std::to_string(static_cast<int>(control.GetSize().y)) +
                 "; make it taller or shorten the text");
    }
  }
  for (int i = 0; i < control.GetChildsCount(); ++i) WrappedCaptions(data, *control.GetChild(i), where);
}

// Each one-line label (a story page's line, a dialog's title) fits its
// control's width: a label draws past its sides rather than cut its text.
void LabelCaptions(DataFolder& data, const HLF::Control& control, const std::string& where) {
  const auto* label = dynamic_cast<const HLF::Label*>(&control);
  const LLF::Font* font = label ? label->GetFont() : nullptr;
  if (font && !label->IsMultiline() && !label->GetText().empty() &&
      font->GetTextWidth(label->GetDrawParams()) > label->GetBoxWidth()) {
    data.Fault(where + " \"" + Narrow(control.GetName()) + "\": the caption \"" + Narrow(label->GetText()) +
               "\" runs past the control's width " + std::to_string(label->GetBoxWidth()) +
               "; widen the control or shorten the text");
  }
  for (int i = 0; i < control.GetChildsCount(); ++i) LabelCaptions(data, *control.GetChild(i), where);
}

// Each one-line caption of a button drawn on one of the ornamented button
// pictures stays between the two diamonds at the picture's ends (centred 12
// pixels in from the plate, whose rim is a pixel or two in from the cell).
void ButtonCaptions(DataFolder& data, const HLF::Control& control, const std::string& where) {
  constexpr int kOrnamentInset = 22;
  const auto* button = dynamic_cast<const HLF::Button*>(&control);
  const LLF::Font* font = button ? button->GetFont() : nullptr;
  if (font && !button->IsMultiline() && !button->GetText().empty()) {
    const std::wstring image = button->GetImageName();
    const int room = static_cast<int>(control.GetSize().x) - 2 * kOrnamentInset;
    if ((image == L"button" || image == L"button_small" || image == L"gallery_button") &&
        font->GetTextWidth(button->GetDrawParams()) > room) {
      data.Fault(where + " \"" + Narrow(control.GetName()) + "\": the caption \"" +
                 Narrow(button->GetText()) + "\" runs over the diamonds of " + Narrow(image) + " (" +
                 std::to_string(room) + " pixels between them); shorten it or widen the button");
    }
  }
  for (int i = 0; i < control.GetChildsCount(); ++i) ButtonCaptions(data, *control.GetChild(i), where);
}

// Each caption of the tree (a map card's title, a story page's line, a
// button's word) in characters its font draws: one it lacks shows as
// nothing.
void UndrawnCaptions(DataFolder& data, const HLF::Control& control, const std::string& where) {
  const auto* text = dynamic_cast<const HLF::CaptionedText*>(&control);
  if (text && text->GetFont() && !text->GetFullText().empty()) {
    const std::string undrawn =
        LevelRules::UndrawnCharacter(data, text->GetFullText(), text->GetFontName(),
                                     where + " \"" + Narrow(control.GetName()) + "\": the caption");
    if (!undrawn.empty()) data.Fault(undrawn);
  }
  for (int i = 0; i < control.GetChildsCount(); ++i) UndrawnCaptions(data, *control.GetChild(i), where);
}

// A button wholly outside the 800 x 600 screen can be neither seen nor
// pressed; nor can any control a whole screen or more away from it (a
// position like "-99999999,-1e308" is clamped far off). Pictures just past
// an edge are left alone: an opening effect slides them in. The outermost
// such control of a tree is named; what it holds goes with it.
void OffScreen(DataFolder& data, const HLF::Control& control, const std::string& where) {
  constexpr long long kWidth = 800;
  constexpr long long kHeight = 600;
  const LLF::Rect r = control.GetAbsoluteRect();
  const long long left = r.x;
  const long long top = r.y;
  const long long right = left + r.width;
  const long long bottom = top + r.height;
  const bool outside = right <= 0 || bottom <= 0 || left >= kWidth || top >= kHeight;
  const bool far = right <= -kWidth || bottom <= -kHeight || left >= 2 * kWidth || top >= 2 * kHeight;
  const bool button = dynamic_cast<const HLF::Button*>(&control) != nullptr;
  if (r.width > 0 && r.height > 0 && (far || (outside && button))) {
    data.Fault(where + " \"" + Narrow(control.GetName()) +
               "\": it lies wholly outside the 800 x 600 screen (" + std::to_string(r.x) + "," +
               std::to_string(r.y) + " " + std::to_string(r.width) + " x " + std::to_string(r.height) +
               "); move it onto the screen");
    return;
  }
  for (int i = 0; i < control.GetChildsCount(); ++i) OffScreen(data, *control.GetChild(i), where);
}

}  // namespace

void GameRules(DataFolder& data) {
  HLF::Game* game = HLF::Game::GetInstance();
  if (!game) return;
  std::vector<std::unique_ptr<HLF::AssetsLoader>> loaders;
  for (const std::string& file : data.XmlFiles()) {
    LLF::XmlElement* document = data.Parses(file) ? data.Document(file) : nullptr;
    LLF::XmlElement* assets =
        document && document->GetName() == L"game" ? document->FindChild(L"assets") : nullptr;
    for (LLF::XmlElement* list : assets ? Elements(*assets) : std::vector<LLF::XmlElement*>()) {
      const std::string where = file + ": the list " + Narrow(list->GetName());
      LogLines log;
      auto loader = std::make_unique<HLF::AssetsLoader>();
      if (!loader->SetList(list) || !loader->Start(0)) {
        data.Fault(where + " cannot be loaded");
        continue;
      }
      loader->Wait();
      loader->DeliverQueued();
      TellLines(data, where, "loading it,");
      if (loader->IsLoadFailed() && LogLines::Taken().empty()) {
        data.Fault(where + ": an item of it does not load; check each item's src");
      }
      loaders.push_back(std::move(loader));
    }
  }

  // With every list loaded, as the screens find them, each control element
  // builds: the outermost one of a tree, with its children.
  HLF::ControlFactory& factory = HLF::ControlFactory::GetInstance();
  factory.ForgetToldAttributes();
  std::set<std::wstring> tags;
  for (int i = 0; i < factory.GetPrototypesCount(); ++i) tags.insert(factory.GetPrototype(i)->GetTypeName());
  HLF::XmlDocEx* stylesDoc = game->GetStylesDoc();
  LLF::XmlElement* styles = stylesDoc ? stylesDoc->GetRoot()->GetChildByPath(L"game/styles") : nullptr;
  // An attribute of the element, or else of its style; "" when neither has it.
  const auto styled = [&](LLF::XmlElement& element, const wchar_t* name) {
    if (const LLF::XmlAttribute* own = element.GetAttribute(std::wstring(name))) return own->GetValue();
    const std::wstring style = Attribute(element, L"style");
    for (LLF::XmlElement* candidate :
         styles && !style.empty() ? Elements(*styles) : std::vector<LLF::XmlElement*>()) {
      if (Attribute(*candidate, L"styleName") == style) return Attribute(*candidate, name);
    }
    return std::wstring();
  };
  for (const std::string& file : data.XmlFiles()) {
    LLF::XmlElement* document = data.Parses(file) ? data.Document(file) : nullptr;
    if (!document) continue;
    const HLF::ReadingFile reading(LLF::FromOsPath(file));
    std::function<void(LLF::XmlElement&)> walk = [&](LLF::XmlElement& element) {
      if (element.IsComment()) return;
      if (!tags.count(element.GetName())) {
        for (LLF::XmlElement* child : Elements(element)) walk(*child);
        return;
      }
      const std::string where = file + ": " + Describe(element);
      LogLines log;
      std::unique_ptr<HLF::Control> control(factory.CreateFrom(element));
      TellLines(data, where, "building it,");
      if (!control) {
        data.Fault(where + " does not build (the game would show nothing of it)");
        return;
      }
      WrappedCaptions(data, *control, where);
      ButtonCaptions(data, *control, where);
      LabelCaptions(data, *control, where);
      UndrawnCaptions(data, *control, where);
      OffScreen(data, *control, where);
    };
    walk(*document);
    // A static image or button takes one cell of its picture as its size;
    // its own size stands in for a picture that did not load, so it is
    // that cell's size, and the placeholder box covers what the picture
    // would (a smaller one would keep clicks from the controls inside).
    ForEachElement(*document, [&](LLF::XmlElement& element) {
      const std::wstring tag = element.GetName();
      const std::wstring picture = styled(element, L"imageName");
      if ((tag != L"staticimage" && tag != L"button") || picture.empty()) return;
      const std::string where = file + ": " + Describe(element);
      const LLF::Image* image = LLF::ImagesManager::GetInstance().FindResource(picture);
      if (!image) {
        data.Fault(where + ": its picture " + Narrow(picture) + " is in no image list of the game");
        return;
      }
      const std::string cell =
          std::to_string(image->GetCellWidth()) + "," + std::to_string(image->GetCellHeight());
      if (Narrow(styled(element, L"size")) != cell) {
        data.Fault(where + ": its size \"" + Narrow(styled(element, L"size")) + "\" is not one cell of " +
                   Narrow(picture) + " (" + cell +
                   "), which it stands in for when the picture does not load");
      }
    });
  }
  for (auto& loader : loaders) loader->UnloadAssets();
}

}  // namespace DataLint
