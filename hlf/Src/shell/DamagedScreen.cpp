/*
 * Tells the player that a game file is damaged. When it can, it adds a message dialog from the
 * layout file to the game layer; otherwise it falls back to the operating system's message box. In
 * both cases the stored continuation runs once when the notice ends. The notice keeps a pointer to
 * its dialog and hangs a DamagedDialogWatch modifier on it, whose destructor clears that pointer
 * when the dialog is deleted. The dialog's result message makes the notice let go and run the
 * continuation, while Close cuts both links and deletes a dialog still on its parent. Blame and
 * FontFault choose which file the text names.
 */
#include "shell/DamagedScreen.h"

#include "app/SystemMessage.h"
#include "core/FileFaults.h"
#include "core/Log.h"
#include "core/Message.h"
#include "core/StringUtils.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageDialog.h"
#include "font/FontsManager.h"
#include "model/Control.h"
#include "model/ControlFactory.h"
#include "modifiers/Modifier.h"
#include "properties/TextProperty.h"
#include "render/IRenderSystem.h"
#include "render/RendersManager.h"
#include "shell/Game.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

namespace HLF {

// A modifier that never runs nor ends: the dialog deletes it only with
// itself, and then the notice learns that its dialog is gone.
class DamagedDialogWatch : public Modifier {
 public:
  explicit DamagedDialogWatch(DamagedScreenNotice* notice) : owner(notice) {}
  // Runs when the dialog deletes its modifiers. After LetGo, owner is null and the notice is left
  // alone.
  ~DamagedDialogWatch() override {
    if (owner) {
      owner->DialogGone();
    }
  }
  bool Update(unsigned) override { return false; }
  void Finish(bool) override {}
  void Stop(bool) override {}
  bool IsStopped() const override { return false; }

