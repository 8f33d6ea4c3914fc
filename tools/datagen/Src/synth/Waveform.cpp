/*
 * Synthesises a mono sound in a buffer of doubles whose length is fixed at construction, then
 * converts it to 16-bit PCM. Each Add method turns a start and a duration in seconds into sample
 * indices and adds its voice to what is already there. AddLoopNote wraps samples past the end back
 * to the start; the other Add methods drop them. Normalise scales by the loudest sample present
 * when it is called, so voices added after it are left unscaled.
 */
#include "synth/Waveform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "encode/WavEncoder.h"

namespace Datagen {

// A negative length gives an empty buffer, and the sample count is truncated: 0.5 seconds gives
// 11025 samples.
Waveform::Waveform(double seconds, unsigned seed)
    : _samples(size_t(std::max(0.0, seconds) * kSampleRate), 0.0), _noise(seed) {}

double Waveform::NoteHz(int note) {
  // Each 12 semitones doubles the pitch: note 81 gives 880 Hz and note 57 gives 220 Hz.
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void Waveform::AddBlip(double start, double duration, double startHz, double endHz, double attack,
                       double decay, double gain, double second, double third) {
  const size_t first = size_t(start * kSampleRate);
  const size_t count = size_t(duration * kSampleRate);
  double phase = 0.0;
  for (size_t i = 0; i < count && first + i < _samples.size(); ++i) {
    const double t = double(i) / kSampleRate;
    // The glide is exponential: from 200 to 800 Hz, halfway through it is at 200 × 4^0.5 = 400 Hz.
    // Phase is summed sample by sample, so changing the pitch causes no jumps in the wave.
    const double hz = startHz * std::pow(endHz / startHz, std::min(1.0, t / duration));
    phase += 2.0 * std::numbers::pi * hz / kSampleRate;
    const double envelope = (attack > 0.0 && t < attack ? t / attack : 1.0) * std::exp(-t / decay);
    const double tone = std::sin(phase) + second * std::sin(2.0 * phase) + third * std::sin(3.0 * phase);
    _samples[first + i] += gain * envelope * tone;
  }
}

void Waveform::AddTone(double start, double duration, double hz, double gain, double attack, double release) {
  const size_t first = size_t(start * kSampleRate);
  const size_t count = size_t(duration * kSampleRate);
  for (size_t i = 0; i < count && first + i < _samples.size(); ++i) {
    const double t = double(i) / kSampleRate;
    const double left = duration - t;
    double envelope = 1.0;
    if (attack > 0.0 && t < attack) envelope = t / attack;
    // Taking the minimum means that when the attack and release ramps overlap on a short tone, the
    // lower of the two wins.
    if (release > 0.0 && left < release) envelope = std::min(envelope, left / release);
    const double phase = 2.0 * std::numbers::pi * hz * t;
    const double tone = std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase);
    _samples[first + i] += gain * envelope * tone;
  }
}

void Waveform::AddLoopNote(double start, double duration, double hz, double attack, double release,
                           double gain, double second, double third) {
  if (_samples.empty()) return;
  const size_t first = size_t(start * kSampleRate);
  // Capping count at the buffer's size means a note never wraps onto its own samples. A first
  // index beyond the end is wrapped by the modulo below.
  const size_t count = std::min(_samples.size(), size_t(duration * kSampleRate));
  for (size_t i = 0; i < count; ++i) {
    const double t = double(i) / kSampleRate;
    const double left = duration - t;
    double envelope = attack > 0.0 && t < attack ? t / attack : 1.0;
    if (release > 0.0 && left < release) {
      // A raised cosine from 1 at the start of the release to 0 at its end; halfway through the
      // release it gives 0.5.
      envelope *= 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(0.0, left) / release);
    }
    const double phase = 2.0 * std::numbers::pi * hz * t;
    const double tone = std::sin(phase) + second * std::sin(2.0 * phase) + third * std::sin(3.0 * phase);
    _samples[(first + i) % _samples.size()] += gain * envelope * tone;
  }
}

void Waveform::AddNoise(double start, double duration, double smoothing, double gain) {
  const size_t first = size_t(start * kSampleRate);
  const size_t count = size_t(duration * kSampleRate);
  double state = 0.0;
  for (size_t i = 0; i < count && first + i < _samples.size(); ++i) {
    // A draw of 0 maps to -1 and a draw of Rng::kMax maps to 1.
    const double white = double(_noise.Int()) / Rng::kMax * 2.0 - 1.0;
    // A one-pole low-pass: smoothing 0 passes white noise through, and values near 1 change
    // slowly. One value is drawn per written sample, so clipping at the buffer's end also draws
    // fewer values from the sequence.
    state += (white - state) * (1.0 - smoothing);
    const double fade = 1.0 - double(i) / double(count);
    _samples[first + i] += gain * fade * state;
  }
}

void Waveform::Normalise(double peak) {
  double loudest = 0.0;
  for (const double s : _samples) loudest = std::max(loudest, std::fabs(s));
  // A silent buffer is left as it is, which avoids dividing by zero.
  if (loudest <= 0.0) return;
  for (double& s : _samples) s *= peak / loudest;
}

void Waveform::FadeOut(double seconds) {
  const size_t count = std::min(_samples.size(), size_t(seconds * kSampleRate));
  for (size_t i = 0; i < count; ++i) {
    // The factor is 0 at the last sample and rises towards 1 going back; with count 4, the last
    // four samples get 0, 1/4, 2/4 and 3/4.
    _samples[_samples.size() - 1 - i] *= double(i) / double(count);
  }
}

std::vector<int16_t> Waveform::ToPcm16() const {
  std::vector<int16_t> pcm;
  pcm.reserve(_samples.size());
  for (const double s : _samples) pcm.push_back(WavEncoder::ToSample(s));
  return pcm;
}

}  // namespace Datagen
