#pragma once
// The memory of one reading: a copy of the text read, in which names,
// values and texts stay as they were read until they are asked for, and the
// records of the elements and attributes, taken one after another from
// chunks that all go together when the last holder lets go. The document's
// root holds it while the records wait, and so does every element made from
// them whose text, attributes or children still lie in it; a document read
// and dropped untouched costs one free per chunk.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace LLF {

class XmlTree {
 public:
  // A tree with one holder; sizeHint: about how many bytes it will take.
  static XmlTree* Create(size_t sizeHint);

  XmlTree(const XmlTree&) = delete;
  XmlTree& operator=(const XmlTree&) = delete;

  // bytes bytes aligned for pointers (never null, also for 0 bytes); throws
  // std::bad_alloc when memory runs out. Not for two threads at once.
  void* Allocate(size_t bytes);

  // The free memory at the top of the tree, at least bytes long and aligned
  // for pointers, for a run of records whose number is not yet known: they
  // are written from Top on, and Take(end) takes [Top, end) out of the free
  // memory. Nothing else may be taken from the tree meanwhile. Grow gives
  // room for at least bytes more after the used bytes from Top on, moving
  // them when the chunk has no more room; it returns the new Top.
  char* Top(size_t bytes) {
    if (static_cast<size_t>(_end - _next) < bytes) NewTop(bytes);
    return _next;
  }
  char* End() const { return _end; }
  char* Grow(size_t used, size_t bytes);
  void Take(char* end) { _next = reinterpret_cast<char*>(Rounded(reinterpret_cast<uintptr_t>(end))); }

  void Hold() { _holders.fetch_add(1, std::memory_order_relaxed); }
  // Frees the tree after its last holder.
  void Release();

 private:
  struct Chunk;

  explicit XmlTree(size_t chunkSize) : _chunkSize(chunkSize) {}
  ~XmlTree();
  void* AllocateChunk(size_t bytes);
  // Starts a chunk in use with at least bytes free.
  void NewTop(size_t bytes);
  static uintptr_t Rounded(uintptr_t size) {
    return (size + alignof(void*) - 1) & ~uintptr_t(alignof(void*) - 1);
  }

  std::atomic<size_t> _holders{1};
  Chunk* _chunks = nullptr;
  char* _next = nullptr;
  char* _end = nullptr;
  size_t _chunkSize;
};

}  // namespace LLF
