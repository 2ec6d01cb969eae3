/*
 * A modal dialog that picks a place to search for media and then runs the search itself. The combo
 * box and roots_ stay parallel: home first, then each mounted real volume once, then a "Choose a
 * folder" item whose root is an empty string. start() runs the search synchronously; its callbacks
 * pump events so Cancel can call reject(), which cancels the search, and both callbacks then
 * return false to stop it. started_ keeps Start from running twice, and lastPlace_ is the place to
 * return to when folder choice is declined.
 */
#include "search_media_dialog.h"

#include "library/search_scope.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace myravia {

namespace {

// A volume whose file-system type is in this list is left out of the places.
bool isPseudo(const QByteArray& type) {
    static const char* pseudo[] = {"proc",    "sysfs",     "devtmpfs", "devpts",   "tmpfs",   "cgroup",
                                   "cgroup2", "pstore",    "bpf",      "tracefs",  "debugfs", "securityfs",
                                   "mqueue",  "hugetlbfs", "fusectl",  "configfs", "autofs",  "binfmt_misc",
                                   "overlay", "squashfs",  "ramfs",    "efivarfs", "nsfs",    "rpc_pipefs"};
    return std::any_of(std::begin(pseudo), std::end(pseudo), [&type](const char* p) { return type == p; });
}

QString homeLabel(const std::string& home) {
    return QStringLiteral("Home folder (") + QString::fromStdString(home) + QLatin1Char(')');
}

}  // namespace

std::vector<std::string> SearchMediaDialog::mountedVolumes() {
    std::vector<std::string> roots;
    // Invalid, not-ready and pseudo volumes are skipped, and a root path listed more than once is
    // kept once.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || isPseudo(v.fileSystemType())) continue;
        const std::string root = v.rootPath().toStdString();
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    return roots;
}

SearchMediaDialog::SearchMediaDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Search Media"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Search for media in:"), this));
    places_ = new QComboBox(this);
    places_->setMinimumContentsLength(32);
    layout->addWidget(places_);
    status_ = new QLabel(QStringLiteral("Ready"), this);
    status_->setObjectName(QStringLiteral("status"));
    layout->addWidget(status_);
    auto* row = new QHBoxLayout;
    start_ = new QPushButton(QStringLiteral("Start"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    row->addWidget(start_);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(start_, &QPushButton::clicked, this, &SearchMediaDialog::start);
    connect(cancel, &QPushButton::clicked, this, &SearchMediaDialog::reject);
    connect(places_, qOverload<int>(&QComboBox::activated), this, &SearchMediaDialog::onPlaceActivated);
    // Kept in a replaceable member; the default returns an empty string when the folder dialog is
    // cancelled, which the caller takes as declined.
    chooseFolder = [](QWidget* owner) {
        return QFileDialog::getExistingDirectory(owner, QStringLiteral("Choose a folder"), QDir::homePath())
            .toStdString();
    };

    status_->setText(QStringLiteral("Searching local drives..."));
    const std::string home = SearchScope::OwnHome();
    // The off-limits folders are computed once here and later narrowed per root by SkippedFor in
    // start().
    offLimits_ = SearchScope::OffLimits(SearchScope::TemporaryFolders(), SearchScope::OtherHomes(home));
    setPlaces(home, mountedVolumes());
    status_->setText(QStringLiteral("Ready"));
}

void SearchMediaDialog::setPlaces(const std::string& home, const std::vector<std::string>& volumes) {
    roots_.clear();
    places_->clear();
    // Home is left out when empty, and a volume equal to home or to an earlier root is not added
    // again.
    if (!home.empty()) {
        places_->addItem(homeLabel(home));
        roots_.push_back(home);
    }
    for (const auto& v : volumes) {
        if (std::find(roots_.begin(), roots_.end(), v) != roots_.end()) continue;
        places_->addItem(QString::fromStdString(v));
        roots_.push_back(v);
    }
    places_->addItem(QString::fromLatin1(kChooseFolder));
    // The empty root marks the chooser item, which chosenRoot() and start() treat as nothing to
    // search.
    roots_.emplace_back();
    places_->setCurrentIndex(0);
    lastPlace_ = 0;
    // With no home and no volumes the first item is the chooser, so Start stays disabled.
    start_->setEnabled(!roots_.front().empty());
}

std::vector<std::string> SearchMediaDialog::places() const { return roots_; }

std::string SearchMediaDialog::chosenRoot() const {
    const int i = places_->currentIndex();
    // An out-of-range index yields an empty root, which start() refuses like the chooser item.
    return i >= 0 && static_cast<std::size_t>(i) < roots_.size() ? roots_[static_cast<std::size_t>(i)]
                                                                 : std::string();
}

void SearchMediaDialog::onPlaceActivated(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= roots_.size()) return;
    if (!roots_[static_cast<std::size_t>(index)].empty()) {
        lastPlace_ = index;
        // Start stays disabled once a search has begun.
        start_->setEnabled(!started_);
        return;
    }
    const std::string folder = chooseFolder ? chooseFolder(this) : std::string();
    if (folder.empty()) {
        // Declining the folder dialog puts the selection back on the last real place.
        places_->setCurrentIndex(lastPlace_);  // declined: the place before stays
        return;
    }
    addChosenFolder(SearchScope::Normalise(folder));
}

void SearchMediaDialog::addChosenFolder(const std::string& folder) {
    auto it = std::find(roots_.begin(), roots_.end(), folder);
    if (it == roots_.end()) {
        // Chosen folders go just above "Choose a folder...".
        const int at = static_cast<int>(roots_.size()) - 1;
        roots_.insert(roots_.begin() + at, folder);
        places_->insertItem(at, QString::fromStdString(folder));
        it = roots_.begin() + at;
    }
    // A folder already listed is just selected again, not added twice.
    lastPlace_ = static_cast<int>(it - roots_.begin());
    places_->setCurrentIndex(lastPlace_);
    start_->setEnabled(!started_);
}

void SearchMediaDialog::start() {
    const std::string root = chosenRoot();
    // Because the callbacks process events, Start could be clicked again mid-search; started_
    // makes that second call return here.
    if (root.empty() || started_) return;
    started_ = true;
    search_.reset();
    start_->setEnabled(false);
    // The folder callback shows each folder in the status label and asks whether to go on; the
    // poll callback only keeps the dialog responsive.
    search_.setSkippedFolders(SearchScope::SkippedFor(root, offLimits_));
    search_.setFolderCallback([this](const std::string& folder) {
        status_->setText(QString::fromStdString(folder));
        QApplication::processEvents();
        return !search_.cancelled();
    });
    search_.setPollCallback([this] {
        QApplication::processEvents();
        return !search_.cancelled();
    });
    search_.search(root);
    // Only a search that ran to its end accepts the dialog.
    if (search_.cancelled()) return;  // reject() has closed the dialog
    accept();
}

void SearchMediaDialog::reject() {
    // Cancelling first makes the running search's callbacks return false.
    search_.cancel();
    QDialog::reject();
}

void SearchMediaDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (startWhenShown_) {
        startWhenShown_ = false;
        // The zero timer runs start() after the show event returns, so the dialog is on screen
        // before the search begins.
        QTimer::singleShot(0, this, &SearchMediaDialog::start);
    }
}

void SearchMediaDialog::keyPressEvent(QKeyEvent* event) {
    // Escape does nothing here; only Cancel ends the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace myravia
