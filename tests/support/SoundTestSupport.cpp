/*
 * Builds test sounds with libsndfile and measures recorded output. MakeSound renders sine tones
 * into an encoded file's bytes, and WriteTemp stores bytes in a fresh temporary folder. DiskOutput
 * sends SDL's audio to a raw file and puts the libbass.so beside the test program on a manual
 * clock. A test then calls Advance to mix a set number of blocks and Read to load the recording as
 * left and right floats. ToneAmplitude, BlockAmplitudes and BlockRms measure that signal block by
 * block. HeardMix, HeardRestarted and HeardParts turn those measures into medians or symbol runs
 * and check them against the levels and lengths asked.
 */
#include "SoundTestSupport.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestEnv.h"
#include "sound/BassApi.h"

// libsndfile 1.2.0 leaks libvorbis's info block (about 6 KB) each time it
// refuses a truncated Ogg file; a known fault of that library, not of ours.
// Only allocations made in vorbis_info_init are passed over.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:vorbis_info_init\n";
}
#endif

namespace SoundTest {

std::vector<unsigned char> MakeSound(int format, int rate, int channels, const std::vector<Tone>& tones) {
  // The sound is encoded to a temporary path and read back, so the result is exactly what
  // libsndfile writes for this format. An empty vector means sf_open refused the format, rate or
  // channel count.
  const std::string path = QmTest::NewTempFolder("sound") + "/sound";
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    return {};
  }
  // phase carries over between tones, so one tone flows into the next without a jump; fmod keeps
  // it below 2π.
  double phase = 0.0;
  std::vector<float> frames;
  for (const Tone& tone : tones) {
    // The frame count per tone is rounded: 0.25 s at 44100 Hz gives 11025 frames, each frame
    // holding the same value on every channel.
    const auto count = static_cast<size_t>(std::lround(tone.seconds * rate));
    frames.assign(count * static_cast<size_t>(channels), 0.0f);
    for (size_t i = 0; i < count; ++i) {
      const auto v = static_cast<float>(tone.amplitude * std::sin(phase));
      std::fill_n(frames.begin() + static_cast<std::ptrdiff_t>(i) * channels, channels, v);
      phase = std::fmod(phase + 2.0 * M_PI * tone.freq / rate, 2.0 * M_PI);
    }
    sf_writef_float(file, frames.data(), static_cast<sf_count_t>(count));
  }
  sf_close(file);
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string WriteTemp(const std::vector<unsigned char>& bytes, const std::string& name) {
  // Each call gets a new folder, so equal names do not collide.
  const std::string path = QmTest::NewTempFolder("file") + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

namespace {

// BASS_SetConfig of libbass.so beside the test program, bound once: the same
// copy (the same engine) as the driver's and the libbass tests' own.
struct Clock {
  // Both pointers end up null when the library or either function is missing, and error then holds
  // the reason.
  BassSetConfigFunc setConfig = nullptr;
  BassErrorGetCodeFunc errorGetCode = nullptr;
  std::string error;
};

const Clock& TheClock() {
  // Bound on first use only; later calls reuse the result, failure included. The module is never
  // closed, so the pointers stay valid for the whole run.
  static const Clock clock = [] {
    Clock c;
    // The library is looked up in the test program's own folder, found through /proc/self/exe.
    const auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libbass.so";
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      c.error = dlerror();
      return c;
    }
    c.setConfig = reinterpret_cast<BassSetConfigFunc>(dlsym(module, "BASS_SetConfig"));
    c.errorGetCode = reinterpret_cast<BassErrorGetCodeFunc>(dlsym(module, "BASS_ErrorGetCode"));
    if (!c.setConfig || !c.errorGetCode) {
      c.error = "libbass.so lacks BASS_SetConfig or BASS_ErrorGetCode";
      // A half-bound library counts as missing, since callers check only setConfig.
      c.setConfig = nullptr;
    }
    return c;
  }();
  return clock;
}

}  // namespace

// _file is given _path's text, so _path must be declared before _file for the member initializers
// to run in this order.
DiskOutput::DiskOutput()
    : _path(QmTest::NewTempFolder("recording") + "/output.raw"),
      _driver("SDL_AUDIODRIVER", "disk"),
      _file("SDL_DISKAUDIOFILE", _path.c_str()) {
  const Clock& clock = TheClock();
  if (!clock.setConfig) {
    ADD_FAILURE() << clock.error;
  } else if (clock.setConfig(kBassConfigManualClock, 1) != 1) {
    ADD_FAILURE() << "no manual clock: error " << clock.errorGetCode();
  }
}

DiskOutput::~DiskOutput() {
  // The manual clock is switched back off if it was bound, so the setting does not outlast the
  // object.
  if (TheClock().setConfig) {
    TheClock().setConfig(kBassConfigManualClock, 0);
  }
}

::testing::AssertionResult DiskOutput::Advance(size_t blocks) {
  // Mixes the given number of blocks into the recording through the advance setting. It fails with
  // BASS's error code, or with the binding error when the library is missing.
  const Clock& clock = TheClock();
  if (!clock.setConfig) {
    return ::testing::AssertionFailure() << clock.error;
  }
  if (clock.setConfig(kBassConfigAdvance, static_cast<uint32_t>(blocks)) != 1) {
    return ::testing::AssertionFailure() << blocks << " blocks not mixed: error " << clock.errorGetCode();
  }
  return ::testing::AssertionSuccess();
}

void DiskOutput::Read(bool eightBits) {
  // The recording is interleaved stereo: a frame is 2 samples of 1 or 2 bytes each, and a trailing
  // part frame is dropped.
  std::ifstream in(_path, std::ios::binary);
  const std::vector<char> raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const size_t width = eightBits ? 1 : 2;
  const size_t frames = raw.size() / (2 * width);
  _left.resize(frames);
  _right.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    for (size_t c = 0; c < 2; ++c) {
      const char* p = raw.data() + (2 * i + c) * width;
      float v = 0.0f;
      if (eightBits) {
        // 8-bit samples are unsigned around 128, so 128 reads 0.0 and 255 reads 1.0. 16-bit
        // samples are signed in host byte order, with 32767 reading 1.0.
        v = (static_cast<float>(static_cast<unsigned char>(*p)) - 128.0f) / 127.0f;
      } else {
        int16_t s = 0;
        std::memcpy(&s, p, sizeof s);
        v = static_cast<float>(s) / 32767.0f;
      }
      (c == 0 ? _left : _right)[i] = v;
    }
  }
  // Leading frames that are exactly 0 on both sides are cut, so index 0 is the first sound mixed;
  // silence inside or after the sound stays.
  size_t silent = 0;
  while (silent < frames && _left[silent] == 0.0f && _right[silent] == 0.0f) ++silent;
  _left.erase(_left.begin(), _left.begin() + static_cast<std::ptrdiff_t>(silent));
  _right.erase(_right.begin(), _right.begin() + static_cast<std::ptrdiff_t>(silent));
}

