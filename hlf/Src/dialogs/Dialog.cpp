/*
 * Implements the base dialog: construction defaults, binding the OK and Cancel buttons with the
 * dialog as their receiver, the child-dialog link (kept on both sides through _childDialog and
 * _opener), closing, input routing, effects, nine-slice drawing, and the XML and editor
 * properties. A click on a bound button or Enter/Escape leads to TakeButtonClick, then OnOk or
 * OnCancel, then Close. Close sends the result, unlinks the dialog from its opener and parent, and
 * queues it for deletion. The destructor, DeleteChild, ShowChildDialog and Close each clear the
 * pointer on the other side of the link, so neither dialog is left pointing at one that has moved
 * on. One static property table serves loading, saving and the editor page.
 */
#include "dialogs/Dialog.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/AppSettings.h"
#include "app/AppWindow.h"
#include "app/Application.h"
#include "app/InputCodes.h"
#include "core/Log.h"
#include "core/StringUtils.h"
#include "image/Image.h"
#include "model/GameServices.h"
#include "modifiers/Effect.h"
#include "properties/PropertyTable.h"
#include "render/IRenderSystem.h"
#include "widgets/Button.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlElement.h"

namespace HLF {

namespace {

// SetPropertyFromEditor matches the incoming page name against this title to send an edit to the
// property table.
const wchar_t kDialogPage[] = L"Dialog properties";
// The read and write lambdas in Properties share these attribute names, so a saved dialog loads
// back under the same keys.
const wchar_t kEffectsFile[] = L"effectsFile";
const wchar_t kShowEffect[] = L"showEffect";
const wchar_t kHideEffect[] = L"hideEffect";

// True only for raw window input such as keys and the mouse. Messages sent by controls are not
// user input, and the routing code treats the two apart.
bool IsFromWindow(const LLF::Message& msg) {
  return msg.GetSender() == &LLF::AppWindow::GetInstance();
}

// Edges included.
bool Inside(float x, float y, float width, float height, const LLF::Vector2& p) {
  // Example: with x 10 and width 20, a point at x 30 counts as inside, so a click exactly on the
  // right edge still hits.
  return x <= p.x && p.x <= x + width && y <= p.y && p.y <= y + height;
}

bool IsFrameGrid(const LLF::Image* image) {
  // Three cells in each of three loops mark a nine-slice frame. A null image, or any other layout,
  // is drawn whole by DrawImage.
  return image && image->GetCellsCount() == 3 && image->GetLoopsCount() == 3;
}

}  // namespace

Dialog::Dialog() {
  InitDefaults();
}

Dialog::Dialog(const std::wstring& name) : Control(name) {
  InitDefaults();
}

// Both constructors call this. Because it runs from the base constructor, a virtual call here
// reaches only Dialog's own version.
void Dialog::InitDefaults() {
  _size = LLF::Point(300, 200);
  _draggable = true;
  _raiseOnPress = true;
  _mouseOpaque = false;
  _tag = L"dialog";
  ImageProperty::SetOwner(this);
  LLF::Color back;
  LLF::Color line;
  LLF::Color over;
  LLF::Color pressed;
  // The current colours are read only to keep the hover colour. Back and pressed become grey and
  // the line white.
  GetStateColors(back, line, over, pressed);
  SetStateColors(LLF::Color(164, 164, 164, 255), LLF::Color(255, 255, 255, 255), over,
                 LLF::Color(164, 164, 164, 255));
}

Dialog::~Dialog() {
  // Tells a Close that is still running higher on the stack that the dialog is gone, so it returns
  // without touching any member.
  if (_alive) {
    *_alive = false;
  }
  UnhookButtons();
  // Each link is checked from both ends before it is cleared. An opener that has since moved on to
  // another child dialog keeps that newer link.
  if (_opener && _opener->_childDialog == this) {
    _opener->_childDialog = nullptr;
  }
  if (_childDialog && _childDialog->_opener == this) {
    _childDialog->_opener = nullptr;
  }
}

std::wstring Dialog::Dump() const {
  return L"Dialog: Name: " + GetName();
}

bool Dialog::IsDraggable() const {
  return !OpenChildDialog() && Control::IsDraggable();
}

void Dialog::SetVisible(bool visible) {
  Control::SetVisible(visible);
}

// ---------------------------------------------------------------------------
// Children

Button* Dialog::FindButton(const wchar_t* name) const {
  return dynamic_cast<Button*>(GetChildByName(name));
}

void Dialog::UnhookButtons() {
  // Only a button still among the children is unhooked; one already taken out is left alone. Both
  // slots are nulled either way.
  for (Button* button : {_okButton, _cancelButton}) {
    if (button && IndexOfChild(button) >= 0) {
      button->RemoveReceiver(this);
    }
  }
  _okButton = nullptr;
  _cancelButton = nullptr;
}

bool Dialog::OnCreated() {
  BindButtons(true);
  return true;
}

void Dialog::BindButtons(bool withCancel) {
  // The buttons of a dialog made again (the editor reloads layouts) replace
  // the old ones.
  UnhookButtons();
  Button* ok = FindButton(L"OkButton");
  Button* cancel = withCancel ? FindButton(L"CancelButton") : nullptr;
  // Finding a child by name is not enough: it must also pass the "Button" kind test, or its slot
  // stays null.
  _okButton = ok && ok->IsKindOf("Button") ? ok : nullptr;
  _cancelButton = cancel && cancel->IsKindOf("Button") ? cancel : nullptr;
  if (_okButton) {
    _okButton->AddReceiver(this);
  }
  if (_cancelButton) {
    _cancelButton->AddReceiver(this);
  }
}

Control* Dialog::RequireChild(const std::wstring& dialogName, const std::wstring& childName,
                              const std::string& className) const {
  const std::vector<Control*>& children = Children();
  // Searching from the back means that, when names are duplicated, the last child added is the one
  // returned.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->GetName() == childName && (*it)->IsKindOf(className)) {
      return *it;
    }
  }
  LLF::Log::GetInstance().Write(L"Error: " + dialogName + L" dialog must have control " + childName +
                                L" of class " + LLF::AnsiToWide(className) + L".");
  return nullptr;
}

