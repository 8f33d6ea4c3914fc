/*
 * Loads, checks and serializes an output folder's manifest, and hashes bytes with 64-bit FNV-1a.
 * Load turns each well-formed file element into a record keyed by path and drops the rest with a
 * warning; Bytes writes the records back in the map's path order. Owns counts bytes as the
 * generator's when they match either hash a record holds.
 */
#include "Manifest.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "Report.h"
#include "core/StringUtils.h"
#include "xml/XmlDoc.h"

namespace Datagen {

namespace fs = std::filesystem;

namespace {

// The 64-bit FNV-1a offset basis and prime.
constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

// Takes a running hash, so hashing a file block by block gives the same result as hashing all its
// bytes at once.
uint64_t Fnv(uint64_t hash, const char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    hash ^= static_cast<unsigned char>(data[i]);
    hash *= kFnvPrime;
  }
  return hash;
}

std::string Hex(uint64_t value) {
  static const char kDigits[] = "0123456789abcdef";
  // Always 16 digits, filled from the lowest nibble leftwards: 0x1f gives fourteen zeros then
  // "1f".
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i) {
    text[size_t(i)] = kDigits[value & 0xF];
    value >>= 4;
  }
  return text;
}

}  // namespace

std::string Manifest::HashBytes(std::string_view bytes) {
  return Hex(Fnv(kFnvOffset, bytes.data(), bytes.size()));
}

bool Manifest::HashFile(const fs::path& file, std::string& hash) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  uint64_t value = kFnvOffset;
  std::vector<char> buffer(1 << 16);
  // gcount also holds the bytes of the last, short read, so the tail is hashed before the loop
  // ends at end of file.
  while (in) {
    in.read(buffer.data(), std::streamsize(buffer.size()));
    value = Fnv(value, buffer.data(), size_t(in.gcount()));
  }
  // Only a read error sets bad; reaching end of file sets eof and fail, which is the normal end.
  if (in.bad()) return false;
  hash = Hex(value);
  return true;
}

bool Manifest::IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos) {
    return false;
  }
  size_t start = 0;
  // Checks every part between slashes, the last one included. An empty part also catches "a//b"
  // and a trailing slash: for "a/" the loop reaches start 2, finds an empty part and refuses.
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool Manifest::IsHash(const std::string& text) {
  if (text.size() != 16) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

const Manifest::Record* Manifest::Find(const std::string& path) const {
  const auto it = _entries.find(path);
  return it == _entries.end() ? nullptr : &it->second;
}

bool Manifest::Owns(const std::string& path, const std::string& hash) const {
  const Record* record = Find(path);
  // An empty previous never matches, so a record without one owns only the bytes of its hash.
  return record && (record->hash == hash || (!record->previous.empty() && record->previous == hash));
}

bool Manifest::Load(const fs::path& file, Report& report) {
  _entries.clear();
  std::error_code ec;
  // symlink_status looks at the name itself, so a link counts as present even when it leads
  // nowhere.
  if (!fs::exists(fs::symlink_status(file, ec))) return true;
  LLF::XmlDoc doc;
  LLF::XmlElement* root = nullptr;
  if (doc.LoadFromFile(LLF::FromOsPath(file.string())))
    root = doc.GetRoot()->FindChild(std::wstring(L"manifest"));
  if (!root) {
    report.Error("the manifest " + file.string() +
                 " cannot be read; nothing is changed. Remove it to let the generator start afresh "
                 "(files already there are then kept as they are).");
    return false;
  }
  for (int i = 0; i < root->GetChildsCount(); ++i) {
    const LLF::XmlElement* entry = root->GetChild(i);
    if (entry->IsComment() || entry->GetName() != L"file") continue;
    const LLF::XmlAttribute* path = entry->GetAttribute(std::wstring(L"path"));
    const LLF::XmlAttribute* hash = entry->GetAttribute(std::wstring(L"hash"));
    const LLF::XmlAttribute* previous = entry->GetAttribute(std::wstring(L"previous"));
    const std::string pathText = path ? LLF::ToOsPath(path->GetValue()) : std::string();
    const std::string hashText = hash ? LLF::WideToAnsi(hash->GetValue()) : std::string();
    const std::string previousText = previous ? LLF::WideToAnsi(previous->GetValue()) : std::string();
    // A previous attribute, once present, must also be a valid hash; an empty one drops the entry.
    if (!IsSafePath(pathText) || !IsHash(hashText) || (previous && !IsHash(previousText))) {
      report.Warning("manifest entry \"" + pathText +
                     "\" ignored: not a path inside the folder with its hash");
      continue;
    }
    // When a path repeats, the later entry replaces the earlier one.
    _entries[pathText] = Record{hashText, previousText};
  }
  return true;
}

std::string Manifest::Bytes() const {
  LLF::XmlDoc doc;
  LLF::XmlElement* root = doc.GetRoot()->AddChild(std::wstring(L"manifest"));
  for (const auto& [path, record] : _entries) {
    LLF::XmlElement* entry = root->AddChild(std::wstring(L"file"));
    entry->AddAttribute(std::wstring(L"path"), LLF::FromOsPath(path));
    entry->AddAttribute(std::wstring(L"hash"), LLF::AnsiToWide(record.hash));
    if (!record.previous.empty())
      entry->AddAttribute(std::wstring(L"previous"), LLF::AnsiToWide(record.previous));
  }
  constexpr int kUtf8 = LLF::TextFile::ENCODING_UTF8;
  std::string body;
  LLF::TextFile::Encode(doc.Serialize(LLF::XmlDoc::EncodingName(kUtf8)), kUtf8, body);
  return LLF::TextFile::ByteOrderMark(kUtf8) + body;
}

}  // namespace Datagen