double ToneAmplitude(const float* x, size_t n, double freq, double rate) {
  // Goertzel filter: runs the recurrence over the samples and returns twice the magnitude at freq
  // divided by n. For a sine of amplitude A with whole cycles in the block this is about A; a
  // 441-sample block at 44100 Hz holds exactly 5 cycles of 500 Hz. The max keeps a power that
  // rounding made slightly negative out of the square root.
  const double w = 2.0 * M_PI * freq / rate;
  const double coeff = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double s0 = x[i] + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(n);
}

std::vector<double> BlockAmplitudes(const std::vector<float>& x, size_t block, double freq, double rate) {
  std::vector<double> out;
  // Only whole blocks count: 1000 samples in blocks of 441 give 2 values, and the last 118 samples
  // are ignored.
  for (size_t start = 0; start + block <= x.size(); start += block) {
    out.push_back(ToneAmplitude(x.data() + start, block, freq, rate));
  }
  return out;
}

std::vector<double> BlockRms(const std::vector<float>& x, size_t block) {
  std::vector<double> out;
  for (size_t start = 0; start + block <= x.size(); start += block) {
    double sum = 0.0;
    for (size_t i = start; i < start + block; ++i) sum += double{x[i]} * x[i];
    // Root mean square of the block; a steady sine of amplitude A gives about A/√2, which is 0.354
    // for A = 0.5.
    out.push_back(std::sqrt(sum / static_cast<double>(block)));
  }
  return out;
}

