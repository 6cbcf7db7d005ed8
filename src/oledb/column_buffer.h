// A value buffer that exchanges its value with ADO.
#pragma once

#include "core/failure.h"
#include "oledb/ado/field_info.h"
#include "platform/automation.h"
#include "sql/dbms_traits.h"
#include "values/value.h"
#include "values/variant.h"

namespace zdoldb {

// A field is read into its VARIANT, which `bFinishRead` converts; `bPrepareOutput` fills the VARIANT for a
// field or a parameter. A long binary item that the value holds itself goes past it, straight from and
// to the value.
class CNatOleDbColumnBuffer final : public CNatValue {
public:
    using CNatValue::CNatValue;

    // The component makes no other kind of value buffer.
    static CNatOleDbColumnBuffer& Of(CNatValue& value) { return static_cast<CNatOleDbColumnBuffer&>(value); }

    Variant& GetVariant() { return m_variant; }

    // As `GetFieldValue` into the VARIANT and then `bFinishRead`, in the provider's form. The most common
    // values go straight into the buffer.
    bool bReadField(const CAdoFieldInfo& field, CNatErrorInfo* error) {
        field.GetFieldValue(m_variant);
        return bStoreDirectly() || bFinishRead(nullptr, error);
    }

    // Of the value that the VARIANT was last filled with.
    VariantSize GetParameterSize() const { return m_parameterSize; }

    // As `bPrepareOutput`, but a long binary fills the VARIANT too: a parameter has no other way.
    bool bPrepareParameter(CNatErrorInfo* error) { return bGetAsVariant(error); }

private:
    bool bSetFromVariant(CNatErrorInfo* error) override;
    bool bGetAsVariant(CNatErrorInfo* error) override;
    bool bPrepareReadState() override;
    bool bMarkReady() override { return true; }
    bool bFetchByType() override { return true; }

    bool bStoreDirectly();
    bool bSetFromDate(CNatErrorInfo* error);
    bool bSetFromText(CNatErrorInfo* error);
    bool bSetFromDecimal(CNatErrorInfo* error);
    bool bSetFromBytes(CNatErrorInfo* error);
    bool bSetThroughTypedValue(CNatErrorInfo* error);

    bool bPutText(Variant text);
    bool bPutAnsiText(CNatErrorInfo* error);
    bool bPutBytes(CNatErrorInfo* error);
    bool bPutTypedValue(CNatTypedValue value, CNatErrorInfo* error);
    bool bVariantDecimalFromText(TextView text, CNatErrorInfo* error);
    bool bVariantDateFromValue(TextView text, CNatErrorInfo* error);

    // The facts of the connection's database; none without a connection.
    const DbmsTraits* pGetDbms() const;
    bool bRefuseValue(TextView valueText, Site site, CNatErrorInfo* error) const;
    bool bReport(Failure failure, Site site, CNatErrorInfo* error) const;

    Variant m_variant;
    VariantSize m_parameterSize;
    CNatTypedValue m_converted;  // kept from row to row, since a decimal allocates
};

}  // namespace zdoldb
