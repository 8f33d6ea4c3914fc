#include "sound/SoundCodecSquall.h"

#include "io/File.h"
#include "sound/Music.h"
#include "sound/Sound.h"
#include "sound/SoundDriverSquall.h"

namespace LLF {

namespace {

constexpr const char* kDriver = "SoundDriverSquall";

// A file the library would not take is named as such; only called when
// the codec serves, so a codec that does not leaves no reason behind for
// the next one's failure.
template <class Kind>
Kind* Refused(Kind* made) {
  if (!made) ICodec::NoteLoadFailure(L"the sound library cannot read it");
  return made;
}

}  // namespace

SoundCodecSquall::SoundCodecSquall() {
  Describe(L"Brenvik, 2007", L"Sound codecs for SoundDriverSquall", L"Squall sound codecs",
           L"wav wave ogg mp3 mp2 mp1 aiff mo3 it xm s3m mtm mod umx");
}

Sound* SoundCodecSquall::LoadSound(File& file) {
  SoundDriverSquall& driver = SoundDriverSquall::GetInstance();
  if (LibraryMissing(driver.IsLibraryLoaded()) || !IsDriverCurrent(kDriver) || NoteIfEmpty(file.GetSize())) {
    return nullptr;
  }
  return Refused(MadeWith<Sound>(driver.LoadSample(file)));
}

Music* SoundCodecSquall::LoadMusic(File& file) {
  SoundDriverSquall& driver = SoundDriverSquall::GetInstance();
  if (LibraryMissing(driver.IsLibraryLoaded()) || !IsDriverCurrent(kDriver) || NoteIfEmpty(file.GetSize())) {
    return nullptr;
  }
  return Refused(MadeWith<Music>(driver.LoadSample(file)));
}

}  // namespace LLF
