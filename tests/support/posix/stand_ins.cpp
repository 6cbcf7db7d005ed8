// The objects of the scripted provider, each after those that it answers.
#include "ado_on_odbc/catalog/catalog.h"
#include "ado_on_odbc/data/conversion.h"
#include "ado_on_odbc/objects/command.h"
#include "ado_on_odbc/objects/recordset.h"
#include "tests/support/posix/stand_in.h"
#include "tests/support/show_variant.h"

namespace zdoldb::test {
namespace {

// Reads the real objects, so that the script sees no call.
SentStatement StatementOf(ado::Command& command) {
    Bstr text;
    ComPtr<ado::Parameters> parameters;
    LONG count = 0;
    command.get_CommandText(text.put());
    command.get_Parameters(parameters.put());
    parameters->get_Count(&count);

    // The cursor, lock and row limit keep their defaults here; `Recordset.Open` fills them in from
    // its own settings.
    SentStatement statement{ToUtf8(text.view()), {}};
    for (LONG i = 0; i < count; ++i) {
        ComPtr<ado::Parameter> parameter;
        Variant value;
        parameters->get_Item(Variant::Int32(i), parameter.put());
        parameter->get_Value(value.put());
        statement.parameters.push_back(Show(value));
    }
    return statement;
}

// The real recordset does the moving and the chunks, over the texts and the bytes of the canned rows.
void OpenOnCanned(odbc::OdbcRecordset& recordset, const CannedResult& canned) {
    // Nothing is shown then, so a recordset that was closed stays closed and its position stays
    // unknown.
    if (canned.fields.empty()) return;
    const auto layout = std::make_shared<odbc::Layout>();
    layout->cellCount = canned.fields.size();
    for (const CannedField& field : canned.fields) {
        layout->fields.push_back(
            {.name = field.name, .type = odbc::DataType::Of(adInteger), .described = {}});
    }

    const auto result = std::make_shared<odbc::Result>(layout);
    for (const std::vector<Variant>& row : canned.rows) {
        // Owns the converted values, so it has to live until `Pack` has read the cells taken from
        // it.
        std::vector<odbc::OwnedCell> values(layout->cellCount);
        std::vector<odbc::Cell> cells;
        for (odbc::OwnedCell& value : values) {
            // The number of cells so far is the index of the current column. `at` throws when a
            // row has fewer values than there are fields.
            const Variant& given = row.at(cells.size());
            const bool isKept = given.isNull() || given.vt == VT_BSTR || given.vt == kVtByteArray;
            odbc::ConvertParameter(isKept ? given : Variant::Int32(0), nullptr, {}, value);
            cells.push_back(value.get());
        }
        result->rows().Append(result->rows().Pack(cells));
    }
    recordset.Show(result, adLockReadOnly);
}

}  // namespace

template <class Interface, StandInName kName>
class CollectionStandIn : public StandIn<Interface, kName> {
public:
    using Real = Interface;
    using StandIn<Interface, kName>::StandIn;

    FORWARD_1(get_Count)
    FORWARD_2(get_Item)
};

// A closed recordset is not asked for its position, and gives adPosUnknown. Before the first and
// after the last row ADO gives negative positions too, so the number of a row is at least 1.
int64_t OpenedRows::nPosition() const {
    LONG state = adStateClosed;
    PositionEnum_Param position = adPosUnknown;
    if (real) real->get_State(&state);
    if (state == adStateOpen) real->get_AbsolutePosition(&position);
    return position;
}

template <>
class StandInFor<ado::Property> final : public StandIn<ado::Property, "Property"> {
    using StandIn::StandIn;

    FORWARD_1(get_Value)
    FORWARD_1(put_Value)
};

template <>
class StandInFor<ado::Properties> final : public CollectionStandIn<ado::Properties, "Properties"> {
    using CollectionStandIn::CollectionStandIn;
};

template <>
class StandInFor<ado::Error> final : public StandIn<ado::Error, "Error"> {
    using StandIn::StandIn;

