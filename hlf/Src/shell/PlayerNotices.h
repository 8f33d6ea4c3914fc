#pragma once
// What the player is told on screen, once: a loss the game could not
// prevent (its players' file set aside, a save that failed) or anything
// else the shell must not leave to the log alone. Whatever finds it queues
// a text (Game::TellPlayer, from anywhere in the shell); the text waits for
// a screen that can show a dialog, which opens the first one waiting
// (ShowNext) in the game's notice dialog, the "messagedlg" named
// "NoticeDlg" of scripts/dialogs/dlg_message.xml, over a cover that keeps
// the screen beneath from taking clicks. The player's OK closes it; the
// next text waits for the next chance. Where that dialog can't be drawn
// (its layout or its font damaged) the system's message box shows the text
// instead. A text is told once per run: queued again, it is not shown
// again.
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/DamagedScreen.h"

namespace HLF {

class Control;
class MessageDialog;
class NoticeCover;

class PlayerNotices {
 public:
  static constexpr wchar_t kDialogName[] = L"NoticeDlg";

  PlayerNotices() = default;
  PlayerNotices(const PlayerNotices&) = delete;
  PlayerNotices& operator=(const PlayerNotices&) = delete;
  // An open notice is taken down without its continuation.
  ~PlayerNotices();

  // Queues text for the player, with a log line; false (nothing queued)
  // for an empty text or one already told or waiting in this run.
  bool Tell(const std::wstring& text);
  bool HasWaiting() const { return !waiting.empty(); }
  const std::deque<std::wstring>& GetWaiting() const { return waiting; }
  bool IsOpen() const { return cover != nullptr; }
  // The open notice's dialog, or null (also while the system's box shows
  // it).
  MessageDialog* GetDialog() const { return shown.GetDialog(); }

  // Opens the first waiting text over layer; closed runs once the player
  // has read it. title heads the system's box should the game's dialog
  // fail, which shows it at once (closed has then run). True once the text
  // is shown either way; false when nothing waits, a notice is open or the
  // layer takes no cover.
  bool ShowNext(Control* layer, const std::wstring& title, std::function<void()> closed);

  // text with each "{name}" of fields replaced by its value, in one pass
  // (a value is never read for names).
  static std::wstring Fill(const std::wstring& text,
                           const std::vector<std::pair<std::wstring, std::wstring>>& fields);

 private:
  friend class NoticeCover;
  // The cover has gone (with its layer, at the end): nothing of it is
  // ours to touch any more.
  void CoverGone() { cover = nullptr; }
  void TakeDownCover();

  std::deque<std::wstring> waiting;
  std::vector<std::wstring> told;
  // The dialog's handling, shared with the damaged-file notice.
  DamagedScreenNotice shown;
  NoticeCover* cover = nullptr;
};

}  // namespace HLF
