#include "sound/SoundCodecAudiere.h"

#include <vector>

#include "sound/SoundDriverAudiere.h"

namespace LLF {

namespace {

constexpr const char* kDriver = "SoundDriverAudiere";

// Without its library the driver reads nothing: not the file's fault.
bool LibraryMissing() {
  if (SoundDriverAudiere::GetInstance().IsLibraryLoaded()) return false;
  ICodec::NoteNotServing();
  return true;
}

}  // namespace

SoundCodecAudiere::SoundCodecAudiere() {
  Describe(L"Brenvik, 2008", L"Sound codecs for SoundDriverAudiere", L"Audiere sound codecs",
           L"ogg mp3 mp3 mp1 flac wav wave aiff mod s3m xm it");
}

Sound* SoundCodecAudiere::LoadSound(File& file) {
  std::vector<unsigned char> bytes;
  return !LibraryMissing() && ReadForDriver(kDriver, file, bytes)
             ? SoundDriverAudiere::GetInstance().MakeSound(std::move(bytes))
             : nullptr;
}

Music* SoundCodecAudiere::LoadMusic(File& file) {
  std::vector<unsigned char> bytes;
  return !LibraryMissing() && ReadForDriver(kDriver, file, bytes)
             ? SoundDriverAudiere::GetInstance().MakeMusic(std::move(bytes))
             : nullptr;
}

}  // namespace LLF
