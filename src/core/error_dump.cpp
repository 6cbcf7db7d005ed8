// An error as a text for a person.
#include "core/error.h"
#include "core/messages.h"

namespace zdoldb {
namespace {

// The levels that only the runtime gives.
constexpr uint32_t kOrdinaryRuntimeLevels[] = {0x40000004, 0x40000008};
constexpr uint32_t kOtherRuntimeLevels[] = {0x10001, 0x10002, 0x10003, 0x10004, 0x10005, 0x10006, 0x20001};

// The named levels are tested first, then the two lists of runtime numbers, and what is left
// counts as unknown. So 0x40000004 gets the same label as `Ordinary`, 0x10003 gets the runtime
// label, and 4 gets the unknown one.
Msg nLabelOf(ErrorLevel level) {
    if (level == ErrorLevel::None) return Msg::DumpLevelNone;
    if (level == ErrorLevel::Recoverable) return Msg::DumpLevelRecoverable;
    if (level == ErrorLevel::Ordinary || std::ranges::count(kOrdinaryRuntimeLevels, nValueOf(level))) {
        return Msg::DumpLevelOrdinary;
    }
    return std::ranges::count(kOtherRuntimeLevels, nValueOf(level)) ? Msg::DumpLevelRuntime
                                                                    : Msg::DumpLevelUnknown;
}

// The line break comes last, so sections built from such lines can be joined with `Concat` and
// still start on a line of their own.
template <class... Inserts>
CNatString Line(Msg message, const Inserts&... inserts) {
    return MessageText(message, inserts...) + kNewLine;
}

}  // namespace

// Each section answers its text, which is empty when it has nothing to say or is not asked for.
class ErrorDump {
public:
    // Only a reference to the error is kept, so the error must outlive this object.
    ErrorDump(const CXError& error, DumpOptions options) : m_error(error), m_options(options) {}

    CNatString Text() const {
        // Every section is built here, asked for or not, because each one tests its own option.
        // Sections that share a `Concat` follow each other without a blank line, since the
        // separator below goes only between groups.
        const CNatString groups[] = {
            Context(),
            Message(),
            Concat(Id(), Level(), AdditionalNumber()),
            Concat(SystemCode(), SystemText()),
            Concat(Module(), ExtraText(), Items()),
            NestedErrors(),
        };
        CNatString text;
        for (const CNatString& group : groups) {
            // An empty group is passed over, so that it leaves no stray separator behind. With
            // `Compact` the separator is empty and the groups close up.
            if (!group.empty()) text.AppendSeparated(bWants(DumpOption::Compact) ? u"" : kNewLine, group);
        }
        return text;
    }

private:
    bool bWants(DumpOption option) const { return m_options.has(option); }

    // The line which says that a section has no value. `SkipEmpty` suppresses it, so callers must
    // first check that their section is wanted at all; otherwise an unwanted section would report
    // itself as missing.
    CNatString Nothing(Msg label) const { return bWants(DumpOption::SkipEmpty) ? CNatString() : Line(label); }

    CNatString Context() const {
        const TextView first = TextOf(m_error.m_firstContext), second = TextOf(m_error.m_secondContext);
        // Only the two context names decide whether there is anything to show. A detail or a
        // number without its name is not printed.
        if (!bWants(DumpOption::Context) || (first.empty() && second.empty())) return {};

        CNatString text = MessageText(Msg::DumpContext);
        if (!second.empty()) {
            const TextView detail = TextOf(m_error.m_contextDetail);
            const uint16_t number = m_error.m_secondContextNumber;
            // The sentinel `kNoContextNumber` selects the wording without a number, so 0 is still
            // treated as a real number here. A detail "abc" is passed as " (abc)", with its
            // leading blank, so that a missing detail leaves no gap or empty brackets.
            text += Line(
                number == CXError::kNoContextNumber ? Msg::DumpSecondContext : Msg::DumpSecondContextNumbered,
                second, detail.empty() ? CNatString() : Concat(u" (", detail, u")"), number);
        }
        if (!first.empty()) text += Line(Msg::DumpFirstContext, first, m_error.m_firstContextNumber);
        return text;
    }

