#pragma once
// Pair levels from a folder of layers. Scene mode: one layer per placed
// item, "<Pane>_<NN><x>.<ext>", gives the first scene of level.xml and keeps
// the layers; an asset.xml with an empty LEVOBJECTS list is written beside
// it when the folder has none. Item-export mode: each layer becomes object_<n>.png of the
// item library (n its 1-based place in the sorted listing) and asset.xml.
#include <string>
#include <vector>

class PairLevelBuilder {
 public:
  struct ItemName {
    bool usable = false;  // false: no "_", no "." after it, or no digits
    bool left = false;    // "Left" in the name (case-sensitive)
    int number = 0;
    std::wstring tail;       // "_05" for "Left_05a.png"
    bool digitCut = false;   // the character cut before the "." was a digit
    bool paneNamed = false;  // "Left" or "Right" appears
    // More digits than an item number holds (nine): not usable either.
    bool numberTooLong = false;
  };

  static ItemName ParseName(const std::wstring& fileName);
  // The item library a scene names when the command names none.
  static constexpr wchar_t kDefaultLibrary[] = L"images/levels/pair/items/asset.xml";
  // The library a scene's level names for the option word: the word itself
  // when it names an XML file (the asset.xml an item export wrote), else
  // the default.
  static std::wstring LibraryOf(const std::wstring& option);
  // folder ends with a separator; files is its sorted listing. The option
  // "exportImages" exports the item library; any other builds a scene.
  // True when the files are written (a scene's success is not said here).
  static bool Build(const std::wstring& folder, const std::vector<std::wstring>& files,
                    const std::wstring& option);

 private:
  static bool BuildScene(const std::wstring& folder, const std::vector<std::wstring>& files,
                         const std::wstring& library);
  static bool ExportItems(const std::wstring& folder, const std::vector<std::wstring>& files);
};
