/*
 * Writes one column's value into its field of an ADO recordset. Ordinary values go through the
 * column buffer's VARIANT, while long binaries go directly from a file or a typed value to the
 * field.
 */
#include "oledb/column_value.h"

#include "oledb/ado/recordset.h"
#include "oledb/column_buffer.h"

namespace zdoldb {

bool CNatOleDbColumnValue::bWriteToField(CAdoRecordset& recordset, FieldWrite write, CNatErrorInfo* error) {
    if (write == FieldWrite::Update ? !bIsModified() : bIsEmptyInRecord()) return true;

    return bCatchErrors(&Connection(), error, [&] {
        CAdoFieldInfo& field = recordset.GetFieldInfo(nGetOrdinal());
        if (bIsOneOf(nGetItemType(), ColumnType::Binary, ColumnType::BinaryMemo))
            return bWriteLongFieldData(field, error);

        // Reading a text memo loads its file.
        if (!pszGetFileName().empty()) {
            // `loaded` is not used afterwards: the read is done for its effect on the value, and
            // has to come before bPrepareOutput, which fills the VARIANT from that value.
            CNatTypedValue loaded;
            if (!bReadValue(loaded, error)) return false;
        }
        if (!bPrepareOutput(error)) return false;
        field.PutFieldValue(CNatOleDbColumnBuffer::Of(*pGetNatValue()).GetVariant());
        return true;
    });
}

bool CNatOleDbColumnValue::bWriteLongFieldData(CAdoFieldInfo& field, CNatErrorInfo* error) {
    if (!pszGetFileName().empty()) {
        field.LoadFieldFromFile(pszGetFileName());
        return true;
    }
    CNatTypedValue value;
    if (!bReadValue(value, error)) return false;
    field.WriteFieldValue(value);
    return true;
}

}  // namespace zdoldb
