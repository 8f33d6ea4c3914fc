// datagen: writes the game's data folder (pictures, sounds, fonts and the
// hand-written scripts) into the folder given on the command line; with
// --builder-inputs, the level builder's input folders instead; with
// --catalogue, every drawing of the object list rendered at 56 pixels, one
// file per object, to look at when the list is chosen.
#include <iostream>
#include <string>
#include <vector>

#include "BuilderInputs.h"
#include "DataGenerator.h"
#include "clipart/CatalogueSheet.h"
#include "core/OSUtils.h"

int main(int argc, char** argv) {
  LLF::OS_IgnoreFileSizeLimitSignal();
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout
        << "Usage: datagen [--data FOLDER] [--fonts FOLDER] OUTPUT_FOLDER\n"
           "       datagen --builder-inputs FOLDER [SRC_PREFIX]\n"
           "       datagen --catalogue FOLDER\n"
           "Writes the game's data folder (pictures, sounds, fonts and the files of the data folder,\n"
           "--data, the repository's data/ by default) into OUTPUT_FOLDER; --builder-inputs writes the\n"
           "level builder's sample folders, --catalogue renders every drawing of the object list.\n"
           "Exit status 0 on success, 1 on failure, 2 on bad usage.\n";
    return 0;
  }
  if (!arguments.empty() && arguments[0] == "--builder-inputs") {
    return Datagen::BuilderInputs::Main(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
  }
  if (!arguments.empty() && arguments[0] == "--catalogue") {
    return Datagen::CatalogueSheet::Main(std::vector<std::string>(arguments.begin() + 1, arguments.end()),
                                         std::cout, std::cerr);
  }
  return Datagen::DataGenerator::Main(arguments, std::cout, std::cerr);
}
