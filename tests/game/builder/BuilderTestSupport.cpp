/*
 * Builds the builder tests' inputs and reads back what the builder writes. Layers are painted
 * pixel by pixel into an engine image and saved through the PNG codec, and their folders are
 * created first. Level files are flattened into tag and attribute lists, and whole folders into
 * file-name-to-bytes maps. The functions share no state and can be called in any order.
 */
#include "BuilderTestSupport.h"

#include <filesystem>
#include <memory>

#include "FileBytes.h"
#include "core/StringUtils.h"
#include "image/CodecPng.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace QmTest {

void WriteLayer(const std::string& path, const std::vector<Blob>& blobs, unsigned width, unsigned height,
                bool alpha) {
  LLF::Image image(width, height, alpha ? LLF::IMGFORMAT_R8G8B8A8 : LLF::IMGFORMAT_R8G8B8X8);
  for (const Blob& b : blobs) {
    // Blobs are painted in list order, so where two overlap the later one wins; a rectangle covers
    // x to x+width-1 and y to y+height-1.
    for (int y = b.rect.y; y < b.rect.y + b.rect.height; ++y)
      for (int x = b.rect.x; x < b.rect.x + b.rect.width; ++x) image.SetPixel(x, y, &b.color);
  }
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  LLF::CodecPng::GetInstance().Save(&image, LLF::FromOsPath(path));
}

LLF::Rect ImageSize(const std::string& path) {
  std::unique_ptr<LLF::Image> image(
      LLF::ImagesManager::GetInstance().LoadImage(LLF::FromOsPath(path), L"", true, true));
  // A null image gives a default Rect, the 0 x 0 the header promises.
  return image ? LLF::Rect(0, 0, int(image->GetWidth()), int(image->GetHeight())) : LLF::Rect();
}

std::wstring Element::Get(const std::wstring& name) const {
  for (const auto& [n, v] : attributes)
    if (n == name) return v;
  // For a repeated name the first in file order wins. A missing one yields "(none)", so an EXPECT
  // fails with a readable value.
  return L"(none)";
}

std::vector<Element> ReadChildren(const std::string& file, const std::wstring& path) {
  std::vector<Element> result;
  LLF::XmlDoc doc;
  // An unreadable file yields an empty list, so a test's size check fails instead of dereferencing
  // nothing.
  if (!doc.LoadFromFile(LLF::FromOsPath(file))) return result;
  LLF::XmlElement* parent = doc.GetRoot()->GetChild(0);
  if (parent && !path.empty()) parent = parent->GetChildByPath(path);
  if (!parent) return result;
  // The loop stops at the first index for which GetChild returns null.
  for (int i = 0; LLF::XmlElement* child = parent->GetChild(i); ++i) {
    Element e{child->GetName(), {}};
    for (int a = 0; a < child->GetAttributesCount(); ++a) {
      LLF::XmlAttribute* attribute = child->GetAttribute(a);
      e.attributes.emplace_back(attribute->GetName(), attribute->GetValue());
    }
    result.push_back(e);
  }
  return result;
}

std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadBytes(entry.path().string());
  return files;
}

std::wstring Pos(const LLF::Rect& r) {
  return std::to_wstring(r.x) + L"," + std::to_wstring(r.y);
}

std::wstring Dims(const LLF::Rect& r) {
  return std::to_wstring(r.width) + L"," + std::to_wstring(r.height);
}

namespace {

// A gradient picture, so neighbouring pixels differ.
LLF::Color Gradient(int x, int y) {
  // Red repeats every 400 px and stays within 0..199, and green rises by one every three rows.
  return LLF::Color(uint8_t(x % 400 / 2), uint8_t(y / 3), 90, 255);
}

}  // namespace

void WriteMirror(const std::string& dir, const std::vector<LLF::Rect>& leftBlobs,
                 const std::vector<LLF::Rect>& rightBlobs, unsigned originalHeight, bool originalAlpha) {
  const LLF::Color kRed(200, 0, 0, 255);
  for (int kind = 0; kind < 3; ++kind) {
    const unsigned height = kind == 0 ? originalHeight : 600;
    LLF::Image image(800, height,
                     kind == 0 && !originalAlpha ? LLF::IMGFORMAT_R8G8B8X8 : LLF::IMGFORMAT_R8G8B8A8);
    for (int y = 0; y < int(height); ++y)
      for (int x = 0; x < 800; ++x) {
        // The right layer reads x-400, so for x from 400 to 799 its pixel matches the left layer's
        // at x-400.
        LLF::Color c = Gradient(kind == 2 ? x - 400 : x, y);
        if (kind == 0 && !originalAlpha) c.a = 0;
        image.SetPixel(x, y, &c);
      }
    // Only the left and right layers get red blobs; the original stays a plain gradient.
    for (const LLF::Rect& r : kind == 1 ? leftBlobs : kind == 2 ? rightBlobs : std::vector<LLF::Rect>{})
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) image.SetPixel(x, y, &kRed);
    static const char* const kNames[] = {"Pic_Original.png", "Pic_Left.png", "Pic_Right.png"};
    std::filesystem::create_directories(dir);
    LLF::CodecPng::GetInstance().Save(&image, LLF::FromOsPath(dir + kNames[kind]));
  }
}

}  // namespace QmTest
