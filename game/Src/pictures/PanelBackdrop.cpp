#include "pictures/PanelBackdrop.h"

#include <algorithm>
#include <cmath>

namespace PanelBackdrop {

namespace {

// The scene's columns read at its edge.
constexpr int kBand = 16;
// Over these first columns the edge's own column gives way to its
// softened colours, so the seam holds no step.
constexpr float kDetailFade = 18.0f;
// How much the softening grows with each column away from the scene (rows
// of vertical blur a column), and how much darker the far side grows.
constexpr float kSoftening = 0.22f;
constexpr float kFarShade = 0.18f;

struct Colour {
  float c[3] = {0.0f, 0.0f, 0.0f};
};

float Luma(const Colour& colour) {
  return 0.3f * colour.c[0] + 0.59f * colour.c[1] + 0.11f * colour.c[2];
}

float Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// A lattice value from -1 to 1, the same on every run and machine.
float Lattice(int x, int y) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return float(h & 0xFFFFu) / 32767.5f - 1.0f;
}

float Noise(float x, float y) {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = int(fx);
  const int iy = int(fy);
  const float tx = Ease(x - fx);
  const float ty = Ease(y - fy);
  const float top = Lattice(ix, iy) + (Lattice(ix + 1, iy) - Lattice(ix, iy)) * tx;
  const float bottom = Lattice(ix, iy + 1) + (Lattice(ix + 1, iy + 1) - Lattice(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

// A fine grain, about -1 to 1.
float Grain(float x, float y) {
  return 0.7f * Noise(x / 1.8f, y / 1.8f) + 0.3f * Noise(x / 4.0f + 31.0f, y / 4.0f + 17.0f);
}

// Sums of each row's values from the top, for the mean of any run of rows.
class RunningSums {
 public:
  explicit RunningSums(const std::vector<Colour>& rows) : _sums(rows.size() + 1) {
    for (size_t y = 0; y < rows.size(); ++y) {
      for (int k = 0; k < 3; ++k) _sums[y + 1].c[k] = _sums[y].c[k] + rows[y].c[k];
    }
  }
  // The mean of rows y - radius to y + radius that lie in the picture.
  Colour Mean(int y, int radius) const {
    const int last = int(_sums.size()) - 2;
    const int from = std::max(0, y - radius);
    const int to = std::min(last, y + radius);
    Colour mean;
    const float n = float(to - from + 1);
    for (int k = 0; k < 3; ++k) mean.c[k] = (_sums[size_t(to) + 1].c[k] - _sums[size_t(from)].c[k]) / n;
    return mean;
  }

 private:
  std::vector<Colour> _sums;
};

}  // namespace

Pixels Continue(const Pixels& scene, int edge, bool rightwards, int width) {
  Pixels out;
  if (scene.width <= 0 || scene.height <= 0 || width <= 0 || edge < 0 || edge >= scene.width ||
      scene.rgba.size() < size_t(scene.width) * size_t(scene.height) * 4) {
    return out;
  }
  const int height = scene.height;
  // Over the black the scene is drawn on.
  const auto at = [&](int x, int y) {
    const uint8_t* p = &scene.rgba[(size_t(y) * size_t(scene.width) + size_t(x)) * 4];
    const float a = p[3] / 255.0f;
    Colour colour;
    for (int k = 0; k < 3; ++k) colour.c[k] = float(p[k]) * a;
    return colour;
  };
  // The band at the edge, reaching into the scene.
  const int inward = rightwards ? -1 : 1;
  const int band = std::min(kBand, rightwards ? edge + 1 : scene.width - edge);
  std::vector<Colour> edgeColumn(static_cast<size_t>(height));
  std::vector<Colour> bandMean(static_cast<size_t>(height));
  std::vector<Colour> grainOf(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    edgeColumn[size_t(y)] = at(edge, y);
    Colour sum;
    for (int i = 0; i < band; ++i) {
      const Colour c = at(edge + inward * i, y);
      for (int k = 0; k < 3; ++k) sum.c[k] += c.c[k];
    }
    for (int k = 0; k < 3; ++k) bandMean[size_t(y)].c[k] = sum.c[k] / float(band);
  }
  // How rough the edge is, row by row: its pixels' mean distance from the
  // band's mean brightness over three rows.
  for (int y = 0; y < height; ++y) {
    float spread = 0.0f;
    int n = 0;
    const float mean = Luma(bandMean[size_t(y)]);
    for (int dy = -1; dy <= 1; ++dy) {
      const int row = std::clamp(y + dy, 0, height - 1);
      for (int i = 0; i < band; ++i) {
        spread += std::fabs(Luma(at(edge + inward * i, row)) - mean);
        ++n;
      }
    }
    grainOf[size_t(y)].c[0] = std::min(10.0f, spread / float(n)) * 0.7f;
  }
  const RunningSums means(bandMean);
  const RunningSums grains(grainOf);

  out.width = width;
  out.height = height;
  out.rgba.assign(size_t(width) * size_t(height) * 4, 255);
  for (int column = 0; column < width; ++column) {
    // Columns away from the scene: 0 next to it.
    const int away = rightwards ? column : width - 1 - column;
    const int radius = int(std::lround(1.5f + kSoftening * float(away)));
    const float soft = Ease((float(away) + 1.0f) / kDetailFade);
    const float shade = 1.0f - kFarShade * float(away) / float(width);
    for (int y = 0; y < height; ++y) {
      const Colour blurred = means.Mean(y, radius);
      const float grain = Grain(float(away), float(y)) * grains.Mean(y, 2).c[0] * soft;
      uint8_t* p = &out.rgba[(size_t(y) * size_t(width) + size_t(column)) * 4];
      for (int k = 0; k < 3; ++k) {
        const float edgeValue = edgeColumn[size_t(y)].c[k];
        const float value = (edgeValue + (blurred.c[k] - edgeValue) * soft + grain) * shade;
        p[k] = uint8_t(std::lround(std::clamp(value, 0.0f, 255.0f)));
      }
    }
  }
  return out;
}

Pixels UnderPanel(const Pixels& screen, bool listLeft) {
  if (screen.width != kScreenWidth || screen.height <= 0 ||
      screen.rgba.size() < size_t(screen.width) * size_t(screen.height) * 4) {
    return Pixels();
  }
  const int left = listLeft ? 0 : kScreenWidth - kWidth;
  Pixels strip = Continue(screen, listLeft ? kWidth : left - 1, !listLeft);
  for (int y = 0; y < strip.height; ++y) {
    for (int x = 0; x < strip.width; ++x) {
      const uint8_t* from = &screen.rgba[(size_t(y) * size_t(screen.width) + size_t(left + x)) * 4];
      uint8_t* to = &strip.rgba[(size_t(y) * size_t(strip.width) + size_t(x)) * 4];
      const int a = from[3];
      for (int k = 0; k < 3; ++k) to[k] = uint8_t((from[k] * a + to[k] * (255 - a) + 127) / 255);
    }
  }
  return strip;
}

}  // namespace PanelBackdrop
