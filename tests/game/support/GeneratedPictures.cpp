/*
 * Fixture over the generated data folder beside the test program. SetUp fails the test unless the
 * folder holds a levels folder, then registers the PNG and JPEG codecs with the images manager and
 * keeps each registration's result, so TearDown unregisters only the codecs whose registration
 * returned true. Load and Xml read a file by its path relative to the folder, and Source reads an
 * XML file through Xml to find one asset's src.
 */
#include "GeneratedPictures.h"

#include <filesystem>

#include "HeadlessVoyage.h"
#include "core/StringUtils.h"
#include "image/CodecJpg.h"
#include "image/CodecPng.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace QmTest {

void GeneratedPicturesTest::SetUp() {
  folder = GeneratedDataFolder();
  // A fatal assert here returns from SetUp before the codecs are registered; TearDown still runs
  // and, with both flags false, unregisters nothing.
  ASSERT_TRUE(std::filesystem::is_directory(folder + "levels")) << "no generated data folder in " << folder;
  LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();
  _png = images.RegisterCodec(&LLF::CodecPng::GetInstance());
  _jpg = images.RegisterCodec(&LLF::CodecJpg::GetInstance());
}

void GeneratedPicturesTest::TearDown() {
  LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();
  if (_png) images.UnregisterCodec(&LLF::CodecPng::GetInstance());
  if (_jpg) images.UnregisterCodec(&LLF::CodecJpg::GetInstance());
}

std::unique_ptr<LLF::Image> GeneratedPicturesTest::Load(const std::string& relative) const {
  return std::unique_ptr<LLF::Image>(
      LLF::ImagesManager::GetInstance().LoadImage(LLF::FromOsPath(folder + relative), L"", true, true));
}

std::unique_ptr<LLF::XmlDoc> GeneratedPicturesTest::Xml(const std::string& relative) const {
  auto doc = std::make_unique<LLF::XmlDoc>();
  return doc->LoadFromFile(LLF::FromOsPath(folder + relative)) ? std::move(doc) : nullptr;
}

std::string GeneratedPicturesTest::Source(const std::string& file, const std::wstring& list,
                                          const std::wstring& name) const {
  const auto doc = Xml(file);
  LLF::XmlElement* images = doc ? doc->GetRoot()->GetChildByPath(L"game/assets/" + list) : nullptr;
  // Comment nodes are skipped, and the first element whose name attribute matches gives the
  // result.
  for (int i = 0; images && i < images->GetChildsCount(); ++i) {
    LLF::XmlElement* image = images->GetChild(i);
    if (!image->IsComment() && image->GetAttribute(L"name", std::wstring()).GetValue() == name) {
      return LLF::WideToAnsi(image->GetAttribute(L"src", std::wstring()).GetValue());
    }
  }
  return std::string();
}

}  // namespace QmTest
