/*
 * Shared groundwork for the image codecs. It opens files for loading and saving, and it checks
 * image sizes and whether an image can be saved, putting the reason for any refusal in the last
 * error. LoadFromFile opens the file, passes it to the subclass's Load and closes it whatever Load
 * returns. CheckSize also keeps its refusal text in a per-thread string, which TakeSizeRefusal
 * later empties, so a size refusal is reported once by whoever asks for it.
 */
#include "image/ImageCodec.h"

#include "core/Exception.h"
#include "image/Image.h"
#include "io/File.h"

namespace LLF {

ImageCodec::ImageCodec() {
  _description = L"Abstract ImageCodec class";
  _shortDescription = L"ImageCodec class";
}

bool ImageCodec::OpenForSaving(const Image* image, const std::wstring& fileName, File& file) {
  if (!CheckSaveable(image, fileName)) return false;
  // FILEOPEN_NEW with read-write creates the file, replacing an existing one, and first makes any
  // missing folders.
  if (!file.Open(fileName, FILEOPS_READ_WRITE, FILEOPEN_NEW)) {
    SetLastError(L"Can't open file " + fileName + file.GetErrorNote());
    return false;
  }
  return true;
}

Image* ImageCodec::LoadFromFile(const std::wstring& fileName) {
  File file;
  if (!file.OpenExisting(fileName, FILEOPS_READ)) {
    SetLastError(L"Can't open file " + fileName);
    return nullptr;
  }
  Image* image = Load(file);
  // Runs on success and failure alike, so a failed Load does not leave the file open.
  file.Close();
  return image;
}

bool ImageCodec::SizeFits(uint64_t width, uint64_t height) {
  // Zero sides fail before the product is formed; for example, 4000 x 0 returns false at the first
  // test.
  return width != 0 && height != 0 && width <= Canvas::kMaxPixels && height <= Canvas::kMaxPixels &&
         width * height <= Canvas::kMaxPixels;
}

namespace {

// Per thread: the asset loader decodes on its own thread while the main
// thread loads too, through the same codecs.
thread_local std::wstring t_sizeRefusal;

}  // namespace

std::wstring ImageCodec::TakeSizeRefusal() {
  std::wstring refusal;
  // Swapping leaves the thread's string empty, so a second call returns "" until another refusal.
  refusal.swap(t_sizeRefusal);
  return refusal;
}

bool ImageCodec::CheckSize(uint64_t width, uint64_t height, const std::wstring& fileName) {
  if (!SizeFits(width, height)) {
    // For example: "Unsupported image size 0 x 5. Filename: a.png".
    t_sizeRefusal = L"Unsupported image size " + std::to_wstring(width) + L" x " + std::to_wstring(height) +
                    L". Filename: " + fileName;
    SetLastError(t_sizeRefusal);
    return false;
  }
  return true;
}

bool ImageCodec::CheckSaveable(const Image* image, const std::wstring& fileName) {
  // Only formats of exactly 4 bytes per pixel pass; a null image fails before any member is read.
  if (!image || Canvas::BytesPerPixel(image->GetFormat()) != 4 || image->GetWidth() == 0 ||
      image->GetHeight() == 0) {
    SetLastError(L"Can't save an empty image or an image of an unknown format. Filename: " + fileName);
    return false;
  }
  return true;
}

void ImageCodec::RecordLibraryError(const std::wstring& description, const std::wstring& source,
                                    const char* file, int line, const char* function) {
  const Exception record(5, description, source, file, line, function);
}

}  // namespace LLF
