// What a connection asks the provider about itself: its literals and its data types.
#include <algorithm>
#include <limits>
#include <optional>

#include "oledb/ado/connection.h"
#include "oledb/ado/properties.h"

namespace zdoldb {
namespace {

// The rows of a schema, read forwards. For use inside a guarded call.
class SchemaRows {
public:
    // Opens the schema without restrictions, so every row that the provider lists comes back. The
    // Fields collection is fetched once because in ADO it follows the current record: after each
    // MoveNext the same object gives the values of the new row.
    SchemaRows(ado::Connection& connection, SchemaEnum schema) {
        CheckCom(connection.OpenSchema(schema, Variant::Missing(), Variant::Missing(), m_rows.put()));
        m_fields = GetProperty(m_rows, &ado::Recordset::get_Fields);
    }

    // One pass only, since the recordset is closed at the end. The end is tested before the first
    // call, so an empty schema never calls `read`. A plain return inside `read` skips to the next
    // row, while an exception from it leaves the loop before the Close.
    void ForEach(auto read) {
        for (; !bIsAtEnd(); CheckCom(m_rows->MoveNext())) read();
        CheckCom(m_rows->Close());
    }

    // NULL is neither.
    CNatString Text(TextView column) const { return Value(column, VT_BSTR).text(); }
    // The conversion takes columns that arrive as another type. A VARIANT_BOOL of true becomes -1,
    // so a flag such as IS_LONG has to be compared with 0, not with 1.
    int32_t nNumber(TextView column) const { return Value(column, VT_I4).lVal; }
    // Nothing for NULL, which a size is where the type has no limit.
    std::optional<int64_t> nSize(TextView column) const {
        // NULL has to be caught on the raw value, because converting it to VT_I8 would fail and
        // end the whole reading.
        if (RawValue(column).isNull()) return std::nullopt;
        return Value(column, VT_I8).llVal;
    }

private:
    bool bIsAtEnd() const { return GetProperty(m_rows, &ado::Recordset::get_EOF); }

    Variant RawValue(TextView column) const {
        Variant value;
        CheckCom(piGetItem<ado::Field>(m_fields, Variant::Text(column))->get_Value(value.put()));
        return value;
    }

    Variant Value(TextView column, VARTYPE type) const {
        Variant value = RawValue(column);
        // VariantChangeType allows source and target to be the same VARIANT, so the value is
        // converted in place. A value that already has the type skips the call.
        if (value.vt != type) CheckCom(VariantChangeType(&value, &value, 0, type));
        return value;
    }