    FORWARD_1(get_Number)
    FORWARD_1(get_Source)
    FORWARD_1(get_Description)
    FORWARD_1(get_HelpFile)
    FORWARD_1(get_HelpContext)
    FORWARD_1(get_SQLState)
    FORWARD_1(get_NativeError)
};

template <>
class StandInFor<ado::Errors> final : public CollectionStandIn<ado::Errors, "Errors"> {
    using CollectionStandIn::CollectionStandIn;
};

// Draws on three sources: a rule comes first, then the canned field or value, then the real field.
// The real field holds the name, and the texts and bytes for chunks, even when the result is
// canned.
template <>
class StandInFor<ado::Field> final : public StandIn<ado::Field, "Field"> {
    using StandIn::StandIn;

    FORWARD_1(get_Name)
    FORWARD_1(get_Properties)
    FORWARD_1(put_Value)
    FORWARD_1(get_ActualSize)
    FORWARD_2(GetChunk)
    FORWARD_1(AppendChunk)

    HRESULT get_Type(DataTypeEnum* type) override {
        return Describe("get_Type", &Real::get_Type, &CannedField::type, type);
    }
    HRESULT get_DefinedSize(ADO_LONGPTR* size) override {
        return Describe("get_DefinedSize", &Real::get_DefinedSize, &CannedField::size, size);
    }
    HRESULT get_Precision(BYTE* precision) override {
        return Describe("get_Precision", &Real::get_Precision, &CannedField::precision, precision);
    }
    HRESULT get_NumericScale(BYTE* scale) override {
        return Describe("get_NumericScale", &Real::get_NumericScale, &CannedField::scale, scale);
    }
    HRESULT get_Attributes(LONG* attributes) override {
        return Describe("get_Attributes", &Real::get_Attributes, &CannedField::attributes, attributes);
    }

    HRESULT get_Value(VARIANT* value) override {
        if (const auto scripted = Script("get_Value", value)) return *scripted;
        // 0 stands for no canned result, so that the next test sends both that and a missing
        // current row to the real field.
        const int64_t row = m_canned ? m_surroundings.rows->nPosition() : 0;
        // Positions count from 1 and the canned rows from 0, so position 1 reads `rows[0]`.
        if (row < 1) return m_real->get_Value(value);
        *value = Variant(m_canned->rows[row - 1][nCannedIndex()]).Detach();
        return S_OK;
    }

    // `member` is the real getter and `part` the member of `CannedField` that replaces it: a
    // canned field of type adCurrency answers adCurrency, although the real one is an adInteger.
    HRESULT Describe(const char* name, auto member, auto part, auto* out) {
        if (const auto scripted = Script(name, out)) return *scripted;
        if (!m_canned) return CallReal(member, out);
        *out = m_canned->fields[nCannedIndex()].*part;
        return S_OK;
    }

    // Canned fields are told apart by their names.
    size_t nCannedIndex() const {
        // Names must differ within a canned result: for two of one name the first is found both
        // times.
        return std::ranges::find(m_canned->fields, Subject(), &CannedField::name) - m_canned->fields.begin();
    }

