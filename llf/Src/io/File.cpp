/*
 * Implements File over two backends chosen at open time: a FileHandle for a disk file, or a cursor
 * moving through a caller-owned memory block. Every operation first checks IsOpen and then
 * branches on _memoryMode. Disk failures go through Failed, which copies the handle's error number
 * into _error and returns false, so "x || Failed()" yields x's success or false with the reason
 * stored. Open and OpenMemory call Close first, so reusing an object drops the file it had open.
 */
#include "io/File.h"

#include <cstring>
#include <limits>

#include "core/OSUtils.h"
#include "core/StringUtils.h"

namespace LLF {

namespace {
// Sizes and positions are 32-bit; larger values read as the largest.
unsigned Clamp32(unsigned long long v) {
  // For example, 5,000,000,000 becomes 4,294,967,295.
  return v > std::numeric_limits<unsigned>::max() ? std::numeric_limits<unsigned>::max()
                                                  : static_cast<unsigned>(v);
}
}  // namespace

File::File(const std::wstring& path, int operations, int openType) {
  Open(path, operations, openType);
}

File::~File() {
  Close();
}

bool File::IsOpen() {
  if (_memoryMode) {
    // Close nulls the pointers and zeroes the size, so a closed memory file fails this test.
    return _memoryBase && _memoryCursor && _memorySize;
  }
  return _handle.IsValid();
}

bool File::OpenMemory(void* base, unsigned size, int operations) {
  Close();
  _error = 0;
  if (!base || size == 0) {
    return false;
  }
  _memoryBase = _memoryCursor = static_cast<unsigned char*>(base);
  _memorySize = size;
  _filename = L"MemoryFile";
  _fileOpenType = FILEOPEN_OPENEXISTING;
  _fileOperations = operations;
  _memoryMode = true;
  return true;
}

bool File::Open(const std::wstring& path, int operations, int openType) {
  Close();
  _error = 0;
  // Only read-write opening makes missing folders; a read-only open of a path in a missing folder
  // just fails.
  if (operations == FILEOPS_READ_WRITE) {
    OS_CreateDirectories(ExtractFolder(path));
  }
  // Any operations value other than FILEOPS_READ asks for writing, and any openType other than
  // FILEOPEN_NEW opens an existing file only.
  if (!_handle.Open(path, operations != FILEOPS_READ, openType == FILEOPEN_NEW)) {
    _error = _handle.GetError();
    return false;
  }
  _filename = path;
  _fileOperations = operations;
  _fileOpenType = openType;
  _memoryMode = false;
  return true;
}

bool File::OpenExisting(const std::wstring& path, int operations) {
  return Open(path, operations, FILEOPEN_OPENEXISTING);
}

bool File::Close() {
  if (!IsOpen()) {
    return false;
  }
  if (_memoryMode) {
    _memoryBase = _memoryCursor = nullptr;
    _memorySize = 0;
    return true;
  }
  _filename.clear();
  // The name is cleared before closing, so it is gone even when the close fails; the failure's
  // reason stays in _error.
  return _handle.Close() || Failed();
}

unsigned File::GetSize() {
  if (!IsOpen()) return 0;
  if (_memoryMode) return _memorySize;
  unsigned long long size;
  // A size the handle cannot report reads as 0, the same as for a closed file.
  return _handle.GetSize(size) ? Clamp32(size) : 0;
}

unsigned File::GetPosition() {
  if (!IsOpen()) return 0;
  if (_memoryMode) return static_cast<unsigned>(_memoryCursor - _memoryBase);
  unsigned long long position;
  return _handle.GetPosition(position) ? Clamp32(position) : 0;
}

bool File::IsEOF() {
  // A closed file gives 0 for both values and so counts as at its end.
  return GetPosition() == GetSize();
}

bool File::Seek(int origin, int offset) {
  if (!IsOpen()) return false;
  if (!_memoryMode) {
    return _handle.Seek(origin, offset) || Failed();
  }
  // The signed 64-bit values let negative offsets and sums be range-checked without wrapping; for
  // size 100 and cursor 10, origin 1 with offset -20 gives -10 and is refused, while origin 2 with
  // offset 30 gives 70.
  const long long size = _memorySize;
  const long long current = _memoryCursor - _memoryBase;
  long long target;
  switch (origin) {
    case 0:
      target = offset;
      break;
    case 1:
      target = current + offset;
      break;
    case 2:
      target = size - offset;
      break;
    default:
      return false;
  }
  // A target equal to the size is allowed: it is the end position, where reads return 0.
  if (target < 0 || target > size) {
    return false;
  }
  _memoryCursor = _memoryBase + target;
  return true;
}

unsigned File::Read(void* buffer, unsigned count) {
  if (!IsOpen() || !buffer) return 0;
  if (!_memoryMode) {
    const unsigned n = _handle.Read(buffer, count);
    // A short read at the end of the file is no failure.
    if (_handle.GetError() != 0) Failed();
    return n;
  }
  // For example, with size 10, position 8 and count 5, left is 2, so only 2 bytes are copied.
  const unsigned left = _memorySize - GetPosition();
  const unsigned n = count < left ? count : left;
  std::memcpy(buffer, _memoryCursor, n);
  _memoryCursor += n;
  return n;
}

bool File::ReadAll(unsigned char*& buffer, unsigned& size) {
  buffer = nullptr;
  size = 0;
  if (!IsOpen()) return false;
  unsigned long long realSize = _memorySize;
  if (!_memoryMode && !_handle.GetSize(realSize)) return false;
  // Sizes of 4 GiB - 1 and above are refused so the count fits in unsigned. Seeking to the start
  // means the whole file is read whatever the current position was.
  if (realSize >= std::numeric_limits<unsigned>::max() || !Seek(0, 0)) return false;
  const auto wanted = static_cast<unsigned>(realSize);
  // At least one byte is allocated, so an empty file still returns a valid array, with size 0.
  auto* data = new unsigned char[wanted ? wanted : 1];
  if (Read(data, wanted) != wanted) {
    delete[] data;
    return false;
  }
  buffer = data;
  size = wanted;
  return true;
}

unsigned File::Write(const void* buffer, unsigned count) {
  if (!IsOpen() || !buffer) return 0;
  if (!_memoryMode) {
    const unsigned n = _handle.Write(buffer, count);
    // A short disk write keeps the system's reason; the count written is still returned.
    if (n < count) Failed();
    return n;
  }
  // A memory write is capped at the bytes left in the block, like a read.
  if (_fileOperations != FILEOPS_READ_WRITE) return 0;
  const unsigned left = _memorySize - GetPosition();
  const unsigned n = count < left ? count : left;
  std::memcpy(_memoryCursor, buffer, n);
  _memoryCursor += n;
  return n;
}

bool File::Flush() {
  if (!IsOpen()) return false;
  // A memory file has nothing to flush and always succeeds while open.
  return _memoryMode || _handle.Flush() || Failed();
}

bool File::Failed() {
  _error = _handle.GetError();
  return false;
}

std::wstring File::GetErrorText() const {
  return OS_ErrorText(_error);
}

std::wstring File::GetErrorNote() const {
  const std::wstring text = GetErrorText();
  return text.empty() ? std::wstring() : L" (" + text + L")";
}

std::wstring File::Describe() {
  std::wstring out = L"File: _filename=" + _filename;
  // An open type or operation that is not one of the named values adds nothing to the description.
  if (_fileOpenType == FILEOPEN_NEW)
    out += L" _fileOpenType=FILEOPEN_NEW";
  else if (_fileOpenType == FILEOPEN_OPENEXISTING)
    out += L" _fileOpenType=FILEOPEN_OPENEXISTING";
  if (_fileOperations == FILEOPS_READ)
    out += L" _fileOperations=FILEOPS_READ";
  else if (_fileOperations == FILEOPS_READ_WRITE)
    out += L" _fileOperations=FILEOPS_READ_WRITE";
  return out;
}

}  // namespace LLF
