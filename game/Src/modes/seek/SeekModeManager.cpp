/*
 * Runs the Seek board: it reads the scene, the objects and their shadows from the level element,
 * builds the search list from the objects' classes, hit-tests clicks pixel by pixel against the
 * listed objects, and draws the scene, shadows, objects, children, the cursor light and the hint.
 * LoadBoard must run before Restore, which may replace the drawn list with a stored one and marks
 * stored finds; ItemsValue and ItemsFoundValue write both back in the escaped, comma-joined form
 * that SplitNames reads. A find sets the object's found flag, starts a flying picture on the game
 * layer and keeps a FoundRecord for it. When that flight's fader ends, OnMessage hides the picture
 * and asks the owning mode to fade the matching list lines. The destructor takes every flight
 * picture off its parent, or deletes it when it has none.
 */
#include "modes/seek/SeekModeManager.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Message.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "math/Color.h"
#include "modes/LevelNumbers.h"
#include "modes/LevelWords.h"
#include "modes/seek/GameModeSeek.h"
#include "modifiers/Fader.h"
#include "modifiers/Mover.h"
#include "modifiers/MoverTo.h"
#include "modifiers/Rotator.h"
#include "modifiers/Scaler.h"
#include "modifiers/TimeWarpAccelerate.h"
#include "particles/Emitter.h"
#include "properties/ElementAttributes.h"
#include "render/IRenderSystem.h"
#include "render/ImageDrawParams.h"
#include "render/RendersManager.h"
#include "shell/Game.h"
#include "xml/XmlElement.h"

