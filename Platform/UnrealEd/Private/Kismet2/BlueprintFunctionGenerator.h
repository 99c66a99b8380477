#pragma once

#include "CoreMinimal.h"
#include "Kismet2/GraphFunctionStubs.h"

class FCompilerResultsLog;
class UBlueprint;
class UClass;
class UEdGraphNode;
class UFunction;
class UK2Node_EditablePinBase;
class UK2Node_FunctionResult;

/**
 * A function a Blueprint declares: through a function graph, an interface function graph, an event, or a graph its
 * kind's compiler makes a function of (a stub).
 */
struct FBlueprintFunctionDeclaration
{
	FName Name;
	/** The function entry or the event that declares it; its user pins are the function's inputs. Null for a stub. */
	const UK2Node_EditablePinBase* DeclaringNode = nullptr;
	/** The stub that declares the function when no node does. */
	TSharedPtr<const FGraphFunctionStub> Stub;
	/** The first result node of a function graph; its user pins are the function's outputs. */
	const UK2Node_FunctionResult* ResultNode = nullptr;
	/** The function of the parent class or of an interface that this one overrides or implements, if any. */
	const UFunction* Signature = nullptr;
	/** Declared as an override (an event of a parent or interface function): without a signature it makes no function. */
	bool bRequiresSignature = false;
};

/**
 * Builds the functions of a Blueprint's generated and skeleton classes: one for each function graph that has an
 * entry, each interface function graph and each enabled event, with the parameters, flags and metadata they declare.
 */
class FBlueprintFunctionGenerator
{
public:
	/**
	 * The Blueprint's function declarations, in order: function graphs, its kind's stubs, interface graphs, then events.
	 * A compile passes its MessageLog, which gets what its kind's compiler reports as it makes the stubs.
	 */
	static TArray<FBlueprintFunctionDeclaration> CollectDeclarations(const UBlueprint* Blueprint, FCompilerResultsLog* MessageLog);
	/**
	 * Replaces the functions of Class (a class the Blueprint generates) with the declared ones. A name declared
	 * twice makes one function; the compiler reports the second.
	 */
	static void GenerateFunctions(const UBlueprint* Blueprint, UClass* Class, const TArray<FBlueprintFunctionDeclaration>& Declarations);

private:
	/**
	 * Makes the signature function ("Name__DelegateSignature") of each event dispatcher graph, with the entry's
	 * parameters, and hands it to the dispatcher's property.
	 */
	static void GenerateDelegateSignatures(const UBlueprint* Blueprint, UClass* Class);
};
