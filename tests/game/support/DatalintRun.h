#pragma once
// The datalint program beside the test program, run on a folder as a
// designer runs it.
#include <string>

namespace QmTest {

// Its exit status (-1 when it could not run) and, in output, what it
// printed.
int RunDatalint(const std::string& folder, std::string& output);

}  // namespace QmTest
