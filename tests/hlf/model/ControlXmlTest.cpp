/*
 * Tests how a Control is read from XML text, written back to it, and edited through its property
 * page. Each test builds a control in one of two ways: through the factory singleton from text
 * (Load), or by calling LoadFromXml on an element directly. It then checks the getters, the log,
 * or the exact text that SavedText produces. The fixture's members give the framework factories,
 * temporary program folders and a shell whose styles table tests fill with Parse before the load
 * that must use it. Panel shows the writer leaving out values that match the defaults of the
 * object's own class.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameworkFactories.h"
#include "LogRecorder.h"
#include "TempFolders.h"
#include "TestEditor.h"
#include "TestShell.h"
#include "model/Control.h"
#include "model/ControlFactory.h"
#include "model/XmlDocEx.h"
#include "modifiers/Effect.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlElement.h"

namespace {

using HLF::Control;
using LLF::Color;
using LLF::Point;
using LLF::Vector2;

// The element written by Control's writer, as the XML writer puts it.
std::wstring SavedText(Control& control) {
  // SaveToXml hands back a heap element that the caller owns, so unique_ptr frees it. Serialize
  // with an empty indent gives text ending in "\r\n", with children indented by tabs, as kSaved
  // shows.
  std::unique_ptr<LLF::XmlElement> element(control.SaveToXml());
  return element->Serialize(L"");
}

// The factory answers null when the text gives no control, so every caller checks the pointer
// before using it.
std::unique_ptr<Control> Load(const std::wstring& text) {
  return std::unique_ptr<Control>(HLF::ControlFactory::GetInstance().LoadObjectFromXmlText(text));
}

// A class of the test's own whose default object is hidden and not
// renderable, so its writer must compare with its own defaults.
class Panel : public Control {
 public:
  // These defaults differ from Control's, which is visible and renderable. The writer tests expect
  // a hidden Panel to write no visible attribute, because hidden is what a Panel starts as.
  Panel() {
    _tag = L"panel";
    _visible = false;
    _renderable = false;
  }
  // Gives a fresh Panel with this constructor's tag and defaults rather than a plain Control.
  Control* CreateInstance() const override { return new Panel(); }
};

// Members are built in declaration order and destroyed in reverse. Tests reach shell.styles and
// folders directly to set up styles and program files before loading.
class ControlXmlTest : public ::testing::Test {
 public:
  QmTest::FrameworkFactories factories;
  QmTest::TempFolders folders;
  QmTest::TestShell shell;
};

// The expected defaults are size 100x100, position 0,0, visible, enabled, renderable, alpha 255, a
// grey default colour with alpha 255, and no effects.
TEST_F(ControlXmlTest, AnEmptyElementGivesTheDefaults) {
  std::unique_ptr<Control> c = Load(L"<control />");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetSize(), Point(100, 100));
  EXPECT_EQ(c->GetPosition(), Vector2(0, 0));
  EXPECT_TRUE(c->IsVisible());
  EXPECT_TRUE(c->IsEnabled());
  EXPECT_TRUE(c->IsRenderable());
  EXPECT_EQ(c->GetAlpha(), 255);
  EXPECT_EQ(c->GetDefCtrlColor(), Color(164, 164, 164, 255));
  EXPECT_EQ(c->GetEffectsCount(), 0);
}

// Every attribute is given in one element. pos accepts a fraction (1.5), and defCtrlColor with
// three parts reads as alpha 255.
TEST_F(ControlXmlTest, EachAttributeReachesItsField) {
  std::unique_ptr<Control> c = Load(
      L"<control name=\"n\" size=\"30,40\" pos=\"1.5,2\" scale=\"2,3\" draggable=\"true\""
      L" renderable=\"false\" visible=\"false\" enabled=\"false\" useClipping=\"true\""
      L" passDragToParent=\"true\" transformCenter=\"7,8\" origin=\"4,5\" alpha=\"99\""
      L" defCtrlColor=\"1,2,3\" rotation=\"45\" actionsInvisible=\"true\" sidesOffset=\"1,2,3,4\" />");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetName(), L"n");
  EXPECT_EQ(c->GetSize(), Point(30, 40));
  EXPECT_EQ(c->GetPosition(), Vector2(1.5f, 2));
  EXPECT_EQ(c->GetScale(), Vector2(2, 3));
  EXPECT_TRUE(c->IsDraggable());
  EXPECT_FALSE(c->IsRenderable());
  EXPECT_FALSE(c->IsVisible());
  EXPECT_FALSE(c->IsEnabled());
  EXPECT_TRUE(c->IsClipping());
  EXPECT_TRUE(c->IsPassDragToParent());
  EXPECT_EQ(c->GetTransformCenter(), Vector2(7, 8));
  EXPECT_EQ(c->GetOrigin(), Vector2(4, 5));
  EXPECT_EQ(c->GetAlpha(), 99);
  EXPECT_EQ(c->GetDefCtrlColor(), Color(1, 2, 3, 255));
  EXPECT_EQ(c->GetRotation(), 45.0f);
  EXPECT_TRUE(c->IsActionsInvisible());
  EXPECT_EQ(c->GetSidesOffset(), LLF::Rect(1, 2, 3, 4));
}

// The three texts vary the order of the attributes. In each one, relative 0.5,0.5 on size 200,100
// gives 100,50, so the relative centre uses the final size and overrides an explicit
// transformCenter of 3,3.
TEST_F(ControlXmlTest, RelativeCentreUsesTheLoadedSizeAndWins) {
  for (const wchar_t* text : {
           L"<control transformCenterRelative=\"0.5,0.5\" size=\"200,100\" />",
           L"<control size=\"200,100\" transformCenterRelative=\"0.5,0.5\" />",
           L"<control transformCenterRelative=\"0.5,0.5\" transformCenter=\"3,3\" size=\"200,100\" />",
       }) {
    // SCOPED_TRACE needs a narrow string, so each wchar_t is narrowed to a char. This is enough
    // for these ASCII texts.
    SCOPED_TRACE(std::string(text, text + std::wcslen(text)));
    std::unique_ptr<Control> c = Load(text);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetTransformCenter(), Vector2(100, 50));
  }
}

// Alpha is clamped to 0..255: 300 gives 255 and -5 gives 0. In the tree below, the parent's 128
// does not pass to its children: a child with no alpha keeps 255, and one with 10 keeps 10.
TEST_F(ControlXmlTest, AlphaIsClampedAndReachesOnlyTheParentWhileLoading) {
  struct Case {
    const wchar_t* value;
    int alpha;
  };
  for (const Case& k : {Case{L"128", 128}, Case{L"300", 255}, Case{L"-5", 0}, Case{L"255", 255}}) {
    std::unique_ptr<Control> c = Load(std::wstring(L"<control alpha=\"") + k.value + L"\" />");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetAlpha(), k.alpha) << "alpha=" << k.value;
  }
  std::unique_ptr<Control> parent =
      Load(L"<control alpha=\"128\"><control /><control alpha=\"10\" /></control>");
  ASSERT_TRUE(parent);
  ASSERT_EQ(parent->GetChildsCount(), 2);
  EXPECT_EQ(parent->GetAlpha(), 128);
  EXPECT_EQ(parent->GetChild(0)->GetAlpha(), 255);
  EXPECT_EQ(parent->GetChild(1)->GetAlpha(), 10);
}

// Styles: the first style of the name wins, attributes on the element win
// over the style's, and a style inside a style is not followed.
const wchar_t* const kStyles =
    L"<!-- shared looks -->\n"
    L"<game><styles>\n"
    L"  <style size=\"1,1\" />\n"
    L"  <!-- a comment among the styles -->\n"
    L"  <style styleName=\"Box\" pos=\"10,10\" size=\"50,50\" style=\"Hidden\" alpha=\"200\" />\n"
    L"  <style styleName=\"Box\" size=\"7,7\" />\n"
    L"  <style styleName=\"Hidden\" visible=\"false\" />\n"
    L"  <style styleName=\"box\" size=\"9,9\" />\n"
    L"</styles></game>\n";

// The element names Box, whose first definition wins. It gives size 50,50 and alpha 200, while its
// pos 10,10 loses to the element's 0,0. Its own style="Hidden" is not followed, so the control
// stays visible. Loading also rewrites the element itself: the style value becomes
// "NoStyleNameDefined", and the size and alpha the style supplied are added, making four
// attributes.
TEST_F(ControlXmlTest, StyleFillsInWhatTheElementLacksOnce) {
  ASSERT_TRUE(shell.styles.Parse(kStyles));
  QmTest::LogRecorder log;
  LLF::XmlElement element(L"control");
  element.AddAttribute(std::wstring(L"style"), std::wstring(L"Box"));
  element.AddAttribute(std::wstring(L"pos"), std::wstring(L"0,0"));

  Control c;
  ASSERT_TRUE(c.LoadFromXml(element));
  EXPECT_EQ(c.GetPosition(), Vector2(0, 0));
  EXPECT_EQ(c.GetSize(), Point(50, 50));
  EXPECT_EQ(c.GetAlpha(), 200);
  EXPECT_TRUE(c.IsVisible());
  ASSERT_NE(element.GetAttribute(std::wstring(L"style")), nullptr);
  EXPECT_EQ(element.GetAttribute(std::wstring(L"style"))->GetValue(), L"NoStyleNameDefined");
  EXPECT_EQ(element.GetAttributesCount(), 4);  // style, pos, size, alpha

  // Loaded again, the element is not styled twice: a changed style does not
  // reach it.
  ASSERT_TRUE(
      shell.styles.Parse(L"<game><styles><style styleName=\"Box\" rotation=\"9\" /></styles></game>"));
  // Box is now redefined with rotation 9, but the element no longer names it. This load therefore
  // gets no rotation and takes size 50,50 from the copied attributes. No style warning is logged,
  // so the placeholder name is not looked up as a style.
  Control again;
  ASSERT_TRUE(again.LoadFromXml(element));
  EXPECT_EQ(again.GetRotation(), 0.0f);
  EXPECT_EQ(again.GetSize(), Point(50, 50));
  EXPECT_EQ(log.Count(L"Warning: Style"), 0);
}

// "BOX" matches neither "Box" nor "box", so lookup is case-sensitive. The element's own attributes
// still load, and exactly one warning of any kind is logged. ApplyStyle on its own then leaves an
// element with a missing style unchanged and logs one more warning.
TEST_F(ControlXmlTest, UnknownStyleWarnsOnceAndKeepsTheElement) {
  ASSERT_TRUE(shell.styles.Parse(kStyles));
  QmTest::LogRecorder log;
  std::unique_ptr<Control> c = Load(L"<control style=\"BOX\" size=\"30,30\" />");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetSize(), Point(30, 30));
  EXPECT_EQ(c->GetPosition(), Vector2(0, 0));
  EXPECT_EQ(log.Count(L"Warning: Style \"BOX\" not found."), 1);
  EXPECT_EQ(log.Count(L"Warning: "), 1);

  LLF::XmlElement element(L"control");
  element.AddAttribute(std::wstring(L"style"), std::wstring(L"Missing"));
  Control plain;
  plain.ApplyStyle(element);
  EXPECT_EQ(element.GetAttribute(std::wstring(L"style"))->GetValue(), L"Missing");
  EXPECT_EQ(element.GetAttributesCount(), 1);
  EXPECT_EQ(log.Count(L"Warning: Style \"Missing\" not found."), 1);
}

// size and pos are written even at their defaults. A Panel at its hidden default writes no visible
// attribute, but once made visible it writes visible="true", because that now differs from Panel's
// default.
TEST_F(ControlXmlTest, WriterComparesWithTheClassDefaults) {
  Control plain;
  EXPECT_EQ(SavedText(plain), L"<control size=\"100,100\" pos=\"0,0\" />\r\n");
  Panel panel;
  EXPECT_EQ(SavedText(panel), L"<panel size=\"100,100\" pos=\"0,0\" />\r\n");
  panel.SetVisible(true);
  EXPECT_EQ(SavedText(panel), L"<panel size=\"100,100\" pos=\"0,0\" visible=\"true\" />\r\n");
}

// With the editor open, the "WSELEMENT_" prefix is removed only when it starts the name. In the
// middle of a name it is kept.
TEST_F(ControlXmlTest, WorkspaceMarkerIsLeftOutOfTheSavedName) {
  struct Case {
    const wchar_t* name;
    const wchar_t* saved;
  };
  QmTest::TestEditor editor;
  editor.open = true;
  for (const Case& k : {Case{L"WSELEMENT_panel", L"panel"}, Case{L"panel", L"panel"},
                        Case{L"my_WSELEMENT_panel", L"my_WSELEMENT_panel"}}) {
    Control c(k.name);
    c.SetVisible(false);
    std::unique_ptr<LLF::XmlElement> element(c.SaveToXml());
    ASSERT_NE(element->GetAttribute(std::wstring(L"name")), nullptr);
    EXPECT_EQ(element->GetAttribute(std::wstring(L"name"))->GetValue(), k.saved);
    // The field is written, not what the editor's getter answers.
    ASSERT_NE(element->GetAttribute(std::wstring(L"visible")), nullptr);
    EXPECT_EQ(element->GetAttribute(std::wstring(L"visible"))->GetValue(), L"false");
  }
}

// A nested layout with variables, a style, a comment and elements that are
// not controls; its first save is given in full. The start effect changes
// nothing that is saved.
const wchar_t* const kLayout =
    L"<control name=\"root\" renderable=\"false\" size=\"800,600\">\n"
    L"  <vars><var name=\"left\" value=\"40\" /></vars>\n"
    L"    <!-- the panel -->\n"
    L"    <control name=\"panel\" style=\"Box\" transformCenterRelative=\"0.5,0.25\" pos=\"#left;,20\""
    L" rotation=\"12.5\" defCtrlColor=\"30,30,60\" startEffectFile=\"scripts/fx.xml\""
    L" startEffectName=\"Show\">\n"
    L"      <control name=\"WSELEMENT_handle\" draggable=\"true\" sidesOffset=\"-2,-2,-2,-2\" />\n"
    L"      <pages><page /></pages>\n"
    L"      <control name=\"hint\" visible=\"false\" scale=\"0.5,0.5\" origin=\"1,2\" alpha=\"300\""
    L" passDragToParent=\"true\" actionsInvisible=\"true\" useClipping=\"true\" enabled=\"false\""
    L" transformCenter=\"3,4\" />\n"
    L"    </control>\n"
    L"    <unknown />\n"
    L"    <control name=\"only_file\" startEffectFile=\"scripts/fx.xml\" />\n"
    L"</control>\n";

// This is the expected first save of kLayout. vars, pages, comments and unknown elements are gone,
// and #left; has been resolved to 40. The WSELEMENT_ prefix is dropped, and the hint's alpha of
// 300, clamped to 255, is not written. The colour is written with four parts. Attributes follow
// the writer's own order rather than the input order. Parents end their start tag with " >".
const wchar_t* const kSaved =
    L"<control name=\"root\" size=\"800,600\" pos=\"0,0\" renderable=\"false\" >\r\n"
    L"\t<control name=\"panel\" style=\"Box\" size=\"50,50\" pos=\"40,20\" "
    L"transformCenterRelative=\"0.5,0.25\""
    L" defCtrlColor=\"30,30,60,255\" rotation=\"12.5\" startEffectFile=\"scripts/fx.xml\""
    L" startEffectName=\"Show\" >\r\n"
    L"\t\t<control name=\"handle\" size=\"100,100\" pos=\"0,0\" draggable=\"true\""
    L" sidesOffset=\"-2,-2,-2,-2\" />\r\n"
    L"\t\t<control name=\"hint\" size=\"100,100\" pos=\"0,0\" scale=\"0.5,0.5\" actionsInvisible=\"true\""
    L" passDragToParent=\"true\" visible=\"false\" enabled=\"false\" useClipping=\"true\""
    L" transformCenter=\"3,4\" origin=\"1,2\" />\r\n"
    L"\t</control>\r\n"
    L"\t<control name=\"only_file\" size=\"100,100\" pos=\"0,0\" startEffectFile=\"scripts/fx.xml\" />\r\n"
    L"</control>\r\n";

// Written to scripts/fx.xml; it holds one effect, "Show", with a single modifier of duration 1.
const char* const kEffects =
    "<effects>\n"
    "  <effect name=\"Show\"><modifier duration=\"1\" /></effect>\n"
    "</effects>\n";

// The styles and the effect file must exist before the load. The test saves once, compares with
// kSaved, reloads that text and saves again to check the text comes back the same. The reloaded
// panel's centre is 25,12.5, which is 0.5 and 0.25 of the size 50,50 that Box gives. It has two
// children because pages is dropped, and alpha 200 comes from the style.
TEST_F(ControlXmlTest, LoadSaveReloadSaveGivesTheSameText) {
  ASSERT_TRUE(shell.styles.Parse(kStyles));
  folders.WriteProgramFile("scripts/fx.xml", kEffects);
  std::unique_ptr<Control> first = Load(kLayout);
  ASSERT_TRUE(first);
  const std::wstring saved = SavedText(*first);
  EXPECT_EQ(saved, kSaved);

  std::unique_ptr<Control> second = Load(saved);
  ASSERT_TRUE(second);
  EXPECT_EQ(SavedText(*second), saved);
  // The reloaded panel shows what the first one showed.
  Control* panel = second->FindChild(L"panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->GetTransformCenter(), Vector2(25, 12.5f));
  EXPECT_EQ(panel->GetChildsCount(), 2);
  EXPECT_EQ(panel->GetAlpha(), 200);

  // A value the style would change is written even where it is the
  // class's default, so the reference still gives it.
  panel->SetAlpha(255);
  // Once alpha is set to 255, the reload still gives 255 rather than Box's 200. The saved text
  // must therefore carry the value, even though 255 is Control's default.
  std::unique_ptr<Control> third = Load(SavedText(*second));
  ASSERT_TRUE(third);
  EXPECT_NE(SavedText(*second).find(L"style=\"Box\" size=\"50,50\" pos=\"40,20\""), std::wstring::npos);
  EXPECT_EQ(third->FindChild(L"panel")->GetAlpha(), 255);
}

// The pair of attributes creates one running effect named Show, and GetStartEffect returns both
// names. Saving and reloading gives one effect again, not two. A name without a file starts
// nothing but is still written.
TEST_F(ControlXmlTest, StartEffectRunsAndItsNamesSurviveASave) {
  folders.WriteProgramFile("scripts/fx.xml", kEffects);
  std::unique_ptr<Control> c =
      Load(L"<control startEffectFile=\"scripts/fx.xml\" startEffectName=\"Show\" />");
  ASSERT_TRUE(c);
  ASSERT_EQ(c->GetEffectsCount(), 1);
  EXPECT_EQ(c->GetEffect(0)->GetName(), L"Show");
  EXPECT_TRUE(c->GetEffect(0)->IsRunning());
  std::wstring file, name;
  c->GetStartEffect(file, name);
  EXPECT_EQ(file, L"scripts/fx.xml");
  EXPECT_EQ(name, L"Show");

  std::unique_ptr<Control> reloaded = Load(SavedText(*c));
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->GetEffectsCount(), 1);

  // Half a pair starts nothing but is kept.
  std::unique_ptr<Control> half = Load(L"<control startEffectName=\"Show\" />");
  ASSERT_TRUE(half);
  EXPECT_EQ(half->GetEffectsCount(), 0);
  EXPECT_NE(SavedText(*half).find(L"startEffectName=\"Show\""), std::wstring::npos);
}

// The relative centre at the default size 100 puts the centre at 50,50, and SetSize(200,200)
// leaves it there. Half of 200 is 100, not 50, so the writer emits transformCenter="50,50" and no
// relative centre.
TEST_F(ControlXmlTest, CentreInPixelsIsSavedWhenTheRelativeOneNoLongerGivesIt) {
  // The size changed after the relative centre was set: the centre stays
  // where it was, and that is what must come back.
  Control c;
  c.SetTransformCenterRelative(Vector2(0.5f, 0.5f));
  c.SetSize(200, 200);
  std::unique_ptr<Control> reloaded = Load(SavedText(c));
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->GetTransformCenter(), Vector2(50, 50));
  EXPECT_EQ(SavedText(c), L"<control size=\"200,200\" pos=\"0,0\" transformCenter=\"50,50\" />\r\n");
}

// FillPropertyGrid appends a group after the one already in the vector, which is why there are
// two. It lists 20 ordinary rows in a fixed order, and indexes 0, 1, 10, 11 and 19 are checked.
// The size is set before the relative centre because the centre is computed from the current size:
// 0.5 of 200,100 gives 100,50. Start effect names set from the editor are stored but start no
// effect. A wrong page title or an unknown label returns false and changes nothing.
TEST_F(ControlXmlTest, EditorPageListsTheRowsAndAppliesThem) {
  Control c(L"box");
  std::vector<HLF::PropertyGroup> groups(1);
  c.FillPropertyGrid(groups);
  ASSERT_EQ(groups.size(), 2u);
  const HLF::PropertyGroup& page = groups[1];
  EXPECT_EQ(page.title, L"Control properties");
  const std::vector<std::wstring> labels = {L"Name",
                                            L"Size",
                                            L"Position",
                                            L"Scale",
                                            L"Clipping",
                                            L"Renderable",
                                            L"Enabled",
                                            L"Transform center",
                                            L"Transform center rel",
                                            L"Origin",
                                            L"Alpha",
                                            L"Default color",
                                            L"Rotation",
                                            L"Sides offset",
                                            L"Start effect file",
                                            L"Start effect name",
                                            L"Draggable",
                                            L"Actions invisible",
                                            L"Drag transparent",
                                            L"Visible"};
  ASSERT_EQ(page.entries.size(), labels.size());
  for (size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(page.entries[i].label, labels[i]);
    EXPECT_EQ(page.entries[i].kind, HLF::PROPERTY_ORDINARY);
  }
  EXPECT_EQ(page.entries[0].value, L"box");
  EXPECT_EQ(page.entries[1].value, L"100,100");
  EXPECT_EQ(page.entries[10].value, L"255");
  EXPECT_EQ(page.entries[11].value, L"164,164,164,255");
  EXPECT_EQ(page.entries[19].value, L"true");

  const std::wstring kPage = L"Control properties";
  EXPECT_TRUE(c.SetPropertyFromEditor(kPage, L"Alpha", L"300"));
  EXPECT_EQ(c.GetAlpha(), 255);
  EXPECT_TRUE(c.SetPropertyFromEditor(kPage, L"Drag transparent", L"true"));
  EXPECT_TRUE(c.IsPassDragToParent());
  EXPECT_TRUE(c.SetPropertyFromEditor(kPage, L"Default color", L"1,2,3"));
  EXPECT_EQ(c.GetDefCtrlColor(), Color(1, 2, 3, 255));
  EXPECT_TRUE(c.SetPropertyFromEditor(kPage, L"Size", L"200,100"));
  EXPECT_TRUE(c.SetPropertyFromEditor(kPage, L"Transform center rel", L"0.5,0.5"));
  EXPECT_EQ(c.GetTransformCenter(), Vector2(100, 50));
  EXPECT_TRUE(c.SetPropertyFromEditor(kPage, L"Start effect file", L"scripts/fx.xml"));
  EXPECT_TRUE(c.SetPropertyFromEditor(kPage, L"Start effect name", L"Show"));
  std::wstring file, name;
  c.GetStartEffect(file, name);
  EXPECT_EQ(file, L"scripts/fx.xml");
  EXPECT_EQ(name, L"Show");
  EXPECT_EQ(c.GetEffectsCount(), 0);

  EXPECT_FALSE(c.SetPropertyFromEditor(L"Image properties", L"Name", L"other"));
  EXPECT_FALSE(c.SetPropertyFromEditor(kPage, L"Colour", L"0,0,0"));
  EXPECT_EQ(c.GetName(), L"box");
}

}  // namespace
