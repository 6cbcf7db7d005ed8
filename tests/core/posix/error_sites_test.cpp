// The debug line of an error names a unit and a site within it, and the runtime shows both: two places of
// one unit that raise at the same site cannot be told apart. This reads the library's sources as they
// stand, so it runs where they are, on Linux.
#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace zdoldb {
namespace {

namespace fs = std::filesystem;

// The macro must name the folder that holds `core/error_ids.h`, since that file and the names in
// `kUnitOfFile` are resolved from it.
const fs::path kSources = ZDOLDB_SOURCES;

// The files whose sites go to a helper of another file, which names the unit. Any other file names its
// unit itself, in the statement of the site or once in the file or in its header.
const std::pair<const char*, const char*> kUnitOfFile[] = {
    {"engine/file/data_file", "DataFile"},
    {"component/table_operations.cpp", "TableObject"},
    {"sql/connection_values.cpp", "Connection"},
    {"sql/query/expression_translator.cpp", "Dialect"},
    {"oledb/ado/connection_schemas.cpp", "AdoConnection"},
    {"oledb/ado/field_values.cpp", "AdoField"},
    {"oledb/ado/recordset_open.cpp", "AdoRecordset"},
    {"oledb/adox/new_column.cpp", "AdoxTable"},
};

// Places that raise at one site on purpose: each reports the same error in the same words.
struct SharedSite {
    // Must be spelled as in `enum class Unit`: the test looks it up with `at`, which throws for a
    // name it does not have.
    const char* unit;
    uint32_t site;
    // For the reader of the table; the test goes by unit and site alone.
    const char* why;
};
// An entry stays valid only while its site is found at two or more places. When one of two goes,
// the test fails until the entry is removed.
const SharedSite kSharedSites[] = {
    {"TransactionLevel", 2, "a named transaction that is not open, to commit or to roll back"},
    {"DataFile", 2, "a saved position that is unknown or has no browse, to restore a browse"},
    {"DataFile", 4, "no current record, to save the file's position or to restore it"},
    {"DataFile", 28, "a browse that cannot seek again, whether it moves or seeks"},
    {"Statement", 3, "no current record to write, whether the record or its condition is missing"},
    {"Statement", 5, "nothing to execute, whether there is no text or no kind of statement"},
    {"Value", 3, "a value that cannot be stored as the item's type, wherever it comes from"},
    {"AdoxTable", 17, "the table object that cannot be made, as a fault or as a refusal"},
    {"AdoCommand", 10, "a parameter that does not take its value, when it is made or when it is refilled"},
    {"AdoRecordset", 31, "a field that cannot be found, whether ADO fails or does not have it"},
    {"AdoField", 22, "a long field that is no byte array, whatever the provider answers"},
    {"AdoField", 30, "a long field that cannot be read, whether its size or its bytes fail"},
    {"OleDbCursor", 0, "a cursor whose recordset is not open, to read"},
    {"OleDbCursor", 1, "a cursor whose recordset is not open, to update"},
    {"OleDbCursor", 3, "a cursor whose recordset is not open, to delete"},
    {"OleDbColumnBuffer", 1, "a value that cannot be read as the column's variant"},
    {"OleDbColumnBuffer", 6, "a value that cannot be written as the column's variant"},
};

// Where a site was found, as a path relative to the sources and a line counted from 1, for the
// failure messages.
struct Place {
    std::string file;
    size_t line;
};

// Blanks each comment to the end of its line, so that examples in comments are not sites.
std::string WithoutComments(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Starts afresh on each line, so a literal that spans lines is not followed into the next
        // one.
        bool quoted = false;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            // An escaped quote does not end a literal: in `"a\"//b"` the slashes are still quoted
            // and stay.
            if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
            if (!quoted && line[i] == '/' && line[i + 1] == '/') {
                line.erase(i);
                break;
            }
        }
        // The line break is put back even when the rest of the line is gone, so that line numbers
        // counted in the result are those of the file.
        out += line + '\n';
    }
    return out;
}

// Gives the names without the `Unit::` before them. As a set it counts a repeated name once, which
// lets callers ask whether exactly one unit is named.
std::set<std::string> UnitsNamedIn(const std::string& text) {
    static const std::regex kUnit(R"(\bUnit::(\w+))");
    std::set<std::string> units;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kUnit); it != std::sregex_iterator();
         ++it) {
        units.insert((*it)[1]);
    }
    return units;
}

// Reads the enumerators as text, from `enum class Unit` to the first `};` after it, so those of
// other enums are left out. An enumerator is seen only when written with its number and a comma,
// as in `Name = 12,`.
std::map<std::string, uint32_t> ReadUnitNumbers() {
    const std::string header = ReadWholeFile(kSources / "core/error_ids.h");
    const size_t begin = header.find("enum class Unit");
    const std::string body = header.substr(begin, header.find("};", begin) - begin);
    static const std::regex kEnumerator(R"((\w+) = (\d+),)");
    std::map<std::string, uint32_t> numbers;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), kEnumerator); it != std::sregex_iterator();
         ++it) {
        numbers[(*it)[1]] = static_cast<uint32_t>(std::stoul((*it)[2]));
    }
    return numbers;
}

