#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

/**
 * The text form of the tool reply envelope, shared by the module's senders, the validation failure text and
 * the in-process call path: the engine's pretty writer, members in the order they were set, one tab per
 * level, never condensed. The agent tells a failed call by the `"success": false` this form always writes.
 */
namespace OrlixAIReplyEnvelope
{
	FString Write(const TSharedRef<FJsonObject>& Object);

	/**
	 * The same text in UTF-8, as a reply body, written in UTF-8 as it goes and put into room made once at its size. A
	 * long reply (a large graph's node text) written as text first would be grown step by step, converted and copied,
	 * each step and copy in memory the process meets for the first time.
	 */
	TArray<uint8> WriteUtf8(const TSharedRef<FJsonObject>& Object);

	/** {"success": false, "error": Error}. */
	TSharedRef<FJsonObject> MakeFailure(const TSharedRef<FJsonObject>& Error);

	/** A JSON array of strings, in order. */
	TArray<TSharedPtr<FJsonValue>> MakeStringArray(const TArray<FString>& Strings);

	/** Fills one batch operation's result as a failure: "success" false, "error_code", "error" and, when given, "suggestions". */
	void WriteOperationFailure(FJsonObject& Result, const FString& ErrorCode, const FString& Message, const TArray<FString>& Suggestions);
}
