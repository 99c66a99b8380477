/*
 * Builds Repeat's result by appending, empty for a Count below one, and empties Remembered.
 */
#include "ScriptTestObject.h"

FString UScriptTestObject::Repeat(const FString& Text, bool bUpper, int32 Count)
{
	FString Result;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Result += bUpper ? Text.ToUpper() : Text;
	}
	return Result;
}

void UScriptTestObject::Clear()
{
	Remembered.Reset();
}
