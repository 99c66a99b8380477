/*
 * Keeps a registry of node spawners, keyed by the class or asset they belong to. The constructor
 * subscribes to load, rename and asset registry events, then RefreshAll fills the registry from
 * node classes, classes not made by a Blueprint, and loaded Blueprints. Later events rebuild
 * single entries: a Blueprint goes through RegisterBlueprint, while another kind of asset makes
 * the node classes list their spawners again. Actions of a Blueprint's class are kept under the
 * Blueprint, not under the class. Entries whose key object is gone are dropped when GetAllActions
 * is called.
 */
#include "BlueprintActionDatabase.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintEventNodeSpawner.h"
#include "BlueprintFunctionNodeSpawner.h"
#include "BlueprintNodeSpawner.h"
#include "BlueprintDelegateNodeSpawner.h"
#include "BlueprintVariableNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "K2Node.h"
#include "K2Node_ClassDynamicCast.h"
#include "K2Node_DynamicCast.h"
#include "K2Node_MacroInstance.h"
#include "K2Node_Message.h"
#include "K2Node_Tunnel.h"
#include "K2Node_AddDelegate.h"
#include "K2Node_AssignDelegate.h"
#include "K2Node_CallDelegate.h"
#include "K2Node_ClearDelegate.h"
#include "K2Node_RemoveDelegate.h"
#include "K2Node_VariableGet.h"
#include "K2Node_VariableSet.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"
#include "UObject/UObjectIterator.h"

namespace BlueprintActionDatabaseImpl
{
	using FActionList = FBlueprintActionDatabase::FActionList;

	// Delegate signatures are functions too, but have no body to call, so they are ruled out along
	// with functions marked for internal use.
	bool CanUserKismetCallFunction(const UFunction* Function)
	{
		return Function->HasAllFunctionFlags(FUNC_BlueprintCallable) && !Function->HasAnyFunctionFlags(FUNC_Delegate)
			&& !Function->HasMetaData(TEXT("BlueprintInternalUseOnly"));
	}

	/** Whether Blueprints can hold and cast to objects of the class: a Blueprint's class, or a class marked as a Blueprint type. */
	bool IsBlueprintType(const UClass* Class)
	{
		// The nearest class with a mark decides: a class marked NotBlueprintType below a
		// Blueprintable base gives false. Within one class the positive marks are tested first, so
		// they win over negative ones. With no mark up to the root the answer is false.
		for (const UClass* It = Class; It; It = It->GetSuperClass())
		{
			if (It->ClassGeneratedBy || It->HasMetaData(TEXT("BlueprintType")) || It->HasMetaData(TEXT("Blueprintable")))
			{
				return true;
			}
			if (It->HasMetaData(TEXT("NotBlueprintType")) || It->HasMetaData(TEXT("NotBlueprintable")))
			{
				return false;
			}
		}
		return false;
	}

	/** Whether the function implements one a super class declares (listed under that class). */
	bool IsOverride(const UClass* Class, const UFunction* Function)
	{
		const UClass* Super = Class->GetSuperClass();
		return Super && Super->FindFunctionByName(Function->GetFName());
	}

	/** Bind, Assign, Call, Unbind and Unbind all of a multicast delegate, as far as its flags allow Blueprints each. */
	void AddDelegateActions(const FMulticastDelegateProperty* Delegate, FActionList& ActionListOut)
	{
		if (Delegate->HasAnyPropertyFlags(CPF_BlueprintAssignable))
		{
			ActionListOut.Add(UBlueprintDelegateNodeSpawner::Create(UK2Node_AddDelegate::StaticClass(), Delegate));
			ActionListOut.Add(UBlueprintDelegateNodeSpawner::Create(UK2Node_AssignDelegate::StaticClass(), Delegate));
		}
		if (Delegate->HasAnyPropertyFlags(CPF_BlueprintCallable))
		{
			ActionListOut.Add(UBlueprintDelegateNodeSpawner::Create(UK2Node_CallDelegate::StaticClass(), Delegate));
		}
		// Either flag is enough here. An assignable-only delegate therefore gets four spawners, a
		// callable-only one three, one with both flags five, and one with neither none.
		if (Delegate->HasAnyPropertyFlags(CPF_BlueprintAssignable | CPF_BlueprintCallable))
		{
			ActionListOut.Add(UBlueprintDelegateNodeSpawner::Create(UK2Node_RemoveDelegate::StaticClass(), Delegate));
			ActionListOut.Add(UBlueprintDelegateNodeSpawner::Create(UK2Node_ClearDelegate::StaticClass(), Delegate));
		}
	}

