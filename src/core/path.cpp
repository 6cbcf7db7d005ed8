/*
 * Turns paths into the form that Windows' file functions take, and cuts them into parts.
 * `CNatLongPath` has the system resolve a path and passes the result to `LongPathForm`; the other
 * functions only inspect text and do not touch the disk.
 */
#include "core/path.h"

#include <algorithm>

#include "platform/file.h"

namespace zdoldb {
namespace {

constexpr TextView kSeparators = u"\\/";
constexpr TextView kNetworkStart = uR"(\\)";
constexpr TextView kDeviceStart = uR"(\\.\)";
constexpr TextView kLongStart = uR"(\\?\)";
constexpr TextView kLongNetworkStart = uR"(\\?\UNC\)";
constexpr size_t kDriveLength = 2;

bool bStartsWithDrive(TextView path) { return path.size() >= kDriveLength && path[kDriveLength - 1] == u':'; }

// The length of the drive, or of the server and the share.
size_t nRootLength(TextView path) {
    // For "\\server\share\dir" the server ends at index 8 and the share at 14, so the root has 14
    // units. With nothing after the share, `std::min` makes the whole path the root.
    if (bStartsWithDrive(path)) return kDriveLength;
    if (!path.starts_with(kNetworkStart) && !path.starts_with(u"//")) return 0;
    const size_t serverEnd = path.find_first_of(kSeparators, kNetworkStart.size());
    if (serverEnd == kNotFound) return 0;
    return std::min(path.find_first_of(kSeparators, serverEnd + 1), path.size());
}

}  // namespace

bool CNatLongPath::bSetFullPath(TextView path, PathKind kind) {
    // The copy comes first, so a failed resolution leaves the given path in place.
    m_text = path;
    const std::u16string fullPath = FullPathOf(m_text.psz());
    if (fullPath.empty()) return false;
    m_text = LongPathForm(fullPath, kind);
    return true;
}

CNatString LongPathForm(TextView fullPath, PathKind kind) {
    const size_t limit = kind == PathKind::Directory ? kMaxShortDirectoryPath : kMaxShortFilePath;
    if (fullPath.size() <= limit || fullPath.starts_with(kLongStart)) return fullPath;
    // Device paths also start with two backslashes, so they must be tested before network paths.
    // "\\server\share" becomes "\\?\UNC\server\share".
    if (fullPath.starts_with(kDeviceStart)) return Concat(kLongStart, fullPath.substr(kDeviceStart.size()));
    if (fullPath.starts_with(kNetworkStart))
        return Concat(kLongNetworkStart, fullPath.substr(kNetworkStart.size()));
    return bStartsWithDrive(fullPath) ? Concat(kLongStart, fullPath) : CNatString(fullPath);
}

bool bIsNetworkPath(TextView fullPath) {
    if (fullPath.starts_with(kLongStart)) return fullPath.starts_with(kLongNetworkStart);
    return fullPath.starts_with(kNetworkStart);
}

PathParts SplitPath(TextView path) {
    if (path.size() > kMaxShortFilePath) return {};
    const TextView rest = path.substr(nRootLength(path));
    // Without a separator the not-found value plus 1 wraps to 0, which makes the directory empty.
    const TextView directory = rest.substr(0, rest.find_last_of(kSeparators) + 1);
    const TextView name = rest.substr(directory.size());
    // "a.tar.gz" gives ".tar.gz"; a name without a dot gives an empty view at its end.
    return {directory, name.substr(std::min(name.find(u'.'), name.size()))};
}

}  // namespace zdoldb
