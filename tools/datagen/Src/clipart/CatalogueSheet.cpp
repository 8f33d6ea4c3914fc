/*
 * Renders each drawing of the object list, then of the scenery list, through ClipArt into a
 * 56-pixel box with no turn, and saves it as PNG under its id in the folder. A drawing that fails
 * to render or save is reported on err and counted, and the loop goes on with the next one. Each
 * written drawing gets one line on out: id, name and kind.
 */
#include "clipart/CatalogueSheet.h"

#include <filesystem>
#include <memory>

#include "clipart/ClipArt.h"
#include "clipart/ObjectCatalog.h"
#include "core/StringUtils.h"
#include "image/CodecPng.h"
#include "image/Image.h"

namespace Datagen {

int CatalogueSheet::Main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() != 1) {
    err << "usage: datagen --catalogue FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = arguments[0];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  int failed = 0;
  for (const std::vector<CatalogObject>* list : {&ObjectCatalog::Objects(), &ObjectCatalog::Scenery()}) {
    for (const CatalogObject& object : *list) {
      Raster picture(1, 1);
      std::string reason;
      if (!ClipArt::Render(object.file, 56, 56, 0.0f, picture, reason)) {
        err << object.id << ": " << reason << "\n";
        ++failed;
        continue;
      }
      const std::unique_ptr<LLF::Image> image = picture.ToImage();
      const std::string file = (folder / (std::string(object.id) + ".png")).string();
      if (!LLF::CodecPng::GetInstance().Save(image.get(), LLF::FromOsPath(file))) {
        err << "cannot write " << file << "\n";
        ++failed;
        continue;
      }
      // A drawing whose name is empty is listed as (scenery).
      out << object.id << " " << (*object.name ? object.name : "(scenery)") << " "
          << ObjectCatalog::KindName(object.kind) << "\n";
    }
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace Datagen
