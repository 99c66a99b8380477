#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Templates/Function.h"

/**
 * The text form of the tool reply envelope, shared by the module's senders, the validation failure text and
 * the in-process call path: the engine's pretty writer, members in the order they were set, one tab per
 * level, never condensed. The agent tells a failed call by the `"success": false` this form always writes.
 */
namespace OrlixAIReplyEnvelope
{
	FString Write(const TSharedRef<FJsonObject>& Object);

	/** Takes the pieces of a text, one after another. */
	using FTextPieceSink = TFunctionRef<void(const FString& Piece)>;

	/**
	 * The success envelope, {"success": true, "data": Data} (no "data" when Data is null), in this text form as the
	 * UTF-8 bytes of a reply body: written in UTF-8 as it goes and put into room made once at its size. A long reply
	 * (a large graph's node text) written as text first would be grown step by step, converted and copied, each step
	 * and copy in memory the process meets for the first time.
	 */
	ORLIXAI_API TArray<uint8> WriteSuccessUtf8(const TSharedPtr<FJsonObject>& Data);

	/**
	 * The same, with Data's string member PiecedKey, which Data holds empty where it stands among its members, written
	 * from the pieces WritePieces hands to its sink in turn: the bytes are those of the pieces joined into that member
	 * (pieces that split no character), but the whole text is never held at once.
	 */
	ORLIXAI_API TArray<uint8> WriteSuccessUtf8(const TSharedRef<FJsonObject>& Data, const FString& PiecedKey, TFunctionRef<void(FTextPieceSink AppendPiece)> WritePieces);

	/** The content type of a reply body of JSON text in UTF-8, as the response's text form names it; made once. */
	const FString& BodyContentType();

	/** {"success": false, "error": Error}. */
	TSharedRef<FJsonObject> MakeFailure(const TSharedRef<FJsonObject>& Error);

	/** A JSON array of strings, in order. */
	TArray<TSharedPtr<FJsonValue>> MakeStringArray(const TArray<FString>& Strings);

	/** Fills one batch operation's result as a failure: "success" false, "error_code", "error" and, when given, "suggestions". */
	void WriteOperationFailure(FJsonObject& Result, const FString& ErrorCode, const FString& Message, const TArray<FString>& Suggestions);
}