// Tells the unit for sites whose own statement names none. The table goes first; otherwise the
// file, together with its header if it is a `.cpp`, must name exactly one unit. With none or
// several there is no answer, and such a site is reported as unknown.
std::optional<std::string> UnitOfFile(const std::string& relative, const std::string& text,
                                      const fs::path& path) {
    for (const auto& [prefix, unit] : kUnitOfFile) {
        // The entries are prefixes, so `engine/file/data_file` covers both a `data_file.h` and a
        // `data_file_x.cpp`.
        if (relative.starts_with(prefix)) return unit;
    }
    std::set<std::string> units = UnitsNamedIn(text);
    if (fs::path header = fs::path(path).replace_extension(".h");
        path.extension() == ".cpp" && exists(header)) {
        units.merge(UnitsNamedIn(WithoutComments(ReadWholeFile(header))));
    }
    if (units.size() == 1) return *units.begin();
    return std::nullopt;
}

// Every site of the library, by unit number and site number.
struct SiteScan {
    std::map<std::pair<uint32_t, uint32_t>, std::vector<Place>> places;
    std::vector<std::string> unknown;  // sites whose unit the scan cannot tell
};

// Goes through the `.cpp` and `.h` files below the sources and files each site under its unit and
// number. The comments are blanked before either is searched for.
SiteScan ScanSites(const std::map<std::string, uint32_t>& unitNumbers) {
    // Matches `Site{3}` as well as a named `Site kMissing{3}`. The number must be written as
    // digits, since the scan does not evaluate constants.
    static const std::regex kSite(R"(\bSite(?:\s+k\w+)?\s*\{\s*(\d+)\s*\})");
    SiteScan scan;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSources)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".cpp" && path.extension() != ".h") continue;
        const std::string relative = path.lexically_relative(kSources).generic_string();
        const std::string text = WithoutComments(ReadWholeFile(path));
        const std::optional<std::string> fileUnit = UnitOfFile(relative, text, path);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kSite); it != std::sregex_iterator();
             ++it) {
            const size_t at = static_cast<size_t>(it->position());
            const size_t line = static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
            // The statement around the site lies between the nearest semicolons. With none before
            // it, `begin` is `npos` and `end - begin` wraps to `end + 1`, which still covers the
            // statement from the start of the file.
            const size_t begin = text.rfind(';', at);
            const size_t end = text.find(';', at);
            const std::set<std::string> named =
                UnitsNamedIn(text.substr(begin == std::string::npos ? 0 : begin, end - begin));
            // One unit named in the statement wins over that of the file; two or more leave it
            // open which one the site belongs to.
            const std::optional<std::string> unit = named.size() == 1 ? std::optional(*named.begin())
                                                    : named.empty()   ? fileUnit
                                                                      : std::nullopt;
            const Place place{relative, line};
            if (!unit || !unitNumbers.contains(*unit)) {
                scan.unknown.push_back(relative + ":" + std::to_string(line));
                continue;
            }
            scan.places[{unitNumbers.at(*unit), static_cast<uint32_t>(std::stoul((*it)[1]))}].push_back(
                place);
        }
    }
    return scan;
}

TEST(ErrorSites, NoTwoPlacesOfOneUnitShareASiteUnlessTheyMeanTo) {
    const std::map<std::string, uint32_t> unitNumbers = ReadUnitNumbers();
    // If the enum could not be read, the map would be empty and each site would be reported as
    // unknown; this stops with the real cause.
    ASSERT_TRUE(unitNumbers.contains("DataFile"));
    const SiteScan scan = ScanSites(unitNumbers);
    // Stops a scan that found too little, for instance because the folder or the pattern no longer
    // fits, before its result is taken for an answer.
    ASSERT_GT(scan.places.size(), 200u);
    EXPECT_THAT(scan.unknown, testing::IsEmpty()) << "say in kUnitOfFile which unit these sites are of";

    std::set<std::pair<uint32_t, uint32_t>> shared;
    for (const SharedSite& site : kSharedSites) shared.insert({unitNumbers.at(site.unit), site.site});
    for (const auto& [key, places] : scan.places) {
        if (places.size() < 2) continue;
        // `erase` returns 1 for a listed pair and also ticks it off, so what remains in `shared`
        // after the loop is listed without being found twice.
        if (shared.erase(key)) continue;
        std::string where;
        for (const Place& place : places) where += " " + place.file + ":" + std::to_string(place.line);
        ADD_FAILURE() << "unit " << key.first << " raises at site " << key.second << " in" << where;
    }
    for (const auto& [unit, site] : shared) {
        ADD_FAILURE() << "unit " << unit << " site " << site << " is listed as shared but is raised once";
    }
}

}  // namespace
}  // namespace zdoldb
