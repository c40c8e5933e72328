// The cost of drawing one swing frame: erase the rod, restore under the weight, save under its
// new place, draw the rod, paint the weight. The window is offscreen; nothing is shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>

#include "FakeServices.h"
#include "pendulum/PendulumState.h"
#include "ui/PictureBox.h"
#include "ui/frmMetronom.h"

static void SwingFrame(benchmark::State& state) {
    FakeServices sys;
    frmMetronom window(sys);
    window.FirstRun();
    window.DrawSwingStart();
    double phase = 0;
    for (auto _ : state) {
        const double sample = std::sin(phase);
        phase += 0.105;  // one frame at 60 Hz, at 120 beats per minute
        window.ToggleRod();
        const pendulum::Pose pose =
            pendulum::SwingPose(window, sample,
                                {static_cast<double>(window.PicSlider->width()),
                                 static_cast<double>(window.PicSlider->height())});
        window.TipX = pose.TipX;
        window.TipY = pose.TipY;
        window.RestoreUnderSlider();
        window.SliderLeft = pose.SliderLeft;
        window.SliderTop = pose.SliderTop;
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
