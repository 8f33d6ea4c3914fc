/*
 * Runs the datalint program from the generated data folder on a folder through the shell. Its
 * combined output goes to datalint.txt in the folder's parent and is read back into output.
 */
#include "DatalintRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "FileBytes.h"
#include "HeadlessVoyage.h"

namespace QmTest {

int RunDatalint(const std::string& folder, std::string& output, bool obeyPermissions) {
  std::string bare = folder;
  while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
  const std::string log = std::filesystem::path(bare).parent_path().string() + "/datalint.txt";
  // Out of the bounding set, the powers do not come back with the program.
  const std::string asAnyUser = obeyPermissions && ::geteuid() == 0
                                    ? "setpriv --bounding-set=-dac_override,-dac_read_search,-fowner "
                                    : "";
  const std::string command =
      asAnyUser + "'" + GeneratedDataFolder() + "datalint' '" + folder + "' >'" + log + "' 2>&1 </dev/null";
  const int status = std::system(command.c_str());
  output = ReadBytes(log);
  // When the shell could not run, or the program did not exit normally, the result is -1.
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace QmTest
