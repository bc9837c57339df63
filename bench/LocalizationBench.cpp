// Cost of showing texts in another language: every label of a screen
// looked up each frame (cached after the first), and the lookups that miss
// the cache (a briefing typed out gives a new text each letter, a timer
// each second).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"

namespace {

const std::string kFolder = std::string(HOUNDLINE_SOURCE_DIR) + "/assets/i18n";

std::vector<std::string> TemplateTexts() {
  std::vector<std::string> out;
  for (const hl::PoEntry& e : hl::PoReader::ReadFile(kFolder + "/houndline.pot").entries) out.push_back(e.msgid);
  return out;
}

void BM_ShownLabelsPerFrame(benchmark::State& state) {
  hl::Log::SetEcho(false);
  hl::World world;
  hl::Localization& l = hl::Localization::Of(world);
  l.LoadFolder(kFolder);
  l.SetLanguage("de");
  std::vector<std::string> labels = TemplateTexts();
  for (auto _ : state)
    for (const std::string& t : labels) benchmark::DoNotOptimize(hl::Localization::Shown(world, t));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(labels.size()));
}
BENCHMARK(BM_ShownLabelsPerFrame)->Unit(benchmark::kMicrosecond);

void BM_UncachedLookups(benchmark::State& state) {
  hl::Log::SetEcho(false);
  hl::StringTable de = hl::StringTable::FromCatalog(hl::PoReader::ReadFile(kFolder + "/de.po"));
  const std::vector<std::string> texts = {"MISSION 07\n man planting suspicious", "2350 xp", "PLAY", "12 Sec",
                                          "an ad's own headline"};
  for (auto _ : state)
    for (const std::string& t : texts) benchmark::DoNotOptimize(de.Translate(t));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_UncachedLookups)->Unit(benchmark::kMicrosecond);

// Reading a very large string table (its duplicate check must stay linear).
void BM_ParseLargeTable(benchmark::State& state) {
  std::string text = "msgid \"\"\nmsgstr \"Language: de\\n\"\n";
  for (int64_t i = 0; i < state.range(0); ++i)
    text += "\nmsgid \"text " + std::to_string(i) + "\"\nmsgstr \"Text " + std::to_string(i) + "\"\n";
  for (auto _ : state) benchmark::DoNotOptimize(hl::PoReader::Parse(text, "big.po"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseLargeTable)->RangeMultiplier(2)->Range(10000, 160000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
