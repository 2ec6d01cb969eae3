#include "search_media_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <algorithm>

namespace myravia {

namespace {

constexpr const char* kAllDrives = "All drives";

bool isPseudo(const QByteArray& type) {
    static const char* pseudo[] = {"proc",    "sysfs",     "devtmpfs", "devpts",   "tmpfs",   "cgroup",
                                   "cgroup2", "pstore",    "bpf",      "tracefs",  "debugfs", "securityfs",
                                   "mqueue",  "hugetlbfs", "fusectl",  "configfs", "autofs",  "binfmt_misc",
                                   "overlay", "squashfs",  "ramfs",    "efivarfs", "nsfs",    "rpc_pipefs"};
    return std::any_of(std::begin(pseudo), std::end(pseudo), [&type](const char* p) { return type == p; });
}

}  // namespace

std::vector<std::string> SearchMediaDialog::mountedVolumes() {
    std::vector<std::string> roots;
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
    drives_ = new QComboBox(this);
    layout->addWidget(drives_);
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

    status_->setText(QStringLiteral("Searching local drives..."));
    setVolumes(mountedVolumes());
    status_->setText(QStringLiteral("Ready"));
}

void SearchMediaDialog::setVolumes(const std::vector<std::string>& roots) {
    roots_ = roots;
    drives_->clear();
    drives_->addItem(QString::fromLatin1(kAllDrives));
    for (const auto& r : roots_) drives_->addItem(QString::fromStdString(r));
    drives_->setCurrentIndex(0);
}

void SearchMediaDialog::start() {
    search_.reset();
    start_->setEnabled(false);
    search_.setFolderCallback([this](const std::string& folder) {
        status_->setText(QString::fromStdString(folder));
        QApplication::processEvents();
        return !search_.cancelled();
    });
    search_.setPollCallback([this] {
        QApplication::processEvents();
        return !search_.cancelled();
    });
    const int chosen = drives_->currentIndex();
    if (chosen > 0) {
        search_.search(roots_[static_cast<std::size_t>(chosen - 1)]);
    } else {
        // Each volume once: a volume mounted inside another is searched on its own.
        for (const auto& root : roots_) {
            std::vector<std::string> others;
            for (const auto& r : roots_) {
                if (r != root) others.push_back(r);
            }
            search_.setSkippedFolders(others);
            if (!search_.search(root)) break;
        }
    }
    if (search_.cancelled()) return;  // reject() has closed the dialog
    accept();
}

void SearchMediaDialog::reject() {
    search_.cancel();
    QDialog::reject();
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
