#pragma once

#include <QListWidget>
#include <string>

// A list of the files of one folder that match a pattern, like a file list control.
class FileListBox : public QListWidget {
    Q_OBJECT

public:
    FileListBox(QWidget* parent, std::string extension);

    void SetPath(const std::string& folder);
    int ListCount() const { return count(); }
    std::string List(int index) const { return item(index)->text().toLocal8Bit().toStdString(); }

private:
    std::string extension_;
};