// values is a copy, so the partial sort leaves the caller's vector alone. An even count yields the
// upper middle ({1,2,3,4} gives 3), and an empty vector gives 0.
double Median(std::vector<double> values) {
  if (values.empty()) {
    return 0.0;
  }
  const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), mid, values.end());
  return *mid;
}

std::vector<Run> Runs(const std::string& symbols, size_t ignore, char blank) {
  // First equal neighbours are grouped, then groups of length up to ignore are dropped and groups
  // that become neighbours are joined, and last, blank runs are trimmed from both ends. With
  // ignore 1, "--AAABAA--" groups as -2, A3, B1, A2, -2; dropping B1 joins A3 and A2 into A5, and
  // trimming leaves only A5.
  std::vector<Run> raw;
  for (char c : symbols) {
    if (!raw.empty() && raw.back().symbol == c) {
      ++raw.back().length;
    } else {
      raw.push_back({c, 1});
    }
  }
  std::vector<Run> runs;
  for (const Run& run : raw) {
    if (run.length <= ignore) {
      continue;
    }
    if (!runs.empty() && runs.back().symbol == run.symbol) {
      runs.back().length += run.length;
    } else {
      runs.push_back(run);
    }
  }
  while (!runs.empty() && runs.front().symbol == blank) runs.erase(runs.begin());
  while (!runs.empty() && runs.back().symbol == blank) runs.pop_back();
  return runs;
}

namespace {

// Whether a run is as long as asked. Blocks are mixed whole on the manual
// clock, so each part is exact; only the last one ends where the decoder
// finds the file's end, which may fall inside a block.
bool AsAsked(size_t length, size_t asked, bool last) {
  // Only the last run may be one block short or long: with 150 asked, a last run of 149 to 151
  // passes, while any other run must match exactly.
  const size_t slack = last ? 1 : 0;
  return length + slack >= asked && length <= asked + slack;
}

std::string Lengths(const std::vector<Run>& runs) {
  std::string out;
  // Formats the runs as, for example, "50A, 70B".
  for (const Run& run : runs) out += (out.empty() ? "" : ", ") + std::to_string(run.length) + run.symbol;
  return out;
}

}  // namespace

