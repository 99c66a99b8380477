#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/BlueprintCore.h"
#include "Templates/SubclassOf.h"
#include "UObject/CoreNetTypes.h"
#include "UObject/Interface.h"
#include "UObject/Object.h"

class UEdGraph;
class USimpleConstructionScript;
class UTimelineTemplate;
class UBlueprintGeneratedClass;
class UInheritableComponentHandler;

enum EBlueprintType : int
{
	BPTYPE_Normal,
	BPTYPE_Const,
	BPTYPE_MacroLibrary,
	BPTYPE_Interface,
	BPTYPE_LevelScript,
	BPTYPE_FunctionLibrary,
	BPTYPE_MAX,
};

enum EBlueprintStatus : int
{
	BS_Unknown,
	BS_Dirty,
	BS_Error,
	BS_UpToDate,
	BS_BeingCreated,
	BS_UpToDateWithWarnings,
	BS_MAX,
};

struct FBPVariableMetaDataEntry
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FName DataKey;
	FString DataValue;
	bool operator==(const FBPVariableMetaDataEntry& Other) const { return DataKey == Other.DataKey && DataValue.Equals(Other.DataValue, ESearchCase::CaseSensitive); }
};

/** A member variable a Blueprint declares; its generated class gets a property of this name and type. */
struct FBPVariableDescription
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FName VarName;
	FGuid VarGuid;
	FEdGraphPinType VarType;
	FString FriendlyName;
	FText Category;
	uint64 PropertyFlags = CPF_Edit;
	FName RepNotifyFunc;
	TEnumAsByte<ELifetimeCondition> ReplicationCondition = COND_None;
	TArray<FBPVariableMetaDataEntry> MetaDataArray;
	/** The default value in the engine's text form of the variable's type. */
	FString DefaultValue;

	ENGINE_API void SetMetaData(FName Key, FString Value);
	ENGINE_API const FString& GetMetaData(FName Key) const;
	ENGINE_API bool HasMetaData(FName Key) const { return FindMetaDataEntryIndexForKey(Key) != INDEX_NONE; }
	ENGINE_API void RemoveMetaData(FName Key);
	ENGINE_API int32 FindMetaDataEntryIndexForKey(FName Key) const;
	ORLIX_STANDIN_API bool operator==(const FBPVariableDescription& Other) const;
};

/** An interface a Blueprint implements and the graphs of its functions. */
struct FBPInterfaceDescription
{
	ENGINE_API static UScriptStruct* StaticStruct();

	TSubclassOf<UInterface> Interface;
	TArray<TObjectPtr<UEdGraph>> Graphs;
	bool operator==(const FBPInterfaceDescription& Other) const { return Interface.Get() == Other.Interface.Get() && Graphs == Other.Graphs; }
};

/**
 * A Blueprint asset: the graphs, variables, components and interfaces from which its class is generated.
 * The generated class ("<Name>_C") and its skeleton ("SKEL_<Name>_C") carry one property per variable and
 * per construction-script component; RegenerateClass rebuilds them (loading does so in PostLoad, keeping
 * the class-default values the package saved). Building functions from graphs is the compiler's work.
 */
