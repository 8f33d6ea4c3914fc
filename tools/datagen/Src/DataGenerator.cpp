/*
 * Turns command-line arguments into settings, registers the asset families, and runs them into a
 * staging folder that is then applied to the output folder against the manifest of earlier runs.
 * Run first checks that the three folders have UTF-8 names and that the output and data folders do
 * not nest. It then creates the output, takes the lock, creates staging, routes the framework's
 * log into the report and loads the manifest before any family runs. A family failure ends the run
 * before OutputFolder applies anything. A run succeeds only if the manifest was recorded and no
 * file failed.
 */
#include "DataGenerator.h"

#include "Disk.h"
#include "Manifest.h"
#include "OutputFolder.h"
#include "OutputLock.h"
#include "Report.h"
#include "Staging.h"
#include "core/Log.h"
#include "core/StringUtils.h"
#include "families/ButtonStrips.h"
#include "families/ClockPictures.h"
#include "families/ClockSounds.h"
#include "families/CursorArrow.h"
#include "families/DialogFrame.h"
#include "families/EditorFont.h"
#include "families/FontFiles.h"
#include "families/GalleryPictures.h"
#include "families/GallerySounds.h"
#include "families/InterfaceSounds.h"
#include "families/JigsawPictures.h"
#include "families/JigsawSounds.h"
#include "families/LevelFolders.h"
#include "families/LevelMusic.h"
#include "families/MainMenuPictures.h"
#include "families/MainMenuSounds.h"
#include "families/MapPictures.h"
#include "families/MapSounds.h"
#include "families/MenuPictures.h"
#include "families/MenuSounds.h"
#include "families/MirrorPictures.h"
#include "families/PairPictures.h"
#include "families/ParticlePictures.h"
#include "families/PuzzlePictures.h"
#include "families/PuzzleSounds.h"
#include "families/ScriptFiles.h"
#include "families/SeekPictures.h"
#include "families/SeekSounds.h"
#include "families/ShowcaseBackdrop.h"
#include "families/TitlePicture.h"
#include "families/TutorialPicture.h"
#include "families/WallpaperPictures.h"
#include "families/WidgetPictures.h"
#include "families/WindowIcon.h"
#include "io/TextEncoding.h"

#include <chrono>
#include <cstdio>
#include <iterator>

#ifndef DATAGEN_DEFAULT_DATA_FOLDER
// Used when --data is not given, unless the build defines another folder.
#define DATAGEN_DEFAULT_DATA_FOLDER "data"
#endif

namespace Datagen {

namespace fs = std::filesystem;

namespace {

// The framework's log lines (an XML file that does not parse, a codec that
// fails) reach the run's report. The log file itself goes into the staging
// folder and away with it, never into the data folder.
class LogRelay {
 public:
  // The old log folder is saved for the destructor, and s_report is set before the echo is
  // installed so no echoed line finds it empty.
  LogRelay(Report& report, const fs::path& folder) : _previousFolder(LLF::Log::GetInstance().GetFolder()) {
    s_report = &report;
    LLF::Log::GetInstance().SetFolder(LLF::FromOsPath(folder.string() + "/"));
    LLF::Log::SetEcho(&Echo);
  }
  // Reverses the constructor; the echo goes first so no line arrives after s_report is cleared.
  ~LogRelay() {
    LLF::Log::SetEcho(nullptr);
    LLF::Log::GetInstance().SetFolder(_previousFolder);
    s_report = nullptr;
  }
  // A copy's destructor would restore the folder and clear the echo while the original still
  // relies on them.
  LogRelay(const LogRelay&) = delete;
  LogRelay& operator=(const LogRelay&) = delete;

 private:
  static void Echo(const std::wstring& line) {
    // "MM.DD.YYYY / hh:mm:ss " before the text, CR LF after it.
    constexpr size_t kStamp = 22;
    // A line of 22 characters or fewer is kept whole; any number of trailing CR and LF characters
    // are stripped.
    std::wstring text = line.size() > kStamp ? line.substr(kStamp) : line;
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    if (s_report) s_report->Relay(LLF::WideToAnsi(text));
  }

