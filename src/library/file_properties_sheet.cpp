/*
 * Builds the modal Properties dialog for one library entry. The constructor stats the entry's file
 * and has FileProperties::Fill turn the facts into texts, then lays those texts out on a single
 * General tab: an icon and description, captioned value labels and date rows. The desktop's MIME
 * database supplies the type description and the themed icon. Each value label is named after its
 * caption, so value() can find it again after construction.
 */
#include "library/file_properties_sheet.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMimeDatabase>
#include <QTabWidget>
#include <QVBoxLayout>

namespace myravia {

namespace {

// Converts using the string's byte count, so an embedded NUL byte does not end the text early.
QString textOf(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The desktop's type for the entry. An address is typed by its (sanitised)
// extension alone: no file is made or fetched for it.
QMimeType typeOf(const MediaEntry& entry, const FileProperties::Texts& texts) {
    const QMimeDatabase types;
    // Only an existing local file is typed by its real name, and by extension alone, so the file
    // is never opened.
    if (texts.kind == FileProperties::Kind::LocalFile && texts.problem.empty())
        return types.mimeTypeForFile(textOf(entry.file), QMimeDatabase::MatchExtension);
    if (texts.typeExtension.empty()) return types.mimeTypeForName(QStringLiteral("application/octet-stream"));
    // A made-up name such as TempFile.mp3 lets the database type a bare extension; that name never
    // exists on disk.
    return types.mimeTypeForFile(QStringLiteral("TempFile.") + textOf(texts.typeExtension),
                                 QMimeDatabase::MatchExtension);
}

}  // namespace

FilePropertiesSheet::FilePropertiesSheet(const MediaEntry& entry, MetadataReader* reader, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setModal(true);
    texts_ = FileProperties::Fill(entry, FileProperties::Stat(entry.file), reader);

    auto* general = new QWidget(this);
    auto* form = new QFormLayout;
    icon_ = new QLabel(general);
    icon_->setFixedSize(32, 32);
    description_ = new QLabel(general);
    description_->setWordWrap(true);
    // For Kind::Other both labels stay blank. For a missing or non-regular file, the problem text
    // replaces the type description, but the icon is still looked up.
    if (texts_.kind != FileProperties::Kind::Other) {
        const QMimeType type = typeOf(entry, texts_);
        description_->setText(texts_.problem.empty() ? type.comment() : textOf(texts_.problem));
        QIcon picture = QIcon::fromTheme(type.iconName());
        if (picture.isNull()) picture = QIcon::fromTheme(type.genericIconName());
        // No icon from the desktop: the place stays empty.
        if (!picture.isNull()) icon_->setPixmap(picture.pixmap(32, 32));
    }
    auto* head = new QHBoxLayout;
    head->addWidget(icon_);
    head->addWidget(description_, 1);

    // The object name is the caption text, e.g. "Size:", which is what value() searches for; an
    // empty text gets no tooltip.
    auto addRow = [this, general, form](const char* caption, const std::string& text) {
        auto* value = new QLabel(textOf(text), general);
        value->setObjectName(QString::fromLatin1(caption));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A long name or tag is cut at the sheet's edge
        // instead of widening the sheet, and shown whole as a tip.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        value->setMinimumWidth(1);
        if (!text.empty()) value->setToolTip(value->text());
        form->addRow(QString::fromLatin1(caption), value);
    };
    auto line = [general] {
        auto* rule = new QFrame(general);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        return rule;
    };
    addRow("Name:", texts_.name);
    addRow("Location:", texts_.location);
    addRow("Size:", texts_.size);
    addRow("Author:", texts_.author);
    addRow("Copyright:", texts_.copyright);
    addRow("Length:", texts_.length);
    addRow("Bitrate:", texts_.bitrate);
    // Dates use a second form layout below the rule, so their caption column is aligned on its
    // own.
    auto* dates = new QFormLayout;
    form->addRow(line());
    // Unlike addRow, date labels keep the default size policy and get no tooltip.
    auto addDate = [general, dates](const char* caption, const std::string& text) {
        auto* value = new QLabel(textOf(text), general);
        value->setObjectName(QString::fromLatin1(caption));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        dates->addRow(QString::fromLatin1(caption), value);
    };
    addDate("Created:", texts_.created);
    addDate("Modified:", texts_.modified);
    addDate("Accessed:", texts_.accessed);
    addDate("Attributes:", texts_.attributes);

    // Passing general makes this its top-level layout; the stretch keeps the rows packed at the
    // top.
    auto* page = new QVBoxLayout(general);
    page->addLayout(head);
    page->addWidget(line());
    page->addLayout(form);
    page->addLayout(dates);
    page->addStretch(1);

    pages_ = new QTabWidget(this);
    pages_->addTab(general, QStringLiteral("General"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
    resize(400, 440);
}

// Matches only captions given to addRow or addDate; any other text returns null.
QLabel* FilePropertiesSheet::value(const QString& caption) const { return findChild<QLabel*>(caption); }

}  // namespace myravia
