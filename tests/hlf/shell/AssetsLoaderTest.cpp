// The asset loader: its lists, its message sequence delivered on the main
// thread, and a loader destroyed while it runs. These tests also run under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "FileBytes.h"
#include "LogRecorder.h"
#include "MessageRecorder.h"
#include "TestEnv.h"
#include "core/StringUtils.h"
#include "image/CodecPng.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "shell/AssetsLoader.h"
#include "xml/XmlElement.h"

namespace {

// Each test gets a fresh temporary folder holding one 8x4 RGBA picture, saved through the PNG
// codec. Its bytes are kept so that Picture can copy them under other names without encoding
// again. TearDown cleans up the shared images manager and unregisters the codec, so every test
// starts from the same singleton state.
class AssetsLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing slash lets file names be appended directly.
    folder = QmTest::NewTempFolder("assets") + "/";
    LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();
    // The codec is registered before the save below, which goes through the manager.
    images.RegisterCodec(&LLF::CodecPng::GetInstance());
    LLF::Image picture(8, 4, LLF::IMGFORMAT_R8G8B8A8);
    ASSERT_TRUE(images.SaveImage(&picture, LLF::FromOsPath(folder + "pic.png")));
    png = QmTest::ReadBytes(folder + "pic.png");
  }

  void TearDown() override {
    LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();
    images.CleanupEverything(true);
    images.UnregisterCodec(&LLF::CodecPng::GetInstance());
  }

  // A picture file under the name; its path as the lists write it.
  std::string Picture(const std::string& name) {
    // Every picture gets the same bytes, so each one made here is 8 pixels wide and 4 tall.
    QmTest::WriteBytes(folder + name + ".png", png);
    return folder + name + ".png";
  }

  // An asset-list file holding the text inside game / assets.
  std::wstring ListFile(const std::string& lists) {
    // Each call overwrites lists.xml, so a test writes all of its lists in one call.
    QmTest::WriteBytes(folder + "lists.xml", "<game><assets>" + lists + "</assets></game>");
    return LLF::FromOsPath(folder + "lists.xml");
  }

  std::string folder;
  std::string png;
};

// Five items are counted: a, b and the video in FIRST, then c and the comment in SECOND. Progress
// messages carry 1..5 over 5, and the text is the index of the list in progress. The final done
// message carries 5 over 5 and the text "2", the number of lists.
TEST_F(AssetsLoaderTest, ProgressArrivesInOrderOnTheMainThread) {
  const std::wstring file =
      ListFile("<FIRST><image name=\"a\" src=\"" + Picture("a") + "\" cells=\"2\" loops=\"2\" />" +
               "<image name=\"b\" src=\"" + Picture("b") + "\" /><video src=\"clip.avi\" /></FIRST>" +
               "<SECOND><image name=\"c\" src=\"" + Picture("c") + "\" /><!-- counted too --></SECOND>");
  HLF::AssetsLoader loader;
  ASSERT_TRUE(loader.AddListFromFile(file, L"FIRST"));
  ASSERT_TRUE(loader.AddListFromFile(file, L"SECOND"));
  QmTest::MessageRecorder recorder;
  recorder.Listen(&loader);
  std::vector<std::thread::id> threads;
  // Records the thread of each delivery, to check below that every message reached the receiver on
  // the test's own thread.
  recorder.action = [&threads](const LLF::Message&) { threads.push_back(std::this_thread::get_id()); };

  ASSERT_TRUE(loader.Start(0));
  loader.Wait();
  EXPECT_TRUE(recorder.Entries().empty()) << "nothing reaches a receiver from the loader's thread";
  // Six messages: five progress messages and one done.
  EXPECT_EQ(loader.GetQueuedCount(), 6u);
  EXPECT_EQ(HLF::AssetsLoader::DeliverAllQueued(), 6u);

  const auto& got = recorder.Entries();
  ASSERT_EQ(got.size(), 6u);
  const wchar_t* const texts[] = {L"0", L"0", L"0", L"1", L"1", L"2"};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].code, i < 5 ? HLF::ASSETS_MSG_PROGRESS : HLF::ASSETS_MSG_DONE);
    EXPECT_EQ(got[i].param, 0);
    // For example, entry 3 is the fourth item, c's list SECOND, so it carries primary 4 and text
    // "1".
    EXPECT_EQ(got[i].primary, i < 5 ? i + 1 : 5);
    EXPECT_EQ(got[i].secondary, 5);
    EXPECT_EQ(got[i].text, texts[i]);
    EXPECT_EQ(threads[i], std::this_thread::get_id());
  }
  EXPECT_FALSE(loader.IsLoadFailed()) << "an unknown element is no failure";

  LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();
  LLF::Image* a = images.FindResource(L"a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetCellsCount(), 2u);
  EXPECT_EQ(a->GetLoopsCount(), 2u);
  EXPECT_EQ(a->GetRenderData(), nullptr) << "loaded without render data";
  EXPECT_NE(images.FindResource(L"c"), nullptr);

  // A second run over the same lists shares what is loaded; one unload
  // per run releases it all.
  ASSERT_TRUE(loader.Start(0));
  loader.Wait();
  // The instance's own delivery gives the same six as the static one that delivers for every
  // loader.
  EXPECT_EQ(loader.DeliverQueued(), 6u);
  // Each run took its own hold on the images, so the first unload leaves "a" in place and the
  // second removes it.
  loader.UnloadAssets();
  EXPECT_NE(images.FindResource(L"a"), nullptr);
  loader.UnloadAssets();
  EXPECT_EQ(images.FindResource(L"a"), nullptr);
  EXPECT_EQ(images.FindResource(L"c"), nullptr);
  EXPECT_EQ(loader.GetLists().size(), 2u) << "unloading keeps the lists";
}

