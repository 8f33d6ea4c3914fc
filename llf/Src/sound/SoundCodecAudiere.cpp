#include "sound/SoundCodecAudiere.h"

#include <vector>

#include "sound/SoundDriverAudiere.h"

namespace LLF {

namespace {

constexpr const char* kDriver = "SoundDriverAudiere";

// A file the library would not take is named as such.
template <class Kind>
Kind* Refused(Kind* made) {
  if (!made) ICodec::NoteLoadFailure(L"the sound library cannot read it");
  return made;
}

}  // namespace

SoundCodecAudiere::SoundCodecAudiere() {
  Describe(L"Brenvik, 2008", L"Sound codecs for SoundDriverAudiere", L"Audiere sound codecs",
           L"ogg mp3 mp3 mp1 flac wav wave aiff mod s3m xm it");
}

Sound* SoundCodecAudiere::LoadSound(File& file) {
  SoundDriverAudiere& driver = SoundDriverAudiere::GetInstance();
  std::vector<unsigned char> bytes;
  if (LibraryMissing(driver.IsLibraryLoaded()) || ReadForDriver(kDriver, file, bytes) != FileRead::READ) {
    return nullptr;
  }
  return Refused(driver.MakeSound(std::move(bytes)));
}

Music* SoundCodecAudiere::LoadMusic(File& file) {
  SoundDriverAudiere& driver = SoundDriverAudiere::GetInstance();
  std::vector<unsigned char> bytes;
  if (LibraryMissing(driver.IsLibraryLoaded()) || ReadForDriver(kDriver, file, bytes) != FileRead::READ) {
    return nullptr;
  }
  return Refused(driver.MakeMusic(std::move(bytes)));
}

}  // namespace LLF
