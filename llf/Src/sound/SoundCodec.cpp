/*
 * Provides the helpers the sound codecs share: checking that a codec's driver is current and its
 * library loaded, reading a whole open file into bytes, and opening a named file before handing it
 * to the codec's open-file load. Each check notes why a codec did not serve or why a load failed,
 * so callers only return null. ReadForDriver tests the driver before reading anything, so a codec
 * for another driver never touches the file.
 */
#include "sound/SoundCodec.h"

#include "core/Log.h"
#include "io/File.h"
#include "sound/ISoundDriver.h"
#include "sound/SoundSystem.h"

namespace LLF {

namespace {

// Opens the named file for the codec's open-file load.
template <class Load>
auto OpenAndLoad(const std::wstring& fileName, const wchar_t* failure, Load load)
    -> decltype(load(std::declval<File&>())) {
  File file;
  if (!file.OpenExisting(fileName, FILEOPS_READ)) {
    // The logged line is the failure text followed by the name, e.g. "Can't open sound file " then
    // the file's name.
    Log::GetInstance().Write(failure + fileName);
    // The return type comes from the load via decltype, so the one helper yields Sound* or Music*
    // and nullptr converts to either.
    return nullptr;
  }
  return load(file);
}

}  // namespace

SoundCodec::SoundCodec() {
  // Placeholder strings until a derived codec calls Describe.
  _description = L"Abstract SoundCodec class";
  _shortDescription = L"SoundCodec class";
}

void SoundCodec::Describe(const wchar_t* author, const wchar_t* description, const wchar_t* shortDescription,
                          const wchar_t* extensions) {
  _author = author;
  // Every codec that calls Describe gets the version "1.0".
  _version = L"1.0";
  _description = description;
  _shortDescription = shortDescription;
  _extensions = extensions;
}

bool SoundCodec::IsDriverCurrent(const char* driverName) {
  const ISoundDriver* driver = SoundSystem::GetInstance().GetCurrentDriver();
  // With no current driver, the pointer is null and the codec counts as not current.
  if (driver && driver->IsKindOf(driverName)) return true;
  // This is noted as not serving, not as a fault of the file.
  NoteNotServing();
  return false;
}

bool SoundCodec::LibraryMissing(bool libraryLoaded) {
  if (libraryLoaded) return false;
  NoteNotServing();
  return true;
}

bool SoundCodec::NoteIfEmpty(unsigned fileSize) {
  if (fileSize != 0) return false;
  NoteLoadFailure(L"the file is empty");
  return true;
}

SoundCodec::FileRead SoundCodec::ReadForDriver(const char* driverName, File& file,
                                               std::vector<unsigned char>& bytes) {
  // Checked before reading so that a codec for another driver leaves the file untouched.
  if (!IsDriverCurrent(driverName)) return FileRead::NOT_SERVED;
  unsigned char* data = nullptr;
  unsigned size = 0;
  if (!file.ReadAll(data, size)) {
    NoteLoadFailure(L"it cannot be read");
    return FileRead::FAILED;
  }
  if (NoteIfEmpty(size)) {
    delete[] data;
    return FileRead::EMPTY;
  }
  // The bytes are copied into the caller's vector before the buffer is released, e.g. a 4096-byte
  // file gives 4096 elements.
  bytes.assign(data, data + size);
  delete[] data;
  return FileRead::READ;
}

Sound* SoundCodec::OpenAndLoadSound(const std::wstring& fileName) {
  return OpenAndLoad(fileName, L"Can't open sound file ", [this](File& file) { return LoadSound(file); });
}

Music* SoundCodec::OpenAndLoadMusic(const std::wstring& fileName) {
  return OpenAndLoad(fileName, L"Can't open music file ", [this](File& file) { return LoadMusic(file); });
}

}  // namespace LLF
