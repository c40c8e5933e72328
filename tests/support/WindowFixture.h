#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "FakeServices.h"
#include "TestWindow.h"
#include "app/Environment.h"
#include "ui/PictureBox.h"

// A started window on scripted services, with a program folder that holds the named sounds.
class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        AppPath = QDir(folder.path()).absolutePath().toStdString() + "/";
        for (const char* name : {"Klack.wav", "Holz.wav"}) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        window = std::make_unique<TestWindow>(sys);
        window->SoundFolders = {AppPath};
        window->FirstRun();
    }

    void TearDown() override { AppPath.clear(); }

    // True when the tempo read-out shows exactly `text`, as its own box would print it.
    bool ReadoutShows(const QString& text) const {
        return Shows(*window->picBPM, Qt::black, QColor(0, 255, 0), text);
    }
    // The same for the read-out of the weight's top, in the window's own colours.
    bool SliderTopShows(const QString& text) const {
        return Shows(*window->Picture3, QApplication::palette().color(QPalette::Window),
                     QApplication::palette().color(QPalette::WindowText), text);
    }

    QTemporaryDir folder;
    FakeServices sys;
    std::unique_ptr<TestWindow> window;

  private:
    static bool Shows(const PictureBox& box, QColor back, QColor fore, const QString& text) {
        PictureBox expected(nullptr, box.geometry(), back, true);
        expected.SetForeColor(fore);
        expected.setFont(box.font());
        expected.Print(text);
        return expected.Image() == box.Image();
    }
};

// The face as it is with nothing drawn on it.
inline QImage BareFace(const TestWindow& window) {
    QImage bare(window.PicMet->Image().size(), QImage::Format_RGB32);
    bare.fill(Qt::black);
    const QImage& picture = window.PicMet->Picture();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) bare.setPixel(x, y, picture.pixel(x, y));
    return bare;
}
