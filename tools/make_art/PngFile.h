#pragma once

#include <QImage>
#include <QString>

// Writes `image` as an 8-bit RGB PNG (RGBA when it has an alpha channel) with nothing in it but the
// pixels and a fixed 96 dpi, so the same image always gives the same bytes. Returns false when the
// file cannot be written.
bool SavePng(const QImage& image, const QString& path);
