// The toolchain's Windows headers, without the macros that would rename our members.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include <windows.h>

#include <ole2.h>

// Each of these picks a function's 8-bit or UTF-16 form. We call the UTF-16 forms by name.
#undef CompareString
#undef CopyFile
#undef CreateDirectory
#undef CreateFile
#undef DeleteFile
#undef FindText
#undef FormatMessage
#undef GetClassName
#undef GetCurrentTime
#undef GetMessage
#undef GetObject
#undef GetProp
#undef GetUserName
#undef LoadLibrary
#undef LoadString
#undef MoveFile
#undef ReplaceFile
#undef ReplaceText
#undef SetProp
#undef Yield
