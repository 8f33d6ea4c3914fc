#pragma once
// The numbers a hostile file holds, for the tables of the number readers'
// tests: an int's ends, past them, past a float, and words that hold none.
// "-0" reads as a number wherever 0 lies in the range.
namespace QmTest {

inline constexpr const wchar_t* kExtremeNumbers[] = {L"2147483647", L"-2147483648", L"99999999999", L"1e308",
                                                     L"-1e308",     L"nan",         L"inf"};

}  // namespace QmTest
