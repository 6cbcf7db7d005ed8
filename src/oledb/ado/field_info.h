// One field of an open recordset: its description, and its value in the current record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "oledb/ado/column_info.h"
#include "values/typed_value.h"

namespace zdoldb {

class CAdoRecordset;
class CNatStreamFile;

// It is not used once its recordset is closed. Failures are thrown.
class CAdoFieldInfo final : public CAdoColumnInfo {
public:
    // A long value of more bytes than this is moved in pieces of this size.
    static constexpr size_t kChunkSize = 0x100000;

    CAdoFieldInfo(const CAdoRecordset& owner, ComPtr<ado::Field> field);

    // Describes another field of its recordset from now on, or none, and forgets what it read of the last.
    void Rebind(ComPtr<ado::Field> field) noexcept;

    CAdoConnection* pGetConnection() const override;

    uint32_t nGetDefinedSize() const override;
    uint32_t nGetNumericScale() const override;
    int32_t nGetPrecision() const override;
    // Read once: they describe the column, which stays as it is while the recordset is open.
    uint32_t nGetAttributes() const override;
    TextView pszGetTableName() const override;

    // The bytes of the current value; nothing when the provider cannot tell.
    std::optional<size_t> nGetActualSize() const;

    // ---- The value in ADO's form ----

    void GetFieldValue(Variant& value) const;
    void PutFieldValue(const VARIANT& value);

    // ---- A memo's value. An empty one reads as NULL. ----

    void ReadFieldValue(CNatTypedValue& value) const;
    void WriteFieldValue(const CNatTypedValue& value);

    // A text is saved as its UTF-16 units, and NULL as an empty file. A failure leaves no file.
    void SaveFieldToFile(TextView path) const;
    void LoadFieldFromFile(TextView path);

private:
    CNatString LoadName() const override;
    DataTypeEnum nReadAdoType() const override;
    bool bReadAutoIncrement() const override;
    auto ReadProperty(Site site, auto getter) const;

    Variant ReadFieldChunk() const;
    void AppendFieldChunk(const VARIANT& chunk);
    void ReadWholeValue(CNatTypedValue& value) const;
    void ReadLongFieldChunked(CNatTypedValue& value, size_t actualSize) const;
    void WriteLongFieldChunked(ByteView bytes);
    size_t nWriteFileChunk(CNatStreamFile& file, const Variant& chunk) const;

    // The error with the recordset and the field as its first inserts.
    template <class... Inserts>
    Failure FieldFailure(Err id, const Inserts&... more) const {
        return Failure(id, pszGetTableName(), pszGetColumnNameSafe(), more...);
    }
    Failure WriteFailure(const VARIANT& value) const;
    [[noreturn]] void RaiseFileFailure(Msg message, TextView path, Site site) const;

    const CAdoRecordset& m_owner;
    ComPtr<ado::Field> m_field;
    mutable std::optional<uint32_t> m_attributes;
};

}  // namespace zdoldb
