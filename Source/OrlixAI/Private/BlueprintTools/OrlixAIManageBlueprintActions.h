#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

class UBlueprint;
struct FEdGraphPinType;

/** The operations of manage_blueprint; each has the batch operation's signature and returns true when it failed. */
namespace OrlixAIManageBlueprintActions
{
	/** Adds the variable to the Blueprint's description; its classes are rebuilt by RebuildClassesForAddedMembers. */
	bool AddVariable(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	/** The description a new member variable gets from the engine's AddMemberVariable, without the rebuild of the classes. */
	void AddVariableDescription(UBlueprint* Blueprint, const FName Name, const FEdGraphPinType& Type, const FString& DefaultValue);
	/**
	 * Rebuilds the Blueprint's classes once after a run of operations that add members and leave that to the batch
	 * (add_variable, add_function, add_macro, add_event_dispatcher), and names the new variables for display.
	 */
	void RebuildClassesForAddedMembers(UBlueprint* Blueprint);
	bool RemoveVariable(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool SetVariableProperty(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);

	/** Adds the function graph; the Blueprint's classes are rebuilt by RebuildClassesForAddedMembers. */
	bool AddFunction(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveFunction(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	/** Adds the macro graph; the Blueprint's classes are rebuilt by RebuildClassesForAddedMembers. */
	bool AddMacro(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveMacro(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool AddCustomEvent(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool AddFunctionParam(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveFunctionParam(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	/** Adds the dispatcher's variable and signature graph; the Blueprint's classes are rebuilt by RebuildClassesForAddedMembers. */
	bool AddEventDispatcher(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveEventDispatcher(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);

	bool AddInterface(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveInterface(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool SetParentClass(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool SetClassDefault(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool GetClassDefault(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
}
