#pragma once
// The system's own message box, for what the player must read when the
// game cannot show a screen of its own. It waits until the player closes
// it. Where the video driver shows nothing (offscreen, dummy: the tests)
// nobody could close it: the text goes to the log instead and the call
// returns at once. True when the box was shown.
#include <string>

namespace LLF {

bool OS_ShowSystemMessage(const std::wstring& title, const std::wstring& text);

}  // namespace LLF
