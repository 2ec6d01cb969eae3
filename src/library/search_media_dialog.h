#pragma once

#include "library/local_media_search.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace myravia {

// "Search Media": choose the home folder (the default), one mounted volume or
// a folder of one's own, walk it, and hand the files found to the library.
// The walk runs on this thread and lets pending events run between entries,
// so Cancel stays live.
class SearchMediaDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kChooseFolder = "Choose a folder...";

    explicit SearchMediaDialog(QWidget* parent = nullptr);

    // Replaces the places offered (tests; the dialog finds them itself): the
    // home folder first, then the volumes.
    void setPlaces(const std::string& home, const std::vector<std::string>& volumes);
    // The folder each entry of the list stands for, in list order ("" for
    // "Choose a folder...").
    std::vector<std::string> places() const;
    // The folder the search will walk.
    std::string chosenRoot() const;
    // Mounted volumes worth searching: real file systems, no pseudo ones.
    static std::vector<std::string> mountedVolumes();
    // Asks the user for a folder ("" when he declines); a file dialog unless replaced.
    std::function<std::string(QWidget* parent)> chooseFolder;
    // The folders never entered unless chosen (replaced by tests).
    void setOffLimits(std::vector<std::string> folders) { offLimits_ = std::move(folders); }
    // Starts the search as soon as the dialog shows (the first-run search).
    void setStartWhenShown(bool on) { startWhenShown_ = on; }
    bool startsWhenShown() const { return startWhenShown_; }

    const std::vector<SearchResult>& results() const { return search_.results(); }
    std::vector<SearchResult> takeResults() { return search_.takeResults(); }

public slots:
    void start();
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onPlaceActivated(int index);
    void addChosenFolder(const std::string& folder);

    QComboBox* places_;
    QLabel* status_;
    QPushButton* start_;
    std::vector<std::string> roots_;  // one per list entry; "" for "Choose a folder..."
    std::vector<std::string> offLimits_;
    int lastPlace_ = 0;
    bool startWhenShown_ = false;
    bool started_ = false;
    LocalMediaSearch search_;
};

}  // namespace myravia
