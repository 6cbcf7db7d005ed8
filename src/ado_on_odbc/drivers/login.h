// An ADO connection string, read and put in ODBC's terms.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ado_on_odbc/odbc/link.h"

namespace zdoldb::odbc {

// The keys and raw values of an ODBC connection string. Keys are compared in any case.
class Attributes {
public:
    const std::string* pFind(std::string_view key) const;
    void Set(std::string_view key, std::string value);
    void Remove(std::string_view key);

    // The value given here, or else by the data source, or else an empty text.
    std::string Effective(const char* key) const;
    void SetDefault(const char* key, std::string value);

    // The connection string, with each value as `escape` writes it.
    std::string Join(const std::function<std::string(const std::string&)>& escape = InBracesIfNeeded) const;
    static std::string InBracesIfNeeded(const std::string& value);

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
};

struct Login {
    enum class Provider { Odbc, MySql };

    Provider provider = Provider::Odbc;
    std::string source;  // a data source's name, or for `MySql` a server or the path of its socket
    Attributes attributes;
    Timeouts timeouts;
    bool isReadOnly = false;

    // Whether the library takes this database for MySQL, and so doubles the backslashes in its literals.
    bool doublesBackslashes = false;

    // No failure shows any part of `text`, which may hold a password.
    static Login Parse(std::u16string_view text);
};

}  // namespace zdoldb::odbc
