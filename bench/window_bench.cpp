// SPDX-License-Identifier: MIT
// The whole grid through the real window: set the source texts, click, read every field.
#include <benchmark/benchmark.h>

#include <QtTest>

#include <array>

#include "conversion/conversions.h"
#include "conversion/fillfields.h"
#include "conversion/grid.h"
#include "mainwindow/Unit1.h"
#include "mainwindow/program.h"

namespace {

using namespace quwei;

// Sweeps the live Form1 through the six conversions for every grid cell. FillFields prepares each
// cell's texts before the timed loop, so that work stays out of the measurement. The widgets are
// taken from Form1, so main sets vcl::Application, calls CreateProgram and waits for the window to
// be exposed before it runs the benchmarks.
void BM_WindowGridSweep(benchmark::State& state)
{
    // Entry k is clicked for kConversions[k], so the order must follow that table: Button6 stands
    // before Button5.
    const std::array<vcl::TButton*, 6> buttons{Form1->Button1, Form1->Button2, Form1->Button3,
                                               Form1->Button4, Form1->Button6, Form1->Button5};
    const std::array<vcl::TEdit*, kFieldCount> edits = Form1->Edits();
    std::vector<FieldTexts> cells;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        FieldTexts fields;
        FillFields(fields, n, *FindCell(n), {});
        cells.push_back(fields);
    }
    for (auto _ : state) {
        for (const FieldTexts& cell : cells) {
            for (std::size_t k = 0; k < kConversions.size(); ++k) {
                // Just the sources of this conversion are set; the other edits keep what the
                // previous click left.
                for (Field source : kConversions[k].sources)
                    edits[Index(source)]->SetText(cell.texts[Index(source)]);
                QTest::mouseClick(buttons[k], Qt::LeftButton);
                for (vcl::TEdit* edit : edits)
                    benchmark::DoNotOptimize(edit->Text());
            }
        }
    }
    state.counters["clicks"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kCellCount * kConversions.size(), benchmark::Counter::kIsRate);
}
// One iteration is already 8836 x 6 = 53016 clicks, so it runs once and is repeated three times.
BENCHMARK(BM_WindowGridSweep)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    vcl::TApplication application;
    vcl::Application = &application;
    CreateProgram();
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
