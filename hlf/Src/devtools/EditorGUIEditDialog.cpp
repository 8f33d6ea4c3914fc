/*
 * A visual layout editor. The New and Load buttons build a workspace control on the editor layer,
 * and Load fills it with controls that the factory makes from a layout file's game element,
 * recording for each control the file element it came from. A right-click on the workspace or on a
 * marked control opens a small menu whose panels (add list, property sheet, file and question
 * dialogs) live inside the workspace. Each edit made through the sheet is compared before and
 * after by RecordEdit into per-control sets of changed attributes and child elements. Saving
 * rebuilds the file with Compose: unedited elements come from the file, and edited parts come from
 * the controls' own SaveToXml, with comments and non-control elements put back in place after a
 * .bak copy of the old file is made.
 */
#include "devtools/EditorGUIEditDialog.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "app/AppSettings.h"
#include "app/Application.h"
#include "core/Log.h"
#include "core/Message.h"
#include "devtools/Editor.h"
#include "devtools/EditorDialogLayouts.h"
#include "dialogs/FileDialog.h"
#include "dialogs/MessageDialog.h"
#include "font/Font.h"
#include "font/TextDrawParams.h"
#include "io/File.h"
#include "io/TextFile.h"
#include "model/ControlFactory.h"
#include "model/EditorServices.h"
#include "properties/TextProperty.h"
#include "shell/Game.h"
#include "widgets/Button.h"
#include "widgets/Edit.h"
#include "widgets/Label.h"
#include "widgets/Listbox.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace HLF {

namespace {

// Written only when the loaded file began with a declaration, tracked in _hadDeclaration.
const wchar_t kDeclaration[] = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

const wchar_t kClassName[] = L"EditorGUIEditDialog";
// HandleAddMenu checks this name to tell the add list's double-clicks from any other list.
const wchar_t kAddListName[] = L"CTRLSLIST";

LLF::Log& TheLog() {
  return LLF::Log::GetInstance();
}

// False for a null object, so a message never matches a panel pointer that has been cleared.
bool From(const LLF::Message& msg, const LLF::Object* object) {
  return object && msg.GetSender() == object;
}

Control* EditorLayer() {
  Game* game = Game::GetInstance();
  return game ? game->GetEditorLayer() : nullptr;
}

LLF::Font* EditorFont() {
  return EditorServices::GetEditorFont();
}

// Walks up the parent chain, and a control counts as inside itself. With a null control or a null
// ancestor the result is false.
bool IsInside(const Control* control, const Control* ancestor) {
  for (const Control* c = control; c; c = c->GetParent()) {
    if (c == ancestor) {
      return true;
    }
  }
  return false;
}

// One spelling per file: '/' for '\', no leading "./".
std::wstring Normalized(const std::wstring& path) {
  std::wstring result = path;
  std::replace(result.begin(), result.end(), L'\\', L'/');
  while (result.rfind(L"./", 0) == 0) {
    result.erase(0, 2);
  }
  return result;
}

// The inner parts of composite controls, which keep their names.
bool IsInnerPart(const Control* parent, const Control* child) {
  // PrepareWorkspaceElement stops at these parts, so they keep their names and their receivers and
  // cannot be selected on their own.
  const std::wstring& name = child->GetName();
  if (parent->IsKindOf("Listbox")) {
    return name == L"LISTSCROLL" && child->IsKindOf("Scroll");
  }
  if (parent->IsKindOf("Scroll")) {
    return child->IsKindOf("Button") &&
           (name == L"THUMBBUTTON" || name == L"UPBUTTON" || name == L"DOWNBUTTON");
  }
  if (parent->IsKindOf("Slider")) {
    return child->IsKindOf("Button") && name == L"THUMBBUTTON";
  }
  return false;
}

// An element's attribute by name, or null.
const LLF::XmlAttribute* Attribute(LLF::XmlElement* element, const std::wstring& name) {
  return element ? element->GetAttribute(name) : nullptr;
}

// The element's child elements of that name as text, in order.
std::wstring ChildrenNamed(LLF::XmlElement* element, const std::wstring& name) {
  std::wstring text;
  // Comment children are skipped, and the kept children are joined in document order. RecordEdit
  // compares these strings to find which named children changed.
  for (int i = 0; element && i < element->GetChildsCount(); ++i) {
    LLF::XmlElement* child = element->GetChild(i);
    if (!child->IsComment() && child->GetName() == name) {
      text += child->Serialize(L"");
    }
  }
  return text;
}

// Appends a child with an empty name, then assigns the given element to it, so the new last child
// takes that element's content.
void AppendCopy(LLF::XmlElement& parent, const LLF::XmlElement& child) {
  *parent.AppendChild(std::wstring()) = child;
}

// The element's children as text (its attributes left out).
std::wstring InnerText(LLF::XmlElement& element) {
  std::wstring text = element.GetText();
  for (int i = 0; i < element.GetChildsCount(); ++i) {
    text += element.GetChild(i)->Serialize(L"");
  }
  return text;
}

// Adds to names each attribute that one side has and the other has not,
// or has with another value.
void ChangedAttributes(LLF::XmlElement& before, LLF::XmlElement& after, std::set<std::wstring>& names) {
  // Both sides are scanned, so an attribute that was added or removed is caught as well as one
  // that changed. Example: before pos="1,1" size="5,5", after pos="2,1" text="a" gives pos, size
  // and text.
  for (LLF::XmlElement* side : {&before, &after}) {
    for (int i = 0; i < side->GetAttributesCount(); ++i) {
      const std::wstring& name = side->GetAttribute(i)->GetName();
      const LLF::XmlAttribute* was = before.GetAttribute(name);
      const LLF::XmlAttribute* is = after.GetAttribute(name);
      if (!was || !is || was->GetValue() != is->GetValue()) {
        names.insert(name);
      }
    }
  }
}

// Gives each named attribute of target the value it has in now (the
// control's saved form): set in its place, added at the end, or removed
// where now leaves it out (it equals the style's or the default).
void SetEdited(LLF::XmlElement& target, LLF::XmlElement* now, const std::set<std::wstring>& names) {
  for (const std::wstring& name : names) {
    // When now is null, every named attribute is removed from target.
    const LLF::XmlAttribute* value = Attribute(now, name);
    if (LLF::XmlAttribute* there = target.GetAttribute(name)) {
      if (value) {
        there->SetValue(value->GetValue());
      } else {
        target.RemoveAttribute(name);
      }
    } else if (value) {
      target.AddAttribute(*value);
    }
  }
}

// Pairs each element of the tree as read with the same element of its copy.
void PairElements(LLF::XmlElement& read, LLF::XmlElement& copy,
                  std::map<const LLF::XmlElement*, LLF::XmlElement*>& pairs) {
  // Children are paired by index, up to the shorter list. For this reason the copy must be taken
  // before the factory fills style values into the element it reads.
  pairs[&read] = &copy;
  for (int i = 0; i < read.GetChildsCount() && i < copy.GetChildsCount(); ++i) {
    PairElements(*read.GetChild(i), *copy.GetChild(i), pairs);
  }
}

void ForEachInTree(Control* control, const std::function<void(Control*)>& what) {
  // Pre-order: the control first, then each child subtree.
  what(control);
  for (int i = 0; i < control->GetChildsCount(); ++i) {
    ForEachInTree(control->GetChild(i), what);
  }
}

// Every control of the subtree stops telling the dialog.
void Unhook(Control* control, LLF::MessageReceiver* receiver) {
  control->RemoveReceiver(receiver);
  for (int i = 0; i < control->GetChildsCount(); ++i) {
    Unhook(control->GetChild(i), receiver);
  }
}

LLF::Point WindowSize() {
  const LLF::Application* application = LLF::Application::GetInstance();
  // Falls back to a default AppSettings when there is no application.
  const LLF::AppSettings settings = application ? application->GetSettings() : LLF::AppSettings();
  return LLF::Point(static_cast<int>(settings.width), static_cast<int>(settings.height));
}

// Moves a panel that would stick out of the window back inside it.
void KeepOnScreen(Control* panel) {
  const LLF::Point window = WindowSize();
  const LLF::Vector2 at = panel->GetAbsolutePosition();
  const LLF::Point size = panel->GetSize();
  // The right and bottom edges are pulled in first, then the left and top edges are pushed back to
  // 0, so the left and top edges win. Example: window 800, panel 200 wide at x 700 gives dx = -100
  // and a left edge at 600. A panel 1000 wide at x 50 gives dx = max(-250, -50) = -50, so its left
  // edge is at 0.
  float dx = std::min(0.0f, static_cast<float>(window.x - size.x) - at.x);
  float dy = std::min(0.0f, static_cast<float>(window.y - size.y) - at.y);
  dx = std::max(dx, -at.x);
  dy = std::max(dy, -at.y);
  if (dx != 0.0f || dy != 0.0f) {
    panel->SetPosition(panel->GetPosition() + LLF::Vector2(dx, dy));
  }
}

int TextHeight(LLF::Font* font, const std::wstring& text) {
  if (!font) {
    // Without a font, heights are taken as 14 and widths as 7 per character.
    return 14;
  }
  LLF::TextDrawParams params;
  params.text = text;
  return font->GetTextHeight(params);
}

int TextWidth(LLF::Font* font, const std::wstring& text) {
  if (!font) {
    return static_cast<int>(text.size()) * 7;
  }
  LLF::TextDrawParams params;
  params.text = text;
  return font->GetTextWidth(params);
}

}  // namespace

