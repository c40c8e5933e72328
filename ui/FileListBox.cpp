/*
 * Fills the list with the names platform::ListFiles returns, keeping each name's bytes beside its
 * shown text for List to hand back.
 */
#include "ui/FileListBox.h"

#include "platform/Paths.h"

FileListBox::FileListBox(QWidget* parent, std::string extension)
    : QListWidget(parent), extension_(std::move(extension)) {}

void FileListBox::SetPath(const std::vector<std::string>& folders) {
    clear();
    for (const std::string& name : platform::ListFiles(folders, extension_)) {
        const QByteArray bytes = QByteArray::fromStdString(name);
        auto* entry = new QListWidgetItem(QString::fromLocal8Bit(bytes), this);
        entry->setData(Qt::UserRole, bytes);
    }
}

std::string FileListBox::List(int index) const {
    // The index must be an existing row, since item() returns null for others.
    return item(index)->data(Qt::UserRole).toByteArray().toStdString();
}
