// The error object. Raise one with `Failure`; this is what it builds.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "core/dyn_array.h"
#include "core/error_ids.h"
#include "core/info_items.h"
#include "core/text.h"
#include "core/version.h"
#include "zdoldb/flags.h"
#include "zdoldb/types.h"

namespace zdoldb {

// The root of the objects whose count both sides change, from any thread. It starts at 0.
class CZDUnknown {
public:
    virtual void* Destroy(uint32_t flags) = 0;
    virtual uint32_t Release();
    uint32_t AddRef() { return ++m_references; }

protected:
    CZDUnknown() = default;
    ~CZDUnknown() = default;

private:
    std::atomic<uint32_t> m_references = 0;
    uint32_t m_padding = 0;  // g++ would put a derived class's first field here; the runtime does not
};

// Which of the places in a source unit raised an error.
enum class Site : uint32_t {};

enum class DumpOption : uint32_t {
    Module = 0x1,
    Context = 0x2,
    Level = 0x4,
    Id = 0x8,
    AdditionalNumber = 0x10,
    SystemCode = 0x20,
    SystemText = 0x40,
    Message = 0x80,
    ExtraText = 0x100,
    Items = 0x200,
    NestedErrors = 0x800,
    AllSections = 0xFFF,

    Compact = 0x10000000,  // no blank lines, no label before the items, no bulky items
    NoMessageLabel = 0x40000000,
    SkipEmpty = 0x80000000,  // leaves out a section instead of saying that it is empty
};
ZDOLDB_FLAGS(DumpOptions, DumpOption)

// A failure: its id and level, a main message for the user, an extra text for the developer, what
// the system said, information items, and the errors that followed it.
//
// The runtime reads and fills errors in place, so the order of the slots and of the fields is fixed.
// Only `Dump` throws: what finds no memory is left out, and the error is reported all the same.
class CXError : public CZDUnknown {
public:
    explicit CXError(uint32_t moduleNumber = kModuleNumber) : m_moduleNumber(moduleNumber) {}
    CXError(const CXError& other) : CXError() { CopyFrom(other); }
    CXError(CXError&& other) noexcept : CXError() { CXErrorMove(other); }
    CXError& operator=(const CXError&) = delete;
    ~CXError() {
        if (!bIsBare()) FreeContents();
    }

    // ---- The slots. Those for a text field answer its new value: null when memory ran out. ----

    void* Destroy(uint32_t flags) override;
    // Does not free what the field held.
    virtual char16_t* StrDup(char16_t** field, const char16_t* text);
    // Room for `length` units and a terminator.
    virtual char16_t* StrRealloc(char16_t** field, uint32_t length);
    virtual char16_t* StrAssign(char16_t** field, const char16_t* text);
    virtual char16_t* StrAppend(char16_t** field, const char16_t* text);
    virtual void StrFree(char16_t** field);
    // Appends a copy. The main message of the first nested error is added to this one's.
    virtual void AddNested(const CXError& error);
    virtual void ClearNested();
    virtual void Assign(const CXError& other);

    // ---- What happened ----

    // Empties the error; then sets the id, with its level and its message.
    template <class... Inserts>
    void SetError(Err id, const Inserts&... inserts) {
        CXError raised(m_moduleNumber);  // an insert may be one of this error's own texts
        raised.SetErrorKeep(id, inserts...);
        CXErrorMove(raised);
    }

    // The same without emptying it: the new message goes in front of the old one.
    template <class... Inserts>
    void SetErrorKeep(Err id, const Inserts&... inserts) {
        LookUpError(id, MakeTextArguments(inserts...));
    }

    void SetOutOfMemory();

    // Lets the runtime say why a value did not convert.
    void SetFromHost(Status status, TypeCode source, TypeCode target);

    // `ErrorLevel::None` empties the error.
    void SetLevel(ErrorLevel level);

    // Names this library as the error's origin.
    void SetModuleInfo();

    void Reset() {
        if (!bIsBare()) FreeContents();
        ClearNumbers();
    }

    Err nGetId() const { return m_id; }
    ErrorLevel nGetLevel() const { return m_level; }

    // ---- The main message ----

    template <class... Inserts>
    void PrependMessage(Msg message, const Inserts&... inserts) {
        PutMessage(Place::BeforeMessage, message, MakeTextArguments(inserts...));
    }
    template <class... Inserts>
    void AddMessage(Msg message, const Inserts&... inserts) {
        PutMessage(Place::AfterMessage, message, MakeTextArguments(inserts...));
    }

    // For a runtime, whose messages the library's tables do not hold.
    void AddMessageText(TextView text) { AppendLine(m_message, text); }

    const char16_t* pszGetMessage() const { return m_message ? m_message : u""; }
    const CNatDynArray<Msg>& messageIds() const { return m_messageIds; }

    // ---- The extra text. Each addition is a line; an empty one adds nothing. ----

    template <class... Inserts>
    void AppendMessage(Msg message, const Inserts&... inserts) {
        PutMessage(Place::AfterExtraText, message, MakeTextArguments(inserts...));
    }
    template <class... Arguments>
    void AddTraceText(TextView format, const Arguments&... arguments) {
        AppendTrace(format, MakeTextArguments(arguments...));
    }
    void AppendExtraText(TextView text) { AppendLine(m_extraText, text); }
    void PrependExtraText(TextView text) { PrependLine(m_extraText, text); }
    void AppendModuleDebugLine(Unit unit, Site site);

