/*
 * Routes a notice to the caller's inform callback when set, else to a modal warning or information
 * box titled Myravia over parent.
 */
#include "options/options_services.h"

#include <QMessageBox>

namespace myravia {

void OptionsServices::informUser(QWidget* parent, const QString& text, bool warning) const {
    if (inform) inform(text);
    else if (warning)
        QMessageBox::warning(parent, QStringLiteral("Myravia"), text);
    else
        QMessageBox::information(parent, QStringLiteral("Myravia"), text);
}

}  // namespace myravia
