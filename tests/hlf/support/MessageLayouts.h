#pragma once
// The game's message file (scripts/dialogs/dlg_message.xml) as the tests
// write it: its two dialogs without pictures, styles or effects, each a
// "messagedlg" element to put inside "<game>".
#include <string>

namespace QmTest {

// The damaged-file message, the file's first dialog.
inline const std::string kDamagedMessageDialog =
    "  <messagedlg name=\"MessageDlg\" pos=\"220,220\" size=\"360,170\">\n"
    "    <label name=\"TextLabel\" pos=\"24,24\" size=\"312,60\" multiline=\"true\" text=\"\" />\n"
    "    <button name=\"OkButton\" pos=\"130,110\" size=\"100,30\" />\n"
    "  </messagedlg>\n";

// The player's notice.
inline const std::string kNoticeDialog =
    "  <messagedlg name=\"NoticeDlg\" pos=\"150,140\" size=\"500,320\">\n"
    "    <label name=\"TextLabel\" pos=\"34,60\" size=\"432,180\" multiline=\"true\" text=\"\" />\n"
    "    <button name=\"OkButton\" pos=\"190,260\" size=\"120,36\" />\n"
    "  </messagedlg>\n";

}  // namespace QmTest