bool Dialog::DeleteChild(int index, bool del) {
  Control* child = GetChild(index);
  if (del && child) {
    // The slots are cleared before Control::DeleteChild destroys the child, so no dangling button
    // or child-dialog pointer stays behind. The slots only ever hold Buttons (set in BindButtons),
    // which is why the static_cast holds.
    if (child == _okButton || child == _cancelButton) {
      static_cast<Button*>(child)->RemoveReceiver(this);
      if (child == _okButton) {
        _okButton = nullptr;
      }
      if (child == _cancelButton) {
        _cancelButton = nullptr;
      }
    }
    if (child == _childDialog) {
      _childDialog->_opener = nullptr;
      _childDialog = nullptr;
    }
  }
  return Control::DeleteChild(index, del);
}

Dialog* Dialog::OpenChildDialog() const {
  // A child dialog taken out of the children by some other route stops blocking even though
  // _childDialog still holds it.
  return _childDialog && IndexOfChild(_childDialog) >= 0 ? _childDialog : nullptr;
}

bool Dialog::ShowChildDialog(Dialog* dialog) {
  // If adding fails, nothing changes and the old child dialog keeps blocking.
  if (!AddChild(dialog)) {
    return false;
  }
  // The previous child dialog loses its opener link, so its own close or destruction cannot clear
  // the new one.
  if (_childDialog && _childDialog->_opener == this) {
    _childDialog->_opener = nullptr;
  }
  _childDialog = dialog;
  dialog->_opener = this;
  return true;
}

// ---------------------------------------------------------------------------
// Closing

void Dialog::OnOk() {
  Close(DIALOG_RESULT_OK, L"OK");
}

void Dialog::OnCancel() {
  Close(DIALOG_RESULT_CANCEL, L"CANCEL");
}

