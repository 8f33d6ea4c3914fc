/*
 * Mixes sample channels and decoded streams into one SDL audio device, and keeps both behind
 * numeric handles. The single engine keeps samples and voices in maps guarded by _lock. The device
 * callback mixes every voice into a float buffer, limits the result and converts it to 8- or
 * 16-bit stereo. A fill thread tops up the streams' read-ahead outside _lock. With the manual
 * clock on, Advance mixes 10 ms blocks into a byte queue, and the callback plays only that queue,
 * waiting whenever it runs dry. _lifeLock orders Init, Free and Advance, _clockLock guards the
 * queue and _mixLock guards the mix buffers.
 */
#include "BassEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>

#include "BassByteSource.h"
#include "BassDecoder.h"
#include "BassSampleChannel.h"

namespace LibBass {

namespace {

// The fill thread sleeps this long between passes over the streams, unless Free wakes it to quit.
constexpr auto kFillPeriod = std::chrono::milliseconds(10);
// How long DrainClock waits for the device to take any queued byte before it gives up.
constexpr auto kDrainPatience = std::chrono::seconds(20);
// The mix keeps its headroom: up to the knee a sample passes as it is;
// above it, it bends smoothly toward the ceiling and never reaches it, so
// sounds that meet at their peaks are squeezed instead of clipped.
constexpr float kLimitKnee = 0.7f;
constexpr float kLimitCeiling = 0.95f;

float Limited(float v) {
  if (!std::isfinite(v)) {
    return 0.0f;
  }
  const float a = std::fabs(v);
  if (a <= kLimitKnee) {
    return v;
  }
  const float span = kLimitCeiling - kLimitKnee;
  return std::copysign(kLimitKnee + span * std::tanh((a - kLimitKnee) / span), v);
}
// The smallest read-ahead a stream gets, in frames, however short the configured buffer is.
constexpr int64_t kMinReadAheadFrames = 4096;

// Device buffer of about 25 ms: short enough for prompt sound effects, long
// enough for a loaded machine.
Uint16 DeviceFrames(uint32_t rate) {
  // Doubles from 128 while the doubled size is at most rate/40 frames (25 ms), stopping at 8192.
  // Example: at 44100 Hz, rate/40 is 1102, so the size goes 128→256→512→1024 and stops because
  // 2048 > 1102, giving about 23 ms. At 8000 Hz it stays at 128.
  Uint16 frames = 128;
  while (frames < 8192 && frames * 2u <= rate / 40u) {
    frames = static_cast<Uint16>(frames * 2);
  }
  return frames;
}

// Both bounds are inclusive. Used for the output rate, a sample's rate and a channel's rate.
bool ValidRate(uint32_t rate) {
  return rate >= kBassMinRate && rate <= kBassMaxRate;
}

}  // namespace

// One engine per process. It is made on the first call and freed through the destructor's Free
// when statics are destroyed.
BassEngine& BassEngine::Instance() {
  static BassEngine engine;
  return engine;
}

BassEngine::~BassEngine() {
  Free();
}

// Reads _initialised, so callers hold _lock.
int32_t BassEngine::CheckInit() const {
  return _initialised ? kBassOk : kBassErrorInit;
}

// Skips 0 and any number already held by a sample or a voice, so a new handle matches no live
// entry. The caller holds _lock.
BassHandle BassEngine::NewHandle() {
  do {
    ++_lastHandle;
  } while (_lastHandle == 0 || _samples.count(_lastHandle) || _voices.count(_lastHandle));
  return _lastHandle;
}

// Under _lock: the entry of a handle in one of the maps, or null with the error.
template <class Map>
auto BassEngine::Locked(const Map& map, BassHandle handle, int32_t& error) const
    -> decltype(map.begin()->second.get()) {
  // The caller holds _lock. The returned pointer is valid only while that lock is held, because
  // Free or a free call can erase the entry. A not-initialised engine is reported ahead of an
  // unknown handle.
  if ((error = CheckInit()) != kBassOk) {
    return nullptr;
  }
  const auto it = map.find(handle);
  if (it == map.end()) {
    error = kBassErrorHandle;
    return nullptr;
  }
  return it->second.get();
}

// ---- Output ----------------------------------------------------------------

int32_t BassEngine::Init(int32_t device, uint32_t freq, uint32_t flags) {
  // _lifeLock keeps Init, Free and Advance from overlapping. _lock is held only for the check, so
  // voice calls are not blocked while the device opens.
  std::lock_guard<std::mutex> life(_lifeLock);
  {
    std::lock_guard<std::mutex> lock(_lock);
    if (_initialised) {
      return kBassErrorAlready;
    }
  }
  if (!ValidRate(freq)) {
    return kBassErrorParam;
  }
  // Explicit devices are numbered from 1; device 1 selects SDL's output device 0.
  if (device != kBassDefaultDevice && device < 1) {
    return kBassErrorDevice;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return kBassErrorNoDevice;
  }
  const char* name = nullptr;
  if (device != kBassDefaultDevice) {
    if (device > SDL_GetNumAudioDevices(0) || !(name = SDL_GetAudioDeviceName(device - 1, 0))) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return kBassErrorDevice;
    }
  }
  // Output is always stereo: unsigned 8-bit when asked, otherwise native-endian signed 16-bit.
  // Render and MixOutput work out the frame size (2 or 4 bytes) from _eightBits.
  _eightBits = (flags & kBassDevice8Bits) != 0;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(freq);
  want.format = _eightBits ? AUDIO_U8 : AUDIO_S16SYS;
  want.channels = 2;
  want.samples = DeviceFrames(freq);
  want.callback = &AudioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware takes, so the
  // callback always sees the format asked for.
  _device = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
  if (_device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return kBassErrorNoDevice;
  }
  // The buffers are sized and _quit is cleared before the fill thread starts, since the thread
  // reads _quit at once. An allocation or thread failure closes the device and rethrows, leaving
  // the engine uninitialised.
  try {
    _outRate = freq;
    _mix.assign(static_cast<size_t>(kMixFrames) * 2, 0.0f);
    _peek.assign(static_cast<size_t>(BassVoice::kPeekFrames) * 2, 0.0f);
    {
      std::lock_guard<std::mutex> wake(_wakeLock);
      _quit = false;
    }
    _fillThread = std::thread(&BassEngine::FillLoop, this);
  } catch (...) {
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _device = 0;
    throw;
  }
  {
    // Marked initialised only once the thread runs, so no other call sees a half-built engine.
    std::lock_guard<std::mutex> lock(_lock);
    _initialised = true;
    _output = Output::kRunning;
  }
  {
    std::lock_guard<std::mutex> clock(_clockLock);
    // Free leaves this flag true; clearing it lets the manual-clock queue make the callback wait
    // again.
    _clockReleased = false;
  }
  // Unpaused last, because the callback may run from here on and needs everything set up above.
  SDL_PauseAudioDevice(_device, 0);
  return kBassOk;
}

