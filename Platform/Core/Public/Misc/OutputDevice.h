/*
 * Declares the abstract receiver of log lines: a concrete device must implement Serialize, while
 * Flush and TearDown do nothing unless overridden.
 */
#pragma once

#include "CoreTypes.h"
#include "Logging/LogVerbosity.h"
#include "String/FormatStringSan.h"

// Declared ahead because the class uses these types only by reference, which needs no full
// definition.
class FName;
class FString;

class FOutputDevice
{
public:
	virtual ~FOutputDevice() = default;
	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) = 0;
	virtual void Flush() {}
	virtual void TearDown() {}
	// Defaults to true, so a device tied to one thread must override it.
	virtual bool CanBeUsedOnAnyThread() const { return true; }

	CORE_API void Log(const TCHAR* Str);
	CORE_API void Log(const FString& Str);
	CORE_API void Log(const FName& Category, ELogVerbosity::Type Verbosity, const FString& Str);
	// Defined with FString (Containers/UnrealString.h), which this header comes before.
	template <typename... Types>
	void Logf(UE::Core::TFormatStringFor<Types...> Fmt, Types... Args);
};

#include "Containers/UnrealString.h"
