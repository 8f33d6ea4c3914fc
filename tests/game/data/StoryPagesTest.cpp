// The story pages of the generated data folder as a player reads them: each
// day's closing page shows how that day ends in a picture of its own, not
// the opening page's picture again, and the last day's closing page reads
// as the end of the voyage, the page after which the menu comes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessVoyage.h"
#include "core/StringUtils.h"
#include "image/CodecPng.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "math/Color.h"
#include "model/XmlDocEx.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace QmTest {
namespace {

class StoryPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = GeneratedDataFolder();
    png = LLF::ImagesManager::GetInstance().RegisterCodec(&LLF::CodecPng::GetInstance());
    ASSERT_TRUE(story.LoadFromFile(LLF::FromOsPath(folder + "scripts/dialogs/story.xml")));
    LLF::XmlDoc levels;
    ASSERT_TRUE(levels.LoadFromFile(LLF::FromOsPath(folder + "scripts/game/levels.xml")));
    LLF::XmlElement* list = levels.GetRoot()->FindChild(L"gamelevels");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->GetChildsCount(); ++i) days += list->GetChild(i)->IsComment() ? 0 : 1;
    ASSERT_GT(days, 1);
  }
  void TearDown() override {
    if (png) LLF::ImagesManager::GetInstance().UnregisterCodec(&LLF::CodecPng::GetInstance());
  }

  LLF::XmlElement* Page(int day, const wchar_t* name) {
    LLF::XmlElement* section = story.GetRoot()->GetChildByPath(L"game/day" + LLF::ToString(day));
    return section ? HLF::XmlDocEx::FindNamedChild(*section, name) : nullptr;
  }
  // The pictures a page shows on its sheet (the page's own image, the
  // parchment, left out): every imageName below it.
  static void Pictures(LLF::XmlElement& element, std::vector<std::wstring>& names) {
    for (int i = 0; i < element.GetChildsCount(); ++i) {
      LLF::XmlElement& child = *element.GetChild(i);
      const std::wstring name = child.GetAttribute(L"imageName", std::wstring()).GetValue();
      if (!name.empty()) names.push_back(name);
      Pictures(child, names);
    }
  }
  // Every label's text of a page, in the order they come in.
  static void Texts(LLF::XmlElement& element, std::vector<std::wstring>& texts) {
    for (int i = 0; i < element.GetChildsCount(); ++i) {
      LLF::XmlElement& child = *element.GetChild(i);
      if (child.GetName() == L"label")
        texts.push_back(child.GetAttribute(L"text", std::wstring()).GetValue());
      Texts(child, texts);
    }
  }
  // The picture of a day's asset list by its name.
  std::unique_ptr<LLF::Image> Picture(int day, const std::wstring& name) {
    LLF::XmlElement* list = story.GetRoot()->GetChildByPath(L"game/assets/day" + LLF::ToString(day));
    LLF::XmlElement* image = list ? HLF::XmlDocEx::FindNamedChild(*list, name) : nullptr;
    const std::wstring src = image ? image->GetAttribute(L"src", std::wstring()).GetValue() : std::wstring();
    if (src.empty()) return nullptr;
    return std::unique_ptr<LLF::Image>(
        LLF::CodecPng::GetInstance().LoadFromFile(LLF::FromOsPath(folder) + src));
  }
  // How far apart two pictures look: the mean difference of their
  // channels, 0 to 255 (255 for pictures of different sizes).
  static double Apart(const LLF::Image& a, const LLF::Image& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return 255.0;
    double sum = 0.0;
    for (unsigned y = 0; y < a.GetHeight(); ++y) {
      for (unsigned x = 0; x < a.GetWidth(); ++x) {
        LLF::Color p, q;
        a.GetPixel(&p, int(x), int(y));
        b.GetPixel(&q, int(x), int(y));
        sum += std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b));
      }
    }
    return sum / (3.0 * a.GetWidth() * a.GetHeight());
  }

  std::string folder;
  bool png = false;
  LLF::XmlDoc story;
  int days = 0;
};

TEST_F(StoryPagesTest, EachDayEndsInAPictureOfItsOwn) {
  for (int day = 1; day <= days; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    LLF::XmlElement* opening = Page(day, L"prestory");
    LLF::XmlElement* closing = Page(day, L"poststory");
    ASSERT_TRUE(opening && closing);
    std::vector<std::wstring> starts, ends;
    Pictures(*opening, starts);
    Pictures(*closing, ends);
    ASSERT_FALSE(ends.empty()) << "the closing page shows no picture";
    for (const std::wstring& end : ends) {
      const std::unique_ptr<LLF::Image> seen = Picture(day, end);
      ASSERT_TRUE(seen) << LLF::WideToAnsi(end) << " is not a picture of the day's list";
      for (const std::wstring& start : starts) {
        EXPECT_NE(start, end) << "the closing page shows the opening page's " << LLF::WideToAnsi(end);
        const std::unique_ptr<LLF::Image> first = Picture(day, start);
        ASSERT_TRUE(first) << LLF::WideToAnsi(start);
        // Not the same picture again under another name either.
        EXPECT_GT(Apart(*first, *seen), 20.0)
            << LLF::WideToAnsi(start) << " and " << LLF::WideToAnsi(end) << " look alike";
      }
    }
  }
}

TEST_F(StoryPagesTest, TheLastClosingPageEndsTheVoyage) {
  const auto says = [](const std::vector<std::wstring>& texts, const std::wstring& words) {
    for (const std::wstring& text : texts) {
      if (text.find(words) != std::wstring::npos) return true;
    }
    return false;
  };
  for (int day = 1; day <= days; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    LLF::XmlElement* closing = Page(day, L"poststory");
    ASSERT_NE(closing, nullptr);
    std::vector<std::wstring> texts;
    Texts(*closing, texts);
    ASSERT_GE(texts.size(), 3u);
    if (day < days) {
      EXPECT_FALSE(says(texts, L"The End")) << "a day that leads on to the next";
      continue;
    }
    // The voyage's last words, and no promise of more: after this page
    // the menu comes, and its last line (the hint) says so.
    EXPECT_TRUE(says(texts, L"The End"));
    EXPECT_FALSE(says(texts, L"go on")) << "nothing follows the last page but the menu";
    EXPECT_NE(texts.back().find(L"menu"), std::wstring::npos) << LLF::WideToAnsi(texts.back());
  }
}

}  // namespace
}  // namespace QmTest
