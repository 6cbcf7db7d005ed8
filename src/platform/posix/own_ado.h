// What the platform on Linux asks of our own ADO, which is linked beside it and defines these. The platform
// includes nothing above it, so it declares here what it needs.
#pragma once

#include <string>
#include <vector>

#include "platform/posix/com_api.h"

namespace zdoldb {

struct ServedComClass {
    CLSID id;
    ComFactory factory;
};

// The classes that `CoCreateInstance` makes, under the ids that the library creates them by.
std::vector<ServedComClass> OwnAdoClasses();

// The name of a data source's driver in the ODBC configuration of the user or of the system, which stands
// for the registry's list of data sources. Empty when the data source is not there.
std::string OwnAdoDataSourceDriver(const std::string& source);

}  // namespace zdoldb
