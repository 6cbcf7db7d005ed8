/*
 * Writes what a connection holds as labelled plain text. DumpConnectionSettings passes one Report
 * through the sections in a fixed order: the parameters if they are wanted, the data format, then
 * the cursor settings with a block for each probed recordset. The sections append lines to that
 * shared Report, so the order of the calls is the order of the text. Texts that may carry a
 * password are masked before they reach it.
 */
#include "oledb/ado/connection_report.h"

#include "oledb/ado/connection.h"
#include "sql/password_mask.h"

namespace zdoldb {
namespace {

struct NamedFamily {
    ValueFamily family;
    TextView name;
};

// The order here is the order of the names in the report. A family without an entry would show in
// the printed bits but not by name.
constexpr NamedFamily kFamilies[] = {
    {ValueFamily::Integer, u"INTEGER"}, {ValueFamily::Real, u"FLOAT"},   {ValueFamily::Text, u"CHAR"},
    {ValueFamily::DateTime, u"DATE"},   {ValueFamily::Boolean, u"BOOL"}, {ValueFamily::Decimal, u"DECIMAL"},
};

// An operation of the host language, and what it needs of a recordset.
struct HostOperation {
    Capabilities option;
    TextView name;
};

constexpr Capabilities kBookmarks = adBookmark;

// An entry with {} asks for no capability, and | joins those that an operation needs together.
constexpr HostOperation kHostOperations[] = {
    {kBookmarks | adAddNew | adUpdate, u"QAjoute"},
    {adDelete, u"QSupprime"},
    {kBookmarks | adUpdate, u"QModifie"},
    {{}, u"QPositionCourante"},
    {{}, u"QAvance"},
    {adMovePrevious, u"QRecule"},
    {kBookmarks, u"QLitPremier"},
    {kBookmarks, u"QLitSuivant"},
    {kBookmarks | adMovePrevious, u"QLitPrecedent"},
    {{}, u"QRecherche"},
};

TextView AccessName(ConnectModeEnum mode) {
    switch (mode) {
        case adModeUnknown: return u"Undefined";
        case adModeRead: return u"Read";
        case adModeReadWrite: return u"Read/Write";
        // Reached by the modes not listed above, such as adModeWrite.
        default: return u"Internal Error : Undefined";
    }
}

CNatString FormatFamilies(ValueFamilies families) {
    CNatString names;
    for (const auto& [family, name] : kFamilies) {
        // The names follow one another without a separator: Integer and Text together give
        // "INTEGERCHAR". An empty set leaves the second pair of brackets empty.
        if (families.has(family)) names += name;
    }
    return FormatText(u"<%d> = <%s>", families.bits(), names);
}

// Each line starts with its line break, and an empty one parts the sections.
class Report {
public:
    void Line(TextView line = {}) { m_text.Append(kNewLine).Append(line); }
    // A label "ConnectionTimeout" with the value 15 gives the line "ConnectionTimeout = <15>".
    void Value(TextView label, const TextArgument& value) { Line(FormatText(u"%s = <%s>", label, value)); }

    // Two lines, with the names that the capabilities allow and those that they do not.
    void Split(TextView label, const auto& named, Capabilities capabilities) {
        CNatString supported, refused;
        // Works for any table whose entries unpack into a capability and a name, which is how
        // kCapabilities and kHostOperations share it. With adDelete alone, "QSupprime;" goes to
        // the supported names and "QAjoute;" to the refused ones.
        for (const auto& [option, name] : named)
            (capabilities.has(option) ? supported : refused) += name + u';';
        // With no capabilities at all, the names collected above are dropped: the first line is
        // empty and the second says "All", so even operations that need nothing are not shown as
        // supported.
        Value(label + u"Supported", capabilities.empty() ? u"" : supported.view());
        Value(label + u"Notsupported", capabilities.empty() ? u"All" : refused.view());
    }

    const CNatString& text() const { return m_text; }

private:
    CNatString m_text;
};

void DumpParameters(Report& report, const CAdoConnection& connection) {
    const AdoConnectionParameters& parameters = connection.Target().Parameters();
    report.Line(u"[Connection parameters]");
    // Taken from the connection and not from `parameters`, because the connection's getter masks
    // passwords and the raw field does not.
    report.Value(u"DataSource", connection.pszGetDataSource());
    report.Value(u"Initial Catalog", u"");  // it travels in the extended information
    report.Value(u"Provider", connection.pszGetProvider());
    // A user that was not given and an empty one look the same, as "<>".
    report.Value(u"User", parameters.userId.value_or(CNatString()));
    // This field is read raw, so it has to be masked here.
    report.Value(u"Extended Info", MaskPasswords(parameters.extendedInfo));
    report.Value(u"Access", AccessName(parameters.mode));
    report.Line();
    report.Line(u"[Connection settings]");
    // Both timeouts are printed as stored, so kNoTimeout appears as its number.
    report.Value(u"ConnectionTimeout", parameters.connectionTimeout);
    report.Value(u"CommandTimeout", parameters.commandTimeout);
    report.Line();
}

void DumpDataFormat(Report& report, const CAdoConnection& connection) {
    report.Line(u"[Data format]");
    // These are the families added through AddInlinedFamilies. The next line shows all that are
    // inlined, including those known from the start, so it contains these too. FormatFamilies
    // brings its own brackets, hence Line and not Value.
    report.Line(Concat(u"Query Parameter Checked = ", FormatFamilies(connection.nGetCheckedFamilies())));
    report.Line(
        Concat(u"Query Parameter Needing conversion = ", FormatFamilies(connection.nGetInlinedFamilies())));
    // This text and the next are fixed; no setting is read for them.
    report.Value(u"DecimalSeparator", u"Undefined");
    report.Value(u"DateFormat", u"Undefined");
    report.Line();
}

void DumpRecordsetSettings(Report& report, const CursorSettingsTable& cursors) {
    report.Line(u"[Cursor settings Match]");
    for (const CursorSettings& settings : cursors.All()) report.Line(FormatCursorSettings(settings));
    report.Line();

    int number = 0;
    // The capabilities are dereferenced without a test, so Probed must yield only settings that
    // have them.
    for (const CursorSettings& probed : cursors.Probed()) {
        // Incremented before use, so the blocks are numbered from 1.
        report.Line(FormatText(u"[Recordset %d]", ++number));
        report.Value(u"Settings", FormatCursorSettings(probed));
        report.Split(u"Capacities", kCapabilities, *probed.capabilities);
        // The same capabilities as above, now expressed as the operations of the host language
        // that they allow.
        report.Split(u"QBFunctions", kHostOperations, *probed.capabilities);
        report.Line();
        report.Line();
    }
}

}  // namespace

CNatString DumpConnectionSettings(const CAdoConnection& connection, ReportParameters parameters) {
    Report report;
    // Without this section the report leaves out the data source, the provider, the user and the
    // timeouts, and starts with the data format.
    if (parameters == ReportParameters::With) DumpParameters(report, connection);
    DumpDataFormat(report, connection);
    DumpRecordsetSettings(report, connection.Cursors());
    return report.text();
}

}  // namespace zdoldb
