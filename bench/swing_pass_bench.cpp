// The cost of drawing one swing pass: erase the rod, restore under the weight, save under its
// new place, draw the rod, paint the weight; and of sampling a band for a scaled window. The
// window is offscreen; nothing is shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>

#include "FakeServices.h"
#include "TestWindow.h"
#include "pendulum/PendulumState.h"
#include "platform/WindowPixels.h"
#include "ui/PictureBox.h"

static void SwingPass(benchmark::State& state) {
    FakeServices sys;
    TestWindow window(sys);
    window.FirstRun();
    window.DrawSwingStart();
    double phase = 0;
    for (auto _ : state) {
        const double sample = std::sin(phase);
        phase += 0.105;  // one pass at 60 Hz, at 120 beats per minute
        window.ToggleRod();
        const pendulum::Pose pose =
            pendulum::SwingPose(window.Pendulum, sample,
                                {static_cast<double>(window.PicSlider->width()),
                                 static_cast<double>(window.PicSlider->height())});
        window.Pendulum.TipX = pose.TipX;
        window.Pendulum.TipY = pose.TipY;
        window.RestoreUnderSlider();
        window.Pendulum.SliderLeft = pose.SliderLeft;
        window.Pendulum.SliderTop = pose.SliderTop;
        window.SaveUnderSlider();
        window.ToggleRod();
        window.PaintSliderSprite();
    }
}
BENCHMARK(SwingPass);

// The device pixels of one band of the rod, 16 rows across the face, at a window scale in
// percent: what a pass samples for each band it puts past Qt on a scaled X11 window.
static void ScaledBand(benchmark::State& state) {
    QImage face(308, 508, QImage::Format_RGB32);
    face.fill(0x336699);
    platform::DevicePixels device;
    const double scale = static_cast<double>(state.range(0)) / 100;
    for (auto _ : state) {
        platform::SampleScaled(face, QRect(120, 160, 24, 16), {}, scale, device);
        benchmark::DoNotOptimize(device.pixels.data());
    }
}
BENCHMARK(ScaledBand)->Arg(100)->Arg(150)->Arg(200);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
