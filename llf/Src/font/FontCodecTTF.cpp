/*
 * Loads a TrueType file into a bitmap font. The face is opened from the whole file, each requested
 * character is rendered at the given size, and the glyphs are packed into one cell each of a
 * single glyph image. OpenFace and OpenFailure serve both the signature check and the load, so
 * both record the same failure texts. Characters the face lacks or renders too large are logged
 * and left out. Saving only logs a refusal.
 */
#include "font/FontCodecTTF.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Log.h"
#include "core/StringUtils.h"
#include "font/Font.h"
#include "font/GlyphGrid.h"
#include "font/TrueTypeFace.h"
#include "io/File.h"

namespace LLF {

namespace {

enum OpenStep { OPENED, NO_LIBRARY, NO_BYTES, EMPTY, NO_FACE };

// The first three loading steps: FreeType, the whole file in memory, the
// face made from it.
OpenStep OpenFace(File& file, TrueTypeFace& face) {
  if (!face.StartLibrary()) return NO_LIBRARY;
  unsigned char* bytes = nullptr;
  unsigned size = 0;
  if (!file.ReadAll(bytes, size)) return NO_BYTES;
  if (size == 0) {
    // An empty file is told apart from a bad face so the load can name it. Its buffer is freed
    // here because no face takes it.
    delete[] bytes;
    return EMPTY;
  }
  // The face takes ownership of the bytes through the unique_ptr.
  if (!face.OpenFace(std::unique_ptr<unsigned char[]>(bytes), size)) return NO_FACE;
  return OPENED;
}

std::wstring OpenFailure(OpenStep step, const std::wstring& fileName) {
  switch (step) {
    case NO_LIBRARY:
      return L"Can't initialize freetype library. File: " + fileName;
    case NO_BYTES:
      return L"Can't read the entire font file into the memory. File: " + fileName;
    case EMPTY:
    case NO_FACE:
      return L"Can't create font face from the font file. File: " + fileName;
    case OPENED:
      break;
  }
  return std::wstring();
}

}  // namespace

FontCodecTTF::FontCodecTTF() {
  Describe(L"Font codec for TrueTypeFont files.", L"TTF font codec", L"ttf");
}

bool FontCodecTTF::HasSignature(File& file) const {
  const unsigned position = file.GetPosition();
  TrueTypeFace face;
  const OpenStep step = OpenFace(file, face);
  // Restores the caller's position before either result, since opening read the whole file.
  file.Seek(0, int(position));
  if (step == OPENED) return true;
  // The failure text is the codec's own record, kept whatever constness the
  // check has.
  const_cast<FontCodecTTF*>(this)->SetLastError(OpenFailure(step, file.GetFileName()));
  return false;
}

Font* FontCodecTTF::Load(File& file, int size, const std::wstring& characters, const Point& margin) {
  const std::wstring fileName = file.GetFileName();
  TrueTypeFace face;
  const OpenStep step = OpenFace(file, face);
  if (step != OPENED) {
    SetLastError(OpenFailure(step, fileName));
    // Only an empty file or a face error gives the managers a reason; a missing library or an
    // unread file leaves the note empty.
    NoteLoadFailure(step == EMPTY     ? std::wstring(L"the file is empty")
                    : step == NO_FACE ? face.GetOpenError()
                                      : std::wstring());
    return nullptr;
  }
  if (!face.SetCharSize(size)) {
    SetLastError(L"Can't set font char size. File: " + fileName);
    return nullptr;
  }

  std::vector<TrueTypeFace::Glyph> glyphs;
  glyphs.reserve(characters.size());
  int maxWidth = 0;
  int maxHeight = 0;
  for (const wchar_t c : characters) {
    TrueTypeFace::Glyph glyph;
    // A character that fails to render is logged and skipped, so the glyph count can be below the
    // number of characters asked for.
    if (!face.RenderGlyph(c, glyph)) {
      Log::GetInstance().Write(
          face.GlyphTooLarge()
              ? L"WARNING: Char \"" + std::wstring(1, c) + L"\" is more than " +
                    ToString(TrueTypeFace::kMaxGlyphEms) + L" ems wide or high, left out. File: " + fileName
              : L"WARNING: Char \"" + std::wstring(1, c) + L"\" is not found in font file: " + fileName);
      continue;
    }
    // The largest width and height over all kept glyphs size every cell of the grid.
    maxWidth = std::max(maxWidth, glyph.width);
    maxHeight = std::max(maxHeight, glyph.height);
    glyphs.push_back(std::move(glyph));
  }

  GlyphGrid grid;
  auto font = std::make_unique<Font>();
  // When Fit or ResetImage fails there is no font. The text names the glyph count and the largest
  // size, e.g. "95 glyphs of up to 20 x 24 pixels".
  if (!GlyphGrid::Fit(maxWidth, maxHeight, margin, glyphs.size(), grid) ||
      !font->ResetImage(grid.width, grid.height)) {
    SetLastError(L"Can't create a glyph image for " + ToString(unsigned(glyphs.size())) +
                 L" glyphs of up to " + ToString(maxWidth) + L" x " + ToString(maxHeight) +
                 L" pixels. File: " + fileName);
    return nullptr;
  }

  Image& image = font->GetImage();
  // Pixels are written under the image's lock, which is released after the last glyph.
  image.Lock();
  uint8_t* pixels = image.GetData();
  Font::CharsMap& chars = font->GetCharsMap();
  const int side = int(grid.cellSide);
  for (size_t k = 0; k < glyphs.size(); ++k) {
    const TrueTypeFace::Glyph& glyph = glyphs[k];
    const Point cell = grid.CellOf(k);
    Font::Glyph record;
    record.character = glyph.character;
    record.imageOffset = cell;
    record.dims = Point(glyph.width, glyph.height);
    record.renderOffset = Point(glyph.left, glyph.bottom);
    const Rect area = GlyphGrid::GlyphArea(cell, side, margin, record.dims);
    glyph.Draw(pixels, grid.width, grid.height, area.x, area.height - 1);  // left column, lowest row
    // A character listed twice keeps its first glyph; the later one still
    // takes its cell.
    if (!chars.emplace(glyph.character, record).second) {
      Log::GetInstance().Write(L"WARNING: Char \"" + std::wstring(1, glyph.character) +
                               L"\" is already in font chars map.");
    }
  }
  image.Unlock();

  Font::Metrics& metrics = font->GetMetrics();
  metrics.fontHeight = size;
  // The blank has no glyph, so its advance is half the size: size 24 gives 12.
  metrics.spaceWidth = size / 2;
  metrics.charBox = Point(side, side);
  metrics.sidesOffset = margin;
  // The caller owns the returned font.
  return font.release();
}

bool FontCodecTTF::Save(Font*, const std::wstring& fileName) {
  // Only logs the refusal and returns false.
  Log::GetInstance().Write(L"Can't save font in the TTF file format( " + fileName + L" ) - not implemented.");
  return false;
}

}  // namespace LLF
