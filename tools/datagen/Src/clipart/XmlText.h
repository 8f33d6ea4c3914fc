#pragma once
// The level and asset files the generator writes, as the game's own XML
// writer lays them out: a UTF-8 mark, the declaration, one element a line
// indented by tabs, CR LF line ends.
#include <string>
#include <utility>
#include <vector>

namespace Datagen {

class XmlText {
 public:
  using Attributes = std::vector<std::pair<std::string, std::string>>;

  XmlText();
  // An element with children to come (closed by Close) or, when empty,
  // closed at once.
  void Open(const std::string& name, const Attributes& attributes = {});
  void Empty(const std::string& name, const Attributes& attributes = {});
  void Close();
  // Lines written as they stand (an element copied from elsewhere), at the
  // present depth.
  void Raw(const std::string& lines);
  // The whole document (every element closed).
  std::string Text() const;

  static std::string Escape(const std::string& value);
  static std::string Pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }

 private:
  void Line(const std::string& text);

  std::string _text;
  std::vector<std::string> _open;
};

}  // namespace Datagen