EditorGUIEditDialog::EditorGUIEditDialog() : Dialog(L"GUIEditorDialog") {
  // The tag Editor::RegisterPrototypes checks before registering this prototype.
  _tag = L"editorguieditdlg";
}

EditorGUIEditDialog::~EditorGUIEditDialog() {
  // Receivers are removed only from the buttons and the file dialog that are still among this
  // dialog's children.
  for (Button* button : {_newButton, _loadButton, _closeButton}) {
    if (button && IndexOfChild(button) >= 0) {
      button->RemoveReceiver(this);
    }
  }
  if (_fileDialog && IndexOfChild(_fileDialog) >= 0) {
    _fileDialog->RemoveReceiver(this);
  }
  // The workspace lives on in the layer when this dialog goes first.
  Control* layer = EditorLayer();
  if (_workspace && layer && layer->IndexOfChild(_workspace) >= 0) {
    Unhook(_workspace, this);
  }
}

Control* EditorGUIEditDialog::CreateInstance() const {
  return new EditorGUIEditDialog();
}

bool EditorGUIEditDialog::OnCreated() {
  // Creation fails when any of the three buttons is missing. Receivers are added only after all
  // three are found.
  if (!RequireChild(_newButton, kClassName, L"NewButton", "Button") ||
      !RequireChild(_loadButton, kClassName, L"LoadButton", "Button") ||
      !RequireChild(_closeButton, kClassName, L"CloseButton", "Button")) {
    return false;
  }
  for (Button* button : {_newButton, _loadButton, _closeButton}) {
    button->AddReceiver(this);
  }
  return Dialog::OnCreated();
}

// ---------------------------------------------------------------------------
// The workspace

void EditorGUIEditDialog::ResetLayoutState() {
  // Clears every record tied to the loaded file, so the next workspace starts with no sources, no
  // file name and no unsaved changes. Pointer fields such as _selected are not touched here.
  _kept.clear();
  _sources.clear();
  _sourceTrees.clear();
  _added.clear();
  _deleted.clear();
  _rootFrame.reset();
  _outerBefore.clear();
  _outerAfter.clear();
  _hadVars = false;
  _hadDeclaration = false;
  _layoutFile.clear();
  _dirty = false;
}

bool EditorGUIEditDialog::CreateWorkspace() {
  // The old workspace is removed first, even when building the new one then fails.
  DeleteWorkspace();
  Control* layer = EditorLayer();
  if (!layer) {
    TheLog().Write(L"Error: EditorGUIEditDialog - there is no EDITOR layer for the workspace.");
    return false;
  }
  auto* workspace = new Control(kWorkspaceName);
  workspace->SetVisible(true);
  workspace->AddReceiver(this);
  workspace->SetDraggable(true);
  workspace->SetPosition(0.0f, 0.0f);
  workspace->SetSize(WindowSize());
  // Dark, so the controls' grey placeholders stand out.
  workspace->SetDefCtrlColor(LLF::Color(48, 48, 56, 255));
  // On failure the workspace is deleted and _workspace stays null.
  if (!layer->AddChild(workspace)) {
    delete workspace;
    return false;
  }
  _workspace = workspace;
  return true;
}

void EditorGUIEditDialog::DeleteWorkspace() {
  if (_workspace) {
    // ForgetInside runs before removal, so no member still points into the tree being freed.
    // _workspace is cleared before RemoveChild is called.
    ForgetInside(_workspace);
    Control* workspace = _workspace;
    _workspace = nullptr;
    if (Control* parent = workspace->GetParent()) {
      parent->RemoveChild(workspace, true);
    } else {
      delete workspace;
    }
  }
  ResetLayoutState();
}

void EditorGUIEditDialog::ForgetInside(const Control* control) {
  // Each panel pointer is cleared when the panel lies inside control. A menu whose target lies
  // inside is closed. Clearing _confirmDialog also drops its pending action.
  if (IsInside(_selected, control)) _selected = nullptr;
  // A menu for something inside goes with it.
  if (IsInside(_menuTarget, control)) CloseWorkspaceMenu();
  if (IsInside(_addParent, control)) CloseAddMenu();
  if (IsInside(_workspaceMenu, control)) _workspaceMenu = nullptr;
  if (IsInside(_addMenu, control)) _addMenu = nullptr;
  if (IsInside(_propertySheet, control)) {
    _propertySheet = nullptr;
    _sheetPages.clear();
  }
  if (IsInside(_fileDialog, control)) _fileDialog = nullptr;
  if (IsInside(_confirmDialog, control)) {
    _confirmDialog = nullptr;
    _pending = Pending::NONE;
  }
}

