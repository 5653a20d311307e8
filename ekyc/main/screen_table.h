#pragma once

namespace ekyc {

class Navigator;

/// Tells the navigator which QML file each screen name opens.
void registerScreens(Navigator &navigator);

} // namespace ekyc
