#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

class UBlueprint;

/** The operations of manage_blueprint; each has the batch operation's signature and returns true when it failed. */
namespace OrlixAIManageBlueprintActions
{
	/** Adds the variable to the Blueprint's description; its classes are rebuilt by RebuildClassesForAddedMembers. */
	bool AddVariable(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	/**
	 * Rebuilds the Blueprint's classes once after a run of add_variable and add_function operations (each of which
	 * leaves that to the batch) and names the new variables for display.
	 */
	void RebuildClassesForAddedMembers(UBlueprint* Blueprint);
	bool RemoveVariable(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool SetVariableProperty(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);

	/** Adds the function graph; the Blueprint's classes are rebuilt by RebuildClassesForAddedMembers. */
	bool AddFunction(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveFunction(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool AddMacro(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveMacro(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool AddCustomEvent(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool AddFunctionParam(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveFunctionParam(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool AddEventDispatcher(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveEventDispatcher(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);

	bool AddInterface(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveInterface(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool SetParentClass(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool SetClassDefault(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool GetClassDefault(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
}