bool EditorGUIEditDialog::IsPanel(const Control* control) const {
  // Separates the editor's own panels from the layout's controls, so LayoutText leaves the panels
  // out. A panel matches by pointer, by being a dialog that is closing, or by name, which also
  // catches a panel whose pointer has already been cleared.
  if (control == _workspaceMenu || control == _addMenu || control == _propertySheet ||
      control == _fileDialog || control == _confirmDialog) {
    return true;
  }
  // A panel that is sending its result is still among the children.
  const auto* dialog = dynamic_cast<const Dialog*>(control);
  if (dialog && dialog->IsClosing()) {
    return true;
  }
  const std::wstring& name = control->GetName();
  return name == kWorkspaceMenuName || name == kAddMenuName || name == kPropertySheetName ||
         name == L"WorkSpace_SaveDialog" || name == L"WorkSpace_LoadDialog";
}

void EditorGUIEditDialog::PrepareWorkspaceElement(Control* control) {
  if (!control) {
    return;
  }
  // Example: a control named "Ok" becomes kWorkspaceMarker + "Ok". RightClick acts only on names
  // that contain the marker. The property sheet hides the marker, and HandlePropertySheet adds it
  // back on a rename. Any earlier receivers are dropped, so only this dialog hears the control.
  control->SetName(Control::kWorkspaceMarker + control->GetName());
  control->RemoveAllReceivers();
  control->AddReceiver(this);
  for (int i = 0; i < control->GetChildsCount(); ++i) {
    Control* child = control->GetChild(i);
    if (!IsInnerPart(control, child)) {
      PrepareWorkspaceElement(child);
    }
  }
}

// ---------------------------------------------------------------------------
// Panels

Button* EditorGUIEditDialog::MakeButton(const wchar_t* name, const wchar_t* text, int y) {
  // 70 wide at x 5, which leaves 5 pixels on each side of an 80-wide menu. Callers stack the
  // buttons 30 pixels apart.
  auto* button = new Button(name);
  button->SetText(text);
  button->SetFontObject(EditorFont());
  button->SetAlignment(18);
  button->SetSize(70, 25);
  button->SetPosition(5.0f, static_cast<float>(y));
  button->AddReceiver(this);
  return button;
}

// Turns a point given relative to target into workspace coordinates. Example: target at absolute
// (300,200), workspace at (-50,0) and point (10,10) give (360,210).
LLF::Vector2 EditorGUIEditDialog::InWorkspace(const Control* target, const LLF::Vector2& point) const {
  if (!target || !_workspace) {
    return point;
  }
  return point + target->GetAbsolutePosition() - _workspace->GetAbsolutePosition();
}

LLF::Vector2 EditorGUIEditDialog::InTarget(const Control* target, const Control* panel) const {
  if (!target || !panel) {
    return LLF::Vector2();
  }
  // The panel's offset from target. It places the next panel or a new control where the menu stood
  // inside target.
  return panel->GetAbsolutePosition() - target->GetAbsolutePosition();
}

// The menu is a child of the workspace, so it moves when the workspace is dragged and IsPanel
// keeps it out of the saved layout. On the workspace it offers ADD, SAVE and EXIT; on a control it
// offers ADD, EDIT and DELETE. HandleWorkspaceMenu dispatches by these names.
bool EditorGUIEditDialog::ShowWorkspaceMenu(Control* target, const LLF::Vector2& point) {
  CloseWorkspaceMenu();
  if (!target) {
    return false;
  }
  auto* menu = new Dialog(kWorkspaceMenuName);
  menu->SetPosition(InWorkspace(target, point));
  menu->SetSize(80, 95);
  if (!_workspace || !_workspace->AddChild(menu)) {
    delete menu;
    return false;
  }
  _workspaceMenu = menu;
  _menuTarget = target;
  const bool onWorkspace = target == _workspace;
  menu->AddChild(MakeButton(L"ADD", L"Add", 5));
  menu->AddChild(onWorkspace ? MakeButton(L"SAVE", L"Save", 35) : MakeButton(L"EDIT", L"Edit", 35));
  menu->AddChild(onWorkspace ? MakeButton(L"EXIT", L"Exit", 65) : MakeButton(L"DELETE", L"Delete", 65));
  KeepOnScreen(menu);
  return true;
}

void EditorGUIEditDialog::CloseWorkspaceMenu() {
  _menuTarget = nullptr;
  if (Dialog* menu = _workspaceMenu) {
    _workspaceMenu = nullptr;
    if (Control* parent = menu->GetParent()) parent->RemoveChild(menu, true);
  }
}

bool EditorGUIEditDialog::ShowAddMenu(Control* parent, const LLF::Vector2& point) {
  CloseAddMenu();
  if (!parent) {
    return false;
  }
  auto* menu = new Dialog(kAddMenuName);
  menu->SetPosition(InWorkspace(parent, point));
  menu->SetSize(200, 350);
  if (!_workspace || !_workspace->AddChild(menu)) {
    delete menu;
    return false;
  }
  _addMenu = menu;
  _addParent = parent;
  auto* list = new Listbox(kAddListName);
  list->SetFontObject(EditorFont());
  list->SetPosition(5.0f, 10.0f);
  list->SetSize(190, 335);
  list->AddReceiver(this);
  std::vector<std::wstring> tags;
  ControlFactory& factory = ControlFactory::GetInstance();
  // Lists the type name of each registered prototype in factory order, the editor's own dialogs
  // included.
  for (int i = 0; i < factory.GetPrototypesCount(); ++i) {
    tags.push_back(factory.GetPrototype(i)->GetTypeName());
  }
  list->SetItems(tags);
  menu->AddChild(list);
  KeepOnScreen(menu);
  return true;
}

void EditorGUIEditDialog::CloseAddMenu() {
  _addParent = nullptr;
  if (Dialog* menu = _addMenu) {
    _addMenu = nullptr;
    if (Control* parent = menu->GetParent()) parent->RemoveChild(menu, true);
  }
}

