#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

// A list of names for a list or a combo box, kept as their bytes: each row shows its name as
// text and gives its bytes under Qt::UserRole. The views ask for the rows they show, so a list of
// a hundred thousand names costs neither an item object per name nor the time to make one.
class NameList : public QAbstractListModel {
    Q_OBJECT

  public:
    explicit NameList(QObject* parent) : QAbstractListModel(parent) {}

    void SetNames(std::vector<std::string> names);
    const std::vector<std::string>& Names() const { return names_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    std::vector<std::string> names_;
};