// A failed item marks the run and the rest still loads; cells and loops
// below 1 become 1, past the picture's pixels as many as it has, each
// with one line naming the list's file.
TEST_F(AssetsLoaderTest, FailuresAndBadCellCounts) {
  // The list has four items: a missing picture, out-of-range counts, a missing font, and counts
  // too large to parse as int.
  const std::wstring file =
      ListFile("<L><image name=\"gone\" src=\"" + folder + "none.png\" />" + "<image name=\"bad\" src=\"" +
               Picture("bad") + "\" cells=\"0\" loops=\"-3\" /><font name=\"f\" src=\"" + folder +
               "none.xml\" /><image name=\"huge\" src=\"" + Picture("huge") +
               "\" cells=\"99999999999\" loops=\"1e308\" /></L>");
  HLF::AssetsLoader loader;
  ASSERT_TRUE(loader.SetListFromFile(file, L"L"));
  QmTest::MessageRecorder recorder;
  recorder.Listen(&loader);
  QmTest::LogRecorder log;
  ASSERT_TRUE(loader.Start(0));
  loader.Wait();
  HLF::AssetsLoader::DeliverAllQueued();
  // Four progress messages share one code and the done message has another, so failed items still
  // send their progress.
  EXPECT_EQ(recorder.Codes(), (std::vector<std::string>{"?:0", "?:0", "?:0", "?:0", "?:2"}));
  EXPECT_TRUE(loader.IsLoadFailed());
  EXPECT_EQ(log.Count(L"Error: LoadImage failed. Can't open image file."), 1);
  EXPECT_EQ(log.Count(L"Error: LoadFont failed. Can't open font file."), 1);
  const std::wstring start = L"Warning: " + file + L", image ";
  // The ranges come from the picture: at most 8 cells across its 8 pixels of width, and at most 4
  // loops across its 4 pixels of height.
  EXPECT_EQ(log.Count(start + L"\"bad\": the attribute \"cells\" holds \"0\", outside 1..8; 1 is taken."), 1);
  EXPECT_EQ(log.Count(start + L"\"bad\": the attribute \"loops\" holds \"-3\", outside 1..4; 1 is taken."),
            1);
  EXPECT_EQ(log.Count(start +
                      L"\"huge\": the attribute \"cells\" holds \"99999999999\", outside 1..8; 8 is taken."),
            1);
  EXPECT_EQ(
      log.Count(start + L"\"huge\": the attribute \"loops\" holds \"1e308\", outside 1..4; 4 is taken."), 1);
  LLF::Image* huge = LLF::ImagesManager::GetInstance().FindResource(L"huge");
  ASSERT_NE(huge, nullptr);
  // With the counts clamped to 8 and 4, each cell is 8/8 by 4/4, that is 1x1.
  EXPECT_EQ(huge->GetCellWidth(), 1u);
  EXPECT_EQ(huge->GetCellHeight(), 1u);
  LLF::Image* bad = LLF::ImagesManager::GetInstance().FindResource(L"bad");
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->GetCellsCount(), 1u);
  // With one cell and one loop, the cell is the whole 8x4 picture.
  EXPECT_EQ(bad->GetCellWidth(), 8u);
  EXPECT_EQ(bad->GetCellHeight(), 4u);
  loader.UnloadAssets();
  EXPECT_EQ(LLF::ImagesManager::GetInstance().FindResource(L"bad"), nullptr);
}