// The sheet shows one page at a time so that every row fits the window: a
// column of page buttons and Close on the left, the page's title and rows
// (a label and an edit each) on the right. A page taller than the window
// goes on in another column.
bool EditorGUIEditDialog::ShowPropertySheet(Control* parent, const LLF::Vector2& point) {
  ClosePropertySheet();
  // The rows come from the selected control's FillPropertyGrid, so there is no sheet without a
  // selection.
  if (!parent || !_selected) {
    return false;
  }
  auto* sheet = new Dialog(kPropertySheetName);
  sheet->SetPosition(point);
  sheet->SetSize(300, 5);
  if (!parent->AddChild(sheet)) {
    delete sheet;
    return false;
  }
  _propertySheet = sheet;
  std::vector<PropertyGroup> groups;
  _selected->FillPropertyGrid(groups);
  LLF::Font* font = EditorFont();
  const LLF::Color grey(127, 127, 127, 255);
  // Edits accept only the characters the editor font is loaded with, plus a space.
  const std::wstring allowed = std::wstring(Editor::kFontCharacters) + L" ";
  // The sheet is moved to fit the window once built, so its rows may use
  // the window's whole height, and its columns share the window's width.
  const LLF::Point window = WindowSize();
  const int bottom = window.y - 5;
  constexpr int kPages = 170;  // the page buttons' column
  // Each page's rows: its column (from 0), its top and its height. The rows
  // run down a column and go on at the top of the next one at the bottom.
  struct Row {
    int column;
    int y;
    int height;
  };
  std::vector<std::vector<Row>> rows(groups.size());
  int columns = 1;
  // The first pass places the rows. Example: window height 600 gives bottom 595, and a title 14
  // high gives top 24; rows 14 high advance by 19. A row with y + 14 > 595 goes to the next column
  // at 24. The y > 40 check keeps a row near the top from wrapping, so even a row taller than the
  // window ends in a finite number of columns.
  for (size_t index = 0; index < groups.size(); ++index) {
    const int top = 5 + TextHeight(font, groups[index].title) + 5;
    int count = 0;
    int y = top;
    for (const PropertyEntry& entry : groups[index].entries) {
      const int rowHeight = TextHeight(font, entry.label);
      if (y + rowHeight > bottom && y > 40) {
        ++count;
        y = top;
      }
      rows[index].push_back({count, y, rowHeight});
      y += rowHeight + 5;
    }
    columns = std::max(columns, count + 1);
  }
  // A label and its edit.
  const int column = std::min(320, std::max(120, (window.x - kPages) / columns));
  const int labelWidth = column / 2 - 5;
  const int editWidth = column - column / 2 - 10;
  int width = kPages + column;
  int height = 5;
  _sheetPages.clear();
  for (size_t index = 0; index < groups.size(); ++index) {
    const PropertyGroup& group = groups[index];
    std::vector<Control*> page;
    // The name is the prefix plus the page index, which HandlePropertySheet reads back with stoi.
    // The buttons sit 27 pixels apart.
    auto* pageButton = new Button(kPageButtonPrefix + std::to_wstring(index));
    pageButton->SetText(group.title);
    pageButton->SetFontObject(font);
    pageButton->SetAlignment(18);
    pageButton->SetSize(kPages - 10, 22);
    pageButton->SetPosition(5.0f, static_cast<float>(5 + 27 * static_cast<int>(index)));
    pageButton->AddReceiver(this);
    sheet->AddChild(pageButton);
    const int titleHeight = TextHeight(font, group.title);
    const int titleWidth = TextWidth(font, group.title);
    auto* title = new Label(L"", group.title);
    title->SetFontObject(font);
    title->SetSize(titleWidth, titleHeight);
    title->SetPosition(static_cast<float>(kPages + column / 2 - titleWidth / 2), 5.0f);
    sheet->AddChild(title);
    page.push_back(title);
    int x = kPages;
    int y = 5 + titleHeight + 5;
    for (size_t r = 0; r < group.entries.size(); ++r) {
      const PropertyEntry& entry = group.entries[r];
      const Row& row = rows[index][r];
      const int rowHeight = row.height;
      x = kPages + row.column * column;
      y = row.y;
      auto* label = new Label(L"", entry.label);
      label->SetFontObject(font);
      label->SetSize(labelWidth, rowHeight);
      label->SetPosition(static_cast<float>(x + 5), static_cast<float>(y));
      sheet->AddChild(label);
      page.push_back(label);
      std::wstring value = entry.value;
      // The marker is hidden in the shown value. For a Name row, HandlePropertySheet puts it back.
      const size_t marker = value.find(Control::kWorkspaceMarker);
      if (marker != std::wstring::npos) {
        value.erase(marker, std::wstring(Control::kWorkspaceMarker).size());
      }
      // The name carries the page title and the row label joined by '*'; HandlePropertySheet
      // splits the name at the first '*' to recover both.
      auto* edit = new Edit(kPropertyEditPrefix + group.title + L"*" + entry.label, value);
      edit->SetFontObject(font);
      edit->SetAlignment(16);
      edit->SetStateColors(grey, grey, grey, grey);
      edit->SetSize(editWidth, rowHeight);
      edit->SetPosition(static_cast<float>(x + column / 2 + 5), static_cast<float>(y));
      edit->SetAllowedChars(allowed);
      edit->SetClipping(true);
      edit->AddReceiver(this);
      sheet->AddChild(edit);
      page.push_back(edit);
      y += rowHeight + 5;
    }
    width = std::max(width, x + column);
    height = std::max(height, y + 5);
    _sheetPages.push_back(std::move(page));
  }
  auto* close = new Button(kSheetCloseName);
  close->SetText(L"Close");
  close->SetFontObject(font);
  close->SetAlignment(18);
  close->SetSize(kPages - 10, 22);
  // Close sits below the last page button, with an extra 10-pixel gap.
  close->SetPosition(5.0f, static_cast<float>(5 + 27 * static_cast<int>(groups.size()) + 10));
  close->AddReceiver(this);
  sheet->AddChild(close);
  height = std::max(height, 5 + 27 * static_cast<int>(groups.size()) + 10 + 22 + 5);
  sheet->SetSize(width, height);
  // Page 0 is shown and the others are hidden, and only then is the finished sheet moved into the
  // window.
  ShowSheetPage(0);
  KeepOnScreen(sheet);
  return true;
}

void EditorGUIEditDialog::ShowSheetPage(int index) {
  if (!_propertySheet || index < 0 || index >= static_cast<int>(_sheetPages.size())) {
    return;
  }
  _sheetPage = index;
  for (size_t p = 0; p < _sheetPages.size(); ++p) {
    // Every control of a page is shown or hidden together.
    for (Control* control : _sheetPages[p]) control->SetVisible(static_cast<int>(p) == index);
    // The page shown is the one whose button does not press.
    if (Control* button = _propertySheet->GetChildByName(kPageButtonPrefix + std::to_wstring(p))) {
      button->SetEnabled(static_cast<int>(p) != index);
    }
  }
}

void EditorGUIEditDialog::ClosePropertySheet() {
  // The pages are cleared first, so ShowSheetPage on a closed sheet does nothing.
  _sheetPages.clear();
  _sheetPage = 0;
  if (Dialog* sheet = _propertySheet) {
    _propertySheet = nullptr;
    if (Control* parent = sheet->GetParent()) parent->RemoveChild(sheet, true);
  }
}

