#pragma once

#include "CoreMinimal.h"
#include "K2Node_FunctionTerminator.h"

/** The return of a function graph: "execute" and the function's outputs as inputs. */
class UK2Node_FunctionResult : public UK2Node_FunctionTerminator
{
	DECLARE_CLASS_INTRINSIC(UK2Node_FunctionResult, UK2Node_FunctionTerminator, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_FunctionResult() = default;

	EEdGraphPinDirection GetUserPinDirection() const override { return EGPD_Input; }
	/** Only a function graph (its own or an interface function's) has a result. */
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** The one return of a function whose signature is not the user's (an override's, an interface's) stays. */
	bool CanUserDeleteNode() const override;
	/** A new result node takes the function's signature: the entry's reference and editability, the other results' pins. */
	virtual void PostPlacedNewNode() override;
	/** As a placed one, and a pasted node's pins become the user's to edit where the function's are. */
	virtual void PostPasteNode() override;

	BLUEPRINTGRAPH_API TArray<UK2Node_FunctionResult*> GetAllResultNodes() const;

protected:
	void SyncWithEntryNode();
	void SyncWithPrimaryResultNode();
	void MakePinsEditable();
};
