#pragma once

namespace ekyc::AppState {

/// What a phone's operating system does when the customer switches to another app and back:
/// the application state changes as Qt reports it on a phone, so the module reacts through the
/// same signal it gets there.
void sendToBackground();
void bringToForeground();

} // namespace ekyc::AppState
