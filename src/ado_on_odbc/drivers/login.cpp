/*
 * Turns an ADO connection string into a Login with the provider, the source and the attributes
 * that the ODBC driver will get. Parse splits the text into pairs, reads provider and source from
 * them, and lets AddAttributes rename ADO's keys to ODBC's and unfold nested properties.
 * Attributes is an ordered list in which setting a key replaces its earlier entry, and Effective
 * falls back on the configuration of the data source. Text that cannot be split ends in a failure
 * rather than in a partial Login.
 */
#include "ado_on_odbc/drivers/login.h"

#include "ado_on_odbc/odbc/configuration.h"
#include "ado_on_odbc/text.h"
#include "platform/utf8.h"

namespace zdoldb::odbc {
namespace {

constexpr std::string_view kProviderKey = "Provider";
constexpr std::string_view kSourceKey = "Data Source";

constexpr std::pair<std::string_view, std::string_view> kOdbcKeyOfAdoKey[] = {
    {"Initial Catalog", "DATABASE"},
    {"User ID", "UID"},
    {"Password", "PWD"},
    {"Location", "SERVER"},
};

// key is a view, so the parsed text has to outlive its pairs: Parse keeps it in utf8, and a nested
// text lives in the value of its outer pair.
struct Pair {
    std::string_view key;
    std::string value;
    bool isQuoted = false;
};

[[noreturn]] void FailAsMalformed() { Fail(adErrInvalidArgument, "The connection string is malformed."); }

std::string_view OdbcKeyOf(std::string_view key) {
    for (const auto& [adoKey, odbcKey] : kOdbcKeyOfAdoKey) {
        if (bSameName(key, adoKey)) return odbcKey;
    }
    return key;
}

// Braces are ODBC's quotes. In the value of one of ADO's keys they are characters like any other.
char nClosingQuote(std::string_view key, std::string_view value) {
    if (value.starts_with('"') || value.starts_with('\'')) return value.front();
    // PWD={a;b} gives a;b. Password={a;b} stops at the semicolon with {a, and the leftover b} then
    // fails as malformed.
    return value.starts_with('{') && OdbcKeyOf(key) == key && !bSameName(key, kSourceKey) ? '}' : '\0';
}

Pair TakePair(std::string_view& rest) {
    const size_t equals = rest.find_first_of("=;");
    // A semicolon before the first equals sign means a key without a value.
    if (equals == rest.npos || rest[equals] != '=') FailAsMalformed();
    Pair pair{Trimmed(rest.substr(0, equals)), {}};
    if (pair.key.empty() || pair.key.find_first_of("{}") != rest.npos) FailAsMalformed();
    rest = Trimmed(rest.substr(equals + 1));

    if (const char closing = nClosingQuote(pair.key, rest)) {
        const std::optional<std::string> value = TakeEnclosed(rest, closing);
        rest = Trimmed(rest);
        if (!value || !(rest.empty() || rest.starts_with(';'))) FailAsMalformed();
        return {pair.key, *value, true};
    }
    // Runs to the next semicolon, so a=b=c has the value b=c.
    const std::string_view value = rest.substr(0, rest.find(';'));
    rest.remove_prefix(value.size());
    pair.value = Trimmed(value);
    return pair;
}

std::vector<Pair> SplitPairs(std::string_view text) {
    if (text.find('\0') != text.npos) FailAsMalformed();
    std::vector<Pair> pairs;
    // Skips empty items, so ;;a=1; holds one pair. TakePair shortens text each time, which ends
    // the loop.
    for (size_t start; (start = text.find_first_not_of("; \t\r\n")) != text.npos;) {
        text.remove_prefix(start);
        pairs.push_back(TakePair(text));
    }
    return pairs;
}

Login::Provider ProviderNamed(std::string_view name) {
    const std::string_view withoutVersion = name.substr(0, name.find('.'));
    if (name.empty() || bSameName(withoutVersion, "MSDASQL")) return Login::Provider::Odbc;
    if (bSameName(withoutVersion, "MySQLProv")) return Login::Provider::MySql;
    Fail(adErrProviderNotFound, "The provider is not installed. There are MSDASQL and MySQLProv.");
}

// The library reads the name from the registry, as UTF-16 with its terminator in 256 bytes.
bool bIsTakenForMySql(const std::string& driverName) {
    // 256 bytes hold 128 UTF-16 units, and the terminator takes one.
    constexpr size_t kLongestNameRead = 127;
    return FromUtf8(driverName).size() <= kLongestNameRead && bHolds(driverName, "MySQL") &&
           !bHolds(driverName, "Microsoft Access") && !bHolds(driverName, "SQL Server") &&
           !bHolds(driverName, "Oracle");
}

// The library goes by the provider and the data source of its description, which it writes first. Where
// in doubt a backslash is left a character: a literal may then be wrong, but cannot be broken out of.
bool bDoublesBackslashes(std::span<const Pair> pairs, const Login& login) {
    // The order of the pairs as written decides: Provider=MSDASQL;Data Source=shop can give true,
    // but with User ID between the two the answer is false.
    if (!pairs.empty() && bSameName(pairs.front().key, kProviderKey)) {
        if (pairs.front().isQuoted) return false;
        if (login.provider == Login::Provider::MySql) return true;
        pairs = pairs.subspan(1);
    }
    return login.provider == Login::Provider::Odbc && !pairs.empty() &&
           bSameName(pairs.front().key, kSourceKey) && !pairs.front().isQuoted &&
           bIsTakenForMySql(DataSourceDriverName(pairs.front().value));
}

// The first of several equal keys wins here. For attributes the last one does, as Set replaces:
// UID=a;User ID=b leaves UID as b.
std::string FirstValue(const std::vector<Pair>& pairs, std::string_view key) {
    const auto found =
        std::ranges::find_if(pairs, [&](const Pair& pair) { return bSameName(pair.key, key); });
    return found == pairs.end() ? std::string() : found->value;
}

void AddAttributes(const std::vector<Pair>& pairs, Login& login) {
    for (const Pair& pair : pairs) {
        if (bSameName(pair.key, "Extended Properties")) {
            // Nested pairs are applied at this point, so later pairs of the outer text override
            // them. A provider or source named inside is dropped.
            AddAttributes(SplitPairs(pair.value), login);
        } else if (bSameName(pair.key, "Mode")) {
            login.isReadOnly = bIsAnyOf(pair.value, {"Read", "1"});
        } else if (!bIsAnyOf(pair.key, {kProviderKey, kSourceKey, "Persist Security Info"})) {
            login.attributes.Set(OdbcKeyOf(pair.key), pair.value);
        }
    }
}

}  // namespace

// The result points into the list, so it must not be kept across Set or Remove.
const std::string* Attributes::pFind(std::string_view key) const {
    for (const auto& [name, value] : m_pairs) {
        if (bSameName(name, key)) return &value;
    }
    return nullptr;
}

// Drivers look for the key that names them at the front.
void Attributes::Set(std::string_view key, std::string value) {
    Remove(key);
    m_pairs.emplace(bIsAnyOf(key, {"DSN", "DRIVER"}) ? m_pairs.begin() : m_pairs.end(), key,
                    std::move(value));
}

void Attributes::Remove(std::string_view key) {
    std::erase_if(m_pairs, [&](const auto& pair) { return bSameName(pair.first, key); });
}

std::string Attributes::Effective(const char* key) const {
    // A value set here hides that of the data source even when it is empty, whereas SetDefault
    // replaces an empty one.
    if (const std::string* value = pFind(key)) return *value;
    const std::string* source = pFind("DSN");
    return source ? DataSourceAttribute(*source, key) : std::string();
}

void Attributes::SetDefault(const char* key, std::string value) {
    if (Effective(key).empty()) Set(key, std::move(value));
}

std::string Attributes::Join(const std::function<std::string(const std::string&)>& escape) const {
    std::string text;
    for (const auto& [key, value] : m_pairs) AppendItem(text, key + "=" + escape(value), ";");
    return text;
}

std::string Attributes::InBracesIfNeeded(const std::string& value) {
    const bool isPlain = value.find_first_of(";{}=") == value.npos && Trimmed(value) == value;
    return isPlain ? value : Enclosed(value, '{', '}');
}

Login Login::Parse(std::u16string_view text) {
    const std::string utf8 = ExactUtf8(text);
    const std::vector<Pair> pairs = SplitPairs(utf8);

    Login login;
    login.provider = ProviderNamed(FirstValue(pairs, kProviderKey));
    login.source = FirstValue(pairs, kSourceKey);
    // Reads login.provider, so it has to follow the assignment above.
    login.doublesBackslashes = bDoublesBackslashes(pairs, login);
    AddAttributes(pairs, login);
    if (login.provider == Provider::Odbc && !login.source.empty()) login.attributes.Set("DSN", login.source);
    // A data source names its own driver, and with DRIVER gone Effective("Driver") looks it up
    // there.
    if (login.attributes.pFind("DSN")) login.attributes.Remove("DRIVER");
    return login;
}

}  // namespace zdoldb::odbc
