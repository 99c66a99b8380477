#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"

class UBlueprintGeneratedClass;
class UEdGraph;
class UK2Node_Event;

/** Creating Blueprints as the editor's factories do. */
class UNREALED_API FKismetEditorUtilities
{
public:
	/**
	 * Makes a Blueprint of BlueprintClassType named NewBPName in Outer (normally its package), with the graphs a new
	 * Blueprint of that kind starts with: the event graph (for Actor classes with disabled BeginPlay, overlap and Tick
	 * events and the construction script), the anim graph for Animation Blueprints, the entry and exit of a macro
	 * library. The generated class is built before returning. Null when ParentClass cannot be a Blueprint's parent.
	 */
	static UBlueprint* CreateBlueprint(UClass* ParentClass, UObject* Outer, const FName NewBPName, EBlueprintType BlueprintType,
		TSubclassOf<UBlueprint> BlueprintClassType, TSubclassOf<UBlueprintGeneratedClass> BlueprintGeneratedClassType, FName CallingContext = NAME_None);
	static bool CanCreateBlueprintOfClass(const UClass* Class);
	/**
	 * Adds an event node overriding EventName of EventClass to the graph, disabled until the user builds from it (as
	 * new Actor Blueprints have them). Returns the node, or null when the class has no such event.
	 */
	static UK2Node_Event* AddDefaultEventNode(UBlueprint* InBlueprint, UEdGraph* InGraph, FName InEventName, UClass* InEventClass, int32& InOutNodePosY);
};
