// How long the build of the download text takes on the window's thread: the largest program
// the drive's memory takes, a text far beyond it that is refused, and the image turned back
// into a program.
#include <benchmark/benchmark.h>

#include <string>

#include "CBasicProgram.h"

namespace {

// A motion block with a function, a labelled loop and its jumps.
std::string Block(int i) {
  const std::string n = std::to_string(i);
  return "FUNCTION F" + n + "(_a)\n  RETURN _a * 2\nENDF\n:L" + n + "\n  #a = F" + n +
         "(#a)\n  IF #a < 1000 THEN GOTO L" + n + "\n  GOSUB S" + n + "\n:S" + n + "\n  RETURN\n";
}

const std::string kTitle = "Axis.bas, 1.1.2026";

// As many blocks as the program memory holds after the rewrites.
std::string LargestProgram() {
  std::string text;
  CBasicProgram program;
  std::string download;
  for (int i = 0;; ++i) {
    const std::string longer = text + Block(i);
    if (!program.BuildDownload(longer, kTitle, download)) return text;
    text = longer;
  }
}

void BM_BuildDownloadLargestProgram(benchmark::State& state) {
  const std::string text = LargestProgram();
  CBasicProgram program;
  std::string download;
  for (auto _ : state) {
    if (!program.BuildDownload(text, kTitle, download)) state.SkipWithError(program.lastError.c_str());
    benchmark::DoNotOptimize(download.data());
  }
  state.counters["bytes"] = static_cast<double>(download.size());
}
BENCHMARK(BM_BuildDownloadLargestProgram)->Unit(benchmark::kMillisecond);

// One label and 40,000 jumps to it: each jump once walked every line.
void BM_BuildDownload40000Jumps(benchmark::State& state) {
  std::string text = ":A\n";
  for (int i = 0; i < 40000; ++i) text += "GOTO A\n";
  CBasicProgram program;
  std::string download;
  for (auto _ : state) {
    if (program.BuildDownload(text, "", download)) state.SkipWithError("a text beyond the program memory was built");
    benchmark::DoNotOptimize(download.data());
  }
  state.counters["lines"] = 40001;
}
BENCHMARK(BM_BuildDownload40000Jumps)->Unit(benchmark::kMillisecond);

// The way back: an image of 9,000 jumps to its last line, as five digits still hold it.
void BM_NormalizeImage9000Jumps(benchmark::State& state) {
  constexpr int kJumps = 9000;
  const std::string last = std::to_string(kJumps * 11);
  std::string text;
  for (int i = 0; i < kJumps; ++i) text += "GOTO " + std::string(5 - last.size(), '0') + last + "\n";
  text += ":End\n";
  CBasicProgram program;
  std::string out;
  for (auto _ : state) {
    program.NormalizeText(text, out);
    if (out.compare(0, 9, "GOTO End\n") != 0) state.SkipWithError("a jump did not get its label back");
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_NormalizeImage9000Jumps)->Unit(benchmark::kMillisecond);

}  // namespace
