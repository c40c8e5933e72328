#pragma once

#include <QListView>
#include <string>
#include <vector>

class NameList;

// A list of the files that match a pattern, like a file list control, here over several
// folders at once: a file of an earlier folder hides those of later ones by the same name.
class FileListBox : public QListView {
    Q_OBJECT

  public:
    FileListBox(QWidget* parent, std::string extension);

    void SetPath(const std::vector<std::string>& folders);
    int ListCount() const;
    // The file name's own bytes, which the shown text loses when they are not valid UTF-8.
    std::string List(int index) const;

  private:
    std::string extension_;
    NameList* names_;
};
