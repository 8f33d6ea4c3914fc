/*
 * Keeps a premultiplied float picture, and every painting call ends in Blend, the one place that
 * composites a colour over a pixel. Paint and PaintIn sample a coverage function and a shader at
 * pixel centres, and the colour overloads wrap the colour in a constant shader. Draw, Flipped and
 * At turn stored pixels back to straight colour before reuse, and ToRgbaBytes does the same before
 * rounding to bytes.
 */
#include "draw/Raster.h"

#include <algorithm>
#include <cmath>

#include "image/Canvas.h"
#include "image/Image.h"

namespace Datagen {

namespace {

unsigned char ToByte(float value) {
  // Values outside 0..1 saturate; 0.5 gives lround(127.5) = 128.
  return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Raster::Raster(int width, int height)
    : _width(std::max(1, width)), _height(std::max(1, height)), _pixels(size_t(_width) * _height) {}

Rgba Raster::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return Rgba{};
  const Pixel& p = PixelAt(x, y);
  // A pixel without alpha has no colour to recover, so division by zero is avoided.
  if (p.a <= 0.0f) return Rgba{};
  return Rgba{p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Raster::Blend(int x, int y, const Rgba& colour, float coverage) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  const float alpha = std::clamp(colour.a * coverage, 0.0f, 1.0f);
  if (alpha <= 0.0f) return;
  Pixel& p = PixelAt(x, y);
  const float keep = 1.0f - alpha;
  // Source-over on premultiplied channels: red at alpha 0.5 over opaque white gives r = 0.5 + 0.5
  // = 1, g = b = 0.5, a = 1.
  p.r = colour.r * alpha + p.r * keep;
  p.g = colour.g * alpha + p.g * keep;
  p.b = colour.b * alpha + p.b * keep;
  p.a = alpha + p.a * keep;
}

void Raster::Paint(const Coverage& coverage, const Shader& shade) {
  PaintIn(0, 0, _width, _height, coverage, shade);
}

void Raster::PaintIn(int left, int top, int right, int bottom, const Coverage& coverage,
                     const Shader& shade) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, _width);
  bottom = std::min(bottom, _height);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // Pixel (0, 0) is sampled at (0.5, 0.5).
      const float cx = x + 0.5f;
      const float cy = y + 0.5f;
      const float c = coverage(cx, cy);
      // Coverage above 1 is capped, so a shape never paints more opaque than its colour's own
      // alpha.
      if (c > 0.0f) Blend(x, y, shade(cx, cy), std::min(c, 1.0f));
    }
  }
}

void Raster::Paint(const Coverage& coverage, const Rgba& colour) {
  Paint(coverage, [&colour](float, float) { return colour; });
}

void Raster::PaintIn(int left, int top, int right, int bottom, const Coverage& coverage, const Rgba& colour) {
  PaintIn(left, top, right, bottom, coverage, [&colour](float, float) { return colour; });
}

void Raster::Paint(const Mask& mask, int left, int top, const Shader& shade) {
  // Only Blend's bounds check clips here, so a mask may hang over any edge; the shader gets
  // picture coordinates, not mask ones.
  for (int my = 0; my < mask.Height(); ++my) {
    for (int mx = 0; mx < mask.Width(); ++mx) {
      const float c = mask.At(mx, my);
      if (c <= 0.0f) continue;
      const int x = left + mx;
      const int y = top + my;
      Blend(x, y, shade(x + 0.5f, y + 0.5f), c);
    }
  }
}

void Raster::Paint(const Mask& mask, int left, int top, const Rgba& colour) {
  Paint(mask, left, top, [&colour](float, float) { return colour; });
}

void Raster::MultiplyAlpha(const Coverage& keep) {
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      // Scaling all four premultiplied channels alike fades a pixel without changing its straight
      // colour.
      const float k = std::clamp(keep(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
      Pixel& p = PixelAt(x, y);
      p.r *= k;
      p.g *= k;
      p.b *= k;
      p.a *= k;
    }
  }
}

void Raster::Draw(const Raster& picture, int left, int top, float alpha) {
  // The loop ranges clip the source to what lands inside this picture: left = -10, a 50-wide
  // source and a 40-wide target give x from 10 to 49, drawn at 0 to 39.
  const int x0 = std::max(0, -left);
  const int y0 = std::max(0, -top);
  const int x1 = std::min(picture._width, _width - left);
  const int y1 = std::min(picture._height, _height - top);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Pixel& p = picture.PixelAt(x, y);
      if (p.a <= 0.0f) continue;
      Blend(left + x, top + y, Rgba{p.r / p.a, p.g / p.a, p.b / p.a, p.a}, alpha);
    }
  }
}

Raster Raster::Flipped() const {
  Raster flipped(_width, _height);
  for (int y = 0; y < _height; ++y) {
    // Blending into an empty picture at full coverage stores the premultiplied form again, so the
    // copy matches up to float rounding.
    for (int x = 0; x < _width; ++x) flipped.Blend(x, y, At(_width - 1 - x, y));
  }
  return flipped;
}

Raster Raster::Reduced(int factor) const {
  factor = std::max(1, factor);
  // Integer division drops leftover rows and columns: 101 wide reduced by 2 gives 50 columns and
  // ignores the last.
  Raster small(_width / factor, _height / factor);
  // Averaging premultiplied values weights each sample's colour by its alpha, so transparent
  // neighbours don't darken edges.
  const float scale = 1.0f / float(factor * factor);
  for (int y = 0; y < small._height; ++y) {
    for (int x = 0; x < small._width; ++x) {
      Pixel sum;
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const Pixel& p = PixelAt(x * factor + dx, y * factor + dy);
          sum.r += p.r;
          sum.g += p.g;
          sum.b += p.b;
          sum.a += p.a;
        }
      }
      small.PixelAt(x, y) = Pixel{sum.r * scale, sum.g * scale, sum.b * scale, sum.a * scale};
    }
  }
  return small;
}

std::vector<unsigned char> Raster::ToRgbaBytes() const {
  std::vector<unsigned char> bytes(size_t(_width) * _height * 4);
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      const Rgba c = At(x, y);
      unsigned char* out = &bytes[(size_t(y) * _width + x) * 4];
      out[0] = ToByte(c.r);
      out[1] = ToByte(c.g);
      out[2] = ToByte(c.b);
      out[3] = ToByte(c.a);
    }
  }
  return bytes;
}

std::unique_ptr<LLF::Image> Raster::ToImage(bool opaque) const {
  auto image = std::make_unique<LLF::Image>(unsigned(_width), unsigned(_height),
                                            opaque ? LLF::IMGFORMAT_R8G8B8X8 : LLF::IMGFORMAT_R8G8B8A8);
  const std::vector<unsigned char> bytes = ToRgbaBytes();
  for (int y = 0; y < _height; ++y) {
    // Rows are copied four bytes a pixel whichever format is chosen.
    std::copy_n(&bytes[size_t(y) * _width * 4], size_t(_width) * 4, image->GetRow(unsigned(y)));
  }
  return image;
}

}  // namespace Datagen
