// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "conversion/conversions.h"
#include "conversion/fillfields.h"
#include "conversion/grid.h"

namespace {

using namespace quwei;

// The ten texts of a cell, as FillFields writes them.
FieldTexts CellFields(std::int32_t n)
{
    FieldTexts fields;
    FillFields(fields, n, *FindCell(n), {});
    return fields;
}

// One conversion from the notation of a cell in the middle of the grid, where the scan for the
// cell takes its average time.
void BM_Conversion(benchmark::State& state)
{
    const Conversion& conversion = kConversions[static_cast<std::size_t>(state.range(0))];
    const FieldTexts start = CellFields(kCellCount / 2);
    for (auto _ : state) {
        FieldTexts fields = start;
        benchmark::DoNotOptimize(conversion.run(fields));
    }
}
BENCHMARK(BM_Conversion)->ArgName("conversion")->DenseRange(0, 5);

// Every conversion from every cell: 8836 x 6 runs through the field set.
void BM_GridSweep(benchmark::State& state)
{
    std::vector<FieldTexts> cells;
    for (std::int32_t n = 0; n < kCellCount; ++n)
        cells.push_back(CellFields(n));
    for (auto _ : state) {
        for (const FieldTexts& cell : cells) {
            for (const Conversion& conversion : kConversions) {
                FieldTexts fields = cell;
                benchmark::DoNotOptimize(conversion.run(fields));
            }
        }
    }
    state.counters["conversions"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kCellCount * kConversions.size(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GridSweep)->Unit(benchmark::kMillisecond);

} // namespace
