#include "GenericPlatform/GenericPlatformMisc.h"
#include "Containers/StringConv.h"
#include <cerrno>
#include <cstdlib>

FString FGenericPlatformMisc::GetEnvironmentVariable(const TCHAR* VariableName)
{
	const char* Value = std::getenv(TCHAR_TO_UTF8(VariableName));
	return Value ? FString(UTF8_TO_TCHAR(Value)) : FString();
}

void FGenericPlatformMisc::SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value)
{
	const FTCHARToUTF8 Name(VariableName);
	if (Value == nullptr || *Value == 0)
	{
		unsetenv(Name.Get());
	}
	else
	{
		setenv(Name.Get(), TCHAR_TO_UTF8(Value), 1);
	}
}

uint32 FGenericPlatformMisc::GetLastError()
{
	return static_cast<uint32>(errno);
}