void Dialog::Close(int result, const wchar_t* text) {
  // _closing makes a second OK or Cancel in the same frame do nothing. A dialog with no parent has
  // nowhere to leave, so it neither sends nor closes.
  if (_closing || !GetParent()) {
    return;
  }
  _closing = true;
  // Code 10 (DIALOG_MSG_RESULT) carries the result, 0 for OK or 1 for Cancel, as its parameter,
  // and the text as its string.
  LLF::Message message(this, DIALOG_MSG_RESULT, result, 0, 0, text);
  bool alive = true;
  // The destructor writes through this pointer to the local flag, which is the only way to learn
  // here that a receiver deleted the dialog.
  _alive = &alive;
  Send(&message);
  if (!alive) {
    return;  // a receiver deleted the dialog itself
  }
  // Reset before the local flag goes out of scope, so the destructor never writes through a stale
  // pointer.
  _alive = nullptr;
  if (_opener && _opener->_childDialog == this) {
    _opener->_childDialog = nullptr;
  }
  _opener = nullptr;
  Control* parent = GetParent();
  // A receiver that took the dialog out of its parent has taken it over.
  if (parent && parent->RemoveChild(this, false)) {
    // Deletion is deferred because the clicking button is still on the stack, sending its click.
    GameServices::DeleteLater(this);
  }
}

bool Dialog::TakeButtonClick(const LLF::Message& msg) {
  if (msg.GetCode() != BUTTON_MSG_CLICKED || !msg.GetSender()) {
    return false;
  }
  const LLF::Object* sender = msg.GetSender();
  // The sender is compared as a plain Object pointer, because that is the type the message
  // carries.
  if (_okButton && sender == static_cast<const LLF::Object*>(_okButton)) {
    OnOk();
    return true;
  }
  if (_cancelButton && sender == static_cast<const LLF::Object*>(_cancelButton)) {
    OnCancel();
    return true;
  }
  return false;
}

bool Dialog::OnMessage(LLF::Message* msg) {
  // Button clicks reach the dialog here through the receiver list, and through ProcessMessage when
  // they arrive as routed messages.
  if (msg && TakeButtonClick(*msg)) {
    return true;
  }
  return Control::OnMessage(msg);
}

// Example: a 300 x 200 dialog on an 800 x 600 parent goes to (250, 200).
void Dialog::CenterOnParent() {
  float width = 0.0f;
  float height = 0.0f;
  Control* parent = GetParent();
  if (parent && parent->IsRenderable()) {
    width = static_cast<float>(parent->GetSize().x);
    height = static_cast<float>(parent->GetSize().y);
  } else {
    const LLF::Application* application = LLF::Application::GetInstance();
    // With no application, default settings supply the size.
    const LLF::AppSettings settings = application ? application->GetSettings() : LLF::AppSettings();
    width = static_cast<float>(settings.width);
    height = static_cast<float>(settings.height);
  }
  SetPosition(width / 2.0f - static_cast<float>(GetSize().x) / 2.0f,
              height / 2.0f - static_cast<float>(GetSize().y) / 2.0f);
}

// ---------------------------------------------------------------------------
// Messages

bool Dialog::ProcessMessage(const LLF::Message& msg) {
  // Reporting the message as taken keeps it from reaching the controls beneath a dialog that
  // cannot take input.
  if (!CanProcessMessages()) {
    return true;
  }
  DispatchScope scope;
  // Keys are acted on only on release, and only while no child dialog is open, so Enter in a child
  // dialog does not also confirm its opener.
  if (IsFromWindow(msg) && !OpenChildDialog() && msg.GetCode() == LLF::WMSG_KEY_UP) {
    const int key = msg.GetParam();
    if (key == LLF::KEY_ENTER || key == LLF::KEY_ESCAPE) {
      // Enter or Escape is consumed even when the matching button is missing.
      if (Button* button = key == LLF::KEY_ENTER ? _okButton : _cancelButton) {
        button->OnClick(LLF::Message());
      }
      return true;
    }
  }
  if (TakeButtonClick(msg)) {
    return true;
  }
  return Control::ProcessMessage(msg);
}

