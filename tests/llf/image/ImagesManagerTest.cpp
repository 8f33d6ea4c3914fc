/*
 * Tests ImagesManager, the singleton that picks a registered codec by file extension, loads images
 * and shares them by id (or by file name), counts references, uploads to the current render system
 * unless told not to, saves through codecs, and logs each failure with its reason. Before each
 * test the fixture registers the BMP, PNG and GIF codecs and writes a.png and b.bmp into a new
 * folder. After each test TearDown frees every image quietly and unregisters those codecs, so no
 * state stays in the singleton. Tests that add the JPG or MNG codec remove them before they end,
 * and the last two tests drive the manager from two threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "ImageTestUtil.h"
#include "TestEnv.h"
#include "core/Exception.h"
#include "core/FileFaults.h"
#include "core/StringUtils.h"
#include "image/CodecBmp.h"
#include "image/CodecGif.h"
#include "image/CodecJpg.h"
#include "image/CodecMng.h"
#include "image/CodecPng.h"
#include "image/ImagesManager.h"
#include "io/File.h"

namespace {

using LLF::Image;
using LLF::ImagesManager;

// A codec of another kind, as a font codec would be.
class OtherCodec : public LLF::ICodec {
 public:
  // Claims the png and bmp extensions, so it competes with the real codecs for those files.
  OtherCodec() { _extensions = L"png bmp"; }
  // Its kind is ICodec rather than an image codec, which the manager warns about and skips when it
  // meets the codec in CodecRegistry.
  LLF_KIND_OF(OtherCodec, ICodec)
};

class ImagesManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& m = ImagesManager::GetInstance();
    // RegisterCodec returns false for a codec already registered, so these asserts also fail if an
    // earlier test left one registered.
    ASSERT_TRUE(m.RegisterCodec(&LLF::CodecBmp::GetInstance()));
    ASSERT_TRUE(m.RegisterCodec(&LLF::CodecPng::GetInstance()));
    ASSERT_TRUE(m.RegisterCodec(&LLF::CodecGif::GetInstance()));
    folder = QmTest::NewTempFolder();
    // a.png is 3x2 with all 18 samples equal to 9 and default options; b.bmp holds a 4x4 opaque
    // pattern.
    QmTest::WriteFileBytes(folder + "/a.png", QmTest::MakePng(3, 2, std::vector<uint16_t>(18, 9), {}));
    QmTest::WriteFileBytes(folder + "/b.bmp", QmTest::MakeBmp(QmTest::Pattern(4, 4, false)));
  }
  void TearDown() override {
    auto& m = ImagesManager::GetInstance();
    // true keeps the leak report out of the log, as CleanupReportsLeftImages shows; the images are
    // deleted either way.
    m.CleanupEverything(true);
    m.UnregisterCodec(&LLF::CodecBmp::GetInstance());
    m.UnregisterCodec(&LLF::CodecPng::GetInstance());
    m.UnregisterCodec(&LLF::CodecGif::GetInstance());
  }
  // The wide path serves both as the file name and, when the id is empty, as the key the image is
  // stored under.
  std::wstring Path(const char* name) const { return LLF::FromOsPath(folder + "/" + name); }

  std::string folder;
};

TEST_F(ImagesManagerTest, SameIdSharesOneImageUntilTheLastFree) {
  auto& m = ImagesManager::GetInstance();
  QmTest::LogCapture log;
  // The last two arguments choose keeping the image in the map (false = keep) and skipping the
  // upload (true = no upload).
  Image* first = m.LoadImage(Path("a.png"), L"bg", false, true);
  ASSERT_NE(first, nullptr);
  // The second load opens the file but reads nothing from it.
  QmTest::WriteFileBytes(folder + "/a.png", {1, 2, 3});
  Image* second = m.LoadImage(Path("a.png"), L"bg", false, true);
  EXPECT_EQ(second, first);
  EXPECT_EQ(log.Count(L"Image loaded \"" + Path("a.png") + L"\""), 1);
  EXPECT_EQ(m.FindResource(L"bg"), first);
  EXPECT_EQ(m.FindResourceId(first), L"bg");
  EXPECT_EQ(
      m.Dump(),
      L"ImagesManager class. Info:\r\nImages loaded: 1\r\nCodecs registered: 3\r\nImages list(only ID's): "
      L"\r\nbg. References count: 2\r\n--- End of list.\r\n");

  log.Clear();
  // The first free drops the count from 2 to 1 and only logs; the second deletes the image and
  // removes the key.
  EXPECT_TRUE(m.FreeImage(first));
  EXPECT_EQ(log.Lines(), std::vector<std::wstring>{L"Image \"bg\" reference removed."});
  EXPECT_TRUE(m.FreeImage(first));
  EXPECT_EQ(log.Lines().back(), L"Image \"bg\" deleted.");
  EXPECT_EQ(m.FindResource(L"bg"), nullptr);
  log.Clear();
  // After the deletion the manager no longer knows the pointer, so it returns false and logs
  // nothing, as it does for null.
  EXPECT_FALSE(m.FreeImage(first));
  EXPECT_FALSE(m.FreeImage(nullptr));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(m.FindResource(L""), nullptr);
  EXPECT_EQ(m.FindResourceId(nullptr), L"");
}

TEST_F(ImagesManagerTest, KeysAndFailures) {
  auto& m = ImagesManager::GetInstance();
  QmTest::LogCapture log;
  // An empty id keys the image by its file name.
  Image* byName = m.LoadImage(Path("b.bmp"), L"", false, true);
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(m.FindResource(Path("b.bmp")), byName);
  EXPECT_EQ(m.FindResourceId(byName), Path("b.bmp"));
  EXPECT_TRUE(QmTest::SamePixels(*byName, QmTest::Pattern(4, 4, false), true));

  // A missing file is reported even when its id is loaded.
  Image* loaded = m.LoadImage(Path("a.png"), L"bg", false, true);
  ASSERT_NE(loaded, nullptr);
  log.Clear();
  // The file is opened before the id is looked up: a missing file fails even though "bg" is
  // loaded, and the log names both file and id.
  EXPECT_EQ(m.LoadImage(Path("missing.png"), L"bg", false, true), nullptr);
  EXPECT_EQ(log.Lines(),
            std::vector<std::wstring>{L"Error: LoadImage failed. Can't open image file. Filename: " +
                                      Path("missing.png") + L" Image ID: bg"});

  // Files that do not load: one line each, naming the real reason, and the
  // file named to the screen that watches for damaged files. Only a file
  // whose extension no codec takes is "no codec".
  ASSERT_TRUE(m.RegisterCodec(&LLF::CodecJpg::GetInstance()));
  // The JPEG codec is registered so cut.jpg reaches a codec; c.tga has no codec for its extension
  // at all.
  const QmTest::Bytes png = QmTest::MakePng(16, 16, std::vector<uint16_t>(16 * 16 * 3, 9), {});
  const QmTest::Bytes jpg = QmTest::MakeJpeg(16, 16, 3, std::vector<uint8_t>(16 * 16 * 3, 90));
  QmTest::WriteFileBytes(folder + "/c.tga", {0, 1, 2});
  QmTest::WriteFileBytes(folder + "/cut.png", QmTest::Bytes(png.begin(), png.begin() + png.size() / 2));
  QmTest::WriteFileBytes(folder + "/cut.jpg", QmTest::Bytes(jpg.begin(), jpg.end() - 8));
  QmTest::WriteFileBytes(folder + "/empty.png", {});
  QmTest::WriteFileBytes(folder + "/junk.png", QmTest::Bytes(64, 'x'));
  QmTest::BmpOptions sixteen;
  sixteen.bitCount = 16;
  QmTest::WriteFileBytes(folder + "/bad.bmp", QmTest::MakeBmp(QmTest::Pattern(2, 2, false), sixteen));
  const std::wstring failed = L"Error: LoadImage failed. The codec failed on this file: ";
  const struct {
    const char* file;
    std::wstring line;
  } cases[] = {
      {"c.tga",
       L"Error: LoadImage failed. Corresponding codec was not found for this file format.\r\nFilename: " +
           Path("c.tga") + L"\r\nImage ID: bad"},
      {"cut.png", failed + Path("cut.png") + L": libpng: the file is truncated\r\nImage ID: bad"},
      {"cut.jpg", failed + Path("cut.jpg") + L": libjpeg: Premature end of JPEG file\r\nImage ID: bad"},
      {"empty.png", failed + Path("empty.png") + L": the file is empty\r\nImage ID: bad"},
      {"junk.png", failed + Path("junk.png") + L": it is not a PNG picture\r\nImage ID: bad"},
      {"bad.bmp", failed + Path("bad.bmp") + L": Only 24 and 32 bit bmp files supported. Filename: " +
                      Path("bad.bmp") + L"\r\nImage ID: bad"},
  };
  for (const auto& c : cases) {
    log.Clear();
    // Records the file reported as damaged during this iteration, checked against each case's file
    // below.
    LLF::FileFaultWatch watch;
    EXPECT_EQ(m.LoadImage(Path(c.file), L"bad", false, true), nullptr) << c.file;
    // The libraries' own lines come first.
    ASSERT_FALSE(log.Lines().empty()) << c.file;
    // The manager's own line comes last; a codec library may log before it.
    EXPECT_EQ(log.Lines().back(), c.line) << c.file;
    // Exactly one manager error line per failed load, whatever the codec logged.
    EXPECT_EQ(log.Count(L"Error: LoadImage failed."), 1) << c.file;
    EXPECT_EQ(watch.GetFile(), Path(c.file));
  }
  m.UnregisterCodec(&LLF::CodecJpg::GetInstance());
  // After the loop the BMP codec still holds its message for bad.bmp, as later loads went to other
  // codecs.
  EXPECT_EQ(LLF::CodecBmp::GetInstance().GetLastError(),
            L"Only 24 and 32 bit bmp files supported. Filename: " + Path("bad.bmp"));
  // None of the failed loads left anything stored under "bad".
  EXPECT_EQ(m.FindResource(L"bad"), nullptr);
}

// A picture larger than an image may be is reported by its size, whatever
// its format, not as a file no codec reads.
TEST_F(ImagesManagerTest, PictureOverTheSizeBoundReportsItsSize) {
  auto& m = ImagesManager::GetInstance();
  ASSERT_TRUE(m.RegisterCodec(&LLF::CodecJpg::GetInstance()));
  ASSERT_TRUE(m.RegisterCodec(&LLF::CodecMng::GetInstance()));
  // Every format below is given a 20000 x 20000 size, which the manager reports as too large.
  const uint32_t side = 20000;
  // Writes v big-endian at b[at..at+3], the byte order of PNG and MNG header fields.
  const auto big32 = [](QmTest::Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
  };
  // PNG and MNG: the header chunk (its data at 16, its CRC after it) made
  // anew with the size, as its CRC covers it.
  const auto withSize = [&](const QmTest::Bytes& file, const char* name, size_t length) {
    // The header data starts at 16: 8 signature bytes, then the chunk's 4-byte length and 4-byte
    // type; length is 13 for IHDR and 28 for MHDR.
    QmTest::Bytes header(file.begin() + 16, file.begin() + 16 + std::ptrdiff_t(length));
    big32(header, 0, side);
    big32(header, 4, side);
    QmTest::Bytes out(file.begin(), file.begin() + 8);
    const QmTest::Bytes chunk = QmTest::Chunk(name, header);
    out.insert(out.end(), chunk.begin(), chunk.end());
    // Skips the old data and its 4-byte CRC; the rebuilt chunk before it brings a CRC over the new
    // size.
    out.insert(out.end(), file.begin() + 16 + std::ptrdiff_t(length) + 4, file.end());
    return out;
  };
  const QmTest::Bytes bigPng = withSize(QmTest::MakePng(1, 1, {1, 2, 3}, {}), "IHDR", 13);
  const QmTest::Bytes bigMng = withSize(QmTest::MakeMng({QmTest::Pattern(4, 4, true)}), "MHDR", 28);
  // JPEG: the frame header holds the height at +5 and the width at +7.
  QmTest::Bytes bigJpg = QmTest::MakeJpeg(8, 8, 3, std::vector<uint8_t>(8 * 8 * 3, 100));
  // Markers start after the 2-byte start marker; each segment is 2 marker bytes plus a big-endian
  // length that counts its own 2 bytes, and the scan stops at FF C0.
  size_t sof = 2;
  while (sof + 9 < bigJpg.size() && !(bigJpg[sof] == 0xFF && bigJpg[sof + 1] == 0xC0)) {
    sof += 2 + (size_t(bigJpg[sof + 2]) << 8 | bigJpg[sof + 3]);
  }
  ASSERT_LT(sof + 9, bigJpg.size());
  for (const size_t at : {sof + 5, sof + 7}) {
    // Each field is 2 bytes big-endian: 20000 is 0x4E20, written as 0x4E then 0x20.
    bigJpg[at] = uint8_t(side >> 8);
    bigJpg[at + 1] = uint8_t(side);
  }
  QmTest::BmpOptions bmpSize;
  // The BMP header's width and height fields are set directly; the pixel data stays that of a 2x2
  // picture.
  bmpSize.widthField = int32_t(side);
  bmpSize.heightField = int32_t(side);
  QmTest::GifFile gif;
  gif.width = gif.height = side;
  // A two-colour global map gives the GIF a valid palette, so only its size is at fault.
  gif.globalMap = {LLF::Color(0, 0, 0, 255), LLF::Color(255, 255, 255, 255)};

  const std::pair<const char*, QmTest::Bytes> files[] = {
      {"big.png", bigPng},
      {"big.jpg", bigJpg},
      {"big.bmp", QmTest::MakeBmp(QmTest::Pattern(2, 2, false), bmpSize)},
      {"big.gif", QmTest::MakeGif(gif)},
      {"big.mng", bigMng},
  };
  QmTest::LogCapture log;
  for (const auto& [name, bytes] : files) {
    QmTest::WriteFileBytes(folder + "/" + name, bytes);
    log.Clear();
    EXPECT_EQ(m.LoadImage(Path(name), L"level", false, true), nullptr) << name;
    // Every format gives the same single line, with the manager's size message rather than a codec
    // or no-codec failure.
    EXPECT_EQ(log.Lines(),
              std::vector<std::wstring>{L"Error: LoadImage failed. Unsupported image size 20000 x "
                                        L"20000. Filename: " +
                                        Path(name) + L"\r\nImage ID: level"})
        << name;
  }
  // A refusal met outside the manager is not the reason of its next
  // failure, which says its own.
  delete LLF::CodecPng::GetInstance().LoadFromFile(Path("big.png"));
  QmTest::BmpOptions sixteen;
  sixteen.bitCount = 16;
  QmTest::WriteFileBytes(folder + "/bad.bmp", QmTest::MakeBmp(QmTest::Pattern(2, 2, false), sixteen));
  log.Clear();
  EXPECT_EQ(m.LoadImage(Path("bad.bmp"), L"", false, true), nullptr);
  // The line starts with the BMP codec's reason, showing the manager reads the failing codec's own
  // error.
  EXPECT_EQ(log.Count(L"Error: LoadImage failed. The codec failed on this file: " + Path("bad.bmp") +
                      L": Only 24 and 32 bit"),
            1);
  m.UnregisterCodec(&LLF::CodecJpg::GetInstance());
  m.UnregisterCodec(&LLF::CodecMng::GetInstance());
}

// A do-not-keep load belongs to its caller: the map is neither read nor
// changed, even when the key is loaded.
TEST_F(ImagesManagerTest, DoNotKeepGivesAPrivateCopy) {
  auto& m = ImagesManager::GetInstance();
  Image* shared = m.LoadImage(Path("a.png"), L"bg", false, true);
  ASSERT_NE(shared, nullptr);
  // Passing true for the third argument gives a new image that the caller owns; unique_ptr deletes
  // it at reset.
  std::unique_ptr<Image> mine(m.LoadImage(Path("a.png"), L"bg", true, true));
  ASSERT_TRUE(mine);
  EXPECT_NE(mine.get(), shared);
  // The private copy is unknown to the manager: it has no id and FreeImage refuses it.
  EXPECT_EQ(m.FindResourceId(mine.get()), L"");
  EXPECT_FALSE(m.FreeImage(mine.get()));
  // The shared image's count is still 1, so the private load neither found nor changed the "bg"
  // entry.
  EXPECT_NE(m.Dump().find(L"bg. References count: 1\r\n"), std::wstring::npos);
  mine.reset();  // the caller deletes its copy; the shared image is untouched
  EXPECT_TRUE(m.FreeImage(shared));
  EXPECT_EQ(m.FindResource(L"bg"), nullptr);
}

TEST_F(ImagesManagerTest, UploadsUnlessToldNot) {
  auto& m = ImagesManager::GetInstance();
  {
    // Installs the fake render system as current for this block; the cleanup inside the block
    // frees render data before the fake goes away.
    QmTest::FakeRenderSystem render;
    QmTest::CurrentRender current(&render);
    Image* image = m.LoadImage(Path("a.png"), L"up", false, false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(render.uploads, 1);
    EXPECT_NE(image->GetRenderData(), nullptr);
    // With the fourth argument true no upload happens, so the count stays at 1 while the "up"
    // image stays stored.
    m.LoadImage(Path("a.png"), L"quiet", false, true);
    EXPECT_EQ(render.uploads, 1);
    m.CleanupEverything(true);
    // CleanupEverything deletes both images, and with them every piece of render data the fake
    // counted.
    EXPECT_EQ(render.liveData, 0);
  }
  // With no render system the upload throws; the image is not kept.
  try {
    // With no current render system the upload throws an LLF::Exception with code 7, and the
    // manager does not store the image.
    m.LoadImage(Path("a.png"), L"up", false, false);
    FAIL() << "no exception";
  } catch (const LLF::Exception& e) {
    EXPECT_EQ(e.GetCode(), 7);
  }
  EXPECT_EQ(m.FindResource(L"up"), nullptr);
}

TEST_F(ImagesManagerTest, CleanupReportsLeftImages) {
  auto& m = ImagesManager::GetInstance();
  QmTest::FakeRenderSystem render;
  QmTest::CurrentRender current(&render);
  // Loading "one" twice gives it a reference count of 2, which the leak report below shows.
  m.LoadImage(Path("a.png"), L"one", false, false);
  m.LoadImage(Path("a.png"), L"one", false, false);
  m.LoadImage(Path("b.bmp"), L"two", false, false);
  QmTest::LogCapture log;
  // false asks for the report: a warning line, then the dump of what is left; the images are
  // deleted anyway.
  m.CleanupEverything(false);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0], L"WARNING: Some images are not freed. Leaked images list follows:");
  EXPECT_EQ(log.Lines()[1],
            L"ImagesManager class. Info:\r\nImages loaded: 2\r\nCodecs registered: 3\r\nImages "
            L"list(only ID's): \r\none. References count: 2\r\ntwo. References count: 1\r\n--- End of "
            L"list.\r\n");
  EXPECT_EQ(render.liveData, 0) << "both images deleted";
  EXPECT_EQ(m.FindResource(L"one"), nullptr);

  m.LoadImage(Path("a.png"), L"three", false, false);
  log.Clear();
  // true deletes "three" without writing anything to the log.
  m.CleanupEverything(true);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(render.liveData, 0);
  // With the map already empty, even a call that asks for the report logs nothing.
  m.CleanupEverything(false);
  EXPECT_TRUE(log.Lines().empty()) << "nothing left, nothing reported";
}

TEST_F(ImagesManagerTest, CodecRegistry) {
  auto& m = ImagesManager::GetInstance();
  QmTest::LogCapture log;
  // A second registration of the same codec returns false and logs a warning followed by the
  // codec's dump.
  EXPECT_FALSE(m.RegisterCodec(&LLF::CodecPng::GetInstance()));
  EXPECT_EQ(log.Lines(), std::vector<std::wstring>{L"Warning: trying to register the same codec twice.\r\n" +
                                                   LLF::CodecPng::GetInstance().Dump()});
  // The qualified call reaches the base class's dump, which gives only the codec count.
  EXPECT_EQ(m.CodecsManager<Image>::Dump(), L"CodecsManager base class. Registered codecs count: 3\r\n");
  OtherCodec other;
  log.Clear();
  // Unregistering a codec never registered returns false with its own warning.
  EXPECT_FALSE(m.UnregisterCodec(&other));
  EXPECT_EQ(log.Lines(), std::vector<std::wstring>{L"Warning: trying to unregister unregistered codec.\r\n" +
                                                   other.Dump()});

  // A codec of another kind is skipped with a warning; the next one loads.
  ASSERT_TRUE(m.UnregisterCodec(&LLF::CodecBmp::GetInstance()));
  ASSERT_TRUE(m.UnregisterCodec(&LLF::CodecPng::GetInstance()));
  ASSERT_TRUE(m.RegisterCodec(&other));
  ASSERT_TRUE(m.RegisterCodec(&LLF::CodecPng::GetInstance()));
  ASSERT_TRUE(m.RegisterCodec(&LLF::CodecBmp::GetInstance()));
  log.Clear();
  EXPECT_NE(m.LoadImage(Path("a.png"), L"", false, true), nullptr);
  EXPECT_EQ(
      log.Count(L"Warning: Not ImageCodec is registered in ImagesManager codecs list.\r\n" + other.Dump()),
      1);
  m.UnregisterCodec(&other);
  // The kind chain runs ImagesManager, CodecsManager, Object.
  EXPECT_TRUE(m.IsKindOf("ImagesManager") && m.IsKindOf("CodecsManager") && m.IsKindOf("Object"));
}

TEST_F(ImagesManagerTest, SavesThroughTheCodecOfTheExtension) {
  auto& m = ImagesManager::GetInstance();
  QmTest::LogCapture log;
  Image image(2, 2, LLF::IMGFORMAT_R8G8B8A8);
  // The .png extension routes the save to CodecPng, and the file it writes loads back.
  EXPECT_TRUE(m.SaveImage(&image, Path("out.png")));
  EXPECT_EQ(log.Lines(), std::vector<std::wstring>{L"Image saved \"" + Path("out.png") + L"\""});
  std::unique_ptr<Image> back(LLF::CodecPng::GetInstance().LoadFromFile(Path("out.png")));
  EXPECT_TRUE(back);

  log.Clear();
  // A codec that cannot save gives a warning carrying its reason, the image's dump and the codec's
  // dump.
  EXPECT_FALSE(m.SaveImage(&image, Path("out.gif")));
  EXPECT_EQ(log.Lines(), std::vector<std::wstring>{L"Warning: SaveImage failed. Codec was not able to save. "
                                                   L"\r\nFilename: " +
                                                   Path("out.gif") +
                                                   L"\r\nReason: GIF saving is not supported. "
                                                   L"Filename: " +
                                                   Path("out.gif") + L"\r\n" + image.Dump() + L"\r\nCodec: " +
                                                   LLF::CodecGif::GetInstance().Dump()});
  log.Clear();
  // No codec for the extension is an Error rather than a Warning, and its line carries no codec
  // dump.
  EXPECT_FALSE(m.SaveImage(&image, Path("out.xyz")));
  EXPECT_EQ(log.Lines(),
            std::vector<std::wstring>{L"Error: SaveImage failed. Corresponding codec was not found for "
                                      L"this file format.\r\nFilename: " +
                                      Path("out.xyz") + L"\r\n" + image.Dump()});
}

// A save the disk refuses names the system's reason on the manager's line;
// the reason read is the failing save's own, not one left from before.
TEST_F(ImagesManagerTest, AFailedSaveSaysWhy) {
  auto& m = ImagesManager::GetInstance();
  Image image(64, 64, LLF::IMGFORMAT_R8G8B8A8);
  for (const char* name : {"full.png", "full.bmp"}) {
    // The link makes each save open /dev/full, where writes fail with ENOSPC, for both the PNG and
    // the BMP codec.
    std::filesystem::create_symlink("/dev/full", folder + "/" + name);
    QmTest::LogCapture log;
    EXPECT_FALSE(m.SaveImage(&image, Path(name)));
    // An empty log leaves line empty, so the checks below fail instead of reading past the end.
    const std::wstring line = log.Lines().empty() ? std::wstring() : log.Lines().back();
    // rfind(prefix, 0) is 0 only when the line starts with the manager's prefix; the system's
    // reason must appear after it.
    EXPECT_EQ(line.rfind(L"Warning: SaveImage failed. Codec was not able to save. \r\nFilename: " +
                             Path(name) + L"\r\nReason: ",
                         0),
              0u)
        << LLF::WideToAnsi(line);
    EXPECT_NE(line.find(L"(No space left on device)"), std::wstring::npos) << LLF::WideToAnsi(line);
  }
  QmTest::LogCapture log;
  // A refused save followed by a good one: the last line must be the success line alone.
  EXPECT_FALSE(m.SaveImage(&image, Path("out.gif")));
  EXPECT_TRUE(m.SaveImage(&image, Path("fine.bmp")));
  EXPECT_EQ(log.Lines().back(), L"Image saved \"" + Path("fine.bmp") + L"\"");
}

// The asset loader fills the manager from its thread while the main thread
// looks up, loads and frees in it.
TEST_F(ImagesManagerTest, LoadsFromAnotherThreadWhileThisOneReads) {
  auto& m = ImagesManager::GetInstance();
  constexpr int kImages = 60;
  std::atomic<bool> done{false};
  std::thread loader([&] {
    for (int i = 0; i < kImages; ++i) {
      // Odd i loads a.png and even i loads b.bmp, each under its own id, so all 60 entries exist
      // afterwards.
      m.LoadImage(Path(i % 2 ? "a.png" : "b.bmp"), L"img" + LLF::ToString(i), false, true);
      // Loaded once per iteration under one id, so "shared" ends with a count of 60.
      m.LoadImage(Path("a.png"), L"shared", false, true);
    }
    done = true;
  });
  // The body runs at least once even if the loader finishes before the main thread starts.
  do {
    if (Image* shared = m.FindResource(L"shared")) {
      EXPECT_EQ(m.FindResourceId(shared), L"shared");
    }
    m.Dump();
    // Each pass loads and frees "main", so it is gone at the end however many passes ran.
    Image* own = m.LoadImage(Path("b.bmp"), L"main", false, true);
    EXPECT_TRUE(m.FreeImage(own));
  } while (!done);
  loader.join();
  for (int i = 0; i < kImages; ++i) EXPECT_NE(m.FindResource(L"img" + LLF::ToString(i)), nullptr) << i;
  EXPECT_NE(m.Dump().find(L"shared. References count: " + LLF::ToString(kImages) + L"\r\n"),
            std::wstring::npos);
  EXPECT_EQ(m.FindResource(L"main"), nullptr);
}

// Two threads loading one id at once end with one shared image.
TEST_F(ImagesManagerTest, ConcurrentLoadsOfOneIdShare) {
  auto& m = ImagesManager::GetInstance();
  for (int round = 0; round < 20; ++round) {
    Image* got[2] = {nullptr, nullptr};
    // Both threads load one id at once; for the loads to end up sharing one image, the manager
    // must handle that key as a single entry.
    std::thread a([&] { got[0] = m.LoadImage(Path("b.bmp"), L"race", false, true); });
    std::thread b([&] { got[1] = m.LoadImage(Path("b.bmp"), L"race", false, true); });
    a.join();
    b.join();
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0], got[1]);
    // Two loads gave a count of 2, so two frees remove the id before the next round.
    EXPECT_TRUE(m.FreeImage(got[0]));
    EXPECT_TRUE(m.FreeImage(got[0]));
    EXPECT_EQ(m.FindResource(L"race"), nullptr);
  }
}

}  // namespace
