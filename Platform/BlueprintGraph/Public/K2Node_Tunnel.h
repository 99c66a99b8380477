#pragma once

#include "CoreMinimal.h"
#include "K2Node_EditablePinBase.h"

/** The entry ("Inputs", outputs only) or exit ("Outputs", inputs only) of a macro or collapsed graph. */
class BLUEPRINTGRAPH_API UK2Node_Tunnel : public UK2Node_EditablePinBase
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Tunnel, UK2Node_EditablePinBase, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	/** A tunnel's pins are the user's to edit. */
	UK2Node_Tunnel();

	/** The tunnel whose input pins this one's output pins came from (a collapsed graph's entry: its composite node). */
	TObjectPtr<UK2Node_Tunnel> OutputSourceNode;
	/** The tunnel whose output pins this one's input pins go to (a collapsed graph's exit: its composite node). */
	TObjectPtr<UK2Node_Tunnel> InputSinkNode;
	uint32 bCanHaveInputs : 1 = false;
	uint32 bCanHaveOutputs : 1 = false;
	/** A macro's category, tooltip and keywords, kept on its entry tunnel. */
	FKismetUserDeclaredFunctionMetadata MetaData;

	/** Makes the user pins an editable tunnel may have (an entry's inputs are left out) and those of a fixed one. */
	void AllocateDefaultPins() override;
	/** An exit takes inputs only, an entry outputs only; a collapsed graph's node both. */
	bool CanCreateUserDefinedPin(const FEdGraphPinType& InPinType, EEdGraphPinDirection InDesiredDirection, FText& OutErrorMessage) override;
	/**
	 * Makes the pin in the direction the user wanted when the tunnel may have it, else as an input if it can have
	 * inputs, else as an output; the pin's other side is made on the node it pairs with (a collapsed graph's node,
	 * or the tunnel inside it).
	 */
	UEdGraphPin* CreatePinFromUserDefinition(const TSharedPtr<FUserPinInfo> NewPinInfo) override;
	/**
	 * Made again, the pins made as wildcards take back the whole types they had when any of them was wired; with none
	 * wired they stay wildcards.
	 */
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;

protected:
	/** Called at the end of ReallocatePinsDuringReconstruction: whether none of the wildcard pins was wired. */
	virtual void PostFixupAllWildcardPins(bool bInAllWildcardPinsUnlinked) {}

	/** Records the pins made with a wildcard in their type; a kind of tunnel calls it once it has made its pins. */
	void CacheWildcardPins();

	/** The pins made with a wildcard in their type (a map's value counts). */
	TArray<UEdGraphPin*> WildcardPins;
};