    ComPtr<ado::Recordset> m_rows;
    ComPtr<ado::Fields> m_fields;
};

// The result points into the `literals` passed in, so writing through it fills the connection's
// own set. Most literals of a provider have no place there and give nullptr, which the caller has
// to test.
CNatString* pFindLiteral(ProviderLiterals& literals, int32_t id) {
    switch (id) {
        case DBLITERAL_QUOTE: return &literals.quotes.opening;
        case DBLITERAL_QUOTE_SUFFIX: return &literals.quotes.closing;
        case DBLITERAL_LIKE_PERCENT: return &literals.like.percent;
        case DBLITERAL_ESCAPE_PERCENT: return &literals.like.percentPrefix;
        case DBLITERAL_ESCAPE_PERCENT_SUFFIX: return &literals.like.percentSuffix;
        case DBLITERAL_LIKE_UNDERSCORE: return &literals.like.underscore;
        case DBLITERAL_ESCAPE_UNDERSCORE: return &literals.like.underscorePrefix;
        case DBLITERAL_ESCAPE_UNDERSCORE_SUFFIX: return &literals.like.underscoreSuffix;
        default: return nullptr;
    }
}

// The codes under which the runtime lists a provider's types.
enum class ListedType : uint32_t {
    // These numbers are written into the text that LoadProviderTypes returns, so changing one
    // changes what its readers see. No type is given 6, 8, 9 or 15 here.
    Bit = 1,
    TinyInt = 2,
    BigInt = 3,
    LongBinary = 4,
    Binary = 5,
    LongText = 7,
    Numeric = 10,
    Decimal = 11,
    Integer = 12,
    SmallInt = 13,
    Float = 14,
    Double = 16,
    Date = 17,
    Time = 18,
    Timestamp = 19,
    Text = 20,
};

// A type that the database's providers add to ADO's.
std::optional<ListedType> nListedAddedType(int32_t type, const DbmsTraits& dbms) {
    // The number alone identifies an added type; its family then decides the code. Both an unknown
    // number and a family without a case give nothing.
    const auto added = std::ranges::find(dbms.addedTypes, type, &AddedType::number);
    if (added == dbms.addedTypes.end()) return std::nullopt;
    switch (added->family) {
        case AddedTypeFamily::LongBinary: return ListedType::LongBinary;
        case AddedTypeFamily::LongText: return ListedType::LongText;
        case AddedTypeFamily::Time: return ListedType::Time;
        case AddedTypeFamily::Timestamp: return ListedType::Timestamp;
    }
    return std::nullopt;
}

// ADO's own types are matched first, and the database's added types are consulted only for a
// number that has no case here. `isLong` matters only to the binary and text types of variable
// use: adVarBinary gives LongBinary (4) when it is set and Binary (5) when not, while
// adLongVarBinary gives 4 either way. Unsigned types share the code of the signed ones.
std::optional<ListedType> nListedTypeCode(int32_t type, bool isLong, const ProviderIdentity& provider) {
    switch (type) {
        case adBoolean: return ListedType::Bit;
        case adTinyInt:
        case adUnsignedTinyInt: return ListedType::TinyInt;
        case adSmallInt:
        case adUnsignedSmallInt: return ListedType::SmallInt;
        case adInteger:
        case adUnsignedInt:
        case adError: return ListedType::Integer;
        case adBigInt:
        case adUnsignedBigInt:
        case adFileTime: return ListedType::BigInt;
        case adSingle: return ListedType::Float;
        case adDouble: return ListedType::Double;
        case adNumeric:
        case adVarNumeric: return ListedType::Numeric;
        case adCurrency:
        case adDecimal: return ListedType::Decimal;
        case adDate:
        case adDBDate: return ListedType::Date;
        case adDBTime: return ListedType::Time;
        case adDBTimeStamp: return ListedType::Timestamp;
        case adBinary:
        case adVarBinary: return isLong ? ListedType::LongBinary : ListedType::Binary;
        case adLongVarBinary: return ListedType::LongBinary;
        case adBSTR:
        case adVariant:
        case adGUID:
        case adChar:
        case adWChar:
        case adVarChar:
        case adVarWChar: return isLong ? ListedType::LongText : ListedType::Text;
        case adLongVarChar:
        case adLongVarWChar: return ListedType::LongText;
        default: return nListedAddedType(type, provider.Dbms());
    }
}

// In an ascending order, from which the library sees every other.
std::optional<bool> NullsFirstIn(LONG collation) {
    // LOW and START both put nulls first when values ascend, HIGH and END both put them last. Any
    // other number gives nothing, which leaves the order unknown instead of guessed.
    switch (collation) {
        case DBPROPVAL_NC_LOW:
        case DBPROPVAL_NC_START: return true;
        case DBPROPVAL_NC_HIGH:
        case DBPROPVAL_NC_END: return false;
        default: return std::nullopt;
    }
}

}  // namespace

// A provider need not have this schema, so a refusal only ends the reading.
void CAdoConnection::LoadProviderLiterals() {
    Attempt(Site{21}, [&] {
        SchemaRows rows(*m_connection, adSchemaDBInfoLiterals);
        rows.ForEach([&] {
            // The value is read only for a literal that has a place, so a NULL value in some other
            // row cannot end the reading. Literals stored before a failure stay stored.
            CNatString* literal = pFindLiteral(m_literals, rows.nNumber(u"Literal"));
            if (literal) *literal = rows.Text(u"LiteralValue");
        });
    });
    IdentifierQuotes& quotes = m_literals.quotes;
    // Runs after a refusal too. A provider that lists only an opening quote of " closes with " as
    // well, one that lists [ and ] keeps its ], and where neither is known both stay empty.
    if (quotes.closing.empty()) quotes.closing = quotes.opening;
}

// A provider need not have this property either.
void CAdoConnection::LoadNullCollation() {
    constexpr TextView kNullCollation = u"NULL Collation Order";
    // Cleared before the attempt, so that a refusal leaves the order unknown and not as an earlier
    // reading found it.
    m_nullsSortFirst.reset();
    Attempt(Site{22}, [&] {
        const auto properties = GetProperty(m_connection, &ado::Connection::get_Properties);
        Variant value;
        CheckCom(piGetItem<ado::Property>(properties, Variant::Text(kNullCollation))->get_Value(value.put()));
        // The provider may hand over the number as another VARIANT type, and `lVal` is only
        // meaningful once the type is VT_I4.
        CheckCom(VariantChangeType(&value, &value, 0, VT_I4));
        m_nullsSortFirst = NullsFirstIn(value.lVal);
    });
}

// Builds one line per type from its name, a tab and its code: a row named INT with DATA_TYPE
// adInteger becomes "INT", a tab and "12". Unlike the two readings above, a failure here reaches
// the caller.
CNatString CAdoConnection::LoadProviderTypes() const {
    CNatString list;
    const auto read = [&] {
        SchemaRows rows(RequireCom(m_connection), adSchemaProviderTypes);
        rows.ForEach([&] {
            const int32_t type = rows.nNumber(u"DATA_TYPE");
            const auto code = nListedTypeCode(type, rows.nNumber(u"IS_LONG") != 0, Provider());
            // One type without a code gives up the whole list, so a caller never gets a list that
            // silently lacks a type. The error carries the number of that type.
            if (!code) Locate(Failure(Err::UnsupportedAdoType, type), Site{20}).Throw();
            list.AppendSeparated(kNewLine, FormatText(u"%s\t%d", rows.Text(u"TYPE_NAME"), *code));
        });
    };
    GuardWithFaultSite(Site{18}, Site{19}, read,
                       [](const FailedCall& failed) { return failed.As(Failure(Err::ProviderTypesFailed)); });
    return list;
}

// Picks the adLongVarBinary type that holds the most. With sizes 255, NULL and 2147483647 in that
// order, the second wins: NULL counts as no limit, that is as the largest int64_t, and the third
// is not larger.
std::optional<CNatString> CAdoConnection::LongBinaryTypeName() const {
    constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();
    std::optional<CNatString> name;
    // Below every real size, so that even a type listed with size 0 is taken when there is no
    // better one.
    int64_t largest = -1;
    const auto read = [&] {
        SchemaRows rows(RequireCom(m_connection), adSchemaProviderTypes);
        rows.ForEach([&] {
            if (rows.nNumber(u"DATA_TYPE") != adLongVarBinary) return;
            const int64_t size = rows.nSize(u"COLUMN_SIZE").value_or(kNoLimit);
            // Between equal sizes the type listed first stays.
            if (size <= largest) return;
            largest = size;
            name = rows.Text(u"TYPE_NAME");
        });
    };
    // A failure part of the way through drops the name found so far, since a larger type might
    // have followed. The caller cannot tell it from a provider without such a type.
    if (FAILED(Attempt(Site{23}, read).result)) return std::nullopt;
    return name;
}

}  // namespace zdoldb
