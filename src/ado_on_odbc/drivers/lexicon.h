// How a database tells names, texts and comments from the rest of a statement.
#pragma once

#include <string_view>

namespace zdoldb::odbc {

struct Lexicon {
    std::string_view nameQuotes = "\"";  // the marks that open a name; any other quote opens a text
    bool hasBackslashEscapes = false;
    bool hasMySqlComments = false;  // "#", "--" only before a blank, and "/*!", whose content counts
};

}  // namespace zdoldb::odbc
