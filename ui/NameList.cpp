/*
 * Serves a vector of byte strings to Qt's views as a flat list, swapped only whole, inside a model
 * reset.
 */
#include "ui/NameList.h"

void NameList::SetNames(std::vector<std::string> names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

int NameList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant NameList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const std::string& name = names_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
    // The bytes as stored, since decoding them to text above can lose what the local encoding
    // cannot represent.
    if (role == Qt::UserRole) return QByteArray::fromStdString(name);
    return {};
}
