// Reaching a database through the class that knows its driver.
#pragma once

#include "ado_on_odbc/drivers/driver.h"
#include "ado_on_odbc/drivers/login.h"

namespace zdoldb::odbc {

// Never creates the database.
std::unique_ptr<Driver> Connect(const Login& login);

// Never touches a database that exists.
void CreateDatabase(const Login& login);

std::unique_ptr<Driver> ConnectSqlite(Login login);
void CreateSqliteDatabase(const Login& login);

bool bIsMariaDbDriver(std::string_view fileName);
std::unique_ptr<Driver> ConnectMariaDb(Login login);
void CreateMariaDbDatabase(Login login);

// A database that is known by its product's name, on a link that is open.
std::unique_ptr<Driver> ConnectedPostgreSql(std::shared_ptr<Link> link, const DatabaseFacts& facts);

}  // namespace zdoldb::odbc
