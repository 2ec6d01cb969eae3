#pragma once

#include "library/file_properties.h"

#include <QDialog>

class QLabel;
class QTabWidget;

namespace myravia {

// "Properties" of one library entry: a General page with the file's type,
// name, place, size, tags, header facts, dates and attributes. Modal.
class FilePropertiesSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Properties";

    // reader: the header probe (null: header facts are left out).
    FilePropertiesSheet(const MediaEntry& entry, MetadataReader* reader, QWidget* parent = nullptr);

    const FileProperties::Texts& texts() const { return texts_; }
    // The value label of a caption ("Name:", "Size:", ...); null when there is none.
    QLabel* value(const QString& caption) const;
    QLabel* description() const { return description_; }
    QLabel* icon() const { return icon_; }
    QTabWidget* pages() const { return pages_; }

private:
    FileProperties::Texts texts_;
    QTabWidget* pages_ = nullptr;
    QLabel* icon_ = nullptr;
    QLabel* description_ = nullptr;
};

}  // namespace myravia
