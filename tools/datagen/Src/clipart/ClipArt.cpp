/*
 * Parses each SVG once with librsvg and keeps it, with the box of its visible pixels found on a
 * probe rendering, in a map keyed by file. Render draws that box upright at kOversample times the
 * fitted size, turns the pixels, trims them to the visible area widened to whole output pixels,
 * and reduces them. The finished raster is cached under file, box and turn. A file that fails
 * keeps its reason in its Drawing, so every later Check or Render of it fails at once with that
 * reason. Both caches last until Forget.
 */
#include "clipart/ClipArt.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Datagen {

namespace {

// Each output pixel is rendered as a 4 x 4 block, which Reduced averages at the end.
constexpr int kOversample = 4;
// The size a drawing is first rendered at to find what of it is visible.
constexpr double kProbeSize = 512.0;
// A pixel counts as part of the drawing from this alpha on (a faint
// stray pixel far off would otherwise shrink the drawing in its box).
constexpr unsigned char kVisibleAlpha = 8;
constexpr double kPi = 3.14159265358979323846;

// In the drawing's viewport units, not pixels.
struct Bounds {
  double left = 0.0;
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;
};

// A parsed drawing with its viewport and the part of it that is visible.
struct Drawing {
  RsvgHandle* handle = nullptr;
  std::string path;
  // Comes from the intrinsic size, else the viewBox, else a kProbeSize square. Every render passes
  // it, so probe and final renderings share one coordinate frame.
  RsvgRectangle viewport{};
  // The visible box in viewport units, with one probe pixel of margin on each side.
  Bounds visible;
  // Empty when the drawing can be rendered; otherwise the reason that Check and Render hand back.
  std::string error;
  // Drawings() owns each Drawing through a unique_ptr, so the handle is released when Forget
  // clears the map.
  ~Drawing() {
    if (handle) g_object_unref(handle);
  }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Keyed by the file string exactly as passed to Open.
std::map<std::string, std::unique_ptr<Drawing>>& Drawings() {
  static std::map<std::string, std::unique_ptr<Drawing>> drawings;
  return drawings;
}

// Keyed by the string Render builds: file, size and degrees.
std::map<std::string, Raster>& Pictures() {
  static std::map<std::string, Raster> pictures;
  return pictures;
}

// Renders the drawing through a transform set up by place into a surface
// of width x height; false with the reason when librsvg fails.
template <class Place>
bool RenderInto(const Drawing& drawing, int width, int height, Place place, SurfacePtr& surface,
                std::string& reason) {
  // ARGB32 holds one 32-bit word per pixel with alpha in the top byte and premultiplied colour
  // below, which is how VisibleBox and Render read it.
  surface =
      SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    reason = "cairo can't make a surface of " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  // place runs before rendering, so the transform it sets applies to the whole document.
  cairo_t* cr = cairo_create(surface.get());
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  place(cr);
  GError* error = nullptr;
  const bool ok = rsvg_handle_render_document(drawing.handle, cr, &drawing.viewport, &error);
  cairo_destroy(cr);
  // Flushed so that the pixel data read straight from the surface afterwards is complete.
  cairo_surface_flush(surface.get());
  if (!ok) {
    reason = std::string("librsvg can't render ") + drawing.path + ": " +
             (error ? error->message : "no reason given");
    if (error) g_error_free(error);
    return false;
  }
  return true;
}

// The box of the pixels whose alpha reaches kVisibleAlpha; false when none
// does.
bool VisibleBox(cairo_surface_t* surface, int& left, int& top, int& right, int& bottom) {
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // The extremes start inverted, so the first visible pixel sets all four. If right is still -1 at
  // the end, no pixel was visible.
  left = width;
  top = height;
  right = -1;
  bottom = -1;
  for (int y = 0; y < height; ++y) {
    // Rows are stride bytes apart, which may be more than width times 4.
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      if ((row[x] >> 24) < kVisibleAlpha) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right >= 0;
}

// Returns the cached Drawing for file, building it on the first call. The entry is stored even
// when building failed, so a bad file is read and reported only once per run.
const Drawing& Open(const std::string& file) {
  auto& drawings = Drawings();
  auto found = drawings.find(file);
  if (found != drawings.end()) return *found->second;
  auto drawing = std::make_unique<Drawing>();
  const std::string path = std::string(ClipArt::kLibraryFolder) + "/" + file;
  drawing->path = path;
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened leaves the stream failed and the text empty.
  if (!in && text.empty()) {
    drawing->error = "no file " + path + " (scripts/setup.sh installs openclipart-svg)";
  } else if (text.find("<text") != std::string::npos || text.find("<flowRoot") != std::string::npos ||
             text.find("<image") != std::string::npos) {
    // Text would be set in whatever fonts the machine has; a linked bitmap
    // may not be there.
    drawing->error = path + " sets text or links a picture";
  } else {
    // Each refusal check is a plain substring search, so any of these tag openings anywhere in the
    // text refuses the file.
    GError* error = nullptr;
    drawing->handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
    if (!drawing->handle) {
      drawing->error = path + " does not parse: " + (error ? error->message : "no reason given");
      if (error) g_error_free(error);
    }
  }
  if (drawing->handle) {
    // A fixed 96 dpi makes physical units convert to pixels at the same rate on every machine.
    rsvg_handle_set_dpi(drawing->handle, 96.0);
    gdouble width = 0.0;
    gdouble height = 0.0;
    gboolean hasWidth = FALSE;
    gboolean hasHeight = FALSE;
    gboolean hasViewBox = FALSE;
    RsvgLength lengthW{};
    RsvgLength lengthH{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(drawing->handle, &hasWidth, &lengthW, &hasHeight, &lengthH,
                                         &hasViewBox, &viewBox);
    // Falls back to the viewBox's size, then to a kProbeSize square, when librsvg gives no
    // positive size in pixels.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(drawing->handle, &width, &height) || width <= 0.0 ||
        height <= 0.0) {
      width = hasViewBox ? viewBox.width : kProbeSize;
      height = hasViewBox ? viewBox.height : kProbeSize;
    }
    drawing->viewport = RsvgRectangle{0.0, 0.0, width, height};
    // What is visible, found on a probe rendering of the whole viewport
    // (drawings often sit in a larger page).
    const double scale = kProbeSize / std::max(width, height);
    // The probe's longer side is kProbeSize pixels. For example, a 1000 x 500 viewport gives scale
    // 0.512 and a 512 x 256 probe.
    SurfacePtr probe(nullptr, &cairo_surface_destroy);
    std::string reason;
    int left = 0, top = 0, right = 0, bottom = 0;
    // On success the probe's pixel box goes back into viewport units, widened by one probe pixel:
    // pixels 10..20 at scale 0.5 give left (10-1)/0.5 = 18 and width (20-10+3)/0.5 = 26.
    if (!RenderInto(
            *drawing, int(std::ceil(width * scale)), int(std::ceil(height * scale)),
            [&](cairo_t* cr) { cairo_scale(cr, scale, scale); }, probe, reason)) {
      drawing->error = path + ": " + reason;
    } else if (!VisibleBox(probe.get(), left, top, right, bottom)) {
      drawing->error = path + " draws nothing visible";
    } else {
      // A pixel's margin: the probe is coarse.
      drawing->visible = Bounds{(left - 1) / scale, (top - 1) / scale, (right - left + 3) / scale,
                                (bottom - top + 3) / scale};
    }
  }
  // The key was found absent above and nothing in between inserts it, so emplace always adds the
  // new entry here.
  return *drawings.emplace(file, std::move(drawing)).first->second;
}

}  // namespace

// Opens the drawing and caches it; an empty reason is the only sign of success.
bool ClipArt::Check(const std::string& file, std::string& reason) {
  const Drawing& drawing = Open(file);
  reason = drawing.error;
  return reason.empty();
}

bool ClipArt::Render(const std::string& file, int width, int height, float degrees, Raster& picture,
                     std::string& reason) {
  std::ostringstream key;
  key << file << '|' << width << 'x' << height << '|' << degrees;
  auto& pictures = Pictures();
  const auto cached = pictures.find(key.str());
  // A hit copies the stored raster and leaves reason untouched.
  if (cached != pictures.end()) {
    picture = cached->second;
    return true;
  }
  const Drawing& drawing = Open(file);
  if (!drawing.error.empty()) {
    reason = drawing.error;
    return false;
  }
  // Degrees are taken clockwise on the screen, with y pointing down.
  const double angle = double(degrees) * kPi / 180.0;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const Bounds& v = drawing.visible;
  // The extent of the visible box after the turn. A 100 x 50 box at 90 degrees becomes 50 x 100,
  // so a 56 x 56 box gives min(56/50, 56/100) = 0.56, and times kOversample a scale of 2.24.
  const double turnedW = v.width * std::fabs(c) + v.height * std::fabs(s);
  const double turnedH = v.width * std::fabs(s) + v.height * std::fabs(c);
  const double scale = std::min(double(width) / turnedW, double(height) / turnedH) * kOversample;
  // Upright first: librsvg refuses some drawings under a turned transform,
  // so the turn is made on the pixels.
  const int uprightW = int(std::ceil(v.width * scale)) + 2;
  const int uprightH = int(std::ceil(v.height * scale)) + 2;
  SurfacePtr surface(nullptr, &cairo_surface_destroy);
  // The +2 in the sizes and the translate by 1 leave a one-pixel transparent border. Cairo applies
  // the transforms to drawing coordinates last first: move the visible corner to 0, scale, then
  // step in by the border. At scale 2.24, 100 x 50 gives 226 x 114.
  if (!RenderInto(
          drawing, uprightW, uprightH,
          [&](cairo_t* cr) {
            cairo_translate(cr, 1.0, 1.0);
            cairo_scale(cr, scale, scale);
            cairo_translate(cr, -v.left, -v.top);
          },
          surface, reason)) {
    return false;
  }
  // The cairo buffer is copied into a Raster of straight, not premultiplied, colour.
  Raster upright(uprightW, uprightH);
  const int stride = cairo_image_surface_get_stride(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  for (int y = 0; y < uprightH; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < uprightW; ++x) {
      const uint32_t p = row[x];
      const float a = float(p >> 24) / 255.0f;
      // Fully transparent pixels are skipped, which also keeps the division by a below from
      // dividing by zero.
      if (a <= 0.0f) continue;
      // Premultiplied in cairo's buffer.
      const float r = float((p >> 16) & 0xFF) / 255.0f / a;
      const float g = float((p >> 8) & 0xFF) / 255.0f / a;
      const float b = float(p & 0xFF) / 255.0f / a;
      upright.Blend(x, y, Rgba{std::min(r, 1.0f), std::min(g, 1.0f), std::min(b, 1.0f), a});
    }
  }
  // At zero degrees the upright raster is used unchanged.
  Raster turned = upright;
  if (degrees != 0.0f) {
    // The turned rectangle's bounding box plus a pixel each side, so no turned corner is clipped.
    const int canvasW = int(std::ceil(uprightW * std::fabs(c) + uprightH * std::fabs(s))) + 2;
    const int canvasH = int(std::ceil(uprightW * std::fabs(s) + uprightH * std::fabs(c))) + 2;
    turned = Raster(canvasW, canvasH);
    const double ux = uprightW * 0.5;
    const double uy = uprightH * 0.5;
    for (int y = 0; y < canvasH; ++y) {
      for (int x = 0; x < canvasW; ++x) {
        // The upright point this pixel's centre comes from (a clockwise
        // turn on the screen, y down), sampled between four pixels.
        const double dx = x + 0.5 - canvasW * 0.5;
        const double dy = y + 0.5 - canvasH * 0.5;
        // Rotating the offset from the output centre back by the angle finds the source point. The
        // -0.5 turns that centre position into the index of the top-left of four neighbours.
        const double sx = dx * c + dy * s + ux - 0.5;
        const double sy = -dx * s + dy * c + uy - 0.5;
        const int x0 = int(std::floor(sx));
        const int y0 = int(std::floor(sy));
        const float fx = float(sx - x0);
        const float fy = float(sy - y0);
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
        for (int k = 0; k < 4; ++k) {
          const int px = x0 + (k & 1);
          const int py = y0 + (k >> 1);
          const float weight = ((k & 1) ? fx : 1.0f - fx) * ((k >> 1) ? fy : 1.0f - fy);
          const Rgba p = upright.At(px, py);
          // Colour is weighted by alpha as well as by distance, so transparent neighbours do not
          // darken the edge. Dividing by the summed alpha afterwards restores straight colour.
          r += p.r * p.a * weight;
          g += p.g * p.a * weight;
          b += p.b * p.a * weight;
          a += p.a * weight;
        }
        if (a > 0.0f) turned.Blend(x, y, Rgba{r / a, g / a, b / a, a});
      }
    }
  }
  // The visible part, widened to whole output pixels.
  int left = turned.Width(), top = turned.Height(), right = -1, bottom = -1;
  // Same alpha threshold as the probe, now on the turned, full-size pixels.
  for (int y = 0; y < turned.Height(); ++y) {
    for (int x = 0; x < turned.Width(); ++x) {
      if (turned.At(x, y).a * 255.0f < float(kVisibleAlpha)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) {
    reason = file + " draws nothing visible at " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  // Widened outwards to multiples of kOversample so Reduced maps whole blocks. A visible span
  // 5..13 becomes 4..16, which is three output pixels.
  left = left / kOversample * kOversample;
  top = top / kOversample * kOversample;
  right = (right / kOversample + 1) * kOversample;
  bottom = (bottom / kOversample + 1) * kOversample;
  Raster large(right - left, bottom - top);
  // Drawing at minus the corner moves the trimmed region to the origin of large; the rest of
  // turned falls outside and is dropped.
  large.Draw(turned, -left, -top);
  picture = large.Reduced(kOversample);
  // Only successful renders are cached, so a failed size or turn is retried on the next call.
  pictures.emplace(key.str(), picture);
  return true;
}

// Turns a failed Render into a runtime_error carrying the reason.
Raster ClipArt::Fit(const std::string& file, int width, int height, float degrees) {
  Raster picture(1, 1);
  std::string reason;
  if (!Render(file, width, height, degrees, picture, reason)) throw std::runtime_error(reason);
  return picture;
}

// Takes the first row from the top that has any pixel of alpha 0.5 or more, the mean x of those
// pixels, and the pixel nearest that mean. Tips at 10 and 30 give mean 20; both are 10 away, and
// min_element keeps the first, 10.
int ClipArt::HangingColumn(const Raster& drawing) {
  for (int y = 0; y < drawing.Height(); ++y) {
    std::vector<int> xs;
    for (int x = 0; x < drawing.Width(); ++x) {
      if (drawing.At(x, y).a >= 0.5f) xs.push_back(x);
    }
    if (xs.empty()) continue;
    float middle = 0.0f;
    for (const int x : xs) middle += float(x) / float(xs.size());
    return *std::min_element(xs.begin(), xs.end(), [middle](int a, int b) {
      return std::fabs(float(a) - middle) < std::fabs(float(b) - middle);
    });
  }
  // With no such pixel at all, the middle column.
  return drawing.Width() / 2;
}

// Emptying both caches makes the next Check or Render read and parse the file again.
void ClipArt::Forget() {
  Pictures().clear();
  Drawings().clear();
}

}  // namespace Datagen
