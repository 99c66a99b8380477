/*
 * Swaps one environment variable for a scope; the optional Previous keeps "was unset" apart from
 * "was empty".
 */
#include "ScopedEnvironmentVariable.h"
#include <cstdlib>

FScopedEnvironmentVariable::FScopedEnvironmentVariable(const TCHAR* InName, const TCHAR* Value)
	: Name(TCHAR_TO_UTF8(InName))
{
	if (const char* Existing = std::getenv(Name.c_str()))
	{
		// Copied, since the setenv or unsetenv below may invalidate getenv's pointer.
		Previous = std::string(Existing);
	}
	// The empty string is a value here, unlike FPlatformMisc::SetEnvironmentVar.
	if (Value)
	{
		setenv(Name.c_str(), TCHAR_TO_UTF8(Value), 1);
	}
	else
	{
		unsetenv(Name.c_str());
	}
}

FScopedEnvironmentVariable::~FScopedEnvironmentVariable()
{
	if (Previous.IsSet())
	{
		setenv(Name.c_str(), Previous->c_str(), 1);
	}
	else
	{
		unsetenv(Name.c_str());
	}
}
