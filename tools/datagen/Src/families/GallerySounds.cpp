/*
 * Synthesises the gallery's four sounds: a picture shown, a picture hidden, a picture opened
 * large, and the award earned. Each is built from notes, sweeps and noise, then normalised and
 * faded out. They are staged as WAV files, stopping at the first save that fails.
 */
#include "families/GallerySounds.h"

#include "Staging.h"
#include "synth/Waveform.h"

namespace Datagen {

namespace {

constexpr unsigned kSeed = 0x6A50;

Waveform Show() {
  Waveform wave(0.6);
  const int notes[3] = {76, 81, 88};
  for (int i = 0; i < 3; ++i) {
    // Each note starts 0.06 s after the last and lasts 0.06 s less, so all three end together at
    // 0.5 s.
    wave.AddBlip(0.06 * i, 0.5 - 0.06 * i, Waveform::NoteHz(notes[i]), Waveform::NoteHz(notes[i]), 0.005,
                 0.18, 0.5, 0.2, 0.05);
  }
  wave.Normalise(0.45);
  wave.FadeOut(0.08);
  return wave;
}

Waveform Hide() {
  Waveform wave(0.35, kSeed);
  wave.AddNoise(0.0, 0.35, 0.8, 0.6);
  wave.AddBlip(0.0, 0.3, 900.0, 300.0, 0.01, 0.12, 0.3);
  wave.Normalise(0.35);
  wave.FadeOut(0.1);
  return wave;
}

Waveform OpenBig() {
  Waveform wave(1.1, kSeed + 1);
  wave.AddNoise(0.0, 0.9, 0.9, 0.3);
  for (const int note : {64, 68, 71}) {
    wave.AddTone(0.05, 1.0, Waveform::NoteHz(note), 0.3, 0.5, 0.45);
  }
  wave.AddBlip(0.0, 0.9, 300.0, 1200.0, 0.3, 0.3, 0.25);
  wave.Normalise(0.45);
  wave.FadeOut(0.2);
  return wave;
}

Waveform Award() {
  Waveform wave(2.0);
  const int arpeggio[4] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    // Four notes 0.12 s apart, then from 0.5 s a held chord of four tones beneath them.
    wave.AddBlip(0.12 * i, 0.8, Waveform::NoteHz(arpeggio[i]), Waveform::NoteHz(arpeggio[i]), 0.004, 0.3, 0.5,
                 0.25, 0.1);
  }
  for (const int note : {60, 64, 67, 72}) {
    wave.AddTone(0.5, 1.5, Waveform::NoteHz(note), 0.22, 0.05, 1.0);
  }
  wave.Normalise(0.5);
  wave.FadeOut(0.3);
  return wave;
}

}  // namespace

bool GallerySounds::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  return staging.SaveWav("sounds/gallery_img_show.wav", Show(), report) &&
         staging.SaveWav("sounds/gallery_img_hide.wav", Hide(), report) &&
         staging.SaveWav("sounds/gallery_img_open_big.wav", OpenBig(), report) &&
         staging.SaveWav("sounds/award_earned.wav", Award(), report);
}

}  // namespace Datagen
