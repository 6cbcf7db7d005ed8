// The module's own texts of its messages.
#pragma once

#include "core/error_ids.h"
#include "core/message_ids.h"

namespace zdoldb {

// Null for an id that is neither in `Msg` nor an error's message. An error without a text of its own
// has a neutral one.
const MessageTexts* pFindMessageTexts(Msg id);

}  // namespace zdoldb
