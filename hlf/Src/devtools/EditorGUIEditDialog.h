#pragma once
// The editor's GUI layout editor: a column of New, Load and Close, and
// while a layout is edited a workspace over the whole window on the EDITOR
// layer (the column hidden meanwhile) whose controls, the layout's
// top-level controls, are shown whatever their flags and can be dragged.
// A right click on the workspace opens its menu (Add, Save, Exit), one on
// an element the element's (Add, Edit, Delete); Add lists every control
// class, Edit opens a property sheet whose edits apply at once.
//
// Elements carry "WSELEMENT_" before their names (saved without it); the
// inner parts of composite controls (a list box's bar, a scroll bar's and a
// slider's buttons) keep their own names and open no menu.
//
// A developer's layout file never loses content: top-level elements that
// are no controls (sections, includes, comments, unknown tags) are kept
// from the loaded file, each with a warning at load, and written back in
// their places; the file's own "vars" is written back unchanged (the
// include of the game's strings only when it had none); no editor panel is
// ever saved. The file is written whole; an existing one is first copied
// to "<name>.bak". Another existing file is replaced only after a question,
// a file that is no XML never, and an empty name writes nothing. Exit after
// unsaved changes asks first.
//
// A loaded control is written back as its element stood in the file, in
// the file's attribute order, with only what was edited changed: the
// attributes (and child elements of a control's own format) that an edit
// in the sheet changed in the control's saved form, "pos" after a drag.
// So attributes no control reads, style references and what the style
// gives, variables, and values the game sets while the layout is shown (a
// slider's current value) stay as the file had them; an edited value that
// equals the style's or the default is left out. Child controls the editor
// deleted are left out, those it added are written after the file's.
// Controls added in the editor are written whole.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/Dialog.h"
#include "math/Point.h"
#include "math/Vector2.h"

namespace LLF {
class XmlElement;
}

namespace HLF {

class Button;
class FileDialog;
class MessageDialog;

class EditorGUIEditDialog : public Dialog {
 public:
  // Names of the editor's own panels.
  static constexpr const wchar_t* kWorkspaceName = L"WORKSPACE";
  static constexpr const wchar_t* kWorkspaceMenuName = L"WORKSPACEMENU";
  static constexpr const wchar_t* kAddMenuName = L"WORKSPACEADDMENU";
  static constexpr const wchar_t* kPropertySheetName = L"PROPERTIESDIALOG";
  static constexpr const wchar_t* kPropertyEditPrefix = L"PROPGROUPEDIT*";
  // The sheet's page buttons (followed by the page's index) and its Close.
  static constexpr const wchar_t* kPageButtonPrefix = L"PROPPAGE*";
  static constexpr const wchar_t* kSheetCloseName = L"PROPCLOSE";

  EditorGUIEditDialog();

  LLF_KIND_OF(EditorGUIEditDialog, Dialog)
  // Stops listening to its buttons, and the workspace's controls and
  // panels to it.
  ~EditorGUIEditDialog() override;
  Control* CreateInstance() const override;
  // Binds "NewButton", "LoadButton" and "CloseButton" (each a Button); an
  // error line and false at the first one missing.
  bool OnCreated() override;
  // Enter and Escape do not close it; only its Close button does.
  void OnOk() override {}
  void OnCancel() override {}
  bool OnMessage(LLF::Message* msg) override;

  virtual Button* GetNewButton() const { return _newButton; }
  virtual Button* GetLoadButton() const { return _loadButton; }
  virtual Button* GetCloseButton() const { return _closeButton; }
  // Renames the control and its children (not the inner parts of
  // composites) as workspace elements listening to this dialog only.
  virtual void PrepareWorkspaceElement(Control* control);
  // A new, empty workspace over the window on the EDITOR layer. True.
  virtual bool CreateWorkspace();
  virtual void DeleteWorkspace();
  virtual bool ShowWorkspaceMenu(Control* target, const LLF::Vector2& point);
  virtual void CloseWorkspaceMenu();
  virtual bool ShowAddMenu(Control* parent, const LLF::Vector2& point);
  virtual void CloseAddMenu();
  virtual bool ShowPropertySheet(Control* parent, const LLF::Vector2& point);
  virtual void ClosePropertySheet();
  virtual bool HandleWorkspaceMenu(LLF::Message& msg);
  virtual bool HandleAddMenu(LLF::Message& msg);
  virtual bool HandlePropertySheet(LLF::Message& msg);

  // Reads a layout file into a new workspace; false, with an error line,
  // when it can't be read or its root is not "game" (the empty workspace
  // stays).
  bool LoadLayout(const std::wstring& path);
  // Saves the workspace to path as the Save dialog's OK does: asks before
  // replacing another existing file (true, nothing written yet). False,
  // with a log line, when nothing is or will be written.
  bool SaveLayout(const std::wstring& path);
  // The layout as it would be saved.
  std::wstring LayoutText();

