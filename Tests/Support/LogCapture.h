#pragma once

#include "CoreMinimal.h"
#include "Misc/OutputDeviceRedirector.h"
#include <mutex>

// Records every log line written while it lives (from any thread), for tests that check what was logged.
class FLogCapture : public FOutputDevice
{
public:
	struct FLine
	{
		FName Category;
		ELogVerbosity::Type Verbosity;
		FString Message;
	};

	FLogCapture();
	~FLogCapture() override;
	FLogCapture(const FLogCapture&) = delete;
	FLogCapture& operator=(const FLogCapture&) = delete;

	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;

	TArray<FLine> GetLines() const;
	// The number of lines of this verbosity whose message contains Text (case-sensitive).
	int32 Count(ELogVerbosity::Type Verbosity, const FString& Text) const;
	// The number of lines of this verbosity.
	int32 Count(ELogVerbosity::Type Verbosity) const;

private:
	mutable std::mutex Mutex;
	TArray<FLine> Lines;
};
