/*
 * Cuts the visible part of a layer image out and saves it as a picture of its own for a level.
 * CropLayerImage drives the path. LoadLayer reads the file. VisibleBounds finds the rectangle of
 * pixels whose alpha is not zero. Cut copies that rectangle into a new RGBA image, with
 * power-of-two sides when asked. BuildOutputs::SaveImage writes the result. LayersFitTheScreen and
 * LayerSize check layer sizes against the screen, reading a PNG's header instead of loading the
 * whole image.
 */
#include "builder/LayerCrop.h"

#include <cstdio>
#include <cstring>

#include "builder/BuildOutputs.h"
#include "builder/LevelRules.h"
#include "core/Log.h"
#include "core/StringUtils.h"
#include "image/ImagesManager.h"

// Doubles from 1 until the power passes value, so the result is always strictly greater: 0 gives
// 1, 64 gives 128, 65 gives 128. Past bit 31 the shift wraps to 0, which ends the loop, and Cut
// treats that 0 as failure.
unsigned LayerCrop::NextPowerOfTwo(unsigned value) {
  unsigned power = 1;
  while (power != 0 && power <= value) power <<= 1;
  return power;
}

LLF::Rect LayerCrop::VisibleBounds(const LLF::Image& image) {
  const int width = int(image.GetWidth());
  const int height = int(image.GetHeight());
  const LLF::Rect whole(0, 0, width, height);
  // Only RGBA carries alpha here, so any other format keeps the whole image.
  if (image.GetFormat() != LLF::IMGFORMAT_R8G8B8A8) return whole;
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = image.GetRow(unsigned(y));
    if (!row) return whole;
    for (int x = 0; x < width; ++x) {
      // Byte 3 of each 4-byte pixel is alpha. Visible pixels at x 10..19 on rows 5..7 give
      // Rect(10, 5, 10, 3).
      if (row[x * 4 + 3] == 0) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      bottom = y;
    }
  }
  // right stays -1 only when no pixel was visible, so a fully transparent layer is kept whole
  // rather than shrunk to nothing.
  if (right < 0) return whole;
  return LLF::Rect(left, top, right - left + 1, bottom - top + 1);
}

std::unique_ptr<LLF::Image> LayerCrop::Cut(const LLF::Image& source, const LLF::Rect& rect, bool powerOfTwo) {
  // The rectangle must be non-empty and lie wholly inside the source. Otherwise the row copies
  // below would read outside it.
  if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
      rect.x + rect.width > int(source.GetWidth()) || rect.y + rect.height > int(source.GetHeight())) {
    return nullptr;
  }
  // Padding only enlarges the image. The copy still covers rect.width by rect.height, so a 100 x
  // 30 rect becomes a 128 x 32 image with its pixels at the top left.
  const unsigned width = powerOfTwo ? NextPowerOfTwo(unsigned(rect.width)) : unsigned(rect.width);
  const unsigned height = powerOfTwo ? NextPowerOfTwo(unsigned(rect.height)) : unsigned(rect.height);
  if (width == 0 || height == 0) return nullptr;
  auto cut = std::make_unique<LLF::Image>(width, height, LLF::IMGFORMAT_R8G8B8A8);
  // Guards against an Image that could not allocate the requested size.
  if (cut->GetWidth() != width || cut->GetHeight() != height) return nullptr;
  const bool opaque = source.GetFormat() != LLF::IMGFORMAT_R8G8B8A8;
  for (int dy = 0; dy < rect.height; ++dy) {
    const uint8_t* from = source.GetRow(unsigned(rect.y + dy));
    uint8_t* to = cut->GetRow(unsigned(dy));
    if (!from || !to) return nullptr;
    std::memcpy(to, from + size_t(rect.x) * 4, size_t(rect.width) * 4);
    if (opaque) {
      // A source without alpha would come out invisible, so every copied pixel's alpha byte is
      // forced to 255.
      for (int dx = 0; dx < rect.width; ++dx) to[dx * 4 + 3] = 255;
    }
  }
  return cut;
}

