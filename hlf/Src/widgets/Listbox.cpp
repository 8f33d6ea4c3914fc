/*
 * A scrolling list of text rows with one selected item and one hovered row. The items live in a
 * vector. A child Scroll bar, made in the constructor and refused by DeleteChild, holds the index
 * of the first row shown. Every change to the items recomputes the bar's range from the font's row
 * height. SetSelected clamps the index, scrolls the row into view and sends a selection message.
 * Loading and saving keep the bar's pictures on the list's own element and drop the child element
 * written for the bar.
 */
#include "widgets/Listbox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "app/AppWindow.h"
#include "app/InputCodes.h"
#include "font/Font.h"
#include "font/TextDrawParams.h"
#include "image/Image.h"
#include "properties/PropertyTable.h"
#include "render/IRenderSystem.h"
#include "widgets/Scroll.h"
#include "xml/XmlElement.h"

namespace HLF {

namespace {

const wchar_t kListboxPage[] = L"Listbox properties";
const wchar_t kScrollName[] = L"LISTSCROLL";
const wchar_t kScrollPage[] = L"Scroll properties";
const wchar_t kTextPage[] = L"Text properties";

// True for messages sent by the application window; only those are treated as raw mouse and key
// input.
bool IsFromWindow(const LLF::Message& msg) {
  return msg.GetSender() == &LLF::AppWindow::GetInstance();
}

// Whether index names an element of a list of count.
bool IsIndexIn(int index, size_t count) {
  // The sign test comes first, so a negative index is never cast to size_t.
  return index >= 0 && static_cast<size_t>(index) < count;
}

// Takes the colour by value and returns the copy with only its alpha replaced.
LLF::Color WithAlpha(LLF::Color color, uint8_t alpha) {
  color.a = alpha;
  return color;
}

}  // namespace

Listbox::Listbox() {
  InitDefaults();
}

Listbox::Listbox(const std::wstring& name) : Control(name) {
  InitDefaults();
}

Listbox::~Listbox() {
  ClearItems();
}

void Listbox::InitDefaults() {
  _tag = L"listbox";
  _textMargin = LLF::Point(2, 2);
  // -1 means no selection and no hovered row; ClampSelected and TrackRow keep to this.
  _selected = -1;
  _mouseOverItem = -1;
  _interval = 1;

  // The background keeps its back colour under the mouse; the over and
  // pressed colours go to the rows.
  LLF::Color back;
  LLF::Color line;
  LLF::Color over;
  LLF::Color pressed;
  GetStateColors(back, line, over, pressed);
  // By default the hovered row takes the pressed state colour and the selected row takes the over
  // colour, the other way round from the mapping SetStateColors uses.
  _itemMouseOverColor = pressed;
  _itemSelectedColor = over;
  ImageProperty::SetStateColors(back, line, back, back);

  ImageProperty::SetOwner(this);
  TextProperty::SetOwner(this);
  SoundProperty::SetOwner(this);

  // The list reads the bar's value when it needs it; it does not listen.
  _scroll = new Scroll(kScrollName);
  AddChild(_scroll);
  // The bar must already exist here, because SetSize lays it out and LayoutScroll does nothing
  // while _scroll is null.
  SetSize(400, 200);
}

std::wstring Listbox::Dump() const {
  return L"Listbox: Name: " + GetName();
}

bool Listbox::DeleteChild(int index, bool del) {
  // The list reads its bar for its whole life.
  if (_scroll && GetChild(index) == _scroll) {
    return false;
  }
  return Control::DeleteChild(index, del);
}

void Listbox::SetStateColors(const LLF::Color& back, const LLF::Color& line, const LLF::Color& over,
                             const LLF::Color& pressed) {
  // The back colour serves the background's over and pressed states as well. The over colour given
  // goes to the hovered row and the pressed colour to the selected row.
  ImageProperty::SetStateColors(back, line, back, back);
  _itemMouseOverColor = over;
  _itemSelectedColor = pressed;
}

// ---------------------------------------------------------------------------
// Items

std::wstring Listbox::GetItem(int index) const {
  // Any out-of-range index, -1 included, yields an empty string.
  return IsIndexIn(index, _items.size()) ? _items[static_cast<size_t>(index)] : std::wstring();
}

std::wstring Listbox::GetSelectedItem() const {
  return GetItem(_selected);
}

void Listbox::AddItem(const std::wstring& text) {
  InsertItem(text, -1);
}

void Listbox::RemoveItem(int index) {
  if (IsIndexIn(index, _items.size())) {
    _items.erase(_items.begin() + index);
  }
}

bool Listbox::SetItem(const std::wstring& text, int index) {
  if (!IsIndexIn(index, _items.size())) {
    return false;
  }
  _items[static_cast<size_t>(index)] = text;
  return true;
}

bool Listbox::InsertItem(const std::wstring& text, int index) {
  // Any index outside the list, -1 included, appends, so the call always succeeds; AddItem relies
  // on this by passing -1.
  if (IsIndexIn(index, _items.size())) {
    _items.insert(_items.begin() + index, text);
  } else {
    _items.push_back(text);
  }
  ClampSelected();
  UpdateScrollRange();
  return true;
}

bool Listbox::SetItems(const std::vector<std::wstring>& items) {
  _items = items;
  ClampSelected();
  UpdateScrollRange();
  return true;
}

void Listbox::ClampSelected() {
  // The count is capped at INT32_MAX so the comparison stays in int. E.g. with 3 items and
  // _selected 5 the selection becomes 2; an empty list gives a count of 0, which turns any
  // selection into -1.
  const int count = static_cast<int>(std::min<size_t>(_items.size(), INT32_MAX));
  if (_selected >= count) {
    _selected = count - 1;
  }
  if (_selected < 0) {
    _selected = -1;
  }
}

// ---------------------------------------------------------------------------
// Selection and view

int Listbox::GetRowHeight() const {
  const LLF::Font* font = GetFont();
  if (!font) {
    return 1;
  }
  // Widened before the interval is added so neither value can overflow int. E.g. a font height of
  // 14 with interval 1 gives rows 15 pixels high.
  const int64_t height = static_cast<int64_t>(font->GetTextHeight(LLF::TextDrawParams())) + _interval;
  // An interval that cancels the font's height still leaves rows apart.
  return static_cast<int>(std::clamp<int64_t>(height, 1, INT32_MAX));
}

int Listbox::GetVisibleRows() const {
  if (!GetFont()) {
    return 1;
  }
  // The height minus the top and bottom margins, divided by the row height and truncated. E.g. 200
  // - 2 * 2 = 196, and 196 / 15 = 13 rows. A control shorter than its margins gives 0.
  const int64_t room = static_cast<int64_t>(GetSize().y) - 2 * static_cast<int64_t>(_textMargin.y);
  return static_cast<int>(std::max<int64_t>(room / GetRowHeight(), 0));
}

void Listbox::UpdateScrollRange() {
  // Without a font there is no row height, so the range is left as it was.
  if (!GetFont()) {
    return;
  }
  // The bar's maximum is the highest possible first row. E.g. 20 items with 13 visible rows give
  // 7. Fewer items than rows disables the bar with range 0..0; exactly as many keeps it enabled
  // with the same range.
  const int64_t hidden = static_cast<int64_t>(_items.size()) - GetVisibleRows();
  _scroll->SetMinValue(0);
  if (hidden < 0) {
    _scroll->SetEnabled(false);
    _scroll->SetMaxValue(0);
  } else {
    _scroll->SetEnabled(true);
    _scroll->SetMaxValue(static_cast<int>(std::min<int64_t>(hidden, INT32_MAX)));
  }
  // A range that shrank under the value moved the value: the thumb follows.
  _scroll->SetValue(_scroll->GetValue());
}

// Any index is accepted and clamped, and the selection message goes out even when the index did
// not change.
void Listbox::SetSelected(int index) {
  _selected = index;
  ClampSelected();
  ScrollToSelected();
  NotifySelection(nullptr);
}

void Listbox::ScrollToSelected() {
  if (_selected == -1) {
    return;
  }
  const int64_t first = _scroll->GetValue();
  const int64_t visible = GetVisibleRows();
  // E.g. first row 0, 13 visible rows, selection 20: since 20 > 12, the first row becomes 8 and
  // the selection is the bottom row. The bar clamps the value to its range.
  if (_selected > first + visible - 1) {
    _scroll->SetValue(static_cast<int>(_selected - visible + 1));
  } else if (_selected < first) {
    _scroll->SetValue(_selected);
  }
}

void Listbox::NotifySelection(const LLF::Message* cause) {
  (void)cause;
  // The selected index, possibly -1, goes in the third argument.
  SendCode(LISTBOX_MSG_SELECTED, 0, _selected, 0);
}

// ---------------------------------------------------------------------------
// Geometry

void Listbox::SetSize(int width, int height) {
  Control::SetSize(width, height);
  LayoutScroll();
}

int Listbox::ScrollWidth() const {
  // 0 before the bar exists.
  return _scroll ? _scroll->GetSize().x : 0;
}

void Listbox::LayoutScroll() {
  if (!_scroll) {
    return;
  }
  const LLF::Image* background = _scroll->GetImage();
  // The bar is as wide as one cell of its background picture, or 25 without one, and as tall as
  // the list. It sits against the right edge, e.g. x = 400 - 25 = 375.
  const int width = background ? static_cast<int>(background->GetCellWidth()) : 25;
  _scroll->SetSize(width, GetSize().y);
  _scroll->SetPosition(static_cast<float>(GetSize().x - _scroll->GetSize().x), 0.0f);
}

// ---------------------------------------------------------------------------
// Input

bool Listbox::ProcessMessage(const LLF::Message& msg) {
  if (!CanProcessMessages()) {
    return true;
  }
  // Only window input is examined, and only with a font, since rows cannot be measured without
  // one. The message still reaches Control unless an arrow key was taken.
  if (IsFromWindow(msg) && GetFont()) {
    const int code = msg.GetCode();
    if (code == LLF::WMSG_MOUSE_MOVE || code == LLF::WMSG_BUTTON_UP) {
      DispatchScope scope;
      // A move and a release both pass through TrackRow: a move sets the hovered row and a release
      // selects.
      TrackRow(msg);
    } else if (code == LLF::WMSG_KEY_DOWN) {
      DispatchScope scope;
      if (TakeKey(msg.GetParam())) {
        return true;
      }
    }
  }
  return Control::ProcessMessage(msg);
}

void Listbox::TrackRow(const LLF::Message& msg) {
  const LLF::Vector2 origin = GetAbsolutePosition();
  // The mouse y measured from the list's top margin, in int64 so the subtraction cannot overflow.
  const int64_t top =
      static_cast<int64_t>(msg.GetSecondary()) - static_cast<int64_t>(origin.y) - _textMargin.y;
  const int64_t first = _scroll->GetValue();
  const int64_t visible = GetVisibleRows();
  // Above the top margin there is no row.
  const int64_t row = top < 0 ? -1 : top / GetRowHeight() + first;
  const bool inView = row >= first && row < first + visible;
  // Rows below the items of a short list still count up to the visible row count, so the hover can
  // sit on an empty row; drawing limits itself to the items.
  const int64_t rows = std::max<int64_t>(visible, static_cast<int64_t>(_items.size()));
  // A pointer over the bar means no row.
  const bool leftOfBar = static_cast<double>(msg.GetPrimary()) - origin.x < GetSize().x - ScrollWidth();
  if (!inView || row < 0 || row >= rows || !leftOfBar) {
    _mouseOverItem = -1;
    return;
  }
  if (msg.GetCode() == LLF::WMSG_MOUSE_MOVE) {
    _mouseOverItem = static_cast<int>(row);
  } else {
    // A release below the last item of a short list selects the last one.
    SetSelected(static_cast<int>(row));
    Play(kClickSlot);
  }
}

// Up and down are always taken, even at the ends where nothing changes. Other keys return false
// and go on to Control.
bool Listbox::TakeKey(int key) {
  if (key == LLF::KEY_UP) {
    if (_selected > 0) {
      SetSelected(_selected - 1);
      Play(kClickSlot);
    }
    return true;
  }
  if (key == LLF::KEY_DOWN) {
    if (static_cast<int64_t>(_selected) < static_cast<int64_t>(_items.size()) - 1) {
      SetSelected(_selected + 1);
      Play(kClickSlot);
    }
    return true;
  }
  return false;
}

void Listbox::OnMouseDblClick(const LLF::Message& msg) {
  // Reports whatever is selected at that moment, possibly -1.
  SendCode(LISTBOX_MSG_DOUBLE_CLICK, 0, _selected, 0);
  Control::OnMouseDblClick(msg);
}

void Listbox::OnMouseWheel(const LLF::Message& msg) {
  // The bar moves its own value and thumb. The list picks up the new first row the next time it
  // reads the bar.
  _scroll->OnMouseWheel(msg);
  Control::OnMouseWheel(msg);
}

// ---------------------------------------------------------------------------
// Drawing

void Listbox::FillRow(LLF::IRenderSystem* rs, int row, int first, const LLF::Color& color) const {
  const float rowHeight = static_cast<float>(GetRowHeight());
  // Rows are placed relative to the first shown row. The fill spans the width left of the bar
  // between the two margins, plus one pixel.
  const float y = static_cast<float>(_textMargin.y) + rowHeight * static_cast<float>(row - first);
  const float width = static_cast<float>(GetSize().x - 2 * _textMargin.x - ScrollWidth() + 1);
  rs->FillRect(LLF::RectF(static_cast<float>(_textMargin.x), y, width, rowHeight), color);
}

void Listbox::Render(LLF::IRenderSystem* rs, const LLF::Transform* parent) {
  if (!rs || !IsShown()) {
    return;
  }
  const LLF::Transform context = ComputeContext(parent);
  if (IsRenderable()) {
    rs->PushTransform(context.matrix);
    DrawImage(rs, context);
    LLF::Font* font = GetFont();
    if (font) {
      // first comes from the bar, and last is one past the final row drawn, never past the items.
      // E.g. with 20 items, first 8 and 13 visible rows, min(21, 20) = 20, so rows 8 to 19 are
      // drawn.
      const int first = _scroll->GetValue();
      const int64_t end = std::min<int64_t>(static_cast<int64_t>(first) + GetVisibleRows(),
                                            static_cast<int64_t>(_items.size()));
      const int last = static_cast<int>(end);
      // The row fills fade with the list as its text does.
      if (_selected >= first && _selected < last) {
        FillRow(rs, _selected, first, WithAlpha(_itemSelectedColor, context.alpha));
      }
      // The hover fill is drawn only on a row other than the selected one, so it never covers the
      // selection colour.
      if (_mouseOverItem >= first && _mouseOverItem < last && _mouseOverItem != _selected) {
        FillRow(rs, _mouseOverItem, first, WithAlpha(_itemMouseOverColor, context.alpha));
      }
      LLF::Color normal;
      LLF::Color over;
      LLF::Color pressed;
      LLF::Color disabled;
      GetColors(normal, over, pressed, disabled);
      const unsigned alignment = GetAlignment();
      const int rowHeight = GetRowHeight();
      const int room = GetSize().x - ScrollWidth();
      for (int r = first; r < last; ++r) {
        LLF::TextDrawParams params;
        params.text = _items[static_cast<size_t>(r)];
        params.color = Faded(normal, context.alpha);
        const int textWidth = font->GetTextWidth(params);
        float x = 0.0f;
        // Alignment bits are tested left, then right, then centre; with none of them set the text
        // starts at x 0.
        if (alignment & TEXT_ALIGN_LEFT) {
          x = static_cast<float>(_textMargin.x);
        } else if (alignment & TEXT_ALIGN_RIGHT) {
          x = static_cast<float>(room - textWidth - _textMargin.x);
        } else if (alignment & TEXT_ALIGN_CENTER) {
          // Centred in the width left of the bar less both margins, then truncated. E.g. room 375,
          // margins 2, text 100 wide: 371 / 2 - 50 = 135.5, so x is 135.
          x = std::trunc(static_cast<float>(room - 2 * _textMargin.x) / 2.0f -
                         static_cast<float>(textWidth) / 2.0f);
        }
        params.position =
            LLF::Vector2(x, static_cast<float>(_textMargin.y + rowHeight * static_cast<int64_t>(r - first)));
        rs->DrawText(*font, params);
      }
    }
    rs->PopTransform();
  }
  // Children, the bar among them, are drawn after the rows, so the bar lies over them.
  RenderChilds(rs, context);
}

// ---------------------------------------------------------------------------
// XML and editor

const PropertyTable<Listbox>& Listbox::Properties() {
  using P = PropertyTable<Listbox>;
  // interval is read from the field and written through SetInterval, within kLineSpacingRange; the
  // two row colours are plain members.
  static const P table(
      kListboxPage,
      {
          P::Typed(L"interval", &Listbox::_interval, &Listbox::SetInterval, kLineSpacingRange)
              .Row(L"Interval"),
          P::Member(L"itemSelectedColor", &Listbox::_itemSelectedColor).Row(L"Selected color"),
          P::Member(L"itemMouseOverColor", &Listbox::_itemMouseOverColor).Row(L"Mouse over color"),
      });
  return table;
}

bool Listbox::LoadFromXml(LLF::XmlElement& element) {
  ApplyStyle(element);
  // The table is read before the bar's pictures and the text, image and sound properties. Each
  // step runs in order, and any failure ends the load with false.
  if (!Control::LoadFromXml(element) || !Properties().Load(*this, element)) {
    return false;
  }
  // The bar's pictures live on the list's element; the bar keeps its own
  // name and control attributes, which the layout below sets.
  if (!_scroll->LoadScrollImages(element)) {
    return false;
  }
  if (!LoadTextProps(element) || !LoadImageProps(element) || !LoadSoundProps(element)) {
    return false;
  }
  // A list given only its back colour keeps it under the mouse and while
  // pressed, as a list built in code does, instead of the default grey.
  LLF::Color back;
  LLF::Color line;
  LLF::Color over;
  LLF::Color pressed;
  GetStateColors(back, line, over, pressed);
  ImageProperty::SetStateColors(
      back, line, element.GetAttribute(std::wstring(L"imageMouseOverColor")) ? over : back,
      element.GetAttribute(std::wstring(L"imageMousePressedColor")) ? pressed : back);
  // The load may have replaced the bar's background, so the bar is laid out again to match its
  // width.
  LayoutScroll();
  return true;
}

LLF::XmlElement* Listbox::SaveToXml() {
  LLF::XmlElement* element = Control::SaveToXml();
  // The constructor makes the bar again: drop the element written for it
  // (Control wrote one per child, in order).
  const int index = IndexOfChild(_scroll);
  // IndexOfChild may return -1, or an index past the written children; in either case nothing is
  // removed.
  if (index >= 0 && index < element->GetChildsCount()) {
    element->RemoveChild(index);
  }
  const std::unique_ptr<Control> made(CreateReference());
  const Listbox& reference = dynamic_cast<const Listbox&>(*made);
  Properties().Save(*this, reference, *element);
  // The bar's four pictures are compared with those of the reference list's own bar, so a list
  // using default pictures writes none.
  _scroll->SaveScrollImages(*element, *reference._scroll);
  SaveTextProps(*element, reference);
  SaveImageProps(*element, reference);
  SaveSoundProps(*element, reference);
  return element;
}

void Listbox::FillPropertyGrid(std::vector<PropertyGroup>& groups) {
  Control::FillPropertyGrid(groups);
  groups.push_back(Properties().Page(*this));
  groups.push_back(TextProperty::GetPropertyGroup());
  groups.push_back(ImageProperty::GetPropertyGroup());
  groups.push_back(SoundProperty::GetPropertyGroup());
  // Only the bar's own scroll page is shown; its Control and image pages are left out.
  std::vector<PropertyGroup> scrollPages;
  _scroll->FillPropertyGrid(scrollPages);
  for (const PropertyGroup& page : scrollPages) {
    if (page.title == kScrollPage) {
      groups.push_back(page);
    }
  }
}

bool Listbox::SetPropertyFromEditor(const std::wstring& page, const std::wstring& label,
                                    const std::wstring& value) {
  if (page == kListboxPage) {
    return Properties().Edit(*this, label, value);
  }
  if (page == kTextPage) {
    return TextProperty::SetPropertyFromPage(label, value);
  }
  if (page == ImageProperty::kPageTitle) {
    return ImageProperty::SetPropertyFromPage(label, value);
  }
  if (page == SoundProperty::kPageTitle) {
    return SoundProperty::SetPropertyFromPage(label, value);
  }
  if (page == kScrollPage) {
    // A new picture can change the bar's width, so the layout runs after every edit on this page,
    // whether the edit succeeded or not.
    const bool set = _scroll->SetPropertyFromEditor(page, label, value);
    LayoutScroll();
    return set;
  }
  return Control::SetPropertyFromEditor(page, label, value);
}

Control* Listbox::CreateInstance() const {
  return new Listbox();
}

}  // namespace HLF
