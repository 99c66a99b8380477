#pragma once

#include "CoreMinimal.h"
#include "Containers/Utf8String.h"
#include "Dom/JsonValue.h"

/**
 * The text of a reply's finished blocks as the conversation keeps it. That text is most of what a reply keeps, and
 * most of it is ASCII, which UTF-8 holds in half the memory of an FString: fewer pages for a long reply, each of them
 * costly the first time the process touches it. Text is kept in UTF-8 only where that form is the smaller and reads
 * back as the very same units; other text stays an FString.
 */
namespace OrlixAIKeptText
{
	/**
	 * Writes Text in UTF-8 into OutUtf8, at its length, when that takes fewer bytes than its UTF-16 form and no unit is
	 * NUL, a surrogate, U+FFFE or U+FFFF (which the engine's UTF-8 conversions would end at, pair up or replace).
	 * False otherwise, with OutUtf8 holding nothing of use.
	 */
	ORLIXAI_API bool TryEncodeUtf8(FStringView Text, FUtf8String& OutUtf8);

	/** A string value of Text, copied at its length in the smaller form that reads back as Text. */
	ORLIXAI_API TSharedRef<FJsonValue> MakeStringValue(FStringView Text);

	/** The types of finished block whose "type" value all blocks of that type share. */
	enum class EBlockType : uint8
	{
		Text,
		Thinking,
		ToolUse,
	};

	/**
	 * The value of a finished block's "type" member: one string value per type, made on first use and held by every
	 * block of that type. A value per block was about a twentieth of what a reply keeps; a string value is never
	 * changed once made, so blocks on any thread may share it.
	 */
	ORLIXAI_API const TSharedRef<FJsonValue>& BlockTypeValue(EBlockType Type);
}
