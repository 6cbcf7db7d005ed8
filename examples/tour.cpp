// A tour of the library. Its argument is a SQLite file, which may be empty.
#include <iostream>

#include "host/client/client.h"
#include "platform/utf8.h"

using namespace zdoldb;
using namespace zdoldb::host;

// Create replaces a table of the same name, so the tour can run again on the same file. PlainSql
// reads the rows that are left here.
void Tour(Connection& db) {
    // clang-format off
    Table products = db.Create(TableBuilder(u"products")
        .Column(u"id", ColumnType::AutoId32).PrimaryKey()
        .Column(u"name", ColumnType::UnicodeText, 40).NotNull().UniqueKey()
        .Column(u"shelf", ColumnType::UnicodeText, 20).DuplicateKey()
        .Column(u"stock", ColumnType::Int32).DuplicateKey()
        .Build());
    // clang-format on
    const auto show = [&] { std::cout << "  " << products[u"name"] << ": " << products[u"stock"] << "\n"; };

    db.Begin();
    products.Add({{u"name", u"Tea"}, {u"shelf", u"drinks"}, {u"stock", 40}});
    products.Add({{u"name", u"Crème brûlée"}, {u"shelf", u"desserts"}, {u"stock", 6}});
    products.Add({{u"name", u"Coffee"}, {u"shelf", u"drinks"}, {u"stock", 25}});
    db.Commit();
    std::cout << "Added " << products.Count() << " products; the last got id " << products[u"id"] << ".\n";

    std::cout << "Browse by name:\n";
    Browse byName = products.By(u"name");
    // Moving the browse moves the table's record, which is why `show` reads its fields from
    // `products`.
    for (bool more = byName.First(); more; more = byName.Next()) show();

    std::cout << "Search for a name that starts with \"Cr\", and sell one:\n";
    // Match::Prefix finds "Crème brûlée" and its stock goes from 6 to 5. A miss would also land on
    // some record, so the sale depends on the answer.
    if (byName.Find(u"Cr", Match::Prefix)) products.Modify({{u"stock", products[u"stock"].AsInteger() - 1}});
    show();

    std::cout << "Filter on a stock from 10 to 50:\n";
    Browse byStock = products.By(u"stock");
    // Both ends are included unless a Bound says otherwise. Coffee with 25 comes first, then Tea
    // with 40; the 5 desserts left fall outside.
    byStock.Filter({10}, {50});
    for (bool more = byStock.First(); more; more = byStock.Next()) show();

    std::cout << "Query, rewritten for this database:\n";
    Table shelves = db.Select(u"SELECT shelf, SUM(stock) AS total FROM products GROUP BY shelf");
    Browse byTotal = shelves.By(u"total");
    // Walking back from the last total puts the largest first: drinks with 40 + 25 = 65, then
    // desserts with 5.
    for (bool more = byTotal.Last(); more; more = byTotal.Previous()) {
        std::cout << "  " << shelves[u"shelf"] << ": " << shelves[u"total"] << "\n";
    }

    try {
        products.Add({{u"name", u"Tea"}});
    } catch (const Error& error) {
        // The unique key on the name must refuse this row. Any other error is unexpected and goes
        // on to `main`.
        if (error.code != ErrorCode::DuplicateKey) throw;
        std::cout << "A second Tea is refused: its " << error.item << " is taken.\n";
    }
}

void PlainSql(SqlConnection& sql) {
    // The value travels apart from the text, in place of the question mark. Result columns are
    // counted from 1.
    SqlResult rows = sql.Execute(u"SELECT id, name FROM products WHERE shelf = ? ORDER BY id", {u"drinks"});
    std::cout << "Plain SQL with a parameter:\n";
    while (rows.Next()) std::cout << "  " << rows.Text(1) << " " << rows.Text(2) << "\n";
}

int main(int argc, char** argv) try {
    if (argc != 2) throw std::invalid_argument("Usage: tour FILE");
    // The library quotes the file's name, so that it stays one whatever it holds.
    const ConnectionParameters sqlite = {
        .provider = u"MSDASQL", .database = FromUtf8(argv[1]), .extendedInfo = u"Driver=SQLite3"};

    // Locals are destroyed in reverse order, so the connections close before the client goes, and
    // the client before the runtime.
    const Runtime runtime;  // loads the library by name
    Client client(runtime);
    Connection db = client.Connect(sqlite);
    Tour(db);
    SqlConnection sql = client.ConnectSql(sqlite);
    PlainSql(sql);
} catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
}
