#pragma once

#include "CoreMinimal.h"

/**
 * What StripT3D does to one "CustomProperties Pin (...)" record (a trimmed line): drops hidden pins and advanced,
 * unlinked pins at their default, and writes a kept record without its tooltip, display name, repeated default
 * and default-valued fields. The rules read whole fields, split as OrlixAIT3DRecord splits them, so text inside a
 * quoted value, such as a default that reads "bHidden=True" or holds doubled spaces and commas, is never matched and
 * never changed.
 */
namespace OrlixAIT3DPinStrip
{
	/** The record as StripT3D keeps it, or unset when it drops it. */
	ORLIXAI_API TOptional<FString> StripPinRecord(const FString& Record);
	/**
	 * Appends the record, Len characters at Record, to Out as StripT3D keeps it, read where it stands and written in
	 * one pass; false, appending nothing, when it drops it.
	 */
	ORLIXAI_API bool AppendStrippedPinRecord(const TCHAR* Record, int32 Len, FString& Out);
}
