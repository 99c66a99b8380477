#pragma once

#include "CoreMinimal.h"
#include "BlueprintActionDatabase.h"
#include "Delegates/Delegate.h"

class UBlueprintNodeSpawner;
class UEnum;

/**
 * What a node class's GetMenuActions adds its spawners through. Spawners go under the key given, or under the
 * node class being asked when none is; while one key is being listed again, spawners for other keys are refused.
 */
class BLUEPRINTGRAPH_API FBlueprintActionDatabaseRegistrar
{
public:
	/** Adds a spawner under the node class being asked; false when refused. */
	bool AddBlueprintAction(UBlueprintNodeSpawner* NodeSpawner) { return AddBlueprintAction(DefaultKey, NodeSpawner); }
	/** Adds a spawner under a class or asset key; false when refused. */
	bool AddBlueprintAction(const UObject* OwnerKey, UBlueprintNodeSpawner* NodeSpawner);
	/** Whether spawners for this key are taken now; callers skip building ones that would be refused. */
	bool IsOpenForRegistration(const UObject* OwnerKey) const { return OwnerKey && (!KeyFilter || KeyFilter == OwnerKey); }
	/** The one key listed again now (an asset whose entries are refreshed), or null when every key is. */
	const UObject* GetActionKeyFilter() const { return KeyFilter; }

	DECLARE_DELEGATE_RetVal_OneParam(UBlueprintNodeSpawner*, FMakeEnumSpawnerDelegate, const UEnum*);
	/** Adds the spawner MakeActionCallback makes for each enum Blueprints may use; returns how many were added. */
	int32 RegisterEnumActions(const FMakeEnumSpawnerDelegate& MakeActionCallback);

private:
	/** Only the database lists actions. */
	friend class FBlueprintActionDatabase;
	FBlueprintActionDatabaseRegistrar(FBlueprintActionDatabase::FActionRegistry& InActionRegistry, const UObject* InDefaultKey,
		const UObject* InKeyFilter = nullptr)
		: ActionRegistry(InActionRegistry), DefaultKey(InDefaultKey), KeyFilter(InKeyFilter)
	{
	}

	FBlueprintActionDatabase::FActionRegistry& ActionRegistry;
	const UObject* DefaultKey;
	const UObject* KeyFilter;
};
