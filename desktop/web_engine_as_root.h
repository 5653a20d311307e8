#pragma once

namespace ekyc {

/// The desktop host and the tests run as root in containers and on CI, where the contract
/// viewer's web engine refuses to start inside its own sandbox. Only there, and only unless the
/// environment already says otherwise, is that sandbox left off; a phone never runs this.
/// Call before the application object exists.
void allowWebEngineAsRoot();

} // namespace ekyc