    // Taken when the field is made, while the position is read from the shared rows at each call,
    // so a field has to be fetched again after another `Open`. `rows` is set here because a field
    // comes from a recordset's `Fields`.
    const std::shared_ptr<const CannedResult> m_canned = m_surroundings.rows->canned;
};

template <>
class StandInFor<ado::Fields> final : public CollectionStandIn<ado::Fields, "Fields"> {
    using CollectionStandIn::CollectionStandIn;
};

template <>
class StandInFor<ado::Recordset> final : public StandIn<ado::Recordset, "Recordset"> {
public:
    StandInFor(ComPtr<ado::Recordset> real, Surroundings surroundings,
               std::shared_ptr<const CannedResult> canned = {})
        : StandIn(std::move(real), std::move(surroundings)) {
        // Replaces the rows that a command hands in, since each recordset has a position of its
        // own. `real` has been moved from by now, so `m_real` is used.
        m_surroundings.rows = std::make_shared<OpenedRows>(OpenedRows{m_real, nullptr, std::move(canned)});
    }

private:
    FORWARD_1(put_CacheSize)
    FORWARD_0(Close)
    FORWARD_1(get_State)
    FORWARD_1(get_CursorLocation)
    FORWARD_1(get_CursorType)
    FORWARD_1(get_LockType)
    FORWARD_2(Supports)
    FORWARD_1(get_Fields)
    FORWARD_0(MoveFirst)
    FORWARD_0(MoveLast)
    FORWARD_0(MoveNext)
    FORWARD_0(MovePrevious)
    FORWARD_2(Move)
    FORWARD_1(get_BOF)
    FORWARD_1(get_EOF)
    FORWARD_1(get_RecordCount)
    FORWARD_1(get_AbsolutePosition)
    FORWARD_1(get_Status)
    FORWARD_1(get_Bookmark)
    FORWARD_1(put_Bookmark)
    FORWARD_2(AddNew)
    FORWARD_2(Update)
    FORWARD_0(CancelUpdate)
    FORWARD_1(Delete)

    HRESULT put_MaxRecords(ADO_LONGPTR rows) override {
        // Remembered for the statement that `Open` records, even when a rule refuses the call.
        m_maxRecords = rows;
        FORWARD(put_MaxRecords, rows);
    }

    HRESULT put_CursorLocation(CursorLocationEnum location) override {
        m_location = location;
        FORWARD(put_CursorLocation, location);
    }

    // Works out the statement and the connection first and has the call judged after that: rules
    // may test the statement, and a refusal needs the connection for its errors.
    HRESULT Open(VARIANT source, VARIANT connection, CursorTypeEnum cursorType, LockTypeEnum lockType,
                 LONG options) override {
        SentStatement statement;
        if (source.vt == VT_BSTR) {
            statement.text = ToUtf8(BstrText(source.bstrVal));
            // A text source comes with its connection; a command brings its own, and the argument
            // is then not looked at here.
            m_surroundings.connection = odbc::piOwnObject<odbc::OdbcConnection>(connection);
        } else {
            statement = StatementOf(*odbc::piOwnObject<odbc::OdbcCommand>(source));
            JoinConnectionOf<odbc::OdbcCommand>(source);
        }
        statement = {statement.text, statement.parameters, m_location, cursorType, lockType, m_maxRecords};

        ScriptedProvider& provider = ScriptedProvider::Current();
        // Done before the script is asked, so that refused statements are listed as well.
        provider.statements.push_back(statement);
        // Changed in place, because the fields and their collection hold the same `OpenedRows`.
        OpenedRows& rows = *m_surroundings.rows;
        rows.statement = std::make_shared<SentStatement>(statement);
        // Null when no canned result fits, which also clears the result of an earlier `Open`.
        rows.canned = provider.pCanned(statement.text);

        if (const auto scripted = Script("Open", source, connection, cursorType, lockType, options))
            return *scripted;
        if (!rows.canned) return m_real->Open(source, connection, cursorType, lockType, options);
        OpenOnCanned(*odbc::piOwnObject<odbc::OdbcRecordset>(m_real.get()), *rows.canned);
        return S_OK;
    }

    ADO_LONGPTR m_maxRecords = 0;
    CursorLocationEnum m_location = adUseServer;
};

template <>
class StandInFor<ado::Parameter> final : public StandIn<ado::Parameter, "Parameter"> {
    using StandIn::StandIn;

    FORWARD_1(get_Type)
    FORWARD_1(get_Value)
    FORWARD_1(put_Value)
    FORWARD_1(put_Precision)
};

template <>
class StandInFor<ado::Parameters> final : public CollectionStandIn<ado::Parameters, "Parameters"> {
    using CollectionStandIn::CollectionStandIn;

    FORWARD_1(Append)
};

template <>
class StandInFor<ado::Command> final : public StandIn<ado::Command, "Command"> {
    using StandIn::StandIn;

