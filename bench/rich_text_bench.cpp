// Rich-text parsing per tag: 1,000, 10,000 or 100,000 bold tags nested around one letter and
// closed again, and as many italic tags followed by as many closing bold tags that find nothing
// to close, beside the anchor: a plain walk over the same text from one '<' to the next.
// ns_per_tag should stay flat across the counts.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/rich_text.h"

namespace {

std::string Nested(int tags) {
  std::string text;
  for (int i = 0; i < tags; ++i) text += "<b>";
  text += "x";
  for (int i = 0; i < tags; ++i) text += "</b>";
  return text;
}

std::string Unmatched(int tags) {
  std::string text;
  for (int i = 0; i < tags; ++i) text += "<i>";
  for (int i = 0; i < tags; ++i) text += "</b>";
  return text;
}

template <class Body>
void MeasurePerTag(benchmark::State& state, double tags, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tags));
  state.counters["ns_per_tag"] = elapsed.count() / (static_cast<double>(state.iterations()) * tags);
}

void BM_RichTextParseNested(benchmark::State& state) {
  const int tags = static_cast<int>(state.range(0));
  const std::string text = Nested(tags);
  MeasurePerTag(state, 2.0 * tags,
                [&] { benchmark::DoNotOptimize(engine::RichText::Parse(text)); });
}
BENCHMARK(BM_RichTextParseNested)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

void BM_RichTextParseUnmatched(benchmark::State& state) {
  const int tags = static_cast<int>(state.range(0));
  const std::string text = Unmatched(tags);
  MeasurePerTag(state, 2.0 * tags,
                [&] { benchmark::DoNotOptimize(engine::RichText::Parse(text)); });
}
BENCHMARK(BM_RichTextParseUnmatched)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// The anchor: every '<' of the nested text found, and the text copied once, as a run would be.
void BM_PlainTagScan(benchmark::State& state) {
  const int tags = static_cast<int>(state.range(0));
  const std::string text = Nested(tags);
  MeasurePerTag(state, 2.0 * tags, [&] {
    const std::string_view view(text);
    std::size_t found = 0;
    for (std::size_t at = view.find('<'); at != std::string_view::npos; at = view.find('<', at + 1))
      ++found;
    std::string copy(view);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(copy.data());
  });
}
BENCHMARK(BM_PlainTagScan)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
