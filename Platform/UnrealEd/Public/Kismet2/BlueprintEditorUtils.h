#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/Blueprint.h"
#include "Templates/SubclassOf.h"
#include "UObject/UnrealType.h"
#include "UObject/TopLevelAssetPath.h"

class UBlueprint;
class UEdGraph;
class UEdGraphNode;
class UEdGraphSchema;
class UFunction;
class UStruct;

namespace EGraphRemoveFlags
{
	enum Type
	{
		None = 0,
		/** Recompile the Blueprint after the graph is gone. */
		Recompile = 1 << 0,
		/** Mark the graph as garbage straight away (it stays for undo otherwise). */
		MarkTransient = 1 << 1,
		Default = Recompile | MarkTransient,
	};
}

/** Editing operations on Blueprints and their graphs that keep the Blueprint's lists and class in step. */
class FBlueprintEditorUtils
{
public:
	/**
	 * Makes a graph of GraphClass with SchemaClass inside ParentScope. A graph already of that name in the scope
	 * is moved out of the way (to the transient package), as the editor does.
	 */
	UNREALED_API static UEdGraph* CreateNewGraph(UObject* ParentScope, const FName& GraphName, TSubclassOf<UEdGraph> GraphClass, TSubclassOf<UEdGraphSchema> SchemaClass);

	/**
	 * Gives a function graph an entry and a result node when it is empty, without adding it to the Blueprint; a
	 * user-created function is callable from Blueprints.
	 */
	template <typename SignatureType>
	static void CreateFunctionGraph(UBlueprint* Blueprint, UEdGraph* Graph, bool bIsUserCreated, SignatureType* SignatureFromObject)
	{
		CreateFunctionGraphInternal(Blueprint, Graph, bIsUserCreated, SignatureFromObject);
	}
	/**
	 * CreateFunctionGraph, then adds the graph to the function graphs, renames what the Blueprint's children hold of
	 * its name (ValidateBlueprintChildVariables) and marks the Blueprint structurally modified.
	 */
	template <typename SignatureType>
	static void AddFunctionGraph(UBlueprint* Blueprint, UEdGraph* Graph, bool bIsUserCreated, SignatureType* SignatureFromObject)
	{
		AddFunctionGraphInternal(Blueprint, Graph, bIsUserCreated, SignatureFromObject);
	}
	/** Adds a macro graph, giving it its entry and exit tunnels when it is empty. */
	UNREALED_API static void AddMacroGraph(UBlueprint* Blueprint, UEdGraph* Graph, bool bIsUserCreated, UClass* SignatureFromClass);
	UNREALED_API static void AddUbergraphPage(UBlueprint* Blueprint, UEdGraph* Graph);
	/** Adds a graph of a Blueprint kind's own (such as the anim graph) to the function graphs. */
	UNREALED_API static void AddDomainSpecificGraph(UBlueprint* Blueprint, UEdGraph* Graph);
	/** Takes a graph out of the Blueprint's lists and its parent's sub-graphs. */
	UNREALED_API static void RemoveGraph(UBlueprint* Blueprint, UEdGraph* GraphToRemove, EGraphRemoveFlags::Type Flags = EGraphRemoveFlags::Default);
	/** Renames a graph (and, for a function graph, the references its terminators hold). */
	UNREALED_API static void RenameGraph(UEdGraph* Graph, const FString& NewNameStr);
	/** Takes a node out of its graph; the Blueprint is recompiled unless bDontRecompile. */
	UNREALED_API static void RemoveNode(UBlueprint* Blueprint, UEdGraphNode* Node, bool bDontRecompile = false);
	/**
	 * The result node of the entry's function graph, made when the graph has none: 256 to the right of the entry,
	 * editable, and reached from the entry when its execution output leads nowhere else (else placed a little higher).
	 */
	UNREALED_API static class UK2Node_FunctionResult* FindOrCreateFunctionResultNode(class UK2Node_EditablePinBase* InFunctionEntryNode);

