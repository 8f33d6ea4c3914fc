/*
 * Writes a fixed set of builder inputs into five subfolders: seek layers, full mirror scenes,
 * pre-cut mirror layers, single pair items, and a pair scene with its background and asset.xml.
 * Every picture is drawn on one 800 by 600 gradient from Scene. Each object takes its colour from
 * Ink through a counter that runs on across a group, so no two objects of a group share a colour.
 * The placements come from the static lists below, which other code can read to learn where each
 * object was drawn. Write makes the folders, then runs the writers in order and stops at the first
 * failure, leaving its message in error.
 */
#include "BuilderInputs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "core/StringUtils.h"
#include "image/CodecPng.h"
#include "image/Image.h"

namespace Datagen {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The scene everything is drawn on: a smooth gradient, so every pixel of a
// half differs from its neighbours but not from the same pixel elsewhere.
LLF::Color Scene(int x, int y) {
  // x is taken modulo 400, so the halves repeat: Scene(10, 5) and Scene(410, 5) are the same
  // colour. Red spans 40 to 199, green 60 to 209 and blue 120 to 219, so for x from 0 to 799 and y
  // from 0 to 599 no channel leaves the byte range.
  return LLF::Color(uint8_t(40 + (x % 400) * 160 / 400), uint8_t(60 + y * 150 / kHeight),
                    uint8_t(120 + ((x % 400) + y) % 100), 255);
}

// A colour of its own for the n-th object.
LLF::Color Ink(int n) {
  // Each channel stays in a band of 200 above its base; for n = 1 this gives (97, 133, 39).
  return LLF::Color(uint8_t(30 + (n * 67) % 200), uint8_t(20 + (n * 113) % 200), uint8_t(10 + (n * 29) % 200),
                    255);
}

// Covers columns r.x to r.x + width - 1 and rows r.y to r.y + height - 1; the rectangle must lie
// inside the image.
void FillRect(LLF::Image& image, const LLF::Rect& r, const LLF::Color& c) {
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) image.SetPixel(x, y, &c);
}

// A transparent canvas with one object: a filled box with a darker frame.
LLF::Image Layer(const LLF::Rect& r, const LLF::Color& c) {
  LLF::Image image(kWidth, kHeight, LLF::IMGFORMAT_R8G8B8A8);
  FillRect(image, r, c);
  // The frame is the fill at half strength, e.g. (97, 133, 39) framed in (48, 66, 19), drawn over
  // the box's outermost rows and columns after the fill.
  const LLF::Color frame(uint8_t(c.r / 2), uint8_t(c.g / 2), uint8_t(c.b / 2), 255);
  for (int x = r.x; x < r.x + r.width; ++x) {
    image.SetPixel(x, r.y, &frame);
    image.SetPixel(x, r.y + r.height - 1, &frame);
  }
  for (int y = r.y; y < r.y + r.height; ++y) {
    image.SetPixel(r.x, y, &frame);
    image.SetPixel(r.x + r.width - 1, y, &frame);
  }
  return image;
}

// Samples the scene at x - shift, so a shift of 0 gives the plain gradient.
LLF::Image Picture(int width, int height, int shift) {
  LLF::Image image(unsigned(width), unsigned(height), LLF::IMGFORMAT_R8G8B8A8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const LLF::Color c = Scene(x - shift, y);
      image.SetPixel(x, y, &c);
    }
  return image;
}

bool Save(LLF::Image& image, const std::string& path, std::string& error) {
  if (LLF::CodecPng::GetInstance().Save(&image, LLF::FromOsPath(path))) return true;
  error = "cannot write " + path;
  return false;
}

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary);
  // The byte order mark comes first, and binary mode keeps the text's CR LF endings as they are.
  out << "\xEF\xBB\xBF" << text;
  if (out.good()) return true;
  error = "cannot write " + path;
  return false;
}

bool WriteSeek(const std::string& folder, std::string& error) {
  LLF::Image base = Picture(kWidth, kHeight, 0);
  if (!Save(base, folder + "Layer_base.png", error)) return false;
  int n = 0;
  for (const BuilderInputs::SeekObject& o : BuilderInputs::SeekObjects()) {
    // Colours run Ink(0), Ink(1)... in list order, one transparent layer per seek object.
    LLF::Image layer = Layer(o.rect, Ink(n++));
    if (!Save(layer, folder + LLF::WideToAnsi(o.file), error)) return false;
  }
  return true;
}

