#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"

class FCompilerResultsLog;
class UBlueprintGeneratedClass;
class UEdGraph;
class UK2Node_Event;

/** Options of a Blueprint compile. */
enum class EBlueprintCompileOptions
{
	None = 0x0,
	/** One compile of several a caller makes: the Blueprint does not announce that it was compiled. */
	BatchCompile = 0x10,
};
ENUM_CLASS_FLAGS(EBlueprintCompileOptions)

/** Creating and compiling Blueprints as the editor does. */
class FKismetEditorUtilities
{
public:
	/**
	 * Compiles the Blueprint: its generated and skeleton classes are rebuilt (variables and components as properties,
	 * function graphs, events and interface functions as functions), its graphs are checked, and its status is set
	 * to BS_Error, BS_UpToDateWithWarnings or BS_UpToDate. The messages go to pResults when given. Announced to the
	 * Blueprint's compile listeners unless CompileFlags has BatchCompile.
	 */
	UNREALED_API static void CompileBlueprint(UBlueprint* BlueprintObj, EBlueprintCompileOptions CompileFlags = EBlueprintCompileOptions::None,
		FCompilerResultsLog* pResults = nullptr);
	/**
	 * Builds the Blueprint's skeleton class from its variables, components and graph signatures without checking
	 * the graphs, so that nodes can refer to its members before the next compile, when it has none yet or when
	 * bForceRegeneration; the generated class and its defaults are left to the compile. The status is left alone.
	 * Returns false, as the engine's does.
	 */
	UNREALED_API static bool GenerateBlueprintSkeleton(UBlueprint* BlueprintObj, bool bForceRegeneration = false);

	/**
	 * Makes a Blueprint of BlueprintClassType named NewBPName in Outer (normally its package), with the graphs a new
	 * Blueprint of that kind starts with: the event graph (for Actor classes with disabled BeginPlay, overlap and Tick
	 * events and the construction script), the anim graph for Animation Blueprints, the entry and exit of a macro
	 * library. The generated class is built before returning. Null when ParentClass cannot be a Blueprint's parent.
	 */
	UNREALED_API static UBlueprint* CreateBlueprint(UClass* ParentClass, UObject* Outer, const FName NewBPName, EBlueprintType BlueprintType,
		TSubclassOf<UBlueprint> BlueprintClassType, TSubclassOf<UBlueprintGeneratedClass> BlueprintGeneratedClassType, FName CallingContext = NAME_None);
	UNREALED_API static bool CanCreateBlueprintOfClass(const UClass* Class);
	/**
	 * Adds an event node overriding EventName of EventClass to the graph, disabled until the user builds from it (as
	 * new Actor Blueprints have them). Returns the node, or null when the class has no such event.
	 */
	UNREALED_API static UK2Node_Event* AddDefaultEventNode(UBlueprint* InBlueprint, UEdGraph* InGraph, FName InEventName, UClass* InEventClass, int32& InOutNodePosY);
};
