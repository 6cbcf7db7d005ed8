// File paths.
#pragma once

#include <cstddef>

#include "core/text.h"

namespace zdoldb {

// The longest paths that Windows takes without the prefix \\?\.
inline constexpr size_t kMaxShortFilePath = 260;
inline constexpr size_t kMaxShortDirectoryPath = 247;

enum class PathKind { File, Directory };

// A path that the file functions accept whatever its length.
class CNatLongPath {
public:
    // Resolves `path` against the current directory. When the system cannot, it keeps `path` as it is
    // and answers false. `path` may be the object's own text.
    bool bSetFullPath(TextView path, PathKind kind = PathKind::File);

    const CNatString& text() const { return m_text; }

private:
    CNatString m_text;
};

// A full path as the file functions need it: one of Windows that is too long gets its prefix.
CNatString LongPathForm(TextView fullPath, PathKind kind);

// Whether a full path names a server.
bool bIsNetworkPath(TextView fullPath);

// Views into the path that was split.
struct PathParts {
    TextView directory;  // without the drive or the share, with the last separator
    TextView extension;  // from the first dot of the file name
};

// Both parts are empty for a path longer than `kMaxShortFilePath`.
PathParts SplitPath(TextView path);

inline TextView pszPathExtension(TextView path) { return SplitPath(path).extension; }

}  // namespace zdoldb
