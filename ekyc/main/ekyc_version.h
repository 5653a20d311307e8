#pragma once

namespace ekyc {

/// The version of the module library loaded at run time, "major.minor.patch"; equal to the
/// package's EKyc_VERSION when the host runs against the package it was built with.
const char *version();

} // namespace ekyc