  std::wstring _previousFolder;
  // Static because the echo is a plain function with no object to reach the report through; a
  // second relay would replace it, and the first one destroyed clears it for both.
  static Report* s_report;
};

Report* LogRelay::s_report = nullptr;

// The framework takes paths as wide text decoded from UTF-8: a folder named
// otherwise would be read and written under another name.
bool IsUtf8Path(const fs::path& path) {
  const std::string& text = path.native();
  return LLF::IsValidUtf8(text.data(), text.size());
}

// The data folder's files and bytes as the run leaves them (the lock file aside).
struct FolderSize {
  size_t files = 0;
  uintmax_t bytes = 0;
};

// Only the generator's own files (those its manifest records, and the
// manifest): the folder may hold much else (the programs in build/bin, a
// designer's levels) that the run neither wrote nor answers for.
FolderSize MeasureOwnFiles(const fs::path& folder, const Manifest& manifest) {
  FolderSize size;
  const auto count = [&size](const fs::path& file) {
    std::error_code ec;
    // symlink_status does not follow links, so a link is not counted; missing or unreadable
    // entries are skipped.
    if (!fs::is_regular_file(fs::symlink_status(file, ec)) || ec) return;
    const uintmax_t bytes = fs::file_size(file, ec);
    if (ec) return;
    ++size.files;
    size.bytes += bytes;
  };
  for (const auto& entry : manifest.Entries()) count(folder / fs::path(entry.first));
  count(folder / Manifest::kFileName);
  return size;
}

// The path made absolute, its links and "." and ".." resolved as far as it
// exists.
fs::path Resolved(const fs::path& path) {
  std::error_code ec;
  // If resolving fails, the absolute path is normalised as text alone, so "." and ".." still go
  // though links are not followed.
  fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? fs::absolute(path, ec).lexically_normal() : resolved;
}

// True when inner is outer or lies below it.
bool IsInside(const fs::path& inner, const fs::path& outer) {
  // Compares whole elements, not text, so /a/bc is not inside /a/b; an inner path shorter than
  // outer is never inside.
  auto in = inner.begin();
  for (auto out = outer.begin(); out != outer.end(); ++out, ++in) {
    // /a/b/ ends in an empty element, and skipping it lets /a/b and /a/b/c count as inside it.
    if (out->empty() && std::next(out) == outer.end()) break;  // a trailing separator
    if (in == inner.end() || *in != *out) return false;
  }
  return true;
}

std::string OneDecimal(double value) {
  char text[32];
  // One digit after the point: 12.96 gives "13.0".
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

DataGenerator::DataGenerator(const GeneratorSettings& settings, Report& report, Disk& disk)
    : _settings(settings), _report(report), _disk(disk) {}

DataGenerator::DataGenerator(const GeneratorSettings& settings, Report& report)
    : DataGenerator(settings, report, Disk::System()) {}

DataGenerator::~DataGenerator() = default;

// The generator owns each family, and Run calls them in the order added.
void DataGenerator::AddFamily(std::unique_ptr<AssetFamily> family) {
  _families.push_back(std::move(family));
}

void DataGenerator::AddStandardFamilies() {
  AddFamily(std::make_unique<ScriptFiles>());
  AddFamily(std::make_unique<FontFiles>());
  AddFamily(std::make_unique<TitlePicture>());
  AddFamily(std::make_unique<ShowcaseBackdrop>());
  AddFamily(std::make_unique<ParticlePictures>());
  AddFamily(std::make_unique<WindowIcon>());
  AddFamily(std::make_unique<ButtonStrips>());
  AddFamily(std::make_unique<DialogFrame>());
  AddFamily(std::make_unique<WidgetPictures>());
  AddFamily(std::make_unique<CursorArrow>());
  AddFamily(std::make_unique<TutorialPicture>());
  AddFamily(std::make_unique<InterfaceSounds>());
  AddFamily(std::make_unique<LevelMusic>());
  AddFamily(std::make_unique<MenuPictures>());
  AddFamily(std::make_unique<MenuSounds>());
  AddFamily(std::make_unique<ClockPictures>());
  AddFamily(std::make_unique<ClockSounds>());
  AddFamily(std::make_unique<MapPictures>());
  AddFamily(std::make_unique<MapSounds>());
  AddFamily(std::make_unique<MainMenuPictures>());
  AddFamily(std::make_unique<MainMenuSounds>());
  AddFamily(std::make_unique<EditorFont>());
  AddFamily(std::make_unique<WallpaperPictures>());
  AddFamily(std::make_unique<GalleryPictures>());
  AddFamily(std::make_unique<GallerySounds>());
  AddFamily(std::make_unique<JigsawPictures>());
  AddFamily(std::make_unique<JigsawSounds>());
  AddFamily(std::make_unique<MirrorPictures>());
  AddFamily(std::make_unique<SeekPictures>());
  AddFamily(std::make_unique<SeekSounds>());
  AddFamily(std::make_unique<PuzzlePictures>());
  AddFamily(std::make_unique<PuzzleSounds>());
  AddFamily(std::make_unique<PairPictures>());
  // Last: it fills in only the level files no family has made.
  AddFamily(std::make_unique<LevelFolders>());
}

bool DataGenerator::Run() {
  const auto started = std::chrono::steady_clock::now();
  const fs::path output = _settings.outputFolder;
  // The first folder whose name is not UTF-8 stops the run before anything is created.
  for (const auto& [what, folder] :
       {std::pair{"output", &_settings.outputFolder}, std::pair{"data", &_settings.dataFolder},
        std::pair{"font", &_settings.fontFolder}}) {
    if (!IsUtf8Path(*folder)) {
      _report.Error(std::string("the ") + what + " folder's name " + folder->string() +
                    " is not valid UTF-8; the generator takes UTF-8 names only");
      return false;
    }
  }
  // Each run would copy the data folder's copy of the output into the output
  // again (out/out, out/out/out...), or rewrite the data it reads from.
  if (!_settings.dataFolder.empty()) {
    // Resolving both lets relative, linked or dotted spellings of one folder compare as the same
    // place.
    const fs::path data = Resolved(_settings.dataFolder);
    const fs::path made = Resolved(output);
    const std::string both =
        "the output folder " + output.string() + " and the data folder " + _settings.dataFolder.string();
    // Inside both ways means one folder; tested first so it gets its own message rather than one
    // of the two below.
    if (IsInside(made, data) && IsInside(data, made)) {
      _report.Error(both + " are one folder; the output must be a folder of its own");
      return false;
    }
    if (IsInside(made, data)) {
      _report.Error(both + ": the output lies inside the data folder, so each run would copy it into itself");
      return false;
    }
    if (IsInside(data, made)) {
      _report.Error(both +
                    ": the data folder lies inside the output, so the run would write over what it reads");
      return false;
    }
  }
  std::error_code ec;
  fs::create_directories(output, ec);
  // is_directory catches an output path that exists as something other than a folder.
  if (ec || !fs::is_directory(output)) {
    _report.Error("cannot create the output folder " + output.string() +
                  (ec ? ": " + ec.message() : std::string()));
    return false;
  }

  // Taken before staging is made under the output, and held until Run returns.
  OutputLock lock;
  if (!lock.Acquire(output, _report)) return false;
  Staging staging(output, _disk);
  if (!staging.Create(_report)) return false;
  // Declared after staging so it is destroyed first; from here on log lines reach the report and
  // the log file goes into staging.
  const LogRelay relay(_report, staging.LogFolder());
  // Read first, so a manifest that cannot be read stops the run at once.
  Manifest manifest;
  if (!manifest.Load(output / Manifest::kFileName, _report)) return false;
  for (const std::unique_ptr<AssetFamily>& family : _families) {
    if (!family->Generate(_settings, staging, _report)) {
      _report.Error("generating " + family->Name() + " failed; the data folder " + output.string() +
                    " is left as it was");
      return false;
    }
  }

  const OutputFolder::Summary summary = OutputFolder(output, _disk).Apply(staging, manifest, _report);
  staging.Remove();

  _report.Info(std::to_string(summary.written) + " written, " + std::to_string(summary.unchanged) +
               " unchanged, " + std::to_string(summary.removed) + " removed, " +
               std::to_string(summary.kept) + " left in place, " + std::to_string(summary.failed) +
               " failed, in " + output.string());
  // Measured after the apply, so it reports the folder as the run leaves it; 5,242,880 bytes show
  // as 5.0 MB.
  const FolderSize size = MeasureOwnFiles(output, manifest);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  _report.Info("the data folder holds " + std::to_string(size.files) + " files, " +
               OneDecimal(static_cast<double>(size.bytes) / (1024.0 * 1024.0)) + " MB; made in " +
               OneDecimal(seconds) + " s");
  // Even with nothing failed, the run fails if the manifest was not recorded.
  return summary.recorded && summary.failed == 0;
}

bool DataGenerator::ParseArguments(const std::vector<std::string>& arguments, GeneratorSettings& settings,
                                   Report& report) {
  // Starts from defaults on every call, so nothing from an earlier parse carries over.
  settings = GeneratorSettings{};
  settings.dataFolder = DATAGEN_DEFAULT_DATA_FOLDER;
  settings.fontFolder = kDefaultFontFolder;
  bool haveOutput = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Each option takes the next argument as its folder, and a repeated option keeps the last
    // value: --data d out sets the data folder to d and the output to out.
    if (argument == "--data" || argument == "--fonts") {
      if (i + 1 >= arguments.size()) {
        report.Error(argument + " needs a folder");
        return false;
      }
      (argument == "--data" ? settings.dataFolder : settings.fontFolder) = arguments[++i];
    } else if (!argument.empty() && argument[0] == '-') {
      // Any other argument that starts with '-', "-" alone included, is rejected.
      report.Error("unknown option " + argument);
      return false;
    } else if (haveOutput) {
      report.Error("more than one output folder: " + argument);
      return false;
    } else {
      settings.outputFolder = argument;
      haveOutput = true;
    }
  }
  // An empty argument is taken as the output and is then rejected here with the usage text.
  if (!haveOutput || settings.outputFolder.empty()) {
    report.Error("usage: datagen [--data FOLDER] [--fonts FOLDER] OUTPUT_FOLDER");
    return false;
  }
  return true;
}

// Exit code 2 for bad arguments, 1 for a failed run, 0 on success.
int DataGenerator::Main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Report report(out, err);
  GeneratorSettings settings;
  if (!ParseArguments(arguments, settings, report)) return 2;
  DataGenerator generator(settings, report);
  generator.AddStandardFamilies();
  return generator.Run() ? 0 : 1;
}

}  // namespace Datagen