TEST_F(AssetsLoaderTest, ListsFromFiles) {
  const std::wstring file = ListFile("<L><video /></L>");
  HLF::AssetsLoader loader;
  QmTest::LogRecorder log;
  ASSERT_TRUE(loader.SetListFromFile(file, L"L"));
  EXPECT_FALSE(loader.SetListFromFile(file, L"NONE"));
  EXPECT_TRUE(loader.GetLists().empty()) << "a failed SetListFromFile leaves no lists";
  EXPECT_EQ(log.Count(L"Error: Can't find asset \"NONE\" in file \"" + file + L"\""), 1);

  QmTest::WriteBytes(folder + "noassets.xml", "<game><other /></game>");
  QmTest::WriteBytes(folder + "nogame.xml", "<config />");
  EXPECT_FALSE(loader.AddListFromFile(LLF::FromOsPath(folder + "noassets.xml"), L"L"));
  EXPECT_EQ(
      log.Count(L"Error: Can't find assets child in file \"" + LLF::FromOsPath(folder) + L"noassets.xml\""),
      1);
  // Counts the lines so far, so the next two failures can be shown to add none.
  const size_t lines = log.Lines().size();
  EXPECT_FALSE(loader.AddListFromFile(LLF::FromOsPath(folder + "nogame.xml"), L"L"));
  EXPECT_FALSE(loader.AddListFromFile(LLF::FromOsPath(folder + "missing.xml"), L"L"));
  EXPECT_EQ(log.Lines().size(), lines) << "an unreadable file or one without game is not logged";
  EXPECT_FALSE(loader.AddList(nullptr));
  EXPECT_FALSE(loader.SetList(nullptr));

  // No lists: nothing at all is sent.
  QmTest::MessageRecorder recorder;
  recorder.Listen(&loader);
  ASSERT_TRUE(loader.Start(0));
  loader.Wait();
  EXPECT_EQ(HLF::AssetsLoader::DeliverAllQueued(), 0u);
  EXPECT_TRUE(recorder.Entries().empty());
}

// What a blocking item saw; it outlives the loader.
struct ItemProbe {
  // Counts how many items entered the blocking load.
  std::atomic<int> items{0};
  // Set once an item has seen the stop request and returned.
  std::atomic<bool> left{false};
};

// Holds each image until the loader is asked to stop.
class BlockingLoader : public HLF::AssetsLoader {
 public:
  explicit BlockingLoader(ItemProbe& probe) : _probe(probe) {}
  // Stops the thread while this class is still whole. The base destructor runs only after this
  // part is gone, and a still-running thread could then call the override through a dead object.
  ~BlockingLoader() override { Terminate(); }
  void LoadImageAsset(const LLF::XmlElement&) override {
    ++_probe.items;
    // Spins until Terminate asks the thread to stop; nothing else ends the item.
    while (!StopRequested()) {
      std::this_thread::yield();
    }
    _probe.left.store(true);
  }

 private:
  ItemProbe& _probe;
};

TEST_F(AssetsLoaderTest, DestroyedLoaderSendsNothingMore) {
  // Three attribute-less images; the blocking override never reads them.
  LLF::XmlElement list(L"L");
  for (int i = 0; i < 3; ++i) {
    list.AddChild(L"image");
  }
  QmTest::MessageRecorder recorder;

  // Destroyed in the middle of an item: stopped before the next item,
  // joined, and nothing it queued arrives.
  ItemProbe probe;
  auto* running = new BlockingLoader(probe);
  ASSERT_TRUE(running->SetList(&list));
  recorder.Listen(running);
  ASSERT_TRUE(running->Start(0));
  // Waits until the thread is inside the first item, so the deletion below happens mid-item.
  while (probe.items.load() == 0) {
    std::this_thread::yield();
  }
  EXPECT_FALSE(running->SetList(&list)) << "the lists stay as they are while they load";
  delete running;
  EXPECT_TRUE(probe.left.load()) << "the item had returned before the loader went";
  // Only one item entered: the stop was seen before the second began.
  EXPECT_EQ(probe.items.load(), 1);
  EXPECT_EQ(HLF::AssetsLoader::DeliverAllQueued(), 0u);
  EXPECT_TRUE(recorder.Entries().empty());

  // Finished, then destroyed before the frame delivered its messages.
  auto* finished = new HLF::AssetsLoader();
  LLF::XmlElement unknown(L"U");
  unknown.AddChild(L"video");
  finished->SetList(&unknown);
  recorder.Listen(finished);
  ASSERT_TRUE(finished->Start(0));
  finished->Wait();
  // Two messages: one progress for the video and the done message.
  EXPECT_EQ(finished->GetQueuedCount(), 2u);
  delete finished;
  EXPECT_EQ(HLF::AssetsLoader::DeliverAllQueued(), 0u);

  // Destroyed by its receiver during the delivery: the rest is dropped.
  auto* closing = new HLF::AssetsLoader();
  closing->SetList(&unknown);
  recorder.Listen(closing);
  // The receiver deletes the loader on its first message, so the done message queued behind it
  // must not be delivered.
  recorder.action = [&closing](const LLF::Message&) {
    delete closing;
    closing = nullptr;
  };
  ASSERT_TRUE(closing->Start(0));
  closing->Wait();
  EXPECT_EQ(HLF::AssetsLoader::DeliverAllQueued(), 1u);
  EXPECT_EQ(closing, nullptr);
  EXPECT_EQ(recorder.Codes(), std::vector<std::string>{"?:0"});
}

