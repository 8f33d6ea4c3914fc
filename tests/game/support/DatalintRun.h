#pragma once
// The datalint program beside the test program, run on a folder as a
// designer runs it.
#include <string>

namespace QmTest {

// Its exit status (-1 when it could not run) and, in output, what it
// printed. obeyPermissions: run as root, it gives up the powers that
// override file permissions first, as any other user has none.
int RunDatalint(const std::string& folder, std::string& output, bool obeyPermissions = false);

}  // namespace QmTest
