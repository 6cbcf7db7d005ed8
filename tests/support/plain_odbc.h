// A connection that goes straight to the driver, so that a test can set tables up and read them back
// without the code that it tests. Texts are UTF-8. A failure throws `std::runtime_error`.
#pragma once

#include <string>
#include <vector>

namespace zdoldb::test {

// Every value as a text: NULL is "NULL", and bytes are upper-case hexadecimal digits.
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

class PlainOdbc {
public:
    explicit PlainOdbc(const std::string& connectionString);
    PlainOdbc(const PlainOdbc&) = delete;
    PlainOdbc& operator=(const PlainOdbc&) = delete;
    ~PlainOdbc();

    // Runs one statement, with a text for each of its "?" markers, and answers its rows, if any.
    Rows Run(const std::string& sql, const Row& parameters = {});

    // The `SQLHDBC`.
    void* handle() const { return m_connection; }

private:
    void Free();

    void* m_environment = nullptr;
    void* m_connection = nullptr;
};

}  // namespace zdoldb::test
