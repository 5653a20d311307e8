#pragma once

#include "ekyc/platform/host_bridge/host_messenger.h"

#include <QString>

/// Answers the module's four channels: "config" with the given JSON text, "close" with "true",
/// and prints every event and the result as a line on stdout.
void answerChannels(ekyc::InProcessHostMessenger &messenger, const QString &configJson);
