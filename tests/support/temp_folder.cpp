/*
 * Creates a folder under a random name, reads and writes files in it as plain bytes, and removes
 * it when the object goes.
 */
#include "tests/support/temp_folder.h"

#include <fstream>
#include <iterator>
#include <random>

namespace zdoldb {

namespace fs = std::filesystem;

TempFolder::TempFolder(const fs::path& parent) {
    std::random_device random;
    // `create_directory` answers false for a folder that exists already, and another number is
    // drawn; a real failure, such as a missing parent, throws and so ends the loop.
    do {
        m_path = parent / ("zdoldb-" + std::to_string(random()));
    } while (!fs::create_directory(m_path));
}

TempFolder::~TempFolder() {
    // Without the error code `remove_all` could throw, which would end the program from a
    // destructor.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::u16string TempFolder::PathOf(std::u16string_view name) const {
    return (m_path / name).make_preferred().u16string();
}

std::u16string TempFolder::Write(std::u16string_view name, std::string_view bytes) const {
    std::ofstream(m_path / name, std::ios::binary) << bytes;
    return PathOf(name);
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string TempFolder::Read(std::u16string_view name) const { return ReadWholeFile(m_path / name); }

bool TempFolder::bHolds(std::u16string_view name) const { return fs::exists(m_path / name); }

}  // namespace zdoldb
