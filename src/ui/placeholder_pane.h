#pragma once

#include <QString>

#include "skin/skin_pane.h"

class QLabel;

namespace myravia {

// A skinned pane for a part of the player that is not built yet: it shows
// its skin and says what will appear there.
class PlaceholderPane : public SkinPane {
    Q_OBJECT
public:
    PlaceholderPane(Config config, const QString& text, QWidget* parent = nullptr,
                    SkinManager* manager = nullptr);
    void SetText(const QString& text);
    QString text() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* label_;
};

}  // namespace myravia
