/*
 * Builds the button click from two falling sweeps and a brief burst of noise at its start, then
 * normalises it, fades it and stages it as a WAV file.
 */
#include "families/InterfaceSounds.h"

#include "Staging.h"
#include "synth/Waveform.h"

namespace Datagen {

namespace {
constexpr unsigned kSeed = 0x51A7;
}

bool InterfaceSounds::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  Waveform click(0.12, kSeed);
  click.AddBlip(0.0, 0.12, 1760.0, 1180.0, 0.002, 0.022, 1.0, 0.30, 0.08);
  click.AddBlip(0.0, 0.06, 3520.0, 2900.0, 0.001, 0.008, 0.25);
  click.AddNoise(0.0, 0.004, 0.55, 0.35);
  click.Normalise(0.9);
  click.FadeOut(0.01);
  return staging.SaveWav("sounds/button_click.wav", click, report);
}

}  // namespace Datagen