    FORWARD_1(put_CommandType)
    FORWARD_1(put_NamedParameters)
    FORWARD_1(put_Prepared)
    FORWARD_1(get_CommandText)
    FORWARD_1(put_CommandText)
    FORWARD_1(get_Parameters)

    HRESULT putref_ActiveConnection(ado::Connection* connection) override {
        // Set before the call is judged, so that a refusal of this very call already lands in the
        // new connection's errors.
        m_surroundings.connection = odbc::piOwnObject<odbc::OdbcConnection>(connection);
        FORWARD(putref_ActiveConnection, connection);
    }

    HRESULT CreateParameter(BSTR name, DataTypeEnum type, ParameterDirectionEnum direction, ADO_LONGPTR size,
                            VARIANT value, ado::Parameter** parameter) override {
        FORWARD(CreateParameter, name, type, direction, size, value, parameter);
    }

    // A canned statement affects no row, and gives none.
    HRESULT Execute(VARIANT* affected, VARIANT* parameters, LONG options, ado::Recordset** rows) override {
        ScriptedProvider& provider = ScriptedProvider::Current();
        const auto statement = std::make_shared<SentStatement>(StatementOf(*m_real));
        provider.statements.push_back(*statement);
        // Without a recordset the row is adPosUnknown. The statement stays after the call, so
        // later calls on this command carry it too.
        m_surroundings.rows = std::make_shared<OpenedRows>(OpenedRows{nullptr, statement, nullptr});

        // `parameters` is left out: it goes in, but as a VARIANT pointer it would look like an out
        // argument, and `Fill` would write the rule's answer over it. An answer of Int32 3 thus
        // gives 3 rows affected and a null recordset.
        if (const auto scripted = Script("Execute", affected, options, rows)) return *scripted;
        if (!provider.pCanned(statement->text))
            return CallReal(&Real::Execute, affected, parameters, options, rows);
        if (affected) *affected = Variant::Int32(0).Detach();
        if (rows) *rows = nullptr;
        return S_OK;
    }
};

template <>
class StandInFor<ado::Connection> final : public StandIn<ado::Connection, "Connection"> {
public:
    // Ignores the surroundings handed in: the connection is this object's own, and its errors are
    // where its refusals go.
    StandInFor(const ComPtr<ado::Connection>& real, const Surroundings&)
        : StandIn(real, {odbc::piOwnObject<odbc::OdbcConnection>(real.get()), nullptr}) {}

private:
    FORWARD_1(put_Mode)
    FORWARD_1(put_ConnectionTimeout)
    FORWARD_1(put_CommandTimeout)
    FORWARD_0(Close)
    FORWARD_1(BeginTrans)
    FORWARD_0(CommitTrans)
    FORWARD_0(RollbackTrans)
    FORWARD_1(get_Properties)

    // A failure in reading the errors does not replace them.
    HRESULT get_Errors(ado::Errors** errors) override {
        if (const auto scripted = Script("get_Errors", errors)) return *scripted;
        ComPtr<ado::Errors> real;
        const HRESULT result = m_real->get_Errors(real.put());
        // Empty surroundings keep the connection away from the collection and the errors in it: a
        // refusal while reading them reaches just the thread's error information.
        if (SUCCEEDED(result)) *errors = odbc::piNew<StandInFor<ado::Errors>>(real, Surroundings{}).Detach();
        return result;
    }

    HRESULT Open(BSTR text, BSTR user, BSTR password, LONG options) override {
        if (const auto scripted = Script("Open", text, user, password, options)) return *scripted;
        const std::u16string& target = ScriptedProvider::Current().target();
        // An empty target passes the caller's text on. The temporary `Bstr` lives until the call
        // returns. User and password go along in either case.
        return m_real->Open(target.empty() ? text : Bstr(target).get(), user, password, options);
    }