// ---------------------------------------------------------------------------
// Messages

bool EditorGUIEditDialog::OnMessage(LLF::Message* msg) {
  if (!msg) {
    return false;
  }
  const int code = msg->GetCode();
  // While the dialog is shown, it handles its own buttons and the load dialog's result. While it
  // is hidden behind the workspace, it handles workspace messages.
  if (IsVisible()) {
    // Checked before CanProcessMessages, so the load result is never blocked. _fileDialog is
    // cleared before LoadLayout runs.
    if (code == DIALOG_MSG_RESULT && From(*msg, _fileDialog)) {
      FileDialog* dialog = _fileDialog;
      _fileDialog = nullptr;
      if (msg->GetParam() == DIALOG_RESULT_OK && dialog->GetNameEdit()) {
        LoadLayout(dialog->GetNameEdit()->GetText());
      }
      return true;
    }
    if (!CanProcessMessages()) {
      return true;
    }
    if (code == BUTTON_MSG_CLICKED) {
      if (From(*msg, _closeButton)) {
        Dialog::OnOk();
        return true;
      }
      if (From(*msg, _newButton)) {
        // The dialog hides only once the workspace exists.
        if (CreateWorkspace()) {
          SetVisible(false);
        }
        return true;
      }
      if (From(*msg, _loadButton)) {
        OpenLoadDialog();
      }
    }
    return Dialog::OnMessage(msg);
  }
  if (code == DIALOG_MSG_RESULT && From(*msg, _confirmDialog)) {
    // The pending action is copied and cleared before it runs, so a new Ask from Write or Exit
    // starts from a clean state.
    const Pending pending = _pending;
    _confirmDialog = nullptr;
    _pending = Pending::NONE;
    if (msg->GetParam() == DIALOG_RESULT_OK) {
      if (pending == Pending::REPLACE) {
        Write(_pendingPath);
      } else if (pending == Pending::EXIT) {
        Exit();
      }
    }
    return true;
  }
  if (HandleWorkspaceMenu(*msg) || HandleAddMenu(*msg) || HandlePropertySheet(*msg)) {
    return true;
  }
  auto* sender = dynamic_cast<Control*>(msg->GetSender());
  // Dragging a control loaded from the file records pos as edited, so Compose writes its new
  // position. Any drag inside the workspace marks the layout unsaved.
  if (code == CTRL_MSG_DRAG_END && sender && sender != _workspace && IsInside(sender, _workspace)) {
    const auto source = _sources.find(sender);
    if (source != _sources.end()) {
      source->second.attributes.insert(L"pos");
    }
    _dirty = true;
  } else if (code == CTRL_MSG_CLICK && msg->GetParam() == 2) {
    RightClick(*msg);
  }
  return true;
}

void EditorGUIEditDialog::RightClick(const LLF::Message& msg) {
  auto* control = dynamic_cast<Control*>(msg.GetSender());
  if (!control || !_workspace || !IsInside(control, _workspace)) {
    return;
  }
  // Only the workspace itself and marked controls can be selected, so inner parts are left out.
  if (control != _workspace && control->GetName().find(Control::kWorkspaceMarker) == std::wstring::npos) {
    return;
  }
  const LLF::Vector2 point =
      LLF::Vector2(static_cast<float>(msg.GetPrimary()), static_cast<float>(msg.GetSecondary())) -
      control->GetAbsolutePosition();
  // Selecting a different control closes the sheet.
  if (control != _selected) {
    // The sheet edits the selected element; it must not go on to the new one.
    ClosePropertySheet();
  }
  _selected = control;
  ShowWorkspaceMenu(control, point);
}

bool EditorGUIEditDialog::HandleWorkspaceMenu(LLF::Message& msg) {
  const int code = msg.GetCode();
  // The save dialog's result arrives here while the main dialog is hidden. The load result is
  // handled in OnMessage's visible branch, and both share _fileDialog. The layout is saved only
  // while the workspace is still visible.
  if (code == DIALOG_MSG_RESULT && From(msg, _fileDialog)) {
    FileDialog* dialog = _fileDialog;
    _fileDialog = nullptr;
    if (msg.GetParam() == DIALOG_RESULT_OK && _workspace && _workspace->IsVisible() &&
        dialog->GetNameEdit()) {
      SaveLayout(dialog->GetNameEdit()->GetText());
    }
    return true;
  }
  if (code != BUTTON_MSG_CLICKED || !_workspaceMenu) {
    return false;
  }
  auto* button = dynamic_cast<Control*>(msg.GetSender());
  if (!button || button->GetParent() != _workspaceMenu) {
    return false;
  }
  const std::wstring name = button->GetName();
  if (name == L"ADD") {
    Control* parent = _menuTarget;
    // The position is taken while the menu still exists, because InTarget reads its position.
    const LLF::Vector2 position = InTarget(parent, _workspaceMenu);
    ShowAddMenu(parent, position);
    ClosePropertySheet();
    CloseWorkspaceMenu();
  } else if (name == L"EDIT") {
    CloseWorkspaceMenu();
    if (_selected && _workspace) {
      const LLF::Vector2 at = _selected->GetAbsolutePosition() - _workspace->GetAbsolutePosition();
      ShowPropertySheet(_workspace,
                        LLF::Vector2(at.x + static_cast<float>(_selected->GetSize().x) + 5.0f, at.y));
    }
  } else if (name == L"DELETE") {
    ClosePropertySheet();
    CloseWorkspaceMenu();
    DeleteSelected();
  } else if (name == L"SAVE") {
    ClosePropertySheet();
    CloseWorkspaceMenu();
    CloseAddMenu();
    OpenSaveDialog();
  } else if (name == L"EXIT") {
    ClosePropertySheet();
    CloseWorkspaceMenu();
    CloseAddMenu();
    if (_dirty) {
      Ask(L"Leave the layout without saving its changes?", Pending::EXIT);
    } else {
      Exit();
    }
  } else {
    return false;
  }
  return true;
}

bool EditorGUIEditDialog::HandleAddMenu(LLF::Message& msg) {
  if (msg.GetCode() != LISTBOX_MSG_DOUBLE_CLICK || !_addMenu) {
    return false;
  }
  auto* list = dynamic_cast<Listbox*>(msg.GetSender());
  if (!list || list->GetParent() != _addMenu || list->GetName() != kAddListName) {
    return false;
  }
  const std::wstring tag = list->GetSelectedItem();
  Control* parent = _addParent;
  const LLF::Vector2 position = InTarget(parent, _addMenu);
  CloseAddMenu();
  // A double-click with no item selected closes the menu and adds nothing.
  if (!tag.empty()) {
    AddControl(tag, parent, position);
  }
  return true;
}

