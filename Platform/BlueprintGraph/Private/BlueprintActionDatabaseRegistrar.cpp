#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"

bool FBlueprintActionDatabaseRegistrar::AddBlueprintAction(const UObject* OwnerKey, UBlueprintNodeSpawner* NodeSpawner)
{
	if (!NodeSpawner || !IsOpenForRegistration(OwnerKey))
	{
		return false;
	}
	ActionRegistry.FindOrAdd(FObjectKey(OwnerKey)).Add(NodeSpawner);
	return true;
}
