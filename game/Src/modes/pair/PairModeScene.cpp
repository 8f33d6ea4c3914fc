/*
 * Builds one Pair scene from its XML element and judges the clicks on it. LoadItems makes a
 * static-image child for each named object and sorts the names by pane. It records each pane's odd
 * name twice: missingLeft and missingRight are cleared as finds happen, while savedMissingLeft and
 * savedMissingRight keep the loaded names. ProcessMessageChilds hit-tests button releases pixel by
 * pixel and hands a hit to ItemClicked, which reports to the owning GameModePair through the
 * parent PairModeManager. RestoreFound checks saved names against the saved copies, so it needs
 * LoadItems to have run first.
 */
#include "modes/pair/PairModeScene.h"

#include <vector>

#include "app/AppWindow.h"
#include "app/InputCodes.h"
#include "core/Log.h"
#include "core/Message.h"
#include "image/Image.h"
#include "modes/LevelNumbers.h"
#include "modes/LevelWords.h"
#include "modes/pair/GameModePair.h"
#include "modes/pair/PairModeManager.h"
#include "properties/ElementAttributes.h"
#include "shell/Game.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlElement.h"

namespace {

const wchar_t kBackground[] = L"lp_background";
const wchar_t kCorrectItem[] = L"LevelPairCorrectItem";
const wchar_t kIncorrectItem[] = L"LevelPairIncorrectItem";
const wchar_t kDropped[] = L"the scene is dropped.";

std::wstring AttributeOf(LLF::XmlElement& element, const wchar_t* name) {
  const LLF::XmlAttribute* attribute = element.GetAttribute(std::wstring(name));
  return attribute ? attribute->GetValue() : std::wstring();
}

// The first entry of names that others lacks.
std::wstring FirstUnmatched(const std::vector<std::wstring>& names, const std::vector<std::wstring>& others) {
  // Example: names {a, b, c} with others {a, c, d} give "b". A name found anywhere in others
  // counts as matched, and when every name matches the result is empty, meaning the pane has no
  // odd item.
  for (const std::wstring& name : names) {
    bool matched = false;
    for (const std::wstring& other : others) {
      if (other == name) {
        matched = true;
        break;
      }
    }
    if (!matched) {
      return name;
    }
  }
  return std::wstring();
}

bool PointIn(const HLF::Control& child, const LLF::Vector2& p) {
  const LLF::Vector2 topLeft = child.GetPosition();
  const LLF::Point size = child.GetSize();
  return p.x >= topLeft.x && p.x <= topLeft.x + static_cast<float>(size.x) && p.y >= topLeft.y &&
         p.y <= topLeft.y + static_cast<float>(size.y);
}

}  // namespace

PairModeScene::PairModeScene() = default;

PairModeScene::~PairModeScene() = default;

PairModeManager* PairModeScene::Board() const {
  return dynamic_cast<PairModeManager*>(GetParent());
}

bool PairModeScene::LoadItems(LLF::XmlElement& scene) {
  // A picture that did not load is logged; the scene and its items keep
  // the sizes the pictures have, so clicks find them over the placeholders.
  if (!SetImage(kBackground)) {
    // Without the background the scene still gets an 800 x 600 area, which the fallback handling
    // at the end of ProcessMessageChilds measures against.
    SetSize(800, 600);
  }
  std::vector<std::wstring> left;
  std::vector<std::wstring> right;
  for (int i = 0; i < scene.GetChildsCount(); ++i) {
    LLF::XmlElement* object = scene.GetChild(i);
    if (!object || object->IsComment() || object->GetName() != L"object") {
      continue;
    }
    const std::wstring name = AttributeOf(*object, L"name");
    if (name.empty()) {
      LLF::Log::GetInstance().Write(L"Warning: PairModeScene - an object without a name is skipped.");
      continue;
    }
    // An item stands on the scene; one beyond it could never be clicked,
    // and the scene could not be finished.
    LLF::Point dims;
    LLF::Vector2 pos;
    if (!HLF::ReadExactNumber(*object, L"dims", LevelNumbers::kBoardSize, kDropped, dims) ||
        !HLF::ReadExactNumber(*object, L"pos", LevelNumbers::kBoardPoint, kDropped, pos)) {
      return false;
    }
    auto* item = new HLF::StaticImage(name);
    // Only the first pane word selects the left pane; any other value, a missing one included,
    // puts the item on the right, and Check is given that outcome as its message.
    const bool onLeft = AttributeOf(*object, L"pane") == LevelWords::PairPanes()[0];
    LevelWords::Check(*object, L"pane", LevelWords::PairPanes(),
                      onLeft ? L"it stands on the left pane." : L"it stands on the right pane.");
    (onLeft ? left : right).push_back(name);
    const std::wstring imageName = AttributeOf(*object, L"imgName");
    if (!item->SetImage(imageName)) {
      LLF::Log::GetInstance().Write(L"Error: Can't set image for PairModeScene item. Image name: \"" +
                                    imageName + L"\"");
      if (dims.x > 0 && dims.y > 0) {
        item->SetSize(dims);
      }
    }
    item->SetPosition(pos);
    // The centre always comes from dims, not from the loaded picture. For example, pos (100, 50)
    // with dims 40 x 20 makes CentreOf return (120, 60).
    item->SetTransformCenter(
        LLF::Vector2(static_cast<float>(dims.x) * 0.5f, static_cast<float>(dims.y) * 0.5f));
    AddChild(item);
  }
  // missingRight is the left pane's odd item (the name the right lacks) and missingLeft the right
  // pane's. With left {a, b} and right {a, c} they are "b" and "c".
  missingRight = FirstUnmatched(left, right);
  missingLeft = FirstUnmatched(right, left);
  if (HLF::Control* item = FirstItemNamed(missingLeft)) {
    item->SendToBack();
  }
  if (HLF::Control* item = FirstItemNamed(missingRight)) {
    item->SendToBack();
  }
  // Only missingLeft and missingRight are cleared by finds, so IsComplete and StoredFind can still
  // tell what the odd names were.
  savedMissingLeft = missingLeft;
  savedMissingRight = missingRight;
  LLF::Log::GetInstance().Write(L"Items missed on both panes: \"" + missingLeft + L"\" , \"" + missingRight +
                                L"\"");
  return true;
}

