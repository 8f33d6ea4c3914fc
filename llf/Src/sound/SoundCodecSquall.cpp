/*
 * Loads sounds and music for the Squall driver, where the driver's LoadSample reads the open file
 * itself. Serves checks the library, the driver and the size first, and NotedIfRefused notes a
 * refused sample.
 */
#include "sound/SoundCodecSquall.h"

#include "io/File.h"
#include "sound/Music.h"
#include "sound/Sound.h"
#include "sound/SoundDriverSquall.h"

namespace LLF {

SoundCodecSquall::SoundCodecSquall() {
  Describe(L"Brenvik, 2007", L"Sound codecs for SoundDriverSquall", L"Squall sound codecs",
           L"wav wave ogg mp3 mp2 mp1 aiff mo3 it xm s3m mtm mod umx");
}

bool SoundCodecSquall::Serves(File& file) {
  // The tests stop at the first that fails, so only one reason is noted. The empty test uses the
  // file's size and reads nothing.
  return !LibraryMissing(SoundDriverSquall::GetInstance().IsLibraryLoaded()) &&
         IsDriverCurrent("SoundDriverSquall") && !NoteIfEmpty(file.GetSize());
}

Sound* SoundCodecSquall::LoadSound(File& file) {
  if (!Serves(file)) return nullptr;
  return NotedIfRefused(MadeWith<Sound>(SoundDriverSquall::GetInstance().LoadSample(file)));
}

Music* SoundCodecSquall::LoadMusic(File& file) {
  if (!Serves(file)) return nullptr;
  // Music uses LoadSample as well. MadeWith gives null when there is no record, and NotedIfRefused
  // then notes the reason.
  return NotedIfRefused(MadeWith<Music>(SoundDriverSquall::GetInstance().LoadSample(file)));
}

}  // namespace LLF
