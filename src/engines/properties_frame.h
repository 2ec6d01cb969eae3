#pragma once

#include <QWidget>

#include <functional>

#include "engines/clip_properties.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace myravia {

// The "Properties" tool window: the Clip, Details and Advanced pages about
// the clip that plays, each filled again whenever it becomes active. Closing
// only hides it.
class PropertiesFrame : public QWidget {
    Q_OBJECT
public:
    using Reader = std::function<ClipProperties::Reading()>;
    // Hands a web address to the desktop.
    using Opener = std::function<void(const std::string& address)>;

    PropertiesFrame(Reader reader, Opener opener, QWidget* parent = nullptr);

    // Shows the frame on its first page when hidden; raises it otherwise.
    void Open();

    QTabWidget* Sheet() const { return sheet_; }
    QTreeWidget* CodecList() const { return codecs_; }
    QPushButton* MoreInfoButton() const { return moreInfo_; }
    QPushButton* MoreInformationButton() const { return moreInformation_; }
    QString Text(const char* name) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* MakeClipPage();
    QWidget* MakeDetailsPage();
    QWidget* MakeAdvancedPage();
    void FillPage(int index);
    void Set(const char* name, const std::string& value);
    void OpenSelectedCodecPages();
    void SizeCodecColumns();

    Reader reader_;
    Opener opener_;
    std::string moreInfoUrl_;
    QTabWidget* sheet_ = nullptr;
    QPushButton* moreInfo_ = nullptr;
    QPushButton* moreInformation_ = nullptr;
    QTreeWidget* codecs_ = nullptr;
};

}  // namespace myravia