    const char16_t* pszGetExtraText() const { return m_extraText ? m_extraText : u""; }

    // ---- What the system or the provider said ----

    // A code, with the system's text for it.
    void SetSystemError(uint32_t code);

    // A text without a code.
    void SetSystemText(TextView text);
    template <class... Inserts>
    void SetSystemMessage(Msg message, const Inserts&... inserts) {
        PutMessage(Place::SystemText, message, MakeTextArguments(inserts...));
    }

    uint32_t nGetSystemCode() const { return m_systemCode; }
    const char16_t* pszGetSystemText() const { return m_systemText ? m_systemText : u""; }

    // ---- Information items. A value of the wrong kind for its item, or a null one, changes nothing. ----

    void SetInfoItem(InfoItem item, TextView text);
    void SetInfoItem(InfoItem item, const char16_t* text);
    void SetInfoItem(InfoItem item, int64_t number);
    void SetInfoObject(InfoItem item, void* object);

    // An empty table name sets neither; an empty item name sets only the table.
    void SetFileItem(TextView tableName, TextView itemName = {});

    // Null, or nothing, when the item is absent. A 32-bit number comes back signed.
    const char16_t* pszGetInfoText(InfoItem item) const;
    std::optional<int64_t> GetInfoNumber(InfoItem item) const;
    void* pGetInfoObject(InfoItem item) const;

    // ---- The whole ----

    // Takes the other's contents and leaves it empty.
    void CXErrorMove(CXError& source);

    uint32_t nGetNestedCount() const { return m_nested ? m_nested->size() : 0; }
    CXError* pGetNested(uint32_t index) const {
        return index < nGetNestedCount() ? (*m_nested)[index] : nullptr;
    }

    CNatString Dump(DumpOptions options) const;

private:
    friend class ErrorDump;
    friend struct ErrorLayout;
    enum class Place { BeforeMessage, AfterMessage, AfterExtraText, SystemText };

    static constexpr uint16_t kNoContextNumber = 0xFFFF;

    // Whether the error owns no memory, as on every call that succeeds. Every call asks this, so the
    // pointers are tested together, without a branch for each.
    bool bIsBare() const {
        const auto bits = [](const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); };
        return (bits(m_message) | bits(m_extraText) | bits(m_firstContext) | bits(m_moduleFile) |
                bits(m_moduleVersion) | bits(m_systemText) | bits(m_secondContext) | bits(m_contextDetail) |
                bits(m_nested) | bits(m_messageIds.begin()) | bits(m_items.begin())) == 0;
    }
    void ClearNumbers() {
        m_level = ErrorLevel::None;
        m_id = Err::None;
        m_firstContextNumber = 0;
        m_secondContextNumber = m_secondSpareNumber = 0;
        m_firstSpareNumber = m_systemCode = m_additionalNumber = 0;
    }
    void FreeContents();
    void FreeItems();
    void CopyNumbers(const CXError& source);
    bool bAcceptsItemOf(const CXError& source, InfoItem item) const;
    void CopyFrom(const CXError& source);
    void Nest(const CXError& error);

    void LookUpError(Err id, TextArguments inserts);
    void PutMessage(Place place, Msg message, TextArguments inserts);
    void AppendTrace(TextView format, TextArguments arguments);
    void Compose(char16_t*& field, TextView first, TextView second = {}, TextView third = {});
    void AppendLine(char16_t*& field, TextView text);
    void PrependLine(char16_t*& field, TextView text);

    InfoEntry* pFindItem(InfoItem item) const;
    void StoreItem(InfoEntry entry);
    void ReleaseItem(InfoEntry& entry);

    // Every field that owns a text.
    static char16_t* CXError::*const kTextFields[8];

    // Only the runtime fills the contexts, the spare numbers and the additional number.
    ErrorLevel m_level = ErrorLevel::None;
    Err m_id = Err::None;
    char16_t* m_message = nullptr;
    char16_t* m_extraText = nullptr;
    char16_t* m_firstContext = nullptr;
    char16_t* m_moduleFile = nullptr;
    char16_t* m_moduleVersion = nullptr;
    uint8_t m_firstContextNumber = 0;
    uint32_t m_firstSpareNumber = 0;
    CNatDynArray<Msg> m_messageIds{1};
    CNatDynArray<InfoEntry> m_items{1};
    uint32_t m_systemCode = 0;
    char16_t* m_systemText = nullptr;
    char16_t* m_secondContext = nullptr;
    uint16_t m_secondContextNumber = 0;
    uint16_t m_secondSpareNumber = 0;
    CNatDynArray<CXError*>* m_nested = nullptr;
    char16_t* m_contextDetail = nullptr;
    uint32_t m_moduleNumber;
    uint32_t m_additionalNumber = 0;
};

// An error of this library, as it is thrown. Catch it by reference.
class _CXErrorModule17 final : public CXError {
public:
    _CXErrorModule17() = default;
    explicit _CXErrorModule17(const CXError& error) : CXError(error) {}

    void* Destroy(uint32_t flags) override;
};

}  // namespace zdoldb
