/*
 * Image flavour of the generic CodecsManager. It hands the base a table of log texts and wraps the
 * base's load, save and release steps in lambdas that cast each registered codec to ImageCodec. A
 * codec of any other kind yields null or false, so it counts as unable to read or write the file.
 * The path-based load opens the file through LoadNamedFile and then takes the same route as a load
 * from an already open File.
 */
#include "image/ImagesManager.h"

#include "core/Log.h"
#include "image/ImageCodec.h"
#include "io/File.h"

namespace LLF {

namespace {

// The entries are positional in the field order of CodecsManager<Image>::Texts, so moving one
// changes which message the base prints where; one entry is null.
const CodecsManager<Image>::Texts kTexts = {
    "ImageCodec",
    L"Warning: Not ImageCodec is registered in ImagesManager codecs list.\r\n",
    L"Image loaded \"",
    L"Error: LoadImage failed. Corresponding codec was not found for this file format.\r\nFilename: ",
    L"\r\nImage ID: ",
    L"Image \"",
    L"WARNING: Some images are not freed. Leaked images list follows:",
    L"ImagesManager class. Info:",
    L"Images loaded: ",
    L"Images list(only ID's): ",
    nullptr,
    L"Warning: SaveImage failed. Codec was not able to save. \r\nFilename: ",
    L"\r\nCodec: ",
    L"Image saved \"",
    L"Error: SaveImage failed. Corresponding codec was not found for this file format.\r\nFilename: ",
    L"Error: LoadImage failed. ",
};

}  // namespace

ImagesManager::ImagesManager() : CodecsManager<Image>(kTexts) {}

std::wstring ImagesManager::TakeLoadFailure() {
  // A picture too large to be made says so: its size, not a missing codec.
  return ImageCodec::TakeSizeRefusal();
}

std::wstring ImagesManager::Dump() const {
  return DumpResources();
}

bool ImagesManager::SaveImage(Image* image, const std::wstring& fileName) {
  // A null image is described by an empty string instead of its Dump.
  return SaveResource(fileName, image ? image->Dump() : std::wstring(), [&](ICodec* codec) {
    auto* imageCodec = dynamic_cast<ImageCodec*>(codec);
    // The short-circuit means Save is never called on a codec that is not an ImageCodec.
    return imageCodec && imageCodec->Save(image, fileName);
  });
}

Image* ImagesManager::LoadImage(File& file, const std::wstring& fileName, const std::wstring& id,
                                bool doNotKeep, bool doNotUpload) {
  return LoadResource(
      fileName, id, doNotKeep, doNotUpload,
      [&file](ICodec* codec) -> Image* {
        auto* imageCodec = dynamic_cast<ImageCodec*>(codec);
        return imageCodec ? imageCodec->Load(file) : nullptr;
      },
      [](Image* image) { image->Update(0, 0, true); });
}

Image* ImagesManager::LoadImage(const std::wstring& fileName, const std::wstring& id, bool doNotKeep,
                                bool doNotUpload) {
  // The open-failure message is built in advance, with the file name and id, for LoadNamedFile to
  // use when the file cannot be opened.
  return LoadNamedFile(
      fileName,
      L"Error: LoadImage failed. Can't open image file. Filename: " + fileName + L" Image ID: " + id,
      [&](File& file) { return LoadImage(file, fileName, id, doNotKeep, doNotUpload); });
}

bool ImagesManager::FreeImage(Image* image) {
  return ReleaseResource(image);
}

void ImagesManager::CleanupEverything(bool quiet) {
  CleanupResources(quiet);
}

}  // namespace LLF