bool WriteMirror(const std::string& folder, std::string& error) {
  LLF::Image original = Picture(kWidth, kHeight, 0);
  LLF::Image left = Picture(kWidth, kHeight, 0);
  LLF::Image right = Picture(kWidth, kHeight, 400);
  int n = 0;
  for (const LLF::Rect& r : BuilderInputs::MirrorLeftBlobs()) FillRect(left, r, Ink(n++));
  // The counter runs on from the left blobs, so the right pane's blobs get Ink(3) and Ink(4) and
  // never match a left one.
  for (const LLF::Rect& r : BuilderInputs::MirrorRightBlobs()) FillRect(right, r, Ink(n++));
  return Save(original, folder + "Scene_original.png", error) &&
         Save(left, folder + "Scene_left.png", error) && Save(right, folder + "Scene_right.png", error);
}

bool WritePreCut(const std::string& folder, std::string& error) {
  LLF::Image original(kWidth, kHeight, LLF::IMGFORMAT_R8G8B8A8);
  // Only the left half, x below 400, gets the scene; the right half stays as the new image was
  // made.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < 400; ++x) {
      const LLF::Color c = Scene(x, y);
      original.SetPixel(x, y, &c);
    }
  if (!Save(original, folder + "Layer_original.png", error)) return false;
  const struct {
    const std::vector<LLF::Rect>& rects;
    const char* side;
  } sides[] = {{BuilderInputs::PreCutLeft(), "left"}, {BuilderInputs::PreCutRight(), "right"}};
  int n = 0;
  for (const auto& side : sides) {
    for (size_t i = 0; i < side.rects.size(); ++i) {
      LLF::Image layer = Layer(side.rects[i], Ink(n++));
      // Names are Diff_left_1.png, Diff_left_2.png, Diff_right_1.png..., numbered from 1 on each
      // side while the colour counter runs across both.
      if (!Save(layer, folder + "Diff_" + side.side + "_" + std::to_string(i + 1) + ".png", error))
        return false;
    }
  }
  return true;
}

// Item n: a box of its own size and colour on a small transparent canvas.
LLF::Rect ItemBox(int item) {
  // Width grows by 7 per item and height cycles through 24 to 53: item 1 is 37 by 35, item 6 is 72
  // by 30.
  return LLF::Rect(4, 6, 30 + item * 7, 24 + (item * 11) % 30);
}

bool WritePairItems(const std::string& folder, std::string& error) {
  for (int item = 1; item <= BuilderInputs::kPairItems; ++item) {
    LLF::Image image(96, 96, LLF::IMGFORMAT_R8G8B8A8);
    // Ink(item + 20) is the colour WritePairScene gives this item's layers, so the loose item and
    // its placed copies match.
    FillRect(image, ItemBox(item), Ink(item + 20));
    char name[32];
    std::snprintf(name, sizeof(name), "item_%03d.png", item);
    if (!Save(image, folder + name, error)) return false;
  }
  return true;
}

bool WritePairScene(const std::string& folder, const std::string& root, const std::string& src,
                    std::string& error) {
  for (const BuilderInputs::PairPlacement& p : BuilderInputs::PairScene()) {
    LLF::Image layer = Layer(p.rect, Ink(p.item + 20));
    if (!Save(layer, folder + LLF::WideToAnsi(p.file), error)) return false;
  }
  LLF::Image background = Picture(kWidth, kHeight, 0);
  // The background goes into the root folder, not pair_scene, and asset.xml names it through src.
  return Save(background, root + "pair_background.png", error) &&
         WriteText(
             folder + "asset.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<game >\r\n\t<assets >\r\n\t\t<LEVOBJECTS >\r\n"
             "\t\t\t<image name=\"lp_background\" src=\"" +
                 src +
                 "pair_background.png\" cells=\"1\" loops=\"1\" />\r\n"
                 "\t\t</LEVOBJECTS>\r\n\t</assets>\r\n</game>\r\n",
             error);
}

}  // namespace

const std::vector<BuilderInputs::SeekObject>& BuilderInputs::SeekObjects() {
  // Built once on first call, so every caller sees the same rectangles and file names.
  static const std::vector<SeekObject> objects = [] {
    const struct {
      const wchar_t* name;
      const wchar_t* suffix;
      const wchar_t* flag;
    } list[] = {
        {L"Lamp", L"--2", L"easy"},         {L"Kettle", L"--2", L"easy"},
        {L"Basket", L"--2", L"easy"},       {L"Candle", L"--3", L"normal"},
        {L"Clock", L"--3", L"normal"},      {L"Teapot", L"--3", L"normal"},
        {L"Spoon", L"--3", L"normal"},      {L"Bottle", L"--3", L"normal"},
        {L"Lantern", L"--4", L"difficult"}, {L"Thimble", L"--4", L"difficult"},
        {L"Boot", L"", L"unknown"},         {L"Key", L"", L"unknown"},
    };
    std::vector<SeekObject> result;
    int n = 0;
    for (const auto& o : list) {
      // Four columns of three rows, each box in a cell of its own, below the
      // clock and left of the list panel.
      const int column = n % 4;
      const int row = n / 4;
      // Offsets stay below 40 and 50 and sizes below 90, so a box spans at most 128 of its
      // 150-wide column and 138 of its 170-high row. For n = 5 (column 1, row 1) it is at (205,
      // 285), 75 by 85.
      const LLF::Rect rect(30 + column * 150 + (n * 13) % 40, 80 + row * 170 + (n * 7) % 50,
                           40 + (n * 17) % 50, 30 + (n * 23) % 60);
      // E.g. Obj_Lamp--2.png, or Obj_Boot.png where the suffix is empty.
      result.push_back({std::wstring(L"Obj_") + o.name + o.suffix + L".png", o.name, o.flag, rect});
      ++n;
    }
    return result;
  }();
  return objects;
}