    HRESULT OpenSchema(SchemaEnum schema, VARIANT restrictions, VARIANT id, ado::Recordset** rows) override {
        if (const auto scripted = Script("OpenSchema", schema, restrictions, id, rows)) return *scripted;
        // Just the kind of schema counts: the restrictions do not filter the canned rows.
        const auto canned = ScriptedProvider::Current().pCanned(ScriptedProvider::SchemaText(schema));
        if (!canned) return CallReal(&Real::OpenSchema, schema, restrictions, id, rows);

        const auto real = odbc::piNew<odbc::OdbcRecordset>(m_surroundings.connection);
        OpenOnCanned(*real, *canned);
        *rows = odbc::piNew<StandInFor<ado::Recordset>>(real, m_surroundings, canned).Detach();
        return S_OK;
    }
};

template <>
class StandInFor<adox::Column> final : public StandIn<adox::Column, "Column"> {
    using StandIn::StandIn;

    FORWARD_1(get_Name)
    FORWARD_1(put_Name)
    FORWARD_1(get_Type)
    FORWARD_1(put_Type)
    FORWARD_1(get_DefinedSize)
    FORWARD_1(put_DefinedSize)
    FORWARD_1(get_Precision)
    FORWARD_1(put_Precision)
    FORWARD_1(get_NumericScale)
    FORWARD_1(put_NumericScale)
    FORWARD_1(get_Attributes)
    FORWARD_1(put_Attributes)
    FORWARD_1(get_RelatedColumn)
    FORWARD_1(get_SortOrder)
    FORWARD_1(get_Properties)

    HRESULT put_ParentCatalog(adox::Catalog* catalog) override {
        // A column created on its own has no connection until here, so earlier refusals set just
        // the thread's error information.
        JoinConnectionOf<odbc::OdbcCatalog>(catalog);
        FORWARD(put_ParentCatalog, catalog);
    }
};

template <>
class StandInFor<adox::Columns> final : public CollectionStandIn<adox::Columns, "Columns"> {
    using CollectionStandIn::CollectionStandIn;

    FORWARD_1(Delete)

    HRESULT Append(VARIANT item, DataTypeEnum type, LONG size) override { FORWARD(Append, item, type, size); }
};

template <>
class StandInFor<adox::Index> final : public StandIn<adox::Index, "Index"> {
    using StandIn::StandIn;

    FORWARD_1(get_Name)
    FORWARD_1(put_Name)
    FORWARD_1(get_PrimaryKey)
    FORWARD_1(get_Unique)
    FORWARD_1(put_Unique)
    FORWARD_1(get_Columns)
};

template <>
class StandInFor<adox::Indexes> final : public CollectionStandIn<adox::Indexes, "Indexes"> {
    using CollectionStandIn::CollectionStandIn;

    FORWARD_2(Append)
};

template <>
class StandInFor<adox::Key> final : public StandIn<adox::Key, "Key"> {
    using StandIn::StandIn;

    FORWARD_1(get_Name)
    FORWARD_1(get_Type)
    FORWARD_1(get_RelatedTable)
    FORWARD_1(get_UpdateRule)
    FORWARD_1(get_DeleteRule)
    FORWARD_1(get_Columns)
};

template <>
class StandInFor<adox::Keys> final : public CollectionStandIn<adox::Keys, "Keys"> {
    using CollectionStandIn::CollectionStandIn;
};

template <>
class StandInFor<adox::Table> final : public StandIn<adox::Table, "Table"> {
    using StandIn::StandIn;

    FORWARD_1(get_Name)
    FORWARD_1(put_Name)
    FORWARD_1(get_Type)
    FORWARD_1(get_Columns)
    FORWARD_1(get_Indexes)
    FORWARD_1(get_Keys)

    HRESULT put_ParentCatalog(adox::Catalog* catalog) override {
        JoinConnectionOf<odbc::OdbcCatalog>(catalog);
        FORWARD(put_ParentCatalog, catalog);
    }
};

template <>
class StandInFor<adox::Tables> final : public CollectionStandIn<adox::Tables, "Tables"> {
    using CollectionStandIn::CollectionStandIn;

