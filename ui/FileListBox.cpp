/*
 * Shows the files of one extension through a NameList model, which SetPath() refills and
 * ListCount() and List() read back.
 */
#include "ui/FileListBox.h"

#include "platform/Paths.h"
#include "ui/NameList.h"

FileListBox::FileListBox(QWidget* parent, std::string extension)
    : QListView(parent), extension_(std::move(extension)), names_(new NameList(this)) {
    setModel(names_);
    // Lets the view measure one row and use its size for the rest.
    setUniformItemSizes(true);
}

void FileListBox::SetPath(const std::vector<std::string>& folders) {
    names_->SetNames(platform::ListFiles(folders, extension_));
}

int FileListBox::ListCount() const { return static_cast<int>(names_->Names().size()); }

std::string FileListBox::List(int index) const {
    return names_->Names().at(static_cast<std::size_t>(index));
}