bool EditorGUIEditDialog::HandlePropertySheet(LLF::Message& msg) {
  if (msg.GetCode() == BUTTON_MSG_CLICKED && _propertySheet) {
    auto* button = dynamic_cast<Control*>(msg.GetSender());
    if (!button || button->GetParent() != _propertySheet) {
      return false;
    }
    const std::wstring name = button->GetName();
    if (name == kSheetCloseName) {
      ClosePropertySheet();
    } else if (name.starts_with(kPageButtonPrefix)) {
      ShowSheetPage(std::stoi(name.substr(std::wstring(kPageButtonPrefix).size())));
    }
    return true;
  }
  if (msg.GetCode() != EDIT_MSG_TEXT || (!_propertySheet && !_selected)) {
    return false;
  }
  auto* edit = dynamic_cast<Edit*>(msg.GetSender());
  if (!edit || edit->GetName().find(kPropertyEditPrefix) == std::wstring::npos) {
    return false;
  }
  // Only the open sheet's edits apply, and only to the element it shows.
  if (!_propertySheet || edit->GetParent() != _propertySheet || !_selected) {
    return true;
  }
  const std::wstring rest = edit->GetName().substr(std::wstring(kPropertyEditPrefix).size());
  const size_t star = rest.find(L'*');
  if (star == std::wstring::npos) {
    return true;
  }
  const std::wstring page = rest.substr(0, star);
  const std::wstring row = rest.substr(star + 1);
  std::wstring value = edit->GetText();
  if (page == L"Control properties" && row == L"Name") {
    value = Control::kWorkspaceMarker + value;
  }
  Control* selected = _selected;
  // RecordEdit compares the control before and after the change, so only what changed is written
  // back to the file.
  RecordEdit(selected, [&] { selected->SetPropertyFromEditor(page, row, value); });
  _dirty = true;
  return true;
}

// ---------------------------------------------------------------------------
// Actions

void EditorGUIEditDialog::OpenLoadDialog() {
  // Load and save share one file dialog; while one is open, a second request brings it to the
  // front.
  if (_fileDialog) {
    _fileDialog->BringToFront();
    return;
  }
  auto* dialog = dynamic_cast<FileDialog*>(CreateEditorDialog(EDITOR_LAYOUT_WORKSPACE_LOAD));
  if (!dialog) {
    return;
  }
  if (!ShowChildDialog(dialog)) {
    delete dialog;
    return;
  }
  _fileDialog = dialog;
  dialog->AddReceiver(this);
}

void EditorGUIEditDialog::OpenSaveDialog() {
  if (!_workspace) {
    return;
  }
  if (_fileDialog) {
    _fileDialog->BringToFront();
    return;
  }
  auto* dialog = dynamic_cast<FileDialog*>(CreateEditorDialog(EDITOR_LAYOUT_WORKSPACE_SAVE));
  if (!dialog) {
    return;
  }
  // Added to the workspace rather than to this hidden dialog. IsPanel then keeps it out of the
  // saved layout.
  if (!_workspace->AddChild(dialog)) {
    delete dialog;
    return;
  }
  _fileDialog = dialog;
  dialog->AddReceiver(this);
  dialog->CenterOnParent();
  // On the screen, wherever the workspace was panned to.
  dialog->SetPosition(dialog->GetPosition() - _workspace->GetPosition());
  if (!_layoutFile.empty() && dialog->GetNameEdit()) {
    dialog->GetNameEdit()->SetText(_layoutFile);
  }
}

void EditorGUIEditDialog::Ask(const std::wstring& question, Pending pending) {
  // Only one question is open at a time; a request made while one is open is dropped together with
  // its pending action.
  if (_confirmDialog || !_workspace) {
    return;
  }
  auto* dialog = dynamic_cast<MessageDialog*>(CreateEditorDialog(EDITOR_LAYOUT_MESSAGE));
  if (!dialog) {
    return;
  }
  if (dialog->GetTextLabel()) {
    dialog->GetTextLabel()->SetText(question);
  }
  if (!_workspace->AddChild(dialog)) {
    delete dialog;
    return;
  }
  dialog->CenterOnParent();
  dialog->SetPosition(dialog->GetPosition() - _workspace->GetPosition());
  dialog->AddReceiver(this);
  _confirmDialog = dialog;
  _pending = pending;
}

void EditorGUIEditDialog::AddControl(const std::wstring& tag, Control* parent, const LLF::Vector2& position) {
  if (!parent) {
    return;
  }
  // Built from an empty element, so the control starts from its prototype's defaults.
  Control* made = ControlFactory::GetInstance().LoadObjectFromXmlText(L"<" + tag + L" />");
  if (!made) {
    return;
  }
  made->SetPosition(position);
  // The bare marker keeps the control right-clickable. It has no source, so Compose writes it
  // whole from SaveToXml.
  made->SetName(Control::kWorkspaceMarker);
  made->AddReceiver(this);
  if (auto* text = dynamic_cast<TextProperty*>(made)) {
    text->SetFontObject(EditorFont());
    text->SetText(L"Sample text");
  }
  if (!parent->AddChild(made)) {
    delete made;
    return;
  }
  // _added lets Compose append the control under a parent loaded from the file.
  ForgetSources(made);  // what a deleted control left at the same address
  _added.insert(made);
  _dirty = true;
}

void EditorGUIEditDialog::DeleteSelected() {
  Control* element = _selected;
  // The workspace itself and a control without a parent cannot be deleted.
  if (!element || element == _workspace || !element->GetParent()) {
    return;
  }
  ForgetInside(element);
  _selected = nullptr;
  const auto source = _sources.find(element);
  if (source != _sources.end()) {
    // The file element is recorded so Compose skips it within its parent. A deleted top-level
    // control simply drops out, because LayoutText walks only the current children.
    _deleted.insert(source->second.element);
  }
  ForgetSources(element);
  element->GetParent()->RemoveChild(element, true);
  _dirty = true;
}

void EditorGUIEditDialog::Exit() {
  // Discards the workspace without asking; the EXIT handler asks first when there are unsaved
  // changes.
  DeleteWorkspace();
  SetVisible(true);
}

// ---------------------------------------------------------------------------
// Files

