// The program's entry: one application object, handed the command line
// without the program's path, run to its end.
#include <cstdio>
#include <cstring>

#include "app/Application.h"
#include "core/OSUtils.h"
#include "flow/TheZentaVoyage.h"

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(
        "Usage: quillmarsh\nStarts the game on the data folder beside the program (it takes no other "
        "option).\nIts user files (log.txt, game.xml, profiles.xml) lie in $XDG_DATA_HOME/Brenvik/The "
        "Quillmarsh - Zenta/.\n");
    return 0;
  }
  // There is no component system to start here; the flag says so to the
  // code that would release it.
  LLF::Application::SetCOMInitialized(false);
  TheZentaVoyage* game = new TheZentaVoyage;
  const int status =
      LLF::Application::Start(LLF::Application::StripProgramPath(LLF::OS_GetCommandLine()).c_str(), game);
  delete game;
  return status;
}
