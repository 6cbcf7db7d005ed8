#include "bench/instructions.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "host/runtime.h"

namespace zdoldb::bench {
namespace {

constexpr std::string_view kAdoFolder = "src/ado_on_odbc/";
constexpr std::string_view kAdoNamespace = "zdoldb::odbc::";
constexpr std::string_view kInstructionEvent = "Ir";

bool bContains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }

// The names of one kind of position, which a file may give once in full and then by number alone.
class Names {
public:
    // Of `(7) name`, `(7)` or `name`.
    const std::string& Take(std::string_view text) {
        if (!text.starts_with('(')) return m_uncompressed = text;
        const size_t close = text.find(')');
        if (close == text.npos) throw std::runtime_error("A name in the counts has no closing parenthesis");
        const std::string number(text.substr(1, close - 1));
        std::string& name = m_names[number];
        if (const size_t start = text.find_first_not_of(' ', close + 1); start != text.npos) {
            name = text.substr(start);
        }
        return name;
    }

private:
    std::map<std::string, std::string> m_names;
    std::string m_uncompressed;
};

// Where the cost lines that follow were spent, and whether that is the library's own code.
class Place {
public:
    void Object(const std::string& name) {
        m_inLibrary = std::filesystem::path(name).filename() == kLibraryFile;
    }

    // A function starts in the file that is current, and its inlined code may lie in others. One of the
    // standard library's templates is our ADO's where it is made for our ADO's types.
    void Function(const std::string& name) {
        m_functionInAdo = m_fileInAdo || bContains(name, kAdoNamespace);
    }
    void File(const std::string& name) { m_fileInAdo = bContains(name, kAdoFolder); }

    bool bOwn() const { return m_inLibrary && !m_functionInAdo && !m_fileInAdo; }

private:
    inline static const std::string kLibraryFile = std::string("lib") + host::kLibraryName + ".so";

    bool m_inLibrary = false;
    bool m_fileInAdo = false;
    bool m_functionInAdo = false;
};

bool bIsCostLine(std::string_view line) {
    return !line.empty() && (std::isdigit(static_cast<unsigned char>(line.front())) || line.front() == '+' ||
                             line.front() == '-' || line.front() == '*');
}

std::vector<std::string> WordsOf(std::string_view text) {
    std::istringstream words{std::string(text)};
    std::vector<std::string> all;
    for (std::string word; words >> word;) all.push_back(word);
    return all;
}

int64_t nInstructionsOf(std::string_view line, size_t positions) {
    std::istringstream fields{std::string(line)};
    std::string field;
    for (size_t skipped = 0; skipped < positions; ++skipped) fields >> field;
    int64_t instructions = 0;
    fields >> instructions;
    return instructions;
}

}  // namespace

InstructionCounter::InstructionCounter() {
    const char* outFile = std::getenv("ZDOLDB_CALLGRIND_OUT");
    if (!outFile)
        throw std::runtime_error("Instructions are counted under callgrind: run scripts/bench instructions");
    m_outFile = outFile;
}

// Callgrind's options name it: it counts inside it alone, and writes its counts out as it returns.
extern "C" [[gnu::noipa]] void zdoldb_counted_work(const Work* work) { (*work)(); }

int64_t InstructionCounter::nOwnInstructions(const Work& work) {
    zdoldb_counted_work(&work);
    const std::filesystem::path counts = m_outFile + "." + std::to_string(++m_part);
    if (!std::filesystem::exists(counts)) {
        throw std::runtime_error("Callgrind has written no counts to " + counts.string());
    }
    const int64_t instructions = nOwnInstructionsIn(counts);
    std::filesystem::remove(counts);
    return instructions;
}

int64_t nOwnInstructionsIn(const std::filesystem::path& counts) {
    std::ifstream file(counts);
    if (!file) throw std::runtime_error("The counts cannot be read from " + counts.string());

    Names objects, files, functions;
    Place place;
    size_t positions = 1;
    bool events = false;
    bool callCost = false;  // the line after `calls=` is what the call cost, inside the function it calls
    int64_t own = 0;
    for (std::string text; std::getline(file, text);) {
        const std::string_view line = text;
        std::string_view rest;
        const auto key = [&](std::string_view name) {
            if (!line.starts_with(name)) return false;
            rest = line.substr(name.size());
            return true;
        };
        if (bIsCostLine(line)) {
            if (!callCost && place.bOwn()) own += nInstructionsOf(line, positions);
            callCost = false;
        } else if (key("calls=")) {
            callCost = true;
        } else if (key("ob=")) {
            place.Object(objects.Take(rest));
        } else if (key("fl=") || key("fi=") || key("fe=")) {
            place.File(files.Take(rest));
        } else if (key("fn=")) {
            place.Function(functions.Take(rest));
        } else if (key("cob=")) {
            objects.Take(rest);
        } else if (key("cfi=") || key("cfl=")) {
            files.Take(rest);
        } else if (key("cfn=")) {
            functions.Take(rest);
        } else if (key("positions:")) {
            // One for `positions: line`, two for `positions: instr line`.
            positions = WordsOf(rest).size();
        } else if (key("events:")) {
            const std::vector<std::string> names = WordsOf(rest);
            if (names.empty() || names.front() != kInstructionEvent) {
                throw std::runtime_error("The counts in " + counts.string() +
                                         " do not begin with instructions");
            }
            events = true;
        }
    }
    if (!events) throw std::runtime_error("The counts in " + counts.string() + " name no events");
    return own;
}

}  // namespace zdoldb::bench