    CNatString Message() const {
        if (!bWants(DumpOption::Message)) return {};
        const TextView message = m_error.pszGetMessage();
        if (message.empty()) return Nothing(Msg::DumpNoMessage);
        // `NoMessageLabel` removes only the label; the message and its line break stay.
        return Concat(bWants(DumpOption::NoMessageLabel) ? CNatString() : MessageText(Msg::DumpMessage),
                      message, kNewLine);
    }

    CNatString Id() const {
        return bWants(DumpOption::Id) ? Line(Msg::DumpErrorId, m_error.m_id) : CNatString();
    }

    CNatString Level() const {
        return bWants(DumpOption::Level) ? Line(nLabelOf(m_error.m_level), m_error.m_level) : CNatString();
    }

    CNatString AdditionalNumber() const {
        const uint32_t number = m_error.m_additionalNumber;
        // Zero is a value worth printing here, unlike in `SystemCode`, and has no wording of its
        // own for "none". It is left out only under `SkipEmpty`.
        if (!bWants(DumpOption::AdditionalNumber) || (number == 0 && bWants(DumpOption::SkipEmpty)))
            return {};
        return Line(Msg::DumpAdditionalNumber, number);
    }

    CNatString SystemCode() const {
        if (!bWants(DumpOption::SystemCode)) return {};
        const uint32_t code = m_error.m_systemCode;
        // Code 0 means that there is no system error, so it is never printed as a number.
        return code == 0 ? Nothing(Msg::DumpNoSystemCode) : Line(Msg::DumpSystemCode, code);
    }

    CNatString SystemText() const {
        if (!bWants(DumpOption::SystemText)) return {};
        const TextView text = m_error.pszGetSystemText();
        return text.empty() ? Nothing(Msg::DumpNoSystemText) : Line(Msg::DumpSystemText) + text;
    }

    CNatString Module() const {
        if (!bWants(DumpOption::Module)) return {};
        const TextView file = TextOf(m_error.m_moduleFile);
        if (file.empty()) return Nothing(Msg::DumpNoModule);
        return Line(Msg::DumpModule, file, CNatString(pszGetVersionTag(), TextOf(m_error.m_moduleVersion)));
    }

    CNatString ExtraText() const {
        if (!bWants(DumpOption::ExtraText)) return {};
        const TextView text = m_error.pszGetExtraText();
        // The leading line break sets the heading off from the module line, which comes before it
        // in the same group.
        return text.empty() ? Nothing(Msg::DumpNoExtraText)
                            : Concat(kNewLine, Line(Msg::DumpExtraText), text, kNewLine);
    }

    CNatString Items() const {
        if (!bWants(DumpOption::Items)) return {};
        if (m_error.m_items.empty()) return Nothing(Msg::DumpNoItems);

        const bool compact = bWants(DumpOption::Compact);
        CNatString lines;
        for (const InfoEntry& entry : m_error.m_items) {
            // In compact form a bulky item yields an empty line, which the next test drops. If all
            // items are bulky, the section is empty and does not even say that there are no items.
            const CNatString line = compact && bIsBulky(entry.item) ? CNatString() : DumpLineOf(entry);
            if (!line.empty()) lines.AppendSeparated(kNewLine, line);
        }
        // The compact form also does without the heading.
        return compact ? lines : Line(Msg::DumpItems) + lines;
    }

    // Recursion does the work: each nested error is dumped by an `ErrorDump` of its own, which in
    // turn adds the errors nested in it. The options are handed down with `Message` added, so a
    // nested error shows its message even when the outer dump leaves its own out.
    CNatString NestedErrors() const {
        CNatString text;
        // The option is part of the loop condition, so without it the loop ends before the first
        // nested error is touched. Headings count from 1: index 0 is shown as 1.
        for (uint32_t i = 0; bWants(DumpOption::NestedErrors) && i < m_error.nGetNestedCount(); ++i) {
            text.AppendFormat(u"\r\n----- %s -----\r\n\r\n%s\r\n", MessageText(Msg::DumpNestedError, i + 1),
                              m_error.pGetNested(i)->Dump(m_options.with(DumpOption::Message)));
        }
        return text;
    }

    const CXError& m_error;
    DumpOptions m_options;
};

CNatString CXError::Dump(DumpOptions options) const { return ErrorDump(*this, options).Text(); }

}  // namespace zdoldb