namespace {

void WriteLog(const std::wstring& line) {
  LLF::Log::GetInstance().Write(line);
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  return LLF::StrCompareNoCase(a, b) == 0;
}

// The words list the classes in their order.
int ClassOf(const std::wstring& flag) {
  // A flag that is not among the words gives a negative index, and the object falls to
  // CLASS_UNPLAYABLE.
  const int found = LevelWords::Find(LevelWords::SeekObjectClasses(), flag);
  return found < 0 ? SeekModeManager::CLASS_UNPLAYABLE : found;
}

// A name as the stored lists hold it: a backslash doubled and a comma
// after a backslash, so that the commas between names are the only bare
// ones.
std::wstring EscapeName(const std::wstring& name) {
  std::wstring text;
  text.reserve(name.size());
  for (const wchar_t c : name) {
    // For example "a,b" is stored as "a\,b" and "c\" as "c\\".
    if (c == L'\\' || c == L',') {
      text += L'\\';
    }
    text += c;
  }
  return text;
}

// The names of a stored list, split at its bare commas. A backslash before
// anything but a backslash or a comma stands for itself, so a list written
// before names were escaped reads as it always did.
std::vector<std::wstring> SplitNames(const std::wstring& text) {
  // The result starts with one empty name, so an empty text yields one empty name and a trailing
  // comma yields a trailing empty one: "a\,b,c," splits into "a,b", "c" and "".
  std::vector<std::wstring> parts(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    // The escaped character is consumed with its backslash, so it never splits or escapes anything
    // itself.
    if (c == L'\\' && i + 1 < text.size() && (text[i + 1] == L'\\' || text[i + 1] == L',')) {
      parts.back() += text[++i];
    } else if (c == L',') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Takes up to count names from the front of names; what the class lacks is
// returned.
int TakeNames(std::vector<std::wstring>& list, const std::vector<std::wstring>& names, int count) {
  if (count <= 0) {
    return 0;
  }
  // For example, asking for 3 from a class of 2 takes both and returns 1, which the caller adds to
  // the next harder class.
  const int taken = std::min(count, static_cast<int>(names.size()));
  list.insert(list.end(), names.begin(), names.begin() + taken);
  return count - taken;
}

void Reupload(LLF::Image& image) {
  // Nothing is sent when the picture has no render data yet or no render is current. A failure
  // only logs, and the grey pixels stay in the image.
  if (!image.GetRenderData() || !LLF::RendersManager::GetInstance().GetCurrentRender()) {
    return;
  }
  try {
    image.Update(0, 0, true);
  } catch (...) {
    WriteLog(L"Warning: SeekModeManager - a greyed picture could not be handed to the render system again.");
  }
}

}  // namespace

SeekModeManager::SeekModeManager() : HLF::StaticImage(L"SeekModeManager") {
  SetRenderable(false);
  SetSize(800, 600);
}

SeekModeManager::~SeekModeManager() {
  // The record's pointer is cleared before the picture is removed from its parent, or deleted
  // outright when it has no parent.
  for (FoundRecord& record : found) {
    HLF::StaticImage* picture = record.picture;
    record.picture = nullptr;
    if (!picture) {
      continue;
    }
    if (HLF::Control* parent = picture->GetParent()) {
      parent->RemoveChild(picture, true);
    } else {
      delete picture;
    }
  }
}

bool SeekModeManager::LoadBoard(LLF::XmlElement& level) {
  using LevelNumbers::kRefused;
  // A missing background only logs. The load goes on with no scene image and the default position.
  if (LLF::XmlElement* background = level.FindChild(L"background")) {
    SetName(background->GetAttribute(L"name", std::wstring()).GetValue());
    SetImage(background->GetAttribute(L"imgName", std::wstring()).GetValue());
    // The scene stands on the screen.
    LLF::Vector2 position;
    // A refused position fails the whole load, and so does a refused object pos, dims or shadowPos
    // below.
    if (!HLF::ReadExactNumber(*background, L"pos", LevelNumbers::kBoardPoint, kRefused, position)) {
      return false;
    }
    SetPosition(position);
  } else {
    WriteLog(L"Error: SeekModeManager - the level has no background.");
  }
  // The list has ten lines: no class can fill more.
  const HLF::NumberRange countRange{0.0, static_cast<double>(GameModeSeek::kListLines)};
  // Each count is read in the range 0 to ten, with 0 as the default.
  int easy = HLF::ReadNumber(level, L"seekEasy", countRange, 0);
  int normal = HLF::ReadNumber(level, L"seekNormal", countRange, 0);
  int difficult = HLF::ReadNumber(level, L"seekDifficult", countRange, 0);

  // One bucket of names per class, indexed by the class number, up to CLASS_PRIORITY.
  std::vector<std::wstring> byClass[CLASS_PRIORITY + 1];
  LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();
  for (int i = 0; i < level.GetChildsCount(); ++i) {
    LLF::XmlElement* child = level.GetChild(i);
    if (!child || child->IsComment() || child->GetName() != L"object") {
      continue;
    }
    // Objects beyond kMaxObjects are skipped with a warning, and the load still succeeds.
    if (objects.size() == kMaxObjects) {
      WriteLog(L"Warning: SeekModeManager - more than " + LLF::ToString(int(kMaxObjects)) +
               L" objects; the rest are skipped.");
      break;
    }
    SeekObject object;
    object.name = child->GetAttribute(L"name", std::wstring()).GetValue();
    object.picture = images.FindResource(child->GetAttribute(L"imgName", std::wstring()).GetValue());
    // An object lies on the board and has a pixel to click.
    LLF::Vector2 pos;
    LLF::Point dims;
    if (!HLF::ReadExactNumber(*child, L"pos", LevelNumbers::kBoardPoint, kRefused, pos) ||
        !HLF::ReadExactNumber(*child, L"dims", LevelNumbers::kClickableSize, kRefused, dims)) {
      return false;
    }
    object.x = pos.x;
    object.y = pos.y;
    object.w = dims.x;
    object.h = dims.y;
    const std::wstring flag = child->GetAttribute(L"flag", std::wstring()).GetValue();
    object.objectClass = ClassOf(flag);
    LevelWords::Check(*child, L"flag", LevelWords::SeekObjectClasses(), L"it is never asked for.");
    const std::wstring shadow = child->GetAttribute(L"shadowImgName", std::wstring()).GetValue();
    if (!shadow.empty()) {
      LLF::Vector2 shadowPos;
      if (!HLF::ReadExactNumber(*child, L"shadowPos", LevelNumbers::kBoardPoint, kRefused, shadowPos)) {
        return false;
      }
      object.shadow = images.FindResource(shadow);
      object.shadowX = shadowPos.x;
      object.shadowY = shadowPos.y;
    }
    // An unrecognised flag keeps the object on the board for drawing, but it goes into no bucket
    // and so is never put on the list.
    if (object.objectClass != CLASS_UNPLAYABLE || flag == L"unplayable") {
      byClass[object.objectClass].push_back(object.name);
    }
    objects.push_back(object);
  }
  // The priority bucket is not shuffled: its names keep file order and always head the list.
  for (int c : {CLASS_UNKNOWN, CLASS_EASY, CLASS_NORMAL, CLASS_DIFFICULT}) {
    LLF::RandomShuffle(byClass[c].begin(), byClass[c].end());
  }

  searchList = byClass[CLASS_PRIORITY];
  // Each shortfall rolls into the next class. For example, easy 3, normal 2 and difficult 1, with
  // 2 easy, 5 normal and 0 difficult names: easy lacks 1, so normal asks for 3 and gets them, and
  // difficult lacks 1, which is taken from the unknown bucket.
  normal += TakeNames(searchList, byClass[CLASS_EASY], easy);
  difficult += TakeNames(searchList, byClass[CLASS_NORMAL], normal);
  const int unknown = TakeNames(searchList, byClass[CLASS_DIFFICULT], difficult);
  if (unknown > 0) {
    // When the unknown bucket is too small, none of it is taken and the list stays shorter than
    // asked.
    if (unknown > static_cast<int>(byClass[CLASS_UNKNOWN].size())) {
      WriteLog(L"Error: Not enough seekable objects in the level.");
    } else {
      TakeNames(searchList, byClass[CLASS_UNKNOWN], unknown);
    }
  }
  return true;
}

bool SeekModeManager::IsInSearchList(const std::wstring& name) const {
  // Case is ignored here, as in every name match below except FindObject.
  return std::any_of(searchList.begin(), searchList.end(),
                     [&](const std::wstring& s) { return SameName(s, name); });
}

bool SeekModeManager::IsFound(const std::wstring& name) const {
  return std::any_of(found.begin(), found.end(),
                     [&](const FoundRecord& r) { return SameName(r.name, name); });
}

bool SeekModeManager::AllFound() const {
  // An empty list never counts as all found, so a level that lists no names is never won by finds.
  return !searchList.empty() &&
         std::all_of(searchList.begin(), searchList.end(), [&](const std::wstring& s) { return IsFound(s); });
}

// Exact comparison: names differing only in case do not match here.
const SeekModeManager::SeekObject* SeekModeManager::FindObject(const std::wstring& name) const {
  for (const SeekObject& object : objects) {
    if (object.name == name) {
      return &object;
    }
  }
  return nullptr;
}

void SeekModeManager::SetPanelBackdrop(HLF::StaticImage* backdrop) {
  // The old backdrop is removed only while it is still this board's child.
  if (panelBackdrop && panelBackdrop->GetParent() == this) {
    RemoveChild(panelBackdrop, false);
  }
  panelBackdrop = backdrop;
  if (!backdrop) {
    return;
  }
  // Its place on the screen, as the board's child; drawn before the
  // board's other children (the flights, the animations).
  backdrop->SetPosition(backdrop->GetPosition() - GetPosition());
  AddChild(backdrop);
  backdrop->SendToBack();
}

void SeekModeManager::TurnGrey() {
  // Gathers the scene, the backdrop and every object's picture and shadow; null entries are
  // skipped in the loop.
  std::vector<LLF::Image*> pictures;
  pictures.push_back(GetImage());
  if (panelBackdrop) {
    pictures.push_back(panelBackdrop->GetImage());
  }
  for (const SeekObject& object : objects) {
    pictures.push_back(object.picture);
    pictures.push_back(object.shadow);
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    LLF::Image* picture = pictures[i];
    // Two objects may share a picture: it is greyed once.
    if (!picture ||
        std::find(pictures.begin(), pictures.begin() + long(i), picture) != pictures.begin() + long(i)) {
      continue;
    }
    picture->Grayscale();
    Reupload(*picture);
  }
}

bool SeekModeManager::IsOpaqueAt(const SeekObject& object, int px, int py) {
  const LLF::Image* picture = object.picture;
  // A point outside the picture is never a hit.
  if (!picture || px < 0 || py < 0 || px >= int(picture->GetWidth()) || py >= int(picture->GetHeight())) {
    return false;
  }
  // A picture without alpha is opaque everywhere.
  if (picture->GetFormat() != LLF::IMGFORMAT_R8G8B8A8) {
    return true;
  }
  LLF::Color pixel;
  picture->GetPixel(&pixel, px, py);
  // Only a pixel with zero alpha lets the click through.
  return pixel.a != 0;
}

// Checks objects in file order and returns the first one that is unfound, on the list, and hit on
// both its rectangle and an opaque pixel; -1 when none is.
int SeekModeManager::ObjectAt(int lx, int ly) const {
  const float fx = float(lx);
  const float fy = float(ly);
  for (size_t i = 0; i < objects.size(); ++i) {
    const SeekObject& object = objects[i];
    if (object.found || !IsInSearchList(object.name)) {
      continue;
    }
    if (fx < object.x || fx >= object.x + float(object.w) || fy < object.y ||
        fy >= object.y + float(object.h)) {
      continue;
    }
    // The offset is truncated to whole pixels: an object at x 100.5 clicked at lx 110 tests column
    // 10.
    if (IsOpaqueAt(object, lx - int(object.x), ly - int(object.y))) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void SeekModeManager::OnMouseUp(const LLF::Message& msg) {
  // Clicks count only while the owning mode is playing.
  if (!owner || !owner->IsPlaying()) {
    return;
  }
  const LLF::Vector2 position = GetPosition();
  // The click becomes a board coordinate by subtracting the board's position.
  const int lx = msg.GetPrimary() - int(position.x);
  const int ly = msg.GetSecondary() - int(position.y);
  const LLF::Vector2 at{float(lx), float(ly)};
  const int index = ObjectAt(lx, ly);
  if (index < 0) {
    owner->OnMiss(at);
    return;
  }
  SeekObject& object = objects[size_t(index)];
  // StartFlight pushes the FoundRecord before OnFind runs, so AllFound already counts this find
  // when the owner checks the goal.
  object.found = true;
  StartFlight(object);
  owner->OnFind(object, at);
  // The base handler runs only after a find; a miss returns before it.
  HLF::Control::OnMouseUp(msg);
}

void SeekModeManager::StartFlight(const SeekObject& object) {
  HLF::Game* game = HLF::Game::GetInstance();
  HLF::Control* layer = game ? game->GetGameLayer() : nullptr;
  FoundRecord record;
  record.name = object.name;
  // Without a game layer the find is recorded with no picture and no fader, so OnMessage never
  // fades a line for it.
  if (!layer) {
    found.push_back(record);
    return;
  }
  const bool right = owner ? owner->IsListOnRight() : true;
  const float w = float(object.w);
  const float h = float(object.h);
  // The middle of the screen part the list leaves free: with the list on the right, x is
  // (kScreenWidth - kListWidth - w) / 2.
  const LLF::Vector2 centre(((kScreenWidth + (right ? -kListWidth : kListWidth)) - w) * 0.5f,
                            (kScreenHeight - h) * 0.5f);
  // The picture leaves toward the list's side of the screen.
  const float exitX = right ? 800.0f : -50.0f;

  auto* picture = new HLF::StaticImage(L"seek_found_object");
  picture->SetImageObject(object.picture);
  // It starts where the object was drawn on the screen.
  picture->SetPosition(GetAbsolutePosition().x + object.x, GetAbsolutePosition().y + object.y);
  picture->SetTransformCenter(LLF::Vector2(w * 0.5f, h * 0.5f));
  // It flies over the board and must not take its clicks.
  picture->SetActionsInvisible(true);
  layer->AddChild(picture);

  // The board is handed to the fader, so its end message reaches OnMessage here, where the fader
  // is matched to its record.
  auto* fader =
      new HLF::Fader(picture, new HLF::TimeWarpAccelerate(), this, HLF::Fader::FADE_FALL, 1000, 2500);
  picture->AddAndStartModifier(new HLF::MoverTo(picture, new HLF::TimeWarpAccelerate(), centre, 1000, 0));
  picture->AddAndStartModifier(new HLF::Mover(picture, new HLF::TimeWarpAccelerate(), centre,
                                              LLF::Vector2(exitX, centre.y), 2000, 2000, true));
  picture->AddAndStartModifier(fader);
  picture->AddAndStartModifier(
      new HLF::Rotator(picture, new HLF::TimeWarpAccelerate(), 0.0f, right ? 1440.0f : -1440.0f, 2000, 2200));
  picture->AddAndStartModifier(
      new HLF::Scaler(picture, nullptr, LLF::Vector2(1.5f, 1.5f), LLF::Vector2(1.0f, 1.0f), 500, 1500));
  picture->AddAndStartModifier(
      new HLF::Scaler(picture, nullptr, LLF::Vector2(1.0f, 1.0f), LLF::Vector2(1.5f, 1.5f), 500, 1000));
  record.picture = picture;
  record.fader = fader;
  found.push_back(record);
}

bool SeekModeManager::OnMessage(LLF::Message* msg) {
  if (!msg || msg->GetCode() != HLF::MOD_MSG_END || !msg->GetSender()) {
    return HLF::StaticImage::OnMessage(msg);
  }
  for (FoundRecord& record : found) {
    // The end message's sender is matched against each record's fader pointer.
    if (!record.fader || static_cast<LLF::Object*>(record.fader) != msg->GetSender()) {
      continue;
    }
    // Cleared so that the same record does not answer a later end message.
    record.fader = nullptr;
    if (record.picture) {
      record.picture->SetVisible(false);
    }
    // Only the first ten names have list lines to fade.
    const int lines = std::min(static_cast<int>(searchList.size()), GameModeSeek::kListLines);
    for (int i = 0; i < lines; ++i) {
      if (!SameName(searchList[size_t(i)], record.name)) {
        continue;
      }
      WriteLog(L"Mod finished. Name of obj: " + record.name + L". Label index: " + LLF::ToString(i) +
               L" Name of search index: " + searchList[size_t(i)]);
      if (owner) {
        owner->FadeLine(i);
      }
    }
    return true;
  }
  return HLF::StaticImage::OnMessage(msg);
}

bool SeekModeManager::NamesEachObjectOnce(const std::vector<std::wstring>& list) const {
  // For example ["Cup", "cup"] fails at the second entry, and so does any name that no object
  // carries.
  for (size_t i = 0; i < list.size(); ++i) {
    const bool named = std::any_of(objects.begin(), objects.end(),
                                   [&](const SeekObject& object) { return SameName(object.name, list[i]); });
    const bool twice = std::any_of(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i),
                                   [&](const std::wstring& earlier) { return SameName(earlier, list[i]); });
    if (!named || twice) {
      return false;
    }
  }
  return true;
}

bool SeekModeManager::Restore(const std::wstring& items, const std::wstring& itemsFound) {
  if (!items.empty()) {
    const std::vector<std::wstring> names = SplitNames(items);
    // Extra stored names are dropped. With fewer stored names than lines, the remaining lines keep
    // the freshly drawn names, and the check below catches any clash.
    if (names.size() > searchList.size()) {
      WriteLog(L"Warning: SeekModeManager - the stored list has " + LLF::ToString(int(names.size())) +
               L" names for " + LLF::ToString(int(searchList.size())) + L" lines; the rest is dropped.");
    }
    std::vector<std::wstring> stored = searchList;
    for (size_t k = 0; k < names.size() && k < stored.size(); ++k) {
      stored[k] = names[k];
    }
    // A line no object answers could never be found, and one object on two
    // lines would fill both with one find.
    if (!NamesEachObjectOnce(stored)) {
      WriteLog(L"Warning: SeekModeManager - the stored list \"" + items +
               L"\" names no object of the level or one twice; it is dropped with its finds, and the "
               L"level starts with a fresh list.");
      // On failure the drawn list stays and no finds are marked.
      return false;
    }
    searchList = stored;
  }
  if (itemsFound.empty()) {
    return true;
  }
  for (const std::wstring& name : SplitNames(itemsFound)) {
    // Empty names, such as the one after the trailing comma, are skipped.
    if (name.empty()) {
      continue;
    }
    // A name twice, or one the list does not hold, would make a record no
    // line matches: the goal could then never be met.
    if (!IsInSearchList(name) || IsFound(name)) {
      WriteLog(L"Warning: SeekModeManager - the stored find \"" + name +
               L"\" is not in the list or is there twice; "
               L"ignored.");
      continue;
    }
    FoundRecord record;
    record.name = name;
    found.push_back(record);
    // Only the first object with the name, ignoring case, is marked found.
    for (SeekObject& object : objects) {
      if (SameName(object.name, name)) {
        object.found = true;
        break;
      }
    }
  }
  return true;
}

std::wstring SeekModeManager::ItemsValue() const {
  std::wstring value;
  for (size_t i = 0; i < searchList.size(); ++i) {
    // Names are escaped and joined by commas: ["a,b", "c"] becomes "a\,b,c".
    value += (i ? L"," : L"") + EscapeName(searchList[i]);
  }
  return value;
}

std::wstring SeekModeManager::ItemsFoundValue() const {
  std::wstring value;
  // In list order, each found name is followed by a comma, so the value is empty when nothing is
  // found. Finds come from the objects' flags, not from the records.
  for (const std::wstring& name : searchList) {
    const bool isFound = std::any_of(objects.begin(), objects.end(),
                                     [&](const SeekObject& o) { return o.found && SameName(o.name, name); });
    if (isFound) {
      value += EscapeName(name) + L",";
    }
  }
  return value;
}

void SeekModeManager::Render(LLF::IRenderSystem* rs, const LLF::Transform* parent) {
  if (!rs || !IsShown()) {
    return;
  }
  // The order of drawing is: the board's image, then shadows, then objects, all under the board's
  // transform; then the children, the light, the hint and the owner's gradient fade.
  const LLF::Transform context = ComputeContext(parent);
  rs->PushTransform(context.matrix);
  DrawImage(rs, context);
  const auto draw = [&](LLF::Image* image, float x, float y) {
    HLF::ImageDrawParams params;
    params.position = LLF::Vector2(x, y);
    params.alpha = context.alpha;
    params.transform = 0;
    rs->DrawImage(image, params);
  };
  // Shadows lie on the scene, under every object; each goes with its own.
  for (const SeekObject& object : objects) {
    if (!object.found && object.shadow) {
      draw(object.shadow, object.shadowX, object.shadowY);
    }
  }
  for (const SeekObject& object : objects) {
    if (!object.found && object.picture) {
      draw(object.picture, object.x, object.y);
    }
  }
  rs->PopTransform();
  HLF::Control* hint = owner ? owner->GetHintEmitter() : nullptr;
  // The hint is held back for the end only when it is this board's child; otherwise every child
  // renders as usual.
  if (hint && hint->GetParent() != this) {
    hint = nullptr;
  }
  RenderChildsExcept(rs, context, hint);
  // A light with zero width is not drawn.
  if (lightImage && lightImage->GetWidth() > 0) {
    HLF::Game* game = HLF::Game::GetInstance();
    // The cursor in board coordinates, so the light stays on it wherever
    // the board stands.
    const LLF::Vector2 mouse = game ? game->GetMousePosition() : LLF::Vector2();
    const LLF::Vector2 origin = GetAbsolutePosition();
    const float lw = float(lightImage->GetCellWidth());
    const float lh = float(lightImage->GetCellHeight());
    HLF::ImageDrawParams params;
    // Scaled by 3.2 and shifted by 1.6 cells, the light is centred on the cursor: a 100-pixel cell
    // is drawn 320 wide and starts 160 pixels left of it.
    params.position = LLF::Vector2(mouse.x - origin.x - 1.6f * lw, mouse.y - origin.y - 1.6f * lh);
    params.scale = LLF::Vector2(3.2f, 3.2f);
    params.alpha = context.alpha;
    rs->PushTransform(context.matrix);
    rs->DrawImage(lightImage, params);
    rs->PopTransform();
  }
  // Over the darkness: a hint points where the light is not.
  if (hint) {
    hint->Render(rs, &context);
  }
  if (owner) {
    owner->DrawGradientFade(rs);
  }
}
