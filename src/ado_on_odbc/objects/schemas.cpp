// The two schema rowsets of a connection.
#include "ado_on_odbc/objects/recordset.h"

namespace zdoldb::odbc {
namespace {

// Given to DataType::Of for each column, the numbers and the boolean included.
constexpr LONG kNameLength = 128;

// Makes an empty result that no statement has produced. Its columns are marked as computed, so
// their fields do not report themselves as updatable.
std::shared_ptr<Result> pNewResult(std::initializer_list<std::pair<const char*, DataTypeEnum>> fields) {
    const auto layout = std::make_shared<Layout>();
    for (const auto& [name, type] : fields) {
        layout->fields.push_back(
            {.name = name, .type = DataType::Of(type, kNameLength), .described = {}, .isComputed = true});
    }
    // Must equal the number of columns, as rows are added cell by cell in this layout.
    layout->cellCount = fields.size();
    return std::make_shared<Result>(layout);
}

// The cells must come in the order and number of the columns passed to pNewResult.
void AddRow(Result& result, std::initializer_list<Cell> cells) {
    result.rows().Append(result.rows().Pack(cells));
}

std::shared_ptr<Result> pLiterals(const Driver& driver) {
    struct Literal {
        std::string_view name;
        std::string_view value;
        DWORD id;  // a `DBLITERALENUM`, or a later one
    };
    // A view of one character inside the driver's facts. The length is given because a single char
    // has no terminator.
    const std::string_view quote(&driver.facts().quote, 1);
    // The same quote character opens and closes a name: with a backtick, both QUOTE_PREFIX and
    // QUOTE_SUFFIX have a backtick as their value.
    const Literal literals[] = {
        {"QUOTE_PREFIX", quote, DBLITERAL_QUOTE},
        {"QUOTE_SUFFIX", quote, DBLITERAL_QUOTE_SUFFIX},
        {"LIKE_PERCENT", "%", DBLITERAL_LIKE_PERCENT},
        {"LIKE_UNDERSCORE", "_", DBLITERAL_LIKE_UNDERSCORE},
        {"ESCAPE_PERCENT", "\\", DBLITERAL_ESCAPE_PERCENT},
        {"ESCAPE_UNDERSCORE", "\\", DBLITERAL_ESCAPE_UNDERSCORE},
    };
    auto result =
        pNewResult({{"LiteralName", adVarWChar}, {"LiteralValue", adVarWChar}, {"Literal", adInteger}});
    for (const auto& [name, value, id] : literals) {
        AddRow(*result, {Cell::OfText(name), Cell::OfText(value), Cell::OfInteger(id)});
    }
    return result;
}

std::shared_ptr<Result> pProviderTypes(const Driver& driver) {
    auto result = pNewResult({{"TYPE_NAME", adVarWChar},
                              {"DATA_TYPE", adUnsignedSmallInt},
                              {"COLUMN_SIZE", adUnsignedInt},
                              {"IS_LONG", adBoolean}});
    for (const auto& [name, type, columnSize] : driver.ListTypes()) {
        // A type without a column size gets an empty cell there and not a 0. IS_LONG is stored as
        // the integer 1 or 0, although its column is a boolean.
        AddRow(*result,
               {Cell::OfText(name), Cell::OfInteger(type.code),
                columnSize ? Cell::OfInteger(*columnSize) : Cell{}, Cell::OfInteger(type.bIsLong())});
    }
    return result;
}

}  // namespace

HRESULT OdbcConnection::OpenSchema(SchemaEnum schema, VARIANT restrictions, VARIANT, ado::Recordset** rows) {
    return Answer(&m_log, rows, [&] {
        // COM passes an optional argument that was left out as VT_ERROR, so that counts as no
        // restriction, like VT_EMPTY. Any other value is refused, even an array with nothing in
        // it, because the rows are not filtered.
        const bool isRestricted = restrictions.vt != VT_EMPTY && restrictions.vt != VT_ERROR;
        if (isRestricted || (schema != adSchemaDBInfoLiterals && schema != adSchemaProviderTypes)) {
            Fail(adErrFeatureNotAvailable, "This schema is not offered.");
        }
        const Driver& driver = pSession()->ReadyDriver();
        auto recordset = piNew<OdbcRecordset>(this);
        // The rows are built in memory from what the driver object tells, and shown as read-only,
        // so the cursor gets no session to write through.
        recordset->Show(schema == adSchemaProviderTypes ? pProviderTypes(driver) : pLiterals(driver),
                        adLockReadOnly);
        return recordset;
    });
}

}  // namespace zdoldb::odbc
