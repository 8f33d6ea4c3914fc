#include "sound/SoundCodecBASS.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "core/StringUtils.h"
#include "sound/Music.h"
#include "sound/Sound.h"
#include "sound/SoundDriverBASS.h"

namespace LLF {

namespace {

using Record = SoundDriverBASS::Record;

Record* MakeRecord(SoundDriverBASS& driver, uint32_t handle, Record::Kind kind,
                   std::vector<unsigned char> buffer = {}) {
  auto* record = new Record(&driver, handle, kind);
  record->buffer = std::move(buffer);
  return record;
}

// What the library's error code says of a file it refused.
std::wstring BassErrorText(int32_t code) {
  switch (code) {
    case kBassErrorFileFormat:
      return L"not a supported audio file, or malformed or cut short";
    case kBassErrorMemory:
      return L"out of memory, or more sound than a sound may hold";
    case kBassErrorFileOpen:
      return L"the data cannot be read";
    case kBassErrorInit:
    case kBassErrorNoDevice:
      return L"the sound library is not started";
    default:
      return L"error code " + ToString(int(code));
  }
}

}  // namespace

SoundCodecBASS::SoundCodecBASS() {
  Describe(L"Brenvik, 2007", L"Sound codecs for SoundDriverBASS", L"BASS sound codecs",
           L"wav wave ogg mp3 mp2 mp1 aiff mo3 it xm s3m mtm mod umx");
}

Sound* SoundCodecBASS::LoadSound(File& file) {
  return Load<Sound>(file);
}

Music* SoundCodecBASS::LoadMusic(File& file) {
  return Load<Music>(file);
}

template <class Kind>
Kind* SoundCodecBASS::Load(File& file) {
  constexpr bool kMusic = std::is_same_v<Kind, Music>;
  std::vector<unsigned char> bytes;
  const FileRead read = ReadForDriver("SoundDriverBASS", file, bytes);
  if (read == FileRead::NOT_SERVED || read == FileRead::FAILED) return nullptr;
  SoundDriverBASS& driver = SoundDriverBASS::GetInstance();
  if (LibraryMissing(driver.IsLibraryLoaded())) return nullptr;
  if (read == FileRead::EMPTY) {
    SetLastError(L"The sound file is empty: " + FileNameOf(file));
    return nullptr;
  }
  const BassFunctions& api = driver._api;
  const auto length = static_cast<uint32_t>(bytes.size());
  const SoundSettings& settings = driver.GetSettings();
  // A sound is a sample decoded whole; the library copies what it decodes.
  // The error of the kind's own way in is the one worth naming: modules
  // are tried for both and are rarely what was meant.
  int32_t error = kBassOk;
  if (!kMusic) {
    if (const uint32_t sample = api.SampleLoad(1, bytes.data(), 0, length, kBassMaxSampleChannels, 0)) {
      return MadeWith<Kind>(MakeRecord(driver, sample, Record::kSample));
    }
    error = api.ErrorGetCode();
  }
  if (const uint32_t module = api.MusicLoad(
          1, bytes.data(), 0, length, settings.sixteenBit ? 0 : kBassDevice8Bits, settings.sampleRate)) {
    return MadeWith<Kind>(MakeRecord(driver, module, Record::kModule));
  }
  // Music is a stream that reads the bytes while it plays: its record keeps them.
  if (kMusic) {
    if (const uint32_t stream = api.StreamCreateFile(1, bytes.data(), 0, length, 0)) {
      return MadeWith<Kind>(MakeRecord(driver, stream, Record::kStream, std::move(bytes)));
    }
    error = api.ErrorGetCode();
  }
  if (error == kBassOk) error = api.ErrorGetCode();
  SetLastError(L"The sound library cannot read the file " + FileNameOf(file) + L". Error code: " +
               ToString(int(error)));
  NoteLoadFailure(L"the sound library cannot read it: " + BassErrorText(error));
  return nullptr;
}

}  // namespace LLF
