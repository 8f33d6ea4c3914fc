#include "families/MainMenuSounds.h"

#include "Staging.h"
#include "synth/Waveform.h"

namespace Datagen {

namespace {

constexpr unsigned kSeed = 0x57C0;

Waveform StoneColumns() {
  Waveform stone(MainMenuSounds::kColumnsSeconds, kSeed);
  // Heavy smoothing leaves only the low grinding part of the noise.
  stone.AddNoise(0.0, 0.9, 0.96, 1.0);
  stone.AddNoise(0.05, 0.7, 0.85, 0.25);
  for (const double at : {0.0, 0.22, 0.5}) {
    stone.AddBlip(at, 0.25, 90.0, 60.0, 0.004, 0.06, 0.5, 0.4, 0.2);
  }
  stone.Normalise(0.55);
  stone.FadeOut(0.15);
  return stone;
}

}  // namespace

bool MainMenuSounds::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  return staging.SaveWav("sounds/stone_columns.wav", StoneColumns(), report);
}

}  // namespace Datagen