HLF::Control* PairModeScene::FirstItemNamed(const std::wstring& name) const {
  if (name.empty()) {
    return nullptr;
  }
  for (int i = 0; i < GetChildsCount(); ++i) {
    HLF::Control* child = GetChild(i);
    if (child && child->GetName() == name) {
      return child;
    }
  }
  return nullptr;
}

LLF::Vector2 PairModeScene::CentreOf(const HLF::Control& item) {
  return item.GetPosition() + item.GetTransformCenter();
}

bool PairModeScene::IsOpaqueAt(HLF::StaticImage& item, const LLF::Point& p) {
  LLF::Image* image = item.GetImage();
  if (!image) {
    return false;
  }
  // The image is a sheet of equal cells, with the cell index running across and the loop index
  // down. Cell 2 of width 64 with p.x = 10 reads column 138.
  const int width = static_cast<int>(image->GetCellWidth());
  const int height = static_cast<int>(image->GetCellHeight());
  if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height ||
      !item.IsFrameInImage(item.GetCell(), item.GetLoop())) {
    return false;
  }
  LLF::Color pixel;
  image->GetPixel(&pixel, item.GetCell() * width + p.x, item.GetLoop() * height + p.y);
  // Zero alpha counts as transparent, except in R8G8B8X8, whose fourth channel is not alpha, so
  // every pixel of such an image is opaque.
  return pixel.a != 0 || image->GetFormat() == LLF::IMGFORMAT_R8G8B8X8;
}

bool PairModeScene::ProcessMessageChilds(const LLF::Message& msg) {
  const int code = msg.GetCode();
  if (msg.GetSender() != &LLF::AppWindow::GetInstance() || !IsMouseMessage(code)) {
    return HLF::StaticImage::ProcessMessageChilds(msg);
  }
  const LLF::Vector2 point(static_cast<float>(msg.GetPrimary()), static_cast<float>(msg.GetSecondary()));
  // Handlers may change the children meanwhile: walk a copy.
  std::vector<HLF::Control*> children;
  for (int i = 0; i < GetChildsCount(); ++i) {
    children.push_back(GetChild(i));
  }
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    HLF::Control* child = *it;
    if (!child || IndexOfChild(child) < 0) {
      continue;
    }
    // These children see the message but never stop the walk, whatever they return.
    if (!child->IsRenderable() || child->IsActionsInvisible()) {
      child->ProcessMessage(msg);
      continue;
    }
    if (!child->IsEnabled() || !child->IsVisible()) {
      continue;
    }
    const LLF::Vector2 p = point - GetAbsolutePosition();
    if (!PointIn(*child, p)) {
      // A child missed by the point can still claim the message if it is not mouse-opaque and
      // returns true.
      if (!child->IsMouseOpaque() && child->ProcessMessage(msg)) {
        return true;
      }
      continue;
    }
    auto* item = dynamic_cast<HLF::StaticImage*>(child);
    // Button releases on an image are judged only here. A transparent pixel or a running effect
    // passes the click on to the children below instead of to the child's own handler.
    if (code == LLF::WMSG_BUTTON_UP && item) {
      // An item running an effect (a wrong pick shaking) lets clicks through.
      if (item->GetEffectsCount() == 0 && IsOpaqueAt(*item, (p - item->GetPosition()).ToPoint())) {
        ItemClicked(item);
        return true;
      }
      continue;
    }
    if (child->IsMouseOpaque()) {
      child->ProcessMessage(msg);
      return true;
    }
    if (child->ProcessMessage(msg)) {
      return true;
    }
  }
  const LLF::Vector2 absolute = GetAbsolutePosition();
  const LLF::Point size = GetSize();
  // When no child took the message, a point inside the scene's rectangle goes to the scene's own
  // handler and counts as taken; outside, false lets other controls try.
  if (point.x < absolute.x || point.y < absolute.y || point.x > absolute.x + static_cast<float>(size.x) ||
      point.y > absolute.y + static_cast<float>(size.y)) {
    return false;
  }
  CallMouseHandler(msg);
  return true;
}