::testing::AssertionResult HeardMix(const std::vector<float>& x, size_t block, double rate, double minHigh,
                                    size_t before, size_t after) {
  // Two tones are measured in each block: 500 Hz and 1200 Hz.
  const auto low = BlockAmplitudes(x, block, 500, rate);
  const auto high = BlockAmplitudes(x, block, 1200, rate);
  const size_t mixed = before + after;
  // Fewer recorded blocks than mixed ones means the recording ended early.
  if (low.size() < mixed) {
    return ::testing::AssertionFailure()
           << "only " << low.size() << " blocks recorded, " << mixed << " mixed";
  }
  for (size_t i = 0; i < mixed; ++i) {
    // Every mixed block must hold the low tone above 0.1 and the high tone above minHigh.
    if (low[i] <= 0.1 || high[i] <= minHigh) {
      return ::testing::AssertionFailure()
             << "block " << i << " of " << mixed << " holds levels " << low[i] << " and " << high[i];
    }
  }
  const auto at = [&](size_t from, size_t to) {
    return std::vector<double>(high.begin() + static_cast<std::ptrdiff_t>(from),
                               high.begin() + static_cast<std::ptrdiff_t>(to));
  };
  // Medians: the low tone over all mixed blocks, and the high tone over the first before blocks
  // and over the blocks after; block number before is in neither high median.
  const double levels[] = {Median({low.begin(), low.begin() + static_cast<std::ptrdiff_t>(mixed)}),
                           Median(at(0, before)), Median(at(before + 1, mixed))};
  // The expected levels are 0.25, 0.40 and 0.20, each checked within its own tolerance.
  const double expected[] = {0.5 * 0.50, 0.5 * 0.80, 0.5 * 0.40};
  const double tolerance[] = {0.02, 0.03, 0.02};
  for (size_t i = 0; i < 3; ++i) {
    if (std::fabs(levels[i] - expected[i]) > tolerance[i]) {
      return ::testing::AssertionFailure()
             << "levels " << levels[0] << ", " << levels[1] << " and " << levels[2] << "; expected "
             << expected[0] << ", " << expected[1] << " and " << expected[2];
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HeardRestarted(const std::vector<float>& x, size_t replayed) {
  // Blocks of 441 samples (10 ms at 44100 Hz) are marked X when both tones pass 0.15, A for 500 Hz
  // only, B for 1500 Hz only, and - for neither.
  const auto low = BlockAmplitudes(x, 441, 500, 44100);
  const auto high = BlockAmplitudes(x, 441, 1500, 44100);
  std::string symbols;
  for (size_t i = 0; i < low.size(); ++i) {
    const bool a = low[i] > 0.15, b = high[i] > 0.15;
    symbols += a && b ? 'X' : a ? 'A' : b ? 'B' : '-';
  }
  // Runs of a single block are dropped, so lone blocks do not break up the pattern.
  const auto runs = Runs(symbols, 1, '-');
  std::string order;
  for (const Run& run : runs) order += run.symbol;
  // What remains must be exactly A, B, A, B in that order, so any longer X run fails.
  if (order != "ABAB") {
    return ::testing::AssertionFailure() << "heard " << symbols;
  }
  // Lengths asked: replayed 120 gives 50A, 70B, 50A, 150B, and only the final run gets the
  // one-block slack.
  const size_t asked[] = {50, replayed - 50, 50, 150};
  for (size_t i = 0; i < 4; ++i) {
    if (!AsAsked(runs[i].length, asked[i], i == 3)) {
      return ::testing::AssertionFailure()
             << "parts of " << Lengths(runs) << " blocks; asked 50A, " << replayed - 50 << "B, 50A, 150B";
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HeardParts(const std::vector<float>& x, const std::vector<size_t>& parts) {
  std::string symbols;
  // A block counts as sound when its RMS passes about 0.177, half the RMS of a sine with amplitude
  // 0.5.
  for (double rms : BlockRms(x, 441)) symbols += rms > 0.5 * 0.5 / std::sqrt(2.0) ? 'S' : '-';
  const auto runs = Runs(symbols, 0, '-');
  // Runs must alternate sound and silence starting with sound, equal parts in number, and match
  // each asked length, the last with one block of slack; ignore 0 keeps even one-block runs.
  bool asked = runs.size() == parts.size();
  for (size_t i = 0; asked && i < runs.size(); ++i) {
    asked =
        runs[i].symbol == (i % 2 == 0 ? 'S' : '-') && AsAsked(runs[i].length, parts[i], i + 1 == runs.size());
  }
  if (!asked) {
    std::string wanted;
    for (size_t i = 0; i < parts.size(); ++i) {
      wanted += (i ? ", " : "") + std::to_string(parts[i]) + (i % 2 == 0 ? 'S' : '-');
    }
    return ::testing::AssertionFailure() << "parts of " << Lengths(runs) << " blocks; asked " << wanted;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace SoundTest
