/*
 * Loads sounds and music for the Audiere driver by reading the whole file into bytes and moving
 * them to the driver, which builds the object. Nothing is read unless the library is loaded and
 * that driver is current.
 */
#include "sound/SoundCodecAudiere.h"

#include "sound/SoundDriverAudiere.h"

namespace LLF {

SoundCodecAudiere::SoundCodecAudiere() {
  Describe(L"Brenvik, 2008", L"Sound codecs for SoundDriverAudiere", L"Audiere sound codecs",
           L"ogg mp3 mp3 mp1 flac wav wave aiff mod s3m xm it");
}

bool SoundCodecAudiere::ReadWhole(File& file, std::vector<unsigned char>& bytes) {
  // The library test comes first, so a missing library stops before the driver test and notes only
  // that. NOT_SERVED, FAILED and EMPTY all give false.
  return !LibraryMissing(SoundDriverAudiere::GetInstance().IsLibraryLoaded()) &&
         ReadForDriver("SoundDriverAudiere", file, bytes) == FileRead::READ;
}

Sound* SoundCodecAudiere::LoadSound(File& file) {
  std::vector<unsigned char> bytes;
  if (!ReadWhole(file, bytes)) return nullptr;
  // The bytes are moved to the driver, and this codec keeps no copy.
  return NotedIfRefused(SoundDriverAudiere::GetInstance().MakeSound(std::move(bytes)));
}

Music* SoundCodecAudiere::LoadMusic(File& file) {
  std::vector<unsigned char> bytes;
  if (!ReadWhole(file, bytes)) return nullptr;
  return NotedIfRefused(SoundDriverAudiere::GetInstance().MakeMusic(std::move(bytes)));
}

}  // namespace LLF