void PairModeScene::ItemClicked(HLF::Control* item) {
  PairModeManager* board = Board();
  GameModePair* mode = board ? board->GetOwnerMode() : nullptr;
  // Clicks count only on an enabled image of the scene the board shows now, while the mode is
  // playing. Anything else is ignored with no penalty.
  if (!dynamic_cast<HLF::StaticImage*>(item) || !item->IsEnabled() || !board ||
      board->GetCurrentScene() != this || !mode || !mode->IsPlaying()) {
    return;
  }
  const std::wstring& name = item->GetName();
  // A wrong pick shakes both the item and its partner, the first other child of the same name; an
  // item without one shakes alone.
  if (name != missingLeft && name != missingRight) {
    for (int i = 0; i < GetChildsCount(); ++i) {
      HLF::Control* partner = GetChild(i);
      if (partner && partner != item && partner->GetName() == name) {
        GameModePair::StartPairEffect(partner, kIncorrectItem, nullptr);
        break;
      }
    }
    GameModePair::StartPairEffect(item, kIncorrectItem, nullptr);
    mode->OnWrongItem();
  } else {
    GameModePair::StartPairEffect(item, kCorrectItem, nullptr);
    // The hit walk skips disabled children, so a found item can't score twice and clicks on it
    // reach whatever lies below.
    item->SetEnabled(false);
    mode->OnItemFound(CentreOf(*item));
    if (name == missingLeft) {
      missingLeft.clear();
    }
    if (name == missingRight) {
      missingRight.clear();
    }
    if (IsComplete()) {
      board->SceneCompleted();
    }
  }
  if (HLF::Game* game = HLF::Game::GetInstance()) {
    game->ResetFrameTime();
  }
}

HLF::Control* PairModeScene::StoredFind(const std::wstring& saved, const std::wstring& value,
                                        const std::wstring& name, bool& ok) {
  ok = true;
  // A non-empty value means the odd item was still missing when saved, and an empty name claims
  // nothing; both return null with ok true.
  if (!value.empty() || name.empty()) {
    return nullptr;
  }
  // Only this scene's own odd item may count as found: a name of another
  // scene (or of an edited level) would hide a partner and end the scene
  // with nothing left to find.
  HLF::Control* item = name == saved ? FindChild(name) : nullptr;
  if (!item) {
    LLF::Log::GetInstance().Write(L"Warning: PairModeScene - the saved name \"" + name +
                                  L"\" is not an odd item of scene " + GetName() +
                                  L"; the scene starts over.");
    ok = false;
  }
  return item;
}

bool PairModeScene::RestoreFound(const std::wstring& leftValue, const std::wstring& leftName,
                                 const std::wstring& rightValue, const std::wstring& rightName) {
  bool leftOk = true;
  bool rightOk = true;
  // Both panes are checked before anything changes, so a refused right name also leaves the left
  // find unapplied.
  HLF::Control* left = StoredFind(savedMissingLeft, leftValue, leftName, leftOk);
  HLF::Control* right = StoredFind(savedMissingRight, rightValue, rightName, rightOk);
  // Half a scene taken would keep a find whose score the scene's restart
  // takes back.
  if (!leftOk || !rightOk) {
    return false;
  }
  // Example: saved left name "star", an empty value and the name "star" hide the star and clear
  // missingLeft. Hidden children are skipped by the hit walk.
  if (left) {
    missingLeft.clear();
    left->SetVisible(false);
  }
  if (right) {
    missingRight.clear();
    right->SetVisible(false);
  }
  return true;
}
