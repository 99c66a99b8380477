#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"

/** The session log a bug report may carry: its pretty-printed size and the cut that bounds it. */
namespace OrlixAIBugReportTelemetry
{
	/** The attached log is cut while its pretty-printed array is longer than this many characters. */
	constexpr int32 MaxTelemetryChars = 1048576;
	/** Each cut drops this many of the oldest entries (fewer only when fewer are left). */
	constexpr int32 DropStep = 32;

	/** The array serialised with the engine JSON writer's pretty-printing policy. */
	FString JsonArrayToString(const TArray<TSharedPtr<FJsonValue>>& Values);

	/**
	 * Drops the oldest entries, DropStep at a time, while the pretty-printed array is longer than MaxChars and not
	 * empty; returns the number dropped. The result equals serialising again after every cut, but each entry is
	 * serialised once: the array's length is the sum of its entries' lengths less a constant per seam.
	 */
	int32 DropOldestToFit(TArray<TSharedPtr<FJsonValue>>& Entries, int32 MaxChars = MaxTelemetryChars);
}