std::unique_ptr<LLF::Image> LayerCrop::LoadLayer(const std::wstring& path) {
  std::unique_ptr<LLF::Image> image(LLF::ImagesManager::GetInstance().LoadImage(path, L"", true, true));
  if (!image) {
    // An XML file beside the layers fails to load as an image by design, so only non-XML paths are
    // logged.
    if (path.find(L".xml") == std::wstring::npos) {
      LLF::Log::GetInstance().Write(L"Error: Can't open image file \"" + path + L"\"");
    }
    return nullptr;
  }
  if (image->GetFormat() != LLF::IMGFORMAT_R8G8B8A8) {
    LLF::Log::GetInstance().Write(L"Warning: Layer \"" + path + L"\" has no alpha; it is kept whole.");
  }
  return image;
}

bool LayerCrop::IsXml(const std::wstring& name) {
  const std::wstring lower = LLF::StrToLower(name);
  // Compares the last four characters after lowering the whole name, so "Level.XML" matches but
  // "xml" alone does not.
  return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, L".xml") == 0;
}

std::pair<int, int> LayerCrop::LayerSize(const std::wstring& path) {
  std::FILE* in = std::fopen(LLF::ToOsPath(path).c_str(), "rb");
  if (!in) return {0, 0};
  unsigned char header[24] = {};
  const size_t read = std::fread(header, 1, sizeof(header), in);
  std::fclose(in);
  // Bytes 1..3 of a PNG signature read "PNG", and the IHDR chunk starts at byte 12, with width at
  // 16 and height at 20 as big-endian 32-bit values.
  if (read == sizeof(header) && std::memcmp(header + 1, "PNG", 3) == 0 &&
      std::memcmp(header + 12, "IHDR", 4) == 0) {
    const auto at = [&](int i) {
      return header[i] << 24 | header[i + 1] << 16 | header[i + 2] << 8 | header[i + 3];
    };
    return {at(16), at(20)};
  }
  // Any other format, or a short read, falls back to loading the full image just to learn its
  // size.
  std::unique_ptr<LLF::Image> image(LLF::ImagesManager::GetInstance().LoadImage(path, L"", true, true));
  if (!image) return {0, 0};
  return {static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight())};
}

bool LayerCrop::LayersFitTheScreen(const std::wstring& folder, const std::vector<std::wstring>& files,
                                   const std::wstring& mode) {
  bool fit = true;
  for (const std::wstring& file : files) {
    if (IsXml(file)) continue;
    // A file whose size cannot be read gives (0, 0) and is skipped here; the error surfaces when
    // the file is loaded.
    const std::pair<int, int> size = LayerSize(folder + file);
    // One that does not read is told where it is loaded.
    if (size.first == 0 ||
        (size.first == LevelRules::kScreenWidth && size.second == LevelRules::kScreenHeight)) {
      continue;
    }
    fit = false;
    LLF::Log::GetInstance().Write(L"Error: Layer \"" + file + L"\" is " + std::to_wstring(size.first) + L"x" +
                                  std::to_wstring(size.second) + L"; " + mode +
                                  L" layers must be 800x600, the " +
                                  L"screen they are drawn on (export the whole canvas).");
  }
  // One closing line follows the per-file errors, so the log states that the whole build stopped.
  if (!fit) LLF::Log::GetInstance().Write(L"Error: Nothing has been built.");
  return fit;
}

bool LayerCrop::CropLayerImage(const std::wstring& source, const std::wstring& destination, LLF::Rect& out,
                               bool powerOfTwo) {
  std::unique_ptr<LLF::Image> layer = LoadLayer(source);
  if (!layer) return false;
  const LLF::Rect rect = VisibleBounds(*layer);
  std::unique_ptr<LLF::Image> cut = Cut(*layer, rect, powerOfTwo);
  // Frees the full layer before saving, so only the cut copy is held while writing.
  layer.reset();
  if (!cut || !BuildOutputs::SaveImage(*cut, destination)) {
    if (!cut) LLF::Log::GetInstance().Write(L"Error: Can't save image file \"" + destination);
    return false;
  }
  // out is set only on success, so a caller's rectangle is untouched on any failure.
  out = rect;
  return true;
}
