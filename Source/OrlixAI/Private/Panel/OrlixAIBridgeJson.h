#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

/** The JSON texts the bridge hands to the page, written by the engine's condensed JSON writer (no white space). */
namespace OrlixAIBridgeJson
{
	/** The object as compact JSON text. */
	FString JsonObjectToCompactString(const TSharedRef<FJsonObject>& Object);
	/** The values as a compact JSON array text; "[]" for none. */
	FString JsonArrayToCompactString(const TArray<TSharedPtr<FJsonValue>>& Values);
}
