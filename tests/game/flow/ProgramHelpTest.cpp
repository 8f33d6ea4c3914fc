// Each program a designer runs prints its usage on --help and exits 0,
// however it takes its other arguments.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "HeadlessVoyage.h"

namespace QmTest {
namespace {

// The command's exit status (-1 when it did not run) and, in output, what
// it printed.
int RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = popen((command + " 2>&1 </dev/null").c_str(), "r");
  if (!pipe) return -1;
  char buffer[512];
  for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) output.append(buffer, read);
  const int status = pclose(pipe);
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramHelpTest, EachProgramPrintsItsUsageOnHelpAndExitsZero) {
  const char* source = std::getenv("QM_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string bin = GeneratedDataFolder();
  const struct {
    std::string command;
    std::string usage;
  } programs[] = {
      {"'" + bin + "datalint' --help", "Usage: datalint [FOLDER]\n"},
      {"'" + bin + "datagen' --help", "Usage: datagen [--data FOLDER] [--fonts FOLDER] OUTPUT_FOLDER\n"},
      {"'" + bin + "quillmarsh' --help", "Usage: quillmarsh\n"},
      {"bash '" + std::string(source) + "/tools/contact_sheet.sh' --help",
       "Usage: tools/contact_sheet.sh PROGRAM [SHEET.png]\n"},
  };
  for (const auto& program : programs) {
    SCOPED_TRACE(program.command);
    std::string output;
    EXPECT_EQ(RunCommand(program.command, output), 0) << output;
    EXPECT_EQ(output.rfind(program.usage, 0), 0u) << output;
  }
}

}  // namespace
}  // namespace QmTest
