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
    // The file name's own bytes, which the shown text loses when they are not valid UTF-8.
    std::string List(int index) const;

  private:
    std::string extension_;
};
