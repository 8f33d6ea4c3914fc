#pragma once
// The XML save and the editor pages of a widget made of the control, the
// text property and the image property, with a property table of its own
// (the edit, the progress bar): one copy of what each would write again.
// Widget is the class; table its own attributes, on the page ownPage.
#include <memory>
#include <string>
#include <vector>

#include "model/Control.h"
#include "properties/ImageProperty.h"
#include "properties/PropertyTable.h"
#include "properties/TextProperty.h"

namespace HLF::TextImageWidget {

// The control's element, then the widget's own attributes and the two
// properties', each where it differs from a default widget of its class.
template <class Widget>
LLF::XmlElement* Save(Widget& widget, const PropertyTable<Widget>& table) {
  LLF::XmlElement* element = widget.Control::SaveToXml();
  const std::unique_ptr<Control> made(widget.CreateReference());
  const Widget& reference = dynamic_cast<const Widget&>(*made);
  table.Save(widget, reference, *element);
  widget.SaveTextProps(*element, reference);
  widget.SaveImageProps(*element, reference);
  return element;
}

// The control's pages, the widget's own, the text's, the image's.
template <class Widget>
void FillPages(Widget& widget, const PropertyTable<Widget>& table, std::vector<PropertyGroup>& groups) {
  widget.Control::FillPropertyGrid(groups);
  groups.push_back(table.Page(widget));
  groups.push_back(widget.TextProperty::GetPropertyGroup());
  groups.push_back(widget.ImageProperty::GetPropertyGroup());
}

// A row of one of those pages; any other page goes to the control.
template <class Widget>
bool SetFromPage(Widget& widget, const PropertyTable<Widget>& table, const wchar_t* ownPage,
                 const std::wstring& page, const std::wstring& label, const std::wstring& value) {
  if (page == ownPage) {
    return table.Edit(widget, label, value);
  }
  if (page == TextProperty::kPageTitle) {
    return widget.TextProperty::SetPropertyFromPage(label, value);
  }
  if (page == ImageProperty::kPageTitle) {
    return widget.ImageProperty::SetPropertyFromPage(label, value);
  }
  return widget.Control::SetPropertyFromEditor(page, label, value);
}

}  // namespace HLF::TextImageWidget
