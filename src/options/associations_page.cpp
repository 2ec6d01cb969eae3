/*
 * Builds the Associations page. It has one checkable row for each entry of the file type table, in
 * table order, so a row number is also a table index. Check marks start from the association
 * service, and the text under the list follows the current row. apply stores the startup setting,
 * then associates every checked type and gives back the defaults of every unchecked one. Without a
 * service the list and Select All are disabled, and apply stores only the setting.
 */
#include "options/associations_page.h"

#include "base/settings_store.h"
#include "media/file_type_table.h"
#include "options/association_service.h"
#include "options/xdg_associations.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace myravia {

namespace {

QString textOf(std::string_view text) {
    // The length is passed explicitly, so the view need not end in a null byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString AssociationsPage::mimeTypesText(std::size_t index) {
    const auto types = FileTypeTable::types();
    // An index past the table gives an empty string rather than reading beyond it.
    if (index >= types.size()) return {};
    QStringList names;
    for (const std::string& m : XdgAssociations::mimeTypesOf(types[index].description))
        names << QString::fromStdString(m);
    // Two MIME types give "audio/mpeg, audio/mp3"; none gives an empty string, which itemText
    // leaves out along with its brackets.
    return names.join(QStringLiteral(", "));
}

QString AssociationsPage::itemText(std::size_t index) {
    const auto types = FileTypeTable::types();
    if (index >= types.size()) return {};
    const QString mimes = mimeTypesText(index);
    const QString name = textOf(types[index].description);
    return mimes.isEmpty() ? name : name + QStringLiteral(" (") + mimes + QLatin1Char(')');
}

QString AssociationsPage::describeType(std::size_t index) {
    const auto types = FileTypeTable::types();
    if (index >= types.size()) return {};
    const FileTypeTable::FileType& type = types[index];
    // "Quick Time file" reads "The Quick Time file format(s)", not "file file".
    QString name = textOf(type.description);
    if (name.endsWith(QLatin1String(" file"), Qt::CaseInsensitive)) name.chop(5);
    return QStringLiteral("The ") + name + QStringLiteral(" file format(s) include files with ") +
           textOf(type.extensions) + QStringLiteral(" extensions");
}

AssociationsPage::AssociationsPage(const OptionsServices& services, QWidget* parent)
    : SheetPage(parent), services_(services) {
    list_ = new QListWidget(this);
    // Each type with the MIME types it claims on the desktop.
    for (std::size_t i = 0; i < FileTypeTable::types().size(); ++i) {
        const FileTypeTable::FileType& type = FileTypeTable::types()[i];
        auto* item = new QListWidgetItem(itemText(i), list_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        const bool associated =
            services_.associations && services_.associations->isTypeAssociated(type.description);
        item->setCheckState(associated ? Qt::Checked : Qt::Unchecked);
    }
    description_ = new QLabel(this);
    description_->setWordWrap(true);
    description_->setMinimumHeight(40);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    selectAll_ = new QPushButton(QStringLiteral("Select All"), this);
    startupCheck_ = new QCheckBox(QStringLiteral("Always check for default player at startup"), this);
    // A missing setting reads as 1, so the startup check is on by default.
    startupCheck_->setChecked(services_.settings->readInt("Options", "ShowDefaultDialog", 1) != 0);

    // Without an association store there is nothing to choose.
    list_->setEnabled(services_.associations != nullptr);
    selectAll_->setEnabled(services_.associations != nullptr);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // When no row is current, the row is -1 and the text is cleared.
        description_->setText(row < 0 ? QString() : describeType(static_cast<std::size_t>(row)));
    });
    // These signals are connected after the rows get their first check states, so filling the list
    // does not mark the page changed.
    connect(list_, &QListWidget::itemChanged, this, &SheetPage::changed);
    connect(selectAll_, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(Qt::Checked);
        // changed is emitted once more after the loop, so Select All counts as a change even when
        // every row was already checked.
        emit changed();
    });
    connect(startupCheck_, &QCheckBox::clicked, this, &SheetPage::changed);

    auto* right = new QVBoxLayout;
    right->addWidget(selectAll_);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(description_);
    layout->addWidget(startupCheck_);
}

bool AssociationsPage::apply() {
    services_.settings->writeInt("Options", "ShowDefaultDialog", startupCheck_->isChecked() ? 1 : 0);
    if (!services_.associations) return true;
    const auto types = FileTypeTable::types();
    // Rows and table entries are paired by position, bounded by the shorter of the two.
    for (int i = 0; i < list_->count() && i < static_cast<int>(types.size()); ++i) {
        const std::string_view description = types[static_cast<std::size_t>(i)].description;
        if (list_->item(i)->checkState() == Qt::Checked) services_.associations->associateType(description);
        else
            services_.associations->restoreType(description, false);
    }
    // The page reports success whatever the service did.
    return true;
}

}  // namespace myravia
