/*
 * A control that shows one image cell (via ImageProperty) and passes drags to its parent. A click
 * hits the whole box, or, when the alpha check is on, only the opaque pixels of the frame shown.
 * Loading reads the style, the check, Control's attributes and then the image's. Saving writes the
 * image's attributes and the check against a new instance.
 */
#include "widgets/StaticImage.h"

#include <memory>

#include "image/Image.h"
#include "properties/PropertyTable.h"
#include "render/IRenderSystem.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlElement.h"

namespace HLF {

StaticImage::StaticImage() : StaticImage(std::wstring()) {}

StaticImage::StaticImage(const std::wstring& name) : Control(name) {
  _tag = L"staticimage";
  ImageProperty::SetOwner(this);
  // Drags on the image move the parent instead.
  _passDragToParent = true;
}

std::wstring StaticImage::Dump() const {
  return L"StaticImage: Name: " + GetName();
}

bool StaticImage::HitTest(const LLF::Point& p) {
  LLF::Image* image = GetImage();
  // Without an image the placeholder box is what shows, and all of it.
  if (!_doAlphaPixelCheck || !image) {
    return true;
  }
  // The frame on screen is the current cell of the current loop.
  const int cellWidth = static_cast<int>(image->GetCellWidth());
  const int cellHeight = static_cast<int>(image->GetCellHeight());
  // A point outside the cell, or a cell and loop outside the image, is no hit.
  if (p.x < 0 || p.y < 0 || p.x >= cellWidth || p.y >= cellHeight || !IsFrameInImage(GetCell(), GetLoop())) {
    return false;
  }
  LLF::Color pixel;
  // For example, cells 32 by 32, cell 2, loop 1 and point (5,7) read pixel (69,39).
  image->GetPixel(&pixel, GetCell() * cellWidth + p.x, GetLoop() * cellHeight + p.y);
  // In the R8G8B8X8 format every pixel inside the frame counts as a hit, whatever its fourth
  // channel holds.
  return pixel.a != 0 || image->GetFormat() == LLF::IMGFORMAT_R8G8B8X8;
}

void StaticImage::Render(LLF::IRenderSystem* rs, const LLF::Transform* parent) {
  if (!rs || !IsShown()) {
    return;
  }
  const LLF::Transform context = ComputeContext(parent);
  if (IsRenderable()) {
    rs->PushTransform(context.matrix);
    DrawImage(rs, context);
    rs->PopTransform();
  }
  // Children are drawn even when the image itself is not renderable.
  RenderChilds(rs, context);
}

bool StaticImage::ProcessMessage(const LLF::Message& msg) {
  if (!CanProcessMessages()) {
    return true;
  }
  return Control::ProcessMessage(msg);
}

// Not on the editor page: the check is set in the layout file.
const PropertyTable<StaticImage>& StaticImage::Properties() {
  using P = PropertyTable<StaticImage>;
  static const P table({
      P::Typed(L"doAlphaPixelCheck", &StaticImage::_doAlphaPixelCheck, &StaticImage::SetDoAlphaPixelCheck),
  });
  return table;
}

bool StaticImage::LoadFromXml(LLF::XmlElement& element) {
  // The style first, so it may set the check too.
  ApplyStyle(element);
  Properties().Load(*this, element);
  // The && stops here if Control's load fails, and the image's attributes are then not read.
  return Control::LoadFromXml(element) && LoadImageProps(element);
}

LLF::XmlElement* StaticImage::SaveToXml() {
  LLF::XmlElement* element = Control::SaveToXml();
  const std::unique_ptr<Control> made(CreateReference());
  const StaticImage& reference = dynamic_cast<const StaticImage&>(*made);
  SaveImageProps(*element, reference);
  Properties().Save(*this, reference, *element);
  return element;
}

void StaticImage::FillPropertyGrid(std::vector<PropertyGroup>& groups) {
  Control::FillPropertyGrid(groups);
  groups.push_back(GetPropertyGroup());
}

bool StaticImage::SetPropertyFromEditor(const std::wstring& page, const std::wstring& label,
                                        const std::wstring& value) {
  // The image's page is handled by ImageProperty; all other pages go to Control.
  if (page == kPageTitle) {
    return SetPropertyFromPage(label, value);
  }
  return Control::SetPropertyFromEditor(page, label, value);
}

Control* StaticImage::CreateInstance() const {
  return new StaticImage();
}

}  // namespace HLF
