#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

/** One problem in a tool call's arguments: the argument's path and the problem as the model should read it. */
struct ORLIXAI_API FValidationError
{
	FString Field;
	FString Message;
};

/** The outcome of an argument validator. bValid is false exactly when Errors is non-empty. */
struct ORLIXAI_API FValidationResult
{
	bool bValid = true;
	TArray<FValidationError> Errors;

	void AddError(const FString& Field, const FString& Message);

	/**
	 * The failure text in the tool reply envelope's form: "success" false and a "VALIDATION_ERROR" error whose
	 * message is the first error's and whose suggestions name every error. Written whatever bValid says.
	 */
	FString ToJsonString() const;
};

/**
 * One argument validator per model tool. The agent runs the tool's validator before the handler and runs the
 * handler only on a valid result; the tool server's routes do not validate. Validators check shape only
 * (presence, type, allowed words, number ranges), collect every problem in a fixed order, keep no state,
 * log nothing and may run on any thread.
 */
class ORLIXAI_API FOrlixAIValidation
{
public:
	using FArgs = TSharedPtr<FJsonObject>;

	// Blueprint graph tools.
	static FValidationResult ValidateReadBlueprint(const FArgs& Args);
	static FValidationResult ValidateWriteBlueprint(const FArgs& Args);
	static FValidationResult ValidateCompileBlueprint(const FArgs& Args);
	static FValidationResult ValidateEditBlueprint(const FArgs& Args);
	static FValidationResult ValidateEditOperation(const FArgs& Operation, int32 Index);
	static FValidationResult ValidateLayoutGraph(const FArgs& Args);
	static FValidationResult ValidateInsertNode(const FArgs& Args);
	static FValidationResult ValidateSearchNodes(const FArgs& Args);

	// Class inspection, Blueprint structure and components.
	static FValidationResult ValidateInspectClass(const FArgs& Args);
	static FValidationResult ValidateManageBlueprint(const FArgs& Args);
	static FValidationResult ValidateManageOperation(const FArgs& Operation, int32 Index);
	static FValidationResult ValidateManageComponents(const FArgs& Args);
	static FValidationResult ValidateComponentOperation(const FArgs& Operation, int32 Index);

	// State machines and animation assets.
	static FValidationResult ValidateStateMachine(const FArgs& Args);
	static FValidationResult ValidateStateMachineOperation(const FArgs& Operation, int32 Index);
	static FValidationResult ValidateAnimation(const FArgs& Args);
	static FValidationResult ValidateAnimationOperation(const FArgs& Operation, int32 Index);

	// Assets, references, logs and source.
	static FValidationResult ValidateSearchAssets(const FArgs& Args);
	static FValidationResult ValidateManageAsset(const FArgs& Args);
	static FValidationResult ValidateCreateAsset(const FArgs& Args);
	static FValidationResult ValidateGetReferences(const FArgs& Args);
	static FValidationResult ValidateReadLogs(const FArgs& Args);
	static FValidationResult ValidateReadSource(const FArgs& Args);

	// Materials.
	static FValidationResult ValidateReadMaterial(const FArgs& Args);
	static FValidationResult ValidateCompileMaterial(const FArgs& Args);
	static FValidationResult ValidateCreateMaterialExpression(const FArgs& Args);
	static FValidationResult ValidateEditMaterial(const FArgs& Args);
	static FValidationResult ValidateMaterialEditOperation(const FArgs& Operation, int32 Index);
	static FValidationResult ValidateCreateMaterialInstance(const FArgs& Args);
	static FValidationResult ValidateSetMaterialInstanceParameter(const FArgs& Args);
	static FValidationResult ValidateManageMaterial(const FArgs& Args);

	// Widgets.
	static FValidationResult ValidateReadWidget(const FArgs& Args);
	static FValidationResult ValidateEditWidget(const FArgs& Args);
	static FValidationResult ValidateWidgetEditOperation(const FArgs& Operation, int32 Index);
};
