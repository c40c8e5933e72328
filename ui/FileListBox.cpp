#include "ui/FileListBox.h"

#include "platform/Paths.h"

FileListBox::FileListBox(QWidget* parent, std::string extension)
    : QListWidget(parent), extension_(std::move(extension)) {}

void FileListBox::SetPath(const std::string& folder) {
    clear();
    for (const std::string& name : platform::ListFiles(folder, extension_))
        addItem(QString::fromLocal8Bit(name));
}
