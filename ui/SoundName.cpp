#include "ui/SoundName.h"

#include <QComboBox>
#include <QListView>

#include "ui/NameList.h"

void SetSoundNames(QComboBox& box, std::vector<std::string> names) {
    auto* list = new NameList(&box);
    list->SetNames(std::move(names));
    box.setModel(list);  // the box lets go of its own list
    // Rows of one height: the open list lays out only those it shows.
    if (auto* view = qobject_cast<QListView*>(box.view())) view->setUniformItemSizes(true);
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
