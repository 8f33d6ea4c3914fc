/*
 * Tests for HLF::Dialog. Screen builds a root with a full-screen Probe beneath a CountedDialog.
 * TreeInput feeds mouse and key events through that tree. A MessageRecorder collects what the
 * dialog sends, and Results keeps only the entries with code 10. Later tests cover the nine-slice
 * frame and darkened background drawing, XML loading and saving, editor property pages, required
 * children and centring. CountedDialog::deleted shows that each closing deletes the dialog exactly
 * once, even when receivers re-enter OnOk or OnCancel or remove the dialog themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ControlProbe.h"
#include "FrameworkFactories.h"
#include "ImageAssets.h"
#include "LogRecorder.h"
#include "MessageRecorder.h"
#include "ParsedElement.h"
#include "RecordingRenderSystem.h"
#include "TempFolders.h"
#include "TreeInput.h"
#include "dialogs/Dialog.h"
#include "image/Image.h"
#include "model/ControlFactory.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

namespace {

using HLF::Button;
using HLF::Dialog;
using QmTest::Journal;
using QmTest::Probe;

// A dialog that counts its deletions.
class CountedDialog : public Dialog {
 public:
  // Only forwards the name; the destructor below is what the tests rely on.
  explicit CountedDialog(const std::wstring& name) : Dialog(name) {}
  // Runs on every destruction, however it happens, so a double deletion would show as a count of
  // 2.
  ~CountedDialog() override { ++deleted; }
  // One counter shared by every instance; Screen zeroes it after setup, so each Screen in a test
  // starts from 0.
  static inline int deleted = 0;
};

// A button of the dialog, at (x, y) inside it.
Button* AddButton(HLF::Control* dialog, const std::wstring& name, float x, float y) {
  // Allocated with new and handed to AddChild; the tests never free it themselves. Position is
  // relative to the dialog.
  Button* button = new Button(name);
  button->SetPosition(x, y);
  dialog->AddChild(button);
  return button;
}

// A screen-sized root with a control "below" covering it, under a 300 x
// 200 dialog at (100, 100) with OK and Cancel buttons (100 x 30) at
// (10, 160) and (190, 160) inside it; a recorder listens to the dialog.
struct Screen {
  // The input is bound to the root, so every event is routed from the top of the tree down.
  Screen() : input(&root) {
    root.SetSize(800, 600);
    // Added before the dialog, so it lies under it and catches only presses that fall outside the
    // dialog.
    below = Probe::Add(&root, &journal, L"below", 0, 0, 800, 600);
    dialog = new CountedDialog(L"dlg");
    dialog->SetPosition(100, 100);
    ok = AddButton(dialog, L"OkButton", 10, 160);
    cancel = AddButton(dialog, L"CancelButton", 190, 160);
    // OnCreated runs before the dialog joins the root, as a loaded layout would have it.
    EXPECT_TRUE(dialog->OnCreated());
    root.AddChild(dialog);
    recorder.Listen(dialog);
    // Zeroed after setup so only deletions caused by the test itself are counted.
    CountedDialog::deleted = 0;
  }

  // Closing removes the dialog from its parent before deleting it, so a dialog can be closed but
  // not yet deleted.
  bool IsOpen(const HLF::Control* control) const { return control->GetParent() != nullptr; }
  // The results the dialog sent, as "text/param".
  std::vector<std::wstring> Results() const {
    // For example, a code-10 entry with text "OK" and param 0 becomes "OK/0"; entries with other
    // codes are dropped.
    std::vector<std::wstring> results;
    for (const QmTest::MessageRecorder::Entry& entry : recorder.Entries()) {
      if (entry.code == 10) {
        results.push_back(entry.text + L"/" + std::to_wstring(entry.param));
      }
    }
    return results;
  }

  // Declared first, so it is destroyed last, after root has taken the dialog down, and never holds
  // a dangling listener.
  QmTest::MessageRecorder recorder;  // outlives the dialog
  Journal journal;
  HLF::Control root;
  Probe* below;
  CountedDialog* dialog;
  Button* ok;
  Button* cancel;
  // Declared after root, so it is constructed after it and destroyed before it.
  QmTest::TreeInput input;
};

// A freshly made dialog has a 300 x 200 size, dragging and raise-on-press on, mouse opacity off,
// and fading off with a half-transparent black colour.
TEST(DialogTest, Defaults) {
  Dialog dialog(L"box");
  EXPECT_EQ(dialog.GetTypeName(), L"dialog");
  EXPECT_EQ(dialog.GetSize(), LLF::Point(300, 200));
  EXPECT_TRUE(dialog.IsDraggable());
  EXPECT_TRUE(dialog.IsRaiseOnPress());
  EXPECT_FALSE(dialog.IsMouseOpaque());
  EXPECT_FALSE(dialog.IsFadeBackground());
  EXPECT_EQ(dialog.GetFadeBackgroundColor(), LLF::Color(0, 0, 0, 127));
  LLF::Color back, line, over, pressed;
  dialog.GetStateColors(back, line, over, pressed);
  EXPECT_EQ(back, LLF::Color(164, 164, 164, 255));
  EXPECT_EQ(line, LLF::Color(255, 255, 255, 255));
  EXPECT_EQ(over, LLF::Color(164, 164, 164, 255));
  EXPECT_EQ(pressed, LLF::Color(164, 164, 164, 255));
  // The ImageProperty base reports the dialog itself as its owner.
  EXPECT_EQ(dialog.ImageProperty::GetOwner(), &dialog);
  EXPECT_EQ(dialog.Dump(), L"Dialog: Name: box");
  for (const char* name : {"Dialog", "Control", "ImageProperty"}) {
    EXPECT_TRUE(dialog.IsKindOf(name)) << name;
  }
  // CreateInstance returns a new object that the unique_ptr deletes; the test only checks its
  // kind.
  std::unique_ptr<HLF::Control> made(dialog.CreateInstance());
  EXPECT_TRUE(made->IsKindOf("Dialog"));
}

TEST(DialogTest, ClicksInsideAreTakenClicksOutsideFallThrough) {
  Screen s;
  // In screen terms the dialog spans 100..400 by 100..300. This probe, at (100, 40) inside it and
  // 50 x 20, covers screen 200..250 by 140..160.
  Probe* inner = Probe::Add(s.dialog, &s.journal, L"inner", 100, 40, 50, 20);
  struct Case {
    const char* what;
    int x, y;
    const char* reached;
  } cases[] = {
      {"outside the dialog", 50, 50, "below:down"},
      {"on the dialog where no child lies", 300, 250, nullptr},
      {"on the dialog's edge", 400, 300, nullptr},
      {"on a child", 210, 150, "inner:down"},
  };
  // (50, 50) lies left of and above the dialog, so it reaches "below". (300, 250) is inside the
  // dialog but off the probe, so nobody records a down. (400, 300) is the far corner and still
  // counts as the dialog. (210, 150) falls inside the probe.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.journal.clear();
    s.input.Down(c.x, c.y);
    // Only "down" entries are compared, so moves or other events logged by the probes do not
    // disturb the check.
    const Journal downs = QmTest::Only(s.journal, {"down"});
    EXPECT_EQ(downs, c.reached ? Journal{c.reached} : Journal{});
    // No press, inside or outside, closes the dialog.
    EXPECT_TRUE(s.IsOpen(s.dialog));
  }
  // A press on the dialog itself makes it pressed; it is in front already.
  EXPECT_EQ(s.root.GetChild(s.root.GetChildsCount() - 1), s.dialog);
  (void)inner;
}

// Releasing Enter clicks OK: the button sends code 12, the dialog sends "OK/0", and the dialog is
// deleted, leaving only the probe under root.
TEST(DialogTest, EnterAndEscapeReleaseTheButtons) {
  {
    Screen s;
    QmTest::MessageRecorder buttons;
    buttons.Listen(s.ok);
    buttons.Listen(s.cancel);
    s.input.KeyUp(LLF::KEY_ENTER);
    EXPECT_EQ(buttons.Codes(), (std::vector<std::string>{"OkButton:12"}));
    EXPECT_EQ(s.Results(), (std::vector<std::wstring>{L"OK/0"}));
    // The result entry carries zero in both its primary and secondary fields.
    EXPECT_EQ(s.recorder.Entries().back().primary, 0);
    EXPECT_EQ(s.recorder.Entries().back().secondary, 0);
    EXPECT_EQ(CountedDialog::deleted, 1);
    EXPECT_EQ(s.root.GetChildsCount(), 1);
  }
  {
    Screen s;
    s.input.KeyDown(LLF::KEY_ESCAPE);  // only the release counts
    EXPECT_TRUE(s.Results().empty());
    s.input.KeyUp(LLF::KEY_ESCAPE);
    EXPECT_EQ(s.Results(), (std::vector<std::wstring>{L"CANCEL/1"}));
  }
  {
    // Without a Cancel button Escape does nothing; a disabled OK button
    // is not clicked.
    Screen s;
    // Removing with true deletes the button, and the dialog then reports no Cancel button.
    s.dialog->RemoveChild(s.cancel, true);
    EXPECT_EQ(s.dialog->GetCancelButton(), nullptr);
    s.ok->SetEnabled(false);
    // Escape finds no Cancel button, and Enter meets a disabled OK, so neither sends a result.
    s.input.KeyUp(LLF::KEY_ESCAPE);
    s.input.KeyUp(LLF::KEY_ENTER);
    EXPECT_TRUE(s.Results().empty());
    EXPECT_TRUE(s.IsOpen(s.dialog));
    EXPECT_EQ(CountedDialog::deleted, 0);
  }
}

// The OK button covers screen 110..210 by 260..290, so a press and release at (150, 270) clicks
// it.
TEST(DialogTest, AClickOnOkClosesTheDialogAfterItsResult) {
  Screen s;
  // The dialog is still whole while its receivers hear the result.
  int childrenWhenHeard = -1;
  // Runs while the result is being delivered; a count of 2 shows that OK and Cancel are still
  // children at that moment.
  s.recorder.action = [&](const LLF::Message&) { childrenWhenHeard = s.dialog->GetChildsCount(); };
  s.input.Down(150, 270);
  s.input.Up(150, 270);
  EXPECT_EQ(s.Results(), (std::vector<std::wstring>{L"OK/0"}));
  EXPECT_EQ(childrenWhenHeard, 2);
  EXPECT_EQ(CountedDialog::deleted, 1);
}

// A click and Enter arriving in one frame, and a receiver that closes the
// dialog again from inside the result, give one result; the dialog is
// deleted once, at the safe point.
TEST(DialogTest, OneResultPerDialog) {
  {
    // Send delivers without reaching the safe point, so after the release the dialog is detached
    // but not deleted until SafePoint below.
    Screen s;
    s.input.Send(LLF::WMSG_BUTTON_DOWN, 1, 150, 270);
    s.input.Send(LLF::WMSG_BUTTON_UP, 1, 150, 270);
    EXPECT_FALSE(s.IsOpen(s.dialog));
    EXPECT_EQ(CountedDialog::deleted, 0);  // its button is still on the stack
    // Enter, OnOk and OnCancel on a dialog that is already closing add no second result.
    s.input.Send(LLF::WMSG_KEY_UP, LLF::KEY_ENTER, 0, 0);
    s.dialog->OnOk();
    s.dialog->OnCancel();
    // The deferred deletion happens here, exactly once.
    s.input.SafePoint();
    EXPECT_EQ(s.Results(), (std::vector<std::wstring>{L"OK/0"}));
    EXPECT_EQ(CountedDialog::deleted, 1);
  }
  {
    Screen s;
    // A receiver that closes again from inside the result delivery is ignored; only the first OK
    // counts.
    s.recorder.action = [&](const LLF::Message&) {
      s.dialog->OnCancel();
      s.dialog->OnOk();
    };
    s.input.KeyUp(LLF::KEY_ENTER);
    EXPECT_EQ(s.Results(), (std::vector<std::wstring>{L"OK/0"}));
    EXPECT_EQ(CountedDialog::deleted, 1);
  }
  {
    // Without a parent a dialog cannot close.
    CountedDialog loose(L"loose");
    QmTest::MessageRecorder recorder;
    recorder.Listen(&loose);
    // With no parent, OnOk sends nothing and does not mark the dialog as closing.
    loose.OnOk();
    EXPECT_TRUE(recorder.Entries().empty());
    EXPECT_FALSE(loose.IsClosing());
  }
}

// An opener that removes and deletes the dialog itself on the result, as
// openers were once told to: still one deletion, and nothing touches the
// dialog after it.
TEST(DialogTest, AnOpenerThatDeletesTheDialogItself) {
  // Covers both paths: a result triggered by a key routed through the tree, and OnOk called
  // directly.
  for (bool inDelivery : {true, false}) {
    SCOPED_TRACE(inDelivery ? "from a click" : "from code");
    Screen s;
    // The receiver deletes the dialog while the result is being delivered; the count of 1
    // afterwards shows it is not deleted a second time.
    s.recorder.action = [&](const LLF::Message&) { s.root.RemoveChild(s.dialog, true); };
    if (inDelivery) {
      s.input.KeyUp(LLF::KEY_ENTER);
    } else {
      s.dialog->OnOk();
    }
    // Runs any deferred deletion, so a second one would show in the count.
    QmTest::TreeInput::SafePoint();
    EXPECT_EQ(s.Results(), (std::vector<std::wstring>{L"OK/0"}));
    EXPECT_EQ(CountedDialog::deleted, 1);
    // Only the probe remains under root.
    EXPECT_EQ(s.root.GetChildsCount(), 1);
  }
}

TEST(DialogTest, AChildDialogBlocksItsParent) {
  Screen s;
  QmTest::MessageRecorder parentButtons;
  parentButtons.Listen(s.ok);
  CountedDialog* child = new CountedDialog(L"child");
  // In screen terms the child covers 200..350 by 110..210, so the parent's OK button at 110..210
  // by 260..290 lies outside it.
  child->SetPosition(100, 10);
  child->SetSize(150, 100);
  Button* childOk = AddButton(child, L"OkButton", 10, 60);
  ASSERT_TRUE(child->OnCreated());
  QmTest::MessageRecorder childRecorder;
  childRecorder.Listen(child);
  // While a child dialog is shown, the parent stops being draggable.
  ASSERT_TRUE(s.dialog->ShowChildDialog(child));
  EXPECT_EQ(s.dialog->GetChildDialog(), child);
  EXPECT_FALSE(s.dialog->IsDraggable());

  // The parent's OK button lies outside the child dialog: not reached.
  s.input.Down(150, 270);
  s.input.Up(150, 270);
  EXPECT_TRUE(parentButtons.Entries().empty());
  EXPECT_TRUE(s.Results().empty());

  // Enter closes only the child.
  s.input.KeyUp(LLF::KEY_ENTER);
  // Enter reaches only the child's OkButton: the child sends one OK and is deleted, and the parent
  // is unblocked and draggable again.
  ASSERT_EQ(childRecorder.Entries().size(), 1u);
  EXPECT_EQ(childRecorder.Entries()[0].text, L"OK");
  EXPECT_TRUE(s.Results().empty());
  EXPECT_TRUE(s.IsOpen(s.dialog));
  EXPECT_EQ(CountedDialog::deleted, 1);
  EXPECT_EQ(s.dialog->GetChildDialog(), nullptr);
  EXPECT_TRUE(s.dialog->IsDraggable());
  (void)childOk;

  // Unblocked, the parent takes its own keys and clicks again.
  s.input.Down(150, 270);
  s.input.Up(150, 270);
  // Codes({12}) keeps only code-12 entries, so other messages from the button are ignored.
  EXPECT_EQ(parentButtons.Codes({12}), (std::vector<std::string>{"OkButton:12"}));
  EXPECT_EQ(s.Results(), (std::vector<std::wstring>{L"OK/0"}));
}

TEST(DialogTest, AChildDialogDeletedByItsOpenerUnblocksIt) {
  Screen s;
  // No layout and no OnCreated; plain removal is enough to clear the parent's link.
  Dialog* child = new Dialog(L"child");
  ASSERT_TRUE(s.dialog->ShowChildDialog(child));
  // Deleting the child directly, without closing it, still unblocks the parent, so Enter then
  // closes the parent.
  s.dialog->RemoveChild(child, true);
  EXPECT_EQ(s.dialog->GetChildDialog(), nullptr);
  EXPECT_TRUE(s.dialog->IsDraggable());
  s.input.KeyUp(LLF::KEY_ENTER);
  EXPECT_EQ(s.Results(), (std::vector<std::wstring>{L"OK/0"}));
}

// ---------------------------------------------------------------------------
// Drawing

struct Piece {
  // A drawn rectangle in the dialog's local coordinates.
  float x, y, w, h;
};

// A piece's extent is the image cell size times the draw scale. In the 300 x 200 case the centre
// piece is 280 x 180 and starts at 10.
std::vector<Piece> ImagePieces(const QmTest::RecordingRenderSystem& rs) {
  std::vector<Piece> pieces;
  for (const QmTest::DrawCall& call : rs.Calls(QmTest::DrawCall::kImage)) {
    const float cellWidth = static_cast<float>(call.image->GetCellWidth());
    const float cellHeight = static_cast<float>(call.image->GetCellHeight());
    const HLF::ImageDrawParams& p = call.imageParams;
    pieces.push_back({p.position.x, p.position.y, cellWidth * p.scale.x, cellHeight * p.scale.y});
  }
  return pieces;
}

TEST(DialogTest, NineSliceFrameCoversTheDialogExactly) {
  QmTest::ImageAssets images;
  images.Add(L"frame", 30, 30, 3, 3);
  images.Add(L"plain", 40, 20, 1, 1);
  // 300 x 200 is the ordinary case; 31 x 47 has odd sizes; 20 x 20 leaves room for the corners and
  // edges only.
  for (const LLF::Point size : {LLF::Point(300, 200), LLF::Point(31, 47), LLF::Point(20, 20)}) {
    SCOPED_TRACE(testing::PrintToString(std::make_pair(size.x, size.y)));
    Dialog dialog;
    dialog.SetPosition(7, 9);
    ASSERT_TRUE(dialog.SetImage(L"frame"));
    dialog.SetSize(size);
    dialog.SetAlpha(200);
    QmTest::RecordingRenderSystem rs;
    dialog.Render(&rs, nullptr);
    const std::vector<QmTest::DrawCall> calls = rs.Calls(QmTest::DrawCall::kImage);
    const std::vector<Piece> pieces = ImagePieces(rs);
    // Every pixel of the dialog lies in exactly one piece.
    std::vector<int> cover(static_cast<size_t>(size.x * size.y), 0);
    for (const Piece& piece : pieces) {
      for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
          // Sampling at the pixel centre means pieces that meet on a fractional edge still count
          // each pixel once.
          const float cx = x + 0.5f;
          const float cy = y + 0.5f;
          if (piece.x <= cx && cx < piece.x + piece.w && piece.y <= cy && cy < piece.y + piece.h) {
            ++cover[static_cast<size_t>(y * size.x + x)];
          }
        }
      }
      // Each piece must stay inside the dialog; the 0.001 margin allows for float rounding at the
      // far edges.
      EXPECT_GE(piece.x, 0.0f);
      EXPECT_GE(piece.y, 0.0f);
      EXPECT_LE(piece.x + piece.w, static_cast<float>(size.x) + 0.001f);
      EXPECT_LE(piece.y + piece.h, static_cast<float>(size.y) + 0.001f);
    }
    // Gaps would leave a 0 and overlaps a 2, so both fail here.
    EXPECT_TRUE(std::all_of(cover.begin(), cover.end(), [](int n) { return n == 1; }));
    for (const QmTest::DrawCall& call : calls) {
      EXPECT_EQ(call.imageParams.alpha, 200);
      // Under the dialog's transform.
      EXPECT_EQ(call.Map(0, 0), LLF::Vector2(7, 9));
    }
    // Draw order and centre geometry are checked only in the 300 x 200 case.
    if (size.x == 300) {
      // Rows top to bottom, each left to right: cell = column, loop = row.
      ASSERT_EQ(calls.size(), 9u);
      for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(calls[i].imageParams.cell, i % 3);
        EXPECT_EQ(calls[i].imageParams.loop, i / 3);
      }
      EXPECT_FLOAT_EQ(pieces[4].x, 10.0f);
      EXPECT_FLOAT_EQ(pieces[4].w, 280.0f);
      EXPECT_FLOAT_EQ(pieces[4].h, 180.0f);
    }
  }

  // Any other frame image is drawn as it is, once.
  Dialog plain;
  ASSERT_TRUE(plain.SetImage(L"plain"));
  plain.SetSize(300, 200);
  QmTest::RecordingRenderSystem rs;
  plain.Render(&rs, nullptr);
  ASSERT_EQ(rs.Calls(QmTest::DrawCall::kImage).size(), 1u);
  EXPECT_EQ(rs.Calls(QmTest::DrawCall::kImage)[0].imageParams.scale, LLF::Vector2(1.0f, 1.0f));
}

TEST(DialogTest, DarkenedBackground) {
  QmTest::ImageAssets images;
  images.Add(L"frame", 30, 30, 3, 3);
  // With full alpha the fill uses the colour's alpha of 127. At alpha 128 it is 127 × 128 / 255 =
  // 63.75, expected as 64. Zero alpha, fading off, or an inactive dialog draw no fill.
  struct Case {
    uint8_t alpha;
    bool fade;
    bool active;
    int fillAlpha;  // -1: no background
  } cases[] = {
      {255, true, true, 127}, {128, true, true, 64},  {0, true, true, -1},
      {255, false, true, -1}, {255, true, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.alpha) << " fade " << c.fade << " active " << c.active);
    HLF::Control root;
    // The root draws nothing, so only the dialog's own calls are recorded.
    root.SetRenderable(false);
    Dialog* dialog = new Dialog();
    dialog->SetImage(L"frame");
    dialog->SetPosition(50, 60);
    root.AddChild(dialog);
    dialog->SetFadeBackground(c.fade);
    dialog->SetAlpha(c.alpha);
    if (!c.active) {
      root.AddChild(new HLF::Control());  // deactivates the dialog
      // The extra control draws nothing either; its presence above the dialog is what matters.
      root.GetChild(1)->SetRenderable(false);
    }
    // The parent's alpha does not dim the background further.
    LLF::Transform parent(LLF::Matrix4::Identity(), 100);
    QmTest::RecordingRenderSystem rs;
    dialog->Render(&rs, &parent);
    const std::vector<QmTest::DrawCall> fills = rs.Fills();
    if (c.fillAlpha < 0) {
      EXPECT_TRUE(fills.empty());
      continue;
    }
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, LLF::Color(0, 0, 0, static_cast<uint8_t>(c.fillAlpha)));
    const LLF::RectF& r = fills[0].rect;
    // The fill is a fixed square from -100000 spanning 200000, so it covers the screen wherever
    // the dialog stands.
    EXPECT_EQ(std::vector<float>({r.x, r.y, r.width, r.height}),
              std::vector<float>({-100000.0f, -100000.0f, 200000.0f, 200000.0f}));
    // Drawn before the frame, under the dialog's transform.
    EXPECT_EQ(rs.Calls()[1].kind, QmTest::DrawCall::kFillRect);
    // The fill's origin maps to the dialog's position (50, 60).
    EXPECT_EQ(fills[0].Map(0, 0), LLF::Vector2(50, 60));
  }
}

// ---------------------------------------------------------------------------
// Layouts

const char kEffects[] =
    "<effects>\n"
    "  <effect name=\"Show\"><fader type=\"FADEOUT\" duration=\"0.5\" /></effect>\n"
    "  <effect name=\"Hide\"><fader type=\"FADEIN\" duration=\"0.5\" /></effect>\n"
    "</effects>\n";

TEST(DialogTest, LoadedFromALayout) {
  QmTest::TempFolders folders;
  // The effects file must exist under the program folder before the layout that names it is
  // loaded.
  folders.WriteProgramFile("scripts/effects.xml", kEffects);
  QmTest::FrameworkFactories factories;
  QmTest::ImageAssets images;
  images.Add(L"frame", 30, 30, 3, 3);
  std::unique_ptr<HLF::Control> made(HLF::ControlFactory::GetInstance().LoadObjectFromXmlText(
      L"<dialog name=\"ask\" imageName=\"frame\" size=\"320,240\" fadeBackground=\"true\" "
      L"fadeBackgroundColor=\"10,20,30,40\" effectsFile=\"scripts/effects.xml\" showEffect=\"Show\" "
      L"hideEffect=\"Hide\">"
      L"<button name=\"OkButton\" pos=\"10,200\" />"
      L"<label name=\"CancelButton\" pos=\"200,200\" />"
      L"</dialog>"));
  // The factory builds from the root tag; a null result here means it did not produce a Dialog.
  Dialog* dialog = dynamic_cast<Dialog*>(made.get());
  ASSERT_NE(dialog, nullptr);
  // The image is read before the size: the size stands.
  EXPECT_EQ(dialog->GetSize(), LLF::Point(320, 240));
  EXPECT_TRUE(dialog->IsFadeBackground());
  EXPECT_EQ(dialog->GetFadeBackgroundColor(), LLF::Color(10, 20, 30, 40));
  // OkButton and CancelButton are found by name and class; the label named CancelButton is not
  // accepted.
  ASSERT_NE(dialog->GetOkButton(), nullptr);
  EXPECT_EQ(dialog->GetOkButton()->GetName(), L"OkButton");
  EXPECT_EQ(dialog->GetCancelButton(), nullptr);  // a label is no button
  // Both effects run from the start.
  EXPECT_EQ(dialog->GetEffectsCount(), 2);
  std::wstring file, show, hide;
  dialog->GetEffects(file, show, hide);
  EXPECT_EQ(file + L"|" + show + L"|" + hide, L"scripts/effects.xml|Show|Hide");

  dialog->SetAlpha(255);  // the show effect starts the dialog unseen
  // Attributes are written in a fixed order, and children are saved too (2 here).
  std::unique_ptr<LLF::XmlElement> saved(dialog->SaveToXml());
  std::vector<std::wstring> attributes = QmTest::AttributeTexts(*saved);
  EXPECT_EQ(attributes, (std::vector<std::wstring>{L"name=ask", L"size=320,240", L"pos=0,0",
                                                   L"effectsFile=scripts/effects.xml", L"showEffect=Show",
                                                   L"hideEffect=Hide", L"fadeBackground=true",
                                                   L"fadeBackgroundColor=10,20,30,40", L"imageName=frame"}));
  EXPECT_EQ(saved->GetChildsCount(), 2);

  // A frame set to another cell still writes no cell or loop.
  dialog->SetCell(2);
  dialog->SetLoop(1);
  saved.reset(dialog->SaveToXml());
  // A nine-slice frame writes neither cell nor loop, whatever values are set.
  EXPECT_EQ(saved->GetAttribute(std::wstring(L"imageCell")), nullptr);
  EXPECT_EQ(saved->GetAttribute(std::wstring(L"imageLoop")), nullptr);

  // Names without their file are not read.
  made.reset(HLF::ControlFactory::GetInstance().LoadObjectFromXmlText(
      L"<dialog showEffect=\"Show\" fadeBackground=\"yes\" />"));
  // A show effect without an effects file loads no effect, and "yes" does not switch fading on.
  dialog = dynamic_cast<Dialog*>(made.get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetEffectsCount(), 0);
  EXPECT_FALSE(dialog->IsFadeBackground());
  saved.reset(dialog->SaveToXml());
  // With nothing set, only size and position are written; fading off writes nothing.
  EXPECT_EQ(QmTest::AttributeTexts(*saved), (std::vector<std::wstring>{L"size=300,200", L"pos=0,0"}));
}

TEST(DialogTest, EditorPages) {
  QmTest::TempFolders folders;
  folders.WriteProgramFile("scripts/effects.xml", kEffects);
  QmTest::FrameworkFactories factories;
  Dialog dialog;
  std::vector<HLF::PropertyGroup> pages;
  // Pages come in the order control, dialog, image; the dialog page starts empty and shows the
  // default fade colour.
  dialog.FillPropertyGrid(pages);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].title, L"Control properties");
  EXPECT_EQ(pages[1].title, L"Dialog properties");
  EXPECT_EQ(pages[2].title, L"Image properties");
  std::vector<std::wstring> rows;
  for (const HLF::PropertyEntry& entry : pages[1].entries) {
    rows.push_back(entry.label + L"=" + entry.value);
  }
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"Effect file=", L"Show effect=", L"Hide effect=",
                                             L"Fade background=false", L"Fade color=0,0,0,127"}));
  EXPECT_TRUE(dialog.SetPropertyFromEditor(L"Dialog properties", L"Effect file", L"scripts/effects.xml"));
  // A file alone loads nothing until an effect name is given; naming the show effect then gives
  // one effect.
  EXPECT_EQ(dialog.GetEffectsCount(), 0);  // no effect named yet
  EXPECT_TRUE(dialog.SetPropertyFromEditor(L"Dialog properties", L"Show effect", L"Show"));
  EXPECT_EQ(dialog.GetEffectsCount(), 1);
  EXPECT_TRUE(dialog.SetPropertyFromEditor(L"Dialog properties", L"Fade background", L"true"));
  EXPECT_TRUE(dialog.SetPropertyFromEditor(L"Dialog properties", L"Fade color", L"1,2,3,4"));
  EXPECT_TRUE(dialog.IsFadeBackground());
  EXPECT_EQ(dialog.GetFadeBackgroundColor(), LLF::Color(1, 2, 3, 4));
  // Pages other than the dialog's still reach the base Control handling.
  EXPECT_TRUE(dialog.SetPropertyFromEditor(L"Control properties", L"Name", L"renamed"));
  EXPECT_EQ(dialog.GetName(), L"renamed");
}

// A dialog class with two required children, in this order: "TextLabel", a
// label, and "CloseButton", a button.
class NoticeDialog : public Dialog {
 public:
  // The tag is what the factory matches against "<noticedlg>" once a prototype is registered.
  NoticeDialog() { _tag = L"noticedlg"; }
  Control* CreateInstance() const override { return new NoticeDialog(); }
  // The && stops at the first missing child, so at most one error line is logged, and
  // Dialog::OnCreated runs only when both children are found.
  bool OnCreated() override {
    return RequireChild(text, L"NoticeDialog", L"TextLabel", "Label") &&
           RequireChild(close, L"NoticeDialog", L"CloseButton", "Button") && Dialog::OnCreated();
  }
  HLF::Label* text = nullptr;
  Button* close = nullptr;
};

TEST(DialogTest, RequiredChildren) {
  QmTest::FrameworkFactories factories;
  // Registers a prototype so the factory can build NoticeDialog from XML.
  HLF::ControlFactory::GetInstance().Register(new NoticeDialog());
  const std::wstring labelLine = L"Error: NoticeDialog dialog must have control TextLabel of class Label.";
  const std::wstring buttonLine =
      L"Error: NoticeDialog dialog must have control CloseButton of class Button.";
  struct Case {
    const char* what;
    std::wstring children;
    const std::wstring* line;
  } cases[] = {
      {"both there", L"<label name=\"TextLabel\" /><button name=\"CloseButton\" />", nullptr},
      {"the label missing", L"<button name=\"CloseButton\" />", &labelLine},
      {"the label a button", L"<button name=\"TextLabel\" /><button name=\"CloseButton\" />", &labelLine},
      // A label naming a sound that is not loaded is made without it.
      {"the label's sound not loaded",
       L"<label name=\"TextLabel\" soundName=\"nosuch\" /><button name=\"CloseButton\" />", nullptr},
      {"the button missing", L"<label name=\"TextLabel\" />", &buttonLine},
      {"nothing there: the first lookup ends it", L"", &labelLine},
      {"the later of two of that name that fits",
       L"<label name=\"TextLabel\" /><button name=\"TextLabel\" /><button name=\"CloseButton\" />", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QmTest::LogRecorder log;
    std::unique_ptr<HLF::Control> made(HLF::ControlFactory::GetInstance().LoadObjectFromXmlText(
        L"<noticedlg>" + c.children + L"</noticedlg>"));
    // A failure logs exactly one "must have control" line; a success logs none.
    EXPECT_EQ(log.Count(L"must have control"), c.line ? 1 : 0);
    if (c.line) {
      EXPECT_EQ(log.Count(*c.line), 1);
      // When OnCreated fails, the factory returns null.
      EXPECT_EQ(made, nullptr);
      continue;
    }
    NoticeDialog* notice = dynamic_cast<NoticeDialog*>(made.get());
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->text, nullptr);
    // With a label and a button both named TextLabel, the label is the one bound.
    EXPECT_TRUE(notice->text->IsKindOf("Label"));
    EXPECT_NE(notice->close, nullptr);
  }
}

// (640 − 301) / 2 = 169.5 and (480 − 200) / 2 = 140, so odd sizes keep a half pixel.
TEST(DialogTest, CenterOnParent) {
  HLF::Control parent;
  parent.SetSize(640, 480);
  Dialog* dialog = new Dialog();
  dialog->SetSize(301, 200);
  parent.AddChild(dialog);
  dialog->CenterOnParent();
  EXPECT_EQ(dialog->GetPosition(), LLF::Vector2(169.5f, 140.0f));
  // A parent that draws nothing of its own gives way to the screen.
  parent.SetRenderable(false);
  // The new values match an 800 x 600 screen: (800 − 301) / 2 = 249.5 and (600 − 200) / 2 = 200.
  dialog->CenterOnParent();
  EXPECT_EQ(dialog->GetPosition(), LLF::Vector2(249.5f, 200.0f));
}

}  // namespace