bool EditorGUIEditDialog::LoadLayout(const std::wstring& path) {
  // The workspace is created and the dialog hidden before the file is read, so a bad file returns
  // false with an empty workspace showing.
  if (!CreateWorkspace()) {
    return false;
  }
  SetVisible(false);
  LLF::XmlDoc doc;
  const bool read = doc.LoadFromFile(path);
  LLF::XmlElement* root = doc.GetRoot();
  int rootIndex = -1;
  // The first non-comment child of the document root must be game. Every other top-level child is
  // stored before or after it and written back around the new game element.
  for (int i = 0; read && i < root->GetChildsCount(); ++i) {
    if (!root->GetChild(i)->IsComment()) {
      rootIndex = i;
      break;
    }
  }
  if (rootIndex < 0 || root->GetChild(rootIndex)->GetName() != L"game") {
    TheLog().WriteFormat(L"Error: GUI files should start with game element in the root.");
    return false;
  }
  for (int i = 0; i < root->GetChildsCount(); ++i) {
    if (i != rootIndex) {
      (i < rootIndex ? _outerBefore : _outerAfter)
          .push_back(std::make_unique<LLF::XmlElement>(*root->GetChild(i)));
    }
  }
  std::wstring source;
  // The raw text is read again only to see whether it began with a declaration, skipping a
  // byte-order mark and whitespace.
  if (LLF::TextFile().ReadAll(path, source)) {
    const size_t start = source.find_first_not_of(L"\xFEFF \t\r\n");
    _hadDeclaration = start != std::wstring::npos && source.compare(start, 5, L"<?xml") == 0;
  }
  LLF::XmlElement* game = root->GetChild(rootIndex);
  // Keeps the game element's name, text and attributes but not its children, which LayoutText
  // rebuilds.
  _rootFrame = std::make_unique<LLF::XmlElement>(game->GetName(), game->GetText());
  for (int i = 0; i < game->GetAttributesCount(); ++i) {
    _rootFrame->AddAttribute(*game->GetAttribute(i));
  }
  ControlFactory& factory = ControlFactory::GetInstance();
  // Which element of the file each control is made from: the factory names
  // the element it read (which the control's style has filled in), paired
  // here with the same element of a copy taken before.
  std::map<const LLF::XmlElement*, LLF::XmlElement*> copyOf;
  std::map<const Control*, LLF::XmlElement*> madeFrom;
  factory.SetMadeHook([&](const LLF::XmlElement& element, Control& control) {
    const auto found = copyOf.find(&element);
    if (found != copyOf.end()) {
      madeFrom[&control] = found->second;
    }
  });
  int controls = 0;
  for (int i = 0; i < game->GetChildsCount(); ++i) {
    LLF::XmlElement* child = game->GetChild(i);
    // Copied before CreateFrom, because the factory fills style values into child; the copy is
    // what gets saved back.
    auto pristine = std::make_unique<LLF::XmlElement>(*child);
    Control* made = nullptr;
    if (child->IsComment()) {
      TheLog().Write(L"Warning: EditorGUIEditDialog - a comment in " + path +
                     L" is no control; it is kept and saved back in its place.");
    } else if (child->GetName() == L"vars") {
      _hadVars = true;
    } else {
      copyOf.clear();
      madeFrom.clear();
      PairElements(*child, *pristine, copyOf);
      made = factory.CreateFrom(*child);
      if (!made) {
        TheLog().Write(L"Warning: EditorGUIEditDialog - <" + child->GetName() + L"> in " + path +
                       L" is no control; it is kept and saved back in its place.");
      }
    }
    // controlsBefore counts the controls placed so far. Example: a file holding a comment, a
    // button, vars and then a label stores the comment with 0 and vars with 1.
    if (!made) {
      _kept.push_back(KeptElement{std::move(pristine), controls});
      continue;
    }
    // Only the controls that are there now: one that a failed parent took
    // with it is no source.
    ForEachInTree(made, [&](Control* control) {
      const auto found = madeFrom.find(control);
      if (found != madeFrom.end()) {
        _sources[control].element = found->second;
      }
    });
    _sourceTrees.push_back(std::move(pristine));
    PrepareWorkspaceElement(made);
    // A control the workspace refuses is dropped from the sources before it is deleted.
    if (!_workspace->AddChild(made)) {
      ForgetSources(made);
      delete made;
      continue;
    }
    ++controls;
  }
  // The hook is removed, so later factory use no longer writes into the maps of this call.
  factory.SetMadeHook(nullptr);
  _layoutFile = Normalized(path);
  _dirty = false;
  return true;
}

std::wstring EditorGUIEditDialog::LayoutText() {
  // The root as the file had it (its attributes kept), filled anew.
  LLF::XmlElement game = _rootFrame ? LLF::XmlElement(*_rootFrame) : LLF::XmlElement(L"game");
  std::vector<Control*> controls;
  for (int i = 0; _workspace && i < _workspace->GetChildsCount(); ++i) {
    Control* child = _workspace->GetChild(i);
    if (!IsPanel(child)) {
      controls.push_back(child);
    }
  }
  size_t next = 0;
  // Writes each kept element whose controlsBefore is at most count, which puts it back after the
  // same number of controls as in the file.
  const auto keptUpTo = [&](int count) {
    while (next < _kept.size() && _kept[next].controlsBefore <= count) {
      game.AddChild(_kept[next].element.get());
      ++next;
    }
  };
  keptUpTo(0);
  for (size_t k = 0; k < controls.size(); ++k) {
    std::unique_ptr<LLF::XmlElement> element = Compose(controls[k]);
    if (element) {
      game.AddChild(element.get());
    }
    keptUpTo(static_cast<int>(k) + 1);
  }
  while (next < _kept.size()) {
    game.AddChild(_kept[next++].element.get());
  }
  // A layout without vars, a new one included, gets an include of the strings file.
  if (!_hadVars) {
    LLF::XmlElement* include = game.AddChild(L"vars")->AddChild(L"include");
    include->AddAttribute(L"file", L"scripts/strings.xml");
    include->AddAttribute(L"path", L"game/vars");
  }
  std::wstring text = _hadDeclaration ? std::wstring(kDeclaration) : std::wstring();
  for (const auto& comment : _outerBefore) {
    text += comment->Serialize(L"");
  }
  text += game.Serialize(L"");
  for (const auto& comment : _outerAfter) {
    text += comment->Serialize(L"");
  }
  return text;
}