  DamagedScreenNotice* owner;
};

DamagedScreenNotice::~DamagedScreenNotice() {
  Close();
}

std::wstring DamagedScreenNotice::Text(const std::wstring& file, const std::wstring& reason) {
  // Text(L"a.xml", L"bad tag") gives "The game's file a.xml is damaged: bad tag."
  return L"The game's file " + file + L" is damaged: " + reason + L".";
}

LLF::FileFaultWatch::Fault DamagedScreenNotice::Blame(const LLF::FileFaultWatch& watch,
                                                      const std::wstring& layoutFile,
                                                      const std::wstring& fallbackReason) {
  for (const LLF::FileFaultWatch::Fault& fault : watch.GetFaults()) {
    const std::wstring& file = fault.file;
    // This picks the first fault whose name ends in ".xml", in any case ("Menu.XML" matches);
    // names shorter than four characters never match. With no match, the fallback names the layout
    // file with the given reason.
    if (file.size() >= 4 && LLF::StrToLower(file.substr(file.size() - 4)) == L".xml") {
      return fault;
    }
  }
  return LLF::FileFaultWatch::Fault{layoutFile, fallbackReason};
}

bool DamagedScreenNotice::AnyOnScreen(const std::vector<Control*>& controls, int width, int height) {
  for (const Control* control : controls) {
    if (!control) {
      continue;
    }
    const LLF::Rect rect = control->GetAbsoluteRect();
    // Computed in long long, so x plus width cannot overflow an int.
    const long long right = static_cast<long long>(rect.x) + rect.width;
    const long long bottom = static_cast<long long>(rect.y) + rect.height;
    // Empty rectangles never count. A rect at (-10, 5) sized 20 by 10 on 800 by 600 has right 10
    // and bottom 15, so it counts.
    if (rect.width > 0 && rect.height > 0 && right > 0 && bottom > 0 && rect.x < width && rect.y < height) {
      return true;
    }
  }
  return false;
}

bool DamagedScreenNotice::FontFault(const std::vector<Control*>& controls,
                                    LLF::FileFaultWatch::Fault& fault) {
  for (Control* control : controls) {
    // Null controls and controls without a text property fail the cast and are skipped.
    const auto* text = dynamic_cast<const TextProperty*>(control);
    if (!text || text->GetMissingFont().empty()) {
      continue;
    }
    const std::wstring& font = text->GetMissingFont();
    // If the fonts manager has no recorded load fault for the font, the fonts list file is named
    // instead.
    if (!LLF::FontsManager::GetInstance().GetLoadFault(font, fault)) {
      fault = LLF::FileFaultWatch::Fault{L"scripts/fonts.xml", L"the font \"" + font + L"\" is not loaded"};
    }
    return true;
  }
  return false;
}

void DamagedScreenNotice::DialogGone() {
  dialog = nullptr;
  dialogWatch = nullptr;
}

void DamagedScreenNotice::LetGo() {
  if (dialogWatch) {
    // This cuts the watch's back-pointer, so a later deletion of the dialog does not call into the
    // notice.
    dialogWatch->owner = nullptr;
  }
  DialogGone();
}

void DamagedScreenNotice::RunClosed() {
  // Taken out first: the continuation may delete the notice with its owner.
  std::function<void()> after = std::move(onClosed);
  onClosed = nullptr;
  if (after) {
    after();
  }
}

void DamagedScreenNotice::Close() {
  // Taken before LetGo clears dialog.
  MessageDialog* open = dialog;
  LetGo();
  if (!open) {
    return;
  }
  // No result message can reach the notice after this.
  open->RemoveReceiver(this);
  // Still on its parent: it never sent its result, so it is ours to end.
  if (Control* parent = open->GetParent(); parent && parent->IndexOfChild(open) >= 0) {
    parent->RemoveChild(open, false);
    delete open;
  }
}

bool DamagedScreenNotice::Show(const std::wstring& file, const std::wstring& reason,
                               std::function<void()> closed, Control* parent) {
  LLF::Log::GetInstance().Write(L"Error: damaged game file " + file + L": " + reason);
  // A screen fade left over from the screen that failed would hide the
  // message.
  if (LLF::IRenderSystem* rs = LLF::RendersManager::GetInstance().GetCurrentRender()) {
    rs->SetFadeColor(LLF::Color(0, 0, 0, 0));
  }
  return ShowText(L"The game's files are damaged", Text(file, reason), std::move(closed), parent,
                  std::wstring(), file);
}

bool DamagedScreenNotice::ShowText(const std::wstring& title, const std::wstring& text,
                                   std::function<void()> closed, Control* parent,
                                   const std::wstring& dialogName, const std::wstring& named) {
  // Any open dialog is closed first. Its continuation is replaced, not run.
  Close();
  onClosed = std::move(closed);
  if (!parent) {
    if (Game* game = Game::GetInstance()) {
      parent = game->GetGameLayer();
    }
  }
  // Collects file faults met while the dialog loads, which the fallback text reports below.
  LLF::FileFaultWatch watch;
  ControlFactory& factory = ControlFactory::GetInstance();
  // With no parent nothing is loaded. An empty dialogName takes the default section; otherwise the
  // object of that name under "game" is loaded.
  Control* made = !parent              ? nullptr
                  : dialogName.empty() ? factory.LoadObjectFromXml(kDialogFile, kDialogSection)
                                       : factory.LoadNamedObjectFromXml(kDialogFile, L"game", dialogName);
  auto* message = dynamic_cast<MessageDialog*>(made);
  // An object that is not a MessageDialog is deleted here. The delete below covers the dialog, and
  // is a no-op on null.
  if (made && !message) {
    delete made;
  }
  // A dialog whose text or OK has no font shows nothing to read or press.
  LLF::FileFaultWatch::Fault font;
  // Both the text label and the OK button must have their fonts.
  const bool unreadable = message && FontFault({message->GetTextLabel(), message->GetOkButton()}, font);
  if (message && message->GetTextLabel() && !unreadable) {
    message->GetTextLabel()->SetText(text);
    message->AddReceiver(this);
    // If AddChild refuses, the receiver is removed and the dialog deleted below.
    if (parent->AddChild(message)) {
      dialog = message;
      dialogWatch = new DamagedDialogWatch(this);
      message->AddModifier(dialogWatch);
      return true;
    }
    message->RemoveReceiver(this);
  }
  delete message;
  // No screen of the game's own can say it: the system's box does.
  std::wstring systemText = text;
  // The dialog's own file fault comes first. A missing font whose file is the one being reported
  // gets its own sentence. After that come another damaged font file, then the general case.
  if (watch.HasFault()) {
    systemText +=
        L"\n\nThe message's own file " + watch.GetFile() + L" is damaged too: " + watch.GetReason() + L".";
  } else if (unreadable && font.file == named) {
    systemText += L"\n\nThe game's own message can't be shown without it.";
  } else if (unreadable) {
    systemText += L"\n\nThe message's font file " + font.file + L" is damaged too: " + font.reason + L".";
  } else {
    systemText += L"\n\nThe message's own file " + std::wstring(kDialogFile) + L" cannot be shown.";
  }
  LLF::OS_ShowSystemMessage(title, systemText);
  // The continuation still runs, before the call returns false.
  RunClosed();
  return false;
}

bool DamagedScreenNotice::OnMessage(LLF::Message* msg) {
  // Anything other than its dialog's result is ignored, and every message returns true.
  if (!msg || !dialog || msg->GetSender() != static_cast<const LLF::Object*>(dialog) ||
      msg->GetCode() != DIALOG_MSG_RESULT) {
    return true;
  }
  // The dialog leaves and deletes itself after its result.
  LetGo();
  RunClosed();
  return true;
}

}  // namespace HLF
