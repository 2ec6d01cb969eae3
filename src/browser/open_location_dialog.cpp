#include "open_location_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "browser/open_location_history.h"

namespace myravia {

OpenLocationDialog::OpenLocationDialog(const SettingsStore& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), combo_(new QComboBox(this)),
      browse_(new QPushButton(tr("&Browse ..."), this)) {
    setWindowTitle(QStringLiteral("Open"));
    setProperty("dialogId", kDialogId);
    auto* text = new QLabel(tr("Type the address of a movie or audio file (on the internet or your "
                               "computer) and Myravia will open it for you."),
                            this);
    text->setWordWrap(true);
    auto* label = new QLabel(tr("Open:  "), this);
    combo_->setEditable(true);
    combo_->setObjectName(QString::number(kComboId));
    combo_->setMinimumWidth(320);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    label->setBuddy(combo_);
    auto* ok = new QPushButton(tr("&OK"), this);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &OpenLocationDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse_, &QPushButton::clicked, this, &OpenLocationDialog::Browse);

    auto* grid = new QGridLayout(this);
    grid->addWidget(text, 0, 0, 1, 2);
    grid->addWidget(label, 1, 0);
    grid->addWidget(combo_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(browse_);
    grid->addLayout(buttons, 2, 0, 1, 2);

    for (const std::string& entry : OpenLocationHistory(settings_).Load())
        combo_->addItem(QString::fromStdString(entry));
    if (combo_->count() > 0) combo_->setCurrentIndex(0);
    combo_->installEventFilter(this);
    if (combo_->lineEdit()) combo_->lineEdit()->installEventFilter(this);
}

std::string OpenLocationDialog::Address() const { return combo_->currentText().toStdString(); }

QString OpenLocationDialog::BrowseFilter() {
    return QStringLiteral(
        "Quicktime (*.mov, *.qt) (*.mov *.qt);;"
        "Windows Media (*.asf, *.asx, *.wm) (*.asf *.asx *.wm);;"
        "Real Media (*.ram, *.rpm, *.rm) (*.ram *.rpm *.rm);;"
        "Windows Media Audio/Video (*.wma, *.wax, *.wmv, *.wvx) (*.wma *.wax *.wmv *.wvx);;"
        "Video File (*.avi) (*.avi);;"
        "Audio File (*.wav) (*.wav);;"
        "Movie File (*.mpeg, *.mpg, *.mpe, *.m1v, *.mp2, *.mpv2, *.mp2v, *.mpa) "
        "(*.mpeg *.mpg *.mpe *.m1v *.mp2 *.mpv2 *.mp2v *.mpa);;"
        "MP3 (*.mp3, *.m3u) (*.mp3 *.m3u);;"
        "MIDI (*.mid, *.midi, *.rmi) (*.mid *.midi *.rmi);;"
        "Indeo Video (*.ivf) (*.ivf);;"
        "AIFF Format Sound (*.aif, *.aifc, *.aiff) (*.aif *.aifc *.aiff);;"
        "AU Format Sound (*.au, *.snd) (*.au *.snd);;"
        "All Files (*.*) (*)");
}

void OpenLocationDialog::Browse() {
    const QString filter = BrowseFilter();
    QString selected = filter.section(QStringLiteral(";;"), 0, 0);
    const QString name = QFileDialog::getOpenFileName(this, QString(), QString(), filter, &selected);
    if (name.isEmpty()) return;
    combo_->setEditText(name);
    combo_->setFocus();
}

void OpenLocationDialog::SaveHistory() {
    const std::string text = Address();
    if (text.empty() || text == lastSaved_) return;
    lastSaved_ = text;
    if (OpenLocationHistory(settings_).Save(text)) combo_->insertItem(0, QString::fromStdString(text));
}

bool OpenLocationDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == combo_ || watched == combo_->lineEdit())) {
        SaveHistory();
    }
    return QDialog::eventFilter(watched, event);
}

void OpenLocationDialog::accept() {
    // OK by the keyboard leaves the focus in the combo: save here too.
    SaveHistory();
    QDialog::accept();
}

}  // namespace myravia
