#pragma once
// The main menu's sounds: "sounds/stone_columns.wav", the grinding rumble
// of the stone columns sliding in and out (low filtered noise under a few
// dull knocks).
#include "AssetFamily.h"

namespace Datagen {

class MainMenuSounds : public AssetFamily {
 public:
  static constexpr double kColumnsSeconds = 1.0;

  std::string Name() const override { return "the main menu sounds"; }
  bool Generate(const GeneratorSettings& settings, Staging& staging, Report& report) override;
};

}  // namespace Datagen
