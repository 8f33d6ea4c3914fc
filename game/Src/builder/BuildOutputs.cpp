/*
 * Builds output files safely. CheckNothingExists refuses to build if any planned output path is
 * already taken. Images are saved to a temporary next to the target and then moved into place,
 * while XML is written directly. Save and WriteXml call Wrote only after success, so RemoveWritten
 * can delete exactly the outputs recorded in _written. DeleteConsumed removes the input layer
 * files once they are no longer needed.
 */
#include "builder/BuildOutputs.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/Log.h"
#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "image/ImagesManager.h"
#include "io/TextFile.h"

bool BuildOutputs::Exists(const std::wstring& path) {
  std::error_code error;
  // A dangling link counts: writing through it would create its target.
  return std::filesystem::symlink_status(LLF::ToOsPath(path), error).type() !=
         std::filesystem::file_type::not_found;
}

std::wstring BuildOutputs::TemporaryOf(const std::wstring& path) {
  // The extension stays last, so the same codec takes the temporary.
  return LLF::ExtractFolder(path) + L"~" + LLF::ExtractFileName(path);
}

bool BuildOutputs::CheckNothingExists() const {
  // A temporary standing is a killed run's and is written over.
  for (const std::wstring& name : _planned) {
    if (Exists(Path(name))) {
      LLF::Log::GetInstance().Write(L"Error: File \"" + Path(name) +
                                    L"\" already exists. Nothing has been built.");
      return false;
    }
  }
  return true;
}

bool BuildOutputs::SaveImage(LLF::Image& image, const std::wstring& path) {
  // The temporary is the target's name prefixed with "~" in the same folder, so the move stays
  // within one directory.
  const std::wstring temporary = TemporaryOf(path);
  // A codec that fails has logged its reason; a move that fails is told here.
  std::wstring reason;
  if (LLF::ImagesManager::GetInstance().SaveImage(&image, temporary)) {
    if (LLF::OS_MoveFile(temporary, path)) return true;
    // errno is read straight after the failed move, before any logging or deletion could overwrite
    // it.
    reason = L" (" + LLF::OS_ErrorText(errno) + L")";
  }
  // This runs when either the codec or the move fails, so no half-written temporary is left
  // behind.
  LLF::OS_DeleteFile(temporary);
  LLF::Log::GetInstance().Write(L"Error: Can't save image file \"" + path + L"\"" + reason);
  return false;
}

bool BuildOutputs::Save(LLF::Image& image, const std::wstring& name) {
  if (!SaveImage(image, Path(name))) return false;
  Wrote(name);
  return true;
}

bool BuildOutputs::WriteXml(const LLF::XmlDoc& doc, const std::wstring& name) {
  LLF::TextFile file;
  if (file.WriteAll(Path(name), doc.Serialize(L"UTF-8"), LLF::TextFile::ENCODING_UTF8)) {
    Wrote(name);
    return true;
  }
  LLF::Log::GetInstance().Write(L"Error: Can't write file \"" + Path(name) + L"\"" + file.GetErrorNote());
  return false;
}

void BuildOutputs::DeleteConsumed() const {
  for (const std::wstring& name : _consumed) {
    // A failed delete only warns and the loop goes on, so one stuck layer file does not stop the
    // others.
    if (!LLF::OS_DeleteFile(Path(name))) {
      LLF::Log::GetInstance().Write(L"Warning: Can't delete layer file \"" + Path(name) + L"\"");
    }
  }
}

void BuildOutputs::RemoveWritten() {
  // Delete results are ignored, and the list is cleared, so calling this twice deletes nothing
  // more.
  for (const std::wstring& name : _written) LLF::OS_DeleteFile(Path(name));
  _written.clear();
}

void BuildOutputs::AddImageAsset(LLF::XmlElement& group, const std::wstring& name, const std::wstring& src) {
  LLF::XmlElement* image = group.AddChild(L"image");
  image->AddAttribute(L"name", name);
  image->AddAttribute(L"src", src);
  // The cells and loops values are always 1; only name and src come from the caller.
  image->AddAttribute(L"cells", L"1");
  image->AddAttribute(L"loops", L"1");
}