bool Dialog::ProcessMessageChilds(const LLF::Message& msg) {
  const bool input = IsFromWindow(msg);
  const int code = msg.GetCode();
  // For mouse input the message's primary and secondary give the pointer in absolute coordinates.
  const LLF::Vector2 point(static_cast<float>(msg.GetPrimary()), static_cast<float>(msg.GetSecondary()));
  try {
    // Handlers may add, remove or raise children meanwhile: walk a copy, and
    // pass over a child that has left the list since.
    const std::vector<Control*> children = Children();
    // The walk goes from the back so that the topmost child is asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      Control* child = *it;
      if (IndexOfChild(child) < 0) {
        continue;
      }
      // Read again on each pass, because a handler may have opened or closed a child dialog.
      Dialog* blocking = OpenChildDialog();
      if (blocking && child != blocking) {
        continue;
      }
      // Non-input messages and children that draw nothing get the message whatever it is, and
      // their answer does not stop the walk.
      if (!input || !child->IsRenderable()) {
        child->ProcessMessage(msg);
        continue;
      }
      if (!child->IsEnabled()) {
        continue;
      }
      // Keys go to every enabled child in turn, without a position test.
      if (!IsMouseMessage(code)) {
        child->ProcessMessage(msg);
        continue;
      }
      // Child positions are relative to the dialog. Example: a pointer at (150, 120) over a dialog
      // at (100, 100) is tested as (50, 20).
      const LLF::Vector2 p = point - GetAbsolutePosition();
      const LLF::Vector2 position = child->GetPosition();
      const LLF::Point size = child->GetSize();
      const bool inside =
          Inside(position.x, position.y, static_cast<float>(size.x), static_cast<float>(size.y), p);
      // A mouse-opaque child takes a click inside it and ends the walk whatever it answers. A
      // click outside it skips the child without asking it.
      if (child->IsMouseOpaque()) {
        if (inside) {
          child->ProcessMessage(msg);
          return true;
        }
        continue;
      }
      // Other children are asked regardless of position and end the walk only by answering true.
      if (child->ProcessMessage(msg)) {
        return true;
      }
    }
  } catch (...) {
    LLF::Log::GetInstance().Write(L"Warning: Exception caught in Dialog::ProcessMessageChilds");
    // The exception is logged and swallowed, and the message is reported as taken.
    return true;
  }
  if (!input) {
    return false;
  }
  const LLF::Vector2 absolute = GetAbsolutePosition();
  // A click anywhere in the dialog's own rectangle is taken, even where no child lies.
  if (!Inside(absolute.x, absolute.y, static_cast<float>(GetSize().x), static_cast<float>(GetSize().y),
              point)) {
    return false;
  }
  CallMouseHandler(msg);
  return true;
}

// ---------------------------------------------------------------------------
// Effects

void Dialog::GetEffects(std::wstring& file, std::wstring& showEffect, std::wstring& hideEffect) const {
  file = _effectsFile;
  showEffect = _showEffect;
  hideEffect = _hideEffect;
}

void Dialog::SetEffects(const std::wstring& file, const std::wstring& showEffect,
                        const std::wstring& hideEffect) {
  _effectsFile = file;
  _showEffect = showEffect;
  _hideEffect = hideEffect;
  // Each call makes new effects, so an editor edit of any one name restarts both effects with the
  // current three names.
  Effect* show = showEffect.empty() ? nullptr : new Effect(file, showEffect, this);
  Effect* hide = hideEffect.empty() ? nullptr : new Effect(file, hideEffect, this);
  StartEffects(show, hide);
}

void Dialog::StartEffects(Effect* first, Effect* second) {
  for (Effect* effect : {first, second}) {
    // One the dialog refuses would belong to nobody.
    if (effect && !AddAndStartEffect(effect)) {
      delete effect;
    }
  }
}

// ---------------------------------------------------------------------------
// Drawing

