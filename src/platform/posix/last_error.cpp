/*
 * Keeps one error code for each thread, so threads never overwrite each other's.
 */
#include "platform/win32.h"

namespace {

thread_local DWORD gnLastError = ERROR_SUCCESS;

}  // namespace

DWORD GetLastError() { return gnLastError; }

void SetLastError(DWORD code) { gnLastError = code; }
