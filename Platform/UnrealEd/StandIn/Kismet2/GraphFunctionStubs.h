#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphPin.h"
#include "Templates/Function.h"

class FCompilerResultsLog;
class UBlueprint;
class UClass;
class UEdGraphNode;

/** A parameter of a graph function stub. */
struct FGraphFunctionStubParam
{
	FName Name;
	FEdGraphPinType Type;
};

/**
 * A function a Blueprint kind's compiler makes for one of the kind's own graphs, which has no entry node to declare
 * it: the animation compiler's function for each anim graph and layer.
 */
struct FGraphFunctionStub
{
	FName Name;
	/** The node compile messages about the function name point at. */
	const UEdGraphNode* SourceNode = nullptr;
	TArray<FGraphFunctionStubParam> Inputs;
	TArray<FGraphFunctionStubParam> Outputs;
	TMap<FName, FString> MetaData;
};

/**
 * The stub makers of Blueprint kinds. The module of a kind registers one for its Blueprint class when its library is
 * loaded, standing in for the compiler the engine's module registers for that class (RegisterCompilerForBP). The
 * class is given by its StaticClass function: classes are made only after the libraries are loaded.
 */
class FGraphFunctionStubs
{
public:
	/** Makes the stubs of Blueprint; a compile's MessageLog gets what the kind's compiler reports as it makes them. */
	using FMaker = TFunction<void(const UBlueprint& Blueprint, TArray<FGraphFunctionStub>& OutStubs, FCompilerResultsLog* MessageLog)>;
	using FGetBlueprintClass = UClass* (*)();

	UNREALED_API static void Register(FGetBlueprintClass GetBlueprintClass, FMaker Maker);
	/**
	 * The stubs of the Blueprint: from the maker of its class, or of the nearest class it derives from; none without one.
	 * MessageLog is the compile's, none outside a compile.
	 */
	UNREALED_API static TArray<FGraphFunctionStub> Make(const UBlueprint& Blueprint, FCompilerResultsLog* MessageLog);
};
