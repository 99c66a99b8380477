#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"
#include "K2Node_FunctionTerminator.h"

/** The entry of a function graph: "then" and the function's parameters as outputs. */
class UK2Node_FunctionEntry : public UK2Node_FunctionTerminator
{
	DECLARE_CLASS_INTRINSIC(UK2Node_FunctionEntry, UK2Node_FunctionTerminator, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_FunctionEntry() = default;

protected:
	int32 ExtraFlags = 0;

public:
	/** Whether a const function's graph is held to const-correctness: so for every entry made. */
	bool bEnforceConstCorrectness = true;
	FKismetUserDeclaredFunctionMetadata MetaData;
	TArray<FBPVariableDescription> LocalVariables;

	BLUEPRINTGRAPH_API int32 GetExtraFlags() const { return ExtraFlags; }
	BLUEPRINTGRAPH_API void SetExtraFlags(int32 InFlags) { ExtraFlags = InFlags; }
	BLUEPRINTGRAPH_API void AddExtraFlags(int32 InFlags) { ExtraFlags |= InFlags; }

	/** The hidden object output a static function's graph gets for the world its caller is in; null elsewhere. */
	BLUEPRINTGRAPH_API UEdGraphPin* GetAutoWorldContextPin() const;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	bool CanUserDeleteNode() const override { return false; }
	/** Only into a function graph (its own or an interface function's) that has no entry yet: a function has one. */
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
};
