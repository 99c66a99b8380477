/*
 * Turns JSON objects and arrays into compact text: each call has the engine's serializer write
 * through a condensed writer into a local string and returns it, so calls share no state.
 */
#include "Panel/OrlixAIBridgeJson.h"

#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace OrlixAIBridgeJson
{
	using FCompactJsonWriterFactory = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;

	FString JsonObjectToCompactString(const TSharedRef<FJsonObject>& Object)
	{
		FString Text;
		FJsonSerializer::Serialize(Object, FCompactJsonWriterFactory::Create(&Text));
		return Text;
	}

	FString JsonArrayToCompactString(const TArray<TSharedPtr<FJsonValue>>& Values)
	{
		FString Text;
		FJsonSerializer::Serialize(Values, FCompactJsonWriterFactory::Create(&Text));
		return Text;
	}
}
