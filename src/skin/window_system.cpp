/*
 * Both answers come from Qt's platform name: any platform other than Wayland allows both.
 */
#include "window_system.h"

#include <QGuiApplication>

namespace myravia {

namespace {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace

bool WindowSystem::PlacesTopLevels() { return !OnWayland(); }

bool WindowSystem::MaskClipsPixels() { return !OnWayland(); }

}  // namespace myravia
