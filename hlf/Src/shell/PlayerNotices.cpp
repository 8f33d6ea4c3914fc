#include "shell/PlayerNotices.h"

#include <algorithm>

#include "core/Log.h"
#include "math/Color.h"
#include "model/Control.h"

namespace HLF {

// Lies over the whole screen under the notice, drawing nothing: a click
// beside the dialog lands here, not on the screen beneath. It tells its
// owner when it goes with its layer.
class NoticeCover : public Control {
 public:
  explicit NoticeCover(PlayerNotices* notices) : Control(L"NoticeCover"), owner(notices) {
    SetDefCtrlColor(LLF::Color(0, 0, 0, 0));
    // Beyond every screen size the game has.
    SetSize(4096, 4096);
  }
  ~NoticeCover() override {
    if (owner) {
      owner->CoverGone();
    }
  }

  PlayerNotices* owner;
};

PlayerNotices::~PlayerNotices() {
  TakeDownCover();
}

bool PlayerNotices::Tell(const std::wstring& text) {
  if (text.empty() || std::find(told.begin(), told.end(), text) != told.end()) {
    return false;
  }
  told.push_back(text);
  waiting.push_back(text);
  LLF::Log::GetInstance().Write(L"Notice for the player: " + text);
  return true;
}

bool PlayerNotices::ShowNext(Control* layer, const std::wstring& title, std::function<void()> closed) {
  if (waiting.empty() || cover || !layer) {
    return false;
  }
  auto* made = new NoticeCover(this);
  if (!layer->AddChild(made)) {
    made->owner = nullptr;
    delete made;
    return false;
  }
  cover = made;
  const std::wstring text = waiting.front();
  waiting.pop_front();
  // The cover goes as the player closes the notice, before the screen's
  // own continuation, which may open the next.
  shown.ShowText(
      title, text,
      [this, after = std::move(closed)] {
        TakeDownCover();
        if (after) {
          after();
        }
      },
      cover, kDialogName);
  return true;
}

void PlayerNotices::TakeDownCover() {
  NoticeCover* gone = cover;
  if (!gone) {
    return;
  }
  gone->owner = nullptr;
  cover = nullptr;
  if (Control* parent = gone->GetParent()) {
    parent->RemoveChild(gone, true);
  } else {
    delete gone;
  }
}

std::wstring PlayerNotices::Fill(const std::wstring& text,
                                 const std::vector<std::pair<std::wstring, std::wstring>>& fields) {
  std::wstring out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find(L'{', at);
    if (open == std::wstring::npos) {
      break;
    }
    const size_t close = text.find(L'}', open);
    if (close == std::wstring::npos) {
      break;
    }
    const std::wstring name = text.substr(open + 1, close - open - 1);
    const auto field =
        std::find_if(fields.begin(), fields.end(),
                     [&](const std::pair<std::wstring, std::wstring>& f) { return f.first == name; });
    out.append(text, at, open - at);
    if (field != fields.end()) {
      out += field->second;
      at = close + 1;
    } else {
      // Not a field: the brace stands as written.
      out += L'{';
      at = open + 1;
    }
  }
  out.append(text, at, std::wstring::npos);
  return out;
}

}  // namespace HLF
