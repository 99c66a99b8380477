#pragma once

#include "CoreMinimal.h"

/**
 * What StripT3D does to one "CustomProperties Pin (...)" record (a trimmed line): drops hidden pins and advanced,
 * unlinked pins at their default, and rewrites a kept record without its tooltip, display name, repeated default
 * and default-valued fields. The rules work on the record as text: a removed field takes every copy of its text,
 * default snippets go wherever they stand, and the doubled separators left behind are tidied last.
 */
namespace OrlixAIT3DPinStrip
{
	/** The record as StripT3D keeps it, or unset when it drops it. */
	ORLIXAI_API TOptional<FString> StripPinRecord(const FString& Record);
	/** The same by the text rules one replace pass after another, for records of any shape. */
	ORLIXAI_API TOptional<FString> StripPinRecordByTextRules(const FString& Record);
	/**
	 * The same in one pass over a record in the form the editor writes ("CustomProperties Pin (" then "Key=Value,"
	 * fields, then ")") in which every text the rules look for stands as a whole field. False, with OutResult
	 * untouched, for any other record.
	 */
	ORLIXAI_API bool TryStripExportedPinRecord(const FString& Record, TOptional<FString>& OutResult);
}