std::unique_ptr<LLF::XmlElement> EditorGUIEditDialog::Compose(Control* control) {
  const auto found = _sources.find(control);
  // A control with no file element is written whole from SaveToXml.
  if (found == _sources.end()) {
    return std::unique_ptr<LLF::XmlElement>(control->SaveToXml());
  }
  const Source& source = found->second;
  LLF::XmlElement& file = *source.element;
  auto element = std::make_unique<LLF::XmlElement>(file.GetName(), file.GetText());
  for (int i = 0; i < file.GetAttributesCount(); ++i) {
    element->AddAttribute(*file.GetAttribute(i));
  }
  std::unique_ptr<LLF::XmlElement> saved;
  // SaveToXml is called only when something was edited; otherwise the file element is rebuilt as
  // it was.
  if (!source.attributes.empty() || !source.childAttributes.empty() || !source.children.empty()) {
    saved.reset(control->SaveToXml());
  }
  SetEdited(*element, saved.get(), source.attributes);
  // The child elements edited whole, where the file had the first of them
  // (else after the file's children).
  std::set<std::wstring> placed;
  const auto placeEdited = [&](const std::wstring& name) {
    if (!placed.insert(name).second) {
      return;
    }
    for (int i = 0; saved && i < saved->GetChildsCount(); ++i) {
      const LLF::XmlElement* now = saved->GetChild(i);
      if (!now->IsComment() && now->GetName() == name) {
        AppendCopy(*element, *now);
      }
    }
  };
  // For each file child: deleted ones are skipped, children edited whole are placed at their first
  // occurrence, and those a current child control came from are composed recursively. The rest are
  // copied from the file.
  for (int i = 0; i < file.GetChildsCount(); ++i) {
    LLF::XmlElement* child = file.GetChild(i);
    if (_deleted.count(child) > 0) {
      continue;
    }
    if (!child->IsComment() && source.children.count(child->GetName()) > 0) {
      placeEdited(child->GetName());
      continue;
    }
    Control* from = nullptr;
    for (int c = 0; !from && c < control->GetChildsCount(); ++c) {
      const auto made = _sources.find(control->GetChild(c));
      if (made != _sources.end() && made->second.element == child) {
        from = control->GetChild(c);
      }
    }
    std::unique_ptr<LLF::XmlElement> composed = from ? Compose(from) : nullptr;
    AppendCopy(*element, composed ? *composed : *child);
  }
  // Children edited whole whose name the file never had go after the file's children.
  for (const std::wstring& name : source.children) {
    placeEdited(name);
  }
  // The attributes edited in a child element of the control's own format:
  // in the file's first one of that name, or in a new one holding them.
  for (const auto& [name, attributes] : source.childAttributes) {
    if (source.children.count(name) > 0) {
      continue;
    }
    LLF::XmlElement* now = saved ? saved->FindChild(name) : nullptr;
    LLF::XmlElement* target = element->FindChild(name);
    if (!target) {
      LLF::XmlElement fresh(name);
      SetEdited(fresh, now, attributes);
      if (fresh.GetAttributesCount() > 0) {
        AppendCopy(*element, fresh);
      }
      continue;
    }
    SetEdited(*target, now, attributes);
  }
  // Child controls added in the editor go last, composed whole.
  for (int c = 0; c < control->GetChildsCount(); ++c) {
    if (_added.count(control->GetChild(c)) > 0) {
      if (std::unique_ptr<LLF::XmlElement> added = Compose(control->GetChild(c))) {
        AppendCopy(*element, *added);
      }
    }
  }
  return element;
}

void EditorGUIEditDialog::RecordEdit(Control* control, const std::function<void()>& edit) {
  // A control with no file element is written whole later, so the edit is applied and nothing is
  // recorded.
  if (_sources.count(control) == 0) {
    edit();
    return;
  }
  std::unique_ptr<LLF::XmlElement> before(control->SaveToXml());
  edit();
  std::unique_ptr<LLF::XmlElement> after(control->SaveToXml());
  const auto found = _sources.find(control);
  if (found == _sources.end() || !before || !after) {
    return;
  }
  Source& source = found->second;
  ChangedAttributes(*before, *after, source.attributes);
  for (LLF::XmlElement* side : {before.get(), after.get()}) {
    for (int i = 0; i < side->GetChildsCount(); ++i) {
      const LLF::XmlElement* child = side->GetChild(i);
      const std::wstring& name = child->GetName();
      // Children whose name is a prototype tag are child controls, which are tracked on their own.
      // Unchanged names are skipped.
      if (child->IsComment() || ControlFactory::GetInstance().HasPrototype(name) ||
          ChildrenNamed(before.get(), name) == ChildrenNamed(after.get(), name)) {
        continue;
      }
      // One element of that name on both sides with the same children: its
      // attributes; anything else: the elements whole.
      LLF::XmlElement* was = before->FindChild(name);
      LLF::XmlElement* is = after->FindChild(name);
      if (was && is && ChildrenNamed(before.get(), name) == was->Serialize(L"") &&
          ChildrenNamed(after.get(), name) == is->Serialize(L"") && InnerText(*was) == InnerText(*is)) {
        ChangedAttributes(*was, *is, source.childAttributes[name]);
      } else {
        source.children.insert(name);
      }
    }
  }
}

void EditorGUIEditDialog::ForgetSources(const Control* control) {
  // Removes the whole subtree from the sources and from _added, so a later control made at a freed
  // address inherits nothing.
  ForEachInTree(const_cast<Control*>(control), [&](Control* c) {
    _sources.erase(c);
    _added.erase(c);
  });
}

bool EditorGUIEditDialog::SaveLayout(const std::wstring& path) {
  if (path.empty()) {
    TheLog().Write(L"Warning: EditorGUIEditDialog - no file name was given; nothing is saved.");
    return false;
  }
  LLF::File probe;
  // An existing file must read as XML before it can be replaced. A file other than the loaded one
  // needs confirmation first, and Write runs when the answer is OK. The loaded file itself is
  // overwritten directly.
  const bool exists = probe.OpenExisting(path, LLF::FILEOPS_READ);
  probe.Close();
  if (exists) {
    LLF::XmlDoc doc;
    if (!doc.LoadFromFile(path)) {
      TheLog().Write(L"Error: EditorGUIEditDialog - " + path +
                     L" is there and does not read as XML; it is not replaced by the layout.");
      return false;
    }
    if (Normalized(path) != _layoutFile) {
      _pendingPath = path;
      Ask(L"Replace " + path + L"?", Pending::REPLACE);
      return true;
    }
  }
  return Write(path);
}

bool EditorGUIEditDialog::Write(const std::wstring& path) {
  const std::wstring text = LayoutText();
  LLF::File source;
  // The existing file is copied first; for example, ui/menu.xml is copied to ui/menu.xml.bak. When
  // that copy fails, nothing is written. An empty file skips the Write call.
  if (source.OpenExisting(path, LLF::FILEOPS_READ)) {
    unsigned char* bytes = nullptr;
    unsigned size = 0;
    bool kept = source.ReadAll(bytes, size);
    source.Close();
    if (kept) {
      LLF::File backup;
      kept = backup.Open(path + L".bak", LLF::FILEOPS_READ_WRITE, LLF::FILEOPEN_NEW) &&
             (size == 0 || backup.Write(bytes, size) == size) && backup.Flush();
      backup.Close();
    }
    delete[] bytes;
    if (!kept) {
      TheLog().Write(L"Error: EditorGUIEditDialog - can't copy " + path + L" to " + path +
                     L".bak; the layout is not saved.");
      return false;
    }
  }
  LLF::TextFile writer;
  if (!writer.WriteAll(path, text, LLF::TextFile::ENCODING_UTF8)) {
    TheLog().Write(L"Error: EditorGUIEditDialog - can't write " + path + writer.GetErrorNote() +
                   L"; the file there is unchanged.");
    return false;
  }
  TheLog().Write(L"EditorGUIEditDialog - the layout is saved to " + path + L".");
  // On success the saved path becomes the layout file, so the next save to it asks nothing, and
  // the layout counts as saved.
  _layoutFile = Normalized(path);
  _dirty = false;
  return true;
}

}  // namespace HLF
