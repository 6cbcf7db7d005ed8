// A folder for a test's files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zdoldb {

// The whole of a file, past the library, through the standard one; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// New and empty; it is deleted with all it holds.
class TempFolder {
public:
    TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}
    explicit TempFolder(const std::filesystem::path& parent);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::u16string PathOf(std::u16string_view name) const;

    // Past the library, through the standard one. `Write` answers the file's path.
    std::u16string Write(std::u16string_view name, std::string_view bytes) const;
    std::string Read(std::u16string_view name) const;
    bool bHolds(std::u16string_view name) const;

private:
    std::filesystem::path m_path;
};

}  // namespace zdoldb
