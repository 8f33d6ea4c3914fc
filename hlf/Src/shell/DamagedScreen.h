#pragma once
// Tells the player that a screen could not be made because a file of the
// game's data is damaged, so nobody is left facing a screen with nothing to
// press. The game's own message dialog (scripts/dialogs/dlg_message.xml)
// names the file and the reason; when even that dialog cannot be shown,
// the system's message box does. Either way the owner's continuation runs
// once the player has read it: at the dialog's OK, or right after the
// system's box returns.
#include <functional>
#include <string>
#include <vector>

#include "core/FileFaults.h"
#include "core/MessageReceiver.h"

namespace HLF {

class Control;
class MessageDialog;
class DamagedDialogWatch;

class DamagedScreenNotice : public LLF::MessageReceiver {
 public:
  static constexpr wchar_t kDialogFile[] = L"scripts/dialogs/dlg_message.xml";
  static constexpr wchar_t kDialogSection[] = L"messagedlg";

  DamagedScreenNotice() = default;
  DamagedScreenNotice(const DamagedScreenNotice&) = delete;
  DamagedScreenNotice& operator=(const DamagedScreenNotice&) = delete;
  // An open dialog is closed without running the continuation.
  ~DamagedScreenNotice() override;

  // The text the player reads about file.
  static std::wstring Text(const std::wstring& file, const std::wstring& reason);

  // The file to name for a screen made from layoutFile that failed: the
  // first damaged layout (XML) file the watch saw, else layoutFile with
  // fallbackReason.
  static LLF::FileFaultWatch::Fault Blame(const LLF::FileFaultWatch& watch, const std::wstring& layoutFile,
                                          const std::wstring& fallbackReason);
  // Whether any of the controls (nulls skipped) overlaps the screen of
  // width x height: one the player could press.
  static bool AnyOnScreen(const std::vector<Control*>& controls, int width = 800, int height = 600);
  // Whether one of the controls (nulls skipped) has no font for its text
  // because the font its layout names did not load; fault is then that
  // font's file and why (the fonts list "scripts/fonts.xml" when the font
  // was never loaded at all).
  static bool FontFault(const std::vector<Control*>& controls, LLF::FileFaultWatch::Fault& fault);

  // Logs the fault and opens the message on parent (the game layer when
  // null). True when the game's dialog is open; false when the system's
  // box was used instead, after which closed has already run. A notice
  // already open is replaced.
  bool Show(const std::wstring& file, const std::wstring& reason, std::function<void()> closed,
            Control* parent = nullptr);
  // Opens text in the message dialog of kDialogFile named dialogName (the
  // first "messagedlg" when empty) on parent, as Show does; when that
  // dialog can't be made or can't be drawn (its text or OK without a font),
  // the system's box shows title and text with the reason. named is a
  // file the text already names as damaged, not named twice.
  bool ShowText(const std::wstring& title, const std::wstring& text, std::function<void()> closed,
                Control* parent, const std::wstring& dialogName = std::wstring(),
                const std::wstring& named = std::wstring());
  bool IsOpen() const { return dialog != nullptr; }
  MessageDialog* GetDialog() const { return dialog; }

  bool OnMessage(LLF::Message* msg) override;

 private:
  friend class DamagedDialogWatch;
  void Close();
  // The dialog is being deleted (with its parent, say, at shutdown): it is
  // no longer ours to touch.
  void DialogGone();
  // The dialog is no longer watched: it goes its own way, or is ours to end.
  void LetGo();
  // Runs the owner's continuation, once.
  void RunClosed();

  MessageDialog* dialog = nullptr;
  // Rides on the dialog and tells when it is deleted.
  DamagedDialogWatch* dialogWatch = nullptr;
  std::function<void()> onClosed;
};

}  // namespace HLF