    FORWARD_1(Append)
    FORWARD_1(Delete)
};

template <>
class StandInFor<adox::View> final : public StandIn<adox::View, "View"> {
    using StandIn::StandIn;

    FORWARD_1(get_Name)
};

template <>
class StandInFor<adox::Views> final : public CollectionStandIn<adox::Views, "Views"> {
    using CollectionStandIn::CollectionStandIn;
};

template <>
class StandInFor<adox::Catalog> final : public StandIn<adox::Catalog, "Catalog"> {
    using StandIn::StandIn;

    FORWARD_1(get_Tables)
    FORWARD_1(get_Views)

    HRESULT put_ActiveConnection(VARIANT connection) override {
        // What is fetched from the catalog after this, such as its tables and then their columns,
        // inherits the connection through `Wrap`.
        m_surroundings.connection = odbc::piOwnObject<odbc::OdbcConnection>(connection);
        FORWARD(put_ActiveConnection, connection);
    }

    // The scratch database is there as soon as it is opened.
    HRESULT Create(BSTR text, VARIANT* connection) override {
        if (const auto scripted = Script("Create", text, connection)) return *scripted;
        const std::u16string& target = ScriptedProvider::Current().target();
        *connection = {};
        // An in-memory SQLite database has no file and comes into being with its connection, so
        // there is nothing to create, and the caller gets an empty `connection`.
        if (target == ScriptedProvider::kScratchDatabase) return S_OK;
        return m_real->Create(target.empty() ? text : Bstr(target).get(), connection);
    }

    HRESULT GetObjectOwner(BSTR name, ObjectTypeEnum type, VARIANT id, BSTR* owner) override {
        FORWARD(GetObjectOwner, name, type, id, owner);
    }
};

namespace {

std::optional<HRESULT> ScriptCreation(const std::string& name) {
    // No connection is known yet, so a refusal sets just the thread's error information.
    const auto verdict = ScriptedProvider::Current().Judge({name + ".New", {}, {}, nullptr}, nullptr);
    return verdict ? std::optional(verdict->result) : std::nullopt;
}

// Puts `factory` in the place of a class's own, or gives that its place back.
void Replace(const CLSID& kind, bool on, ComFactory factory, ComFactory& own) {
    const ComFactory replaced = pReplaceComFactory(kind, on ? factory : own);
    if (on) own = replaced;
}

template <class Interface>
void Register(const ComClass<Interface>& kind, bool on) {
    // There is one for each interface, as the function is a template, so two classes that share an
    // interface could not both be registered. Being static, it is read by the factory without a
    // capture.
    static ComFactory own = nullptr;
    const ComFactory factory = [](REFIID id, void** object) {
        // Asked before the real object exists, so a refused creation leaves nothing to release.
        if (const auto scripted = ScriptCreation(StandInFor<Interface>::kRecordedName)) return *scripted;
        ComPtr<Interface> real;
        const HRESULT result = own(odbc::kImplementationId, real.putVoid());
        return FAILED(result) ? result
                              : odbc::CreateObject<StandInFor<Interface>>(id, object, real, Surroundings{});
    };
    Replace(kind.classId, on, factory, own);
}

HRESULT CreateScriptedEnumerator(REFIID id, void** object) {
    if (const auto scripted = ScriptCreation("Enumerator")) return *scripted;
    return odbc::CreateEnumerator(ScriptedProvider::Current().sources, id, object);
}

}  // namespace

void RegisterStandIns(bool on) {
    Register(ado::kConnectionClass, on);
    Register(ado::kRecordsetClass, on);
    Register(ado::kCommandClass, on);
    Register(adox::kCatalogClass, on);
    Register(adox::kTableClass, on);
    Register(adox::kColumnClass, on);
    Register(adox::kIndexClass, on);

    static ComFactory ownEnumerator = nullptr;
    Replace(oledb::kEnumeratorClass.classId, on, CreateScriptedEnumerator, ownEnumerator);
}

}  // namespace zdoldb::test
