#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

/**
 * The JSON pieces the agent's own texts are made of: condensed objects (the engine's condensed writer), the
 * escaping of streamed text inside event templates, and the fixed tool-error wrapper. Texts the agent writes
 * itself are one line; texts of route handlers stay the pretty tool reply envelope.
 */
namespace OrlixAIAgentJson
{
	/** The object on one line, members in the order they were added; "{}" for a null object. */
	FString CondenseJsonObject(const TSharedPtr<FJsonObject>& Object);

	/**
	 * The object on one line in UTF-8, the bytes FTCHARToUTF8 makes of CondenseJsonObject's text, written over
	 * OutBytes: an array kept from call to call keeps its allocation.
	 */
	void CondenseJsonObjectToUtf8(const TSharedPtr<FJsonObject>& Object, TArray<uint8>& OutBytes);

	/** The length in UTF-16 code units of UTF-8 text: a four-byte sequence counts two. */
	int32 CountUtf16Units(const TArray<uint8>& Utf8);

	/** A JSON array on one line. */
	FString CondenseJsonArray(const TArray<TSharedPtr<FJsonValue>>& Array);

	/**
	 * Escapes text for a quoted event template slot: backslash, double quote, line feed, carriage return and
	 * tab as two-character escapes, every other character below U+0020 as \u00XX.
	 */
	FString EscapeStreamText(const FString& Text);

	/** The object parsed from Text; null when Text is not one JSON object. */
	TSharedPtr<FJsonObject> ParseObject(const FString& Text);

	/** "<tool_use_error>" + {"success":false,"error":{"error_code","message"[,"suggestions"]}} + "</tool_use_error>". */
	FString MakeToolError(const FString& ErrorCode, const FString& Message, const TArray<FString>& Suggestions = {}, bool bWithSuggestions = false);

	/** Whether a value is a JSON object with a "role" equal to Role (any case). */
	bool IsMessageOfRole(const TSharedPtr<FJsonValue>& Message, const TCHAR* Role);

	/** The block's "type" string, or empty. */
	FString GetBlockType(const TSharedPtr<FJsonValue>& Block);

	/** The "content" array of a message object, or null when it has none. */
	const TArray<TSharedPtr<FJsonValue>>* GetContentArray(const TSharedPtr<FJsonValue>& Message);

	/** A new GUID in lower-case hyphenated form. */
	FString NewLowerGuid();

	/** Now, UTC, in ISO 8601. */
	FString NowIso8601();
}