  Control* GetWorkspace() const { return _workspace; }
  Control* GetSelectedElement() const { return _selected; }
  Dialog* GetWorkspaceMenu() const { return _workspaceMenu; }
  // The element (or the workspace) a new control from the add menu goes
  // into; the menu itself lies on the workspace, over everything.
  Control* GetAddParent() const { return _addParent; }
  // The property sheet's page shown (its rows; the others are hidden).
  int GetSheetPage() const { return _sheetPage; }
  Dialog* GetAddMenu() const { return _addMenu; }
  Dialog* GetPropertySheet() const { return _propertySheet; }
  FileDialog* GetFileDialog() const { return _fileDialog; }
  MessageDialog* GetConfirmDialog() const { return _confirmDialog; }
  // The file the workspace was loaded from or last saved to.
  const std::wstring& GetLayoutFile() const { return _layoutFile; }
  bool HasUnsavedChanges() const { return _dirty; }

 private:
  enum class Pending { NONE, REPLACE, EXIT };

  // What a loaded control was made from, as the file wrote it (a node of
  // one of _sourceTrees), and what has been edited in it since.
  struct Source {
    LLF::XmlElement* element = nullptr;
    std::set<std::wstring> attributes;
    // Child elements that are no controls (a control's own format): the
    // attributes edited in the one of that name, or those edited whole.
    std::map<std::wstring, std::set<std::wstring>> childAttributes;
    std::set<std::wstring> children;
  };

  // A top-level element of the loaded file that is no control, with the
  // number of controls before it.
  struct KeptElement {
    std::unique_ptr<LLF::XmlElement> element;
    int controlsBefore = 0;
  };

  void OpenLoadDialog();
  void OpenSaveDialog();
  void RightClick(const LLF::Message& msg);
  void AddControl(const std::wstring& tag, Control* parent, const LLF::Vector2& position);
  void DeleteSelected();
  void Exit();
  // Writes the layout to path (a copy of an existing file first); false,
  // with an error line, when that fails.
  bool Write(const std::wstring& path);
  void Ask(const std::wstring& question, Pending pending);
  // Drops every field that points into control (or at it), which is about
  // to go.
  void ForgetInside(const Control* control);
  // The editor's panels among the workspace's children.
  bool IsPanel(const Control* control) const;
  Button* MakeButton(const wchar_t* name, const wchar_t* text, int y);
  void ResetLayoutState();
  // The control's element as it is to be saved: its file's element with the
  // edits applied, or its whole saved form when it has no file element.
  std::unique_ptr<LLF::XmlElement> Compose(Control* control);
  // Applies an edit to the control and notes what it changed in the
  // control's saved form.
  void RecordEdit(Control* control, const std::function<void()>& edit);
  // The subtree leaves the workspace: no longer a source's control.
  void ForgetSources(const Control* control);

  Button* _newButton = nullptr;
  Button* _loadButton = nullptr;
  Button* _closeButton = nullptr;
  Control* _workspace = nullptr;
  Control* _selected = nullptr;
  // A point of the target in the workspace's coordinates, and a panel's
  // place in the target's.
  // Shows the sheet's page of that index, hides the others.
  void ShowSheetPage(int index);
  LLF::Vector2 InWorkspace(const Control* target, const LLF::Vector2& point) const;
  LLF::Vector2 InTarget(const Control* target, const Control* panel) const;
  Dialog* _workspaceMenu = nullptr;
  // What the open workspace menu was opened on, and where a new control of
  // the add menu goes. Both menus lie on the workspace, last, so they are
  // drawn over the elements and take clicks outside a small element's box.
  Control* _menuTarget = nullptr;
  Control* _addParent = nullptr;
  // The property sheet's pages: the controls of each (title, labels,
  // edits), shown one page at a time.
  std::vector<std::vector<Control*>> _sheetPages;
  int _sheetPage = 0;
  Dialog* _addMenu = nullptr;
  Dialog* _propertySheet = nullptr;
  FileDialog* _fileDialog = nullptr;
  MessageDialog* _confirmDialog = nullptr;
  Pending _pending = Pending::NONE;
  std::wstring _pendingPath;
  std::vector<KeptElement> _kept;
  // The loaded file's control elements as it wrote them, and which control
  // came from which element.
  std::vector<std::unique_ptr<LLF::XmlElement>> _sourceTrees;
  std::map<const Control*, Source> _sources;
  // Controls added in the editor, and file elements whose control the
  // editor deleted.
  std::set<const Control*> _added;
  std::set<const LLF::XmlElement*> _deleted;
  // The loaded file's root element with its attributes (and text), without
  // its children; null for a new layout.
  std::unique_ptr<LLF::XmlElement> _rootFrame;
  // Comments around the file's root element.
  std::vector<std::unique_ptr<LLF::XmlElement>> _outerBefore;
  std::vector<std::unique_ptr<LLF::XmlElement>> _outerAfter;
  bool _hadVars = false;
  // The loaded file opened with an XML declaration; a save writes it again.
  bool _hadDeclaration = false;
  std::wstring _layoutFile;
  bool _dirty = false;
};

}  // namespace HLF
