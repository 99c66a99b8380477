#pragma once

#include "CoreMinimal.h"
#include "UObject/GCObject.h"
#include "UObject/ObjectKey.h"

class UBlueprint;
class UBlueprintNodeSpawner;

/**
 * Every node the editor's menus offer, as node spawners keyed by what they come from: a node class (its
 * GetMenuActions), a class (its Blueprint-callable functions, events, variables and the cast to it), or an asset
 * (a Blueprint's members, a macro library's macros). Built on first use from the loaded classes and Blueprints and
 * the macro libraries the asset registry knows, then kept in step: a Blueprint that is loaded, created, changed,
 * compiled or renamed is listed again, and entries of deleted or unloaded objects are dropped.
 */
class BLUEPRINTGRAPH_API FBlueprintActionDatabase : public FGCObject
{
public:
	typedef TArray<UBlueprintNodeSpawner*> FActionList;
	typedef TMap<FObjectKey, FActionList> FActionRegistry;

	/** The database, built on first use. */
	static FBlueprintActionDatabase& Get();

	FBlueprintActionDatabase(const FBlueprintActionDatabase&) = delete;
	FBlueprintActionDatabase& operator=(const FBlueprintActionDatabase&) = delete;
	~FBlueprintActionDatabase() override;

	/** Every entry, in the order the entries were last listed (the same on every walk); entries whose key is gone are dropped first. */
	const FActionRegistry& GetAllActions();

	/** Lists everything again. */
	void RefreshAll();
	/** Lists again what Class offers: its node spawners when it is a node class, its members and the cast to it. */
	void RefreshClassActions(UClass* const Class);
	/**
	 * Lists again what an asset offers: a Blueprint's members (and a macro library's macros); for other assets, the
	 * spawners node classes offer per asset (asset players). An asset that offers nothing is dropped.
	 */
	void RefreshAssetActions(UObject* const AssetObject);
	/** Drops the entry of an asset. */
	void ClearAssetActions(UObject* const AssetObject);

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("FBlueprintActionDatabase"); }

private:
	FBlueprintActionDatabase();

	/** Lists every node class's spawners again. */
	void RefreshNodeClassActions();
	/** Adds the spawners of a class's own members and of the cast to it under the class. */
	void AddClassActions(UClass* Class);
	/** Lists a Blueprint's members (and a macro library's macros) and follows its changes. */
	void RegisterBlueprint(UBlueprint* Blueprint);
	void OnBlueprintChanged(UBlueprint* Blueprint);
	void OnAssetLoaded(UObject* Object);
	void OnObjectRenamed(UObject* Object, UObject* OldOuter, FName OldName);
	void OnAssetDeleted(UObject* Object);
	void RemoveStaleEntries();

	FActionRegistry ActionRegistry;
	/** Blueprints whose change and compile events the database follows. */
	TSet<FObjectKey> FollowedBlueprints;
	FDelegateHandle AssetLoadedHandle;
	FDelegateHandle ObjectRenamedHandle;
	FDelegateHandle AssetCreatedHandle;
	FDelegateHandle AssetDeletedHandle;
};
