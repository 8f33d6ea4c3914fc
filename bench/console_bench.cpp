// What drawing the debug console costs a frame, by the size of its output:
// N log lines (as "enableinputlogging" writes one a mouse message) with the
// view on the newest, the console drawn through RenderSystemHardware on
// OpenGL over an 800 x 600 window in DejaVu Sans 14. The time is the
// drawing thread's processor time in Console::Draw alone (the frame around
// it is begun and ended outside the clock), so a busy machine does not
// decide it.
//
// Run headless with SDL_VIDEODRIVER=offscreen (Mesa llvmpipe), or on a
// desktop for the real driver.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <memory>
#include <string>

#include "HardwareRenderSetup.h"
#include "PrivateFolder.h"
#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "devtools/Console.h"
#include "font/Font.h"
#include "font/FontCodecTTF.h"
#include "font/FontsManager.h"
#include "math/Point.h"
#include "model/EditorServices.h"
#include "model/XmlDocEx.h"
#include "render/RenderSystemHardware.h"
#include "shell/Game.h"
#include "xml/XmlElement.h"

namespace {

std::unique_ptr<LLF::Font> g_font;

// The editor as far as the console asks: loaded, with a font.
class BenchEditor : public HLF::EditorServices {
 public:
  bool IsInitialized() override { return true; }
  LLF::Font* GetFont() override { return g_font.get(); }
  bool Init() override { return true; }
};

BenchEditor* g_editor = nullptr;
HLF::EditorServices* ProvideEditor() {
  return g_editor;
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A game shell that is never started: it holds the configuration that lets
// the console show.
class BenchGame : public HLF::Game {};

void BM_ConsoleDraw(benchmark::State& state) {
  HLF::Console& console = HLF::Console::GetInstance();
  console.ClearLines();
  const int lines = static_cast<int>(state.range(0));
  for (int i = 0; i < lines; ++i) {
    console.Print(L"01.02.2025 / 10:00:00 Event: MouseMove Object under mouse: WSELEMENT_button" +
                  std::to_wstring(i % 97) + L"\r\n");
  }
  LLF::RenderSystemHardware& rs = LLF::RenderSystemHardware::GetInstance();
  for (auto _ : state) {
    rs.BeginFrame();
    rs.Clear(LLF::Color(0, 0, 0, 255), true, false);
    const double start = ThreadSeconds();
    console.Draw();
    state.SetIterationTime(ThreadSeconds() - start);
    rs.EndFrame();
  }
  state.counters["lines"] = lines;
  console.ClearLines();
}
BENCHMARK(BM_ConsoleDraw)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(400000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QmBench::PrivateFolder folder;
  if (!folder.Made()) return 1;
  benchmark::Initialize(&argc, argv);
  int status = 0;
  if (!QmBench::StartHardwareRender(L"console bench", 800, 600)) {
    std::fprintf(stderr, "console_bench: no OpenGL render system\n");
    status = 1;
  } else {
    LLF::FontsManager& fonts = LLF::FontsManager::GetInstance();
    fonts.RegisterCodec(&LLF::FontCodecTTF::GetInstance());
    std::wstring characters;
    for (wchar_t c = 32; c < 127; ++c) characters += c;
    g_font.reset(fonts.LoadFont(LLF::OS_GetSystemFontFile(), 14, characters, std::wstring(), true, false,
                                LLF::Point(2, 2)));
    if (!g_font) {
      std::fprintf(stderr, "console_bench: no system font\n");
      status = 1;
    } else {
      BenchEditor editor;
      g_editor = &editor;
      HLF::EditorServices::SetProvider(&ProvideEditor);
      {
        BenchGame game;
        game.GetConfigDoc()->GetRoot()->AddChild(L"config")->AddChild(L"game")->AddAttribute(L"enableConsole",
                                                                                             L"true");
        HLF::Console::GetInstance().Show();
        if (!HLF::Console::GetInstance().IsVisible()) {
          std::fprintf(stderr, "console_bench: the console does not show\n");
          status = 1;
        } else {
          benchmark::RunSpecifiedBenchmarks();
        }
        HLF::Console::GetInstance().Hide();
      }
      HLF::EditorServices::SetProvider(nullptr);
      g_editor = nullptr;
      g_font.reset();
    }
    QmBench::StopHardwareRender();
  }
  benchmark::Shutdown();
  return status;
}
