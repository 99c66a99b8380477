#pragma once

#include <cstddef>
#include <cstdint>
#include "GenericPlatform/GenericPlatform.h"

// Fixed-size integer names of the engine.
using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using SIZE_T = std::size_t;
using SSIZE_T = std::ptrdiff_t;
using UPTRINT = std::uintptr_t;
using PTRINT = std::intptr_t;
using TYPE_OF_NULLPTR = decltype(nullptr);

// Character types: wide characters are UTF-16 code units, as on the engine's non-Windows builds.
using ANSICHAR = char;
typedef FGenericPlatformTypes::UTF8CHAR UTF8CHAR;
using TCHAR = char16_t;
using WIDECHAR = char16_t;
using UTF16CHAR = char16_t;
using UTF32CHAR = char32_t;
using TYPE_OF_NULLPTR = decltype(nullptr);

#define TEXT_PASTE(x) u##x
#define TEXT(x) TEXT_PASTE(x)

#define FORCEINLINE inline
#define FORCENOINLINE __attribute__((noinline))
#define UE_NODISCARD [[nodiscard]]
#define LINE_TERMINATOR TEXT("\n")
#define LINE_TERMINATOR_ANSI "\n"
// The editor this stands in for runs on macOS, the plug-in's only platform: code that branches on the platform
// takes the Mac's branch here too, so the tests run what the Mac build runs.
#define PLATFORM_LINUX 0
#define PLATFORM_MAC 1
#define PLATFORM_WINDOWS 0
#define WITH_EDITOR 1
#define WITH_EDITORONLY_DATA 1
#define UE_BUILD_SHIPPING 0
// The modules are built with hidden symbols; what a module exports carries its "<MODULE>_API" macro, which is
// DLLEXPORT inside the module and DLLIMPORT outside it (both default visibility, as on the Mac).
#define DLLEXPORT __attribute__((visibility("default")))
#define DLLIMPORT __attribute__((visibility("default")))
// What the stand-in exports beyond the engine, for its own programs, tools and tests only. The plug-in's modules
// see it hidden, so that a use there fails to link as a use of anything else the engine does not export.
#ifndef ORLIX_STANDIN_API
#define ORLIX_STANDIN_API DLLEXPORT
#endif

enum EForceInit { ForceInit, ForceInitToZero };
enum ENoInit { NoInit };
