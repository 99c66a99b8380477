#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include <cstdarg>

namespace UE::Core::Private
{
	/**
	 * Formats the arguments of a C variadic call as FString::Printf formats typed ones, each read as its conversion
	 * says (the format was checked against the call's arguments where it was written).
	 */
	FString FormatVarArgs(const TCHAR* Fmt, va_list Args);
}
