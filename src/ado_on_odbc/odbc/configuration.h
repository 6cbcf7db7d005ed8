// The ODBC configuration of the user and of the system. What is not there is an empty text.
#pragma once

#include <string>
#include <vector>

namespace zdoldb::odbc {

std::string DataSourceAttribute(const std::string& source, const char* key);

// The name of a data source's driver: its entry in the list of data sources, or else its own "Driver".
std::string DataSourceDriverName(const std::string& source);

// The file name of a driver's library. `driver` is the name that it is installed under, or its path.
std::string DriverFileName(const std::string& driver);

std::vector<std::string> InstalledDrivers();

}  // namespace zdoldb::odbc