const std::vector<LLF::Rect>& BuilderInputs::MirrorLeftBlobs() {
  // Left blobs end before x = 400 and right blobs start beyond it, so each stays in its own half
  // of the repeating scene.
  static const std::vector<LLF::Rect> blobs = {{60, 80, 30, 30}, {120, 80, 30, 30}, {200, 300, 40, 20}};
  return blobs;
}

const std::vector<LLF::Rect>& BuilderInputs::MirrorRightBlobs() {
  static const std::vector<LLF::Rect> blobs = {{500, 100, 30, 30}, {650, 400, 25, 35}};
  return blobs;
}

const std::vector<LLF::Rect>& BuilderInputs::PreCutLeft() {
  static const std::vector<LLF::Rect> blobs = {{50, 60, 32, 28}, {220, 400, 45, 30}};
  return blobs;
}

const std::vector<LLF::Rect>& BuilderInputs::PreCutRight() {
  static const std::vector<LLF::Rect> blobs = {{480, 150, 36, 36}, {700, 500, 30, 40}};
  return blobs;
}

const std::vector<BuilderInputs::PairPlacement>& BuilderInputs::PairScene() {
  static const std::vector<PairPlacement> scene = [] {
    std::vector<PairPlacement> result;
    // Items 1-4 on both panes, 5 only on the left, 6 only on the right.
    for (int item = 1; item <= kPairItems; ++item) {
      // Placed layers take the item's ItemBox size, matching the box in item_NNN.png.
      const LLF::Rect box = ItemBox(item);
      const int y = 60 + (item - 1) * 85;
      char name[32];
      if (item != 6) {
        std::snprintf(name, sizeof(name), "Left_%02da.png", item);
        // Left placements are flagged true; item 3 lands at (151, 230).
        result.push_back(
            {LLF::AnsiToWide(name), item, true, {40 + (item * 37) % 250, y, box.width, box.height}});
      }
      if (item != 5) {
        std::snprintf(name, sizeof(name), "Right_%02db.png", item);
        // Right placements sit 10 pixels lower on the right half; item 3 lands at (599, 240).
        result.push_back(
            {LLF::AnsiToWide(name), item, false, {440 + (item * 53) % 250, y + 10, box.width, box.height}});
      }
    }
    return result;
  }();
  return scene;
}

bool BuilderInputs::Write(const std::string& folder, const std::string& srcPrefix, std::string& error) {
  std::string root = folder;
  if (root.empty() || root.back() != '/') root += '/';
  // With no prefix the XML refers to the background through the root folder itself.
  std::string src = srcPrefix.empty() ? root : srcPrefix;
  if (src.back() != '/') src += '/';
  for (const char* sub : {"seek", "mirror", "mirror_precut", "pair_items", "pair_scene"}) {
    std::error_code code;
    // A folder that already exists sets no error code.
    std::filesystem::create_directories(root + sub, code);
    if (code) {
      error = "cannot make " + root + sub;
      return false;
    }
  }
  return WriteSeek(root + "seek/", error) && WriteMirror(root + "mirror/", error) &&
         WritePreCut(root + "mirror_precut/", error) && WritePairItems(root + "pair_items/", error) &&
         WritePairScene(root + "pair_scene/", root, src, error);
}

int BuilderInputs::Main(const std::vector<std::string>& arguments) {
  // Exit code 2 for a wrong argument count, 1 when writing fails, 0 on success.
  if (arguments.empty() || arguments.size() > 2) {
    std::cerr << "usage: datagen --builder-inputs FOLDER [SRC_PREFIX]\n";
    return 2;
  }
  std::string error;
  if (!Write(arguments[0], arguments.size() > 1 ? arguments[1] : std::string(), error)) {
    std::cerr << "datagen: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace Datagen
