#pragma once

#include "library/local_media_search.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace myravia {

// "Search Media": choose all drives or one mounted volume, walk it, and hand
// the files found to the library. The walk runs on this thread and lets
// pending events run between entries, so Cancel stays live.
class SearchMediaDialog : public QDialog {
    Q_OBJECT

public:
    explicit SearchMediaDialog(QWidget* parent = nullptr);

    // Replaces the volumes offered (tests; the dialog lists mounted volumes itself).
    void setVolumes(const std::vector<std::string>& roots);
    std::vector<std::string> volumes() const { return roots_; }
    // Mounted volumes worth searching: real file systems, no pseudo ones.
    static std::vector<std::string> mountedVolumes();

    const std::vector<SearchResult>& results() const { return search_.results(); }
    std::vector<SearchResult> takeResults() { return search_.takeResults(); }

public slots:
    void start();
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QComboBox* drives_;
    QLabel* status_;
    QPushButton* start_;
    std::vector<std::string> roots_;
    LocalMediaSearch search_;
};

}  // namespace myravia
