// What a value needs to know of its connection.
#pragma once

#include "core/code_page.h"
#include "core/error_info.h"
#include "core/ref.h"

namespace zdoldb {

// The base of the connection. A value holds a reference to it, and has it describe itself in errors.
class CNatValueContext : public CNatRefCounted, public IErrorContext {
public:
    // The code page of the runtime's 8-bit text.
    virtual CodePage nGetHostCodePage() const = 0;

    // Whether a decimal takes the precision of the database's column when its item gives none, as it
    // does on SQL Server.
    virtual bool bColumnShapesDecimals() const = 0;
};

}  // namespace zdoldb
