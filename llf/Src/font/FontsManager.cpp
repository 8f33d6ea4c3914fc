/*
 * Loads and saves fonts through the registered codecs, which the CodecsManager base picks. It
 * remembers, per font key, why the last load failed, in a map guarded by a mutex. The by-name
 * LoadFont opens the file and passes it to the File overload. That overload clears the key's fault
 * on success, or records one on failure, using the reason the FileFaultWatch collected for that
 * same file. AppendFonts packs the glyphs of two fonts of equal height into a fresh grid image
 * with GlyphGrid.
 */
#include "font/FontsManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Log.h"
#include "font/FontCodec.h"
#include "font/GlyphGrid.h"
#include "io/File.h"
#include "math/Rect.h"

namespace LLF {

namespace {

const CodecsManager<Font>::Texts kTexts = {
    "FontCodec",
    L"Warning: Not FontCodec is registered in FontsManager codecs list.\r\n",
    L"Font loaded \"",
    L"Error: LoadFont failed. Corresponding codec was not found for this file format.\r\nFilename: ",
    L"\r\nFont ID: ",
    L"Font \"",
    L"WARNING: Some fonts are not freed. Leaked fonts list follows:",
    L"FontsManager class. Info:",
    L"Fonts loaded: ",
    L"Fonts list(only ID's): ",
    nullptr,
    L"Error: SaveFont failed. Codec was not able to save font.\r\nFilename: ",
    L" Codec: ",
    L"Font saved \"",
    L"Error: SaveFont failed. Corresponding codec is not founded for this file format.\r\nFilename: ",
    L"Error: LoadFont failed. ",
};

// The height a font reports for an empty text at scale 1.
int TextHeight(const Font& font) {
  return font.GetTextHeight(TextDrawParams());
}

}  // namespace

FontsManager::FontsManager() : CodecsManager<Font>(kTexts) {}

std::wstring FontsManager::Dump() const {
  return DumpResources();
}

bool FontsManager::SaveFont(Font* font, const std::wstring& fileName) {
  // An empty text stands in for the dump when font is null. The lambda answers false for a codec
  // that is not a FontCodec, or whose Save fails.
  return SaveResource(fileName, font ? font->Dump() : std::wstring(), [&](ICodec* codec) {
    auto* fontCodec = dynamic_cast<FontCodec*>(codec);
    return fontCodec && fontCodec->Save(font, fileName);
  });
}

Font* FontsManager::LoadFont(File& file, const std::wstring& fileName, int height,
                             const std::wstring& characters, const std::wstring& id, bool doNotKeep,
                             bool doNotUpload, const Point& spacing) {
  // Watched here, where the file's fault is told, for the screens that ask
  // later why their text has no font.
  const FileFaultWatch watch;
  // The second lambda pushes the glyph image through Update; the header says this happens unless
  // doNotUpload.
  Font* font = LoadResource(
      fileName, id, doNotKeep, doNotUpload,
      [&](ICodec* codec) -> Font* {
        auto* fontCodec = dynamic_cast<FontCodec*>(codec);
        return fontCodec ? fontCodec->Load(file, height, characters, spacing) : nullptr;
      },
      [](Font* font) { font->GetImage().Update(0, 0, true); });
  // This is the same key GetLoadFault looks up: an empty id with file "a.xml" gives the key
  // "a.xml".
  const std::wstring key = id.empty() ? fileName : id;
  if (font) {
    // A success erases any earlier fault, so GetLoadFault answers false for this key afterwards.
    NoteLoadFault(key, nullptr);
    return font;
  }
  // Another thread's fault may reach this watch too: only this file's
  // counts.
  FileFaultWatch::Fault fault{fileName, L"it does not load"};
  for (const FileFaultWatch::Fault& seen : watch.GetFaults()) {
    if (seen.file == fileName) {
      fault.reason = seen.reason;
      break;
    }
  }
  NoteLoadFault(key, &fault);
  return nullptr;
}

Font* FontsManager::LoadFont(const std::wstring& fileName, int height, const std::wstring& characters,
                             const std::wstring& id, bool doNotKeep, bool doNotUpload, const Point& spacing) {
  // The flag stays false when the callback never ran. The File overload, which records faults
  // otherwise, was then never reached, so the fault is recorded here instead.
  bool opened = false;
  Font* font = LoadNamedFile(
      fileName, L"Error: LoadFont failed. Can't open font file. Filename: " + fileName + L" Font ID: " + id,
      [&](File& file) {
        opened = true;
        return LoadFont(file, fileName, height, characters, id, doNotKeep, doNotUpload, spacing);
      });
  if (!opened) {
    const FileFaultWatch::Fault fault{fileName, L"it cannot be opened"};
    NoteLoadFault(id.empty() ? fileName : id, &fault);
  }
  return font;
}

void FontsManager::NoteLoadFault(const std::wstring& key, const FileFaultWatch::Fault* fault) {
  // A null fault erases the entry; otherwise the entry is overwritten, so only the latest load's
  // fault is kept.
  std::lock_guard<std::mutex> hold(_faultsLock);
  if (fault) {
    _loadFaults[key] = *fault;
  } else {
    _loadFaults.erase(key);
  }
}

bool FontsManager::GetLoadFault(const std::wstring& id, FileFaultWatch::Fault& fault) const {
  std::lock_guard<std::mutex> hold(_faultsLock);
  const auto it = _loadFaults.find(id);
  if (it == _loadFaults.end()) {
    return false;
  }
  fault = it->second;
  return true;
}

bool FontsManager::FreeFont(Font* font) {
  return ReleaseResource(font);
}

Font* FontsManager::AppendFonts(const Font* a, const Font* b, const Point& spacing) {
  if (!a || !b) {
    Log::GetInstance().Write(L"Error: Fonts you are trying to append are missing.");
    return nullptr;
  }
  if (TextHeight(*a) != TextHeight(*b)) {
    Log::GetInstance().Write(L"Error: Fonts you are trying to append have different sizes.");
    return nullptr;
  }
  // The glyphs of a, then those of b that a lacks, each with its source.
  struct Source {
    const Font* font;
    const Font::Glyph* glyph;
  };
  std::vector<Source> sources;
  // The pointers point into the maps of a and b, which must outlive this call. For a character in
  // both fonts, a's glyph is the one kept.
  for (const auto& [c, glyph] : a->GetCharsMap()) sources.push_back({a, &glyph});
  for (const auto& [c, glyph] : b->GetCharsMap())
    if (!a->FindChar(c)) sources.push_back({b, &glyph});
  // The largest width and the largest height size every cell: glyphs of 10x12 and 8x14 give 10 and
  // 14.
  int maxWidth = 0;
  int maxHeight = 0;
  for (const Source& source : sources) {
    maxWidth = std::max(maxWidth, source.glyph->dims.x);
    maxHeight = std::max(maxHeight, source.glyph->dims.y);
  }

  GlyphGrid grid;
  auto font = std::make_unique<Font>();
  if (!GlyphGrid::Fit(maxWidth, maxHeight, spacing, sources.size(), grid) ||
      !font->ResetImage(grid.width, grid.height)) {
    Log::GetInstance().Write(L"Error: AppendFonts failed. Can't create a glyph image for " +
                             ToString(unsigned(sources.size())) + L" glyphs.");
    return nullptr;
  }
  Image& image = font->GetImage();
  const int side = int(grid.cellSide);
  Font::CharsMap& chars = font->GetCharsMap();
  for (size_t k = 0; k < sources.size(); ++k) {
    const Font& from = *sources[k].font;
    Font::Glyph glyph = *sources[k].glyph;
    // The glyph's bitmap sits in its cell as the codecs place it; the cell is
    // the source's character box, found as text drawing finds it.
    const Rect source =
        GlyphGrid::GlyphArea(glyph.imageOffset, from.GetCharBox(), from.GetSidesOffset(), glyph.dims);
    // Glyph k moves to cell k. The target area is found with the cell side and spacing as its box
    // and margin, the values stored in the metrics below.
    glyph.imageOffset = grid.CellOf(k);
    const Rect target = GlyphGrid::GlyphArea(glyph.imageOffset, side, spacing, glyph.dims);
    const Point origin(source.x, source.y);
    image.Blit(&target, from.GetImage(), &origin);
    chars.emplace(glyph.character, glyph);
  }

  Font::Metrics& metrics = font->GetMetrics();
  metrics.fontHeight = TextHeight(*a);
  // Half the height: 20 gives 10.
  metrics.spaceWidth = metrics.fontHeight >> 1;
  // These metrics make later GlyphArea lookups find the same rects the glyphs were blitted into.
  metrics.charBox = Point(side, side);
  metrics.sidesOffset = spacing;
  return font.release();
}

void FontsManager::CleanupEverything(bool quiet) {
  CleanupResources(quiet);
  std::lock_guard<std::mutex> hold(_faultsLock);
  _loadFaults.clear();
}

}  // namespace LLF
