#pragma once
// The objects the levels hide, list and pair: drawings of the Open Clip
// Art Library chosen by looking at them at 40 to 60 pixels (recognisable,
// none a flag, logo, icon or symbol, no two a player could take for each
// other), each with the name a player reads and its kind; and the scenery
// (houses, trees, a lighthouse, furniture and the things that fill a room
// or a beach) the scenes are built with, which is never asked for. The list is the generator's: the data
// folder holds only what is rendered from it.
#include <string>
#include <vector>

namespace Datagen {

enum class ObjectKind { Animal, Food, Tool, Toy, Instrument, Plant, Clothing, Vehicle, Household };

struct CatalogObject {
  const char* id;    // the object's file and image names ("teapot")
  const char* file;  // relative to ClipArt::kLibraryFolder
  const char* name;  // what a player reads ("Teapot")
  ObjectKind kind;
  // Its real size: the longest side of the drawing as drawn, in metres.
  // A scene draws it at this size times its pixels per metre where it
  // stands, so neighbours keep their sizes to each other.
  float metres = 0.0f;
  // Where it belongs in a scene: on the ground or a floor (false), or up
  // on a branch, a roof or a shelf's edge as birds are (true).
  bool perches = false;
};

class ObjectCatalog {
 public:
  static const std::vector<CatalogObject>& Objects();
  static const std::vector<CatalogObject>& Scenery();
  // The object of that id; null when there is none.
  static const CatalogObject* Find(const std::string& id);
  // The same for the ids the generator's own lists name: one that is not
  // there throws (std::runtime_error), failing the family that asked.
  static const CatalogObject& Get(const std::string& id);
  static const char* KindName(ObjectKind kind);
};

}  // namespace Datagen
