#pragma once

#include "CoreMinimal.h"
#include "Engine/MemberReference.h"
#include "K2Node_EditablePinBase.h"

/** An event: the start of an execution chain when a function of the class (or a custom event) is called. */
class UK2Node_Event : public UK2Node_EditablePinBase
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Event, UK2Node_EditablePinBase, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_Event() = default;

	BLUEPRINTGRAPH_API static const FName DelegateOutputName;

	FMemberReference EventReference;
	bool bOverrideFunction = false;
	bool bInternalEvent = false;
	FName CustomFunctionName;
	uint32 FunctionFlags = 0;

	/** The name of the function the event implements (or its own name for a custom event). */
	BLUEPRINTGRAPH_API FName GetFunctionName() const;
	/** The function the event overrides, when it is one. */
	BLUEPRINTGRAPH_API UFunction* FindEventSignatureFunction() const;
	/**
	 * Types the delegate output by the function the event makes, so that binding it checks signatures: the function it
	 * overrides, else the one of its name the Blueprint's skeleton class has (none until the Blueprint regenerates it).
	 */
	BLUEPRINTGRAPH_API void UpdateDelegatePin();

	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API void PostReconstructNode() override;
	/** Linking the delegate output types it again. */
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** Events start execution chains, so they live in event graphs only. */
	BLUEPRINTGRAPH_API bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
	/**
	 * As in the editor, an event that implements a function the Blueprint already has an enabled event for is not pasted
	 * (a disabled one is destroyed for it), nor a custom event whose name the Blueprint's class has for a function or
	 * variable.
	 */
	BLUEPRINTGRAPH_API bool CanPasteHere(const UEdGraph* TargetGraph) const override;
	/** Whether the two events implement the same function of the same class. */
	BLUEPRINTGRAPH_API static bool AreEventNodesIdentical(const UK2Node_Event* NodeA, const UK2Node_Event* NodeB);
};
