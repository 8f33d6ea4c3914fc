#include "families/ScriptFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "GeneratorSettings.h"
#include "Report.h"
#include "Staging.h"
#include "core/StringUtils.h"
#include "io/TextEncoding.h"
#include "xml/XmlDoc.h"

namespace Datagen {

namespace fs = std::filesystem;

namespace {

bool StartsWithUtf8Mark(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char mark[3] = {};
  in.read(mark, 3);
  return in.gcount() == 3 && mark[0] == '\xEF' && mark[1] == '\xBB' && mark[2] == '\xBF';
}

// The name with every byte that is not printable ASCII written as \xNN, so
// a line can show a name that is not UTF-8.
std::string Printable(const std::string& name) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string shown;
  for (const unsigned char c : name) {
    if (c >= 0x20 && c < 0x7F) {
      shown += char(c);
    } else {
      shown += "\\x";
      shown += kDigits[c >> 4];
      shown += kDigits[c & 15];
    }
  }
  return shown;
}

bool IsHidden(const fs::path& relative) {
  for (const fs::path& part : relative) {
    if (!part.empty() && part.string()[0] == '.') return true;
  }
  return false;
}

}  // namespace

bool ScriptFiles::Generate(const GeneratorSettings& settings, Staging& staging, Report& report) {
  std::error_code ec;
  if (!fs::is_directory(settings.dataFolder, ec)) {
    report.Error("the data folder " + settings.dataFolder.string() + " is not there (name it with --data)");
    return false;
  }
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  for (auto it = fs::recursive_directory_iterator(settings.dataFolder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
    if (it->is_directory(ec)) folders.push_back(it->path());
  }
  if (ec) {
    report.Error("cannot list the data folder " + settings.dataFolder.string() + ": " + ec.message());
    return false;
  }
  std::sort(files.begin(), files.end());

  bool ok = true;
  for (const fs::path& file : files) {
    const fs::path relative = file.lexically_relative(settings.dataFolder);
    if (IsHidden(relative)) continue;
    const std::string name = relative.generic_string();
    // The game and the manifest take names as UTF-8: another name would be
    // copied under one the game never asks for, and stay there stale.
    if (!LLF::IsValidUtf8(name.data(), name.size())) {
      report.Error(Printable(name) + " in the data folder: its name is not UTF-8; rename it");
      ok = false;
      continue;
    }
    if (file.extension() == ".xml") {
      if (!StartsWithUtf8Mark(file)) {
        report.Error(name + " in the data folder must be saved as UTF-8 with its byte-order mark");
        ok = false;
        continue;
      }
      LLF::XmlDoc doc;
      if (!doc.LoadFromFile(LLF::FromOsPath(file.string()))) {
        report.Error(name + " in the data folder does not parse as XML");
        ok = false;
        continue;
      }
    }
    ok = staging.Copy(name, file, report) && ok;
  }
  // A folder whose name is not UTF-8 and holds no file to name it by (an
  // empty one, or one of hidden files alone) fails the run too.
  // Only the deepest such folder is named: every folder below one is no
  // UTF-8 and holds no file either.
  std::sort(folders.begin(), folders.end());
  const auto below = [](const fs::path& path, const fs::path& folder) {
    const fs::path inFolder = path.lexically_relative(folder);
    return !inFolder.empty() && *inFolder.begin() != ".." && inFolder != ".";
  };
  for (size_t i = 0; i < folders.size(); ++i) {
    const fs::path& folder = folders[i];
    if (i + 1 < folders.size() && below(folders[i + 1], folder)) continue;
    const fs::path relative = folder.lexically_relative(settings.dataFolder);
    const std::string name = relative.generic_string();
    if (IsHidden(relative) || LLF::IsValidUtf8(name.data(), name.size())) continue;
    const bool named = std::any_of(files.begin(), files.end(), [&](const fs::path& file) {
      return below(file, folder) && !IsHidden(file.lexically_relative(settings.dataFolder));
    });
    if (!named) {
      report.Error(Printable(name) + "/ in the data folder: its name is not UTF-8; rename it");
      ok = false;
    }
  }
  return ok;
}

}  // namespace Datagen
