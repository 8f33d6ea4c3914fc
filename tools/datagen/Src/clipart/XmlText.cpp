/*
 * Builds XML as text one line at a time. Open pushes a name on a stack that both sets the tab
 * depth of every later line and gives Close the name to end. Text closes whatever is still open on
 * a copy, so it can be called at any point without ending the document being built.
 */
#include "clipart/XmlText.h"

namespace Datagen {

XmlText::XmlText() : _text("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") {}

// Only the four characters that could break a double-quoted attribute are replaced, since Start
// always quotes values with double quotes; apostrophes pass unchanged.
std::string XmlText::Escape(const std::string& value) {
  std::string out;
  for (const char c : value) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void XmlText::Line(const std::string& text) {
  // Depth is counted before the push in Open and after the pop in Close, so an element's start and
  // end tags sit at its parent's depth.
  _text += std::string(_open.size(), '\t') + text + "\r\n";
}

namespace {

std::string Start(const std::string& name, const XmlText::Attributes& attributes) {
  std::string text = "<" + name;
  for (const auto& [key, value] : attributes) text += " " + key + "=\"" + XmlText::Escape(value) + "\"";
  // Every tag gets a space before its end, giving "<name a=\"1\" >" and "<name />".
  return text + " ";
}

}  // namespace

void XmlText::Open(const std::string& name, const Attributes& attributes) {
  Line(Start(name, attributes) + ">");
  _open.push_back(name);
}

void XmlText::Empty(const std::string& name, const Attributes& attributes) {
  Line(Start(name, attributes) + "/>");
}

void XmlText::Close() {
  if (_open.empty()) return;
  const std::string name = _open.back();
  _open.pop_back();
  Line("</" + name + ">");
}

void XmlText::Raw(const std::string& lines) {
  size_t start = 0;
  while (start < lines.size()) {
    // Each piece up to a newline becomes one indented line; a trailing newline adds no empty line,
    // while two in a row give one.
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    Line(lines.substr(start, end - start));
    start = end + 1;
  }
}

std::string XmlText::Text() const {
  XmlText copy = *this;
  while (!copy._open.empty()) copy.Close();
  return copy._text;
}

}  // namespace Datagen
