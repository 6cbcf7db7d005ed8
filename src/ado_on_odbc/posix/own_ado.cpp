/*
 * Hands on the ids and factories of the classes served over ODBC, and the driver name of a data
 * source.
 */
#include "platform/posix/own_ado.h"

#include "ado_on_odbc/classes.h"
#include "ado_on_odbc/odbc/configuration.h"

namespace zdoldb {

std::vector<ServedComClass> OwnAdoClasses() {
    std::vector<ServedComClass> classes;
    for (const auto& [id, factory] : odbc::ServedClasses()) classes.push_back({id, factory});
    return classes;
}

std::string OwnAdoDataSourceDriver(const std::string& source) { return odbc::DataSourceDriverName(source); }

}  // namespace zdoldb
