// Layouts with hostile numbers, through the control factory and the
// property tables of the framework's classes: every number outside its
// attribute's range gives one warning line naming the file, the element and
// the attribute, the control is built with values it can use, and what it
// then writes reads back without a line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ExtremeNumbers.h"
#include "FrameworkFactories.h"
#include "LogRecorder.h"
#include "TempFolders.h"
#include "TestShell.h"
#include "core/StringUtils.h"
#include "model/Control.h"
#include "model/ControlFactory.h"
#include "modifiers/Effect.h"
#include "properties/NumberRange.h"
#include "xml/XmlElement.h"

namespace {

using HLF::Control;

class LayoutNumbersTest : public ::testing::Test {
 public:
  QmTest::FrameworkFactories factories;
  QmTest::TempFolders folders;
  QmTest::TestShell shell;
};

struct Attribute {
  const wchar_t* tag;
  const wchar_t* name;
  int numbers;  // how many the value has
};

// The numbers of the framework's layouts, a few of each kind: positions,
// sizes, scales, angles, bytes, counts, times and bounds.
const Attribute kAttributes[] = {
    {L"control", L"pos", 2},
    {L"control", L"size", 2},
    {L"control", L"scale", 2},
    {L"control", L"origin", 2},
    {L"control", L"transformCenter", 2},
    {L"control", L"transformCenterRelative", 2},
    {L"control", L"rotation", 1},
    {L"control", L"alpha", 1},
    {L"control", L"sidesOffset", 4},
    {L"control", L"defCtrlColor", 3},
    {L"staticimage", L"imagePermanentOffset", 2},
    {L"staticimage", L"imageCell", 1},
    {L"label", L"interval", 1},
    {L"label", L"alignment", 1},
    {L"label", L"textPermanentOffset", 2},
    {L"edit", L"maxLength", 1},
    {L"slider", L"minValue", 1},
    {L"slider", L"maxValue", 1},
    {L"progress", L"curValue", 1},
    {L"checkbox", L"boxAlignment", 1},
    {L"emitter", L"lifeTime", 1},
    {L"emitter", L"emitRate", 1},
    {L"emitter", L"imageFramesSpeed", 1},
};

std::wstring Repeated(const std::wstring& number, int count) {
  std::wstring text = number;
  for (int i = 1; i < count; ++i) text += L"," + number;
  return text;
}

TEST_F(LayoutNumbersTest, EveryNumberIsHeldToItsRangeWithOneLine) {
  for (const Attribute& a : kAttributes) {
    for (const wchar_t* number : QmTest::kExtremeNumbers) {
      const std::wstring value = Repeated(number, a.numbers);
      SCOPED_TRACE(LLF::WideToAnsi(std::wstring(a.tag) + L" " + a.name + L"=" + value));
      QmTest::LogRecorder log;
      std::unique_ptr<Control> control;
      {
        const HLF::ReadingFile reading(L"scripts/dialogs/hostile.xml");
        // An emitter with a region of its own says nothing about it.
        const std::wstring inside =
            a.tag == std::wstring(L"emitter") ? L"<emitRegion shape=\"point\" data=\"1,1\" />" : L"";
        control.reset(HLF::ControlFactory::GetInstance().LoadObjectFromXmlText(
            L"<" + std::wstring(a.tag) + L" name=\"c\" " + a.name + L"=\"" + value + L"\">" + inside + L"</" +
            a.tag + L">"));
      }
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(log.Count(L"Warning: scripts/dialogs/hostile.xml, " + std::wstring(a.tag) +
                          L" \"c\": the attribute \"" + a.name + L"\" holds \"" + value + L"\", "),
                1);
      EXPECT_EQ(log.Lines().size(), 1u) << LLF::WideToAnsi(log.Lines().empty() ? L"" : log.Lines().back());
      EXPECT_TRUE(std::isfinite(control->GetPosition().x) && std::isfinite(control->GetScale().y) &&
                  std::isfinite(control->GetRotation()));

      // What it writes reads back as it stands.
      std::unique_ptr<LLF::XmlElement> saved(control->SaveToXml());
      QmTest::LogRecorder again;
      std::unique_ptr<Control> reread(HLF::ControlFactory::GetInstance().CreateFrom(*saved));
      ASSERT_NE(reread, nullptr);
      EXPECT_EQ(again.Lines().size(), 0u)
          << LLF::WideToAnsi(again.Lines().empty() ? L"" : again.Lines().back());
    }
  }
}

// An effect's modifiers read their times, positions and angles the same
// way, in the effects file's name.
TEST_F(LayoutNumbersTest, EffectsHoldTheirTimesAndPlaces) {
  for (const wchar_t* number : QmTest::kExtremeNumbers) {
    SCOPED_TRACE(LLF::WideToAnsi(number));
    const std::wstring n(number);
    folders.WriteProgramFile(
        "scripts/hostile_effects.xml",
        LLF::WideToAnsi(L"<effects><effect name=\"e\" startDelay=\"" + n + L"\"><mover duration=\"" + n +
                        L"\" startPosition=\"" + n + L"," + n + L"\" /><rotator endAngle=\"" + n +
                        L"\" speed=\"" + n + L"\" /><cycler fps=\"" + n + L"\" /></effect></effects>"));
    QmTest::LogRecorder log;
    HLF::Effect effect;
    ASSERT_TRUE(effect.LoadFromFile(L"scripts/hostile_effects.xml", L"e"));
    EXPECT_EQ(log.Count(L"Warning: scripts/hostile_effects.xml, "), 6);
    EXPECT_EQ(log.Lines().size(), 6u);
    Control target;
    auto* copy = new HLF::Effect();
    copy->CopyFrom(effect);
    target.AddAndStartEffect(copy);
    target.Update(100);
    target.Update(100000);
    EXPECT_TRUE(std::isfinite(target.GetPosition().x));
    EXPECT_TRUE(std::isfinite(target.GetRotation()));
  }
}

}  // namespace
