/*
 * Forwards the root interface's raise and quit calls unchanged to the service's RemotePlayer,
 * keeping no state of its own.
 */
#include "mpris_root_adaptor.h"

#include "media/remote_player.h"
#include "platform/mpris_service.h"

namespace myravia {

MprisRootAdaptor::MprisRootAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

void MprisRootAdaptor::Raise() { service_->Player()->Raise(); }

void MprisRootAdaptor::Quit() { service_->Player()->Quit(); }

}  // namespace myravia
