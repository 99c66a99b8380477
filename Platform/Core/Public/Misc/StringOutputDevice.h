#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/OutputDevice.h"

// Collects what is written to it in itself: each Serialize appends the text (and a line break when
// auto-emitting is on).
class FStringOutputDevice : public FString, public FOutputDevice
{
public:
	explicit FStringOutputDevice(const TCHAR* OutputDeviceName = TEXT("")) : FString(OutputDeviceName) {}

	void Serialize(const TCHAR* Data, ELogVerbosity::Type Verbosity, const FName& Category) override
	{
		FString::operator+=(Data);
		if (bAutoEmitLineTerminator)
		{
			FString::operator+=(LINE_TERMINATOR);
		}
	}
	void SetAutoEmitLineTerminator(bool bInAutoEmitLineTerminator) { bAutoEmitLineTerminator = bInAutoEmitLineTerminator; }

private:
	bool bAutoEmitLineTerminator = false;
};
