/*
 * Builds two looping pieces of music from chord lists and an optional melody and saves them as WAV
 * files through the staging. Loop spreads the chords evenly over the piece, giving each a pad of
 * three notes plus a root note that overlaps its neighbours, then lays the melody on an even grid
 * of steps and normalises the result to kMusicPeak.
 */
#include "families/MapSounds.h"

#include "Staging.h"
#include "synth/Waveform.h"

namespace Datagen {

namespace {

struct Chord {
  int root;
  int pad[3];
};

Waveform Loop(double seconds, const Chord* chords, int count, const int* line, int steps, double padGain,
              double lineGain) {
  Waveform music(seconds);
  // For the map music, bar is 16 / 4 = 4 s, and each chord sounds for 4 + 1.2 = 5.2 s.
  const double bar = seconds / count;
  const double overlap = 0.6;
  for (int i = 0; i < count; ++i) {
    // The first chord would start at -overlap, so it is moved to seconds - overlap instead: with
    // 16 s and 4 chords, chord 0 starts at 15.4 s and chord 1 at 3.4 s.
    const double start = i * bar - overlap + (i == 0 ? seconds : 0.0);
    for (const int note : chords[i].pad) {
      music.AddLoopNote(start, bar + 2.0 * overlap, Waveform::NoteHz(note), 1.0, 1.2, padGain, 0.2, 0.05);
    }
    music.AddLoopNote(start, bar + 2.0 * overlap, Waveform::NoteHz(chords[i].root), 0.6, 1.0, padGain * 1.6,
                      0.3, 0.1);
  }
  // With 16 s over 32 steps each step is 0.5 s. A null line or zero steps adds no melody, and an
  // entry of 0 is a rest.
  const double step = seconds / steps;
  for (int i = 0; line && i < steps; ++i) {
    if (line[i] == 0) continue;
    music.AddLoopNote(i * step, step * 1.8, Waveform::NoteHz(line[i]), 0.008, step * 1.6, lineGain, 0.3, 0.1);
  }
  music.Normalise(kMusicPeak);
  return music;
}

Waveform MapMusic() {
  // C major, A minor, F major, G major.
  const Chord chords[4] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}};
  const int line[32] = {72, 0, 76, 79, 0, 76, 74, 0, 72, 0, 69, 72, 0, 76, 0,  0,
                        77, 0, 76, 74, 0, 72, 69, 0, 71, 0, 74, 79, 0, 77, 74, 0};
  return Loop(16.0, chords, 4, line, 32, 0.14, 0.1);
}

Waveform StoryLoop() {
  // D minor, B flat major: a hush under the page's text.
  const Chord chords[2] = {{38, {50, 53, 57}}, {34, {50, 53, 58}}};
  return Loop(8.0, chords, 2, nullptr, 0, 0.16, 0.0);
}

}  // namespace

bool MapSounds::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  // The && stops at the first failed save, so the story loop is not written if the map music
  // fails.
  return staging.SaveWav("music/levelsmap.wav", MapMusic(), report) &&
         staging.SaveWav("sounds/story_loop.wav", StoryLoop(), report);
}

}  // namespace Datagen