void Dialog::Render(LLF::IRenderSystem* rs, const LLF::Transform* parent) {
  // A hidden dialog draws nothing, not even its children.
  if (!rs || !IsShown()) {
    return;
  }
  const LLF::Transform context = ComputeContext(parent);
  if (IsRenderable()) {
    rs->PushTransform(context.matrix);
    if (_fadeBackground && IsActive()) {
      // The dialog's own alpha, not the combined one, dims the background.
      LLF::Color color = _fadeBackgroundColor;
      // Example: a dialog alpha of 128 and a colour alpha of 127 give lround(128 / 255 * 127) =
      // 64.
      color.a = static_cast<uint8_t>(std::lround(_alpha / 255.0 * _fadeBackgroundColor.a));
      if (color.a != 0) {
        // The oversized rectangle covers the whole screen whatever the transform places it under.
        rs->FillRect(LLF::RectF(-100000.0f, -100000.0f, 200000.0f, 200000.0f), color);
      }
    }
    if (IsFrameGrid(GetImage())) {
      DrawFrame(rs, context);
    } else {
      DrawImage(rs, context);
    }
    // The transform is popped before the children are drawn; RenderChilds works from the context
    // instead.
    rs->PopTransform();
  }
  RenderChilds(rs, context);
}

// Nine slices over the dialog's size: corners at their own size, edges
// and centre stretched between them. The border is one cell's height on
// both axes.
void Dialog::DrawFrame(LLF::IRenderSystem* rs, const LLF::Transform& context) {
  // The caller has already checked through IsFrameGrid that the image is not null.
  LLF::Image* image = GetImage();
  if (context.alpha == 0) {
    return;
  }
  const float cellWidth = static_cast<float>(image->GetCellWidth());
  const float cellHeight = static_cast<float>(image->GetCellHeight());
  if (cellWidth <= 0.0f || cellHeight <= 0.0f) {
    return;
  }
  // Example: 16 x 16 cells on a 100 x 60 dialog give columns at 0, 16 and 84, a middle width of 68
  // (column scale 4.25), and a middle height of 28 (row scale 1.75).
  const float b = cellHeight;
  const float w = static_cast<float>(GetSize().x);
  const float h = static_cast<float>(GetSize().y);
  // A dialog narrower than its two borders gets no middle, not a mirrored
  // one.
  const float middleWidth = std::max(0.0f, w - 2.0f * b);
  const float middleHeight = std::max(0.0f, h - 2.0f * b);
  const float columnX[3] = {0.0f, b, w - b};
  const float rowY[3] = {0.0f, b, h - b};
  const float columnScale[3] = {1.0f, middleWidth / cellWidth, 1.0f};
  const float rowScale[3] = {1.0f, middleHeight / cellHeight, 1.0f};
  // The side pieces are b wide, whatever the cell's width.
  const float sideScale = b / cellWidth;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      ImageDrawParams params;
      params.alpha = context.alpha;
      params.cell = column;
      params.loop = row;
      params.position = LLF::Vector2(columnX[column], rowY[row]);
      // The middle row's left and right pieces stretch vertically but are scaled horizontally to
      // b. The corners keep scale 1.
      params.scale = LLF::Vector2(row == 1 && column != 1 ? sideScale : columnScale[column], rowScale[row]);
      // A zero scale, from a dialog no bigger than its borders, skips that piece.
      if (params.scale.x > 0.0f && params.scale.y > 0.0f) {
        rs->DrawImage(image, params);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// XML and editor

// The effects are read and written as one: the names mean something only
// with their file, and setting them starts the effects.
const PropertyTable<Dialog>& Dialog::Properties() {
  using P = PropertyTable<Dialog>;
  // Built once on first use and shared by every Dialog.
  static const P table(
      kDialogPage,
      {
          P::Element(
              [](Dialog& d, const LLF::XmlElement& element) {
                // With no effectsFile attribute, any show and hide names are ignored. Reading
                // always reports success.
                const LLF::XmlAttribute* file = element.GetAttribute(std::wstring(kEffectsFile));
                if (file) {
                  const LLF::XmlAttribute* show = element.GetAttribute(std::wstring(kShowEffect));
                  const LLF::XmlAttribute* hide = element.GetAttribute(std::wstring(kHideEffect));
                  d.SetEffects(file->GetValue(), show ? show->GetValue() : std::wstring(),
                               hide ? hide->GetValue() : std::wstring());
                }
                return true;
              },
              [](const Dialog& d, const Dialog& reference, LLF::XmlElement& element) {
                // Each field is written against the same field of the reference dialog.
                WriteChangedAttribute(element, kEffectsFile, d._effectsFile, reference._effectsFile);
                WriteChangedAttribute(element, kShowEffect, d._showEffect, reference._showEffect);
                WriteChangedAttribute(element, kHideEffect, d._hideEffect, reference._hideEffect);
              }),
          P::PageRow(
              L"Effect file", [](const Dialog& d) { return d._effectsFile; },
              [](Dialog& d, const std::wstring& value) {
                d.SetEffects(value, d._showEffect, d._hideEffect);
              }),
          P::PageRow(
              L"Show effect", [](const Dialog& d) { return d._showEffect; },
              [](Dialog& d, const std::wstring& value) {
                d.SetEffects(d._effectsFile, value, d._hideEffect);
              }),
          P::PageRow(
              L"Hide effect", [](const Dialog& d) { return d._hideEffect; },
              [](Dialog& d, const std::wstring& value) {
                d.SetEffects(d._effectsFile, d._showEffect, value);
              }),
          P::Typed(L"fadeBackground", &Dialog::_fadeBackground, &Dialog::SetFadeBackground)
              .Row(L"Fade background"),
          P::Typed(L"fadeBackgroundColor", &Dialog::_fadeBackgroundColor, &Dialog::SetFadeBackgroundColor)
              .Row(L"Fade color"),
      });
  return table;
}

bool Dialog::LoadFromXml(LLF::XmlElement& element) {
  // The style is applied before any of the element's own attributes are read.
  ApplyStyle(element);
  // Reading stops at the first failure, and the dialog properties are then not read.
  if (!LoadImageProps(element) || !Control::LoadFromXml(element)) {
    return false;
  }
  return Properties().Load(*this, element);
}

LLF::XmlElement* Dialog::SaveToXml() {
  LLF::XmlElement* element = Control::SaveToXml();
  // A fresh instance is the baseline for the saved attributes; unique_ptr frees it on return.
  const std::unique_ptr<Control> made(CreateReference());
  // dynamic_cast on a reference throws std::bad_cast when CreateReference does not give a Dialog.
  const Dialog& reference = dynamic_cast<const Dialog&>(*made);
  Properties().Save(*this, reference, *element);
  SaveImageProps(*element, reference);
  // All nine cells of a frame are drawn, so a single loop and cell mean nothing and are dropped.
  if (IsFrameGrid(GetImage())) {
    element->RemoveAttribute(std::wstring(L"imageLoop"));
    element->RemoveAttribute(std::wstring(L"imageCell"));
  }
  return element;
}

void Dialog::FillPropertyGrid(std::vector<PropertyGroup>& groups) {
  Control::FillPropertyGrid(groups);
  groups.push_back(Properties().Page(*this));
  groups.push_back(ImageProperty::GetPropertyGroup());
}

bool Dialog::SetPropertyFromEditor(const std::wstring& page, const std::wstring& label,
                                   const std::wstring& value) {
  // An edit is routed by the page it came from: this dialog's table, then the image page, then
  // Control.
  if (page == kDialogPage) {
    return Properties().Edit(*this, label, value);
  }
  if (page == ImageProperty::kPageTitle) {
    return ImageProperty::SetPropertyFromPage(label, value);
  }
  return Control::SetPropertyFromEditor(page, label, value);
}

Control* Dialog::CreateInstance() const {
  return new Dialog();
}

}  // namespace HLF
