// The labels that head the lines of a diagnostic.
#pragma once

#include "core/message_ids.h"
#include "core/text.h"

namespace zdoldb {

// The text of one of the `Msg::Label…` messages and a blank. A built-in text stands in for a message
// that cannot be loaded.
CNatString DumpLabel(Msg label);

}  // namespace zdoldb
