#pragma once
// Base of the sound codecs: each turns a file into a sound or a piece of
// music for its own driver, and only while that driver is current, so that
// with several codecs registered only the current driver's codec loads.
#include <string>
#include <vector>

#include "core/ICodec.h"

namespace LLF {

class File;
class Music;
class Sound;
class SoundHandle;

class SoundCodec : public ICodec {
 public:
  SoundCodec();
  LLF_KIND_OF(SoundCodec, ICodec)
  ~SoundCodec() override = default;

  // A new object owned by the caller, or null. The file is open for reading.
  virtual Sound* LoadSound(File& file) = 0;
  virtual Sound* LoadSound(const std::wstring& fileName) = 0;
  virtual Music* LoadMusic(File& file) = 0;
  virtual Music* LoadMusic(const std::wstring& fileName) = 0;

 protected:
  // Sets the strings of one of the framework's own codecs.
  void Describe(const wchar_t* author, const wchar_t* description, const wchar_t* shortDescription,
                const wchar_t* extensions);
  // Whether the current driver's type test answers the name.
  static bool IsDriverCurrent(const char* driverName);
  // True, noted as not serving, when the driver's library did not load:
  // the codec then reads nothing, and that is not the file's fault.
  static bool LibraryMissing(bool libraryLoaded);
  // True, with the reason "the file is empty" noted, for a file of size 0:
  // the one test of an empty sound file the codecs share.
  static bool NoteIfEmpty(unsigned fileSize);
  // What ReadForDriver found.
  enum class FileRead {
    NOT_SERVED,  // the named driver is not current
    FAILED,      // the file cannot be read (noted)
    EMPTY,       // the file holds nothing (noted); nothing was read
    READ         // bytes holds the whole file
  };
  // The whole open file from its start, when the named driver is current.
  static FileRead ReadForDriver(const char* driverName, File& file, std::vector<unsigned char>& bytes);
  // Opens the named file and loads it with the open-file form; null and the
  // line "Can't open sound file " (music: "Can't open music file ") + name
  // when it cannot be opened.
  Sound* OpenAndLoadSound(const std::wstring& fileName);
  Music* OpenAndLoadMusic(const std::wstring& fileName);
  // The library's new object as it came, with the reason "the sound library
  // cannot read it" noted when there is none. Called only while the codec
  // serves, so a codec that does not leaves no reason behind for the next
  // one's failure.
  template <class Kind>
  static Kind* NotedIfRefused(Kind* made) {
    if (!made) NoteLoadFailure(L"the sound library cannot read it");
    return made;
  }
  // A new Sound or Music that owns the driver's record; null for no record.
  template <class Kind>
  static Kind* MadeWith(SoundHandle* record) {
    if (!record) return nullptr;
    auto* object = new Kind;
    object->SetHandle(record);
    return object;
  }
};

}  // namespace LLF
