/*
 * Paints the pictures in memory first, then writes them as PNGs under the folder named by the
 * single argument. The face and the sprite are each painted once and handed to the functions that
 * derive further pictures from them, so the derived ones share one source. The exit status is 2
 * for a wrong argument count, 1 at the first picture that cannot be written and 0 otherwise.
 */
#include "Colour.h"
#include "Face.h"
#include "Icon.h"
#include "Lamp.h"
#include "PngFile.h"
#include "Weight.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <utility>
#include <vector>

// Draws every picture built into the program, and the icons for the desktop, into the folder
// given: usually ui/assets.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_art <output-folder>\n");
        return 2;
    }
    // Fonts need a GUI application, but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must come after the qputenv, since Qt chooses its platform plugin while this object is
    // constructed.
    QGuiApplication app(argc, argv);

    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QImage face = PaintFace();
    const QImage sprite = weight::PaintSprite();
    std::vector<std::pair<QString, QImage>> pictures{
        {"face.png", face},
        {"pivot.png", PivotPatch(face)},
        {"weight.png", weight::StillOf(sprite)},
        {"swing_sprite.png", sprite},
        {"swing_mask.png", weight::MaskOf(sprite)},
        {"lamp_blue.png", PaintLamp(face, Colour{0, 0, 255})},
        {"lamp_red.png", PaintLamp(face, Colour{255, 0, 0})},
        {"icon16.png", PaintIcon(16)},
        {"icon32.png", PaintIcon(32)},
    };
    for (const int size : kThemeIconSizes)
        pictures.emplace_back(ThemeIconPath(size), PaintThemeIcon(size));
    for (const auto& [name, image] : pictures) {
        const QString path = out.filePath(name);
        // A name may contain folders, so the parent is made for each picture; mkpath also succeeds
        // when it already exists.
        if (!QDir().mkpath(QFileInfo(path).path()) || !SavePng(image, path)) {
            std::fprintf(stderr, "make_art: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