class UBlueprint : public UBlueprintCore
{
	DECLARE_CLASS_INTRINSIC(UBlueprint, UBlueprintCore, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UBlueprint() = default;

	TSubclassOf<UObject> ParentClass;
	TEnumAsByte<EBlueprintType> BlueprintType = BPTYPE_Normal;
	TEnumAsByte<EBlueprintStatus> Status = BS_UpToDate;
	TObjectPtr<USimpleConstructionScript> SimpleConstructionScript;
	/** This Blueprint's templates for components its parent Blueprints declare; null until the first one. */
	TObjectPtr<UInheritableComponentHandler> InheritableComponentHandler;
	TArray<TObjectPtr<UEdGraph>> UbergraphPages;
	TArray<TObjectPtr<UEdGraph>> FunctionGraphs;
	TArray<TObjectPtr<UEdGraph>> DelegateSignatureGraphs;
	TArray<TObjectPtr<UEdGraph>> MacroGraphs;
	TArray<TObjectPtr<UEdGraph>> EventGraphs;
	TArray<FBPVariableDescription> NewVariables;
	TArray<FBPInterfaceDescription> ImplementedInterfaces;
	/** The timelines the Blueprint's Timeline nodes play, each generating a timeline component variable. */
	TArray<TObjectPtr<UTimelineTemplate>> Timelines;
	FString BlueprintDescription;
	FText BlueprintDisplayName;
	FString BlueprintCategory;
	FGuid BlueprintGuid;

	/** The Blueprint that generated a class, or null for a native class. */
	ENGINE_API static UBlueprint* GetBlueprintFromClass(const UClass* InClass);
	/**
	 * The Blueprints that generated InClass and its parents, InClass's first (a parent through a Blueprint's stored
	 * ParentClass, which a reparent sets before the next compile); false when one of them failed to compile.
	 */
	ENGINE_API static bool GetBlueprintHierarchyFromClass(const UClass* InClass, TArray<UBlueprint*>& OutBlueprintParents);
	/** The id of this Blueprint's member variable of that name; invalid when it declares none. */
	ENGINE_API virtual FGuid FindBlueprintPropertyGuidFromName(const FName PropertyName) const final;

	/** The id of the member variable VarName that a Blueprint of InClass's hierarchy declares; false, VarGuid untouched, when none does. */
	template<class TFieldType>
	static bool GetGuidFromClassByFieldName(const UClass* InClass, const FName VarName, FGuid& VarGuid)
	{
		TArray<UBlueprint*> Blueprints;
		UBlueprint::GetBlueprintHierarchyFromClass(InClass, Blueprints);
		for (const UBlueprint* Blueprint : Blueprints)
		{
			const FGuid FoundPropertyGuid = Blueprint->FindBlueprintPropertyGuidFromName(VarName);
			if (FoundPropertyGuid.IsValid())
			{
				VarGuid = FoundPropertyGuid;
				return true;
			}
		}
		return false;
	}
	/**
	 * The id of the function FunctionName that a Blueprint of InClass's hierarchy declares: its graph's (a function,
	 * a dispatcher's signature) or its event node's. False, with FunctionGuid invalidated, when none does.
	 */
	ENGINE_API static bool GetFunctionGuidFromClassByFieldName(const UClass* InClass, const FName FunctionName, FGuid& FunctionGuid);
	/** Every graph of the Blueprint: its graph lists, interface graphs, and all their sub-graphs. */
	ENGINE_API void GetAllGraphs(TArray<UEdGraph*>& Graphs) const;
	/** The timeline whose variable has that name ("Timeline_0" finds the template "Timeline_0_Template"); null when none. */
	ENGINE_API UTimelineTemplate* FindTimelineTemplateByVariableName(const FName& TimelineName) const;
	/** The handler of overridden inherited components, made in the generated class on request; null otherwise. */
	ENGINE_API UInheritableComponentHandler* GetInheritableComponentHandler(bool bCreateIfNecessary = false);
	/** The class type this kind of Blueprint generates. */
	ENGINE_API virtual UClass* GetBlueprintClass() const;
	/** Renames or moves the Blueprint with its generated and skeleton classes ("<Name>_C", "SKEL_<Name>_C"). */
	ENGINE_API bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr, ERenameFlags Flags = REN_None) override;
	/**
	 * Rebuilds the generated and skeleton classes from the parent class, the variables and the construction
	 * script, keeping the class-default values that still apply, and makes new class default objects.
	 * Loaded Blueprints that derive from this one are rebuilt too. Returns the generated class. Given the
	 * skeleton class, rebuilds and returns it alone.
	 */
	ENGINE_API virtual UClass* RegenerateClass(UClass* ClassToRegenerate, UObject* PreviousCDO);
	bool IsValidForBytecodeOnlyRecompile() const { return false; }
	/**
	 * Visits, once each, the members a Blueprint kind adds to its class besides NewVariables (a Widget Blueprint's
	 * widgets). The description visited is valid only during its call: a kind may reuse one for every member.
	 */
	virtual void ForEachGeneratedClassVariable(TFunctionRef<void(const FBPVariableDescription&)> Visit) const {}

	DECLARE_EVENT_OneParam(UBlueprint, FChangedEvent, UBlueprint*);
	/** Broadcast when the Blueprint's structure changed (variables, graphs, components). */
	FChangedEvent& OnChanged() { return ChangedEvent; }
	void BroadcastChanged() { ChangedEvent.Broadcast(this); }
	DECLARE_EVENT_OneParam(UBlueprint, FCompiledEvent, UBlueprint*);
	/** Broadcast when the Blueprint was compiled. */
	FCompiledEvent& OnCompiled() { return CompiledEvent; }
	void BroadcastCompiled() { CompiledEvent.Broadcast(this); }

	ENGINE_API void PostLoad() override;
	/** Undo and redo rebuild the generated classes from the restored variables, graphs and parent. */
	using UBlueprintCore::PostEditUndo;
	ORLIX_STANDIN_API void PostEditUndo() override;
	ENGINE_API void GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const override;
	/** Writes the class-default values that differ from the parent class's as "CustomProperties ClassDefault Name=Value". */
	ORLIX_STANDIN_API void ExportCustomProperties(FOutputDevice& Out, uint32 Indent) override;
	ORLIX_STANDIN_API void ImportCustomProperties(const TCHAR* SourceText, FFeedbackContext* Warn) override;

private:
	/** The loaded Blueprints whose generated classes derive directly from Class. */
	TArray<UBlueprint*> GetChildBlueprints(const UClass* Class) const;
	/**
	 * Keeps the class-default values this Blueprint and the Blueprints below it set themselves (their variables,
	 * what differs from their parents' defaults) for their next rebuild.
	 */
	void KeepOwnClassDefaults();

	/** Class-default values read from the package or kept across a parent's rebuild, applied once the class is rebuilt. */
	TArray<TPair<FName, FString>> PendingClassDefaults;
	FChangedEvent ChangedEvent;
	FCompiledEvent CompiledEvent;
};

template<>
inline bool UBlueprint::GetGuidFromClassByFieldName<UFunction>(const UClass* InClass, const FName FunctionName, FGuid& FunctionGuid)
{
	return GetFunctionGuidFromClassByFieldName(InClass, FunctionName, FunctionGuid);
}
