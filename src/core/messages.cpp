/*
 * Looks up message texts and fills their inserts. `bFormatMessageText` loads the raw text through
 * `bLoadMessageText` and then parses it once from left to right in `WithInserts`.
 * `nRunMessageCommand` serves callers outside by number and copies raw texts into their buffer,
 * with the inserts left unfilled. The two paths share the callback and the language pointer, which
 * are read afresh at a look-up, so a change of either shows in the next text.
 */
#include "core/messages.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "core/message_table.h"

namespace zdoldb {

// Constant initialisation lets constructors of other static objects ask for messages before
// `main`.
constinit uint32_t gnMessageLanguage = static_cast<uint32_t>(Language::French);
constinit const uint32_t* gpnMessageLanguage = &gnMessageLanguage;

namespace {

constexpr size_t kFirstCallbackSize = 256;
constexpr size_t kMaxInsertDigits = 2;

// Every entry of the module's tables is of the one kind.
constexpr int32_t kPlainEntry = 0;
constexpr int32_t kNoEntry = -1;

// The runtime installs it without the module lock.
constinit std::atomic<MessageTextCallback> gCallback = nullptr;

// Null when there is no such message.
const char16_t* pszOwnText(Msg id) {
    // A null here means an unknown id. A language without a case, such as Chinese, takes the
    // default.
    const MessageTexts* texts = pFindMessageTexts(id);
    if (!texts) return nullptr;
    switch (Language{*gpnMessageLanguage}) {
        case Language::French: return texts->french;
        case Language::Spanish: return texts->spanish;
        default: return texts->english;
    }
}

// The length that the callback reports; 0 when it has no text or there is no callback.
size_t nAskCallback(Msg id, char16_t* buffer, size_t size) {
    // One load serves both the test and the call, so a callback that is replaced in between cannot
    // turn into a null call.
    const MessageTextCallback callback = gCallback;
    // A negative answer counts as no text; converted to `size_t` it would be a huge length.
    return callback ? std::max(callback(static_cast<uint32_t>(id), buffer, static_cast<uint32_t>(size)), 0)
                    : 0;
}

std::optional<CNatString> RuntimeText(Msg id) {
    // The string's own terminator is room for one that the callback writes after a full buffer.
    CNatString text(kFirstCallbackSize, u'\0');
    // A text of 300 units does not fit the first 256, so the buffer grows to 300 and the callback
    // is asked again. One of exactly 256 needs no second call.
    size_t length = nAskCallback(id, text.data(), text.nLength());
    if (length > text.nLength()) {
        text.Resize(length);
        length = nAskCallback(id, text.data(), length);
    }
    if (length == 0) return std::nullopt;
    // The second answer may be longer than the first, so the length is held to what the buffer
    // has.
    return TextOf(text.psz(), std::min(length, text.nLength()));
}

int32_t nCopyMessageText(Msg id, char16_t* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    if (const size_t length = nAskCallback(id, buffer, size)) return static_cast<int32_t>(length);

    const char16_t* text = pszOwnText(id);
    if (!text) return 0;
    // One unit stays free for the terminator: with a size of 10, a text of 20 units gives 9 and
    // the terminator at index 9.
    const size_t length = TextView(text).copy(buffer, size - 1);
    buffer[length] = u'\0';
    return static_cast<int32_t>(length);
}

// Looks only in the module's tables, so an id that the callback alone knows has no entry here.
int32_t nGetMessageEntryField(Msg id) { return pFindMessageTexts(id) ? kPlainEntry : kNoEntry; }

// Takes an insert's number and its format, if any, from the start of `rest`.
CNatString TakeInsert(TextView& rest, TextArguments inserts) {
    // `WithInserts` comes here only before a digit from 1 to 9, so the number is at least 1 and
    // `number - 1` cannot wrap. "%123" is insert 12 followed by the text "3".
    size_t number = 0;
    for (size_t digits = 0; digits < kMaxInsertDigits && !rest.empty() && bIsDigit(rest.front()); ++digits) {
        number = number * 10 + nDigitValue(rest.front());
        rest.remove_prefix(1);
    }
    TextView format = u"s";
    // The search starts behind the opening mark. Without a closing one, the "!" stays in `rest` as
    // ordinary text.
    if (const size_t end = rest.starts_with(u'!') ? rest.find(u'!', 1) : kNotFound; end != kNotFound) {
        format = rest.substr(1, end - 1);
        rest.remove_prefix(end + 1);
    }

    CNatString text;
    if (number <= inserts.size()) AppendFormatted(text, Concat(u'%', format), inserts.subspan(number - 1, 1));
    return text;
}

void AppendInsert(CNatString& out, TextView& rest, TextArguments inserts) {
    constexpr TextView kOpening = u" (";
    const CNatString insert = TakeInsert(rest, inserts);
    // With an empty insert, "Error (%1)." becomes "Error.": the opening is cut from `out` and the
    // closing bracket skipped in `rest`.
    if (insert.empty() && out.view().ends_with(kOpening) && rest.starts_with(u')')) {
        out.Truncate(out.nLength() - kOpening.size());
        rest.remove_prefix(1);
    }
    out += insert;
}

void AppendEscaped(CNatString& out, TextView& rest) {
    switch (rest.front()) {
        case u'n': out += kNewLine; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        default: out += rest.front();
    }
    rest.remove_prefix(1);
}

CNatString WithInserts(TextView rest, TextArguments inserts) {
    CNatString out;
    // Only `rest` is searched, so a % that came in with an insert is not expanded again.
    for (size_t mark = rest.find(u'%'); mark != kNotFound; mark = rest.find(u'%')) {
        out += rest.substr(0, mark);
        rest.remove_prefix(mark + 1);
        // A lone % at the end is dropped.
        if (rest.empty() || rest.front() == u'0') return out;
        if (bIsDigit(rest.front())) {
            AppendInsert(out, rest, inserts);
        } else {
            AppendEscaped(out, rest);
        }
    }
    out += rest;
    return out;
}

}  // namespace

void SetMessageTextCallback(MessageTextCallback callback) { gCallback = callback; }

bool bLoadMessageText(Msg id, CNatString& out) {
    if (auto text = RuntimeText(id)) {
        out = std::move(*text);
        return true;
    }
    const char16_t* text = pszOwnText(id);
    if (text) out = text;
    return text != nullptr;
}

bool bFormatMessageText(Msg id, TextArguments inserts, CNatString& out) {
    CNatString text;
    if (!bLoadMessageText(id, text)) return false;
    // The result is complete before `out` changes.
    out = WithInserts(text, inserts);
    return true;
}

int32_t nRunMessageCommand(uint32_t command, Word argument) {
    // The enumeration's fixed underlying type makes the conversion valid for unknown numbers too;
    // they match no case and reach the 0 at the end.
    switch (MessageCommand{command}) {
        case MessageCommand::SetCallback:
            SetMessageTextCallback(reinterpret_cast<MessageTextCallback>(argument));
            return 1;
        case MessageCommand::CopyText: {
            auto* request = reinterpret_cast<MessageTextRequest*>(argument);
            if (!request) return 0;
            request->result = nCopyMessageText(Msg{request->id}, request->buffer, request->bufferSize);
            return request->result;
        }
        case MessageCommand::GetKind: return nGetMessageEntryField(Msg{static_cast<uint32_t>(argument)});
    }
    return 0;
}

}  // namespace zdoldb
