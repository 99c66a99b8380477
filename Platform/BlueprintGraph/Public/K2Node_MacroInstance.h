#pragma once

#include "CoreMinimal.h"
#include "Engine/MemberReference.h"
#include "K2Node_Tunnel.h"

/** A use of a macro graph; its pins are the macro's tunnel pins. */
class BLUEPRINTGRAPH_API UK2Node_MacroInstance : public UK2Node_Tunnel
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MacroInstance, UK2Node_Tunnel, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_MacroInstance() = default;

	FGraphReference MacroGraphReference;

	void SetMacroGraph(UEdGraph* Graph) { MacroGraphReference.SetGraph(Graph); }
	UEdGraph* GetMacroGraph() const { return MacroGraphReference.GetGraph(); }
	UBlueprint* GetSourceBlueprint() const { return MacroGraphReference.GetBlueprint(); }

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