	/** Calls and events of the functions the class declares, getters and setters of its own variables. */
	void AddClassMemberActions(UClass* Class, FActionList& ActionListOut)
	{
		// Inherited members are left out because they are listed under the class that declares
		// them; including them would repeat them for each subclass.
		for (TFieldIterator<UFunction> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			if (IsOverride(Class, *It))
			{
				continue;
			}
			if (CanUserKismetCallFunction(*It))
			{
				ActionListOut.Add(UBlueprintFunctionNodeSpawner::Create(*It));
				if (Class->HasAnyClassFlags(CLASS_Interface))
				{
					// An interface function is also sent as a message to any object.
					UBlueprintFunctionNodeSpawner* Message = UBlueprintFunctionNodeSpawner::Create(UK2Node_Message::StaticClass(), *It);
					// The message is made from the same function as the plain call above, so the
					// suffix is what tells the two menu entries apart.
					Message->DefaultMenuSignature.MenuName = FText::FromString(Message->DefaultMenuSignature.MenuName.ToString() + TEXT(" (Message)"));
					ActionListOut.Add(Message);
				}
			}
			// Tested apart from callability: a function that passes both tests gets a call and an
			// event.
			if (UEdGraphSchema_K2::FunctionCanBePlacedAsEvent(*It))
			{
				ActionListOut.Add(UBlueprintEventNodeSpawner::Create(*It));
			}
		}
		for (TFieldIterator<FProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			// Delegates are taken out before the visibility test, since their own flags decide
			// what they offer and they get no getter or setter.
			if (const FMulticastDelegateProperty* Delegate = CastField<FMulticastDelegateProperty>(*It))
			{
				AddDelegateActions(Delegate, ActionListOut);
				continue;
			}
			if (!It->HasAnyPropertyFlags(CPF_BlueprintVisible) || It->HasAnyPropertyFlags(CPF_BlueprintAssignable))
			{
				continue;
			}
			ActionListOut.Add(UBlueprintVariableNodeSpawner::CreateFromMemberOrParam(UK2Node_VariableGet::StaticClass(), *It, nullptr, Class));
			// A writable variable ends up with two spawners, a read-only one with just the getter.
			if (!It->HasAnyPropertyFlags(CPF_BlueprintReadOnly))
			{
				ActionListOut.Add(UBlueprintVariableNodeSpawner::CreateFromMemberOrParam(UK2Node_VariableSet::StaticClass(), *It, nullptr, Class));
			}
		}
	}

