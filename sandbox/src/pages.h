#pragma once

#include "lead_store.h"
#include "persona_book.h"

#include <string>

namespace sandbox {

/// The lead's registration form, which is also his contract, as a UTF-8 HTML page.
std::string contractPage(const Lead &lead, const Persona &persona, std::int64_t now);

/// A short help page on how to take the photographs and the liveness video.
std::string tutorialPage();

/// A page that says why nothing else can be shown.
std::string errorPage(const std::string &title, const std::string &message);

} // namespace sandbox