	UNREALED_API static UBlueprint* FindBlueprintForNode(const UEdGraphNode* Node);
	UNREALED_API static UBlueprint* FindBlueprintForNodeChecked(const UEdGraphNode* Node);
	UNREALED_API static UBlueprint* FindBlueprintForGraph(const UEdGraph* Graph);
	UNREALED_API static UBlueprint* FindBlueprintForGraphChecked(const UEdGraph* Graph);
	/** The first event graph page, or null. */
	UNREALED_API static UEdGraph* FindEventGraph(const UBlueprint* Blueprint);
	/** The names of the functions of the Blueprint's skeleton class and its parents (none before it has one). */
	static UNREALED_API void GetFunctionNameList(const UBlueprint* Blueprint, TSet<FName>& FunctionNames);
	/**
	 * The names of the skeleton class's Blueprint-visible variables (every one with bIncludePrivateVars, and the
	 * components, timelines and variables of the Blueprints above it that wait for a compile), and "self".
	 */
	static UNREALED_API void GetClassVariableList(const UBlueprint* Blueprint, TSet<FName>& VisibleVariables, bool bIncludePrivateVars = false);
	/** The interfaces the Blueprint implements itself, and with bGetAllInterfaces those its parent classes implement, each once. */
	static UNREALED_API void FindImplementedInterfaces(const UBlueprint* Blueprint, bool bGetAllInterfaces, TArray<UClass*>& ImplementedInterfaces);

	/** Every node of the class (or a subclass) in all graphs of the Blueprint. */
	template <class T>
	static inline void GetAllNodesOfClass(const UBlueprint* Blueprint, TArray<T*>& OutNodes)
	{
		TArray<UEdGraph*> AllGraphs;
		Blueprint->GetAllGraphs(AllGraphs);
		for (const UEdGraph* Graph : AllGraphs)
		{
			check(Graph);
			Graph->GetNodesOfClass<T>(OutNodes);
		}
	}
	UNREALED_API static bool DoesSupportEventGraphs(const UBlueprint* Blueprint);
	/** The graph that the top-level graph of Graph (walking up through nodes and graphs) belongs to. */
	UNREALED_API static UEdGraph* GetTopLevelGraph(const UEdGraph* InGraph);

	/** A change that leaves the class's layout alone: the Blueprint needs compiling and its package saving. */
	UNREALED_API static void MarkBlueprintAsModified(UBlueprint* Blueprint, FPropertyChangedEvent PropertyChangedEvent = FPropertyChangedEvent(nullptr));
	/**
	 * A change to variables, graphs or components: the skeleton class is rebuilt now, the generated class and its
	 * defaults at the next compile.
	 */
	UNREALED_API static void MarkBlueprintAsStructurallyModified(UBlueprint* Blueprint);

