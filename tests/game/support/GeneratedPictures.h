#pragma once
// A test of the generated data folder beside the test program, as its
// files are: its pictures loaded through the PNG and JPEG codecs, its XML
// read, the pictures its asset lists name found.
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace LLF {
class Image;
class XmlDoc;
}  // namespace LLF

namespace QmTest {

class GeneratedPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A file of the folder by its relative path; null when it does not load.
  std::unique_ptr<LLF::Image> Load(const std::string& relative) const;
  std::unique_ptr<LLF::XmlDoc> Xml(const std::string& relative) const;
  // The src of the image called name in the asset list at game/assets/LIST
  // of the XML file; empty when the file or the image is not there.
  std::string Source(const std::string& file, const std::wstring& list, const std::wstring& name) const;

  std::string folder;  // the data folder, with its trailing '/'

 private:
  bool _png = false;
  bool _jpg = false;
};

}  // namespace QmTest
