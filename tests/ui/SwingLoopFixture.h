#pragma once

#include <QLabel>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>

#include "WindowFixture.h"
#include "ui/PushCheck.h"

// The window on scripted services, run by presses of START and STOP.
class SwingLoop : public WindowFixture {
  protected:
    // Presses START; `script` runs in every pump of the loop until it presses STOP.
    void Run(std::function<void()> script) {
        sys.pumps = 0;
        sys.onPump = [this, script = std::move(script)] {
            // A pump inside a pump is a beat loop nested inside another.
            ++pumpDepth;
            deepestPump = std::max(deepestPump, pumpDepth);
            script();
            --pumpDepth;
            if (sys.pumps > 100000 && window->Pendulum.IsStopped == kFalse) {
                ADD_FAILURE() << "the loop did not stop";
                Stop();
            }
        };
        QTest::mouseClick(window->Check1, Qt::LeftButton);
        sys.onPump = nullptr;
    }
    void Stop() { QTest::mouseClick(window->Check1, Qt::LeftButton); }
    void Start() { QTest::mouseClick(window->Check1, Qt::LeftButton); }
    // Runs until `beats` ticks have sounded, then stops in the same pump.
    void RunBeats(std::size_t beats) {
        Run([this, beats] {
            if (sys.Heard().size() >= beats) Stop();
        });
    }
    bool LeftLampRed() const {
        return window->Image1->pixmap().toImage() == window->PicRed->pixmap().toImage() &&
               window->Image2->pixmap().toImage() == window->PicBlue->pixmap().toImage();
    }
    std::string SoundPath(const char* name) const { return AppPath + name + ".wav"; }

    int pumpDepth = 0;
    int deepestPump = 0;  // how many pumps were ever on the stack at once
};