	/** Adds a member variable; false when the name validator refuses the name (taken, invalid characters, too long). DefaultValue is in the engine's text form. */
	UNREALED_API static bool AddMemberVariable(UBlueprint* Blueprint, const FName& NewVarName, const FEdGraphPinType& NewVarType, const FString& DefaultValue = FString());
	/** Removes the Blueprint's own variable of that name with every node that reads or writes it; nothing when it has none. */
	UNREALED_API static void RemoveMemberVariable(UBlueprint* Blueprint, const FName VarName);
	/**
	 * Destroys the variable nodes of VarName in every graph of the Blueprint (only LocalGraphScope's when given): with
	 * bForSelfOnly only those of a variable of the Blueprint's own class, otherwise of any class.
	 */
	UNREALED_API static void RemoveVariableNodes(UBlueprint* Blueprint, const FName VarName, bool const bForSelfOnly = true, UEdGraph* LocalGraphScope = nullptr);
	/** Points every variable node of the Blueprint's graphs that reads or writes OldName (on self) at NewName. */
	UNREALED_API static void ReplaceVariableReferences(UBlueprint* Blueprint, const FName OldName, const FName NewName);
	/** Gives a variable a new type; its default value, text of the old type, is dropped. */
	UNREALED_API static void ChangeMemberVariableType(UBlueprint* Blueprint, const FName VariableName, const FEdGraphPinType& NewPinType);
	/** Sets a member variable's category (InLocalVarScope null); an empty category is the default one. */
	UNREALED_API static void SetBlueprintVariableCategory(UBlueprint* Blueprint, const FName& VarName, const UStruct* InLocalVarScope, const FText& NewCategory, bool bDontRecompile = false);
	/** The property flags of a member variable, to read and change in place; null when there is no such variable. */
	UNREALED_API static uint64* GetBlueprintVariablePropertyFlags(UBlueprint* Blueprint, const FName& VarName);
	/** Names the function replication calls when the variable changes. */
	UNREALED_API static void SetBlueprintVariableRepNotifyFunc(UBlueprint* Blueprint, const FName& VarName, const FName& RepNotifyFunc);
	/** The event dispatcher signature graph of that name, or null. */
	UNREALED_API static UEdGraph* GetDelegateSignatureGraphByName(UBlueprint* Blueprint, FName FunctionName);
	/**
	 * Makes the Blueprint implement an interface class: interface functions with outputs get a function graph
	 * each, the others are left to be implemented as events. False for a class that is no interface, one the
	 * Blueprint (or its parent) implements already, or a function whose graph name is taken.
	 */
	UNREALED_API static bool ImplementNewInterface(UBlueprint* Blueprint, FTopLevelAssetPath InterfaceClassPathName);
	/** Stops implementing an interface; its function graphs go unless bPreserveFunctions keeps them as functions. */
	UNREALED_API static void RemoveInterface(UBlueprint* Blueprint, FTopLevelAssetPath InterfaceClassPathName, bool bPreserveFunctions = false);
	/** Rebuilds every node of the Blueprint's graphs against its current class. */
	UNREALED_API static void RefreshAllNodes(UBlueprint* Blueprint);
	/** Index of the Blueprint's own variable of that name, or INDEX_NONE. */
	UNREALED_API static int32 FindNewVariableIndex(const UBlueprint* Blueprint, const FName& InName);
	/** The id of the member variable of that name, declared by InBlueprint or a Blueprint it derives from; invalid when none declares it. */
	static UNREALED_API FGuid FindMemberVariableGuidByName(UBlueprint* InBlueprint, const FName InVariableName);
	/** The name of the member variable with that id, declared by InBlueprint or a Blueprint it derives from; NAME_None when none declares it. */
	static UNREALED_API FName FindMemberVariableNameByGuid(UBlueprint* InBlueprint, const FGuid& InVariableGuid);
	/** The name of the local variable with that id in any function of the Blueprint; NAME_None when none has it. */
	static UNREALED_API FName FindLocalVariableNameByGuid(UBlueprint* InBlueprint, const FGuid& InVariableGuid);
	/**
	 * The id of the local variable of that name in the function whose graph holds InScopeGraph (at any depth);
	 * invalid when it has none, or the graph is no function's (an event graph, an interface's, a macro).
	 */
	static UNREALED_API FGuid FindLocalVariableGuidByName(UBlueprint* InBlueprint, const UEdGraph* InScopeGraph, const FName InVariableName);
	/** A name based on BaseName that no variable, graph or object in the Blueprint uses yet. */
	UNREALED_API static FName FindUniqueKismetName(const UBlueprint* InBlueprint, const FString& InBaseName, UStruct* InScope = nullptr);
	/**
	 * Gives a new unique name to the member variable or function graph that a loaded Blueprint deriving from
	 * InBlueprint holds under InVariableName, a name InBlueprint has just taken; PostValidationCallback, when set, is
	 * called for every such Blueprint with whether something of it was renamed.
	 */
	UNREALED_API static void ValidateBlueprintChildVariables(UBlueprint* InBlueprint, const FName InVariableName,
		TFunction<void(UBlueprint* InChildBP, const FName InVariableName, bool bValidatedVariable)> PostValidationCallback = TFunction<void(UBlueprint*, FName, bool)>());

	/**
	 * A property's value as a pin's default writes it; Container holds the property. Vectors and rotators are
	 * "X,Y,Z" / "Pitch,Yaw,Roll", transforms "X,Y,Z|Pitch,Yaw,Roll|X,Y,Z", linear colours "(R=,G=,B=,A=)", anything
	 * else the property's text form. False when the text form could not be written. Not for static arrays.
	 */
	static UNREALED_API bool PropertyValueToString(const FProperty* Property, const uint8* Container, FString& OutForm, UObject* OwningObject = nullptr, int32 PortFlags = PPF_None);
	/** PropertyValueToString of the value at DirectValue. */
	static UNREALED_API bool PropertyValueToString_Direct(const FProperty* Property, const uint8* DirectValue, FString& OutForm, UObject* OwningObject = nullptr, int32 PortFlags = PPF_None);

private:
	UNREALED_API static void CreateFunctionGraphInternal(UBlueprint* Blueprint, UEdGraph* Graph, bool bIsUserCreated, UObject* SignatureFromObject);
	UNREALED_API static void AddFunctionGraphInternal(UBlueprint* Blueprint, UEdGraph* Graph, bool bIsUserCreated, UObject* SignatureFromObject);
};
