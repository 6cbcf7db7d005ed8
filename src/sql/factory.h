// How SQL code makes the objects that have a form of the provider's own.
#pragma once

#include "core/ref.h"

namespace zdoldb {

class CNatConnection;
class CNatSqlText;
class CNatSqlResult;

// The component implements this. Neither operation answers null.
class ISqlFactory {
public:
    virtual Ref<CNatSqlText> piCreateSqlDialect(CNatConnection& connection) = 0;
    virtual Ref<CNatSqlResult> piCreateResult(CNatConnection& connection) = 0;

protected:
    ~ISqlFactory() = default;
};

// The current component's factory, or null when there is no component.
inline ISqlFactory* gpSqlFactory = nullptr;

}  // namespace zdoldb