int32_t BassEngine::Free() {
  // The order matters. API calls are refused first, then the fill thread is joined. Next the clock
  // queue is drained and released, so a callback waiting in TakeQueued can return. Only then is
  // the device closed, since closing waits for the callback.
  std::lock_guard<std::mutex> life(_lifeLock);
  {
    std::lock_guard<std::mutex> lock(_lock);
    if (!_initialised) {
      return kBassErrorInit;
    }
    _initialised = false;
    _output = Output::kStopped;
  }
  {
    std::lock_guard<std::mutex> wake(_wakeLock);
    _quit = true;
  }
  _wake.notify_all();
  _fillThread.join();
  DrainClock();
  SDL_CloseAudioDevice(_device);  // returns once the callback has finished for good
  {
    std::lock_guard<std::mutex> clock(_clockLock);
    _queued.clear();
    _queuedFrom = 0;
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _device = 0;

  // The maps are swapped out and the streams marked freed under _lock. The streams are closed only
  // after _lock is released, as in StreamFree.
  std::unordered_map<BassHandle, std::shared_ptr<BassSample>> samples;
  std::unordered_map<BassHandle, std::shared_ptr<BassVoice>> voices;
  {
    std::lock_guard<std::mutex> lock(_lock);
    samples.swap(_samples);
    voices.swap(_voices);
    for (auto& [handle, voice] : voices) {
      if (voice->IsStream()) {
        static_cast<BassStream&>(*voice).MarkFreed();
      }
    }
  }
  for (auto& [handle, voice] : voices) {
    if (voice->IsStream()) {
      static_cast<BassStream&>(*voice).Close();
    }
  }
  return kBassOk;
}

int32_t BassEngine::Start() {
  // Resumes mixing; voices stopped by Stop stay stopped.
  std::lock_guard<std::mutex> lock(_lock);
  if (_initialised) {
    _output = Output::kRunning;
  }
  return CheckInit();
}

int32_t BassEngine::Pause() {
  std::lock_guard<std::mutex> lock(_lock);
  if (_initialised) {
    _output = Output::kPaused;
  }
  return CheckInit();
}

int32_t BassEngine::Stop() {
  std::lock_guard<std::mutex> lock(_lock);
  if (_initialised) {
    // Unlike Pause, this stops every voice as well. ChannelPlay later restarts output from this
    // state.
    for (auto& [handle, voice] : _voices) {
      voice->Stop();
    }
    _output = Output::kStopped;
  }
  return CheckInit();
}

int32_t BassEngine::SetConfig(uint32_t option, uint32_t value) {
  // The clock options take _clockLock rather than _lock.
  if (option == kBassConfigManualClock || option == kBassConfigAdvance) {
    return SetClock(option, value);
  }
  std::lock_guard<std::mutex> lock(_lock);
  switch (option) {
    case kBassConfigStreamBuffer:
      // The stream buffer, in ms from 50 to 5000. StreamCreate reads it for new streams only.
      if (value < 50 || value > 5000) {
        return kBassErrorParam;
      }
      _streamBufferMs = value;
      return kBassOk;
    case kBassConfigSampleVolume:
    case kBassConfigStreamVolume:
      // Global volumes in percent. MixOutput applies them as a gain from 0 to 1 for each kind of
      // voice.
      if (value > 100) {
        return kBassErrorParam;
      }
      (option == kBassConfigSampleVolume ? _sampleVolume : _streamVolume) = value;
      return kBassOk;
    default:
      return kBassErrorOption;
  }
}

void SDLCALL BassEngine::AudioCallback(void* user, Uint8* stream, int bytes) {
  static_cast<BassEngine*>(user)->Render(stream, bytes);
}

void BassEngine::Render(Uint8* stream, int bytes) {
  // A manual clock, or bytes still queued from one, takes priority. Otherwise the voices are mixed
  // straight into the device buffer. _mixLock guards _mix and _peek, which Advance also uses.
  if (TakeQueued(stream, bytes)) {
    return;
  }
  std::lock_guard<std::mutex> mixing(_mixLock);
  // Bytes become frames: for example, 4096 bytes of 16-bit stereo is 1024 frames.
  MixOutput(stream, bytes / (_eightBits ? 2 : 4));
}

void BassEngine::MixOutput(Uint8* stream, int frames) {
  const int frameBytes = _eightBits ? 2 : 4;
  // Mixes in chunks of at most kMixFrames, because _mix holds only that many stereo frames.
  while (frames > 0) {
    const int n = std::min(frames, kMixFrames);
    std::fill_n(_mix.begin(), 2 * n, 0.0f);
    {
      std::lock_guard<std::mutex> lock(_lock);
      // Paused or stopped output still writes silence, because the zeroed buffer passes through
      // the conversion below.
      if (_output == Output::kRunning) {
        const float samples = static_cast<float>(_sampleVolume) / 100.0f;
        const float streams = static_cast<float>(_streamVolume) / 100.0f;
        for (auto& [handle, voice] : _voices) {
          voice->Mix(_mix.data(), n, _outRate, voice->IsStream() ? streams : samples, _peek.data());
        }
      }
    }
    for (int i = 0; i < 2 * n; ++i) {
      const float v = Limited(_mix[static_cast<size_t>(i)]);
      if (_eightBits) {
        // Unsigned 8-bit output centres on 128: 0.0 gives 128, and -0.95 gives 128 +
        // lrint(-120.65) = 7.
        stream[i] = static_cast<Uint8>(std::lrint(v * 127.0f) + 128);
      } else {
        // memcpy writes the sample without assuming that stream is aligned for Sint16.
        const auto s = static_cast<Sint16>(std::lrint(v * 32767.0f));
        std::memcpy(stream + 2 * i, &s, sizeof s);
      }
    }
    stream += n * frameBytes;
    frames -= n;
  }
}

// ---- Manual clock ------------------------------------------------------------

bool BassEngine::TakeQueued(Uint8* stream, int bytes) {
  // Returns false only when the device's own clock is in use and nothing is left in the queue.
  std::unique_lock<std::mutex> lock(_clockLock);
  if (!_manualClock && _queuedFrom == _queued.size()) {
    return false;
  }
  auto left = static_cast<size_t>(bytes);
  while (left > 0) {
    // Blocks the audio callback until Advance queues bytes, DrainClock releases the clock, or the
    // manual clock is turned off. This wait is what holds the device to the caller's pace.
    _clockChanged.wait(lock,
                       [this] { return _queuedFrom < _queued.size() || _clockReleased || !_manualClock; });
    const size_t n = std::min(left, _queued.size() - _queuedFrom);
    // Bytes already queued are still played after the manual clock goes off, because both the wait
    // and n look at the queue first.
    if (n == 0) {
      // Closing, or back on the device's clock: the rest of this buffer is silent.
      std::memset(stream, _eightBits ? 128 : 0, left);
      break;
    }
    std::memcpy(stream, _queued.data() + _queuedFrom, n);
    _queuedFrom += n;
    stream += n;
    left -= n;
    _clockChanged.notify_all();
  }
  return true;
}

int32_t BassEngine::SetClock(uint32_t option, uint32_t value) {
  if (option == kBassConfigAdvance) {
    return Advance(value);
  }
  // The manual clock setting accepts only 0 or 1.
  if (value > 1) {
    return kBassErrorParam;
  }
  std::lock_guard<std::mutex> clock(_clockLock);
  _manualClock = value == 1;
  _clockChanged.notify_all();
  return kBassOk;
}

int32_t BassEngine::Advance(uint32_t blocks) {
  // Holding _lifeLock keeps BASS_Free from closing the output meanwhile.
  std::lock_guard<std::mutex> life(_lifeLock);
  {
    std::lock_guard<std::mutex> lock(_lock);
    if (const int32_t error = CheckInit(); error != kBassOk) {
      return error;
    }
  }
  {
    std::lock_guard<std::mutex> clock(_clockLock);
    // Advancing needs the manual clock, and blocks must run from 1 to kBassMaxAdvanceBlocks.
    if (!_manualClock || blocks < 1 || blocks > kBassMaxAdvanceBlocks) {
      return kBassErrorParam;
    }
  }
  // One block is 10 ms: 44100 Hz gives 441 frames, which is 1764 bytes in 16-bit stereo. The max
  // keeps at least one frame.
  const int frames = std::max<int>(1, static_cast<int>(_outRate / 100));
  std::vector<Uint8> block(static_cast<size_t>(frames) * (_eightBits ? 2 : 4));
  std::vector<std::shared_ptr<BassStream>> streams;
  for (uint32_t i = 0; i < blocks; ++i) {
    // Nothing may run dry because the decoding thread was slow.
    FillStreams(streams);
    {
      std::lock_guard<std::mutex> mixing(_mixLock);
      MixOutput(block.data(), frames);
    }
    std::lock_guard<std::mutex> clock(_clockLock);
    // Consumed bytes are dropped only once they pass half of the vector. This keeps erasing rare
    // while stopping the queue from growing without bound.
    if (_queuedFrom > _queued.size() / 2) {
      _queued.erase(_queued.begin(), _queued.begin() + static_cast<std::ptrdiff_t>(_queuedFrom));
      _queuedFrom = 0;
    }
    _queued.insert(_queued.end(), block.begin(), block.end());
    // Wakes a callback waiting in TakeQueued after each block, rather than only after all of them.
    _clockChanged.notify_all();
  }
  return kBassOk;
}

void BassEngine::DrainClock() {
  std::unique_lock<std::mutex> lock(_clockLock);
  // The device takes the queue at its own pace; only a device that takes
  // nothing for a long time is given up on.
  for (size_t left = _queued.size() - _queuedFrom; left > 0; left = _queued.size() - _queuedFrom) {
    if (!_clockChanged.wait_for(lock, kDrainPatience, [&] { return _queued.size() - _queuedFrom < left; })) {
      break;
    }
  }
  // From here on, TakeQueued fills silence instead of waiting.
  _clockReleased = true;
  _clockChanged.notify_all();
}

// ---- Streams' read-ahead ---------------------------------------------------

void BassEngine::FillLoop() {
  std::vector<std::shared_ptr<BassStream>> streams;
  std::unique_lock<std::mutex> wake(_wakeLock);
  while (!_quit) {
    // The wake lock is released while filling, so Free can set _quit without waiting for a slow
    // decode.
    wake.unlock();
    try {
      FillStreams(streams);
    } catch (const std::bad_alloc&) {
      streams.clear();  // try again next time rather than end the program
    }
    wake.lock();
    // Returns early when Free sets _quit and notifies.
    _wake.wait_for(wake, kFillPeriod, [this] { return _quit; });
  }
}

void BassEngine::FillStreams(std::vector<std::shared_ptr<BassStream>>& streams) {
  // Only shared_ptr copies are taken under _lock. Decoding runs outside it, and Fill is handed
  // _lock to take for itself.
  streams.clear();
  {
    std::lock_guard<std::mutex> lock(_lock);
    for (auto& [handle, voice] : _voices) {
      if (voice->IsStream()) {
        auto stream = std::static_pointer_cast<BassStream>(voice);
        // Stopped streams are skipped, unless a rewind still has to be refilled.
        if (stream->GetState() != BassVoice::State::kStopped || stream->RewindPending()) {
          streams.push_back(std::move(stream));
        }
      }
    }
  }
  for (auto& stream : streams) {
    stream->Fill(_lock);
  }
  streams.clear();  // the last reference to a freed stream goes here, outside _lock
}

int32_t BassEngine::Update() {
  {
    std::lock_guard<std::mutex> lock(_lock);
    if (const int32_t error = CheckInit(); error != kBassOk) {
      return error;
    }
  }
  std::vector<std::shared_ptr<BassStream>> streams;
  // Runs a fill pass on the caller's thread, so streams are topped up without waiting for the fill
  // thread.
  FillStreams(streams);
  return kBassOk;
}

// ---- Samples ---------------------------------------------------------------

int32_t BassEngine::SampleLoad(BassBool mem, const void* file, uint64_t offset, uint32_t length, uint32_t max,
                               uint32_t flags, BassHandle& sample) {
  {
    std::lock_guard<std::mutex> lock(_lock);
    if (const int32_t error = CheckInit(); error != kBassOk) {
      return error;
    }
  }
  // Checked after the init check, so a not-initialised engine is reported first.
  if (max < 1 || max > kBassMaxSampleChannels) {
    return kBassErrorParam;
  }
  // Decoding takes no lock: a long file on the loader thread holds up nobody.
  int32_t error = kBassOk;
  auto decoder = BassDecoder::Open(mem, file, offset, length, error);
  if (!decoder) {
    return error;
  }
  auto frames = std::make_shared<std::vector<float>>();
  // The whole file is decoded to floats before the sample is registered.
  if (!decoder->DecodeAll(*frames, error)) {
    return error;
  }
  auto loaded =
      std::make_shared<BassSample>(std::move(frames), decoder->Rate(), decoder->Channels(), max, flags);
  std::lock_guard<std::mutex> lock(_lock);
  // Checked again because Free may have run while the file was decoded outside the lock. In that
  // case the decoded sample is simply dropped.
  if ((error = CheckInit()) != kBassOk) {
    return error;
  }
  sample = NewHandle();
  _samples.emplace(sample, std::move(loaded));
  return kBassOk;
}

int32_t BassEngine::SampleGetChannel(BassHandle sample, bool onlyNew, BassHandle& channel) {
  std::lock_guard<std::mutex> lock(_lock);
  int32_t error = kBassOk;
  BassSample* owner = Locked(_samples, sample, error);
  if (!owner) {
    return error;
  }
  auto& channels = owner->Channels();
  const BassSampleInfo& info = owner->Info();
  auto make = [&](BassHandle handle) {
    return std::make_shared<BassSampleChannel>(handle, sample, owner->Frames(), info.freq, info);
  };
  // Example: with max 2 and two channels already made, a third call reuses a stopped one. It fails
  // with kBassErrorNoChannel if both are playing or onlyNew is set.
  if (channels.size() < info.max) {
    channel = NewHandle();
    _voices.emplace(channel, make(channel));
    channels.push_back(channel);
    return kBassOk;
  }
  if (!onlyNew) {
    for (BassHandle handle : channels) {
      auto& voice = _voices.at(handle);
      if (voice->GetState() == BassVoice::State::kStopped) {
        // Frames are shared, so the replaced channel frees nothing large here.
        voice = make(handle);
        channel = handle;
        return kBassOk;
      }
    }
  }
  return kBassErrorNoChannel;
}

int32_t BassEngine::SampleGetInfo(BassHandle sample, BassSampleInfo* info) {
  std::lock_guard<std::mutex> lock(_lock);
  int32_t error = kBassOk;
  const BassSample* owner = Locked(_samples, sample, error);
  // Lookup errors come from Locked; a null info counts only when the handle is good.
  if (owner && !info) {
    error = kBassErrorParam;
  }
  if (error == kBassOk) {
    *info = owner->Info();
  }
  return error;
}

int32_t BassEngine::SampleSetInfo(BassHandle sample, const BassSampleInfo* info) {
  std::lock_guard<std::mutex> lock(_lock);
  int32_t error = kBassOk;
  BassSample* owner = Locked(_samples, sample, error);
  if (!owner) {
    return error;
  }
  // Invalid input changes nothing. Volume and pan are clamped rather than refused, and only the
  // loop flag is kept.
  if (!info || !ValidRate(info->freq) || info->max < 1 || info->max > kBassMaxSampleChannels) {
    return kBassErrorParam;
  }
  BassSampleInfo& target = owner->Info();
  target.freq = info->freq;
  target.volume = std::min<uint32_t>(info->volume, 100);
  target.pan = std::clamp(info->pan, -100, 100);
  target.flags = info->flags & kBassSampleLoop;
  target.max = info->max;
  return kBassOk;
}

int32_t BassEngine::SampleFree(BassHandle sample) {
  // Declared before the lock guard, so the sample and its channels are destroyed after _lock is
  // released.
  std::shared_ptr<BassSample> freed;
  std::vector<std::shared_ptr<BassVoice>> channels;
  std::lock_guard<std::mutex> lock(_lock);
  int32_t error = kBassOk;
  if (!Locked(_samples, sample, error)) {
    return error;
  }
  const auto it = _samples.find(sample);
  // Every channel of the sample leaves _voices along with it, so the mixer no longer plays them.
  for (BassHandle handle : it->second->Channels()) {
    const auto voice = _voices.find(handle);
    channels.push_back(std::move(voice->second));
    _voices.erase(voice);
  }
  freed = std::move(it->second);
  _samples.erase(it);
  return kBassOk;
}

// ---- Modules -----------------------------------------------------------------

int32_t BassEngine::MusicLoad(BassBool mem, const void* file, uint64_t offset, uint32_t length) {
  {
    std::lock_guard<std::mutex> lock(_lock);
    if (const int32_t error = CheckInit(); error != kBassOk) {
      return error;
    }
  }
  // Tracker modules are not played; report the arguments' own fault first.
  int32_t error = kBassErrorFileFormat;
  // The opened source is discarded at once; only the error it reports matters here.
  BassByteSource::Open(mem, file, offset, length, error);
  return error;
}

// No module is ever loaded, so once the engine is initialised every handle is unknown.
int32_t BassEngine::MusicHandle(BassHandle) {
  std::lock_guard<std::mutex> lock(_lock);
  const int32_t error = CheckInit();
  return error != kBassOk ? error : kBassErrorHandle;
}

// ---- Streams -----------------------------------------------------------------

int32_t BassEngine::StreamCreate(BassBool mem, const void* file, uint64_t offset, uint64_t length,
                                 uint32_t flags, BassHandle& stream) {
  uint32_t bufferMs = 0;
  BassHandle handle = 0;
  {
    std::lock_guard<std::mutex> lock(_lock);
    if (const int32_t error = CheckInit(); error != kBassOk) {
      return error;
    }
    bufferMs = _streamBufferMs;
    handle = NewHandle();  // numbers only grow, so it stays free while the file is opened
  }
  int32_t error = kBassOk;
  auto decoder = BassDecoder::Open(mem, file, offset, length, error);
  if (!decoder) {
    return error;
  }
  // A file cut short is refused now rather than ending early while it plays.
  if (!decoder->ReachesDeclaredEnd() || !decoder->Rewind()) {
    return kBassErrorFileFormat;
  }
  // Read-ahead in frames at the file's rate. 44100 Hz with a 500 ms buffer gives 22050 frames; 100
  // ms at 22050 Hz gives 2205, which is raised to 4096.
  const int64_t readAhead =
      std::max<int64_t>(kMinReadAheadFrames, int64_t{decoder->Rate()} * int64_t{bufferMs} / 1000);
  std::shared_ptr<BassStream> created;
  try {
    created =
        std::make_shared<BassStream>(handle, std::move(decoder), readAhead, (flags & kBassSampleLoop) != 0);
  } catch (const std::bad_alloc&) {
    return kBassErrorMemory;
  }
  // The start is decoded now, so that a file without audio fails here and
  // the first play starts at once.
  created->Fill(_lock);
  {
    std::lock_guard<std::mutex> lock(_lock);
    // Free may have run during the open and the fill, so init is checked again before the handle
    // is published.
    if ((error = CheckInit()) == kBassOk && !created->HasData()) {
      error = kBassErrorFileFormat;
    }
    if (error == kBassOk) {
      stream = handle;
      _voices.emplace(stream, created);
      return kBassOk;
    }
    // A refused stream is marked freed under _lock and closed afterwards, in the same order as
    // StreamFree.
    created->MarkFreed();
  }
  created->Close();
  return error;
}

int32_t BassEngine::StreamFree(BassHandle stream) {
  std::shared_ptr<BassVoice> freed;
  {
    std::lock_guard<std::mutex> lock(_lock);
    int32_t error = kBassOk;
    BassVoice* voice = Locked(_voices, stream, error);
    // A sample channel's handle is refused here; those channels are freed with SampleFree.
    if (!voice || !voice->IsStream()) {
      return voice ? kBassErrorHandle : error;
    }
    const auto it = _voices.find(stream);
    freed = std::move(it->second);
    _voices.erase(it);
    static_cast<BassStream&>(*freed).MarkFreed();
  }
  // Close runs without _lock held, so mixing and other calls carry on while it finishes.
  static_cast<BassStream&>(*freed).Close();
  return kBassOk;
}

// ---- Channels ----------------------------------------------------------------

int32_t BassEngine::ChannelPlay(BassHandle channel, bool restart) {
  std::shared_ptr<BassStream> stream;
  {
    std::lock_guard<std::mutex> lock(_lock);
    int32_t error = kBassOk;
    BassVoice* voice = Locked(_voices, channel, error);
    if (!voice) {
      return error;
    }
    voice->Play(restart);
    // Playing restarts output that Stop ended, but not output that Pause paused.
    if (_output == Output::kStopped) {
      _output = Output::kRunning;
    }
    if (voice->IsStream()) {
      // A shared_ptr is kept so the stream outlives a StreamFree that runs during the fill below.
      stream = std::static_pointer_cast<BassStream>(_voices.at(channel));
    }
  }
  if (stream) {
    // A stream that was rewound is silent until refilled: do that now rather
    // than at the decoding thread's next turn.
    stream->Fill(_lock);
  }
  return kBassOk;
}

int32_t BassEngine::ChannelStop(BassHandle channel) {
  std::lock_guard<std::mutex> lock(_lock);
  int32_t error = kBassOk;
  if (BassVoice* voice = Locked(_voices, channel, error)) {
    voice->Stop();
  }
  return error;
}

int32_t BassEngine::ChannelPause(BassHandle channel) {
  std::lock_guard<std::mutex> lock(_lock);
  int32_t error = kBassOk;
  BassVoice* voice = Locked(_voices, channel, error);
  return voice ? voice->Pause() : error;
}

int32_t BassEngine::ChannelSetAttributes(BassHandle channel, int32_t freq, int32_t volume, int32_t pan) {
  std::lock_guard<std::mutex> lock(_lock);
  int32_t error = kBassOk;
  BassVoice* voice = Locked(_voices, channel, error);
  if (!voice) {
    return error;
  }
  // kBassKeep leaves a value as it is, and a freq of 0 means the voice's native rate. The rate is
  // checked before anything changes, so a bad rate alters nothing.
  if (freq != kBassKeep && freq != 0 && !ValidRate(static_cast<uint32_t>(freq))) {
    return kBassErrorParam;
  }
  if (freq != kBassKeep) {
    voice->SetRate(freq == 0 ? voice->NativeRate() : static_cast<uint32_t>(freq));
  }
  if (volume != kBassKeep) {
    voice->SetVolume(static_cast<uint32_t>(std::clamp(volume, 0, 100)));
  }
  if (pan != kBassKeep) {
    voice->SetPan(std::clamp(pan, -100, 100));
  }
  return kBassOk;
}

int32_t BassEngine::ChannelGetAttributes(BassHandle channel, uint32_t* freq, uint32_t* volume, int32_t* pan) {
  std::lock_guard<std::mutex> lock(_lock);
  int32_t error = kBassOk;
  const BassVoice* voice = Locked(_voices, channel, error);
  if (!voice) {
    return error;
  }
  // Null outputs are skipped.
  if (freq) *freq = voice->Rate();
  if (volume) *volume = voice->Volume();
  if (pan) *pan = voice->Pan();
  return kBassOk;
}

int32_t BassEngine::ChannelSetFlags(BassHandle channel, uint32_t flags) {
  std::lock_guard<std::mutex> lock(_lock);
  int32_t error = kBassOk;
  if (BassVoice* voice = Locked(_voices, channel, error)) {
    // Only the loop flag is read; other bits are ignored.
    voice->SetLooped((flags & kBassSampleLoop) != 0);
  }
  return error;
}

}  // namespace LibBass