	// Adds two spawners for a class that can be cast to, and nothing for interfaces, deprecated
	// classes or classes replaced by a newer version.
	void AddClassCastActions(UClass* Class, FActionList& ActionListOut)
	{
		if (!IsBlueprintType(Class) || Class->HasAnyClassFlags(CLASS_Interface | CLASS_Deprecated | CLASS_NewerVersionExists))
		{
			return;
		}
		// The spawners hold the class weakly, so a registry entry does not keep it loaded. It is
		// resolved when a node is spawned, and a class gone by then leaves the node with a null
		// target type.
		const TWeakObjectPtr<UClass> WeakClass(Class);
		// The object cast and the class cast (both share the target type member).
		for (UClass* CastNodeClass : {UK2Node_DynamicCast::StaticClass(), UK2Node_ClassDynamicCast::StaticClass()})
		{
			ActionListOut.Add(UBlueprintNodeSpawner::Create(CastNodeClass, nullptr,
				UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([WeakClass](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
				{
					static_cast<UK2Node_DynamicCast*>(NewNode)->TargetType = WeakClass.Get();
				})));
		}
	}

	/** One macro instance spawner per macro graph, with the macro's category, tooltip and keywords from its entry. */
	void AddMacroActions(const UBlueprint* MacroLibrary, FActionList& ActionListOut)
	{
		for (UEdGraph* MacroGraph : MacroLibrary->MacroGraphs)
		{
			if (!MacroGraph)
			{
				continue;
			}
			const TWeakObjectPtr<UEdGraph> WeakGraph(MacroGraph);
			UBlueprintNodeSpawner* Spawner = UBlueprintNodeSpawner::Create(UK2Node_MacroInstance::StaticClass(), nullptr,
				UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([WeakGraph](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
				{
					static_cast<UK2Node_MacroInstance*>(NewNode)->SetMacroGraph(WeakGraph.Get());
				}));
			Spawner->DefaultMenuSignature.MenuName = FText::FromName(MacroGraph->GetFName());
			TArray<UK2Node_Tunnel*> Tunnels;
			MacroGraph->GetNodesOfClass(Tunnels);
			// The entry tunnel is the one that can have outputs, as it feeds the macro's inputs
			// into the graph. A graph without one is still listed, by name alone.
			if (const UK2Node_Tunnel* const* Entry = Tunnels.FindByPredicate([](const UK2Node_Tunnel* Tunnel) { return Tunnel->bCanHaveOutputs; }))
			{
				Spawner->DefaultMenuSignature.Category = (*Entry)->MetaData.Category;
				Spawner->DefaultMenuSignature.Tooltip = (*Entry)->MetaData.ToolTip;
				Spawner->DefaultMenuSignature.Keywords = (*Entry)->MetaData.Keywords;
			}
			ActionListOut.Add(Spawner);
		}
	}

	/** The node classes that can offer spawners: concrete K2 node classes. */
	void GetNodeClasses(TArray<UClass*>& OutClasses)
	{
		for (TObjectIterator<UClass> It; It; ++It)
		{
			if (It->IsChildOf(UK2Node::StaticClass()) && !It->HasAnyClassFlags(CLASS_Abstract) && !It->ClassGeneratedBy)
			{
				OutClasses.Add(*It);
			}
		}
	}

	/** Loads the macro libraries the asset registry knows (the engine's standard macros and the project's own). */
	void LoadMacroLibraries()
	{
		const IAssetRegistry* AssetRegistry = IAssetRegistry::Get();
		if (!AssetRegistry)
		{
			return;
		}
		TArray<FAssetData> Blueprints;
		AssetRegistry->GetAssetsByClass(UBlueprint::StaticClass()->GetClassPathName(), Blueprints, true);
		for (const FAssetData& Asset : Blueprints)
		{
			// The type is read from the registry's tag, so other Blueprints are not loaded just to
			// be looked at.
			if (Asset.GetTagValueRef<FString>(TEXT("BlueprintType")) == TEXT("BPTYPE_MacroLibrary"))
			{
				// Only the load matters, so the result is dropped: the load event is what gets the
				// library registered.
				Asset.GetAsset();
			}
		}
	}
}

using namespace BlueprintActionDatabaseImpl;

// The database is built on the first call, which therefore pays for the full scan and for loading
// the macro libraries.
FBlueprintActionDatabase& FBlueprintActionDatabase::Get()
{
	static FBlueprintActionDatabase Database;
	return Database;
}

FBlueprintActionDatabase::FBlueprintActionDatabase()
{
	// The handlers are bound before RefreshAll, because the macro libraries it loads are listed
	// through OnAssetLoaded.
	AssetLoadedHandle = FCoreUObjectDelegates::OnAssetLoaded.AddRaw(this, &FBlueprintActionDatabase::OnAssetLoaded);
	ObjectRenamedHandle = FCoreUObjectDelegates::OnObjectRenamed.AddRaw(this, &FBlueprintActionDatabase::OnObjectRenamed);
	if (IAssetRegistry* AssetRegistry = IAssetRegistry::Get())
	{
		AssetCreatedHandle = AssetRegistry->OnInMemoryAssetCreated().AddRaw(this, &FBlueprintActionDatabase::OnAssetLoaded);
		AssetDeletedHandle = AssetRegistry->OnInMemoryAssetDeleted().AddRaw(this, &FBlueprintActionDatabase::OnAssetDeleted);
	}
	RefreshAll();
}

// The handlers are bound to a raw pointer, so each must be removed here or a later event would
// call into a destroyed object. The asset registry is asked for again because it may be gone by
// now, and followed Blueprints that no longer resolve are skipped.
FBlueprintActionDatabase::~FBlueprintActionDatabase()
{
	FCoreUObjectDelegates::OnAssetLoaded.Remove(AssetLoadedHandle);
	FCoreUObjectDelegates::OnObjectRenamed.Remove(ObjectRenamedHandle);
	if (IAssetRegistry* AssetRegistry = IAssetRegistry::Get())
	{
		AssetRegistry->OnInMemoryAssetCreated().Remove(AssetCreatedHandle);
		AssetRegistry->OnInMemoryAssetDeleted().Remove(AssetDeletedHandle);
	}
	for (const FObjectKey& Key : FollowedBlueprints)
	{
		if (UBlueprint* Blueprint = Cast<UBlueprint>(Key.ResolveObjectPtr()))
		{
			Blueprint->OnChanged().RemoveAll(this);
			Blueprint->OnCompiled().RemoveAll(this);
		}
	}
}

// Returns the live registry, not a copy: a later refresh changes it, so iterators and references
// into it must not be kept across one.
const FBlueprintActionDatabase::FActionRegistry& FBlueprintActionDatabase::GetAllActions()
{
	RemoveStaleEntries();
	return ActionRegistry;
}

void FBlueprintActionDatabase::RefreshAll()
{
	// FollowedBlueprints is deliberately kept: its Blueprints are still bound, and forgetting them
	// would make RegisterBlueprint bind the handlers a second time.
	ActionRegistry.Empty();
	TArray<UClass*> NodeClasses;
	GetNodeClasses(NodeClasses);
	for (UClass* NodeClass : NodeClasses)
	{
		FBlueprintActionDatabaseRegistrar Registrar(ActionRegistry, NodeClass);
		NodeClass->GetDefaultObject<UK2Node>()->GetMenuActions(Registrar);
	}
	TArray<UClass*> Classes;
	for (TObjectIterator<UClass> It; It; ++It)
	{
		// Classes made by a Blueprint are listed with that Blueprint further down.
		if (!It->ClassGeneratedBy)
		{
			Classes.Add(*It);
		}
	}
	for (UClass* Class : Classes)
	{
		AddClassActions(Class);
	}
	for (TObjectIterator<UBlueprint> It; It; ++It)
	{
		RegisterBlueprint(*It);
	}
	// Libraries loaded here are listed as they load (OnAssetLoaded).
	LoadMacroLibraries();
}

void FBlueprintActionDatabase::RefreshClassActions(UClass* const Class)
{
	if (!Class)
	{
		return;
	}
	if (UBlueprint* Blueprint = Cast<UBlueprint>(Class->ClassGeneratedBy))
	{
		RefreshAssetActions(Blueprint);
		return;
	}
	// The old list has to go first, since both steps below append; without this, each refresh
	// would double the entries.
	ActionRegistry.Remove(FObjectKey(Class));
	if (Class->IsChildOf(UK2Node::StaticClass()) && !Class->HasAnyClassFlags(CLASS_Abstract))
	{
		// Passing the class as the key filter as well limits the node to entries under its own
		// key, leaving other lists alone.
		FBlueprintActionDatabaseRegistrar Registrar(ActionRegistry, Class, Class);
		Class->GetDefaultObject<UK2Node>()->GetMenuActions(Registrar);
	}
	AddClassActions(Class);
}

void FBlueprintActionDatabase::AddClassActions(UClass* Class)
{
	FActionList Actions;
	AddClassMemberActions(Class, Actions);
	AddClassCastActions(Class, Actions);
	if (!Actions.IsEmpty())
	{
		// Appends instead of assigning, because a node class may already have its own menu
		// spawners under this key.
		ActionRegistry.FindOrAdd(FObjectKey(Class)).Append(Actions);
	}
}

// Rebuilds what one object offers. Null or invalid objects are ignored, classes go to
// RefreshClassActions and Blueprints to RegisterBlueprint. Another asset can only matter to node
// classes that list assets, so all of those are asked again.
void FBlueprintActionDatabase::RefreshAssetActions(UObject* const AssetObject)
{
	if (!IsValid(AssetObject))
	{
		return;
	}
	if (UClass* Class = Cast<UClass>(AssetObject))
	{
		RefreshClassActions(Class);
		return;
	}
	ActionRegistry.Remove(FObjectKey(AssetObject));
	if (UBlueprint* Blueprint = Cast<UBlueprint>(AssetObject))
	{
		RegisterBlueprint(Blueprint);
		return;
	}
	RefreshNodeClassActions();
}

// GetNodeClasses leaves out classes made by Blueprints, so RefreshClassActions does not turn back
// to RefreshAssetActions from here and the two cannot recurse.
void FBlueprintActionDatabase::RefreshNodeClassActions()
{
	TArray<UClass*> NodeClasses;
	GetNodeClasses(NodeClasses);
	for (UClass* NodeClass : NodeClasses)
	{
		RefreshClassActions(NodeClass);
	}
}

void FBlueprintActionDatabase::ClearAssetActions(UObject* const AssetObject)
{
	ActionRegistry.Remove(FObjectKey(AssetObject));
	if (UBlueprint* Blueprint = Cast<UBlueprint>(AssetObject))
	{
		// Removal reports whether the Blueprint was followed, so the handlers are unbound only if
		// they were bound. Registering it later binds them anew.
		if (FollowedBlueprints.Remove(FObjectKey(Blueprint)) > 0)
		{
			Blueprint->OnChanged().RemoveAll(this);
			Blueprint->OnCompiled().RemoveAll(this);
		}
	}
	else if (!Cast<UClass>(AssetObject))
	{
		// Node classes that offer one spawner per asset (asset players) list the assets again.
		RefreshNodeClassActions();
	}
}

// Lists a Blueprint's members, casts and macros under the Blueprint, then lets each node class add
// to that list. Can be called repeatedly for the same Blueprint.
void FBlueprintActionDatabase::RegisterBlueprint(UBlueprint* Blueprint)
{
	if (!IsValid(Blueprint) || !Blueprint->IsAsset())
	{
		return;
	}
	// Each refresh comes through here, so the handlers are bound only the first time; otherwise
	// one change would trigger several refreshes.
	if (!FollowedBlueprints.Contains(FObjectKey(Blueprint)))
	{
		FollowedBlueprints.Add(FObjectKey(Blueprint));
		Blueprint->OnChanged().AddRaw(this, &FBlueprintActionDatabase::OnBlueprintChanged);
		Blueprint->OnCompiled().AddRaw(this, &FBlueprintActionDatabase::OnBlueprintChanged);
	}
	FActionList Actions;
	// Members come from the skeleton class when there is one, as it is up to date before a full
	// compile. The cast below uses the generated class, which is the class that instances have.
	if (UClass* SelfClass = Blueprint->SkeletonGeneratedClass ? Blueprint->SkeletonGeneratedClass.Get() : Blueprint->GeneratedClass.Get())
	{
		AddClassMemberActions(SelfClass, Actions);
	}
	if (UClass* GeneratedClass = Blueprint->GeneratedClass.Get())
	{
		AddClassCastActions(GeneratedClass, Actions);
	}
	if (Blueprint->BlueprintType == BPTYPE_MacroLibrary)
	{
		AddMacroActions(Blueprint, Actions);
	}
	// Assigning replaces an earlier list, so registering again adds no duplicates. It also makes
	// sure that the key exists, even with no actions, which the FindChecked below relies on.
	ActionRegistry.FindOrAdd(FObjectKey(Blueprint)) = MoveTemp(Actions);
	// Node classes add what they offer for this Blueprint alone (the caches an Animation Blueprint keeps).
	TArray<UClass*> NodeClasses;
	GetNodeClasses(NodeClasses);
	for (UClass* NodeClass : NodeClasses)
	{
		FBlueprintActionDatabaseRegistrar Registrar(ActionRegistry, NodeClass, Blueprint);
		NodeClass->GetDefaultObject<UK2Node>()->GetMenuActions(Registrar);
	}
	// Tested only after the node classes have had their turn, since they may fill a list that
	// started empty.
	if (ActionRegistry.FindChecked(FObjectKey(Blueprint)).IsEmpty())
	{
		ActionRegistry.Remove(FObjectKey(Blueprint));
	}
}

// Serves both the changed and the compiled event, so edits show up without waiting for a compile.
void FBlueprintActionDatabase::OnBlueprintChanged(UBlueprint* Blueprint)
{
	RefreshAssetActions(Blueprint);
}

void FBlueprintActionDatabase::OnAssetLoaded(UObject* Object)
{
	// A Blueprint's generated class loads with it and is listed through it.
	if (!Cast<UClass>(Object))
	{
		RefreshAssetActions(Object);
	}
}

void FBlueprintActionDatabase::OnObjectRenamed(UObject* Object, UObject* OldOuter, FName OldName)
{
	// A Blueprint's menu texts carry its name (the cast to its class); other renamed objects offer nothing new.
	if (UBlueprint* Blueprint = Cast<UBlueprint>(Object); Blueprint && FollowedBlueprints.Contains(FObjectKey(Blueprint)))
	{
		RefreshAssetActions(Blueprint);
	}
}

void FBlueprintActionDatabase::OnAssetDeleted(UObject* Object)
{
	ClearAssetActions(Object);
}

// Keys do not keep their objects alive, so a collected class or Blueprint leaves an entry that
// resolves to null. A collected Blueprint took its delegates with it, so there is nothing left to
// unbind.
void FBlueprintActionDatabase::RemoveStaleEntries()
{
	for (auto It = ActionRegistry.CreateIterator(); It; ++It)
	{
		if (!It->Key.ResolveObjectPtr())
		{
			It.RemoveCurrent();
		}
	}
	for (auto It = FollowedBlueprints.CreateIterator(); It; ++It)
	{
		if (!It->ResolveObjectPtr())
		{
			It.RemoveCurrent();
		}
	}
}

// The registry is what keeps the spawners from being garbage collected. The key objects are not
// reported, so listing a class or Blueprint does not hold it in memory.
void FBlueprintActionDatabase::AddReferencedObjects(FReferenceCollector& Collector)
{
	for (TPair<FObjectKey, FActionList>& Entry : ActionRegistry)
	{
		Collector.AddReferencedObjects(Entry.Value);
	}
}
