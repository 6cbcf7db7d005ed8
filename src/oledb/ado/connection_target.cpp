#include "oledb/ado/connection_target.h"

#include <algorithm>

#include "core/connection_string.h"
#include "core/path.h"

namespace zdoldb {
namespace {

constexpr TextView kExcelProvider = u"Microsoft.ACE.OLEDB.12.0;Extended Properties=Excel 12.0;";
constexpr TextView kExcelXmlProvider = u"Microsoft.ACE.OLEDB.12.0;Extended Properties=Excel 12.0 Xml;";
constexpr size_t kShortestJetPath = 6;

TextView WithoutLeadingBlanks(TextView text) {
    return text.substr(std::min(text.find_first_not_of(u' '), text.size()));
}

void TrimBlanks(CNatString& text) { text = WithoutTrailingBlanks(WithoutLeadingBlanks(text)); }

bool bStartsWithQuote(TextView value) { return TrimmedLeft(value).find_first_of(u"\"'") == 0; }

// In " or ', with every such quote inside it doubled.
bool bIsOneQuotedValue(TextView value) {
    const TextView quote = value.substr(0, 1);
    return (quote == u"\"" || quote == u"'") && nQuotedLength(value, quote, quote) == value.size();
}

// Written as it is, such a value would add keys of its own or swallow those that follow.
bool bNeedsQuotes(TextView value) { return value.find(u';') != kNotFound || bStartsWithQuote(value); }

CNatString InQuotes(TextView value) { return Quoted(value, u"\"", u"\""); }

// A program may have quoted a source or a database itself.
CNatString NameValue(TextView name) {
    return bNeedsQuotes(name) && !bIsOneQuotedValue(name) ? InQuotes(name) : CNatString(name);
}

// Every character of a user or a password counts: its quotes and blanks are its own, and another
// account must never stand in for it.
CNatString ExactValue(TextView value) {
    return bNeedsQuotes(value) || Trimmed(value) != value ? InQuotes(value) : CNatString(value);
}

}  // namespace

ConnectionTarget::ConnectionTarget(AdoConnectionParameters parameters) : m_parameters(std::move(parameters)) {
    TrimBlanks(m_parameters.provider);
    TrimBlanks(m_parameters.dataSource);
    TrimBlanks(m_parameters.extendedInfo);
    if (m_parameters.provider.empty()) {
        m_parameters.provider =
            TakeConnStringValue(m_parameters.extendedInfo, u"Provider").value_or(CNatString());
    }

    m_provider.kind = DetectProviderKind(m_parameters.provider);
    if (m_provider.Provider().throughOdbc) {
        // The driver decides how a literal is escaped, so it is looked up wherever its source is named.
        if (m_parameters.dataSource.empty()) {
            m_parameters.dataSource =
                TakeConnStringValue(m_parameters.extendedInfo, u"Data Source").value_or(CNatString());
        }
        m_provider.driver = DetectOdbcDriverKind(m_parameters.dataSource);
    }
    AddDatabase();
}

void ConnectionTarget::AddDatabase() {
    const TextView database = WithoutLeadingBlanks(m_parameters.database);
    const TextView key = m_provider.Provider().databaseKey;
    CNatString& pairs = m_parameters.extendedInfo;
    if (database.empty() || bHasConnStringKey(pairs, key)) return;
    pairs.Insert(0, Concat(key, u"=", NameValue(database), pairs.empty() ? u"" : u";"));
}

CNatString ConnectionTarget::BuildConnectionString() const {
    CNatString text;
    const auto add = [&](TextView key, TextView value) { text.AppendSeparated(u";", key + value); };

    if (!m_parameters.provider.empty()) add(u"Provider=", ProviderText());
    if (!m_parameters.dataSource.empty()) add(u"Data source=", NameValue(m_parameters.dataSource));
    if (!m_parameters.extendedInfo.empty()) add(u"", m_parameters.extendedInfo);
    if (m_parameters.userId) add(u"user id=", ExactValue(*m_parameters.userId));
    if (m_parameters.password.bPasswordIsSet()) {
        add(bIsProtectedJetFile() ? m_provider.Provider().filePasswordKey : u"password=",
            ExactValue(m_parameters.password.GetPlainPassword().view()));
    }
    return text;
}

// ACE reads a workbook in XML under another format name.
TextView ConnectionTarget::ProviderText() const {
    const bool isXmlWorkbook = m_parameters.provider.bEqualsHost(kExcelProvider) &&
                               bEqualsNoCase(pszPathExtension(m_parameters.dataSource), u".xlsx");
    return isXmlWorkbook ? kExcelXmlProvider : m_parameters.provider.view();
}

// Without a user, the password of an .mdb file is the file's own.
bool ConnectionTarget::bIsProtectedJetFile() const {
    if (m_provider.Provider().filePasswordKey.empty()) return false;
    if (m_parameters.userId && !m_parameters.userId->empty()) return false;

    const size_t extension = m_parameters.dataSource.nFind(u".mdb");
    return m_parameters.password.bPasswordIsNonEmpty() &&
           m_parameters.dataSource.nLength() >= kShortestJetPath && extension != kNotFound && extension > 0;
}

}  // namespace zdoldb
