// The cost of drawing one swing frame: erase the rod, restore under the weight, save under its
// new place, draw the rod, paint the weight. The window is offscreen; nothing is shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>

#include "FakeServices.h"
#include "ui/frmMetronom.h"

static void SwingFrame(benchmark::State& state) {
    FakeServices sys;
    frmMetronom window(sys);
    window.FirstRun();
    window.DrawSwingStart();
    double phase = 0;
    for (auto _ : state) {
        const double sample = std::sin(phase);
        phase += 0.0063;  // one millisecond at 120 beats per minute
        window.ToggleRod();
        window.TipX = window.PivotX + sample * window.TipSwing;
        window.TipY = window.PivotY - std::sqrt(window.RodLength * window.RodLength -
                                                (window.TipX - window.PivotX) * (window.TipX - window.PivotX));
        window.RestoreUnderSlider();
        const double centreX = window.PivotX + sample * window.SliderSwing;
        window.SliderLeft = centreX - 16;
        window.SliderTop = window.PivotY - 16 -
                           std::sqrt(window.SliderRadius * window.SliderRadius -
                                     (centreX - window.PivotX) * (centreX - window.PivotX));
        window.SaveUnderSlider();
        window.ToggleRod();
        window.PaintSliderSprite();
    }
}
BENCHMARK(SwingFrame);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
