// Writing the name of a table or a column into SQL, so that it can be nothing but a name.
#pragma once

#include "core/text.h"
#include "sql/dbms_kind.h"

namespace zdoldb {

// The quotes that the provider gives. Both are empty when it gives none.
struct IdentifierQuotes {
    CNatString opening;
    CNatString closing;
};

// The name in the provider's quotes, with each closing quote in it doubled. A name that starts with
// the opening quote stays as it is when it is a well-formed chain such as [dbo].[T].
//
// On Oracle, where quotes make case matter, and without the provider's quotes, every well-formed chain
// stays unless `bNeedsQuoting` says otherwise, and the quotes are ". MySQL, which reads "…" as a text,
// writes backquotes there.
CNatString QuoteIdentifier(TextView name, const IdentifierQuotes& quotes, DbmsKind kind);

// The rule of a database whose names go unquoted where they can: the name holds a blank, a degree sign
// or a hyphen, starts with an underscore or is reserved. Never a name that starts with " or [.
bool bNeedsQuoting(TextView name);
bool bIsReservedName(TextView name);

// Whether the text is only names, plain or quoted, with blanks, dots and commas between them.
bool bHoldsOnlyNames(TextView text, const IdentifierQuotes& quotes, DbmsKind kind);

}  // namespace zdoldb
