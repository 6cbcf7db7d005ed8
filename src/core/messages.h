// The texts of the module's messages, in the runtime's language.
//
// A text comes from the runtime's callback when it has one, else from the module's own tables. In a
// text, %1 to %99 stand for inserts, and "%1!08X!" gives one a printf format. %n, %r and %t are a line
// break, a return and a tab, %0 ends the text, and % before any other character is that character. A
// missing insert is an empty one, and an empty one that stands alone in brackets takes them with it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/message_ids.h"
#include "core/text.h"
#include "zdoldb/base.h"

namespace zdoldb {

// Windows' primary language ids. A language without a table reads English.
enum class Language : uint32_t { Chinese = 4, English = 9, Spanish = 10, French = 12 };

// The module's own language, and where the look-up reads the current one: there, until the runtime
// offers a variable of its own.
extern uint32_t gnMessageLanguage;
extern const uint32_t* gpnMessageLanguage;

// Writes the text of message `id`, at most `size` units of it, into `buffer`. Answers the length of the
// whole text, or 0 when it has none.
using MessageTextCallback = int32_t (*)(uint32_t id, char16_t* buffer, uint32_t size);

// Makes `callback`, which may be null, the first source of every text.
void SetMessageTextCallback(MessageTextCallback callback);

// Replace `out` by the text as it is written, or with its inserts filled. Both answer false and leave
// `out` alone when there is no such message.
bool bLoadMessageText(Msg id, CNatString& out);
bool bFormatMessageText(Msg id, TextArguments inserts, CNatString& out);

// The text with its inserts filled, or an empty one when there is no such message.
template <class... Inserts>
CNatString MessageText(Msg id, const Inserts&... inserts) {
    CNatString text;
    bFormatMessageText(id, MakeTextArguments(inserts...), text);
    return text;
}

// ---- The service behind the export CommandeComposante ----

enum class MessageCommand : uint32_t {
    SetCallback = 2,  // the argument is a MessageTextCallback; answers 1
    CopyText = 3,     // the argument is a MessageTextRequest's address; answers its result
    GetKind = 4,      // the argument is a message id; answers its entry's kind, or -1 without an entry
};

struct MessageTextRequest {
    uint32_t recordSize;
    uint32_t id;
    char16_t* buffer;
    uint32_t bufferSize;  // in units, the terminator included
    int32_t result;       // the length written, or 0 and an untouched buffer when there is no text
};
static_assert(offsetof(MessageTextRequest, buffer) == 8 && sizeof(MessageTextRequest) == 24);

// Answers 0 for a command it does not know. It allocates nothing.
int32_t nRunMessageCommand(uint32_t command, Word argument);

}  // namespace zdoldb
