/*
 * Builds, copies, moves and frees errors that own their texts, information items and nested
 * errors. Raising one goes through `LookUpError`, which finds the definition and hands its message
 * to `PutMessage`; that formats the text and adds it to the main message, the extra text or the
 * system text. Text changes end in `Compose`, which builds the new text before it frees the old
 * one. New items enter through `StoreItem`, and `ReleaseItem` gives up what they own. Steps that
 * run out of memory leave their part out, while level and codes are plain fields and survive.
 */
#include "core/error.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "core/best_effort.h"
#include "core/host_services.h"
#include "core/messages.h"
#include "platform/automation.h"
#include "platform/system_text.h"
#include "platform/win32.h"

namespace zdoldb {

// Where the runtime expects the fields.
struct ErrorLayout {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // Checked while compiling, so a field that is added, moved or resized stops the build instead
    // of shifting what the runtime reads. The struct is a friend of `CXError` because the fields
    // are private.
    static_assert(offsetof(CXError, m_level) == 16 && offsetof(CXError, m_message) == 24);
    static_assert(offsetof(CXError, m_firstContextNumber) == 64 && offsetof(CXError, m_messageIds) == 72);
    static_assert(offsetof(CXError, m_items) == 104 && offsetof(CXError, m_systemCode) == 136);
    static_assert(offsetof(CXError, m_secondContextNumber) == 160 && offsetof(CXError, m_nested) == 168);
    static_assert(offsetof(CXError, m_moduleNumber) == 184 && sizeof(CXError) == 192);
#pragma GCC diagnostic pop
};

namespace {

// Capacity runs 0, 10, 20 and so on. The array widens only a step of 1, so this one also holds for
// long lists.
constexpr uint32_t kNestedGrowthStep = 10;

constexpr TextView kDebugLine = u"IE%s=%u.%u\r\nModule=<%s>\r\nVersion=<%s>";
constexpr TextView kNoDefinitionTrace =
    u"##(CXError)-Pas de definition d'erreur dans gstErrorDef pour l'identifiant <%u>##";
constexpr TextView kMessageMissingTrace = u"##(CXError)-Ressource <%u> non chargée##";
constexpr TextView kMessageEmptyTrace = u"##(CXError)-Ressource <%u> vide. LastError = <%u>##";

// Stands where a site has no message to add.
constexpr Msg kNoMessage{0xFFFFFFFF};

bool bIsNumber(InfoKind kind) { return kind == InfoKind::Number32 || kind == InfoKind::Number64; }

// The kinds that use an entry's `object`. Of these, `Pointer` is neither counted when stored nor
// released when dropped, so its target must outlive the item.
bool bIsObject(InfoKind kind) {
    return kind == InfoKind::CountedObject || kind == InfoKind::Interface || kind == InfoKind::Pointer;
}

}  // namespace

// Works on the result of the one atomic decrement, so only the thread that brings the count to 0
// destroys the object. The count is kept in a local because the object may be gone by the return.
// Each call needs an earlier `AddRef`: from the initial 0 the count would wrap and not reach 0.
uint32_t CZDUnknown::Release() {
    const uint32_t left = --m_references;
    if (left == 0) Destroy(kFreeMemory);
    return left;
}

void* CXError::Destroy(uint32_t flags) { return DestroyAs(this, flags); }

// Overridden although the body looks the same: `DestroyAs` names the destructor by the static type
// of `this`, so the inherited version would run only that of `CXError`.
void* _CXErrorModule17::Destroy(uint32_t flags) { return DestroyAs(this, flags); }

// ---- Text fields ----

char16_t* CXError::*const CXError::kTextFields[] = {
    &CXError::m_message,       &CXError::m_extraText,  &CXError::m_firstContext,  &CXError::m_moduleFile,
    &CXError::m_moduleVersion, &CXError::m_systemText, &CXError::m_secondContext, &CXError::m_contextDetail,
};

// For a field whose old pointer is not to be freed: with null in its place, `StrAssign` finds
// nothing to release.
char16_t* CXError::StrDup(char16_t** field, const char16_t* text) {
    *field = nullptr;
    return StrAssign(field, text);
}

// For a length of 5 this asks for 6 units, 12 bytes. When `realloc` fails the old block is still
// allocated, so it is freed here and the field becomes null. Units beyond the old text are left
// unset, for the caller to fill.
char16_t* CXError::StrRealloc(char16_t** field, uint32_t length) {
    auto* resized = static_cast<char16_t*>(std::realloc(*field, (size_t{length} + 1) * sizeof(char16_t)));
    if (!resized) return StrFree(field), nullptr;
    resized[length] = u'\0';
    return *field = resized;
}

// Null empties the field, and the field's own pointer leaves it alone. A pointer into the middle
// of the old text works too, since `Compose` copies before it frees.
char16_t* CXError::StrAssign(char16_t** field, const char16_t* text) {
    if (!text) {
        StrFree(field);
    } else if (text != *field) {
        Compose(*field, text);
    }
    return *field;
}

char16_t* CXError::StrAppend(char16_t** field, const char16_t* text) {
    if (text) Compose(*field, TextOf(*field), text);
    return *field;
}

void CXError::StrFree(char16_t** field) { std::free(std::exchange(*field, nullptr)); }

// Sets a field to the pieces, any of which may lie in its old text.
void CXError::Compose(char16_t*& field, TextView first, TextView second, TextView third) {
    // Built in a separate block, because resizing the field itself could move or overwrite a piece
    // that lies in it. Pieces of 3, 2 and 4 units give a length of 9. Three empty pieces still
    // give an allocated empty text, not null.
    char16_t* composed = nullptr;
    if (char16_t* end =
            StrRealloc(&composed, static_cast<uint32_t>(first.size() + second.size() + third.size()))) {
        for (const TextView piece : {first, second, third}) end = std::ranges::copy(piece, end).out;
    }
    // Reached on failure too: the field then ends up null, and the old text is lost.
    StrFree(&field);
    field = composed;
}

// The line break depends on the field being non-null, so a first line gets none in front of it.
void CXError::AppendLine(char16_t*& field, TextView text) {
    if (!text.empty()) Compose(field, TextOf(field), field ? kNewLine : u"", text);
}

void CXError::PrependLine(char16_t*& field, TextView text) {
    if (!text.empty()) Compose(field, text, field ? kNewLine : u"", TextOf(field));
}

// ---- What happened ----

void CXError::LookUpError(Err id, TextArguments inserts) {
    // Comes before the lookup, so that an unknown id still names a module. In that case `m_id`
    // keeps its earlier value and the id appears only in the trace, but the level is set, so the
    // error counts as one.
    SetModuleInfo();
    const ErrorDef* def = pFindErrorDef(id);
    if (!def) {
        m_level = ErrorLevel::Ordinary;
        AddTraceText(kNoDefinitionTrace, id);
        return;
    }
    m_id = id;
    m_level = def->level;
    PutMessage(Place::BeforeMessage, def->message, inserts);
}

void CXError::SetOutOfMemory() {
    // Gives back the memory the error held before the texts below ask for some. If they still get
    // none, the level and the system code remain.
    Reset();
    m_level = ErrorLevel::Ordinary;
    PrependMessage(Msg::OutOfMemory);
    SetSystemError(ERROR_OUTOFMEMORY);
}

void CXError::SetFromHost(Status status, TypeCode source, TypeCode target) {
    gpHostObjectService->FillError(this, status, nValueOf(source), nValueOf(target));
}

void CXError::SetLevel(ErrorLevel level) {
    // Empties only on the change to `None`. An error already at that level keeps what it holds,
    // such as a trace in its extra text.
    if (level == ErrorLevel::None && m_level != level) Reset();
    m_level = level;
}

void CXError::SetModuleInfo() {
    Compose(m_moduleFile, kModuleFileName);
    Compose(m_moduleVersion, kModuleVersion);
}

// ---- Messages ----

void CXError::PutMessage(Place place, Msg message, TextArguments inserts) {
    if (message == kNoMessage) return;
    bBestEffort([&] {
        // Only the main message has its ids recorded, in the order of its lines: with 7 recorded,
        // 8 before and 9 after give 8, 7, 9. The id goes in before the text is fetched, so it
        // stays even when no text is found. An origin that is already set is kept.
        if (place == Place::BeforeMessage || place == Place::AfterMessage) {
            if (TextOf(m_moduleFile).empty()) SetModuleInfo();
            m_messageIds.Insert(message, place == Place::BeforeMessage ? 0 : m_messageIds.size());
        }

        CNatString text;
        const bool loaded = bFormatMessageText(message, inserts, text);
        // Without a text, a trace with the message id takes its place. It is sent to the extra
        // text to keep it out of the main message; only a system text is replaced by the trace on
        // the spot.
        if (text.empty()) {
            text.Format(loaded ? kMessageEmptyTrace : kMessageMissingTrace, message, GetLastError());
            if (place != Place::SystemText) place = Place::AfterExtraText;
        }

        switch (place) {
            case Place::BeforeMessage: return PrependLine(m_message, text);
            case Place::AfterMessage: return AppendLine(m_message, text);
            case Place::AfterExtraText: return AppendExtraText(text);
            case Place::SystemText: return SetSystemText(text);
        }
    });
}

void CXError::AppendTrace(TextView format, TextArguments arguments) {
    bBestEffort([&] {
        CNatString trace;
        AppendFormatted(trace, format, arguments);
        AppendExtraText(trace);
    });
}

void CXError::AppendModuleDebugLine(Unit unit, Site site) {
    AddTraceText(kDebugLine, kModuleId, unit, site, kModuleId, kModuleVersion);
}

// The old text goes first, so code 0 clears both. The code is stored outside the guarded step and
// stays when its text finds no memory.
void CXError::SetSystemError(uint32_t code) {
    StrFree(&m_systemText);
    m_systemCode = code;
    if (code != 0) bBestEffort([&] { AppendLine(m_systemText, SystemErrorText(code)); });
}

// The code is zeroed so that it cannot stand beside a text that does not belong to it.
void CXError::SetSystemText(TextView text) {
    m_systemCode = 0;
    Compose(m_systemText, text);
}

// ---- Information items ----

InfoEntry* CXError::pFindItem(InfoItem item) const {
    // The answer points into the array, so it holds only until an item is added or removed.
    const auto entry = std::ranges::find(m_items, item, &InfoEntry::item);
    return entry == m_items.end() ? nullptr : entry;
}

// Takes over what `entry` owns.
void CXError::StoreItem(InfoEntry entry) {
    // After the swap `entry` holds the old value, so the release at the end serves both a replaced
    // item and a new one that found no room. Storing the same object again is fine: its new
    // reference was taken beforehand, so the count goes 1, 2, 1 and does not touch 0.
    if (InfoEntry* existing = pFindItem(entry.item)) {
        std::swap(*existing, entry);
    } else if (bBestEffort([&] { m_items.nAppend(entry); })) {
        return;
    }
    ReleaseItem(entry);
}

// An object pointer is not cleared here, so the entry must be dropped or its array freed right
// afterwards. Numbers and plain pointers own nothing.
void CXError::ReleaseItem(InfoEntry& entry) {
    const InfoKind kind = nInfoKindOf(entry.item);
    if (kind == InfoKind::Text) StrFree(&entry.text);
    if (kind == InfoKind::CountedObject && entry.object) static_cast<CZDUnknown*>(entry.object)->Release();
    if (kind == InfoKind::Interface && entry.object) static_cast<IUnknown*>(entry.object)->Release();
}

void CXError::FreeItems() {
    // The array holds plain entries and runs no destructors, so what they own must go before it
    // does.
    for (InfoEntry& entry : m_items) ReleaseItem(entry);
    m_items.Free();
}

void CXError::SetInfoItem(InfoItem item, TextView text) {
    if (nInfoKindOf(item) != InfoKind::Text) return;
    InfoEntry entry{.item = item, .text = nullptr};
    Compose(entry.text, text);
    // A null text means the copy found no memory; an item stored earlier then stays as it was.
    if (entry.text) StoreItem(entry);
}

void CXError::SetInfoItem(InfoItem item, const char16_t* text) {
    if (text) SetInfoItem(item, TextView(text));
}

void CXError::SetInfoItem(InfoItem item, int64_t number) {
    const InfoKind kind = nInfoKindOf(item);
    // Keeps the low 32 bits, zero-extended: -1 is stored as 4294967295, and `GetInfoNumber` turns
    // it back into -1.
    if (kind == InfoKind::Number32) number = static_cast<uint32_t>(number);
    if (bIsNumber(kind)) StoreItem({.item = item, .number = number});
}

void CXError::SetInfoObject(InfoItem item, void* object) {
    const InfoKind kind = nInfoKindOf(item);
    if (!object || !bIsObject(kind)) return;
    // The reference is taken before storing because `StoreItem` takes it over, and gives it back
    // if the entry finds no room.
    if (kind == InfoKind::CountedObject) static_cast<CZDUnknown*>(object)->AddRef();
    if (kind == InfoKind::Interface) static_cast<IUnknown*>(object)->AddRef();
    StoreItem({.item = item, .object = object});
}

void CXError::SetFileItem(TextView tableName, TextView itemName) {
    if (tableName.empty()) return;
    SetInfoItem(EIT_LOGICALTABLENAME, tableName);
    if (!itemName.empty()) SetInfoItem(EIT_ITEMNAME, itemName);
}

// The text still belongs to the item and is gone once that is replaced or the error is emptied.
const char16_t* CXError::pszGetInfoText(InfoItem item) const {
    const InfoEntry* entry = pFindItem(item);
    return entry && nInfoKindOf(item) == InfoKind::Text ? entry->text : nullptr;
}

std::optional<int64_t> CXError::GetInfoNumber(InfoItem item) const {
    const InfoEntry* entry = pFindItem(item);
    const InfoKind kind = nInfoKindOf(item);
    if (!entry || !bIsNumber(kind)) return std::nullopt;
    return kind == InfoKind::Number32 ? static_cast<int32_t>(entry->number) : entry->number;
}

// Adds no reference; a caller that keeps a counted object beyond the item's life must take its
// own.
void* CXError::pGetInfoObject(InfoItem item) const {
    const InfoEntry* entry = pFindItem(item);
    return entry && bIsObject(nInfoKindOf(item)) ? entry->object : nullptr;
}

// ---- The whole ----

void CXError::FreeContents() {
    for (const auto field : kTextFields) StrFree(&(this->*field));
    m_messageIds.Free();
    FreeItems();
    ClearNested();
}

// The module number is left out: it tells whose error the target is, and `bAcceptsItemOf` compares
// it.
void CXError::CopyNumbers(const CXError& source) {
    m_level = source.m_level;
    m_id = source.m_id;
    m_firstContextNumber = source.m_firstContextNumber;
    m_firstSpareNumber = source.m_firstSpareNumber;
    m_systemCode = source.m_systemCode;
    m_secondContextNumber = source.m_secondContextNumber;
    m_secondSpareNumber = source.m_secondSpareNumber;
    m_additionalNumber = source.m_additionalNumber;
}

// A counted object means something only to the module that put it there.
bool CXError::bAcceptsItemOf(const CXError& source, InfoItem item) const {
    return nInfoKindOf(item) != InfoKind::CountedObject || source.m_moduleNumber == m_moduleNumber;
}

// Fills an empty error.
void CXError::CopyFrom(const CXError& source) {
    CopyNumbers(source);
    // Copies go through the setters, so texts are duplicated and objects gain a reference of their
    // own. Each part fails separately: a text without memory does not stop the items.
    for (const auto field : kTextFields) StrAssign(&(this->*field), source.*field);
    bBestEffort([&] {
        for (const Msg message : source.m_messageIds) m_messageIds.nAppend(message);
    });
    for (const InfoEntry& entry : source.m_items) {
        const InfoKind kind = nInfoKindOf(entry.item);
        if (kind == InfoKind::Text) SetInfoItem(entry.item, entry.text);
        if (bIsNumber(kind)) SetInfoItem(entry.item, entry.number);
        if (bIsObject(kind) && bAcceptsItemOf(source, entry.item)) SetInfoObject(entry.item, entry.object);
    }
    // `Nest` calls `CopyFrom` in turn, so errors nested deeper come along as well.
    for (uint32_t i = 0; i < source.nGetNestedCount(); ++i) Nest(*source.pGetNested(i));
}

void CXError::Assign(const CXError& other) {
    if (&other == this) return;
    // Made with this error's module number, not the default of the copy constructor, so that
    // counted objects are judged against the right module.
    CXError copy(m_moduleNumber);  // `other` may be nested in this error
    copy.CopyFrom(other);
    CXErrorMove(copy);
}

void CXError::CXErrorMove(CXError& source) {
    if (&source == this) return;
    Reset();
    CopyNumbers(source);
    for (const auto field : kTextFields) this->*field = std::exchange(source.*field, nullptr);
    m_messageIds.MoveFrom(source.m_messageIds);
    m_items.MoveFrom(source.m_items);
    m_nested = std::exchange(source.m_nested, nullptr);
    // Leaves the source's module number alone, which the loop below still compares.
    source.ClearNumbers();

    // Runs backwards because `Remove` shifts later entries down: removing index 1 of 3 moves entry
    // 2, already checked, to 1. Refused items are released here, since the source no longer owns
    // them.
    for (uint32_t i = m_items.size(); i-- > 0;) {
        if (bAcceptsItemOf(source, m_items[i].item)) continue;
        ReleaseItem(m_items[i]);
        m_items.Remove(i);
    }
}

void CXError::Nest(const CXError& error) {
    bBestEffort([&] {
        if (!m_nested) m_nested = new CNatDynArray<CXError*>(kNestedGrowthStep);
        // Room is made before the copy exists, so `nAppend` cannot throw and leave the copy
        // without an owner.
        if (m_nested->size() == m_nested->nCapacity() && !m_nested->Grow()) return;
        auto* copy = new CXError(m_moduleNumber);
        copy->CopyFrom(error);
        m_nested->nAppend(copy);
    });
}

void CXError::AddNested(const CXError& error) {
    // Read before `Nest` raises the count. The message is added even if the copy itself found no
    // memory.
    const bool isFirst = nGetNestedCount() == 0;
    Nest(error);
    if (isFirst) AppendLine(m_message, error.pszGetMessage());
}

void CXError::ClearNested() {
    if (!m_nested) return;
    // The array holds bare pointers, so each error is destroyed first, which in turn clears the
    // errors nested in it.
    for (CXError* nested : *m_nested) nested->Destroy(kFreeMemory);
    std::exchange(m_nested, nullptr)->Destroy(kFreeMemory);
}

}  // namespace zdoldb
