/*
 * Adds itself to the global log on construction, removes itself on destruction, and guards the
 * stored lines with one mutex, so tests can query them while other threads still log.
 */
#include "LogCapture.h"

FLogCapture::FLogCapture()
{
	GLog->AddOutputDevice(this);
}

FLogCapture::~FLogCapture()
{
	GLog->RemoveOutputDevice(this);
}

void FLogCapture::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	std::lock_guard Lock(Mutex);
	// Masking drops the flag bits that can travel with a verbosity, so Count can compare with
	// plain equality.
	Lines.Add(FLine{Category, static_cast<ELogVerbosity::Type>(Verbosity & ELogVerbosity::VerbosityMask), FString(V)});
}

TArray<FLogCapture::FLine> FLogCapture::GetLines() const
{
	std::lock_guard Lock(Mutex);
	return Lines;
}

int32 FLogCapture::Count(ELogVerbosity::Type Verbosity, const FString& Text) const
{
	std::lock_guard Lock(Mutex);
	int32 Matches = 0;
	for (const FLine& Line : Lines)
	{
		Matches += Line.Verbosity == Verbosity && Line.Message.Contains(Text, ESearchCase::CaseSensitive) ? 1 : 0;
	}
	return Matches;
}

int32 FLogCapture::Count(ELogVerbosity::Type Verbosity) const
{
	return Count(Verbosity, FString());
}
