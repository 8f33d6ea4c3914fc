/*
 * Backs the images dialog with the game's images document. OnCreated binds the controls and hides
 * the details. ReadEntry pulls an entry's src, cells and loops into _source, _cells and _loops,
 * and ShowSelectedImage then fills the edits and rebuilds the preview from those fields. Typing in
 * the cells or loops edit goes through OnDetailMessage, which changes the held count and rebuilds
 * the preview without touching the document. UpdateEntry checks both counts, limits them by the
 * picture's pixels and hands them to the editor's SetImage. The preview image is the dialog's own,
 * freed by DropPreview before each reload and in the destructor.
 */
#include "devtools/EditorGameImagesDialog.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "core/Log.h"
#include "core/Message.h"
#include "devtools/Editor.h"
#include "devtools/EditorDialogLayouts.h"
#include "dialogs/ImageFileDialog.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "properties/ElementAttributes.h"
#include "render/RendersManager.h"
#include "shell/Game.h"
#include "widgets/Button.h"
#include "widgets/Edit.h"
#include "widgets/Label.h"
#include "widgets/Listbox.h"
#include "widgets/StaticImage.h"
#include "xml/XmlElement.h"

namespace HLF {

namespace {

const wchar_t kClassName[] = L"EditorGameImagesDialog";

// The whole text as a whole number of at least 1; false otherwise.
bool ReadCount(const std::wstring& text, int& value) {
  // Nine characters at most keep any accepted value below 1,000,000,000, which fits a 32-bit long
  // and int, so the cast below cannot overflow; an empty text is refused before parsing.
  if (text.empty() || text.size() > 9) {
    return false;
  }
  wchar_t* end = nullptr;
  const long read = std::wcstol(text.c_str(), &end, 10);
  // The parse must consume the whole text: "3x" stops at 'x' and is refused, and "0" and "-2" are
  // refused for being below 1.
  if (end != text.c_str() + text.size() || read < 1) {
    return false;
  }
  value = static_cast<int>(read);
  return true;
}

const wchar_t kImagesFile[] = L"scripts/images.xml";

// Cells or loops of a picture not at hand: any an image may have.
constexpr NumberRange kAnyCount{1.0, kFrameRange.high + 1.0};

int CountOf(const LLF::XmlElement& entry, const wchar_t* name) {
  // Reads the attribute within kAnyCount, handing ReadNumber 1 as the fallback and the images
  // file's name.
  return ReadNumber(entry, name, kAnyCount, 1, kImagesFile);
}

// At most one cell or loop a pixel: more would leave cells of no pixels.
int FitCount(int count, unsigned pixels) {
  // The high end is the pixel count capped at 65536, so the cast to int cannot overflow, and
  // raised to at least 1, so std::clamp never gets a high end below its low one (a 0-pixel side);
  // e.g. a count of 8 on a 5-pixel side gives 5.
  return std::clamp(count, 1, std::max(1, static_cast<int>(std::min(pixels, 65536u))));
}

bool NoRender() {
  // True when no render is current; ShowSelectedImage passes this as the last argument when
  // setting the loops count, while the cells count always gets true.
  return LLF::RendersManager::GetInstance().GetCurrentRender() == nullptr;
}

}  // namespace

EditorGameImagesDialog::EditorGameImagesDialog()
    : EditorAssetsDialog(Kind{kClassName, L"images.xml", L"GetImagesConfig", L"image", L"ImagesListbox",
                              L"Enter new image ID:", EDITOR_LAYOUT_IMAGE_FILE}) {
  _tag = L"editorgameimagesdlg";
}

EditorGameImagesDialog::~EditorGameImagesDialog() {
  // The edits are unhooked first; DropPreview then detaches the preview from the static image only
  // while that image is still a child showing it.
  StopListening({_cellsEdit, _loopsEdit});
  DropPreview();
}

Control* EditorGameImagesDialog::CreateInstance() const {
  return new EditorGameImagesDialog();
}

bool EditorGameImagesDialog::OnCreated() {
  // BindList runs first, then each RequireChild in turn; the || chain stops at the first failure
  // and leaves the later fields null.
  if (!BindList() || !RequireChild(_cellsLabel, kClassName, L"ImageCellsLabel", "Label") ||
      !RequireChild(_loopsLabel, kClassName, L"ImageLoopsLabel", "Label") ||
      !RequireChild(_idLabel, kClassName, L"ImageIDLabel", "Label") ||
      !RequireChild(_fileLabel, kClassName, L"ImageFileLabel", "Label") ||
      !RequireChild(_browseButton, kClassName, L"BrowseButton", "Button") ||
      !RequireChild(_cellsEdit, kClassName, L"CellsEdit", "Edit") ||
      !RequireChild(_loopsEdit, kClassName, L"LoopsEdit", "Edit") ||
      !RequireChild(_idEdit, kClassName, L"IDEdit", "Edit") ||
      !RequireChild(_fileEdit, kClassName, L"FileEdit", "Edit") ||
      !RequireChild(_previewImage, kClassName, L"PreviewImage", "StaticImage")) {
    return false;
  }
  // Taken once, before any selection: ShowSelectedImage resizes PreviewImage to a single cell, so
  // the layout's box could not be read from it later.
  _previewBox = _previewImage->GetSize();
  Listen({_cellsEdit, _loopsEdit});
  SetDetailsVisible(false);
  return Dialog::OnCreated();
}

void EditorGameImagesDialog::SetDetailsVisible(bool shown) {
  EditorAssetsDialog::SetDetailsVisible(shown);
  for (Control* control : std::initializer_list<Control*>{_cellsEdit, _loopsEdit, _previewImage, _cellsLabel,
                                                          _loopsLabel, _idLabel, _fileLabel}) {
    // The null checks let this run while some controls are still unbound.
    if (control) {
      control->SetVisible(shown);
    }
  }
}

XmlDocEx* EditorGameImagesDialog::Document() const {
  Game* game = Game::GetInstance();
  // Null when there is no Game instance.
  return game ? game->GetImagesDoc() : nullptr;
}

void EditorGameImagesDialog::SaveDocument() {
  Editor::GetInstance().SaveImages();
}

bool EditorGameImagesDialog::GetImageEntry(const std::wstring& group, const std::wstring& name,
                                           std::wstring& source, int& cells, int& loops) const {
  const LLF::XmlElement* entry = nullptr;
  if (!FindEntry(group, L"image", name,
                 L"Error: Game::GetInstance()->GetImagesConfig() returned NULL. No images.xml file defined.",
                 entry)) {
    return false;
  }
  // FindEntry can succeed without finding the entry; source, cells and loops then keep the values
  // they came in with.
  if (entry) {
    const LLF::XmlAttribute* src = entry->GetAttribute(std::wstring(L"src"));
    source = src ? src->GetValue() : std::wstring();
    cells = CountOf(*entry, L"cells");
    loops = CountOf(*entry, L"loops");
  }
  return true;
}

bool EditorGameImagesDialog::ReadEntry(const std::wstring& group, const std::wstring& name) {
  return GetImageEntry(group, name, _source, _cells, _loops);
}

void EditorGameImagesDialog::DropPreview() {
  // Clears the static image's pointer only when it still shows this preview and is still a child,
  // so it is never left pointing at the freed image; deleting a null preview does nothing.
  if (_previewImage && IndexOfChild(_previewImage) >= 0 && _previewImage->GetImage() == _preview) {
    _previewImage->SetImageObject(nullptr);
  }
  delete _preview;
  _preview = nullptr;
}

void EditorGameImagesDialog::ShowSelectedImage() {
  const std::wstring item = SelectedItem();
  if (item.empty()) {
    return;
  }
  // The old preview is freed before a new one is loaded under the same kPreviewId.
  DropPreview();
  _cellsEdit->SetText(std::to_wstring(_cells));
  _loopsEdit->SetText(std::to_wstring(_loops));
  _fileEdit->SetText(_source);
  _idEdit->SetText(item);
  const bool noRender = NoRender();
  // An empty source loads nothing, and a failed load also leaves _preview null; either way the
  // preview is hidden.
  _preview = _source.empty() ? nullptr
                             : LLF::ImagesManager::GetInstance().LoadImage(_source, kPreviewId, true, true);
  if (!_preview) {
    _previewImage->SetVisible(false);
    return;
  }
  _previewImage->SetVisible(true);
  // What is typed may be more than the picture has; the preview shows the
  // nearest, the update says so.
  _preview->SetCellsCount(static_cast<unsigned>(FitCount(_cells, _preview->GetWidth())), true);
  _preview->SetLoopsCount(static_cast<unsigned>(FitCount(_loops, _preview->GetHeight())), noRender);
  _previewImage->SetImageObject(_preview);
  const LLF::Point cell(static_cast<int>(_preview->GetCellWidth()),
                        static_cast<int>(_preview->GetCellHeight()));
  // The static image takes one cell's size, and PreviewScale fits that cell into the box taken in
  // OnCreated.
  _previewImage->SetSize(cell);
  const float scale = ImageFileDialog::PreviewScale(_previewBox, cell);
  _previewImage->SetScale(LLF::Vector2(scale, scale));
}

void EditorGameImagesDialog::AddEntry(const std::wstring& name) {
  // A new entry gets an empty new name, a placeholder text where the file goes, and one cell and
  // one loop.
  Editor::GetInstance().SetImage(_group, name, L"", L"Select image file", L"1", L"1");
}

bool EditorGameImagesDialog::UpdateEntry(const std::wstring& name, const std::wstring& newName) {
  int cells = 0;
  int loops = 0;
  // Both texts must pass ReadCount before anything is written, so a refusal leaves the registry's
  // entry as it was.
  if (!ReadCount(_cellsEdit->GetText(), cells) || !ReadCount(_loopsEdit->GetText(), loops)) {
    LLF::Log::GetInstance().Write(
        L"Warning: EditorGameImagesDialog - cells \"" + _cellsEdit->GetText() + L"\" and loops \"" +
        _loopsEdit->GetText() + L"\" must be whole numbers of at least 1; \"" + name + L"\" is not updated.");
    return false;
  }
  // The picture bounds them: a cell and a loop at least a pixel each.
  NumberRange cellRange = kAnyCount;
  NumberRange loopRange = kAnyCount;
  LLF::Point size;
  // Without a loadable picture both ranges stay kAnyCount; a 64x32 picture allows 1 to 64 cells
  // and 1 to 32 loops.
  if (PictureSize(_fileEdit->GetText(), size)) {
    cellRange.high = std::max(1, size.x);
    loopRange.high = std::max(1, size.y);
  }
  const std::wstring place = L"the editor's images dialog, image \"" + name + L"\"";
  ReadValue(_cellsEdit->GetText(), cellRange, 1, NumberSource{{}, nullptr, place, L"cells"}, cells);
  ReadValue(_loopsEdit->GetText(), loopRange, 1, NumberSource{{}, nullptr, place, L"loops"}, loops);
  Editor::GetInstance().SetImage(_group, name, newName, _fileEdit->GetText(), std::to_wstring(cells),
                                 std::to_wstring(loops));
  return true;
}

bool EditorGameImagesDialog::PictureSize(const std::wstring& file, LLF::Point& size) const {
  // Reuses the shown preview when the file named is the entry's loaded source, so the picture is
  // not loaded twice.
  if (file == _source && _preview) {
    size = LLF::Point(static_cast<int>(_preview->GetWidth()), static_cast<int>(_preview->GetHeight()));
    return true;
  }
  if (file.empty()) {
    return false;
  }
  // Any other file is loaded under an empty ID into a unique_ptr, which frees it on return.
  std::unique_ptr<LLF::Image> picture(LLF::ImagesManager::GetInstance().LoadImage(file, L"", true, true));
  if (!picture) {
    return false;
  }
  size = LLF::Point(static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight()));
  return true;
}

bool EditorGameImagesDialog::OnDetailMessage(LLF::Message& msg) {
  // Only text changes from the two count edits are handled here; any other message returns false
  // at once.
  if (msg.GetCode() != EDIT_MSG_TEXT || (msg.GetSender() != _cellsEdit && msg.GetSender() != _loopsEdit)) {
    return false;
  }
  Edit* edit = msg.GetSender() == _cellsEdit ? _cellsEdit : _loopsEdit;
  int value = 0;
  // Partial typing, such as an empty or "0" text while retyping, keeps the last good count and
  // preview.
  if (HasEntrySelected() && ReadCount(edit->GetText(), value)) {
    (edit == _cellsEdit ? _cells : _loops) = value;
    ShowSelectedImage();
  }
  // Returns false in every case, the same as for messages it ignores.
  return false;
}

}  // namespace HLF
