#include "ui/SoundName.h"

#include <QComboBox>

void AddSoundName(QComboBox& box, const std::string& name) {
    const QByteArray bytes = QByteArray::fromStdString(name);
    box.addItem(QString::fromLocal8Bit(bytes), bytes);
}

std::string SoundName(const QComboBox& box) {
    const QString text = box.currentText();
    // Bytes that are valid UTF-8 come back unchanged from their text; only a text with a
    // replacement character may stand for other bytes, and only a listed name knows them.
    if (text.contains(QChar::ReplacementCharacter)) {
        int index = box.currentIndex();
        if (index < 0 || box.itemText(index) != text) index = box.findText(text);
        if (index >= 0) return box.itemData(index).toByteArray().toStdString();
    }
    return text.toLocal8Bit().toStdString();
}
