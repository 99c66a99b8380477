#pragma once

#include "CoreMinimal.h"
#include "K2Node_FunctionTerminator.h"

/** The return of a function graph: "execute" and the function's outputs as inputs. */
class BLUEPRINTGRAPH_API UK2Node_FunctionResult : public UK2Node_FunctionTerminator
{
	DECLARE_CLASS_INTRINSIC(UK2Node_FunctionResult, UK2Node_FunctionTerminator, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_FunctionResult() = default;

	EEdGraphPinDirection GetUserPinDirection() const override { return EGPD_Input; }
	/** A function may return from several places. */
	bool CanDuplicateNode() const override { return true; }
	/** Only a function graph (its own or an interface function's) has a result. */
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
