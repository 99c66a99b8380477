#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "UObject/Class.h"
#include "UObject/UObjectIterator.h"

bool FBlueprintActionDatabaseRegistrar::AddBlueprintAction(const UObject* OwnerKey, UBlueprintNodeSpawner* NodeSpawner)
{
	if (!NodeSpawner || !IsOpenForRegistration(OwnerKey))
	{
		return false;
	}
	ActionRegistry.FindOrAdd(FObjectKey(OwnerKey)).Add(NodeSpawner);
	return true;
}

int32 FBlueprintActionDatabaseRegistrar::RegisterEnumActions(const FMakeEnumSpawnerDelegate& MakeActionCallback)
{
	// Kept under the node class being asked, as the other per-enum entries are here, so that listing the class again brings them back.
	int32 RegisteredCount = 0;
	if (!IsOpenForRegistration(DefaultKey))
	{
		return RegisteredCount;
	}
	for (TObjectIterator<UEnum> It; It; ++It)
	{
		// The enums a Blueprint may use, as the enum nodes offer them.
		if (It->HasMetaData(TEXT("BlueprintType")))
		{
			RegisteredCount += AddBlueprintAction(DefaultKey, MakeActionCallback.Execute(*It)) ? 1 : 0;
		}
	}
	return RegisteredCount;
}
