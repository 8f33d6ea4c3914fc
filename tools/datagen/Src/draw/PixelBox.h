#pragma once
// A box of a picture's pixels: where a thing stands in a scene or a pane.

namespace Datagen {

struct PixelBox {
  int x, y, w, h;
  // Whether the two boxes overlap, or come within margin pixels.
  bool Meets(const PixelBox& o, int margin) const {
    return x < o.x + o.w + margin && o.x < x + w + margin && y < o.y + o.h + margin && o.y < y + h + margin;
  }
};

}  // namespace Datagen
