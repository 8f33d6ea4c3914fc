/*
 * Writes a run's files into the staging folder and records each name with the hash of its bytes.
 * Every entry point goes through Claim and then Write. Pictures are encoded into an in-memory file
 * and read back, sounds become WAV bytes, and copies are read whole. Write skips staging when the
 * output folder already holds identical bytes. Only a successful Write records a name, so a name
 * whose write failed can be claimed again.
 */
#include "Staging.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "Disk.h"
#include "Manifest.h"
#include "OutputLock.h"
#include "Report.h"
#include "core/StringUtils.h"
#include "draw/Raster.h"
#include "encode/WavEncoder.h"
#include "image/CodecJpg.h"
#include "image/CodecPng.h"
#include "image/Image.h"
#include "synth/Waveform.h"

namespace Datagen {

namespace fs = std::filesystem;

namespace {

// A file in memory that a codec, which writes only to named files, can be
// handed by name: a picture is encoded without touching the disk, so the one
// write of its bytes (through the run's disk) is where a full disk shows.
class MemoryFile {
 public:
  // memfd_create gives an anonymous file that lives only in memory and goes away when its
  // descriptor is closed.
  MemoryFile() : _fd(::memfd_create("datagen-encoded", MFD_CLOEXEC)) {}
  ~MemoryFile() {
    if (_fd >= 0) ::close(_fd);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  bool IsOpen() const { return _fd >= 0; }
  // The descriptor's name under /proc, which lets a codec that opens files by name reach the
  // memory file.
  fs::path Path() const { return "/proc/self/fd/" + std::to_string(_fd); }

 private:
  int _fd;
};

// The system's words for a disk that has no room left.
bool IsFullDisk(const std::string& error) {
  // Disk reports failures as message text, so a full disk or an exhausted quota is recognised by
  // comparing that text with the system's text for ENOSPC and EDQUOT.
  return error == std::strerror(ENOSPC) || error == std::strerror(EDQUOT);
}

}  // namespace

Staging::Staging(const fs::path& outputFolder, Disk& disk)
    : _output(outputFolder), _root(outputFolder / kFolderName), _folder(_root / "files"), _disk(disk) {}

Staging::~Staging() {
  Remove();
}

bool Staging::Create(Report& report) {
  std::error_code ec;
  // Clears a leftover of an interrupted run; if it cannot be removed, Create fails.
  fs::remove_all(_root, ec);
  if (ec || !fs::create_directories(_folder, ec) || ec) {
    report.Error("cannot create the staging folder " + _root.string() + ": " + ec.message());
    return false;
  }
  _created = true;
  return true;
}

void Staging::Remove() {
  // Does nothing unless Create succeeded, so a same-named folder this object never made is left
  // alone; errors from the removal are ignored.
  if (!_created) return;
  std::error_code ec;
  fs::remove_all(_root, ec);
  _created = false;
  _files.clear();
}

fs::path Staging::PathOf(const std::string& relative) const {
  return _folder / fs::path(relative);
}

bool Staging::Claim(const std::string& relative, Report& report) {
  if (!Manifest::IsSafePath(relative)) {
    report.Error("not a path inside the data folder: \"" + relative + "\"");
    return false;
  }
  // The manifest, the lock file and anything under the staging folder are refused; rfind at
  // position 0 tests for the prefix.
  if (relative == Manifest::kFileName || relative == OutputLock::kFileName ||
      relative.rfind(std::string(kFolderName) + "/", 0) == 0) {
    report.Error(relative + " is a name the generator keeps for itself");
    return false;
  }
  // A name already recorded by an earlier Write of the run is refused.
  if (_files.count(relative)) {
    report.Error("two families write " + relative);
    return false;
  }
  return true;
}

bool Staging::Write(const std::string& relative, std::string_view bytes, Report& report) {
  if (!Claim(relative, report)) return false;
  File file{Manifest::HashBytes(bytes), false};
  // A file already holding these bytes needs nothing written.
  const fs::path target = _output / fs::path(relative);
  std::error_code ec;
  std::string diskHash;
  // symlink_status makes a link at the target count as not a regular file, so its bytes are always
  // staged afresh.
  if (!(fs::is_regular_file(fs::symlink_status(target, ec)) && Manifest::HashFile(target, diskHash) &&
        diskHash == file.hash)) {
    const fs::path staged = PathOf(relative);
    std::string error;
    fs::create_directories(staged.parent_path(), ec);
    if (ec) {
      report.Error("cannot create the folder of " + relative + ": " + ec.message());
      return false;
    }
    if (!_disk.Write(staged, bytes, error)) {
      // A full disk is told once; every later write would only repeat it.
      if (!IsFullDisk(error)) {
        report.Error("cannot write " + staged.string() + ": " + error);
      } else if (!_diskFull) {
        _diskFull = true;
        report.Error("the disk of " + _output.string() + " is full (" + error + "): " + relative +
                     " and what follows cannot be written");
      }
      return false;
    }
    // staged tells whether a copy sits in the staging folder; it stays false when the target
    // already held these bytes, and a failed write records nothing.
    file.staged = true;
  }
  _files.emplace(relative, file);
  return true;
}

template <class Codec>
bool Staging::Encode(const std::string& relative, Codec& codec, const Raster& picture, bool opaque,
                     Report& report) {
  // Claimed before encoding, so a bad or duplicate name costs no encoding; Write checks the name
  // again before recording it.
  if (!Claim(relative, report)) return false;
  const MemoryFile memory;
  if (!memory.IsOpen()) {
    report.Error("cannot encode " + relative + ": no file in memory (" + std::strerror(errno) + ")");
    return false;
  }
  const fs::path scratch = memory.Path();
  const std::unique_ptr<LLF::Image> image = picture.ToImage(opaque);
  std::string bytes;
  std::string error;
  const bool saved = codec.Save(image.get(), LLF::FromOsPath(scratch.string()));
  // ReadBytes opens the memory file anew by name and reads from its start.
  const bool read = saved && ReadBytes(scratch, bytes, error);
  if (!saved) {
    report.Error("cannot save " + relative + ": " + LLF::WideToAnsi(codec.GetLastError()));
    return false;
  }
  if (!read) {
    report.Error("cannot read back " + relative + " from " + scratch.string() + ": " + error);
    return false;
  }
  return Write(relative, bytes, report);
}

bool Staging::SavePng(const std::string& relative, const Raster& picture, Report& report, bool opaque) {
  return Encode(relative, LLF::CodecPng::GetInstance(), picture, opaque, report);
}

bool Staging::SaveJpg(const std::string& relative, const Raster& picture, Report& report) {
  // JPEG has no alpha channel, so the picture is always encoded opaque.
  return Encode(relative, LLF::CodecJpg::GetInstance(), picture, true, report);
}

bool Staging::SaveWav(const std::string& relative, const Waveform& wave, Report& report) {
  // One channel of 16-bit samples at the wave's own rate.
  return Write(relative, WavEncoder::Encode(wave.ToPcm16(), wave.SampleRate(), 1), report);
}

bool Staging::Copy(const std::string& relative, const fs::path& source, Report& report) {
  std::string bytes;
  std::string error;
  if (!ReadBytes(source, bytes, error)) {
    report.Error("cannot copy " + source.string() + " to " + relative + ": " + error);
    return false;
  }
  // The source is read whole into memory, then staged like any other bytes.
  return Write(relative, bytes, report);
}

}  // namespace Datagen
