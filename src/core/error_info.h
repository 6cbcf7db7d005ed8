// Where an operation stores why it failed.
#pragma once

#include <cstdint>

#include "core/error.h"
#include "core/text.h"
#include "zdoldb/error_info.h"

namespace zdoldb {

// What a failed operation was working on. A connection, for one, adds its client and its server.
struct IErrorContext {
    virtual void AddInfoToError(CXError& error) const = 0;

protected:
    ~IErrorContext() = default;
};

// The first error stored wins; later ones are nested in it. An empty one owns no memory, so every
// public operation can afford one on its stack. Nothing here throws.
class CNatErrorInfo final : public IErrorInfo {
public:
    CNatErrorInfo() = default;
    CNatErrorInfo(const CNatErrorInfo&) = delete;
    CNatErrorInfo& operator=(const CNatErrorInfo&) = delete;

    int32_t nInterfaceVersion() const override { return 1; }
    int32_t nInterfaceId() const override { return 1; }
    int32_t nInterfaceSlot2() const override { return -1; }
    int32_t nInterfaceSlot3() const override { return -1; }
    void InterfaceSlot4() override {}
    uint32_t Release() override;
    const char16_t* pszGetFullText() override;
    uint32_t nGetErrorId() const override;
    ErrorCode nGetCode() const override { return m_code; }
    const char16_t* pszGetTableName() const override { return m_error.pszGetInfoText(EIT_LOGICALTABLENAME); }
    const char16_t* pszGetItemName() const override { return m_error.pszGetInfoText(EIT_ITEMNAME); }
    CXError* pGetError() override { return &m_error; }
    uint32_t nGetLevel() const override { return nValueOf(m_error.nGetLevel()); }
    void* Destroy(uint32_t flags) override;
    void Reset() override;

    // Stores a copy. Only the first error gets its code and the description of its context.
    void SetFirstError(ErrorCode code, const CXError& error, const IErrorContext* context = nullptr);

    // Replaces the error, and leaves the code.
    void SetOutOfMemory() { m_error.SetOutOfMemory(); }

    // Takes the other's code and error. The other keeps its code.
    void MoveFrom(CNatErrorInfo& other);

    // Gives the error to the runtime: releases the object that `*out` holds, and stores a new one
    // there, or null when there is no memory even for that. `out` may be null.
    void HandOver(IErrorInfo** out);

    bool bHasError() const { return m_code != ErrorCode::NotSet || m_error.nGetLevel() != ErrorLevel::None; }
    void SetCode(ErrorCode code) { m_code = code; }

    // ---- On the first error ----

    CXError& error() { return m_error; }
    const CXError& error() const { return m_error; }
    void SetFileItem(TextView tableName, TextView itemName = {}) { m_error.SetFileItem(tableName, itemName); }
    void SetErrorLevel2() { m_error.SetLevel(ErrorLevel::Recoverable); }

    // ---- On the error stored last ----

    CXError* pLastError() { return m_error.nGetNestedCount() ? pLastNested() : &m_error; }
    const CXError* pLastError() const { return m_error.nGetNestedCount() ? pLastNested() : &m_error; }

    template <class... Inserts>
    void PrependMessage(Msg message, const Inserts&... inserts) {
        pLastError()->PrependMessage(message, inserts...);
    }
    template <class... Inserts>
    void AppendMessage(Msg message, const Inserts&... inserts) {
        pLastError()->AppendMessage(message, inserts...);
    }
    void PrependExtraText(TextView text) { pLastError()->PrependExtraText(text); }
    void AppendExtraText(TextView text) { pLastError()->AppendExtraText(text); }

    Err nGetLastErrorId() const { return pLastError()->nGetId(); }
    const char16_t* pszGetLastSystemText() const { return pLastError()->pszGetSystemText(); }

    // 0 when the error has no such item.
    int32_t nGetBaseCode() const { return nLastNumber(EIT_BASECODE); }
    int32_t nGetAdoCode() const { return nLastNumber(EIT_ADOCODE); }

private:
    CXError* pLastNested() const { return m_error.pGetNested(m_error.nGetNestedCount() - 1); }
    int32_t nLastNumber(InfoItem item) const {
        return static_cast<int32_t>(pLastError()->GetInfoNumber(item).value_or(0));
    }

    uint32_t m_references = 0;
    ErrorCode m_code = ErrorCode::NotSet;
    _CXErrorModule17 m_error;
    CNatString m_fullText;
};

}  // namespace zdoldb