// The loader registers 200 images while the main thread looks images up,
// loads its own and frees them in the same manager.
TEST_F(AssetsLoaderTest, RaceWithMainThreadLookupsAndFrees) {
  // The loader registers images while the main thread works on the same names in the manager; the
  // test is meant to be run under ThreadSanitizer.
  constexpr int kCount = 200;
  LLF::XmlElement list(L"MANY");
  std::vector<std::wstring> files;
  for (int i = 0; i < kCount; ++i) {
    // Appended rather than "p" + ..., which GCC 12 at -O3 wrongly flags as
    // an overlapping copy.
    std::string stem = "p";
    stem += std::to_string(i);
    files.push_back(LLF::FromOsPath(Picture(stem)));
    LLF::XmlElement* image = list.AddChild(L"image");
    image->AddAttribute(L"name", L"img" + LLF::ToString(i));
    image->AddAttribute(L"src", files.back());
    // Two cells across the 8-pixel width.
    image->AddAttribute(L"cells", 2);
  }
  HLF::AssetsLoader loader;
  ASSERT_TRUE(loader.SetList(&list));
  QmTest::MessageRecorder recorder;
  recorder.Listen(&loader);
  LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();

  ASSERT_TRUE(loader.Start(0));
  size_t delivered = 0;
  // Runs at least one round even when the loader has already finished by the first check.
  for (int round = 0; loader.IsRunning() || round == 0; ++round) {
    // Every seventh index: 0, 7, ..., 196, which makes 29 per round.
    for (int i = 0; i < kCount; i += 7) {
      const std::wstring id = L"img" + LLF::ToString(i);
      images.FindResource(id);
      // Takes the loader's id as well and frees it at once. This must never remove an image the
      // loader holds, as checked after the run.
      if (LLF::Image* shared = images.LoadImage(files[i], id, false, true)) {
        images.FreeImage(shared);
      }
      // Ids only the main thread uses; each is freed right away, so none remains at the end.
      if (LLF::Image* own = images.LoadImage(files[i], L"main" + LLF::ToString(i), false, true)) {
        images.FreeImage(own);
      }
    }
    // Delivers while the loader still runs, so messages arrive over several rounds and must stay
    // in order.
    delivered += HLF::AssetsLoader::DeliverAllQueued();
  }
  loader.Wait();
  delivered += HLF::AssetsLoader::DeliverAllQueued();

  // 201 messages: one progress for each of the 200 images, and the done message.
  EXPECT_EQ(delivered, static_cast<size_t>(kCount + 1));
  ASSERT_EQ(recorder.Entries().size(), static_cast<size_t>(kCount + 1));
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(recorder.Entries()[i].primary, i + 1);
  }
  EXPECT_EQ(recorder.Entries().back().code, HLF::ASSETS_MSG_DONE);
  for (int i = 0; i < kCount; ++i) {
    ASSERT_NE(images.FindResource(L"img" + LLF::ToString(i)), nullptr) << i;
    EXPECT_EQ(images.FindResource(L"main" + LLF::ToString(i)), nullptr) << i;
  }
  loader.UnloadAssets();
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(images.FindResource(L"img" + LLF::ToString(i)), nullptr) << i;
  }
}

}  // namespace
