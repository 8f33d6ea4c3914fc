/*
 * Builds the results dialog from its layout, finds its six value labels and its OK button, and
 * writes each result after the caption the layout gave that label. OnCreated has to run before
 * FillLabels, because it stores the label pointers and captions that FillLabels writes into. A
 * label that was not found stays null and is skipped from then on. OnOk closes the dialog through
 * the base class only when no label is running an effect that ends by itself; otherwise it stops
 * those effects and leaves the dialog open.
 */
#include "ui/StatsDialog.h"

#include "core/Log.h"
#include "core/StringUtils.h"
#include "model/ControlFactory.h"
#include "modifiers/Effect.h"
#include "shell/Game.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

namespace {

const wchar_t kDialogName[] = L"StatsDialog";
// Entry i names the label that receives values[i] in FillLabels, so this order and that array's
// order must match.
const wchar_t* const kLabelNames[StatsDialog::kLabelsCount] = {
    L"LevelTimeLabel", L"FastestLabel", L"LongestLabel", L"HintsLabel", L"ScoreLabel", L"OverallScoreLabel",
};

// Only values under 10 get a leading zero: 5 gives "05", while 12 stays "12" and 125 stays "125".
std::wstring TwoDigits(long long value) {
  std::wstring text = std::to_wstring(value);
  return value < 10 ? L"0" + text : text;
}

// The digit-group separator for the scores comes from the running game; without a game instance a
// comma is used.
wchar_t Separator() {
  HLF::Game* game = HLF::Game::GetInstance();
  return game ? game->GetSeparator() : L',';
}

}  // namespace

StatsDialog::StatsDialog() {
  InitDefaults();
}

StatsDialog::StatsDialog(const std::wstring& name) : HLF::Dialog(name) {
  InitDefaults();
}

void StatsDialog::InitDefaults() {
  _tag = L"statsdlg";
}

HLF::Control* StatsDialog::CreateInstance() const {
  return new StatsDialog(kDialogName);
}

bool StatsDialog::OnCreated() {
  bool complete = true;
  for (int i = 0; i < kLabelsCount; ++i) {
    // The call sits left of the && so every missing label is reported, not only the first one.
    complete = RequireChild(_labels[i], kDialogName, kLabelNames[i], "Label") && complete;
    // The caption is the label's layout text at creation time. FillLabels always starts from it,
    // so calling FillLabels twice does not append two values.
    _captions[i] = _labels[i] ? _labels[i]->GetFullText() : std::wstring();
  }
  HLF::Button* ok = nullptr;
  // The button is only checked for; its pointer is not kept.
  complete = RequireChild(ok, kDialogName, L"OkButton", "Button") && complete;
  // The base class's OnCreated runs even when children are missing, and both must succeed.
  return HLF::Dialog::OnCreated() && complete;
}

HLF::Label* StatsDialog::GetLabel(int index) const {
  return index >= 0 && index < kLabelsCount ? _labels[index] : nullptr;
}

std::wstring StatsDialog::FormatTime(long long ms) {
  // Any time under a second shows "00:01" instead of "00:00".
  if (ms < 1000) {
    return L"00:01";
  }
  // Minutes are not folded into hours: 61000 ms gives "01:01" and 3600000 ms gives "60:00".
  const long long seconds = ms / 1000;
  return TwoDigits(seconds / 60) + L":" + TwoDigits(seconds % 60);
}

void StatsDialog::FillLabels(const Stats& stats) {
  _stats = stats;
  // The find intervals are measured unsigned, so a wrapped one reads as a
  // long time; before the first find they have no value to show.
  const std::wstring noFind = L"--:--";
  // Each entry fills the label of the same index in kLabelNames.
  const std::wstring values[kLabelsCount] = {
      FormatTime(stats.elapsedMs),
      stats.findMade ? FormatTime(static_cast<unsigned>(stats.fastestFindMs)) : noFind,
      stats.findMade ? FormatTime(static_cast<unsigned>(stats.longestFindMs)) : noFind,
      LLF::ToString(stats.hintsUsed),
      LLF::ToString(stats.levelScore, Separator()),
      LLF::ToString(stats.totalScore, Separator()),
  };
  // The caption is prefixed each time, so what the label shows is always the caption plus the
  // latest value.
  for (int i = 0; i < kLabelsCount; ++i) {
    if (_labels[i]) {
      _labels[i]->SetText(_captions[i] + values[i]);
    }
  }
}

bool StatsDialog::RunsEntranceEffect(const HLF::Control& label) {
  for (int i = 0; i < label.GetEffectsCount(); ++i) {
    const HLF::Effect* effect = label.GetEffect(i);
    // A looping effect never ends, and stopping it starts it again: it
    // must not keep the dialog open.
    if (effect && effect->IsRunning() && !effect->IsInfiniteLoop()) {
      return true;
    }
  }
  return false;
}

void StatsDialog::OnOk() {
  bool animating = false;
  // Every label is checked, so one OK press stops the running effects of all the labels at once.
  for (HLF::Label* label : _labels) {
    if (!label || !RunsEntranceEffect(*label)) {
      continue;
    }
    animating = true;
    for (int i = 0; i < label->GetEffectsCount(); ++i) {
      HLF::Effect* effect = label->GetEffect(i);
      if (effect && effect->IsRunning() && !effect->IsInfiniteLoop()) {
        effect->Stop(false);
      }
    }
  }
  // The dialog closes only on a press that found nothing to stop.
  if (!animating) {
    HLF::Dialog::OnOk();
  }
}

StatsDialog* StatsDialog::CreateFromLayout(const std::wstring& file, const std::wstring& section,
                                           const std::wstring& name) {
  HLF::Control* control = HLF::ControlFactory::GetInstance().LoadNamedObjectFromXml(file, section, name);
  // A control from the layout that is not a StatsDialog is deleted here. When nothing is loaded,
  // the cast gives null and deleting null does nothing.
  StatsDialog* dialog = dynamic_cast<StatsDialog*>(control);
  if (!dialog) {
    delete control;
    LLF::Log::GetInstance().Write(L"Error: Can't create StatsDialog from file " + file + L", section " +
                                  section + L", control name " + name);
  }
  return dialog;
}
