#pragma once

#include "ekyc/apis/json_reader.h"

#include <QByteArray>

namespace ekyc::test {

/// A success envelope around `data`, as the backend frames every answer.
QByteArray envelopeWith(const Json &data);

/// A 4.1 lead with both addresses filled; `overrides` replaces or adds keys.
Json lead41(Json overrides = Json::object());

/// A 4.2 lead on top of the 4.1 one, with a card delivered home and a referral code;
/// `overrides` replaces or adds keys, and a key set to `absent` is left out.
Json lead42(Json overrides = Json::object());

/// Marks a key to leave out of a lead.
inline const Json absent = Json(Json::value_t::discarded);

} // namespace ekyc::test
