/*
 * Builds a paged tutorial dialog. LoadFromXml turns each <page> inside <pages> into a hidden
 * container child holding labels and static images, keeps these containers in _pages in file
 * order, and shows the first. After loading, only ShowPage moves _currentPage, so at most one page
 * is visible at a time; UpdateButtons then sets whether Prev and Next are shown and enabled, and
 * raises the buttons above the pages. OnCreated finds the buttons by name and listens to their
 * clicks, which OnMessage turns into NextPage and PrevPage. SaveToXml reverses the load by
 * regrouping the saved page children under a <pages> element.
 */
#include "dialogs/TutorialDialog.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/Log.h"
#include "model/XmlDocEx.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/StaticImage.h"
#include "xml/XmlElement.h"

namespace HLF {

namespace {

void WriteLog(const wchar_t* line) {
  LLF::Log::GetInstance().Write(line);
}

// One page: the labels and images of the element, in file order.
Control* MakePage(LLF::XmlElement& element, const LLF::Point& size) {
  // The page fills nothing, because it is not renderable, and acts only as a group. It takes the
  // dialog's size so its parts are placed relative to the dialog. While it is hidden, its
  // CanProcessMessages is false, so its parts take no input.
  Control* page = new Control();
  page->SetRenderable(false);
  page->SetSize(size);
  page->SetVisible(false);
  for (int i = 0; i < element.GetChildsCount(); ++i) {
    LLF::XmlElement* item = element.GetChild(i);
    if (!item || item->IsComment()) {
      continue;
    }
    Control* control = nullptr;
    // Only the names "text" and "image" make parts. Any other element inside a page is skipped
    // without a log entry.
    if (item->GetName() == L"text") {
      control = new Label();
    } else if (item->GetName() == L"image") {
      control = new StaticImage();
    } else {
      continue;
    }
    // A part that does not load fully is still shown as far as it did.
    control->LoadFromXml(*item);
    page->AddChild(control);
  }
  return page;
}

}  // namespace

TutorialDialog::TutorialDialog() {
  _tag = L"tutorialdlg";
}

TutorialDialog::~TutorialDialog() {
  // The buttons that are still children first drop the dialog as a receiver. Clearing _pages only
  // forgets the pointers, since the pages are deleted as children by Control's destructor.
  Unhook();
  _pages.clear();
}

void TutorialDialog::Unhook() {
  for (Button* button : {_prevButton, _nextButton}) {
    // The membership test compares pointers only, so a button that was removed, and perhaps
    // deleted, is never dereferenced.
    if (button && IndexOfChild(button) >= 0) {
      button->RemoveReceiver(this);
    }
  }
  _prevButton = nullptr;
  _nextButton = nullptr;
}

Control* TutorialDialog::CreateInstance() const {
  return new TutorialDialog();
}

bool TutorialDialog::LoadFromXml(LLF::XmlElement& element) {
  // Old pages go first, so a reload through LoadFromFile replaces the pages rather than stacking
  // new ones on top.
  ClearPages();
  bool loaded = false;
  if (!Dialog::LoadFromXml(element)) {
    WriteLog(L"Error: Can't set dialog properties.");
  } else if (LLF::XmlElement* pages = element.FindChild(L"pages"); !pages || pages->IsComment()) {
    WriteLog(L"Error: Can't find <pages> section in TutorialDialog.");
  } else {
    for (int i = 0; i < pages->GetChildsCount(); ++i) {
      LLF::XmlElement* page = pages->GetChild(i);
      if (page && !page->IsComment() && page->GetName() == L"page") {
        Control* made = MakePage(*page, GetSize());
        _pages.push_back(made);
        AddChild(made);
      }
    }
    if (_pages.empty()) {
      WriteLog(L"Warning: TutorialDialog doesn't have tutorial pages.");
    } else {
      loaded = true;
    }
  }
  // The page index is reset on every path, so a failed load leaves index 0 over an empty page
  // list, which UpdateButtons treats as nothing to page.
  _currentPage = 0;
  if (loaded) {
    _pages[0]->SetVisible(true);
  }
  // Also after a failure: the buttons must not offer pages that are gone.
  UpdateButtons();
  return loaded;
}

LLF::XmlElement* TutorialDialog::SaveToXml() {
  std::unique_ptr<LLF::XmlElement> saved(Dialog::SaveToXml());
  const std::vector<Control*>& children = Children();
  if (saved->GetChildsCount() != static_cast<int>(children.size())) {
    return saved.release();  // a child wrote nothing: the pages cannot be told apart
  }
  // The new element copies only the name and attributes. Every child element is then placed again:
  // the pages go into <pages>, and the other children follow after it. For children [OkButton,
  // page, page], the result is <pages> holding two <page> elements, then OkButton's element.
  auto element = std::make_unique<LLF::XmlElement>(saved->GetName());
  for (int a = 0; a < saved->GetAttributesCount(); ++a) {
    element->AddAttribute(*saved->GetAttribute(a));
  }
  LLF::XmlElement* pages = element->AddChild(L"pages");
  for (size_t i = 0; i < children.size(); ++i) {
    LLF::XmlElement* child = saved->GetChild(static_cast<int>(i));
    if (std::find(_pages.begin(), _pages.end(), children[i]) == _pages.end()) {
      element->AddChild(*child);
      continue;
    }
    LLF::XmlElement* page = pages->AddChild(L"page");
    // In a saved page, "staticimage" becomes "image" and "label" becomes "text", which are the
    // names MakePage reads back. Only attributes are copied; any other element, and anything
    // nested inside a part, is dropped.
    for (int k = 0; k < child->GetChildsCount(); ++k) {
      LLF::XmlElement* item = child->GetChild(k);
      const bool image = item->GetName() == L"staticimage";
      if (!image && item->GetName() != L"label") {
        continue;
      }
      LLF::XmlElement* written = page->AddChild(image ? L"image" : L"text");
      for (int a = 0; a < item->GetAttributesCount(); ++a) {
        written->AddAttribute(*item->GetAttribute(a));
      }
    }
  }
  return element.release();
}

bool TutorialDialog::OnCreated() {
  // Unhooking first means a repeated OnCreated does not leave the old buttons with the dialog
  // registered twice.
  Unhook();
  // OK only: a child named "CancelButton" closes nothing, and Escape does
  // nothing here.
  BindButtons(false);
  _prevButton = dynamic_cast<Button*>(GetChildByName(L"PrevButton"));
  _nextButton = dynamic_cast<Button*>(GetChildByName(L"NextButton"));
  for (Button* button : {_prevButton, _nextButton}) {
    if (button) {
      // The buttons start disabled. When the dialog has no OK button, UpdateButtons returns early
      // and they stay disabled.
      button->SetEnabled(false);
      button->AddReceiver(this);
    }
  }
  UpdateButtons();
  return true;
}

bool TutorialDialog::LoadFromFile(const std::wstring& path) {
  XmlDocEx doc;
  if (!doc.LoadFromFile(path)) {
    return false;
  }
  LLF::XmlElement* element = doc.GetDocumentElement();
  return element && LoadFromXml(*element);
}

bool TutorialDialog::ClearPages() {
  if (_pages.empty()) {
    return false;
  }
  // A moved-from vector is valid but its contents are unspecified, so it is cleared explicitly.
  // The removal loop works on the local copy, so _pages is already empty while the pages are being
  // deleted.
  const std::vector<Control*> pages = std::move(_pages);
  _pages.clear();
  _currentPage = 0;
  for (Control* page : pages) {
    RemoveChild(page, true);
  }
  return true;
}

void TutorialDialog::ShowPage(unsigned index) {
  // An index past the end is ignored. That is how NextPage stops on the last page, since it asks
  // for index 3 of 3 pages.
  if (index >= _pages.size()) {
    return;
  }
  // With no pages, _currentPage is 0 but there is no page 0 to hide.
  if (_currentPage < _pages.size()) {
    _pages[_currentPage]->SetVisible(false);
  }
  _currentPage = index;
  _pages[_currentPage]->SetVisible(true);
  UpdateButtons();
}

void TutorialDialog::NextPage() {
  ShowPage(_currentPage + 1);
}

void TutorialDialog::PrevPage() {
  // The guard avoids unsigned wrap-around: 0 - 1 would become the largest unsigned value. ShowPage
  // would reject that value anyway.
  if (_currentPage > 0) {
    ShowPage(_currentPage - 1);
  }
}

void TutorialDialog::UpdateButtons() {
  Button* ok = GetOkButton();
  // Without all three buttons, nothing changes, and the buttons keep their earlier state.
  if (!ok || !_prevButton || !_nextButton) {
    return;
  }
  // For example, with 3 pages on page 2, both buttons are shown, Prev is enabled, and Next is
  // disabled because 2 + 1 < 3 is false. With 1 page, both are hidden.
  const bool paging = _pages.size() > 1;
  _prevButton->SetVisible(paging);
  _nextButton->SetVisible(paging);
  _prevButton->SetEnabled(!_pages.empty() && _currentPage > 0);
  _nextButton->SetEnabled(_currentPage + 1 < _pages.size());
  // Children draw in list order and take input from the last one first. Raising Prev, then Next,
  // then OK puts all three above any page, with OK topmost.
  _prevButton->BringToFront();
  _nextButton->BringToFront();
  ok->BringToFront();
}

bool TutorialDialog::OnMessage(LLF::Message* msg) {
  // Only clicks from Prev and Next are handled here. OK's click and every other message go on to
  // Dialog::OnMessage.
  if (msg && msg->GetCode() == BUTTON_MSG_CLICKED && msg->GetSender()) {
    const LLF::Object* sender = msg->GetSender();
    if (_nextButton && sender == static_cast<const LLF::Object*>(_nextButton)) {
      NextPage();
      return true;
    }
    if (_prevButton && sender == static_cast<const LLF::Object*>(_prevButton)) {
      PrevPage();
      return true;
    }
  }
  return Dialog::OnMessage(msg);
}

}  // namespace HLF
